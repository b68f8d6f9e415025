/*
 * Builds and runs the pipe record form: twenty line edits split between a details and an optional
 * group box, a help line, an instruction label and a row of seven buttons. A PipeRecordEditor made
 * in Form_Load does the stepping and writing, while registers in s_.IntVars hold the state the
 * methods share. ListEditCount counts text changes since the boxes were last filled, ListAddMode
 * marks the typing of new pipes, and ListPipe is the position a step is compared by. Every button
 * runs fieldsRead, then commonFirstStep, and only then moves the editor and refills the boxes with
 * pipdisp.
 */
#include "tools/ui/qorf38.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/node_number_field.h"
#include "core/ui/box_number.h"
#include "core/ui/kept_letters.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/hosts.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "core/ui/box_number.h"

namespace qor {

namespace {
// Column titles in field order; the direction's title also names its box when lettersKept checks
// it in fieldsRead.
const char* const Titles[RecordFields] = {"Start", "End", "Size mm", "Length m", "Direction@slope", "PT", "VT",
                                          "HC", "Area sq.m", "AE", "AT", "AL", "VJ", "HY", "OP", "DD", "PD",
                                          "AB-f", "AB-p", "AB-a"};
// What each field holds, as a message names it, and the most it can hold:
// the whole-number fields a 16-bit number, the others a single. The
// direction is no number.
const NumberField FieldOf[RecordFields] = {
    nodeNumberField("the start node"),      nodeNumberField("the end node"),       {"the size", LargestWholeNumber},
    {"the length"},                 {"the direction"},             {"the pipe type (PT)", LargestWholeNumber},
    {"the valve type (VT)", LargestWholeNumber}, {"the head code (HC)", LargestWholeNumber}, {"the head area"},
    {"the added elbows (AE)", LargestWholeNumber}, {"the added tees (AT)", LargestWholeNumber}, {"the added length (AL)"},
    {"the couplings (VJ)", LargestWholeNumber},  {"the hydrant flow (HY)"},     {"the orifice plate K (OP)"},
    {"the head density (DD)"},      {"the pressure drop (PD)"},    {"the building flow (AB)"},
    {"the building pressure (AB)"}, {"the building area (AB)"}};
// Used by Command8_Click to read the Search reply, built by nodeNumberField like the start and end
// node fields.
const NumberField SearchField = nodeNumberField("the end node number");

// Lets a button's help text show while it has the focus or the mouse.
class HelpOnHover : public QObject {
public:
    HelpOnHover(QObject* parent, QLabel* line, QString text) : QObject(parent), line_(line), text_(std::move(text)) {}
    // Returns false so the button still gets every event. The help text stays in the line after
    // the mouse or focus leaves, until another control writes there.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::FocusIn) line_->setText(text_);
        return false;
    }

private:
    QLabel* line_;
    QString text_;
};
} // namespace

