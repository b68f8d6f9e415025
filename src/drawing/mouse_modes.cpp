/*
 * Turns pointer and key events on the drawing into the steps of the current command mode, each
 * step in its own trap so a failing step is logged or shown and the next one still runs. A press
 * arms a box gesture by moving its stage from 1 to 2 and storing its anchor in FloatVars. While
 * the stage is 2, moves draw the rubber band from that anchor, and the release completes the
 * command. Every step reads IntVars[CommandMode] again, so a step that changes the mode, such as
 * the right button returning to 7, changes which later steps of the same event run.
 */
#include "drawing/mouse_modes.h"

#include <functional>

#include "core/error_log.h"
#include "drawing/draw_view.h"
#include "drawing/edit_commands.h"
#include "drawing/picking.h"
#include "drawing/zoom.h"

namespace qor {

namespace {

// The form name that trapStep records as the source of MouseMove, MouseUp and DblClick errors.
constexpr const char* Object = "QORF03";

// True only between the press and the release of a box gesture, the states in which startBox has
// put the not-XOR pen on.
bool boxHeld(const Session& s) {
    const int mode = s.IntVars[iv::CommandMode];
    return ((mode == 8 || mode == 9) && s.IntVars[iv::ZoomStage] == 2) ||
           (mode == 18 && s.IntVars[iv::HeadBoxStage] == 2);
}

// The right button and Esc: view mode. A box abandoned while held leaves the
// copy pen, so the next redraw draws in its own colours; a head choice left
// stays left through later redraws.
void leaveMode(Session& s, DrawingHost& host) {
    if (boxHeld(s)) host.pic1().setDrawMode(DrawMode::CopyPen);
    const int mode = s.IntVars[iv::CommandMode];
    if (mode == 17 || mode == 18) s.drawing.HeadChoiceLeft = true;
    // ZoomStage and HeadBoxStage keep their values; with the mode at 7, no move or release step
    // matches them any more.
    s.IntVars[iv::CommandMode] = 7;
}

// Start of a box gesture: the not-XOR pen, the anchor and moving corner at
// the press.
void startBox(Session& s, DrawingHost& host, int slot, double x, double y) {
    // FloatVars[slot] and [slot+1] hold the anchor x and y, [slot+2] and [slot+3] the moving
    // corner; both start at the press, so the first band step erases an outline of zero size.
    host.pic1().setDrawMode(DrawMode::NotXorPen);
    auto& F = s.FloatVars;
    F[slot] = F[slot + 2] = x;
    F[slot + 1] = F[slot + 3] = y;
}

// One step of the rubber band: the last outline off, the new one on.
void band(Session& s, DrawingHost& host, int slot, double x, double y) {
    auto& F = s.FloatVars;
    DrawSurface& pic = host.pic1();
    const Rgb red = qbColor(4);
    // With the not-XOR pen a second stroke over the same outline restores the pixels, so redrawing
    // the stored outline removes it before the new one is drawn.
    pic.outline(F[slot], F[slot + 1], F[slot + 2], F[slot + 3], red);
    pic.outline(F[slot], F[slot + 1], x, y, red);
    F[slot + 2] = x;
    F[slot + 3] = y;
    pic.present();
}

// A completion whose window is missing says so and leaves the mode, as a
// cancelled dialog does.
void dialog(Session& s, DrawingHost& host, bool shown, const char* what) {
    // When the window opened, the mode stays as it is until that window finishes.
    if (shown) return;
    reportWindowNotAvailable(s, what);
    SetViewMode(s, host);
}

} // namespace

// For example, a right press in mode 2 runs step 1 (midpoint pick), step 2, then step 3 (mode
// becomes 7); step 5 is then skipped, step 9 needs the left button, and step 10 opens the Display
// menu.
void pic1_MouseDown(Session& s, DrawingHost& host, int button, int, double x, double y) {
    auto& I = s.IntVars;
    auto step = [&](long line, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            WriteErrorLog(s, errorDescription(e), "QOR.QORF03.pic1_MouseDown", line, nullptr);
        }
    };
    auto mode = [&] { return I[iv::CommandMode]; };
    const bool right = button == mouse::Right;

