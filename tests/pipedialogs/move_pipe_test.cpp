#include <gtest/gtest.h>

#include "checker/project_end.h"
#include "pipe_project.h"
#include "pipedialogs/move_pipe.h"
#include "support/project_lines_in.h"

namespace qor::test {
namespace {

// 100 -> 101, 101 -> 102, 101 -> 103.
const std::vector<std::string> kNet = {
    " 100  101  50   3.000 N           1  0",
    " 101  102  50   3.000 E           1  0   1  9.000",
    " 101  103  50   3.000 W           1  0",
};

class MovePipe : public ::testing::Test {
protected:
    MovePipe() : p(kNet) {}
    MoveForm pick(int pipe) {
        p.s().IntVars[iv::SelectedPipe] = pipe;
        return loadMovePipe(p.s());
    }
    PipeProject p;
};

TEST_F(MovePipe, OffersTheFreeEndsButTheOwnStart) {
    // Pipe 3 runs 101 -> 103. Its start 101 is left out of the list even though pipe 1 ends there,
    // while its own end 103 is offered and fills the text.
    MoveForm f = pick(3);
    EXPECT_EQ(f.caption, "Move pipe 3");
    EXPECT_EQ(f.label1, "Current Start Node = 101");
    EXPECT_EQ(f.label2, "Select a new node number");
    EXPECT_EQ(f.nodes, (std::vector<std::string>{"102", "103"}));
    EXPECT_EQ(f.text, "103");
    EXPECT_EQ(p.app.status[1], "Moves one or more pipes to another node position");
    // Pipe 1 starts at 100, where no pipe ends; 101 is not free.
    f = pick(1);
    EXPECT_EQ(f.nodes, (std::vector<std::string>{"102", "103"}));
}

TEST_F(MovePipe, ToANodeEndingAnEarlierPipeChangesTheLineInPlace) {
    Session& s = p.s();
    pick(3);
    bool unloaded = false;
    ASSERT_EQ(commitMovePipe(s, "102", [&] { unloaded = true; }), MoveOutcome::Moved);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(p.line(21), " 102  103  50   3.000 W           1  0");
    EXPECT_EQ(p.line(22), "END");
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Pipe no 3 moved to  102");
    EXPECT_EQ(s.net.PipeInts(3, pi::StartNode), 102);
    // The network is relinked too: pipe 3 now hangs from pipe 2.
    EXPECT_EQ(s.net.PipeInts(3, pi::UpstreamPipe), 2);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
}

TEST_F(MovePipe, ToALaterPipesEndTheLineMovesBelowIt) {
    Session& s = p.s();
    pick(2);
    ASSERT_EQ(commitMovePipe(s, "103"), MoveOutcome::Moved);
    EXPECT_EQ(p.line(19), kNet[0]);
    EXPECT_EQ(p.line(20), "Z!Z!");
    EXPECT_EQ(p.line(21), kNet[2]);
    EXPECT_EQ(p.line(22), " 103  102  50   3.000 E           1  0   1  9.000") << "the head goes with the pipe";
    EXPECT_EQ(p.line(23), "END");
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 23);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Pipe no 2 moved to  103");
    EXPECT_EQ(s.IntVars[iv::PipeCount], 3);
    EXPECT_EQ(s.IntVars[iv::HeadCount], 1);
    // rfind from position 0 matches only at the start, so this checks that the label is the
    // operation label followed by " at " and more.
    EXPECT_EQ(s.undo.UndoSlotLabels[std::size_t(s.undo.cver)].rfind("Pipe no 2 moved to  103 at ", 0), 0u);
}

// The pipes hanging from the moved pipe whose lines stood above its new
// place follow it there, in their order; the lines of other pipes and
// comments keep theirs.
TEST(MovePipeBranch, ThePipesHangingFromItFollowItsLine) {
    PipeProject p({" 100  101  50   3.000 N           1  0", " 101  102  50   3.000 E           1  0",
                   " 102  104  40   3.000 E           1  0   1  9.000", "' between the branch",
                   " 101  103  50   3.000 W           1  0", " 104  105  32   3.000 N           1  0   1  9.000",
                   " 103  106  50   3.000 W           1  0", " 102  107  40   3.000 S           1  0   1  9.000"});
    Session& s = p.s();
    startUndoHistory(s.undo);
    s.IntVars[iv::SelectedPipe] = 2; // 101-102 and its branch 102-104, 104-105, 102-107
    ASSERT_EQ(commitMovePipe(s, "106"), MoveOutcome::Moved);
    const std::vector<std::string> expected = {
        " 100  101  50   3.000 N           1  0", "Z!Z!", "' between the branch",
        " 101  103  50   3.000 W           1  0", " 103  106  50   3.000 W           1  0",
        " 106  102  50   3.000 E           1  0", " 102  104  40   3.000 E           1  0   1  9.000",
        " 104  105  32   3.000 N           1  0   1  9.000", " 102  107  40   3.000 S           1  0   1  9.000",
        "END"};
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(p.line(19 + int(k)), expected[k]) << 19 + k;
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 28);
    // The streamed message is built only when the expectation fails, so front() is reached only
    // when shown is not empty.
    EXPECT_TRUE(p.shown.empty()) << p.shown.front().problem;
    EXPECT_EQ(s.IntVars[iv::PipeCount], 7);
    EXPECT_EQ(s.IntVars[iv::HeadCount], 3);
}

