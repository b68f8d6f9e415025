// The tables of the pipe dialogs' number boxes: every entry of
// numberEntries() put into a box, typed and pasted, under each of
// EntryLocales, then the dialog's commit; and what each box does with each
// entry: tells it in the box, refuses it by the dialog's own range check, or
// stores the number read whole.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <array>
#include <functional>
#include <string>

#include "checker/pipe_line.h"
#include "core/session.h"
#include "core/ui/last_trap.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "platform/ui/qor_application.h"
#include "support/scripted_uihost.h"
#include "support/ui/entry_roads.h"
#include "support/ui/number_entries.h"
#include "support/user_locale.h"

namespace qor::test {

struct Outcome {
    enum Kind { Told, Refused, Nothing, Stored, Empty } kind = Told;
    double value = 0;
};
inline constexpr Outcome told{Outcome::Told};
inline constexpr Outcome refused{Outcome::Refused};
inline constexpr Outcome nothing{Outcome::Nothing};
constexpr Outcome stored(double value) { return {Outcome::Stored, value}; }

// A box's outcome for each entry of numberEntries(), in its order: beyond any
// number, 40 digits, 300 digits, grouped, a row of cells, no-break spaces,
// narrow no-break spaces, a decimal comma, Arabic-Indic digits.
using Outcomes = std::array<Outcome, 9>;

// What a pipe holds once stored, as a table checks it: a column of the pipe
// or of its head, or the size as its line stores it (the check takes the
// nearest size offered).
using PipeReading = std::function<double(Session&, int pipe)>;
inline PipeReading pipeFloat(int column) {
    return [column](Session& s, int p) { return s.net.PipeFloats(p, column); };
}
inline PipeReading pipeInt(int column) {
    return [column](Session& s, int p) { return double(s.net.PipeInts(p, column)); };
}
inline PipeReading headFloat(int column) {
    return [column](Session& s, int p) { return s.net.HeadFloats(s.net.PipeInts(p, pi::HeadRow), column); };
}
inline double storedSize(Session& s, int p) {
    LineTokens tokens(s.ProjectLines[std::size_t(s.net.PipeInts(p, pi::ProjectLineNo))]);
    for (int k = 0; k < 2; ++k) tokens.next();
    return Val(tokens.next());
}

// The line box a text goes into: the box itself, or an editable list's.
inline QLineEdit* lineOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line;
    return static_cast<QComboBox*>(box)->lineEdit();
}

inline QString shownIn(QWidget* box) { return lineOf(box)->text(); }

// The session's application object's count of what reached its last trap.
inline int untrapped() { return QorApplication::instance()->untrapped(); }

// The reader's word about the box: it names the box and the text it shows.
inline bool namesTheBox(const MessageRequest& m, const std::string& words, const QString& shown) {
    // A long text is quoted by its start and its end, as every message
    // quotes one.
    const std::string text = shortForMessage(shown.toStdString());
    return m.text.rfind("The text \"" + text + "\" in " + words + " is no number.", 0) == 0 ||
           m.text.rfind("The number \"" + text + "\" in " + words + " is larger than", 0) == 0;
}

// The outcome of an entry in a box: the row's, or Empty where the paste
// entered nothing.
inline Outcome outcomeFor(const Outcomes& row, const EntryCase& c, const QString& shown) {
    return enteredNothing(c, shown) ? Outcome{Outcome::Empty} : row[c.index];
}

// Told: the first message names the box and what it shows, the box has the
// focus back, and the stored lines stay as they were. Refused: the dialog's
// own message, nothing stored. Nothing: no message, nothing stored (the
// number names nothing the dialog can work on). Stored: no word from the
// box, and the number stored.
inline void expectOutcome(const Outcome& o, const ScriptedUiHost& host, QWidget* box, const std::string& words,
                          const QString& shown, bool unchanged, const std::function<double()>& storedValue) {
    switch (o.kind) {
    case Outcome::Told:
        ASSERT_FALSE(host.messages.empty());
        EXPECT_TRUE(namesTheBox(host.messages[0], words, shown)) << host.messages[0].text;
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_TRUE(unchanged);
        break;
    case Outcome::Refused:
        ASSERT_FALSE(host.messages.empty());
        EXPECT_FALSE(namesTheBox(host.messages[0], words, shown)) << host.messages[0].text;
        EXPECT_TRUE(unchanged);
        break;
    case Outcome::Nothing:
        for (const auto& m : host.messages) ADD_FAILURE() << m.text;
        EXPECT_TRUE(unchanged);
        break;
    case Outcome::Empty: // whatever the dialog makes of an empty box, the reader refused no text
        for (const auto& m : host.messages) EXPECT_FALSE(namesTheBox(m, words, shown)) << m.text;
        break;
    case Outcome::Stored:
        for (const auto& m : host.messages) EXPECT_FALSE(namesTheBox(m, words, shown)) << m.text;
        EXPECT_NEAR(storedValue(), o.value, 1e-4);
        break;
    }
}

} // namespace qor::test
