#include "pipedialogs/break_pipe.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/node_number_field.h"
#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "checker/project_end.h"
#include "core/format.h"
#include "core/session.h"
#include "pipedialogs/kept_direction.h"
#include "pipedialogs/pipe_fields.h"
#include "pipedialogs/pipe_proposals.h"
#include "platform/numbers.h"

namespace qor {

namespace {

int pickedPipe(const Session& s) { return std::clamp(s.IntVars[iv::SelectedPipe], 0, PipeRowsTop); }
int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }

std::string typeName(const Session& s, int type) {
    if (type < 0 || type > MaxPdtPipeTypes) return std::string();
    return s.pipeData.PipeTypeNames[std::size_t(type)][1];
}

// Lengths as the stored line keeps them (three decimals). A length so long
// that a double carries no thousandths is its own rounding (and beyond
// what the rounding can take).
double stored(double length) { return std::fabs(length) < 1e15 ? RoundTo(length, 3) : length; }

PipeBefore pipeBefore(const NetworkTables& n, int pipe) {
    return {n.PipeFloats(pipe, pf::Direction), n.PipeFloats(pipe, pf::Slope), n.PipeFloats(pipe, pf::StaticHead),
            n.PipeInts(pipe, pi::EndNode)};
}

const std::string& lineOf(const Session& s, int pipe) {
    return s.ProjectLines[std::size_t(s.net.PipeInts(pipe, pi::ProjectLineNo))];
}

// The pipe's line with its length alone written again, longer by `more`;
// the rest stays as the user wrote it, and the whole line when the stored
// length stays. Empty when the check would not read the length as written.
std::optional<ComposedPipeLine> lengthened(const Session& s, int pipe, double more, double& length) {
    const double was = stored(s.net.PipeFloats(pipe, pf::HorizontalLength));
    length = std::isfinite(more) ? stored(was + more) : more;
    const ComposedPipeLine line = storedPipeLine(s, s.net.PipeInts(pipe, pi::ProjectLineNo));
    if (length == was) return line;
    if (!(length >= 0.01 && length <= 999.9)) return std::nullopt;
    return line.withLength(length);
}

bool upright(double direction) { return std::fabs(direction) > 360; }

using Place = std::array<double, 3>;

Place placeOf(const NetworkTables& n, int pipe) {
    return {n.PipeFloats(pipe, pf::EndNodeX), n.PipeFloats(pipe, pf::EndNodeY), n.PipeFloats(pipe, pf::EndNodeZ)};
}

// A pipe of the given run and rise placed from `from` along `direction`, as
// the check places it: an upright pipe rises by its run.
Place placed(const Place& from, double direction, const PipeRun& r) {
    if (upright(direction)) return {from[0], from[1], from[2] + r.rise};
    const double rad = CheckDegToRad;
    return {from[0] + r.run * std::sin(direction * rad), from[1] + r.run * std::cos(direction * rad),
            from[2] + r.rise};
}

// A loop's closing pipe from `a` onto the node at `b`, written `way` with
// the run `run`: as the check derives its way from the two places, whether
// that fits what its line gives, and where it places the pipe's own end.
struct Closing {
    double direction = 0;
    bool fits = false;
    Place end{};
};

Closing closingFrom(const Place& a, const Place& b, const DirectionField& way, double run) {
    const double dz = b[2] - a[2];
    const ClosingWay w = closingWay(b[0] - a[0], b[1] - a[1], dz, way.direction);
    Closing c;
    c.direction = w.direction;
    c.fits = closingFits(w, run, way.direction, way.slope);
    c.end = placed(a, w.direction, {run, upright(w.direction) ? (w.direction > 0 ? run : -run) : dz});
    return c;
}

// How a broken pipe is written: the lengths of its parts and their way, and
// the lines of the pipes either side that the slope rules tie to it, written
// again so that every node stays where it was (empty where a line stays as
// it is); or why it cannot be.
struct BrokenLines {
    double first = 0, second = 0;
    std::string way;
    std::string secondWay; // a loop's closing pipe's second part's, else empty: `way`
    int beforeLineNo = 0, nextLineNo = 0;
    std::optional<ComposedPipeLine> before, next; // none where the line stays
    std::string refusal;
};

// The lengths a pipe line may have: the check reads any other as one of these.
constexpr double ShortestPipe = 0.01, LongestPipe = 999.9;

// The end of a refusal that names the length a line would need.
std::string needing(double length) {
    if (!(std::fabs(length) < 1e6)) return " would need a length no pipe can have.";
    return " would need a length of " + fieldText(length, 3) + " m, and a pipe is 0.01 m to 999.9 m long.";
}

std::string pipeNamed(const NetworkTables& n, int pipe) {
    return "pipe" + numText(static_cast<long long>(n.PipeInts(pipe, pi::StartNode))) + " to" +
           numText(static_cast<long long>(n.PipeInts(pipe, pi::EndNode)));
}

BrokenLines brokenLines(const Session& s, int p, int node, double length) {
    const NetworkTables& n = s.net;
    const std::string& NL = s.NewLine;
    const SlopeTags tags = slopeTags(s);
    const int start = n.PipeInts(p, pi::StartNode), end = n.PipeInts(p, pi::EndNode);
    const double whole = n.PipeFloats(p, pf::HorizontalLength);
    const PipeBefore before = pipeBefore(n, p - 1);
    const bool closes = n.PipeInts(p, pi::LoopPartner) > 0;
    // The pipe as read. Its parts go its way as its line gives it; the first
    // part of a loop's closing pipe goes the way the check derived from the
    // nodes it joins, written as every closing pipe is where that is the way
    // they lie, so that it ends on the line the check draws between them;
    // the second part, which closes the loop, is written as every closing
    // pipe is.
    const DirectionField asRead = wayOfLine(lineOf(s, p));
    BrokenLines b;
    const ClosingWays ways = closes ? closingWayOfPipe(n, p) : ClosingWays{};
    const bool lying = directionsApart(ways.derived.direction, ways.lying.direction) <= 1e-6;
    // A way the check did not take (it read north) is written as it read it.
    b.way = closes && lying        ? closingDirectionText(s, p)
            : closes || !asRead.recognised ? exactDirectionText(n.PipeFloats(p, pf::Direction), n.PipeFloats(p, pf::Slope))
                                           : directionFieldOf(lineOf(s, p));
    const DirectionField written = readDirectionField(b.way);
    b.first = length;
    const PipeRun wholeRun = slopedRunAfter(before, start, whole, asRead.direction, asRead.slope, tags.off);
    const PipeRun first = slopedRunAfter(before, start, b.first, written.direction, written.slope, tags.off);
    // The second part takes the rest of the run (no slope rule ties two parts
    // of one way to each other).
    const double rest = (wholeRun.run - first.run) / runPerLength(written.slope);
    b.second = closes ? (std::isfinite(rest) ? stored(rest) : rest) : stored(whole - length);
    const std::string brokenAt = "Broken at " + fieldText(length, 3) + " m, ";
    const std::string restOf = "the rest of this pipe, from the new node to node" + numText(static_cast<long long>(end));
    // The check reads a shorter part as 0.01 m long, which would move every
    // node after it.
    if (!(b.first >= ShortestPipe && b.first <= LongestPipe)) {
        b.refusal = brokenAt + "the first part of this pipe, from node" + numText(static_cast<long long>(start)) +
                    " to the new node, would be " + fieldText(b.first, 3) + " m long, and a pipe is 0.01 m to 999.9 m long.";
        return b;
    }
    if (!(b.second >= ShortestPipe && b.second <= LongestPipe)) {
        b.refusal = brokenAt + restOf + needing(b.second);
        return b;
    }
    const double firstRise = pipeRunAfter(before, start, b.first, written.direction, written.slope, tags.off).rise;

    if (closes) {
        // Both parts must close the loop as the pipe did: the second part from
        // where the first one ends onto the same node, its own end where the
        // pipe's was.
        const Place from = placeOf(n, n.PipeInts(p, pi::UpstreamPipe));
        const Place onto = placeOf(n, n.PipeInts(p, pi::LoopPartner));
        // The pipe as the check placed it, from its run as read.
        const double length = n.PipeFloats(p, pf::PipeLength), rise = n.PipeFloats(p, pf::StaticHead);
        const double run = upright(n.PipeFloats(p, pf::Direction)) ? std::fabs(rise)
                                                                    : std::sqrt(std::max(0.0, length * length - rise * rise));
        const Closing was = closingFrom(from, onto, asRead, run);
        const Place at = placed(from, written.direction, {first.run, firstRise});
        b.secondWay = closingWayText(onto[0] - at[0], onto[1] - at[1], onto[2] - at[2], b.second, b.way);
        const DirectionField second = readDirectionField(b.secondWay);
        const Closing now = closingFrom(at, onto, second, storedRun(b.second, second.slope).run);
        const double off = std::max({std::fabs(now.end[0] - was.end[0]), std::fabs(now.end[1] - was.end[1]),
                                     std::fabs(now.end[2] - was.end[2])});
        if (upright(now.direction) && !upright(was.direction)) {
            b.refusal = brokenAt + restOf + ", would be read as upright: the ends of a pipe that closes a loop within" +
                        " 0.02 m of each other in plan are taken as one above the other." + NL +
                        "It would no longer close the loop as this pipe does.";
            return b;
        }
        const bool readsBack =
            closingTextReadsBack(b.secondWay, b.second, onto[0] - at[0], onto[1] - at[1], onto[2] - at[2]);
        if ((was.fits && !(now.fits && readsBack)) || off > 0.001) {
            b.refusal = brokenAt + restOf + ", would be read at another way than this pipe and would no longer close" +
                        " the loop as it does.";
            return b;
        }
    }

    // The pipe read after a steep one has its run measured from the steep
    // pipe's foot: it takes from the second part what it took from the pipe.
    if (p < pipeCount(s)) {
        const int next = p + 1;
        b.nextLineNo = n.PipeInts(next, pi::ProjectLineNo);
        const DirectionField way = wayOfLine(lineOf(s, next));
        auto given = [&](const PipeBefore& steep) {
            return steep.rise *
                   runPerRiseBefore(steep, n.PipeInts(next, pi::StartNode), way.direction, way.slope, tags.off);
        };
        const double secondRise = n.PipeFloats(p, pf::StaticHead) - firstRise;
        const double more =
            (given(pipeBefore(n, p)) - given({written.direction, written.slope, secondRise, end})) /
            runPerLength(way.slope);
        double to = 0;
        if (const auto line = lengthened(s, next, more, to)) {
            if (line->text() != lineOf(s, next)) b.next = *line;
        } else {
            b.refusal = brokenAt + "this pipe would move the node" +
                        numText(static_cast<long long>(n.PipeInts(next, pi::EndNode))) + ": to keep it where it is, " +
                        pipeNamed(n, next) + " after it" + needing(to);
            return b;
        }
    }

    // Under "+WR" the pipe read before a steep one is moved by the steep
    // pipe's rise, which the first part now carries alone: its run grows by
    // what the rest of the rise gave it. An upright pipe has no run to grow.
    if (p > 1) {
        b.beforeLineNo = n.PipeInts(p - 1, pi::ProjectLineNo);
        auto moved = [&](const DirectionField& way, double rise) {
            return beforeRunPerRise(before, way.direction, way.slope, tags).value_or(0) * rise;
        };
        const DirectionField way = wayOfLine(lineOf(s, p - 1));
        const double more = moved(asRead, wholeRun.rise) - moved(written, first.rise);
        const std::string keep = brokenAt + "this pipe would move the node" +
                                 numText(static_cast<long long>(before.endNode)) + ": to keep it where it is, " +
                                 pipeNamed(n, p - 1) + " before it";
        double to = 0;
        if (upright(way.direction)) {
            if (stored(more) != 0) {
                b.refusal = keep + " would have to change its run, and an upright pipe has none.";
                return b;
            }
        } else if (const auto line = lengthened(s, p - 1, more / runPerLength(way.slope), to)) {
            if (line->text() != lineOf(s, p - 1)) b.before = *line;
        } else {
            b.refusal = keep + needing(to);
            return b;
        }
    }
    return b;
}

} // namespace

