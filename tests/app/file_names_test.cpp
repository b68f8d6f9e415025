// File and folder names as a Linux user writes them (letters beyond ASCII
// and beyond Windows-1252, a backslash, blanks and quotes) through the whole
// program: the settings file it reads and writes, the command line, File >
// Open, and the windows and printout that show a project's name.
#include <QDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "calculation/ui/frm_calc_summary.h"
#include "checker/ui/qorf04.h"
#include "core/app_settings.h"
#include "core/registers.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "projectfiles/save_request.h"
#include "reports/ui/qorf12.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/ui/scripted_modal_host.h"
#include "example_printing.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// A folder and a project file name of each kind a user may give.
struct Name {
    const char* what;
    std::string folder; // under the documents folder
    std::string file;   // without ".QOR"
};
const Name Names[] = {
    {"ASCII", "Jobs/Halle", "Halle"},
    {"Latin letters", "Büro Müller/Süd", "Halle Süd"},
    {"letters beyond Windows-1252", "設計の図面/Łódź", "Hala Łódź"},
    {"a backslash", "Jobs/a\\b", "a\\b"},
    {"blanks and quotes", "Jobs 'q\"uote/Nord West", "Halle \"Nord\" 'West'"},
};

std::string lineOf(const std::string& file, std::size_t n) {
    std::size_t start = 0;
    for (std::size_t i = 1; i < n; ++i) start = file.find("\r\n", start) + 2;
    return file.substr(start, file.find("\r\n", start) - start);
}

