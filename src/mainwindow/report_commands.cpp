/*
 * Each command function sets any session value its target needs, asks AppServices to show or
 * produce the report, and reports the report as unavailable when that call returns false. Each
 * runs its body inside trapStep under window name QORF03 with its own event name. printoutChecks
 * holds the only logic of its own: it needs a printer and a calculated source flow, then asks up
 * to three Yes/No questions before the printout options appear.
 */
#include "mainwindow/report_commands.h"
#include "checker/pipe_line.h"

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Window name under which every handler here reports its errors.
constexpr const char* Object = "QORF03";

// Limits of a converged calculation.
constexpr double MaxNodeFlowError = 2.0;     // L/min
constexpr double MaxPipeDropError = 0.005;   // bar
constexpr double MaxHeadDropError = 0.005;   // bar
constexpr double MaxFlowBalanceError = 1.0;  // percent
// Tolerance on the density check: a remote density short of the design by 0.01 mm/min or less
// raises no question.
constexpr double DensityMargin = 0.01;       // mm/min
// A source flow below this means no calculation result, and printoutChecks stops there without a
// message.
constexpr double MinSourceFlow = 1.0;        // L/min

} // namespace

void reportNotAvailable(const Session& s, const std::string& what, const std::string& title) {
    msgBox(s, what + " is not available in this version of QOR.", MsgButtons::OK, MsgIcon::Information, title);
}

void checkSummaryCommand(Session& s) {
    trapStep(s, Object, "Dcheck_Click", 1, [&] {
        // The two summary commands differ only in this value, so it must be set before the shared
        // window opens.
        s.IntVars[iv::SummaryKind] = 1;
        if (!app(s).showSummaryModeless()) reportNotAvailable(s, "The check summary");
    });
}

void calcSummaryCommand(Session& s) {
    trapStep(s, Object, "Dcalc_Click", 1, [&] {
        s.IntVars[iv::SummaryKind] = 2;
        if (!app(s).showSummaryModeless()) reportNotAvailable(s, "The calculations summary");
    });
}

void headsSummaryCommand(Session& s) {
    trapStep(s, Object, "Dheads_Click", 1, [&] {
        // With no heads and no hydrants the command does nothing and says nothing.
        if (s.IntVars[iv::HeadCount] + s.IntVars[iv::HydrantCount] <= 0) return;
        if (!app(s).showHeadsGrid()) reportNotAvailable(s, "The heads summary");
    });
}

// An error in the handlers below is reported rather than let out of the
// event handler, where it would end the program.
void pipesSummaryCommand(Session& s) {
    trapStep(s, Object, "Dpipes_Click", 1, [&] {
        if (!app(s).showPipesGrid()) reportNotAvailable(s, "The pipes summary");
    });
}

void calculationReportCommand(Session& s) {
    trapStep(s, Object, "mnuCalcuationReport_Click", 1, [&] {
        if (!app(s).printFullReport()) reportNotAvailable(s, "The calculation report");
    });
}

void projectDataPrintCommand(Session& s) {
    trapStep(s, Object, "Fpinp_Click", 1, [&] {
        // With the local printer option on, the printout is refused before AppServices is asked.
        if (s.LocalPrinterOn) {
            msgBox(s, "Sorry this option is not available at this time", MsgButtons::OK, MsgIcon::Information,
                   "Print Option");
            return;
        }
        if (!app(s).printQorData()) reportNotAvailable(s, "The project data printout");
    });
}

void exportHasFileCommand(Session& s) {
    trapStep(s, Object, "munExport_Click", 1, [&] {
        if (!app(s).exportHasFile()) reportNotAvailable(s, "The model export file");
    });
}

void exportReportCommand(Session& s) {
    trapStep(s, Object, "mnuExportReport_Click", 1, [&] {
        if (!app(s).exportReportData("")) reportNotAvailable(s, "The report data export");
    });
}

double designArea(const Session& s) {
    // Only a number at the very start counts ("216 sq.m" gives 216; Val
    // would also read digits after leading text, which is not a number here).
    const std::string& line = s.ProjectLines[hl::DesignArea];
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // An empty or all-blank line gives 0 without calling designAreaNumber.
    if (i == line.size()) return 0;
    const char c = line[i];
    const bool startsNumber = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
    return startsNumber ? designAreaNumber(line) : 0.0;
}

