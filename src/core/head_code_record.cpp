#include "core/head_code_record.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/format.h"
#include "platform/errors.h"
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
        f.cut = "is followed by \"" + headCodeQuoted(record.substr(end, 1)) + "\" alone in column " +
                std::to_string(end + 1) + ", where no figure is read";
    if (f.text.empty()) return f;
    const auto joined = [](char a, char b) { return a != ' ' && b != ' '; };
    const auto quoted = [](const std::string& t) { return "\"" + headCodeQuoted(t) + "\""; };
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

namespace {
// The word written first at or after column index `from`: where it stands,
// and its text (empty for none).
struct Word {
    std::size_t at = std::string::npos;
    std::string text;
};
Word wordFrom(const std::string& record, std::size_t from) {
    const std::size_t a = record.find_first_not_of(' ', from);
    if (a == std::string::npos) return {};
    const std::size_t b = record.find(' ', a);
    return {a, record.substr(a, b == std::string::npos ? std::string::npos : b - a)};
}

// A figure whose columns are blank while a figure stands further on (in a
// later figure's columns, in the blank column before the reference, or as
// the reference's first word) was written a field too far right, as a tab
// typed in an editor that expands it puts it: read as written, each figure
// after it would be taken as another. A record with every figure blank holds
// none to move, and reads as it always did.
void blankBeforeAFigure(const std::string& record, int code, HeadCodeFigures& f) {
    HeadCodeFigure* const figures[] = {&f.orifice, &f.kFactor, &f.minPressure};
    if (f.orifice.text.empty() && f.kFactor.text.empty() && f.minPressure.text.empty()) return;
    const std::size_t gap = std::size_t(headCodeReferenceCols(code).first - 2);
    const bool gapHeld = gap < record.size() && record[gap] != ' ';
    const bool referenceNumber = plainNumberText(wordFrom(record, gap + 1).text);
    for (int i = 0; i < 3; ++i) {
        HeadCodeFigure& blank = *figures[i];
        if (!blank.text.empty() || !blank.cut.empty()) continue;
        bool later = gapHeld || referenceNumber;
        for (int j = i + 1; j < 3; ++j) later = later || !figures[j]->text.empty();
        if (!later) continue;
        const Word next = wordFrom(record, std::size_t(blank.cols.first - 1 + blank.cols.count));
        if (next.text.empty()) continue;
        const std::size_t first = next.at + 1, last = next.at + next.text.size();
        blank.cut = "is blank, while \"" + headCodeQuoted(next.text) + "\" stands after it in " +
                    (first == last ? "column " + std::to_string(first)
                                   : "columns " + std::to_string(first) + " to " + std::to_string(last));
    }
}
} // namespace

HeadCodeFigures headCodeFigures(const std::string& record, int code) {
    HeadCodeFigures f{figureIn(record, headCodeOrificeCols(code), "orifice", true, true),
                      figureIn(record, headCodeKFactorReadCols(code), "K factor", false),
                      figureIn(record, headCodeMinPressureCols(code), "minimum pressure", true)};
    blankBeforeAFigure(record, code, f);
    return f;
}

namespace {
// What stands in the column between the pressure and the reference belongs
// to neither: taken so, a reference begun there would lose its first letter
// without a word. Empty where that column is blank.
std::string referenceBegunEarly(const std::string& record, int code) {
    const HeadCodeFigure p = headCodeFigures(record, code).minPressure;
    const std::size_t gap = std::size_t(headCodeReferenceCols(code).first - 2);
    if (!p.cut.empty() || p.text.empty() || gap >= record.size() || record[gap] == ' ') return {};
    return headCodeFigureNamed(p) + " is followed by \"" + headCodeQuoted(wordFrom(record, gap).text) +
           "\" from column " + std::to_string(gap + 1) + ", where no figure is read and the reference (from column " +
           std::to_string(gap + 2) + ") would lose its first letter";
}
} // namespace

std::string headCodeFigureNamed(const HeadCodeFigure& figure) {
    return "its " + std::string(figure.field) + " (columns " + std::to_string(figure.cols.first) + " to " +
           std::to_string(figure.cols.first + figure.cols.count - 1) + ")";
}

std::string headCodeFigureCut(const std::string& record, int code) {
    for (const HeadCodeFigure& f : headCodeFigures(record, code))
        if (!f.cut.empty()) return headCodeFigureNamed(f) + " " + f.cut;
    return {};
}

