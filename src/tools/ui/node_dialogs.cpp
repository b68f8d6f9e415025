/*
 * Builds and runs the two node numbering dialogs over the session's network. Each dialog filters
 * the keys typed into its number boxes and watches those boxes through its own eventFilter, so
 * leaving a box validates it and a refused box turns red. readings_ reads every box, so a refusal
 * already told for an unchanged text is not told twice. OK checks again the box Enter was pressed
 * in, reads again, and hands the numbers to renumberNode or resequenceNodes with a callback that
 * accepts the dialog. Each close goes through done, which puts the main view back in view mode
 * once.
 */
#include "tools/ui/node_dialogs.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/node_number_field.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "tools/node_numbering.h"
#include "core/ui/box_number.h"

namespace qor {

namespace {
// Converts the box's Qt text back to the program's narrow string through textFromQt.
std::string text(const QLineEdit* box) { return textFromQt(box->text()); }

// Sets the box's background (Base) and text colour on a copy of its palette: red marks a refused
// value, white a plain one, and yellow the resequence box that has the focus.
void paint(QLineEdit* box, const QColor& back, const QColor& fore) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, fore);
    box->setPalette(p);
}

// Digits and blanks (and the minus where allowed); editing keys pass as ever.
void numberKeys(QLineEdit* box, bool minus) {
    // The filter hands back the key itself for a digit, a blank or, when minus is set, a minus
    // sign, and 0 for any other key.
    winhelp::filterNumberEntry(box, [minus](int key, const QString&) {
        return (key >= '0' && key <= '9') || key == ' ' || (minus && key == '-') ? key : 0;
    });
}

// A node number, read as every node box reads it, and a step, a 16-bit whole
// number; each as a message names it.
const NumberField NewNodeField = nodeNumberField("the new node number");
// Indexed by reseq::StartNode and reseq::Increment; the increment's limit is LargestWholeNumber,
// so its -100..100 range is checked in ot_Validate instead.
const NumberField ReseqField[reseq::Count] = {nodeNumberField("the new start node"), {"the increment", LargestWholeNumber}};

// True only when the text holds at least one digit and nothing but digits, blanks and minus signs:
// "" and "-" give false, " 10 " gives true.
bool isNumber(const std::string& t) {
    bool digit = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != ' ' && c != '-') return false;
    }
    return digit;
}
} // namespace

// ---------------------------------------------------------------- renumber

frmRenumberNode::frmRenumberNode(Session& s, QWidget* parent)
    : QDialog(parent), s_(s), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("frmRenumberNode");
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    // Label2 lists the pipes at the node; a fixed-pitch font keeps its characters in columns.
    Label2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* frame = new QGroupBox("Node number in the range of 1 to 9999", this);
    txtNewNodeNumber = new QLineEdit(frame);
    txtNewNodeNumber->setObjectName("txtNewNodeNumber");
    numberKeys(txtNewNodeNumber, false);
    // The dialog filters the box's own events, so leaving the box can validate it (see
    // eventFilter).
    txtNewNodeNumber->installEventFilter(this);
    winhelp::selectOnEntry(txtNewNodeNumber);
    auto* fl = new QHBoxLayout(frame);
    fl->addWidget(new QLabel("New node number", frame));
    fl->addWidget(txtNewNodeNumber);
    cmdReNoOk = new QPushButton("&OK", this);
    cmdReNoOk->setObjectName("cmdReNoOk");
    // As the default button, OK is pressed by Enter while the focus is still in the box;
    // cmdReNoOk_Click covers that case.
    cmdReNoOk->setDefault(true);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    winhelp::closesWithoutReading(cmdCancel);
    connect(cmdReNoOk, &QPushButton::clicked, this, &frmRenumberNode::cmdReNoOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRenumberNode::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdReNoOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // Form_Load runs last, once every label and box it writes exists.
    Form_Load();
}

void frmRenumberNode::Form_Load() {
    LoadFormPos(s_, this);
    setWindowTitle("Renumber existing node");
    // The node being renumbered is the end node of the session's selected pipe.
    const int oldNode = s_.net.PipeInts(s_.IntVars[iv::SelectedPipe], pi::EndNode);
    app(s_).setStatusText(1, "Mouse was nearest to node number " + numText(static_cast<long long>(oldNode)));
    Label1->setText(qtFromCp1252("Node number" + numText(static_cast<long long>(oldNode))));
    QString list = qtFromCp1252(pipesAtNodeText(s_, oldNode));
    // Windows line ends become single newlines for the label, and trimmed drops the trailing one.
    list.replace("\r\n", "\n");
    Label2->setText(list.trimmed());
    txtNewNodeNumber->clear();
}

