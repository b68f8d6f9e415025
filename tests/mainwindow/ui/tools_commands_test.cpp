/*
 * Tests the Tools, Utilities and Developer menu commands of the main window by triggering menu
 * items by name and then checking the settings in `s`, the contents of qor.ini, files on disk, the
 * message boxes recorded in `ui.host.messages` and the desktop open requests. The fixture extends
 * the main-window commands fixture and places qor.ini under `config/qor`. It also swaps the shell
 * opener for a recorder, so no desktop program is started. Message boxes take their answers from
 * `ui.host.replies`, and `reload` builds a new window so that `Form_Load` reads qor.ini again.
 */
#include <QDialog>
#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>

#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/ini_file.h"
#include "checker/checker.h"
#include "drawing/pipe_labels.h"
#include "projectfiles/project_reader.h"
#include "tools/ui/node_dialogs.h"
#include "tools/ui/qorf38.h"
#include "mainwindow/node_numbering.h"
#include "main_window_fixture.h"
#include "support/header_lines_in.h"
#include "support/project_lines_in.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// Adds to the base fixture a record of desktop open requests, the qor.ini path and helpers that
// read menu check states.
struct ToolsFixture : test::MainWindowCommandsFixture {
    // Each open request the window makes, in order; a test that expects nothing opened checks that
    // this is empty.
    std::vector<ShellRequest> requests;
    fs::path ini;
    void SetUp() override {
        MainWindowCommandsFixture::SetUp();
        // Creates the folder so the tests can write qor.ini into it before a command or a reload
        // reads it.
        fs::create_directories(config / "qor");
        ini = config / "qor" / "qor.ini";
        // Records the request and reports success, so commands that open a folder go on as if the
        // desktop had opened it.
        w->shellOpener = [this](const ShellRequest& r) {
            requests.push_back(r);
            return shellCode::Ok;
        };
    }
    bool checked(const char* item) { return w->menuItem(item)->isChecked(); }
    // Names of the checked node-step items; the tests expect exactly one, which shows the items
    // act as a single choice.
    std::vector<std::string> checkedSteps() {
        std::vector<std::string> out;
        for (const auto& [n, name] : nodeStepItems())
            if (checked(name)) out.push_back(name);
        return out;
    }
    // A freshly loaded main window over the current qor.ini.
    QORF03* reload() {
        // Replacing the unique_ptr destroys the old window; `s.hosts.app` is then pointed at the
        // new one before `Form_Load` reads the settings.
        w = std::make_unique<QORF03>(s);
        s.hosts.app = w.get();
        w->Form_Load();
        return w.get();
    }
};

} // namespace

