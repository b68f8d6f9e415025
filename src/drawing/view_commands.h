// The seven view commands of the View menu and the view toolbar: plan, two
// elevations and four isometrics. Each records the view, names it in the
// status bar and redraws; the zoom window survives except where the plan
// (always) or an isometric (without a zoom box) returns to the whole network.
#pragma once
#include <array>
#include <string>

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

struct ViewCommand {
    const char* item;    // menu item, its handler is item & "_Click"
    int viewKind;
    const char* title;   // ViewTitle
    const char* panel;   // status panel 4
    const char* trace;   // trace entry with the trace switch on
};

const std::array<ViewCommand, 7>& viewCommands();
// The command of a menu item ("Vpzout" ...); nullptr for another name.
const ViewCommand* viewCommand(const std::string& item);

// Runs the command: trace entry, zoom stage, title, view, panel 4, redraw.
// An error is reported in the standard box and the next step runs.
void runViewCommand(Session& s, DrawingHost& host, const ViewCommand& command);

} // namespace qor
