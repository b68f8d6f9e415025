/*
 * A Qt dialog for adding one pipe. It builds five tabbed pages of number boxes (et) and lists
 * (ec), fills them from loadAddPipe, checks each field as the focus leaves it, and on Add gathers
 * every field into commitAddPipe. The loading_ flag stops list clicks and tab changes from running
 * their handlers while the code fills boxes itself; select() then replays a choice as if it had
 * been clicked. eventFilter sends focus-in and leave events to the GotFocus, Validate and
 * LostFocus handlers, which colour, clamp and rewrite each box. leaveFocusedField runs the same
 * steps for the box that still holds the focus before a commit.
 */
#include "pipedialogs/ui/frm_add_pipe.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/box_number.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "core/ui/combo_helpers.h"
#include "core/web_settings.h"
#include "core/error_log.h"
#include "pipedialogs/pipe_proposals.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Box colours: white background throughout, dark blue text while a box has the focus, black once
// it is left, and light red when the leave check changed or limited the value.
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor DarkBlue(0, 0, 128);
const QColor LightRed(255, 0, 0);

// Shows the message and discards the reply, for messages that only inform.
void tell(const Session& s, const MessageRequest& m) { msgBox(s, m.text, m.buttons, m.icon, m.title); }

} // namespace

void PipeComboBox::showPopup() {
    // The signal goes out before the popup opens, so ec_DropDown can refill the Size list before
    // it is shown.
    emit dropDown();
    QComboBox::showPopup();
}

void refreshOptionalItems(const std::array<QLineEdit*, et::Count>& et, const std::array<PipeComboBox*, ec::Count>& ec,
                          QLabel* lblWarring) {
    // Reads the head code, flows, area and added length from the boxes, and lets
    // checkOptionalItems decide which boxes to zero, which to enable and what warning to show.
    OptionalInputs in;
    in.headCode = textFromQt(ec[ec::HeadCode]->currentText());
    in.hydrantFlow = fieldValue(utf8FromQt(et[et::HydrantFlow]->text()));
    in.deviceFlow = fieldValue(utf8FromQt(et[et::DeviceFlow]->text()));
    in.devicePressure = fieldValue(utf8FromQt(et[et::DevicePressure]->text()));
    in.deviceArea = fieldValue(utf8FromQt(et[et::DeviceArea]->text()));
    in.direction = utf8FromQt(ec[ec::Direction]->currentText());
    in.addedLength = fieldValue(utf8FromQt(et[et::AddedLength]->text()));
    const OptionalItems o = checkOptionalItems(in);
    // Zeroes the boxes before disabling them, so a disabled box shows 0 rather than a stale value.
    if (o.zeroDevice)
        for (int k : {et::DeviceFlow, et::DevicePressure, et::DeviceArea}) et[std::size_t(k)]->setText("0");
    if (o.zeroHydrant) et[et::HydrantFlow]->setText("0");
    et[et::HydrantFlow]->setEnabled(o.hydrantEnabled);
    for (int k : {et::DeviceFlow, et::DevicePressure, et::DeviceArea}) et[std::size_t(k)]->setEnabled(o.deviceEnabled);
    ec[ec::HeadArea]->setEnabled(o.headEnabled);
    et[et::HeadDensity]->setEnabled(o.headEnabled);
    // This step only ever enables the added-length box; nothing here disables it again.
    if (o.addedLengthEnabled) et[et::AddedLength]->setEnabled(true);
    lblWarring->setText(qtFromUtf8(o.warning));
}

// build() must run before Form_Load(), because Form_Load fills the widgets that build() creates.
frmAddPipe::frmAddPipe(Session& s, QWidget* parent) : QDialog(parent), s_(s), boxes_(s) {
    setObjectName("frmAddPipe");
    setModal(true);
    build();
    Form_Load();
}

frmAddPipe::~frmAddPipe() {
    // Runs on every close, whether Add, Cancel or Esc. It keeps the typed length, and whether the
    // lock caption reads "LL - ON", for the next dialog.
    s_.LastPipeLength = fieldValue(utf8FromQt(et[et::Length]->text()));
    s_.LengthLocked = cmdLockLength->text() == "LL - ON";
}

