// What enters a box with a key filter, by every road: the filter's rule for
// each character, the typographic minus as a minus, nothing of a refused
// entry, and the program's own text left as set.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/ui/box_number.h"
#include "core/ui/entry_filter.h"
#include "core/ui/window_helpers.h"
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
        // Where the desktop groups thousands with a comma (ar_EG): the comma
        // stays for the reader to tell.
        const char* commaGroups = nullptr;
    } cases[] = {
        {"2.5\t7", "2.5"},
        {"2.5\r\n7\r\n", "2.5"},
        {"\n2,5\n", "2.5", "2,5"},
        {"\u0661\u0662", "12"},                 // Arabic-Indic
        {"\u06f1\u06f2\u066b\u06f5", "12.5"}, // Persian with the Arabic decimal mark
        {"\uff12\uff0e\uff15", "2.5"},         // fullwidth
        {"\u0661\u066c\u0662\u0663\u0664", "1 234"},
        {"1\u00a0234,5", "1 234.5", "1 234,5"},
        {"1\u202f234,5", "1 234.5", "1 234,5"},
        {"\u22125.5", "-5.5"},
    };
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8", "ar_EG.UTF-8"}) {
        ScopedUserLocale user(locale);
        const bool commaGroups = std::string(locale) == "ar_EG.UTF-8";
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
                EXPECT_EQ(box.text().toStdString(), commaGroups && c.commaGroups ? c.commaGroups : c.shown);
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
        {"1\u00a0234,5", "1 2345", "1234"}, {"1.234,5", "12345", ""}, {"1,234.5", "12345", ""},
        {"1e400", "1400", ""},         {"-12", "12", ""},            {"\u0661\u0662\u066b\u0665", "125", "12"},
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

// Digits and the point, a comma entering a point, no sign: a length or a
// distance that cannot be below 0.
int digitsAndPoint(int key, const QString&) {
    if (key == ',') key = '.';
    return key == '.' || (key >= '0' && key <= '9') ? key : 0;
}

int digitsOnly(int key, const QString&) { return key >= '0' && key <= '9' ? key : 0; }

// A paste into a number box enters the number it holds, written as the box
// writes numbers where its keys cannot take the pasted form, or nothing; a
// typed key keeps the key rule, key by key.
TEST(EntryFilter, APastedNumberEntersAsThatNumberOrNothingEnters) {
    const QString tiny = "0." + QString(49, u'0') + "1";
    const struct {
        const char* entered;
        QString signedPoint, point, digits; // what the paste enters each box
    } cases[] = {
        {"2.5e-1", "0.25", "0.25", "0"},
        {"5e1", "50", "50", "50"},
        {"1E+3", "1000", "1000", "1000"},
        {"1d2", "100", "100", "100"},
        {"1e400", "", "", ""},
        {"1e-50", tiny, tiny, "0"},
        {"3.4e38", "340000000000000000000000000000000000000", "340000000000000000000000000000000000000",
         "340000000000000000000000000000000000000"},
        {"0x10", "", "", ""},
        {"- 5", "-5", "", ""},
        {"\u22122,5", "-2.5", "", ""},
        {"-12.5", "-12.5", "", ""},
        {"1'200", "1200", "1200", "1200"},
        {"1\u2019200,5", "1200.5", "1200.5", "1200"},
        {"12,7", "12.7", "12.7", "12"},
        {"0.000000000000000000000000000000000000000001", "0.000000000000000000000000000000000000000001",
         "0.000000000000000000000000000000000000000001", "0"},
    };
    const struct {
        const char* name;
        int (*keys)(int, const QString&);
        QString (*pick)(const QString&, const QString&, const QString&);
    } boxes[] = {
        {"signed", numberKey, [](const QString& a, const QString&, const QString&) { return a; }},
        {"digits and point", digitsAndPoint, [](const QString&, const QString& b, const QString&) { return b; }},
        {"digits", digitsOnly, [](const QString&, const QString&, const QString& c) { return c; }},
    };
    for (const auto& b : boxes)
        for (Road road : {Road::Pasted, Road::Dropped, Road::InputMethod})
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(b.name) + ", " + roadName(road) + " \"" + c.entered + "\"");
                QLineEdit box;
                winhelp::filterNumberEntry(&box, b.keys);
                box.show();
                enterByRoad(&box, QString::fromUtf8(c.entered), road);
                EXPECT_EQ(box.text(), b.pick(c.signedPoint, c.point, c.digits));
            }
    // Typed, each key meets the box's rule as the user sees it refused.
    QLineEdit box;
    winhelp::filterNumberEntry(&box, digitsOnly);
    box.show();
    enterByRoad(&box, "1e400", Road::Typed);
    EXPECT_EQ(box.text(), "1400");
}

