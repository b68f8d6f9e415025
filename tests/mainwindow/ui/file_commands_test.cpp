#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>

#include "core/file_helpers.h"
#include "core/last_state.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/save_request.h"
#include "mainwindow/file_names.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "projectdata/header_fields.h"
#include "projectdata/project_data.h"
#include "projectdata/ui/qorf02.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "main_window_fixture.h"
#include "support/header_lines_in.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct FileCommandsFixture : test::MainWindowCommandsFixture {
    // The windows the commands open are closed by their close box.
    std::vector<std::string>& dialogsRun = modal.shown;
    void SetUp() override {
        test::MainWindowCommandsFixture::SetUp();
        std::filesystem::create_directories(config / "qor");
        test::writeFile(config / "qor" / "qor.ini", "[AutoSave]\r\nAutoSave=False\r\n");
        s.gsUserINIfilePath = (config / "qor").string();
    }
};

} // namespace

TEST(VersionSave, NamesCountUpFromTheFirstFreeCandidate) {
    test::TempDir d;
    const std::string job = d.str() + "/JOB.QOR";
    EXPECT_EQ(nextVersionFileName(job), d.str() + "/JOB_Ver.qor");
    test::writeFile(d / "JOB_Ver.qor", "x");
    EXPECT_EQ(nextVersionFileName(job), d.str() + "/JOB_Ver1.qor");
    test::writeFile(d / "JOB_Ver1.qor", "x");
    EXPECT_EQ(nextVersionFileName(job), d.str() + "/JOB_Ver2.qor");
    // A version copy numbers again from 1.
    test::writeFile(d / "JOB_Ver3.qor", "x");
    EXPECT_EQ(nextVersionFileName(d.str() + "/JOB_Ver3.qor"), d.str() + "/JOB_Ver2.qor");
    EXPECT_EQ(nextVersionFileName(d.str() + "/"), "");
}

TEST_F(FileCommandsFixture, NewReadsTheHeadCodeLibrary) {
    fs::create_directories(prog / "Library");
    test::writeFile(prog / "Library" / "user.hcl", "01 15.0  80.00   0.50 A\r\n\r\n02 20.0 115.00   0.50 B\r\n  \r\n03 10.0  57.00   0.50 C\r\n");
    w->Fnew_Click();
    EXPECT_EQ(dialogsRun, std::vector<std::string>{"QORF02"}) << "the project data window for the new project";
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 3);
    EXPECT_EQ(s.HeadCodeTable[2], "02 20.0 115.00   0.50 B");
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
    EXPECT_EQ(s.IntVars[iv::NewProjectPending], 1);
    EXPECT_EQ(w->windowTitle(), "QOR Starting new QOR Project file");
    EXPECT_TRUE(w->menuItem("Fundo")->isEnabled());
    EXPECT_FALSE(w->menuItem("Fdraw")->isEnabled());
    EXPECT_TRUE(ui.host.messages.empty());
}

// A library saved as UTF-8 by a Linux editor gives File > New the same
// records, letter for letter and column for column, as one saved as
// Windows-1252: a reference of 8 letters is kept whole, and a letter
// Windows-1252 has not is kept too.
TEST_F(FileCommandsFixture, NewReadsALibraryInUtf8AsItsLetters) {
    fs::create_directories(prog / "Library");
    test::writeFile(prog / "Library" / "user.hcl",
                    "01 15.0  80.00   0.50 D\xC3\xBCsen K8\r\n02 20.0 115.00   0.50 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n");
    w->Fnew_Click();
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 2);
    EXPECT_EQ(s.HeadCodeTable[1], "01 15.0  80.00   0.50 D\xFCsen K8");
    EXPECT_EQ(s.HeadCodeTable[2], "02 20.0 115.00   0.50 \xC5\x81\xF3" "d\xC5\xBA");
}

