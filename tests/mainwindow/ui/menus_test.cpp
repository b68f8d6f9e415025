// The whole menu tree of the main window as it is built: every item in its
// menu and place, with its caption (trailing blanks included), shortcut and
// designed state, compared with the table the program must have.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "mainwindow/menu_tree.h"
#include "mainwindow/ui/qorf03.h"
#include "support/scripted_uihost.h"
#include "main_window_fixture.h"
#include "support/witnessed_session.h"

using namespace qor;

namespace {

// parent|name|caption|shortcut|state: "-" is a separator, "@site" the maker's
// web address, state c = checked, h = hidden, d = disabled, m = a sub-menu.
const char* const kMenuTable =
    "|Fmenu|&File||\n"
    "Fmenu|Fnew|&New|Ctrl+N|\n"
    "Fmenu|Fopen|&Open ...|Ctrl+O|\n"
    "Fmenu|Fsav|&Save|Ctrl+S|\n"
    "Fmenu|Fsave|Save &As ...||\n"
    "Fmenu|line99|-||\n"
    "Fmenu|FsaveVersion|Version Save |Ctrl+V|\n"
    "Fmenu|Fbrow|&Project Manager||\n"
    "Fmenu|mnuMRU(0)|MRU List||\n"
    "Fmenu|Fexit|E&xit||\n"
    "|munEdit|&Edit||\n"
    "munEdit|Fedit|Project Data|Ctrl+P|\n"
    "munEdit|Dedit|Pipe Edit|Ctrl+E|\n"
    "munEdit|munEditLine1|-||\n"
    "munEdit|Dglob|&Global changes on all pipes ...||\n"
    "munEdit|Dgzoom|Gl&obal changes on selected pipes||\n"
    "munEdit|munEditLine2|-||\n"
    "munEdit|FundoOneStep|Undo|Ctrl+U|\n"
    "munEdit|Fundo|&Undo History |Shift+F1|\n"
    "|Fdraw|&Draw||\n"
    "Fdraw|Dadd|&Add Pipe|Ctrl+A|\n"
    "Fdraw|Dbreak|&Break Pipe|Ctrl+B|\n"
    "Fdraw|Ddel|&Delete Pipes|Ctrl+D|\n"
    "Fdraw|Dmove|&Move Pipe|Ctrl+M|\n"
    "Fdraw|mnuDrawLine1|-||\n"
    "Fdraw|dcnode|Copy - By Node Numbers||\n"
    "Fdraw|dcsel|Copy - By Selection |Ctrl+C|\n"
    "Fdraw|mnuRotate|Rotate ||m\n"
    "mnuRotate|mnuRotate0|Rotate 0||\n"
    "mnuRotate|mnuRotate90|Rotate  90||\n"
    "mnuRotate|mnuRotate180|Rotate  180||\n"
    "mnuRotate|mnuRotate270|Rotate  270||\n"
    "Fdraw|munDrawLine2|-||\n"
    "Fdraw|Dlocate|&Find Node...|Ctrl+F|\n"
    "Fdraw|Drenum|&Renumber Node|Ctrl+K|\n"
    "Fdraw|Drenode|Re&sequence all Nodes|Ctrl+R|\n"
    "|Fcalc|&Calculate||\n"
    "Fcalc|Cind|&Select Individually|F9|\n"
    "Fcalc|Cboxes|Select by &Group|F11|\n"
    "Fcalc|munCalcLine1|-||\n"
    "Fcalc|Ccurr|&Add/Amend Heads|Ctrl+F12|\n"
    "Fcalc|mnuCalcSpace|-||\n"
    "Fcalc|Ccall|&Calculate |F12|\n"
    "Fcalc|mnuCalcSpace3|-||\n"
    "Fcalc|mnuAutoSize|Auto Pipe Size||m\n"
    "mnuAutoSize|mnuCalcZeroPipe|Zero Pipe Size||\n"
    "mnuAutoSize|mnuCalcSetPipe|Set Pipe Size||\n"
    "|Fdisp|&Reports||\n"
    "Fdisp|munRepoter|&QOR Reporter (NFPA)||\n"
    "Fdisp|mnuCalcuationReport|Calculation &Report|Ctrl+F1|\n"
    "Fdisp|Fprint|&Printout (Original)||\n"
    "Fdisp|munLine2|-||\n"
    "Fdisp|mnuDataAnalysis|Data analysis|Ctrl+F2|\n"
    "Fdisp|Dheads|&Heads summary|Ctrl+F3|\n"
    "Fdisp|Dpipes|&Pipes summary|Ctrl+F4|\n"
    "Fdisp|Dcheck|C&heck summary||\n"
    "Fdisp|Dcalc|&Calculations summary||\n"
    "Fdisp|sb6|-||\n"
    "Fdisp|Fpinp|&Project Data||\n"
    "Fdisp|Rdxf|&Export to DXF||\n"
    "Fdisp|Vsave|Save Picture (bmp)||\n"
    "|mnuTools|&Tools||\n"
    "mnuTools|mnuAutoNodeSet|Auto Node ||c\n"
    "mnuTools|mnuNodeIncr|Node Increment ||m\n"
    "mnuNodeIncr|munAutoIncr1|&1||\n"
    "mnuNodeIncr|munAutoIncr2|&2||\n"
    "mnuNodeIncr|munAutoIncr3|&3||\n"
    "mnuNodeIncr|munAutoIncr4|&4||\n"
    "mnuNodeIncr|munAutoIncr5|&5||\n"
    "mnuNodeIncr|munAutoIncr6|&6||\n"
    "mnuNodeIncr|munAutoIncr7|&7||\n"
    "mnuNodeIncr|munAutoIncr8|&8||\n"
    "mnuNodeIncr|munAutoIncr9|&9||\n"
    "mnuNodeIncr|munAutoIncr10|&10||c\n"
    "mnuNodeIncr|munAutoIncr50|&50||\n"
    "mnuNodeIncr|munAutoIncr100|&100||\n"
    "mnuTools|mnuToolsBar1|-||\n"
    "mnuTools|mnuShowPath|Show path||\n"
    "mnuTools|munOpenFolder|Open Folder|Shift+F2|\n"
    "mnuTools|fkill|&Delete backup files||\n"
    "mnuTools|mnuToolsBar4|-||\n"
    "mnuTools|Dform|&Form Data Entry / amendment ...||\n"
    "mnuTools|Tpipe|&Type a pipe||\n"
    "mnuTools|iedit|&Interactive Edit ...|Ctrl+I|\n"
    "mnuTools|minicalc|&Mini calculator||\n"
    "mnuTools|mnuToolsLine3|-||\n"
    "mnuTools|munPreferences|Preferences||\n"
    "mnuTools|Fopt|&Utilities||m\n"
    "Fopt|mnuAuth|Design Authorities ||\n"
    "Fopt|mnuPdtEdit|Pipe data files ...||\n" // the pipe data editor's command, placed by us
    "Fopt|muntoolssep1|-||\n"
    "Fopt|mnuEmptyTMP|Empty TMP folder||\n"
    "Fopt|mnuReset|Reset||m\n"
    "mnuReset|mnuResetQORlast|Reset QOR Last||\n"
    "mnuReset|mnuResetWindows|Reset Dialog Location ||\n"
    "mnuReset|Freset|&Reset stored lists||\n"
    "Fopt|line98|-||\n"
    "Fopt|mnuVerboseErrLog|Verbose Error Log||\n"
    "Fopt|mnuMakeErrLog|Create ERR log for Morvex||\n"
    "Fopt|mnuDelErrorLogFiles|Delete Error log files||\n"
    "mnuTools|munCoolBar|Toolbar Reset||\n"
    "mnuTools|mnuAutoSave|Auto Save||\n"
    "mnuTools|mnuToolsLine1|-||\n"
    "mnuTools|mnuTestModule|QOR Test verification module  ||\n"
    "|mnuWizards|&Wizards||\n"
    "mnuWizards|Fquic|&Quick Grid... ||\n"
    "mnuWizards|treest|Tree &Planter ...||\n"
    "|Fview|&View||\n"
    "Fview|Zinall|Zoom - &All Pipes|Ctrl+Z|\n"
    "Fview|Zinspec|Zoom - Specify &Heights||\n"
    "Fview|sb7|-||\n"
    "Fview|Vpzout|&Plan of all system|F2|\n"
    "Fview|Vfront|&Front elevation|F3|\n"
    "Fview|Vside|&Side elevation|F4|\n"
    "Fview|mnuViewLine1|-||\n"
    "Fview|Visolbl|South &West|F5|\n"
    "Fview|Visobr|South &East|F6|\n"
    "Fview|Visotl|&North West|F7|\n"
    "Fview|Visotr|North East|F8|\n"
    "Fview|munViewLine2|-||\n"
    "Fview|munInspect|Pipe Properties||\n"
    "|Fhelp|&Help||\n"
    "Fhelp|mnuHelp|Help|F1|\n"
    "Fhelp|munHelpSpace1|-||\n"
    "Fhelp|mnuEmail|Email Support||\n"
    "Fhelp|mnuUpdateNews|Check Website for Updates||\n"
    "Fhelp|munHelpSpace|-||\n"
    "Fhelp|munLicence|QOR Licence Agreement||\n"
    "Fhelp|mnuLine2|-||\n"
    "Fhelp|mnuAbout|About/Support||\n"
    "Fhelp|mnuLine3|-||\n"
    "Fhelp|mnuWebSite|@site||\n"
    "|mnuDisplay|Display||hd\n"
    "mnuDisplay|munDisplayItem(1)|No Text||\n"
    "mnuDisplay|munDisplayItem(2)|Node Numbers||\n"
    "mnuDisplay|munDisplayItem(3)|Pipe Size||\n"
    "mnuDisplay|munDisplayItem(4)|Pipe Length||\n"
    "mnuDisplay|munDisplayItem(5)|Direction (deg)||\n"
    "mnuDisplay|munDisplayItem(6)|Slope (deg)||\n"
    "mnuDisplay|munDisplayItem(7)|Pipe Types||\n"
    "mnuDisplay|munDisplayItem(8)|Fittings||\n"
    "mnuDisplay|munDisplayItem(9)|Equiv Lengths||\n"
    "mnuDisplay|munDisplayItem(10)|Heights||\n"
    "mnuDisplay|munDisplayItem(11)|Head Codes||\n"
    "mnuDisplay|munDisplayItem(12)|Head Areas||\n"
    "mnuDisplay|munDisplayItem(13)|Flow Rate||\n"
    "mnuDisplay|munDisplayItem(14)|Pressures||\n"
    "mnuDisplay|munDisplayItem(15)|Velocities||\n"
    "mnuDisplay|munDisplayItem(16)|Pressure Drops||\n"
    "mnuDisplay|munDisplayItem(17)|Head Densities||\n"
    "|mnuDeveloper|Developer||\n"
    "mnuDeveloper|mnuDataPath|User Data Path||\n"
    "mnuDeveloper|mnuSaveTest|Save Test||\n"
    "mnuDeveloper|munResizeForm2|Resize Form (1440 x 810)||\n"
    "mnuDeveloper|mnuResize|Resize Form (1024 x 768)||\n"
    "mnuDeveloper|HeadReset|countHeads||\n"
    "mnuDeveloper|mnuFileFormat|File Format||m\n"
    "mnuFileFormat|mnuOriginal|Original||\n"
    "mnuFileFormat|mnuHeadcodes|With head codes  ||c\n"
    "mnuDeveloper|munExport|Export HAS File||\n"
    "mnuDeveloper|mnuExportReport|Export Report||\n"
    "mnuDeveloper|munQorOption|QOR Options||\n";

// Writes one action as a table row, parent|name|caption|shortcut|state, with an empty shortcut
// field when none is set. The state letters are always added in the order c, h, d, m, so a hidden
// and disabled menu reads "hd" as the Display row does. The submenu under Draw, for example, gives
// "Fdraw|mnuRotate|Rotate ||m".
std::string rowOf(const std::string& parent, QAction* a) {
    std::string caption = a->isSeparator() ? "-" : a->text().toStdString();
    // The caption becomes "@site" only when it equals makerWebSite(), so the table does not depend
    // on the configured site; any other caption is kept and will not match.
    if (a->objectName() == "mnuWebSite" && caption == makerWebSite()) caption = "@site";
    std::string state;
    if (a->isChecked()) state += 'c';
    if (!a->isVisible()) state += 'h';
    if (!a->isEnabled()) state += 'd';
    // Top-level menus also carry a menu, but they are not marked 'm'; only submenus are, because
    // only they have a non-empty parent.
    if (a->menu() && !parent.empty()) state += 'm';
    return parent + "|" + a->objectName().toStdString() + "|" + caption + "|" +
           a->shortcut().toString().toStdString() + "|" + state;
}

// Walks depth first, putting each action's row before the rows of its submenu. This is the table's
// order: mnuRotate comes first, then its four items, then the next Draw item.
void walk(const std::string& parent, const QList<QAction*>& actions, std::vector<std::string>& rows) {
    for (QAction* a : actions) {
        const std::string name = a->objectName().toStdString();
        // Elements 1 to 8 of the recent-files array are loaded, not designed.
        if (name.rfind("mnuMRU(", 0) == 0 && name != "mnuMRU(0)") continue;
        rows.push_back(rowOf(parent, a));
        // A submenu's rows take the owning action's object name as their parent.
        if (a->menu()) walk(name, a->menu()->actions(), rows);
    }
}

} // namespace

