/*
 * Adapts the main window QORF03 to the DrawingHost interface that the drawing logic calls. A
 * MainDrawingHost holds only a reference to the window. It forwards the drawing surface, status
 * bar, menus, pan buttons and dialog requests to that window and its session. Hosts are cheap and
 * made per call. drawMainView, setMainViewMode and every registered click handler build one on the
 * stack and pass it with the session to the drawing code. The handlers capture the window's
 * address, so the window must outlive them.
 */
#include "mainwindow/ui/main_drawing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>

#include "core/ui/run_modal.h"
#include "drawing/copy_to_node.h"
#include "drawing/draw_view.h"
#include "drawing/ui/drawing_area.h"
#include "drawing/ui/pipe_properties_window.h"
#include "drawing/find_node.h"
#include "drawing/picture.h"
#include "drawing/ui/qor39.h"
#include "drawing/ui/qorf29.h"
#include "drawing/view_commands.h"
#include "drawing/zoom.h"
#include "mainwindow/ui/pipe_properties_commands.h"
#include "mainwindow/ui/qorf03.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "pipedialogs/ui/frm_edit_pipe.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "pipedialogs/ui/qorf28.h"
#include "pipedialogs/ui/qorf31.h"
#include "pipedialogs/ui/qorf34.h"
#include "tools/ui/node_dialogs.h"
#include "tools/ui/qorf13.h"
#include "tools/ui/qorf19.h"
#include "tools/ui/qorf36.h"

