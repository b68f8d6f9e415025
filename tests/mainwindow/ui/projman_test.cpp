// The project manager: preview of the selected file, copy names, rename and
// its refusal, delete to the trash, and open with the save question first.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "checker/warning_presenter.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "mainwindow/ui/qorf35.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_file.h"
#include "projectfiles/save_request.h"
#include "support/recording_app.h"
#include "support/project_lines_in.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// A version-3 project with the given header lines and pipes.
std::string projectText(const std::string& owner, const std::string& created, const std::vector<std::string>& header,
                        const std::vector<std::string>& pipes) {
    // The first line carries the owner, the created stamp, a counts field and format 3; then come
    // "me,box" and two empty lines, all with CRLF. The body ends with END and one more line after
    // it.
    std::string t = owner + "," + created + ",00100000030,3\r\nme,box\r\n\r\n\r\n";
    for (const auto& h : header) t += h + "\r\n";
    for (const auto& p : pipes) t += p + "\r\n";
    return t + "END\r\n01 15.0  80.00   0.50 STD1\r\n";
}

// Eighteen header lines; in the preview they fill rows 2 to 19, with the name at row 2 and "Note"
// at row 19.
std::vector<std::string> header(const std::string& name) {
    std::vector<std::string> h = {name, "Addr", "P-1", "Ref", "BS EN 12845 : Fixed firefighting systems - "
                                  "Automatic sprinkler systems", "Ins", "Water", "0", "STD_PIPE.PDT", "None",
                                  "Area", "1", "OH1", "5.00", "72", "Dwg", "Issue 1", "Note"};
    return h;
}

