// The drawing area as the drawing routine sees it (a picture box with a
// 640 by 480 user scale, a pen, a fill and a text colour that stay as last
// set) and the few things of the main window it touches. The windows
// implement both; tests record or paint into an image.
#pragma once
#include <string>

namespace qor {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Colour numbers 0..15 of the standard 16-colour palette. Throws QorError 5
// for any other number.
Rgb qbColor(int number);
// A colour value red + 256 * green + 65536 * blue.
Rgb colourFromValue(long value);

inline constexpr double DrawingWidth = 640;  // drawing units across
inline constexpr double DrawingHeight = 480; // drawing units down

enum class Pointer { Default, Crosshair };

// How lines meet the picture: copied over it, or not-XOR-ed with it, so that
// the same outline drawn twice leaves the picture as it was (the rubber band).
enum class DrawMode { CopyPen, NotXorPen };

class DrawSurface {
public:
    virtual ~DrawSurface() = default;
    // Size and place of the area in the main window's scale (twips).
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;
    virtual double leftTwips() const = 0;
    virtual double topTwips() const = 0;

    virtual void setBackColour(Rgb colour) = 0;
    virtual void setFont(const std::string& name, double points, bool bold, bool italic) = 0;
    virtual void setLineWidth(int pixels) = 0;
    virtual void setFillColour(Rgb colour) = 0;
    virtual void setFillSolid(bool solid) = 0; // false: transparent
    virtual void setTextColour(Rgb colour) = 0;
    // Fills the area with the back colour; the scale becomes 640 by 480.
    virtual void clear() = 0;
    virtual void line(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    // A box outline in the colour, its inside filled as the fill is set.
    virtual void box(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    // A circle whose radius is in horizontal drawing units, filled as the fill is set.
    virtual void circle(double x, double y, double radius, Rgb colour) = 0;
    // Text (Windows-1252 bytes) with its top-left corner at (x, y), no background.
    virtual void text(double x, double y, const std::string& text) = 0;
    virtual void setPointer(Pointer pointer) = 0;
    // The picture is complete for now: show it.
    virtual void present() {}
    // The pen for the lines and outlines that follow; the copy pen at first.
    virtual void setDrawMode(DrawMode mode) {}
    // A box outline only, never filled, in the current draw mode.
    virtual void outline(double x1, double y1, double x2, double y2, Rgb colour) { box(x1, y1, x2, y2, colour); }
    // The picture as shown, as the bytes of a Windows bitmap file; false
    // when there is no picture to give.
    virtual bool bitmapBytes(std::string& bytes) { return false; }
};

// What the drawing uses of the main window besides the drawing area. The
// defaults do nothing.
class DrawingHost {
public:
    virtual ~DrawingHost() = default;
    virtual DrawSurface& pic1() = 0;
    virtual void setStatusText(int panel, const std::string& text) {}
    virtual void setStatusTip(int panel, const std::string& tip) {}
    virtual void setMenuEnabled(const std::string& name, bool enabled) {}
    virtual void setPanButtonsVisible(bool visible) {}
    // The screen's pointer back to the default (no busy pointer).
    virtual void resetScreenPointer() {}
    // Lets pending window events run once.
    virtual void yield() {}
    // Closes the pipe information window when it is open.
    virtual void unloadViewInfo() {}

    // ---- What a press, release or command on the drawing opens or hands on.
    // The pipe properties window takes the pipe a press picked (0 for none),
    // whether it is shown or not, and highlights it on the drawing.
    virtual void inspectPipe(int pipe) {}
    // The Display pop-up (the pipe-label items) at a point of the drawing,
    // drawing units; it stays open while the handler returns.
    virtual void showDisplayMenu(double x, double y) {}

    // The dialogs that complete a command. Each works on the registers as the
    // drawing leaves them (SelectedPipe, ClickedPoint ...), commits and
    // re-checks by itself, and returns true once shown; false while the
    // window is not part of the program, and the drawing then says so.
    virtual bool showAddPipe() { return false; }        // frmAddPipe, modal: a pipe from EndNode(SelectedPipe)
    virtual bool showTypePipe() { return false; }       // QORF34, modal: a typed pipe line at ClickedPoint
    virtual bool showBreakPipe() { return false; }      // frmBreakCommand, modal: breaks SelectedPipe
    virtual bool showEditPipe(bool modal) { return false; } // frmEditPipe on SelectedPipe
    virtual bool showMovePipe() { return false; }       // QORF28, modal: moves SelectedPipe
    virtual bool showRenumberNode() { return false; }   // frmRenumberNode, modal: EndNode(SelectedPipe)
    virtual bool showStartNode() { return false; }      // frmStartNode, modal: the first pipe's start node
    virtual bool showRepeatGroup() { return false; }    // QORF31, modal: repeat pipes by node numbers
    virtual bool showInteractiveEdit() { return false; } // QORF36, modeless: sets EditField, EditValue, mode 20
    // The copy of the pipes marked 1 in PipeMark onto the node nearest the
    // point (drawing units), from CopyStartPipe, turned by CopyRotation; it
    // commits, clears the marks and the rotation and ends in view mode.
    virtual bool copyPipesToPoint(double x, double y) { return false; }

    // The zoom and find commands' windows.
    // QOR39, modal: OK leaves the height band on with its heights
    // (depthOfViewOk), Cancel switches it off (depthOfViewCancel).
    virtual bool showDepthOfView() { return false; }
    // QORF29, modeless: the node list; its OK calls locateNode.
    virtual bool showFindNode() { return false; }
    // QORF19, modal: the global changes on the pipes whose GroupSelected is 1
    // (BoxPipeCount of them, BoxHeadCount ending in a head); it commits and
    // re-checks by itself. Returns once the window has closed.
    virtual bool showGlobalChanges() { return false; }
    virtual bool showQuickGrid() { return false; }      // QORF13, modal: the gridded-layout estimator
};

} // namespace qor
