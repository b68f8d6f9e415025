// What enters a box with a key filter, by every road: the filter's rule for
// each character, the typographic minus as a minus, nothing of a refused
// entry, and the program's own text left as set.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>

#include "core/ui/entry_filter.h"
#include "support/ui/entry_roads.h"

namespace qor::test {
namespace {

// Digits and the point; a comma enters a point; a minus only in front.
int numberKey(int key, const QString& after) {
    if (key == ',') key = '.';
    if (key == '-') return after.indexOf('-') == 0 && after.count('-') == 1 ? key : 0;
    return key == '.' || (key >= '0' && key <= '9') ? key : 0;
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

} // namespace
} // namespace qor::test
