/*
 * Finds the node numbers that the pipes use and zooms the plan onto one of them. countNodesInUse
 * tallies the numbers and leaves their lowest, highest and count in the registers, and
 * nodeNumbersInUse reads those bounds. locateNode accepts only a node inside the bounds the last
 * count left, so a count must come before it. It then sets the zoom window, marks the pipes inside
 * it, sets their height range, and redraws.
 */
#include "drawing/find_node.h"

#include <algorithm>
#include <cmath>

#include "core/node_number_field.h"
#include "core/error_log.h"
#include "drawing/draw_view.h"
#include "drawing/edit_commands.h"
#include "drawing/zoom.h"
#include "platform/numbers.h"

namespace qor {

namespace {

int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }

} // namespace

std::vector<int> countNodesInUse(Session& s, bool endNodesOnly) {
    std::vector<int> used(NodeNumberTop + 1, 0);
    int lowest = NodeNumberTop, highest = 0, count = 0;
    for (int p = 1; p <= pipeCount(s); ++p) {
        // End node first, so endNodesOnly uses k = 0 alone.
        const int ends[2] = {s.net.PipeInts(p, pi::EndNode), s.net.PipeInts(p, pi::StartNode)};
        for (int k = 0; k < (endNodesOnly ? 1 : 2); ++k) {
            const int n = ends[k];
            // Numbers outside 1..NodeNumberTop are not counted. With no pipe, lowest stays
            // NodeNumberTop and highest stays 0, so the range read by nodeNumbersInUse is empty.
            if (n < 1 || n > NodeNumberTop) continue;
            ++used[std::size_t(n)];
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    // Example: pipes 1→2 and 2→5 give used[2] = 2 and used[1] = used[5] = 1, so lowest is 1,
    // highest is 5 and count is 3.
    for (int n = 1; n <= NodeNumberTop; ++n)
        if (used[std::size_t(n)] > 0) ++count;
    s.IntVars[iv::NodesInUseLowest] = lowest;
    s.IntVars[iv::NodesInUseHighest] = highest;
    s.IntVars[iv::NodeNumberCount] = count;
    return used;
}

std::vector<int> nodeNumbersInUse(Session& s, bool endNodesOnly) {
    const std::vector<int> used = countNodesInUse(s, endNodesOnly);
    std::vector<int> nodes;
    for (int n = s.IntVars[iv::NodesInUseLowest]; n <= s.IntVars[iv::NodesInUseHighest]; ++n)
        if (used[std::size_t(n)] > 0) nodes.push_back(n);
    return nodes;
}

std::vector<std::string> findNodeList(Session& s) {
    std::vector<std::string> items;
    for (int n : nodeNumbersInUse(s)) items.push_back(std::to_string(n));
    return items;
}

const NumberField& findNodeField() {
    static const NumberField field = nodeNumberField("the node number");
    return field;
}

int nodeNumberOf(double typed) {
    // The range is tested before rounding so the conversion cannot overflow. Halves go to even:
    // 32767.5 passes here but rounds to 32768 and is refused below, while -32768.5 rounds to
    // -32768 and is kept.
    if (!std::isfinite(typed) || typed < -32768.5 || typed > 32767.5) return -1;
    const long long n = roundHalfEven(typed);
    return n < -32768 || n > 32767 ? -1 : int(n);
}

bool locateNode(Session& s, DrawingHost& host, double typed) {
    auto& I = s.IntVars;
    const NetworkTables& n = s.net;
    const int node = nodeNumberOf(typed);
    // Found by a flag, not by the position: a node may lie west or south of
    // the source, at negative coordinates.
    bool found = false;
    double x = 0, y = 0;
    // Node 0 and below, and numbers outside the last count's range, are not looked up.
    if (node >= 1 && node >= I[iv::NodesInUseLowest] && node <= I[iv::NodesInUseHighest]) {
        for (int p = 1; p <= pipeCount(s) && !found; ++p) {
            int row = 0;
            // A start node is taken as the end point of the pipe upstream, so its coordinates come
            // from that pipe's row. The first pipe that uses the node decides.
            if (n.PipeInts(p, pi::StartNode) == node)
                row = n.PipeInts(p, pi::UpstreamPipe);
            else if (n.PipeInts(p, pi::EndNode) == node)
                row = p;
            else
                continue;
            x = n.PipeFloats(row, pf::EndNodeX);
            y = n.PipeFloats(row, pf::EndNodeY);
            found = true;
        }
    }
    if (!found) return false;

    // Example: a node at (10, 4) gives the window 7..13 by 1..7.
    const ZoomBox window{x - FindNodeHalfWindow, y - FindNodeHalfWindow, x + FindNodeHalfWindow,
                         y + FindNodeHalfWindow};
    auto& F = s.FloatVars;
    F[fv::ViewWindow] = window.x1;
    F[fv::ViewWindow + 1] = window.y1;
    F[fv::ViewWindow + 2] = window.x2;
    F[fv::ViewWindow + 3] = window.y2;
    I[iv::ViewKind] = 1;
    I[iv::RedrawRequest] = 1;
    I[iv::ZoomStage] = 3;
    s.sd[sdv::ViewTitle] = ZoomedTitle;
    // No band and no widening here: the heights are those of the pipes found.
    double least = 9999, greatest = 0;
    // Each pipe's midpoint, between its upstream pipe's end and its own end, must lie strictly
    // inside the window. Only those pipes keep GroupSelected 1, and their midpoint heights give
    // the range. With no pipe inside, the range stays 9999 to 0.
    for (int p = 1; p <= pipeCount(s); ++p) {
        s.net.PipeInts(p, pi::GroupSelected) = 0;
        const int up = n.PipeInts(p, pi::UpstreamPipe);
        const double mx = (n.PipeFloats(p, pf::EndNodeX) + n.PipeFloats(up, pf::EndNodeX)) / 2;
        const double my = (n.PipeFloats(p, pf::EndNodeY) + n.PipeFloats(up, pf::EndNodeY)) / 2;
        if (!(window.x1 < mx && mx < window.x2 && window.y1 < my && my < window.y2)) continue;
        s.net.PipeInts(p, pi::GroupSelected) = 1;
        const double z = (n.PipeFloats(p, pf::EndNodeZ) + n.PipeFloats(up, pf::EndNodeZ)) / 2;
        least = std::min(least, z);
        greatest = std::max(greatest, z);
    }
    F[fv::ViewHeightRange] = least;
    F[fv::ViewHeightRange + 1] = greatest;
    SetViewMode(s, host);
    DrawView(s, host);
    return true;
}

void findNodeCommand(Session& s, DrawingHost& host) {
    // Each step runs under trapStep on its own, named by QORF03, Dlocate_Click and the step's line
    // number.
    auto step = [&](long line, auto&& f) { trapStep(s, "QORF03", "Dlocate_Click", line, f); };
    step(10, [&] { host.setStatusText(3, "LOCATE"); });
    step(20, [&] {
        s.IntVars[iv::HeadSelectionOn] = 0;
        s.IntVars[iv::OperatingHeadCount] = 0;
    });
    step(30, [&] {
        // When the host cannot show the window, the user is told so.
        if (!host.showFindNode()) reportWindowNotAvailable(s, "Finding a node");
    });
}

} // namespace qor
