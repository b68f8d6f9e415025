/*
 * Shows either the check summary or the calculation summary from the session's text table in a
 * fixed-pitch, read-only box, with a row of buttons. Form_Load decides which of those buttons are
 * visible from summaryVariant and the session's counters. The constructor builds every button,
 * with four of them hidden, and connects each one to its slot. Form_Load then runs a chain of
 * numbered trapStep stages, and later stages can undo what earlier ones set. Closing by any route
 * goes through Form_Unload, which runs once and returns the application to its view mode. open_
 * turns false on close or done, and isOpen reports it.
 */
#include "calculation/ui/frm_calc_summary.h"

#include "calculation/ui/qorf32.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculation/save_operating_heads.h"
#include "calculation/summary_actions.h"
#include "calculation/ui/calc_windows.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "platform/ui/qt_print_surface.h"

namespace qor {


namespace {

// Object name given to every trapStep in this file, beside the method name and step number.
constexpr const char* Object = "frmCalcSummary";

// With autoDefault off, a button that takes focus does not become the Enter key's target, so Enter
// stays with cmdOK, the one made default below.
QPushButton* button(QWidget* parent, const char* name, const char* text, const char* tip, bool visible) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (tip) b->setToolTip(QString::fromLatin1(tip));
    b->setVisible(visible);
    return b;
}

} // namespace

frmCalcSummary::frmCalcSummary(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmCalcSummary");
    setWindowTitle("Check/Calc Summary ");
    // Clears the title-bar help button that Qt dialogs get by default.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    cmdCSVconfiger = button(this, "cmdCSVconfiger", "CSV settings", nullptr, false);
    cmdCopyToCSV = button(this, "cmdCopyToCSV", "Log to CSV", nullptr, false);
    cmdClip = button(this, "cmdClip", "Clipboard", "Copy to clipboard ", false);
    cmdOK = button(this, "cmdOK", "OK", nullptr, true);
    cmdOK->setDefault(true);
    cmdPrint = button(this, "cmdPrint", "Print", nullptr, true);
    cmdSaveData = button(this, "cmdSaveData", "Save heads", "Save operation heads", true);
    cmdOptimise = button(this, "cmdOptimise", "Optimise", "Optimise", false);
    txtDisplay = new QPlainTextEdit(this);
    txtDisplay->setObjectName("txtDisplay");
    // Fixed pitch and no wrapping keep the summary's columns lined up; wide lines scroll sideways
    // instead.
    txtDisplay->setFont(mapFont("Fixedsys", 9));
    txtDisplay->setReadOnly(true);
    txtDisplay->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDisplay->setMinimumSize(640, 420);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdCSVconfiger, cmdCopyToCSV, cmdClip}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {cmdOK, cmdPrint, cmdSaveData, cmdOptimise}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(txtDisplay, 1);
    layout->addLayout(buttons);

    connect(cmdCSVconfiger, &QPushButton::clicked, this, &frmCalcSummary::cmdCSVconfiger_Click);
    connect(cmdCopyToCSV, &QPushButton::clicked, this, &frmCalcSummary::cmdCopyToCSV_Click);
    connect(cmdClip, &QPushButton::clicked, this, &frmCalcSummary::cmdClip_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCalcSummary::cmdOK_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCalcSummary::cmdPrint_Click);
    connect(cmdSaveData, &QPushButton::clicked, this, &frmCalcSummary::cmdSaveData_Click);
    connect(cmdOptimise, &QPushButton::clicked, this, &frmCalcSummary::cmdOptimise_Click);
}

void frmCalcSummary::showCheckSummary() {
    setWindowTitle(qtFromCp1252("CHECK SUMMARY FOR " + CompactPath(s_.sd[sdv::ProjectFilePath], 0, true)));
    Label1->setText(qtFromCp1252(s_.sd[sdv::CheckSummaryTitle]));
    txtDisplay->setPlainText(winhelp::shownText(s_.sd[sdv::CheckSummaryText]));
}