TEST(MainMenus, TheWholeTreeAsDesigned) {
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    QORF03 w(s); // the designed state: nothing of the start-up has run
    std::vector<std::string> actual;
    // The empty parent makes every menu-bar row begin with "|", as in the table.
    walk("", w.menuBar()->actions(), actual);
    std::vector<std::string> expected;
    std::istringstream in(kMenuTable);
    // getline splits on '\n'; the table's final newline adds no empty row.
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    // Counts the table itself, so a row accidentally dropped from or added to it is caught before
    // the comparison.
    ASSERT_EQ(expected.size(), 162u);
    EXPECT_EQ(actual, expected);
    // Walks only the common length and reports just the first differing row; a difference only in
    // length is left to the comparison above.
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "first difference at row " << i << ": " << actual[i] << " / " << expected[i];
            break;
        }
}

namespace {

// Reads the File menu's recent-files block as a user would see it, without touching the window's
// internal list.
struct RecentFilesMenu : test::MainWindowCommandsFixture {
    // The File menu between "&Project Manager" and "E&xit" as it shows: a
    // separator as "-", with any text it wrongly keeps after it.
    std::vector<std::string> shown() {
        std::vector<std::string> rows;
        // Set only after Fbrow has been seen, so Fbrow itself is not listed; the loop stops at
        // Fexit, and hidden actions are skipped.
        bool inside = false;
        for (QAction* a : w->menu("Fmenu")->actions()) {
            if (a->objectName() == "Fexit") break;
            if (inside && a->isVisible())
                rows.push_back(a->isSeparator() ? "-" + a->text().toStdString() : a->text().toStdString());
            if (a->objectName() == "Fbrow") inside = true;
        }
        return rows;
    }
};

} // namespace

