// What frmCalcSummary decides and writes, without the window: which summary
// it shows, the duty text for the clipboard, the results log beside the
// project (one line per click, print zones of 14 columns) and what Print
// prints.
#pragma once
#include <string>

#include "core/session.h"

namespace qor {

enum class SummaryVariant {
    None,           // design-time window: nothing to show
    CheckAfterRun,  // A: CalcState 2, SummaryKind 0 (shown by the checker)
    CalcAfterRun,   // B: CalcState 3, SummaryKind 0 (shown by the run)
    CheckFromMenu,  // C: SummaryKind 1
    CalcFromMenu,   // D: SummaryKind 2
};
SummaryVariant summaryVariant(const Session& s);

// "95.3 L/min @ 2.500 bar", followed by the note of a supply left aside in
// brackets (projectSupplyNote).
std::string clipboardDutyText(const Session& s);

// The results log of the project: ChangeFileExt(ProjectFilePath, "CSV").
std::string resultsCsvPath(const Session& s);

// One line of the results log with CR LF: area reference, flow, pressure and
// comments, each of the first three with its delimiter and blanks up to the
// next print-zone start (columns 1, 15, 29, ...), then the note of a supply
// left aside as a fifth field when there is one. No blanks stand before a
// field in double quotes (a quote opens a field only as its first letter)
// nor beside a delimiter that holds a blank. Texts are quoted as
// csvTextField says. The figures are in the regional form, but a figure
// never holds the delimiter unquoted (csvFigure): under a decimal comma
// with "," they take the point.
std::string resultsCsvLine(const Session& s, const std::string& delimiter, bool quotes);
// Why the results line, read back by the delimiter as a spreadsheet reads
// it (csvLineFields), would not give the fields written (empty when it
// would); the print zone's blanks before a field are not the field's.
std::string resultsCsvLineRefusal(const Session& s, const std::string& line, const std::string& delimiter,
                                  bool quotes);

// The "CalcCSV" settings: the delimiter (default ",") and the quote switch.
// A "Quotes" value that is not a Boolean raises QorError 13.
struct CsvSettings {
    std::string delimiter = ",";
    bool quotes = false;
};
CsvSettings readCalcCsvSettings(const Session& s);

// The settings file trims blanks from a value, so a delimiter with a blank
// or tab at either end (the single blank among them) is stored in double quotes,
// which reading removes again.
std::string quoteCsvDelimiter(const std::string& delimiter);
std::string unquoteCsvDelimiter(const std::string& stored);

// Appends the line to the results log, creating the file when it is missing.
// The log is kept in one encoding (exportFileBytes): Windows-1252 until a
// line needs UTF-8, which turns the whole log into UTF-8 with a mark.
// The log is replaced by its copy with the line only once that is whole, so
// a failed append leaves it as it was; a read-only log is refused. An
// untitled project has no folder for it: false without writing; so is a
// stored delimiter in letters the log cannot keep, named. Raises
// QorError naming the file and the cause when it cannot be written.
bool appendResultsCsv(const Session& s);

// True when the project has never been saved under a name of its own.
bool projectUntitled(const Session& s);

enum class SummaryPrint { CheckSummary, CalcSummary, FullReport, Nothing };
SummaryPrint summaryPrintKind(const Session& s);

} // namespace qor
