/*
 * Tests of the main window's commands and state: which menus and toolbars are on with no project,
 * the first-pipe prompt after File New, pan button and band geometry, the smallest size,
 * toolbar-to-menu dispatch, errors caught at a command's root, the error-reporting switch on panel
 * 5, the menu tree, and node numbering read from qor.ini. Each test builds a window over a
 * WitnessedSession and calls Form_Load before checking anything. Where messages matter, a scripted
 * UI host records each message box and hands back queued replies, and the tests compare what it
 * recorded.
 */
#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "platform/errors.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/ui/qorf03.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/user_locale.h"
#include "support/witnessed_session.h"
#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace qor;

namespace {

// Session settings are set before the window is built, because Form_Load reads them. The window is
// resized before Form_Activate, so activation sees the usual 1280 x 800 size.
struct MainWindowFixture : ::testing::Test {
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    std::unique_ptr<QORF03> w;
    void SetUp() override {
        s.sd[sdv::ProductTitle] = "QOR";
        // A name of spaces only counts as no previous project, which is why the no-project test
        // expects Fpinp hidden.
        s.sd[sdv::LastProjectFile] = "   ";
        w = std::make_unique<QORF03>(s);
        w->Form_Load();
        w->resize(1280, 800);
        w->Form_Activate();
    }
    bool enabled(const char* n) { return w->menuItem(n)->isEnabled(); }
    bool visible(const char* n) { return w->menuItem(n)->isVisible(); }
    // True only when every action on the bar is enabled; a bar with no actions counts as enabled.
    bool toolbarEnabled(const char* n) {
        for (QAction* a : w->toolbar(n)->actions())
            if (!a->isEnabled()) return false;
        return true;
    }
};

} // namespace

TEST_F(MainWindowFixture, NoProjectStateDisablesProjectCommands) {
    for (const char* n : {"Fdraw", "Fedit", "Fcalc", "Fdisp", "Fprint", "Fview"}) EXPECT_FALSE(enabled(n)) << n;
    EXPECT_FALSE(visible("Fsav"));
    EXPECT_FALSE(visible("Fsave"));
    EXPECT_FALSE(visible("Fpinp")); // no previous project recorded
    EXPECT_FALSE(toolbarEnabled("tb_view"));
    EXPECT_FALSE(toolbarEnabled("tb_calc"));
    EXPECT_FALSE(toolbarEnabled("tb_draw"));
    EXPECT_TRUE(toolbarEnabled("tb_file"));
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(w->pan(i)->isVisibleTo(w.get())) << i;
    EXPECT_EQ(w->panel(4)->text(), "Plan");
    EXPECT_EQ(w->panel(5)->text(), "[ON]");
    // These widths are taken after the fixture's resize and Form_Activate. They differ from the
    // widths read right after Form_Load in BandWidthsComeFromTheButtonCounts.
    EXPECT_EQ(w->bandWidths(), (std::array<int, 4>{1400, 3400, 3000, 1500}));
}

TEST_F(MainWindowFixture, NewProjectAwaitingFirstPipeEntersAddModeOnce) {
    s.IntVars[iv::CalcState] = 1;
    s.IntVars[iv::NewProjectPending] = 1;
    s.IntVars[iv::LastProjectLine] = 18;
    w->Form_Activate();
    w->Form_Activate();
    // The first-pipe box, once and modeless.
    int shown = 0;
    // The box is counted while it is still open; closing it afterwards and processing events keeps
    // it from outliving the test.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmStartNode" && top->isVisible()) {
            ++shown;
            EXPECT_FALSE(top->isModal());
        }
    closeStartNode();
    QApplication::processEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 1);
    EXPECT_EQ(w->panel(3)->text(), "ADD");
    EXPECT_EQ(w->panel(1)->text(), "Plan - No pipes yet specified");
    EXPECT_EQ(s.IntVars[iv::NewProjectPending], 0);
}

// File New whose project data window went by its close box: the header was
// never stored, so the project is not one to begin pipe by pipe.
TEST_F(MainWindowFixture, NewProjectWithoutItsHeaderDoesNotAskForTheSourceNode) {
    s.IntVars[iv::CalcState] = 2; // the project before File New had been checked
    s.IntVars[iv::NewProjectPending] = 1;
    s.IntVars[iv::LastProjectLine] = 0;
    w->Form_Activate();
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == "frmStartNode" && top->isVisible());
    EXPECT_EQ(s.IntVars[iv::NewProjectPending], 1);
    EXPECT_NE(s.IntVars[iv::CommandMode], 1);
}

