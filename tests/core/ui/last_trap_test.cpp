// The application's last trap: an error that no step of a window's handler
// traps, raised by a key, a focus change or a click delivered as the user
// gives them, is reported in the standard form through the session, and the
// window and the program go on.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "core/session.h"
#include "core/ui/box_number.h"
#include "core/ui/last_trap.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "support/scripted_uihost.h"
#include "support/ui/entry_roads.h"
#include "support/ui/real_message_boxes.h"
#include "support/witnessed_session.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QOR_LEAK_CHECKED 1
#endif
#ifdef QOR_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace qor::test {
namespace {

// An error that reaches the last trap has unwound through the toolkit's
// own frames, which are built without unwinding cleanup: what they held is
// lost, a few hundred bytes, the price of going on. The leak checker is told
// to pass over what is allocated while these tests raise on purpose.
struct RaisingOnPurpose {
    RaisingOnPurpose() {
#ifdef QOR_LEAK_CHECKED
        __lsan_disable();
#endif
    }
    ~RaisingOnPurpose() {
#ifdef QOR_LEAK_CHECKED
        __lsan_enable();
#endif
    }
};

// A window whose handlers read their boxes with the raw Val, as a handler
// that no step traps would.
struct RawWindow {
    QDialog window;
    QLineEdit* txtStart = new QLineEdit(&window);
    QLineEdit* txtEnd = new QLineEdit(&window);
    QPushButton* cmdApply = new QPushButton("Apply", &window);
    double applied = -1;
    int changes = 0;

    RawWindow() {
        window.setObjectName("frmRaw");
        txtStart->setObjectName("txtStart");
        txtEnd->setObjectName("txtEnd");
        cmdApply->setObjectName("cmdApply");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(txtStart);
        layout->addWidget(txtEnd);
        layout->addWidget(cmdApply);
        QObject::connect(txtStart, &QLineEdit::textChanged, &window, [this](const QString& t) {
            Val(t.toStdString());
            ++changes;
        });
        QObject::connect(cmdApply, &QPushButton::clicked, &window, [this] { applied = Val(txtEnd->text().toStdString()); });
    }
};

TEST(LastTrap, AnErrorRaisedByAKeyOrAClickIsReportedAndTheWindowGoesOn) {
    RaisingOnPurpose raising;
    WitnessedSession s;
    ScopedScriptedUi ui(s);
    ui.host.allowUnscripted = true;
    winhelp::LastTrapReports reports(s);
    RawWindow w;
    w.window.show();
    ASSERT_NE(QorApplication::instance(), nullptr);
    const int before = QorApplication::instance()->untrapped();

    w.txtStart->setFocus();
    QTest::keyClicks(w.txtStart, "1e400");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Overflow\nin QOR.frmRaw.txtStart_KeyDown at line 0");
    EXPECT_EQ(QorApplication::instance()->untrapped(), before + 1);

    // The window goes on: the box takes the next keys, the button its click.
    QTest::keyClick(w.txtStart, Qt::Key_Backspace);
    EXPECT_EQ(w.txtStart->text(), "1e40");
    w.txtEnd->setText("1e999");
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_EQ(ui.host.messages[1].text, "Overflow\nin QOR.frmRaw.cmdApply_MouseUp at line 0");
    EXPECT_EQ(w.applied, -1);
    w.txtEnd->setText("7");
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    EXPECT_EQ(w.applied, 7);
    EXPECT_EQ(ui.host.messages.size(), 2u);
}

TEST(LastTrap, TheReportGoesBackToWhoHadItBefore) {
    RaisingOnPurpose raising;
    auto* app = QorApplication::instance();
    ASSERT_NE(app, nullptr);
    int seen = 0;
    const auto outer = app->setReport([&](const std::exception&, const std::string&, const std::string&) { ++seen; });
    QLineEdit box;
    QObject::connect(&box, &QLineEdit::textChanged, &box, [](const QString&) { throw QorError(6, "QOR", "Overflow"); });
    box.show();
    {
        WitnessedSession s;
        ScopedScriptedUi ui(s);
        ui.host.allowUnscripted = true;
        winhelp::LastTrapReports reports(s);
        QTest::keyClick(&box, Qt::Key_1);
        EXPECT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(seen, 0);
    }
    QTest::keyClick(&box, Qt::Key_2);
    EXPECT_EQ(seen, 1);
    app->setReport(outer);
}

// A message box of the session that, while it stands, delivers what the user
// does meanwhile: a key to another box, whose handler raises again.
class BoxDeliveringAKey final : public UiHost {
public:
    std::vector<std::string> texts;
    QLineEdit* meanwhile = nullptr;
    MsgReply messageBox(const MessageRequest& request) override {
        texts.push_back(request.text);
        if (texts.size() == 1 && meanwhile) QTest::keyClick(meanwhile, Qt::Key_2);
        return MsgReply::OK;
    }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void yield() override {}
    void setBusy(bool) override {}
};

// An error raised while the last trap's report stands opens no second
// report over it; once the report is closed, the next error is reported.
TEST(LastTrap, AnErrorWhileTheReportStandsOpensNoSecondReport) {
    RaisingOnPurpose raising;
    WitnessedSession s;
    BoxDeliveringAKey host;
    s.hosts.ui = &host;
    winhelp::LastTrapReports reports(s);
    QDialog window;
    window.setObjectName("frmRaw");
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    first->setObjectName("txtFirst");
    second->setObjectName("txtSecond");
    for (QLineEdit* box : {first, second})
        QObject::connect(box, &QLineEdit::textChanged, box, [](const QString&) { throw QorError(6, "QOR", "Overflow"); });
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    host.meanwhile = second;
    const int before = QorApplication::instance()->untrapped();

    QTest::keyClick(first, Qt::Key_1);
    EXPECT_EQ(QorApplication::instance()->untrapped(), before + 2);
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], "Overflow\nin QOR.frmRaw.txtFirst_KeyDown at line 0");

    QTest::keyClick(second, Qt::Key_3);
    ASSERT_EQ(host.texts.size(), 2u);
    EXPECT_EQ(host.texts[1], "Overflow\nin QOR.frmRaw.txtSecond_KeyDown at line 0");
    s.hosts.ui = nullptr;
}

