// Stored pipe line: reading its tokens, direction codes and keyword fields,
// and composing it again from the tables in fixed-width fields.
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/errors.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"

namespace qor {

void addLineField(std::string& out, double value, int width, int decimals) {
    std::string f = fmtNumKept(value, width, decimals);
    if (!out.empty() && (f.empty() || f.front() != ' ')) out += ' ';
    out += f;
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

namespace {

// The texts a closing pipe's way may be written in, in the order they are
// taken: as written, the compass code or angle of directionText, then the
// way between its nodes with fewer decimals first.
std::vector<std::string> closingCandidates(const ClosingWay& lying, std::string_view written) {
    std::vector<std::string> out;
    if (!written.empty()) out.emplace_back(written);
    out.push_back(directionText(lying.direction, lying.slope));
    for (int decimals = 1; decimals <= 12; ++decimals) {
        std::string text = "*" + decimalText(lying.direction, decimals);
        if (lying.slope != 0) text += "@" + decimalText(lying.slope, decimals);
        out.push_back(std::move(text));
    }
    return out;
}

// True when a pipe of `length` given the text ends within
// ClosingPlaceTolerance of the place `lie` (dx, dy, dz from its start).
bool keepsClosingPlace(std::string_view text, double length, const Offset& lie) {
    const DirectionField f = readDirectionField(text);
    if (text.empty() || !f.recognised || std::fabs(f.direction) > 360) return false;
    const Offset at = alongWay(f.direction, f.slope, length);
    return std::hypot(at[0] - lie[0], at[1] - lie[1], at[2] - lie[2]) <= ClosingPlaceTolerance;
}

// The way from a pipe's start to a point (dx, dy, dz) off the vertical,
// for a pipe of `length`: a steep one's length is its rise, its slope
// giving the run; another's its run, its slope giving the rise. With the
// length the nearest a line holds, the point it reaches is the nearest it
// can.
ClosingWay wayAtLength(double dx, double dy, double dz, double length) {
    double direction = std::atan2(dx, dy) / CheckDegToRad;
    if (direction < 0) direction += 360;
    if (direction >= 360) direction = 0;
    const double apart = std::hypot(dx, dy);
    double slope = 0;
    if (std::fabs(dz) > apart) {
        slope = 90 - std::atan(apart / length) / CheckDegToRad;
        if (dz < 0) slope = -slope;
    } else {
        slope = std::atan(dz / length) / CheckDegToRad;
    }
    return {direction, length, slope};
}

} // namespace

bool closingTextReadsBack(std::string_view text, double length, double dx, double dy, double dz) {
    const DirectionField f = readDirectionField(text);
    if (text.empty() || !f.recognised) return false;
    const double run = storedRun(length, f.slope).run;
    // The check reads the places again after shifting the network: a way
    // that fits only to the last bit of them (nodes 0.02 m apart to a hair)
    // may not fit then.
    constexpr double hair = 1e-9;
    for (const double ex : {0.0, -hair, hair})
        for (const double ey : {0.0, -hair, hair})
            if (!readClosing(dx + ex, dy + ey, dz, f.direction, f.slope, run).fits) return false;
    return true;
}

std::string closingWayText(double dx, double dy, double dz, double length, std::string_view written) {
    const ClosingWays ways = closingWays(dx, dy, dz, 0);
    auto readsBack = [&](std::string_view text) { return closingTextReadsBack(text, length, dx, dy, dz); };
    if (std::fabs(ways.lying.direction) > 360) {
        if (readsBack(written)) return std::string(written);
        return directionText(ways.lying.direction, 0);
    }
    const Offset lie = alongWay(ways.lying.direction, ways.lying.slope, length);
    const std::vector<std::string> candidates = closingCandidates(ways.lying, written);
    for (const std::string& text : candidates)
        if (readsBack(text) && keepsClosingPlace(text, length, lie)) return text;
    // Nodes within 0.02 m of east or west of each other in plan are read as
    // due east or west, and no way within the check's degree of that keeps
    // the place: the loop stays closed, written as typed where that fits,
    // else the way the check gives it.
    if (readsBack(written)) return std::string(written);
    return exactDirectionText(ways.derived.direction, ways.derived.slope);
}

std::string placingWayText(double dx, double dy, double dz, double length, std::string_view written) {
    ClosingWay lying = closingWays(dx, dy, dz, 0).lying;
    if (std::fabs(lying.direction) > 360) {
        // Read upright while it closed the loop, it now places its end node
        // itself: upright only where that node lies above or below its start.
        const double apart = std::hypot(dx, dy);
        if (apart <= ClosingPlaceTolerance) return directionText(lying.direction, 0);
        lying = wayAtLength(dx, dy, dz, length);
    }
    const Offset lie = alongWay(lying.direction, lying.slope, length);
    const std::vector<std::string> candidates = closingCandidates(lying, written);
    for (const std::string& text : candidates)
        if (keepsClosingPlace(text, length, lie)) return text;
    return candidates.back();
}

std::string closingDirectionText(const Session& s, int pipe) {
    const NetworkTables& n = s.net;
    const double direction = n.PipeFloats(pipe, pf::Direction), slope = n.PipeFloats(pipe, pf::Slope);
    const ClosingWays ways = closingWayOfPipe(n, pipe);
    // The check gives the pipe the way it derives (to a hair once the
    // network is shifted); a way given it since was given as asked.
    if (directionsApart(direction, ways.derived.direction) > 1e-6 || std::fabs(slope - ways.derived.slope) > 1e-6)
        return exactDirectionText(direction, slope);
    const Offset between = closingOffsetOfPipe(n, pipe);
    return closingWayText(between[0], between[1], between[2], n.PipeFloats(pipe, pf::HorizontalLength),
                          directionAsWritten(s, pipe));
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

namespace {

// Where the last check placed `node`, when a line read before line
// `afterLine` placed it (or it is the source).
std::optional<Offset> placedBefore(const Session& s, int node, int afterLine) {
    const NetworkTables& n = s.net;
    const int pipes = std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop);
    if (node < 1 || node > NodeNumberTop || pipes < 1) return std::nullopt;
    int row = -1;
    if (node == s.IntVars[iv::SourceNode]) row = 0;
    else if (const int r = n.NodeUse(node, nu::FirstEndPipe); r >= 1 && r <= pipes &&
                                                              n.PipeInts(r, pi::EndNode) == node &&
                                                              n.PipeInts(r, pi::PipeMark) != mark::Deleted &&
                                                              n.PipeInts(r, pi::ProjectLineNo) <= afterLine)
        row = r;
    if (row < 0) return std::nullopt;
    return Offset{n.PipeFloats(row, pf::EndNodeX), n.PipeFloats(row, pf::EndNodeY), n.PipeFloats(row, pf::EndNodeZ)};
}

// Where the fifth field stands: [from, to).
struct FieldPlace {
    std::size_t from = std::string_view::npos, to = 0;
};

FieldPlace directionPlace(std::string_view line) {
    LineTokens tokens(line);
    for (int i = 0; i < 4; ++i) tokens.next();
    if (tokens.ended() || tokens.exhausted()) return {};
    const std::size_t from = line.find_first_not_of(' ', tokens.position());
    tokens.next();
    return {from, tokens.position()};
}

} // namespace

std::string directionFieldOf(std::string_view line) {
    const FieldPlace at = directionPlace(line);
    if (at.from == std::string_view::npos) return {};
    return std::string(line.substr(at.from, at.to - at.from));
}

std::string withDirectionField(std::string_view line, std::string_view text) {
    const FieldPlace at = directionPlace(line);
    if (at.from == std::string_view::npos) return std::string(line);
    const std::size_t next = line.find_first_not_of(' ', at.to);
    std::string field(text);
    if (next == std::string_view::npos) return std::string(line.substr(0, at.from)) + field;
    // Keep the column of the field after it, and a blank before that field.
    if (field.size() + 1 < next - at.from) field.resize(next - at.from - 1, ' ');
    return std::string(line.substr(0, at.from)) + field + " " + std::string(line.substr(next));
}

ComposedPipeLine closedLine(const Session& s, const std::string& line, int afterLine) {
    if (pipeLineKind(line) != LineKind::Pipe || hasErrorMarker(line)) return ComposedPipeLine(line);
    LineTokens tokens(line);
    const KeptNumber start = keptFieldVal(tokens.next(), FieldKind::Whole);
    const KeptNumber end = keptFieldVal(tokens.next(), FieldKind::Whole);
    tokens.next();
    const KeptNumber length = keptFieldVal(tokens.next(), FieldKind::Single);
    const std::string written = directionFieldOf(line);
    if (start.beyond || start.outside || end.beyond || end.outside || length.beyond) return ComposedPipeLine(line);
    if (!(length.value >= 0.01 && length.value <= 999.9) || written.empty()) return ComposedPipeLine(line);
    const std::optional<Offset> from = placedBefore(s, int(start.value), afterLine);
    const std::optional<Offset> onto = placedBefore(s, int(end.value), afterLine);
    if (!from || !onto || int(start.value) == int(end.value)) return ComposedPipeLine(line);
    const double dx = (*onto)[0] - (*from)[0], dy = (*onto)[1] - (*from)[1], dz = (*onto)[2] - (*from)[2];
    // A way that does not close the loop is the user's to hear of ([Error 9]).
    if (!closingTextReadsBack(written, length.value, dx, dy, dz)) return ComposedPipeLine(line);
    const std::string text = closingWayText(dx, dy, dz, length.value, written);
    return ComposedPipeLine(text == written ? line : withDirectionField(line, text));
}

ComposedPipeLine storedPipeLine(const Session& s, int row) { return ComposedPipeLine(s.ProjectLines.at(std::size_t(row))); }

ComposedPipeLine ComposedPipeLine::withDirection(std::string_view way) const {
    return ComposedPipeLine(withDirectionField(text_, way));
}

void makePipeLine(Session& s, int pipe) {
    std::string line = composePipeLine(s, pipe);
    if (s.sd[sdv::ComposeOnlyTag].empty()) {
        const int row = s.net.PipeInts(pipe, pi::ProjectLineNo);
        if (row < 0 || row >= int(s.ProjectLines.size())) tableIndexError();
        // A pipe of the tables alone (row 0, the unused slot) has no line.
        if (row != 0) storePipeLine(s, row, ComposedPipeLine(std::move(line)));
    } else {
        s.sd[sdv::ComposedPipeLine] = std::move(line);
    }
}

} // namespace qor
