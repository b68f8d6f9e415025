// The full hydraulic calculation report: the project data and design
// parameters, the operating heads with the hydrants and orifice plates, and
// the pipes that carry flow with the balance errors, laid out through the
// print engine as one document and handed to the print host. It reads the
// session's tables whatever their state and changes no project data.
//
// The line builders below give each printed line as text, so the tables can
// be checked figure by figure without laying out pages.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

// The texts fixed at the start of a run: the title and the second footer
// line's left part (defaults, or [Report] header and footerLeft2 of
// QOR_config.ini beside the program when that file exists, a missing key
// giving an empty text), and the PDF file: the project's folder, "FR-", the
// project's name and ".pdf" (printoutPdfPath).
struct FullReportTexts {
    std::string title;
    std::string footerLeft2;
    std::string pdfFile;
};
FullReportTexts fullReportTexts(const Session& s);

// A label right-aligned in 39 characters (the colons of all labels in one
// column) followed by the value.
std::string reportLabelLine(const std::string& label, const std::string& value);

// The labelled lines of the project data page, in order, with their weight.
struct ReportLine {
    std::string text;
    bool bold = false;
};
std::vector<ReportLine> projectDataLines(const Session& s);
// The source duty, the supply, the column headers, the head, hydrant and
// orifice-plate lines, the pipe lines, the failing heads and the balance
// errors are the calculation printout's (reports/calc_printout.h).

// Head h is listed: every head without a selection, only the operating ones
// with selection 1, none with another selection value.
bool fullReportListsHead(const Session& s, int h);

// The pipes table.
// Pipe p has a record: its flow is not 0.
bool pipeHasRecord(const Session& s, int p);
// The pipes table's lines (pipeTableLines), the static pressure shown
// without a "+" of its own here.
std::array<std::string, 2> pipeRecord(const Session& s, int p);

// Produces the report and hands it to the print host. Every failing step
// is reported in the printouts' Abort, Retry, Ignore box ("in fullReport").
void fullReport(Session& s);

} // namespace qor