std::string headCodeFiguresDiffer(const std::string& a, int codeA, const std::string& b, int codeB) {
    const HeadCodeFigures fa = headCodeFigures(a, codeA), fb = headCodeFigures(b, codeB);
    const HeadCodeFigure* x = fa.begin();
    for (const HeadCodeFigure& y : fb) {
        const std::string field = "its " + std::string(y.field);
        if (x->text != y.text)
            return field + " would read \"" + headCodeQuoted(y.text) + "\" where it reads \"" + headCodeQuoted(x->text) +
                   "\"";
        if (x->cut.empty() != y.cut.empty())
            return field + (y.cut.empty() ? " would be read whole where it " + x->cut
                                          : " would be read in part where it is read whole: it " + y.cut);
        ++x;
    }
    return {};
}

std::string headCodeAligned(const std::string& record, int code) {
    // A tab between the figures is a gap as a blank is.
    std::string t = record;
    std::replace(t.begin(), t.end(), '\t', ' ');
    t = Trim(t);
    const Word first = wordFrom(t, 0);
    std::string number;
    std::size_t at = 0;
    if (headCodeNumberText(first.text) && !first.text.empty()) {
        // The code as written, in its place's width ("5" is "05"); one that
        // no code of that width is ("100" in the place of code 1) cannot be.
        const int written = std::stoi(first.text);
        if (written < 1 || written > MaxHeadCodeRecords) return {};
        number = headCodeNumber(written);
        if (code > 0 && number.size() != headCodeNumber(code).size()) return {};
        at = first.text.size();
    } else if (first.text.find('.') != std::string::npos && plainNumberText(first.text) && code >= 1 &&
               code <= MaxHeadCodeRecords) {
        // A figure first ("12.5"): the code was left out.
        number = headCodeNumber(code);
    } else {
        return {};
    }
    const int columns = number.size() == 3 ? 100 : 1;
    // Each figure's written width, its leading blank aside.
    const std::size_t widths[] = {5, 7, 7};
    std::string aligned = number;
    std::string figures[3];
    for (int i = 0; i < 3; ++i) {
        const Word w = wordFrom(t, at);
        if (w.text.size() >= widths[i] || !plainNumberText(w.text)) return {};
        figures[i] = w.text;
        aligned += std::string(widths[i] - w.text.size(), ' ') + w.text;
        at = w.at + w.text.size();
    }
    if (const std::string rest = LTrim(t.substr(at)); !rest.empty()) aligned += " " + rest;
    // Shown only where it reads as those figures, each whole, as a record
    // the reader takes.
    const HeadCodeFigures f = headCodeFigures(aligned, columns);
    if (f.orifice.text != figures[0] || f.kFactor.text != figures[1] || f.minPressure.text != figures[2] ||
        !readsAsHeadCodeRecord(aligned, columns))
        return {};
    return aligned;
}

std::string headCodeFigureColumnsText() {
    const auto cols = [](HeadCodeColumns c) {
        return std::to_string(c.first) + " to " + std::to_string(c.first + c.count - 1);
    };
    return "A head-code record holds each figure in its own columns: the orifice in columns " +
           cols(headCodeOrificeCols(1)) + ", the K factor in columns " + cols(headCodeKFactorReadCols(1)) +
           " and the minimum pressure in columns " + cols(headCodeMinPressureCols(1)) +
           ", each one column further right from code 100 on.";
}

namespace {
std::string alignAdvice(const std::string& aligned, const std::string& where) {
    const std::string t = headCodeFigureColumnsText();
    if (!aligned.empty())
        return t + " With its figures so aligned that record reads \"" + headCodeQuoted(aligned) + "\": align it so " +
               where + ".";
    return t + " Align the figures of that record so " + where + ".";
}
} // namespace

std::string headCodeAlignAdvice(const std::string& record, const std::string& where, int code) {
    return alignAdvice(headCodeAligned(record, code), where);
}

std::string headCodeQuoted(const std::string& text) { return tabsShown(utf8FromText(text)); }

std::string tabsShown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        if (c == '\t') shown += "\xE2\x86\x92";
        else shown += c;
    }
    return shown;
}

std::string headCodeOwner(const std::string& record, int code) {
    const std::size_t from = fieldStart(record, std::size_t(headCodePathColumn(code) - 3));
    return from < record.size() ? Trim(record.substr(from)) : std::string();
}