// The user library, made from the last-state file's records or by hand, is
// read by the check's own reading: a line with a figure cut at the edge of
// its columns gives the new project none of the library's records, and the
// message names the library, the line and the figure, and shows the record
// aligned.
TEST_F(FileCommandsFixture, NewTakesNoRecordOfALibraryWithAFigureCut) {
    fs::create_directories(prog / "Library");
    const fs::path library = prog / "Library" / "user.hcl";
    test::writeFile(library, "01 15.0  80.00   0.50 A\r\n\r\n02 11.0  57.00     0.50 B\r\n");
    w->Fnew_Click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Error: Head Codes");
    EXPECT_EQ(ui.host.messages[0].text,
              library.string() +
                  " holds \"02 11.0  57.00     0.50 B\" on its line 3: its minimum pressure (columns 16 to 21) reads "
                  "\"0.\", cut from \"0.50\" written across its last column, so it is no head-code record; none of its "
                  "head codes is taken.\r\n\r\nA head-code record holds each figure in its own columns: the orifice in "
                  "columns 4 to 7, the K factor in columns 9 to 15 and the minimum pressure in columns 16 to 21, each one "
                  "column further right from code 100 on. With its figures so aligned that record reads \"02 11.0  57.00 "
                  "  0.50 B\": align it so in the library, and start the new project again.");
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);
    EXPECT_EQ(s.HeadCodeTable[1], "01 15.0  80.00   0.50 STD1");
    EXPECT_TRUE(s.HeadCodeTable[2].empty());
}

TEST_F(FileCommandsFixture, NewWithoutALibraryAddsOneHead) {
    w->Fnew_Click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The user.hcl file is empty.  QOR has added 1 head to your project file.");
    EXPECT_EQ(ui.host.messages[0].title, "Error: Head Codes");
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);
    EXPECT_EQ(s.HeadCodeTable[1], "01 15.0  80.00   0.50 STD1");
}

TEST_F(FileCommandsFixture, OpenReadsChecksAndListsTheProject) {
    const fs::path job = project("Riverside.QOR");
    w->openFileDialog = [&](const SaveDialogSettings& d) {
        EXPECT_EQ(d.title, "Open QOR Project?");
        EXPECT_EQ(d.filter, "QOR Files|*.QOR");
        return job.string();
    };
    ui.host.allowUnscripted = true; // the checker's warnings, if any
    w->Fopen_Click();
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string()); // the case as chosen
    EXPECT_EQ(s.ProjectFolder, jobs.str());
    EXPECT_TRUE(fs::exists(jobs / "Riverside.bak"));
    EXPECT_TRUE(fs::exists(prog / "tmp" / "Riverside.QOR")); // the backup copy in the program's tmp folder
    EXPECT_EQ(w->windowTitle().toStdString(), "QOR: Riverside.QOR");
    EXPECT_EQ(w->mruList().item(1), job.string());
    // The caption itself: the menus test checks whole and shortened paths.
    EXPECT_TRUE(w->mruMenu(1)->text().startsWith("&1 ")) << w->mruMenu(1)->text().toStdString();
    EXPECT_TRUE(w->mruMenu(1)->text().endsWith("/Riverside.QOR")) << w->mruMenu(1)->text().toStdString();
    EXPECT_TRUE(w->mruMenu(1)->isVisible());
    EXPECT_EQ(w->panel(5)->text(), "[ON]");
    EXPECT_GE(s.IntVars[iv::CalcState], 1);
    for (auto& m : ui.host.messages) ADD_FAILURE() << m.title << ": " << m.text;
    EXPECT_EQ(w->panel(2)->text().toStdString(), "P:" + std::to_string(s.IntVars[iv::PipeCount]) + " L:0 H:2 A:" +
                                                      w->panel(2)->text().section("A:", 1).toStdString());
    EXPECT_TRUE(w->panel(2)->text().endsWith("m2"));
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
}