TEST(MainLayout, PanButtonsFollowTheDrawingArea) {
    // The area has left 40, top 420, width 10000 and height 6000. NW sits at (40+50, 420+50) and
    // SW at x 90, y 6070, which is 420+6000-350.
    const auto pos = panButtonPositions(TwipRect{40, 420, 10000, 6000});
    EXPECT_EQ(pos[0].left, 4740);                 // N
    EXPECT_EQ(pos[2].top, 3270);                  // E
    EXPECT_EQ(pos[3], (TwipPoint{9390, 6070}));  // SE
    EXPECT_EQ(pos[5], (TwipPoint{90, 6070}));    // SW
    EXPECT_EQ(pos[7], (TwipPoint{90, 470}));     // NW
    // For a 12000 x 9000 window with bands 420 high, the area starts at x 40 below the bands and
    // is 200 narrower (11800). Its height is 9000-420-1150 = 7430.
    const TwipRect r = drawingAreaRect(12000, 9000, 420);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 420);
    EXPECT_EQ(r.width, 11800);
    EXPECT_EQ(r.height, 9000 - 420 - 1150);
    // The counts 3, 10, 9 and 3 match the actions the load puts on the bars, such as 10 on tb_view
    // and 9 on tb_draw, checked below.
    EXPECT_EQ(loadBandWidths({3, 10, 9, 3}), (std::array<int, 4>{1200, 3200, 3600, 960}));
}

// The request for 100 x 50 pixels is not kept: afterwards each side is at least the minimum in
// twips.
TEST_F(MainWindowFixture, ResizingBelowTheMinimumSnapsBack) {
    w->show();
    w->resize(100, 50);
    EXPECT_GE(w->widthTwips(), MainMinWidth);
    EXPECT_GE(w->heightTwips(), MainMinHeight);
}

// No fixture here: there is no resize and no Form_Activate, so these are the widths as the load
// sets them from the button counts.
TEST(MainWindowLoad, BandWidthsComeFromTheButtonCounts) {
    test::WitnessedSession s;
    QORF03 w(s);
    w.Form_Load();
    EXPECT_EQ(w.bandWidths(), (std::array<int, 4>{1200, 3200, 3600, 960}));
    EXPECT_EQ(w.toolbar("tb_view")->actions().size(), 10);
    EXPECT_EQ(w.toolbar("tb_draw")->actions().size(), 9);
}

TEST_F(MainWindowFixture, ToolbarOnCountsOnlyMinusOneAsOn) {
    // Only -1 turns the project bars on. The value 1 turns them off like any other value, and
    // tb_file stays enabled either way.
    w->toolbarOn(-1);
    EXPECT_TRUE(toolbarEnabled("tb_view"));
    EXPECT_TRUE(toolbarEnabled("tb_draw"));
    w->toolbarOn(1);
    EXPECT_FALSE(toolbarEnabled("tb_view"));
    EXPECT_FALSE(toolbarEnabled("tb_calc"));
    EXPECT_FALSE(toolbarEnabled("tb_draw"));
    EXPECT_TRUE(toolbarEnabled("tb_file"));
}

TEST_F(MainWindowFixture, ToolbarButtonsRunTheirMenuCommands) {
    std::vector<std::string> ran;
    // Each named item's "_Click" handler is replaced by one that records its name, so the order of
    // the list ran matches the order of the clicks.
    for (const char* h : {"Ccall", "Cboxes", "Cind", "Zinall", "Fsav", "Dbreak"})
        w->setHandler(std::string(h) + "_Click", [&ran, h] { ran.push_back(h); });
    auto acts = w->toolbar("tb_calc")->actions();
    // Buttons 1 and 2 of tb_calc map to Cboxes and Cind; button 0 of tb_view runs Zinall and
    // button 3 of tb_draw runs Dbreak.
    w->tb_calc_ButtonClick(acts[1]);
    w->tb_calc_ButtonClick(acts[2]);
    w->tb_view_ButtonClick(w->toolbar("tb_view")->actions()[0]);
    w->tb_draw_ButtonClick(w->toolbar("tb_draw")->actions()[3]);
    // The toolbar's Save works while the menu item is hidden.
    w->tb_file_ButtonClick(w->toolbar("tb_file")->actions()[2]);
    EXPECT_EQ(ran, (std::vector<std::string>{"Cboxes", "Cind", "Zinall", "Dbreak", "Fsav"}));
    EXPECT_EQ(acts[1]->toolTip(), "Calculate Group");
    EXPECT_TRUE(w->toolbar("tb_view")->actions()[7]->toolTip().isEmpty()); // seView has none
}

