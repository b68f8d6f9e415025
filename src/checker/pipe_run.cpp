/*
 * Works out where each pipe line puts its end node under the slope rules and keeps those places
 * when the lines around a pipe change. storedRun splits a length into run and rise;
 * runPerRiseBefore and beforeRunPerRise give the factor by which a pipe's run borrows its
 * neighbour's rise; readRuns carries a PipeBefore down the lines, so each result depends on the
 * whole sequence. keepRunsAsRead compares the runs read before a change (runLinesAsRead, taken by
 * KeptRunsGuard before the change) with the lines now stored, and rewrites lengths or ways so the
 * nodes stay put. The closing-pipe part derives a loop's closing way from the offset between the
 * nodes it joins.
 */
#include "checker/pipe_run.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "checker/project_end.h"
#include "core/format.h"
#include "core/hosts.h"
#include "platform/numbers.h"

#include "core/header_lines.h"
#include "core/network_tables.h"
#include "core/session.h"
#include "platform/text.h"
#include "projectfiles/header_line.h"

namespace qor {

// A steep pipe's length is its rise: slope 60 and length 2 give run 2·tan 30° ≈ 1.155 and rise 2,
// while slope 30 gives run 2 and rise ≈ 1.155.
PipeRun storedRun(double length, double slope) {
    const double rad = CheckDegToRad;
    // The rise takes the sign of the slope; a slope of exactly 45 takes the level branch below.
    if (std::fabs(slope) > 45)
        return {length * std::tan((90 - std::fabs(slope)) * rad), length * (slope > 0 ? 1 : -1)};
    return {length, length * std::tan(slope * rad)};
}

// Returns the factor by which the rise of the pipe before adds to this one's run. It is 0 when the
// rules are off or neither case below holds, so slopedRunAfter then leaves storedRun's result
// unchanged.
double runPerRiseBefore(const PipeBefore& before, int start, double direction, double slope, bool noSlopeRules) {
    if (noSlopeRules) return 0;
    const double sum = std::fabs(slope) + std::fabs(before.slope);
    // The turn is floored to whole degrees, so 179.6 counts as 179 and is not a turn back.
    const double back = std::floor(directionTurn(direction, before.direction));
    // Turning back from a steep pipe that ends where this one starts.
    const bool turningBack = back == 180 && before.slope > 45 && before.endNode == start &&
                             sum > 89 && sum < 91;
    // Going on the same way, rising.
    const bool goingOn = back == 0 && slope > 0 && slope < 45 && std::floor(sum) == 90;
    return turningBack || goingOn ? std::tan(slope * CheckDegToRad) : 0;
}

SlopeTags slopeTags(const Session& s) {
    const std::string tags = upperAscii(s.ProjectLines[hl::InstallationNumbers]);
    // "-LC" anywhere on the line turns the slope rules off, and then "+WR" is ignored.
    const bool off = tags.find("-LC") != std::string::npos;
    return {off, !off && tags.find("+WR") != std::string::npos};
}

// The reverse rule: the next pipe's rise moves the run of `before`. It yields the factor only
// where "+WR" is set and the two slopes add to between 89 and 91 degrees; otherwise nullopt.
std::optional<double> beforeRunPerRise(const PipeBefore& before, double direction, double slope, SlopeTags tags) {
    if (tags.off || !tags.movesBefore) return std::nullopt;
    const double sum = std::fabs(slope) + std::fabs(before.slope);
    const double turn = std::floor(directionTurn(before.direction, direction));
    // Either a falling pipe followed on the same way by one steeper than 45 degrees up, or a turn
    // back into one steeper than 45 degrees down.
    const bool steep = (turn == 0 && std::floor(sum) == 90 && before.slope < 0 && slope > 45) ||
                       (turn == 180 && slope < -45);
    if (!steep || !(sum > 89 && sum < 91)) return std::nullopt;
    return std::tan(before.slope * CheckDegToRad);
}

// The run of a unit length: 1 up to 45 degrees, tan(90 − |slope|) beyond, so 60 degrees gives
// about 0.577.
double runPerLength(double slope) { return storedRun(1, slope).run; }

PipeRun slopedRunAfter(const PipeBefore& before, int start, double length, double direction, double slope,
                       bool noSlopeRules) {
    PipeRun r = storedRun(length, slope);
    if (const double k = runPerRiseBefore(before, start, direction, slope, noSlopeRules); k != 0) {
        // The rise is then recomputed from the lengthened run, so it no longer equals storedRun's
        // rise.
        r.run += before.rise * k;
        r.rise = r.run * std::tan(slope * CheckDegToRad);
    }
    return r;
}

PipeRun pipeRunAfter(const PipeBefore& before, int start, double length, double direction, double slope,
                     bool noSlopeRules) {
    PipeRun r = slopedRunAfter(before, start, length, direction, slope, noSlopeRules);
    // The upright direction codes replace the rise with the run, signed by the code.
    if (direction == dir::Up) r.rise = r.run;
    if (direction == dir::Down) r.rise = -r.run;
    return r;
}

namespace {

// Direction values beyond 360 are the up and down codes, not angles.
bool upright(double direction) { return std::fabs(direction) > 360; }

// A length as the stored line keeps it (three decimals), and as the check
// takes it.
double storedLength(double length) { return RoundTo(length, 3); }
// The check reads any length below 0.01 as 0.01 and any above 999.9 as 999.9.
double readLength(double length) { return std::clamp(length, 0.01, 999.9); }

// Where a pipe line's length stands.
std::pair<std::size_t, std::size_t> lengthSpan(const std::string& line) {
    // The length is the fourth token, after the start node, end node and one more field; the span
    // runs from its start to the start of the fifth.
    LineTokens tokens(line);
    for (int i = 0; i < 3; ++i) tokens.next();
    const std::size_t from = tokens.position();
    tokens.next();
    return {from, tokens.position()};
}

// The pipe before the next line, as that line reads it.
PipeBefore beforeNext(const RunLine& l, double rise) { return {l.direction, l.slope, rise, l.end}; }

// The rise the pipe is left with once read, an upright pipe's and a loop's
// closing pipe's as the check writes them.
double riseRead(const RunLine& l, const PipeBefore& before, SlopeTags tags) {
    // A closing pipe keeps the rise the check stored for it rather than one derived from its way.
    if (l.closesLoop) return l.closingRise;
    return pipeRunAfter(before, l.start, l.length, l.way.direction, l.way.slope, tags.off).rise;
}

// The line's run, `before` read just before it and `next` (if any) after.
double runBetween(const RunLine& l, const PipeBefore& before, const RunLine* next, SlopeTags tags) {
    double run = slopedRunAfter(before, l.start, l.length, l.way.direction, l.way.slope, tags.off).run;
    if (!next) return run;
    const PipeBefore self = beforeNext(l, riseRead(l, before, tags));
    // Where the next line moves this one under "+WR", its rise times the factor lengthens this
    // pipe's run.
    if (const std::optional<double> k = beforeRunPerRise(self, next->way.direction, next->way.slope, tags)) {
        const double nextRise =
            slopedRunAfter(self, next->start, next->length, next->way.direction, next->way.slope, tags.off).rise;
        run += nextRise * *k;
    }
    return run;
}

} // namespace

// The results depend on order: each pipe is read with the one before it (passed as `before`, empty
// for the first) and the one after it.
std::vector<PipeRun> readRuns(const std::vector<RunLine>& lines, SlopeTags tags) {
    std::vector<PipeRun> out;
    PipeBefore before;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RunLine& l = lines[i];
        const RunLine* next = i + 1 < lines.size() ? &lines[i + 1] : nullptr;
        const double rise = riseRead(l, before, tags);
        const double run = runBetween(l, before, next, tags);
        // Rule C gives the moved pipe the rise of its new run.
        const bool moved = next && beforeRunPerRise(beforeNext(l, rise), next->way.direction, next->way.slope, tags);
        // A moved pipe's rise is its new run times the tangent of its slope as the tables hold it,
        // not the rise riseRead gave.
        out.push_back({run, moved ? run * std::tan(l.slope * CheckDegToRad) : rise});
        before = beforeNext(l, rise);
    }
    return out;
}