// A session whose messages are recorded, and a shown window of two boxes:
// the box a number is read from for its field, and another.
struct BoxNumber : ::testing::Test {
    WitnessedSession s;
    ScopedScriptedUi ui{s};
    QDialog window;
    QLineEdit* box = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    const NumberField field{"the minimum height", 1e5, false};
    BoxNumber() {
        ui.host.allowUnscripted = true;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

// A box read through the one reader: what the field cannot take is told,
// naming the box and the text, the box keeps the focus and nothing is given.
TEST_F(BoxNumber, WhatTheFieldCannotTakeIsToldAndTheBoxKeepsTheFocus) {
    const struct {
        const char* text;
        std::optional<double> value;
        const char* told;
    } cases[] = {
        {"12,5", 12.5, ""},
        {"1\u00a0234,5", 1234.5, ""},
        {"\u0661\u0662", 12, ""},
        {"2.5\t7", 2.5, ""},
        {"1.234.5", std::nullopt, "The text \"1.234.5\" in the minimum height is no number."},
        {"1e400", std::nullopt, "The number \"1e400\" in the minimum height is larger than"},
        {"1234567890123456789012345678901234567890", std::nullopt, "The number \"1234567890123456789012345678901234567890\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ui.host.clear();
        box->setText(QString::fromUtf8(c.text));
        other->setFocus();
        EXPECT_EQ(winhelp::readBoxNumber(s, box, field), c.value);
        if (*c.told) {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].text.rfind(c.told, 0), 0u) << ui.host.messages[0].text;
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), box->text());
        } else {
            EXPECT_TRUE(ui.host.messages.empty());
            EXPECT_TRUE(other->hasFocus());
        }
    }
}