// A paste over a box's selected text (as Tab leaves it) gives the box what
// the same paste gives it emptied, whether the paste begins or ends as the
// replaced text does, by every road a paste takes and in every kind of
// filtered box; a drop enters at its place as it enters an empty box.
TEST(EntryFilter, APasteOverASelectionEntersWhatItEntersInTheEmptiedBox) {
    const struct {
        const char* seed;
        const char* pasted;
    } cases[] = {
        {"4.500", "2\t4.500"}, {"4.500", "1\n4.500"},  {"4.500", "4.5\t7"}, {"4.500", "4.5\r\n4.500"},
        {"5", "2\t5"},         {"7", "2.5\t7"},        {"250", "300\t250"}, {"0.00", "1\n0.00"},
        {"1.00", "2\t1.00"},   {"5", "12.5"},           {"10", "2\t0"},      {"0", "5\n0"},
        {"1", "2.5e-1"},        {"5", "1e400"},          {"2.5", "25"},        {"12", "1.234,5"},
        {"Stadt", "Stadt\tMitte"}, {"Mitte", "Stadt\tMitte"},
    };
    const struct {
        const char* name;
        bool number;
        int (*keys)(int, const QString&);
    } boxes[] = {
        {"signed", true, numberKey},
        {"one point", true, numberKeyOnePoint},
        {"digits and point", true, digitsAndPoint},
        {"digits", true, digitsOnly},
        {"text", false, [](int key, const QString&) { return key; }},
    };
    auto filtered = [](QLineEdit& box, bool number, int (*keys)(int, const QString&)) {
        if (number) winhelp::filterNumberEntry(&box, keys);
        else winhelp::filterEntry(&box, keys);
        box.show();
        box.setFocus();
    };
    for (const auto& b : boxes)
        for (const auto& c : cases) {
            const QString pasted = QString::fromUtf8(c.pasted);
            QLineEdit empty;
            filtered(empty, b.number, b.keys);
            pasteByRoad(&empty, pasted, PasteRoad::CtrlV);
            const QString alone = empty.text();
            for (PasteRoad road : PasteRoads) {
                SCOPED_TRACE(std::string(b.name) + ", " + pasteRoadName(road) + ", \"" + c.pasted + "\" over \"" +
                             c.seed + "\"");
                QLineEdit box;
                filtered(box, b.number, b.keys);
                box.setText(c.seed);
                box.selectAll();
                pasteByRoad(&box, pasted, road);
                // Nothing entering leaves the box as it was, as a refused key.
                EXPECT_EQ(box.text(), alone.isEmpty() ? QString(c.seed) : alone);
            }
            // A box of one point takes no second one beside the seed's.
            if (b.keys == numberKeyOnePoint && QString(c.seed).contains('.') && alone.contains('.')) continue;
            SCOPED_TRACE(std::string(b.name) + ", dropped \"" + c.pasted + "\" into \"" + c.seed + "\"");
            QLineEdit dropped;
            filtered(dropped, b.number, b.keys);
            dropped.setText(c.seed);
            const QString seed = QString::fromUtf8(c.seed);
            dropAt(&dropped, pasted, int(seed.size()));
            if (!alone.isEmpty()) EXPECT_EQ(dropped.text(), seed + alone);
            else EXPECT_EQ(dropped.text(), seed);
        }
}

// A paste at the cursor, nothing selected, enters its first cell where the
// cursor stands, wherever the keys before left it, by every road.
TEST(EntryFilter, APasteAtTheCursorEntersWhereTheCursorStands) {
    const struct {
        const char* typed;
        Qt::Key then;
        const char* pasted;
        const char* shown;
    } cases[] = {
        {"12", Qt::Key_Home, "1\t9", "112"},   {"55", Qt::Key_Left, "5\t9", "555"},
        {"12", Qt::Key_Backspace, "2\t3", "12"}, {"12", Qt::Key_End, "3\n4", "123"},
        {"4.5", Qt::Key_Left, "2\t7", "4.25"},   {"75", Qt::Key_Home, "1'200", "120075"},
        {"5", Qt::Key_Home, "-2\t9", "-25"},     {"-5", Qt::Key_End, "-2\t9", "-5"},
    };
    for (EntryRoad road : EntryRoads)
        for (const auto& c : cases) {
            SCOPED_TRACE(entryRoadName(road) + ", \"" + c.pasted + "\" after \"" + c.typed + "\"");
            QLineEdit box;
            winhelp::filterNumberEntry(&box, numberKey);
            box.show();
            box.setFocus();
            QTest::keyClicks(&box, c.typed);
            QTest::keyClick(&box, c.then);
            enterAtTheCursor(&box, QString::fromUtf8(c.pasted), road);
            EXPECT_EQ(box.text().toStdString(), c.shown);
        }
}

// Keys that take blanks, apostrophes, signs and points, as some boxes' keys do.
int lenientKey(int key, const QString&) {
    return key == ' ' || key == '\'' || key == '-' || key == '+' || key == '.' || (key >= '0' && key <= '9') ? key : 0;
}

