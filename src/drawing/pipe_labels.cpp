/*
 * Builds the text written beside a pipe for each Display item, the second text beside pipe 1's
 * start, and the angle and strokes of the arrow at the middle of a drawn pipe. pipeLabel reads the
 * pipe's row in the network tables, and the head row that the pipe points to, then formats one
 * value. Result items stay empty until CalcState is 3. An arrow takes three calls in order:
 * arrowAngle gives whole degrees or refuses a short pipe, arrowCorners turns four fixed offsets by
 * that angle around the midpoint, and arrowStrokes picks two of those corners by the sign of the
 * flow.
 */
#include "drawing/pipe_labels.h"

#include <cmath>

#include "platform/errors.h"
#include "core/format.h"
#include "platform/numbers.h"

namespace qor {

namespace {
// Rounds with roundHalfEven, then prints the result as a whole number through the long long
// overload.
std::string wholeText(double v) { return numText(static_cast<long long>(roundHalfEven(v))); }

// Accepts rows 0..50 of the 51-row table and returns column 1. A row outside that range throws
// SubscriptOutOfRange instead of reading past the array.
const std::string& tableName(const std::array<std::array<std::string, 2>, 51>& table, int row) {
    if (row < 0 || row > 50) throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
    return table[std::size_t(row)][1];
}
// The same check for the 31-row fittings table, rows 0..30.
const std::string& fittingName(const std::array<std::array<std::string, 2>, 31>& table, int row) {
    if (row < 0 || row > 30) throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
    return table[std::size_t(row)][1];
}

// These items are results of a calculation, so pipeLabel leaves them blank until CalcState says a
// calculation has finished.
bool resultItem(int item) {
    return item == label::EquivLengths || item == label::FlowRate || item == label::Pressures ||
           item == label::Velocities || item == label::PressureDrops;
}
} // namespace

PipeLabel pipeLabel(const Session& s, int p, int item) {
    const NetworkTables& n = s.net;
    PipeLabel l;
    // CalcState 3 decides two things: whether result items show at all, and where the head density
    // comes from.
    const bool calculated = s.IntVars[iv::CalcState] == 3;
    if (resultItem(item) && !calculated) return l;
    // The head row at the pipe's end. It is 0 or less when there is no head, and the three head
    // cases then give no text.
    const int h = n.PipeInts(p, pi::HeadRow);
    switch (item) {
    case label::NodeNumbers:
        l.text = numText(static_cast<long long>(n.PipeInts(p, pi::EndNode)));
        // Drawn at the end node. oncePerNode keeps a node shared by several pipes down to one
        // number.
        l.atEnd = l.oncePerNode = true;
        break;
    case label::PipeSize:
        l.text = numText(static_cast<long long>(n.PipeInts(p, pi::NominalSize)));
        break;
    case label::PipeLength:
        l.text = fmtNum(n.PipeFloats(p, pf::HorizontalLength), 9, 3);
        break;
    case label::Direction: {
        const double d = n.PipeFloats(p, pf::Direction);
        // A direction whose magnitude is above 360 gets no text.
        if (std::fabs(d) <= 360) l.text = fmtNum(d, 8, 1);
        break;
    }
    case label::Slope:
        l.text = fmtNum(n.PipeFloats(p, pf::Slope), 8, 1);
        break;
    case label::PipeTypes:
        l.text = tableName(s.pipeData.PipeTypeNames, n.PipeInts(p, pi::PipeType));
        break;
    case label::Fittings: {
        const int elbows = n.PipeInts(p, pi::GeometryElbows);
        const int tees = n.PipeInts(p, pi::GeometryTees);
        const int valve = n.PipeInts(p, pi::ValveType);
        // Elbows come first and tees second, with no separator, and then a blank and the valve's
        // name. Each count is written as numText writes it.
        if (elbows > 0) l.text += numText(static_cast<long long>(elbows)) + "E";
        if (tees > 0) l.text += numText(static_cast<long long>(tees)) + "T";
        if (valve > 0) l.text += " " + fittingName(s.pipeData.FittingNames, valve);
        break;
    }
    case label::EquivLengths:
        l.text = fmtNum(n.PipeFloats(p, pf::TotalLength), 9, 3);
        break;
    case label::Heights:
        l.text = fmtNum(n.PipeFloats(p, pf::EndNodeZ), 9, 3);
        l.atEnd = l.oncePerNode = true;
        break;
    case label::HeadCodes:
        if (h > 0) l.text = wholeText(n.HeadFloats(h, hf::HeadCodeRow));
        l.atEnd = true;
        break;
    case label::HeadAreas:
        if (h > 0) l.text = fmtNum(n.HeadFloats(h, hf::HeadArea), 9, 3);
        l.atEnd = true;
        break;
    case label::FlowRate:
        // Shown as a magnitude, because the sign of the flow is shown by the arrow that
        // arrowStrokes picks.
        l.text = fmtNum(std::fabs(n.PipeFloats(p, pf::PipeFlow)), 9, 1);
        break;
    case label::Pressures:
        l.text = fmtNum(n.PipeFloats(p, pf::EndPressure), 9, 3);
        l.atEnd = l.oncePerNode = true;
        break;
    case label::Velocities:
        l.text = fmtNum(n.PipeFloats(p, pf::Velocity), 8, 2);
        break;
    case label::PressureDrops: {
        const double drop = n.PipeFloats(p, pf::FrictionDrop);
        // A drop shows only when it is positive and the total length rounds to a non-zero whole. A
        // total length of 0.4 rounds to 0, so that pipe gets no drop.
        if (drop > 0 && roundHalfEven(n.PipeFloats(p, pf::TotalLength)) != 0) l.text = fmtNum(std::fabs(drop), 9, 3);
        break;
    }
    case label::HeadDensities:
        l.atEnd = true;
        if (h > 0) {
            // After a calculation the actual density is flow divided by area, so 60 over 5 gives
            // 12.00. Before one, the required density stored for the head is shown.
            const double area = n.HeadFloats(h, hf::HeadArea);
            // A head of 0.1 m2 or less has no density of its own to show.
            if (area > 0.1)
                l.text = fmtNum(calculated ? n.HeadFloats(h, hf::HeadFlow) / area : n.HeadFloats(h, hf::HeadDensity), 9,
                                2);
        }
        break;
    case label::ActualLength:
        // Narrowed to float, so numTextSingle prints the length at single precision.
        l.text = numTextSingle(float(n.PipeFloats(p, pf::PipeLength)));
        break;
    default:
        break;
    }
    return l;
}

// The height comes from row 0's EndNodeZ, and the pressure from pipe 1's StartPressure.
std::string sourceLabel(const Session& s, int item) {
    const NetworkTables& n = s.net;
    switch (item) {
    case label::NodeNumbers:
        return numText(static_cast<long long>(n.PipeInts(1, pi::StartNode)));
    case label::Heights:
        return fmtNum(n.PipeFloats(0, pf::EndNodeZ), 9, 3);
    case label::Pressures:
        return fmtNum(n.PipeFloats(1, pf::StartPressure), 9, 3);
    default:
        return {};
    }
}

// atan(dx/dy) measures the angle from the +y axis. The quadrant is then fixed by the signs: dx=10,
// dy=-10 gives -45+180=135, and dx=-10, dy=10 gives -45+360=315.
bool arrowAngle(ScreenPoint a, ScreenPoint b, int& degrees) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dy) > 0.2) {
        long long d = roundHalfEven(std::atan(dx / dy) / DegreesToRadians);
        if (dy < 0) d += 180;
        if (dy > 0 && dx < 0) d += 360;
        if (d > 360) d -= 360;
        degrees = int(d);
        return true;
    }
    // Both offsets are within 0.2 units, so there is no arrow and degrees is left untouched. A
    // near-horizontal pipe gets 90 or 270.
    if (std::fabs(dx) <= 0.2) return false;
    degrees = b.x > a.x ? 90 : 270;
    return true;
}

// Element 0 stays zero. Corners 1..4 lie 6 units from the midpoint at degrees+45, +135, +225 and
// +315, so at 0 degrees corner 1 is about (+4.24, +4.24) from the midpoint.
std::array<ScreenPoint, 5> arrowCorners(ScreenPoint a, ScreenPoint b, int degrees) {
    const ScreenPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    std::array<ScreenPoint, 5> c{};
    const int turns[] = {45, 135, 225, 315};
    for (int k = 1; k <= 4; ++k) {
        const double t = (turns[k - 1] + degrees) * DegreesToRadians;
        c[std::size_t(k)] = {mid.x + 6 * std::sin(t), mid.y + 6 * std::cos(t)};
    }
    return c;
}

// Corners 3 and 2 lie behind the midpoint along the pipe's direction, so the tip points to the
// end. Corners 4 and 1 lie ahead of it, so a flow of zero or below points the tip back to the
// start.
ArrowStrokes arrowStrokes(ScreenPoint a, ScreenPoint b, const std::array<ScreenPoint, 5>& c, double flow) {
    const ScreenPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (flow > 0) return {c[3], mid, c[2]};
    return {c[4], mid, c[1]};
}

} // namespace qor
