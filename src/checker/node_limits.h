// The node numbers the check takes: a pipe starts at node 1 to 9900 and
// ends at node 2 to 9901; the check names a number beyond and replaces it.
// What a command offers or works out for a new node stays within these.
#pragma once

namespace qor {

inline constexpr int LowestStartNode = 1;
inline constexpr int HighestStartNode = 9900;
inline constexpr int LowestEndNode = 2;
inline constexpr int HighestEndNode = 9901;

// The highest number the check takes for a node that a pipe ends at and,
// when `startsAPipe`, that a pipe starts from as well.
constexpr int highestNodeTaken(bool startsAPipe) { return startsAPipe ? HighestStartNode : HighestEndNode; }

// True when the check takes a pipe from `start` to `end` as numbered.
constexpr bool pipeNodesTaken(int start, int end) {
    return start >= LowestStartNode && start <= highestNodeTaken(true) && end >= LowestEndNode &&
           end <= highestNodeTaken(false);
}

} // namespace qor
