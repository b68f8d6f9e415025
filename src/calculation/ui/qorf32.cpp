/*
 * Modal window over the calculation summary for trying pipe sizes one group at a time. Form_Load
 * creates the PipeSizeOptimiser, shows the original duty and lists one line per group. Increase
 * and Decrease store a step of +1 or -1 in OptimiserStep. newsize then moves the selected group,
 * resizes it and calls newcalc, which shows the revised duty, takes the recalculation and refills
 * the list. Apply commits the sizes. Cancel, the close box and Escape undo them, and if anything
 * had moved they close the summary and rerun the calculation. finished_ blocks every action after
 * Apply or Cancel.
 */
#include "calculation/ui/qorf32.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/run_modal.h"
#include "calculation/calc_run.h"
#include "calculation/optimiser.h"
#include "calculation/ui/calc_windows.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"

namespace qor {


namespace {

// Buttons never become the default on focus, so Enter does not press whichever one was last used.
QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* fixedLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(mapFont("Fixedsys", 9));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

QORF32::QORF32(Session& s, QWidget* summary) : QDialog(summary), s_(s), summary_(summary) {
    setObjectName("QORF32");
    setWindowTitle("Form 32");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    Label2 = fixedLabel(this, "Label2");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(mapFont("Fixedsys", 9));
    List1->setMinimumSize(520, 260);
    Label1 = fixedLabel(this, "Label1");
    Label4 = fixedLabel(this, "Label4");
    Command3 = button(this, "Command3", "&Increase (+)");
    Command4 = button(this, "Command4", "&Decrease (-)");
    Command1 = button(this, "Command1", "&Apply");
    Command2 = button(this, "Command2", "Cancel");

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command4}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {Command1, Command2}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(List1, 1);
    layout->addWidget(Label1);
    layout->addWidget(Label4);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &QORF32::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF32::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QORF32::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &QORF32::Command4_Click);
}

QORF32::~QORF32() = default;

void QORF32::fillList() {
    List1->clear();
    // The optimiser's groups count from 1 and list rows from 0, so group 1 is list row 0.
    for (int row = 1; row <= opt_->groupCount(); ++row) List1->addItem(qtFromCp1252(opt_->groupLine(row)));
    const int entry = s_.IntVars[iv::OptimiserRow];
    // A stored row outside the list leaves nothing selected, and newsize then does nothing until a
    // row is picked.
    if (entry >= 0 && entry < List1->count()) List1->setCurrentRow(entry);
    // Without a group there is nothing to move.
    const bool any = List1->count() > 0;
    Command3->setEnabled(any);
    Command4->setEnabled(any);
}

void QORF32::Form_Load() {
    adjustSize();
    winhelp::centre(this);
    setWindowTitle(qtFromCp1252("Optimise pipe sizes on " + s_.ProjectLines[hl::ProjectName]));
    app(s_).setStatusText(1, "Waiting your decisions on varying of pipe sizes");
    Label2->setText(winhelp::shownText(PipeSizeOptimiser::columnHeader()));
    opt_ = std::make_unique<PipeSizeOptimiser>(s_);
    Label1->setText(qtFromCp1252(opt_->originalDutyText()));
    Label4->clear();
    fillList();
}

void QORF32::newsize() {
    if (!opt_ || finished_) return;
    // With no selection, currentRow is -1, which gives 0 and returns.
    const int row = List1->currentRow() + 1;
    if (row < 1) return;
    // Stored so the refill in newcalc selects the same group again.
    s_.IntVars[iv::OptimiserRow] = row - 1;
    // Any result other than Moved leaves the list, the duty and the buttons as they were.
    if (opt_->stepGroup(row, s_.IntVars[iv::OptimiserStep]) != SizeMove::Moved) return;
    // Both step buttons are hidden and the list emptied while resize and newcalc run; newcalc
    // shows them again.
    Command3->hide();
    Command4->hide();
    Label4->clear();
    List1->clear();
    opt_->resize(row);
    newcalc();
}

void QORF32::newcalc() {
    if (!opt_) return;
    Label4->setText(qtFromCp1252(PipeSizeOptimiser::revisedDutyText(s_)));
    opt_->takeRecalculation();
    Command3->show();
    Command4->show();
    fillList();
}

void QORF32::Command3_Click() {
    s_.IntVars[iv::OptimiserStep] = 1;
    newsize();
}

void QORF32::Command4_Click() {
    s_.IntVars[iv::OptimiserStep] = -1;
    newsize();
}

void QORF32::focusSummaryOk() {
    if (!summary_) return;
    if (auto* ok = summary_->findChild<QPushButton*>("cmdOK")) ok->setFocus();
}

void QORF32::unloadSummary() {
    if (summary_) summary_->close();
}

void QORF32::Command1_Click() {
    if (!opt_ || finished_) return;
    // When commit returns a positive count, ending is left to the callback, which also closes the
    // summary. When it returns zero or less, the dialog ends here and focus goes back to the
    // summary's OK.
    const int n = opt_->commit([this] {
        finished_ = true;
        done(QDialog::Accepted);
        unloadSummary();
    });
    if (n > 0) return;
    finished_ = true;
    done(QDialog::Accepted);
    focusSummaryOk();
}

void QORF32::Command2_Click() {
    if (!opt_ || finished_) return;
    // True when any size had moved; only then is the user told and the calculation rerun.
    const bool moved = opt_->cancel();
    if (moved)
        msgBox(s_, "As you have tried to optimise the system and now want to cancel,\r\n"
               "you will need to repeat the calculations to reset the screen displays",
               MsgButtons::OK, MsgIcon::Information, "Some changes made to pipe sizes");
    finished_ = true;
    done(QDialog::Rejected);
    focusSummaryOk();
    // The summary is closed before the rerun, so a new summary can replace it.
    if (moved) {
        unloadSummary();
        RunHydraulicCalculation(s_, calcmode::Interactive);
    }
}

// The close box and Escape put the sizes back as Cancel does: trial sizes
// never stay in the tables without Apply.
void QORF32::closeEvent(QCloseEvent* e) {
    // The event is ignored because Command2_Click ends the dialog itself through done.
    if (!finished_ && opt_) {
        e->ignore();
        Command2_Click();
        return;
    }
    QDialog::closeEvent(e);
}

void QORF32::reject() {
    if (!finished_ && opt_) {
        Command2_Click();
        return;
    }
    QDialog::reject();
}

void showOptimiser(Session& s, QWidget* summary) {
    // A stack object: runModal returns only after the dialog ends, and the summary is its parent.
    QORF32 window(s, summary);
    window.Form_Load();
    runModal(s, window);
}

} // namespace qor
