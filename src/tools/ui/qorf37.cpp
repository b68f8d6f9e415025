#include "tools/ui/qorf37.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/node_number_field.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/head_code_record.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "core/ui/run_modal.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui/qt_text.h"
#include "tools/tree_planter.h"
#include "core/ui/box_number.h"

namespace qor {

namespace {

// Which input slot each box and list keeps its text in.
constexpr int TbSlot[treebox::Count] = {sdv::TreeMainLength, sdv::TreeMainDirection, sdv::TreeRangeSpacing, sdv::TreeFirstNode, sdv::TreeRangeDirection, sdv::TreeHeadSpacing, sdv::TreeRangeSlope, sdv::TreeVerticalHeight, sdv::TreeFirstPipe, sdv::TreeHeadRise};
constexpr int CbSlot[treelist::Count] = {sdv::TreeMainStart, sdv::TreeRangeCount, sdv::TreeSide1Heads, sdv::TreeHeadCode, sdv::TreeSide2Heads};

const char* const TbLabel[treebox::Count] = {"Length in m",
                                 "Direction in deg (0=N, 90=E, 180=S, 270=W etc. or 400 for down = RACKS)",
                                 "Spacing between ranges in metres",
                                 "First node no",
                                 "Direction of range in deg",
                                 "Spacing in m",
                                 "Slope in deg (0-45)",
                                 "Vertical height in m or 0 if not applicable",
                                 "First pipe in m",
                                 "Rise + or drop - at each head in metres"};

// What each box holds, as a message names it, and the most it can hold: the
// directions and the first node a 16-bit whole number, the others a single.
const NumberField BoxField[treebox::Count] = {
    {"the main length"},   {"the main direction", LargestWholeNumber}, {"the range spacing"},  nodeNumberField("the first node"),
    {"the range direction", LargestWholeNumber}, {"the head spacing"}, {"the range slope"},    {"the vertical height"},
    {"the first pipe"},    {"the head rise or drop"}};

// The fixed sketch: a main with three ranges, their two sides marked.
class TreeSketch : public QWidget {
public:
    explicit TreeSketch(QWidget* parent) : QWidget(parent) { setMinimumSize(220, 200); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const int w = width(), h = height(), mx = w / 2;
        p.setPen(QPen(Qt::blue, 3));
        p.drawLine(mx, 20, mx, h - 30); // the main
        p.setPen(QPen(Qt::black, 1.5));
        for (int r = 0; r < 3; ++r) {
            const int y = 50 + r * (h - 90) / 2;
            p.drawLine(20, y, w - 20, y);
            for (int k = 1; k <= 3; ++k) {
                p.drawEllipse(QPointF(mx + k * (w / 2 - 20) / 3.0, y), 4, 4);
                p.drawEllipse(QPointF(mx - k * (w / 2 - 20) / 3.0, y), 4, 4);
            }
        }
        p.setPen(Qt::darkRed);
        p.drawText(QRect(mx + 4, h - 24, w / 2 - 8, 20), Qt::AlignCenter, "SIDE 1");
        p.drawText(QRect(4, h - 24, w / 2 - 8, 20), Qt::AlignCenter, "SIDE 2");
    }
};

} // namespace

QORF37::QORF37(Session& s, QWidget* parent) : QDialog(parent), s_(s), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("QORF37");
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);

    auto* numbers = new winhelp::NumberBoxBehaviour(this);
    for (int i = 0; i < treebox::Count; ++i) {
        tb1[i] = new QLineEdit(this);
        tb1[i]->setObjectName(QString("tb1(%1)").arg(i));
        // Our check runs after the shared colouring, so its red stays.
        tb1[i]->installEventFilter(this);
        // Blanks, the minus, the point and the digits; a comma enters a point.
        numbers->attach(tb1[i], [](int key, const QString&) {
            if (key == ',') return int('.');
            return key == ' ' || key == '-' || key == '.' || (key >= '0' && key <= '9') ? key : 0;
        });
    }
    for (int i = 0; i < treelist::Count; ++i) {
        cb1[i] = new QComboBox(this);
        cb1[i]->setObjectName(QString("cb1(%1)").arg(i));
    }

    auto row = [](QGridLayout* g, int r, const char* text, QWidget* field) {
        // Long captions are broken by hand: wrapped labels in a grid lose
        // their lower lines.
        auto* l = new QLabel(QString(text).replace(" (0=N", "\n(0=N").replace(" or 400", "\nor 400")
                                 .replace(" or 0 if", "\nor 0 if"));
        g->addWidget(l, r, 0);
        g->addWidget(field, r, 1);
    };
    auto* mainBox = new QGroupBox("Main", this);
    auto* mg = new QGridLayout(mainBox);
    row(mg, 0, "Start node number for main", cb1[treelist::MainStart]);
    row(mg, 1, TbLabel[treebox::MainDirection], tb1[treebox::MainDirection]);
    row(mg, 2, TbLabel[treebox::MainLength], tb1[treebox::MainLength]);
    row(mg, 3, "Number of ranges", cb1[treelist::RangeCount]);
    row(mg, 4, TbLabel[treebox::RangeSpacing], tb1[treebox::RangeSpacing]);
    row(mg, 5, TbLabel[treebox::FirstNode], tb1[treebox::FirstNode]);

    auto* side1 = new QGroupBox("SIDE 1", this);
    auto* g1 = new QGridLayout(side1);
    row(g1, 0, "Number of heads/range", cb1[treelist::Side1Heads]);
    row(g1, 1, TbLabel[treebox::RangeDirection], tb1[treebox::RangeDirection]);
    row(g1, 2, "Head code", cb1[treelist::HeadCode]);
    row(g1, 3, TbLabel[treebox::HeadSpacing], tb1[treebox::HeadSpacing]);
    row(g1, 4, TbLabel[treebox::RangeSlope], tb1[treebox::RangeSlope]);
    row(g1, 5, TbLabel[treebox::VerticalHeight], tb1[treebox::VerticalHeight]);
    row(g1, 6, TbLabel[treebox::FirstPipe], tb1[treebox::FirstPipe]);
    row(g1, 7, TbLabel[treebox::HeadRise], tb1[treebox::HeadRise]);

    auto* side2 = new QGroupBox("SIDE 2", this);
    auto* g2 = new QGridLayout(side2);
    row(g2, 0, "Number of heads this side or 0 if end-fed", cb1[treelist::Side2Heads]);

    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("Cancel", this);
    winhelp::closesWithoutReading(Command2);
    Command2->setObjectName("Command2");
    connect(Command1, &QPushButton::clicked, this, &QORF37::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF37::Command2_Click);

    auto* left = new QVBoxLayout;
    left->addWidget(mainBox);
    left->addWidget(side2);
    left->addWidget(new TreeSketch(this), 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(side1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    Form_Load();
}

void QORF37::Form_Load() {
    setWindowTitle("Tree planter - creates main / ranges array");
    Label1->setText("This option permits you to add a set of end or centre fed"
                    " ranges connected to a main pipe from one of your end nodes"
                    " specified so far. Simply type in the appropriate values in"
                    " the spaces provided and select the numbers of ranges, heads etc."
                    " When complete, click on 'OK' to get the program to work out"
                    " the node numbers, lengths and directions of all the pipes and draw the resulting"
                    " diagram on the screen.");
    for (int i = 0; i < treebox::Count; ++i) tb1[i]->setText(qtFromCp1252(treeInput(s_, TbSlot[i])));

    // End nodes of the network, lowest to highest; the highest is offered.
    // Without a pipe the main starts the network from its source node.
    const std::vector<int> endNodes = treeMainStarts(s_);
    for (QComboBox* c : cb1) c->clear();
    for (int n : endNodes) cb1[treelist::MainStart]->addItem(QString::number(n));
    cb1[treelist::MainStart]->setCurrentIndex(cb1[treelist::MainStart]->count() - 1);
    for (int k = 1; k <= 99; ++k) cb1[treelist::RangeCount]->addItem(QString::number(k));
    for (int k = 1; k <= 10; ++k) cb1[treelist::Side1Heads]->addItem(QString::number(k));
    for (int k = 1; k <= s_.IntVars[iv::HeadCodeCount]; ++k)
        cb1[treelist::HeadCode]->addItem(qtFromCp1252(headCodeCut(s_.HeadCodeTable[std::size_t(k)], HeadCodeTreeEntryWidth)));
    for (int k = 0; k <= 10; ++k) cb1[treelist::Side2Heads]->addItem(QString::number(k));
    // A remembered position the list does not have leaves it unselected.
    auto pick = [](QComboBox* c, double index) {
        const int i = int(roundHalfEven(index));
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
    };
    pick(cb1[treelist::RangeCount], Val(treeInput(s_, sdv::TreeRangeCount)) - 1);
    pick(cb1[treelist::Side1Heads], Val(treeInput(s_, sdv::TreeSide1Heads)) - 1);
    pick(cb1[treelist::HeadCode], Val(headCodeWrittenNumber(treeInput(s_, sdv::TreeHeadCode))) - 1);
    // The remembered head code ("3" after every opening) may be one this
    // project lacks: its heads then take the first code it has.
    if (cb1[treelist::HeadCode]->currentIndex() < 0 && cb1[treelist::HeadCode]->count() > 0)
        cb1[treelist::HeadCode]->setCurrentIndex(0);
    pick(cb1[treelist::Side2Heads], Val(treeInput(s_, sdv::TreeSide2Heads)));
    adjustSize();
    // Wrapped labels need their height at the width the window took.
    layout()->activate();
    if (layout()->hasHeightForWidth()) resize(width(), std::max(height(), layout()->totalHeightForWidth(width())));
    CenterScreen(s_, this);
}

void QORF37::tb1_LostFocus(int index) {
    QLineEdit* box = tb1[std::size_t(index)];
    // A text the box cannot take stays as typed, told.
    if (!readings_->read(box, BoxField[index])) return;
    const TreeBoxValue v = treeBoxValue(index, textFromQt(box->text()));
    box->setText(qtFromCp1252(v.text));
    QPalette p = box->palette();
    p.setColor(QPalette::Text, v.changed ? winhelp::paletteColour(12) : QColor(Qt::black));
    box->setPalette(p);
}

bool QORF37::eventFilter(QObject* watched, QEvent* event) {
    if (winhelp::leavesTheBox(event))
        for (int i = 0; i < treebox::Count; ++i)
            if (watched == tb1[std::size_t(i)]) tb1_LostFocus(i);
    return QDialog::eventFilter(watched, event);
}

void QORF37::Command1_Click() {
    // Enter presses OK without leaving the box it is typed in: the box is
    // read as leaving it reads it, as a click on OK leaves it, so both store
    // the figure the box then shows.
    for (int i = 0; i < treebox::Count; ++i)
        if (tb1[std::size_t(i)]->hasFocus()) tb1_LostFocus(i);
    // Nothing is kept or generated while a box holds a text it cannot take.
    for (int i = 0; i < treebox::Count; ++i)
        if (!readings_->read(tb1[std::size_t(i)], BoxField[i])) return;
    for (int i = 0; i < treebox::Count; ++i) treeInput(s_, TbSlot[i]) = textFromQt(tb1[std::size_t(i)]->text());
    for (int i = 0; i < treelist::Count; ++i) treeInput(s_, CbSlot[i]) = textFromQt(cb1[std::size_t(i)]->currentText());
    // The heads take the record of the entry's row, as Add pipe takes it,
    // whatever number the record is written with.
    const int row = cb1[treelist::HeadCode]->currentIndex() + 1;
    treeInput(s_, sdv::TreeHeadCode) = row > 0 ? headCodeNumber(row) : std::string();
    switch (plantTree(s_, [this] { accept(); })) {
    case TreePlanting::Planted: break;
    case TreePlanting::NoStartNode:
    case TreePlanting::WouldMoveNodes: cb1[treelist::MainStart]->setFocus(); break;
    case TreePlanting::NoHeadCode: cb1[treelist::HeadCode]->setFocus(); break;
    case TreePlanting::NoNodeNumberLeft: tb1[treebox::FirstNode]->setFocus(); break;
    case TreePlanting::NoRoom: reject(); break;
    }
}

void QORF37::Command2_Click() { reject(); }

void showTreePlanter(Session& s, QWidget* owner) {
    app(s).setStatusText(3, "TREE PLANTER");
    app(s).setStatusText(1, "");
    s.IntVars[iv::HeadSelectionOn] = 0;
    s.IntVars[iv::OperatingHeadCount] = 0;
    QORF37 w(s, owner);
    // Cancel, Esc and the close box leave the network as it was.
    runModal(s, w);
    if (w.result() != QDialog::Accepted) app(s).setViewMode();
}

} // namespace qor
