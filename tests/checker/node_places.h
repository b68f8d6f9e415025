// Where the check put the end of every pipe, to compare a network before and
// after a pipe is broken: every end must stay where it was, the broken pipe's
// end being that of its second part.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/header_lines.h"
#include "core/network_tables.h"
#include "core/registers.h"
#include "core/session.h"

namespace qor::test {

using NodePlaces = std::map<std::pair<int, int>, std::array<double, 3>>;

// By start and end node, so that a loop's closing pipe, whose end the check
// places from its own length, is compared as well as the node it closes on.
// From the source: the check shifts the whole network to keep it at
// positive coordinates, so a new node beyond the others shifts them all.
inline NodePlaces nodePlaces(const Session& s) {
    NodePlaces out;
    const NetworkTables& n = s.net;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p)
        out[{n.PipeInts(p, pi::StartNode), n.PipeInts(p, pi::EndNode)}] = {
            n.PipeFloats(p, pf::EndNodeX) - n.PipeFloats(0, pf::EndNodeX),
            n.PipeFloats(p, pf::EndNodeY) - n.PipeFloats(0, pf::EndNodeY),
            n.PipeFloats(p, pf::EndNodeZ) - n.PipeFloats(0, pf::EndNodeZ)};
    return out;
}

// The stored lengths hold millimetres: a length written again to keep a node
// in place keeps it within half of one.
inline constexpr double KeptPlace = 0.0005 + 1e-9;

// The project's pipe lines, in order.
inline std::vector<std::string> pipeLines(const Session& s) {
    const int last = std::clamp(s.IntVars[iv::LastProjectLine], hl::FirstPipeLine, MaxProjectLines);
    return {s.ProjectLines.begin() + hl::FirstPipeLine, s.ProjectLines.begin() + last + 1};
}

// How near a break that turned the pipe lines `before` into `after` keeps
// the nodes: besides the two parts it may write again the length of the pipe
// either side, and the nodes after both lines are each one's rounding off.
inline double keptPlaceAfter(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    int writtenAgain = -2;
    for (const std::string& line : after) writtenAgain += std::find(before.begin(), before.end(), line) == before.end();
    return KeptPlace * std::max(1, writtenAgain);
}

// What became of a place named `what`: "" when `after` holds it within
// `within`, else where it went.
template <class Places, class Key>
std::string movedPlace(const std::string& what, const std::array<double, 3>& at, const Places& after, const Key& key,
                       double within) {
    std::ostringstream o;
    o.precision(4);
    o << std::fixed << what << " at (" << at[0] << ", " << at[1] << ", " << at[2] << ")";
    const auto now = after.find(key);
    if (now == after.end()) return o.str() + " is gone";
    const auto& b = now->second;
    if (std::fabs(b[0] - at[0]) <= within && std::fabs(b[1] - at[1]) <= within && std::fabs(b[2] - at[2]) <= within)
        return "";
    o << " moved to (" << b[0] << ", " << b[1] << ", " << b[2] << ")";
    return o.str();
}

// The first end that moved (from the source) after pipe start-end was broken
// at `node`, by more than `within`, or "" when none did (nor went missing).
inline std::string movedEnd(const NodePlaces& before, const NodePlaces& after, int start, int end, int node,
                            double within = KeptPlace) {
    for (const auto& [pipe, at] : before) {
        const auto key = pipe == std::make_pair(start, end) ? std::make_pair(node, end) : pipe;
        const std::string what = "the end of " + std::to_string(key.first) + "-" + std::to_string(key.second);
        if (std::string m = movedPlace(what, at, after, key, within); !m.empty()) return m;
    }
    return "";
}

// Where the check put every node (from the source), by its number: for a
// tool that renames or rehangs pipes, whose ends are found by the node.
// A node a loop closes on is placed by the first pipe read that ends there;
// the closing pipe must fit it (the check says so when it does not).
using NodeAt = std::map<int, std::array<double, 3>>;
inline NodeAt nodesAt(const Session& s) {
    NodeAt out;
    const NetworkTables& n = s.net;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p)
        out.emplace(n.PipeInts(p, pi::EndNode),
                    std::array<double, 3>{n.PipeFloats(p, pf::EndNodeX) - n.PipeFloats(0, pf::EndNodeX),
                                          n.PipeFloats(p, pf::EndNodeY) - n.PipeFloats(0, pf::EndNodeY),
                                          n.PipeFloats(p, pf::EndNodeZ) - n.PipeFloats(0, pf::EndNodeZ)});
    return out;
}

// The first node of `before` that moved by more than `within` or went
// missing, the nodes `chosen` (those the user asked to move) passed over;
// "" when none did.
inline std::string movedNode(const NodeAt& before, const NodeAt& after, const std::vector<int>& chosen = {},
                             double within = KeptPlace) {
    for (const auto& [node, at] : before) {
        if (std::find(chosen.begin(), chosen.end(), node) != chosen.end()) continue;
        if (std::string m = movedPlace("node " + std::to_string(node), at, after, node, within); !m.empty()) return m;
    }
    return "";
}

} // namespace qor::test