// Each case writes a qor.ini, loads a window and checks the auto-node flag, the step, the checked
// step item and the step written back. For example, NodeStep=25 matches no menu step, so it
// becomes 10, `munAutoIncr10` is checked and "10" is stored; a file with no [AutoNode] section
// also gives 10 with auto on.
TEST_F(ToolsFixture, NodeStepFromTheIniIsNormalisedAndWrittenBack) {
    struct Case {
        const char* ini;
        bool autoOn;
        int step;
        const char* item;
    };
    const Case cases[] = {
        {"[AutoNode]\r\nNodeStep=25\r\n", true, 10, "munAutoIncr10"},
        {"[Other]\r\nx=1\r\n", true, 10, "munAutoIncr10"},
        {"[AutoNode]\r\nAuto=False\r\nNodeStep=50\r\n", false, 50, "munAutoIncr50"},
        // A number as the truth value: 0 is false, any other true.
        {"[AutoNode]\r\nAuto=0\r\nNodeStep=5\r\n", false, 5, "munAutoIncr5"},
        {"[AutoNode]\r\nAuto=-1\r\nNodeStep=5\r\n", true, 5, "munAutoIncr5"},
        {"[AutoNode]\r\nAuto=True\r\nNodeStep=3\r\n", true, 3, "munAutoIncr3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        test::writeFile(ini, c.ini);
        // Starts from the opposite flag and a zero step, so a load that left either value
        // untouched would fail the checks.
        s.AutoNodeOn = !c.autoOn;
        s.NodeStep = 0;
        auto fresh = reload();
        EXPECT_EQ(s.AutoNodeOn, c.autoOn);
        EXPECT_EQ(s.NodeStep, c.step);
        EXPECT_EQ(fresh->menuItem("mnuAutoNodeSet")->isChecked(), c.autoOn);
        std::vector<std::string> on;
        for (const auto& [n, name] : nodeStepItems())
            if (fresh->menuItem(name)->isChecked()) on.push_back(name);
        EXPECT_EQ(on, std::vector<std::string>{c.item});
        // The step is written back in every case, including when the file already held that same
        // value.
        EXPECT_EQ(GetIniSetting(s, "AutoNode", "NodeStep", ""), std::to_string(c.step));
    }
    // "Auto" is written only by the menu item.
    EXPECT_EQ(GetIniSetting(s, "AutoNode", "Auto", ""), "True");
    // This file has no Auto key. Loading sets auto on by default but does not add the key, so it
    // reads back empty.
    test::writeFile(ini, "[Other]\r\nx=1\r\n");
    reload();
    EXPECT_EQ(GetIniSetting(s, "AutoNode", "Auto", ""), "");
}

// Picking a step item checks only that item and stores it; the auto-node item flips the flag and
// its check each time and writes "True" or "False". None of this shows a message.
TEST_F(ToolsFixture, StepItemsAndAutoNodeSwitchAndPersist) {
    // An empty qor.ini, so every value read back was written by the commands themselves.
    test::writeFile(ini, "");
    w->menuItem("munAutoIncr50")->trigger();
    EXPECT_EQ(checkedSteps(), std::vector<std::string>{"munAutoIncr50"});
    EXPECT_EQ(s.NodeStep, 50);
    EXPECT_EQ(GetIniSetting(s, "AutoNode", "NodeStep", ""), "50");
    // Choosing the checked item again keeps it checked.
    w->menuItem("munAutoIncr50")->trigger();
    EXPECT_EQ(checkedSteps(), std::vector<std::string>{"munAutoIncr50"});

    // The base fixture starts with auto numbering on, so the first toggle turns it off.
    ASSERT_TRUE(s.AutoNodeOn);
    w->menuItem("mnuAutoNodeSet")->trigger();
    EXPECT_FALSE(s.AutoNodeOn);
    EXPECT_FALSE(checked("mnuAutoNodeSet"));
    EXPECT_EQ(GetIniSetting(s, "AutoNode", "Auto", ""), "False");
    w->menuItem("mnuAutoNodeSet")->trigger();
    EXPECT_TRUE(s.AutoNodeOn);
    EXPECT_TRUE(checked("mnuAutoNodeSet"));
    EXPECT_EQ(GetIniSetting(s, "AutoNode", "Auto", ""), "True");
    EXPECT_TRUE(ui.host.messages.empty());
}

// Both commands refuse an untitled project, each with its own box title. With a real path, Show
// Path asks first, with the second button as default, and opens only on Yes, while Open Folder
// opens without asking. So the replies No then Yes plus one Open Folder give two requests and two
// boxes.
TEST_F(ToolsFixture, ShowPathAndOpenFolderOpenTheProjectsFolderThroughTheDesktop) {
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    w->menuItem("munOpenFolder")->trigger();
    w->menuItem("mnuShowPath")->trigger();
    EXPECT_EQ(ui.host.texts(), (std::vector<std::string>{"You have not opened an QOR project file",
                                                         "You have not opened an QOR project file"}));
    EXPECT_EQ(ui.host.messages[0].title, "Error with file");
    EXPECT_EQ(ui.host.messages[1].title, "Error with file or path");
    EXPECT_TRUE(requests.empty());

    ui.host.clear();
    // The folder keeps its trailing slash, and both the box title and the open target are expected
    // to carry it.
    const std::string folder = jobs.str() + "/";
    s.sd[sdv::ProjectFilePath] = folder + "Block A.QOR";
    ui.host.replies = {MsgReply::No, MsgReply::Yes};
    w->menuItem("mnuShowPath")->trigger();
    EXPECT_TRUE(requests.empty());
    w->menuItem("mnuShowPath")->trigger();
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_EQ(ui.host.messages[0].text, "Open QOR file path for:Block A.QOR");
    EXPECT_EQ(ui.host.messages[0].title, folder);
    EXPECT_EQ(ui.host.messages[0].defaultButton, 2);
    w->menuItem("munOpenFolder")->trigger();
    ASSERT_EQ(requests.size(), 2u);
    for (const ShellRequest& r : requests) {
        EXPECT_EQ(r.verb, "open");
        EXPECT_EQ(r.target, folder); // one argument, never a command line
        EXPECT_TRUE(r.arguments.empty());
    }
}

// Auto save flips its flag, its check, the image on status panel 7 and the ini value. Each
// verbose-log toggle appends a line to the error log.
TEST_F(ToolsFixture, AutoSaveAndVerboseLogSwitch) {
    test::writeFile(ini, "[AutoSave]\r\nAutoSave=False\r\n");
    // Matches the flag to the ini, so the first trigger turns auto save on.
    s.AutoSaveOn = false;
    w->menuItem("mnuAutoSave")->trigger();
    EXPECT_TRUE(s.AutoSaveOn);
    EXPECT_TRUE(checked("mnuAutoSave"));
    EXPECT_EQ(w->panel(7)->property("imageKey").toString().toStdString(), "disk_save");
    EXPECT_EQ(GetIniSetting(s, "AutoSave", "AutoSave", ""), "True");
    w->menuItem("mnuAutoSave")->trigger();
    EXPECT_FALSE(s.AutoSaveOn);
    EXPECT_EQ(w->panel(7)->property("imageKey").toString().toStdString(), "disk_save_off");
    EXPECT_EQ(GetIniSetting(s, "AutoSave", "AutoSave", ""), "False");

    w->menuItem("mnuVerboseErrLog")->trigger();
    EXPECT_TRUE(s.VerboseErrLog);
    EXPECT_TRUE(checked("mnuVerboseErrLog"));
    w->menuItem("mnuVerboseErrLog")->trigger();
    EXPECT_FALSE(s.VerboseErrLog);
    const std::string log = test::readFile(errorLogPath(s));
    const auto on = log.find("VerboseErrLog=TRUE"), off = log.find("VerboseErrLog=FALSE");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(off, std::string::npos);
    // The TRUE line comes before the FALSE line, matching the order of the two toggles.
    EXPECT_LT(on, off);
    EXPECT_TRUE(ui.host.messages.empty());
}

// Only `a.bak`, `B.QOR` and `c.qo!` are deleted, and only after Yes to a question whose default is
// the second button; `keep.txt` stays.
TEST_F(ToolsFixture, EmptyTmpDeletesOnlyTheBackupCopiesAndOnlyOnYes) {
    fs::create_directories(prog / "tmp");
    for (const char* f : {"a.bak", "B.QOR", "c.qo!", "keep.txt"}) test::writeFile(prog / "tmp" / f, "x");
    ui.host.replies = {MsgReply::No};
    w->menuItem("mnuEmptyTMP")->trigger();
    EXPECT_EQ(std::distance(fs::directory_iterator(prog / "tmp"), fs::directory_iterator()), 4);
    EXPECT_EQ(ui.host.messages[0].defaultButton, 2);
    ui.host.replies = {MsgReply::Yes};
    w->menuItem("mnuEmptyTMP")->trigger();
    EXPECT_TRUE(fs::exists(prog / "tmp/keep.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(prog / "tmp"), fs::directory_iterator()), 1);
    // A zero busy depth shows every busy indicator raised during the deletion was lowered again.
    EXPECT_EQ(ui.host.busyDepth, 0);
    // No tmp folder: silence.
    fs::remove_all(prog / "tmp");
    ui.host.clear();
    ui.host.replies = {MsgReply::Yes};
    w->menuItem("mnuEmptyTMP")->trigger();
    EXPECT_EQ(ui.host.messages.size(), 1u);
}

// Three attempts that stop early: Cancel at the first question, No at the second, then Yes with no
// QORLAST.DAT present. That gives 1 + 2 + 3 = 6 boxes, and `qorlast.txt` is not touched.
// `closedown` is replaced by a counter, so ending the program can be observed without closing
// anything.
TEST_F(ToolsFixture, ResetLastStateAsksTwiceNeedsTheShippedFileAndEndsTheProgram) {
    int closedowns = 0;
    w->closedown = [&] {
        ++closedowns;
        return true;
    };
    // The intact last-state file from the source tree, used both as the base for the damaged copy
    // and as the expected result.
    const fs::path shipped = fs::path(QOR_SOURCE_DIR) / "data/firstrun/qorlast.txt";
    test::writeFile(prog / "qorlast.txt", "changed by the user");

    ui.host.replies = {MsgReply::Cancel};
    w->menuItem("mnuResetQORlast")->trigger();
    ui.host.replies = {MsgReply::OK, MsgReply::No};
    w->menuItem("mnuResetQORlast")->trigger();
    ui.host.replies = {MsgReply::OK, MsgReply::Yes};
    w->menuItem("mnuResetQORlast")->trigger();
    ASSERT_EQ(ui.host.messages.size(), 6u);
    EXPECT_EQ(ui.host.messages[0].title, "Critical read before use");
    EXPECT_EQ(ui.host.messages[0].defaultButton, 2);
    EXPECT_EQ(ui.host.messages[2].text, "Do you wish to reset the QORlast file");
    EXPECT_EQ(ui.host.messages[5].text, "Cannot find the QORLAST.DAT file");
    EXPECT_EQ(ui.host.messages[5].title, "Reset QORLAST");
    EXPECT_EQ(test::readFile(prog / "qorlast.txt"), "changed by the user");
    EXPECT_EQ(closedowns, 0);

    // A copy the start would refuse (a supply cut off) replaces nothing.
    std::string damaged = test::readFile(shipped);
    // Cuts the shipped text at its last PUMP= entry and appends a supply named "Cut" with a single
    // data line. The command checks the file before copying, refuses it and names the line and the
    // supply.
    damaged.resize(damaged.rfind("PUMP="));
    damaged += "PUMP=Cut\r\n100,200\r\n";
    test::writeFile(prog / "QORLAST.DAT", damaged);
    ui.host.clear();
    ui.host.replies = {MsgReply::OK, MsgReply::Yes};
    w->menuItem("mnuResetQORlast")->trigger();
    ASSERT_EQ(ui.host.messages.size(), 3u);
    EXPECT_NE(ui.host.messages[2].text.find(
                  "cannot be used: it ends after line 52, in the middle of the water supply \"Cut\""),
              std::string::npos)
        << ui.host.messages[2].text;
    EXPECT_NE(ui.host.messages[2].text.find("The last-state file is not reset."), std::string::npos);
    EXPECT_EQ(test::readFile(prog / "qorlast.txt"), "changed by the user");
    EXPECT_EQ(closedowns, 0);

    ui.host.clear();
    // Replaces the damaged copy with the intact one, so this attempt copies it over `qorlast.txt`
    // and then takes the shut-down path.
    fs::remove(prog / "QORLAST.DAT");
    fs::copy_file(shipped, prog / "QORLAST.DAT");
    ui.host.replies = {MsgReply::OK, MsgReply::Yes};
    // Lets through any box beyond the two scripted replies that this attempt raises.
    ui.host.allowUnscripted = true;
    w->menuItem("mnuResetQORlast")->trigger();
    EXPECT_EQ(test::readFile(prog / "qorlast.txt"), test::readFile(shipped));
    EXPECT_GT(closedowns, 0); // the ordinary shut-down road
}

// Only the FormPos section is cleared, and other sections are kept. No message is shown, either
// when places were saved or when none were.
TEST_F(ToolsFixture, ResetDialogLocationForgetsEverySavedPlace) {
    RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, "FormPos", "frmAbout1_Top", "1200");
    RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, "Other", "Keep", "1");
    w->menuItem("mnuResetWindows")->trigger();
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, RuntimeAppName, "FormPos", "frmAbout1_Top", "none"), "none");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, RuntimeAppName, "Other", "Keep", "none"), "1");
    w->menuItem("mnuResetWindows")->trigger(); // nothing saved: nothing to say
    EXPECT_TRUE(ui.host.messages.empty());
}