void frmAddPipe::build() {
    auto named = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    for (int i = 0; i < et::Count; ++i) {
        // Creates one line edit per text-field index, taking its spec from textFields() at the
        // same index. Every other table indexed by et relies on this order.
        et[std::size_t(i)] = new QLineEdit(this);
        named(et[std::size_t(i)], QString("et_%1").arg(i));
        const TextFieldSpec& f = textFields()[std::size_t(i)];
        // A tool tip is set only when the spec's text is non-empty.
        if (*f.toolTip) et[std::size_t(i)]->setToolTip(f.toolTip);
        et[std::size_t(i)]->setFixedWidth(90);
        // The event filter routes this box's focus and leave events to eventFilter.
        et[std::size_t(i)]->installEventFilter(this);
        winhelp::selectOnEntry(et[std::size_t(i)]);
        // Each key is passed with the box's index to et_KeyPress, which may change or drop it.
        winhelp::filterNumberEntry(et[std::size_t(i)], [this, i](int key, const QString&) { return et_KeyPress(i, key); });
    }
    for (int i = 0; i < ec::Count; ++i) {
        auto* c = new PipeComboBox(this);
        ec[std::size_t(i)] = c;
        named(c, QString("ec_%1").arg(i));
        const ListFieldSpec& f = listFields()[std::size_t(i)];
        // Only lists marked typable become editable and get a line edit.
        if (f.typable) winhelp::makeTypable(c);
        if (*f.toolTip) c->setToolTip(f.toolTip);
        c->installEventFilter(this);
        // For an editable list, keys and focus arrive at its inner line edit, so the filter is
        // installed there as well.
        if (c->lineEdit()) c->lineEdit()->installEventFilter(this);
        // Also the slope and the area, which leaving the direction and the
        // head code fill as the focus goes on to them.
        winhelp::selectOnEntry(c);
        // The lists that take typed text take a number, or a direction: a
        // compass word pasted enters as typed.
        const auto keys = [this, i](int key, const QString&) { return ec_KeyPress(i, key); };
        if (f.typable && i == ec::Direction) winhelp::filterNumberOrWordEntry(c, keys);
        else if (f.typable) winhelp::filterNumberEntry(c, keys);
        // Opening a list triggers ec_DropDown for that index; only Size acts on it.
        connect(c, &PipeComboBox::dropDown, this, [this, i] { ec_DropDown(i); });
        // A change of selection runs ec_Click, except while loading_ is set during fills made by
        // the code itself.
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i] {
            if (!loading_) ec_Click(i);
        });
    }
    ec[ec::Size]->setMinimumWidth(70);
    ec[ec::Direction]->setMinimumWidth(190);
    ec[ec::Slope]->setMinimumWidth(70);
    ec[ec::PipeType]->setMinimumWidth(220);
    ec[ec::ValveType]->setMinimumWidth(240);
    ec[ec::HeadCode]->setMinimumWidth(260);
    ec[ec::HeadArea]->setMinimumWidth(90);

    auto button = [this](const QString& name, const QString& caption, const QString& tip = QString()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        if (!tip.isEmpty()) b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    auto label = [this](const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    auto caption = [this](const QString& text) { return new QLabel(text, this); };

    cmdAddPipe = button("cmdAddPipe", "Add", "Add new pipe to the model");
    cmdCancel = button("cmdCancel", "Cancel", "Cancel");
    winhelp::closesWithoutReading(cmdCancel);
    cmdHelp = button("cmdHelp", "Help", "Online help for Add Pipe command");
    cmdAutoNumber = button("cmdAutoNumber", "Auto", "Get the next node number");
    cmdLockLength = button("cmdLockLength", "LL", "Lock Pipe Length");
    cmdRemoveHead = button("cmdRemoveHead", "RH", "Remove head");
    cmdRemoveHeadCode = button("cmdRemoveHeadCode", "X");
    cmdRemoveSlope = button("cmdRemoveSlope", "X", "Remove Slope");
    cmdPipeSizeDown = button("cmdPipeSizeDown", "\xE2\x96\xBC", "Nudge pipe size down");
    for (QPushButton* b : {cmdAutoNumber, cmdLockLength, cmdRemoveHead, cmdRemoveHeadCode, cmdRemoveSlope,
                           cmdPipeSizeDown})
        b->setMaximumWidth(60);
    // Button i passes i to SetAddPipeCombos, which selects entry i of the direction list. The
    // caption order must therefore follow the order of that list.
    const char* quick[10] = {"N", "NE", "E", "SE ", "S", "SW", "W", "NW", "U", "D"};
    for (int i = 0; i < 10; ++i) {
        cmdQuickDirection[std::size_t(i)] = button(QString("cmdQuickDirection_%1").arg(i), quick[i]);
        cmdQuickDirection[std::size_t(i)]->setFixedWidth(36);
        connect(cmdQuickDirection[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdQuickDirection_Click(i); });
    }
    Label22 = label("Label22", "");
    lblWarring = label("lblWarring", "");
    lblWarring->setStyleSheet("color: rgb(128,0,0);");
    lblWarring->setWordWrap(true);
    lblLoopNote = label("lblLoopNote", "Use TAB key for loop?");
    lblOptional = label("lblOptional", "Optional ");
    lblHoseStream = label("lblHoseStream", "hose stream allowance");

    connect(cmdAddPipe, &QPushButton::clicked, this, &frmAddPipe::cmdAddPipe_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddPipe::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAddPipe::cmdHelp_Click);
    connect(cmdAutoNumber, &QPushButton::clicked, this, &frmAddPipe::cmdAutoNumber_Click);
    connect(cmdLockLength, &QPushButton::clicked, this, &frmAddPipe::cmdLockLength_Click);
    connect(cmdRemoveHead, &QPushButton::clicked, this, &frmAddPipe::cmdRemoveHead_Click);
    connect(cmdRemoveHeadCode, &QPushButton::clicked, this, &frmAddPipe::cmdRemoveHeadCode_Click);
    connect(cmdRemoveSlope, &QPushButton::clicked, this, &frmAddPipe::cmdRemoveSlope_Click);
    connect(cmdPipeSizeDown, &QPushButton::clicked, this, &frmAddPipe::cmdPipeSizeDown_Click);

    // A frame of captioned fields, one row each.
    auto frame = [this](const QString& title, const std::vector<std::pair<QString, std::vector<QWidget*>>>& rows) {
        auto* g = new QGroupBox(title, this);
        auto* grid = new QGridLayout(g);
        int r = 0;
        for (const auto& [text, widgets] : rows) {
            if (!text.isEmpty()) grid->addWidget(new QLabel(text, g), r, 0);
            auto* line = new QHBoxLayout;
            for (QWidget* w : widgets) line->addWidget(w);
            line->addStretch();
            grid->addLayout(line, r, 1);
            ++r;
        }
        return g;
    };
    // cap reads a text field's caption and lcap a list field's caption, each by field index.
    auto cap = [](int i) { return QString(textFields()[std::size_t(i)].caption); };
    auto lcap = [](int i) { return QString(listFields()[std::size_t(i)].caption); };

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    SSTab1->installEventFilter(this);
    // Page 0: size, type, length, direction and slope.
    auto* p0 = new QWidget;
    auto* g0 = new QGridLayout(p0);
    g0->addWidget(frame("Size and pipe type", {{lcap(ec::Size), {ec[ec::Size], cmdPipeSizeDown}},
                                               {lcap(ec::PipeType), {ec[ec::PipeType]}}}),
                  0, 0);
    g0->addWidget(frame("Length", {{cap(et::Length), {et[et::Length], cmdLockLength}}}), 0, 1);
    g0->addWidget(frame("Direction from North and slope",
                        {{lcap(ec::Direction), {ec[ec::Direction]}}, {lcap(ec::Slope), {ec[ec::Slope], cmdRemoveSlope}}}),
                  1, 0);
    auto* dirBox = new QGroupBox("Direction", p0);
    auto* dirGrid = new QGridLayout(dirBox);
    // Lays the buttons out five to a row: i / 5 gives the row and i % 5 the column. For example, i
    // = 7 (NW) goes to row 1, column 2.
    for (int i = 0; i < 10; ++i) dirGrid->addWidget(cmdQuickDirection[std::size_t(i)], i / 5, i % 5);
    g0->addWidget(dirBox, 1, 1);
    g0->setRowStretch(2, 1);
    SSTab1->addTab(p0, "&Pipe data");
    // Page 1: head, hydrant and output device.
    auto* p1 = new QWidget;
    auto* g1 = new QVBoxLayout(p1);
    g1->addWidget(frame("Operating head or nozzle at end node",
                        {{lcap(ec::HeadCode), {ec[ec::HeadCode], cmdRemoveHeadCode}},
                         {lcap(ec::HeadArea), {ec[ec::HeadArea]}},
                         {cap(et::HeadDensity), {et[et::HeadDensity], cmdRemoveHead}}}));
    g1->addWidget(frame("Hydrant / Hose stream or alternative output device",
                        {{cap(et::HydrantFlow), {et[et::HydrantFlow], lblHoseStream}},
                         {cap(et::DeviceFlow), {et[et::DeviceFlow], lblOptional}},
                         {cap(et::DevicePressure), {et[et::DevicePressure]}},
                         {cap(et::DeviceArea), {et[et::DeviceArea]}}}));
    g1->addStretch();
    SSTab1->addTab(p1, "&Head at end node");
    // Page 2: valve, fittings and special items.
    auto* p2 = new QWidget;
    auto* g2 = new QGridLayout(p2);
    g2->addWidget(frame("Fittings in this pipe section",
                        {{lcap(ec::ValveType), {ec[ec::ValveType]}},
                         {cap(et::AddedElbows), {et[et::AddedElbows]}},
                         {cap(et::AddedTees), {et[et::AddedTees]}},
                         {cap(et::VjCouplings), {et[et::VjCouplings]}}}),
                  0, 0, 1, 2);
    g2->addWidget(frame("Special items", {{cap(et::AddedLength), {et[et::AddedLength]}},
                                          {cap(et::ExtraDrop), {et[et::ExtraDrop]}},
                                          {cap(et::OrificeK), {et[et::OrificeK]}}}),
                  1, 0);
    auto* notes = new QVBoxLayout;
    notes->addWidget(lblWarring);
    notes->addWidget(lblLoopNote);
    notes->addStretch();
    g2->addLayout(notes, 1, 1);
    SSTab1->addTab(p2, "&Optional items");
    // Page 3: the upstream pipe; page 4: the pipes to copy from.
    Text1 = new QPlainTextEdit;
    Text1->setObjectName("Text1");
    // A read-only display of the upstream pipe. The fixed-width font keeps the columns of the pipe
    // line aligned.
    Text1->setReadOnly(true);
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SSTab1->addTab(Text1, "&Upstream pipe");
    auto* p4 = new QWidget;
    auto* g4 = new QVBoxLayout(p4);
    List1 = new QListWidget;
    List1->setObjectName("List1");
    // The fixed-width font keeps the pipe lines' columns aligned, so they can be compared by eye.
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    g4->addWidget(new QLabel("Double click on selected pipe to copy its details to the current pipe."));
    g4->addWidget(List1);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    SSTab1->addTab(p4, "&Copy another");
    // Records the page being left in currentTab_ before the handler runs, so SSTab1_Click can tell
    // a real change from a repeat.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int now) {
        const int previous = currentTab_;
        currentTab_ = now;
        if (!loading_) SSTab1_Click(previous);
    });

    auto* top = new QHBoxLayout;
    top->addWidget(caption(cap(et::EndNode)));
    top->addWidget(et[et::EndNode]);
    top->addWidget(cmdAutoNumber);
    top->addWidget(Label22, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAddPipe);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(SSTab1, 1);
    main->addLayout(buttons);
    resize(640, 400);
}