// A window whose number box is read through the box readings as it is left
// and by its commit button, as every such window reads it: the box on the
// second page of a tab, and within that on the second page of a stack.
struct ReadWindow {
    explicit ReadWindow(const Session& s) : readings(s), leaving(this) {
        auto* layout = new QVBoxLayout(&window);
        tabs = new QTabWidget(&window);
        first = new QLineEdit;
        tabs->addTab(first, "First");
        stack = new QStackedWidget;
        stack->addWidget(new QLineEdit);
        box = new QLineEdit;
        stack->addWidget(box);
        tabs->addTab(stack, "Second");
        layout->addWidget(tabs);
        commit = new QPushButton("OK", &window);
        layout->addWidget(commit);
        QObject::connect(commit, &QPushButton::clicked, [this] { readings.read(box, field); });
        box->installEventFilter(&leaving);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Reads the box as the focus leaves it for another place in the window.
    struct Leaving : QObject {
        explicit Leaving(ReadWindow* w) : w(w) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (winhelp::leavesTheBox(e) && !w->readings.telling()) w->readings.read(w->box, w->field);
            return false;
        }
        ReadWindow* w;
    };
    void showBox() {
        tabs->setCurrentIndex(1);
        stack->setCurrentIndex(1);
        box->setFocus();
    }
    void type(const QString& text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    const NumberField field{"the minimum height", 1e5, false};
    QDialog window;
    winhelp::BoxReadings readings;
    Leaving leaving;
    QTabWidget* tabs = nullptr;
    QStackedWidget* stack = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* box = nullptr;
    QPushButton* commit = nullptr;
};

// A refused text is told once for each thing the user does: a click on the
// commit button leaves the box and presses the button, one message; the
// button pressed again, the text typed again and left, another text put in
// without a key: told again. Read again with nothing done meanwhile, or the
// box's menu opened over it: no second message.
TEST(BoxReadings, ARefusedTextIsToldOnceForEachThingTheUserDoes) {
    WitnessedSession s;
    ScopedScriptedUi ui(s);
    ui.host.allowUnscripted = true;
    ReadWindow w(s);
    w.showBox();
    w.type("1.2.3");
    auto toldSoFar = [&](std::size_t n, const char* shown) {
        ASSERT_EQ(ui.host.messages.size(), n);
        EXPECT_EQ(ui.host.messages.back().text.rfind(std::string("The text \"") + shown + "\" in the minimum height", 0), 0u)
            << ui.host.messages.back().text;
        EXPECT_TRUE(w.box->hasFocus());
    };
    QTest::keyClick(w.box, Qt::Key_Tab);
    toldSoFar(1, "1.2.3");
    QTest::mouseClick(w.commit, Qt::LeftButton);
    toldSoFar(2, "1.2.3");
    QTest::mouseClick(w.commit, Qt::LeftButton);
    toldSoFar(3, "1.2.3");
    w.type("1.2.3");
    QTest::keyClick(w.box, Qt::Key_Tab);
    toldSoFar(4, "1.2.3");
    // Nothing done since: the same text is not told twice.
    EXPECT_EQ(w.readings.read(w.box, w.field), std::nullopt);
    toldSoFar(4, "1.2.3");
    // Another text, from the box's menu or a drop: told at once.
    w.box->selectAll();
    QApplication::clipboard()->setText("4.5.6");
    w.box->paste();
    EXPECT_EQ(w.readings.read(w.box, w.field), std::nullopt);
    toldSoFar(5, "4.5.6");
    // The box's own menu opening over it is no leaving.
    QMenu menu(w.box);
    menu.addAction("Paste");
    menu.popup(w.box->mapToGlobal(QPoint(2, 2)));
    QApplication::processEvents();
    menu.close();
    QApplication::processEvents();
    EXPECT_EQ(ui.host.messages.size(), 5u);
    EXPECT_TRUE(w.box->hasFocus());
}

// With the program's real message box, answered by a key or a click whose
// events reach the application, one thing the user does is told once: the
// box left by Tab or by a click on the commit, the commit clicked with the
// box elsewhere, or pressed by Enter. The box stays with its text and the
// focus; a click whose press brought the message up does not press the
// commit as well.
TEST(BoxReadings, ARefusedTextIsToldOnceForEachThingTheUserDoesWithARealMessageBox) {
    enum class Doing { TabFromTheBox, CommitClickedFromTheBox, CommitClickedFromElsewhere, EnterInTheBox };
    const struct {
        const char* what;
        Doing doing;
    } rows[] = {{"Tab from the box", Doing::TabFromTheBox},
                {"the commit clicked from the box", Doing::CommitClickedFromTheBox},
                {"the commit clicked from another box", Doing::CommitClickedFromElsewhere},
                {"Enter in the box", Doing::EnterInTheBox}};
    for (const auto& row : rows) {
        for (auto answer : EveryAnswer) {
            SCOPED_TRACE(std::string(row.what) +
                         (answer == RealMessageBoxes::Answer::Key ? ", answered by a key" : ", answered by a click"));
            WitnessedSession s;
            RealMessageBoxes boxes(s);
            boxes.answer = answer;
            ReadWindow w(s);
            int commits = 0;
            QObject::connect(w.commit, &QPushButton::clicked, [&] { ++commits; });
            w.commit->setDefault(true);
            if (row.doing == Doing::CommitClickedFromElsewhere) {
                w.box->setText("1.2.3");
                w.first->setFocus();
            } else {
                w.showBox();
                w.type("1.2.3");
            }
            switch (row.doing) {
            case Doing::TabFromTheBox: QTest::keyClick(w.box, Qt::Key_Tab); break;
            case Doing::CommitClickedFromTheBox:
            case Doing::CommitClickedFromElsewhere: boxes.click(w.commit); break;
            case Doing::EnterInTheBox: QTest::keyClick(w.box, Qt::Key_Return); break;
            }
            QApplication::processEvents();
            ASSERT_EQ(boxes.messages.size(), 1u) << ::testing::PrintToString(boxes.titles());
            EXPECT_EQ(boxes.messages[0].title, "Not a number");
            const bool commitPressed =
                row.doing == Doing::CommitClickedFromElsewhere || row.doing == Doing::EnterInTheBox;
            EXPECT_EQ(commits, commitPressed ? 1 : 0);
            EXPECT_EQ(w.box->text(), "1.2.3");
            EXPECT_TRUE(w.box->isVisible());
            EXPECT_EQ(w.window.focusWidget(), w.box);
            // The same text, nothing done since: no second message.
            EXPECT_EQ(w.readings.read(w.box, w.field), std::nullopt);
            EXPECT_EQ(boxes.messages.size(), 1u);
        }
    }
}

// The box that tells is shown as it takes the focus back: the pages that hold
// it made current, the tab bar following, whether a commit read it on a hidden
// page or a click on another tab took the focus away.
TEST(BoxReadings, TheBoxThatTellsIsShownWithTheFocus) {
    WitnessedSession s;
    ScopedScriptedUi ui(s);
    ui.host.allowUnscripted = true;
    {
        ReadWindow w(s);
        w.box->setText("1.2.3");
        w.tabs->setCurrentIndex(0);
        w.first->setFocus();
        QTest::mouseClick(w.commit, Qt::LeftButton);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(w.tabs->currentIndex(), 1);
        EXPECT_EQ(w.tabs->tabBar()->currentIndex(), 1);
        EXPECT_EQ(w.stack->currentIndex(), 1);
        EXPECT_TRUE(w.box->isVisible());
        EXPECT_TRUE(w.box->hasFocus());
    }
    ui.host.clear();
    {
        ReadWindow w(s);
        w.showBox();
        w.type("1.2.3");
        QTabBar* bar = w.tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QApplication::processEvents();
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(w.tabs->currentIndex(), 1);
        EXPECT_EQ(bar->currentIndex(), 1);
        EXPECT_TRUE(w.box->isVisible());
        EXPECT_TRUE(w.box->hasFocus());
        EXPECT_EQ(w.box->text(), "1.2.3");
    }
}

// A long number pasted, typed or dropped into a box is quoted in its message
// by its start and its end, as a long path is, not as one line of 300 digits.
TEST_F(BoxNumber, ALongTextIsQuotedByItsStartAndItsEnd) {
    std::string digits;
    for (int k = 0; k < 30; ++k) digits += "1234567890";
    for (Road road : Roads) {
        SCOPED_TRACE(roadName(road));
        ui.host.clear();
        enterByRoad(box, QString::fromStdString(digits), road);
        ASSERT_EQ(box->text().toStdString(), digits);
        EXPECT_EQ(winhelp::readBoxNumber(s, box, field), std::nullopt);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string quoted = digits.substr(0, 40) + "..." + digits.substr(240);
        EXPECT_EQ(ui.host.messages[0].text.rfind("The number \"" + quoted + "\" in the minimum height is larger", 0), 0u)
            << ui.host.messages[0].text;
    }
}

} // namespace
} // namespace qor::test
