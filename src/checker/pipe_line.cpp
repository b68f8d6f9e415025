// Stored pipe line: reading its tokens, direction codes and keyword fields,
// and composing it again from the tables in fixed-width fields.
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "platform/errors.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "projectfiles/project_file.h"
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

void addLineField(std::string& out, double value, int width, int decimals) {
    std::string f = fmtNumKept(value, width, decimals);
    if (!out.empty() && (f.empty() || f.front() != ' ')) out += ' ';
    out += f;
}

double fieldVal(std::string_view text, bool& beyond) {
    try {
        return Val(text);
    } catch (const QorError& e) {
        if (e.number() != err::Overflow) throw;
        beyond = true;
        return 0;
    }
}

bool plainNumberText(std::string_view text) {
    // The blanks Val passes over (a tab among them) change no value.
    const std::size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return false;
    const std::string_view t = text.substr(a, text.find_last_not_of(" \t\r\n") - a + 1);
    double v = 0;
    return readPlainNumber(t, v) == t.size() && isWholeNumber(t);
}

bool outsideWhole(double value) {
    const double r = std::nearbyint(value);
    return !(r >= -32768 && r <= 32767);
}

KeptNumber keptFieldVal(std::string_view text, FieldKind kind) {
    KeptNumber k;
    k.value = fieldVal(text, k.beyond);
    if (kind == FieldKind::Single && std::fabs(k.value) > FLT_MAX) k.beyond = true;
    if (kind == FieldKind::Whole && outsideWhole(k.value)) k.outside = true;
    if (k.beyond || k.outside) k.value = 0;
    return k;
}

double headerNumber(std::string_view text) {
    bool beyond = false;
    return fieldVal(text, beyond);
}

int16_t headerWholeNumber(std::string_view text) { return toInt16(keptFieldVal(text, FieldKind::Whole).value); }

double headerSingleNumber(std::string_view text) {
    const double v = keptFieldVal(text, FieldKind::Single).value;
    return float(v) == 0 ? 0.0 : v;
}

double designAreaNumber(std::string_view text) {
    const double v = headerSingleNumber(text);
    return v > LargestDesignArea ? 0.0 : v;
}

double headCodeColumnNumber(std::string_view text, bool& beyond) {
    const KeptNumber k = keptFieldVal(text, FieldKind::Single);
    beyond = beyond || k.beyond;
    return k.value;
}

LineKind pipeLineKind(std::string_view line) {
    if (line.size() <= 2 || line.find_first_not_of(' ') == std::string_view::npos) return LineKind::Short;
    if (startsWith(line, "Z!Z!")) return LineKind::Deleted;
    if (line.front() == '\'') return LineKind::Comment;
    if (endsProjectLines(std::string(line))) return LineKind::End;
    const std::size_t from = line.find_first_not_of(' ', markerEnd(line));
    if (from != std::string_view::npos && upperAscii(line.substr(from, 3)) == "END") return LineKind::NotAPipe;
    return LineKind::Pipe;
}

bool isPipeLineRemains(std::string_view line) {
    if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '\'') return false;
    const LineKind kind = pipeLineKind(line);
    if (kind != LineKind::Pipe && kind != LineKind::Short) return false;
    LineTokens tokens(line);
    for (int field = 1; field <= 5; ++field) {
        if (tokens.exhausted()) return true;
        tokens.next();
    }
    return false;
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
    pos_ = index + 1 < line_.size() ? index + 1 : line_.size();
}

