// The slope rules measure a pipe with the line read before it: a tool that
// moves, appends or copies pipe lines gives another line a new neighbour,
// and must keep every node it was not asked to move where it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checker/node_places.h"
#include "pipe_project.h"
#include "project_state.h"
#include "pipedialogs/add_pipe.h"
#include "pipedialogs/move_pipe.h"
#include "pipedialogs/repeat_group.h"
#include "pipedialogs/type_pipe.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// 10-30 is read after the steep 10-20. Moving 10-20 away gives it a new neighbour, so the move
// rewrites 10-30 with length 2.033 instead of 1.023 to keep node 30 in place.
const std::vector<std::string> kTurningBack = {
    "    1   10  100    2.000 N       1   0",       "   10   20   50    2.500 W@68.00 1   0",
    "   10   30   50    1.023 W@22.00 1   0   1   9.000", "   30   40   50    1.000 N       1   0"};
// Under +WR the pipe rewritten is 1-10, with length 1.587 instead of 2.000.
const std::vector<std::string> kFallBeforeClimb = {
    "    1   10  100    2.000 W@-22.00 1   0", "   10   20   50    1.023 W@68.00 1   0   1   9.000",
    "   10   30   50    3.000 N       1   0",  "   30   40   50    1.000 E       1   0"};
// Adding, repeating or typing a W@-68 pipe after 10-20 puts a drop before 10-30. Each of those
// runs expects 10-30 rewritten with length 2.808.
const std::vector<std::string> kDropAfterRise = {"    1   10  100    2.000 N       1   0",
                                                 "   10   20   50    2.000 W@-68.00 1   0",
                                                 "   10   30   50    2.000 E@22.00 1   0   1   9.000"};
// The same rise as long as a pipe can be: no length keeps its end once a
// drop is read after it.
const std::vector<std::string> kDropAfterALongRise = {"    1   10  100    2.000 N       1   0",
                                                      "   10   20   50    2.000 W@-68.00 1   0",
                                                      "   10   30   50  999.500 E@22.00 1   0   1   9.000"};
// Only the start of the refusal text is compared against the host message.
const std::string kLongRiseMoved =
    "Pipe 10 to 30 would be read at another place: the slope rules measure it with the pipe line before or";
// A group whose second row, 10-40, hangs from node 10, outside it.
const std::vector<std::string> kRowFromOutside = {"1 10 100 2.000 N", "10 20 50 2.000 E", "20 30 50 1.000 N",
                                                  "10 40 50 2.000 W 1 0 1 9.000", "30 57 50 1.000 N 1 0 1 9.000"};

// One tool case: the project lines it starts from, the header tags, the tool call, and what it
// must leave behind.
struct ToolRun {
    const char* what;
    std::vector<std::string> lines;
    // Stored as the installation numbers header line before the first check; the cases use "+WR"
    // or "".
    const char* tags;
    // Runs the tool, expecting the outcome the case names; true when that
    // outcome is a change.
    std::function<bool(Session&)> run;
    std::vector<int> chosen;           // nodes the user asked to move (or made)
    std::string line;                  // a line the tool wrote again to keep the nodes ("" none)
    std::string refusal;               // the start of the message of a refusal ("" none)
};

