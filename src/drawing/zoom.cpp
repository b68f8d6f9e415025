/*
 * Implements the zoom, box and pan commands on the session's shared tables. A command sets
 * CommandMode to 9 or 8 and ZoomStage to 1. The mouse release then calls completeZoomBox or
 * completeGlobalChangeBox. Each reads the drawn box from ViewWindow and flags pipes in
 * GroupSelected. The zoom box then stores a metre window and a height range and redraws; the other
 * box opens the global-change dialog. Panning moves the metre window and selects again. Most steps
 * run through trapStep under "QORF03", so a failing step is reported and later steps still run.
 */
#include "drawing/zoom.h"

#include <algorithm>
#include <utility>

#include "core/error_log.h"
#include "drawing/draw_view.h"
#include "drawing/edit_commands.h"
#include "drawing/projection.h"

namespace qor {

namespace {

constexpr const char* Object = "QORF03";

// The count is clamped to 0..PipeRowsTop, so the loops never walk outside the pipe rows.
int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }

// The zoom commands store 1 for off and 2 for on; the 1.5 threshold separates the two.
bool bandOn(const Session& s) { return s.FloatVars[fv::HeightFilterOn] > 1.5; }

ZoomBox windowOf(const Session& s) {
    const auto& F = s.FloatVars;
    // Four consecutive floats x1, y1, x2, y2. They hold drawing units while a box is drawn, and
    // metres once completeZoomBox or a pan has stored the window.
    return {F[fv::ViewWindow], F[fv::ViewWindow + 1], F[fv::ViewWindow + 2], F[fv::ViewWindow + 3]};
}

void setWindow(Session& s, const ZoomBox& b) {
    auto& F = s.FloatVars;
    F[fv::ViewWindow] = b.x1;
    F[fv::ViewWindow + 1] = b.y1;
    F[fv::ViewWindow + 2] = b.x2;
    F[fv::ViewWindow + 3] = b.y2;
}

// A midpoint lying exactly on an edge is not inside.
bool strictlyInside(const ZoomBox& b, double x, double y) { return b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2; }

double midHeight(const Session& s, int p) {
    const NetworkTables& n = s.net;
    const int up = n.PipeInts(p, pi::UpstreamPipe);
    // The pipe's ends are its own end node and its upstream pipe's end node. For example, heights
    // 10 and 12 give 11.
    return (n.PipeFloats(p, pf::EndNodeZ) + n.PipeFloats(up, pf::EndNodeZ)) / 2;
}

// One pipe whose midpoint the box holds: its height counts, then the band.
void take(Session& s, BoxSelection& r, int p, bool band) {
    const double z = midHeight(s, p);
    r.least = std::min(r.least, z);
    r.greatest = std::max(r.greatest, z);
    // The band limits are inclusive: with a band of 5 to 8, a height of 8 is taken and 8.01 is
    // not.
    if (band && (z < s.FloatVars[fv::HeightFilterMin] || z > s.FloatVars[fv::HeightFilterMax])) return;
    s.net.PipeInts(p, pi::GroupSelected) = 1;
    ++r.count;
}

// The empty-box question. Yes arms the same box again; No leaves the box.
void askAgain(Session& s, DrawingHost& host, int mode, long line) {
    trapStep(s, Object, "pic1_MouseUp", line, [&] {
        const MsgReply reply = msgBox(s, EmptyBoxQuestion, MsgButtons::YesNo, MsgIcon::Question, EmptyBoxTitle);
        // Yes restores the mode and sets stage 1, so the next press draws a new box for the same
        // command.
        if (reply == MsgReply::Yes) {
            s.IntVars[iv::CommandMode] = mode;
            s.IntVars[iv::ZoomStage] = 1;
            return;
        }
        s.IntVars[iv::ZoomStage] = 0;
        SetViewMode(s, host);
    });
}

void armBox(Session& s, DrawingHost& host, const std::string& handler) {
    auto& I = s.IntVars;
    auto step = [&](long line, auto&& f) { trapStep(s, Object, handler, line, f); };
    // Mode 9 makes the mouse release complete a zoom box.
    step(100, [&] { I[iv::CommandMode] = 9; });
    step(110, [&] { I[iv::ZoomStage] = 1; });
    step(120, [&] { s.sd[sdv::ViewTitle] = ZoomBoxTitle; });
    step(130, [&] { I[iv::ViewKind] = ViewKindBox; });
    step(140, [&] { s.sd[sdv::StatusPrompt] = BoxPrompt; });
    step(150, [&] { host.setStatusText(1, s.sd[sdv::ViewTitle] + " - " + s.sd[sdv::StatusPrompt]); });
    step(160, [&] { host.setStatusText(3, "WHICH PIPES?"); });
    step(170, [&] { host.pic1().setPointer(Pointer::Default); });
    // While the box is armed, panWindow returns at once.
    step(180, [&] { I[iv::PanDisabled] = 1; });
    step(190, [&] { host.setPanButtonsVisible(false); });
}

} // namespace