// A paste that holds no number (blanks, apostrophes, signs and points
// alone, of every length from one character: a paste is a paste whatever
// its length) enters nothing, at the cursor as over a selection, by every
// road, whatever the box's keys take (every key, in some); nor does a
// negative number where the box takes no minus, though its whole part is 0.
TEST(EntryFilter, APasteThatHoldsNoNumberTheBoxTakesEntersNothing) {
    const char* noNumber[] = {"  ", "\u00a0\u00a0", "''", "- ", "-.", "--", "..", "+ ", " . ", ".", ",", "\u066b",
                              "\uff0e", " ", "\u00a0", "\u2009", "\u202f", "-", "\u2212", "'", "+", "e", "\u200b",
                              "\"", "\u2019"};
    const char* negative[] = {"-0.5", "-1e-5", "\u22120,5", "-0,25\t3"};
    const struct {
        const char* name;
        int (*keys)(int, const QString&);
        bool minus;
    } boxes[] = {
        {"any key", winhelp::commaToPoint, true}, {"lenient", lenientKey, true}, {"signed", numberKeyOnePoint, true},
        {"digits and point", digitsAndPoint, false}, {"digits", digitsOnly, false},
    };
    const struct {
        const char* seed;
        int from, to; // the selection, or the cursor where they are one
    } places[] = {{"1750", 4, 4}, {"1750", 0, 0}, {"1750", 2, 2}, {"1750", 1, 3},
                  {"2.000", 1, 1}, {"4.500", 2, 4}, {"65", 0, 2},   {"", 0, 0}};
    for (const auto& b : boxes)
        for (const auto& p : places)
            for (EntryRoad road : EntryRoads) {
                if (road == EntryRoad::Dropped && p.from != p.to) continue;
                std::vector<const char*> texts(std::begin(noNumber), std::end(noNumber));
                if (!b.minus) texts.insert(texts.end(), std::begin(negative), std::end(negative));
                for (const char* text : texts) {
                    // An input method's commit of one character in place is a key.
                    if (QString::fromUtf8(text).size() == 1 &&
                        (road == EntryRoad::InputMethod || (road == EntryRoad::Replacing && p.from == p.to)))
                        continue;
                    SCOPED_TRACE(std::string(b.name) + ", " + entryRoadName(road) + ", \"" + text + "\" into \"" +
                                 p.seed + "\" at " + std::to_string(p.from) + "-" + std::to_string(p.to));
                    QLineEdit box;
                    winhelp::filterNumberEntry(&box, b.keys);
                    box.show();
                    box.setFocus();
                    box.setText(p.seed);
                    box.setSelection(p.from, p.to - p.from);
                    if (p.from == p.to) box.setCursorPosition(p.from);
                    enterAtTheCursor(&box, QString::fromUtf8(text), road);
                    EXPECT_EQ(box.text().toStdString(), p.seed);
                }
            }
}

// An input method's commit replaces the range it names, known as the
// selection is: it enters what the same text pasted over that range
// enters. A range that runs past the text's end or starts before its start
// is cut to the text: no blank padded in, nothing outside it lost. A preedit, then a commit of which nothing enters, leaves the box
// as it was, as a refused paste does.
TEST(EntryFilter, AnInputMethodsCommitReplacesTheRangeItNames) {
    const struct {
        const char* seed;
        int cursor, from, length; // the replaced range, from the cursor
        const char* committed;
        const char* shown;
    } cases[] = {
        {"4.500", 5, -5, 5, "2\t4.500", "2"},   {"0.00", 4, -4, 4, "1\n0.00", "1"},
        {"4.500", 5, -5, 5, "4.5\t7", "4.5"},   {"4.500", 5, -3, 3, "25", "4.25"},
        {"4.500", 2, 0, 2, "7", "4.70"},        {"12", 2, -2, 2, "1'200", "1200"},
        {"4.500", 5, -5, 5, "2\u20284.5", "2"}, {"4.500", 5, -5, 5, "-5", "4.500"},
        {"1750", 2, 5, 0, "0", "17500"},        {"12", 0, -3, 1, "5", "512"},
        {"1750", 0, -2, 3, "9", "9750"},        {"1750", 3, 0, 5, "9", "1759"},
        {"1750", 4, 1, 2, "25", "175025"},      {"1750", 1, -4, 8, "3", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.committed + "\" over \"" + c.seed + "\"");
        QLineEdit box;
        winhelp::filterNumberEntry(&box, digitsAndPoint);
        box.show();
        box.setFocus();
        box.setText(c.seed);
        box.setCursorPosition(c.cursor);
        commitReplacing(&box, QString::fromUtf8(c.committed), c.from, c.length);
        EXPECT_EQ(box.text().toStdString(), c.shown);
    }
    for (const char* refused : {"1e400", "-5", "0x10", "''"}) {
        SCOPED_TRACE(std::string("a preedit, then \"") + refused + "\"");
        QLineEdit box;
        winhelp::filterNumberEntry(&box, digitsAndPoint);
        box.show();
        box.setFocus();
        box.setText("4.500");
        box.selectAll();
        QInputMethodEvent preedit(QString::fromUtf8(refused).left(2), {});
        QApplication::sendEvent(&box, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(refused));
        QApplication::sendEvent(&box, &commit);
        EXPECT_EQ(box.text(), "4.500");
    }
}

// No control character enters a box by any road: a text with one inside
// its first line enters nothing, in a text box as in a number box (left
// out, it would join what stands either side); a line separator or a
// next-line ends the line as a line break does.
TEST(EntryFilter, NoControlCharacterEntersABox) {
    const auto anyKey = [](int key, const QString&) { return key; };
    const struct {
        const char* entered;
        const char* text;   // what a text box that takes any key shows
        const char* number; // what a number box shows
    } cases[] = {
        {"a\u007fb", "", ""},            {"1\u0085 2", "1", "1"},      {"Stadt\u2028Mitte", "Stadt", ""},
        {"x\u2029y", "x", ""},            {"5\u009b0", "", ""},         {"50\u007f", "", ""},
        {"\u00012,5", "", ""},           {"1\u000b2", "1", "1"},
    };
    for (Road road : {Road::Pasted, Road::Dropped, Road::InputMethod})
        for (const auto& c : cases) {
            SCOPED_TRACE(roadName(road) + " " + testing::PrintToString(std::string(c.entered)));
            QLineEdit text;
            winhelp::filterEntry(&text, anyKey);
            text.show();
            enterByRoad(&text, QString::fromUtf8(c.entered), road);
            EXPECT_EQ(text.text().toStdString(), c.text);
            QLineEdit number;
            winhelp::filterNumberEntry(&number);
            number.show();
            enterByRoad(&number, QString::fromUtf8(c.entered), road);
            EXPECT_EQ(number.text().toStdString(), c.number);
        }
}