// An error that no step of a command traps (a rounding that overflowed
// behind F12 ended the program) is reported at the command's root in the
// standard form, and the window goes on taking commands.
TEST_F(MainWindowFixture, AnErrorNoStepOfACommandTrapsIsReportedAtItsRootAndTheProgramGoesOn) {
    // Each case holds the handler made to fail, the user action that reaches it, and the exact
    // report expected.
    const struct Case {
        const char* handler;
        std::function<void(QORF03&)> give; // the user's road to it
        const char* report;
    } cases[] = {
        {"Ccall_Click", [](QORF03& m) { m.menuItem("Ccall")->trigger(); }, // F12's menu item
         "Overflow\nin QOR.QORF03.Ccall_Click at line 0"},
        {"Fsav_Click", [](QORF03& m) { m.tb_file_ButtonClick(m.toolbar("tb_file")->actions()[2]); },
         "Overflow\nin QOR.QORF03.Fsav_Click at line 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // The host is cleared so each case counts only its own messages. The error box has no
        // scripted reply, so unscripted boxes are allowed.
        ui.host.clear();
        ui.host.allowUnscripted = true;
        // The thrown QorError (number 6, text "Overflow") must not escape the trigger or the
        // toolbar click; it comes back as one message naming the handler.
        w->setHandler(c.handler, [] { throw QorError(6, "QOR", "Overflow"); });
        EXPECT_NO_THROW(c.give(*w));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, c.report);
        // The window goes on: the next command runs.
        bool ran = false;
        // The recording handler replaces the failing one, showing that the same route still
        // dispatches after the error.
        w->setHandler(c.handler, [&ran] { ran = true; });
        c.give(*w);
        EXPECT_TRUE(ran);
    }
}

TEST_F(MainWindowFixture, Panel5SwitchesErrorReporting) {
    // Panel 5 toggles reporting: off sets ErrorsShown to -1, on sets it back to 0. A click on any
    // other panel, here 3, leaves it as it is.
    w->StatusBar_PanelClick(5);
    EXPECT_EQ(w->panel(5)->text(), "[OFF]");
    EXPECT_EQ(w->panel(5)->toolTip(), "Error reporting is switch off");
    EXPECT_EQ(s.ErrorsShown, -1);
    w->StatusBar_PanelClick(5);
    EXPECT_EQ(w->panel(5)->text(), "[ON]");
    EXPECT_EQ(w->panel(5)->toolTip(), "Error reporting is switch on");
    EXPECT_EQ(s.ErrorsShown, 0);
    w->StatusBar_PanelClick(3);
    EXPECT_EQ(s.ErrorsShown, 0);
}

TEST_F(MainWindowFixture, MenuTreeHasItsCaptionsShortcutsAndPopup) {
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
    } rows[] = {{"Fnew", "&New", "Ctrl+N"},
                {"FsaveVersion", "Version Save ", "Ctrl+V"},
                {"Fundo", "&Undo History ", "Shift+F1"},
                {"mnuRotate90", "Rotate  90", ""},
                {"Ccall", "&Calculate ", "F12"},
                {"Ccurr", "&Add/Amend Heads", "Ctrl+F12"},
                {"Visotr", "North East", "F8"},
                {"munOpenFolder", "Open Folder", "Shift+F2"},
                {"mnuTestModule", "QOR Test verification module  ", ""}};
    // Captions are compared exactly, trailing and doubled spaces included. An item with no
    // shortcut must give an empty string.
    for (const Row& r : rows) {
        QAction* a = w->menuItem(r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->text().toStdString(), r.caption) << r.name;
        EXPECT_EQ(a->shortcut().toString().toStdString(), r.shortcut) << r.name;
    }
    EXPECT_EQ(w->menuItem("Fprint")->text(), "QOR Report (original)");
    EXPECT_TRUE(w->menuItem("mnuAutoNodeSet")->isChecked());
    EXPECT_TRUE(w->menuItem("munAutoIncr10")->isChecked());
    EXPECT_FALSE(w->menuItem("mnuDeveloper")->isVisible());
    EXPECT_FALSE(w->menuItem("munRepoter")->isVisible());
    // The popup display menu holds 17 actions, the last "Head Densities", while its own menu-bar
    // item stays hidden.
    EXPECT_EQ(w->displayMenu()->actions().size(), 17);
    EXPECT_EQ(w->displayMenu()->actions()[16]->text(), "Head Densities");
    EXPECT_FALSE(w->menuItem("mnuDisplay")->isVisible());
}