bool frmRenumberNode::txtNewNodeNumber_Validate() {
    const std::string t = text(txtNewNodeNumber);
    // An empty text passes unchecked and uncoloured, so leaving the box empty tells nothing.
    if (t.empty()) return true;
    // A text the field refuses is told inside read; here the box is only coloured red.
    const std::optional<double> read = readings_->read(txtNewNodeNumber, NewNodeField);
    if (!read) {
        paint(txtNewNodeNumber, Qt::red, Qt::black);
        return false;
    }
    const double v = *read;
    // NodeMin and NodeMax themselves pass; a number read beyond either turns the box red and tells
    // the range message.
    if (v >= NodeMin && v <= NodeMax) {
        paint(txtNewNodeNumber, Qt::white, Qt::black);
        return true;
    }
    paint(txtNewNodeNumber, Qt::red, Qt::black);
    // The range message goes out through readings_ with the box and its current text.
    readings_->tell(txtNewNodeNumber, txtNewNodeNumber->text(),
                    {"The node number must be between 1 and 9999", "Error - Renumber Node ", MsgButtons::OK,
                     MsgIcon::Critical});
    return false;
}

bool frmRenumberNode::eventFilter(QObject* watched, QEvent* event) {
    // Only while the dialog is shown, so a focus leaving as the dialog hides validates nothing.
    // The result is dropped, since the focus goes on to where it was sent either way.
    if (watched == txtNewNodeNumber && winhelp::leavesTheBox(event) && isVisible())
        txtNewNodeNumber_Validate();
    return QDialog::eventFilter(watched, event);
}

void frmRenumberNode::cmdReNoOk_Click() {
    // The old node is taken afresh from the session's selected pipe at the click, as in Form_Load.
    const int oldNode = s_.net.PipeInts(s_.IntVars[iv::SelectedPipe], pi::EndNode);
    // Enter presses OK without leaving the box: the box is read as a click
    // on OK reads it, and a number it does not take is told; the dialog stays.
    if (!txtNewNodeNumber_Validate()) return;
    // The second read gives the value itself and also covers the empty text that validation lets
    // through without reading.
    const std::optional<double> v = readings_->read(txtNewNodeNumber, NewNodeField);
    if (!v) return;
    // Half to even: 12.5 gives 12, 13.5 gives 14.
    const int newNode = int(roundHalfEven(*v));
    // A renumbering closes the dialog and redraws through the edit road.
    if (renumberNode(s_, oldNode, newNode, [this] { accept(); }) == NodeRenumber::Renumbered) return;
    // Any other outcome of renumberNode closes the dialog here, and the view is redrawn only when
    // the session's RedrawRequest is 1.
    accept();
    if (s_.IntVars[iv::RedrawRequest] == 1) app(s_).drawView();
}

void frmRenumberNode::cmdCancel_Click() { reject(); }

void frmRenumberNode::Form_Unload() {
    // Form_Unload can be reached more than once per dialog; the flag makes the position save and
    // the return to view mode happen once.
    if (unloaded_) return;
    unloaded_ = true;
    SaveFormPos(s_, this);
    app(s_).setViewMode();
}

// A double-click on the dialog's own surface centres it on the screen.
void frmRenumberNode::mouseDoubleClickEvent(QMouseEvent*) { CenterScreen(s_, this); }

void frmRenumberNode::done(int r) {
    // Accept, reject and Escape all end in done, so the position is saved before the dialog closes
    // on each of these paths.
    Form_Unload();
    QDialog::done(r);
}

// -------------------------------------------------------------- resequence

frmResequenceNodes::frmResequenceNodes(Session& s, QWidget* parent)
    : QDialog(parent), s_(s), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("frmResequenceNodes");
    setModal(true);
    auto* frame = new QGroupBox("New numbering scheme", this);
    auto* grid = new QGridLayout(frame);
    // labels and tips are indexed by reseq::, like ot.
    const char* labels[reseq::Count] = {"New start node for network", "Increment (+ or -)"};
    const char* tips[reseq::Count] = {"Enter new start node", "Enter the number to increment nodes by "};
    for (int i = 0; i < reseq::Count; ++i) {
        ot[i] = new QLineEdit(frame);
        ot[i]->setObjectName(QString("ot(%1)").arg(i));
        ot[i]->setToolTip(tips[i]);
        // Only the increment box lets the minus key through, so only the increment can be typed
        // negative.
        numberKeys(ot[i], i == reseq::Increment);
        // As with the renumber box, the dialog watches both boxes for the focus coming and going.
        ot[i]->installEventFilter(this);
        grid->addWidget(new QLabel(labels[i], frame), i, 0);
        grid->addWidget(ot[i], i, 1);
    }
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    winhelp::closesWithoutReading(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmResequenceNodes::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmResequenceNodes::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    Form_Load();
}

