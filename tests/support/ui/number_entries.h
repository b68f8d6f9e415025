// What designers type and paste into a box that takes a number, for the
// tables of every window that reads one: beyond any number, more digits than
// a field keeps, a grouped number, two cells of a sheet's row, grouping with
// no-break spaces, a decimal comma and the digits of the user's script.
// Each runs under the C locale and the desktops that write numbers otherwise.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <clocale>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ui/entry_roads.h"
#include "support/user_locale.h"

namespace qor::test {

inline constexpr const char* EntryLocales[] = {"C.UTF-8", "de_DE.UTF-8", "ar_EG.UTF-8"};

struct NumberEntry {
    std::string name;
    QString text;
    // What a box without a key rule of its own and with room for it holds:
    // none where the text is told (no number its field takes).
    std::optional<double> held;
    bool pasteOnly = false; // a tab cannot be typed into a box: it moves the focus
};

inline const std::vector<NumberEntry>& numberEntries() {
    static const std::vector<NumberEntry> entries{
        {"beyond any number", "1e400", std::nullopt},
        {"40 digits", QString(40, u'9'), std::nullopt},
        {"300 digits", QString(300, u'7'), std::nullopt},
        {"grouped", "1.234,5", std::nullopt},
        {"row of cells", "2.5\t7", 2.5, true},
        {"no-break spaces", QString::fromUtf8("1\u00a0234,5"), 1234.5},
        {"narrow no-break spaces", QString::fromUtf8("1\u202f234,5"), 1234.5},
        {"decimal comma", "2,5", 2.5},
        {"Arabic-Indic digits", QString::fromUtf8("\u0661\u0662"), 12},
    };
    return entries;
}

struct EntryCase {
    const char* locale;
    const NumberEntry& entry;
    std::size_t index; // in numberEntries()
    Road road;
};

// A number beyond any, pasted whole into a box whose keys refuse its "e",
// enters nothing: the box stays as the paste found it, empty, as after a
// refused key (dropping the "e" would make it another number).
inline bool enteredNothing(const EntryCase& c, const QString& shown) {
    return c.road != Road::Typed && c.index == 0 && shown.isEmpty();
}

// Runs the body for every entry, typed (unless it can only be pasted) and
// pasted, under every locale of EntryLocales.
inline void forEachEntry(const std::function<void(const EntryCase&)>& body) {
    for (const char* locale : EntryLocales) {
        ScopedUserLocale user(locale);
        const auto& entries = numberEntries();
        for (std::size_t k = 0; k < entries.size(); ++k)
            for (Road road : {Road::Typed, Road::Pasted}) {
                if (road == Road::Typed && entries[k].pasteOnly) continue;
                SCOPED_TRACE(std::string(locale) + ", " + roadName(road) + ", " + entries[k].name);
                body({locale, entries[k], k, road});
            }
    }
}

// Numbers with a comma or a grouping mark, under the desktops that group
// thousands with a comma and write a point for decimals (as the C library
// writes them: ar_EG and fa_IR too, whatever the toolkit's Arabic marks),
// and those whose decimal mark is the comma (the French grouping with
// narrow no-break spaces).
inline constexpr const char* CommaLocales[] = {"en_US.UTF-8", "en_GB.UTF-8", "ja_JP.UTF-8", "hi_IN.UTF-8",
                                               "ar_EG.UTF-8", "fa_IR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"};

// Whether the desktop groups thousands with a comma and writes a point.
inline bool commaGroupsIn(const std::string& locale) {
    for (const char* l : {"en_", "ja_", "hi_", "ar_", "fa_"})
        if (locale.rfind(l, 0) == 0) return true;
    return false;
}

// What a text with a comma reads as in a locale: a number, no number, or a
// comma in doubt, told with both readings (as thousands, as a decimal
// mark) as a message writes them.
struct CommaReading {
    enum Kind { Number, NoNumber, InDoubt } kind = Number;
    const char* value = "";   // Number: the value; InDoubt: the comma grouping thousands
    const char* asPoint = ""; // InDoubt: the comma as the decimal mark
};

struct CommaEntry {
    QString text;
    CommaReading grouping; // where the comma groups thousands
    CommaReading decimal;  // where the comma is the decimal mark
    // A mark that only groups stands before other than three digits: no
    // number anywhere, told so; the box holds the text as the box's helpers
    // give it (its digits ASCII, its mark a blank).
    const char* misgrouped = nullptr;
};

inline const std::vector<CommaEntry>& commaEntries() {
    using R = CommaReading;
    static const std::vector<CommaEntry> entries{
        {"1,000", {R::InDoubt, "1000", "1"}, {R::Number, "1"}},
        {"2,500", {R::InDoubt, "2500", "2.5"}, {R::Number, "2.5"}},
        {"12,345", {R::InDoubt, "12345", "12.345"}, {R::Number, "12.345"}},
        {"2,5", {R::Number, "2.5"}, {R::Number, "2.5"}},
        {"1.234,5", {R::NoNumber}, {R::NoNumber}},
        {"1,500.0", {R::Number, "1500"}, {R::NoNumber}},
        {"12,345.67", {R::Number, "12345.67"}, {R::NoNumber}},
        // A blank between digits, typed or pasted: a grouping mark before
        // one digit, never the digits run together into 25.
        {"2 5", {R::NoNumber}, {R::NoNumber}, "2 5"},
        // The Arabic thousands mark, in Arabic-Indic and in Persian digits.
        {QString::fromUtf8("\u0662\u066c\u0665"), {R::NoNumber}, {R::NoNumber}, "2 5"},
        {QString::fromUtf8("\u06f2\u066c\u06f5"), {R::NoNumber}, {R::NoNumber}, "2 5"},
        {QString::fromUtf8("\u0661\u066c\u0665\u0660\u0660"), {R::Number, "1500"}, {R::Number, "1500"}},
    };
    return entries;
}

struct CommaCase {
    const char* locale;
    const CommaEntry& entry;
    Road road;
    const CommaReading& reading; // in this locale
    bool overSelection = false;  // pasted over the text the box held, selected
    double value() const { return cStrtod(reading.value); }
};

// Runs the body for every comma entry, typed, pasted into the emptied box
// and pasted over a selection, under every locale of CommaLocales; one the
// machine lacks skips the test, naming it.
inline void forEachCommaEntry(const std::function<void(const CommaCase&)>& body) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : CommaLocales) {
        const bool there = std::setlocale(LC_ALL, locale) != nullptr;
        std::setlocale(LC_ALL, before.c_str());
        if (!there) GTEST_SKIP() << "The locale " << locale << " is missing; scripts/setup makes it.";
    }
    for (const char* locale : CommaLocales) {
        ScopedUserLocale user(locale);
        const bool grouping = commaGroupsIn(locale);
        for (const CommaEntry& e : commaEntries())
            for (int way = 0; way < 3; ++way) {
                const Road road = way == 0 ? Road::Typed : Road::Pasted;
                SCOPED_TRACE(std::string(locale) + ", " + roadName(road) + (way == 2 ? " over a selection" : "") +
                             ", \"" + e.text.toStdString() + "\"");
                body({locale, e, road, grouping ? e.grouping : e.decimal, way == 2});
            }
    }
}

// The case's text entered into the box by its road: the box emptied first,
// or, over a selection, holding "7" all selected (as Tab leaves a box).
inline void enterComma(QLineEdit* box, const CommaCase& c) {
    if (!c.overSelection) return enterByRoad(box, c.entry.text, c.road);
    enterByRoad(box, "7", Road::Typed);
    box->selectAll();
    QApplication::clipboard()->setText(c.entry.text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// The message of a comma in doubt names the box, the text and both readings.
inline std::string commaInDoubtMessage(const CommaCase& c, const std::string& words) {
    return std::string("The number \"") + c.entry.text.toStdString() + "\" in " + words + " reads as " +
           c.reading.value + " where the comma groups thousands, or as " + c.reading.asPoint +
           " where the comma is the decimal mark.";
}

// The message of a text whose grouping mark stands before other than three
// digits names the box and the text as the box holds it.
inline std::string misgroupedMessage(const CommaCase& c, const std::string& words) {
    return std::string("The text \"") + c.entry.misgrouped + "\" in " + words +
           " is no number: a mark grouping thousands stands between its digits before more or fewer than three.";
}

} // namespace qor::test