// A box whose filter is a key rule only: a typed comma (a key, or an input
// method's commit of one) enters a point, a pasted, dropped or committed
// text keeps its commas, its first line entering.
TEST(EntryFilter, ABoxWhoseRuleBindsTheKeysTakesAWholeTextAsItStands) {
    const QString address = QString::fromUtf8("Rua das Palmeiras, 1.200 \u2013 S\u00e3o Paulo");
    for (Road road : Roads) {
        SCOPED_TRACE(roadName(road));
        QLineEdit box;
        winhelp::filterTypedKeys(&box, winhelp::commaToPoint);
        box.show();
        enterByRoad(&box, road == Road::Typed ? QString("Galp\u00e3o, 1") : address + "\r\nBrasil", road);
        EXPECT_EQ(box.text(), road == Road::Typed ? QString("Galp\u00e3o. 1") : address);
        enterByRoad(&box, ",", road == Road::InputMethod ? Road::InputMethod : Road::Typed);
        EXPECT_EQ(box.text(), ".");
    }
}

// Undo and redo give back the texts the box held, as it held them: after a
// deletion of the program's text with the leading blanks its keys refuse, a
// rewritten paste (which is undone as any other, by the keys and the
// context menu) and a refused key after a redo.
TEST(EntryFilter, UndoAndRedoGiveBackOnlyTextsTheBoxHeld) {
    const char* doings[] = {
        "end|type:5|home|shift+right*5|backspace|undo|undo|redo|redo|type:x|undo|redo",
        "end|type:1|home|shift+right*4|delete|undo|type:x|redo|undo",
        "home|shift+right*5|cut|undo|redo|undo|type:x",
        "all|paste:1'200|undo|redo|undo|type:x|redo",
        "end|paste:2,5|menu-undo|menu-redo|undo|redo",
        "all|type:12.5|shift+left|type:7|undo|redo|type:x|undo|redo|undo|undo|redo",
        "all|paste:2.5\n|type:3|undo|undo|redo|redo",
    };
    const struct {
        const char* name;
        int (*keys)(int, const QString&);
        bool number;
    } boxes[] = {{"signed", numberKeyOnePoint, true},
                 {"digits and point", digitsAndPoint, true},
                 {"digits", digitsOnly, true},
                 {"any key", winhelp::commaToPoint, true},
                 {"text", [](int key, const QString&) { return key; }, false}};
    for (const auto& b : boxes)
        for (const char* seed : {"   0.0", "  4.600", "   14.15", " 352.5005", ""})
            for (const char* doing : doings) {
                SCOPED_TRACE(std::string(b.name) + " box");
                QLineEdit box;
                if (b.number) winhelp::filterNumberEntry(&box, b.keys);
                else winhelp::filterEntry(&box, b.keys);
                box.show();
                box.setFocus();
                box.setText(seed);
                doAndCheck(&box, doing);
            }
}

// A box's text with a control character in it (as only the program can set
// it) is no number, never a number ending there, even where words may
// follow the number.
TEST(EntryFilter, ATextWithAControlCharacterInItIsNoNumber) {
    const NumberField plain{"the length", 1e6, false}, words{"the size", 1e6, true};
    const QString texts[] = {QString("112") + QChar(0) + ".", QString("12") + QChar(0), QString::fromUtf8("5\u0085"),
                             QString::fromUtf8("50\u2028"), QString::fromUtf8("216\u007f mm"),
                             QString::fromUtf8("1\u00852")};
    for (const QString& text : texts)
        for (const NumberField* field : {&plain, &words}) {
            SCOPED_TRACE(testing::PrintToString(text.toStdString()) + " in " + field->words);
            EXPECT_EQ(int(winhelp::boxNumber(text, *field).fault), int(TypedFault::NoNumber));
        }
    EXPECT_DOUBLE_EQ(winhelp::boxNumber("216 mm", words).value, 216);
    EXPECT_DOUBLE_EQ(winhelp::boxNumber(QString::fromUtf8("1\u00a0234,5"), plain).value, 1234.5);
}