void frmAddPipe::Form_Load() {
    // Set while the boxes are filled, so the index changes caused by clear() and addItem() do not
    // run ec_Click.
    loading_ = true;
    winhelp::centre(this);
    const AddPipeForm f = loadAddPipe(s_);
    setWindowTitle(qtFromUtf8(f.caption));
    // List and upstream texts arrive in cp1252; field texts arrive in UTF-8.
    Text1->setPlainText(qtFromCp1252(f.upstreamText));
    for (int i = 0; i < et::Count; ++i) et[std::size_t(i)]->setText(qtFromUtf8(f.et[std::size_t(i)]));
    auto fill = [](QComboBox* c, const std::vector<std::string>& items) {
        c->clear();
        for (const auto& t : items) c->addItem(qtFromCp1252(t));
    };
    fill(ec[ec::PipeType], f.types);
    fill(ec[ec::Size], f.sizes);
    // The direction list comes from addDirectionEntries rather than from the loaded form.
    std::vector<std::string> dirs(addDirectionEntries().begin(), addDirectionEntries().end());
    fill(ec[ec::Direction], dirs);
    fill(ec[ec::Slope], f.slopes);
    fill(ec[ec::ValveType], f.valves);
    fill(ec[ec::HeadCode], f.headCodes);
    fill(ec[ec::HeadArea], f.areas);
    for (const auto& l : f.pipeLines) List1->addItem(qtFromCp1252(l));
    if (f.pipeLineIndex >= 0 && f.pipeLineIndex < List1->count()) List1->setCurrentRow(f.pipeLineIndex);
    cmdLockLength->setText(qtFromUtf8(f.lockCaption));
    // Cleared before the selections below, so each one runs ec_Click as a user's choice would.
    loading_ = false;

    // Selections have the effect of the user choosing the entry.
    select(ec::PipeType, f.typeIndex);
    ec[ec::Size]->setEditText(qtFromUtf8(f.sizeText));
    // Goes through SetAddPipeCombos, which ignores any index outside 0..9.
    SetAddPipeCombos(f.directionIndex);
    ec[ec::Slope]->setEditText(qtFromUtf8(f.slopeText));
    select(ec::ValveType, 0);
    // When the loaded head code is not a head, this selection runs ec_Click, which empties the
    // area and density boxes. That is why both are set after it.
    select(ec::HeadCode, f.headIndex);
    ec[ec::HeadArea]->setEditText(qtFromUtf8(f.areaText));
    et[et::HeadDensity]->setText(qtFromUtf8(f.et[et::HeadDensity]));
    Label22->clear();
    SSTab1->setCurrentIndex(page::PipeData);
    // Once every box is filled, refreshes which optional boxes are enabled and what the warning
    // says.
    CheckAddedLength();
    // The message comes after the form is filled, so it appears over a complete dialog.
    if (f.noNodeNumberLeft) tell(s_, noNodeNumberLeftMessage(s_, "end node number"));
}