HeadColumnFault headCodeFigureFault(const HeadCodeFigure& figure) {
    const std::string& text = figure.text;
    // Kept as a single: beyond one, or beyond any number, it is none.
    double value = 0;
    try {
        value = Val(text);
    } catch (const QorError& e) {
        if (e.number() != err::Overflow) throw;
        return HeadColumnFault::NotANumber;
    }
    if (std::fabs(value) > FLT_MAX) return HeadColumnFault::NotANumber;
    if (text.empty()) return figure.cut.empty() ? HeadColumnFault::None : HeadColumnFault::Cut;
    if (!plainNumberText(text)) return HeadColumnFault::NotANumber;
    if (figure.negativeIsFault && value < 0) return HeadColumnFault::Negative;
    if (!figure.cut.empty()) return HeadColumnFault::Cut;
    return HeadColumnFault::None;
}

bool readsAsHeadCodeRecord(const std::string& record, int code, std::string* why) {
    const auto none = [why](const std::string& said) {
        if (why) *why = said;
        return false;
    };
    for (const HeadCodeFigure& f : headCodeFigures(record, code)) {
        const HeadColumnFault fault = headCodeFigureFault(f);
        if (fault == HeadColumnFault::None || fault == HeadColumnFault::Cut) continue;
        return none(headCodeFigureNamed(f) + " reads \"" + headCodeQuoted(f.text) + "\", " +
                    (fault == HeadColumnFault::Negative ? "below 0" : "which is no number"));
    }
    // The figures stand in the columns after the code's: a code of another
    // width moves them where the check does not read them. (A code that
    // only its digits fail to number, a record moved by hand or mistyped,
    // the check names at its first head.)
    const std::string written = headCodeWrittenNumber(record);
    const std::size_t width = headCodeNumber(code).size();
    if (!written.empty() && written.size() != width)
        return none("it begins with \"" +
                    headCodeQuoted(written.size() > 20 ? written.substr(0, 20) + "..." : written) +
                    "\", where a head-code record begins with its code in " + std::to_string(width) + " digits");
    // A figure read in part would give the heads a value no one wrote.
    // A figure where the code belongs ("6.4 0.75 100.00"): the code was left
    // out, and every figure would be read in the columns of the next.
    if (written.find('.') != std::string::npos && plainNumberText(written))
        return none("it begins with \"" + headCodeQuoted(written) +
                    "\", a figure where a head-code record begins with its code");
    if (const std::string cut = headCodeFigureCut(record, code); !cut.empty()) return none(cut);
    if (const std::string early = referenceBegunEarly(record, code); !early.empty()) return none(early);
    return true;
}

namespace {
// The code whose columns a line is judged in: its place's, or, for a line
// Load renumbers, that of the number it is written with (one of no code's
// width, its place's).
int judgedAsCode(const std::string& written, int code, bool renumbered) {
    const std::size_t width = headCodeWrittenNumber(written).size();
    return !renumbered ? code : width == 2 ? 1 : width == 3 ? 100 : code;
}
} // namespace

HeadCodeLine headCodeLine(const std::string& line, int code, bool renumbered) {
    HeadCodeLine r;
    const std::string written = LTrim(line);
    const int own = judgedAsCode(written, code, renumbered);
    if (!readsAsHeadCodeRecord(written, own, &r.why)) return r;
    const std::string record = renumbered ? headCodeLoaded(code, written) : written;
    // Stored as checked: what a project keeps of the record reads as the
    // line does, or the heads would take figures the check never saw.
    const std::string kept = headCodeRecordAsRead(record);
    std::string keptWhy;
    if (!readsAsHeadCodeRecord(kept, code, &keptWhy)) {
        r.why = "cut to the " + std::to_string(HeadCodeRecordWidth) + " characters a project keeps of it, " + keptWhy;
        return r;
    }
    if (const std::string differ = headCodeFiguresDiffer(written, own, kept, code); !differ.empty()) {
        r.why = "cut to the " + std::to_string(HeadCodeRecordWidth) + " characters a project keeps of it, " + differ +
                " as written";
        return r;
    }
    r.record = record;
    return r;
}

