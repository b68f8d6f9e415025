/*
 * Turns the per-user drawing settings into the colours and font the renderer uses, falling back to
 * fixed defaults for unknown or unusable values.
 */
#include "drawing/appearance.h"

#include <cmath>

#include "core/ini_file.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

std::string drawingSetting(const Session& s, const std::string& section, const std::string& key, const std::string& def) {
    return iniSettingOr(s, section, key, def);
}

Rgb backgroundColour(const std::string& setting) {
    if (setting == "Light-Gray") return {223, 223, 223};
    if (setting == "Gray") return {207, 207, 207};
    return {255, 255, 255};
}

Rgb labelColour(const std::string& setting) {
    const double v = Val(setting);
    // Written as a negated range so that a NaN fails it too; a value of -1 falls back to colour
    // 12.
    if (!(v >= 0 && v <= 16777215.0)) return colourFromValue(12);
    return colourFromValue(long(roundHalfEven(v)));
}

DrawingFont drawingFont(const Session& s) {
    DrawingFont f;
    f.name = drawingSetting(s, "Text", "FontName", "Arial");
    const double points = iniNumber(s, "Text", "FontSize", 8, {"PipeDraw", "DrawView", 60});
    // A stored size below 1, such as 0, falls back to 8 points.
    f.points = points >= 1 ? points : 8;
    f.bold = iniTruthValue(s, "Text", "FontBold", false, {"PipeDraw", "DrawView", 60});
    f.italic = iniTruthValue(s, "Text", "FontItalic", false, {"PipeDraw", "DrawView", 60});
    return f;
}

} // namespace qor
