/*
 * Builds the global changes dialog: four tab pages for node numbers, pipe sizes and types, lengths
 * and slopes, and heads and areas, with number boxes tb indexed by gbox:: and lists cb indexed by
 * glist::. Turning to a page refills its lists from the session through ss1, ss2 or ss3, and the
 * filling_ flag keeps the lists' own index changes from reaching cb_Click during a refill. Leaving
 * a box reads it through readings_ and lets leaveGlobalBox rewrite it. Apply reads the current
 * page's visible boxes, applies that page's change and refills the page when something changed. OK
 * commits through commitGlobalChanges; any other close cancels the changes unless OK committed
 * them first.
 */
#include "tools/ui/qorf19.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/node_number_field.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/hosts.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "tools/global_changes.h"
#include "core/ui/box_number.h"

namespace qor {

namespace {
// What each box holds, as a message names it, and the most it can hold: the
// node boxes a 16-bit whole number, the others a single.
const NumberField BoxField[gbox::Count] = {
    nodeNumberField("the lowest node of the range"), nodeNumberField("the highest node of the range"), {"the increment", LargestWholeNumber},
    {"the new length"}, {"the new slope"}, {"the new matching slope"}, {"the new head area"}};
} // namespace

// readings_ has the dialog as its parent, so Qt deletes it with the dialog.
QORF19::QORF19(Session& s, QWidget* parent) : QDialog(parent), s_(s), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("QORF19");
    setModal(true);
    const QFont fixed = mapFont("Fixedsys", 9);
    for (int i = 0; i < gbox::Count; ++i) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString("tb(%1)").arg(i));
        b->setFont(fixed);
        b->installEventFilter(this);
        winhelp::selectOnEntry(b);
        // Each box's keys pass through filterGlobalKey with that box's own index.
        winhelp::filterNumberEntry(b, winhelp::charFilter([i](char key) { return filterGlobalKey(i, key); }));
        tb[std::size_t(i)] = b;
    }
    for (int i = 0; i < glist::Count; ++i) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString("cb(%1)").arg(i));
        c->setFont(fixed);
        c->setEditable(false);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->installEventFilter(this);
        // A list changed by the user runs cb_Click; a change made while filling_ is set does not.
        connect(c, &QComboBox::currentIndexChanged, this, [this, i] {
            if (!filling_) cb_Click(i);
        });
        cb[std::size_t(i)] = c;
    }

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    // Adds a page with the caption and gives back a grid laid on it; the & marks the page's
    // shortcut letter.
    auto page = [&](const char* caption) {
        auto* w = new QWidget;
        SSTab1->addTab(w, caption);
        return new QGridLayout(w);
    };
    auto* t0 = page("&Node numbers");
    t0->addWidget(new QLabel("Change node numbers in the range of"), 0, 0);
    t0->addWidget(tb[gbox::LowNode], 0, 1);
    t0->addWidget(new QLabel("to"), 1, 0);
    t0->addWidget(tb[gbox::HighNode], 1, 1);
    t0->addWidget(new QLabel("by an increment of "), 2, 0);
    t0->addWidget(tb[gbox::Increment], 2, 1);
    t0->setRowStretch(3, 1);

    auto* t1 = page("&Sizes / types");
    t1->addWidget(new QLabel("Change all pipes of this size and type"), 0, 0);
    t1->addWidget(cb[glist::OldSize], 0, 1);
    t1->addWidget(cb[glist::OldType], 1, 0, 1, 2);
    t1->addWidget(new QLabel("to this size and type"), 2, 0);
    t1->addWidget(cb[glist::NewSize], 2, 1);
    t1->addWidget(cb[glist::NewType], 3, 0, 1, 2);
    t1->setRowStretch(4, 1);

    auto* t2 = page("&Lengths / slopes");
    t2->addWidget(new QLabel("Change all pipe lengths of"), 0, 0);
    t2->addWidget(cb[glist::Length], 0, 1);
    t2->addWidget(new QLabel("to"), 0, 2);
    t2->addWidget(tb[gbox::NewLength], 0, 3);
    t2->addWidget(new QLabel("Change individual pipe slopes of"), 1, 0);
    t2->addWidget(cb[glist::Slope], 1, 1);
    t2->addWidget(new QLabel("to"), 1, 2);
    t2->addWidget(tb[gbox::NewSlope], 1, 3);
    t2->addWidget(new QLabel("Change all matching pipe slopes of"), 2, 0);
    t2->addWidget(cb[glist::MatchingSlope], 2, 1);
    t2->addWidget(new QLabel("to"), 2, 2);
    t2->addWidget(tb[gbox::NewMatchingSlope], 2, 3);
    matchingNote = new QLabel("(ie. if 6 is replaced by 7, then +6 will change to +7,  -6 will change to -7, +84 to "
                              "+83 and -84 to -83 deg so keeping the right shape of gridded ranges)");
    matchingNote->setWordWrap(true);
    t2->addWidget(matchingNote, 3, 0, 1, 4);
    t2->setRowStretch(4, 1);

    auto* t3 = page("&Heads / areas");
    t3->addWidget(new QLabel("Change head codes of"), 0, 0);
    t3->addWidget(cb[glist::OldHeadCode], 1, 0, 1, 4);
    t3->addWidget(new QLabel("to this head code"), 2, 0);
    t3->addWidget(cb[glist::NewHeadCode], 3, 0, 1, 4);
    t3->addWidget(new QLabel("Change head areas of"), 4, 0);
    cb[glist::HeadArea]->setMinimumContentsLength(11); // room for an area with its unit
    t3->addWidget(cb[glist::HeadArea], 4, 1);
    t3->addWidget(new QLabel("to"), 4, 2);
    t3->addWidget(tb[gbox::NewHeadArea], 4, 3);
    t3->setRowStretch(5, 1);

    Command2 = new QPushButton("&Apply", this);
    Command2->setObjectName("Command2");
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    // Apply never becomes the default when it takes the focus, so Enter goes to OK.
    Command1->setAutoDefault(true);
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &QORF19::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF19::Command2_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(buttons);
    Form_Load();
    // Connected only after Form_Load, so neither adding the pages nor Form_Load's turn to page 0
    // runs SSTab1_Click.
    connect(SSTab1, &QTabWidget::currentChanged, this, &QORF19::SSTab1_Click);
}

