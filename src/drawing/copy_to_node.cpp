#include "drawing/copy_to_node.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "checker/checker.h"
#include "checker/compass.h"
#include "checker/pipe_run.h"
#include "checker/edit_road.h"
#include "checker/node_limits.h"
#include "checker/pipe_line.h"
#include "checker/project_end.h"
#include "drawing/draw_view.h"
#include "drawing/picking.h"
#include "platform/uihost.h"

namespace qor {

namespace {

int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }

// Node numbers in use while a copy is planned: the network's and those the
// copy has given out so far.
class NodesInUse {
public:
    explicit NodesInUse(const Session& s) : used_(NodeNumberTop + 1, 0) {
        for (int i = 1; i <= pipeCount(s); ++i) {
            add(s.net.PipeInts(i, pi::StartNode));
            add(s.net.PipeInts(i, pi::EndNode));
        }
    }
    void add(int node) {
        if (node >= 0 && node <= NodeNumberTop) used_[std::size_t(node)] = 1;
    }
    // The first free number at or above n; above NodeNumberTop when none is left.
    int nextFree(int n) const {
        int k = std::max(n, 0);
        while (k <= NodeNumberTop && used_[std::size_t(k)]) ++k;
        return k;
    }

private:
    std::vector<unsigned char> used_;
};

// CopyNodeMap: old node -> new node, for one copy.
class NodeMap {
public:
    NodeMap(NodesInUse& used, int step) : used_(used), step_(step) { pairs_.push_back({0, 0}); }
    int map(int node, int base) {
        for (const auto& [from, to] : pairs_)
            if (from == node) return to;
        const int fresh = used_.nextFree(base + step_);
        pairs_.push_back({node, fresh});
        used_.add(fresh);
        return fresh;
    }

private:
    NodesInUse& used_;
    int step_;
    std::vector<std::pair<int, int>> pairs_;
};

void clearMarks(Session& s) {
    for (int i = 1; i <= pipeCount(s); ++i) s.net.PipeInts(i, pi::PipeMark) = 0;
}

// A direction turned by a quarter, half or three-quarter turn: by exactly
// the turn, so that the copy points where its pipe points, turned. Up and
// down stay.
double turnedDirection(double direction, int rotation) {
    return rotation == 0 ? direction : turnedBy(direction, rotation);
}

bool giveUp(Session& s, DrawingHost& host) {
    clearMarks(s);
    s.drawing.CopyRotation = 0;
    DrawView(s, host);
    SetViewMode(s, host);
    return false;
}

} // namespace

int NearestNode(Session& s, double x, double y) {
    s.IntVars[iv::SelectedPipe] = 0;
    return pipeEndingNear(s, x, y);
}

bool IsNodeFree(const Session& s, int node) {
    for (int i = 1; i <= pipeCount(s); ++i)
        if (s.net.PipeInts(i, pi::StartNode) == node) return false;
    return true;
}

int NextFreeNode(const Session& s, int n) { return NodesInUse(s).nextFree(n); }

bool CopyPipesToPoint(Session& s, DrawingHost& host, double x, double y) {
    auto& I = s.IntVars;
    NetworkTables& n = s.net;
    const int rotation = s.drawing.CopyRotation;
    const int t = NearestNode(s, x, y);
    // No node within reach: the copy would hang from nowhere.
    if (t == 0) return giveUp(s, host);
    const int to = n.PipeInts(t, pi::EndNode);
    const int root = std::clamp(I[iv::CopyStartPipe], 0, PipeRowsTop);
    const int from = n.PipeInts(root, pi::StartNode);

    // Plan the new node numbers before anything is written.
    struct Copy {
        int row, start, end;
    };
    std::vector<Copy> copies;
    NodesInUse used(s);
    NodeMap map(used, s.NodeStep);
    int heads = 0;
    int previousEnd = to;
    const int count0 = pipeCount(s);
    for (int i = 1; i <= count0; ++i) {
        if (n.PipeInts(i, pi::PipeMark) != 1) continue;
        Copy c{i, to, 0};
        if (copies.empty()) {
            c.end = map.map(n.PipeInts(i, pi::EndNode), to);
        } else {
            c.start = map.map(n.PipeInts(i, pi::StartNode), previousEnd);
            c.end = map.map(n.PipeInts(i, pi::EndNode), previousEnd);
        }
        previousEnd = c.end;
        if (n.PipeInts(i, pi::HeadRow) > 0) ++heads;
        copies.push_back(c);
    }
    if (copies.empty()) return giveUp(s, host);
    // A new node numbered beyond what the check takes would be renumbered
    // by it: no number is left for the copy.
    bool taken = true;
    int highest = 0;
    for (const Copy& c : copies) {
        taken = taken && pipeNodesTaken(c.start, c.end);
        highest = std::max({highest, c.start, c.end});
    }
    if (!taken) {
        msgBox(s,
               "Copied onto node " + std::to_string(to) + " the pipes would need node numbers up to " +
                   std::to_string(highest) + ", and a pipe starts at node " + std::to_string(LowestStartNode) +
                   " to " + std::to_string(highestNodeTaken(true)) + " and ends at node " +
                   std::to_string(LowestEndNode) + " to " + std::to_string(highestNodeTaken(false)) +
                   ": no node number is left for them." + s.NewLine + "Nothing has been copied.",
               MsgButtons::OK, MsgIcon::Exclamation, "Copy pipes");
        return giveUp(s, host);
    }
    const int count = int(copies.size());
    if (!roomForPipeLines(s, count, count, heads)) return giveUp(s, host);

    const int firstLine = findProjectEnd(s).lastPipeLine + 1;
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) {
        const Copy& c = copies[std::size_t(k)];
        const int r = count0 + 1 + k;
        for (int col = 0; col < PipeIntCols; ++col) n.PipeInts(r, col) = n.PipeInts(c.row, col);
        for (int col = 0; col < PipeFloatCols; ++col) n.PipeFloats(r, col) = n.PipeFloats(c.row, col);
        // The copy of a loop's closing pipe closes no loop of its own unless
        // the check finds one: it is written the way the pipe goes, in full,
        // as its nodes lie.
        copyClosingWay(n, c.row, r);
        n.PipeFloats(r, pf::Direction) = turnedDirection(n.PipeFloats(r, pf::Direction), rotation);
        n.PipeInts(r, pi::StartNode) = c.start;
        n.PipeInts(r, pi::EndNode) = c.end;
        n.PipeInts(r, pi::ProjectLineNo) = firstLine + k;
        n.PipeInts(r, pi::GroupSelected) = 1;
        n.PipeInts(r, pi::PipeMark) = 0;
        lines.push_back(composePipeLine(s, r));
    }
    if (insertPipeLinesKeepingRuns(s, lines, count, heads, "Copy") != Insertion::Inserted) return giveUp(s, host);
    I[iv::PipeCount] = count0 + count;
    s.drawing.CopyRotation = 0;

    EditCommit c;
    c.label = "Copied " + std::to_string(count) + " pipes from node " + std::to_string(from) + " to node " +
              std::to_string(to);
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    c.beforeCheck = [&] {
        clearMarks(s);
        I[iv::CommandMode] = 0;
    };
    c.check = CheckMode::Recheck;
    commitEdit(s, c);
    return true;
}

} // namespace qor
