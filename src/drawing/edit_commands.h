// What a click on the drawing completes in the modes that change the network
// or the choice of operating heads: delete a pipe with everything downstream
// of it, interactive edit of one field, the two presses of the copy
// selection, and switching heads one by one or by a box. Each works on the
// registers the press left (SelectedPipe, the box corners) and ends as its
// command does (undo step, re-check, redraw, status texts).
#pragma once
#include <string>

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

// True when pipe lies downstream of `of`: `of` is one of pipe, its upstream
// pipe, that one's upstream pipe ... down to 0 (every pipe lies downstream of
// itself). A chain that never reaches 0 is followed no further than every
// pipe once, so a broken table cannot hang the editor.
bool liesDownstream(const Session& s, int pipe, int of);

// Mode 4: marks SelectedPipe and every pipe downstream of it (never pipe 1)
// red and asks; Yes deletes them (their lines become "Z!Z!"), No leaves the
// network as it was. Both end in view mode. Nothing happens when nothing is
// marked.
void deleteDownstream(Session& s, DrawingHost& host);

// Mode 20: EditValue into field EditField of SelectedPipe, with its undo step
// and quiet re-check; "No change made" for a head field on a pipe without a
// head. The mode stays.
void interactiveEditPipe(Session& s, DrawingHost& host);

// Mode 22, the first press: the pipe nearest (x, y) and everything downstream
// of it are marked red as the group to copy and the mode becomes 23; a press
// on no pipe returns to view mode.
void copySelectionPick(Session& s, DrawingHost& host, double x, double y);
// Mode 23, the second press: the group is copied onto the node nearest
// (x, y). With no node within reach nothing is copied, the marks go and the
// editor returns to view mode.
void copySelectionTo(Session& s, DrawingHost& host, double x, double y);

// Switches head row h on (operating) or off, keeping the count and area of
// the operating heads.
void switchHead(Session& s, int h);
// Status panel 1 while heads are chosen: count, " heads =", the area and unit.
std::string headsStatusText(const Session& s, const std::string& unit);
// Mode 17: switches the head SelectedPipe (a head row); the mode stays.
void switchPickedHead(Session& s, DrawingHost& host);
// Mode 18: switches every head whose drawn end point lies in the box
// HeadGroupBox, borders included; ready for the next box.
void switchHeadsInBox(Session& s, DrawingHost& host);

// "<what> is not available in this version of QOR." for a window that is not
// part of the program yet.
void reportWindowNotAvailable(const Session& s, const std::string& what);

} // namespace qor