void QORF19::Form_Load() {
    resize(620, 300);
    CenterScreen(s_, this);
    app(s_).setStatusText(1, "Make any amendments as required and click on 'OK' to proceed");
    setWindowTitle(qtFromCp1252(globalChangesCaption(s_)));
    const auto d = nodeRangeDefaults(s_);
    // The first three boxes, the node range of page 0, take the session's defaults.
    for (int i = 0; i < 3; ++i) setBox(i, d[std::size_t(i)]);
    SSTab1->setCurrentIndex(0);
}

std::string QORF19::text(int box) const { return textFromQt(tb[std::size_t(box)]->text()); }
std::string QORF19::entry(int list) const { return textFromQt(cb[std::size_t(list)]->currentText()); }

void QORF19::setBox(int box, const std::string& t) {
    tb[std::size_t(box)]->setText(qtFromCp1252(t));
    // A box set by the program starts unflagged, so no earlier clamp colours it.
    clamped_[std::size_t(box)] = false;
    colour(box, false);
}

void QORF19::fill(QComboBox* list, const std::vector<std::string>& entries) {
    // Callers set filling_ first, so the index changes that clear and addItem make never reach
    // cb_Click.
    list->clear();
    for (const auto& e : entries) list->addItem(qtFromCp1252(e));
}

void QORF19::ss1() {
    const SizesTab t = fillSizesTab(s_);
    filling_ = true;
    fill(cb[glist::OldSize], t.oldSizes);
    fill(cb[glist::NewSize], t.newSizes);
    fill(cb[glist::OldType], t.oldTypes);
    fill(cb[glist::NewType], t.newTypes);
    filling_ = false;
    // The lists show their first entries and the new type starts as the old
    // one, each through its choice rule.
    for (QComboBox* c : {cb[glist::OldSize], cb[glist::NewSize]}) c->setCurrentIndex(c->count() ? 0 : -1);
    cb[glist::OldType]->setCurrentIndex(cb[glist::OldType]->count() ? 0 : -1);
    // Called directly because choosing an index the list already shows raises no signal; it
    // refills the old sizes for the chosen type.
    cb_Click(glist::OldType);
    filling_ = true;
    // findText gives -1 when the old type is not among the new types, which leaves the new type
    // unchosen.
    cb[glist::NewType]->setCurrentIndex(cb[glist::NewType]->findText(cb[glist::OldType]->currentText()));
    filling_ = false;
    // Refills the new sizes for that type, keeping the size shown before where the type has it.
    cb_Click(glist::NewType);
}

