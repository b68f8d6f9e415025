#include "calculation/summary_actions.h"

#include <algorithm>

#include "calculation/calc_options.h"
#include "platform/errors.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "core/kept_letters.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/project_file.h"

namespace qor {

namespace {

constexpr std::size_t PrintZone = 14;

// Blanks up to the next print-zone start. A field that ends exactly at the
// end of a zone is followed directly by the next one.
void toNextZone(std::string& line) {
    while (line.size() % PrintZone != 0)
        line += ' ';
}

} // namespace

SummaryVariant summaryVariant(const Session& s) {
    const int state = s.IntVars[iv::CalcState];
    const int kind = s.IntVars[iv::SummaryKind];
    if (state == 2 && kind == 0) return SummaryVariant::CheckAfterRun;
    if (state == 3 && kind == 0) return SummaryVariant::CalcAfterRun;
    if (kind == 1) return SummaryVariant::CheckFromMenu;
    if (kind == 2) return SummaryVariant::CalcFromMenu;
    return SummaryVariant::None;
}

std::string clipboardDutyText(const Session& s) {
    std::string text = formatLocalFixed(s.FloatVars[fv::SourceFlow], 1) + " L/min @ " +
                       formatLocalFixed(s.FloatVars[fv::SourcePressure], 3) + " bar";
    // A demand-only duty pasted elsewhere must not pass for the supply's.
    if (const std::string note = projectSupplyNote(s); !note.empty()) text += " (" + note + ")";
    return text;
}

std::string resultsCsvPath(const Session& s) { return ChangeFileExt(s.sd[sdv::ProjectFilePath], "CSV"); }

namespace {

// What each field of the results line holds as a spreadsheet shows it, and
// whether it is a text (quoted where csvTextField says) or a figure.
struct CsvValue {
    std::string text;
    bool isText = true;
};

std::vector<CsvValue> resultsCsvValues(const Session& s, const std::string& delimiter, bool quotes) {
    // A figure whose decimal mark is the delimiter would read as two fields
    // (1463,6 under a decimal comma): unquoted, it takes a mark that is not.
    const auto figure = [&](double value, int places) {
        const std::string point = formatFixed(value, places);
        if (quotes) return regionalForm(point, false, FigureTarget::Cp1252File);
        std::string t = csvFigure(point, userDecimalPoint(), delimiter);
        if (t.size() >= 2 && t.front() == '"') t = t.substr(1, t.size() - 2);
        return t;
    };
    std::vector<CsvValue> v = {{s.ProjectLines[hl::AreaReference], true},
                               {figure(s.FloatVars[fv::SourceFlow], 1), false},
                               {figure(s.FloatVars[fv::SourcePressure], 3), false},
                               {s.ProjectLines[hl::Comments], true}};
    // A supply left aside is said in a field of its own after the comments.
    if (const std::string note = projectSupplyNote(s); !note.empty()) v.push_back({note, true});
    return v;
}

} // namespace

std::string resultsCsvLine(const Session& s, const std::string& delimiter, bool quotes) {
    const std::vector<CsvValue> values = resultsCsvValues(s, delimiter, quotes);
    // Blanks up to the next print zone follow the delimiter of each of the
    // first three fields, but never stand before a quote, which opens a
    // field only as its first letter, nor beside a delimiter with a blank,
    // whose fields they would split.
    const bool pads = delimiter.find(' ') == std::string::npos;
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool last = i + 1 == values.size();
        const std::string& v = values[i].text;
        const std::string field =
            values[i].isText ? csvTextField(v, delimiter, quotes, last)
                             : CsvField(v, delimiter, quotes || (!delimiter.empty() && v.find(delimiter) != std::string::npos),
                                        last);
        if (pads && i > 0 && i < 4 && (field.empty() || field.front() != '"')) toNextZone(line);
        line += field;
    }
    return line + "\r\n";
}

std::string resultsCsvLineRefusal(const Session& s, const std::string& line, const std::string& delimiter,
                                  bool quotes) {
    std::string body = line;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    const std::vector<CsvValue> meant = resultsCsvValues(s, delimiter, quotes);
    const std::vector<std::string> read = csvLineFields(body, delimiter);
    if (read.size() != meant.size() || body.find_first_of("\r\n") != std::string::npos)
        return "its line would read as " + std::to_string(read.size()) + " fields where " +
               std::to_string(meant.size()) + " are written (delimiter \"" + delimiter + "\")";
    static const char* const names[] = {"area reference", "flow", "pressure", "comments", "supply note"};
    for (std::size_t i = 0; i < meant.size(); ++i) {
        // Blanks before a field that begins with none are the print zone's.
        std::string got = read[i];
        if (meant[i].text.empty() || meant[i].text.front() != ' ')
            got.erase(0, std::min(got.size(), got.find_first_not_of(' ')));
        if (got != meant[i].text) return std::string("its ") + names[i] + " would read back as \"" + got + "\"";
    }
    return {};
}