BreakForm loadBreakPipe(Session& s) {
    const NetworkTables& n = s.net;
    const int p = pickedPipe(s);
    BreakForm f;
    f.caption = "Break pipe command";
    f.startNode = strNum(double(n.PipeInts(p, pi::StartNode)));
    f.endNode = numText(static_cast<long long>(n.PipeInts(p, pi::EndNode)));
    f.pipeType = numText(static_cast<long long>(n.PipeInts(p, pi::NominalSize))) + " mm of " +
                 typeName(s, n.PipeInts(p, pi::PipeType));
    const double length = n.PipeFloats(p, pf::HorizontalLength);
    s.FloatVars[fv::BreakPipeLength] = length;
    const double direction = n.PipeFloats(p, pf::Direction);
    if (direction > 998)
        f.pipeInfo = "Vertical length =" + fmtNum(length, 7, 3) + " m" + s.NewLine + "UPWARDS";
    else if (direction < -998)
        f.pipeInfo = "Vertical length =" + fmtNum(length, 7, 3) + " m" + s.NewLine + "DOWNWARDS";
    else
        f.pipeInfo = "Horizontal length =" + fmtNum(length, 7, 3) + " m" + s.NewLine + "Direction =" +
                     fmtNum(direction, 6, 1) + " deg from N  @" + fmtNum(n.PipeFloats(p, pf::Slope), 7, 1) + " deg";
    f.thirdsEnabled = !(length < 1.0);
    const std::optional<int> node = offeredNodeNumber(s.IntVars[iv::HighestNodeNumber], s.NodeStep);
    f.newNode = node ? plainInt(*node) : std::string();
    f.noNodeNumberLeft = !node;
    return f;
}

