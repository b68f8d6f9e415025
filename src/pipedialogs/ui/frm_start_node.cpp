/*
 * Asks for the source node's number of a new network, then starts the first pipe. The constructor
 * builds the box, filtered to digits, space and backspace, and fills it with 100. It also keeps a
 * callback that opens the add-pipe dialog for the window that owns this one. Leaving the box turns
 * it red and tells the user when the text is out of range. OK stores the node with applyStartNode,
 * shows the two save menu items, asks for the project file and only then runs the callback, before
 * closing.
 */
#include "pipedialogs/ui/frm_start_node.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/box_number.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "pipedialogs/add_pipe.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "platform/uihost.h"
#include "projectfiles/save_request.h"

namespace qor {

frmStartNode::frmStartNode(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmStartNode");
    setWindowTitle("First pipe in system");
    setAttribute(Qt::WA_DeleteOnClose);
    Frame1 = new QGroupBox("Node number of source", this);
    Frame1->setObjectName("Frame1");
    Label2 = new QLabel("Start node number", Frame1);
    Label2->setObjectName("Label2");
    txtStartNode = new QLineEdit(Frame1);
    txtStartNode->setObjectName("txtStartNode");
    txtStartNode->setToolTip("Enter the number for the first node");
    txtStartNode->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtStartNode->setFixedWidth(90);
    txtStartNode->installEventFilter(this);
    winhelp::selectOnEntry(txtStartNode);
    // Each typed key goes through txtStartNode_KeyPress; the current text passed with it is not
    // used.
    winhelp::filterNearestNumberEntry(txtStartNode, [this](int key, const QString&) { return txtStartNode_KeyPress(key); });
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    auto* row = new QHBoxLayout(Frame1);
    row->addWidget(Label2);
    row->addWidget(txtStartNode);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmStartNode::cmdOK_Click);
    // Form_Load
    adjustSize();
    winhelp::centre(this);
    // The proposed source node, so OK alone gives node 100.
    txtStartNode->setText("100");
    QWidget* owner = parent;
    // The owner window is captured by value rather than the dialog, so the add-pipe dialog opens
    // for that window; s is captured by reference and must outlive the call.
    showAddPipe = [&s, owner] { qor::showAddPipe(s, owner); };
}

int frmStartNode::txtStartNode_KeyPress(int keyAscii) {
    // 32 is space and 8 backspace; every other key returns 0 and is dropped, so no minus sign or
    // point can be typed.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 32 || keyAscii == 8) return keyAscii;
    return 0;
}

// The cancel flag is not set, so the focus still moves on after the message; OK reads the text
// again through startNodeFromText.
void frmStartNode::txtStartNode_Validate(bool&) {
    if (startNodeTextValid(txtStartNode->text().toStdString())) return;
    QPalette p = txtStartNode->palette();
    p.setColor(QPalette::Base, QColor(255, 0, 0));
    txtStartNode->setPalette(p);
    msgBox(s_, "The start node must be between 1 and 9990", MsgButtons::OK, MsgIcon::Information, "Error - Start node");
}

bool frmStartNode::eventFilter(QObject* watched, QEvent* event) {
    // Read as the designer moves on in the dialog, never as it goes (its
    // close box, another window or the main window activated).
    if (watched == txtStartNode && winhelp::leavesTheBox(event)) {
        bool cancel = false;
        txtStartNode_Validate(cancel);
    }
    return QDialog::eventFilter(watched, event);
}

void frmStartNode::cmdOK_Click() {
    Session& s = s_;
    // A project opened while the box stood open has its own source node.
    if (s.IntVars[iv::PipeCount] > 0) {
        // Nothing is applied and the typed number is discarded.
        close();
        return;
    }
    applyStartNode(s, startNodeFromText(txtStartNode->text().toStdString()));
    app(s_).setStatusText(1, "Enter details of the first pipe please");
    app(s_).setMenuVisible("Fsav", true);
    app(s_).setMenuVisible("Fsave", true);
    // Copied into a local before hide, so the add-pipe step runs from the copy and not through the
    // dialog's member.
    auto next = showAddPipe;
    hide();
    // Runs with the dialog hidden and before the add-pipe dialog opens, so the file is named
    // before the first pipe is entered.
    SaveProjectAs(s);
    if (next) next();
    close();
}

void showStartNode(Session& s, QWidget* parent, bool modal) {
    // WA_DeleteOnClose frees the dialog when it closes, in both modes, so no pointer to it is kept
    // here.
    auto* f = new frmStartNode(s, parent);
    if (modal) {
        runModal(s, *f);
    } else {
        f->show();
    }
}

void closeStartNode() {
    // Matches on the object name, so a start-node dialog of any window is closed; one hidden
    // during OK fails the visibility test and is left alone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmStartNode" && w->isVisible()) w->close();
}

} // namespace qor
