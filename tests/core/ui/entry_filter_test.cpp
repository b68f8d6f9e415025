// What enters a box with a key filter, by every road: the filter's rule for
// each character, the typographic minus as a minus, nothing of a refused
// entry, and the program's own text left as set.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>

#include "core/ui/entry_filter.h"
#include "support/ui/entry_roads.h"
#include "support/user_locale.h"

namespace qor::test {
namespace {

// Digits and the point; a comma enters a point; a minus only in front.
int numberKey(int key, const QString& after) {
    if (key == ',') key = '.';
    if (key == '-') return after.indexOf('-') == 0 && after.count('-') == 1 ? key : 0;
    return key == '.' || (key >= '0' && key <= '9') ? key : 0;
}

// The same with one point at most.
int numberKeyOnePoint(int key, const QString& after) {
    if (key == ',') key = '.';
    if (key == '.' && after.count('.') + after.count(',') > 1) return 0;
    return numberKey(key, after);
}

TEST(EntryFilter, EveryRoadEntersWhatTypingWould) {
    const struct {
        const char* entered;
        const char* shown;
    } cases[] = {
        {"2,5", "2.5"},       {"12,5", "12.5"},    {"\u22125.5", "-5.5"}, {"-1000", "-1000"},
        {"5\u22122", "52"},    {"1e3", "13"},        {"abc", ""},          {"0,75\n", "0.75"},
        {"\u00e9,5", ".5"},
    };
    for (Road road : Roads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(roadName(road) + " \"" + c.entered + "\"");
            QLineEdit box;
            winhelp::filterEntry(&box, numberKey);
            box.show();
            enterByRoad(&box, QString::fromUtf8(c.entered), road);
            EXPECT_EQ(box.text().toStdString(), c.shown);
        }
    }
}

TEST(EntryFilter, AnEntryOfWhichNothingPassesChangesNothing) {
    for (Road road : {Road::Pasted, Road::InputMethod}) {
        SCOPED_TRACE(roadName(road));
        QLineEdit box;
        winhelp::filterEntry(&box, numberKey);
        box.show();
        enterByRoad(&box, "4.5", Road::Typed);
        box.selectAll();
        QSignalSpy changes(&box, &QLineEdit::textChanged);
        if (road == Road::Pasted) {
            QApplication::clipboard()->setText("abc");
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString("x");
            QApplication::sendEvent(&box, &commit);
        }
        EXPECT_EQ(box.text(), "4.5");
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST(EntryFilter, TheProgramsOwnTextStaysAsSetAndTypingAfterItIsFiltered) {
    QLineEdit box;
    winhelp::filterEntry(&box, numberKey);
    box.show();
    box.setFocus();
    box.setText("1E+30");
    EXPECT_EQ(box.text(), "1E+30");
    box.end(false);
    QTest::keyClicks(&box, ",x5");
    EXPECT_EQ(box.text(), "1E+30.5");
    EXPECT_TRUE(box.hasAcceptableInput());
}

// What a designer pastes from a sheet or types on a keyboard of another
// script, into a box that takes a number: the first cell of a row, the
// user's digits as ASCII digits, grouping blanks kept for the reader.
TEST(EntryFilter, ANumberBoxTakesTheFirstCellAndTheUsersDigitsByEveryRoad) {
    const struct {
        const char* entered;
        const char* shown;
    } cases[] = {
        {"2.5\t7", "2.5"},
        {"2.5\r\n7\r\n", "2.5"},
        {"\n2,5\n", "2.5"},
        {"\u0661\u0662", "12"},                 // Arabic-Indic
        {"\u06f1\u06f2\u066b\u06f5", "12.5"}, // Persian with the Arabic decimal mark
        {"\uff12\uff0e\uff15", "2.5"},         // fullwidth
        {"\u0661\u066c\u0662\u0663\u0664", "1 234"},
        {"1\u00a0234,5", "1 234.5"},
        {"1\u202f234,5", "1 234.5"},
        {"\u22125.5", "-5.5"},
    };
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8", "ar_EG.UTF-8"}) {
        ScopedUserLocale user(locale);
        for (Road road : Roads) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(locale) + " " + roadName(road) + " \"" + c.entered + "\"");
                // A tab or a line break cannot be typed into a line box.
                if (road == Road::Typed && QString::fromUtf8(c.entered).contains(QRegularExpression("[\t\r\n]")))
                    continue;
                QLineEdit box;
                winhelp::filterNumberEntry(&box);
                box.show();
                enterByRoad(&box, QString::fromUtf8(c.entered), road);
                EXPECT_EQ(box.text().toStdString(), c.shown);
            }
        }
    }
}

