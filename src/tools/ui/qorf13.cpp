/*
 * Builds the gridded-layout estimate form: one line box per qg:: index, two exclusive option
 * pairs, a head code list, and OK, Cancel and print buttons. The form's eventFilter watches every
 * box: entering one colours its text, and leaving it reads it through readings_ and, if it reads,
 * lets leaveQuickGridBox rewrite it and flag whether a limit changed it, which colour then shows.
 * Form_Load fills the list and the boxes from the remembered form. OK leaves the focused box,
 * reads every number box again, checks the project name's letters, gathers a QuickGridForm and
 * hands it to runQuickGrid with a callback that accepts the dialog.
 */
#include "tools/ui/qorf13.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/box_number.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/hosts.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "core/ui/kept_letters.h"
#include "platform/numbers.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "projectfiles/project_reader.h"
#include "tools/quick_grid.h"
#include "core/ui/box_number.h"
#include "tools/ui/window_image.h"

namespace qor {

namespace {

// Labels in qg:: index order, from qg::ProjectName at 0 to the back track size; the layout below
// places the boxes by index, not in this order.
const char* const BoxLabel[qg::Count] = {
    "Project name",         "Density mm/min",          "AMAO in sq.m",      "No of ranges T to B",
    "No of heads / range",  "Length in m T to B",      "Width in m L to R", "Height to eaves in m",
    "Height to apex in m",  "Dist to riser from top",  "Dist to first head or 0", "Mains inside bldg",
    "Mains under roof m",   "Riser",                   "Ranges",            "Front track",
    "Back track"};

// What each number box holds, as a message names it, and the most it can
// hold: the counts and sizes a 16-bit whole number, the others a single.
const NumberField BoxField[qg::Count] = {
    {"the project name"},     {"the density"},        {"the design area (AMAO)"}, {"the number of ranges", LargestWholeNumber},
    {"the number of heads per range", LargestWholeNumber}, {"the length"}, {"the width"},     {"the height to the eaves"},
    {"the height to the apex"}, {"the distance to the riser"}, {"the distance to the first head"},
    {"the mains inside the building"}, {"the mains under the roof"}, {"the riser size", LargestWholeNumber},
    {"the range size", LargestWholeNumber}, {"the front track size", LargestWholeNumber}, {"the back track size", LargestWholeNumber}};

} // namespace

// readings_ has the dialog as its parent, so Qt deletes it with the dialog.
QORF13::QORF13(Session& s, QWidget* parent) : QDialog(parent), s_(s), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("QORF13");
    setWindowTitle("Estimate for gridded pipe layouts");
    setModal(true);
    const QFont fixed = mapFont("Fixedsys", 9);
    for (int i = 0; i < qg::Count; ++i) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString("tq(%1)").arg(i));
        b->setFont(fixed);
        // The dialog filters each box's events; eventFilter maps the box back to its index.
        b->installEventFilter(this);
        winhelp::selectOnEntry(b);
        // The project name takes any key, but no control character.
        if (i == qg::ProjectName) winhelp::filterEntry(b, winhelp::anyKey);
        else winhelp::filterNumberEntry(b, winhelp::charFilter([i](char key) { return filterQuickGridKey(i, key); }));
        // Number boxes are at least as wide as "36000.000" in the fixed font, plus 12 pixels; the
        // name box gets its width from its span.
        if (i != qg::ProjectName) b->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance("36000.000") + 12);
        tq[std::size_t(i)] = b;
    }
    auto label = [](int i) { return new QLabel(BoxLabel[i]); };
    // Puts box i in the given row, its label in grid column col*2 and the box in col*2+1: col 1
    // uses columns 2 and 3, which leaves column 4 to the options and the print button.
    auto pair = [&](QGridLayout* g, int row, int col, int i) {
        g->addWidget(label(i), row, col * 2);
        g->addWidget(tq[std::size_t(i)], row, col * 2 + 1);
    };

    auto* project = new QGroupBox("Project / system", this);
    auto* pg = new QGridLayout(project);
    pg->addWidget(label(qg::ProjectName), 0, 0);
    // The name spans columns 1 to 5, across both pairs and the option column.
    pg->addWidget(tq[qg::ProjectName], 0, 1, 1, 5);
    pair(pg, 1, 0, qg::Density);
    pair(pg, 1, 1, qg::DesignArea);
    pair(pg, 2, 0, qg::RangeCount);
    pair(pg, 2, 1, qg::HeadsPerRange);
    Option1 = new QRadioButton("Most Unfavourable", project);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Most Favourable", project);
    Option2->setObjectName("Option2");
    pg->addWidget(Option1, 1, 4, 1, 2);
    pg->addWidget(Option2, 2, 4, 1, 2);
    // The header's blanks line up with the head code list's columns because both use the same
    // fixed font.
    auto* header = new QLabel("HC Size   K      Min  Reference", project);
    header->setFont(fixed);
    Combo1 = new QComboBox(project);
    Combo1->setObjectName("Combo1");
    Combo1->setFont(fixed);
    pg->addWidget(header, 3, 1, 1, 5);
    pg->addWidget(new QLabel("Head code to use"), 4, 0);
    pg->addWidget(Combo1, 4, 1, 1, 5);

    auto* building = new QGroupBox("Building / dimensions", this);
    auto* bg = new QGridLayout(building);
    pair(bg, 0, 0, qg::Length);
    pair(bg, 0, 1, qg::EavesHeight);
    pair(bg, 1, 0, qg::Width);
    pair(bg, 1, 1, qg::ApexHeight);
    pair(bg, 2, 0, qg::RiserDistance);
    pair(bg, 2, 1, qg::FirstHeadDistance);
    pair(bg, 3, 0, qg::MainsInside);
    pair(bg, 3, 1, qg::MainsUnderRoof);
    Option3 = new QRadioButton("Roof slopes L to R", building);
    Option3->setObjectName("Option3");
    Option4 = new QRadioButton("Roof slopes T to B", building);
    Option4->setObjectName("Option4");
    bg->addWidget(Option3, 0, 4);
    bg->addWidget(Option4, 1, 4);
    Command3 = new QPushButton("&Print this screen", building);
    Command3->setObjectName("Command3");
    bg->addWidget(Command3, 3, 4);
    // The two pairs of options choose independently.
    auto* areaGroup = new QButtonGroup(this);
    // Each group is exclusive, so checking an option unchecks only its partner.
    areaGroup->addButton(Option1);
    areaGroup->addButton(Option2);
    auto* roofGroup = new QButtonGroup(this);
    roofGroup->addButton(Option3);
    roofGroup->addButton(Option4);

    auto* sizes = new QGroupBox("Pipe sizes in mm", this);
    auto* sg = new QGridLayout(sizes);
    pair(sg, 0, 0, qg::RiserSize);
    pair(sg, 0, 1, qg::RangeSize);
    pair(sg, 1, 0, qg::FrontTrackSize);
    pair(sg, 1, 1, qg::BackTrackSize);
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("Cancel", this);
    winhelp::closesWithoutReading(Command2);
    Command2->setObjectName("Command2");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(sizes, 1);
    bottom->addLayout(buttons);

    auto* v = new QVBoxLayout(this);
    v->addWidget(project);
    v->addWidget(building);
    v->addLayout(bottom);

    connect(Command1, &QPushButton::clicked, this, &QORF13::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF13::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QORF13::Command3_Click);

    // Tab order differs from the grid's rows: the length and width come before the two heights,
    // and the options and list sit between the project and building boxes.
    QWidget* order[] = {tq[qg::ProjectName],    tq[qg::Density],       tq[qg::DesignArea],
                        tq[qg::RangeCount],     tq[qg::HeadsPerRange], Option1,
                        Option2,                Combo1,                tq[qg::Length],
                        tq[qg::Width],          tq[qg::EavesHeight],   tq[qg::ApexHeight],
                        Option3,                Option4,               tq[qg::RiserDistance],
                        tq[qg::FirstHeadDistance], tq[qg::MainsInside], tq[qg::MainsUnderRoof],
                        tq[qg::RiserSize],      tq[qg::RangeSize],     tq[qg::FrontTrackSize],
                        tq[qg::BackTrackSize],  Command1,              Command2};
    // Chains each widget to the next, starting from the project name.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    Form_Load();
}