std::vector<RunLine> runLinesAsRead(const Session& s) {
    const NetworkTables& n = s.net;
    std::vector<RunLine> out;
    // Pipe count and line numbers are clamped, so a bad table value reads an edge row rather than
    // one outside the tables.
    const int pipes = std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop);
    for (int p = 1; p <= pipes; ++p) {
        RunLine l;
        l.start = l.startNow = n.PipeInts(p, pi::StartNode);
        l.end = n.PipeInts(p, pi::EndNode);
        l.length = readLength(n.PipeFloats(p, pf::HorizontalLength));
        const int line = std::clamp(n.PipeInts(p, pi::ProjectLineNo), 0, MaxProjectLines);
        l.way = wayOfLine(s.ProjectLines[std::size_t(line)]);
        l.direction = n.PipeFloats(p, pf::Direction);
        l.slope = n.PipeFloats(p, pf::PipeFlow);
        l.closesLoop = n.PipeInts(p, pi::LoopPartner) != 0;
        l.closingRise = n.PipeFloats(p, pf::StaticHead);
        if (l.closesLoop) l.closingOffset = closingOffsetOfPipe(n, p);
        out.push_back(l);
    }
    return out;
}

// The fifth token is the direction field, read as the reader reads it.
DirectionField wayOfLine(const std::string& line) {
    LineTokens tokens(line);
    for (int i = 0; i < 4; ++i) tokens.next();
    return readDirectionField(tokens.next());
}