// Test Save writes the header lines and body to `testsave.qor` under `prog`, leaving the changed
// flag, the operation label and the project path as they were.
TEST_F(ToolsFixture, SaveTestWritesTheCopyAndTheProjectStaysChanged) {
    const fs::path p = project("Job.QOR");
    s.sd[sdv::ProjectFilePath] = p.string();
    for (int i = 1; i <= 18; ++i) qor::test::setHeader(s, i, "line " + std::to_string(i));
    qor::test::setBodyLine(s, hl::FirstPipeLine, "END");
    // 18 header lines plus the END line, so the last project line is 19.
    s.IntVars[iv::LastProjectLine] = 19;
    s.IntVars[iv::DataChanged] = 1;
    s.sd[sdv::OperationLabel] = "Pipe added";
    w->menuItem("mnuSaveTest")->trigger();
    const std::string copy = test::readFile(prog / "testsave.qor");
    EXPECT_NE(copy.find("line 18\r\nEND\r\n"), std::string::npos);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Pipe added");
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], p.string());
    EXPECT_TRUE(ui.host.messages.empty());
}

// Cancel keeps the error log and OK deletes it. Data Path shows the user ini path. Headcodes sets
// save mode 3 and disables `mnuOriginal`.
TEST_F(ToolsFixture, SmallerItemsOfTheUtilitiesAndDeveloperMenus) {
    test::writeFile(prog / "QOR_error.log", "log");
    // The two replies are used in turn, one for each delete trigger.
    ui.host.replies = {MsgReply::Cancel, MsgReply::OK};
    w->menuItem("mnuDelErrorLogFiles")->trigger();
    EXPECT_TRUE(fs::exists(prog / "QOR_error.log"));
    w->menuItem("mnuDelErrorLogFiles")->trigger();
    EXPECT_FALSE(fs::exists(prog / "QOR_error.log"));

    s.gsUserINIfilePath = "/home/u/.config/qor";
    w->menuItem("mnuDataPath")->trigger();
    EXPECT_EQ(ui.host.messages.back().text, "Path: /home/u/.config/qor");
    EXPECT_EQ(ui.host.messages.back().title, "User Data Path : gsUserINIfilePath");

    s.SaveMode = 0;
    w->menuItem("mnuHeadcodes")->trigger();
    EXPECT_EQ(s.SaveMode, 3);
    EXPECT_TRUE(checked("mnuHeadcodes"));
    EXPECT_FALSE(w->menuItem("mnuOriginal")->isEnabled());

    // The support archive: declined, nothing claimed.
    ui.host.clear();
    ui.host.replies = {MsgReply::No};
    w->menuItem("mnuMakeErrLog")->trigger();
    // Declining the support archive leaves only the question box.
    EXPECT_EQ(ui.host.messages.size(), 1u);

    // The preferences and the stored-references viewer open modally.
    ui.host.clear();
    ui.host.allowUnscripted = true; // the viewer may say the replies file is missing
    // `modalShown` lists the forms shown modally, in order, so the test can check which form each
    // item opened.
    modalShown.clear();
    w->menuItem("munPreferences")->trigger();
    w->menuItem("Freset")->trigger();
    ui.host.allowUnscripted = false;
    EXPECT_EQ(modalShown, (std::vector<std::string>{"frmOptions", "QORF18"}));

    // The DXF export from the Reports menu refuses an untitled project.
    ui.host.clear();
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    w->menuItem("Rdxf")->trigger();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "DXF File Creation");
}

