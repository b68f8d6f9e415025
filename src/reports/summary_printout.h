// The summary printout (the check or calculation summary as a two-column
// table) and the project data printout (the project file, numbered line by
// line), both laid out through the print engine under one page header and
// footer.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "platform/print_engine.h"

namespace qor {

// The lines of a run that name its supply ("Balanced to …" and the note of
// a supply left aside, "Supply … : demand only"): the name may hold a
// colon, so such a line is never split at one.
bool wholeSummaryLine(const std::string& line);

// A summary line as a table row: the label up to and including the first
// ":", blanks trimmed, and the rest untrimmed; a line without a colon, or
// one printed whole, is all value. "Flow: 12" gives ("Flow:", " 12").
std::pair<std::string, std::string> summaryRow(const std::string& line);

// The rows of a summary text: one trailing "," removed, then one row per
// piece between line breaks (CR LF), an empty piece an empty row.
std::vector<std::pair<std::string, std::string>> summaryRows(std::string text);

// The list form of an array for the engine's table rows.
std::vector<std::string> MakeList(const std::vector<std::string>& items);

// Page layout, header (project and company, area reference, rule) and
// footer (rule, version and date, web site and page number) of both
// printouts.
void summaryPageFrame(Session& s, PrintEngine& engine);

// Prints the summary under the title block and hands the document to the
// print host. Errors are reported in the printouts' Abort, Retry, Ignore box.
void PrintSummary(Session& s, const std::string& summaryText, const std::string& title, const std::string& subtitle,
                  const std::string& areaLine, const std::string& note);

// Prints the project file named by ProjectFilePath as it is on disk, each
// line numbered "0001: ". A project without a readable file is reported and
// nothing is printed.
void printQorData(Session& s);

} // namespace qor
