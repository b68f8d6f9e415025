#include "core/head_code_record.h"

#include <algorithm>

#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace qor {

std::string headCodeNumber(int code) {
    std::string t = std::to_string(code);
    if (t.size() < 2) t = "0" + t;
    return t;
}

std::string headCodeWrittenNumber(const std::string& record) {
    const std::string lead = LTrim(record);
    return lead.substr(0, lead.find(' '));
}

bool headCodeNumberText(const std::string& written) {
    return written.size() <= 4 && written.find_first_not_of("0123456789") == std::string::npos;
}

bool headCodeInPlace(const std::string& record, int code) {
    const std::string written = headCodeWrittenNumber(record);
    if (written.empty()) return true;
    if (!headCodeNumberText(written)) return false;
    return std::stoi(written) == code;
}

namespace {
// Each cut of a record keeps or leaves out a letter kept as its UTF-8 bytes
// (one Windows-1252 has not) whole: one of its bytes alone would be another
// letter. A letter begun before a field's first column belongs to the field
// before: the field starts after it.
std::size_t fieldStart(const std::string& record, std::size_t from) {
    while (from < record.size() && textCut(record, from) != from) ++from;
    return from;
}
} // namespace

std::string headCodeColumns(const std::string& record, HeadCodeColumns c) {
    const std::size_t from = fieldStart(record, std::size_t(c.first - 1));
    if (from >= record.size()) return {};
    // and a letter begun in the field's last column is the field's.
    const std::size_t end = fieldStart(record, std::size_t(c.first - 1 + c.count));
    return record.substr(from, end - from);
}

namespace {
// A figure of the columns c. A character alone in the column after them
// (between the orifice and the K factor) belongs to no figure's columns:
// told with the figure before it, when `gapAfter`.
HeadCodeFigure figureIn(const std::string& record, HeadCodeColumns c, const char* field, bool negativeIsFault,
                        bool gapAfter = false) {
    HeadCodeFigure f{c, field, negativeIsFault, {}, {}};
    const std::size_t from = fieldStart(record, std::size_t(c.first - 1));
    if (from >= record.size()) return f;
    const std::size_t end = fieldStart(record, std::size_t(c.first - 1 + c.count));
    const std::string in = record.substr(from, end - from);
    f.text = Trim(in);
    const auto blankAt = [&record](std::size_t i) { return i >= record.size() || record[i] == ' '; };
    if (gapAfter && !blankAt(end) && blankAt(end - 1) && blankAt(end + 1))
        f.cut = "is followed by \"" + cp1252ToUtf8(record.substr(end, 1)) + "\" alone in column " +
                std::to_string(end + 1) + ", where no figure is read";
    if (f.text.empty()) return f;
    const auto joined = [](char a, char b) { return a != ' ' && b != ' '; };
    const auto quoted = [](const std::string& t) { return "\"" + cp1252ToUtf8(t) + "\""; };
    // The whole run of characters the figure's edge belongs to, as written.
    const auto run = [&record](std::size_t at) {
        std::size_t a = at, b = at;
        while (a > 0 && record[a - 1] != ' ') --a;
        while (b < record.size() && record[b] != ' ') ++b;
        return record.substr(a, b - a);
    };
    if (from > 0 && joined(record[from - 1], in.front()))
        f.cut = "reads " + quoted(f.text) + ", cut from " + quoted(run(from)) + " written across its first column";
    else if (end < record.size() && joined(in.back(), record[end]))
        f.cut = "reads " + quoted(f.text) + ", cut from " + quoted(run(end - 1)) + " written across its last column";
    else if (f.text.find(' ') != std::string::npos)
        f.cut = "holds " + quoted(f.text) + ", more than one figure";
    return f;
}
} // namespace

HeadCodeFigures headCodeFigures(const std::string& record, int code) {
    return {figureIn(record, headCodeOrificeCols(code), "orifice", true, true),
            figureIn(record, headCodeKFactorReadCols(code), "K factor", false),
            figureIn(record, headCodeMinPressureCols(code), "minimum pressure", true)};
}

std::string headCodeFigureNamed(const HeadCodeFigure& figure) {
    return "its " + std::string(figure.field) + " (columns " + std::to_string(figure.cols.first) + " to " +
           std::to_string(figure.cols.first + figure.cols.count - 1) + ")";
}

std::string headCodeFigureCut(const std::string& record, int code) {
    for (const HeadCodeFigure& f : headCodeFigures(record, code))
        if (!f.cut.empty()) return headCodeFigureNamed(f) + " " + f.cut;
    return {};
}

