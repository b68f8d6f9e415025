/*
 * Builds the mini calculator: a tab widget with three pages of horizontal scroll bars, a label
 * over each bar and a result label under the bars of each page, plus an OK button that accepts.
 * The spec tables give each bar its range, its arrow and page steps and its starting value. Every
 * value change calls the page's change slot. That slot hands the current bar values to the
 * mini_calculator functions and puts the returned texts in the labels. Form_Load sets the starting
 * values and then recalculates every page once more.
 */
#include "tools/ui/qorf42.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ui/form_positions.h"
#include "core/ui/run_modal.h"
#include "platform/ui/qt_text.h"
#include "tools/mini_calculator.h"

namespace qor {

using namespace qorf42;

namespace {
// minimum and maximum are the bar's range, arrow its single step and page its page step.
struct SliderSpec {
    int minimum, maximum, arrow, page;
};
// Indexed by the hbar, nbar and kbar constants, and each start value lies inside its range. For
// example, the flow bar starts at 2000 within 10 to 10000 and moves 10 per arrow and 50 per page.
constexpr SliderSpec HSpec[hbar::Count] = {{1, 100, 1, 10}, {10, 10000, 10, 50}, {10, 500, 10, 25}, {80, 160, 10, 20}};
constexpr int HStart[hbar::Count] = {10, 2000, 80, 120};
constexpr SliderSpec NSpec[nbar::Count] = {{10, 300, 1, 10}, {1, 500, 1, 10}, {10, 360, 1, 1}};
constexpr int NStart[nbar::Count] = {115, 180, 90};
constexpr SliderSpec KSpec[kbar::Count] = {{10, 200, 1, 10}, {5, 90, 1, 1}};
constexpr int KStart[kbar::Count] = {20, 20};

// Every bar is horizontal and at least 360 pixels wide.
QScrollBar* slider(QWidget* parent, const SliderSpec& s, const QString& name) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(name);
    b->setRange(s.minimum, s.maximum);
    b->setSingleStep(s.arrow);
    b->setPageStep(s.page);
    b->setMinimumWidth(360);
    return b;
}

// The object name carries the label's number, the same number the Label array is indexed by.
QLabel* labelNumbered(QWidget* parent, int number) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString("Label%1").arg(number));
    l->setWordWrap(true);
    return l;
}

} // namespace

QORF42::QORF42(const Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF42");
    setModal(true);
    sbar = new QTabWidget(this);
    sbar->setObjectName("sbar");
    // Scroll buttons and eliding are off so all three tab titles show in full.
    sbar->tabBar()->setUsesScrollButtons(false);
    sbar->tabBar()->setElideMode(Qt::ElideNone);

    auto* friction = new QWidget;
    auto* fl = new QVBoxLayout(friction);
    // Maps each bar to its label number, since label numbers do not follow bar order; for example
    // the nozzle area bar has label 12 while nozzle flow has 10.
    const int frictionLabels[hbar::Count] = {lbl::Length, lbl::Flow, lbl::Bore, lbl::HazenC};
    for (int i = 0; i < hbar::Count; ++i) {
        Label[frictionLabels[i]] = labelNumbered(friction, frictionLabels[i]);
        hbar[i] = slider(friction, HSpec[i], QString("hbar(%1)").arg(i));
        fl->addWidget(Label[frictionLabels[i]]);
        fl->addWidget(hbar[i]);
        // i is captured so the slot knows which bar moved.
        connect(hbar[i], &QScrollBar::valueChanged, this, [this, i] { hbar_Change(i); });
    }
    Label[lbl::FrictionResult] = labelNumbered(friction, lbl::FrictionResult);
    fl->addWidget(Label[lbl::FrictionResult]);
    fl->addStretch();
    sbar->addTab(friction, "Friction loss in a pipe");

    auto* nozzle = new QWidget;
    auto* nl = new QVBoxLayout(nozzle);
    const int nozzleLabels[nbar::Count] = {lbl::NozzleKFactor, lbl::NozzleFlow, lbl::NozzleArea};
    for (int i = 0; i < nbar::Count; ++i) {
        Label[nozzleLabels[i]] = labelNumbered(nozzle, nozzleLabels[i]);
        nbar[i] = slider(nozzle, NSpec[i], QString("nbar(%1)").arg(i));
        nl->addWidget(Label[nozzleLabels[i]]);
        nl->addWidget(nbar[i]);
        connect(nbar[i], &QScrollBar::valueChanged, this, [this, i] { nbar_Change(i); });
    }
    Label[lbl::NozzleResult] = labelNumbered(nozzle, lbl::NozzleResult);
    nl->addWidget(Label[lbl::NozzleResult]);
    nl->addStretch();
    sbar->addTab(nozzle, "Nozzle information");

    auto* drill = new QWidget;
    auto* dl = new QVBoxLayout(drill);
    const int drillLabels[kbar::Count] = {lbl::DrillDiameter, lbl::DrillPressure};
    for (int i = 0; i < kbar::Count; ++i) {
        Label[drillLabels[i]] = labelNumbered(drill, drillLabels[i]);
        kbar[i] = slider(drill, KSpec[i], QString("kbar(%1)").arg(i));
        dl->addWidget(Label[drillLabels[i]]);
        dl->addWidget(kbar[i]);
        connect(kbar[i], &QScrollBar::valueChanged, this, [this, i] { kbar_Change(i); });
    }
    Label[lbl::DrillResult] = labelNumbered(drill, lbl::DrillResult);
    dl->addWidget(Label[lbl::DrillResult]);
    dl->addStretch();
    sbar->addTab(drill, "Drill hole 'k' factor");

    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QORF42::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sbar);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    Form_Load();
}

