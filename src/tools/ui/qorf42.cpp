#include "tools/ui/qorf42.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ui/form_positions.h"
#include "platform/ui/qt_text.h"
#include "tools/mini_calculator.h"

namespace qor {

namespace {
struct SliderSpec {
    int minimum, maximum, arrow, page;
};
constexpr SliderSpec HSpec[4] = {{1, 100, 1, 10}, {10, 10000, 10, 50}, {10, 500, 10, 25}, {80, 160, 10, 20}};
constexpr int HStart[4] = {10, 2000, 80, 120};
constexpr SliderSpec NSpec[3] = {{10, 300, 1, 10}, {1, 500, 1, 10}, {10, 360, 1, 1}};
constexpr int NStart[3] = {115, 180, 90};
constexpr SliderSpec KSpec[2] = {{10, 200, 1, 10}, {5, 90, 1, 1}};
constexpr int KStart[2] = {20, 20};

QScrollBar* slider(QWidget* parent, const SliderSpec& s, const QString& name) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(name);
    b->setRange(s.minimum, s.maximum);
    b->setSingleStep(s.arrow);
    b->setPageStep(s.page);
    b->setMinimumWidth(360);
    return b;
}

QLabel* label(QWidget* parent, int number) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString("Label%1").arg(number));
    l->setWordWrap(true);
    return l;
}

} // namespace

QORF42::QORF42(QWidget* parent) : QDialog(parent) {
    setObjectName("QORF42");
    setModal(true);
    sbar = new QTabWidget(this);
    sbar->setObjectName("sbar");
    sbar->tabBar()->setUsesScrollButtons(false);
    sbar->tabBar()->setElideMode(Qt::ElideNone);

    auto* friction = new QWidget;
    auto* fl = new QVBoxLayout(friction);
    const int frictionLabels[4] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        Label[frictionLabels[i]] = label(friction, frictionLabels[i]);
        hbar[i] = slider(friction, HSpec[i], QString("hbar(%1)").arg(i));
        fl->addWidget(Label[frictionLabels[i]]);
        fl->addWidget(hbar[i]);
        connect(hbar[i], &QScrollBar::valueChanged, this, [this, i] { hbar_Change(i); });
    }
    Label[5] = label(friction, 5);
    fl->addWidget(Label[5]);
    fl->addStretch();
    sbar->addTab(friction, "Friction loss in a pipe");

    auto* nozzle = new QWidget;
    auto* nl = new QVBoxLayout(nozzle);
    const int nozzleLabels[3] = {9, 10, 12};
    for (int i = 0; i < 3; ++i) {
        Label[nozzleLabels[i]] = label(nozzle, nozzleLabels[i]);
        nbar[i] = slider(nozzle, NSpec[i], QString("nbar(%1)").arg(i));
        nl->addWidget(Label[nozzleLabels[i]]);
        nl->addWidget(nbar[i]);
        connect(nbar[i], &QScrollBar::valueChanged, this, [this, i] { nbar_Change(i); });
    }
    Label[11] = label(nozzle, 11);
    nl->addWidget(Label[11]);
    nl->addStretch();
    sbar->addTab(nozzle, "Nozzle information");

    auto* drill = new QWidget;
    auto* dl = new QVBoxLayout(drill);
    const int drillLabels[2] = {7, 8};
    for (int i = 0; i < 2; ++i) {
        Label[drillLabels[i]] = label(drill, drillLabels[i]);
        kbar[i] = slider(drill, KSpec[i], QString("kbar(%1)").arg(i));
        dl->addWidget(Label[drillLabels[i]]);
        dl->addWidget(kbar[i]);
        connect(kbar[i], &QScrollBar::valueChanged, this, [this, i] { kbar_Change(i); });
    }
    Label[6] = label(drill, 6);
    dl->addWidget(Label[6]);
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
    CenterScreen(this);
    // Setting a slider to the value it already holds fires nothing, so every
    // tab is filled once more below.
    for (int i = 0; i < 4; ++i) hbar[i]->setValue(HStart[i]);
    for (int i = 0; i < 3; ++i) nbar[i]->setValue(NStart[i]);
    for (int i = 0; i < 2; ++i) kbar[i]->setValue(KStart[i]);
    for (int i = 0; i < 4; ++i) hbar_Change(i);
    nbar_Change(0);
    kbar_Change(0);
    setWindowTitle("Mini Calculator");
}

void QORF42::hbar_Change(int index) {
    const int c = hbar[3]->value();
    const int snapped = snapHazenC(c);
    // Only a move of the C slider itself calculates with the snapped value.
    const FrictionTexts t =
        frictionTexts(hbar[0]->value(), hbar[1]->value(), hbar[2]->value(), index == 3 ? snapped : c, snapped);
    switch (index) {
    case 0: Label[1]->setText(qtFromUtf8(t.length)); break;
    case 1: Label[2]->setText(qtFromUtf8(t.flow)); break;
    case 2: Label[3]->setText(qtFromUtf8(t.bore)); break;
    case 3: Label[4]->setText(qtFromUtf8(t.factor)); break;
    default: break;
    }
    Label[5]->setText(qtFromUtf8(t.result));
}

void QORF42::nbar_Change(int) {
    const NozzleTexts t = nozzleTexts(nbar[0]->value(), nbar[1]->value(), nbar[2]->value());
    Label[9]->setText(qtFromUtf8(t.kValue));
    Label[10]->setText(qtFromUtf8(t.flow));
    Label[12]->setText(qtFromUtf8(t.area));
    Label[11]->setText(qtFromUtf8(t.result));
}

void QORF42::kbar_Change(int) {
    const DrillHoleTexts t = drillHoleTexts(kbar[0]->value(), kbar[1]->value());
    Label[7]->setText(qtFromUtf8(t.diameter));
    Label[8]->setText(qtFromUtf8(t.pressure));
    Label[6]->setText(qtFromUtf8(t.result));
}

void QORF42::Command1_Click() { accept(); }

void showMiniCalculator(QWidget* owner) {
    QORF42 w(owner);
    w.exec();
}

} // namespace qor
