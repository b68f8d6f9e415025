// Node checks and loop finding on small networks built in the tables.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "analysis_net.h"

namespace qor::test {
namespace {

std::vector<int> loopEntries(AnalysisNet& net, int loop) {
    std::vector<int> out;
    for (int i = net.n().LoopPipes(loop, lp::FirstPos); i <= net.n().LoopPipes(loop, lp::LastPos); ++i)
        out.push_back(net.n().LoopPipeList[i]);
    return out;
}

// True when the signed entries describe one closed path through the network.
bool closedPath(AnalysisNet& net, const std::vector<int>& entries) {
    if (entries.size() < 2) return false;
    auto from = [&](int e) { return net.n().PipeInts(std::abs(e), e > 0 ? pi::StartNode : pi::EndNode); };
    auto to = [&](int e) { return net.n().PipeInts(std::abs(e), e > 0 ? pi::EndNode : pi::StartNode); };
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (to(entries[i]) != from(entries[(i + 1) % entries.size()])) return false;
    return true;
}

// Rank over the reals of the loops' signed pipe vectors.
int loopRank(AnalysisNet& net) {
    const int loops = net.iv(iv::LoopCount);
    const int pipes = net.iv(iv::PipeCount);
    std::vector<std::vector<double>> m(loops, std::vector<double>(pipes + 1, 0));
    for (int l = 1; l <= loops; ++l)
        for (int e : loopEntries(net, l)) m[l - 1][std::abs(e)] += e > 0 ? 1 : -1;
    int rank = 0;
    for (int col = 1; col <= pipes && rank < loops; ++col) {
        int pivot = -1;
        for (int r = rank; r < loops; ++r)
            if (std::abs(m[r][col]) > 1e-9) pivot = r;
        if (pivot < 0) continue;
        std::swap(m[rank], m[pivot]);
        for (int r = 0; r < loops; ++r) {
            if (r == rank || std::abs(m[r][col]) < 1e-9) continue;
            const double f = m[r][col] / m[rank][col];
            for (int c = 1; c <= pipes; ++c) m[r][c] -= f * m[rank][c];
        }
        ++rank;
    }
    return rank;
}

TEST(AnalysisLoops, WorkedExampleGivesOneSignedLoop) {
    AnalysisNet net;
    net.pipe(100, 110);
    net.pipe(110, 120);
    net.pipe(110, 130);
    net.pipe(120, 140);
    net.pipe(130, 140);
    phaseLoopFinding(*net.run);

    EXPECT_EQ(net.iv(iv::LoopCount), 1);
    EXPECT_EQ(net.iv(iv::LoopListLength), 4);
    EXPECT_EQ(net.n().LoopPipes(1, lp::FirstPos), 1);
    EXPECT_EQ(net.n().LoopPipes(1, lp::LastPos), 4);
    EXPECT_EQ(loopEntries(net, 1), (std::vector<int>{-5, -3, 2, 4}));
    EXPECT_TRUE(net.warnings().empty());
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 0);
}

TEST(AnalysisLoops, SecondLoopStartsAfterTheFirst) {
    AnalysisNet net;
    net.pipe(100, 110);
    net.pipe(110, 120);
    net.pipe(110, 130);
    net.pipe(120, 140);
    net.pipe(130, 140);
    net.pipe(140, 150);
    net.pipe(140, 160);
    net.pipe(150, 170);
    net.pipe(160, 170);
    phaseLoopFinding(*net.run);

    ASSERT_EQ(net.iv(iv::LoopCount), 2);
    EXPECT_EQ(net.n().LoopPipes(2, lp::FirstPos), 5);
    EXPECT_EQ(loopEntries(net, 2), (std::vector<int>{-9, -7, 6, 8}));
    EXPECT_EQ(net.iv(iv::LoopListLength), 8);
}

TEST(AnalysisLoops, TreeHasNoLoopsAndLeavesTheListAlone) {
    AnalysisNet net;
    net.n().LoopPipeList[1] = 77;
    net.pipe(100, 110);
    net.pipe(110, 120);
    net.pipe(110, 130);
    net.pipe(130, 140);
    phaseLoopFinding(*net.run);
    EXPECT_EQ(net.iv(iv::LoopCount), 0);
    EXPECT_EQ(net.iv(iv::LoopListLength), 0);
    EXPECT_EQ(net.n().LoopPipeList[1], 77);
}

std::map<int, int> loopsPerPipe(AnalysisNet& net) {
    std::map<int, int> uses;
    for (int l = 1; l <= net.iv(iv::LoopCount); ++l)
        for (int e : loopEntries(net, l)) ++uses[std::abs(e)];
    return uses;
}

int node(int col, int row) { return 200 + 10 * row + col; }

// A 3 x 3 grid of nodes fed at its centre, entered spoke by spoke: each of
// the 4 meshes becomes one loop of 4 pipes.
TEST(AnalysisLoops, CentreFedGridGivesItsFourMeshes) {
    AnalysisNet net;
    net.pipe(100, node(1, 1));
    net.pipe(node(1, 1), node(0, 1));
    net.pipe(node(1, 1), node(2, 1));
    net.pipe(node(1, 1), node(1, 0));
    net.pipe(node(1, 1), node(1, 2));
    net.pipe(node(1, 0), node(0, 0));
    net.pipe(node(2, 1), node(2, 0));
    net.pipe(node(1, 2), node(2, 2));
    net.pipe(node(0, 1), node(0, 2));
    net.pipe(node(0, 1), node(0, 0)); // the four pipes that close a mesh
    net.pipe(node(1, 0), node(2, 0));
    net.pipe(node(2, 1), node(2, 2));
    net.pipe(node(1, 2), node(0, 2));
    ASSERT_EQ(net.iv(iv::PipeCount), 13);
    phaseLoopFinding(*net.run);

    ASSERT_EQ(net.iv(iv::LoopCount), 4);
    for (int l = 1; l <= 4; ++l) {
        EXPECT_TRUE(closedPath(net, loopEntries(net, l))) << "loop " << l;
        EXPECT_EQ(loopEntries(net, l).size(), 4u) << "loop " << l;
    }
    const auto uses = loopsPerPipe(net);
    for (const auto& [pipe, count] : uses) EXPECT_LE(count, 2) << "pipe " << pipe;
    EXPECT_EQ(uses.size(), 12u);
    EXPECT_EQ(loopRank(net), 4);
    EXPECT_EQ(net.iv(iv::LoopListLength), 16);
}

// The same grid fed at a corner and entered row by row: still 4 closed,
// independent loops, though the loops follow the first pipes read to each
// node and so span more than one mesh.
TEST(AnalysisLoops, CornerFedGridGivesFourIndependentLoops) {
    AnalysisNet net;
    net.pipe(100, node(0, 0));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) net.pipe(node(col, row), node(col + 1, row), 50, 90);
        if (row < 2)
            for (int col = 0; col < 3; ++col) net.pipe(node(col, row), node(col, row + 1), 50, 0);
    }
    phaseLoopFinding(*net.run);

    ASSERT_EQ(net.iv(iv::LoopCount), 4);
    int total = 0;
    for (int l = 1; l <= 4; ++l) {
        EXPECT_TRUE(closedPath(net, loopEntries(net, l))) << "loop " << l;
        total += int(loopEntries(net, l).size());
    }
    EXPECT_EQ(loopsPerPipe(net).count(1), 0u); // the feed pipe is in no loop
    EXPECT_EQ(loopRank(net), 4);
    EXPECT_EQ(net.iv(iv::LoopListLength), total);
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 0);
}

