// Node numbering settings of the Tools menu: "Auto Node " (the add-pipe
// dialog proposes an end node) and the "Node Increment " step between
// proposed numbers, one of 1 to 10, 50 and 100. Both live in the session
// and in qor.ini section "AutoNode" (keys "Auto" and "NodeStep").
#pragma once
#include <array>
#include <string>
#include <utility>

#include "core/session.h"

namespace qor {

// The twelve items of the step submenu with their values, in menu order.
const std::array<std::pair<int, const char*>, 12>& nodeStepItems();

// n when it is one of the steps, else 10.
int normalisedNodeStep(int n);

// Sets NodeStep to n, or to 10 for any other n, and writes it to qor.ini.
// Returns the step: the window checks its item.
int setNodeStep(Session& s, int n);

// Switches Auto Node and writes "True" or "False"; returns the new state.
bool toggleAutoNode(Session& s);

// Start-up: "Auto" (default "True") and "NodeStep" (default "10") from
// qor.ini, the step checked, normalised and written back, and the Auto Node
// check mark. A stored text that does not convert leaves the default: an
// "Auto" value throws error 13 naming the key and the file; a "NodeStep" value
// (13, or 6 for a number beyond 16 bits) is told once a session in the
// program's error box, from QORF03.Form_Load. A qor.ini that refuses a write
// is reported once; the step holds.
void readAutoNodeSetting(Session& s);
void readNodeStepSetting(Session& s);

} // namespace qor