// A box of whole numbers refuses a typed point, key by key; a number pasted
// with a decimal mark enters its whole part, never its digits run together
// ("12.5" is not 125), and a grouped number, whose whole part that is not,
// enters nothing.
TEST(EntryFilter, ANumberPastedIntoABoxOfWholeNumbersEntersItsWholePartOrNothing) {
    const auto digits = [](int key, const QString&) { return key == ' ' || (key >= '0' && key <= '9') ? key : 0; };
    const struct {
        const char* entered;
        const char* typed;
        const char* pasted;
    } cases[] = {
        {"12.5", "125", "12"},        {"2,5", "25", "2"},           {"2.5\t7", nullptr, "2"},
        {"1\u00a0234,5", "1 2345", "1 234"}, {"1.234,5", "12345", ""}, {"1,234.5", "12345", ""},
        {"1e400", "1400", "1400"},     {"-12", "12", "12"},          {"\u0661\u0662\u066b\u0665", "125", "12"},
    };
    for (const auto& c : cases) {
        for (Road road : Roads) {
            const char* expected = road == Road::Typed ? c.typed : c.pasted;
            if (!expected) continue;
            SCOPED_TRACE(roadName(road) + " \"" + c.entered + "\"");
            QLineEdit box;
            winhelp::filterNumberEntry(&box, digits);
            box.show();
            enterByRoad(&box, QString::fromUtf8(c.entered), road);
            EXPECT_EQ(box.text().toStdString(), expected);
        }
    }
    // A box that takes one point: a second mark in a paste is never the end
    // of the number pasted.
    for (const char* pasted : {"1.234,5", "1,234.5", "1.2.3"}) {
        SCOPED_TRACE(pasted);
        QLineEdit box;
        winhelp::filterNumberEntry(&box, numberKeyOnePoint);
        box.show();
        enterByRoad(&box, "7", Road::Typed);
        box.selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.text(), "7");
    }
}

// A box whose rule takes letters beyond ASCII (a name, an authority) keeps
// them whole, and a paste of several lines never puts a line break or a
// tab inside its value.
TEST(EntryFilter, ATextBoxKeepsEveryLetterAndOnlyTheFirstLineOfAPaste) {
    const auto anyLetter = [](int key, const QString&) { return key; };
    for (Road road : Roads) {
        SCOPED_TRACE(roadName(road));
        QLineEdit box;
        winhelp::filterEntry(&box, anyLetter);
        box.show();
        enterByRoad(&box, QString::fromUtf8("Beh\u00f6rde \u0141\u00f3d\u017a"), road);
        EXPECT_EQ(box.text(), QString::fromUtf8("Beh\u00f6rde \u0141\u00f3d\u017a"));
        if (road == Road::Typed) continue;
        enterByRoad(&box, "Stadt\tMitte\r\nZweite Zeile", road);
        EXPECT_EQ(box.text(), "Stadt");
    }
}

// Backspace at the end of text the program set takes its last letter, and
// after a paste the filter trimmed the cursor stands after what entered.
TEST(EntryFilter, BackspaceAfterTheProgramsTextAndTheCursorAfterATrimmedPaste) {
    QLineEdit area;
    winhelp::filterEntry(&area, [](int key, const QString&) { return key; });
    area.show();
    area.setFocus();
    area.setText("216 sq.m");
    area.end(false);
    QTest::keyClick(&area, Qt::Key_Backspace);
    EXPECT_EQ(area.text(), "216 sq.");

    QLineEdit box;
    winhelp::filterEntry(&box, numberKey);
    box.show();
    box.setFocus();
    enterByRoad(&box, "15", Road::Typed);
    box.setCursorPosition(1);
    QApplication::clipboard()->setText("2x,y5\t9");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "12.55");
    EXPECT_EQ(box.cursorPosition(), 4);
    QTest::keyClick(&box, Qt::Key_3);
    EXPECT_EQ(box.text(), "12.535");
}

} // namespace
} // namespace qor::test
