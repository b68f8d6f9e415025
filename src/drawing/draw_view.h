// DrawView, the redraw of the current view, and SetViewMode, the return to
// view mode. A redraw rebuilds the whole picture from the tables, records
// where it drew each pipe (PipeScreenXY) and which pipes it drew.
#pragma once

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

// Redraws the current view into the host's drawing area. Every run-time
// error is trapped with the Abort, Retry and Ignore box. A redraw started
// while this one yields takes over: this one then stops, as the picture is
// already complete.
void DrawView(Session& s, DrawingHost& host);

// View mode: CommandMode 7, no pipe picked, the pipe information window
// closed, "VIEW" and the view prompt in the status bar, the crosshair.
void SetViewMode(Session& s, DrawingHost& host);

// True when the last redraw drew the pipe; the pickers and labels use no other.
bool pipeDrawn(const Session& s, int pipe);

// Trace and message texts of the redraw's error trap.
inline constexpr const char* DrawErrorTitle = "Error in QOR -  Draw View Module";

} // namespace qor