QORF38::QORF38(Session& s, QWidget* parent) : QDialog(parent), s_(s), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("QORF38");
    // Fixedsys is asked for first; where it is missing, the next listed family is used, then any
    // typewriter-style face.
    QFont fixed("Fixedsys");
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFamilies({"Fixedsys", "Liberation Mono", "Monospace"});

    auto* numbers = new winhelp::NumberBoxBehaviour(this);
    auto* details = new QGroupBox("Pipe &details", this);
    auto* optional = new QGroupBox("&Optional information", this);
    auto* dg = new QGridLayout(details);
    auto* og = new QGridLayout(optional);
    // Fields up to rec::HeadArea go in the details box and the rest in the optional box, each as a
    // title over its box in one grid column. Optional columns are counted from rec::AddedElbows so
    // that box starts at its own column zero.
    for (int i = 0; i < RecordFields; ++i) {
        const bool detail = i <= rec::HeadArea; // the rest are optional
        QWidget* frame = detail ? static_cast<QWidget*>(details) : optional;
        QGridLayout* g = detail ? dg : og;
        const int col = detail ? i : i - rec::AddedElbows;
        auto* title = new QLabel(Titles[i], frame);
        et[std::size_t(i)] = new QLineEdit(frame);
        QLineEdit* box = et[std::size_t(i)];
        box->setObjectName(QString("et(%1)").arg(i));
        box->setFont(fixed);
        box->setMinimumWidth(i == rec::Direction ? 110 : 56);
        box->installEventFilter(this); // before the colouring, so the range check's red stays
        // Each key typed is passed with the field index to recordKey, which decides whether the
        // box takes it.
        numbers->attach(box, winhelp::charFilter([i](char key) { return recordKey(i, key); }), i == rec::Direction);
        g->addWidget(title, 0, col);
        g->addWidget(box, 1, col);
        // Every text change counts as an edit, whether typed or set by code; pipdisp sets the
        // count back to zero after filling the boxes, so showing a record alone counts as no
        // change.
        connect(box, &QLineEdit::textChanged, this, [this] { ++s_.IntVars[iv::ListEditCount]; });
    }
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    // Reserves room for two lines of wrapped help text.
    Label1->setMinimumHeight(2 * fontMetrics().height());
    Label1->setWordWrap(true);
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    Label5->setWordWrap(true);

    // The buttons in their row order, left to right: the member to store each in, its name,
    // caption, help text and slot.
    struct B {
        QPushButton** button;
        const char *name, *caption, *help;
        void (QORF38::*slot)();
    } buttons[] = {
        {&Command1, "Command1", "&First", "Shows the first pipe number", &QORF38::Command1_Click},
        {&Command2, "Command2", "&Previous", "Shows the pipe immediately before the one above", &QORF38::Command2_Click},
        {&Command7, "Command7", "&Add", "Allows you continue typing in new pipes", &QORF38::Command7_Click},
        {&Command8, "Command8", "&Search",
         "Allows you to display any pipe in the list by giving the end node number next", &QORF38::Command8_Click},
        {&Command3, "Command3", "&Next", "Shows the next pipe in the list", &QORF38::Command3_Click},
        {&Command4, "Command4", "&Last", "Shows the last pipe in your list so far", &QORF38::Command4_Click},
        {&Command9, "Command9", "&Cancel", "Cancels this screen and redisplays the drawing", &QORF38::Command9_Click},
    };
    auto* row = new QHBoxLayout;
    // Auto-default is off on every button so that only Command7, made default below, is pressed by
    // Enter.
    for (const B& b : buttons) {
        *b.button = new QPushButton(b.caption, this);
        (*b.button)->setObjectName(b.name);
        (*b.button)->setAutoDefault(false);
        (*b.button)->installEventFilter(new HelpOnHover(*b.button, Label1, b.help));
        connect(*b.button, &QPushButton::clicked, this, b.slot);
        row->addWidget(*b.button);
    }
    Command7->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details);
    layout->addWidget(optional);
    layout->addWidget(Label1);
    layout->addLayout(row);
    layout->addWidget(Label5);
    // Called last because it fills Label5 and the boxes, which must exist by then.
    Form_Load();
}

QORF38::~QORF38() = default;

// Replaces any earlier editor with a fresh one made from the session. It then shows the
// instructions and the current record and sizes the form.
void QORF38::Form_Load() {
    editor_ = std::make_unique<PipeRecordEditor>(s_);
    Label1->clear();
    const std::string nl = s_.NewLine;
    Label5->setText(winhelp::shownText(
        "This screen permits you to amend any pipes entered so far or to type in the information on data form 2 to "
        "add extra pipes. The buttons marked 'First', 'Previous', 'Next' and 'Last' permit you to move from pipe to "
        "pipe in the list. The 'Search' button will ask for an 'end' node and will then show the first pipe with "
        "that number." +
        nl + nl +
        "Click on 'Add' to begin typing in extra pipes directly from the data form into the appropriate boxes - use "
        "TAB to move between the data items. When finished with that pipe, click on 'Add' again to enter the next "
        "pipe and so on." +
        nl + nl +
        "Click on 'Cancel' when you have finished here to return to the drawing which will show all the new "
        "information."));
    pipdisp();
    adjustSize();
    // Wrapped labels need their height at the width the window took.
    layout()->activate();
    // Without this a label wrapped after adjustSize could be cut off; the height is only ever
    // raised here.
    if (layout()->hasHeightForWidth()) resize(width(), std::max(height(), layout()->totalHeightForWidth(width())));
    CenterScreen(s_, this);
}

PipeRecordFields QORF38::fields() const {
    PipeRecordFields f;
    for (int i = 0; i < RecordFields; ++i) f[std::size_t(i)] = textFromQt(et[std::size_t(i)]->text());
    return f;
}

// Asks the editor for the record and caption, then empties every box. In add mode the boxes stay
// empty for a new pipe and the edit count is left as it is.
void QORF38::pipdisp() {
    const PipeRecordFields f = editor_->display();
    setWindowTitle(qtFromCp1252(editor_->caption()));
    for (QLineEdit* box : et) box->clear();
    shownDirection_ = f[rec::Direction];
    if (s_.IntVars[iv::ListAddMode] == 1) return;
    for (int i = 0; i < RecordFields; ++i) et[std::size_t(i)]->setText(qtFromCp1252(f[std::size_t(i)]));
    // Filling the boxes fired textChanged for each box whose text changed, so the count is cleared
    // here; otherwise the record just shown would look edited.
    s_.IntVars[iv::ListEditCount] = 0;
}

