/*
 * Builds and runs the edit-pipe dialog for the selected pipe. build creates one number box per et
 * field except the end node, plus one PipeComboBox per ec field, and Form_Load fills them from
 * loadEditPipe while loading_ keeps the handlers idle. Focus events pass through eventFilter,
 * which colours the fields and checks them on leaving: number boxes go through checkEditField,
 * with refused_ remembering a refused value, and typable lists go through the shared BoxReadings.
 * cmdApply_Click first re-checks the focused field and every readable box, then gathers texts and
 * list positions for applyPipeEdit. showEditPipe opens the dialog modal or modeless, or raises one
 * already visible.
 */
#include "pipedialogs/ui/frm_edit_pipe.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/session.h"
#include "core/ui/combo_helpers.h"
#include "core/web_settings.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "platform/text.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Yellow marks the field with the focus, red a refused number box, and white with black text a
// field at rest.
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

// Shows a prepared message request as a message box.
void tell(const Session& s, const MessageRequest& m) { msgBox(s, m.text, m.buttons, m.icon, m.title); }

} // namespace

frmEditPipe::frmEditPipe(Session& s, QWidget* parent) : QDialog(parent), s_(s), boxes_(s) {
    setObjectName("frmEditPipe");
    setWindowTitle("Edit Pipe");
    // A title bar with only a close button; the fixed-size hint pairs with the layout's fixed size
    // constraint set in build.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    build();
    Form_Load();
}

