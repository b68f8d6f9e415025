// The drawing in the main window: DrawView and SetViewMode on QORF03's
// drawing area, pan buttons, status bar and menus, and the View menu's
// seven view commands.
#pragma once

#include "drawing/draw_surface.h"

namespace qor {

class QORF03;
class DrawingArea;

class MainDrawingHost : public DrawingHost {
public:
    explicit MainDrawingHost(QORF03& window);
    DrawSurface& pic1() override;
    void setStatusText(int panel, const std::string& text) override;
    void setStatusTip(int panel, const std::string& tip) override;
    void setMenuEnabled(const std::string& name, bool enabled) override;
    void setPanButtonsVisible(bool visible) override;
    void resetScreenPointer() override;
    void unloadViewInfo() override;
    void showDisplayMenu(double x, double y) override;
    bool showAddPipe() override;
    bool showBreakPipe() override;
    bool showTypePipe() override;
    bool showMovePipe() override;
    bool showRepeatGroup() override;
    bool copyPipesToPoint(double x, double y) override;
    bool showEditPipe(bool modal) override;
    bool showStartNode() override;
    bool showRenumberNode() override;
    bool showInteractiveEdit() override;
    void inspectPipe(int pipe) override;
    bool showDepthOfView() override;
    bool showFindNode() override;
    bool showGlobalChanges() override;
    bool showQuickGrid() override;
    // The dialogs that complete a command on the drawing (showAddPipe,
    // showTypePipe, showBreakPipe, showEditPipe, showMovePipe,
    // showRenumberNode, showStartNode, showRepeatGroup, showInteractiveEdit),
    // the copy onto a node (copyPipesToPoint) and the pipe properties window
    // (inspectPipe) are overridden here, each as the part of the program that
    // provides it arrives; until then the drawing says that a dialog is not
    // available. The press handler does the picking for all of them: nothing
    // else connected to the drawing area's press may pick again, or the
    // command modes lose the node or head they picked.
    void yield() override;

private:
    QORF03& w_;
};

// The main window's drawing area (pic1).
DrawingArea& drawingArea(QORF03& window);

void drawMainView(QORF03& window);
void setMainViewMode(QORF03& window);
// Clears the picture; no pipe can be picked until the next redraw.
void clearMainDrawing(QORF03& window);

// Registers the handlers of the seven view commands (Vpzout_Click ...).
void installViewCommands(QORF03& window);
// Registers the handlers of the zoom commands, the pan buttons, find node,
// the global changes' selection box and the picture save (Zinall_Click,
// Zinspec_Click, pan0_Click .. pan7_Click, Dlocate_Click, Dgzoom_Click,
// Vsave_Click).
void installZoomCommands(QORF03& window);
// Registers the Edit and Wizards commands that open a dialog or undo a step
// (FundoOneStep_Click, Fundo_Click, Dglob_Click, Fquic_Click).
void installDialogCommands(QORF03& window);

} // namespace qor
