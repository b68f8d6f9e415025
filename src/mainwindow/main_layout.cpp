/*
 * Converts window sizes into the drawing-area rectangle and places the pan buttons and toolbar
 * bands from it.
 */
#include "mainwindow/main_layout.h"

namespace qor {

TwipRect drawingAreaRect(int windowWidth, int windowHeight, int coolBarHeight) {
    return TwipRect{40, coolBarHeight, windowWidth - 200, windowHeight - coolBarHeight - 1150};
}

TwipRect drawingAreaInClient(int clientWidth, int clientHeight, int coolBarHeight) {
    const int margin = 40;
    // Undoes drawingAreaRect's allowances. For a client area of 10000 by 6000 with an 800 toolbar,
    // this gives left 40, top 800, width 9920 and height 5160, which leaves 40 free at the right
    // and bottom.
    return drawingAreaRect(clientWidth - 2 * margin + 200, clientHeight - margin + 1150, coolBarHeight);
}

std::array<TwipPoint, 8> panButtonPositions(const TwipRect& a) {
    const int L = a.left, T = a.top, W = a.width, H = a.height;
    // Buttons are centred using half their size (300, 150) and inset 50 from the edges.
    const int XM = L + W / 2, YM = T + H / 2;
    const int right = L + W - PanButtonWidth - 50, bottom = T + H - PanButtonHeight - 50;
    return {TwipPoint{XM - 300, T + 50}, TwipPoint{right, T + 50},   TwipPoint{right, YM - 150},
            TwipPoint{right, bottom},    TwipPoint{XM - 300, bottom}, TwipPoint{L + 50, bottom},
            TwipPoint{L + 50, YM - 150}, TwipPoint{L + 50, T + 50}};
}

std::array<int, 4> loadBandWidths(const std::array<int, 4>& n) {
    return {n[0] * 400, n[1] * 320, n[2] * 400, n[3] * 320};
}

} // namespace qor
