// The save request and the save-as dialog.
#include <QFileDialog>
#include <sys/stat.h>

#include <cstdio>
#include <functional>

#include "core/head_code_record.h"
#include "core/ini_file.h"
#include "platform/text.h"
#include "projectfiles/new_project.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/ui/save_file_dialog.h"
#include "projectfiles_support.h"

namespace qor::test {
namespace {

class SaveRequest : public ProjectFilesTest {
protected:
    void SetUp() override {
        ProjectFilesTest::SetUp();
        s->hosts.saveDialog = &dialog;
        setProject({"1 10 25 3 E"}, true);
        s->ProjectFolder = path("");
        s->UserDocFolder = (tmp.path() / "docs").string();
        std::filesystem::create_directories(tmp.path() / "config" / "qor");
        writeFile(tmp.path() / "config" / "qor" / "qor.ini", "[FileLocation]\r\n");
    }
    ScriptedSaveDialog dialog;
    ScopedApp app{*s};
};

// A new project started while another was open gets its own owner and
// creation stamp at its first save, not those of the project before it.
TEST_F(SaveRequest, ANewProjectIsStampedAfreshAtItsFirstSave) {
    ASSERT_TRUE(readin(*s, copyFixture("v3_small.QOR")));
    ASSERT_EQ(s->sd[sdv::FileOwnerRef], "QOR1042");
    ASSERT_EQ(s->sd[sdv::FileCreated], "03/02/2021 09:15:44");
    ui.host.allowUnscripted = true; // no head-code library here: its message
    ASSERT_TRUE(newProject(*s));
    dialog.answers = {path("NEW.QOR")};
    ASSERT_TRUE(SaveProjectAs(*s));
    const std::string first = fileLines(readFile(path("NEW.QOR")))[0];
    EXPECT_EQ(first, "U4711," + s->sd[sdv::FileCreated] + ",00100000001,3");
    EXPECT_NE(s->sd[sdv::FileCreated], "03/02/2021 09:15:44");
}

// File > New after a project with pipes: the new project keeps no line of
// the last one, below its header as in it, so that no pipe of the last
// project reaches the new one's lines.
TEST_F(SaveRequest, ANewProjectKeepsNoLineOfTheLastProject) {
    ASSERT_TRUE(readin(*s, copyFixture("v3_small.QOR")));
    ASSERT_GT(s->IntVars[iv::LastProjectLine], hl::FirstPipeLine);
    ASSERT_FALSE(s->ProjectLines[hl::FirstPipeLine].empty());
    ui.host.allowUnscripted = true; // no head-code library here: its message
    ASSERT_TRUE(newProject(*s));
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 0);
    std::vector<std::string> kept;
    for (int i = hl::First; i <= MaxProjectLines; ++i)
        if (!s->ProjectLines[std::size_t(i)].empty())
            kept.push_back(std::to_string(i) + ": " + s->ProjectLines[std::size_t(i)]);
    EXPECT_EQ(kept, std::vector<std::string>{});
}

// A new project takes its head codes from the user's library, read by fixed
// columns: a library cut inside a record, or holding binary data, is named
// in one message and none of its records is taken.
TEST_F(SaveRequest, ANewProjectRefusesALibraryCutOffOrBinary) {
    s->LibraryFolder = (tmp.path() / "prog" / "Library").string();
    std::filesystem::create_directories(s->LibraryFolder);
    const struct {
        const char* what;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"cut", "01 15.0  80.00   0.50 STD1\r\n02 20.0 115.00   0.",
         "Input past end of file: user.hcl ends inside its line 2, which has no line break; the file has been cut off "
         "and is not used"},
        {"binary", std::string("01 15.0  80.00   0.50 STD1\r\n\x00\x01\x02\r\n", 33),
         "Bad file mode: user.hcl holds binary data in its line 2 (the control character NUL (0x00) at column 1), not "
         "the text of a head-code library, and is not used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(std::filesystem::path(s->LibraryFolder) / "user.hcl", c.bytes);
        // A saved project open, so that nothing is asked first.
        s->IntVars[iv::NewProjectPending] = 0;
        ASSERT_TRUE(readin(*s, copyFixture("v3_small.QOR")));
        ui.host.clear();
        ASSERT_TRUE(newProject(*s));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, c.text);
        EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 1);
        EXPECT_EQ(s->HeadCodeTable[1], "01 15.0  80.00   0.50 STD1");
        EXPECT_TRUE(s->HeadCodeTable[2].empty());
    }
}

