// The copy of a marked branch onto a node: new node numbers, rotation, the
// lines appended before "END", the undo step, and the refusals that copy
// nothing.
#include <gtest/gtest.h>

#include "checker/checker_project.h"
#include "drawing/copy_to_node.h"
#include "drawing_fixture.h"
#include "projectfiles/undo_store.h"

namespace qor::test {
namespace {

// Fixture holding a checked project, its host and a recording host, with helpers that set up the
// marks and the press the copy command reads.
class CopyToNode : public ::testing::Test {
protected:
    // The default project has four pipes: 1-10, 10-20, 10-50 and 50-60. Undo history is started
    // before the lines are loaded and checked, so a copy's undo step has a history to go into.
    explicit CopyToNode(std::vector<std::string> lines = {"   1   10  50   3.000 N           1  0",
                                                          "  10   20  50   4.000 N           1  0",
                                                          "  10   50  50   3.000 E           1  0",
                                                          "  50   60  50   3.000 E           1  0"}) {
        Session& s = p.s();
        s.ErrorsShown = -1;
        startUndoHistory(s.undo);
        p.lines(lines);
        p.check();
        s.IntVars[iv::ViewKind] = 1;
        s.sd[sdv::ViewTitle] = "Plan";
    }
    // Marks the pipes as the choose-pipes-to-copy press would, each pipe's
    // end drawn 50 units apart along a row.
    void mark(int root, std::vector<int> pipes) {
        // Each pipe's end is placed at x = 50 * i, y = 100, so copyOnto(pipe) presses 3 right and
        // 4 down of that end. For example, copyOnto(3) presses (153, 104), 5 units from pipe 3's
        // end at (150, 100).
        Session& s = p.s();
        for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i) {
            s.net.PipeScreenXY(i, sxy::EndX) = 50.0 * i;
            s.net.PipeScreenXY(i, sxy::EndY) = 100;
            s.drawing.PipeDrawn[std::size_t(i)] = 1;
        }
        // All marks are cleared before the chosen ones are set, so a second call in the same test
        // leaves no marks from the first.
        for (int i = 1; i <= p.s().IntVars[iv::PipeCount]; ++i) p.n().PipeInts(i, pi::PipeMark) = 0;
        for (int i : pipes) p.n().PipeInts(i, pi::PipeMark) = 1;
        // The start pipe and command mode 23 are the state the copy reads, as the selection press
        // leaves them.
        p.s().IntVars[iv::CopyStartPipe] = root;
        p.s().IntVars[iv::CommandMode] = 23;
    }
    bool copyOnto(int pipe) { return CopyPipesToPoint(p.s(), host, 50.0 * pipe + 3, 104); }
    // Counts marks equal to 1. Every finished or refused copy is expected to leave none.
    int marked() {
        int m = 0;
        for (int i = 1; i <= p.s().IntVars[iv::PipeCount]; ++i) m += p.n().PipeInts(i, pi::PipeMark) == 1;
        return m;
    }
    ScopedConfigHome config;
    CheckerProject p;
    RecordingHost host;
};

TEST_F(CopyToNode, OnePipeTakesTheFirstFreeNumberFromTheNodeStep) {
    Session& s = p.s();
    mark(2, {2});
    s.drawing.CopyRotation = 0;
    const std::vector<std::string> before(s.ProjectLines.begin() + 19, s.ProjectLines.begin() + 23);
    const int viewModes = p.app.viewModes;
    ASSERT_TRUE(copyOnto(3)); // pipe 3 ends at node 50; 60 is in use
    EXPECT_EQ(std::vector<std::string>(s.ProjectLines.begin() + 19, s.ProjectLines.begin() + 23), before)
        << "the copied pipes are unchanged";
    EXPECT_EQ(p.line(23), "  50   61  50   4.000 N           1  0");
    EXPECT_EQ(p.line(24), "END");
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 24);
    EXPECT_EQ(s.IntVars[iv::PipeCount], 5);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Copied 1 pipes from node 10 to node 50");
    // The undo label is checked only as a prefix, because text follows " at ".
    EXPECT_EQ(s.undo.UndoSlotLabels[std::size_t(s.undo.cver)].rfind("Copied 1 pipes from node 10 to node 50 at ", 0), 0u);
    EXPECT_EQ(p.n().PipeInts(5, pi::GroupSelected), 1);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_GT(p.app.viewModes, viewModes) << "the copy ends in view mode";
}

// The project is untouched here, so these checks read the fixture's four pipes as checked.
TEST_F(CopyToNode, NodeRoutines) {
    const Session& s = p.s();
    // Node 60 ends a pipe and starts none; 20 likewise; 10 starts pipes 2 and 3.
    EXPECT_TRUE(IsNodeFree(s, 60));
    EXPECT_TRUE(IsNodeFree(s, 20));
    EXPECT_TRUE(IsNodeFree(s, 33));
    EXPECT_FALSE(IsNodeFree(s, 10));
    EXPECT_FALSE(IsNodeFree(s, 1));
    struct Case { int from, free; };
    // The cases expect NextFreeNode to keep a number that no pipe uses (33 stays 33) and to move
    // past one that a pipe ends, even if IsNodeFree accepts it (60 gives 61). Zero comes back as
    // zero.
    for (Case c : {Case{33, 33}, Case{60, 61}, Case{50, 51}, Case{10, 11}, Case{0, 0}})
        EXPECT_EQ(NextFreeNode(s, c.from), c.free) << c.from;
}