// An index outside the list is ignored. Setting the current index again emits no change signal, so
// in that case ec_Click is called directly; it then runs even while loading_ is set.
void frmAddPipe::select(int list, int index) {
    QComboBox* c = ec[std::size_t(list)];
    if (index < 0 || index >= c->count()) return;
    if (c->currentIndex() == index) {
        ec_Click(list);
        return;
    }
    c->setCurrentIndex(index); // raises ec_Click
}

void frmAddPipe::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Activate
    SSTab1->setCurrentIndex(page::PipeData);
    et[et::Length]->setFocus();
}

// Base sets the box's background and Text its text colour.
void frmAddPipe::setColours(QWidget* w, const QColor& back, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

bool frmAddPipe::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < et::Count; ++i) {
        if (watched != et[std::size_t(i)]) continue;
        if (event->type() == QEvent::FocusIn) et_GotFocus(i);
        // Read as the designer moves on in the dialog, never as it goes.
        if (winhelp::leavesTheBox(event) && !loading_ && !boxes_.telling()) {
            bool cancel = false;
            et_Validate(i, cancel);
            if (cancel) {
                QLineEdit* e = et[std::size_t(i)];
                // The focus is restored on a zero-delay timer, so it takes effect after Qt
                // finishes moving the focus away.
                QTimer::singleShot(0, e, [e] { e->setFocus(); });
            } else {
                et_LostFocus(i);
            }
        }
        // Returns false so the box still receives its own event.
        return false;
    }
    for (int i = 0; i < ec::Count; ++i) {
        PipeComboBox* c = ec[std::size_t(i)];
        // Events from the list or its inner line edit both match here. Focus-in and leave are
        // acted on only when the list itself is the target.
        if (watched != c && (c->lineEdit() == nullptr || watched != c->lineEdit())) continue;
        if (watched == c && event->type() == QEvent::FocusIn) ec_GotFocus(i);
        if (watched == c && winhelp::leavesTheBox(event) && !loading_ && !boxes_.telling()) ec_LostFocus(i);
        return false;
    }
    // When the tab widget gets the focus, the optional items are rechecked.
    if (watched == SSTab1 && event->type() == QEvent::FocusIn) CheckAddedLength(); // SSTab1_GotFocus
    return QDialog::eventFilter(watched, event);
}