// qor.ini gives at most 254 characters of a value, as the profile functions
// did: the folders whose paths it holds stand in a folder of the test's own
// in the temporary folder, whatever its length, reached by a short path
// through that folder's descriptor held open (/proc/self/fd/N).
class ShortFolder {
public:
    ShortFolder() {
        fd_ = ::open(folder_.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~ShortFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    ShortFolder(const ShortFolder&) = delete;
    ShortFolder& operator=(const ShortFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    test::TempDir folder_;
    int fd_ = -1;
    fs::path path_;
};

struct FileNames : ::testing::Test, test::ExampleFolders {
    FileNames() { ui.host.allowUnscripted = true; }
    test::ScopedScriptedUi ui;
    test::PdfWritingPrintHost printer;

    fs::path iniFile() const { return config.path() / "QOR" / "qor.ini"; }
    ShortFolder shortFolder;
    // The first shipped example copied under the name's folder and file.
    fs::path project(const Name& n, const fs::path& under) const {
        const fs::path folder = under / n.folder;
        fs::create_directories(folder);
        const fs::path job = folder / (n.file + ".QOR");
        fs::copy_file(prog.path() / "Examples" / "Example1.QOR", job, fs::copy_options::overwrite_existing);
        return job;
    }
    StartupResult start(Session& s, const std::vector<std::string>& args) {
        ui.attach(s);
        s.ProgramFolder = prog.str();
        s.hosts.print = &printer;
        return runStartup(s, args);
    }
    void noMessages() {
        for (const auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
        ui.host.clear();
    }
};

} // namespace

// qor.ini as a Linux editor saves it (UTF-8) names the last-state file and
// the projects folder: both are found, File > Open starts in that folder
// and Exit keeps the last state in that file.
TEST_F(FileNames, PathsInASettingsFileSavedAsUtf8AreFound) {
    for (const Name& n : Names) {
        SCOPED_TRACE(n.what);
        ASSERT_FALSE(shortFolder.path().empty());
        const fs::path folder = shortFolder.path() / "Settings" / n.folder;
        fs::create_directories(folder / "Projekte");
        const std::string last = (folder / "qorlast.txt").string();
        fs::copy_file(prog.path() / "qorlast.txt", last, fs::copy_options::overwrite_existing);
        const std::string projects = (folder / "Projekte").string() + "/";
        fs::create_directories(iniFile().parent_path());
        test::writeFile(iniFile(), "; Einstellungen für die Büros\r\n[AutoSave]\r\nAutoSave=True\r\n[FileLocation]\r\n"
                                   "qorlast=" + last + "\r\nProjFolder=" + projects + "\r\n");
        test::WitnessedSession s;
        StartupResult r = start(s, {"/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        noMessages();
        EXPECT_EQ(s.LastFilePath, last);
        EXPECT_EQ(s.ProjectFolder, projects);

        std::string startsIn = "(no dialog)";
        r.mainWindow->openFileDialog = [&](const SaveDialogSettings& d) {
            startsIn = d.initialFolder;
            return std::string();
        };
        r.mainWindow->click("Fopen");
        EXPECT_EQ(startsIn, projects);

        s.IntVars[iv::PrintoutCount] = 7;
        r.mainWindow->Fexit_Click();
        noMessages();
        EXPECT_EQ(s.IntVars[iv::LastStateWritten], 1);
        EXPECT_EQ(lineOf(test::readFile(last), 4), "7");
        r.mainWindow->close();
    }
}

// A project named on the command line opens whatever its name; Exit leaves
// the command line and the project's folder in qor.ini as the file system's
// bytes, which the next start reads back, and File > Open opens the file.
TEST_F(FileNames, TheSettingsFileKeepsThePathsAsTheyAre) {
    for (const Name& n : Names) {
        SCOPED_TRACE(n.what);
        ASSERT_FALSE(shortFolder.path().empty());
        const fs::path job = project(n, shortFolder.path());
        const std::string folder = job.parent_path().string() + "/";
        fs::remove(iniFile());
        {
            test::WitnessedSession s;
            StartupResult r = start(s, {job.string(), "/DEV"});
            ASSERT_NE(r.mainWindow, nullptr);
            noMessages();
            ASSERT_TRUE(r.projectOpened);
            EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
            EXPECT_EQ(s.IntVars[iv::CalcState], 2);
            r.mainWindow->Fexit_Click();
            noMessages();
            r.mainWindow->close();
        }
        const std::string ini = test::readFile(iniFile());
        EXPECT_NE(ini.find("\r\nLine=" + job.string() + " /DEV\r\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("\r\nProjFolder=" + folder + "\r\n"), std::string::npos) << ini;

        test::WitnessedSession s;
        StartupResult r = start(s, {"/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        noMessages();
        EXPECT_EQ(s.ProjectFolder, folder);
        std::string startsIn;
        r.mainWindow->openFileDialog = [&](const SaveDialogSettings& d) {
            startsIn = d.initialFolder;
            return job.string();
        };
        r.mainWindow->click("Fopen");
        noMessages();
        EXPECT_EQ(startsIn, folder);
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
        EXPECT_EQ(s.IntVars[iv::CalcState], 2);
        EXPECT_TRUE(r.mainWindow->windowTitle().endsWith(QString::fromStdString(n.file + ".QOR")))
            << r.mainWindow->windowTitle().toStdString();
        r.mainWindow->close();
    }
}

// A name that is not UTF-8 (Latin-1 bytes from an old disk), which the
// toolkit's file dialog cannot offer, opens from the command line.
TEST_F(FileNames, ANameThatIsNotUtf8OpensFromTheCommandLine) {
    ASSERT_FALSE(shortFolder.path().empty());
    const Name latin1{"Latin-1 bytes", "Jobs/S\xFC" "d", "Halle S\xFC" "d"};
    const fs::path job = project(latin1, shortFolder.path());
    test::WitnessedSession s;
    StartupResult r = start(s, {job.string(), "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    noMessages();
    EXPECT_TRUE(r.projectOpened);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_GT(s.IntVars[iv::PipeCount], 0);
    r.mainWindow->close();
}

// The calculated project's name as the windows show it and the calculation
// printout prints it: the warning dialog's caption, the summary window's
// title and the printout's "Project Data File" line, letter for letter.
// A project whose name holds a line break, named on the command line: the
// files of lines the program writes at Exit hold no raw line break from it.
// The last-state file keeps no such path and says so, naming it with "⏎"
// (a supply saved from the project keeps an empty path line);
// [Command] Line keeps the command line with "⏎" for the break. The next
// start reads the last-state file whole: every stored supply is there.
TEST_F(FileNames, ANameWithALineBreakLeavesEveryFileOfLinesWhole) {
    ASSERT_FALSE(shortFolder.path().empty());
    const fs::path folder = shortFolder.path() / "Jobs";
    fs::create_directories(folder);
    const fs::path job = folder / "two\nlines.QOR";
    fs::copy_file(prog.path() / "Examples" / "Example1.QOR", job);
    const std::string shown = (folder / "two\xE2\x8F\x8Elines.QOR").string();
    fs::remove(iniFile());
    int supplies = 0;
    {
        test::WitnessedSession s;
        StartupResult r = start(s, {job.string(), "/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        noMessages();
        ASSERT_TRUE(r.projectOpened);
        supplies = s.IntVars[iv::WaterSupplyCount];
        ASSERT_GE(supplies, 2);
        s.WaterSupplyNames[2][1] = job.string(); // as a supply saved from this project
        r.mainWindow->Fexit_Click();
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Last-state file");
        EXPECT_NE(ui.host.messages[0].text.find("\r\n" + shown + "\r\n"), std::string::npos) << ui.host.messages[0].text;
        ui.host.clear();
        r.mainWindow->close();
    }
    const std::string ini = test::readFile(iniFile());
    EXPECT_NE(ini.find("\r\nLine=" + shown + " /DEV\r\n"), std::string::npos) << ini;
    for (const fs::path& written : {prog.path() / "qorlast.txt", iniFile(), fs::path(settingsStorePath()),
                                    prog.path() / "QOR_error.log", prog.path() / "ErrorLog.log"}) {
        if (!fs::exists(written)) continue;
        const std::string bytes = test::readFile(written);
        EXPECT_EQ(bytes.find("two\nlines"), std::string::npos) << written;
        EXPECT_EQ(bytes.find("two\r\nlines"), std::string::npos) << written;
    }

    test::WitnessedSession s;
    StartupResult r = start(s, {"/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    noMessages();
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], supplies) << "every stored supply read back";
    EXPECT_EQ(s.WaterSupplyNames[2][1], "");
    r.mainWindow->close();
}

TEST_F(FileNames, ProjectNamesShowAndPrintAsTheyAreWritten) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    for (const Name& n : Names) {
        SCOPED_TRACE(n.what);
        const fs::path job = project(n, docs.path());
        // One field that is no number gives the checker's warning as the project opens.
        std::string text = test::readFile(job);
        const std::string length = " 100  110  32   3.000 E";
        const auto at = text.find(length);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, length.size(), " 100  110  32   3.p00 E");
        test::writeFile(job, text);

        test::WitnessedSession s;
        test::ScriptedModalHost modal;
        std::vector<QString> captions, titles;
        modal.otherwise = [&](QDialog& d) {
            if (auto* w = dynamic_cast<QORF04*>(&d)) {
                captions.push_back(w->windowTitle());
                w->cbut->click();
                return;
            }
            if (auto* o = dynamic_cast<QORF12*>(&d)) {
                o->cmdPDF->click();
                return;
            }
            if (dynamic_cast<frmCalcSummary*>(&d)) titles.push_back(d.windowTitle());
            test::confirmOrClose(d);
        };
        modal.attach(s);
        StartupResult r = start(s, {job.string(), "/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        ASSERT_TRUE(r.projectOpened);
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(captions.front(), QString::fromStdString("QOR Warning No: 1 in " + job.string()));

        r.mainWindow->click("Ccall");
        ASSERT_EQ(s.IntVars[iv::CalcState], 3);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.back(), QString::fromStdString("CALCULATIONS SUMMARY FOR " + job.string()));

        s.HavePrinter = true;
        printer.files.clear();
        r.mainWindow->click("Fprint");
        ASSERT_EQ(printer.files.size(), 1u);
        const std::string pdf = printer.files[0];
        EXPECT_EQ(pdf, (job.parent_path() / ("FR-" + n.file + ".pdf")).string());
        const QString printed = test::pdfToText(pdf);
        EXPECT_TRUE(printed.contains(QString::fromStdString("Project Data File : " + n.file + ".QOR")))
            << printed.toStdString();
        r.mainWindow->close();
    }
}