// File > New stores the record it checked, as the check read it: blanks
// before a record are no part of it (1 to 12 of them, the record keeps its
// figures, on the table and once saved and opened again), a line of blanks
// or tabs is no record and takes no code, a code alone is a record with its
// figures blank, and a number of no code's width is refused. A record whose
// figures stand a field too far right, or that would read otherwise once
// cut to what a project keeps, gives the project none of the library's
// records, and the message names the library, the line and the figure.
TEST_F(SaveRequest, ANewProjectTakesEachLibraryRecordAsCheckedOrNone) {
    s->LibraryFolder = (tmp.path() / "prog" / "Library").string();
    std::filesystem::create_directories(s->LibraryFolder);
    const std::string library = (std::filesystem::path(s->LibraryFolder) / "user.hcl").string();
    const std::string a = "01 15.0  80.00   0.50 STD1", b = "02 20.0 115.00   0.35 K115";
    const std::string noneTaken = "; none of its head codes is taken.";
    const std::string columns = "\r\n\r\nA head-code record holds each figure in its own columns: the orifice in "
                                "columns 4 to 7, the K factor in columns 9 to 15 and the minimum pressure in columns 16 "
                                "to 21, each one column further right from code 100 on.";
    using Figures = std::array<const char*, 3>;
    struct Case {
        std::string what, library;
        std::vector<std::string> records; // as stored; empty: refused
        std::vector<Figures> read = {};
        std::string refused = {};
    };
    std::vector<Case> cases = {
        {"blank lines among the records", "\t\r\n" + a + "\r\n \t\r\n\r\n" + b + "\r\n", {a, b},
         {{"15.0", "80.00", "0.50"}, {"20.0", "115.00", "0.35"}}},
        {"a code alone", "07\r\n", {"07"}, {{"", "", ""}}},
        {"a number of no code's width", a + "\r\n5\r\n", {}, {},
         " holds \"5\" on its line 2: it begins with \"5\", where a head-code record begins with its code in 2 digits, "
         "so it is no head-code record" + noneTaken},
        {"a record typed with tabs", a + "\r\n02      20.0    115.00  0.35 K115\r\n", {}, {},
         " holds \"02      20.0    115.00  0.35 K115\" on its line 2: its orifice (columns 4 to 7) is blank, while "
         "\"20.0\" stands after it in columns 9 to 12, so it is no head-code record" + noneTaken + columns +
             " With its figures so aligned that record reads \"02 20.0 115.00   0.35 K115\": align it so in the "
             "library, and start the new project again."},
        {"a pressure in the reference", a + "\r\n02 20.0 115.00         0.35 K115\r\n", {}, {},
         " holds \"02 20.0 115.00         0.35 K115\" on its line 2: its minimum pressure (columns 16 to 21) is blank, "
         "while \"0.35\" stands after it in columns 24 to 27, so it is no head-code record" + noneTaken + columns +
             " With its figures so aligned that record reads \"02 20.0 115.00   0.35 K115\": align it so in the "
             "library, and start the new project again."},
        {"a record that reads otherwise once kept", "01 15.0  80.00        12345678x\r\n", {}, {},
         " holds \"01 15.0  80.00        12345678x\" on its line 1: cut to the 30 characters a project keeps of it, its "
         "minimum pressure (columns 16 to 21) is blank, while \"12345678\" stands after it in columns 23 to 30, so it "
         "is no head-code record" + noneTaken + columns +
             " Align the figures of that record so in the library, and start the new project again."},
    };
    for (int blanks = 1; blanks <= 12; ++blanks) {
        const std::string before(std::size_t(blanks), ' ');
        cases.push_back({std::to_string(blanks) + " blanks before each record", before + a + "\r\n" + before + b + "\r\n",
                         {a, b}, {{"15.0", "80.00", "0.50"}, {"20.0", "115.00", "0.35"}}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(library, c.library);
        s->IntVars[iv::NewProjectPending] = 0;
        ASSERT_TRUE(readin(*s, copyFixture("v3_small.QOR")));
        ui.host.clear();
        ASSERT_TRUE(newProject(*s));
        if (c.records.empty()) {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Error: Head Codes");
            EXPECT_EQ(ui.host.messages[0].text, library + c.refused);
            EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 1);
            EXPECT_EQ(s->HeadCodeTable[1], "01 15.0  80.00   0.50 STD1");
            EXPECT_TRUE(s->HeadCodeTable[2].empty());
            continue;
        }
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
        ASSERT_EQ(s->IntVars[iv::HeadCodeCount], int(c.records.size()));
        for (std::size_t k = 0; k < c.records.size(); ++k) {
            const int code = int(k) + 1;
            EXPECT_EQ(s->HeadCodeTable[k + 1], c.records[k]);
            const HeadCodeFigures f = headCodeFigures(s->HeadCodeTable[k + 1], code);
            EXPECT_EQ(f.orifice.text, c.read[k][0]);
            EXPECT_EQ(f.kFactor.text, c.read[k][1]);
            EXPECT_EQ(f.minPressure.text, c.read[k][2]);
        }
        // Saved and opened again, the project reads the same records.
        setProject({}, true);
        const std::string saved = path("NEW.QOR");
        saveQorProj(*s, 3, saved);
        ASSERT_TRUE(readin(*s, saved));
        for (std::size_t k = 0; k < c.records.size(); ++k)
            EXPECT_EQ(Trim(s->HeadCodeTable[k + 1]), c.records[k]);
    }
}

// A library of a realistic size, 400 records, is taken whole by a new
// project, whatever ends its lines (CR LF, a lone CR in one place, LF).
TEST_F(SaveRequest, ANewProjectTakesALibraryOfFourHundredRecords) {
    s->LibraryFolder = (tmp.path() / "prog" / "Library").string();
    std::filesystem::create_directories(s->LibraryFolder);
    std::string library;
    for (int i = 1; i <= 400; ++i) {
        char record[40];
        // Each code in its place's width, as the writer writes it.
        std::snprintf(record, sizeof record, "%s 15.0  80.00   0.50 R%-5d\r\n", headCodeNumber(i).c_str(), i);
        library += record;
    }
    std::string oneCr = library;
    oneCr.erase(oneCr.find("\r\n", oneCr.size() / 2) + 1, 1);
    std::string lf;
    for (char c : library)
        if (c != '\r') lf += c;
    for (const std::string& bytes : {library, oneCr, lf}) {
        writeFile(std::filesystem::path(s->LibraryFolder) / "user.hcl", bytes);
        s->IntVars[iv::NewProjectPending] = 0;
        ASSERT_TRUE(readin(*s, copyFixture("v3_small.QOR")));
        ui.host.clear();
        ASSERT_TRUE(newProject(*s));
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 400);
        EXPECT_EQ(s->HeadCodeTable[1], "01 15.0  80.00   0.50 R1    ");
        EXPECT_EQ(s->HeadCodeTable[200], "200 15.0  80.00   0.50 R200  ");
        EXPECT_EQ(s->HeadCodeTable[400], "400 15.0  80.00   0.50 R400  ");
    }
}