void frmCalcSummary::showCalcSummary() {
    setWindowTitle(qtFromCp1252("CALCULATIONS SUMMARY FOR " + CompactPath(s_.sd[sdv::ProjectFilePath], 0, true)));
    Label1->setText(qtFromCp1252(s_.sd[sdv::CalcSummaryTitle]));
    txtDisplay->setPlainText(winhelp::shownText(s_.sd[sdv::CalcSummaryText]));
}

void frmCalcSummary::Form_Load() {
    // Sizing and centring come first, before any summary text is set.
    trapStep(s_, Object, "Form_Load", 1, [&] {
        adjustSize();
        winhelp::centre(this);
    });
    trapStep(s_, Object, "Form_Load", 2, [&] {
        // This can be undone by step 3: after a run's check summary, Print is shown again even
        // when LocalPrinterOn is set.
        if (s_.LocalPrinterOn) cmdPrint->hide();
    });
    trapStep(s_, Object, "Form_Load", 3, [&] {
        // Only the after-run calculation summary can show Optimise, and only for water supply 1 or
        // less. From the menu it keeps the hidden state it was built with, and step 9 may still
        // hide it. CheckAfterRun also hides Save heads, and step 8 never shows it again. With
        // None, neither title nor text is set.
        switch (summaryVariant(s_)) {
        case SummaryVariant::CheckAfterRun:
            showCheckSummary();
            for (QPushButton* b : {cmdClip, cmdCopyToCSV, cmdOptimise, cmdCSVconfiger, cmdSaveData}) b->hide();
            cmdPrint->show();
            break;
        case SummaryVariant::CalcAfterRun:
            showCalcSummary();
            cmdOptimise->setVisible(s_.IntVars[iv::SelectedWaterSupply] <= 1);
            for (QPushButton* b : {cmdClip, cmdCopyToCSV, cmdCSVconfiger}) b->show();
            break;
        case SummaryVariant::CheckFromMenu:
            showCheckSummary();
            for (QPushButton* b : {cmdClip, cmdCopyToCSV, cmdOptimise, cmdCSVconfiger}) b->hide();
            break;
        case SummaryVariant::CalcFromMenu:
            showCalcSummary();
            for (QPushButton* b : {cmdClip, cmdCopyToCSV, cmdCSVconfiger}) b->show();
            break;
        case SummaryVariant::None: break;
        }
    });
    trapStep(s_, Object, "Form_Load", 7, [&] {
        app(s_).loadCsvExportDelimiter("");
        app(s_).exportReportData("");
    });
    trapStep(s_, Object, "Form_Load", 8, [&] {
        // Save heads is hidden whenever a recheck is pending or there is no operating head.
        // Otherwise it is only enabled, so it stays hidden if step 3 hid it.
        if (s_.IntVars[iv::RecheckNeeded] != 0 || s_.IntVars[iv::OperatingHeadCount] < 1) {
            cmdSaveData->setEnabled(false);
            cmdSaveData->hide();
        } else {
            cmdSaveData->setEnabled(true);
        }
    });
    trapStep(s_, Object, "Form_Load", 9, [&] {
        // Unsized pipes hide Optimise whatever step 3 decided.
        if (s_.IntVars[iv::UnsizedPipeCount] > 0) cmdOptimise->hide();
    });
    trapStep(s_, Object, "Form_Load", 10,
             [&] { app(s_).setStatusText(1, "Click on 'OK' to proceed or 'Print' if required now"); });
}

void frmCalcSummary::cmdClip_Click() {
    // The tooltip is set to the copied text, so hovering over Clipboard shows what was last put on
    // the clipboard.
    const QString text = qtFromCp1252(clipboardDutyText(s_));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    cmdClip->setToolTip(text);
}

