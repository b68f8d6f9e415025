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
#include "pipedialogs/pipe_fields.h"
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

// Where a pipe line's length stands, and its way as the check reads it.
struct LengthField {
    std::size_t from = 0, to = 0;
    DirectionField way;
};

LengthField lengthField(const std::string& line) {
    LineTokens tokens(line);
    for (int i = 0; i < 3; ++i) tokens.next();
    LengthField f;
    f.from = tokens.position();
    tokens.next();
    f.to = tokens.position();
    f.way = readDirectionField(tokens.next());
    return f;
}

// The pipe's line with its length alone written again, longer by `more`;
// the rest stays as the user wrote it. Empty when there is nothing to add,
// or when the check would not read the length as written.
std::string lengthened(const Session& s, int pipe, double more) {
    const double length = stored(s.net.PipeFloats(pipe, pf::HorizontalLength) + more);
    if (more == 0 || !(length >= 0.01 && length <= 999.9)) return {};
    const std::string& line = lineOf(s, pipe);
    const LengthField f = lengthField(line);
    std::string out = line.substr(0, f.from);
    addLineField(out, length, 8, 3);
    return out + line.substr(f.to);
}

bool upright(double direction) { return std::fabs(direction) > 360; }

// How a broken pipe is written: the lengths of its parts, and the lines of
// the pipes either side that the slope rules tie to it, written again so
// that every node stays where it was (empty where a line stays as it is).
struct BrokenLines {
    double first = 0, second = 0;
    int beforeLineNo = 0, nextLineNo = 0;
    std::string before, next;
};

BrokenLines brokenLines(const Session& s, int p, int node, double length) {
    const NetworkTables& n = s.net;
    const SlopeTags tags = slopeTags(s);
    const int start = n.PipeInts(p, pi::StartNode), end = n.PipeInts(p, pi::EndNode);
    const double whole = n.PipeFloats(p, pf::HorizontalLength);
    const PipeBefore before = pipeBefore(n, p - 1);
    // The pipe as read, and its parts as their lines will read.
    const DirectionField asRead = lengthField(lineOf(s, p)).way;
    const DirectionField written =
        readDirectionField(directionText(n.PipeFloats(p, pf::Direction), n.PipeFloats(p, pf::Slope)));
    BrokenLines b;
    b.first = length;
    b.second = whole - length;
    const PipeRun wholeRun = slopedRunAfter(before, start, whole, asRead.direction, asRead.slope, tags.off);

    // The pipe read after a steep one has its run measured from the steep
    // pipe's foot: it takes from the second part what it took from the pipe.
    if (p < pipeCount(s)) {
        const int next = p + 1;
        b.nextLineNo = n.PipeInts(next, pi::ProjectLineNo);
        const DirectionField way = lengthField(lineOf(s, next)).way;
        auto given = [&](const PipeBefore& steep) {
            return steep.rise *
                   runPerRiseBefore(steep, n.PipeInts(next, pi::StartNode), way.direction, way.slope, tags.off);
        };
        const double firstRise = pipeRunAfter(before, start, b.first, written.direction, written.slope, tags.off).rise;
        const PipeRun second = pipeRunAfter({written.direction, written.slope, firstRise, node}, node, b.second,
                                            written.direction, written.slope, tags.off);
        double more = (given(pipeBefore(n, p)) - given({written.direction, written.slope, second.rise, end})) /
                      runPerLength(way.slope);
        b.next = lengthened(s, next, more);
    }

    // Under "+WR" the pipe read before a steep one is moved by the steep
    // pipe's rise, which the first part now carries alone: its run grows by
    // what the rest of the rise gave it. An upright pipe has no run to grow.
    if (p > 1) {
        b.beforeLineNo = n.PipeInts(p - 1, pi::ProjectLineNo);
        auto moved = [&](const DirectionField& way, double rise) {
            return beforeRunPerRise(before, way.direction, way.slope, tags).value_or(0) * rise;
        };
        const PipeRun first = slopedRunAfter(before, start, b.first, written.direction, written.slope, tags.off);
        const DirectionField way = lengthField(lineOf(s, p - 1)).way;
        if (!upright(way.direction))
            b.before = lengthened(s, p - 1,
                                  (moved(asRead, wholeRun.rise) - moved(written, first.rise)) / runPerLength(way.slope));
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
    f.newNode = strNum(double(s.IntVars[iv::HighestNodeNumber] + s.NodeStep));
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
    if (!broken.before.empty()) s.ProjectLines[std::size_t(broken.beforeLineNo)] = broken.before;
    if (!broken.next.empty()) s.ProjectLines[std::size_t(broken.nextLineNo)] = broken.next;
    insertPipeLinesAfter(s, line, {composePipeLine(s, q)}, 1, 0);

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