// Only the length token is replaced; text before and after it is kept as it stands.
std::string withLengthField(const std::string& line, double length) {
    const auto [from, to] = lengthSpan(line);
    std::string out = line.substr(0, from);
    addLineField(out, length, 8, 3);
    return out + line.substr(to);
}

ComposedPipeLine ComposedPipeLine::withLength(double length) const {
    return ComposedPipeLine(withLengthField(text_, length));
}

// The longer of plan distance and height difference, rounded to millimetres, is below the shortest
// length readLength allows.
bool nearerThanAnyLine(double dx, double dy, double dz) {
    return storedLength(std::max(std::hypot(dx, dy), std::fabs(dz))) < 0.01;
}

// Returns the pipe that cannot be kept, with nothing stored. Rewrites are collected and stored
// only at the end, so an early return leaves the lines as they were.
std::optional<UnkeptPipe> keepRunsAsRead(Session& s, const std::vector<RunLine>& was) {
    const SlopeTags tags = slopeTags(s);
    const std::vector<PipeRun> wanted = readRuns(was, tags);
    std::map<std::pair<int, int>, std::size_t> found;
    // Old pipes are matched to lines by start and end node. With duplicate node pairs, emplace
    // keeps the first.
    for (std::size_t i = 0; i < was.size(); ++i) found.emplace(std::make_pair(was[i].startNow, was[i].end), i);

    // The pipe lines as they stand now, each with the pipe it was (if any).
    struct Now {
        RunLine line;
        int lineNo = 0;
        std::optional<std::size_t> was;
    };
    std::vector<Now> now;
    const int endLine = findProjectEnd(s).endLine;
    // Only pipe lines up to the project end are taken, and only up to MaxProjectLines.
    for (int i = hl::FirstPipeLine; i < endLine && i <= MaxProjectLines; ++i) {
        const std::string& text = s.ProjectLines[std::size_t(i)];
        if (pipeLineKind(text) != LineKind::Pipe) continue;
        LineTokens tokens(text);
        Now l;
        l.lineNo = i;
        l.line.start = l.line.startNow = int(keptFieldVal(tokens.next(), FieldKind::Whole).value);
        l.line.end = int(keptFieldVal(tokens.next(), FieldKind::Whole).value);
        tokens.next();
        l.line.length = readLength(keptFieldVal(tokens.next(), FieldKind::Single).value);
        l.line.way = readDirectionField(tokens.next());
        l.line.direction = l.line.way.direction;
        l.line.slope = l.line.way.slope;
        // A matched line with the same way and no changed run takes the old table values
        // (direction, slope, closing data). Any other line is read afresh from its text and is not
        // adjusted later.
        if (const auto it = found.find({l.line.start, l.line.end}); it != found.end()) {
            const RunLine& before = was[it->second];
            // A pipe given another way or run is read as it now comes.
            if (!before.runChanged && before.way.direction == l.line.way.direction &&
                before.way.slope == l.line.way.slope) {
                l.was = it->second;
                l.line.direction = before.direction;
                l.line.slope = before.slope;
                l.line.closesLoop = before.closesLoop;
                l.line.closingRise = before.closingRise;
            }
        }
        now.push_back(l);
    }

    std::vector<std::pair<int, ComposedPipeLine>> rewritten;
    // A closing pipe whose end node no line before it places any more now
    // places it: written the way its nodes lay, it leaves it there.
    std::set<int> placed{s.IntVars[iv::SourceNode]};
    // The source node counts as placed. Each pipe's end is marked only after its own test, so a
    // closing pipe is opened when no earlier line, nor the source, reaches its end node.
    for (Now& l : now) {
        const bool opened = l.was && l.line.closesLoop && !placed.count(l.line.end);
        placed.insert(l.line.end);
        if (!opened) continue;
        const std::string& text = s.ProjectLines[std::size_t(l.lineNo)];
        const std::string written = directionFieldOf(text);
        const std::array<double, 3>& d = was[*l.was].closingOffset;
        // Its length too, where the run it was read with is not the one
        // between its nodes (a way read as due east or west).
        const ClosingWay lying = closingWays(d[0], d[1], d[2], 0).lying;
        const double perLength = runPerLength(lying.slope);
        const double apart = std::hypot(d[0], d[1]);
        double length = l.line.length;
        if (upright(lying.direction)) {
            // Read upright, it fitted to 0.1 m: it now goes the way its
            // nodes lay, as long as the longer of their run and rise (a
            // steep pipe's length is its rise). Nodes nearer than the
            // shortest line reaches cannot be kept apart.
            if (nearerThanAnyLine(d[0], d[1], d[2])) return UnkeptPipe{l.line.start, l.line.end, true};
            // A steep pipe's length is its rise: nodes 0.05 m apart in plan and 3 m apart in
            // height give a length of 3.
            const double along = std::max(apart, std::fabs(d[2]));
            const double to = std::min(storedLength(along), 999.9);
            // The length is changed only where it misses by more than half a millimetre; otherwise
            // the written length stands.
            if (std::fabs(length - along) > KeptPlaceTolerance) length = to;
        } else if (perLength > 1e-9 &&
                   std::fabs(storedRun(length, l.line.way.slope).run - apart) > KeptPlaceTolerance) {
            // For a sloping pipe, the length is the plan distance divided by the run per unit
            // length, taken only if the check can read it.
            const double to = storedLength(apart / perLength);
            if (to >= 0.01 && to <= 999.9) length = to;
        }
        const std::string way = placingWayText(d[0], d[1], d[2], length, written);
        l.line.closesLoop = false;
        l.line.way = readDirectionField(way);
        l.line.direction = l.line.way.direction;
        l.line.slope = l.line.way.slope;
        // Clearing the match keeps the second pass from adjusting this pipe's length again, so
        // each line is queued at most once.
        l.was.reset();
        if (length != l.line.length) {
            l.line.length = length;
            rewritten.emplace_back(l.lineNo, storedPipeLine(s, l.lineNo).withDirection(way).withLength(length));
        } else if (way != written) {
            rewritten.emplace_back(l.lineNo, storedPipeLine(s, l.lineNo).withDirection(way));
        }
    }
    // The second pass recomputes runs with the new lengths. Each changed length feeds `before` for
    // the next pipe.
    PipeBefore before;
    for (std::size_t i = 0; i < now.size(); ++i) {
        RunLine& l = now[i].line;
        const RunLine* next = i + 1 < now.size() ? &now[i + 1].line : nullptr;
        // Upright pipes and unmatched lines are not adjusted.
        if (now[i].was && !upright(l.way.direction)) {
            const double want = wanted[*now[i].was].run;
            const double have = runBetween(l, before, next, tags);
            if (std::fabs(want - have) > 1e-9) {
                const double perLength = runPerLength(l.way.slope);
                // The shortfall is spread over the length: want 3.0, have 2.9 at slope 0 gives
                // perLength 1 and a length 0.1 longer.
                const double length = perLength > 1e-9 ? storedLength(l.length + (want - have) / perLength) : 0;
                // A near-zero run per length, or a length beyond 0.01–999.9, means no length keeps
                // the node.
                if (!(length >= 0.01 && length <= 999.9)) return UnkeptPipe{l.start, l.end};
                if (length != storedLength(l.length)) {
                    l.length = length;
                    rewritten.emplace_back(now[i].lineNo, storedPipeLine(s, now[i].lineNo).withLength(length));
                }
            }
        }
        before = beforeNext(l, riseRead(l, before, tags));
    }
    // Only here, after both passes succeed, do the rewritten lines reach the table.
    for (auto& [line, text] : rewritten) storePipeLine(s, line, std::move(text));
    return std::nullopt;
}

