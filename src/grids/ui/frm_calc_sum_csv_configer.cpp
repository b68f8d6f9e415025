/*
 * Builds and runs the modal CSV Settings dialog: an editable delimiter combo and a quotes check
 * box in one group, plus Delete, OK and Cancel buttons. The constructor lays out and wires the
 * widgets, then calls Form_Load, which fills them from the form state that loadCalcCsvForm reads
 * from the session. OK saves the delimiter and the quotes setting, then accepts, only once
 * lettersKept lets the delimiter text through. Cancel rejects without saving.
 * showCalcSumCSVConfiger builds the dialog on the stack and hands it to runModal.
 */
#include "grids/ui/frm_calc_sum_csv_configer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/session.h"
#include "core/ui/kept_letters.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "grids/csv_settings.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
// Every text shown in the dialog or saved from it passes through one of these two conversions
// between stored Windows-1252 bytes and Qt text.
QString q(const std::string& cp1252) { return qtFromCp1252(cp1252); }
std::string bytes(const QString& text) { return textFromQt(text); }
} // namespace

frmCalcSumCSVConfiger::frmCalcSumCSVConfiger(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmCalcSumCSVConfiger");
    setModal(true);
    setWindowTitle("CSV Settings");

    Frame1 = new QGroupBox("CSV settings", this);
    Frame1->setObjectName("Frame1");
    lblDelimiter = new QLabel("Delimiter", Frame1);
    lblDelimiter->setObjectName("lblDelimiter");
    ComDelimiter = new QComboBox(Frame1);
    ComDelimiter->setObjectName("ComDelimiter");
    winhelp::makeTypable(ComDelimiter);
    winhelp::selectOnEntry(ComDelimiter);
    chkUseQuotes = new QCheckBox("Use Quotes", Frame1);
    chkUseQuotes->setObjectName("chkUseQuotes");
    auto* frameLayout = new QVBoxLayout(Frame1);
    auto* delimiterRow = new QHBoxLayout;
    delimiterRow->addWidget(lblDelimiter);
    delimiterRow->addWidget(ComDelimiter, 1);
    frameLayout->addLayout(delimiterRow);
    frameLayout->addWidget(chkUseQuotes);

    cmdDelCSV = new QPushButton("Delete CSV file", this);
    cmdDelCSV->setObjectName("cmdDelCSV");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, &frmCalcSumCSVConfiger::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCalcSumCSVConfiger::cmdCancel_Click);
    connect(cmdDelCSV, &QPushButton::clicked, this, &frmCalcSumCSVConfiger::cmdDelCSV_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelCSV);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // Form_Load runs last because it writes into ComDelimiter, chkUseQuotes and cmdDelCSV, which
    // must all exist by then.
    Form_Load();
}

void frmCalcSumCSVConfiger::Form_Load() {
    const CalcCsvForm f = loadCalcCsvForm(s_);
    // The Delete button is enabled only when loadCalcCsvForm reports canDelete.
    cmdDelCSV->setEnabled(f.canDelete);
    chkUseQuotes->setChecked(f.useQuotes);
    // Clearing first keeps a repeated Form_Load, a public slot, from listing the choices twice.
    ComDelimiter->clear();
    for (const std::string& d : calcCsvDelimiterChoices()) ComDelimiter->addItem(q(d));
    // The stored delimiter shows as the list's text, also when it is none
    // of the entries.
    const int index = ComDelimiter->findText(q(f.delimiter));
    // A delimiter found in the list is selected first. With index -1 the selection is left alone,
    // and setEditText alone shows the stored text.
    if (index >= 0) ComDelimiter->setCurrentIndex(index);
    ComDelimiter->setEditText(q(f.delimiter));
}

void frmCalcSumCSVConfiger::cmdOK_Click() {
    // The delimiter goes between the fields of the Windows-1252 results file.
    if (!winhelp::lettersKept(s_, {{ComDelimiter, "Delimiter"}}, "CSV Settings", "press OK",
                              "The calculation-results file"))
        return;
    // currentText of an editable combo is the typed text, so whatever the user typed is what gets
    // saved. accept follows the save, so the dialog closes only after saveCalcCsvSettings returns.
    saveCalcCsvSettings(s_, bytes(ComDelimiter->currentText()), chkUseQuotes->isChecked());
    accept();
}

void frmCalcSumCSVConfiger::cmdCancel_Click() { reject(); }

void frmCalcSumCSVConfiger::cmdDelCSV_Click() {
    // A file already gone leaves nothing to delete: the button goes off.
    if (deleteResultsCsv(s_) == CsvDeleteResult::Missing) cmdDelCSV->setEnabled(false);
}

void showCalcSumCSVConfiger(Session& s, QWidget* owner) {
    // w is destroyed when this function returns, so runModal must be done with it by then.
    frmCalcSumCSVConfiger w(s, owner);
    runModal(s, w);
}

} // namespace qor
