// The draw and edit commands that only set a command mode: the next click on
// the drawing completes them. Each writes its name into status panel 3 and
// its prompt into panel 1, sets the pointer and ends any head choice (the
// heads' marks stay); some redraw or open a dialog. Also the copy rotation
// and the Display pop-up's pipe labels.
#pragma once
#include <string>
#include <vector>

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

// Runs the command of a menu item ("Dadd", "Tpipe", "Dbreak", "Ddel",
// "Dedit", "Dmove", "Drenum", "dcsel", "dcnode", "iedit", "mnuRotate0" ...
// "mnuRotate270"). False for another name.
bool runModeCommand(Session& s, DrawingHost& host, const std::string& item);
// The menu items runModeCommand knows.
const std::vector<std::string>& modeCommandItems();

// Display item 1..17 of the pop-up: PipeLabelItem = index - 1, redraw.
void displayItemCommand(Session& s, DrawingHost& host, int index);

} // namespace qor