// A number in qor.ini beyond any number (the drawing's font size and label
// colour, read at every redraw; the default design authority; the start and
// step of the resequence dialog) is named with its key, its text and the
// file, once however often it is read, in a box and in the error log; the
// default is used and the command goes on.
TEST_F(ToolsFixture, ASettingsNumberBeyondAnyNumberIsNamedOnceAndTheDefaultUsed) {
    // Reading and checking the project, and redrawing, may show boxes that have no scripted reply.
    ui.host.allowUnscripted = true;
    ASSERT_TRUE(readin(s, project("Job.QOR").string()));
    checkPrjData(s, CheckMode::Full);
    s.IntVars[iv::PipeLabelItem] = label::PipeSize; // labels take the colour
    const std::string csv = test::readFile(fs::path(QOR_SOURCE_DIR) / "data/designauth/DesignAuth.csv");
    auto redraw = [&] { w->drawView(); };
    auto designAuthorities = [&] {
        DesignAuth::loadCsvText(s, csv);
        EXPECT_EQ(s.designAuth.rows[0][dac::Default], "1");
    };
    auto resequence = [&] {
        frmResequenceNodes d(s);
        EXPECT_EQ(d.ot[reseq::StartNode]->text(), "100");
        EXPECT_EQ(d.ot[reseq::Increment]->text(), "10");
        d.cmdOK->click();
        EXPECT_EQ(s.sd[sdv::OperationLabel], "All nodes renumbered from 100 in steps of 10");
    };
    const struct {
        const char* section;
        const char* key;
        const char* def;
        std::function<void()> use;
    } keys[] = {{"Text", "FontSize", "8", redraw},
                {"Text", "Colour", "12", redraw},
                {"DesignAuth", "Default", "0", designAuthorities},
                {"RenumberNodes", "StartNode", "100", resequence},
                {"RenumberNodes", "Increment", "10", resequence}};
    for (const auto& k : keys) {
        // Three texts out of any number's range: a huge positive value, a huge negative value and
        // one written with a D exponent.
        for (const std::string value : {"1e999", "-1e999", "2.5D+400"}) {
            SCOPED_TRACE(std::string(k.key) + "=" + value.substr(0, 10));
            test::writeFile(ini, std::string("[") + k.section + "]\r\n" + k.key + "=" + value + "\r\n");
            // Clears the record of what was already reported in this run, and removes the log, so
            // each round starts as a fresh run.
            s.logRun.reportedFiles.clear(); // as in a new run
            fs::remove(errorLogPath(s));
            ui.host.clear();
            // Using the setting twice checks that the overflow is reported once, not at every
            // read.
            k.use();
            k.use();
            std::string shown;
            for (const auto& m : ui.host.messages) shown += m.text + "\n";
            ASSERT_EQ(ui.host.messages.size(), 1u) << shown;
            const std::string said = std::string("Overflow: the setting [") + k.section + "] " + k.key + " in " +
                                     iniSettingsPath() + " holds \"" + value + "\"; the default " + k.def + " is used";
            // The box text must start with the expected sentence, and it may carry more text after
            // it.
            EXPECT_EQ(ui.host.messages[0].text.rfind(said, 0), 0u) << ui.host.messages[0].text;
            EXPECT_NE(test::readFile(errorLogPath(s)).find(said), std::string::npos);
        }
    }
}

// Tools > Form Data Entry keeps one pipe record form open: chosen again, it
// brings that form forward as it stands.
TEST_F(ToolsFixture, FormDataEntryKeepsOnePipeRecordFormOpen) {
    // Lists the visible top-level pipe record forms.
    auto forms = [] {
        std::vector<QORF38*> open;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<QORF38*>(t); f && f->isVisible()) open.push_back(f);
        return open;
    };
    // Eleven choices of the menu item still leave a single form open.
    for (int choice = 1; choice <= 11; ++choice) w->menuItem("Dform")->trigger();
    const std::vector<QORF38*> open = forms();
    ASSERT_EQ(open.size(), 1u);
    // Clicking `Command9` leaves no pipe record form visible.
    open[0]->Command9->click();
    EXPECT_TRUE(forms().empty());
}
