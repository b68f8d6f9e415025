// The program as a user starts it: the real program folder, a shipped
// example on the command line, /DEV so there is no splash wait.
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "calculation/ui/calc_windows.h"
#include "core/last_state.h"
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct ProgramFixture : ::testing::Test {
    test::TempDir prog, config, docs;
    test::ScopedScriptedUi ui;
    std::string oldProgram;
    void SetUp() override {
        // A private copy of the program folder, so the last-state file of
        // the build is never touched.
        fs::copy(QOR_BIN_DIR, prog.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        oldProgram = programFolder();
        setProgramFolder(prog.str());
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
        ui.host.allowUnscripted = true;
    }
    void TearDown() override {
        setModalRunner({});
        removeCalcWindows();
        setAppServices(nullptr);
        setProgramFolder(oldProgram);
        unsetenv("XDG_DOCUMENTS_DIR");
    }
};

} // namespace

TEST_F(ProgramFixture, StartsOnAnExampleAndShowsTheNetwork) {
    const std::string example = prog.str() + "/Examples/Example1.QOR";
    ASSERT_TRUE(fs::exists(example));
    Session s;
    StartupResult r = runStartup(s, {example, "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    EXPECT_TRUE(r.projectOpened);
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], example);
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_GT(s.IntVars[iv::PipeCount], 0);
    EXPECT_TRUE(r.mainWindow->menuItem("Fcalc")->isEnabled());
    QDir().mkpath("screenshots");
    r.mainWindow->resize(1280, 800);
    QPixmap shot = r.mainWindow->grab();
    EXPECT_TRUE(shot.save("screenshots/program_example1.png"));
    // F12: the options answered OK, then the summary read and closed.
    std::vector<std::string> shown;
    std::string summary;
    setModalRunner([&](QDialog& d) {
        shown.push_back(d.objectName().toStdString());
        if (auto* ok = d.findChild<QPushButton*>("cmbOK")) {
            ok->click();
            return;
        }
        if (auto* t = d.findChild<QTextEdit*>("txtDisplay")) summary = t->toPlainText().toStdString();
        if (auto* t = d.findChild<QPlainTextEdit*>("txtDisplay")) summary = t->toPlainText().toStdString();
        d.reject();
    });
    const std::string line10 = s.ProjectLines[10];
    r.mainWindow->click("Ccall");
    EXPECT_EQ(s.ProjectLines[10], line10); // the pre-run put the supply back
    EXPECT_GT(s.PrelimSourceFlow, 0.0);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "frmCalc"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "frmCalcSummary"), shown.end());
    EXPECT_NE(summary.find("Source Duty: "), std::string::npos);
    if (std::getenv("QOR_SHOW_SUMMARY")) std::printf("%s\n", summary.c_str());
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    EXPECT_EQ(s.IntVars[iv::CalcState], 3);
    EXPECT_GT(s.FloatVars[fv::SourceFlow], 0.0);
    EXPECT_GT(s.FloatVars[fv::SourcePressure], 0.0);
    EXPECT_NE(s.sd[sdv::OperationLabel].find("calculated"), std::string::npos) << s.sd[sdv::OperationLabel];
    r.mainWindow->grab().save("screenshots/program_example1_calculated.png");
    // The smallest the window can be made still shows menus, bands and panels.
    r.mainWindow->resize(100, 100);
    QPixmap smallest = r.mainWindow->grab();
    EXPECT_GE(smallest.width() * 15, 7000);
    EXPECT_TRUE(smallest.save("screenshots/program_example1_minimum.png"));
    // Exit writes the last-state file, once.
    fs::remove(prog / "qorlast.txt");
    test::writeFile(prog / "qorlast.txt", "");
    r.mainWindow->Fexit_Click();
    EXPECT_EQ(s.IntVars[iv::LastStateWritten], 1);
    const std::string last = test::readFile(prog / "qorlast.txt");
    EXPECT_NE(last.find("\r\nCALC=\r\n"), std::string::npos);
    test::writeFile(prog / "qorlast.txt", "");
    r.mainWindow->close();
    EXPECT_EQ(test::readFile(prog / "qorlast.txt"), "");
}

// A project named on the command line that is not there: the reader says so
// (over the splash) and the program starts with no project.
TEST_F(ProgramFixture, AMissingCommandLineProjectIsReported) {
    const std::string missing = docs.str() + "/Nope.QOR";
    Session s;
    StartupResult r = runStartup(s, {missing, "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    EXPECT_FALSE(r.projectOpened);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
    EXPECT_NE(ui.host.messages[0].text.find("File not found"), std::string::npos) << ui.host.messages[0].text;
    EXPECT_EQ(s.IntVars[iv::CalcState], 0);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], "");
    EXPECT_TRUE(s.DevMode);
}

// A project in a folder whose name begins like the developer switch opens.
TEST_F(ProgramFixture, AProjectInADevelopmentFolderOpens) {
    fs::create_directories(docs / "Development");
    const fs::path job = docs / "Development" / "Job.QOR";
    fs::copy_file(prog / "Examples" / "Example1.QOR", job);
    Session s;
    StartupResult r = runStartup(s, {"/DEV", job.string()});
    ASSERT_NE(r.mainWindow, nullptr);
    EXPECT_TRUE(r.projectOpened);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
}