std::string breakFractionText(const Session& s, double fraction) {
    const double length = s.FloatVars[fv::BreakPipeLength];
    if (!(length > 0)) return std::string();
    return strNum(RoundTo(length * fraction, 3));
}

NumberField breakNodeField() { return nodeNumberField("the new node number"); }

NumberField breakLengthField() { return {"the break length"}; }

BreakNodeLeave leaveBreakNode(std::string_view text) {
    double v = typedValue(text);
    BreakNodeLeave r;
    if (!(v >= 1)) {
        v = 1;
        r.limited = true;
    } else if (v > 9999) {
        v = 9999;
        r.limited = true;
    }
    std::string t = fmtNum(v, 9, 0);
    t.erase(0, t.find_first_not_of(' '));
    r.text = t;
    return r;
}

int filterBreakNodeKey(int keyAscii) { return keyAscii == ',' ? '.' : keyAscii; }

int filterBreakLengthKey(int keyAscii) {
    if (keyAscii == ',') keyAscii = '.';
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == ' ' || keyAscii == 8) return keyAscii;
    return 0;
}

std::optional<MessageRequest> breakLengthRefusal(const Session& s, std::string_view lengthText) {
    const double length = stored(fieldValue(lengthText));
    if (length < stored(s.FloatVars[fv::BreakPipeLength])) return std::nullopt;
    MessageRequest m;
    m.text = "The break length cannot be longer that the pipe";
    m.title = "Error with pipe length";
    m.icon = MsgIcon::Exclamation;
    return m;
}