TEST(KeptPlaces, ToolsKeepEveryNodeTheyWereNotAskedToMoveOrRefuse) {
    // Builds a run that selects the given pipe row, commits the move to the typed node, checks the
    // outcome, and reports a change only for Moved.
    auto move = [](int pipe, const char* node, MoveOutcome outcome) {
        return [=](Session& s) {
            s.IntVars[iv::SelectedPipe] = pipe;
            EXPECT_EQ(commitMovePipe(s, node), outcome);
            return outcome == MoveOutcome::Moved;
        };
    };
    const ToolRun runs[] = {
        {"Move 10-20 to 40: the pipe turning back after it loses its steep neighbour", kTurningBack, "",
         move(2, "40", MoveOutcome::Moved), {20}, "  10   30  50   2.033 W@22.00     1  0   1  9.000", ""},
        {"Move 10-20 to 40 under +WR: the fall before the climb loses it", kFallBeforeClimb, "+WR",
         move(2, "40", MoveOutcome::Moved), {20}, "   1   10 100   1.587 W@-22.00    1  0", ""},
        {"Move 20-25 to 30: the pipe turning back would need a length below 0",
         {"    1   10  100    2.000 N       1   0", "   10   20   50    2.500 W@68.00 1   0",
          "   20   25   50    1.000 N       1   0", "   10   30   50    0.500 W@22.00 1   0   1   9.000"},
         "", move(3, "30", MoveOutcome::Refused), {}, "",
         "Pipe 10 to 30 would be read at another place: the slope rules measure it with the pipe line before or"},
        {"Add pipe at the end of 10-20 under +WR: the drop appended after the rise", kDropAfterRise, "+WR",
         [](Session& s) {
             // Row 2 is 10-20; the add dialog is loaded for the selected pipe before committing
             // the new pipe ending at node 8502.
             s.IntVars[iv::SelectedPipe] = 2;
             loadAddPipe(s);
             EXPECT_EQ(commitAddPipe(s, addPipeValues("8502", "2.000", "W", "-68.00", "50")).outcome,
                       AddPipeOutcome::Added);
             return true;
         },
         {8502}, "  10   30  50   2.808 E@22.00     1  0   1  9.000", ""},
        {"Repeat 10 to 20 onto 30 under +WR", kDropAfterRise, "+WR",
         [](Session& s) {
             // The group is found first; the commit then copies it onto node 30, making the new
             // node 40 the one allowed to appear.
             findRepeatGroup(s, "10", "20");
             EXPECT_EQ(commitRepeatGroup(s, {"10", "20", "30", {"0", "0", "0", "0", "0", "0"}}), RepeatOutcome::Copied);
             return true;
         },
         {40}, "  10   30  50   2.808 E@22.00     1  0   1  9.000", ""},
        {"A pipe typed at node 20 under +WR", kDropAfterRise, "+WR",
         [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 2;
             loadTypePipe(s);
             EXPECT_EQ(commitTypePipe(s, "8502 50 2.000 W@-68.00 1 0"), TypePipeOutcome::Added);
             return true;
         },
         {8502}, "  10   30  50   2.808 E@22.00     1  0   1  9.000", ""},
        {"Repeat 110 to 120 onto 130: the copy would end at node 140, in use",
         {"    1  100   80    3.000 E       1   0", "  100  110   50    3.000 E       1   0",
          "  110  120   50    3.000 N       1   0", "  100  130   50    3.000 W       1   0",
          "  100  140   50    3.000 S       1   0"},
         "",
         [](Session& s) {
             // The copy of 110-120 hung from 130 would end at 140, which 100-140 already uses.
             findRepeatGroup(s, "110", "120");
             EXPECT_EQ(commitRepeatGroup(s, {"110", "120", "130", {"0", "0", "0", "0", "0", "0"}}),
                       RepeatOutcome::JoinsNetwork);
             return false;
         },
         {}, "", "Hung from node 130 the repeated pipes would join the network at node 140, already in use.\r\n"
                 "Nothing has been copied."},
        {"Add pipe at the end of 10-20 under +WR: the long rise would need more than 999.9 m", kDropAfterALongRise,
         "+WR",
         [](Session& s) {
             // With 10-30 at 999.5 m no length can keep its end, so the add is refused rather than
             // moving node 30.
             s.IntVars[iv::SelectedPipe] = 2;
             loadAddPipe(s);
             EXPECT_EQ(commitAddPipe(s, addPipeValues("8502", "2.000", "W", "-68.00", "50")).outcome,
                       AddPipeOutcome::WouldMoveNodes);
             return false;
         },
         {}, "", kLongRiseMoved},
        {"A pipe typed at node 20 under +WR: the long rise would need more than 999.9 m", kDropAfterALongRise, "+WR",
         [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 2;
             loadTypePipe(s);
             EXPECT_EQ(commitTypePipe(s, "8502 50 2.000 W@-68.00 1 0"), TypePipeOutcome::WouldMoveNodes);
             return false;
         },
         {}, "", kLongRiseMoved},
        {"Repeat 10 to 20 onto 30 under +WR: the long rise would need more than 999.9 m", kDropAfterALongRise, "+WR",
         [](Session& s) {
             findRepeatGroup(s, "10", "20");
             EXPECT_EQ(commitRepeatGroup(s, {"10", "20", "30", {"0", "0", "0", "0", "0", "0"}}),
                       RepeatOutcome::WouldMoveNodes);
             return false;
         },
         {}, "", kLongRiseMoved},
        {"Repeat 20 to 40 onto 57: its row 10-40 hangs from outside the group", kRowFromOutside, "",
         [](Session& s) {
             // Row 10-40 of the group starts at node 10, which lies outside the group.
             findRepeatGroup(s, "20", "40");
             EXPECT_EQ(commitRepeatGroup(s, {"20", "40", "57", {"0", "0", "0", "0", "0", "0"}}),
                       RepeatOutcome::HangsOutside);
             return false;
         },
         {}, "",
         "Hung from node 57 the repeated pipes would hang from node 47, which no pipe reaches: pipe 10 to 40 of the "
         "group hangs from node 10, outside the group.\r\nNothing has been copied."},
        {"Repeat 20 to 30 onto node 1, where no pipe ends", kRowFromOutside, "",
         [](Session& s) {
             // Node 1 starts the network but no pipe ends there, so the group cannot be hung from
             // it.
             findRepeatGroup(s, "20", "30");
             EXPECT_EQ(commitRepeatGroup(s, {"20", "30", "1", {"0", "0", "0", "0", "0", "0"}}),
                       RepeatOutcome::NotEndNode);
             return false;
         },
         {}, "", "You must enter an existing end node otherwise these pipes will not connect to the rest of your system"},
    };
    // Each case starts from its own project, which must pass a full check before the tool runs.
    for (const ToolRun& r : runs) {
        SCOPED_TRACE(r.what);
        PipeProject p(r.lines);
        Session& s = p.s();
        qor::test::storeAsRead(s, hl::InstallationNumbers, r.tags);
        p.check(CheckMode::Full);
        ASSERT_TRUE(p.shown.empty()) << p.shown.front().problem;
        const NodeAt before = nodesAt(s);
        p.ui.host.clear();
        // The project start is recorded before the state snapshot, so a refusal must leave the
        // undo list exactly as recorded.
        recordProjectStart(s, "Opened");
        const ProjectState stateBefore = projectState(s);
        const bool changed = r.run(s);
        // Refusals must post exactly one message, and leave the tables, lines, undo list and every
        // node place unchanged.
        if (!r.refusal.empty()) {
            EXPECT_FALSE(changed);
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].text.substr(0, r.refusal.size()), r.refusal);
            // The tables, the lines and the undo list as they were.
            EXPECT_EQ(stateChange(stateBefore, projectState(s)), "");
            EXPECT_EQ(movedNode(before, nodesAt(s)), "");
            continue;
        }
        ASSERT_TRUE(changed);
        EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        // Nodes in r.chosen may move; any other node that moved is named in the returned text.
        EXPECT_EQ(movedNode(before, nodesAt(s), r.chosen), "");
        const std::vector<std::string> after = pipeLines(s);
        EXPECT_NE(std::find(after.begin(), after.end(), r.line), after.end()) << r.line;
        // Clears earlier findings so the second full check reports only problems that the tool's
        // output causes.
        p.shown.clear();
        p.check(CheckMode::Full);
        EXPECT_TRUE(p.shown.empty()) << p.shown.front().problem;
        EXPECT_EQ(movedNode(before, nodesAt(s), r.chosen), "") << "checked in full";
    }
}

} // namespace
} // namespace qor::test
