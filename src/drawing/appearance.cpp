#include "drawing/appearance.h"

#include <charconv>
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

namespace {
std::string trimmed(const std::string& t) {
    const auto a = t.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const auto b = t.find_last_not_of(" \t");
    return t.substr(a, b - a + 1);
}

} // namespace

std::optional<bool> booleanValue(const std::string& text) {
    const std::string t = trimmed(text);
    if (equalNoCaseAscii(t, "True")) return true;
    if (equalNoCaseAscii(t, "False")) return false;
    if (t.empty()) return std::nullopt;
    double v = 0;
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v != 0;
}

Rgb labelColour(const std::string& setting) {
    const double v = Val(setting);
    if (!(v >= 0 && v <= 16777215.0)) return colourFromValue(12);
    return colourFromValue(long(roundHalfEven(v)));
}

DrawingFont drawingFont(const Session& s) {
    DrawingFont f;
    f.name = drawingSetting(s, "Text", "FontName", "Arial");
    const double points = iniNumber(s, "Text", "FontSize", 8, {"PipeDraw", "DrawView", 60});
    f.points = points >= 1 ? points : 8;
    f.bold = booleanValue(drawingSetting(s, "Text", "FontBold", "False")).value_or(false);
    f.italic = booleanValue(drawingSetting(s, "Text", "FontItalic", "False")).value_or(false);
    return f;
}

} // namespace qor