// ---- Number fields.

int frmAddPipe::et_KeyPress(int index, int keyAscii) { return filterFieldKey(index, keyAscii); }

void frmAddPipe::et_GotFocus(int index) {
    QLineEdit* e = et[std::size_t(index)];
    setColours(e, White, DarkBlue);
    // Label22 shows the outcome of the end-node check, so it is cleared when the end node is
    // edited again.
    if (index == et::EndNode) Label22->clear();
}

void frmAddPipe::et_Validate(int index, bool& cancel) {
    // A text that is no number, or a number beyond what the field keeps, is
    // told; the field keeps it and the focus.
    if (!boxes_.read(et[std::size_t(index)], textNumberField(index))) {
        cancel = true;
        return;
    }
    if (index != et::AddedLength) return;
    // The added-length limit depends on whether the current direction is vertical, so the
    // direction text is read again here.
    const bool vertical = isVerticalText(utf8FromQt(ec[ec::Direction]->currentText()));
    if (auto m = addedLengthRefusal(fieldValue(utf8FromQt(et[et::AddedLength]->text())), vertical)) {
        tell(s_, *m);
        cancel = true;
    }
}

void frmAddPipe::et_LostFocus(int index) {
    QLineEdit* e = et[std::size_t(index)];
    setColours(e, White, Black);
    // Length is the only field that may be left without a number; any other empty field goes
    // through the clamp below.
    if (index == et::Length && !beginsWithNumber(utf8FromQt(e->text()))) {
        // No length given: the field stays empty for Add to ask for one,
        // rather than becoming the shortest pipe.
        e->clear();
        // A LastPipeLength of 0 records that no length was given.
        s_.LastPipeLength = 0;
        CheckAddedLength();
        return;
    }
    // The clamp for a field can depend on the length, the device flow and whether a head is
    // chosen, so all three are passed in.
    FieldContext c;
    c.length = fieldValue(utf8FromQt(et[et::Length]->text()));
    c.deviceFlow = fieldValue(utf8FromQt(et[et::DeviceFlow]->text()));
    c.head = headChosen(textFromQt(ec[ec::HeadCode]->currentText()));
    ClampResult r = clampAddField(index, fieldValue(utf8FromQt(e->text())), c);
    if (r.warning) tell(s_, *r.warning);
    if (index == et::EndNode) {
        // checkEndNode may return a label, a refusal, a notice and a proposal, each handled below.
        const EndNodeCheck n = checkEndNode(s_, r.value);
        Label22->setText(qtFromUtf8(n.label));
        if (n.refusal) {
            tell(s_, *n.refusal);
            e->clear();
            // After a refusal, the box is emptied and refocused. The early return leaves the
            // colour and text steps below unapplied.
            QTimer::singleShot(0, e, [e] { e->setFocus(); });
            return;
        }
        // The node from the check replaces the clamped value, so the box shows the node that was
        // accepted.
        r.value = n.node;
        if (n.notice) tell(s_, *n.notice);
        // Only a Yes fills in the proposal. That means the length, direction and slope texts, a
        // no-head entry as the first head code, a zero area, an empty density, and zero added
        // length and flows.
        if (n.proposal && msgBox(s_, n.proposal->box.text, n.proposal->box.buttons, n.proposal->box.icon,
                                 n.proposal->box.title) == MsgReply::Yes) {
            et[et::Length]->setText(qtFromUtf8(n.proposal->lengthText));
            ec[ec::Direction]->setEditText(qtFromUtf8(n.proposal->directionText));
            ec[ec::Slope]->setEditText(qtFromUtf8(n.proposal->slopeText));
            ec[ec::HeadCode]->setItemText(0, NoHeadPermittedEntry);
            select(ec::HeadCode, 0);
            ec[ec::HeadArea]->setEditText("0.000");
            et[et::HeadDensity]->clear();
            for (int k : {et::AddedLength, et::HydrantFlow, et::DeviceFlow, et::DevicePressure, et::DeviceArea})
                et[std::size_t(k)]->setText("0");
        }
    }
    // The text turns red when the clamp changed the typed value.
    setColours(e, White, r.changed ? LightRed : Black);
    // Rewrites the value with the field's own number of decimals.
    e->setText(qtFromUtf8(fieldText(r.value, textFields()[std::size_t(index)].decimals)));
    // Leaving the last box on the head page or the optional page sends the focus back to that
    // page's first list.
    if (index == et::DeviceArea && SSTab1->currentIndex() == page::Head) ec[ec::HeadCode]->setFocus();
    if (index == et::OrificeK && SSTab1->currentIndex() == page::Optional) ec[ec::ValveType]->setFocus();
    // Called after every leave, so LastPipeLength always follows the Length box.
    s_.LastPipeLength = fieldValue(utf8FromQt(et[et::Length]->text()));
    CheckAddedLength();
}

