// Copying the marked branch (PipeMark 1, from CopyStartPipe) onto the node
// nearest a press on the drawing, turned by CopyRotation, with new node
// numbers counted up from that node; and the node-number routines it uses,
// which the move dialog shares.
#pragma once
#include <utility>
#include <vector>

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

// The drawn pipe whose end point is nearest (x, y) within reach, 0 for none;
// SelectedPipe is cleared first.
int NearestNode(Session& s, double x, double y);

// True when no pipe 1..PipeCount starts at the node (pipes may end there).
bool IsNodeFree(const Session& s, int node);

// The first number at or above n at which no pipe 1..PipeCount starts or
// ends (n itself when it is free).
int NextFreeNode(const Session& s, int n);

// The copy: one new pipe per marked pipe appended after the last pipe, the
// undo step "Copied N pipes from node F to node T", the marks and the
// rotation cleared, view mode, re-check and redraw. A turned copy points
// where its pipe points, turned by exactly the rotation. With no node
// within reach, or when the copy would need a node number the check does
// not take (checker/node_limits.h) or pass the project's limits (the user
// is told), nothing is copied: the marks go and the editor returns to view
// mode. Returns true when pipes were copied.
bool CopyPipesToPoint(Session& s, DrawingHost& host, double x, double y);

} // namespace qor
