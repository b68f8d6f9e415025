/*
 * Moves the picked pipe to another node. Form_Load fills the editable list with the nodes and
 * captions from loadMovePipe, and OK hands the typed text to commitMovePipe. The box accepts typed
 * numbers and is checked through readings_ both when it is left and on OK, while Cancel closes
 * without that check. done_ records that the dialog has finished, so reject switches the main
 * window to view mode only on the first close without a commit.
 */
#include "pipedialogs/ui/qorf28.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/box_number.h"
#include "core/ui/entry_filter.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
QString q(const std::string& t) { return qtFromCp1252(t); }
} // namespace

QORF28::QORF28(Session& s, QWidget* parent) : QDialog(parent), s_(s), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("QORF28");
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    cmbNodeNumbers = new QComboBox(this);
    cmbNodeNumbers->setObjectName("cmbNodeNumbers");
    winhelp::makeTypable(cmbNodeNumbers);
    winhelp::selectOnEntry(cmbNodeNumbers);
    winhelp::filterNumberEntry(cmbNodeNumbers);
    cmbNodeNumbers->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmbNodeNumbers->setMinimumWidth(120);
    cmbNodeNumbers->installEventFilter(this);
    cmdOk = new QPushButton("OK", this);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);
    winhelp::closesWithoutReading(cmdCancel);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    auto* row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addWidget(cmbNodeNumbers);
    main->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    main->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &QORF28::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QORF28::cmdCancel_Click);
    Form_Load();
}

void QORF28::Form_Load() {
    const MoveForm f = loadMovePipe(s_);
    setWindowTitle(q(f.caption));
    Label1->setText(q(f.label1));
    Label2->setText(q(f.label2));
    cmbNodeNumbers->clear();
    for (const std::string& n : f.nodes) cmbNodeNumbers->addItem(q(n));
    // Set after the items, so the proposed text shows instead of the first item that adding made
    // current.
    cmbNodeNumbers->setEditText(q(f.text));
    adjustSize();
    winhelp::centre(this);
}

void QORF28::cmdOK_Click() {
    // A node typed that is no number, or beyond any node number, is told
    // and the dialog stays.
    if (!readings_->read(cmbNodeNumbers, moveNodeField())) return;
    // done_ is set before accept, so a later reject does not switch to view mode after a completed
    // move.
    last_ = commitMovePipe(s_, cmbNodeNumbers->currentText().toStdString(), [this] {
        done_ = true;
        accept();
    });
    // A refused node keeps the dialog open, with the focus back in the box for another try.
    if (last_ == MoveOutcome::Refused) cmbNodeNumbers->setFocus();
}

void QORF28::cmdCancel_Click() { reject(); }

bool QORF28::eventFilter(QObject* watched, QEvent* event) {
    // A node typed that is no node number is told as the box is left, as
    // every node box tells it.
    if (watched == cmbNodeNumbers && winhelp::leavesTheBox(event) && isVisible() && !readings_->telling())
        readings_->read(cmbNodeNumbers, moveNodeField());
    return QDialog::eventFilter(watched, event);
}

void QORF28::reject() {
    QDialog::reject();
    // Only the first close without a commit restores view mode; done_ blocks any repeat.
    if (!done_) app(s_).setViewMode();
    done_ = true;
}

void showMovePipe(Session& s, QWidget* parent) {
    QORF28 f(s, parent);
    runModal(s, f);
}

} // namespace qor
