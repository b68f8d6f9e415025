// Phases "elbows/tees" and "extras": fittings counted from the geometry, the
// entered "AE" and "AT", and notes on fittings without equivalent length.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis_net.h"

namespace qor::test {
namespace {

// These helpers read the per-pipe counts that phaseElbowsTees writes and phaseExtras later
// adjusts.
int elbows(AnalysisNet& net, int p) { return net.n().PipeInts(p, pi::GeometryElbows); }
int tees(AnalysisNet& net, int p) { return net.n().PipeInts(p, pi::GeometryTees); }

// The turn is the smaller angle between the two directions, taken round the circle. Only a turn
// above 60 gives an elbow: 61 and 70 (300/10) do, 60 and 20 do not. With a head at node 110 a turn
// becomes a tee instead. The fitting lands on pipe 2, never on pipe 1.
TEST(AnalysisFittings, TurnAtATwoEndNode) {
    struct Case {
        double before, after;
        bool headAtNode;
        int elbows, tees;
    } cases[] = {
        {0, 90, false, 1, 0},  {0, 45, false, 0, 0}, {0, 61, false, 1, 0}, {0, 60, false, 0, 0},
        // Round the circle: 350 and 10 lie 20 apart, 300 and 10 70.
        {350, 10, false, 0, 0}, {10, 350, false, 0, 0}, {300, 10, false, 1, 0}, {359.5, 0.5, true, 0, 0},
        {0, 90, true, 0, 1},    // the head is a third branch
        {0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        AnalysisNet net;
        net.pipe(100, 110, 50, c.before);
        net.pipe(110, 120, 50, c.after);
        if (c.headAtNode) net.head(1);
        phaseElbowsTees(*net.run);
        EXPECT_EQ(elbows(net, 2), c.elbows) << c.before << "/" << c.after << " head " << c.headAtNode;
        EXPECT_EQ(tees(net, 2), c.tees) << c.before << "/" << c.after << " head " << c.headAtNode;
        EXPECT_EQ(elbows(net, 1) + tees(net, 1), 0);
    }
}

// Pipes 1 and 2 run straight on and pipe 3 branches square, so pipe 3 always gets a tee. Pipe 2
// gets a tee in the cases whose slope magnitudes sum to 90 or more: 0+90, 45+45, 45.6+45. It gets
// none at 44+45 = 89 or 0+0.
TEST(AnalysisFittings, StraightOnBranchWhoseSlopesMakeNinety) {
    struct Case {
        double feedSlope, slope;
        int tees;
    } cases[] = {{0, 90, 1}, {45, 45, 1}, {-45, 45, 1}, {0, 0, 0}, {44, 45, 0}, {45.6, 45, 1}};
    for (const Case& c : cases) {
        AnalysisNet net;
        net.pipe(100, 110, 50, 0, c.feedSlope);
        net.pipe(110, 120, 50, 0, c.slope);
        net.pipe(110, 130, 50, 90);
        phaseElbowsTees(*net.run);
        EXPECT_EQ(tees(net, 2), c.tees) << c.feedSlope << " + " << c.slope;
        EXPECT_EQ(tees(net, 3), 1); // the square branch
        EXPECT_EQ(elbows(net, 2) + elbows(net, 3), 0);
    }
}

// Closing pipe 4 (130→120) ends where pipe 2 already ends, so pipe 2 is its loop partner and
// receives the fitting. Against the partner's direction 0, head-on (180) or in line (0 or 360)
// gives nothing. Other directions give an elbow, or a tee when the closing size index exceeds the
// partner's.
TEST(AnalysisFittings, LoopClosingPipePutsTheFittingOnItsPartner) {
    struct Case {
        double closingDir;
        int closingSizeIndex, partnerSizeIndex;
        bool branchAtNode;
        int elbows, tees;
    } cases[] = {
        {180, 1, 1, false, 0, 0}, // head-on
        {0, 1, 1, false, 0, 0},   // in line
        {360, 1, 1, false, 0, 0}, // in line, north written 360
        {270, 1, 1, false, 1, 0}, {270, 1, 2, false, 1, 0},
        {270, 2, 1, false, 0, 1}, // the larger closing pipe makes a tee
        {30, 1, 1, false, 1, 0},  // any other difference
        {270, 1, 1, true, 0, 1},  // three ends: a tee for a turn above 60
        {30, 1, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        AnalysisNet net;
        net.pipe(100, 110, 50, 0);
        PipeDef partner{110, 120, 50, 0, 0, 1, c.partnerSizeIndex};
        net.pipe(partner);
        net.pipe(110, 130, 50, 90);
        PipeDef closing{130, 120, 50, c.closingDir, 0, 1, c.closingSizeIndex};
        const int p = net.pipe(closing);
        ASSERT_EQ(net.n().PipeInts(p, pi::LoopPartner), 2);
        // The branch is added after the loop row is recorded, giving node 120 a third pipe end.
        if (c.branchAtNode) net.pipe(120, 140, 50, 0);
        phaseElbowsTees(*net.run);
        EXPECT_EQ(elbows(net, 2), c.elbows) << c.closingDir << " " << c.closingSizeIndex << c.partnerSizeIndex;
        EXPECT_EQ(tees(net, 2), c.tees) << c.closingDir << " " << c.closingSizeIndex << c.partnerSizeIndex;
    }
}

// Each valve or fitting code 1 to 5 is given 1.5 m at size index 1, the only size. The tests below
// use code 1 for elbows, 3 for the valve type and 4 for tees.
struct ExtrasNet : AnalysisNet {
    ExtrasNet() {
        auto& eq = s().pipeData.EqLengthTable[eql::Used];
        for (int v = 1; v <= 5; ++v) eq[v][1] = 1.5;
        s().IntVars[iv::PipeSizeCount] = 1;
    }
    double& eq(int valve) { return s().pipeData.EqLengthTable[eql::Used][valve][1]; }
};

// Geometry gives pipe 2 one elbow and the entered −3 would take it to −2, but the count stops at
// 0. The unsized pipe keeps its two entered elbows and gets no note, even though elbows have no
// length.
TEST(AnalysisFittings, EnteredFittingsAreAddedAndNeverNegative) {
    ExtrasNet net;
    net.pipe(100, 110, 50, 0);
    net.pipe(110, 120, 50, 90);
    net.n().PipeInts(2, pi::AddedElbows) = -3;
    net.n().PipeInts(2, pi::AddedTees) = 2;
    PipeDef unsized{120, 130, 0, 90, 0, 1, 0};
    net.pipe(unsized);
    net.n().PipeInts(3, pi::AddedElbows) = 2;
    net.eq(1) = 0; // no length for elbows at all
    phaseElbowsTees(*net.run);
    ASSERT_EQ(elbows(net, 2), 1);
    phaseExtras(*net.run);
    EXPECT_EQ(elbows(net, 2), 0);
    EXPECT_EQ(tees(net, 2), 2);
    EXPECT_EQ(elbows(net, 3), 2);
    EXPECT_TRUE(net.warnings().empty()); // the unsized pipe gets no note
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 0);
}

// Each fitting whose equivalent length counts as zero adds one note and marks the pipe 13. The
// length 0.005 counts as zero and prints as 0m; 0.01 does not.
TEST(AnalysisFittings, FittingsWithoutEquivalentLengthAreNoted) {
    struct Case {
        double valveLength, elbowLength, teeLength;
        const char* notes;
    } cases[] = {
        {1.5, 1.5, 1.5, ""},
        {0, 1.5, 1.5, "Pipe 100 110 = 50mm  Eq.len of VT 3 = 0m\r\n"},
        {1.5, 0.005, 1.5, "Pipe 100 110 = 50mm  Eq.len of elbows = 0m\r\n"},
        {1.5, 0.01, 1.5, ""},
        {0, 0, 0,
         "Pipe 100 110 = 50mm  Eq.len of VT 3 = 0m\r\n"
         "Pipe 100 110 = 50mm  Eq.len of elbows = 0m\r\n"
         "Pipe 100 110 = 50mm  Eq.len of tees = 0m\r\n"},
    };
    for (const Case& c : cases) {
        ExtrasNet net;
        net.pipe(100, 110, 50);
        net.n().PipeInts(1, pi::ValveType) = 3;
        net.n().PipeInts(1, pi::AddedElbows) = 1;
        net.n().PipeInts(1, pi::AddedTees) = 1;
        net.eq(3) = c.valveLength;
        net.eq(1) = c.elbowLength;
        net.eq(4) = c.teeLength;
        phaseExtras(*net.run);
        EXPECT_EQ(net.warnings(), c.notes);
        const std::string notes = c.notes;
        // The expected warning count is the number of note lines in the case's text.
        const int count = int(std::count(notes.begin(), notes.end(), '\n'));
        EXPECT_EQ(net.iv(iv::CheckWarningCount), count);
        EXPECT_EQ(net.mark(1), count > 0 ? 13 : 0);
    }
}

} // namespace
} // namespace qor::test
