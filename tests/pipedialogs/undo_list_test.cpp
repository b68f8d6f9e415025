/*
 * Tests the history list of recorded project changes. loadUndoList builds a caption and a list of
 * at most fifty entry numbers with their labels, oldest first. restoreFromUndoList puts an entry's
 * project lines back, resets head selection, marks the data changed and re-checks the project. It
 * refuses an entry that was never recorded or whose slot a later entry has taken. Each test starts
 * from a fresh PipeProject.
 */
#include <gtest/gtest.h>

#include "pipe_project.h"
#include "pipedialogs/undo_list.h"

namespace qor::test {
namespace {

class UndoList : public ::testing::Test {
protected:
    // Records n changes, each giving pipe 1 a length of its number.
    void changes(int n) {
        // made keeps counting across calls, so changes(12) followed by changes(68) records entries
        // 13 to 80 rather than starting again at 1.
        for (int k = 1; k <= n; ++k) {
            ++made;
            p.putLine(19, "   1  100  80 " + std::to_string(made) + " E       1   0   0");
            p.s().sd[sdv::OperationLabel] = "Change " + std::to_string(made);
            Revert(p.s());
        }
    }
    // A label holds the operation label, then " at " and more. Cutting at the first " at " leaves
    // "Change k". Without " at ", find gives npos and the whole label is kept.
    std::string labelOf(const UndoListForm& f, std::size_t i) { return f.labels[i].substr(0, f.labels[i].find(" at ")); }
    PipeProject p;
    int made = 0;
};

TEST_F(UndoList, OffersTheLatestFiftyOldestFirst) {
    Session& s = p.s();
    s.sd[sdv::ProjectFilePath] = "/projects/Site.QOR";
    changes(12);
    UndoListForm f = loadUndoList(s);
    EXPECT_EQ(f.caption, "History log for /projects/Site.QOR");
    ASSERT_EQ(f.entries.size(), 12u);
    EXPECT_EQ(f.entries.front(), 1);
    EXPECT_EQ(f.entries.back(), 12);
    EXPECT_EQ(labelOf(f, 0), "Change 1");
    EXPECT_EQ(labelOf(f, 11), "Change 12");
    changes(68);
    f = loadUndoList(s);
    ASSERT_EQ(f.entries.size(), 50u);
    // Of 80 entries only the latest fifty are offered: 80 - 50 + 1 = 31 is the first.
    EXPECT_EQ(f.entries.front(), 31);
    EXPECT_EQ(f.entries.back(), 80);
    EXPECT_EQ(labelOf(f, 0), "Change 31");
}

TEST_F(UndoList, RestoreBringsBackTheLinesAndEveryHead) {
    Session& s = p.s();
    changes(5);
    s.IntVars[iv::HeadSelectionOn] = 1;
    s.IntVars[iv::OperatingHeadCount] = 3;
    s.IntVars[iv::DataChanged] = 0;
    const int viewModes = p.app.viewModes;
    bool unloaded = false;
    // The callback is run during the restore. Afterwards, pipe 1's length is read back as 2 from
    // the restored line, which shows the project was re-checked.
    ASSERT_TRUE(restoreFromUndoList(s, 2, [&] { unloaded = true; }));
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(p.line(19), "   1  100  80 2 E       1   0   0");
    EXPECT_EQ(s.undo.HistoryCurrent, 2);
    EXPECT_EQ(s.undo.cver, 2);
    EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
    EXPECT_EQ(s.IntVars[iv::OperatingHeadCount], 0);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_NEAR(s.net.PipeFloats(1, pf::HorizontalLength), 2, 1e-9) << "re-checked";
    EXPECT_GT(p.app.viewModes, viewModes);
    // The present entry restores the same lines and still marks the project changed.
    s.IntVars[iv::DataChanged] = 0;
    // No callback is passed this time. Restoring the entry that is already current still sets
    // DataChanged.
    ASSERT_TRUE(restoreFromUndoList(s, 2));
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
}

TEST_F(UndoList, EntriesWhoseSlotWasReusedAreNeverOfferedOrRestored) {
    Session& s = p.s();
    // With fifty slots, entries 51 to 60 take the slots of 1 to 10. Entry 20 still has its own
    // slot, so it can be restored.
    changes(60);
    ASSERT_TRUE(restoreFromUndoList(s, 20));
    EXPECT_EQ(p.line(19), "   1  100  80 20 E       1   0   0");
    const UndoListForm f = loadUndoList(s);
    ASSERT_EQ(f.entries.size(), 10u) << "entries 1 to 10 lost their slots to 51 to 60";
    EXPECT_EQ(f.entries.front(), 11);
    EXPECT_EQ(f.entries.back(), 20);
    const auto lines = s.ProjectLines;
    // Entry 5's slot now holds entry 55, so the restore is refused and leaves the lines and
    // HistoryCurrent as they were.
    EXPECT_FALSE(restoreFromUndoList(s, 5));
    EXPECT_EQ(s.ProjectLines, lines);
    EXPECT_EQ(s.undo.HistoryCurrent, 20);
}

TEST_F(UndoList, NothingRecordedOffersNothing) {
    const UndoListForm f = loadUndoList(p.s());
    EXPECT_TRUE(f.entries.empty());
    const auto lines = p.s().ProjectLines;
    // With nothing recorded, both entry 1 and entry 0 are refused.
    EXPECT_FALSE(restoreFromUndoList(p.s(), 1));
    EXPECT_FALSE(restoreFromUndoList(p.s(), 0));
    EXPECT_EQ(p.s().ProjectLines, lines);
}

} // namespace
} // namespace qor::test
