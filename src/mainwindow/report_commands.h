// The Reports menu and the two export items of the Developer menu: each
// command chooses what to show and hands over to the summary window, the
// grids, the printed reports or the export writers through AppServices.
// Only the printout has checks of its own: it refuses before a calculation
// and asks when the calculation did not converge, the design density is not
// met over the four most remote heads, or the heads cover less than the
// design area. A report whose part of the program is not present says so.
#pragma once
#include <string>

#include "core/session.h"

namespace qor {

// Shown when a report, grid or window is not part of this build.
void reportNotAvailable(const Session& s, const std::string& what, const std::string& title = "QOR - Reports");

void checkSummaryCommand(Session& s);        // SummaryKind 1, the summary window modeless
void calcSummaryCommand(Session& s);         // SummaryKind 2, the summary window modeless
void headsSummaryCommand(Session& s);        // the heads grid, only with heads or hydrants
void pipesSummaryCommand(Session& s);        // the pipes grid
void calculationReportCommand(Session& s);   // the full calculation report
void projectDataPrintCommand(Session& s);    // the project file with line numbers
void exportHasFileCommand(Session& s);       // the model export file
void exportReportCommand(Session& s);        // the report-data files into the default folder

// The design area: the number at the start of header line 15, 0 without one.
double designArea(const Session& s);

// The printout's checks, in order. True when the printout options dialog
// is to be shown (every question answered Yes). Sets status panel 3 "PRINT"
// and PrintRequested once a calculation result is there.
bool printoutChecks(Session& s);
// Checks, then the printout options dialog, which prints.
void printoutCommand(Session& s);

// Companion programs of the same family, looked up in the program folder's
// "Reporter" folder; a missing one is reported and nothing starts.
std::string companionProgramPath(const Session& s, const std::string& fileName);
void reportViewerCommand(Session& s);
void dataAnalysisCommand(Session& s);

} // namespace qor
