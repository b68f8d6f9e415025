/*
 * Shows and handles the dialog that sizes unsized pipes. Form_Load fills the four boxes from the
 * session's sizing values, checks the radio button of the stored criterion, enables only that
 * criterion's box and shows the information text in a fixed-width font. OK reads all four boxes,
 * stores them with the chosen criterion through acceptSizingCriteria, ends the dialog and rechecks
 * the project data. Cancel, Escape and the close box each set CancelRequested to 1; Cancel also
 * turns three menus off and returns to the view mode. unloaded_ keeps a close after OK or Cancel
 * from setting it again.
 */
#include "calculation/ui/frm_calc_auto_size.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calculation/auto_pipe_size.h"
#include "calculation/sizing_criteria.h"
#include "core/ui/box_number.h"
#include "core/ui/window_helpers.h"
#include "checker/checker.h"
#include "core/app_services.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "platform/ui/qt_print_surface.h"

namespace qor {


namespace {

// Strips leading blanks only: "  1.50" becomes "1.50", and a text of blanks alone gives an empty
// string.
std::string leftTrim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

frmCalcAutoSize::frmCalcAutoSize(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmCalcAutoSize");
    setWindowTitle("Calculation of unsized pipes");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    boxes_ = new winhelp::NumberBoxBehaviour(this);

    Frame1 = new QGroupBox("Sizing criteria", this);
    Frame1->setObjectName("Frame1");
    Option1 = new QRadioButton("Maximum velocity in -  m/s", Frame1);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Maximum pressure drop - mb/m", Frame1);
    Option2->setObjectName("Option2");
    Option3 = new QRadioButton("Maximum pressure drop - bar", Frame1);
    Option3->setObjectName("Option3");
    for (int i = 0; i < sizebox::Count; ++i) {
        ot[i] = new QLineEdit(Frame1);
        ot[i]->setObjectName(QString("ot(%1)").arg(i));
        ot[i]->setFont(mapFont("Courier New", 9));
        ot[i]->setMaximumWidth(90);
        boxes_->attach(ot[i]);
    }
    ot[sizebox::MaxTotalLoss]->setToolTip("Maximum pressure drop from source to furthest head in bars");
    Label1 = new QLabel("Minimum pipe size - mm", Frame1);
    Label1->setObjectName("Label1");
    auto* criteria = new QGridLayout(Frame1);
    criteria->addWidget(Option1, 0, 0);
    criteria->addWidget(ot[sizebox::MaxVelocity], 0, 1);
    criteria->addWidget(Option2, 1, 0);
    criteria->addWidget(ot[sizebox::MaxLossPerMetre], 1, 1);
    criteria->addWidget(Option3, 2, 0);
    criteria->addWidget(ot[sizebox::MaxTotalLoss], 2, 1);
    criteria->addWidget(Label1, 3, 0);
    criteria->addWidget(ot[sizebox::MinSize], 3, 1);

    Frame2 = new QGroupBox("Information", this);
    Frame2->setObjectName("Frame2");
    Label2 = new QLabel(Frame2);
    Label2->setObjectName("Label2");
    // Plain text, so nothing in the information text is read as rich text; the fixed-width font
    // gives every character the same width.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFont(mapFont("Courier New", 9));
    auto* info = new QVBoxLayout(Frame2);
    info->addWidget(Label2);

    cmdZeroPipes = new QPushButton("&Zero pipes", this);
    cmdZeroPipes->setObjectName("cmdZeroPipes");
    cmdZeroPipes->setAutoDefault(false);
    cmdOK = new QPushButton("&Ok", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdZeroPipes);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Option1, &QRadioButton::clicked, this, &frmCalcAutoSize::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmCalcAutoSize::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &frmCalcAutoSize::Option3_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCalcAutoSize::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCalcAutoSize::cmdCancel_Click);
    connect(cmdZeroPipes, &QPushButton::clicked, this, &frmCalcAutoSize::cmdZeroPipes_Click);
}

void frmCalcAutoSize::Form_Load() {
    // The size is settled first so that centre places the dialog by its final size.
    adjustSize();
    winhelp::centre(this);
    app(s_).setStatusText(1, "Click on 'OK' to begin the hydraulic balancing of your system");
    const auto& fv = s_.FloatVars;
    ot[sizebox::MaxVelocity]->setText(qtFromCp1252(leftTrim(fmtNum(fv[fv::MaxVelocity], 6, 2))));
    ot[sizebox::MaxLossPerMetre]->setText(qtFromCp1252(leftTrim(fmtNum(fv[fv::SizingMaxLossPerMetre], 6, 2))));
    ot[sizebox::MaxTotalLoss]->setText(qtFromCp1252(leftTrim(fmtNum(fv[fv::SizingMaxLoss], 6, 2))));
    // The minimum size is shown without decimals, the other three values with two.
    ot[sizebox::MinSize]->setText(qtFromCp1252(leftTrim(fmtNum(fv[fv::SizingMinSize], 5, 0))));
    // Only the three criterion boxes are disabled; the minimum-size box stays editable under any
    // criterion.
    for (int i = 0; i < sizebox::CriterionCount; ++i) ot[i]->setEnabled(false);
    const int criterion = s_.IntVars[iv::SizingCriterion];
    QRadioButton* options[sizebox::CriterionCount] = {Option1, Option2, Option3};
    // The box index is the criterion minus one: a stored 2 checks Option2 and enables ot(1). A
    // value outside 1..3 leaves no button checked and all three criterion boxes disabled.
    if (criterion >= 1 && criterion <= sizebox::CriterionCount) {
        options[criterion - 1]->setChecked(true);
        ot[criterion - 1]->setEnabled(true);
    }
    // Runs on the session before the information text is built from it.
    findHeadDistances(s_);
    Label2->setText(winhelp::shownText(sizingInformationText(s_)));
}

void frmCalcAutoSize::chooseCriterion(int criterion) {
    // Criterion 0 disables all three boxes; each of 1..3 enables its own box alone.
    for (int i = 0; i < sizebox::CriterionCount; ++i) ot[i]->setEnabled(i == criterion - 1);
}

void frmCalcAutoSize::Option1_Click() { chooseCriterion(1); }
void frmCalcAutoSize::Option2_Click() { chooseCriterion(2); }
void frmCalcAutoSize::Option3_Click() { chooseCriterion(3); }

void frmCalcAutoSize::cmdOK_Click() {
    // Every box is read before anything is stored: a text one cannot take is
    // told there, and the dialog stays as it was.
    double read[sizebox::Count];
    // Disabled boxes are read too, so every stored sizing value comes from what its box shows, and
    // one unreadable box stops the whole OK.
    for (int i = 0; i < sizebox::Count; ++i) {
        const auto v = winhelp::readBoxNumber(s_, ot[i], sizingField(i));
        if (!v) return;
        read[i] = *v;
    }
    SizingInput in;
    // With no button checked the criterion stored is 0.
    in.criterion = Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : Option3->isChecked() ? 3 : 0;
    in.velocity = read[sizebox::MaxVelocity];
    in.lossPerMetre = read[sizebox::MaxLossPerMetre];
    in.totalLoss = read[sizebox::MaxTotalLoss];
    in.minSize = read[sizebox::MinSize];
    acceptSizingCriteria(s_, in);
    // Set before done so that a close reaching the dialog afterwards does not mark the run as
    // cancelled.
    unloaded_ = true;
    done(QDialog::Accepted);
    // The project data is rechecked only after the dialog has been ended with Accepted.
    checkPrjData(s_, CheckMode::Recheck);
}

void frmCalcAutoSize::cmdCancel_Click() {
    // Only the Cancel button turns these three menus off and returns to the view mode; Escape and
    // the close box set CancelRequested alone.
    app(s_).setMenuEnabled("Fdisp", false);
    app(s_).setMenuEnabled("mnuCalcuationReport", false);
    app(s_).setMenuEnabled("Fprint", false);
    unloaded_ = true;
    done(QDialog::Rejected);
    app(s_).setViewMode();
    s_.IntVars[iv::CancelRequested] = 1;
}

void frmCalcAutoSize::cmdZeroPipes_Click() {
    if (!confirmZeroPipeSizes(s_)) return;
    zeroAllPipeSizes(s_);
    // Disabled once the pipes are zeroed, so they are zeroed at most once while this dialog
    // exists; declining the confirmation leaves the button enabled.
    cmdZeroPipes->setEnabled(false);
}

void frmCalcAutoSize::closeEvent(QCloseEvent* e) {
    // The close box counts as a cancel only when neither OK nor Cancel ended the dialog first.
    if (!unloaded_) {
        unloaded_ = true;
        s_.IntVars[iv::CancelRequested] = 1;
    }
    e->accept();
    QDialog::closeEvent(e);
}

void frmCalcAutoSize::reject() {
    // Escape follows the same rule as the close box.
    if (!unloaded_) {
        unloaded_ = true;
        s_.IntVars[iv::CancelRequested] = 1;
    }
    QDialog::reject();
}

} // namespace qor