// Undo and redo by every road, then keys: the box shows after each step
// exactly the text it held then, and what is typed after an undo or a redo
// enters as into the same text typed fresh (a redo that empties the box
// leaves no selection behind for the next key, nor a cursor past the end
// for a blank to pad, nor the selection of the text before it); a redo
// never undoes, and a paste, an input method's commit and a drop are each
// undone apart from the keys typed before and after them. No control
// character enters the box or the clipboard.
TEST(EntryFilter, KeysAfterAnUndoOrARedoEnterAsIntoTheSameTextTypedFresh) {
    const struct {
        const char* seed;
        int (*keys)(int, const QString&);
        const char* steps;
    } cases[] = {
        {"3.000", numberKeyOnePoint, "all|type:5=5|shift+left|delete=|undo=5|redo=|type:12.5=12.5"},
        {"3.000", numberKeyOnePoint, "all|type:5=5|shift+left|backspace=|undo=5|redo=|type:12.5=12.5"},
        {"", digitsAndPoint, "type:5=5|shift+left|delete=|undo=5|redo=|type:12.5=12.5"},
        {"", digitsOnly, "type:5=5|shift+left|delete=|undo=5|redo=|type:1=1|type:2=12"},
        {"3.000", numberKeyOnePoint,
         "all|type:5=5|shift+left|delete=|undo=5|redo=|paste:123=123|cut=123|undo=|redo=123|all|copy|type:7=7"},
        {"12.5", numberKeyOnePoint,
         "home|right*2|type:5=125.5|end|type:5=125.55|undo=125.5|undo=12.5|redo=125.5|type:9=125.59|undo=125.5"},
        {"", numberKeyOnePoint, "type:12.7=12.7|shift+left|type:5=12.5|undo=12.7|redo=12.5|undo=12.7|type:1=12.1"},
        {"", numberKeyOnePoint, "paste:12=12|type:3=123|undo=12|undo=|redo=12|redo=123"},
        {"4.5", numberKeyOnePoint, "end|paste:2=4.52|type:1=4.521|undo=4.52|undo=4.5|type:7=4.57"},
        {"", numberKeyOnePoint, "paste:34=34|all|backspace=|undo=34|undo=|redo=34|type:5=345"},
        {"", numberKeyOnePoint, "type:34=34|all|delete=|undo=34|undo=|redo=34|type:5=345"},
        {"", digitsOnly, "type:9=9|commit:32767=932767|undo=9|undo=|redo=9|redo=932767"},
        {"", numberKeyOnePoint, "type:2=2|drop:12=212|undo=2|undo=|redo=2|redo=212"},
        {"4.5", numberKeyOnePoint, "end|commit:25=4.525|type:1=4.5251|undo=4.525|undo=4.5|type:7=4.57"},
        {"", numberKeyOnePoint, "type:2=2|shift+left|delete=|commit:12=12|undo=|undo=2"},
        {"", numberKeyOnePoint, "type:2=2|shift+left|delete=|drop:12=12|undo=|undo=2"},
    };
    for (UndoRoad road : UndoRoads)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("from \"") + c.seed + "\"");
            QLineEdit box;
            winhelp::filterNumberEntry(&box, c.keys);
            box.show();
            box.setFocus();
            box.setText(c.seed);
            doAndExpect(&box, c.steps, road);
        }
    // Nothing to undo or redo: the keys change nothing, the selection made
    // stays for the next key.
    for (UndoRoad road : {UndoRoad::CtrlShiftZ, UndoRoad::CtrlY}) {
        QLineEdit box;
        winhelp::filterNumberEntry(&box, numberKeyOnePoint);
        box.show();
        box.setFocus();
        box.setText("12345");
        doAndExpect(&box, "end|shift+left|redo=12345|type:9=12349", road);
    }
}

// A control character inside a paste never joins what stands either side
// of it: the paste enters nothing, in a number box as in a text box, and
// in a box whose rule binds the keys alone.
TEST(EntryFilter, APasteWithAControlCharacterInsideEntersNothingInAnyBox) {
    const auto anyKey = [](int key, const QString&) { return key; };
    const char* pasted[] = {"460 25 3\u007f5 E", "40\u007f2 N", "40\u001b2", "5\u009b0", "\u00012,5", "50\u007f"};
    const QString nul = QString("40") + QChar(0) + "2 N";
    for (EntryRoad road : EntryRoads)
        for (int rule = 0; rule < 3; ++rule) {
            std::vector<QString> texts{nul};
            for (const char* t : pasted) texts.push_back(QString::fromUtf8(t));
            for (const QString& text : texts) {
                SCOPED_TRACE(entryRoadName(road) + ", rule " + std::to_string(rule) + ", " +
                             testing::PrintToString(text.toStdString()));
                QLineEdit box;
                if (rule == 0) winhelp::filterEntry(&box, anyKey);
                else if (rule == 1) winhelp::filterTypedKeys(&box, winhelp::commaToPoint);
                else winhelp::filterNumberEntry(&box);
                box.show();
                box.setFocus();
                box.setText("12");
                box.setCursorPosition(1);
                enterAtTheCursor(&box, text, road);
                EXPECT_EQ(box.text().toStdString(), "12");
            }
        }
}

