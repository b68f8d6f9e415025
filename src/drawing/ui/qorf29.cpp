/*
 * Builds the modeless locate-node window: a typable combo box of node numbers, with OK and Cancel
 * buttons. Form_Load fills the list from findNodeList. OK reads the typed text through the shared
 * BoxReadings, closes the window and zooms the host drawing to the node. Cancel closes it and
 * returns the host to view mode. showFindNode reuses a visible window that is a direct child of
 * the owner and reloads it, rather than building a second one.
 */
#include "drawing/ui/qorf29.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/session.h"
#include "core/ui/box_number.h"
#include "core/ui/entry_filter.h"
#include "core/ui/form_positions.h"
#include "core/ui/window_helpers.h"
#include "drawing/draw_view.h"
#include "drawing/find_node.h"

namespace qor {

QORF29::QORF29(Session& s, std::unique_ptr<DrawingHost> host, QWidget* parent)
    : QDialog(parent), s_(s), host_(std::move(host)), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("QORF29");
    setModal(false);
    // A later close() deletes the window once control returns to the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel("Select node number", this);
    Label1->setObjectName("Label1");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    winhelp::makeTypable(Combo1);
    winhelp::filterNumberEntry(Combo1);
    winhelp::selectOnEntry(Combo1);
    Combo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Combo1->setMinimumWidth(120);
    // Without this filter, eventFilter would never see the combo box's focus and key events.
    Combo1->installEventFilter(this);
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("Cancel", this);
    Command2->setObjectName("Command2");
    winhelp::closesWithoutReading(Command2);
    connect(Command1, &QPushButton::clicked, this, &QORF29::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF29::Command2_Click);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Combo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // A new window opens already filled. showFindNode calls Form_Load again when it reuses an open
    // window.
    Form_Load();
}

QORF29::~QORF29() = default;

void QORF29::Form_Load() {
    setWindowTitle(FindNodeCaption);
    // The list is cleared first so that a reload does not append a second copy of every node.
    Combo1->clear();
    for (const std::string& n : findNodeList(s_)) Combo1->addItem(QString::fromStdString(n));
    // The highest node number in use, the last item.
    Combo1->setCurrentIndex(Combo1->count() - 1);
    adjustSize();
    CenterScreen(s_, this);
}

void QORF29::Command1_Click() {
    // A text that is no node number is told in the box, which stays open.
    const auto typed = readings_->read(Combo1, findNodeField());
    if (!typed) return;
    // close() only schedules the deletion, so s_ and host_ are still valid for locateNode below.
    close();
    locateNode(s_, *host_, *typed);
}

bool QORF29::eventFilter(QObject* watched, QEvent* event) {
    // A node typed that is no node number is told as the box is left, as
    // every node box tells it.
    if (watched == Combo1 && winhelp::leavesTheBox(event) && isVisible() && !readings_->telling())
        readings_->read(Combo1, findNodeField());
    // The base result is passed on, so the combo box still receives the event.
    return QDialog::eventFilter(watched, event);
}

void QORF29::Command2_Click() {
    close();
    SetViewMode(s_, *host_);
}

QORF29& showFindNode(Session& s, std::unique_ptr<DrawingHost> host, QWidget* owner) {
    // Only a direct child named "QORF29" is found. With no owner, a new window is always built.
    QORF29* w = owner ? owner->findChild<QORF29*>("QORF29", Qt::FindDirectChildrenOnly) : nullptr;
    if (w && !w->isVisible()) w = nullptr; // closed, and deleted when control returns
    if (w)
        w->Form_Load();
    else
        w = new QORF29(s, std::move(host), owner);
    // Show, raise and activate bring even an open window to the front.
    w->show();
    w->raise();
    w->activateWindow();
    return *w;
}

} // namespace qor
