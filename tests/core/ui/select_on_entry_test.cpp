// A box given selectOnEntry: whatever way the focus comes to it, its whole
// text is selected, so that what is typed replaces it; what the user does
// with the mouse once in the box stays the user's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "core/ui/window_helpers.h"
#include "support/ui/clicks.h"

using namespace qor;
using test::boxText;
using test::clickAt;
using test::clickTarget;

namespace {

const QString Value = "123.456";

// A line edit and an editable combo box between two plain boxes, each with a
// label whose Alt key gives it the focus.
struct Form {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    QLineEdit* edit = new QLineEdit(&window);
    QComboBox* combo = new QComboBox(&window);
    QLineEdit* after = new QLineEdit(&window);

    Form() {
        auto* row = new QHBoxLayout(&window);
        auto* editLabel = new QLabel("&Length", &window);
        auto* comboLabel = new QLabel("&Slope", &window);
        editLabel->setBuddy(edit);
        comboLabel->setBuddy(combo);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(editLabel),
                           static_cast<QWidget*>(edit), static_cast<QWidget*>(comboLabel),
                           static_cast<QWidget*>(combo), static_cast<QWidget*>(after)})
            row->addWidget(w);
        combo->setMinimumWidth(160);
        winhelp::makeTypable(combo);
        combo->addItems({"0.00", "1.50", "2.00"});
        winhelp::selectOnEntry(edit);
        winhelp::selectOnEntry(combo);
        fill();
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void fill() {
        edit->setText(Value);
        combo->setEditText(Value);
    }
};

QLineEdit* lineOf(QWidget* box) { return static_cast<QLineEdit*>(clickTarget(box)); }

struct Box {
    const char* what;
    QWidget* (*of)(Form&);
    Qt::Key shortcut;
};
const Box Boxes[] = {
    {"line edit", [](Form& f) -> QWidget* { return f.edit; }, Qt::Key_L},
    {"combo box", [](Form& f) -> QWidget* { return f.combo; }, Qt::Key_S},
};

} // namespace

TEST(SelectOnEntry, TheWholeTextIsSelectedHoweverTheFocusComes) {
    struct Way {
        const char* what;
        std::function<void(Form&, QWidget* box, Qt::Key shortcut)> enter;
    };
    std::vector<Way> ways = {
        {"Tab", [](Form&, QWidget* box, Qt::Key) {
             box->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
             ASSERT_FALSE(box->hasFocus());
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
        {"Shift+Tab", [](Form&, QWidget* box, Qt::Key) {
             box->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             ASSERT_FALSE(box->hasFocus());
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"its label's Alt key", [](Form& f, QWidget*, Qt::Key k) {
             f.before->setFocus();
             QTest::keyClick(&f.window, k, Qt::AltModifier);
         }},
        {"the program", [](Form&, QWidget* box, Qt::Key) { box->setFocus(); }},
        // As a window opens with the focus in the box, or is activated again.
        {"its window becoming active", [](Form& f, QWidget* box, Qt::Key) {
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             box->setFocus();
             ASSERT_FALSE(box->hasFocus());
             QApplication::setActiveWindow(&f.window);
         }},
    };
    for (int x : {3, 60, 120})
        ways.push_back({"a click", [x](Form&, QWidget* box, Qt::Key) {
                            clickAt(box, std::min(x, clickTarget(box)->width() - 4));
                        }});
    for (const Box& b : Boxes)
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(b.what) + " entered by " + way.what);
            Form f;
            QWidget* box = b.of(f);
            way.enter(f, box, b.shortcut);
            ASSERT_TRUE(box->hasFocus());
            EXPECT_EQ(lineOf(box)->selectedText(), Value);
            QTest::keyClicks(lineOf(box), "9");
            EXPECT_EQ(boxText(box), "9");
        }
}

TEST(SelectOnEntry, ASelectionDraggedOutWithTheClickIsKept) {
    for (const Box& b : Boxes) {
        SCOPED_TRACE(b.what);
        Form f;
        QLineEdit* line = lineOf(b.of(f));
        const QPoint from(3, line->height() / 2);
        const QPoint to = from + QPoint(line->fontMetrics().horizontalAdvance("123"), 0);
        QTest::mousePress(line, Qt::LeftButton, {}, from);
        QTest::mouseMove(line, to);
        QTest::mouseRelease(line, Qt::LeftButton, {}, to);
        ASSERT_TRUE(line->hasFocus());
        EXPECT_TRUE(line->hasSelectedText());
        EXPECT_NE(line->selectedText(), Value) << "the dragged part, not the whole text";
        EXPECT_TRUE(Value.startsWith(line->selectedText())) << line->selectedText().toStdString();
    }
}

// The list of an editable combo box opened and closed: its arrow clicked to
// enter the box, or the list opened from the keyboard in the box; the next
// click in the text puts the caret where it lands, and the list closing does
// not select the text again.
TEST(SelectOnEntry, TheComboBoxListLeavesTheCaretWhereTheUserPutsIt) {
    auto caretAfterAClick = [](QComboBox* c) {
        QTest::mouseClick(c->lineEdit(), Qt::LeftButton, {}, QPoint(3, c->lineEdit()->height() / 2));
        EXPECT_FALSE(c->lineEdit()->hasSelectedText()) << c->lineEdit()->selectedText().toStdString();
        EXPECT_EQ(c->lineEdit()->cursorPosition(), 0);
    };
    {
        SCOPED_TRACE("entered by the arrow");
        Form f;
        // The list opens as the arrow is pressed and takes the release.
        const QRect arrow(f.combo->width() - 12, 0, 12, f.combo->height());
        QTest::mousePress(f.combo, Qt::LeftButton, {}, arrow.center());
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_TRUE(f.combo->hasFocus());
        caretAfterAClick(f.combo);
    }
    {
        SCOPED_TRACE("the list opened from the box");
        Form f;
        clickAt(f.combo, 3);
        caretAfterAClick(f.combo);
        QTest::keyClick(f.combo->lineEdit(), Qt::Key_End);
        QTest::keyClick(f.combo->lineEdit(), Qt::Key_F4);
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_TRUE(f.combo->hasFocus());
        EXPECT_FALSE(f.combo->lineEdit()->hasSelectedText());
        EXPECT_EQ(f.combo->lineEdit()->cursorPosition(), Value.size());
    }
}

// A click that brought the focus and lost it before it ended, as to a box
// whose refused value takes the focus back: its end finds the box left and
// leaves it so.
TEST(SelectOnEntry, AClickWhoseFocusLeftBeforeItEndedSelectsNothing) {
    for (const Box& b : Boxes) {
        SCOPED_TRACE(b.what);
        Form f;
        f.before->setFocus();
        QLineEdit* line = lineOf(b.of(f));
        QTest::mousePress(line, Qt::LeftButton, {}, QPoint(3, line->height() / 2));
        ASSERT_TRUE(line->hasFocus());
        f.before->setFocus();
        QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(3, line->height() / 2));
        EXPECT_TRUE(f.before->hasFocus());
        EXPECT_FALSE(line->hasSelectedText()) << line->selectedText().toStdString();
    }
}