ZoomBox orderedBox(ZoomBox b) {
    // For example, a drag from (50,10) to (20,40) gives x1 20, x2 50, y1 10, y2 40.
    if (b.x2 < b.x1) std::swap(b.x1, b.x2);
    if (b.y2 < b.y1) std::swap(b.y1, b.y2);
    return b;
}

ZoomBox boxInMetres(const Session& s, const ZoomBox& d) {
    const auto& F = s.FloatVars;
    const double x0 = F[fv::ViewTransform + 4], y0 = F[fv::ViewTransform + 5];
    const double sx = F[fv::ViewTransform + 6], sy = F[fv::ViewTransform + 7];
    const double h = F[fv::ViewTransform + 3];
    ZoomBox m;
    // x gets x0 added after scaleDivide by sx. y is measured from h and subtracted from y0, which
    // turns the y axis round; orderedBox then restores y1 <= y2.
    m.x1 = scaleDivide(d.x1, sx) + x0;
    m.x2 = scaleDivide(d.x2, sx) + x0;
    m.y1 = y0 - scaleDivide(d.y1 - h, sy);
    m.y2 = y0 - scaleDivide(d.y2 - h, sy);
    return orderedBox(m);
}

BoxSelection selectInDrawnBox(Session& s, const ZoomBox& drawn, bool band) {
    BoxSelection r;
    NetworkTables& n = s.net;
    for (int p = 1; p <= pipeCount(s); ++p) {
        // Every pipe's flag is cleared, undrawn ones too, so only this box's pipes stay selected.
        n.PipeInts(p, pi::GroupSelected) = 0;
        // A pipe the last redraw did not draw has no place on the picture.
        if (!pipeDrawn(s, p)) continue;
        // The midpoint of the pipe as last drawn, in drawing units.
        const double x = (n.PipeScreenXY(p, sxy::StartX) + n.PipeScreenXY(p, sxy::EndX)) / 2;
        const double y = (n.PipeScreenXY(p, sxy::StartY) + n.PipeScreenXY(p, sxy::EndY)) / 2;
        if (strictlyInside(drawn, x, y)) take(s, r, p, band);
    }
    return r;
}

BoxSelection selectInWindow(Session& s, const ZoomBox& w, bool band) {
    BoxSelection r;
    NetworkTables& n = s.net;
    for (int p = 1; p <= pipeCount(s); ++p) {
        n.PipeInts(p, pi::GroupSelected) = 0;
        const int up = n.PipeInts(p, pi::UpstreamPipe);
        // Metres, from this pipe's end node and its upstream pipe's end node.
        const double x = (n.PipeFloats(p, pf::EndNodeX) + n.PipeFloats(up, pf::EndNodeX)) / 2;
        const double y = (n.PipeFloats(p, pf::EndNodeY) + n.PipeFloats(up, pf::EndNodeY)) / 2;
        if (strictlyInside(w, x, y)) take(s, r, p, band);
    }
    return r;
}

void setHeightRange(Session& s, const BoxSelection& sel, bool band) {
    auto& F = s.FloatVars;
    double least = sel.least, greatest = sel.greatest;
    // For example, a single height of 12 becomes 11.5 to 12.5. With no pipe taken, the defaults
    // 9999 and -9999 are stored unchanged.
    if (least == greatest) {
        least -= 0.5;
        greatest += 0.5;
    }
    F[fv::ViewHeightRange] = band ? F[fv::HeightFilterMin] : least;
    F[fv::ViewHeightRange + 1] = band ? F[fv::HeightFilterMax] : greatest;
}

