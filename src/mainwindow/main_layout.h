// Geometry of the main window, in twips (15 a pixel on screen): the drawing
// area below the toolbar bands, the eight pan buttons on its edges and the
// toolbar band widths.
#pragma once
#include <array>

namespace qor {

inline constexpr int MainMinWidth = 7000;
inline constexpr int MainMinHeight = 3000;
inline constexpr int PanButtonWidth = 600;
inline constexpr int PanButtonHeight = 300;

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
};
struct TwipPoint {
    int left = 0, top = 0;
    bool operator==(const TwipPoint&) const = default;
};

// Drawing area for a window of the given outer size and toolbar height.
TwipRect drawingAreaRect(int windowWidth, int windowHeight, int coolBarHeight);
// The same area within a client area that holds the toolbar bands at its top
// and has the menu above and the status bar below it: the 40-twip margin of
// the left edge is kept at the right edge and above the status bar.
TwipRect drawingAreaInClient(int clientWidth, int clientHeight, int coolBarHeight);
// Pan buttons N, NE, E, SE, S, SW, W, NW (index 0..7) around a drawing area.
std::array<TwipPoint, 8> panButtonPositions(const TwipRect& area);
// Band widths that loadCoolBar gives: button counts times 400, 320, 400, 320.
std::array<int, 4> loadBandWidths(const std::array<int, 4>& buttonCounts);
// Band widths of "Toolbar Reset" and of the no-project activation.
inline constexpr std::array<int, 4> ResetBandWidths{1400, 3400, 3000, 1500};

} // namespace qor