bool printoutChecks(Session& s) {
    if (!s.HavePrinter) {
        msgBox(s, "Sorry you do not have any printers attached!", MsgButtons::OK, MsgIcon::Exclamation,
               "Error with printer");
        return false;
    }
    auto& fv = s.FloatVars;
    if (fv[fv::SourceFlow] < MinSourceFlow) return false;
    app(s).setStatusText(3, "PRINT");
    app(s).setStatusText(1, "");
    s.IntVars[iv::PrintRequested] = 1;

    // One title for all three questions; the first No ends the checks with false.
    const std::string title = "Are you sure you want to get a printout?";
    auto ask = [&](const std::string& text) {
        return msgBox(s, text, MsgButtons::YesNo, MsgIcon::Question, title) == MsgReply::Yes;
    };
    // All four residuals must be within their limits; a last head flow change of 2.5 L/min alone
    // fails it. The question shows only the flow and pipe pressure residuals.
    const bool converged = fv[fv::LastHeadFlowChange] <= MaxNodeFlowError &&
                           fv[fv::LastPressureMismatch] <= MaxPipeDropError &&
                           fv[fv::HeadPressureMismatch] <= MaxHeadDropError &&
                           fv[fv::FlowBalanceError] <= MaxFlowBalanceError;
    if (!converged &&
        !ask("The calculation routine did not finish the iterations properly - there is still" +
             fmtNum(fv[fv::LastHeadFlowChange], 7, 2) + " L/min flow error and" +
             fmtNum(fv[fv::LastPressureMismatch], 7, 3) + " bar pressure error in the system."))
        return false;
    // With a design density of 5.00 and 4.98 mm/min over the remote heads, 4.99 > 4.98 and the
    // question is asked; at 4.995 it is not.
    if (fv[fv::RemoteDesignDensity] - DensityMargin > fv[fv::RemoteHeadsDensity] &&
        !ask("You specified " + fmtNum(fv[fv::RemoteDesignDensity], 7, 2) + " mm/min density but only have" +
             fmtNum(fv[fv::RemoteHeadsDensity], 7, 2) + " mm/min over the 4 most remotest heads."))
        return false;
    const double area = designArea(s);
    // A header without a leading number gives an area of 0, which a non-negative heads area never
    // falls below, so this question is skipped.
    if (fv[fv::TotalHeadArea] < area &&
        !ask("The total area covered by the heads is only" + fmtNum(fv[fv::TotalHeadArea], 7, 1) + " sq.m" +
             s.NewLine + " but the AMAO given as Q15 on data form 1 is" + fmtNum(area, 7, 1) + " sq.m"))
        return false;
    return true;
}

void printoutCommand(Session& s) {
    trapStep(s, Object, "Fprint_Click", 1, [&] {
        if (!printoutChecks(s)) return;
        if (!app(s).showPrintoutOptions()) reportNotAvailable(s, "The printout options window");
    });
}

std::string companionProgramPath(const Session& s, const std::string& fileName) {
    // The path is put together in backslash form and only then passed through resolvePath.
    return resolvePath(AddBackSlash(s.ProgramFolder, "\\") + "Reporter\\" + fileName);
}

void reportViewerCommand(Session& s) {
    trapStep(s, Object, "munRepoter_Click", 1, [&] {
        const std::string path = companionProgramPath(s, "QOR Report Viewer.exe");
        // The viewer is started as a document, with no arguments.
        if (FileExists(path))
            StartDoc(s, path);
        else
            msgBox(s, "Unable to find the QOR Report Viewer", MsgButtons::OK, MsgIcon::Information, "QOR - Help ");
    });
}

void dataAnalysisCommand(Session& s) {
    trapStep(s, Object, "mnuDataAnalysis_Click", 1, [&] {
        const std::string path = companionProgramPath(s, "QOR Data Analysis.exe");
        // Unlike the viewer, the analysis program is started through the shell with the "-QOR"
        // argument.
        if (FileExists(path))
            OpenWithShell(s, path, "-QOR", "");
        else
            msgBox(s, "Unable to find the QOR Data analysis reporter", MsgButtons::OK, MsgIcon::Information,
                   "QOR - Help ");
    });
}

} // namespace qor