namespace qor {

// pic1() must point at a DrawingArea; static_cast does no runtime check.
DrawingArea& drawingArea(QORF03& window) { return *static_cast<DrawingArea*>(window.pic1()); }

MainDrawingHost::MainDrawingHost(QORF03& window) : w_(window) {}

DrawSurface& MainDrawingHost::pic1() { return drawingArea(w_); }

bool MainDrawingHost::showRenumberNode() {
    // Each show method here opens its dialog for the window's session and always reports true.
    qor::showRenumberNode(w_.session(), &w_);
    return true;
}

bool MainDrawingHost::showInteractiveEdit() {
    showEditValueChooser(w_.session(), &w_);
    return true;
}

void MainDrawingHost::setStatusText(int panel, const std::string& text) { w_.setStatusText(panel, text); }
void MainDrawingHost::setStatusTip(int panel, const std::string& tip) { w_.setStatusTip(panel, tip); }
void MainDrawingHost::setMenuEnabled(const std::string& name, bool enabled) { w_.setMenuEnabled(name, enabled); }

void MainDrawingHost::setPanButtonsVisible(bool visible) {
    // Eight pan buttons, indices 0 to 7, matching the pan0_Click to pan7_Click handlers.
    for (int i = 0; i < 8; ++i) w_.pan(i)->setVisible(visible);
}

void MainDrawingHost::resetScreenPointer() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void MainDrawingHost::yield() { ui(w_.session()).yield(); }

void MainDrawingHost::unloadViewInfo() {
    // Every visible top-level widget named frmViewInfo is closed; hidden ones are left alone.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmViewInfo" && top->isVisible()) top->close();
}

void MainDrawingHost::showDisplayMenu(double x, double y) {
    QMenu* menu = w_.displayMenu();
    DrawingArea& area = drawingArea(w_);
    // x and y arrive in drawing units and are scaled to widget pixels. For example, x =
    // DrawingWidth / 2 on an area 800 pixels wide gives 400. The point is then mapped to screen
    // coordinates.
    QPoint at = area.mapToGlobal(QPoint(int(x * area.width() / DrawingWidth), int(y * area.height() / DrawingHeight)));
    at.rx() -= menu->sizeHint().width() / 2; // centred on the pointer
    menu->popup(at);
}

bool MainDrawingHost::showAddPipe() {
    qor::showAddPipe(w_.session(), &w_);
    return true;
}

bool MainDrawingHost::showBreakPipe() {
    qor::showBreakPipe(w_.session(), &w_);
    return true;
}

bool MainDrawingHost::showTypePipe() {
    // The type-pipe dialog also receives the drawing area's parent widget.
    qor::showTypePipe(w_.session(), &w_, drawingArea(w_).parentWidget());
    return true;
}

bool MainDrawingHost::showMovePipe() {
    qor::showMovePipe(w_.session(), &w_);
    return true;
}

bool MainDrawingHost::showRepeatGroup() {
    qor::showRepeatGroup(w_.session(), &w_);
    return true;
}

bool MainDrawingHost::copyPipesToPoint(double x, double y) {
    // This host itself is passed, so the copy logic drives the same window.
    CopyPipesToPoint(w_.session(), *this, x, y);
    return true;
}

bool MainDrawingHost::showEditPipe(bool modal) {
    qor::showEditPipe(w_.session(), &w_, modal);
    return true;
}

bool MainDrawingHost::showStartNode() {
    qor::showStartNode(w_.session(), &w_, true);
    return true;
}

void MainDrawingHost::inspectPipe(int pipe) { inspectorWindow(w_).data(pipe); }

bool MainDrawingHost::showDepthOfView() {
    qor::showDepthOfView(w_.session(), &w_);
    return true;
}

bool MainDrawingHost::showQuickGrid() {
    // The dialog lives on the stack, runs modally and is destroyed when this returns.
    QORF13 dialog(w_.session(), &w_);
    runModal(w_.session(), dialog);
    return true;
}

bool MainDrawingHost::showGlobalChanges() {
    QORF19 dialog(w_.session(), &w_);
    runModal(w_.session(), dialog);
    return true;
}

bool MainDrawingHost::showFindNode() {
    // Find node receives an owned host of its own, not this one, which callers create on the stack
    // for a single call.
    qor::showFindNode(w_.session(), std::make_unique<MainDrawingHost>(w_), &w_);
    return true;
}

void drawMainView(QORF03& window) {
    MainDrawingHost host(window);
    DrawView(window.session(), host);
}

void setMainViewMode(QORF03& window) {
    MainDrawingHost host(window);
    SetViewMode(window.session(), host);
}

void clearMainDrawing(QORF03& window) {
    DrawingTables& dt = window.session().drawing;
    // Zeroing every PipeDrawn flag marks all pipes undrawn, which is what stops picking until the
    // next redraw.
    std::fill(dt.PipeDrawn.begin(), dt.PipeDrawn.end(), 0);
    drawingArea(window).clear();
}

void installViewCommands(QORF03& window) {
    for (const ViewCommand& c : viewCommands()) {
        // The handler stores this address, so the list viewCommands returns must outlive the
        // window's handlers.
        const ViewCommand* command = &c;
        QORF03* w = &window;
        // The handler name is the item plus "_Click"; item "Vpzout" gives "Vpzout_Click".
        window.setHandler(std::string(c.item) + "_Click", [w, command] {
            MainDrawingHost host(*w);
            runViewCommand(w->session(), host, *command);
        });
    }
}

} // namespace qor

namespace qor {

void installZoomCommands(QORF03& window) {
    QORF03* w = &window;
    // Wraps a session-and-host function into a click handler that builds a fresh host at each
    // click.
    auto on = [w](const std::string& handler, std::function<void(Session&, DrawingHost&)> run) {
        w->setHandler(handler, [w, run] {
            MainDrawingHost host(*w);
            run(w->session(), host);
        });
    };
    on("Zinall_Click", zoomAllPipes);
    on("Zinspec_Click", zoomSpecifyHeights);
    on("Dgzoom_Click", globalChangesOnSelectedPipes);
    on("Dlocate_Click", findNodeCommand);
    on("Vsave_Click", [](Session& s, DrawingHost& host) { savePicture(s, host); });
    // Each pan handler captures its own i by value, so pan3_Click pans with index 3.
    for (int i = 0; i < 8; ++i)
        on("pan" + std::to_string(i) + "_Click", [i](Session& s, DrawingHost& host) { panWindow(s, host, i); });
}

} // namespace qor
