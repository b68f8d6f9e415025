/*
 * Builds the main menu table once as a flat list of MenuItemDef records. Each record names its
 * parent menu, so nesting comes from the parent names and order rather than from a tree structure.
 * The helpers item, sep and head create the basic records, while checkable and hidden take a
 * record and return a changed copy, so they wrap item or head calls. build adds the records in
 * menu order. mainMenuTree keeps the result in a static and returns it. The Display captions and
 * the maker's web site address are provided beside the table.
 */
#include "mainwindow/menu_tree.h"

#include "mainwindow/help_commands.h"

namespace qor {
namespace {

// The result is visible, enabled and not checkable; an omitted shortcut leaves it empty.
MenuItemDef item(const char* parent, const char* name, const char* caption, const char* shortcut = "") {
    MenuItemDef d;
    d.parent = parent;
    d.name = name;
    d.caption = caption;
    d.shortcut = shortcut;
    return d;
}
// A separator is an ordinary item with caption "-", so it still carries its own control name.
MenuItemDef sep(const char* parent, const char* name) { return item(parent, name, "-"); }
// Marks the record as a menu head. Items that give this name as parent belong under it.
MenuItemDef head(const char* parent, const char* name, const char* caption) {
    MenuItemDef d = item(parent, name, caption);
    d.isMenu = true;
    return d;
}
// Takes the record by value and returns the altered copy.
MenuItemDef checkable(MenuItemDef d, bool checked) {
    d.checkable = true;
    d.checked = checked;
    return d;
}
// A hidden record is also disabled, so it cannot be reached by its shortcut either.
MenuItemDef hidden(MenuItemDef d) {
    d.visible = false;
    d.enabled = false;
    return d;
}

// The order of add calls is the menu order. Each head is added before any item naming it as
// parent, including nested heads such as mnuRotate, mnuReset and mnuFileFormat.
std::vector<MenuItemDef> build() {
    std::vector<MenuItemDef> t;
    // Records are moved into t, so each one ends up in the table exactly once.
    auto add = [&](MenuItemDef d) { t.push_back(std::move(d)); };

    add(head("", "Fmenu", "&File"));
    add(item("Fmenu", "Fnew", "&New", "Ctrl+N"));
    add(item("Fmenu", "Fopen", "&Open ...", "Ctrl+O"));
    add(item("Fmenu", "Fsav", "&Save", "Ctrl+S"));
    add(item("Fmenu", "Fsave", "Save &As ..."));
    add(sep("Fmenu", "line99"));
    add(item("Fmenu", "FsaveVersion", "Version Save ", "Ctrl+V"));
    add(item("Fmenu", "Fbrow", "&Project Manager"));
    add(item("Fmenu", "mnuMRU", "MRU List"));
    add(item("Fmenu", "Fexit", "E&xit"));

    add(head("", "munEdit", "&Edit"));
    add(item("munEdit", "Fedit", "Project Data", "Ctrl+P"));
    add(item("munEdit", "Dedit", "Pipe Edit", "Ctrl+E"));
    add(sep("munEdit", "munEditLine1"));
    add(item("munEdit", "Dglob", "&Global changes on all pipes ..."));
    add(item("munEdit", "Dgzoom", "Gl&obal changes on selected pipes"));
    add(sep("munEdit", "munEditLine2"));
    add(item("munEdit", "FundoOneStep", "Undo", "Ctrl+U"));
    add(item("munEdit", "Fundo", "&Undo History ", "Shift+F1"));

    add(head("", "Fdraw", "&Draw"));
    add(item("Fdraw", "Dadd", "&Add Pipe", "Ctrl+A"));
    add(item("Fdraw", "Dbreak", "&Break Pipe", "Ctrl+B"));
    add(item("Fdraw", "Ddel", "&Delete Pipes", "Ctrl+D"));
    add(item("Fdraw", "Dmove", "&Move Pipe", "Ctrl+M"));
    add(sep("Fdraw", "mnuDrawLine1"));
    add(item("Fdraw", "dcnode", "Copy - By Node Numbers"));
    add(item("Fdraw", "dcsel", "Copy - By Selection ", "Ctrl+C"));
    // A submenu head inside Draw; the four rotation items that follow have it as parent.
    add(head("Fdraw", "mnuRotate", "Rotate "));
    add(item("mnuRotate", "mnuRotate0", "Rotate 0"));
    add(item("mnuRotate", "mnuRotate90", "Rotate  90"));
    add(item("mnuRotate", "mnuRotate180", "Rotate  180"));
    add(item("mnuRotate", "mnuRotate270", "Rotate  270"));
    add(sep("Fdraw", "munDrawLine2"));
    add(item("Fdraw", "Dlocate", "&Find Node...", "Ctrl+F"));
    add(item("Fdraw", "Drenum", "&Renumber Node", "Ctrl+K"));
    add(item("Fdraw", "Drenode", "Re&sequence all Nodes", "Ctrl+R"));

    add(head("", "Fcalc", "&Calculate"));
    add(item("Fcalc", "Cind", "&Select Individually", "F9"));
    add(item("Fcalc", "Cboxes", "Select by &Group", "F11"));
    add(sep("Fcalc", "munCalcLine1"));
    add(item("Fcalc", "Ccurr", "&Add/Amend Heads", "Ctrl+F12"));
    add(sep("Fcalc", "mnuCalcSpace"));
    add(item("Fcalc", "Ccall", "&Calculate ", "F12"));
    add(sep("Fcalc", "mnuCalcSpace3"));
    // Auto Pipe Size is a submenu of Calculate with two items.
    add(head("Fcalc", "mnuAutoSize", "Auto Pipe Size"));
    add(item("mnuAutoSize", "mnuCalcZeroPipe", "Zero Pipe Size"));
    add(item("mnuAutoSize", "mnuCalcSetPipe", "Set Pipe Size"));

    add(head("", "Fdisp", "&Reports"));
    add(item("Fdisp", "munRepoter", "&QOR Reporter (NFPA)"));
    add(item("Fdisp", "mnuCalcuationReport", "Calculation &Report", "Ctrl+F1"));
    add(item("Fdisp", "Fprint", "&Printout (Original)"));
    add(sep("Fdisp", "munLine2"));
    add(item("Fdisp", "mnuDataAnalysis", "Data analysis", "Ctrl+F2"));
    add(item("Fdisp", "Dheads", "&Heads summary", "Ctrl+F3"));
    add(item("Fdisp", "Dpipes", "&Pipes summary", "Ctrl+F4"));
    add(item("Fdisp", "Dcheck", "C&heck summary"));
    add(item("Fdisp", "Dcalc", "&Calculations summary"));
    add(sep("Fdisp", "sb6"));
    add(item("Fdisp", "Fpinp", "&Project Data"));
    add(item("Fdisp", "Rdxf", "&Export to DXF"));
    add(item("Fdisp", "Vsave", "Save Picture (bmp)"));

    add(head("", "mnuTools", "&Tools"));
    // Auto Node starts checked.
    add(checkable(item("mnuTools", "mnuAutoNodeSet", "Auto Node "), true));
    add(head("mnuTools", "mnuNodeIncr", "Node Increment "));
    // Adds munAutoIncr1 to munAutoIncr9 with captions &1 to &9, all unchecked.
    for (int i = 1; i <= 9; ++i) {
        // The arrays are indexed by i - 1, so the loop bounds must stay 1..9 to match their nine
        // entries.
        static const char* names[] = {"munAutoIncr1", "munAutoIncr2", "munAutoIncr3", "munAutoIncr4", "munAutoIncr5",
                                      "munAutoIncr6", "munAutoIncr7", "munAutoIncr8", "munAutoIncr9"};
        static const char* caps[] = {"&1", "&2", "&3", "&4", "&5", "&6", "&7", "&8", "&9"};
        add(checkable(item("mnuNodeIncr", names[i - 1], caps[i - 1]), false));
    }
    // Of the twelve increment items, only &10 starts checked.
    add(checkable(item("mnuNodeIncr", "munAutoIncr10", "&10"), true));
    add(checkable(item("mnuNodeIncr", "munAutoIncr50", "&50"), false));
    add(checkable(item("mnuNodeIncr", "munAutoIncr100", "&100"), false));
    add(sep("mnuTools", "mnuToolsBar1"));
    add(item("mnuTools", "mnuShowPath", "Show path"));
    add(item("mnuTools", "munOpenFolder", "Open Folder", "Shift+F2"));
    add(item("mnuTools", "fkill", "&Delete backup files"));
    add(sep("mnuTools", "mnuToolsBar4"));
    add(item("mnuTools", "Dform", "&Form Data Entry / amendment ..."));
    add(item("mnuTools", "Tpipe", "&Type a pipe"));
    add(item("mnuTools", "iedit", "&Interactive Edit ...", "Ctrl+I"));
    add(item("mnuTools", "minicalc", "&Mini calculator"));
    add(sep("mnuTools", "mnuToolsLine3"));
    add(item("mnuTools", "munPreferences", "Preferences"));
    add(head("mnuTools", "Fopt", "&Utilities"));
    add(item("Fopt", "mnuAuth", "Design Authorities "));
    add(item("Fopt", "mnuPdtEdit", "Pipe data files ..."));
    add(sep("Fopt", "muntoolssep1"));
    add(item("Fopt", "mnuEmptyTMP", "Empty TMP folder"));
    add(head("Fopt", "mnuReset", "Reset"));
    add(item("mnuReset", "mnuResetQORlast", "Reset QOR Last"));
    add(item("mnuReset", "mnuResetWindows", "Reset Dialog Location "));
    add(item("mnuReset", "Freset", "&Reset stored lists"));
    add(sep("Fopt", "line98"));
    // Verbose Error Log is checkable and starts unchecked.
    add(checkable(item("Fopt", "mnuVerboseErrLog", "Verbose Error Log"), false));
    add(item("Fopt", "mnuMakeErrLog", "Create ERR log for Morvex"));
    add(item("Fopt", "mnuDelErrorLogFiles", "Delete Error log files"));
    add(item("mnuTools", "munCoolBar", "Toolbar Reset"));
    add(checkable(item("mnuTools", "mnuAutoSave", "Auto Save"), false));
    add(sep("mnuTools", "mnuToolsLine1"));
    add(item("mnuTools", "mnuTestModule", "QOR Test verification module  "));

    add(head("", "mnuWizards", "&Wizards"));
    add(item("mnuWizards", "Fquic", "&Quick Grid... "));
    add(item("mnuWizards", "treest", "Tree &Planter ..."));

    add(head("", "Fview", "&View"));
    add(item("Fview", "Zinall", "Zoom - &All Pipes", "Ctrl+Z"));
    add(item("Fview", "Zinspec", "Zoom - Specify &Heights"));
    add(sep("Fview", "sb7"));
    add(item("Fview", "Vpzout", "&Plan of all system", "F2"));
    add(item("Fview", "Vfront", "&Front elevation", "F3"));
    add(item("Fview", "Vside", "&Side elevation", "F4"));
    add(sep("Fview", "mnuViewLine1"));
    add(item("Fview", "Visolbl", "South &West", "F5"));
    add(item("Fview", "Visobr", "South &East", "F6"));
    add(item("Fview", "Visotl", "&North West", "F7"));
    add(item("Fview", "Visotr", "North East", "F8"));
    add(sep("Fview", "munViewLine2"));
    add(item("Fview", "munInspect", "Pipe Properties"));

    add(head("", "Fhelp", "&Help"));
    add(item("Fhelp", "mnuHelp", "Help", "F1"));
    add(sep("Fhelp", "munHelpSpace1"));
    add(item("Fhelp", "mnuEmail", "Email Support"));
    add(item("Fhelp", "mnuUpdateNews", "Check Website for Updates"));
    add(sep("Fhelp", "munHelpSpace"));
    add(item("Fhelp", "munLicence", "QOR Licence Agreement"));
    add(sep("Fhelp", "mnuLine2"));
    add(item("Fhelp", "mnuAbout", "About/Support"));
    add(sep("Fhelp", "mnuLine3"));
    {
        // The address is read on the first build only. item copies it into the record's caption
        // string.
        static const std::string site = makerWebSite();
        add(item("Fhelp", "mnuWebSite", site.c_str()));
    }

    // The Display head is invisible and disabled and has no items in this table. Its captions come
    // from displayItemCaptions.
    add(hidden(head("", "mnuDisplay", "Display")));

    add(head("", "mnuDeveloper", "Developer"));
    add(item("mnuDeveloper", "mnuDataPath", "User Data Path"));
    add(item("mnuDeveloper", "mnuSaveTest", "Save Test"));
    add(item("mnuDeveloper", "munResizeForm2", "Resize Form (1440 x 810)"));
    add(item("mnuDeveloper", "mnuResize", "Resize Form (1024 x 768)"));
    add(item("mnuDeveloper", "HeadReset", "countHeads"));
    add(head("mnuDeveloper", "mnuFileFormat", "File Format"));
    add(item("mnuFileFormat", "mnuOriginal", "Original"));
    // Of the file format choices, only "With head codes" starts checked.
    add(checkable(item("mnuFileFormat", "mnuHeadcodes", "With head codes  "), true));
    add(item("mnuDeveloper", "munExport", "Export HAS File"));
    add(item("mnuDeveloper", "mnuExportReport", "Export Report"));
    add(item("mnuDeveloper", "munQorOption", "QOR Options"));
    return t;
}

} // namespace

// Built on the first call through a function-local static; every later call returns the same
// vector.
const std::vector<MenuItemDef>& mainMenuTree() {
    static const std::vector<MenuItemDef> tree = build();
    return tree;
}

// Seventeen captions, where position 0 is "No Text" and position 16 is "Head Densities".
const std::vector<std::string>& displayItemCaptions() {
    static const std::vector<std::string> c{"No Text",       "Node Numbers", "Pipe Size",   "Pipe Length",
                                            "Direction (deg)", "Slope (deg)", "Pipe Types",  "Fittings",
                                            "Equiv Lengths", "Heights",      "Head Codes",  "Head Areas",
                                            "Flow Rate",     "Pressures",    "Velocities",  "Pressure Drops",
                                            "Head Densities"};
    return c;
}

// Reads the host from defaultWebSettings(), so it needs no session.
std::string makerWebSite() { return defaultWebSettings().webHost; }

} // namespace qor
