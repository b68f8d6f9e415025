/*
 * Builds and runs the break dialog. The constructor lays out the new-node box, the length box with
 * its three fraction buttons, a drawn pipe sketch between the end-node labels, and the Break and
 * Cancel buttons; Form_Load then fills them from loadBreakPipe. Both boxes filter keys through the
 * break-pipe helpers and are read through one BoxReadings, which tells the user about a text it
 * cannot take and reports it as refused. The event filter checks each box as the focus moves on
 * within the dialog. cmbBreak_Click reads both boxes again and hands them to commitBreakPipe, and
 * its outcome decides which box is cleared or refocused.
 */
#include "pipedialogs/ui/frm_break_command.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "pipedialogs/pipe_proposals.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Strings from the break-pipe helpers are Windows-1252 text: q converts them for Qt, and str
// converts box text back for those helpers.
QString q(const std::string& t) { return qtFromCp1252(t); }
std::string str(const QString& t) { return textFromQt(t); }
// Lines joined by CR LF show as lines.
QString lines(const std::string& t) { return q(t).replace("\r\n", "\n"); }

// Changes only the edit background and text roles in the widget's own palette and leaves every
// other role as inherited.
void setColours(QWidget* w, const QColor& back, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

// The fixed sketch: a pipe between two node marks.
class PipeSketch : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Draws the pipe across the vertical middle, 6 pixels in from each side, with a 16-pixel tick
    // at each end and a red cross at the midpoint; at the fixed 260 by 44 size the pipe runs from
    // x 6 to x 254 at y 22, and the cross centres on x 130.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 2));
        const int y = height() / 2, l = 6, r = width() - 6;
        p.drawLine(l, y, r, y);              // Line1: the pipe
        p.drawLine(l, y - 8, l, y + 8);      // Line2, Line3: its ends
        p.drawLine(r, y - 8, r, y + 8);
        p.setPen(QPen(Qt::red, 2));
        const int m = (l + r) / 2;
        p.drawLine(m - 6, y - 10, m + 6, y + 10); // Line4, Line5: the break
        p.drawLine(m + 6, y - 10, m - 6, y + 10);
    }
};

} // namespace