// A ladder of 1000 rungs: every loop closed, the list filled without gaps.
TEST(AnalysisLoops, ThousandLoopsAreAllTraced) {
    AnalysisNet net;
    net.pipe(1, 10);    // feed to rail A
    net.pipe(10, 5010); // first rung to rail B
    for (int i = 0; i < 1000; ++i) {
        net.pipe(10 + i, 11 + i, 50, 0);        // rail A
        net.pipe(11 + i, 5011 + i, 50, 90);     // rung
        net.pipe(5010 + i, 5011 + i, 50, 0);    // rail B closes the mesh
    }
    phaseLoopFinding(*net.run);
    ASSERT_EQ(net.iv(iv::LoopCount), 1000);
    EXPECT_EQ(net.iv(iv::LoopListLength), 4000);
    int expectedFirst = 1;
    for (int l = 1; l <= 1000; ++l) {
        EXPECT_EQ(net.n().LoopPipes(l, lp::FirstPos), expectedFirst);
        expectedFirst = net.n().LoopPipes(l, lp::LastPos) + 1;
        ASSERT_TRUE(closedPath(net, loopEntries(net, l))) << "loop " << l;
    }
}

// More loop-closing pipes than loop rows: the reader lets the last ones share
// row 1000, and each closing pipe left without a row is reported.
TEST(AnalysisLoops, LoopsBeyondTheLastRowAreReported) {
    AnalysisNet net;
    net.pipe(1, 10);
    net.pipe(10, 5010);
    for (int i = 0; i < 1001; ++i) {
        net.pipe(10 + i, 11 + i, 50, 0);
        net.pipe(11 + i, 5011 + i, 50, 90);
        net.pipe(5010 + i, 5011 + i, 50, 0);
    }
    ASSERT_EQ(net.run->loopCount, 1000);
    phaseLoopFinding(*net.run);
    EXPECT_EQ(net.iv(iv::LoopCount), 1000);
    const int lost = 2 + 3 * 999 + 3; // the rail pipe closing the 1000th mesh
    EXPECT_EQ(net.n().PipeInts(lost, pi::StartNode), 5009 + 1000);
    EXPECT_EQ(net.warnings(), "Loop closed by pipe 6009 6010 could not be traced\r\n");
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
    EXPECT_EQ(net.mark(lost), 12);
}

