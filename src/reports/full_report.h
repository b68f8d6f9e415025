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
// project's name and ".pdf".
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
// "<ce> Source duty = ... l/min @ ... bar at node no ...".
std::string sourceDutyText(const Session& s);
// The named supply's three lines; none when no supply is selected.
std::vector<std::string> waterSupplyLines(const Session& s);

// The heads table.
extern const std::array<const char*, 2> HeadsColumnHeader;
// Head h is listed: every head without a selection, only the operating ones
// with selection 1, none with another selection value.
bool fullReportListsHead(const Session& s, int h);
std::string headLine(const Session& s, int h);
std::string hydrantLine(const Session& s, int p);
std::string orificePlateLine(const Session& s, int p);
// The hydrant and orifice-plate lines of every pipe, in pipe order.
std::vector<std::string> hydrantAndOrificeLines(const Session& s);
// " n heads are under the required density / minimum pressures".
std::string headsShortLine(const Session& s);

// The pipes table.
extern const std::array<const char*, 3> PipesColumnHeader;
// Pipe p has a record: its flow is not 0.
bool pipeHasRecord(const Session& s, int p);
std::array<std::string, 2> pipeRecord(const Session& s, int p);
std::vector<std::string> balanceErrorLines(const Session& s);

// Produces the report and hands it to the print host. Every failing step
// is reported in the printouts' Abort, Retry, Ignore box ("in fullReport").
void fullReport(Session& s);

} // namespace qor