// ---- List fields.

int frmAddPipe::ec_KeyPress(int, int keyAscii) { return filterListKey(keyAscii); }

void frmAddPipe::ec_GotFocus(int index) { setColours(ec[std::size_t(index)], White, DarkBlue); }

void frmAddPipe::ec_Click(int index) {
    // Runs inside trapStep, which is given the form and handler names.
    trapStep(s_, "frmAddPipe", "ec_Click", 1, [&] {
        if (index == ec::PipeType) {
            // choosePipeType may return a size, and only then does the size text change.
            if (const auto n = choosePipeType(s_, textFromQt(ec[ec::PipeType]->currentText())))
                ec[ec::Size]->setEditText(qtFromUtf8(plainInt(*n)));
        } else if (index == ec::HeadCode) {
            // The head, hydrant and device fields follow the choice at once,
            // however it was made.
            if (!headChosen(textFromQt(ec[ec::HeadCode]->currentText()))) {
                ec[ec::HeadArea]->setEditText("");
                et[et::HeadDensity]->clear();
            }
            CheckAddedLength();
        } else if (index == ec::HeadArea) {
            // A head area has meaning only with a head. Choosing an area while no head is chosen
            // clears it again.
            if (headChosen(textFromQt(ec[ec::HeadCode]->currentText()))) return;
            ec[ec::HeadArea]->setEditText("");
            et[et::HeadDensity]->clear();
        }
    });
}

void frmAddPipe::ec_DropDown(int index) {
    // Only the Size list is rebuilt on opening: "0" first, then the sizes offered for
    // DialogPipeType, with the edit text set back to DialogPipeSize.
    if (index != ec::Size) return;
    PipeComboBox* c = ec[ec::Size];
    const bool was = loading_;
    // Raised so that clearing and refilling do not run ec_Click. The earlier value is restored
    // afterwards, because this can run while loading_ is already set.
    loading_ = true;
    c->clear();
    c->addItem("0");
    for (int size : offeredSizes(s_, s_.IntVars[iv::DialogPipeType], 2)) c->addItem(qtFromUtf8(plainInt(size)));
    c->setEditText(qtFromUtf8(plainInt(s_.IntVars[iv::DialogPipeSize])));
    loading_ = was;
}

void frmAddPipe::ec_LostFocus(int index) { leaveList(index); }

// Returns false when a typable list holds text that cannot be read whole. leaveFocusedField then
// stops the commit.
bool frmAddPipe::leaveList(int index) {
    PipeComboBox* c = ec[std::size_t(index)];
    setColours(c, White, Black);
    auto& I = s_.IntVars;
    const std::string text = utf8FromQt(c->currentText());
    // A list that takes typed text takes a number (or a direction word): a
    // text it cannot read whole is told there, and the list keeps it.
    std::optional<double> typed;
    if (listFields()[std::size_t(index)].typable) {
        typed = boxes_.read(c, listNumberField(index));
        if (!typed) return false;
    }
    switch (index) {
    case ec::Size: {
        // leaveSizeField may replace the typed size with a size the type offers. The message names
        // the typed value, clamped to 0..1000, together with the size used.
        const SizeLeave r = leaveSizeField(s_, I[iv::DialogPipeType], text);
        if (r.replaced) {
            tell(s_, nearestSizeMessage(int(std::clamp(*typed, 0.0, 1000.0)), r.size));
            setColours(c, White, LightRed);
            c->setEditText(qtFromUtf8(plainInt(r.size)));
        }
        // DialogPipeSize is set on every leave, so ec_DropDown restores the size last accepted.
        I[iv::DialogPipeSize] = r.size;
        break;
    }
    case ec::Direction: {
        // The direction leave also rewrites the slope text, and it stores DialogDirection, which
        // the slope leave reads.
        const DirectionLeave r = leaveDirectionField(text, utf8FromQt(ec[ec::Slope]->currentText()));
        if (r.limited) setColours(c, White, LightRed);
        c->setEditText(qtFromUtf8(r.text));
        I[iv::DialogDirection] = r.direction;
        ec[ec::Slope]->setEditText(qtFromUtf8(r.slopeText));
        break;
    }
    case ec::Slope: {
        // The slope is judged against the last direction that was left, which is stored in
        // DialogDirection.
        const NumberLeave r = leaveSlopeField(text, I[iv::DialogDirection]);
        if (r.limited) setColours(c, White, LightRed);
        c->setEditText(qtFromUtf8(r.text));
        break;
    }
    case ec::PipeType:
        // On the pipe-data page, leaving the pipe type moves the focus on to Size.
        if (SSTab1->currentIndex() == page::PipeData) ec[ec::Size]->setFocus();
        break;
    case ec::HeadCode:
        if (!headChosen(text)) {
            ec[ec::HeadArea]->setEditText("");
            et[et::HeadDensity]->clear();
        } else {
            // With a head chosen, the area box is refilled from DialogHeadArea to three decimals.
            ec[ec::HeadArea]->setEditText(qtFromUtf8(fieldText(s_.FloatVars[fv::DialogHeadArea], 3)));
        }
        break;
    case ec::HeadArea: {
        const NumberLeave r = leaveAreaField(text);
        if (r.limited) setColours(c, White, LightRed);
        c->setEditText(qtFromUtf8(r.text));
        // Stores the area the head code leave shows again, so an area survives a change of head
        // code.
        s_.FloatVars[fv::DialogHeadArea] = r.value;
        break;
    }
    default: break;
    }
    CheckAddedLength();
    return true;
}