// Two messages: a closing pipe whose nodes are too near for any line, or a pipe the slope rules
// would move.
std::string unkeptPipeText(const Session& s, const UnkeptPipe& pipe) {
    if (pipe.closesOnNear)
        return "Pipe" + numText(static_cast<long long>(pipe.start)) + " to" +
               numText(static_cast<long long>(pipe.end)) + " closes a loop onto node" +
               numText(static_cast<long long>(pipe.end)) + ", which lies less than 0.01 m from node" +
               numText(static_cast<long long>(pipe.start)) +
               ": with the loop opened, no pipe line is short enough to keep it where it is." + s.NewLine +
               "Nothing has been changed.";
    return "Pipe" + numText(static_cast<long long>(pipe.start)) + " to" + numText(static_cast<long long>(pipe.end)) +
           " would be read at another place: the slope rules measure it with the pipe line before or after it," +
           " which this change alters, and no length of its line keeps node" +
           numText(static_cast<long long>(pipe.end)) + " where it is." + s.NewLine + "Nothing has been changed.";
}

// Built before the change: it records the runs as read and a snapshot of the lines and of the last
// line number.
KeptRunsGuard::KeptRunsGuard(Session& s)
    : was(runLinesAsRead(s)), s_(s), lines_(s.ProjectLines.snapshot()), lastLine_(s.IntVars[iv::LastProjectLine]) {}

