// Undo one step and the commands that prepare a dialog of the Edit menu.
#include <gtest/gtest.h>

#include "core/error_log.h"

#include "checker/checker_project.h"
#include "core/program_folder_env.h"
#include "platform/errors.h"
#include "drawing/dialog_commands.h"
#include "drawing_fixture.h"
#include "projectfiles/undo_store.h"

namespace qor::test {
namespace {

// Each test starts from a checked two-pipe project whose opening is entry 1 of a fresh undo
// history, and change() adds one entry per call.
class UndoOneStep : public ::testing::Test {
protected:
    UndoOneStep() {
        Session& s = p.s();
        s.ErrorsShown = -1;
        // Starting the history before the lines are loaded keeps older entries out, so the
        // snapshot taken by Revert at the end of the constructor is the first entry.
        startUndoHistory(s.undo);
        p.lines({"   1  100  80   3.000 E           1  0", " 100  110  50   2.000 N           1  0"});
        p.check();
        // Kept before Revert so the tests can compare undone lines with the text exactly as
        // opened.
        opened = s.ProjectLines.lines();
        // Opening a project records its first snapshot.
        s.sd[sdv::OperationLabel] = "Opened";
        Revert(s);
    }
    // Rewrites the project line at index 20 so the second pipe's 2.000 field becomes k.000, which
    // the check reads as pipe 2's horizontal length. Revert records the change as a new entry, and
    // the re-check then brings the network tables in line with the text.
    void change(int k) {
        p.putLine(20, " 100  110  50   " + std::to_string(k) + ".000 N           1  0");
        p.s().sd[sdv::OperationLabel] = "Change " + std::to_string(k);
        Revert(p.s());
        p.check();
    }
    CheckerProject p;
    std::vector<std::string> opened;
};

// Entries are 1 as opened, 2 with length 5 and 3 with length 7. Each undo steps back one entry,
// restores its lines, re-checks and switches view mode. A third undo from entry 1 returns false
// and leaves the lines alone.
TEST_F(UndoOneStep, TwiceAfterTwoChangesGivesTheProjectAsOpened) {
    Session& s = p.s();
    change(5);
    const auto afterFirst = s.ProjectLines;
    change(7);
    // Head selection on and data unchanged, so the step is seen to clear the one and set the
    // other.
    s.IntVars[iv::HeadSelectionOn] = 1;
    s.IntVars[iv::DataChanged] = 0;
    // Counted before the step so the test sees it switch view mode at least once more.
    const int viewModes = p.app.viewModes;
    ASSERT_TRUE(undoOneStep(s));
    EXPECT_EQ(s.ProjectLines, afterFirst);
    EXPECT_NEAR(s.net.PipeFloats(2, pf::HorizontalLength), 5, 1e-9) << "re-checked";
    EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_GT(p.app.viewModes, viewModes);
    ASSERT_TRUE(undoOneStep(s));
    EXPECT_EQ(s.ProjectLines.lines(), opened);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1) << "the state as saved is still marked changed";
    EXPECT_EQ(s.undo.HistoryCurrent, 1);
    // At the first slot nothing more is undone.
    EXPECT_FALSE(undoOneStep(s));
    EXPECT_EQ(s.ProjectLines.lines(), opened);
}

// A view switch that fails, to see the step's error report.
class FailingViewSwitch : public RecordingApp {
public:
    void setViewMode() override { throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range"); }
};

TEST_F(UndoOneStep, AFailingStepIsReportedAndTracedWithItsSlotAndEntry) {
    ScopedProgramFolder folder;
    Session& s = folder.attach(p.s());
    change(5);
    // Replacing the app makes the view switch throw after the project lines are already restored,
    // so the step still returns true.
    FailingViewSwitch app;
    s.hosts.app = &app;
    s.VerboseErrLog = true;
    // Read before the step, which moves HistoryCurrent back by one; the trace line must name this
    // entry together with the slot then left in cver.
    const int entry = s.undo.HistoryCurrent - 1;
    EXPECT_TRUE(undoOneStep(s)) << "the project was restored before the failure";
    const int slot = s.undo.cver; // the slot restored, where the step stood when it failed
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text,
              "Subscript out of range\nin QOR.QORF03.FundoOneStep_Click at line 1");
    const std::string trace = readFile(traceLogPath(s));
    EXPECT_NE(trace.find("UNDO ONE: cver%=" + std::to_string(slot) + " n%=" + std::to_string(entry)),
              std::string::npos)
        << trace;
    // The local app dies with this test; pointing the session back at the fixture's app leaves it
    // no dangling pointer.
    s.hosts.app = &p.app;
}

TEST_F(UndoOneStep, NothingBeforeTheFirstChange) {
    Session& s = p.s();
    // A second start empties the history recorded by the constructor, so no entry lies behind the
    // current one and the step refuses, leaving the lines and the changed flag as they were.
    startUndoHistory(s.undo);
    const auto lines = s.ProjectLines;
    EXPECT_FALSE(undoOneStep(s));
    EXPECT_EQ(s.ProjectLines, lines);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
}

TEST_F(UndoOneStep, StepsBackToTheFirstSlotAndNeverIntoAReusedOne) {
    Session& s = p.s();
    // With the opening entry this makes entries 1 to 60; k % 9 + 1 runs 3, 4, ..., 9, 1, 2, ...,
    // so consecutive changes always differ.
    for (int k = 2; k <= 60; ++k) change(k % 9 + 1); // entries 2..60; entry 60 in slot 10
    ASSERT_EQ(s.undo.cver, 10);
    int steps = 0;
    while (undoOneStep(s)) ++steps;
    // Entries share slots ten apart: 51 in slot 1 and 60 in slot 10. Nine steps reach entry 51,
    // and entry 50's slot now holds entry 60, so undo stops there.
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(s.undo.HistoryCurrent, 51);
    EXPECT_EQ(s.undo.cver, 1);

    // Back at entry 20 (through the undo list), entry 10's slot holds entry 60:
    // stepping back stops at entry 11.
    ASSERT_TRUE(restoreUndoEntry(s, 20));
    steps = 0;
    while (undoOneStep(s)) ++steps;
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(s.undo.HistoryCurrent, 11);
}

TEST(GlobalChangesOnAll, SelectsEveryPipeAndCountsTheWholeNetwork) {
    CheckerProject p;
    Session& s = p.s();
    s.ErrorsShown = -1;
    p.lines({"   1  100  80   3.000 E           1  0", " 100  110  50   2.000 N           1  0   1  9.000",
             " 100  120  50   2.000 S           1  0"});
    p.check();
    // Every pipe starts unselected so the command is seen to select all three.
    for (int i = 1; i <= 3; ++i) s.net.PipeInts(i, pi::GroupSelected) = 0;
    s.IntVars[iv::HeadSelectionOn] = 1;
    // The host's answer to showGlobalChanges decides whether the not-available message follows:
    // false gives it, true gives no message.
    struct Host : RecordingHost {
        bool shown = false;
        bool showGlobalChanges() override { return shown; }
    } host;
    globalChangesOnAllPipes(s, host);
    EXPECT_EQ(host.status[3], "GLOBAL");
    EXPECT_EQ(s.IntVars[iv::BoxPipeCount], 3);
    EXPECT_EQ(s.IntVars[iv::BoxHeadCount], 1);
    EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.net.PipeInts(i, pi::GroupSelected), 1) << i;
    EXPECT_EQ(p.ui.host.texts(), std::vector<std::string>{"Global changes on all pipes is not available in this version of QOR."});
    p.ui.host.clear();
    host.shown = true;
    globalChangesOnAllPipes(s, host);
    EXPECT_TRUE(p.ui.host.messages.empty());
}

} // namespace
} // namespace qor::test
