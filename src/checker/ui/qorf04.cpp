/*
 * Shows one checker warning in a modal dialog, lets the user print it, and records the user's
 * choice in the session. showWarning builds the dialog, Form_Load fills it and runModal shows it.
 * Form_Load copies the four warning registers into texts_ and the warning number into caption_,
 * puts them in the labels and centres the dialog. Every way out (OK, Cancel, Escape or the close
 * box) goes through Form_Unload, which writes reply 0 and rejects the dialog; only Cancel then
 * overwrites the reply with 3. Print sends the caption and the four parts to the program printer
 * and reports a thrown error without closing the dialog.
 */
#include "checker/ui/qorf04.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "checker/ui/print_wrapped_text.h"
#include "checker/warning_presenter.h"
#include "core/error_log.h"
#include "core/program_printer.h"
#include "core/session.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "platform/print_host.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "platform/ui/qt_print_surface.h"
#include "projectfiles/pipe_data.h"

namespace qor {

namespace {

// Converts register text from Windows-1252 and turns each CR LF into LF, so each label shows one
// line break per stored line break.
QString fromFile(const std::string& cp1252) {
    QString t = qtFromCp1252(cp1252);
    t.replace("\r\n", "\n");
    return t;
}

// Builds one captioned group box holding a fixed-width, word-wrapped label and hands the label
// back through the reference. Plain-text format keeps warning text that looks like markup from
// being shown as rich text.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption, QLabel*& label, const char* labelName) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
    box->setObjectName(name);
    label = new QLabel(box);
    label->setObjectName(labelName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(mapFont("Fixedsys", 0));
    label->setMinimumWidth(560);
    auto* l = new QVBoxLayout(box);
    l->addWidget(label);
    return box;
}

} // namespace

QORF04::QORF04(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF04");
    setWindowTitle("Form 04");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    Frame1 = frame(this, "Frame1", "Location", Label1, "Label1");
    Frame2 = frame(this, "Frame2", "Problem", Label2, "Label2");
    Frame3 = frame(this, "Frame3", "Reason", Label3, "Label3");
    Frame4 = frame(this, "Frame4", "Correction", Label4, "Label4");

    cbut = new QPushButton("OK", this);
    cbut->setObjectName("cbut");
    // OK is the default button, so Enter closes with reply 0; Print and Cancel are not
    // auto-default, so giving them focus does not move Enter away from OK.
    cbut->setDefault(true);
    pbut = new QPushButton("&Print", this);
    pbut->setObjectName("pbut");
    pbut->setAutoDefault(false);
    Canbut = new QPushButton("&Cancel", this);
    Canbut->setObjectName("Canbut");
    Canbut->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cbut);
    buttons->addWidget(pbut);
    buttons->addWidget(Canbut);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3);
    layout->addWidget(Frame4);
    layout->addLayout(buttons);

    connect(cbut, &QPushButton::clicked, this, &QORF04::cbut_Click);
    connect(pbut, &QPushButton::clicked, this, &QORF04::pbut_Click);
    connect(Canbut, &QPushButton::clicked, this, &QORF04::Canbut_Click);
}

void QORF04::showWarning(Session& s) {
    QORF04 dialog(s);
    dialog.Form_Load();
    runModal(s, dialog);
}


void QORF04::Form_Load() {
    QApplication::beep();
    texts_[warnpart::Location] = s_.sd[sdv::WarningLocation];
    texts_[warnpart::Problem] = s_.sd[sdv::WarningProblem];
    texts_[warnpart::Reason] = s_.sd[sdv::WarningReason];
    texts_[warnpart::Help] = s_.sd[sdv::WarningCorrection];
    Label1->setText(fromFile(texts_[warnpart::Location]));
    Label2->setText(fromFile(texts_[warnpart::Problem]));
    Label3->setText(fromFile(texts_[warnpart::Reason]));
    Label4->setText(fromFile(texts_[warnpart::Help]));
    // caption_ keeps the Windows-1252 bytes for the printout; only the window title is converted.
    caption_ = "QOR Warning No: " + s_.sd[sdv::WarningNumber];
    setWindowTitle(fromFile(caption_));
    adjustSize();
    winhelp::centre(this);
    cbut->setFocus();
}

void QORF04::Form_Unload() {
    s_.IntVars[iv::WarningReply] = 0;
    done(QDialog::Rejected);
}

void QORF04::cbut_Click() {
    s_.IntVars[iv::WarningReply] = 0;
    Form_Unload();
}

void QORF04::Canbut_Click() {
    // The unload answers 0; Cancel answers 3 after it.
    Form_Unload();
    // The order matters: Form_Unload writes 0, so a 3 written before it would be overwritten.
    s_.IntVars[iv::WarningReply] = 3;
}

void QORF04::reject() { Form_Unload(); }

void QORF04::keyPressEvent(QKeyEvent* e) {
    // Escape with no modifier takes the Cancel path (reply 3), whereas QDialog's own Escape
    // handling would call reject() and answer 0.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Canbut_Click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void QORF04::pbut_Click() {
    // All three buttons are hidden so none can be clicked again during printing; they come back
    // whether the print worked, failed or was cancelled at the file question.
    Canbut->hide();
    pbut->hide();
    cbut->hide();
    ui(s_).setBusy(true);
    std::string failure;
    try {
        // The printer the other printouts go to, the PDF printer included;
        // none when its question for a file was cancelled.
        if (std::unique_ptr<PrintSurface> printer = openProgramPrinter(s_)) {
            printer->setFont(s_.sd[sdv::ReportFont], 10);
            // PrintTextBuffer is the heading line that PrintWrappedText prints under the company
            // name; only the first five characters of the time text are kept.
            s_.sd[sdv::PrintTextBuffer] = "Error message printout at " + timeText(s_).substr(0, 5) + " on " + dateText(s_);
            const std::string& nl = s_.NewLine;
            // Each part is followed by two NewLines, so the printout has a blank line between the
            // parts.
            std::string body = caption_ + nl + nl;
            body += "Location : " + texts_[warnpart::Location] + nl + nl;
            body += "Problem  : " + texts_[warnpart::Problem] + nl + nl;
            body += "Reason   : " + texts_[warnpart::Reason] + nl + nl;
            body += "Help     : " + texts_[warnpart::Help] + nl + nl;
            s_.sd[sdv::PrintBodyText] = body;
            // Form -1 wraps long lines at 78 characters. PrintWrappedText empties PrintBodyText
            // but leaves the document open, so endDoc is called here.
            PrintWrappedText(s_, *printer, sdv::PrintBodyText, -1);
            printer->endDoc();
        }
    } catch (const std::exception& e) {
        failure = errorDescription(e);
    }
    // The busy state ends before the error report is shown, so the report does not appear under a
    // busy indicator.
    ui(s_).setBusy(false);
    // A failed print is reported; the dialog stays and the user still chooses.
    if (!failure.empty()) showErrorReport(s_, failure, "QORF04", "pbut_Click", 6);
    Canbut->show();
    pbut->show();
    cbut->show();
}


} // namespace qor