void frmCalcSummary::cmdCopyToCSV_Click() {
    // Before a calculation, or after a change since the last one, the duty
    // is no result of this project: none is logged.
    if (s_.IntVars[iv::CalcState] != 3) {
        msgBox(s_, "This project has not been calculated since it was opened or last changed, so there is no result to "
                   "log. Calculate it first, then log its result.",
               MsgButtons::OK, MsgIcon::Information, "Copy to CSV file");
        return;
    }
    // A project that was never saved has no folder: its log would land in
    // whatever the current folder is, under the bare name "CSV".
    if (projectUntitled(s_)) {
        msgBox(s_, "This project has not been saved yet. Save it first: its results log is kept beside the project file.",
               MsgButtons::OK, MsgIcon::Information, "Copy to CSV file");
        return;
    }
    // Reached only for a calculated, saved project; both refusals above return before anything is
    // written.
    trapStep(s_, Object, "cmdCopyToCSV_Click", 1, [&] { appendResultsCsv(s_); });
}

void frmCalcSummary::cmdCSVconfiger_Click() { app(s_).showCalcCsvSettings(); }

void frmCalcSummary::cmdOptimise_Click() {
    // Row 0 is the list row the optimiser's fillList selects first, so each run starts at the
    // first group.
    s_.IntVars[iv::OptimiserRow] = 0;
    // This window is modeless: an error of the optimiser's runs and
    // changes would otherwise reach the program's own loop and end it.
    trapStep(s_, Object, "cmdOptimise_Click", 1, [&] { showOptimiser(s_, this); });
}

// close() goes through closeEvent, and so through Form_Unload.
void frmCalcSummary::cmdOK_Click() { close(); }

// Check and calculation summaries print their own text with a caption prefix held in
// PrintTextBuffer. The project line is the name, a space, then the address. Only the calculation
// summary passes its title as the last argument; the check summary passes an empty one.
void frmCalcSummary::cmdPrint_Click() {
    trapStep(s_, Object, "cmdPrint_Click", 1, [&] {
        const std::string projectLine = s_.ProjectLines[hl::ProjectName] + " " + s_.ProjectLines[hl::Address];
        switch (summaryPrintKind(s_)) {
        case SummaryPrint::CheckSummary:
            s_.sd[sdv::PrintTextBuffer] = "Check summary for ";
            app(s_).printSummary(s_.sd[sdv::CheckSummaryText], s_.sd[sdv::PrintTextBuffer], projectLine,
                               s_.ProjectLines[hl::AreaReference], "");
            break;
        case SummaryPrint::CalcSummary:
            s_.sd[sdv::PrintTextBuffer] = "Calculations summary for ";
            app(s_).printSummary(s_.sd[sdv::CalcSummaryText], s_.sd[sdv::PrintTextBuffer], projectLine,
                               s_.ProjectLines[hl::AreaReference], s_.sd[sdv::CalcSummaryTitle]);
            break;
        case SummaryPrint::FullReport: app(s_).printFullReport(); break;
        case SummaryPrint::Nothing: break;
        }
    });
}

void frmCalcSummary::cmdSaveData_Click() {
    trapStep(s_, Object, "cmdSaveData_Click", 1, [&] { SaveOperatingHeads(s_); });
}

// QDialog::closeEvent calls reject() while the dialog is visible, so closing by the box runs this
// twice: once from closeEvent and once from the reject override. The flag lets only the first call
// reach setViewMode.
void frmCalcSummary::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    trapStep(s_, Object, "Form_Unload", 1, [&] { app(s_).setViewMode(); });
}

void frmCalcSummary::closeEvent(QCloseEvent* e) {
    // Cleared before unloading, so isOpen is already false while setViewMode runs.
    open_ = false;
    Form_Unload();
    e->accept();
    QDialog::closeEvent(e);
}

void frmCalcSummary::reject() {
    Form_Unload();
    QDialog::reject();
}

// QDialog's accept and reject both end here, so every way of ending the dialog clears open_.
void frmCalcSummary::done(int result) {
    open_ = false;
    QDialog::done(result);
}

} // namespace qor