// Text set by an assistive tool (an on-screen keyboard) through the box's
// accessible editable text passes the box's filter as a paste does, and
// is undone as a paste is; an empty insertion changes nothing, and a
// read-only or a disabled box takes none of it. A screen reader reads the
// box's value.
TEST(EntryFilter, TextFromAnAssistiveToolPassesTheFilterAsAPaste) {
    enum Op { Insert, Replace, Delete, Value };
    const struct {
        Op op;
        int from, to;
        const char* text;
        const char* shown;
    } cases[] = {
        {Insert, 4, 4, "  ", "1750"},     {Insert, 4, 4, "x1\u007f", "1750"}, {Replace, 0, 4, "-0.5", "1750"},
        {Insert, 4, 4, "5", "17505"},     {Replace, 0, 4, "2,5", "2.5"},      {Insert, 0, 0, ".", "1750"},
        {Insert, 2, 2, "9", "17950"},    {Delete, 0, 2, "", "50"},            {Value, 0, 0, "12,5", "12.5"},
        {Value, 0, 0, "abc", "1750"},     {Insert, 9, 9, "5", "17505"},       {Replace, 2, 9, "1", "171"},
        {Insert, 2, 2, "3\t4", "17350"}, {Insert, 2, 2, "", "1750"},     {Replace, 2, 2, "", "1750"},
        {Insert, 4, 4, "", "1750"},       {Delete, 2, 2, "", "1750"},
    };
    enum Open { Editable, ReadOnly, Disabled };
    for (Open open : {Editable, ReadOnly, Disabled})
        for (const auto& c : cases) {
            const bool readOnly = open != Editable;
            SCOPED_TRACE(std::string(open == ReadOnly ? "read-only, " : open == Disabled ? "disabled, " : "") + "op " +
                         std::to_string(c.op) + " \"" + c.text + "\" at " + std::to_string(c.from) + "-" +
                         std::to_string(c.to));
            QLineEdit box;
            winhelp::filterNumberEntry(&box, digitsAndPoint);
            box.show();
            box.setFocus();
            box.setText("1750");
            box.setCursorPosition(2);
            box.setReadOnly(open == ReadOnly);
            box.setEnabled(open != Disabled);
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&box);
            ASSERT_TRUE(access && access->editableTextInterface());
            EXPECT_EQ(access->text(QAccessible::Value).toStdString(), "1750");
            QAccessibleEditableTextInterface* editable = access->editableTextInterface();
            const QString text = QString::fromUtf8(c.text);
            switch (c.op) {
            case Insert: editable->insertText(c.from, text); break;
            case Replace: editable->replaceText(c.from, c.to, text); break;
            case Delete: editable->deleteText(c.from, c.to); break;
            case Value: access->setText(QAccessible::Value, text); break;
            }
            EXPECT_EQ(box.text().toStdString(), readOnly ? "1750" : c.shown);
            EXPECT_EQ(access->textInterface()->text(0, access->textInterface()->characterCount()), box.text());
            EXPECT_EQ(access->text(QAccessible::Value), box.text());
            if (readOnly) continue;
            QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box.text().toStdString(), "1750") << "undone";
        }
}

// Every filtered box answers assistive tools through its filter, however
// its accessible interface came before the filter was put on: the line of a
// list box made editable (Qt makes its interface as it makes the line), a
// line box a tool had met already; the interface the tool knew is gone, not
// left answering beside the box's own. A box without a filter answers as
// Qt's own does.
TEST(EntryFilter, EveryFilteredBoxAnswersAssistiveToolsThroughItsFilter) {
    enum Kind { LineBox, ListBox, TypableListBox };
    for (bool metBefore : {false, true})
        for (Kind kind : {LineBox, ListBox, TypableListBox}) {
            SCOPED_TRACE(std::string(metBefore ? "met before, " : "") +
                         (kind == LineBox ? "line box" : kind == ListBox ? "list box" : "typable list box"));
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            QLineEdit* line = nullptr;
            if (kind == LineBox) {
                line = new QLineEdit;
                layout->addWidget(line);
            } else {
                auto* list = new QComboBox;
                layout->addWidget(list);
                if (kind == TypableListBox) winhelp::makeTypable(list);
                else list->setEditable(true);
                line = list->lineEdit();
            }
            auto* plain = new QLineEdit;
            layout->addWidget(plain);
            window.show();
            QAccessible::Id knew = 0;
            if (metBefore) {
                QAccessibleInterface* met = reachedByATool(line);
                ASSERT_TRUE(met);
                knew = QAccessible::uniqueId(met);
            }
            winhelp::filterNumberEntry(line, digitsAndPoint);
            line->setFocus();
            line->setText("1750");
            line->setCursorPosition(2);
            QAccessibleInterface* access = reachedByATool(line);
            ASSERT_TRUE(access && access->editableTextInterface());
            QAccessibleEditableTextInterface* editable = access->editableTextInterface();
            editable->insertText(4, "-5");
            editable->insertText(4, QString::fromUtf8("\u007f"));
            editable->insertText(0, QString(QChar(0)));
            access->setText(QAccessible::Value, "1e3x");
            EXPECT_EQ(line->text().toStdString(), "1750");
            editable->insertText(9, "5");
            EXPECT_EQ(line->text().toStdString(), "17505");
            QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(line->text().toStdString(), "1750") << "undone";
            if (knew && QAccessible::uniqueId(access) != knew) {
                EXPECT_EQ(QAccessible::accessibleInterface(knew), nullptr) << "the interface the tool knew";
            }

            // A box without a filter takes what the tool writes.
            QAccessibleInterface* own = reachedByATool(plain);
            ASSERT_TRUE(own && own->editableTextInterface());
            own->editableTextInterface()->insertText(0, "Stadt");
            EXPECT_EQ(plain->text().toStdString(), "Stadt");
            EXPECT_EQ(own->text(QAccessible::Value).toStdString(), "Stadt");
        }
}

