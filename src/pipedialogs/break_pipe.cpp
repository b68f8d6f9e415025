#include "pipedialogs/break_pipe.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// A pipe read directly after a steep one at a right angle to it has its run
// measured from the steep pipe's foot. Once the steep pipe is broken, the
// second part is the pipe read before it, and the part below no longer
// counts: the pipe's length grows by the run that part's rise gave it, so
// that it ends where it did. The line's other fields stay as they stand.
// Empty when the pipe after the broken one takes nothing from it.
std::string nextLineKeptInPlace(const Session& s, int p, double length) {
    const NetworkTables& n = s.net;
    const int next = p + 1;
    if (next > pipeCount(s)) return {};
    const std::string& line = s.ProjectLines[std::size_t(n.PipeInts(next, pi::ProjectLineNo))];
    LineTokens tokens(line);
    for (int i = 0; i < 3; ++i) tokens.next();
    const std::size_t lengthFrom = tokens.position();
    tokens.next();
    const std::size_t lengthTo = tokens.position();
    const DirectionField read = readDirectionField(tokens.next());
    const bool off = slopeRulesOff(s);
    const double k = runPerRiseBefore(pipeBefore(n, p), n.PipeInts(next, pi::StartNode), read.direction, read.slope, off);
    if (k == 0) return {};
    const PipeRun first = pipeRunAfter(pipeBefore(n, p - 1), n.PipeInts(p, pi::StartNode), length,
                                       n.PipeFloats(p, pf::Direction), n.PipeFloats(p, pf::Slope), off);
    std::string out = line.substr(0, lengthFrom);
    addLineField(out, stored(n.PipeFloats(next, pf::HorizontalLength) + first.rise * k), 8, 3);
    return out + line.substr(lengthTo);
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

NumberField breakNodeField() { return {"the new node number", LargestWholeNumber, false}; }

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

    const std::string nextLine = nextLineKeptInPlace(s, p, length);
    const int nextLineNo = p < pipeCount(s) ? n.PipeInts(p + 1, pi::ProjectLineNo) : 0;
    const int h = n.PipeInts(p, pi::HeadRow);
    const int endNode = n.PipeInts(p, pi::EndNode);
    const double fullLength = n.PipeFloats(p, pf::HorizontalLength);
    // A hydrant or an output device stands at the pipe's end node, as a head
    // does: it goes with that node to the second part.
    const double hydrant = n.PipeFloats(p, pf::HydrantFlow);
    const std::array<double, 3> device{n.PipeFloats(p, pf::AbFlow), n.PipeFloats(p, pf::AbPressure),
                                       n.PipeFloats(p, pf::AbArea)};

    n.PipeInts(p, pi::EndNode) = node;
    n.PipeFloats(p, pf::HorizontalLength) = length;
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
    n.PipeFloats(q, pf::HorizontalLength) = fullLength - length;
    n.PipeFloats(q, pf::HydrantFlow) = hydrant;
    n.PipeFloats(q, pf::AbFlow) = device[0];
    n.PipeFloats(q, pf::AbPressure) = device[1];
    n.PipeFloats(q, pf::AbArea) = device[2];
    if (!nextLine.empty()) s.ProjectLines[std::size_t(nextLineNo)] = nextLine;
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