    // Runs in every mode, so SelectedPipe first holds the midpoint pick; modes 1, 6 and 17
    // overwrite it further down with an end point or head pick.
    step(1, [&] { LookupPipe(s, x, y); });
    step(2, [&] { host.inspectPipe(I[iv::SelectedPipe]); });
    step(3, [&] {
        if (right && mode() != 7) leaveMode(s, host);
    });
    step(4, [&] {
        if (mode() == 1) LookupNode(s, x, y);
    });
    step(5, [&] {
        if (mode() == 2) LookupPipe(s, x, y);
    });
    step(6, [&] {
        if (mode() == 4) LookupPipe(s, x, y);
    });
    step(7, [&] {
        if (mode() != 5) return;
        LookupPipe(s, x, y);
        // With HighlightedPipe 0, PipeDetailsText draws the new pick highlighted without
        // repainting any earlier pipe plain.
        I[iv::HighlightedPipe] = 0;
    });
    step(8, [&] {
        if (mode() == 6) LookupNode(s, x, y);
    });
    step(9, [&] {
        // A left click in view mode clears both picks first, so a click away from every pipe
        // leaves nothing selected.
        if (mode() != 7 || button != mouse::Left) return;
        I[iv::SelectedPipe] = 0;
        I[iv::MarkedPipe] = 0;
        LookupPipe(s, x, y);
        I[iv::HighlightedPipe] = 0;
    });
    step(10, [&] {
        if (right) host.showDisplayMenu(x, y);
    });
    // Mode 23 before 22: the press that picks the group never also copies it.
    step(11, [&] {
        if (mode() == 23) copySelectionTo(s, host, x, y);
    });
    step(12, [&] {
        if (mode() == 22) copySelectionPick(s, host, x, y);
    });
    // The loop runs step 13 once for each zoom mode; at most one can match, and both log as step
    // 13.
    for (int boxMode : {8, 9})
        step(13, [&] {
            // Stage 1 is armed and waiting for the press; stage 2 makes MouseMove draw the band
            // and MouseUp complete the box.
            if (mode() != boxMode || I[iv::ZoomStage] != 1) return;
            startBox(s, host, fv::ViewWindow, x, y);
            I[iv::ZoomStage] = 2;
            s.sd[sdv::StatusPrompt] =
                "still holding mouse button down, move to include centres of pipes and release button";
            host.setStatusText(1, s.sd[sdv::ViewTitle] + " - " + s.sd[sdv::StatusPrompt]);
        });
    step(14, [&] {
        if (mode() == 10) LookupPipe(s, x, y);
    });
    step(15, [&] {
        // Stores a head row, not a pipe row, which is why pic1_DblClick ignores mode 17.
        if (mode() == 17) I[iv::SelectedPipe] = lookupHead(s, x, y);
    });
    step(16, [&] {
        if (mode() != 18 || I[iv::HeadBoxStage] != 1) return;
        startBox(s, host, fv::HeadGroupBox, x, y);
        I[iv::HeadBoxStage] = 2;
        s.sd[sdv::StatusPrompt] =
            "Still holding mouse button down, move to include heads required to be on/off and release button";
        host.setStatusText(1, s.sd[sdv::StatusPrompt]);
    });
    step(17, [&] {
        if (mode() == 20) LookupPipe(s, x, y);
    });
}

// Moves act only while a box is held; the two zoom modes share the ViewWindow slots, and mode 18
// uses HeadGroupBox.
void pic1_MouseMove(Session& s, DrawingHost& host, int, int, double x, double y) {
    const auto& I = s.IntVars;
    trapStep(s, Object, "pic1_MouseMove", 1, [&] {
        if (I[iv::CommandMode] == 8 && I[iv::ZoomStage] == 2) band(s, host, fv::ViewWindow, x, y);
    });
    trapStep(s, Object, "pic1_MouseMove", 2, [&] {
        if (I[iv::CommandMode] == 9 && I[iv::ZoomStage] == 2) band(s, host, fv::ViewWindow, x, y);
    });
    trapStep(s, Object, "pic1_MouseMove", 3, [&] {
        if (I[iv::CommandMode] == 18 && I[iv::HeadBoxStage] == 2) band(s, host, fv::HeadGroupBox, x, y);
    });
}

