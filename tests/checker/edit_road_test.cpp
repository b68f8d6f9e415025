// The edit road: what a committed edit leaves in the undo store, the flags,
// the re-check and the redraw, and the order of its steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "checker_project.h"
#include "projectfiles/undo_store.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// A project checked once: two pipes, the second with a head.
struct RoadProject : CheckerProject {
    RoadProject() {
        lines({"10 20 25 1 E", "20 30 25 1 N 1 0 1 9"});
        check(CheckMode::Full);
        app.draws = 0;
        app.summaries = 0;
        s().IntVars[iv::DataChanged] = 0;
    }
    const std::string& snapshotLine(int line) {
        const UndoStore& u = s().undo;
        return u.UndoSnapshots[std::size_t(u.cver)][std::size_t(line)];
    }
};

TEST(EditRoad, SnapshotHoldsTheEditedLineUnderItsLabelThenCheckThenRedraw) {
    RoadProject pr;
    Session& s = pr.s();
    s.net.PipeFloats(2, pf::HorizontalLength) = 7.5;
    makePipeLine(s, 2);
    const int line = s.net.PipeInts(2, pi::ProjectLineNo);
    const std::string edited = s.ProjectLines[std::size_t(line)];
    const int entries = s.undo.HistoryCurrent;

    struct Seen {
        int entries, changed, calcState, draws;
        std::string snapshot;
    } seen{};
    EditCommit c;
    c.label = "Edited pipe 20 to  30";
    c.calcState = 1;
    c.beforeCheck = [&] {
        seen = {s.undo.HistoryCurrent, s.IntVars[iv::DataChanged], s.IntVars[iv::CalcState], pr.app.draws,
                pr.snapshotLine(line)};
    };
    c.check = CheckMode::Recheck;
    commitEdit(s, c);

    // Before the unload: snapshot taken with the edited line, flag set,
    // CalcState as the command gives it, nothing checked or drawn yet.
    EXPECT_EQ(seen.entries, entries + 1);
    EXPECT_EQ(seen.snapshot, edited);
    EXPECT_EQ(seen.changed, 1);
    EXPECT_EQ(seen.calcState, 1);
    EXPECT_EQ(seen.draws, 0);
    // Afterwards: the label, the check ran to its end, one redraw.
    EXPECT_TRUE(std::regex_match(s.undo.UndoSlotLabels[std::size_t(s.undo.cver)],
                                 std::regex(R"(Edited pipe 20 to  30 at \d\d:\d\d:\d\d)")));
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Edited pipe 20 to  30");
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_DOUBLE_EQ(s.net.PipeFloats(2, pf::HorizontalLength), 7.5);
    EXPECT_EQ(pr.app.draws, 1);
}

TEST(EditRoad, TheCheckRunsInTheNamedMode) {
    // A pipe whose end node is its start: a warning in every mode; the
    // summary window only outside Quiet, the line marked only in Full.
    struct Case {
        CheckMode mode;
        int summaries;
        bool marked;
    } cases[] = {{CheckMode::Edit, 1, false},
                 {CheckMode::Recheck, 1, false},
                 {CheckMode::Full, 1, true},
                 {CheckMode::Quiet, 0, false}};
    for (const Case& k : cases) {
        RoadProject pr;
        pr.s().ErrorsShown = -1;
        pr.putLine(21, "30 30 25 1 N");
        pr.putLine(22, "END");
        pr.s().IntVars[iv::LastProjectLine] = 22;
        EditCommit c;
        c.label = "Pipe 30 to 30 typed in";
        c.check = k.mode;
        commitEdit(pr.s(), c);
        EXPECT_EQ(pr.app.summaries, k.summaries) << static_cast<int>(k.mode);
        EXPECT_EQ(pr.line(21).rfind("  ???", 0) == 0, k.marked) << static_cast<int>(k.mode) << pr.line(21);
        EXPECT_EQ(pr.app.draws, 1) << static_cast<int>(k.mode);
    }
}

