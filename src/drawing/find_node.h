// Find node: the node numbers in use, and the plan zoomed to a 6 m by 6 m
// window round a chosen node, with node numbers written on the pipes.
#pragma once
#include <string>
#include <vector>

#include "core/session.h"
#include "drawing/draw_surface.h"
#include "platform/typed_number.h"

namespace qor {

inline constexpr const char* FindNodeCaption = "Locate node";
inline constexpr double FindNodeHalfWindow = 3; // m each way from the node

// Node numbers in use among the pipes' start and end nodes (only the end
// nodes when asked): use counts (index 1..9999), and the lowest, highest and
// count kept in the registers (NodesInUseLowest, NodesInUseHighest,
// NodeNumberCount).
std::vector<int> countNodesInUse(Session& s, bool endNodesOnly = false);

// The node numbers counted as above, ascending.
std::vector<int> nodeNumbersInUse(Session& s, bool endNodesOnly = false);

// The find-node list: every node number in use, ascending, as digits.
std::vector<std::string> findNodeList(Session& s);

// The field of the find-node box: a 16-bit node number.
const NumberField& findNodeField();

// The node of the number typed or chosen (to the nearest whole number,
// halves to even); -1 for a number that cannot be a node number.
int nodeNumberOf(double typed);

// OK of the find-node window, with the number read from its box: the plan of
// the window round the node, zoomed as after a zoom box, with node numbers
// at the next drawing. False, with nothing changed, for a node no pipe uses.
bool locateNode(Session& s, DrawingHost& host, double typed);

// Draw > "Find Node..." (Ctrl+F): "LOCATE", the head choice ended, the window.
void findNodeCommand(Session& s, DrawingHost& host);

} // namespace qor