ZoomBox pannedWindow(const Session& s, const ZoomBox& window, int index) {
    const auto& F = s.FloatVars;
    ZoomBox b = window;
    const double w = b.x2 - b.x1, h = b.y2 - b.y1;
    // The diagonals set two flags. For example, index 1 (NE) moves the window both north and east.
    const bool north = index == 0 || index == 1 || index == 7;
    const bool east = index >= 1 && index <= 3;
    const bool south = index >= 3 && index <= 5;
    const bool west = index >= 5 && index <= 7;
    if (north) {
        b.y2 = b.y2 + h <= F[fv::MaxY] ? b.y2 + h : F[fv::MaxY];
        b.y1 = b.y2 - h;
    }
    if (east) {
        // The width is kept and the move stops at the extent. For example, a window at x 0 to 100
        // with MaxX 150 moves to 50 to 150.
        b.x2 = b.x2 + w <= F[fv::MaxX] ? b.x2 + w : F[fv::MaxX];
        b.x1 = b.x2 - w;
    }
    if (south) {
        b.y1 = b.y1 - h < F[fv::MinY] ? F[fv::MinY] : b.y1 - h;
        b.y2 = b.y1 + h;
    }
    if (west) {
        b.x1 = b.x1 - w < F[fv::MinX] ? F[fv::MinX] : b.x1 - w;
        b.x2 = b.x1 + w;
    }
    return b;
}

void zoomAllPipes(Session& s, DrawingHost& host) {
    const std::string handler = "Zinall_Click";
    if (s.VerboseErrLog) WriteErrorLog(s, "Zoom All Pipes", "", 0, nullptr);
    auto step = [&](long line, auto&& f) { trapStep(s, Object, handler, line, f); };
    step(10, [&] { s.drawing.ZoomWindowOn = false; });
    step(20, [&] { host.setStatusText(4, "Plan"); });
    // Band off.
    step(30, [&] { s.FloatVars[fv::HeightFilterOn] = 1; });
    // The stage stays: with a window in force the new box zooms further in it.
    step(40, [&] {
        if (s.IntVars[iv::ViewKind] != 1) s.IntVars[iv::ViewKind] = 1;
    });
    step(50, [&] { DrawView(s, host); });
    armBox(s, host, handler);
}

void zoomSpecifyHeights(Session& s, DrawingHost& host) {
    const std::string handler = "Zinspec_Click";
    if (s.VerboseErrLog) WriteErrorLog(s, "Zoom Hieghts", "", 0, nullptr);
    auto step = [&](long line, auto&& f) { trapStep(s, Object, handler, line, f); };
    step(10, [&] { host.setStatusText(4, "Plan"); });
    step(20, [&] { s.FloatVars[fv::HeightFilterOn] = 2; });
    // OK keeps the band on with its heights, Cancel switches it off; the
    // command goes on either way.
    step(30, [&] {
        // A false answer is treated like Cancel: the band goes off, the window is reported as not
        // available, and the command continues.
        if (host.showDepthOfView()) return;
        s.FloatVars[fv::HeightFilterOn] = 1;
        reportWindowNotAvailable(s, "The depth of view window");
    });
    step(40, [&] {
        // The plan is redrawn only when another view is showing.
        if (s.IntVars[iv::ViewKind] == 1) return;
        s.IntVars[iv::ViewKind] = 1;
        DrawView(s, host);
    });
    armBox(s, host, handler);
}

void globalChangesOnSelectedPipes(Session& s, DrawingHost& host) {
    auto& I = s.IntVars;
    auto step = [&](long line, auto&& f) { trapStep(s, Object, "Dgzoom_Click", line, f); };
    step(10, [&] {
        for (int p = 1; p <= pipeCount(s); ++p) s.net.PipeInts(p, pi::GroupSelected) = 0;
    });
    step(20, [&] {
        if (I[iv::ViewKind] == 1) return;
        s.sd[sdv::ViewTitle] = "Plan";
        I[iv::ViewKind] = 1;
        DrawView(s, host);
    });
    step(30, [&] {
        // Mode 8 makes the mouse release complete the global-change box. Head selection is reset
        // at the same time.
        I[iv::CommandMode] = 8;
        I[iv::ZoomStage] = 1;
        I[iv::HeadSelectionOn] = 0;
        I[iv::OperatingHeadCount] = 0;
    });
    step(40, [&] { s.sd[sdv::StatusPrompt] = BoxPrompt; });
    step(50, [&] { host.setStatusText(1, s.sd[sdv::ViewTitle] + " - " + s.sd[sdv::StatusPrompt]); });
    step(60, [&] { host.setStatusText(3, "WHICH PIPES?"); });
    step(70, [&] { host.pic1().setPointer(Pointer::Default); });
}

