// The reading of a pipe line's text shared by the project file's reader and
// the check.
#include "projectfiles/pipe_line_text.h"

#include <cfloat>
#include <cmath>

#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "projectfiles/project_reader.h"

namespace qor {

namespace {

// Index just past a leading "???" marker (after blanks), or 0 when none.
std::size_t markerEnd(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    if (line.substr(i, 3) == "???") return i + 3;
    return 0;
}

} // namespace

double fieldVal(std::string_view text, bool& beyond) {
    try {
        return Val(text);
    } catch (const QorError& e) {
        // Only Val's overflow becomes a flagged 0; any other error it raises still propagates to
        // the caller.
        if (e.number() != err::Overflow) throw;
        beyond = true;
        return 0;
    }
}

bool outsideWhole(double value) {
    // NaN fails both comparisons and so counts as outside; 32767.4 rounds to 32767 and is kept.
    const double r = std::nearbyint(value);
    return !(r >= -32768 && r <= 32767);
}

KeptNumber keptFieldVal(std::string_view text, FieldKind kind) {
    KeptNumber k;
    k.value = fieldVal(text, k.beyond);
    // A double can hold more than a single can: 1e39 reads as a number but is flagged beyond here.
    if (kind == FieldKind::Single && std::fabs(k.value) > FLT_MAX) k.beyond = true;
    if (kind == FieldKind::Whole && outsideWhole(k.value)) k.outside = true;
    // A flagged number always reads as 0, so a caller that ignores the flags still gets no
    // oversized value.
    if (k.beyond || k.outside) k.value = 0;
    return k;
}

LineKind pipeLineKind(std::string_view line) {
    // A line of any length holding only blanks is Short, like one of two characters or fewer.
    if (line.size() <= 2 || line.find_first_not_of(' ') == std::string_view::npos) return LineKind::Short;
    if (startsWith(line, "Z!Z!")) return LineKind::Deleted;
    if (line.front() == '\'') return LineKind::Comment;
    // The end test comes before the "END" prefix test, so the line endsProjectLines accepts is End
    // and never NotAPipe.
    if (endsProjectLines(std::string(line))) return LineKind::End;
    const std::size_t from = line.find_first_not_of(' ', markerEnd(line));
    if (from != std::string_view::npos && upperAscii(line.substr(from, 3)) == "END") return LineKind::NotAPipe;
    return LineKind::Pipe;
}

bool hasErrorMarker(std::string_view line) { return markerEnd(line) != 0; }

std::string withErrorMarker(std::string_view line) {
    return std::string(ErrorMarker) + std::string(line.substr(markerEnd(line)));
}

LineTokens::LineTokens(std::string_view line) : line_(line), pos_(markerEnd(line)) {}

std::string LineTokens::next() {
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    std::size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
    // A token followed by trailing blanks leaves ended false; taken_ counts empty tokens too.
    if (pos_ >= line_.size()) ended_ = true;
    ++taken_;
    return std::string(line_.substr(start, pos_ - start));
}

bool LineTokens::exhausted() const {
    for (std::size_t i = pos_; i < line_.size(); ++i)
        if (line_[i] != ' ') return false;
    return true;
}

void LineTokens::placeOn(std::size_t index) {
    // An index at or past the last character puts the position at the end, so next() then returns
    // an empty token.
    pos_ = index + 1 < line_.size() ? index + 1 : line_.size();
}

DirectionField readDirectionField(std::string_view token) {
    const std::string t = upperAscii(token);
    DirectionField f;
    auto set = [&](double d) { f.recognised = true; f.direction = d; };
    // Each test runs, and a later match overwrites an earlier one: "NW" first sets 0 through "N",
    // then 315; "SW" sets 180, then 225.
    if (startsWith(t, "N") || startsWith(t, "NORTH")) set(0);
    if (startsWith(t, "S") || startsWith(t, "SOUTH")) set(180);
    if (startsWith(t, "NE")) set(45);
    if (startsWith(t, "E") || startsWith(t, "EAST")) set(90);
    if (startsWith(t, "SE")) set(135);
    if (startsWith(t, "SW")) set(225);
    if (startsWith(t, "W") || startsWith(t, "WEST")) set(270);
    if (startsWith(t, "NW")) set(315);
    if (startsWith(t, "U") || startsWith(t, "UP")) set(999);
    // "D" must stand alone, so "DX" is unrecognised, while "DOWN@10" gives -999 with slope 10.
    if (t == "D" || startsWith(t, "DOWN")) set(-999);
    // A number beyond any number is outside every range: 0, as the reader names it.
    if (startsWith(t, "*")) {
        const double a = keptFieldVal(std::string_view(t).substr(1), FieldKind::Single).value;
        set(a < 0 || a > 360 ? 0 : a);
    }
    // The search starts at 1, so a leading '@' is never taken as a slope mark.
    std::size_t at = t.find('@', 1);
    if (at != std::string::npos) {
        const double sl = keptFieldVal(std::string_view(t).substr(at + 1), FieldKind::Single).value;
        // A slope outside -90..90 is kept as 0: "@95" gives 0.
        f.slope = sl < -90 || sl > 90 ? 0 : sl;
    }
    return f;
}

bool isKeywordToken(std::string_view token) {
    static constexpr std::string_view keywords[] = {"OP", "PD", "AL", "AE", "AT", "VJ", "HY", "DD", "AB"};
    // Only the first two letters are compared, in any letter case: "opx" counts as a keyword.
    const std::string t = upperAscii(token.substr(0, 2));
    for (std::string_view k : keywords)
        if (t == k) return true;
    return false;
}

bool nodeNumberText(std::string_view text) {
    // Digits alone pass; "40000" then fails the 16-bit test.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    return !keptFieldVal(text, FieldKind::Whole).outside;
}

bool directionNumberTaken(std::string_view text) {
    return plainNumberText(text) && !keptFieldVal(text, FieldKind::Single).beyond;
}

bool directionTaken(std::string_view token) {
    if (!readDirectionField(token).recognised) return false;
    const std::size_t at = token.find('@', 1);
    // For a "*" code the angle text, up to '@', must be a number too: "*x" is recognised but not
    // taken.
    if (!token.empty() && token[0] == '*' &&
        !directionNumberTaken(token.substr(1, at == std::string_view::npos ? std::string_view::npos : at - 1)))
        return false;
    return at == std::string_view::npos || directionNumberTaken(token.substr(at + 1));
}

bool pipeNumberTaken(std::string_view text, FieldKind kind) {
    if (text.empty() || isKeywordToken(text) || !plainNumberText(text)) return false;
    const KeptNumber k = keptFieldVal(text, kind);
    // A negative size or length is not taken, though it is read.
    return !k.beyond && !k.outside && k.value >= 0;
}

int pipeFieldsTaken(std::string_view line) {
    LineTokens tokens(line);
    std::string field[5];
    for (std::string& f : field)
        if (!tokens.exhausted()) f = tokens.next();
    return int(nodeNumberText(field[0])) + int(nodeNumberText(field[1])) +
           int(pipeNumberTaken(field[2], FieldKind::Whole)) + int(pipeNumberTaken(field[3], FieldKind::Single)) +
           int(directionTaken(field[4]));
}

bool readsAsPipeLine(std::string_view line) {
    return pipeLineKind(line) == LineKind::Pipe && pipeFieldsTaken(line) == 5;
}

} // namespace qor