// Six pipes: 20-30 carries a head's fields, 40-45 is a riser, and 1-60 gives node 60 as a target
// away from the branch.
class CopyBranch : public CopyToNode {
protected:
    CopyBranch()
        : CopyToNode({"   1   10  50   3.000 N           1  0", "  10   20  50   4.000 N           1  0",
                      "  20   30  50   2.000 E           1  0   1  9.000", "  20   40  50   2.000 W           1  0",
                      "  40   45  50   1.000 U           1  0", "   1   60  50   5.000 E           1  0"}) {}
};

// With a rotation of 90, N (0) becomes 90, 22.5 becomes 112.5, and W (270) wraps to 0. The riser
// keeps 999. The new nodes step by 10 from 60 to 100, and the rotation is reset afterwards.
TEST_F(CopyBranch, StaysConnectedAndTurnsByTheRotation) {
    Session& s = p.s();
    mark(2, {2, 3, 4, 5});
    p.n().PipeFloats(3, pf::Direction) = 22.5; // turned by exactly the rotation
    s.drawing.CopyRotation = 90;
    ASSERT_TRUE(copyOnto(6)); // node 60
    EXPECT_EQ(s.drawing.CopyRotation, 0);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Copied 4 pipes from node 10 to node 60");
    struct Row { int start, end; double direction; };
    const Row rows[] = {{60, 70, 90}, {70, 80, 112.5}, {70, 90, 0}, {90, 100, 999}};
    for (int k = 0; k < 4; ++k) {
        const int r = 7 + k;
        EXPECT_EQ(p.n().PipeInts(r, pi::StartNode), rows[k].start) << r;
        EXPECT_EQ(p.n().PipeInts(r, pi::EndNode), rows[k].end) << r;
        EXPECT_DOUBLE_EQ(p.n().PipeFloats(r, pf::Direction), rows[k].direction) << r;
    }
    EXPECT_GT(p.n().PipeInts(8, pi::HeadRow), 0) << "the head is copied with its pipe";
    EXPECT_EQ(s.IntVars[iv::HeadCount], 2);
    EXPECT_EQ(p.line(29), "END");
}

// Only three pipes are marked, so the riser is not copied and rows 7-9 keep 0, 22.5 and 270.
TEST_F(CopyBranch, WithoutRotationDirectionsStay) {
    mark(2, {2, 3, 4});
    p.n().PipeFloats(3, pf::Direction) = 22.5;
    ASSERT_TRUE(copyOnto(6));
    EXPECT_DOUBLE_EQ(p.n().PipeFloats(7, pf::Direction), 0);
    EXPECT_NEAR(p.n().PipeFloats(8, pf::Direction), 22.5, 0.01);
    EXPECT_DOUBLE_EQ(p.n().PipeFloats(9, pf::Direction), 270);
}

// Every refusal must leave the lines, the pipe count, the marks, the rotation and the mode as the
// command's end leaves them. Only the refusals with a title show a message.
TEST_F(CopyBranch, RefusalsCopyNothing) {
    Session& s = p.s();
    const auto lines = s.ProjectLines;
    struct Case { const char* what; std::function<void()> setUp; double x; const char* title; };
    const Case cases[] = {
        {"no node near", [] {}, 600, nullptr},
        {"past the pipes limit", [&] { s.net.MaxPipes = 8; }, 50.0 * 6, "Project limit"},
        {"past the heads limit", [&] { s.net.MaxHeads = 1; }, 50.0 * 6, "Project limit"},
        {"nodes above 9999", [&] { p.n().PipeInts(6, pi::EndNode) = 9985; }, 50.0 * 6, "Copy pipes"},
    };
    for (const Case& c : cases) {
        p.ui.host.clear();
        // These lines restore the limits that an earlier case lowered, before this case applies
        // its own setup.
        s.net.MaxPipes = 5019;
        s.net.MaxHeads = 1500;
        mark(2, {2, 3, 4, 5});
        s.drawing.CopyRotation = 180;
        c.setUp();
        EXPECT_FALSE(CopyPipesToPoint(s, host, c.x, 100)) << c.what;
        EXPECT_EQ(s.ProjectLines, lines) << c.what;
        EXPECT_EQ(s.IntVars[iv::PipeCount], 6) << c.what;
        EXPECT_EQ(marked(), 0) << c.what;
        EXPECT_EQ(s.drawing.CopyRotation, 0) << c.what;
        EXPECT_EQ(s.IntVars[iv::CommandMode], 7) << c.what;
        if (c.title) {
            ASSERT_EQ(p.ui.host.messages.size(), 1u) << c.what;
            EXPECT_EQ(p.ui.host.messages[0].title, c.title);
        } else {
            EXPECT_TRUE(p.ui.host.messages.empty()) << c.what;
        }
        // This line restores the end node that the last case changed, so the next case starts from
        // node 60.
        p.n().PipeInts(6, pi::EndNode) = 60;
    }
}

} // namespace
} // namespace qor::test