DirectionField readDirectionField(std::string_view token) {
    const std::string t = upperAscii(token);
    DirectionField f;
    auto set = [&](double d) { f.recognised = true; f.direction = d; };
    if (startsWith(t, "N") || startsWith(t, "NORTH")) set(0);
    if (startsWith(t, "S") || startsWith(t, "SOUTH")) set(180);
    if (startsWith(t, "NE")) set(45);
    if (startsWith(t, "E") || startsWith(t, "EAST")) set(90);
    if (startsWith(t, "SE")) set(135);
    if (startsWith(t, "SW")) set(225);
    if (startsWith(t, "W") || startsWith(t, "WEST")) set(270);
    if (startsWith(t, "NW")) set(315);
    if (startsWith(t, "U") || startsWith(t, "UP")) set(999);
    if (t == "D" || startsWith(t, "DOWN")) set(-999);
    // A number beyond any number is outside every range: 0, as the reader names it.
    if (startsWith(t, "*")) {
        const double a = keptFieldVal(std::string_view(t).substr(1), FieldKind::Single).value;
        set(a < 0 || a > 360 ? 0 : a);
    }
    std::size_t at = t.find('@', 1);
    if (at != std::string::npos) {
        const double sl = keptFieldVal(std::string_view(t).substr(at + 1), FieldKind::Single).value;
        f.slope = sl < -90 || sl > 90 ? 0 : sl;
    }
    return f;
}

bool keywordValue(std::string_view upperLine, std::string_view keyword, KeptNumber& value) {
    std::size_t at = upperLine.find(keyword);
    if (at == std::string_view::npos) return false;
    value = keptFieldVal(upperLine.substr(at + keyword.size()), FieldKind::Single);
    return true;
}

std::string strayText(std::string_view line, int positional) {
    LineTokens t(line);
    bool inKeyword = false;
    for (int k = 0;; ++k) {
        if (t.exhausted()) return {};
        const std::string token = t.next();
        if (isKeywordToken(token)) {
            inKeyword = true;
            continue;
        }
        if (!inKeyword && k < positional) continue;
        // Blanks inside a keyword's number are skipped ("AE 2 3" is 23).
        if (inKeyword && std::string_view("0123456789+-.&").find(token.front()) != std::string_view::npos) continue;
        std::string rest(line.substr(t.position() - token.size()));
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        return rest;
    }
}

bool isKeywordToken(std::string_view token) {
    static constexpr std::string_view keywords[] = {"OP", "PD", "AL", "AE", "AT", "VJ", "HY", "DD", "AB"};
    const std::string t = upperAscii(token.substr(0, 2));
    for (std::string_view k : keywords)
        if (t == k) return true;
    return false;
}

std::string directionText(double direction, double slope) {
    const long long d = roundHalfEven(direction);
    std::string text;
    switch (d) {
    case 0: case 360: text = "N"; break;
    case 45: text = "NE"; break;
    case 90: text = "E"; break;
    case 135: text = "SE"; break;
    case 180: text = "S"; break;
    case 225: text = "SW"; break;
    case 270: text = "W"; break;
    case 315: text = "NW"; break;
    case 999: text = "U"; break;
    // The reader takes "D" only standing alone: a slope needs the long word.
    case -999: text = slope != 0 ? "DOWN" : "D"; break;
    default: text = "*" + LTrim(fmtNum(direction, 6, 1)); break;
    }
    if (slope != 0) text += "@" + LTrim(fmtNum(slope, 6, 2));
    return text;
}

namespace {

// The shortest text of the number that reads back as the same single (and,
// should a single's shortest text not, as the same double).
std::string shortestNumber(double value) {
    char digits[64];
    auto end = std::to_chars(digits, digits + sizeof digits, float(value), std::chars_format::fixed).ptr;
    std::string text(digits, end);
    if (float(Val(text)) == float(value)) return text;
    end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
    return std::string(digits, end);
}

// True when the text reads back as the same single direction and slope.
bool readsBackExactly(std::string_view text, double direction, double slope) {
    const DirectionField f = readDirectionField(text);
    return f.recognised && float(f.direction) == float(direction) && float(f.slope) == float(slope);
}

// True when a level pipe given the text ends within KeptPlaceTolerance of
// where its direction puts it.
bool keepsLevelPlace(std::string_view text, double direction, double length) {
    const DirectionField f = readDirectionField(text);
    if (!f.recognised || f.slope != 0 || std::fabs(f.direction) > 360) return false;
    const double run = std::max(std::fabs(length), 0.01);
    const double dx = run * (std::sin(f.direction * CheckDegToRad) - std::sin(direction * CheckDegToRad));
    const double dy = run * (std::cos(f.direction * CheckDegToRad) - std::cos(direction * CheckDegToRad));
    return std::hypot(dx, dy) <= KeptPlaceTolerance;
}

// The direction field of the pipe's line as it stands, when it is one a
// composed line can hold: printable, without a blank.
std::string directionAsWritten(const Session& s, int pipe) {
    const int row = s.net.PipeInts(pipe, pi::ProjectLineNo);
    if (row < hl::FirstPipeLine || row >= int(s.ProjectLines.size())) return {};
    const std::string& line = s.ProjectLines[std::size_t(row)];
    if (pipeLineKind(line) != LineKind::Pipe) return {};
    LineTokens tokens(line);
    for (int i = 0; i < 4; ++i) tokens.next();
    const std::string token = tokens.next();
    for (const char c : token)
        if (c <= ' ' || c > '~') return {};
    return upperAscii(token);
}

} // namespace