TEST(MainWindowLoad, NodeNumberingFromQorIni) {
    test::TempDir config;
    setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    std::filesystem::create_directories(config / "qor");
    // A single scripted host is reattached to a fresh session in each block, so both blocks read
    // the same config folder.
    test::ScopedScriptedUi ui;
    {
        // Valid values: automatic numbering off and a step of 50. Both reach the session and the
        // checked menu items, and no message is shown.
        test::writeFile(config / "qor" / "qor.ini", "[AutoNode]\r\nAuto=False\r\nNodeStep=50\r\n");
        test::WitnessedSession s;
        ui.attach(s);
        QORF03 w(s);
        w.Form_Load();
        EXPECT_FALSE(s.AutoNodeOn);
        EXPECT_EQ(s.NodeStep, 50);
        EXPECT_TRUE(w.menuItem("munAutoIncr50")->isChecked());
        EXPECT_FALSE(w.menuItem("munAutoIncr10")->isChecked());
        EXPECT_FALSE(w.menuItem("mnuAutoNodeSet")->isChecked());
        EXPECT_TRUE(ui.host.messages.empty());
    }
    {
        // Texts that do not convert: the start-up box for "Auto", the
        // program's error box for the step; the defaults are kept.
        test::writeFile(config / "qor" / "qor.ini", "[AutoNode]\r\nAuto=maybe\r\nNodeStep=70000\r\n");
        // Replies are taken in the order the boxes appear: Ignore for the start-up box about Auto,
        // then OK for the program's error box about NodeStep.
        ui.host.replies = {MsgReply::Ignore, MsgReply::OK};
        test::TempDir prog; // where the error log goes
        test::WitnessedSession s;
        s.ProgramFolder = prog.str();
        ui.attach(s);
        QORF03 w(s);
        w.Form_Load();
        ASSERT_EQ(ui.host.messages.size(), 2u);
        const std::string ini = iniSettingsPath();
        EXPECT_EQ(ui.host.messages[0].text, "Type mismatch: the setting [AutoNode] Auto in " + ini +
                                                " holds \"maybe\"; the default True is used\r\nQOR Startup at line 7");
        EXPECT_EQ(ui.host.messages[1].text, "Overflow: the setting [AutoNode] NodeStep in " + ini +
                                                " holds \"70000\"; the default 10 is used\nin QOR.QORF03.Form_Load at line 8");
        EXPECT_EQ(ui.host.messages[1].buttons, MsgButtons::OK);
        EXPECT_TRUE(s.AutoNodeOn);
        EXPECT_EQ(s.NodeStep, 10);
        EXPECT_NE(w.toolbar("tb_calc"), nullptr); // the rest of the load ran
    }
}