// Answers are taken front first, one per dialog; once they run out, a dialog adds a failure and
// returns an empty name.
class ScriptedSave final : public SaveFileDialog {
public:
    std::vector<std::string> answers;
    std::string showSaveAs(const SaveDialogSettings&) override {
        if (answers.empty()) {
            ADD_FAILURE() << "Unscripted save dialog";
            return {};
        }
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

// XDG_CONFIG_HOME and XDG_DATA_HOME point into the temporary folder for each test, and their
// earlier values, or their absence, are stored in saved_ for TearDown.
class ProjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(var);
            saved_.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
        }
        // Only config/qor is created; the data folder is left for the code under test to create,
        // which the delete test relies on.
        fs::create_directories(tmp.path() / "config" / "qor");
        fs::create_directories(tmp.path() / "prog");
        fs::create_directories(jobs());
        setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1);
        s.ProgramFolder = (tmp.path() / "prog").string();
        ui.attach(s);
        s.hosts.app = &rec;
        s.hosts.saveDialog = &saveDialog;
        // Each warning's problem text is recorded and answered with reply 0, so no box opens.
        s.hosts.warningDialog = [this](Session& ss) {
            warnings.push_back(ss.sd[sdv::WarningProblem]);
            ss.IntVars[iv::WarningReply] = 0;
        };
        s.sd[sdv::ProductTitle] = "QOR";
        s.ProjectFolder = jobs().string();
        s.UserDocFolder = jobs().string();
        s.PdtFolder = std::string(QOR_SOURCE_DIR) + "/data/program/pipedata/";
        // Design authorities come from the CSV in the source tree, and pipe data from its pipedata
        // folder.
        DesignAuth::loadCsvText(s, readFile(fs::path(QOR_SOURCE_DIR) / "data" / "designauth" / "DesignAuth.csv"));
    }
    void TearDown() override {
        // The window is destroyed first, while the variables still point into the temporary
        // folder.
        w.reset();
        for (auto& [var, value] : saved_) {
            // A variable that was unset before the test is unset again, not set to an empty value.
            if (value) setenv(var.c_str(), value->c_str(), 1);
            else unsetenv(var.c_str());
        }
    }

    fs::path jobs() const { return tmp.path() / "jobs"; }
    void job(const std::string& name, const std::string& text = "x") { writeFile(jobs() / name, text); }
    // Building the window lists the folder and selects a file, so each test writes its files
    // before calling this.
    void open() {
        w = std::make_unique<QORF35>(s);
        w->show();
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(jobs())) out.push_back(e.path().filename().string());
        // Sorted, because directory_iterator gives no fixed order.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (int i = 0; i < w->File1->count(); ++i) out.push_back(w->File1->item(i)->text().toStdString());
        return out;
    }
    void select(const std::string& name) {
        // An exact match is required, and exactly one item must have it; the item is then clicked
        // at its centre as a user would.
        const auto found = w->File1->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        const QRect r = w->File1->visualItemRect(found.front());
        QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Only the file name of the selected path, so comparisons do not depend on the temporary
    // folder.
    std::string selected() const { return ReturnFileName(s.sd[sdv::LastProjectFile]); }

    TempDir tmp;
    ScopedScriptedUi ui;
    RecordingApp rec;
    ScriptedSave saveDialog;
    WitnessedSession s;
    std::unique_ptr<QORF35> w;
    std::vector<std::string> warnings;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ProjectManagerTest, CopyNamesCountUpFromTheFirstCopy) {
    job("Job.qor", "job data");
    open();
    ASSERT_EQ(selected(), "Job.qor");
    // The first copy is named Job_(COPY).qor and the second Job_(COPY)1.qor, while the selection
    // stays on the original.
    w->cmdCopy->click();
    w->cmdCopy->click();
    EXPECT_EQ(files(), (std::vector<std::string>{"Job.qor", "Job_(COPY).qor", "Job_(COPY)1.qor"}));
    EXPECT_EQ(readFile(jobs() / "Job_(COPY)1.qor"), "job data");
    EXPECT_EQ(listed(), files());
    EXPECT_EQ(selected(), "Job.qor");
    // Copying a copy numbers on from the copies there are.
    select("Job_(COPY).qor");
    // Copying Job_(COPY).qor gives Job_(COPY)2.qor, because the numbering counts on from the
    // copies of Job that already exist.
    w->cmdCopy->click();
    EXPECT_TRUE(fs::exists(jobs() / "Job_(COPY)2.qor"));
    // The names compare as the platform's did: without letter case.
    job("Plan.QOR");
    job("plan_(copy).qor");
    // The files were written behind the list's back, so it is refreshed before selecting.
    w->File1->refresh();
    select("Plan.QOR");
    // plan_(copy).qor counts as an existing first copy despite its case, so the copy of Plan.QOR
    // becomes Plan_(COPY)1.qor with a lowercase extension.
    w->cmdCopy->click();
    EXPECT_TRUE(fs::exists(jobs() / "Plan_(COPY)1.qor"));
    EXPECT_FALSE(fs::exists(jobs() / "Plan_(COPY).qor"));
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(ProjectManagerTest, RenameToAnExistingNameWarnsAndChangesNothing) {
    job("Job.qor", "first");
    job("Other.qor", "second");
    open();
    select("Job.qor");
    // "Other" gains .qor and "other.QOR" matches without regard to case, so both names collide and
    // each gives one warning.
    for (const char* answer : {"Other", "other.QOR"}) {
        ui.host.inputs = {std::string(answer)};
        w->cmdRename->click();
    }
    ASSERT_EQ(ui.host.messages.size(), 2u);
    for (const auto& m : ui.host.messages) {
        EXPECT_EQ(m.text, "The file name you specified already exists.");
        EXPECT_EQ(m.title, "Warring - Rename project file command");
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_EQ(m.buttons, MsgButtons::OK);
    }
    EXPECT_EQ(ui.host.prompts.front(), "Enter the new name of the QOR project file");
    EXPECT_EQ(files(), (std::vector<std::string>{"Job.qor", "Other.qor"}));
    EXPECT_EQ(readFile(jobs() / "Job.qor"), "first");
    EXPECT_EQ(readFile(jobs() / "Other.qor"), "second");
}

TEST_F(ProjectManagerTest, RenameMovesTheFileAndKeepsABackup) {
    job("Job.qor", "first");
    open();
    ui.host.inputs = {std::string("Job2")};
    // The typed name gains .qor, the old file is kept as Job.bak, and the selection follows the
    // renamed file.
    w->cmdRename->click();
    EXPECT_EQ(readFile(jobs() / "Job2.qor"), "first");
    EXPECT_FALSE(fs::exists(jobs() / "Job.qor"));
    EXPECT_EQ(readFile(jobs() / "Job.bak"), "first");
    EXPECT_EQ(selected(), "Job2.qor");
    ui.host.inputs = {std::string("Job3.QOR")};
    // A name typed with an extension keeps it as given.
    w->cmdRename->click();
    EXPECT_TRUE(fs::exists(jobs() / "Job3.QOR"));
    // Cancel, and a name that would leave the folder, change nothing.
    ui.host.inputs = {std::nullopt, std::string("../Elsewhere")};
    w->cmdRename->click();
    w->cmdRename->click();
    EXPECT_TRUE(fs::exists(jobs() / "Job3.QOR"));
    EXPECT_FALSE(fs::exists(tmp.path() / "Elsewhere.qor"));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Warring - Rename project file command");
}

TEST_F(ProjectManagerTest, PreviewShowsTheStoredHeaderAndLeavesTheOpenProjectsFields) {
    job("A.qor", projectText("U77", "01/02/2024 10:00:00", header("Alpha job"), {"1 10 50 2.0 E 1 0"}));
    s.sd[sdv::FileOwnerRef] = "OWN";
    s.sd[sdv::FileCreated] = "stamp";
    s.sd[sdv::FileCounts] = "counts";
    s.sd[sdv::FileFormatVersion] = "3";
    open();
    EXPECT_EQ(w->windowTitle(), "Project Manager");
    const QStringList captions = w->Label1->text().split('\n');
    // Label1 holds 21 captions and Label2 the matching values: row 0 is the owner and created
    // stamp, row 1 the counts and version, rows 2 to 19 the header, and row 20 the first pipe.
    ASSERT_EQ(captions.size(), 21);
    EXPECT_EQ(captions.front(), "Created :");
    EXPECT_EQ(captions.back(), "First pipe :");
    const QStringList values = w->Label2->text().split('\n');
    ASSERT_GE(values.size(), 21);
    EXPECT_EQ(values[0], "U77  01/02/2024 10:00:00");
    EXPECT_EQ(values[1], "00100000030  3");
    EXPECT_EQ(values[2], "Alpha job");
    EXPECT_EQ(values[19], "Note");
    EXPECT_EQ(values[20], "1 10 50 2.0 E 1 0");
    EXPECT_EQ(w->Frame1->title().toStdString(), CompactPath((jobs() / "A.qor").string(), 60, true));
    EXPECT_EQ(s.sd[sdv::LastProjectFile], (jobs() / "A.qor").string());
    // Previewing reads the file but leaves the open project's owner, created and counts fields as
    // they were.
    EXPECT_EQ(s.sd[sdv::FileOwnerRef], "OWN");
    EXPECT_EQ(s.sd[sdv::FileCreated], "stamp");
    EXPECT_EQ(s.sd[sdv::FileCounts], "counts");
}

TEST_F(ProjectManagerTest, AFolderWithoutProjectsSelectsNothingAndNoButtonActs) {
    job("notes.txt");
    open();
    EXPECT_EQ(w->File1->count(), 0);
    // With no project file listed, LastProjectFile is the folder path with a trailing slash.
    EXPECT_EQ(s.sd[sdv::LastProjectFile], jobs().string() + "/");
    w->cmdOpen->click();
    w->cmdDelete->click();
    w->cmdRename->click();
    w->cmdCopy->click();
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_TRUE(ui.host.prompts.empty());
    EXPECT_TRUE(fs::is_directory(jobs()));
    EXPECT_EQ(files(), std::vector<std::string>{"notes.txt"});
    // None of the buttons reached the application: no menu, toolbar or drawing event was recorded.
    EXPECT_TRUE(rec.logOf({"enable", "disable", "toolbars", "clear"}).empty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ProjectManagerTest, DeleteMovesTheFileToTheTrashAfterTheQuestion) {
    job("A.qor", projectText("U1", "d", header("A"), {}));
    job("B.qor", projectText("U2", "d", header("B"), {}));
    open();
    // The first question is answered No, which keeps the file; the second is answered Yes.
    ui.host.replies = {MsgReply::No};
    w->cmdDelete->click();
    EXPECT_TRUE(fs::exists(jobs() / "A.qor"));
    ui.host.replies = {MsgReply::Yes};
    w->cmdDelete->click();
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_EQ(ui.host.messages[1].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(fs::exists(jobs() / "A.qor"));
    // The user's data folder did not exist yet: the trash is made there.
    EXPECT_EQ(readFile(tmp.path() / "data" / "Trash" / "files" / "A.qor"), projectText("U1", "d", header("A"), {}));
    EXPECT_EQ(listed(), std::vector<std::string>{"B.qor"});
    EXPECT_EQ(selected(), "B.qor");
    // After deleting, the remaining file is selected and previewed, with its name in row 2.
    EXPECT_EQ(w->Label2->text().split('\n').value(2), "B");
}

TEST_F(ProjectManagerTest, OpenOffersToSaveTheChangedProjectThenReadsAndChecks) {
    fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example1.QOR", jobs() / "Example1.QOR");
    // The open project, changed since its last save.
    const std::string current = (tmp.path() / "Current.qor").string();
    qor::test::headerAsRead(s, header("Current"));
    qor::test::setBodyLine(s, hl::FirstPipeLine, "END");
    s.IntVars[iv::LastProjectLine] = 19;
    s.sd[sdv::ProjectFilePath] = current;
    s.IntVars[iv::DataChanged] = 1;
    open();
    ASSERT_EQ(selected(), "Example1.QOR");
    // The open project is marked changed, so opening first asks whether to save it; Yes writes it
    // to its own path.
    ui.host.replies = {MsgReply::Yes};
    w->cmdOpen->click();
    ASSERT_GE(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Save QOR Project Data");
    EXPECT_TRUE(fs::exists(current)); // saved before it was replaced
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs() / "Example1.QOR").string());
    EXPECT_EQ(s.ProjectLines[hl::ProjectName], "Example 1 - Warehouse office extension");
    EXPECT_EQ(s.IntVars[iv::CalcState], 2); // checked in full
    EXPECT_EQ(s.IntVars[iv::PipeCount], 22);
    EXPECT_TRUE(warnings.empty());
    // Before the project is read: the menus off, the toolbars on, the drawing cleared.
    const std::vector<std::string> first = {"disable|Fdraw", "disable|Fedit", "disable|Fcalc", "disable|Fdisp",
                                            "disable|Fprint", "disable|mnuCalcuationReport", "disable|Fview",
                                            "toolbars|-1", "clear"};
    // Only menu, toolbar and clear events are kept; the first nine must come before anything the
    // read triggers.
    const std::vector<std::string> events = rec.logOf({"enable", "disable", "toolbars", "clear"});
    ASSERT_GE(events.size(), first.size());
    // Only the prefix is compared, so events after the read do not fail the test.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + long(first.size())), first);
    EXPECT_EQ(rec.mru, std::vector<std::string>{(jobs() / "Example1.QOR").string()});
    EXPECT_EQ(s.ProjectFolder, jobs().string());
    // The chosen folder is stored as the project folder in the settings file, in the form
    // iniReadBack gives for it.
    EXPECT_EQ(GetIniSetting(s, "FileLocation", "ProjFolder", ""), test::iniReadBack(jobs().string()));
    // A successful open hides the project manager.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ProjectManagerTest, OpenAfterSavingAnUntitledProjectStillOpensTheChosenFile) {
    // A project of its header alone: one that ends inside its header is
    // refused as it opens.
    std::string shortJob = "00001,d,00000000019,3\r\nme,box\r\n\r\n\r\n";
    for (const std::string& h : header("Short")) shortJob += h + "\r\n";
    job("Short.qor", shortJob + "END\r\n");
    qor::test::headerAsRead(s, header("New"));
    s.IntVars[iv::LastProjectLine] = 18;
    s.sd[sdv::ProjectFilePath] = UntitledProject;
    s.IntVars[iv::DataChanged] = 1;
    open();
    // An untitled project has no path to save to, so saving goes through the save dialog, answered
    // with Saved.qor.
    saveDialog.answers = {(tmp.path() / "Saved.qor").string()};
    w->cmdOpen->click();
    EXPECT_TRUE(fs::exists(tmp.path() / "Saved.qor"));
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs() / "Short.qor").string());
    // Eighteen header lines and END read to LastProjectLine 19.
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 19);
    EXPECT_EQ(s.ProjectLines[hl::ProjectName], "Short");
    // Read and checked.
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ProjectManagerTest, ChoosingAnotherFolderListsItsProjects) {
    fs::create_directories(jobs() / "Sub");
    writeFile(jobs() / "Sub" / "Inner.QOR", projectText("U9", "d", header("Inner"), {}));
    job("Top.qor");
    open();
    ASSERT_EQ(listed(), std::vector<std::string>{"Top.qor"});
    const auto found = w->Dir1->findItems("Sub", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    // The signal is emitted directly, as a double-click on the Sub entry would emit it, so the
    // list moves to that folder.
    emit w->Dir1->itemActivated(found.front());
    EXPECT_EQ(w->Dir1->path(), (jobs() / "Sub").string());
    EXPECT_EQ(listed(), std::vector<std::string>{"Inner.QOR"});
    // The first project in the new folder is selected and previewed, and a drive entry stays
    // current.
    EXPECT_EQ(selected(), "Inner.QOR");
    EXPECT_EQ(w->Label2->text().split('\n').value(2), "Inner");
    EXPECT_GE(w->Drive1->currentIndex(), 0);
}

} // namespace
} // namespace qor::test
