// Phases "tee shapes" ([Error 15]) and "duplicate dirs".
#include <gtest/gtest.h>

#include "analysis_net.h"
#include "checker/warning_presenter.h"

namespace qor::test {
namespace {

// Each dialog call records the WarningProblem text and writes the same reply into WarningReply;
// the lambda captures this, so each test declares the object before the net it is attached to,
// keeping it alive for the whole phase run.
struct ShownProblems {
    std::vector<std::string> problems;
    int reply = 0;
    void attach(Session& session) {
        session.hosts.warningDialog = [this](Session& s) {
            problems.push_back(s.sd[sdv::WarningProblem]);
            s.IntVars[iv::WarningReply] = reply;
        };
    }
};

// Feed pipe 1 into node 110, pipe 2 leaving in line with it, pipe 3 the branch.
void teeNode(AnalysisNet& net, double feedDir, double feedSlope, double branchDir, double branchSlope) {
    // The tests read marks by call order, so the feeder is pipe 1, the straight pipe 2 and the
    // branch 3.
    net.pipe(100, 110, 50, feedDir, feedSlope);
    net.pipe(110, 120, 50, feedDir, feedSlope);
    net.pipe(110, 130, 50, branchDir, branchSlope);
}

// A branch is reported when its direction is off both straight and square by more than the
// tolerance (4 degrees passes, 6 and 45 do not) or its slope differs by 10 rather than 4;
// direction 999 or -999 on either pipe, and a slope of 90, are never reported. A report marks
// feeder and branch with 1 and leaves the straight pipe unmarked.
TEST(AnalysisTeeShapes, BranchAnglesAndSlopes) {
    struct Case {
        double feedDir, feedSlope, branchDir, branchSlope;
        bool reported;
    } cases[] = {
        {0, 0, 90, 0, false},   {0, 0, 45, 0, true},    {0, 0, 4, 0, false},   {0, 0, 6, 0, true},
        {0, 0, 270, 0, false},  {10, 0, 350, 0, true},  {0, 0, 999, 0, false}, {0, 0, -999, 0, false},
        {999, 0, 45, 0, false}, {0, 0, 0, 10, true},    {0, 0, 0, 4, false},   {0, 0, 3, 10, true},
        {0, 45, 45, 45, false}, {0, 0, 0, 90, false},
        // Round the circle: in line across north, square across it, and a
        // slope changed in line across it.
        {359.5, 0, 0.5, 0, false}, {2, 0, 358, 0, false}, {358, 0, 2, 0, false}, {359, 0, 89, 0, false},
        {0.5, 0, 270.5, 0, false}, {359.5, 0, 0.5, 10, true},  {0, 0, 359, 10, true},
    };
    for (const Case& c : cases) {
        ShownProblems shown;
        AnalysisNet net;
        shown.attach(net.s());
        teeNode(net, c.feedDir, c.feedSlope, c.branchDir, c.branchSlope);
        phaseTeeShapes(*net.run);
        EXPECT_EQ(shown.problems.size(), c.reported ? 1u : 0u)
            << c.feedDir << "/" << c.feedSlope << " -> " << c.branchDir << "/" << c.branchSlope;
        EXPECT_EQ(net.iv(iv::CheckWarningCount), c.reported ? 1 : 0);
        EXPECT_EQ(net.mark(3), c.reported ? 1 : 0);
        EXPECT_EQ(net.mark(1), c.reported ? 1 : 0);
        EXPECT_EQ(net.mark(2), 0);
    }
}

// Node 120, fed by pipe 2 at 0 degrees, gets three more pipes, 140 in line, 150 vertical and 160
// at 10 degrees, so only 160 adds a second finding. The location text keeps the last finding's
// node, and the warnings table has its heading once with one row per finding.
TEST(AnalysisTeeShapes, FindingTexts) {
    ShownProblems shown;
    AnalysisNet net;
    shown.attach(net.s());
    teeNode(net, 0, 0, 45, 0);
    net.pipe(120, 140, 50, 0, 0);
    net.pipe(120, 150, 50, 999, 30); // vertical: its slope is shown as 0, never reported
    net.pipe(120, 160, 50, 10, 0);
    phaseTeeShapes(*net.run);
    ASSERT_EQ(shown.problems.size(), 2u);
    EXPECT_EQ(shown.problems[0],
              "[Error 15] Pipe 110 130 direction given as  45.0 deg and slope =  0.00 deg but is supplied from pipe "
              "100 110 which has a direction of   0.0 deg and slope =  0.00 deg which does not make a valid tee "
              "fitting");
    EXPECT_EQ(net.s().sd[sdv::WarningLocation], "Pipes connecting at node 120");
    EXPECT_EQ(net.s().sd[sdv::WarningReason], "This might be what you intended but it doesn't look right");
    EXPECT_EQ(net.s().sd[sdv::WarningCorrection],
              "Can be ignored if correct - this pipe will be shown in red on the drawing and ??? in your data.");
    EXPECT_EQ(net.warnings(), "  P i p e       Dir   Upstream    Dir\r\n"
                              "  110  130     45.0    100  110   0.0\r\n"
                              "  120  160     10.0    110  120   0.0\r\n");
}

// Adding net.head(1) makes this two-pipe node count for the check, so the 90 degree turn is
// reported.
TEST(AnalysisTeeShapes, SquareTurnAtAHeadIsReported) {
    ShownProblems shown;
    AnalysisNet net;
    shown.attach(net.s());
    net.pipe(100, 110, 50, 0);
    net.pipe(110, 120, 50, 90);
    net.head(1);
    phaseTeeShapes(*net.run);
    EXPECT_EQ(shown.problems.size(), 1u);

    ShownProblems none;
    AnalysisNet level;
    none.attach(level.s());
    level.pipe(100, 110, 50, 0);
    level.pipe(110, 120, 50, 90); // two pipes, no head: not a tee
    phaseTeeShapes(*level.run);
    EXPECT_TRUE(none.problems.empty());
}

// The lowercase "-fc" after other text still silences the phase: nothing is shown and no warning
// is counted.
TEST(AnalysisTeeShapes, TagSilencesTheWarnings) {
    ShownProblems shown;
    AnalysisNet net;
    shown.attach(net.s());
    net.tags("2 -fc");
    teeNode(net, 0, 0, 45, 0);
    phaseTeeShapes(*net.run);
    EXPECT_TRUE(shown.problems.empty());
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 0);
}

// Reply 3 stops the phase after the first finding and leaves the run cancelled, so node 130's
// finding is never shown.
TEST(AnalysisTeeShapes, CancelEndsThePhase) {
    ShownProblems shown;
    shown.reply = 3;
    AnalysisNet net;
    shown.attach(net.s());
    teeNode(net, 0, 0, 45, 0);
    net.pipe(130, 140, 50, 45);
    net.pipe(130, 150, 50, 0); // would be a second finding
    phaseTeeShapes(*net.run);
    EXPECT_EQ(shown.problems.size(), 1u);
    EXPECT_TRUE(net.run->cancelled());
}

// Directions are compared as whole degrees: 44.6 and 45.4 both give 45, while 44.5 and 45.5 give
// 44 and 46; 359.6 and 360 count as north like 0.2 and 0, but 359.4 gives 359. Slopes 0.4 apart
// count as the same and 0.5 apart do not, and 999 matches only itself. A note marks the feeder,
// pipe 1, with 14.
TEST(AnalysisDuplicateDirs, TwoPipesLeavingInOneDirection) {
    struct Case {
        double dir1, dir2, slope1, slope2;
        bool noted;
    } cases[] = {
        {44.6, 45.4, 0, 0, true},  {44.5, 45.5, 0, 0, false}, // halves round to the even degree
        {90, 90, 0, 0.4, true},    {90, 90, 0, 0.5, false},   {999, 999, 0, 0, true},
        {359.6, 0.2, 0, 0, true},  {0.2, 359.6, 0, 0, true},  {360, 0, 0, 0, true}, // north, 360 or 0
        {359.4, 0.2, 0, 0, false}, {999, -999, 0, 0, false},
    };
    for (const Case& c : cases) {
        AnalysisNet net;
        net.pipe(100, 110);
        net.pipe(110, 120, 50, c.dir1, c.slope1);
        net.pipe(110, 130, 50, c.dir2, c.slope2);
        phaseDuplicateDirs(*net.run);
        if (c.noted) {
            EXPECT_EQ(net.warnings(), "2 pipes from node 110 have the same direction\r\n");
            EXPECT_EQ(net.mark(1), 14);
            EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
        } else {
            EXPECT_TRUE(net.warnings().empty()) << c.dir1 << "/" << c.dir2;
        }
    }
}

// Each block builds its own network with the two 45 degree pipes from node 110 that would
// otherwise be noted.
TEST(AnalysisDuplicateDirs, OnlyAtNodesOfThreeEnds) {
    {
        AnalysisNet net;
        net.pipe(100, 110);
        net.pipe(110, 120, 50, 45);
        net.pipe(110, 130, 50, 45);
        net.pipe(130, 140, 50, 0);
        net.pipe(140, 110, 50, 0); // a fourth end at node 110
        phaseDuplicateDirs(*net.run);
        EXPECT_TRUE(net.warnings().empty());
    }
    {
        AnalysisNet net; // a head at the node is not counted here
        net.pipe(100, 110);
        net.pipe(110, 120, 50, 45);
        net.pipe(110, 130, 50, 45);
        net.head(1);
        phaseDuplicateDirs(*net.run);
        EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
    }
    {
        AnalysisNet net; // nothing after a Cancel earlier in the run
        net.pipe(100, 110);
        net.pipe(110, 120, 50, 45);
        net.pipe(110, 130, 50, 45);
        net.s().IntVars[iv::WarningReply] = 3;
        phaseDuplicateDirs(*net.run);
        EXPECT_TRUE(net.warnings().empty());
    }
}

} // namespace
} // namespace qor::test
