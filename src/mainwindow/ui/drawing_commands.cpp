// The main window's handlers of the drawing area and of the draw and edit
// commands that set a command mode: each hands the event to the drawing's
// logic with the main window as its host.
#include <QKeyEvent>

#include "core/error_log.h"
#include "drawing/mode_commands.h"
#include "drawing/mouse_modes.h"
#include "drawing/ui/drawing_area.h"
#include "mainwindow/ui/main_drawing.h"
#include "mainwindow/ui/qorf03.h"

namespace qor {

void QORF03::connectDrawingArea() {
    auto* area = static_cast<DrawingArea*>(pic1_);
    connect(area, &DrawingArea::mouseDown, this, &QORF03::pic1_MouseDown);
    connect(area, &DrawingArea::mouseMove, this, &QORF03::pic1_MouseMove);
    connect(area, &DrawingArea::mouseUp, this, &QORF03::pic1_MouseUp);
    connect(area, &DrawingArea::doubleClicked, this, &QORF03::pic1_DblClick);
    connect(area, &DrawingArea::keyPressed, this, &QORF03::pic1_KeyPress);
}

// Each event of the drawing area is a command root: an error none of its
// steps traps is reported in the standard form and the program goes on.
void QORF03::pic1_MouseDown(int button, int shift, double x, double y) {
    trapStep(s_, "QORF03", "pic1_MouseDown", 0, [&] {
        MainDrawingHost host(*this);
        qor::pic1_MouseDown(s_, host, button, shift, x, y);
    });
}

void QORF03::pic1_MouseMove(int button, int shift, double x, double y) {
    trapStep(s_, "QORF03", "pic1_MouseMove", 0, [&] {
        MainDrawingHost host(*this);
        qor::pic1_MouseMove(s_, host, button, shift, x, y);
    });
}

void QORF03::pic1_MouseUp(int button, int shift, double x, double y) {
    trapStep(s_, "QORF03", "pic1_MouseUp", 0, [&] {
        MainDrawingHost host(*this);
        qor::pic1_MouseUp(s_, host, button, shift, x, y);
    });
}

void QORF03::pic1_Click() {}

void QORF03::pic1_DblClick() {
    trapStep(s_, "QORF03", "pic1_DblClick", 0, [&] {
        MainDrawingHost host(*this);
        qor::pic1_DblClick(s_, host);
    });
}

void QORF03::pic1_KeyPress(int keyAscii) {
    trapStep(s_, "QORF03", "pic1_KeyPress", 0, [&] {
        MainDrawingHost host(*this);
        qor::pic1_KeyPress(s_, host, keyAscii);
    });
}

// Esc leaves a command mode wherever the focus is in the main window.
void QORF03::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        pic1_KeyPress(27);
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void QORF03::munDisplayItem_Click(int index) {
    trapStep(s_, "QORF03", "munDisplayItem_Click", 0, [&] {
        MainDrawingHost host(*this);
        displayItemCommand(s_, host, index);
    });
}

void QORF03::runModeCommand(const std::string& item) {
    MainDrawingHost host(*this);
    qor::runModeCommand(s_, host, item);
}

void QORF03::Dadd_Click() { runModeCommand("Dadd"); }
void QORF03::Tpipe_Click() { runModeCommand("Tpipe"); }
void QORF03::Dbreak_Click() { runModeCommand("Dbreak"); }
void QORF03::Ddel_Click() { runModeCommand("Ddel"); }
void QORF03::Dedit_Click() { runModeCommand("Dedit"); }
void QORF03::Dmove_Click() { runModeCommand("Dmove"); }
void QORF03::Drenum_Click() { runModeCommand("Drenum"); }
void QORF03::dcsel_Click() { runModeCommand("dcsel"); }
void QORF03::dcnode_Click() { runModeCommand("dcnode"); }
void QORF03::iedit_Click() { runModeCommand("iedit"); }
void QORF03::mnuRotate0_Click() { runModeCommand("mnuRotate0"); }
void QORF03::mnuRotate90_Click() { runModeCommand("mnuRotate90"); }
void QORF03::mnuRotate180_Click() { runModeCommand("mnuRotate180"); }
void QORF03::mnuRotate270_Click() { runModeCommand("mnuRotate270"); }

} // namespace qor