void frmResequenceNodes::Form_Load() {
    long line = 0;
    // line counts the steps 1, 2, 3; it goes to trapStep with each step and, in step 2, to the
    // SettingReader as its place.
    auto step = [&](auto&& fn) { trapStep(s_, "frmResequenceNodes", "Form_Load", ++line, fn); };
    step([&] {
        adjustSize();
        CenterScreen(s_, this);
        setWindowTitle("Resequencing all nodes");
        app(s_).setStatusText(1, "Renumbers all node numbers in system");
    });
    // Without a usable qor.ini the boxes start from the defaults.
    step([&] {
        const SettingReader here{"frmResequenceNodes", "Form_Load", line};
        // The start node defaults to 100 and the increment to 10 when the setting gives no number.
        ot[reseq::StartNode]->setText(qtFromCp1252(iniNumberText(s_, "RenumberNodes", "StartNode", "100", here)));
        ot[reseq::Increment]->setText(qtFromCp1252(iniNumberText(s_, "RenumberNodes", "Increment", "10", here)));
    });
    step([&] { countNodesInUse(s_); });
}

bool frmResequenceNodes::ot_Validate(int index) {
    // A refused text is told by read and only leaves the box red, with no second message.
    const std::optional<double> v = readings_->read(ot[index], ReseqField[index]);
    if (!v) {
        paint(ot[index], Qt::red, Qt::black);
        return false;
    }
    std::string message;
    // Each check runs only when the one before passed, so a box shows at most one message: an
    // increment of 150 or -150 tells the -100..100 message, while -100 and 100 pass.
    if (!isNumber(text(ot[index]))) message = "You must enter a number";
    else if (index == reseq::StartNode && (*v < NodeMin || *v > NodeMax))
        message = "The start node number must be between 1 and 9999";
    else if (index == reseq::Increment && (*v < -100 || *v > 100))
        message = "The increment must be between -100 and 100";
    // A passing box keeps the white that eventFilter set just before this call.
    if (message.empty()) return true;
    paint(ot[index], Qt::red, Qt::black);
    readings_->tell(ot[index], ot[index]->text(), {message, "Error - Resequence Nodes", MsgButtons::OK, MsgIcon::Critical});
    return false;
}

bool frmResequenceNodes::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < reseq::Count; ++i) {
        if (watched != ot[i]) continue;
        // The box with the focus turns yellow; leaving it turns it white before validating, which
        // may turn it red again.
        if (event->type() == QEvent::FocusIn) paint(ot[i], Qt::yellow, Qt::black);
        if (winhelp::leavesTheBox(event) && isVisible()) {
            paint(ot[i], Qt::white, Qt::black);
            ot_Validate(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmResequenceNodes::cmdOK_Click() {
    // Enter presses OK without leaving the box it is typed in: the box is
    // checked as the click on OK that leaves it checks it.
    for (int i = 0; i < reseq::Count; ++i)
        if (ot[i]->hasFocus() && !ot_Validate(i)) return;
    // Nothing is renumbered while a box holds a text that is no number.
    for (int i = 0; i < reseq::Count; ++i)
        if (!readings_->read(ot[i], ReseqField[i])) return;
    // The boxes' texts, not the values read, go to resequenceNodes; its callback closes the dialog
    // when it is called.
    trapStep(s_, "frmResequenceNodes", "cmdOK_Click", 1, [&] {
        resequenceNodes(s_, text(ot[reseq::StartNode]), text(ot[reseq::Increment]), [this] { accept(); });
    });
}

void frmResequenceNodes::cmdCancel_Click() { reject(); }

void frmResequenceNodes::done(int r) {
    // No position is saved here; the flag keeps the return to view mode to once per dialog.
    if (!unloaded_) {
        unloaded_ = true;
        app(s_).setViewMode();
    }
    QDialog::done(r);
}

void showRenumberNode(Session& s, QWidget* owner) {
    // The dialog lives on the stack for the length of runModal and is destroyed on return.
    frmRenumberNode w(s, owner);
    runModal(s, w);
}

void showResequenceNodes(Session& s, QWidget* owner) {
    // Before the dialog appears, status slot 3 reads "RENUMBER", head selection is turned off and
    // the operating head count is set to 0.
    app(s).setStatusText(3, "RENUMBER");
    s.IntVars[iv::HeadSelectionOn] = 0;
    s.IntVars[iv::OperatingHeadCount] = 0;
    frmResequenceNodes w(s, owner);
    runModal(s, w);
}

} // namespace qor