CsvSettings readCalcCsvSettings(const Session& s) {
    CsvSettings c;
    c.delimiter = iniSettingOr(s, iniKeys::CalcCSV::Section, iniKeys::CalcCSV::Deliniter, ",");
    c.delimiter = unquoteCsvDelimiter(c.delimiter);
    // A switch that is no truth value is named with its key and file, and
    // the line is logged without quotes, as by default.
    c.quotes = iniTruthValue(s, iniKeys::CalcCSV::Section, iniKeys::CalcCSV::Quotes, false,
                             {"frmCalcSummary", "cmdCopyToCSV_Click", 1});
    return c;
}

std::string quoteCsvDelimiter(const std::string& delimiter) {
    // A tab is trimmed as a blank is.
    const auto trimmed = [](char c) { return c == ' ' || c == '\t'; };
    if (delimiter.empty() || (!trimmed(delimiter.front()) && !trimmed(delimiter.back()))) return delimiter;
    return "\"" + delimiter + "\"";
}

std::string unquoteCsvDelimiter(const std::string& stored) {
    if (stored.size() >= 3 && stored.front() == '"' && stored.back() == '"') return stored.substr(1, stored.size() - 2);
    return stored;
}

bool projectUntitled(const Session& s) {
    const std::string path = std::string(trimBlanksAndTabs(s.sd[sdv::ProjectFilePath]));
    return path.empty() || path == UntitledProject;
}

bool appendResultsCsv(const Session& s) {
    if (projectUntitled(s)) return false;
    const CsvSettings settings = readCalcCsvSettings(s);
    // A delimiter stored before the CSV settings refused such letters, or
    // by hand, would put UTF-8 between the fields of a Windows-1252 log.
    if (refuseLettersNotKept(s, {{"Delimiter", utf8FromText(settings.delimiter)}}, "CSV Settings",
                             "log to CSV", "The calculation-results file") >= 0)
        return false;
    const std::string line = resultsCsvLine(s, settings.delimiter, settings.quotes);
    const std::string path = resolvePath(resultsCsvPath(s));
    // The line is read back as a spreadsheet reads it before anything is
    // written: a log whose columns slip is worse than none.
    if (const std::string why = resultsCsvLineRefusal(s, line, settings.delimiter, settings.quotes); !why.empty())
        throw QorError(err::PathFileAccess, "QOR", "The results log " + toNativePath(path) + " was not written: " + why + ".");
    // The log is copied with the new line into a temporary file that replaces
    // it only when whole: an append in place that fails half-way (a full
    // disk) would leave a torn line for the next one to be glued onto, and a
    // read-only log would be written by the superuser. The log is small.
    constexpr std::size_t MaxLogBytes = 64u << 20;
    std::string bytes;
    FileFailure f;
    if (FileExists(path)) {
        bool tooLarge = false;
        if (!readWholeFile(s, path, bytes, f, MaxLogBytes, tooLarge)) {
            if (tooLarge) f = {err::PathFileAccess, "File too large"};
            throw QorError(f.code, "QOR", notWrittenText("results log", path, f));
        }
    }
    // A last line that lost its line break (an append cut short before, an
    // edit by hand) still gets the new line on a line of its own; a lone CR
    // there only lacks its LF, or the log would get a blank row.
    if (!bytes.empty() && bytes.back() == '\r') bytes += "\n";
    else if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
    // The log stays in one encoding: a line that needs UTF-8 turns a
    // Windows-1252 log into UTF-8 whole; a UTF-8 log takes every line so.
    const bool cp1252 = bytes.empty() || fileEncodingOf(bytes) == FileEncoding::Cp1252;
    const bool needsUtf8 = exportFileEncoding(line) != FileEncoding::Cp1252;
    if (cp1252 && needsUtf8) bytes = encodeExportText(bytes, FileEncoding::Utf8WithMark);
    // A UTF-8 log has its mark, if any, at its start already.
    bytes += encodeExportText(line, cp1252 && !needsUtf8 ? FileEncoding::Cp1252 : FileEncoding::Utf8);
    if (!writeFileAtomically(s, path, bytes, f)) throw QorError(f.code, "QOR", notWrittenText("results log", path, f));
    return true;
}

SummaryPrint summaryPrintKind(const Session& s) {
    const int state = s.IntVars[iv::CalcState];
    const int kind = s.IntVars[iv::SummaryKind];
    if (kind == 1 || (state == 2 && kind == 0)) return SummaryPrint::CheckSummary;
    if (state == 3 && kind == 2) return SummaryPrint::CalcSummary;
    if (state == 3) return SummaryPrint::FullReport;
    return SummaryPrint::Nothing;
}

} // namespace qor