// A folder, a named pipe or a link that leads round in a loop under the
// library's name is named with what it is; it is not taken for an empty
// library.
TEST_F(SaveRequest, ANewProjectNamesALibraryThatIsNoFile) {
    s->LibraryFolder = (tmp.path() / "prog" / "Library").string();
    std::filesystem::create_directories(s->LibraryFolder);
    const auto file = std::filesystem::path(s->LibraryFolder) / "user.hcl";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* says;
        std::string named; // the path as the message gives it
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(file); }, " is a folder, not a file", file.string()},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, " is not an ordinary file", file.string()},
        {"a link loop", [&] { std::filesystem::create_symlink(file, file); },
         " cannot be reached: the links in its path lead round in a loop", shownPath(file.string())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(file);
        c.make();
        s->IntVars[iv::NewProjectPending] = 0;
        ASSERT_TRUE(readin(*s, copyFixture("v3_small.QOR")));
        ui.host.clear();
        ASSERT_TRUE(newProject(*s));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_NE(ui.host.messages[0].text.find(c.named + c.says), std::string::npos)
            << ui.host.messages[0].text;
        EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 1);
        EXPECT_EQ(s->HeadCodeTable[1], "01 15.0  80.00   0.50 STD1");
    }
    std::filesystem::remove_all(file);
}