TEST_F(RecentFilesMenu, EntriesBetweenPlainSeparatorsRenumberedWhenOneGoes) {
    // Each file lies deep enough under the temporary folder, whatever its
    // path, that its caption is the path from the test's own folders on.
    std::filesystem::create_directories(jobs / "Hospital extension" / "Level 2");
    std::filesystem::create_directories(jobs / "Fire station, Block" / "Phase one");
    const std::string far = project("Hospital extension/Level 2/Wing B.QOR").string();
    const std::string near = project("Fire station, Block/Phase one/A.QOR").string();
    // Built by hand and never written, so this file does not exist when it is opened from the
    // list.
    const std::string gone = jobs.str() + "/Fire station, Block/Phase one/gone.QOR";
    // With no entries, even the separators around the block are hidden.
    EXPECT_EQ(shown(), std::vector<std::string>{}); // nothing listed: no heading either
    ui.host.allowUnscripted = true;
    // The open dialog is replaced so that Fopen_Click opens "near" without asking, and the opened
    // file joins the list.
    w->openFileDialog = [&](const SaveDialogSettings&) { return near; };
    w->Fopen_Click();
    // The last file added is listed first: gone is &1, far is &2 and near is &3.
    w->addFileMRU(far);
    w->addFileMRU(gone);
    EXPECT_EQ(shown(), (std::vector<std::string>{"-", "&1 .../Fire station, Block/Phase one/gone.QOR",
                                                 "&2 .../Hospital extension/Level 2/Wing B.QOR",
                                                 "&3 .../Fire station, Block/Phase one/A.QOR", "-"}));
    ui.host.clear();
    // Entry 1 is the missing file: the error box appears, the entry goes, and the rest are
    // renumbered from &1.
    w->mnuMRU_Click(1);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Error - File not found");
    EXPECT_EQ(shown(), (std::vector<std::string>{"-", "&1 .../Hospital extension/Level 2/Wing B.QOR",
                                                 "&2 .../Fire station, Block/Phase one/A.QOR", "-"}));
}