void completeZoomBox(Session& s, DrawingHost& host) {
    auto& I = s.IntVars;
    auto step = [&](long line, auto&& f) { trapStep(s, Object, "pic1_MouseUp", line, f); };
    step(100, [&] { host.pic1().setDrawMode(DrawMode::CopyPen); });
    // The box is ordered and written back outside trapStep, before any pipe is tested.
    ZoomBox drawn = orderedBox(windowOf(s));
    setWindow(s, drawn);
    const bool band = bandOn(s);
    BoxSelection sel;
    // If this step fails, sel keeps count 0 and the empty-box question follows.
    step(110, [&] { sel = selectInDrawnBox(s, drawn, band); });
    // The metre window replaces the drawing units only after the selection, which needs drawing
    // units.
    step(120, [&] { setWindow(s, boxInMetres(s, drawn)); });
    step(130, [&] { setHeightRange(s, sel, band); });
    if (sel.count == 0) {
        // Mode 9 re-arms the zoom box.
        askAgain(s, host, 9, 140);
        return;
    }
    step(150, [&] {
        I[iv::ViewKind] = 1;
        // Stage 3, the same stage panWindow sets after a successful pan.
        I[iv::ZoomStage] = 3;
        s.sd[sdv::ViewTitle] = ZoomedTitle;
    });
    step(160, [&] { SetViewMode(s, host); });
    step(170, [&] { DrawView(s, host); });
    // The window is marked as in force only after the redraw.
    step(180, [&] { s.drawing.ZoomWindowOn = true; });
}

void completeGlobalChangeBox(Session& s, DrawingHost& host) {
    auto& I = s.IntVars;
    auto step = [&](long line, auto&& f) { trapStep(s, Object, "pic1_MouseUp", line, f); };
    step(200, [&] { host.pic1().setDrawMode(DrawMode::CopyPen); });
    const ZoomBox drawn = orderedBox(windowOf(s));
    setWindow(s, drawn);
    step(210, [&] { I[iv::CommandMode] = 7; });
    int pipes = 0, heads = 0;
    step(220, [&] {
        // No height test: every pipe whose midpoint the box holds.
        pipes = selectInDrawnBox(s, drawn, false).count;
        // Heads are counted among the selected pipes that have a HeadRow above 0.
        for (int p = 1; p <= pipeCount(s); ++p)
            if (s.net.PipeInts(p, pi::GroupSelected) == 1 && s.net.PipeInts(p, pi::HeadRow) > 0) ++heads;
    });
    step(230, [&] {
        I[iv::BoxPipeCount] = pipes;
        I[iv::BoxHeadCount] = heads;
    });
    if (pipes == 0) {
        // Mode 8 re-arms the global-change box.
        askAgain(s, host, 8, 240);
        return;
    }
    step(250, [&] { DrawView(s, host); });
    bool shown = false;
    step(260, [&] { shown = host.showGlobalChanges(); });
    if (!shown) {
        step(270, [&] {
            reportWindowNotAvailable(s, "Global changes on selected pipes");
            SetViewMode(s, host);
        });
    } else {
        step(280, [&] { s.drawing.ZoomWindowOn = true; });
    }
    // The box was no zoom: its corners are drawing units, not a window. Left
    // at the gesture's stage, an isometric drawn next would show no pipe.
    step(290, [&] { I[iv::ZoomStage] = 0; });
}

void panWindow(Session& s, DrawingHost& host, int index) {
    auto& I = s.IntVars;
    auto step = [&](long line, auto&& f) { trapStep(s, Object, "pan_Click", line, f); };
    // A pan is ignored while a box is armed, and for an index outside 0..7.
    if (I[iv::PanDisabled] == 1) return;
    if (index < 0 || index > 7) return;
    // The moved window is stored before the selection. An empty pan therefore leaves it moved and
    // only skips the redraw.
    step(10, [&] { setWindow(s, pannedWindow(s, windowOf(s), index)); });
    const bool band = bandOn(s);
    BoxSelection sel;
    step(20, [&] { sel = selectInWindow(s, windowOf(s), band); });
    if (sel.count == 0) {
        step(30, [&] { host.setStatusText(1, EmptyPanText); });
        return;
    }
    step(40, [&] { setHeightRange(s, sel, band); });
    step(50, [&] { I[iv::ZoomStage] = 3; });
    step(60, [&] { DrawView(s, host); });
}

} // namespace qor