void QORF38::pipup() {
    // A refused write puts the stored record back on screen, dropping what was typed.
    if (!editor_->writeBack(fields(), s_.IntVars[iv::ListEditCount] > 0)) pipdisp();
}

// Example: with nothing typed and not adding, it returns true without writing. After three changes
// ListEditCount is 3, so writeBack gets changed as true. The count is cleared only after a
// successful write, so a refused record stays pending.
bool QORF38::commonFirstStep() {
    const bool changed = s_.IntVars[iv::ListEditCount] > 0;
    if (!changed && s_.IntVars[iv::ListAddMode] != 1) return true;
    const bool ok = editor_->writeBack(fields(), changed);
    if (ok) s_.IntVars[iv::ListEditCount] = 0;
    return ok;
}

void QORF38::help(const QString& text) { Label1->setText(text); }

bool QORF38::fieldsRead() {
    // Enter and the buttons' Alt keys press a button without leaving the
    // field typed in: it is left first, as the click on the button leaves it.
    for (int i = 0; i < RecordFields; ++i)
        if (et[std::size_t(i)]->hasFocus()) et_LostFocus(i);
    const bool adding = s_.IntVars[iv::ListAddMode] == 1;
    if (s_.IntVars[iv::ListEditCount] == 0 && !adding) return true;
    // In add mode an empty direction abandons the new pipe: the remaining checks are skipped so an
    // unfinished pipe never blocks a button.
    if (adding && Trim(textFromQt(et[rec::Direction]->text())).empty()) return true; // dropped, not written
    // The direction is written into the pipe line as typed.
    if (!winhelp::lettersKept(s_, {{et[rec::Direction], Titles[rec::Direction], {shownDirection_}}},
                              windowTitle().toStdString(), "go on"))
        return false;
    // The direction is no number and is skipped; the loop stops at the first other field that does
    // not read.
    for (int i = 0; i < RecordFields; ++i)
        if (i != rec::Direction && !readings_->read(et[std::size_t(i)], FieldOf[i])) return false;
    // Told here, so that the record stays as typed for the direction to be put right.
    if (const std::string refusal = recordDirectionRefusal(s_, fields()); !refusal.empty()) {
        msgBox(s_, refusal, MsgButtons::OK, MsgIcon::Exclamation, "Pipe record");
        et[rec::Direction]->setFocus();
        return false;
    }
    return true;
}

// The direction is always checked, while any other field is checked only once it reads as a
// number. recordFieldChecked also gets the length box's text. The corrected flag it sets picks
// palette colour 12 for the text instead of black.
void QORF38::et_LostFocus(int index) {
    bool corrected = false;
    QLineEdit* box = et[std::size_t(index)];
    // A text the field cannot take stays as typed, told.
    if (index == rec::Direction || readings_->read(box, FieldOf[index])) {
        const std::string checked =
            recordFieldChecked(s_, index, textFromQt(box->text()), textFromQt(et[rec::Length]->text()), corrected);
        // Written only when the checked text differs, since every setText bumps ListEditCount
        // through textChanged; the direction box is never rewritten.
        if (index != rec::Direction && qtFromCp1252(checked) != box->text()) box->setText(qtFromCp1252(checked));
    }
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, corrected ? winhelp::paletteColour(12) : QColor(Qt::black));
    box->setPalette(p);
}

// Finds which field box the event is for. Events for other objects, and every event not swallowed,
// go on to QDialog::eventFilter.
bool QORF38::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < RecordFields; ++i) {
        if (watched != et[std::size_t(i)]) continue;
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::Enter:
        case QEvent::MouseButtonPress:
            // The help text of field i is at FieldHelpTexts plus i in s_.sd, in field order.
            help(qtFromCp1252(s_.sd[std::size_t(sdv::FieldHelpTexts + i)]));
            break;
        case QEvent::FocusOut:
            // Only a focus loss that leavesTheBox accepts runs the field check.
            if (winhelp::leavesTheBox(event)) et_LostFocus(i);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Backspace is eaten here, so the box never gets it.
            if (key->key() == Qt::Key_Backspace) return true;
            break;
        }
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// If fieldsRead refuses, the form stays as it is with the focus on the refused field. Otherwise
// the record is written, and only if that worked the editor goes to the first pipe. The boxes are
// refilled either way and the focus returns to the start node.
void QORF38::Command1_Click() {
    if (!fieldsRead()) return;
    if (commonFirstStep()) editor_->first();
    pipdisp();
    et[rec::StartNode]->setFocus();
}