BreakOutcome commitBreakPipe(Session& s, std::string_view nodeText, std::string_view lengthText,
                             const std::function<void()>& unload) {
    auto& I = s.IntVars;
    NetworkTables& n = s.net;
    const int p = pickedPipe(s);
    auto close = [&] {
        if (unload) unload();
        return BreakOutcome::Closed;
    };
    if (p < 1 || p > pipeCount(s)) return close();
    const BreakForm shown = loadBreakPipe(s); // the captions the label is made of

    // A node typed and committed by Enter has not been through the box's own
    // clamp: the same bounds apply here.
    int node = fieldWhole(nodeText);
    if (node > 9999) node = 9999;
    if (node < 0) node = 1;
    const double length = stored(fieldValue(lengthText));
    if (length <= 0 || node == 0) return close();

    // Both parts must keep a length: the check of the length box runs again,
    // since Enter commits without leaving the box.
    if (auto refusal = breakLengthRefusal(s, lengthText)) {
        msgBox(s, refusal->text, refusal->buttons, refusal->icon, refusal->title);
        return BreakOutcome::LengthRefused;
    }
    for (int i = 1; i <= pipeCount(s); ++i) {
        if (n.PipeInts(i, pi::StartNode) != node && n.PipeInts(i, pi::EndNode) != node) continue;
        msgBox(s, "You cannot have this number here - please enter another", MsgButtons::OK, MsgIcon::Information,
               "Node number" + numText(static_cast<long long>(node)) + " has already been used");
        return BreakOutcome::NodeUsed;
    }
    if (!roomForPipeLines(s, 1, 1, 0)) return BreakOutcome::ProjectFull;

    const BrokenLines broken = brokenLines(s, p, node, length);
    if (!broken.refusal.empty()) {
        msgBox(s, broken.refusal + s.NewLine + "Nothing has been changed: please break the pipe at another length.",
               MsgButtons::OK, MsgIcon::Exclamation, "Pipe not broken");
        return BreakOutcome::MovesANode;
    }
    const int h = n.PipeInts(p, pi::HeadRow);
    const int endNode = n.PipeInts(p, pi::EndNode);
    // A hydrant or an output device stands at the pipe's end node, as a head
    // does: it goes with that node to the second part.
    const double hydrant = n.PipeFloats(p, pf::HydrantFlow);
    const std::array<double, 3> device{n.PipeFloats(p, pf::AbFlow), n.PipeFloats(p, pf::AbPressure),
                                       n.PipeFloats(p, pf::AbArea)};

    n.PipeInts(p, pi::EndNode) = node;
    n.PipeFloats(p, pf::HorizontalLength) = broken.first;
    n.PipeInts(p, pi::HeadRow) = 0;
    n.PipeFloats(p, pf::HydrantFlow) = 0;
    n.PipeFloats(p, pf::AbFlow) = n.PipeFloats(p, pf::AbPressure) = n.PipeFloats(p, pf::AbArea) = 0;
    makePipeLine(s, p);
    const int firstRow = n.PipeInts(p, pi::ProjectLineNo);
    storePipeLine(s, firstRow, storedPipeLine(s, firstRow).withDirection(broken.way));

    const int count = pipeCount(s);
    for (int k = count; k >= p; --k) n.PipeInts(k + 1, pi::GroupSelected) = n.PipeInts(k, pi::GroupSelected);

    const int q = p + 1;
    const int line = n.PipeInts(p, pi::ProjectLineNo);
    for (int c = 0; c < PipeIntCols; ++c) n.PipeInts(q, c) = 0;
    for (int c = 0; c < PipeFloatCols; ++c) n.PipeFloats(q, c) = 0;
    n.PipeInts(q, pi::NominalSize) = n.PipeInts(p, pi::NominalSize);
    n.PipeInts(q, pi::PipeType) = n.PipeInts(p, pi::PipeType);
    n.PipeInts(q, pi::HeadRow) = h;
    n.PipeInts(q, pi::StartNode) = node;
    n.PipeInts(q, pi::EndNode) = endNode;
    n.PipeInts(q, pi::ProjectLineNo) = line + 1;
    n.PipeInts(q, pi::GroupSelected) = 1;
    n.PipeFloats(q, pf::Slope) = n.PipeFloats(p, pf::Slope);
    n.PipeFloats(q, pf::Direction) = n.PipeFloats(p, pf::Direction);
    n.PipeFloats(q, pf::HorizontalLength) = broken.second;
    n.PipeFloats(q, pf::HydrantFlow) = hydrant;
    n.PipeFloats(q, pf::AbFlow) = device[0];
    n.PipeFloats(q, pf::AbPressure) = device[1];
    n.PipeFloats(q, pf::AbArea) = device[2];
    if (broken.before) storePipeLine(s, broken.beforeLineNo, *broken.before);
    if (broken.next) storePipeLine(s, broken.nextLineNo, *broken.next);
    insertPipeLinesAfter(
        s, line, {withDirectionField(composePipeLine(s, q), broken.secondWay.empty() ? broken.way : broken.secondWay)},
        1, 0);

    EditCommit c;
    c.label = "Pipe " + shown.startNode + " to " + shown.endNode + " broken in two";
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    c.beforeCheck = [&] {
        I[iv::RedrawRequest] = 1;
        if (unload) unload();
    };
    c.check = CheckMode::Recheck;
    commitEdit(s, c);
    return BreakOutcome::Broken;
}

} // namespace qor
