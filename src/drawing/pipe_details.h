// The text block that describes one pipe (size, type, lengths, direction,
// fittings, optional items, node coordinates, upstream pipe, results after a
// calculation and the head at its end node), and the pipe information
// viewer's side of it: the highlight of the described pipe on the drawing
// and which stepping buttons the viewer offers.
#pragma once
#include <string>

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

// What the details text sets on the pipe information window (frmViewInfo).
class PipeViewer {
public:
    virtual ~PipeViewer() = default;
    // The drawing area the viewer marks the pipe on.
    virtual DrawSurface& pic1() = 0;
    // Visibility of cmdUpStream, cmdPrevious and cmdNext.
    virtual void setStepButtons(bool upstream, bool previous, bool next) = 0;
    // txtViewArea gets the block, Label1 the heading.
    virtual void showDetails(const std::string& block, const std::string& heading) = 0;
};

inline constexpr int DetailsViewerMode = 0;
inline constexpr int DetailsTextMode = 1;

// The heading "Start node 10   End node 20" of a pipe.
std::string pipeDetailsHeading(const Session& s, int pipe);
// The whole block; every line ends with CR LF except the last, "End of
// details for pipe" and the number. Result lines only when CalcState is 3.
// Errors (a bad table row, a zero divisor) reach the caller.
std::string pipeDetailsBlock(const Session& s, int pipe);

// Text mode (1): PipeInfoText becomes the block; nothing on the screen
// changes. Viewer mode (0): the viewer's pipe SelectedPipe is highlighted
// (the one highlighted before drawn plain again), the stepping buttons set,
// the block and the heading shown; PipeInfoText holds the heading.
// A failure leaves PipeInfoText as it was and reaches the caller.
void PipeDetailsText(Session& s, int pipe, int mode, PipeViewer* viewer = nullptr);

// Draws a pipe over where the last redraw put it, in a palette colour, with
// the line width of its size (2 above the welded-elbow size, else 1); a pipe
// drawn shorter than 2 units both ways gets a circle of radius 3 as well.
void drawPipeOver(const Session& s, DrawSurface& pic, int pipe, int colour);

// Palette colours of the highlight and of a pipe drawn plain again.
inline constexpr int HighlightColour = 10; // light green
inline constexpr int PlainPipeColour = 9;  // light blue

} // namespace qor