void QORF38::Command2_Click() {
    if (!fieldsRead()) return;
    const int before = s_.IntVars[iv::ListPipe];
    const bool adding = s_.IntVars[iv::ListAddMode] == 1;
    if (!commonFirstStep()) {
        pipdisp();
    } else {
        editor_->previous();
        // The boxes are refilled only in add mode or when the step moved ListPipe, so a Previous
        // that cannot go further leaves them as they are.
        if (adding || s_.IntVars[iv::ListPipe] != before) pipdisp();
    }
    et[rec::StartNode]->setFocus();
}

void QORF38::Command3_Click() {
    if (!fieldsRead()) return;
    const int before = s_.IntVars[iv::ListPipe];
    const bool adding = s_.IntVars[iv::ListAddMode] == 1;
    if (!commonFirstStep()) {
        pipdisp();
    } else {
        editor_->next();
        // Same rule as Previous: no refill when next leaves ListPipe unchanged outside add mode.
        if (adding || s_.IntVars[iv::ListPipe] != before) pipdisp();
    }
    et[rec::StartNode]->setFocus();
}

void QORF38::Command4_Click() {
    if (!fieldsRead()) return;
    if (commonFirstStep()) editor_->last();
    pipdisp();
    et[rec::StartNode]->setFocus();
}

void QORF38::Command7_Click() {
    if (!fieldsRead()) return;
    // The record on screen is written before add is called, so pressing Add again after typing a
    // pipe keeps that pipe.
    if (commonFirstStep()) editor_->add();
    pipdisp();
    et[rec::StartNode]->setFocus();
}

void QORF38::Command8_Click() {
    if (!fieldsRead()) return;
    const bool ok = commonFirstStep();
    // The prompt appears even when the write failed, but its reply is used only when the write
    // worked.
    const auto reply = ui(s_).inputBox("Enter the end node number" + s_.NewLine + "of the pipe you wish to edit",
                                     "Search", "");
    et[rec::StartNode]->setFocus();
    if (ok) {
        // An empty reply or Cancel searches for nothing; a reply that is no
        // node number is told.
        int n = 0;
        if (reply) {
            const TypedNumber v = winhelp::boxNumber(qtFromUtf8(*reply), SearchField);
            // Rounded half to even: 12.5 gives 12 and 13.5 gives 14.
            if (v) n = int(roundHalfEven(v.value));
            else
                msgBox(s_, typedNumberMessage(v, *reply, SearchField, s_.NewLine), MsgButtons::OK,
                       MsgIcon::Exclamation, typedNumberTitle(v.fault));
        }
        // After a refused number n is still 0 and search is called with it.
        editor_->search(n);
    }
    pipdisp();
}

void QORF38::Command9_Click() {
    // committed_ is set before close(), because close() brings closeEvent back here and the second
    // entry must return at once. A record that fails fieldsRead leaves committed_ false, so the
    // close is refused.
    if (committed_ || !fieldsRead()) return;
    committed_ = true;
    commonFirstStep();
    // Hidden before the commit, so showPipeRecordForm, which looks only at visible forms, no
    // longer finds this one.
    hide();
    editor_->commit();
    close();
}

void QORF38::closeEvent(QCloseEvent* e) {
    // The close box is Cancel: the shown record and the opening's amendments
    // are committed, so the tables never lag behind the lines.
    Command9_Click();
    // A field holding a text it cannot take keeps the form open.
    if (!committed_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Escape and other rejections go through close(), and therefore through closeEvent and
// Command9_Click, so they commit like Cancel.
void QORF38::reject() { close(); }

// The status text and the two head registers are set first, even when an open form is only brought
// forward.
QORF38* showPipeRecordForm(Session& s, QWidget* owner) {
    app(s).setStatusText(3, "FORM");
    s.IntVars[iv::HeadSelectionOn] = 0;
    s.IntVars[iv::OperatingHeadCount] = 0;
    // The form's stepping lives in the project's registers: a second form
    // would move the first one's pipe under it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<QORF38*>(w); open && open->isVisible() && open->isOf(s)) {
            open->raise();
            open->activateWindow();
            return open;
        }
    auto* w = new QORF38(s, owner);
    // The dialog deletes itself once a close is accepted; a close refused in closeEvent keeps it
    // alive.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace qor
