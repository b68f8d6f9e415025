// Edit-menu commands that act without a click on the drawing: undo one step
// back through the recorded changes, and the preparation of the registers
// for the dialogs that the Edit and Wizards menus open.
#pragma once

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

// Ctrl+U: the state of the previous history entry, re-checked and in view
// mode, all heads operating again. Nothing is restored at the first slot,
// before any change, or when that entry's snapshot has since been replaced.
// Returns true when the project was restored.
bool undoOneStep(Session& s);

// Edit > Global changes on all pipes: every pipe selected, the counts of the
// whole network for the global-change dialog, the head choice ended, then
// the dialog.
void globalChangesOnAllPipes(Session& s, DrawingHost& host);

// Edit > Project Data: "EDIT" in panel 3, the head choice ended (the busy
// pointer while the window loads is the caller's); and after the window,
// Save and Save As shown in the File menu.
void projectDataCommandStart(Session& s);
void projectDataCommandEnd(Session& s);

// Wizards > Quick Grid: offers to save the project, clears NewProjectPending,
// prompts in panel 1 and opens the gridded-layout estimator; nothing more
// when the save was tried and failed.
void quickGridCommand(Session& s, DrawingHost& host);

} // namespace qor
