// Reports and Help menu commands of the main window: each handler calls
// the command's logic; the About box is the one window of its own here.
#include <QApplication>
#include <QDialog>

#include "calculation/ui/calc_windows.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/report_commands.h"
#include "mainwindow/ui/frm_about1.h"
#include "mainwindow/ui/qorf03.h"

namespace qor {

// ---- Reports ------------------------------------------------------------------

void QORF03::munRepoter_Click() { reportViewerCommand(s_); }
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

bool QORF03::showSummaryModeless() {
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
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        frmAbout1 box(s_, this);
        if (runModalDialog)
            runModalDialog(box);
        else
            box.exec();
    }
    QApplication::restoreOverrideCursor();
}

long QORF03::shellExecute(const ShellRequest& request) {
    return shellOpener ? shellOpener(request) : desktopOpener(request);
}

} // namespace qor