namespace {
// The line with its figures aligned as the record of its place would read
// them: its own code where that reads there (any code of two or three digits
// where Load renumbers it), else the place's code in place of the number it
// begins with (a code of another width, or one no record has, would leave
// it no record there); empty where its figures cannot be told apart.
std::string alignedInPlace(const std::string& lead, int own, bool renumbered) {
    if (renumbered)
        if (std::string aligned = headCodeAligned(lead, 0); !aligned.empty()) return aligned;
    if (std::string aligned = headCodeAligned(lead, own); !aligned.empty()) return aligned;
    std::string t = lead;
    std::replace(t.begin(), t.end(), '\t', ' ');
    t = Trim(t);
    const Word first = wordFrom(t, 0);
    if (first.text.empty() || !headCodeNumberText(first.text) || own < 1 || own > MaxHeadCodeRecords)
        return {};
    return headCodeAligned(headCodeNumber(own) + t.substr(first.text.size()), own);
}

// A line whose words (blanks and tabs between them alike) are a number and
// three plain numbers, or a figure with a point and two more: a record's
// figures that stand apart, though they fit no field (or its code is none).
bool holdsFigures(const std::string& lead) {
    std::string t = lead;
    std::replace(t.begin(), t.end(), '\t', ' ');
    std::vector<std::string> words;
    for (std::size_t at = 0; words.size() < 4;) {
        const Word w = wordFrom(t, at);
        if (w.text.empty()) break;
        words.push_back(w.text);
        at = w.at + w.text.size();
    }
    if (words.empty()) return false;
    const bool code = words[0].find_first_not_of("0123456789") == std::string::npos;
    const bool figure = !code && words[0].find('.') != std::string::npos && plainNumberText(words[0]);
    const std::size_t needed = code ? 4 : 3;
    if (!(code || figure) || words.size() < needed) return false;
    for (std::size_t i = 1; i < needed; ++i)
        if (!plainNumberText(words[i])) return false;
    return true;
}
} // namespace

std::string headCodeRecordAdvice(const std::string& line, int code, bool renumbered, const std::string& where) {
    const std::string lead = LTrim(line);
    const int own = judgedAsCode(lead, code, renumbered);
    // Figures that stand apart are shown aligned, whatever the gaps or the
    // code's width; a line whose first word is a figure lacks its code, and
    // is given its place's.
    if (const std::string aligned = alignedInPlace(lead, own, renumbered); !aligned.empty())
        return alignAdvice(aligned, where);
    const std::string written = headCodeWrittenNumber(lead);
    if (written.empty() || !headCodeNumberText(written) || written.size() != headCodeNumber(own).size())
        return holdsFigures(lead) ? headCodeFigureColumnsText() + " Put the figures of that record right " + where + "."
                                  : std::string();
    // A figure that is no number, or below 0, stands where it belongs.
    for (const HeadCodeFigure& f : headCodeFigures(lead, own))
        if (const HeadColumnFault fault = headCodeFigureFault(f);
            fault == HeadColumnFault::NotANumber || fault == HeadColumnFault::Negative)
            return headCodeFigureColumnsText() + " Put the figures of that record right " + where + ".";
    return headCodeAlignAdvice(lead, where, own);
}

std::string headCodeOfHeadLine(const std::string& line, int code) {
    const std::string rec = line.size() > 5 ? LTrim(line.substr(5)) : std::string();
    if (headCodeLine(rec, code).why.empty()) return rec;
    // The old layout's point stands in the pressure's third column.
    const std::size_t point = std::size_t(headCodeMinPressureCols(code).first + 1);
    const std::size_t after = std::size_t(headCodeKFactorReadCols(code).first + headCodeKFactorReadCols(code).count - 1);
    if (rec.size() <= point || rec[point] != '.') return rec;
    // A run of characters across the place of the blank that is one number
    // ("115.0") is one figure, and split it would be two no one wrote.
    const auto blank = [&rec](std::size_t i) { return rec[i] == ' ' || rec[i] == '\t'; };
    if (!blank(after - 1) && !blank(after)) {
        std::size_t a = after - 1, b = after;
        while (a > 0 && !blank(a - 1)) --a;
        while (b < rec.size() && !blank(b)) ++b;
        if (plainNumberText(rec.substr(a, b - a))) return rec;
    }
    std::string moved = rec;
    moved.insert(after, " ");
    return headCodeLine(moved, code).why.empty() ? moved : rec;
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
    std::string r = RTrim(headCodeNumber(code) + lead.substr(headCodeWrittenNumber(lead).size()));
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