void frmEditPipe::build() {
    // The end-node slot of et stays null because this dialog never shows that field, so code that
    // walks et tests for null or only reaches boxes that were made.
    for (int i = 0; i < et::Count; ++i) {
        if (i == et::EndNode) continue;
        auto* e = new QLineEdit(this);
        et[std::size_t(i)] = e;
        e->setObjectName(QString("et_%1").arg(i));
        const TextFieldSpec& f = textFields()[std::size_t(i)];
        // A tooltip is set only when the field table's edit tooltip is non-empty.
        if (*f.editToolTip) e->setToolTip(f.editToolTip);
        e->setFixedWidth(90);
        e->installEventFilter(this);
        winhelp::selectOnEntry(e);
        winhelp::filterNumberEntry(e, [this, i](int key, const QString&) { return et_KeyPress(i, key); });
    }
    for (int i = 0; i < ec::Count; ++i) {
        auto* c = new PipeComboBox(this);
        ec[std::size_t(i)] = c;
        c->setObjectName(QString("ec_%1").arg(i));
        const ListFieldSpec& f = listFields()[std::size_t(i)];
        // A typable list becomes editable and so gets its own line edit; the others only offer
        // their entries.
        if (f.typable) winhelp::makeTypable(c);
        if (*f.editToolTip) c->setToolTip(f.editToolTip);
        c->installEventFilter(this);
        if (c->lineEdit()) c->lineEdit()->installEventFilter(this);
        winhelp::selectOnEntry(c);
        // The lists that take typed text take a number, or a direction: a
        // compass word pasted enters as typed.
        const auto keys = [this, i](int key, const QString&) { return ec_KeyPress(i, key); };
        if (f.typable && i == ec::Direction) winhelp::filterNumberOrWordEntry(c, keys);
        else if (f.typable) winhelp::filterNumberEntry(c, keys);
        // dropDown comes from PipeComboBox just before its list opens, so the size list can be
        // refilled first. User choices reach ec_Click only while loading_ is clear.
        connect(c, &PipeComboBox::dropDown, this, [this, i] { ec_DropDown(i); });
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, i] {
            if (!loading_) ec_Click(i);
        });
    }
    ec[ec::Size]->setMinimumWidth(80);
    ec[ec::Direction]->setMinimumWidth(200);
    ec[ec::Slope]->setMinimumWidth(80);
    ec[ec::PipeType]->setMinimumWidth(220);
    ec[ec::ValveType]->setMinimumWidth(260);
    ec[ec::HeadCode]->setMinimumWidth(260);
    ec[ec::HeadArea]->setMinimumWidth(90);

    auto button = [this](const QString& name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        if (!tip.isEmpty()) b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    cmdApply = button("cmdApply", "Apply", "Apply Changes");
    cmdCancel = button("cmdCancel", "Cancel", "Cancel");
    winhelp::closesWithoutReading(cmdCancel);
    cmdHelp = button("cmdHelp", "Help", "Online help for Edit PIPE command");
    cmdRemoveSlope = button("cmdRemoveSlope", "X", "Remove slope");
    cmdRemoveHead = button("cmdRemoveHead", "X", "Remove head");
    cmdZeroAFAB = button("cmdZeroAFAB", "X", "Zero +AF, +AB & +A fields");
    cmdPipeSizeUp = button("cmdPipeSizeUp", "\xE2\x96\xB2", "Nudge pipe size up");
    cmdPipeSizeDown = button("cmdPipeSizeDown", "\xE2\x96\xBC", "Nudge pipe size down");
    for (QPushButton* b : {cmdRemoveSlope, cmdRemoveHead, cmdZeroAFAB, cmdPipeSizeUp, cmdPipeSizeDown})
        b->setFixedWidth(30);
    lblWarring = new QLabel(this);
    lblWarring->setObjectName("lblWarring");
    lblWarring->setStyleSheet("color: rgb(128,0,0);");
    lblWarring->setWordWrap(true);

    connect(cmdApply, &QPushButton::clicked, this, &frmEditPipe::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditPipe::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmEditPipe::cmdHelp_Click);
    connect(cmdRemoveSlope, &QPushButton::clicked, this, &frmEditPipe::cmdRemoveSlope_Click);
    connect(cmdRemoveHead, &QPushButton::clicked, this, &frmEditPipe::cmdRemoveHead_Click);
    connect(cmdZeroAFAB, &QPushButton::clicked, this, &frmEditPipe::cmdZeroAFAB_Click);
    connect(cmdPipeSizeUp, &QPushButton::clicked, this, &frmEditPipe::cmdPipeSizeUp_Click);
    connect(cmdPipeSizeDown, &QPushButton::clicked, this, &frmEditPipe::cmdPipeSizeDown_Click);

    // Each row puts the caption in one grid column and the field with its buttons, left-packed by
    // a stretch, in the next. The optional items use columns 0 and 2 to form two side-by-side
    // sets.
    auto row = [this](QGridLayout* g, int r, int col, const char* caption, std::vector<QWidget*> widgets) {
        g->addWidget(new QLabel(caption, this), r, col);
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets) line->addWidget(w);
        line->addStretch();
        g->addLayout(line, r, col + 1);
    };
    // Captions are looked up in the same field tables by index, so each caption matches the field
    // its row places.
    auto tcap = [](int i) { return textFields()[std::size_t(i)].editCaption; };
    auto lcap = [](int i) { return listFields()[std::size_t(i)].editCaption; };

    auto* details = new QGroupBox("Pipe details", this);
    auto* gd = new QGridLayout(details);
    row(gd, 0, 0, lcap(ec::Size), {ec[ec::Size], cmdPipeSizeUp, cmdPipeSizeDown});
    row(gd, 1, 0, tcap(et::Length), {et[et::Length]});
    row(gd, 2, 0, lcap(ec::Direction), {ec[ec::Direction]});
    row(gd, 3, 0, lcap(ec::Slope), {ec[ec::Slope], cmdRemoveSlope});
    row(gd, 4, 0, lcap(ec::PipeType), {ec[ec::PipeType]});
    row(gd, 5, 0, lcap(ec::ValveType), {ec[ec::ValveType]});
    row(gd, 6, 0, lcap(ec::HeadCode), {ec[ec::HeadCode], cmdRemoveHead});
    row(gd, 7, 0, lcap(ec::HeadArea), {ec[ec::HeadArea]});
    row(gd, 8, 0, tcap(et::HeadDensity), {et[et::HeadDensity]});

    auto* optional = new QGroupBox("Optional items", this);
    auto* go = new QGridLayout(optional);
    row(go, 0, 0, tcap(et::AddedLength), {et[et::AddedLength]});
    row(go, 1, 0, tcap(et::ExtraDrop), {et[et::ExtraDrop]});
    row(go, 2, 0, tcap(et::AddedElbows), {et[et::AddedElbows]});
    row(go, 3, 0, tcap(et::AddedTees), {et[et::AddedTees]});
    row(go, 4, 0, tcap(et::VjCouplings), {et[et::VjCouplings]});
    row(go, 0, 2, tcap(et::HydrantFlow), {et[et::HydrantFlow]});
    row(go, 1, 2, tcap(et::OrificeK), {et[et::OrificeK]});
    row(go, 2, 2, tcap(et::DeviceFlow), {et[et::DeviceFlow], cmdZeroAFAB});
    row(go, 3, 2, tcap(et::DevicePressure), {et[et::DevicePressure]});
    row(go, 4, 2, tcap(et::DeviceArea), {et[et::DeviceArea]});

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdHelp);
    bottom->addWidget(lblWarring, 1);
    bottom->addWidget(cmdApply);
    bottom->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(details);
    main->addWidget(optional);
    main->addLayout(bottom);
    // SetFixedSize makes the dialog take exactly the layout's size, so it cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void frmEditPipe::Form_Load() {
    // loading_ is set for the whole fill, so list choices and focus-out checks stay idle while
    // texts and entries change.
    loading_ = true;
    trapStep(s_, "frmEditPipe", "Form_Load", 1, [&] {
        winhelp::centre(this);
        // The form is loaded for the pipe in SelectedPipe, and pipe_ keeps that pipe to hand to
        // applyPipeEdit.
        const EditPipeForm f = loadEditPipe(s_, s_.IntVars[iv::SelectedPipe]);
        pipe_ = f.pipe;
        setWindowTitle(qtFromUtf8(f.caption));
        app(s_).setStatusText(1, f.statusText);
        auto fill = [](QComboBox* c, const std::vector<std::string>& items) {
            c->clear();
            for (const auto& t : items) c->addItem(qtFromUtf8(t));
        };
        // Names of types, valves and head codes are stored text.
        auto fillStored = [](QComboBox* c, const std::vector<std::string>& items) {
            c->clear();
            for (const auto& t : items) c->addItem(qtFromCp1252(t));
        };
        // Only boxes that exist get their text, which skips the null end-node slot.
        for (int i = 0; i < et::Count; ++i)
            if (et[std::size_t(i)]) et[std::size_t(i)]->setText(qtFromUtf8(f.et[std::size_t(i)]));
        fillStored(ec[ec::PipeType], f.types);
        // The lists of stored names are set by index from loadEditPipe, while size, direction,
        // slope and area are set as edit text.
        ec[ec::PipeType]->setCurrentIndex(f.typeIndex);
        fill(ec[ec::Size], f.sizes);
        ec[ec::Size]->setEditText(qtFromUtf8(f.sizeText));
        // The direction entries are copied into a vector so the same fill helper can load them.
        std::vector<std::string> dirs(editDirectionEntries().begin(), editDirectionEntries().end());
        fill(ec[ec::Direction], dirs);
        ec[ec::Direction]->setEditText(qtFromUtf8(f.directionText));
        fill(ec[ec::Slope], f.slopes);
        ec[ec::Slope]->setEditText(qtFromUtf8(f.slopeText));
        fillStored(ec[ec::ValveType], f.valves);
        ec[ec::ValveType]->setCurrentIndex(f.valveIndex);
        fillStored(ec[ec::HeadCode], f.headCodes);
        ec[ec::HeadCode]->setCurrentIndex(f.headIndex);
        fill(ec[ec::HeadArea], f.areas);
        ec[ec::HeadArea]->setEditText(qtFromUtf8(f.areaText));
        // The optional items are refreshed last, once the head code, direction and number boxes
        // they read hold the pipe's values.
        RefreshOptionalItems();
    });
    loading_ = false;
}