// One value beyond range, in the pipe data file or in the project's header:
// the check of Open names the line that holds it, once, not the first pipe
// line it was reading (a design density of 1e308 on header line 14 was
// reported as "Error 6 at line 19", and then ended the check). The
// project's lines stay as read.
TEST_F(FileCommandsFixture, OpenWithAValueBeyondRangeNamesTheLineThatHoldsIt) {
    const std::string table = test::readFile(test::shippedPipeDataFolder() + "STD_PIPE.PDT");
    std::size_t at = 0;
    for (int line = 1; line < 14; ++line) at = table.find('\n', at) + 1;
    ASSERT_EQ(table.compare(at, 2, "15"), 0) << "line 14 begins with the first nominal size";
    const std::string example = test::readFile(fs::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example1.QOR");
    const std::string density = "\r\n5.00\r\n"; // header line 14, line 18 of the file
    ASSERT_NE(example.find(density), std::string::npos);
    test::TempDir pdt;
    struct Case {
        const char* what;
        std::string pipeData, project, shown;
        int pipeSizes; // after the check
    } cases[] = {
        {"in the pipe data file", std::string(table).replace(at, 2, "1e308"), example,
         (pdt / "STD_PIPE.PDT").string() + ": Line 14 holds the number 1e308, beyond the range of the pipe data tables.",
         0},
        {"in the design density", table, std::string(example).replace(example.find(density), density.size(), "\r\n1e308\r\n"),
         "[Warning] [Error 17] The design density at line 14 is given as \"1e308\", which is not a number", 14},
    };
    s.PdtFolder = pdt.str() + "/";
    const fs::path job = jobs / "Example1.QOR";
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    ui.host.allowUnscripted = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(pdt / "STD_PIPE.PDT", c.pipeData);
        test::writeFile(job, c.project);
        s.IntVars[iv::PipeSizeCount] = 0;
        ui.host.clear();
        w->Fopen_Click();
        std::string shown;
        for (const auto& m : ui.host.messages) shown += "[" + m.title + "] " + m.text + "\n";
        // The check's warnings, each a line of its summary.
        const std::string& warned = s.sd[sdv::WarningsText];
        const auto warnings = std::size_t(std::count(warned.begin(), warned.end(), '\n'));
        if (warnings > 0) shown += "[Warning] " + s.sd[sdv::WarningProblem] + "\n";
        ASSERT_EQ(ui.host.messages.size() + warnings, 1u) << shown << warned;
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        EXPECT_EQ(shown.find("at line 19"), std::string::npos) << shown;
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], 18 + 22 + 1);
        EXPECT_EQ(s.IntVars[iv::PipeSizeCount], c.pipeSizes);
    }
}

// A version save writes a numbered copy; the open project is still the one
// the user works on, with its changes not yet saved.
TEST_F(FileCommandsFixture, VersionSaveWritesACopyAndLeavesTheProjectChanged) {
    const fs::path job = project("Job.QOR");
    const std::string before = test::readFile(job);
    ui.host.allowUnscripted = true;
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    w->Fopen_Click();
    qor::test::setHeader(s, hl::ProjectName, "Riverside Warehouse - revised");
    s.IntVars[iv::DataChanged] = 1;
    s.sd[sdv::OperationLabel] = "Project data edited";
    ui.host.clear();
    w->click("FsaveVersion");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The QOR project has just been saved as:\r\nJob_Ver.qor");
    EXPECT_EQ(ui.host.messages[0].title, "QOR Project File - Version Save");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Project data edited");
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
    EXPECT_EQ(test::readFile(job), before); // the project's own file is untouched
    const std::string copy = test::readFile(jobs / "Job_Ver.qor");
    EXPECT_NE(copy.find("\r\nRiverside Warehouse - revised\r\n"), std::string::npos);
}

TEST_F(FileCommandsFixture, OpenCancelledRestoresThePrompt) {
    w->setStatusText(1, "before");
    w->openFileDialog = [](const SaveDialogSettings&) { return std::string(); };
    w->Fopen_Click();
    EXPECT_EQ(w->panel(1)->text(), "before");
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], "");
}

TEST_F(FileCommandsFixture, RecentFileThatWasDeletedLeavesTheList) {
    w->mruList().AddEntry(jobs.str() + "/gone.qor");
    w->mnuMRU_Click(1);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Sorry cannot find the file\r\nyou requested at this time.");
    EXPECT_EQ(w->mruList().count(), 0);
}

