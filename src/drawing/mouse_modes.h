// The drawing area's event handlers: what a press, a move, a release, a
// double click and a key do in each command mode (CommandMode), in which
// order. The press picks, the moves draw the rubber band of a held box, the
// release completes the command; the right button and Esc return to view
// mode. Positions are in drawing units (640 by 480); buttons 1 left, 2
// right, 4 middle.
#pragma once

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

namespace mouse {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
inline constexpr int Escape = 27;
} // namespace mouse

// An error is written to the error log and the next step runs.
void pic1_MouseDown(Session& s, DrawingHost& host, int button, int shift, double x, double y);
// Errors of these are shown in the standard box and the next step runs.
void pic1_MouseMove(Session& s, DrawingHost& host, int button, int shift, double x, double y);
void pic1_MouseUp(Session& s, DrawingHost& host, int button, int shift, double x, double y);
void pic1_DblClick(Session& s, DrawingHost& host);
// Esc returns to view mode; other keys do nothing. Errors are ignored.
void pic1_KeyPress(Session& s, DrawingHost& host, int keyAscii);

} // namespace qor