TEST_F(SaveRequest, UntitledProjectGetsTheDialogAndKeepsTheChosenName) {
    s->IntVars[iv::DataChanged] = 1;
    dialog.answers = {path("Site plan.qor")};

    EXPECT_TRUE(SaveProjectAs(*s));

    ASSERT_EQ(dialog.shown.size(), 1u);
    const auto& d = dialog.shown[0];
    EXPECT_EQ(d.fileName, "");
    EXPECT_EQ(d.filter, "QOR Files|*.QOR");
    EXPECT_EQ(d.filterIndex, 1);
    EXPECT_EQ(d.title, "Save the QOR project file as");
    EXPECT_EQ(d.initialFolder, path(""));
    EXPECT_EQ(s->sd[sdv::ProjectFilePath], path("Site plan.qor"));
    EXPECT_EQ(s->sd[sdv::LastProjectFile], path("Site plan.qor"));
    const std::string folder = (tmp.path() / "jobs").string();
    EXPECT_EQ(s->sd[sdv::PipeDataFolder], folder);
    EXPECT_EQ(s->ProjectFolder, folder);
    EXPECT_EQ(GetIniSetting(*s, "FileLocation", "ProjFolder", ""), iniReadBack(folder));
    EXPECT_EQ(app.app.captions.back(), "QOR - Picture screen " + path("Site plan.qor"));
    EXPECT_EQ(app.app.mru, std::vector<std::string>{path("Site plan.qor")});
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    EXPECT_TRUE(ui.host.messages.empty());
    ASSERT_TRUE(readin(*s, path("Site plan.qor")));
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "1 10 25 3 E");
}

// A qor.ini that refuses the project's folder (here a full disk under it)
// costs the save nothing: the project is written under the chosen name and
// the settings file is named once, for both saves.
TEST_F(SaveRequest, ASettingsFileThatRefusesTheFolderDoesNotStopTheSave) {
    s->hosts.fileFault = [](FileStep step, const std::string& file, std::size_t) {
        return step == FileStep::Write && file.find("qor.ini") != std::string::npos ? ENOSPC : 0;
    };
    ui.host.allowUnscripted = true;
    for (const char* name : {"Site plan.qor", "Second.qor"}) {
        s->sd[sdv::ProjectFilePath] = UntitledProject;
        s->IntVars[iv::DataChanged] = 1;
        dialog.answers = {path(name)};
        EXPECT_TRUE(SaveProjectAs(*s)) << name;
        EXPECT_EQ(s->sd[sdv::ProjectFilePath], path(name));
        EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
        ASSERT_TRUE(std::filesystem::exists(path(name))) << name;
    }
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find(iniSettingsPath()), std::string::npos) << ui.host.messages[0].text;
    EXPECT_NE(ui.host.messages[0].text.find("Disk full"), std::string::npos) << ui.host.messages[0].text;
    EXPECT_EQ(readFile(tmp.path() / "config" / "qor" / "qor.ini"), "[FileLocation]\r\n");
}