TEST_F(FileCommandsFixture, SaveAsToAnUnwritableFolderKeepsTheProjectAsItWas) {
    const fs::path job = project("Job.QOR");
    ui.host.allowUnscripted = true;
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    w->Fopen_Click();
    s.IntVars[iv::DataChanged] = 1;
    ui.host.clear();
    ui.host.allowUnscripted = true;
    ui.host.replies = {MsgReply::Cancel, MsgReply::Cancel, MsgReply::Cancel};
    w->saveFileDialog = [&](const SaveDialogSettings&) { return jobs.str() + "/no-such-folder/Copy.QOR"; };
    w->Fsave_Click();
    EXPECT_FALSE(ui.host.messages.empty()); // the write error was shown
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
}

TEST_F(FileCommandsFixture, DeleteBackupsDoesNothingWhileUntitled) {
    test::writeFile(prog / "old.bak", "x");
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    w->fkill_Click();
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_TRUE(fs::exists(prog / "old.bak"));
}

TEST_F(FileCommandsFixture, TestModuleAsksAndNeedsItsArchive) {
    ui.host.replies = {MsgReply::No};
    w->click("mnuTestModule");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "QOR Calculation  Verification");
    ui.host.clear();
    ui.host.replies = {MsgReply::Yes};
    w->click("mnuTestModule");
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_EQ(ui.host.messages[1].text, "Unable to find the test data module");
}

TEST_F(FileCommandsFixture, AFailedSaveKeepsTheOpenProject) {
    const fs::path job = project("Job.QOR");
    ui.host.allowUnscripted = true;
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    w->Fopen_Click();
    // The project's folder goes away, so saving it fails.
    s.sd[sdv::ProjectFilePath] = jobs.str() + "/gone/Job.QOR";
    s.IntVars[iv::DataChanged] = 1;
    ui.host.clear();
    ui.host.allowUnscripted = true;
    ui.host.replies = {MsgReply::Yes, MsgReply::Cancel, MsgReply::Cancel, MsgReply::Cancel};
    bool dialogShown = false;
    w->openFileDialog = [&](const SaveDialogSettings&) {
        dialogShown = true;
        return job.string();
    };
    w->Fopen_Click();
    EXPECT_FALSE(dialogShown);
    ui.host.clear();
    ui.host.allowUnscripted = true;
    ui.host.replies = {MsgReply::Yes, MsgReply::Cancel, MsgReply::Cancel, MsgReply::Cancel};
    w->Fnew_Click();
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], jobs.str() + "/gone/Job.QOR");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_GT(s.IntVars[iv::PipeCount], 0);
}

// Exit and the close box after a save that failed: the window stays, with
// the project and its changes, and the last-state file is not written.
TEST_F(FileCommandsFixture, AFailedSaveKeepsTheWindowOpenOnExitAndTheCloseBox) {
    const fs::path job = project("Job.QOR");
    ui.host.allowUnscripted = true;
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    w->Fopen_Click();
    w->closedown = [this] { return closedown(s, [this] { return SaveProjectAs(s); }); };
    w->show();
    const std::string gone = jobs.str() + "/gone/Job.QOR"; // its folder has gone: the save fails
    s.sd[sdv::ProjectFilePath] = gone;
    s.IntVars[iv::DataChanged] = 1;
    const int pipes = s.IntVars[iv::PipeCount];
    ASSERT_GT(pipes, 0);
    auto expectKept = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(ui.host.messages.empty()); // the question and the failure were shown
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], gone);
        EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
        EXPECT_EQ(s.IntVars[iv::LastStateWritten], 0);
        EXPECT_FALSE(fs::exists(prog / "qorlast.txt"));
    };
    ui.host.clear();
    ui.host.allowUnscripted = true;
    ui.host.replies = {MsgReply::Yes, MsgReply::Cancel, MsgReply::Cancel, MsgReply::Cancel};
    w->Fexit_Click();
    expectKept("Exit");
    ui.host.clear();
    ui.host.allowUnscripted = true;
    ui.host.replies = {MsgReply::Yes, MsgReply::Cancel, MsgReply::Cancel, MsgReply::Cancel};
    EXPECT_FALSE(w->close()); // the close box
    expectKept("close box");
}