// Recorded rows whose chains cannot be traced are reported and skipped; the
// loops after them are still found.
TEST(AnalysisLoops, UntraceableLoopIsReportedAndTheNextStillFound) {
    AnalysisNet net;
    net.pipe(100, 110);
    net.pipe(110, 120);
    net.pipe(110, 130);
    net.pipe(120, 140);
    net.pipe(130, 140); // closes the real loop, recorded in row 1
    // Move the real loop to row 2 and put a row before it whose two chains
    // coincide, so that the comparison runs off their start.
    net.n().LoopPipes(2, lp::ClosingPipe) = 5;
    net.n().LoopPipes(2, lp::PartnerPipe) = 4;
    net.n().LoopPipes(1, lp::ClosingPipe) = 3;
    net.n().LoopPipes(1, lp::PartnerPipe) = 3;
    net.run->loopCount = 2;
    phaseLoopFinding(*net.run);

    EXPECT_EQ(net.iv(iv::LoopCount), 1);
    EXPECT_EQ(loopEntries(net, 1), (std::vector<int>{-5, -3, 2, 4}));
    EXPECT_EQ(net.warnings(), "Loop closed by pipe 110 130 could not be traced\r\n");
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
    EXPECT_EQ(net.mark(3), 12);
}

TEST(AnalysisLoops, CycleOfUpstreamLinksEndsTheWalk) {
    AnalysisNet net;
    net.pipe(100, 110);
    net.pipe(110, 120);
    net.pipe(110, 130);
    net.pipe(120, 140);
    net.pipe(130, 140);
    // Damaged links: 2 and 4 feed each other.
    net.n().PipeInts(2, pi::UpstreamPipe) = 4;
    phaseLoopFinding(*net.run);
    EXPECT_EQ(net.iv(iv::LoopCount), 0);
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
    EXPECT_EQ(net.warnings(), "Loop closed by pipe 130 140 could not be traced\r\n");
}

TEST(AnalysisNodeChecks, CrowdedNodeIsNotedFromFiveEnds) {
    for (int branches : {3, 4}) {
        AnalysisNet net;
        net.pipe(100, 110);
        for (int b = 0; b < branches; ++b) net.pipe(110, 120 + 10 * b);
        for (int b = 0; b < branches; ++b) net.head(b + 2);
        net.nodeRange();
        phaseNodeChecks(*net.run);
        const int uses = branches + 1;
        if (uses < 5) {
            EXPECT_TRUE(net.warnings().empty()) << uses;
        } else {
            EXPECT_EQ(net.warnings(), "Node number 110 has been used 5 times\r\n");
            EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
            EXPECT_EQ(net.mark(1), 12); // the first pipe that ends at the node
        }
    }
}

TEST(AnalysisNodeChecks, OpenEndWithoutHeadInAFullCheckOnly) {
    struct Case {
        CheckMode mode;
        bool head;
        double hydrant;
        bool noted;
    } cases[] = {{CheckMode::Full, false, 0, true},    {CheckMode::Recheck, false, 0, false},
                 {CheckMode::Quiet, false, 0, false},  {CheckMode::Full, true, 0, false},
                 {CheckMode::Full, false, 500, false}, {CheckMode::Full, false, -5, false}};
    for (const Case& c : cases) {
        AnalysisNet net(c.mode);
        net.pipe(100, 110);
        net.pipe(110, 120);
        if (c.head) net.head(2);
        net.n().PipeFloats(2, pf::HydrantFlow) = c.hydrant;
        net.nodeRange();
        phaseNodeChecks(*net.run);
        if (c.noted) {
            EXPECT_EQ(net.warnings(), "End node 120 used once is not a head\r\n");
            EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
            EXPECT_EQ(net.mark(2), 13);
        } else {
            EXPECT_TRUE(net.warnings().empty()) << static_cast<int>(c.mode) << c.head << c.hydrant;
        }
    }
}

} // namespace
} // namespace qor::test
