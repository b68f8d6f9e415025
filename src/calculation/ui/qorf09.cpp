/*
 * Modeless progress box: Form_Load takes the title from ProgressCaption and the centred label from
 * ProgressMessage, then sizes and centres it. Cancel, the close box and Escape do one thing only:
 * they set CancelRequested to 1. The box itself never closes or hides by its own action.
 */
#include "calculation/ui/qorf09.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/window_helpers.h"
#include "core/session.h"
#include "platform/ui/qt_text.h"

namespace qor {


QORF09::QORF09(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF09");
    setWindowTitle("Form 09");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Modeless, so the long operation keeps running while the box is up.
    setModal(false);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setMinimumWidth(280);
    Command1 = new QPushButton("Cancel", this);
    Command1->setObjectName("Command1");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);

    connect(Command1, &QPushButton::clicked, this, &QORF09::Command1_Click);
}

void QORF09::Form_Load() {
    setWindowTitle(qtFromCp1252(s_.sd[sdv::ProgressCaption]));
    Label1->setText(qtFromCp1252(s_.sd[sdv::ProgressMessage]));
    adjustSize();
    winhelp::centre(this);
}

// The message is read again only when the box is activated or resized.
void QORF09::Form_Activate() { Label1->setText(qtFromCp1252(s_.sd[sdv::ProgressMessage])); }
void QORF09::Form_Resize() { Label1->setText(qtFromCp1252(s_.sd[sdv::ProgressMessage])); }

void QORF09::Command1_Click() { s_.IntVars[iv::CancelRequested] = 1; }

bool QORF09::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void QORF09::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Form_Resize();
}

void QORF09::closeEvent(QCloseEvent* e) {
    Command1_Click();
    // Ignoring the close keeps the box open; only the cancel flag is raised.
    e->ignore();
}

// QDialog::reject is not called, so Escape does not hide the box.
void QORF09::reject() { Command1_Click(); }

} // namespace qor
