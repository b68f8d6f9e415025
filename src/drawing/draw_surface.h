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
};

// What the drawing uses of the main window besides the drawing area. The
// status and menu methods default to the installed AppServices.
class DrawingHost {
public:
    virtual ~DrawingHost() = default;
    virtual DrawSurface& pic1() = 0;
    virtual void setStatusText(int panel, const std::string& text);
    virtual void setStatusTip(int panel, const std::string& tip);
    virtual void setMenuEnabled(const std::string& name, bool enabled);
    virtual void setPanButtonsVisible(bool visible) {}
    // The screen's pointer back to the default (no busy pointer).
    virtual void resetScreenPointer() {}
    // Lets pending window events run once.
    virtual void yield();
    // Closes the pipe information window when it is open.
    virtual void unloadViewInfo() {}
};

} // namespace qor
