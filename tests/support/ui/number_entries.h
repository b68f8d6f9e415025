// What designers type and paste into a box that takes a number, for the
// tables of every window that reads one: beyond any number, more digits than
// a field keeps, a grouped number, two cells of a sheet's row, grouping with
// no-break spaces, a decimal comma and the digits of the user's script.
// Each runs under the C locale and the desktops that write numbers otherwise.
#pragma once
#include <gtest/gtest.h>

#include <QString>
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

} // namespace qor::test