void frmEditPipe::setColours(QWidget* w, const QColor& back, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

bool frmEditPipe::eventFilter(QObject* watched, QEvent* event) {
    // Another window taking the focus (the drawing, while the dialog is
    // modeless; a message box) or Cancel is no move to another field.
    auto validatingFocusOut = [this](QEvent* e) { return winhelp::leavesTheBox(e) && !boxes_.telling(); };
    // For a number box, FocusIn colours it unless refused_ marks it, and a real leave outside
    // loading validates it. A refused value sends the focus back once the focus change has
    // finished; otherwise the box returns to white.
    for (int i = 0; i < et::Count; ++i) {
        QLineEdit* e = et[std::size_t(i)];
        if (e == nullptr || watched != e) continue;
        // A refused field that gets the focus back never lost it: it stays red.
        if (event->type() == QEvent::FocusIn && !refused_[std::size_t(i)]) et_GotFocus(i);
        if (validatingFocusOut(event) && !loading_) {
            bool cancel = false;
            et_Validate(i, cancel);
            if (cancel) QTimer::singleShot(0, e, [e] { e->setFocus(); });
            else et_LostFocus(i);
        }
        // Returns false so the box still handles the event itself.
        return false;
    }
    for (int i = 0; i < ec::Count; ++i) {
        PipeComboBox* c = ec[std::size_t(i)];
        // An event counts for a list when it targets the combo box or its line edit, but only the
        // combo box's own focus events run the handlers.
        if (watched != c && (c->lineEdit() == nullptr || watched != c->lineEdit())) continue;
        if (watched == c && event->type() == QEvent::FocusIn) ec_GotFocus(i);
        if (watched == c && validatingFocusOut(event) && !loading_) ec_LostFocus(i);
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditPipe::keyPressEvent(QKeyEvent* event) {
    // Esc is Cancel; the close box only closes. No default button: Enter
    // applies nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    // Return and Enter are swallowed here, so they never reach QDialog's default-button handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// ---- Number fields.

int frmEditPipe::et_KeyPress(int index, int keyAscii) { return filterFieldKey(index, keyAscii); }

void frmEditPipe::et_GotFocus(int index) { setColours(et[std::size_t(index)], Yellow, Black); }

void frmEditPipe::et_Validate(int index, bool& cancel) {
    QLineEdit* e = et[std::size_t(index)];
    // A text that is no number, or a number beyond what the field keeps, is
    // told; the field keeps it, red, with the focus.
    const std::optional<double> typed = boxes_.read(e, textNumberField(index));
    if (!typed) {
        refused_[std::size_t(index)] = true;
        setColours(e, Red, Black);
        cancel = true;
        return;
    }
    FieldContext c;
    // checkEditField judges a value against other fields, so the current length, device flow,
    // whether a head is chosen and whether the direction reads as vertical are gathered first.
    c.length = fieldValue(utf8FromQt(et[et::Length]->text()));
    c.deviceFlow = fieldValue(utf8FromQt(et[et::DeviceFlow]->text()));
    c.head = headChosen(utf8FromQt(ec[ec::HeadCode]->currentText()));
    const bool vertical = isVerticalText(utf8FromQt(ec[ec::Direction]->currentText()));
    const EditCheck r = checkEditField(index, *typed, c, vertical);
    // A warning is told without refusing. refused_ then records this outcome, so a box accepted
    // now loses any earlier refused mark.
    if (r.warning) tell(s_, *r.warning);
    refused_[std::size_t(index)] = r.refused();
    if (r.refused()) {
        setColours(e, Red, Black);
        for (const MessageRequest& m : r.messages) tell(s_, m);
        cancel = true;
    }
    // Changing the added length can change which optional items are open and what the warning
    // says, so they are refreshed.
    if (index == et::AddedLength) RefreshOptionalItems();
    // Refused or not, the text turns black and the box shows r.value written by fieldText to the
    // field's number of decimals.
    QPalette p = e->palette();
    p.setColor(QPalette::Text, Black);
    e->setPalette(p);
    e->setText(qtFromUtf8(fieldText(r.value, textFields()[std::size_t(index)].decimals)));
}

void frmEditPipe::et_LostFocus(int index) { setColours(et[std::size_t(index)], White, Black); }

// ---- List fields.

int frmEditPipe::ec_KeyPress(int, int keyAscii) { return filterListKey(keyAscii); }

void frmEditPipe::ec_GotFocus(int index) { setColours(ec[std::size_t(index)], Yellow, Black); }

// True when editNoHead judges the head-code list's current text to mean no head.
bool frmEditPipe::noHead() const { return editNoHead(textFromQt(ec[ec::HeadCode]->currentText())); }

void frmEditPipe::ec_Click(int index) {
    // A chosen pipe type may yield a size, which replaces the size text; with no size returned,
    // the size text stays as it was.
    if (index == ec::PipeType) {
        if (const auto n = choosePipeType(s_, textFromQt(ec[ec::PipeType]->currentText())))
            ec[ec::Size]->setEditText(qtFromUtf8(plainInt(*n)));
    } else if (index == ec::HeadCode) {
        // Choosing no head empties the head area and the density.
        if (noHead()) {
            ec[ec::HeadArea]->setEditText("");
            et[et::HeadDensity]->clear();
        }
        // The area and density open (or close) with the choice, while the
        // focus is still in the list: a click into the area then lands in
        // a box that takes what is typed.
        RefreshOptionalItems();
    } else if (index == ec::HeadArea) {
        if (noHead()) {
            ec[ec::HeadArea]->setEditText("");
            et[et::HeadDensity]->clear();
            return;
        }
        // The area is clamped to 0 to 50 and shown with 3 decimals: a typed 62 is shown as 50, and
        // -1 as 0.
        const double a = std::clamp(fieldValue(utf8FromQt(ec[ec::HeadArea]->currentText())), 0.0, 50.0);
        ec[ec::HeadArea]->setEditText(qtFromUtf8(fieldText(a, 3)));
        setColours(ec[ec::HeadArea], White, Black);
    }
}

// Only the size list is refilled as it opens, from the sizes for DialogPipeType, and its text is
// reset to DialogPipeSize. loading_ is saved and restored rather than cleared, so a drop-down
// during Form_Load leaves it set.
void frmEditPipe::ec_DropDown(int index) {
    if (index != ec::Size) return;
    PipeComboBox* c = ec[ec::Size];
    const bool was = loading_;
    loading_ = true;
    c->clear();
    for (const std::string& size : editSizeList(s_, s_.IntVars[iv::DialogPipeType])) c->addItem(qtFromUtf8(size));
    c->setEditText(qtFromUtf8(plainInt(s_.IntVars[iv::DialogPipeSize])));
    loading_ = was;
}

void frmEditPipe::ec_LostFocus(int index) { leaveList(index); }

// Every list loses its focus colour and refreshes the optional items, but only typable lists are
// read as numbers. The head area's reading is also stored in DialogHeadArea and rewritten with 3
// decimals.
bool frmEditPipe::leaveList(int index) {
    PipeComboBox* c = ec[std::size_t(index)];
    setColours(c, White, Black);
    RefreshOptionalItems();
    if (!listFields()[std::size_t(index)].typable) return true;
    // What Apply will read is read now: a text it cannot take is told in
    // its list, which keeps it and the focus.
    const std::optional<double> typed = boxes_.read(c, listNumberField(index));
    if (!typed) return false;
    if (index == ec::HeadArea) {
        s_.FloatVars[fv::DialogHeadArea] = *typed;
        c->setEditText(qtFromUtf8(fieldText(*typed, 3)));
    }
    return true;
}

// ---- Buttons.

void frmEditPipe::RefreshOptionalItems() { refreshOptionalItems(et, ec, lblWarring); }

// Runs the leave checks for the focused field as a move to another field would. It then fails,
// focusing the box concerned, while any number box stays marked refused, or while any number box
// or typable list cannot be read whole.
bool frmEditPipe::leaveFocusedField() {
    QWidget* f = focusWidget();
    for (int i = 0; i < et::Count; ++i) {
        if (et[std::size_t(i)] == nullptr || f != et[std::size_t(i)]) continue;
        bool cancel = false;
        et_Validate(i, cancel);
        // A refused value in the focused box is not sent back here: refused_ now holds it, and the
        // loop below returns the focus to it.
        if (!cancel) et_LostFocus(i);
    }
    for (int i = 0; i < ec::Count; ++i)
        if (f == ec[std::size_t(i)] || (f && f == ec[std::size_t(i)]->lineEdit()))
            if (!leaveList(i)) return false;
    // A value refused when the focus left its field stands until it is mended.
    for (int i = 0; i < et::Count; ++i) {
        if (!refused_[std::size_t(i)]) continue;
        et[std::size_t(i)]->setFocus();
        return false;
    }
    // Every box Apply reads holds a number it reads whole; one that does
    // not (it never lost the focus to another field) is told there.
    for (int i = 0; i < et::Count; ++i)
        if (et[std::size_t(i)] && !boxes_.read(et[std::size_t(i)], textNumberField(i))) return false;
    for (int i = 0; i < ec::Count; ++i)
        if (listFields()[std::size_t(i)].typable && !boxes_.read(ec[std::size_t(i)], listNumberField(i))) return false;
    return true;
}

void frmEditPipe::unload() {
    // Modal or not, the dialog closes; a modeless one is deleted once closed.
    done(QDialog::Accepted);
}

// Nothing is gathered until every field passes. Lists of stored names go to applyPipeEdit by
// position, and the typed lists by their text.
void frmEditPipe::cmdApply_Click() {
    if (!leaveFocusedField()) return;
    EditPipeValues v;
    for (int i = 0; i < et::Count; ++i)
        if (et[std::size_t(i)]) v.et[std::size_t(i)] = utf8FromQt(et[std::size_t(i)]->text());
    v.size = utf8FromQt(ec[ec::Size]->currentText());
    v.direction = utf8FromQt(ec[ec::Direction]->currentText());
    v.slope = utf8FromQt(ec[ec::Slope]->currentText());
    v.area = utf8FromQt(ec[ec::HeadArea]->currentText());
    v.typePos = ec[ec::PipeType]->currentIndex();
    v.valvePos = ec[ec::ValveType]->currentIndex();
    v.headPos = ec[ec::HeadCode]->currentIndex();
    // applyPipeEdit gets unload to close the dialog on success, and last_ keeps its outcome.
    last_ = applyPipeEdit(s_, pipe_, v, [this] { unload(); });
    // A row that holds another pipe now: told, and nothing to edit any more.
    if (last_ == EditPipeOutcome::PipeChanged) unload();
}

// The status line goes back to the view title and prompt, the dialog closes as rejected, and then
// the application returns to view mode.
void frmEditPipe::cmdCancel_Click() {
    app(s_).setStatusText(1, s_.sd[sdv::ViewTitle] + " - " + s_.sd[sdv::StatusPrompt]);
    done(QDialog::Rejected);
    app(s_).setViewMode();
}

void frmEditPipe::cmdHelp_Click() {
    trapStep(s_, "frmEditPipe", "cmdHelp_Click", 1, [&] { openManual(s_, 290); });
}

void frmEditPipe::cmdRemoveHead_Click() {
    trapStep(s_, "frmEditPipe", "cmdRemoveHead_Click", 1, [&] {
        // Selecting the first head-code entry runs ec_Click as a user choice would, so the area,
        // density and optional items follow that entry.
        ec[ec::HeadCode]->setCurrentIndex(0);
        ec_Click(ec::HeadCode);
    });
}

void frmEditPipe::cmdRemoveSlope_Click() {
    trapStep(s_, "frmEditPipe", "cmdRemoveSlope_Click", 1, [&] { ec[ec::Slope]->setEditText("0.00"); });
}

void frmEditPipe::cmdZeroAFAB_Click() {
    // Clears the output-device flow, pressure and area boxes together.
    for (int k : {et::DeviceFlow, et::DevicePressure, et::DeviceArea}) et[std::size_t(k)]->clear();
}

// Steps the size list one entry up from the position of the current text; at the last entry
// nothing changes.
void frmEditPipe::cmdPipeSizeUp_Click() {
    QComboBox* c = ec[ec::Size];
    const int i = ComboIndexOf(c, utf8FromQt(c->currentText()));
    if (i < c->count() - 1) c->setCurrentIndex(i + 1);
}

// Steps the size list one entry down; at the first entry nothing changes.
void frmEditPipe::cmdPipeSizeDown_Click() {
    QComboBox* c = ec[ec::Size];
    const int i = ComboIndexOf(c, utf8FromQt(c->currentText()));
    if (i >= 1) c->setCurrentIndex(i - 1);
}

// Looks through the window's children for a visible edit dialog. A hidden one does not count, and
// null means none is shown.
frmEditPipe* loadedEditPipe(QWidget* window) {
    if (window == nullptr) return nullptr;
    for (frmEditPipe* f : window->findChildren<frmEditPipe*>())
        if (f->isVisible()) return f;
    return nullptr;
}

// An edit dialog already shown is raised and activated instead of opening a second. A new one is
// parented to the window and deleted once finished, whether modal or not; the modeless one is left
// showing as this returns.
void showEditPipe(Session& s, QWidget* window, bool modal) {
    if (frmEditPipe* open = loadedEditPipe(window)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* f = new frmEditPipe(s, window);
    QObject::connect(f, &QDialog::finished, f, &QObject::deleteLater);
    if (modal) {
        f->setModal(true);
        runModal(s, *f);
    } else {
        f->setModal(false);
        f->show();
    }
}

} // namespace qor
