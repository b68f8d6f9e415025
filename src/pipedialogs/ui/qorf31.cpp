/*
 * Copies a group of existing pipes to new node numbers. The user types a start and an end node,
 * and each change to either box calls findRepeatGroup. That call may fill the listing in Text3;
 * when a group is found, it shows the second frame and moves the focus to the target node box.
 * Typing a target shows Copy, which reads every box as a number and passes their texts to
 * commitRepeatGroup, closing through its callback. However the dialog ends, done puts the main
 * window into view mode.
 */
#include "pipedialogs/ui/qorf31.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/box_number.h"
#include "core/ui/entry_filter.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
// Windows line ends become single newlines, so each row of the listing is one line in the
// plain-text box.
QString q(const std::string& t) { return qtFromCp1252(t).replace("\r\n", "\n"); }
std::string str(const QString& t) { return textFromQt(t); }
} // namespace

QORF31::QORF31(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF31");
    setModal(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Every box takes a number: a comma is its point, the user's digits its own.
    auto edit = [](QWidget* owner, const char* name, int width) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(name);
        e->setFixedWidth(width);
        winhelp::selectOnEntry(e);
        winhelp::filterNumberEntry(e);
        return e;
    };
    auto label = [](QWidget* owner, const char* name, const QString& caption) {
        auto* l = new QLabel(caption, owner);
        l->setObjectName(name);
        return l;
    };

    Frame1 = new QGroupBox("Group of existing pipes that you wish to copy", this);
    Frame1->setObjectName("Frame1");
    Label2 = label(Frame1, "Label2", "&Start node number");
    Label3 = label(Frame1, "Label3", "&End node number");
    Text1 = edit(Frame1, "Text1", 80);
    Text2 = edit(Frame1, "Text2", 80);
    Label2->setBuddy(Text1);
    Label3->setBuddy(Text2);
    Label1 = label(Frame1, "Label1", QString());
    Label1->setFont(fixed);
    Text3 = new QPlainTextEdit(Frame1);
    Text3->setObjectName("Text3");
    Text3->setFont(fixed);
    Text3->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Wide enough for 64 characters of the fixed font plus 30 pixels, and 150 pixels tall.
    Text3->setMinimumSize(QFontMetrics(fixed).horizontalAdvance(QString(64, 'x')) + 30, 150);
    auto* nodes = new QHBoxLayout;
    nodes->addWidget(Label2);
    nodes->addWidget(Text1);
    nodes->addSpacing(20);
    nodes->addWidget(Label3);
    nodes->addWidget(Text2);
    nodes->addStretch();
    auto* f1 = new QVBoxLayout(Frame1);
    f1->addLayout(nodes);
    f1->addWidget(Label1);
    f1->addWidget(Text3);

    Frame2 = new QGroupBox("Where do you want the repeated pipes to connect into?", this);
    Frame2->setObjectName("Frame2");
    Label4 = label(Frame2, "Label4", "Existing end &node number");
    Text4 = edit(Frame2, "Text4", 80);
    Label4->setBuddy(Text4);
    Label6 = label(Frame2, "Label6", "Angle (deg) to be changed to");
    auto* f2 = new QGridLayout(Frame2);
    f2->addWidget(Label4, 0, 0);
    f2->addWidget(Text4, 0, 1);
    f2->addWidget(Label6, 1, 0, 1, 3);
    // Six angle boxes, Text5 to Text10, in three rows. Even k goes in column 0, and odd k goes in
    // column 2 with a "to" label between. So k=0,1 form the first pair on row 2 and k=4,5 the last
    // on row 4.
    for (int k = 0; k < 6; ++k) {
        // The temporary name lasts to the end of the statement, long enough for setObjectName
        // inside edit.
        angles[std::size_t(k)] = edit(Frame2, QString("Text%1").arg(k + 5).toLatin1().constData(), 60);
        auto* to = new QLabel(k % 2 == 0 ? QString() : "to", Frame2);
        if (k % 2 == 0) {
            f2->addWidget(angles[std::size_t(k)], 2 + k / 2, 0, Qt::AlignRight);
        } else {
            f2->addWidget(to, 2 + k / 2, 1, Qt::AlignCenter);
            f2->addWidget(angles[std::size_t(k)], 2 + k / 2, 2);
        }
    }

    cmdCopy = new QPushButton("Copy", this);
    cmdCopy->setObjectName("cmdCopy");
    cmdCopy->setAutoDefault(false);
    Command2 = new QPushButton("Cancel", this);
    Command2->setObjectName("Command2");
    Command2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCopy);
    buttons->addWidget(Command2);
    auto* lower = new QHBoxLayout;
    lower->addWidget(Frame2);
    lower->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addLayout(lower);
    main->addLayout(buttons);
    // The frame and the button that appear later have their room from the
    // start: the dialog keeps the size and the place it opened with.
    for (QWidget* later : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(cmdCopy)}) {
        QSizePolicy keep = later->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        later->setSizePolicy(keep);
    }

    connect(Text1, &QLineEdit::textChanged, this, &QORF31::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &QORF31::Text2_Change);
    connect(Text4, &QLineEdit::textChanged, this, &QORF31::Text4_Change);
    connect(cmdCopy, &QPushButton::clicked, this, &QORF31::cmdCopy_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF31::Command2_Click);
    Form_Load();
}