void QORF42::Form_Load() {
    adjustSize();
    CenterScreen(s_, this);
    // Setting a slider to the value it already holds fires nothing, so every
    // tab is filled once more below.
    for (int i = 0; i < hbar::Count; ++i) hbar[i]->setValue(HStart[i]);
    for (int i = 0; i < nbar::Count; ++i) nbar[i]->setValue(NStart[i]);
    for (int i = 0; i < kbar::Count; ++i) kbar[i]->setValue(KStart[i]);
    // A friction call sets only the label of bar i and the result, so all four are called. The
    // nozzle and drill slots set every label of their page whatever index they get, so one call
    // each is enough.
    for (int i = 0; i < hbar::Count; ++i) hbar_Change(i);
    nbar_Change(nbar::KFactor);
    kbar_Change(kbar::Diameter);
    setWindowTitle("Mini Calculator");
}

// frictionTexts always gets all four current bar values, so the result reflects every bar; the
// switch then updates just the moved bar's own label.
void QORF42::hbar_Change(int index) {
    const int c = hbar[hbar::HazenC]->value();
    const int snapped = snapHazenC(c);
    // Only a move of the C slider itself calculates with the snapped value.
    const FrictionTexts t =
        frictionTexts(hbar[hbar::Length]->value(), hbar[hbar::Flow]->value(), hbar[hbar::Bore]->value(),
                      index == hbar::HazenC ? snapped : c, snapped);
    switch (index) {
    case hbar::Length: Label[lbl::Length]->setText(qtFromUtf8(t.length)); break;
    case hbar::Flow: Label[lbl::Flow]->setText(qtFromUtf8(t.flow)); break;
    case hbar::Bore: Label[lbl::Bore]->setText(qtFromUtf8(t.bore)); break;
    case hbar::HazenC: Label[lbl::HazenC]->setText(qtFromUtf8(t.factor)); break;
    default: break;
    }
    Label[lbl::FrictionResult]->setText(qtFromUtf8(t.result));
}

void QORF42::nbar_Change(int) {
    const NozzleTexts t = nozzleTexts(nbar[nbar::KFactor]->value(), nbar[nbar::Flow]->value(), nbar[nbar::Area]->value());
    Label[lbl::NozzleKFactor]->setText(qtFromUtf8(t.kValue));
    Label[lbl::NozzleFlow]->setText(qtFromUtf8(t.flow));
    Label[lbl::NozzleArea]->setText(qtFromUtf8(t.area));
    Label[lbl::NozzleResult]->setText(qtFromUtf8(t.result));
}

void QORF42::kbar_Change(int) {
    const DrillHoleTexts t = drillHoleTexts(kbar[kbar::Diameter]->value(), kbar[kbar::Pressure]->value());
    Label[lbl::DrillDiameter]->setText(qtFromUtf8(t.diameter));
    Label[lbl::DrillPressure]->setText(qtFromUtf8(t.pressure));
    Label[lbl::DrillResult]->setText(qtFromUtf8(t.result));
}

void QORF42::Command1_Click() { accept(); }

void showMiniCalculator(const Session& s, QWidget* owner) {
    // The dialog lives on the stack for the run of runModal and is destroyed when it returns.
    QORF42 w(s, owner);
    runModal(s, w);
}

} // namespace qor
