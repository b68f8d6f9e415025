/*
 * Runs the printout options dialog. Form_Load fills it from the session: the comment and area
 * reference from the project header lines, and the printer list with the current printer selected.
 * Picking a printer sets it at once; leaving the list sets it again and prepares the PDF printer
 * when that one is named. Print and PDF both go through applyAndPrint, which checks the texts,
 * applies the options, closes the dialog and then starts the printout through the callback given
 * at construction. Any close goes through done, which returns the editor to view mode only the
 * first time.
 */
#include "reports/ui/qorf12.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/header_lines.h"
#include "core/ui/kept_letters.h"
#include "core/ui/window_helpers.h"
#include "platform/print_host.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "reports/pdf_settings.h"
#include "reports/printout_options.h"

namespace qor {

using namespace qorf12;

namespace {

// Object name under which trapStep and the error report file this dialog's errors.
constexpr const char* Object = "QORF12";

} // namespace

QORF12::QORF12(Session& s, std::function<void(Session&)> startPrintout, QWidget* parent)
    : QDialog(parent), s_(s), startPrintout_(std::move(startPrintout)) {
    setObjectName("QORF12");
    setWindowTitle("Printout options");
    setModal(true);

    ComPrinters = new QComboBox(this);
    ComPrinters->setObjectName("ComPrinters");
    winhelp::makeTypable(ComPrinters);
    ComPrinters->setGeometry(16, 12, 300, 26);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(16, 42, 460, 20);
    Check1 = new QCheckBox("Project data, heads and pipes", this);
    Check1->setObjectName("Check1");
    Check1->setGeometry(16, 70, 300, 22);

    Frame1 = new QGroupBox("Node drawing", this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(16, 100, 280, 190);
    // The index of each button is the value that applyAndPrint stores in PrintoutOptions::view, so
    // this order must match the dopt indices and the option values.
    const char* views[dopt::Count] = {"&Not required", "&Plan view", "&1 = Isometric from south west",
                            "&2 = Isometric from south east", "&3 = Isometric from north west",
                            "&4 = Isometric from north east"};
    for (int i = 0; i < dopt::Count; ++i) {
        dopt[i] = new QRadioButton(views[i], Frame1);
        dopt[i]->setObjectName(QString("dopt_%1").arg(i));
        dopt[i]->setGeometry(12, 24 + 27 * i, 260, 24);
    }
    Frame2 = new QGroupBox("Number of copies", this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(310, 100, 170, 110);
    // Button i stands for i + 1 copies in applyAndPrint.
    const char* copies[copt::Count] = {"&One", "&Two", "T&hree"};
    for (int i = 0; i < copt::Count; ++i) {
        copt[i] = new QRadioButton(copies[i], Frame2);
        copt[i]->setObjectName(QString("copt_%1").arg(i));
        copt[i]->setGeometry(12, 24 + 27 * i, 140, 24);
    }
    Frame3 = new QGroupBox("Comment (if any) to appear on front page", this);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(16, 300, 464, 60);
    txtComment = new QLineEdit(Frame3);
    txtComment->setObjectName("txtComment");
    txtComment->setFont(mapFont("Fixedsys", 0));
    txtComment->setGeometry(10, 24, 444, 26);
    Label3 = new QLabel("Area reference", this);
    Label3->setObjectName("Label3");
    Label3->setGeometry(16, 372, 120, 24);
    txtAreaRef = new QLineEdit(this);
    txtAreaRef->setObjectName("txtAreaRef");
    txtAreaRef->setFont(mapFont("Fixedsys", 0));
    txtAreaRef->setGeometry(140, 370, 340, 26);
    cmdSaveUnsizedPipes = new QPushButton("&Remember current sizes of all unsized pipes", this);
    cmdSaveUnsizedPipes->setObjectName("cmdSaveUnsizedPipes");
    cmdSaveUnsizedPipes->setGeometry(16, 406, 464, 28);
    cmdPrint = new QPushButton("&Print", this);
    cmdPrint->setObjectName("cmdPrint");
    cmdPrint->setGeometry(16, 446, 140, 30);
    cmdPrint->setDefault(true);
    cmdPDF = new QPushButton("PDF", this);
    cmdPDF->setObjectName("cmdPDF");
    cmdPDF->setGeometry(178, 446, 140, 30);
    cmbCancel = new QPushButton("Cancel", this);
    cmbCancel->setObjectName("cmbCancel");
    cmbCancel->setGeometry(340, 446, 140, 30);
    setFixedSize(496, 490);

    connect(ComPrinters, &QComboBox::currentTextChanged, this, &QORF12::ComPrinters_Change);
    connect(cmdPrint, &QPushButton::clicked, this, &QORF12::cmdPrint_Click);
    connect(cmdPDF, &QPushButton::clicked, this, &QORF12::cmdPDF_Click);
    connect(cmdSaveUnsizedPipes, &QPushButton::clicked, this, &QORF12::cmdSaveUnsizedPipes_Click);
    connect(cmbCancel, &QPushButton::clicked, this, &QORF12::cmbCancel_Click);
    // The filter watches focus events: focus-out on the printer list, and focus-in and focus-out
    // on the comment box.
    ComPrinters->installEventFilter(this);
    txtComment->installEventFilter(this);
    for (QLineEdit* box : {txtComment, txtAreaRef}) {
        winhelp::selectOnEntry(box);
        winhelp::filterEntry(box, winhelp::anyKey);
    }
    winhelp::selectOnEntry(ComPrinters);
    Form_Load();
}

void QORF12::Form_Load() {
    trapStep(s_, Object, "Form_Load", 1, [&] {
        // Centres the dialog on the primary screen's available area; without a screen it stays
        // where it is.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect r = screen->availableGeometry();
            move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
        }
    });
    // The defaults are set again on every load: project data checked, no node drawing, one copy.
    Check1->setChecked(true);
    dopt[dopt::NotRequired]->setChecked(true);
    copt[copt::One]->setChecked(true);
    txtComment->setText(qtFromCp1252(s_.ProjectLines[hl::Comments]));
    Label3->hide();
    txtAreaRef->hide();
    // The area reference box is shown and filled only while head selection is on.
    if (s_.IntVars[iv::HeadSelectionOn] == 1) {
        txtAreaRef->setText(qtFromCp1252(s_.ProjectLines[hl::AreaReference]));
        Label3->show();
        txtAreaRef->show();
    }
    cmdSaveUnsizedPipes->setVisible(s_.IntVars[iv::UnsizedPipeCount] > 0);
    // PDF stays disabled unless haveMorvexPDF finds the PDF printer among those offered.
    cmdPDF->setEnabled(haveMorvexPDF(s_));
    trapStep(s_, Object, "Form_Load", 2, [&] {
        // Signals are blocked so that filling the list does not fire ComPrinters_Change and call
        // SetPrinter for each name added.
        ComPrinters->blockSignals(true);
        ComPrinters->clear();
        const std::string current = currentPrinterName(s_);
        int at = 0;
        const std::vector<std::string> names = programPrinters(s_);
        for (std::size_t i = 0; i < names.size(); ++i) {
            ComPrinters->addItem(qtFromCp1252(names[i]));
            if (names[i] == current) at = int(i);
        }
        // When the current printer is not in the list, the first entry is selected but not set,
        // because signals are still blocked; the label still shows the session's printer.
        ComPrinters->setCurrentIndex(at);
        ComPrinters->blockSignals(false);
        showCurrentPrinter();
    });
}

void QORF12::showCurrentPrinter() {
    const std::string name = currentPrinterName(s_);
    Label2->setText(qtFromCp1252(name + " on " + printHostOr(s_.hosts.print).printerPort(name)));
}

void QORF12::ComPrinters_Change() {
    trapStep(s_, Object, "ComPrinters_Change", 1, [&] {
        // SetPrinter refuses a typed name that no offered printer has exactly; the label then
        // shows the printer left unchanged.
        SetPrinter(s_, utf8FromQt(ComPrinters->currentText()));
        showCurrentPrinter();
    });
}

void QORF12::ComPrinters_LostFocus() {
    trapStep(s_, Object, "ComPrinters_LostFocus", 1, [&] {
        const std::string name = utf8FromQt(ComPrinters->currentText());
        SetPrinter(s_, name);
        // The PDF set-up follows only when the PDF printer's name is chosen, after SetPrinter has
        // taken it.
        if (name == PdfPrinterName) PreparePdfPrinter(s_);
        showCurrentPrinter();
    });
}

void QORF12::applyAndPrint(const char* procedure, const char* logName, bool pdf) {
    // The comment and the area reference go into the project's header.
    const std::string comment = s_.ProjectLines[hl::Comments];
    const std::string areaRef = s_.ProjectLines[hl::AreaReference];
    // When lettersKept returns false, nothing is applied and the dialog stays open.
    if (!winhelp::lettersKept(s_, {{txtComment, "Comment", {comment}}, {txtAreaRef, "Area reference", {areaRef}}},
                              "Printout options", pdf ? "make the PDF" : "print"))
        return;
    PrintoutOptions o;
    o.projectData = Check1->isChecked();
    for (int i = 0; i < dopt::Count; ++i)
        if (dopt[i]->isChecked()) o.view = i;
    for (int i = 0; i < copt::Count; ++i)
        if (copt[i]->isChecked()) o.copies = i + 1;
    o.comment = textFromQt(txtComment->text(), {comment});
    o.areaRef = textFromQt(txtAreaRef->text(), {areaRef});
    // A text the project file cannot hold is told before anything is taken,
    // the printer included: the dialog stays at the box refused.
    if (int refusedLine = 0; !printoutHeaderTextsTaken(s_, o, &refusedLine)) {
        // Any refused line other than the area reference is placed in the comment box, whose text
        // is then selected for correcting.
        QLineEdit* box = refusedLine == hl::AreaReference ? txtAreaRef : txtComment;
        box->setFocus();
        box->selectAll();
        return;
    }
    // Records the step reached, so an exception is logged and reported with the last step begun.
    int line = 1;
    try {
        if (pdf) {
            // The PDF set-up runs before the PDF printer is made the program's printer.
            PreparePdfPrinter(s_);
            SetPrinter(s_, PdfPrinterName);
        }
        line = 2;
        if (!ApplyPrintoutOptions(s_, o)) return;
        line = 3;
        // The dialog closes, and done sets view mode, before the printout starts.
        accept();
        line = 4;
        // An "HTML" comment stops only the Print button; PDF still starts the printout.
        if (!pdf && printSuppressedByComment(s_)) return;
        if (startPrintout_)
            startPrintout_(s_);
        else
            msgBox(s_, "The calculation printout is not available in this version of QOR.", MsgButtons::OK,
                   MsgIcon::Information, "Printout options");
    } catch (const std::exception& e) {
        // The error is written to the log under logName, then shown with this procedure's name and
        // the step.
        WriteErrorLog(s_, errorDescription(e), logName, line, nullptr);
        showErrorReport(s_, e, Object, procedure, line);
    }
}

void QORF12::cmdPrint_Click() { applyAndPrint("Command1_Click", "QOR.QORF12.Command1_Click", false); }
void QORF12::cmdPDF_Click() { applyAndPrint("cmdPDF_Click", "QOR.QORF12.cmdPDF_Click", true); }

void QORF12::cmdSaveUnsizedPipes_Click() {
    trapStep(s_, Object, "cmdSaveUnsizedPipes_Click", 1, [&] {
        RememberUnsizedPipeSizes(s_);
        // Disabled once the sizes are remembered, so the same dialog cannot repeat the undo step.
        cmdSaveUnsizedPipes->setEnabled(false);
    });
}

void QORF12::cmbCancel_Click() { reject(); }

void QORF12::txtComment_GotFocus() {
    // The comment text shows blue while its box has focus and black again after it loses focus.
    txtComment->setStyleSheet("background: white; color: blue;");
}

void QORF12::txtComment_LostFocus() { txtComment->setStyleSheet("background: white; color: black;"); }

bool QORF12::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComPrinters && event->type() == QEvent::FocusOut) ComPrinters_LostFocus();
    if (watched == txtComment && event->type() == QEvent::FocusIn) txtComment_GotFocus();
    if (watched == txtComment && event->type() == QEvent::FocusOut) txtComment_LostFocus();
    // Nothing is filtered out; every event still goes on to QDialog.
    return QDialog::eventFilter(watched, event);
}

void QORF12::done(int result) {
    QDialog::done(result);
    // unloaded_ makes a second call to done leave the view mode alone.
    if (!unloaded_) app(s_).setViewMode(); // unloading returns the editor to view mode
    unloaded_ = true;
}

} // namespace qor