// ---- Buttons and pages.

void frmAddPipe::CheckAddedLength() { refreshOptionalItems(et, ec, lblWarring); }

bool frmAddPipe::leaveFocusedField() {
    // First completes the leave steps of the box that still holds the focus, because clicking Add
    // gives no leave event to the filter.
    QWidget* f = focusWidget();
    for (int i = 0; i < et::Count; ++i) {
        if (f != et[std::size_t(i)]) continue;
        bool cancel = false;
        et_Validate(i, cancel);
        if (cancel) return false;
        et_LostFocus(i);
    }
    for (int i = 0; i < ec::Count; ++i)
        if (f == ec[std::size_t(i)] || (f && f == ec[std::size_t(i)]->lineEdit()))
            if (!leaveList(i)) return false;
    // Every box the commit reads holds a number it reads whole; one that
    // does not (it never lost the focus) is told on its own page.
    auto onItsPage = [this](const QString& text, const NumberField& field, int onPage) {
        if (!winhelp::boxNumber(text, field) && onPage != page::None) SSTab1->setCurrentIndex(onPage);
    };
    for (int i = 0; i < et::Count; ++i) {
        const NumberField field = textNumberField(i);
        onItsPage(et[std::size_t(i)]->text(), field, textFields()[std::size_t(i)].page);
        // Stops at the first box that cannot be read, leaving the later boxes unchecked.
        if (!boxes_.read(et[std::size_t(i)], field)) return false;
    }
    for (int i = 0; i < ec::Count; ++i) {
        if (!listFields()[std::size_t(i)].typable) continue;
        const NumberField field = listNumberField(i);
        onItsPage(ec[std::size_t(i)]->currentText(), field, listFields()[std::size_t(i)].page);
        if (!boxes_.read(ec[std::size_t(i)], field)) return false;
    }
    return true;
}

void frmAddPipe::cmdAddPipe_Click() {
    if (!leaveFocusedField()) return;
    AddPipeValues v;
    for (int i = 0; i < et::Count; ++i) v.et[std::size_t(i)] = utf8FromQt(et[std::size_t(i)]->text());
    v.size = utf8FromQt(ec[ec::Size]->currentText());
    v.direction = utf8FromQt(ec[ec::Direction]->currentText());
    v.slope = utf8FromQt(ec[ec::Slope]->currentText());
    v.area = utf8FromQt(ec[ec::HeadArea]->currentText());
    v.headCode = textFromQt(ec[ec::HeadCode]->currentText());
    // An index of -1 (no selection) is sent as 0.
    v.typePos = std::max(0, ec[ec::PipeType]->currentIndex());
    v.valvePos = std::max(0, ec[ec::ValveType]->currentIndex());
    v.headPos = std::max(0, ec[ec::HeadCode]->currentIndex());
    // The callback fills in the density text and accepts the dialog, and it is called from inside
    // commitAddPipe.
    last_ = commitAddPipe(s_, v, [this] {
        et[et::HeadDensity]->setText(qtFromUtf8(last_.densityText));
        accept();
    });
    // These outcomes have already been told or have closed the dialog, so the focus is not moved.
    if (last_.outcome == AddPipeOutcome::Added || last_.outcome == AddPipeOutcome::ProjectFull ||
        last_.outcome == AddPipeOutcome::WouldMoveNodes)
        return;
    SSTab1->setCurrentIndex(page::PipeData);
    // -1 in focusEt or focusEc means no box of that kind is named.
    if (last_.focusEt >= 0) et[std::size_t(last_.focusEt)]->setFocus();
    if (last_.focusEc >= 0) ec[std::size_t(last_.focusEc)]->setFocus();
}

void frmAddPipe::cmdCancel_Click() { reject(); }

void frmAddPipe::reject() {
    // Esc and the close box end the add command as Cancel does.
    QDialog::reject();
    // Esc, the close box and Cancel all pass through here, so each one returns the main view to
    // view mode.
    app(s_).setViewMode();
}

void frmAddPipe::cmdHelp_Click() {
    // Opens the manual through trapStep, which is given the form and handler names.
    trapStep(s_, "frmAddPipe", "cmdHelp_Click", 1, [&] { openManual(s_, 240); });
}

void frmAddPipe::cmdAutoNumber_Click() {
    const AutoNodeNumber a = autoEndNodeNumber(s_, utf8FromQt(et[et::EndNode]->text()));
    // A full project is told, and any number found is still written into the box.
    if (a.full) tell(s_, noNodeNumberLeftMessage(s_, "end node number"));
    if (a.text) et[et::EndNode]->setText(qtFromUtf8(*a.text));
}

