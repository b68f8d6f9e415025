// What the drawing keeps between redraws besides the registers: which pipes
// the last redraw drew (the pickers and labels use no other pipe), the last
// arrow built, the node marks of the labels and the redraw bookkeeping.
#pragma once
#include <array>
#include <vector>

#include "core/network_tables.h"

namespace qor {

struct DrawingTables {
    // 1 for each pipe row whose PipeScreenXY the last redraw wrote.
    std::vector<unsigned char> PipeDrawn = std::vector<unsigned char>(PipeRowsTop + 1);
    // Corner points of the last arrow, rows 1..4 (x, y in drawing units).
    std::array<std::array<double, 2>, 5> ArrowShape{};
    // Nodes already labelled by the current redraw (labels written once per node).
    std::vector<unsigned char> NodeUsed = std::vector<unsigned char>(NodeNumberTop + 1);
    // True once a box has limited the drawing; cleared by the plan and zoom-all commands.
    bool ZoomWindowOn = false;
    // The view mode is unloading the information window: the window's own
    // unload handler, which calls the view mode again, must not unload it twice.
    bool UnloadingViewInfo = false;
    // Degrees (0, 90, 180 or 270) by which the next copy of a selection is
    // turned; the copy sets it back to 0.
    int CopyRotation = 0;
    // The user left the choice of operating heads with Esc or the right
    // button: redraws keep view mode (the choice itself stays for the
    // calculation) until a head command starts choosing again.
    bool HeadChoiceLeft = false;
    // The pipe the properties window highlighted last (0 before the first);
    // it outlives the window, so a window loaded again draws it plain.
    int InspectorLastPipe = 0;
    // The properties window was opened by its menu item and is open.
    bool InspectorOn = false;
    // Redraws in progress, and a count of redraws started: a redraw that
    // yields and finds the count moved on leaves the picture to the newer one.
    int redrawDepth = 0;
    unsigned long redrawsStarted = 0;
};

} // namespace qor