void QORF31::Form_Load() {
    setWindowTitle("Repeat a group of existing pipes with new node numbers");
    for (QLineEdit* e : {Text1, Text2, Text4}) e->clear();
    Text3->clear();
    // An angle left at 0 still reads as a number, so Copy needs no angle to be typed.
    for (QLineEdit* e : angles) e->setText("0");
    cmdCopy->hide();
    Frame2->hide();
    // Column heads for the rows findRepeatGroup writes to Text3, in the same fixed font as the
    // listing.
    Label1->setText("Start End  mm  Length Direction  PT VT HC  Area  Options");
    adjustSize();
    winhelp::centre(this);
}

void QORF31::findGroup() {
    // A node box that holds no number yet (typing on, or a text Copy will
    // tell) leaves the group as it was.
    if (!winhelp::boxNumber(Text1->text(), repeatStartField()) || !winhelp::boxNumber(Text2->text(), repeatEndField()))
        return;
    const RepeatGroupView v = findRepeatGroup(s_, str(Text1->text()), str(Text2->text()));
    // Hidden again when a later search finds no group.
    Frame2->setVisible(v.groupFound);
    // An absent listing leaves the previous one in Text3.
    if (v.text3) Text3->setPlainText(q(*v.text3));
    if (v.groupFound) {
        // The target is emptied so that a node typed for an earlier group is not reused.
        Text4->clear();
        Text4->setFocus();
    }
}

void QORF31::Text1_Change() { findGroup(); }
void QORF31::Text2_Change() { findGroup(); }
// Copy appears with the first edit of the target box and stays shown; the reading in cmdCopy_Click
// is what refuses an empty or non-numeric target.
void QORF31::Text4_Change() { cmdCopy->show(); }

void QORF31::cmdCopy_Click() {
    // Each box is read whole, or told there and nothing is copied.
    if (!winhelp::readBoxNumber(s_, Text1, repeatStartField()) || !winhelp::readBoxNumber(s_, Text2, repeatEndField()) ||
        !winhelp::readBoxNumber(s_, Text4, repeatTargetField()))
        return;
    // The first angle that fails ends the copy, after it has been told.
    for (QLineEdit* angle : angles)
        if (!winhelp::readBoxNumber(s_, angle, repeatAngleField())) return;
    RepeatInput in;
    in.text1 = str(Text1->text());
    in.text2 = str(Text2->text());
    in.text4 = str(Text4->text());
    // The texts go on as typed; the numbers read above serve only as the check.
    for (int k = 0; k < 6; ++k) in.angles[std::size_t(k)] = str(angles[std::size_t(k)]->text());
    // accept is left to the callback, so any outcome that does not call it keeps the dialog open.
    last_ = commitRepeatGroup(s_, in, [this] { accept(); });
    // A target that is not an end node is emptied and gets the focus for another try; other
    // outcomes leave the boxes as they are.
    if (last_ == RepeatOutcome::NotEndNode) {
        Text4->clear();
        Text4->setFocus();
    }
}

void QORF31::Command2_Click() { reject(); }

// accept and reject both end here, so Copy, Cancel, Esc and the close box all set view mode.
void QORF31::done(int result) {
    QDialog::done(result);
    app(s_).setViewMode();
}

void showRepeatGroup(Session& s, QWidget* parent) {
    // Lives on the stack: runModal returns before f goes out of scope.
    QORF31 f(s, parent);
    runModal(s, f);
}

} // namespace qor
