// Zoom and pan: the two zoom commands that arm a box, the completion of the
// zoom box (mode 9) and of the box that picks pipes for the global changes
// (mode 8), the eight pan buttons, and the arithmetic between drawing units
// and the network's metres behind them.
#pragma once
#include <string>

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

// A rectangle: drawing units or metres, as the caller says.
struct ZoomBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const ZoomBox&) const = default;
};

// The corners swapped so that x1 <= x2 and y1 <= y2.
ZoomBox orderedBox(ZoomBox b);

// A box in drawing units as a window in metres, through the mapping the last
// plan drawing recorded (ViewTransform); ordered.
ZoomBox boxInMetres(const Session& s, const ZoomBox& drawn);

// What a box or a pan selected: GroupSelected set for `count` pipes, and the
// least and greatest mid-height among the pipes whose midpoints it holds
// (the band test comes after the heights are taken).
struct BoxSelection {
    int count = 0;
    double least = 9999, greatest = -9999;
};

// Selects (GroupSelected) the drawn pipes whose drawn midpoints lie strictly
// inside the box (drawing units); with the height band on, only those whose
// mid-height lies in the band, limits included. Every other flag is cleared.
BoxSelection selectInDrawnBox(Session& s, const ZoomBox& drawn, bool band);
// The same in metres, from the pipes' own end points (pan).
BoxSelection selectInWindow(Session& s, const ZoomBox& window, bool band);

// The window's height range: the band when it is on, else the selection's
// heights, widened to half a metre each way when they are one height.
void setHeightRange(Session& s, const BoxSelection& selected, bool band);

// The window moved by pan button index (0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW,
// 6 W, 7 NW) by its own size, its far edge stopping at the network's extent.
ZoomBox pannedWindow(const Session& s, const ZoomBox& window, int index);

// View > "Zoom - All Pipes" (Ctrl+Z): band off, the plan drawn, the box armed.
void zoomAllPipes(Session& s, DrawingHost& host);
// View > "Zoom - Specify Heights": the depth-of-view dialog first.
void zoomSpecifyHeights(Session& s, DrawingHost& host);
// Edit > "Global changes on selected pipes": arms the box of mode 8 on the plan.
void globalChangesOnSelectedPipes(Session& s, DrawingHost& host);

// The release of a held box: mode 9 turns it into the zoom window, mode 8
// hands the pipes in it to the global-change dialog.
void completeZoomBox(Session& s, DrawingHost& host);
void completeGlobalChangeBox(Session& s, DrawingHost& host);

// A pan button (index as above).
void panWindow(Session& s, DrawingHost& host, int index);

inline constexpr const char* ZoomBoxTitle = "Zoom in on current plan";
inline constexpr const char* ZoomedTitle = "Zoomed in plan";
inline constexpr const char* BoxPrompt = "hold mouse button down at bottom left hand corner of pipes you want to select";
inline constexpr const char* EmptyBoxQuestion = "You have not selected any pipes do you wish to try again?";
inline constexpr const char* EmptyBoxTitle = "Zoom Command";
inline constexpr const char* EmptyPanText = "No centres of any pipes found in new pan position";

} // namespace qor