// File New while the status bar counts the errors of the project open
// before: the project data window of the new project already shows the new
// project's error panel, before any Apply.
TEST_F(FileCommandsFixture, NewShowsItsOwnErrorPanelBeforeApply) {
    const fs::path job = project("Job.QOR");
    std::string t = test::readFile(job);
    // A pipe of a pipe type the pipe data file has not.
    addPipeLine(t, "   40   50   25    3.000 N      99   0   0");
    test::writeFile(job, t);
    ui.host.allowUnscripted = true;
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    w->Fopen_Click();
    const std::string errors = w->panel(5)->text().toStdString();
    ASSERT_EQ(errors.rfind("Err #: ", 0), 0u) << errors;
    std::string shown;
    modal.expect("QORF02", [&](QDialog& d) {
        shown = w->panel(5)->text().toStdString();
        d.reject();
    });
    w->Fnew_Click();
    EXPECT_EQ(shown, "[ON]");
}

// File > New after a project was open: the project data window of the new
// project shows none of the last project's header (its name, address,
// authority, supply, comments ...), and, applied, nothing of it stays in the
// lines a save writes.
TEST_F(FileCommandsFixture, NewKeepsNoHeaderLineOfTheLastProject) {
    const fs::path job = project("Job.QOR");
    ui.host.allowUnscripted = true;
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    w->Fopen_Click();
    // The header lines the last project holds that no new project starts with.
    std::vector<std::pair<int, std::string>> old;
    for (int i = hl::First; i <= hl::Last; ++i)
        if (const std::string& l = s.ProjectLines[std::size_t(i)];
            !l.empty() && l != "STD_PIPE.PDT" && l != "1" && l != "0" && l != DesignAuth::getDefaultDesignAuth(s))
            old.emplace_back(i, l);
    ASSERT_GE(old.size(), 12u) << "the project's header as the fixture writes it";
    std::vector<std::string> shown;
    bool applied = false;
    modal.expect("QORF02", [&](QDialog& d) {
        auto& q = static_cast<QORF02&>(d);
        for (QComboBox* box : q.pcombo) shown.push_back(box->currentText().toStdString());
        shown.push_back(q.wtext[wt::Comments]->text().toStdString());
        shown.push_back(q.wtext[wt::SupplyName]->text().toStdString());
        QTest::mouseClick(q.cmdApply, Qt::LeftButton);
        applied = q.applied();
    });
    ui.host.clear();
    ui.host.allowUnscripted = true;
    w->Fnew_Click();
    EXPECT_FALSE(modal.pending());
    EXPECT_TRUE(applied);
    ASSERT_EQ(shown.size(), std::size_t(HeaderFieldCount) + 2);
    for (const auto& [line, text] : old) {
        SCOPED_TRACE("line " + std::to_string(line) + ": " + text);
        for (const std::string& box : shown) EXPECT_NE(box, text) << "shown in the new project's window";
        EXPECT_NE(s.ProjectLines[std::size_t(line)], text);
    }
}

// File > Save of a project holding a line the reader would refuse: nothing
// is written, the message names the line, the project and its changes stay
// in the session; mended, the project saves and opens again.
TEST_F(FileCommandsFixture, SaveRefusesALineTheFileCouldNotBeOpenedWith) {
    const fs::path job = project("Job.QOR");
    ui.host.allowUnscripted = true;
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    w->Fopen_Click();
    ASSERT_GT(s.IntVars[iv::PipeCount], 0);
    const std::string onDisk = test::readFile(job);
    qor::test::storeAsRead(s, hl::Comments, "Tank\x1b" "fed\x7f");
    s.IntVars[iv::DataChanged] = 1;
    std::vector<std::string> lines(s.ProjectLines.begin() + 1, s.ProjectLines.begin() + 1 + s.IntVars[iv::LastProjectLine]);

    ui.host.clear();
    QAction* save = w->menuItem("Fsav");
    ASSERT_TRUE(save && save->isEnabled());
    save->trigger();
    std::vector<std::string> said;
    for (const auto& m : ui.host.messages)
        if (m.text.find("is not saved") != std::string::npos) said.push_back(m.text);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Job.QOR is not saved: header line 18 (Comments) \"Tank" "fed\x7f\" holds the control "
                           "character ESC (0x1B)"),
              std::string::npos)
        << said[0];
    EXPECT_EQ(test::readFile(job), onDisk);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(std::vector<std::string>(s.ProjectLines.begin() + 1, s.ProjectLines.begin() + 1 + s.IntVars[iv::LastProjectLine]),
              lines);

    qor::test::setHeader(s, hl::Comments, "Tank fed");
    ui.host.clear();
    save->trigger();
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    ProjectFileImage img;
    ASSERT_TRUE(loadProjectFile(s, job.string(), img));
    EXPECT_EQ(img.lines[hl::Comments - 1], "Tank fed");
}