// On failure both the lines and LastProjectLine go back to the snapshot before the message is
// shown.
bool KeptRunsGuard::keep(const std::string& title) {
    const std::optional<UnkeptPipe> unkept = keepRunsAsRead(s_, was);
    if (!unkept) return true;
    restoreProjectLines(s_, lines_);
    s_.IntVars[iv::LastProjectLine] = lastLine_;
    msgBox(s_, unkeptPipeText(s_, *unkept), MsgButtons::OK, MsgIcon::Exclamation, title);
    return false;
}

Insertion insertPipeLinesKeepingRuns(Session& s, const std::vector<std::string>& lines, int addedPipes,
                                     int addedHeads, const std::string& title) {
    KeptRunsGuard guard(s);
    // A failed insertion returns before keep, so no comparison or restore is made.
    if (!insertPipeLines(s, lines, addedPipes, addedHeads)) return Insertion::NoRoom;
    return guard.keep(title) ? Insertion::Inserted : Insertion::WouldMove;
}

} // namespace qor

// ---- A loop's closing pipe.
namespace qor {

// The way from one node to the other as the check derives it. `read` stands when dy is exactly
// 0.02, the one value both tests below skip.
ClosingWay closingWay(double dx, double dy, double dz, double read) {
    const double rad = CheckDegToRad;
    double dir = read;
    // atan(dx/dy) is put in 0–360: dx −1, dy 1 gives −45 + 360 = 315, and dx 1, dy −1 gives −45 +
    // 180 = 135.
    if (std::fabs(dy) > 0.02) {
        dir = std::atan(dx / dy) / rad;
        if (dy < 0) dir += 180;
        if (dy > 0 && dx < 0) dir += 360;
    }
    // North is 0; a way just west of it stays as the nodes give it, as one
    // just east of it does: taken round to north, the pipe's end would lie
    // beside the node it closes on.
    if (dir >= 360) dir = 0;
    // Within 0.02 m of due east or west in plan the way snaps to 90 or 270, and within 0.02 m in
    // both plan axes to an upright code.
    if (std::fabs(dy) < 0.02) {
        dir = dx > 0 ? 90 : 270;
        if (std::fabs(dx) < 0.02) dir = dz < 0 ? dir::Down : dir::Up;
    }
    const bool vertical = std::fabs(dir) > 360;
    double h = std::sqrt(dx * dx + dy * dy);
    // An upright way's length is the full distance in space, and its slope is 0.
    if (vertical) h = std::sqrt(h * h + dz * dz);
    // The length never falls below 0.01, which also keeps the slope's division by h finite.
    if (h < 0.01) h = 0.01;
    return {dir, h, vertical ? 0 : std::atan(dz / h) / rad};
}

// The offset runs from the end node of the pipe in the UpstreamPipe column to the end node of the
// LoopPartner pipe.
std::array<double, 3> closingOffsetOfPipe(const NetworkTables& n, int pipe) {
    const int from = n.PipeInts(pipe, pi::UpstreamPipe), onto = n.PipeInts(pipe, pi::LoopPartner);
    return {n.PipeFloats(onto, pf::EndNodeX) - n.PipeFloats(from, pf::EndNodeX),
            n.PipeFloats(onto, pf::EndNodeY) - n.PipeFloats(from, pf::EndNodeY),
            n.PipeFloats(onto, pf::EndNodeZ) - n.PipeFloats(from, pf::EndNodeZ)};
}

ClosingWays closingWayOfPipe(const NetworkTables& n, int pipe) {
    const std::array<double, 3> d = closingOffsetOfPipe(n, pipe);
    return closingWays(d[0], d[1], d[2], n.PipeFloats(pipe, pf::Direction));
}

// derived is the check's own way; lying differs only for non-upright ways, whose direction is not
// snapped to east or west.
ClosingWays closingWays(double dx, double dy, double dz, double read) {
    ClosingWays ways;
    ways.derived = ways.lying = closingWay(dx, dy, dz, read);
    if (std::fabs(ways.lying.direction) > 360) return ways;
    // In the check's own degrees, so that the way read back places the end
    // where the nodes are.
    double dir = std::atan2(dx, dy) / CheckDegToRad;
    if (dir < 0) dir += 360;
    ways.lying.direction = dir >= 360 ? 0 : dir;
    return ways;
}

// A copy of a closing pipe takes the way its nodes lie, since the copy never closes the loop.
void copyClosingWay(NetworkTables& n, int pipe, int copy) {
    if (n.PipeInts(pipe, pi::LoopPartner) != 0) {
        const ClosingWay way = closingWayOfPipe(n, pipe).lying;
        n.PipeFloats(copy, pf::Direction) = way.direction;
        n.PipeFloats(copy, pf::Slope) = way.slope;
    }
    // The partner is cleared even for a pipe that closed no loop.
    n.PipeInts(copy, pi::LoopPartner) = 0;
}

// The pipe closes the loop when its run is within 0.1 m of the derived length and its direction
// and slope are each within a degree of the derived ones.
bool closingFits(const ClosingWay& way, double run, double direction, double slope) {
    return !(std::fabs(run - way.length) > 0.1 || directionsApart(direction, way.direction) > 1.0 ||
             std::fabs(slope - way.slope) > 1.0);
}

ClosingRead readClosing(double dx, double dy, double dz, double direction, double slope, double run) {
    ClosingRead r;
    r.way = closingWay(dx, dy, dz, direction);
    r.fits = closingFits(r.way, run, direction, slope);
    return r;
}

} // namespace qor
