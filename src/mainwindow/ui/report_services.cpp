// The main window's services of the printed reports and export files: the
// summary printout of the summary window, the full calculation report, the
// project data printout, the printout options (whose Print and PDF buttons
// start the calculation printout), the two summary grids, the report-data
// and model exports and the results-file settings.
#include "calculation/ui/calc_windows.h"
#include "core/ui/run_modal.h"
#include "grids/model_export.h"
#include "grids/report_export.h"
#include "grids/ui/frm_calc_sum_csv_configer.h"
#include "grids/ui/frm_head_rpt.h"
#include "grids/ui/frm_pipe_rpt.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/ui/qorf03.h"
#include "reports/full_report.h"
#include "reports/summary_printout.h"
#include "reports/ui/calc_printout_windows.h"
#include "reports/ui/qorf12.h"

namespace qor {

void QORF03::printSummary(const std::string& text, const std::string& title, const std::string& projectLine,
                          const std::string& areaReference, const std::string& subtitle) {
    PrintSummary(s_, text, title, projectLine, areaReference, subtitle);
}

bool QORF03::printFullReport() {
    fullReport(s_);
    return true;
}

bool QORF03::printQorData() {
    qor::printQorData(s_);
    return true;
}

bool QORF03::showPrintoutOptions() {
    QORF12 options(s_, [this](Session& s) { runCalcPrintout(s, this); }, this);
    runModal(s_, options);
    return true;
}

bool QORF03::showHeadsGrid() {
    showHeadSummary(s_, webSettings(s_).webHost, this);
    return true;
}

bool QORF03::showPipesGrid() {
    showPipeSummary(s_, webSettings(s_).webHost, this);
    return true;
}

void QORF03::loadCsvExportDelimiter(const std::string& delimiter) { LoadCsvExportDelimiter(s_, delimiter); }

bool QORF03::exportReportData(const std::string& folder) {
    qor::exportReportData(s_, folder);
    return true;
}

bool QORF03::exportHasFile() {
    ExportHasFile(s_);
    return true;
}

void QORF03::showCalcCsvSettings() { showCalcSumCSVConfiger(s_, this); }

} // namespace qor