// An input method's word committed after it showed as a preedit (as a
// Chinese or Japanese input method sends it, or a phone-style keyboard's
// word) enters once, and is undone apart from the keys typed before and
// after it, in the box alone and in an editable list box.
TEST(EntryFilter, AWordComposedAndCommittedIsUndoneOnItsOwn) {
    for (bool list : {false, true}) {
        SCOPED_TRACE(list ? "list box" : "line box");
        QComboBox combo;
        QLineEdit alone;
        QLineEdit* box = &alone;
        if (list) {
            winhelp::makeTypable(&combo);
            box = combo.lineEdit();
        }
        winhelp::filterNumberEntry(box, digitsOnly);
        box->window()->show();
        box->setFocus();
        QTest::keyClicks(box, "9");
        for (const char* preedit : {"3", "32", "327"}) {
            QInputMethodEvent composing(preedit, {});
            QApplication::sendEvent(box, &composing);
        }
        QInputMethodEvent commit;
        commit.setCommitString("32767");
        QApplication::sendEvent(box, &commit);
        EXPECT_EQ(box->text().toStdString(), "932767");
        QTest::keyClicks(box, "5");
        EXPECT_EQ(box->text().toStdString(), "9327675");
        for (const char* undone : {"932767", "9", ""}) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box->text().toStdString(), undone);
        }
    }
}

// A read-only box (a value shown until the user asks to edit it) takes no
// paste by any road.
TEST(EntryFilter, AReadOnlyBoxTakesNoPaste) {
    for (EntryRoad road : EntryRoads) {
        SCOPED_TRACE(entryRoadName(road));
        QLineEdit box;
        winhelp::filterNumberEntry(&box);
        box.show();
        box.setFocus();
        box.setText("80.00");
        box.setReadOnly(true);
        box.end(false);
        enterAtTheCursor(&box, "999", road);
        EXPECT_EQ(box.text().toStdString(), "80.00");
    }
}

// A box destroyed while it holds the focus, alone in its window or the
// line of a list box, takes the events of its closing without its filter
// reading it as a line box any more.
TEST(EntryFilter, ABoxDestroyedWhileItHoldsTheFocusIsLeftAlone) {
    for (bool list : {false, true}) {
        SCOPED_TRACE(list ? "list box" : "line box");
        QWidget* window = nullptr;
        QLineEdit* line = nullptr;
        if (list) {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            winhelp::filterNumberEntry(combo);
            window = combo;
            line = combo->lineEdit();
        } else {
            line = new QLineEdit;
            winhelp::filterNumberEntry(line);
            window = line;
        }
        window->show();
        QApplication::setActiveWindow(window);
        line->setFocus();
        QTest::keyClicks(line, "12");
        EXPECT_EQ(line->text(), "12");
        delete window;
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }
}

// A number longer than the room the box has left enters nothing, never
// its start cut short; a text box takes as much of a text as fits.
TEST(EntryFilter, ANumberThatDoesNotFitTheBoxEntersNothing) {
    // Longer than the room, and read as a double another number ("0",
    // "1.5555555555555556"), or written with more digits than one keeps.
    const QString tooLong[] = {"0." + QString(40, u'0') + "1", "0." + QString(40000, u'0') + "1",
                               "1." + QString(40000, u'5'), "1.23456789012345678e1"};
    for (EntryRoad road : {EntryRoad::CtrlV, EntryRoad::Dropped, EntryRoad::InputMethod})
        for (int room : {10, 20}) {
            SCOPED_TRACE(entryRoadName(road) + ", room for " + std::to_string(room));
            QLineEdit number;
            winhelp::filterNumberEntry(&number, digitsAndPoint);
            number.setMaxLength(room);
            number.show();
            number.setFocus();
            for (const QString& text : tooLong) {
                SCOPED_TRACE(text.left(24).toStdString());
                number.setText("12");
                number.end(false);
                enterAtTheCursor(&number, text, road);
                EXPECT_EQ(number.text().toStdString(), "12");
            }
            // What fits, written as the box writes numbers.
            number.setText("12");
            number.end(false);
            enterAtTheCursor(&number, "345", road);
            EXPECT_EQ(number.text().toStdString(), "12345");
            number.setText(QString());
            enterAtTheCursor(&number, "2.50000000000000000000000", road);
            EXPECT_EQ(number.text().toStdString(), "2.5");
            number.setText(QString());
            enterAtTheCursor(&number, "1 234 567", road);
            EXPECT_EQ(number.text().toStdString(), "1234567");
        }
    for (EntryRoad road : {EntryRoad::CtrlV, EntryRoad::Dropped, EntryRoad::InputMethod}) {
        SCOPED_TRACE(entryRoadName(road));
        QLineEdit text;
        winhelp::filterEntry(&text, [](int key, const QString&) { return key == 'x' ? 0 : key; });
        text.setMaxLength(6);
        text.show();
        text.setFocus();
        enterAtTheCursor(&text, "axbxcdefgh", road);
        EXPECT_EQ(text.text().toStdString(), "abcdef");
    }
}