void QORF19::ss2() {
    const LengthsTab t = fillLengthsTab(s_);
    filling_ = true;
    fill(cb[glist::Length], t.lengths);
    fill(cb[glist::Slope], t.slopes);
    fill(cb[glist::MatchingSlope], t.matching);
    filling_ = false;
    setBox(gbox::NewLength, t.newLength);
    setBox(gbox::NewSlope, t.newSlope);
    // With no matching slopes the matching row is hidden; readBoxes and Apply then skip its box
    // and its entry.
    const bool matching = !t.matching.empty();
    cb[glist::MatchingSlope]->setVisible(matching);
    tb[gbox::NewMatchingSlope]->setVisible(matching);
    if (matching) setBox(gbox::NewMatchingSlope, t.newMatching);
}

void QORF19::ss3() {
    const HeadsTab t = fillHeadsTab(s_);
    filling_ = true;
    fill(cb[glist::OldHeadCode], t.oldCodes);
    fill(cb[glist::NewHeadCode], t.newCodes);
    fill(cb[glist::HeadArea], t.areas);
    // As on the sizes page, the new head code starts as the old one, or unchosen if the new list
    // lacks it.
    cb[glist::NewHeadCode]->setCurrentIndex(cb[glist::NewHeadCode]->findText(cb[glist::OldHeadCode]->currentText()));
    filling_ = false;
    setBox(gbox::NewHeadArea, t.newArea);
}

void QORF19::cb_Click(int index) {
    switch (index) {
    case glist::OldType: {
        filling_ = true;
        fill(cb[glist::OldSize], oldSizesOfType(s_, pipeTypeOfEntry(s_, entry(glist::OldType))));
        cb[glist::OldSize]->setCurrentIndex(cb[glist::OldSize]->count() ? 0 : -1);
        filling_ = false;
        break;
    }
    case glist::NewType: {
        // The new size shown is kept before the refill, and entryForSize picks it again from the
        // new type's sizes.
        const std::string remembered = entry(glist::NewSize);
        const auto sizes = newSizesOfType(s_, pipeTypeOfEntry(s_, entry(glist::NewType)));
        filling_ = true;
        fill(cb[glist::NewSize], sizes);
        cb[glist::NewSize]->setCurrentIndex(entryForSize(sizes, remembered));
        filling_ = false;
        break;
    }
    // Picking a length, slope or area moves the focus to the box that takes its new value.
    case glist::Length: tb[gbox::NewLength]->setFocus(); break;
    case glist::Slope: tb[gbox::NewSlope]->setFocus(); break;
    case glist::MatchingSlope: tb[gbox::NewMatchingSlope]->setFocus(); break;
    case glist::HeadArea: tb[gbox::NewHeadArea]->setFocus(); break;
    default: break;
    }
}

void QORF19::colour(int index, bool focused) {
    QLineEdit* b = tb[std::size_t(index)];
    QPalette p = b->palette();
    // While focused, the box shows palette colour 15 behind and colour 1 in front; otherwise it is
    // white behind, with colour 12 text for a clamped value and colour 0 for any other.
    p.setColor(QPalette::Base, focused ? winhelp::paletteColour(15) : QColor(Qt::white));
    p.setColor(QPalette::Text, focused                        ? winhelp::paletteColour(1)
                               : clamped_[std::size_t(index)] ? winhelp::paletteColour(12)
                                                              : winhelp::paletteColour(0));
    b->setPalette(p);
}

void QORF19::tb_GotFocus(int index) {
    colour(index, true);
}

void QORF19::tb_LostFocus(int index) {
    // A text the box cannot take stays as typed, told.
    if (!readings_->read(tb[std::size_t(index)], BoxField[index])) {
        colour(index, false);
        return;
    }
    // The node range's three texts go with every box to leaveGlobalBox, whose text and clamp flag
    // then replace the box's.
    const GlobalBoxText t = leaveGlobalBox(index, text(index), {text(gbox::LowNode), text(gbox::HighNode), text(gbox::Increment)});
    tb[std::size_t(index)]->setText(qtFromCp1252(t.text));
    clamped_[std::size_t(index)] = t.clamped;
    colour(index, false);
}

bool QORF19::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < gbox::Count; ++i) {
        if (watched != tb[std::size_t(i)]) continue;
        if (event->type() == QEvent::FocusIn) tb_GotFocus(i);
        if (winhelp::leavesTheBox(event)) tb_LostFocus(i);
        // A box's events end here; only the lists go on to the loop below.
        return QDialog::eventFilter(watched, event);
    }
    for (int i = 0; i < glist::Count; ++i) {
        if (watched != cb[std::size_t(i)]) continue;
        // A list's button text turns to colour 1 while it has the focus and back to colour 0 when
        // it loses it.
        QPalette p = cb[std::size_t(i)]->palette();
        if (event->type() == QEvent::FocusIn) p.setColor(QPalette::ButtonText, winhelp::paletteColour(1));
        if (event->type() == QEvent::FocusOut) p.setColor(QPalette::ButtonText, winhelp::paletteColour(0));
        cb[std::size_t(i)]->setPalette(p);
    }
    return QDialog::eventFilter(watched, event);
}