std::string headCodeOwner(const std::string& record, int code) {
    const std::size_t from = fieldStart(record, std::size_t(headCodePathColumn(code) - 3));
    return from < record.size() ? Trim(record.substr(from)) : std::string();
}

double headCodeValue(const std::string& record, HeadCodeColumns c) { return Val(Trim(headCodeColumns(record, c))); }

std::string headCodeCut(const std::string& record, int width) {
    return record.substr(0, textCut(record, std::size_t(width)));
}

std::string headCodeRecordAsRead(const std::string& line) {
    std::string r = headCodeCut(Trim(line), HeadCodeRecordWidth);
    if (r.size() < std::size_t(HeadCodeRecordWidth)) r.resize(std::size_t(HeadCodeRecordWidth), ' ');
    return r;
}

std::string headCodeRenumbered(int code, const std::string& old) {
    const auto blank = old.find(' ');
    const std::string rest = blank == std::string::npos ? old : old.substr(blank + 1);
    return headCodeNumber(code) + " " + headCodeCut(rest, HeadCodeLibraryWidth - 3);
}

std::string headCodeLoaded(int code, const std::string& line) {
    const std::string lead = LTrim(line);
    const auto blank = lead.find(' ');
    std::string r = RTrim(headCodeNumber(code) + (blank == std::string::npos ? " " + lead : lead.substr(blank)));
    if (r.size() < std::size_t(HeadCodeRecordWidth)) r.resize(std::size_t(HeadCodeRecordWidth), ' ');
    return r;
}

std::string headCodeReferenceBeyondKept(const std::string& record) {
    const std::size_t kept = headCodeCut(record, HeadCodeRecordWidth).size();
    if (record.size() <= kept) return {};
    const std::string rest = record.substr(kept);
    return RTrim(rest.substr(0, rest.find("  ")));
}

std::string HeadCodeReferenceCuts::keep(const std::string& record, int code) {
    const std::string kept = headCodeCut(record, HeadCodeRecordWidth);
    if (const std::string lost = headCodeReferenceBeyondKept(record); !lost.empty()) {
        const std::size_t from = std::size_t(headCodeReferenceCols(code).first - 1);
        const std::string whole = RTrim(record.substr(from, kept.size() - std::min(from, kept.size()) + lost.size()));
        note(code, whole, from < kept.size() ? RTrim(kept.substr(from)) : std::string());
    }
    return kept;
}

void HeadCodeReferenceCuts::note(int code, const std::string& whole, const std::string& kept) {
    notes_.push_back(headCodeNumber(code) + "  \"" + utf8FromText(whole) + "\" is kept as \"" + utf8FromText(kept) +
                     "\"");
}

std::string HeadCodeReferenceCuts::message(const std::string& file) const {
    // A long list would run off the screen; its first lines tell enough.
    constexpr std::size_t Shown = 12;
    std::string t = "The head-code references below are longer than a project file keeps (" +
                    std::to_string(headCodeKeptReferenceWidth(1)) + " characters, " +
                    std::to_string(headCodeKeptReferenceWidth(100)) +
                    " from code 100 on). They have been cut to what the project will save:\r\n";
    for (std::size_t i = 0; i < notes_.size() && i < Shown; ++i) t += "\r\n" + notes_[i];
    if (notes_.size() > Shown) t += "\r\n... and " + std::to_string(notes_.size() - Shown) + " more";
    t += "\r\n\r\nCodes whose references now read alike differ only by their other values.";
    if (!file.empty()) t += " Shorten the references in the library to keep them apart.\r\n\r\nFile: " + file;
    return t;
}

std::string headCodeStamped(const std::string& record, int code, const std::string& path) {
    // The path always starts in its column, also behind a short record.
    std::string kept = headCodeCut(record, headCodePathColumn(code) - 3);
    kept.resize(std::size_t(headCodePathColumn(code) - 3), ' ');
    return kept + "  " + path;
}

std::string defaultHeadCodeRecord() { return RTrim(makeHeadCodeRecord(1, 15.0, 80.0, 0.5, "STD1", "")); }

std::string makeHeadCodeRecord(int code, double orifice, double kFactor, double minPressure,
                               const std::string& reference, const std::string& path) {
    // A three-digit code pushes every field one column on (see the header).
    std::string r = headCodeNumber(code) + fmtNum(orifice, 5, 1);
    r += fmtNum(kFactor, 7, 2);
    r += fmtNum(minPressure, 7, 2);
    r += ' ';
    std::string ref = headCodeCut(reference, HeadCodeRefWidth);
    ref.resize(HeadCodeRefWidth, ' ');
    r += ref;
    if (!path.empty()) r += "  " + path;
    return r;
}

} // namespace qor