TEST(EditRoad, RedrawOnlyWhereTheCommandAsksForOne) {
    struct Case {
        std::optional<CheckMode> check;
        bool redrawWithoutCheck;
        bool checkRunning; // a check already under way refuses the re-check
        int draws;
    } cases[] = {{CheckMode::Recheck, false, false, 1}, {CheckMode::Recheck, false, true, 0},
                 {std::nullopt, false, false, 0},       {std::nullopt, true, false, 1}};
    for (const Case& k : cases) {
        RoadProject pr;
        pr.s().CheckRunning = k.checkRunning;
        const int calcState = pr.s().IntVars[iv::CalcState];
        EditCommit c;
        c.label = "Node 20 renumbered to 25";
        c.check = k.check;
        c.redrawWithoutCheck = k.redrawWithoutCheck;
        commitEdit(pr.s(), c);
        EXPECT_EQ(pr.app.draws, k.draws) << k.check.has_value() << k.redrawWithoutCheck << k.checkRunning;
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], calcState) << "no check ran, CalcState stays";
        EXPECT_EQ(pr.s().IntVars[iv::DataChanged], 1);
    }
    // The design authority missing: the check stops before its end, no redraw.
    RoadProject pr;
    qor::test::setHeader(pr.s(), hl::DesignAuthority, "Nobody");
    pr.ui.host.allowUnscripted = true;
    EditCommit c;
    c.label = "Project data amended";
    c.check = CheckMode::Full;
    commitEdit(pr.s(), c);
    EXPECT_EQ(pr.app.draws, 0);
}

// Marking the project changed before the snapshot lets an autosave that falls
// on this commit write it; marking it after leaves an unchanged project's
// autosave out and the project marked changed.
TEST(EditRoad, ChangedFlagBeforeOrAfterTheSnapshot) {
    struct Case {
        MarksChanged changed;
        bool saved;
        int changedAfter;
        const char* labelPattern;
    } cases[] = {{MarksChanged::BeforeSnapshot, true, 0, R"(Data saved at \d\d:\d\d:\d\d)"},
                 {MarksChanged::AfterSnapshot, false, 1, R"(All unsized pipes prefixed at \d\d:\d\d:\d\d)"},
                 {MarksChanged::No, false, 0, R"(All unsized pipes prefixed at \d\d:\d\d:\d\d)"}};
    for (const Case& k : cases) {
        TempDir dir;
        RoadProject pr;
        Session& s = pr.s();
        s.AutoSaveOn = true;
        s.undo.EditsSinceSave = 5;
        s.sd[sdv::ProjectFilePath] = (dir / "JOB.QOR").string();
        s.IntVars[iv::LastProjectLine] = 21;
        EditCommit c;
        c.label = "All unsized pipes prefixed";
        c.changed = k.changed;
        commitEdit(s, c);
        EXPECT_EQ(std::filesystem::exists(dir / "JOB.QOR"), k.saved) << static_cast<int>(k.changed);
        EXPECT_EQ(s.IntVars[iv::DataChanged], k.changedAfter) << static_cast<int>(k.changed);
        EXPECT_TRUE(std::regex_match(s.undo.UndoSlotLabels[std::size_t(s.undo.cver)], std::regex(k.labelPattern)))
            << s.undo.UndoSlotLabels[std::size_t(s.undo.cver)];
    }
}

TEST(EditRoad, SaveWithoutPromptAndCalcStateOnlyWhereGiven) {
    RoadProject pr;
    Session& s = pr.s();
    s.IntVars[iv::SaveWithoutPrompt] = 1;
    s.IntVars[iv::CalcState] = 3;
    EditCommit keep;
    keep.label = "Input data printed out";
    keep.changed = MarksChanged::No;
    commitEdit(s, keep);
    EXPECT_EQ(s.IntVars[iv::SaveWithoutPrompt], 1);
    EXPECT_EQ(s.IntVars[iv::CalcState], 3);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);

    EditCommit set;
    set.label = "Deleted 1 pipes";
    set.clearsSaveWithoutPrompt = true;
    set.calcState = 0;
    commitEdit(s, set);
    EXPECT_EQ(s.IntVars[iv::SaveWithoutPrompt], 0);
    EXPECT_EQ(s.IntVars[iv::CalcState], 0);
}

TEST(EditRoad, ProjectStartIsASnapshotWithoutAnEdit) {
    RoadProject pr;
    Session& s = pr.s();
    startUndoHistory(s.undo);
    recordProjectStart(s, "As read in from disk");
    recordProjectStart(s);
    EXPECT_EQ(s.undo.HistoryCurrent, 2);
    for (int slot : {1, 2})
        EXPECT_TRUE(std::regex_match(s.undo.UndoSlotLabels[std::size_t(slot)],
                                     std::regex(R"(As read in from disk at \d\d:\d\d:\d\d)")));
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    EXPECT_EQ(pr.app.draws, 0);
}

} // namespace
} // namespace qor::test