void QORF13::Form_Load() {
    adjustSize();
    CenterScreen(s_, this);
    // The list is filled before the remembered row is chosen, because the choice is checked
    // against its count.
    for (const std::string& item : quickGridHeadCodes(s_, userLibraryPath(s_))) Combo1->addItem(qtFromCp1252(item));
    const QuickGridForm f = rememberedQuickGridForm(s_);
    for (int i = 0; i < qg::Count; ++i) {
        tq[std::size_t(i)]->setText(qtFromCp1252(f.boxes[std::size_t(i)]));
        // clamped_ starts all false, so each box opens with black text.
        colour(i, false);
    }
    // The remembered choice comes from the last-state file: read without an overflow.
    const long long record = roundHalfEven(typedValue(s_.sd[QuickGridHeadCode]));
    Combo1->setCurrentIndex(record >= 1 && record <= Combo1->count() ? int(record - 1) : -1);
    Option1->setChecked(f.mostUnfavourable);
    Option2->setChecked(f.mostFavourable);
    Option3->setChecked(f.slopesLeftRight);
    Option4->setChecked(f.slopesTopBottom);
    app(s_).toolbarOn(-1);
}

// The background is always white; the text takes palette colour 1 while focused, otherwise colour
// 12 when the last leaving clamped the value, otherwise black.
void QORF13::colour(int index, bool focused) {
    QLineEdit* b = tq[std::size_t(index)];
    QPalette p = b->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, focused                        ? winhelp::paletteColour(1)
                               : clamped_[std::size_t(index)] ? winhelp::paletteColour(12)
                                                              : QColor(Qt::black));
    b->setPalette(p);
}

