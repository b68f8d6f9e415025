/*
 * Modal window that shows one limit list. Form_Load sets the title and status line from
 * limitWindowCaption and limitWindowStatus. It puts LimitListText in a read-only fixed-pitch box,
 * fills the labels from the progress texts, and beeps. Label1 holds the caption, Label3 the
 * message and Label2 the column header, stacked in that order above the list. OK ends the dialog
 * as accepted.
 */
#include "calculation/ui/qorf11.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculation/limit_lists.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"

namespace qor {


QORF11::QORF11(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF11");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setFont(mapFont("Arial", 10));
    Label1->setTextFormat(Qt::PlainText);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setFont(mapFont("Arial", 10));
    Label3->setTextFormat(Qt::PlainText);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    // Same fixed-pitch font as Text1, so the column header lines up with the list's columns.
    Label2->setFont(mapFont("Fixedsys", 9));
    Label2->setTextFormat(Qt::PlainText);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setFont(mapFont("Fixedsys", 9));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setMinimumSize(520, 260);
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label3);
    layout->addWidget(Label2);
    layout->addWidget(Text1, 1);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);

    connect(Command1, &QPushButton::clicked, this, &QORF11::Command1_Click);
}

void QORF11::Form_Load() {
    // Size and position are set before any text is loaded, so they follow the minimum sizes rather
    // than the list's length.
    adjustSize();
    winhelp::centre(this);
    setWindowTitle(qtFromCp1252(limitWindowCaption(s_)));
    app(s_).setStatusText(1, limitWindowStatus(s_));
    Text1->setPlainText(winhelp::shownText(s_.sd[sdv::LimitListText]));
    Label1->setText(qtFromCp1252(s_.sd[sdv::ProgressCaption]));
    Label2->setText(winhelp::shownText(s_.sd[sdv::ProgressColumnHeader]));
    Label3->setText(qtFromCp1252(s_.sd[sdv::ProgressMessage]));
    QApplication::beep();
}

// Accepted ends the modal loop that shows this window.
void QORF11::Command1_Click() { done(QDialog::Accepted); }

} // namespace qor