void QORF19::SSTab1_Click(int tab) {
    // A page turned back to show a box that tells is no tab chosen: the box
    // keeps what it holds, for the designer to mend.
    for (int i = 0; i < gbox::Count; ++i)
        if (SSTab1->widget(tab)->isAncestorOf(tb[std::size_t(i)]) &&
            !winhelp::boxNumber(tb[std::size_t(i)]->text(), BoxField[i]))
            return;
    // Otherwise the page is filled afresh from the session: page 0 takes back the default node
    // range, dropping what was typed there, and each page puts the focus on its first box or list.
    switch (tab) {
    case 0: {
        const auto d = nodeRangeDefaults(s_);
        for (int i = 0; i < 3; ++i) setBox(i, d[std::size_t(i)]);
        tb[gbox::LowNode]->setFocus();
        break;
    }
    case 1: ss1(); cb[glist::OldSize]->setFocus(); break;
    case 2: ss2(); cb[glist::Length]->setFocus(); break;
    case 3: ss3(); cb[glist::OldHeadCode]->setFocus(); break;
    default: break;
    }
}

bool QORF19::readBoxes(std::initializer_list<int> boxes) {
    // Hidden boxes are skipped, and the first refused box stops the loop, so at most one refusal
    // is told per call.
    for (int i : boxes)
        if (tb[std::size_t(i)]->isVisibleTo(this) && !readings_->read(tb[std::size_t(i)], BoxField[i])) return false;
    return true;
}

void QORF19::Command2_Click() {
    // Nothing is applied while a box of the tab holds a text it cannot take.
    switch (SSTab1->currentIndex()) {
    case 0: {
        if (!readBoxes({gbox::LowNode, gbox::HighNode, gbox::Increment})) return;
        // Page 0 always shows the texts that applyNodeNumbers hands back, whatever it did.
        const NodeShift r = applyNodeNumbers(s_, {text(gbox::LowNode), text(gbox::HighNode), text(gbox::Increment)});
        for (int i = 0; i < 3; ++i) setBox(i, r.boxes[std::size_t(i)]);
        break;
    }
    case 1:
        // The sizes page has no box to read; its lists are refilled only when the apply returns
        // more than 0.
        if (applySizesTypes(s_, entry(glist::OldSize), entry(glist::NewSize), entry(glist::OldType), entry(glist::NewType)) > 0) ss1();
        break;
    case 2: {
        if (!readBoxes({gbox::NewLength, gbox::NewSlope, gbox::NewMatchingSlope})) return;
        // A hidden matching list passes an empty entry.
        const std::string matching = cb[glist::MatchingSlope]->isVisibleTo(this) ? entry(glist::MatchingSlope) : std::string();
        if (applyLengthsSlopes(s_, entry(glist::Length), text(gbox::NewLength), entry(glist::Slope), text(gbox::NewSlope), matching, text(gbox::NewMatchingSlope)) > 0) ss2();
        break;
    }
    case 3:
        if (!readBoxes({gbox::NewHeadArea})) return;
        if (applyHeadsAreas(s_, entry(glist::OldHeadCode), entry(glist::NewHeadCode), entry(glist::HeadArea), text(gbox::NewHeadArea)) > 0) ss3();
        break;
    default: break;
    }
}

void QORF19::Command1_Click() {
    // Enter presses OK without leaving the box it is typed in: the box is
    // read as a click on OK, which leaves it, reads it.
    for (int i = 0; i < gbox::Count; ++i)
        if (tb[std::size_t(i)]->hasFocus() && !readings_->read(tb[std::size_t(i)], BoxField[i])) return;
    // committed_ is set before the commit, so a reject reached during or after committing does not
    // cancel the changes.
    committed_ = true;
    commitGlobalChanges(s_, [this] { QDialog::accept(); });
}

void QORF19::reject() {
    // Cancel, Escape or closing the window cancels the changes once; committed_ then blocks a
    // second cancel.
    if (!committed_) cancelGlobalChanges(s_);
    committed_ = true;
    QDialog::reject();
}

} // namespace qor