// Does the same as the Auto button but stays silent when no number is left.
void frmAddPipe::AutoEndNodeNumber() {
    if (const AutoNodeNumber a = autoEndNodeNumber(s_, utf8FromQt(et[et::EndNode]->text())); a.text)
        et[et::EndNode]->setText(qtFromUtf8(*a.text));
}

void frmAddPipe::List1_DblClick() {
    // Passes -1 when no row is selected.
    const CopyResult r = copyEarlierPipe(s_, List1->selectedItems().isEmpty() ? -1 : List1->currentRow());
    // When the end node is already in use, the dialog goes back to the pipe-data page with the
    // focus on Size, and nothing is copied.
    if (r.outcome == CopyOutcome::EndNodeInUse) {
        SSTab1->setCurrentIndex(page::PipeData);
        ec[ec::Size]->setFocus();
        return;
    }
    if (r.outcome != CopyOutcome::Copied) return;
    const CopiedPipe& c = r.fields;
    // The copy is a proposal like any other: the field checks run when a
    // field is next chosen or left.
    const bool was = loading_;
    loading_ = true;
    auto setEt = [&](int k) {
        // A field the copy leaves unset (nullopt) keeps its current text.
        if (c.et[std::size_t(k)]) et[std::size_t(k)]->setText(qtFromUtf8(*c.et[std::size_t(k)]));
    };
    setEt(et::Length);
    ec[ec::PipeType]->setCurrentIndex(c.typeIndex);
    ec[ec::Size]->clear();
    for (const std::string& size : c.sizes) ec[ec::Size]->addItem(qtFromUtf8(size));
    ec[ec::Size]->setEditText(qtFromUtf8(c.sizeText));
    ec[ec::Direction]->setEditText(qtFromUtf8(c.directionText));
    ec[ec::Slope]->setEditText(qtFromUtf8(c.slopeText));
    if (c.valveIndex) ec[ec::ValveType]->setCurrentIndex(*c.valveIndex);
    ec[ec::HeadCode]->setCurrentIndex(c.headIndex);
    ec[ec::HeadArea]->setEditText(qtFromUtf8(c.areaText));
    setEt(et::HeadDensity);
    // Copies every text field whose index lies from AddedLength to DeviceArea, which relies on
    // those fields being numbered in a row.
    for (int k = et::AddedLength; k <= et::DeviceArea; ++k) setEt(k);
    SSTab1->setCurrentIndex(page::PipeData);
    currentTab_ = page::PipeData;
    loading_ = was;
}

// The caption holds the lock state, and the destructor reads it back.
void frmAddPipe::cmdLockLength_Click() {
    if (cmdLockLength->text() == "LL - ON") {
        cmdLockLength->setText("LL");
        s_.LengthLocked = false;
    } else {
        cmdLockLength->setText("LL - ON");
        s_.LengthLocked = true;
    }
}

void frmAddPipe::cmdQuickDirection_Click(int index) { SetAddPipeCombos(index); }

void frmAddPipe::SetAddPipeCombos(int index) {
    // Only the ten quick directions are accepted; any other index changes nothing.
    if (index < 0 || index > 9) return;
    select(ec::Direction, index);
}

void frmAddPipe::cmdRemoveHead_Click() {
    trapStep(s_, "frmAddPipe", "cmdRemoveHead_Click", 1, [&] {
        // Index 0 is taken to be the no-head entry. Selecting it runs ec_Click, which empties the
        // area and density when that entry is not a head.
        select(ec::HeadCode, 0);
        CheckAddedLength();
    });
}

void frmAddPipe::cmdRemoveHeadCode_Click() {
    trapStep(s_, "frmAddPipe", "cmdRemoveHeadCode_Click", 1, [&] { select(ec::HeadCode, 0); });
}

void frmAddPipe::cmdRemoveSlope_Click() {
    trapStep(s_, "frmAddPipe", "cmdRemoveSlope_Click", 1, [&] { ec[ec::Slope]->setEditText("0.00"); });
}

void frmAddPipe::cmdPipeSizeDown_Click() {
    QComboBox* c = ec[ec::Size];
    const int i = ComboIndexOf(c, utf8FromQt(c->currentText()));
    // Stops at entry 1, so it never steps down to entry 0, the "0" that ec_DropDown puts first. An
    // index at or below 1 leaves the size as it is.
    if (i > 1) c->setCurrentIndex(i - 1);
}

void frmAddPipe::SSTab1_Click(int previousTab) {
    const int now = SSTab1->currentIndex();
    // A repeated signal for the same page moves no focus.
    if (now == previousTab) return;
    // Moves the focus to the first control of the page just opened.
    switch (now) {
    case page::PipeData: ec[ec::Size]->setFocus(); break;
    case page::Head: ec[ec::HeadCode]->setFocus(); break;
    case page::Optional: ec[ec::ValveType]->setFocus(); break;
    case page::Upstream: Text1->setFocus(); break;
    case page::CopyAnother: List1->setFocus(); break;
    default: break;
    }
}

void showAddPipe(Session& s, QWidget* parent) {
    // The dialog lives on the stack and is destroyed when runModal returns, which is when its
    // destructor stores the length and lock state.
    frmAddPipe f(s, parent);
    runModal(s, f);
}

} // namespace qor