void QORF13::tq_GotFocus(int index) {
    colour(index, true);
}

void QORF13::tq_LostFocus(int index) {
    // A text the box cannot take stays as typed, told.
    if (index >= 1 && !readings_->read(tq[std::size_t(index)], BoxField[index])) {
        colour(index, false);
        return;
    }
    clamped_[std::size_t(index)] = false;
    // The length box's value, read here without telling anything, goes to leaveQuickGridBox as
    // riserUpper.
    const double riserUpper = winhelp::boxNumber(tq[qg::Length]->text(), BoxField[qg::Length]).value;
    if (index >= 1) {
        // The box's text is replaced by the text leaveQuickGridBox hands back, and the flag
        // records whether a limit changed the value.
        const QuickGridBoxText t = leaveQuickGridBox(index, textFromQt(tq[std::size_t(index)]->text()), riserUpper);
        tq[std::size_t(index)]->setText(qtFromCp1252(t.text));
        clamped_[std::size_t(index)] = t.clamped;
    }
    colour(index, false);
}

bool QORF13::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < qg::Count; ++i) {
        if (watched != tq[std::size_t(i)]) continue;
        if (event->type() == QEvent::FocusIn) tq_GotFocus(i);
        // The focus going to another window, such as a message box raised by read, does not count
        // as leaving, so a read does not set off a second read of the same box.
        if (winhelp::leavesTheBox(event)) tq_LostFocus(i);
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void QORF13::Command1_Click() {
    // Enter presses OK without leaving the box it is typed in: the box is
    // left first, as the click on OK leaves it.
    for (int i = 0; i < qg::Count; ++i)
        if (tq[std::size_t(i)]->hasFocus()) tq_LostFocus(i);
    // Nothing is kept or written while a box holds a text it cannot take.
    for (int i = 1; i < qg::Count; ++i)
        if (!readings_->read(tq[std::size_t(i)], BoxField[i])) return;
    // The name becomes the new project's name line: a letter the project
    // file cannot keep is refused, also in a name remembered from before.
    if (!winhelp::lettersKept(s_, {{tq[qg::ProjectName], "Project name"}}, windowTitle().toStdString(), "press OK"))
        return;
    // The form is gathered from every box as its text stands after the reads, with the options and
    // the list choice.
    QuickGridForm f;
    for (int i = 0; i < qg::Count; ++i) f.boxes[std::size_t(i)] = textFromQt(tq[std::size_t(i)]->text());
    // The project's name is its file's name too: every letter is kept.
    f.boxes[qg::ProjectName] = textFromQt(tq[qg::ProjectName]->text());
    f.mostUnfavourable = Option1->isChecked();
    f.mostFavourable = Option2->isChecked();
    f.slopesLeftRight = Option3->isChecked();
    f.slopesTopBottom = Option4->isChecked();
    // Rows are 1-based as in Form_Load, so no choice (-1) gives 0.
    f.headCodeRow = Combo1->currentIndex() + 1;
    // When runQuickGrid returns false and no head code is chosen, the focus goes to the list so
    // one can be picked.
    if (!runQuickGrid(s_, f, [this] { accept(); }) && Combo1->currentIndex() < 0) Combo1->setFocus();
}

void QORF13::Command2_Click() { reject(); }

void QORF13::Command3_Click() {
    // The print button is hidden while the window is grabbed, so it is left out of the printed
    // image, and it is shown again before printing.
    Command3->hide();
    const QImage image = grab().toImage();
    Command3->show();
    printWindowImage(s_, image, "QORF13", "Command3_Click");
}

} // namespace qor