// A page of many lines (the pipe lines of a project) by every road: what is
// brought enters at the cursor with its line breaks of every kind as the
// page's own, its tabs as blanks (a pipe line's fields stand apart by
// blanks) and a typographic minus as a minus; a text holding any other
// control character enters nothing and leaves the page's history as it
// was; a typed comma enters a point, a pasted one stays. What entered is
// undone as one step.
TEST(EntryFilter, APageTakesItsLinesByEveryRoadAndNoControlCharacter) {
    const QString seed = "1 10 100 2.000 N\n";
    const struct {
        const char* entered;
        const char* whole; // what a text entered whole adds; null: nothing enters
        const char* typed; // what the same typed key by key adds
    } cases[] = {
        {"10 20 50 2.000 E\r\n20 30 50 1,5 N\r\n", "10 20 50 2.000 E\n20 30 50 1,5 N\n", "10 20 50 2.000 E\n20 30 50 1.5 N\n"},
        {"AB\u001bCD\u007fEF", nullptr, "ABCDEF"},
        {" 420\u001b 430", nullptr, " 420 430"},
        {"x\u009by", nullptr, "xy"},
        {"10\t20\t50", "10 20 50", "10 20 50"},
        {"A\u2028B\u2029C\rD\u0085E\n", "A\nB\nC\nD\nE\n", "ABCDE\n"},
        {"\u22125", "-5", "-5"},
    };
    for (PageRoad road : PageRoads)
        for (const auto& c : cases) {
            SCOPED_TRACE(pageRoadName(road) + " " + testing::PrintToString(std::string(c.entered)));
            QPlainTextEdit page;
            winhelp::filterPageEntry(&page, winhelp::commaToPoint);
            ASSERT_TRUE(winhelp::hasEntryFilter(&page));
            page.show();
            page.setPlainText(seed);
            page.moveCursor(QTextCursor::End);
            enterIntoPage(&page, QString::fromUtf8(c.entered), road);
            const char* added = road == PageRoad::Typed ? c.typed : c.whole;
            const QString expected = !added ? seed : road == PageRoad::ToolValue ? QString::fromUtf8(added)
                                                                                 : seed + QString::fromUtf8(added);
            EXPECT_EQ(page.toPlainText().toStdString(), expected.toStdString());
            if (!added) {
                EXPECT_FALSE(page.document()->isUndoAvailable()) << "a refused entry in the page's history";
            } else if (road != PageRoad::Typed) {
                QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(page.toPlainText().toStdString(), seed.toStdString()) << "undone";
            }
        }
}

// The program's own paste (a Paste button) passes the page's filter as the
// keys' paste does; a read-only page takes nothing from an assistive tool.
TEST(EntryFilter, APagesProgramPasteAndAReadOnlyPage) {
    QPlainTextEdit page;
    winhelp::filterPageEntry(&page, winhelp::anyKey);
    page.show();
    page.setPlainText("A\n");
    page.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QString::fromUtf8("Tank\u001bfed\u007f"));
    winhelp::pastePage(&page);
    EXPECT_EQ(page.toPlainText().toStdString(), "A\n");
    QApplication::clipboard()->setText("B\tC\r\n");
    winhelp::pastePage(&page);
    EXPECT_EQ(page.toPlainText().toStdString(), "A\nB C\n");
    page.setReadOnly(true);
    enterIntoPage(&page, "D", PageRoad::ToolInsert);
    enterIntoPage(&page, "E", PageRoad::ToolValue);
    EXPECT_EQ(page.toPlainText().toStdString(), "A\nB C\n");
}

// A box that takes a number or a word (a pipe's direction): a word pasted
// (a compass point, a vertical) enters as its keys enter it, by every road;
// a number enters as a number box takes it; signs and points alone, a word
// its keys refuse and a control character enter nothing. A box that takes
// only a number still takes no word.
TEST(EntryFilter, ABoxOfANumberOrAWordTakesAWordPastedAsTyped) {
    // Any key but a blank, a comma as a point.
    const auto noBlank = [](int key, const QString&) { return key == ' ' ? 0 : key == ',' ? '.' : key; };
    const struct {
        const char* entered;
        const char* word;   // what the box of a number or a word shows
        const char* number; // what a box of a number alone shows
    } cases[] = {
        {"NE", "NE", ""},       {"SW", "SW", ""},         {"U", "U", ""},      {"down", "down", ""},
        {"*45,5", "*45.5", "*45.5"}, {"\u0661\u0662", "12", "12"}, {".", "", ""}, {"-", "", ""},
        {"N E", "", ""},        {"N\u001bE", "", ""},     {"E\r\nW", "E", ""},
    };
    for (EntryRoad road : EntryRoads)
        for (const auto& c : cases) {
            // An input method's commit of one character in place is a key.
            if ((road == EntryRoad::InputMethod || road == EntryRoad::Replacing) && QString::fromUtf8(c.entered).size() == 1)
                continue;
            SCOPED_TRACE(entryRoadName(road) + " " + testing::PrintToString(std::string(c.entered)));
            for (bool words : {true, false}) {
                QLineEdit box;
                if (words) winhelp::filterNumberOrWordEntry(&box, noBlank);
                else winhelp::filterNumberEntry(&box, noBlank);
                box.show();
                box.setFocus();
                enterAtTheCursor(&box, QString::fromUtf8(c.entered), road);
                EXPECT_EQ(box.text().toStdString(), words ? c.word : c.number) << (words ? "a word" : "a number alone");
                if (!words) continue;
                // An assistive tool's text enters as the paste.
                box.clear();
                QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&box);
                ASSERT_TRUE(access && access->editableTextInterface());
                access->editableTextInterface()->insertText(0, QString::fromUtf8(c.entered));
                EXPECT_EQ(box.text().toStdString(), c.word) << "by an assistive tool";
            }
        }
}

} // namespace
} // namespace qor::test
