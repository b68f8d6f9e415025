// The tree planter: a main from an end node of the network with a row of end-
// or centre-fed ranges of heads, optional vertical pipes to the ranges and
// risers or drops to every head, or "racks" hung from a main running down.
// The generated pipes are appended as stored lines and committed as one edit.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/registers.h"

namespace qor {

struct Session;

// The fifteen inputs as the dialog holds them.
inline constexpr int TreeInputCount = 15;
std::string& treeInput(Session& s, int slot); // one of sdv::TreeMainStart .. TreeHeadRise

// The end nodes of the network, ascending: the nodes a main may start from.
// Their lowest, highest and count are kept in NodesInUseLowest,
// NodesInUseHighest and NodeNumberCount (9999, 0 and 0 without a pipe).
std::vector<int> treeEndNodes(Session& s);

// The nodes the dialog offers for the main's start: the end nodes a pipe may
// start from (up to 9900), or on a network without a pipe its source node
// alone (the first pipe dialog's, or node 1), from which the main becomes the
// first pipe.
std::vector<int> treeMainStarts(Session& s);

// One of the ten boxes (0 main length .. 9 head rise) as it is left: the
// typed value held to the box's range and shown with its decimals, and
// whether the range changed it. A main direction above 360 means racks and
// becomes 400 without counting as changed.
namespace treebox {
inline constexpr int MainLength = 0;
inline constexpr int MainDirection = 1;
inline constexpr int RangeSpacing = 2;
inline constexpr int FirstNode = 3;
inline constexpr int RangeDirection = 4;
inline constexpr int HeadSpacing = 5;
inline constexpr int RangeSlope = 6;
inline constexpr int VerticalHeight = 7;
inline constexpr int FirstPipe = 8;
inline constexpr int HeadRise = 9;
inline constexpr int Count = 10;
} // namespace treebox
// The dialog's five lists.
namespace treelist {
inline constexpr int MainStart = 0;
inline constexpr int RangeCount = 1;
inline constexpr int Side1Heads = 2;
inline constexpr int HeadCode = 3;
inline constexpr int Side2Heads = 4;
inline constexpr int Count = 5;
} // namespace treelist
struct TreeBoxValue {
    double value = 0;
    std::string text;
    bool changed = false;
};
TreeBoxValue treeBoxValue(int box, const std::string& typed);

// The inputs as read, after the rules that hold whatever was typed.
struct TreePlan {
    int mainStart = 0, mainDirection = 0, rangeCount = 0, firstNode = 0;
    int side1Heads = 0, rangeDirection = 0, headCode = 0, side2Heads = 0;
    float mainLength = 0, rangeSpacing = 0, headSpacing = 0, rangeSlope = 0;
    float verticalHeight = 0, firstPipe = 0, headRise = 0, headArea = 0;
    bool racks = false;
};
TreePlan readTreePlan(Session& s);

// The stored lines of the generated pipes, in writing order, with the number
// of pipes that end in a head. A line names its head (code and area) only
// under a head code above 0: code 0 is no head to the check, and the area
// after it would be a field of no pipe line.
struct TreeLines {
    std::vector<std::string> lines;
    int heads = 0;
    // The highest start and end node of the generated pipes.
    int highestStart = 0, highestEnd = 0;
};
TreeLines treePipeLines(const TreePlan& plan);

// Reads the inputs, writes the lines after the last pipe, and commits: the
// changed flags, the operation label, the undo step; closed runs before the
// full re-check. Nothing changes when the main's start is no node the
// network can take it from (told, naming the list), when the tree has heads
// but no head code of the project (told, naming the list to choose it from)
// or when the tree would need node numbers beyond those the check takes (told:
// no number is left for it), or when the project cannot hold the lines (told), or when its main, read
// after the last pipe, would move that pipe's end (under "+WR") where no
// length of its line keeps it (told, the start node to choose again).
enum class TreePlanting { Planted, NoStartNode, NoHeadCode, NoNodeNumberLeft, NoRoom, WouldMoveNodes };
TreePlanting plantTree(Session& s, const std::function<void()>& closed = {});

} // namespace qor