std::string exactDirectionText(double direction, double slope) {
    const std::string composed = directionText(direction, slope);
    if (readsBackExactly(composed, direction, slope)) return composed;
    std::string text = direction == dir::Up     ? std::string("U")
                       : direction == dir::Down ? std::string(slope != 0 ? "DOWN" : "D")
                                                : "*" + shortestNumber(direction);
    if (slope != 0) text += "@" + shortestNumber(slope);
    return text;
}

namespace {

using Offset = std::array<double, 3>;

// Where a pipe of `length` going `direction` at `slope` ends from its start,
// as the check places a pipe that closes no loop.
Offset alongWay(double direction, double slope, double length) {
    const PipeRun r = storedRun(length, slope);
    return {r.run * std::sin(direction * CheckDegToRad), r.run * std::cos(direction * CheckDegToRad), r.rise};
}

// The number with `decimals` decimals at most, its trailing zeros dropped.
std::string decimalText(double value, int decimals) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    std::string text(digits, end);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

} // namespace

std::string closingWayText(const ClosingWay& way, double length, std::string_view written) {
    if (std::fabs(way.direction) > 360) return directionText(way.direction, 0);
    const Offset lie = alongWay(way.direction, way.slope, length);
    auto keepsPlace = [&](std::string_view text) {
        const DirectionField f = readDirectionField(text);
        if (text.empty() || !f.recognised || std::fabs(f.direction) > 360) return false;
        const Offset at = alongWay(f.direction, f.slope, length);
        return std::hypot(at[0] - lie[0], at[1] - lie[1], at[2] - lie[2]) <= ClosingPlaceTolerance;
    };
    if (keepsPlace(written)) return std::string(written);
    if (std::string composed = directionText(way.direction, way.slope); keepsPlace(composed)) return composed;
    std::string text;
    for (int decimals = 1; decimals <= 12; ++decimals) {
        text = "*" + decimalText(way.direction, decimals);
        if (way.slope != 0) text += "@" + decimalText(way.slope, decimals);
        if (keepsPlace(text)) break;
    }
    return text;
}

std::string closingDirectionText(const Session& s, int pipe) {
    const NetworkTables& n = s.net;
    const double direction = n.PipeFloats(pipe, pf::Direction), slope = n.PipeFloats(pipe, pf::Slope);
    const ClosingWays ways = closingWayOfPipe(n, pipe);
    // The check gives the pipe the way it derives (to a hair once the
    // network is shifted); a way given it since was given as asked.
    if (directionsApart(direction, ways.derived.direction) > 1e-6 || std::fabs(slope - ways.derived.slope) > 1e-6)
        return exactDirectionText(direction, slope);
    return closingWayText(ways.lying, n.PipeFloats(pipe, pf::HorizontalLength), directionAsWritten(s, pipe));
}

std::string composedDirectionText(const Session& s, int pipe) {
    const NetworkTables& n = s.net;
    if (n.PipeInts(pipe, pi::LoopPartner) != 0) return closingDirectionText(s, pipe);
    const double direction = n.PipeFloats(pipe, pf::Direction), slope = n.PipeFloats(pipe, pf::Slope);
    const std::string composed = directionText(direction, slope);
    if (readsBackExactly(composed, direction, slope)) return composed;
    // A level pipe's way rules nothing but its end's place; a slope's enters
    // the slope rules, which the pipes beside it read.
    if (slope == 0 && keepsLevelPlace(composed, direction, n.PipeFloats(pipe, pf::HorizontalLength)))
        return composed;
    if (std::string written = directionAsWritten(s, pipe); readsBackExactly(written, direction, slope))
        return written;
    return exactDirectionText(direction, slope);
}