// A node step that is no number, or no 16-bit number, is named with its key
// and file in the program's error box (its own title; the text the fault, a
// line break, where it was read and the line: not a box whose title is the
// whole message); the load goes on with the step 10, which is written back.
TEST(MainWindowLoad, ANodeStepThatDoesNotConvertNamesItsKeyAndGoesOnWithTheDefault) {
    test::TempDir config;
    setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    std::filesystem::create_directories(config / "qor");
    test::ScopedScriptedUi ui;
    const struct {
        const char* stored;
        const char* error;
    } cases[] = {{"NaN", "Type mismatch"}, {"99999999999", "Overflow"}, {"-40000", "Overflow"},
                 {"10,", "Type mismatch"},   {"", "Type mismatch"},        {"1e999", "Overflow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A trailing space follows each stored value, but the expected message quotes the value
        // without it, so the read trims the space.
        test::writeFile(config / "qor" / "qor.ini", std::string("[AutoNode]\r\nNodeStep=") + c.stored + " \r\n");
        ui.host.clear();
        ui.host.replies = {MsgReply::OK};
        test::TempDir prog; // where the error log goes
        test::WitnessedSession s;
        s.ProgramFolder = prog.str();
        ui.attach(s);
        // A step of 50 set before the load shows that a bad value gives 10, not the step the
        // session already held.
        s.NodeStep = 50;
        QORF03 w(s);
        w.Form_Load();
        // An empty value produces no box, yet it still ends with the step 10 written back.
        const bool blank = std::string(c.stored).empty(); // an empty value reads as the default
        ASSERT_EQ(ui.host.messages.size(), blank ? 0u : 1u);
        EXPECT_EQ(s.NodeStep, 10);
        EXPECT_TRUE(w.menuItem("munAutoIncr10")->isChecked());
        // The default is written back to qor.ini, so a later read finds "10" rather than the bad
        // text.
        EXPECT_EQ(GetIniSetting(s, "AutoNode", "NodeStep", ""), "10");
        if (blank) continue;
        const MessageRequest& m = ui.host.messages[0];
        EXPECT_EQ(m.text, std::string(c.error) + ": the setting [AutoNode] NodeStep in " + iniSettingsPath() + " holds \"" +
                              c.stored + "\"; the default 10 is used\nin QOR.QORF03.Form_Load at line 8");
        EXPECT_EQ(m.title, ""); // the program's own
        EXPECT_EQ(m.buttons, MsgButtons::OK);
    }
}

// qor.ini is the same file whatever the desktop's locale: its numbers take
// the point. "2,5" was refused under a point locale and read as 2 under a
// comma one, which Exit then wrote back; a switch of "0,0" read as off.
TEST(MainWindowLoad, NumbersOfQorIniReadTheSameInEveryLocale) {
    test::TempDir config;
    setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    std::filesystem::create_directories(config / "qor");
    test::ScopedScriptedUi ui;
    // The point-decimal C locale runs first, then each locale from the shared table, so that
    // comma-decimal locales are covered.
    std::vector<std::string> locales = {"C.UTF-8"};
    locales.insert(locales.end(), std::begin(test::TableLocales), std::end(test::TableLocales));
    const struct {
        const char *autoOn, *step;
        bool on;
        int stepRead;
        std::vector<std::string> told;
    } cases[] = {
        {"0,0", "2,5", true, 10,
         {"Type mismatch: the setting [AutoNode] Auto in " + iniSettingsPath() +
              " holds \"0,0\"; the default True is used\r\nQOR Startup at line 7",
          "Type mismatch: the setting [AutoNode] NodeStep in " + iniSettingsPath() +
              " holds \"2,5\"; the default 10 is used\nin QOR.QORF03.Form_Load at line 8"}},
        {"0.0", "50.0", false, 50, {}},
    };
    for (const std::string& locale : locales) {
        SCOPED_TRACE(locale);
        // The user locale is set anew for each locale and holds for both cases that follow.
        test::ScopedUserLocale user(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.step);
            test::writeFile(config / "qor" / "qor.ini",
                            std::string("[AutoNode]\r\nAuto=") + c.autoOn + "\r\nNodeStep=" + c.step + "\r\n");
            ui.host.clear();
            ui.host.replies = {MsgReply::Ignore, MsgReply::OK};
            test::TempDir prog; // where the error log goes
            test::WitnessedSession s;
            s.ProgramFolder = prog.str();
            ui.attach(s);
            QORF03 w(s);
            w.Form_Load();
            EXPECT_EQ(s.AutoNodeOn, c.on);
            EXPECT_EQ(s.NodeStep, c.stepRead);
            // The step written back is compared with its plain integer text, "10" or "50",
            // whatever the locale.
            EXPECT_EQ(GetIniSetting(s, "AutoNode", "NodeStep", ""), std::to_string(c.stepRead));
            EXPECT_EQ(ui.host.texts(), c.told);
        }
    }
}
