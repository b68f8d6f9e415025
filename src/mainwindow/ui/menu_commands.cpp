// Reports and Help menu commands of the main window: each handler calls
// the command's logic; the About box is the one window of its own here.
#include <QApplication>
#include <QDialog>

#include "calculation/ui/calc_windows.h"
#include "core/ui/run_modal.h"
#include "mainwindow/dxf_export.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/node_numbering.h"
#include "mainwindow/tools_commands.h"
#include "core/error_log.h"
#include "mainwindow/report_commands.h"
#include "mainwindow/ui/frm_about1.h"
#include "mainwindow/ui/qorf03.h"

namespace qor {

// ---- Reports ------------------------------------------------------------------

void QORF03::munRepoter_Click() { reportViewerCommand(s_); }
// Every Reports handler forwards to a free command function with the window's session, and the
// window keeps no state of its own for them.
void QORF03::mnuCalcuationReport_Click() { calculationReportCommand(s_); }
void QORF03::Fprint_Click() { printoutCommand(s_); }
void QORF03::mnuDataAnalysis_Click() { dataAnalysisCommand(s_); }
void QORF03::Dheads_Click() { headsSummaryCommand(s_); }
void QORF03::Dpipes_Click() { pipesSummaryCommand(s_); }
void QORF03::Dcheck_Click() { checkSummaryCommand(s_); }
void QORF03::Dcalc_Click() { calcSummaryCommand(s_); }
void QORF03::Fpinp_Click() { projectDataPrintCommand(s_); }
void QORF03::munExport_Click() { exportHasFileCommand(s_); }
void QORF03::mnuExportReport_Click() { exportReportCommand(s_); }
void QORF03::Rdxf_Click() { exportDxf(s_); }

bool QORF03::showSummaryModeless() {
    // Opens the calculation summary without blocking and always reports true.
    showCalcSummary(s_, this, false);
    return true;
}

// ---- Help ---------------------------------------------------------------------

void QORF03::mnuHelp_Click() { helpManualCommand(s_); }
void QORF03::mnuEmail_Click() { helpEmailCommand(s_); }
void QORF03::mnuUpdateNews_Click() { helpUpdateNewsCommand(s_); }
void QORF03::munLicence_Click() { helpLicenceCommand(s_); }
void QORF03::mnuWebSite_Click() { helpWebSiteCommand(s_); }

void QORF03::mnuAbout_Click() {
    // The arrow cursor is pushed so the About box shows a normal pointer over any busy cursor in
    // force.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        // The inner scope destroys the box before the cursor is restored.
        frmAbout1 box(s_, this);
        runModal(s_, box);
    }
    QApplication::restoreOverrideCursor();
}

// ---- Node numbering -------------------------------------------------------------

void QORF03::setAutoIncNo(int step) {
    trapStep(s_, "QORF03", "setAutoIncNo", 1, [&] {
        // Exactly one item checked, the one of the step in force.
        const int n = normalisedNodeStep(step);
        for (const auto& [value, name] : nodeStepItems()) setMenuChecked(name, value == n);
        setNodeStep(s_, n);
    });
}

void QORF03::mnuAutoNodeSet_Click() {
    // The check mark is set from the value toggleAutoNode returns, so the menu and the session
    // agree.
    trapStep(s_, "QORF03", "mnuAutoNodeSet_Click", 1, [&] { setMenuChecked("mnuAutoNodeSet", toggleAutoNode(s_)); });
}

// Defines munAutoIncrN_Click for a step N; #n stringifies N into the name given to trapStep, so 50
// yields "munAutoIncr50_Click".
#define QOR_NODE_STEP_ITEM(n)                                                                                          \
    void QORF03::munAutoIncr##n##_Click() {                                                                            \
        trapStep(s_, "QORF03", "munAutoIncr" #n "_Click", 1, [&] { setAutoIncNo(n); });                                   \
    }
// Twelve handlers follow: steps 1 to 10, 50 and 100, each one routed through setAutoIncNo.
QOR_NODE_STEP_ITEM(1)
QOR_NODE_STEP_ITEM(2)
QOR_NODE_STEP_ITEM(3)
QOR_NODE_STEP_ITEM(4)
QOR_NODE_STEP_ITEM(5)
QOR_NODE_STEP_ITEM(6)
QOR_NODE_STEP_ITEM(7)
QOR_NODE_STEP_ITEM(8)
QOR_NODE_STEP_ITEM(9)
QOR_NODE_STEP_ITEM(10)
QOR_NODE_STEP_ITEM(50)
QOR_NODE_STEP_ITEM(100)
#undef QOR_NODE_STEP_ITEM

// ---- Tools and utilities ------------------------------------------------------------

void QORF03::mnuShowPath_Click() { showPathCommand(s_); }
void QORF03::munOpenFolder_Click() { openFolderCommand(s_); }
// Preferences and QorOption open the same command, one with true and the other with false.
void QORF03::munPreferences_Click() { preferencesCommand(s_, true); }
void QORF03::mnuAutoSave_Click() { toggleAutoSave(s_); }
void QORF03::mnuEmptyTMP_Click() { emptyTmpCommand(s_); }
void QORF03::mnuResetQORlast_Click() { resetLastStateCommand(s_); }
void QORF03::mnuResetWindows_Click() { resetWindowsCommand(s_); }
void QORF03::Freset_Click() { storedListsResetCommand(s_); }
void QORF03::mnuVerboseErrLog_Click() { toggleVerboseLog(s_); }
void QORF03::mnuMakeErrLog_Click() { makeErrorLogCommand(s_); }
void QORF03::mnuDelErrorLogFiles_Click() { deleteErrorLogsCommand(s_); }
void QORF03::mnuDataPath_Click() { dataPathCommand(s_); }
void QORF03::mnuSaveTest_Click() { saveTestCommand(s_); }
void QORF03::mnuHeadcodes_Click() {
    // The item stays checked (a click on a checkable item would clear it):
    // no command offers the other format.
    setMenuChecked("mnuHeadcodes", true);
    headCodesFormatCommand(s_);
}
void QORF03::munQorOption_Click() { preferencesCommand(s_, false); }

// Closing the window runs its normal close handling.
void QORF03::unloadMainWindow() { close(); }

long QORF03::shellExecute(const ShellRequest& request) {
    // An empty shellOpener falls back to desktopOpener; when one is set, it replaces the desktop
    // opener for every request.
    return shellOpener ? shellOpener(request) : desktopOpener(request);
}

} // namespace qor