std::string composePipeLine(const Session& s, int pipe) {
    const NetworkTables& n = s.net;
    if (n.PipeInts(pipe, pi::PipeMark) == mark::Deleted) return "Z!Z!";

    std::string out;
    addLineField(out, n.PipeInts(pipe, pi::StartNode), 4, 0);
    addLineField(out, n.PipeInts(pipe, pi::EndNode), 5, 0);
    addLineField(out, n.PipeInts(pipe, pi::NominalSize), 4, 0);
    addLineField(out, n.PipeFloats(pipe, pf::HorizontalLength), 8, 3);
    std::string dir = composedDirectionText(s, pipe);
    if (dir.size() < 10) dir.resize(10, ' ');
    out += ' ';
    out += dir;
    addLineField(out, n.PipeInts(pipe, pi::PipeType), 3, 0);
    addLineField(out, n.PipeInts(pipe, pi::ValveType), 3, 0);

    const int h = n.PipeInts(pipe, pi::HeadRow);
    if (h > 0) {
        const long long code = roundHalfEven(n.HeadFloats(h, hf::HeadCodeRow));
        const bool left = !s.sd[sdv::ComposeOnlyTag].empty() && n.HeadSelected[h] == 0;
        if (code > 0 && !left) {
            addLineField(out, double(code), 4, 0);
            addLineField(out, n.HeadFloats(h, hf::HeadArea), 7, 3);
            const double density = n.HeadFloats(h, hf::HeadDensity);
            if (density > 0.1 && std::fabs(density - designDensityNumber(s.ProjectLines[hl::DesignDensity])) > 0.1) {
                out += " DD";
                out += fmtNumKept(density, 7, 2);
            }
        }
    }
    auto keyword = [&](const char* kw, double v, int width, int decimals) {
        out += kw;
        out += fmtNumKept(v, width, decimals);
    };
    if (int v = n.PipeInts(pipe, pi::AddedElbows); v != 0) keyword(" AE", v, 3, 0);
    if (int v = n.PipeInts(pipe, pi::AddedTees); v != 0) keyword(" AT", v, 3, 0);
    if (double v = n.PipeFloats(pipe, pf::HydrantFlow); hydrantFlowKept(v)) keyword(" HY", v, 6, 0);
    if (double v = n.PipeFloats(pipe, pf::OrificeK); v > 1.0) keyword(" OP", v, 6, 0);
    if (double v = n.PipeFloats(pipe, pf::ExtraDrop); v > 0.1) keyword(" PD", v, 6, 3);
    if (double v = n.PipeFloats(pipe, pf::AddedLength); v != 0) keyword(" AL", v, 6, 1);
    if (int v = n.PipeInts(pipe, pi::VjCouplings); v > 0) keyword(" VJ", v, 3, 0);
    if (double flow = n.PipeFloats(pipe, pf::AbFlow); flow > 1.0) {
        // The three device values are read as blank-separated tokens.
        out += " AB";
        addLineField(out, flow, 6, 0);
        addLineField(out, n.PipeFloats(pipe, pf::AbPressure), 7, 3);
        addLineField(out, n.PipeFloats(pipe, pf::AbArea), 7, 1);
    }
    return out;
}

bool hydrantFlowKept(double flow) { return std::fabs(flow) > 1.0; }

void makePipeLine(Session& s, int pipe) {
    std::string line = composePipeLine(s, pipe);
    if (s.sd[sdv::ComposeOnlyTag].empty()) {
        const int row = s.net.PipeInts(pipe, pi::ProjectLineNo);
        if (row < 0 || row >= int(s.ProjectLines.size())) tableIndexError();
        // A pipe of the tables alone (row 0, the unused slot) has no line.
        if (row != 0) s.ProjectLines.setLine(row, std::move(line));
    } else {
        s.sd[sdv::ComposedPipeLine] = std::move(line);
    }
}

} // namespace qor