TEST_F(MovePipe, EmptyOrZeroIsACancelAndBadNodesAreRefused) {
    Session& s = p.s();
    const auto lines = s.ProjectLines;
    const int history = s.undo.HistoryCurrent;
    struct Case { int pipe; const char* text; MoveOutcome outcome; const char* message; };
    // 103 is pipe 3's own end, and 102 lies downstream of pipe 1 (100 -> 101 -> 102). 100 is only
    // a start, and no pipe ends at 555 or 70000.
    const Case cases[] = {
        {3, "", MoveOutcome::Cancelled, nullptr},
        {3, "0", MoveOutcome::Cancelled, nullptr},
        {3, "-4", MoveOutcome::Cancelled, nullptr},
        {3, "103", MoveOutcome::Refused, "Node 103 is at the end of this pipe or further along its own branch."},
        {1, "102", MoveOutcome::Refused, "Node 102 is at the end of this pipe or further along its own branch."},
        {3, "100", MoveOutcome::Refused, "No pipe ends at node 100."},
        {3, "555", MoveOutcome::Refused, "No pipe ends at node 555."},
        {3, "70000", MoveOutcome::Refused, "No pipe ends at node 70000."},
    };
    for (const Case& c : cases) {
        pick(c.pipe);
        p.ui.host.clear();
        // The changed flag is cleared before each case, so a case that sets it cannot hide behind
        // an earlier one.
        s.IntVars[iv::DataChanged] = 0;
        const int viewModes = p.app.viewModes;
        bool unloaded = false;
        EXPECT_EQ(commitMovePipe(s, c.text, [&] { unloaded = true; }), c.outcome) << c.text;
        // A cancel runs the callback and adds one view mode without a message. A refusal shows
        // exactly one message and does neither.
        EXPECT_EQ(unloaded, c.outcome == MoveOutcome::Cancelled) << c.text;
        EXPECT_EQ(p.app.viewModes, viewModes + (c.outcome == MoveOutcome::Cancelled ? 1 : 0)) << c.text;
        if (c.message) {
            ASSERT_EQ(p.ui.host.messages.size(), 1u) << c.text;
            // Only the text before the first carriage return is compared.
            EXPECT_EQ(p.ui.host.messages[0].text.substr(0, p.ui.host.messages[0].text.find('\r')), c.message);
            EXPECT_EQ(p.ui.host.messages[0].title, "Move pipe" + std::string(c.pipe == 1 ? " 1" : " 3"));
        } else {
            EXPECT_TRUE(p.ui.host.messages.empty()) << c.text;
        }
        EXPECT_EQ(s.ProjectLines, lines) << c.text;
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0) << c.text;
        EXPECT_EQ(s.undo.HistoryCurrent, history) << c.text;
    }
}

TEST_F(MovePipe, InsertionPastTheLastLineIsRefused) {
    Session& s = p.s();
    pick(2);
    // The project's lines are full up to the last slot: comments, then "END".
    for (int i = 22; i < MaxProjectLines; ++i) qor::test::setBodyLine(s, i, "' comment");
    qor::test::setBodyLine(s, MaxProjectLines, "END");
    s.IntVars[iv::LastProjectLine] = MaxProjectLines;
    const auto full = s.ProjectLines;
    EXPECT_EQ(commitMovePipe(s, "103"), MoveOutcome::ProjectFull);
    EXPECT_EQ(s.ProjectLines, full);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Project limit");
    // In place needs no room.
    pick(3);
    // An in-place rewrite adds no line, so it still succeeds in a full project.
    EXPECT_EQ(commitMovePipe(s, "102"), MoveOutcome::Moved);
}

} // namespace
} // namespace qor::test