// A save the last guard refuses makes no backup copy: File > Save copies
// the file to "QO!" only once the save is known to be written, so a refused
// save leaves the older backup (the one the user may need) as it was, and
// File > Exit's save is refused alike. Mended, Save makes the copy and
// writes the file.
TEST_F(FileCommandsFixture, ARefusedSaveMakesNoBackupCopy) {
    const struct {
        const char* what;
        std::function<void(Session&)> spoil;
        const char* named;
    } cases[] = {
        {"comments reading END", [](Session& ss) { qor::test::storeAsRead(ss, hl::Comments, "END"); },
         "Job.QOR is not saved: header line 18 (Comments) \"END\" reads \"END\""},
        {"a control character in the address", [](Session& ss) { qor::test::storeAsRead(ss, hl::Address, "Quay\x1b Road"); },
         "Job.QOR is not saved: header line 2 (Address / location) \"Quay Road\" holds the control character ESC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path job = project("Job.QOR");
        const fs::path backup = jobs / "Job.QO!";
        test::writeFile(backup, "the older backup\r\n");
        ui.host.clear();
        ui.host.allowUnscripted = true;
        w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
        w->Fopen_Click();
        ASSERT_GT(s.IntVars[iv::PipeCount], 0);
        const std::string onDisk = test::readFile(job);
        c.spoil(s);
        s.IntVars[iv::DataChanged] = 1;

        ui.host.clear();
        w->menuItem("Fsav")->trigger();
        std::vector<std::string> said;
        for (const auto& m : ui.host.messages)
            if (m.text.find("is not saved") != std::string::npos) said.push_back(m.text);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].find(c.named), 0u) << said[0];
        EXPECT_EQ(test::readFile(backup), "the older backup\r\n") << "no fresh copy";
        EXPECT_EQ(test::readFile(job), onDisk);
        EXPECT_EQ(s.IntVars[iv::DataChanged], 1);

        // Exit's save: the question, then the same refusal; the window stays.
        w->closedown = [this] { return closedown(s, [this] { return SaveProjectAs(s); }); };
        w->show();
        ui.host.clear();
        ui.host.allowUnscripted = true;
        ui.host.replies = {MsgReply::Yes};
        w->Fexit_Click();
        said.clear();
        for (const auto& m : ui.host.messages)
            if (m.text.find("is not saved") != std::string::npos) said.push_back(m.text);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].find(c.named), 0u) << said[0];
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(test::readFile(backup), "the older backup\r\n");
        EXPECT_EQ(test::readFile(job), onDisk);

        // Mended: the copy of the file replaced, then the file.
        ProjectFileImage opened;
        ASSERT_TRUE(loadProjectFile(s, job.string(), opened));
        qor::test::storeAsRead(s, hl::Comments, opened.lines[hl::Comments - 1]);
        qor::test::storeAsRead(s, hl::Address, opened.lines[hl::Address - 1]);
        qor::test::setHeader(s, hl::ProjectName, "Riverside Warehouse 2");
        ui.host.clear();
        w->menuItem("Fsav")->trigger();
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
        EXPECT_EQ(test::readFile(backup), onDisk);
        ASSERT_TRUE(loadProjectFile(s, job.string(), opened));
        EXPECT_EQ(opened.lines[hl::ProjectName - 1], "Riverside Warehouse 2");
        w->hide();
        w->closedown = {};
    }
}