// All widgets are created, laid out and connected before Form_Load runs, because Form_Load fills
// them, sizes the dialog to its contents and centres it.
frmBreakCommand::frmBreakCommand(Session& s, QWidget* parent) : QDialog(parent), s_(s), boxes_(s) {
    setObjectName("frmBreakCommand");
    setModal(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    // No button is auto-default, so Enter only triggers cmbBreak, which is the one default button.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    Label5 = label("Label5", "New node number");
    Label6 = label("Label6", "Pipe length from start in m");
    tb[breaktb::NewNode] = new QLineEdit(this);
    tb[breaktb::NewNode]->setObjectName("tb(0)");
    txtPipeLength = new QLineEdit(this);
    txtPipeLength->setObjectName("txtPipeLength");
    // Both boxes get the fixed font, the same width, select-all on entry, and this dialog's event
    // filter, which colours them and checks them on leaving.
    for (QLineEdit* e : {tb[breaktb::NewNode], txtPipeLength}) {
        e->setFont(fixed);
        e->setFixedWidth(110);
        e->installEventFilter(this);
        winhelp::selectOnEntry(e);
    }
    winhelp::filterNumberEntry(tb[breaktb::NewNode], [this](int key, const QString&) { return tb_KeyPress(breaktb::NewNode, key); });
    winhelp::filterNumberEntry(txtPipeLength, [this](int key, const QString&) { return txtPipeLength_KeyPress(key); });
    cmdThirdPipeLength = button("cmdThirdPipeLength", "1/3");
    cmdhalfPipeLength = button("cmdhalfPipeLength", "1/2");
    cmbTwoThridsPipeLength = button("cmbTwoThridsPipeLength", "2/3");
    for (QPushButton* b : {cmdThirdPipeLength, cmdhalfPipeLength, cmbTwoThridsPipeLength}) b->setFixedWidth(44);
    cmbBreak = button("cmbBreak", "Break");
    cmbBreak->setDefault(true);
    cmbBreak->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmbCancel = button("cmbCancel", "Cancel");
    winhelp::closesWithoutReading(cmbCancel);
    cmbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    sketch = new PipeSketch(this);
    sketch->setObjectName("sketch");
    sketch->setFixedSize(260, 44);
    lblStartNode = label("lblStartNode", QString());
    lblEndNode = label("lblEndNode", QString());
    lblPipeType = label("lblPipeType", QString());
    lblPipeInfo = label("lblPipeInfo", QString());
    lblPipeInfo->setFont(fixed);

    auto* grid = new QGridLayout;
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(Label6, 0, 1);
    grid->addWidget(tb[breaktb::NewNode], 1, 0);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(txtPipeLength);
    lengthRow->addWidget(cmdThirdPipeLength);
    lengthRow->addWidget(cmdhalfPipeLength);
    lengthRow->addWidget(cmbTwoThridsPipeLength);
    lengthRow->addStretch();
    grid->addLayout(lengthRow, 1, 1);
    auto* ends = new QHBoxLayout;
    ends->addStretch();
    ends->addWidget(lblStartNode);
    ends->addWidget(sketch);
    ends->addWidget(lblEndNode);
    ends->addStretch();
    auto* pipe = new QVBoxLayout;
    pipe->addLayout(ends);
    pipe->addWidget(lblPipeType, 0, Qt::AlignHCenter);
    pipe->addWidget(lblPipeInfo, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmbBreak);
    buttons->addWidget(cmbCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addSpacing(8);
    main->addLayout(pipe);
    main->addSpacing(8);
    main->addLayout(buttons);

    connect(cmdThirdPipeLength, &QPushButton::clicked, this, &frmBreakCommand::cmdThirdPipeLength_Click);
    connect(cmdhalfPipeLength, &QPushButton::clicked, this, &frmBreakCommand::cmdhalfPipeLength_Click);
    connect(cmbTwoThridsPipeLength, &QPushButton::clicked, this, &frmBreakCommand::cmbTwoThridsPipeLength_Click);
    connect(cmbBreak, &QPushButton::clicked, this, &frmBreakCommand::cmbBreak_Click);
    connect(cmbCancel, &QPushButton::clicked, this, &frmBreakCommand::cmbCancel_Click);
    Form_Load();
}

// The caption, end labels, pipe type and info lines all come from loadBreakPipe. The 1/3 and 2/3
// buttons follow its thirdsEnabled flag, while 1/2 is always enabled. Size and centring happen
// after the texts are set, so the centring uses the filled size.
void frmBreakCommand::Form_Load() {
    const BreakForm f = loadBreakPipe(s_);
    setWindowTitle(q(f.caption));
    lblStartNode->setText(q(f.startNode));
    lblEndNode->setText(q(f.endNode));
    lblPipeType->setText(q(f.pipeType));
    lblPipeInfo->setText(lines(f.pipeInfo));
    cmdThirdPipeLength->setEnabled(f.thirdsEnabled);
    cmbTwoThridsPipeLength->setEnabled(f.thirdsEnabled);
    tb[breaktb::NewNode]->setText(q(f.newNode));
    adjustSize();
    winhelp::centre(this);
    // When no node number is left, the message is shown, but the dialog still opens with whatever
    // newNode holds.
    if (f.noNodeNumberLeft) {
        const MessageRequest m = noNodeNumberLeftMessage(s_, "new node number");
        msgBox(s_, m.text, m.buttons, m.icon, m.title);
    }
}

// Each fraction button asks breakFractionText for that share of the pipe; an empty answer leaves
// the length box as it was.
void frmBreakCommand::cmdThirdPipeLength_Click() {
    const std::string t = breakFractionText(s_, 1.0 / 3);
    if (!t.empty()) txtPipeLength->setText(q(t));
}

void frmBreakCommand::cmdhalfPipeLength_Click() {
    const std::string t = breakFractionText(s_, 0.5);
    if (!t.empty()) txtPipeLength->setText(q(t));
}

void frmBreakCommand::cmbTwoThridsPipeLength_Click() {
    const std::string t = breakFractionText(s_, 2.0 / 3);
    if (!t.empty()) txtPipeLength->setText(q(t));
}

int frmBreakCommand::tb_KeyPress(int, int keyAscii) { return filterBreakNodeKey(keyAscii); }

// On entry the node box turns white with navy text; leaveNode later sets black text, or red when
// the number was limited.
void frmBreakCommand::tb_GotFocus(int index) {
    setColours(tb[std::size_t(index)], QColor(255, 255, 255), QColor(0, 0, 128));
}

void frmBreakCommand::tb_LostFocus(int index) { leaveNode(index); }

// Reads the node box whole, then lets leaveBreakNode rewrite its text. A true result tells the
// caller the box may be left.
bool frmBreakCommand::leaveNode(int index) {
    QLineEdit* e = tb[std::size_t(index)];
    // A text that is no number, or a number beyond any node number, is told
    // and kept in the box, which keeps the focus.
    if (!boxes_.read(e, breakNodeField())) return false;
    // The text turns red when leaveBreakNode had to limit the number, and the box then shows the
    // rewritten text.
    const BreakNodeLeave r = leaveBreakNode(str(e->text()));
    setColours(e, QColor(255, 255, 255), r.limited ? QColor(255, 0, 0) : QColor(0, 0, 0));
    e->setText(q(r.text));
    return true;
}

int frmBreakCommand::txtPipeLength_KeyPress(int keyAscii) { return filterBreakLengthKey(keyAscii); }

// Works in two stages. A text that BoxReadings cannot take is told and kept. A number that
// breakLengthRefusal rejects has its message shown and the box cleared. Either way cancel is set,
// so the caller returns the focus to the box.
void frmBreakCommand::txtPipeLength_Validate(bool& cancel) {
    if (!boxes_.read(txtPipeLength, breakLengthField())) {
        cancel = true;
        return;
    }
    if (auto m = breakLengthRefusal(s_, str(txtPipeLength->text()))) {
        msgBox(s_, m->text, m->buttons, m->icon, m->title);
        txtPipeLength->clear();
        cancel = true;
    }
}

bool frmBreakCommand::eventFilter(QObject* watched, QEvent* event) {
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && (e == tb[breaktb::NewNode] || e == txtPipeLength)) {
        // Only the node box gets focus colours; the length box keeps its normal look.
        if (event->type() == QEvent::FocusIn && e == tb[breaktb::NewNode]) tb_GotFocus(breaktb::NewNode);
        // Read as the designer moves on in the dialog, never as it goes.
        if (winhelp::leavesTheBox(event) && !committing_ && !boxes_.telling()) {
            if (e == tb[breaktb::NewNode]) tb_LostFocus(breaktb::NewNode);
            // Break checks the length itself and Cancel needs none.
            QWidget* next = QApplication::focusWidget();
            if (e == txtPipeLength && next != cmbBreak && next != cmbCancel) {
                bool cancel = false;
                txtPipeLength_Validate(cancel);
                // The focus goes back only after the current focus change has finished, through a
                // zero-delay timer tied to the box.
                if (cancel) QTimer::singleShot(0, e, [e] { e->setFocus(); });
            }
        }
    }
    // Every event still goes on to QDialog, so the boxes handle it as usual.
    return QDialog::eventFilter(watched, event);
}

void frmBreakCommand::cmbBreak_Click() {
    // Enter commits without leaving the node box: its clamp runs first.
    if (tb[breaktb::NewNode]->hasFocus() && !leaveNode(breaktb::NewNode)) return;
    // Either box may not have been left: each is read whole, or told there.
    if (!boxes_.read(tb[breaktb::NewNode], breakNodeField()) || !boxes_.read(txtPipeLength, breakLengthField()))
        return;
    // committing_ stays set while commitBreakPipe runs, so focus lost to its message boxes, or to
    // the closing dialog, does not run the leave checks again. accept is the callback it uses to
    // close the dialog.
    committing_ = true;
    last_ = commitBreakPipe(s_, str(tb[breaktb::NewNode]->text()), str(txtPipeLength->text()), [this] { accept(); });
    committing_ = false;
    // After a refused commit the dialog stays open. A used node number clears the node box, a
    // refused length clears the length box, and a length that would move a node keeps its text
    // selected for editing.
    if (last_ == BreakOutcome::NodeUsed) {
        tb[breaktb::NewNode]->clear();
        tb[breaktb::NewNode]->setFocus();
    } else if (last_ == BreakOutcome::LengthRefused) {
        txtPipeLength->clear();
        txtPipeLength->setFocus();
    } else if (last_ == BreakOutcome::MovesANode) {
        txtPipeLength->setFocus();
        txtPipeLength->selectAll();
    }
}

void frmBreakCommand::cmbCancel_Click() { reject(); }

// After the dialog closes, the application returns to view mode, whichever way it was dismissed.
void frmBreakCommand::reject() {
    QDialog::reject();
    app(s_).setViewMode();
}

void showBreakPipe(Session& s, QWidget* parent) {
    // The dialog lives on the stack, so it is destroyed once runModal returns.
    frmBreakCommand f(s, parent);
    runModal(s, f);
}

} // namespace qor
