// Phase "upstream pipes": [Error 14] for a pipe fed by a smaller pipe.
#include <gtest/gtest.h>

#include "analysis_net.h"
#include "checker/warning_presenter.h"

namespace qor::test {
namespace {

// Records every warning the reporter presents and answers from a list.
struct PresentedWarnings {
    // problems and locations grow in step, one entry per dialog call.
    std::vector<std::string> problems;
    std::vector<std::string> locations;
    std::vector<int> replies;
    void attach(Session& session) {
        session.hosts.warningDialog = [this](Session& s) {
            problems.push_back(s.sd[sdv::WarningProblem]);
            locations.push_back(s.sd[sdv::WarningLocation]);
            // i is the zero-based number of the current dialog, so replies[i] answers that warning
            // and any warning past the list is answered 0.
            const std::size_t i = problems.size() - 1;
            s.IntVars[iv::WarningReply] = i < replies.size() ? replies[i] : 0;
        };
    }
};

// Pipe 110 120 at 50 mm is fed by 100 110 at 40 mm, so one [Error 14] is shown; both pipes get
// mark 1, the feeder also gets UpstreamCheckMark 1, and the table gets its heading and one row.
TEST(AnalysisUpstream, SmallerFeederIsReportedWithBothPipesMarked) {
    PresentedWarnings shown;
    AnalysisNet net;
    shown.attach(net.s());
    net.pipe(100, 110, 40);
    net.pipe(110, 120, 50);
    net.head(2);
    phaseUpstreamPipes(*net.run);

    ASSERT_EQ(shown.problems.size(), 1u);
    EXPECT_EQ(shown.problems[0],
              "[Error 14] Pipe 110 120 is 50 mm but is supplied from pipe 100 110 which is only 40 mm");
    EXPECT_EQ(shown.locations[0], "Pipes around node number 110");
    EXPECT_EQ(net.s().sd[sdv::WarningReason], "This is normally not permitted");
    EXPECT_EQ(net.s().sd[sdv::WarningCorrection],
              "One or both pipes may need to be increased in size - these 2 pipes will be shown in red on the next "
              "drawing.");
    EXPECT_EQ(net.warnings(), "  P i p e      Size   Upstream   Size\r\n"
                              "  110  120       50    100  110    40\r\n");
    EXPECT_EQ(net.mark(1), 1);
    EXPECT_EQ(net.mark(2), 1);
    EXPECT_EQ(net.n().PipeInts(1, pi::UpstreamCheckMark), 1);
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
}

// Three loops still report but four switch the check off; "-FC" silences it in either letter case,
// even after other text, while "FC" without the dash does not.
TEST(AnalysisUpstream, CheckIsOffWithFourLoopsOrTheTag) {
    struct Case {
        int loops;
        const char* tags;
        bool reported;
    } cases[] = {{3, "", true}, {4, "", false}, {0, "-FC", false}, {0, "1234 -fc", false}, {0, "FC", true}};
    for (const Case& c : cases) {
        PresentedWarnings shown;
        AnalysisNet net;
        shown.attach(net.s());
        net.pipe(100, 110, 40);
        net.pipe(110, 120, 50);
        net.head(2);
        net.tags(c.tags);
        net.s().IntVars[iv::LoopCount] = c.loops;
        phaseUpstreamPipes(*net.run);
        EXPECT_EQ(shown.problems.size(), c.reported ? 1u : 0u) << c.loops << " " << c.tags;
        EXPECT_EQ(net.iv(iv::CheckWarningCount), c.reported ? 1 : 0);
    }
}

// A size of 0 on either side, feeder or fed pipe, never counts as a smaller feeder.
TEST(AnalysisUpstream, UnsizedPipesAreNeverReported) {
    for (auto sizes : {std::pair{0, 50}, std::pair{40, 0}}) {
        PresentedWarnings shown;
        AnalysisNet net;
        shown.attach(net.s());
        net.pipe(100, 110, sizes.first);
        net.pipe(110, 120, sizes.second);
        net.head(2);
        phaseUpstreamPipes(*net.run);
        EXPECT_TRUE(shown.problems.empty());
    }
}

// Pipe 2 at 40 mm feeds two 50 mm pipes, yet only the first walk reports it; pipes 4 and 5 stay
// unmarked, and the repeated head adds no report.
TEST(AnalysisUpstream, EachFeederIsReportedOnceAndOnlyOnHeadPaths) {
    PresentedWarnings shown;
    AnalysisNet net;
    shown.attach(net.s());
    net.pipe(100, 110, 65);
    net.pipe(110, 120, 40); // feeder of both branches
    net.pipe(120, 130, 50); // reached first, through the first head
    net.pipe(120, 140, 50); // the check mark on pipe 2 stops a second report
    net.pipe(110, 150, 80); // larger than pipe 1 but no head beyond it
    net.head(3);
    net.head(4);
    net.head(3);            // a second walk over the same pipes
    phaseUpstreamPipes(*net.run);

    ASSERT_EQ(shown.problems.size(), 1u);
    EXPECT_EQ(shown.problems[0],
              "[Error 14] Pipe 120 130 is 50 mm but is supplied from pipe 110 120 which is only 40 mm");
    EXPECT_EQ(net.mark(4), 0);
    EXPECT_EQ(net.mark(5), 0);
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
}

// The walk runs from the head upstream, so the row for 120 130 (40 fed by 32) comes before 110 120
// (32 fed by 25), under a single heading.
TEST(AnalysisUpstream, HeadingOnlyBeforeTheFirstFinding) {
    PresentedWarnings shown;
    AnalysisNet net;
    shown.attach(net.s());
    net.pipe(100, 110, 25);
    net.pipe(110, 120, 32);
    net.pipe(120, 130, 40);
    net.head(3);
    phaseUpstreamPipes(*net.run);
    ASSERT_EQ(shown.problems.size(), 2u);
    EXPECT_EQ(net.warnings(), "  P i p e      Size   Upstream   Size\r\n"
                              "  120  130       40    110  120    32\r\n"
                              "  110  120       32    100  110    25\r\n");
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 2);
}

// Two findings on the first head's walk, one on the second's.
void threeFindings(AnalysisNet& net) {
    // The walk through pipe 3 finds 40 fed by 32 and 32 fed by 25; the walk through pipe 5 finds
    // 25 fed by 20, while pipe 4 at 20 mm fed by 25 mm is not a finding.
    net.pipe(100, 110, 25);
    net.pipe(110, 120, 32);
    net.pipe(120, 130, 40);
    net.pipe(110, 140, 20);
    net.pipe(140, 150, 25);
    net.head(3);
    net.head(5);
}

TEST(AnalysisUpstream, ReplyIsTestedAfterEachWholeWalk) {
    {
        // Cancel, then Continue on the same walk: the later answer counts.
        PresentedWarnings shown;
        // Replies go to the findings in order; the second walk's finding gets the default 0.
        shown.replies = {3, 0};
        AnalysisNet net;
        shown.attach(net.s());
        threeFindings(net);
        phaseUpstreamPipes(*net.run);
        EXPECT_EQ(shown.problems.size(), 3u);
        EXPECT_FALSE(net.run->cancelled());
    }
    {
        // Cancel on the walk's last finding: the next head's walk is not made.
        PresentedWarnings shown;
        shown.replies = {0, 3};
        AnalysisNet net;
        shown.attach(net.s());
        threeFindings(net);
        phaseUpstreamPipes(*net.run);
        EXPECT_EQ(shown.problems.size(), 2u);
        EXPECT_TRUE(net.run->cancelled());
        // The third finding would be on pipe 5, so its zero mark shows the second walk was never
        // made.
        EXPECT_EQ(net.mark(5), 0);
    }
}

TEST(AnalysisUpstream, CycleInTheFeedLinksEndsTheWalk) {
    PresentedWarnings shown;
    AnalysisNet net;
    shown.attach(net.s());
    net.pipe(100, 110, 50);
    net.pipe(110, 120, 50);
    net.pipe(120, 130, 50);
    net.head(3);
    // With all three pipes at 50 mm there is nothing to report, so the test finishing at all shows
    // the walk stops on the repeated link.
    net.n().PipeInts(2, pi::UpstreamPipe) = 3; // damaged link: 2 and 3 feed each other
    phaseUpstreamPipes(*net.run);
    EXPECT_TRUE(shown.problems.empty());
}

} // namespace
} // namespace qor::test