// A name chosen with a "\\" in it is one file in the chosen folder: the
// project folder is that folder, and the file is written under the name.
TEST_F(SaveRequest, ANameHoldingABackslashIsAFileOfTheChosenFolder) {
    s->IntVars[iv::DataChanged] = 1;
    dialog.answers = {path("Site\\A.qor")};
    EXPECT_TRUE(SaveProjectAs(*s));
    const std::string folder = (tmp.path() / "jobs").string();
    EXPECT_EQ(s->sd[sdv::ProjectFilePath], path("Site\\A.qor"));
    EXPECT_EQ(s->sd[sdv::PipeDataFolder], folder);
    EXPECT_EQ(s->ProjectFolder, folder);
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.path() / "jobs" / "Site\\A.qor"));
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "jobs" / "Site"));
    EXPECT_EQ(app.app.mru, std::vector<std::string>{path("Site\\A.qor")});
}

// A name whose file could not be written (its folder is not there) does not
// join the recent files: only a file written does.
TEST_F(SaveRequest, ANameThatWasNotWrittenDoesNotJoinTheRecentFiles) {
    s->IntVars[iv::DataChanged] = 1;
    dialog.answers = {path("No such folder/Site plan.qor")};
    ui.host.allowUnscripted = true;
    ui.host.replies = {MsgReply::Cancel, MsgReply::No};
    EXPECT_FALSE(SaveProjectAs(*s));
    EXPECT_FALSE(ui.host.messages.empty()); // the failed write was named
    EXPECT_FALSE(std::filesystem::exists(path("No such folder/Site plan.qor")));
    EXPECT_TRUE(app.app.mru.empty());
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(SaveRequest, InitialFolderFallsBackToTheDocumentsFolder) {
    s->ProjectFolder = (tmp.path() / "no such folder").string();
    dialog.answers = {path("A.QOR")};
    SaveProjectAs(*s);
    EXPECT_EQ(dialog.shown[0].initialFolder, s->UserDocFolder);
}

TEST_F(SaveRequest, CancelThenNoOpensTheDialogAgain) {
    s->IntVars[iv::DataChanged] = 1;
    dialog.answers = {"", "", path("A.QOR")};
    ui.host.replies = {MsgReply::No, MsgReply::No};
    EXPECT_TRUE(SaveProjectAs(*s));
    EXPECT_EQ(dialog.shown.size(), 3u);
    ASSERT_EQ(ui.host.messages.size(), 2u);
    for (const auto& m : ui.host.messages) {
        EXPECT_EQ(m.text, "Do you want to exit without saving this information?");
        EXPECT_EQ(m.title, "This data will not be saved");
        EXPECT_EQ(m.buttons, MsgButtons::YesNo);
        EXPECT_EQ(m.icon, MsgIcon::Question);
    }
    EXPECT_TRUE(std::filesystem::exists(path("A.QOR")));
}

TEST_F(SaveRequest, CancelThenYesDiscardsTheChangeFlagOnly) {
    s->IntVars[iv::DataChanged] = 1;
    dialog.answers = {""};
    ui.host.replies = {MsgReply::Yes};
    EXPECT_TRUE(SaveProjectAs(*s));
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    EXPECT_EQ(s->sd[sdv::ProjectFilePath], UntitledProject);
    EXPECT_TRUE(jobFiles().empty());
}

TEST_F(SaveRequest, ExistingFileAsksBeforeItIsOverwritten) {
    const std::string big(40000, 'x');
    writeFile(path("OLD.QOR"), big);
    s->IntVars[iv::DataChanged] = 1;
    dialog.answers = {path("OLD.QOR"), ""};
    ui.host.replies = {MsgReply::No, MsgReply::Yes};

    SaveProjectAs(*s);

    ASSERT_EQ(ui.host.messages.size(), 2u);
    const auto& q = ui.host.messages[0];
    EXPECT_EQ(q.title, path("OLD.QOR") + " already exists");
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.icon, MsgIcon::Question);
    EXPECT_EQ(q.text.rfind("This file name has been used before.\r\n\r\nSize is 40000 bytes and was last updated on ", 0), 0u)
        << q.text;
    EXPECT_NE(q.text.find("\r\n\r\nDo you want to overwrite the previous data?"), std::string::npos);
    // The refused file keeps its contents and never becomes the project's file.
    EXPECT_EQ(readFile(path("OLD.QOR")), big);
    EXPECT_EQ(s->sd[sdv::ProjectFilePath], UntitledProject);
}

