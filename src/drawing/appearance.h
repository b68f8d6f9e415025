// The drawing's appearance from the per-user settings: background, label
// font and label colour. Read once per redraw.
#pragma once
#include <string>

#include "drawing/draw_surface.h"

namespace qor {

struct Session;

// A key of qor.ini as the drawing reads it: the stored text, or def when it
// is empty or there is no qor.ini yet.
std::string drawingSetting(const Session& s, const std::string& section, const std::string& key, const std::string& def);

// [Display] Background: "White", "Light-Gray" and "Gray" (exactly so), any
// other text white.
Rgb backgroundColour(const std::string& setting);

// [Text] Colour: a colour value red + 256 * green + 65536 * blue. A value
// outside 0..16777215 gives the default 12.
Rgb labelColour(const std::string& setting);

struct DrawingFont {
    std::string name = "Arial";
    double points = 8;
    bool bold = false;
    bool italic = false;
};

// [Text] FontName, FontSize, FontBold, FontItalic. A FontBold or FontItalic
// that is no Boolean counts as False; a size below 1 point as 8.
DrawingFont drawingFont(const Session& s);

} // namespace qor