// Most completions need picked(), a SelectedPipe of at least 1 set by the press; a release over no
// pipe leaves the mode armed for another click.
void pic1_MouseUp(Session& s, DrawingHost& host, int, int, double x, double y) {
    auto& I = s.IntVars;
    auto is = [&](int mode) { return I[iv::CommandMode] == mode; };
    auto picked = [&] { return I[iv::SelectedPipe] >= 1; };
    auto step = [&](long line, const std::function<void()>& f) { trapStep(s, Object, "pic1_MouseUp", line, f); };

    step(1, [&] {
        if (!is(1) || !picked() || I[iv::AddByTyping] != 0) return;
        I[iv::MarkedPipe] = 0;
        dialog(s, host, host.showAddPipe(), "Adding a pipe");
    });
    step(2, [&] {
        // Only the typing dialog gets the release point, through ClickPointX and ClickPointY.
        if (!is(1) || !picked() || I[iv::AddByTyping] != 1) return;
        s.FloatVars[fv::ClickPointX] = x;
        s.FloatVars[fv::ClickPointY] = y;
        I[iv::MarkedPipe] = 0;
        dialog(s, host, host.showTypePipe(), "Typing a pipe");
    });
    step(3, [&] {
        if (!is(2) || !picked()) return;
        I[iv::MarkedPipe] = 0;
        dialog(s, host, host.showBreakPipe(), "Breaking a pipe");
    });
    step(4, [&] {
        if (is(4) && picked()) deleteDownstream(s, host);
    });
    step(5, [&] {
        if (!is(5) || !picked()) return;
        I[iv::MarkedPipe] = 0;
        dialog(s, host, host.showEditPipe(true), "Editing a pipe");
    });
    step(6, [&] {
        if (!is(10) || !picked()) return;
        I[iv::MarkedPipe] = 0;
        dialog(s, host, host.showMovePipe(), "Moving a pipe");
    });
    step(7, [&] {
        if (!is(6) || !picked()) return;
        I[iv::MarkedPipe] = 0;
        dialog(s, host, host.showRenumberNode(), "Renumbering a node");
    });
    step(8, [&] {
        // Here picked() tests the head row that step 15 of the press stored.
        if (is(17) && picked()) switchPickedHead(s, host);
    });
    // The boxes of modes 8 and 9: the pen goes back to copying first, and
    // each step of a completion has its own trap.
    step(9, [&] {
        if (is(8) && I[iv::ZoomStage] == 2) completeGlobalChangeBox(s, host);
    });
    step(10, [&] {
        if (is(9) && I[iv::ZoomStage] == 2) completeZoomBox(s, host);
    });
    step(11, [&] {
        if (is(18) && I[iv::HeadBoxStage] == 2) switchHeadsInBox(s, host);
    });
    step(12, [&] {
        if (is(20) && picked()) interactiveEditPipe(s, host);
    });
}

void pic1_DblClick(Session& s, DrawingHost& host) {
    trapStep(s, Object, "pic1_DblClick", 1, [&] {
        const auto& I = s.IntVars;
        const int mode = I[iv::CommandMode];
        // While heads are chosen SelectedPipe may hold a head row, not a pipe.
        if (mode == 5 || mode == 17 || mode == 18) return;
        const int p = I[iv::SelectedPipe];
        // Rejects a selection outside 1..PipeCount before any pipe table is read.
        if (p < 1 || p > I[iv::PipeCount]) return;
        if (s.net.PipeInts(p, pi::StartNode) == 0 || s.net.PipeInts(p, pi::EndNode) <= 0) return;
        if (!host.showEditPipe(false)) reportWindowNotAvailable(s, "Editing a pipe");
    });
}

// Unlike the right button, Esc also writes "VIEW" into status panel 3.
void pic1_KeyPress(Session& s, DrawingHost& host, int keyAscii) {
    try {
        if (keyAscii != mouse::Escape) return;
        leaveMode(s, host);
        host.setStatusText(3, "VIEW");
    } catch (const std::exception&) {
    }
}

} // namespace qor