TEST_F(SaveRequest, ExistingFileOverwrittenAfterYesWithABackup) {
    writeFile(path("OLD.QOR"), "previous\r\n");
    dialog.answers = {path("OLD.QOR")};
    ui.host.replies = {MsgReply::Yes};
    EXPECT_TRUE(SaveProjectAs(*s));
    EXPECT_EQ(readFile(path("OLD.QO!")), "previous\r\n");
    EXPECT_NE(readFile(path("OLD.QOR")).find("1 10 25 3 E"), std::string::npos);
}

TEST_F(SaveRequest, TitledProject) {
    s->sd[sdv::ProjectFilePath] = path("JOB.QOR");
    {
        SCOPED_TRACE("unchanged: nothing shown or written");
        SaveProjectAs(*s);
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_TRUE(dialog.shown.empty());
        EXPECT_FALSE(std::filesystem::exists(path("JOB.QOR")));
    }
    {
        SCOPED_TRACE("changed, answer No: still changed");
        s->IntVars[iv::DataChanged] = 1;
        ui.host.replies = {MsgReply::No};
        SaveProjectAs(*s);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, "Your QOR project data has changed do you wish to save to file? ");
        EXPECT_EQ(ui.host.messages[0].title, "Save QOR Project Data");
        EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
        EXPECT_FALSE(std::filesystem::exists(path("JOB.QOR")));
    }
    {
        SCOPED_TRACE("changed, answer Yes: saved");
        ui.host.clear();
        ui.host.replies = {MsgReply::Yes};
        EXPECT_TRUE(SaveProjectAs(*s));
        EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
        EXPECT_TRUE(std::filesystem::exists(path("JOB.QOR")));
    }
    {
        SCOPED_TRACE("after the Save command: no question");
        ui.host.clear();
        std::filesystem::remove(path("JOB.QOR"));
        s->IntVars[iv::DataChanged] = 1;
        s->IntVars[iv::SaveWithoutPrompt] = 1;
        EXPECT_TRUE(SaveProjectAs(*s));
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_TRUE(std::filesystem::exists(path("JOB.QOR")));
        EXPECT_EQ(s->IntVars[iv::SaveWithoutPrompt], 0);
        EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    }
}

TEST_F(SaveRequest, FailedSaveLeavesTheProjectChangedAndSaysSo) {
    s->sd[sdv::ProjectFilePath] = path("JOB.QOR");
    s->IntVars[iv::DataChanged] = 1;
    s->IntVars[iv::SaveWithoutPrompt] = 1;
    s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Write ? ENOSPC : 0; };
    ui.host.replies = {MsgReply::Cancel};
    EXPECT_FALSE(SaveProjectAs(*s));
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(SaveRequest, QtDialogIsSetUpAsAsked) {
    QtSaveFileDialog qt;
    SaveDialogSettings d;
    d.filter = "QOR Files|*.QOR";
    d.filterIndex = 1;
    d.title = "Save the QOR project file as";
    d.initialFolder = path("");
    auto dlg = qt.prepare(d);
    EXPECT_EQ(dlg->objectName(), "CD1");
    EXPECT_EQ(dlg->windowTitle(), "Save the QOR project file as");
    EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dlg->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dlg->nameFilters(), QStringList{"QOR Files (*.QOR *.qor)"});
    EXPECT_EQ(dlg->selectedNameFilter(), "QOR Files (*.QOR *.qor)");
    EXPECT_EQ(std::filesystem::path(dlg->directory().absolutePath().toStdString()),
              std::filesystem::path(path("")).parent_path());
    EXPECT_EQ(qtNameFilters("Text|*.txt|All|*.*"), "Text (*.txt *.TXT);;All (*.*)");
}

} // namespace
} // namespace qor::test
