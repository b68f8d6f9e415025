// The analysis phases inside complete check runs of small projects.
#include <gtest/gtest.h>

#include <map>

#include "checker_project.h"

namespace qor::test {
namespace {

// True when part occurs anywhere in text, so a summary or warning block can be matched wherever it
// falls among the other lines.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads LoopPipeList from the loop's first to its last position, both inclusive, so the vector has
// LastPos - FirstPos + 1 signed pipe entries; for loop 1 below that is positions 1 to 4.
std::vector<int> loopEntries(CheckerProject& pr, int loop) {
    std::vector<int> out;
    for (int i = pr.n().LoopPipes(loop, lp::FirstPos); i <= pr.n().LoopPipes(loop, lp::LastPos); ++i)
        out.push_back(pr.n().LoopPipeList[i]);
    return out;
}

// The five pipes close one ring, 110-120-140 and 110-130-140, so the run must pass with nothing
// shown, count one loop of four pipes and leave CalcState at 2.
TEST(AnalysisRun, WorkedLoopExample) {
    CheckerProject pr;
    pr.lines({"100 110 50 3 E", "110 120 50 3 N", "110 130 50 3 E", "120 140 50 3 E", "130 140 50 3 N"});
    ASSERT_TRUE(pr.check());
    // The streamed message is built only when the expectation fails, that is when shown holds at
    // least one problem, so front() is read only then.
    EXPECT_TRUE(pr.shown.empty()) << pr.problems().front();
    EXPECT_EQ(pr.s().IntVars[iv::LoopCount], 1);
    // Pipes 2 and 4 are stored positive and pipes 3 and 5 negative, and the expected order is -5,
    // -3, 2, 4.
    EXPECT_EQ(loopEntries(pr, 1), (std::vector<int>{-5, -3, 2, 4}));
    EXPECT_EQ(pr.n().LoopPipes(1, lp::FirstPos), 1);
    EXPECT_EQ(pr.n().LoopPipes(1, lp::LastPos), 4);
    const std::string& summary = pr.s().sd[sdv::CheckSummaryText];
    // Each summary line is a right-aligned label and a padded number ending in CR LF, so matching
    // the whole line checks the column as well as the count.
    EXPECT_TRUE(contains(summary, "        No. of loops:     1\r\n")) << summary;
    EXPECT_TRUE(contains(summary, "No of pipes in loops:     4\r\n")) << summary;
    EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2);
}

// A 3 x 3 grid fed at its centre by a 40 mm riser into 50 mm pipes.
std::vector<std::string> centreFedGrid(const std::string& extra = "") {
    // Node 211 is the centre: the riser from 100 ends there and four spokes leave it to 210, 212,
    // 201 and 221, while the eight other pipes link edge and corner nodes so the grid closes into
    // four squares. The extra text is appended only to the tenth line, the one carrying trailing
    // fields after its direction.
    return {"100 211 40 3 UP",     "211 210 50 3 W",     "211 212 50 3 E",     "211 201 50 3 S",
            "211 221 50 3 N",     "201 200 50 3 W",     "212 202 50 3 S",     "221 222 50 3 E",
            "210 220 50 3 N",     "210 200 50 3 S 1 0 1 9" + extra, "201 202 50 3 E", "212 222 50 3 N",
            "221 220 50 3 W"};
}

// Each of the four loops must list four pipes, and no pipe may be shared by more than two loops.
TEST(AnalysisRun, GridGivesFourLoopsAndNoSizeWarning) {
    CheckerProject pr;
    pr.lines(centreFedGrid());
    pr.check();
    EXPECT_TRUE(pr.shown.empty()) << pr.problems().front(); // no [Error 14] with four loops
    ASSERT_EQ(pr.s().IntVars[iv::LoopCount], 4);
    std::map<int, int> uses;
    for (int l = 1; l <= 4; ++l) {
        const auto entries = loopEntries(pr, l);
        EXPECT_EQ(entries.size(), 4u);
        // Taking the absolute value merges a pipe's signed entries across loops; here the four
        // spokes lie in two squares each and the eight outer pipes in one, so the 16 entries give
        // 4 x 2 + 8 x 1.
        for (int e : entries) ++uses[std::abs(e)];
    }
    for (const auto& [pipe, count] : uses) EXPECT_LE(count, 2) << "pipe " << pipe;
    // The centre joins five pipe ends.
    EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], "Node number 211 has been used 5 times\r\n"));
    // The riser, pipe 1, is left with PipeMark 12 after the run.
    EXPECT_EQ(pr.n().PipeInts(1, pi::PipeMark), 12);
}

TEST(AnalysisRun, SizeWarningAndItsSwitch) {
    for (const char* tags : {"", "-FC"}) {
        CheckerProject pr;
        pr.putLine(12, tags);
        pr.lines({"100 110 40 3 E", "110 120 50 3 E 1 0 1 9"});
        pr.check();
        // *tags is non-zero only for "-FC"; that pass expects nothing shown and no summary
        // counted, and skips the rest.
        if (*tags) {
            EXPECT_TRUE(pr.shown.empty());
            EXPECT_EQ(pr.app.summaries, 0);
            continue;
        }
        ASSERT_EQ(pr.shown.size(), 1u);
        EXPECT_EQ(pr.shown[0].problem,
                  "[Error 14] Pipe 110 120 is 50 mm but is supplied from pipe 100 110 which is only 40 mm");
        EXPECT_EQ(pr.shown[0].number, "1 in [Untitled]");
        EXPECT_EQ(pr.s().IntVars[iv::CheckWarningCount], 1);
        EXPECT_EQ(pr.app.summaries, 1);
        const std::string& summary = pr.s().sd[sdv::CheckSummaryText];
        // The count line must be followed directly by the warning's size table, a blank line and
        // the authority, so the table is written into the summary under the count.
        EXPECT_TRUE(contains(summary, "     No. of warnings:     1\r\n"
                                      "  P i p e      Size   Upstream   Size\r\n"
                                      "  110  120       50    100  110    40\r\n"
                                      "\r\n"
                                      "           Authority:  BS EN 12845\r\n"))
            << summary;
    }
}

// A reply of 3 to the only warning ends the run: pipe 2 gets no elbow count, the seeded summary
// text survives, CalcState stays 1 and the project data window opens once. The second project, run
// without queued replies, shows what the later phases leave when they do run.
TEST(AnalysisRun, CancelOnTheSizeWarningSkipsTheLaterPhases) {
    CheckerProject pr;
    pr.s().sd[sdv::CheckSummaryText] = "previous summary";
    pr.replies = {3};
    pr.lines({"100 110 40 3 E", "110 120 50 3 N 1 0 1 9"});
    pr.check();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.n().PipeInts(2, pi::GeometryElbows), 0); // "elbows/tees" did not run
    EXPECT_EQ(pr.s().sd[sdv::CheckSummaryText], "previous summary");
    EXPECT_EQ(pr.s().IntVars[iv::CalcState], 1);
    EXPECT_EQ(pr.app.projectDataWindows, 1);

    CheckerProject go;
    go.lines({"100 110 40 3 E", "110 120 50 3 N 1 0 1 9"});
    go.check();
    EXPECT_EQ(go.n().PipeInts(2, pi::GeometryElbows), 1);
    EXPECT_EQ(go.s().IntVars[iv::CalcState], 2);
}

// Directions go E, N, "*135", W, N, so each pipe after the first turns against its feeder; pipe 4
// also carries AE -3 and AT 1, which change its fitting counts.
TEST(AnalysisRun, FittingsFromTheLines) {
    CheckerProject pr;
    pr.lines({"100 110 50 3 E", "110 120 50 3 N", "120 130 50 3 *135", "130 140 50 3 W AE -3 AT 1",
              "140 150 50 3 N 1 0 1 9"});
    pr.check();
    EXPECT_EQ(pr.n().PipeInts(2, pi::GeometryElbows), 1); // 90 to 0
    EXPECT_EQ(pr.n().PipeInts(3, pi::GeometryElbows), 1); // 0 to 135
    EXPECT_EQ(pr.n().PipeInts(4, pi::GeometryElbows), 0); // 135 to 270 less three entered
    EXPECT_EQ(pr.n().PipeInts(4, pi::GeometryTees), 1);
    EXPECT_EQ(pr.n().PipeInts(5, pi::GeometryElbows), 1);
}

// Pipe 110 120 continues straight on from the 90 degree feeder while 110 130 leaves at 45 degrees;
// the angles print in a width of five, hence the two spaces before 45.0 and 90.0.
TEST(AnalysisRun, TeeShapeWarningThroughTheDialog) {
    CheckerProject pr;
    pr.lines({"100 110 50 3 E", "110 120 50 3 E 1 0 1 9", "110 130 50 3 *45 1 0 1 9"});
    pr.check();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem,
              "[Error 15] Pipe 110 130 direction given as  45.0 deg and slope =  0.00 deg but is supplied from pipe "
              "100 110 which has a direction of  90.0 deg and slope =  0.00 deg which does not make a valid tee "
              "fitting");
    EXPECT_EQ(pr.shown[0].location, "Pipes connecting at node 110");
    EXPECT_EQ(pr.s().IntVars[iv::CheckWarningCount], 1);
}

// In Full mode both notes appear, count two warnings and set PipeMark 13 on pipe 3 and 14 on pipe
// 2; the plain check of the same lines must omit the open-end note.
TEST(AnalysisRun, NotesOfTheLaterPhases) {
    CheckerProject pr;
    pr.lines({"100 110 80 3 E", "110 120 80 3 N 1 0 1 9", "110 130 50 3 E"});
    pr.check(CheckMode::Full);
    const std::string& notes = pr.s().sd[sdv::WarningsText];
    EXPECT_TRUE(contains(notes, "End node 130 used once is not a head\r\n")) << notes;
    EXPECT_TRUE(contains(notes, "Head at node 120 is on a 80 mm pipe\r\n")) << notes;
    EXPECT_EQ(pr.s().IntVars[iv::CheckWarningCount], 2);
    EXPECT_EQ(pr.n().PipeInts(3, pi::PipeMark), 13);
    EXPECT_EQ(pr.n().PipeInts(2, pi::PipeMark), 14);

    CheckerProject recheck; // the open-end note belongs to the full check
    recheck.lines({"100 110 80 3 E", "110 120 80 3 N 1 0 1 9", "110 130 50 3 E"});
    recheck.check();
    EXPECT_FALSE(contains(recheck.s().sd[sdv::WarningsText], "End node 130"));
}

// Length 10 plus AL 2 gives 12 m; the expected volume uses 53 mm for the 50 mm pipe, so 12 x
// 3.14159 x 53 x 53 / 4000000 is about 0.0265 cu.m, printed as 0.026.
TEST(AnalysisRun, PipeStatisticsInTheSummary) {
    CheckerProject pr;
    pr.lines({"100 110 50 10 E 1 0 1 9 AL 2"});
    pr.check();
    EXPECT_DOUBLE_EQ(pr.s().FloatVars[fv::TotalPipeLength], 12);
    EXPECT_NEAR(pr.s().FloatVars[fv::PipeVolume], 12 * 3.14159 * 53.0 * 53.0 / 4000000, 1e-9);
    const std::string& summary = pr.s().sd[sdv::CheckSummaryText];
    EXPECT_TRUE(contains(summary, "          50 mm MS  :    12.0   m\r\n"
                                  " No of lines in file:    20\r\n"
                                  "No of pipes in loops:     0\r\n"
                                  "   Total pipe length:    12.0   m\r\n"
                                  "   Total pipe volume:     0.026 cu.m\r\n"
                                  "       \r\nEnd of summary for [Untitled]\r\n"))
        << summary;
    // One head: the single-value lines; no unsized pipes, plates or hydrants.
    EXPECT_TRUE(contains(summary, "   Head orifice size:    15.0   mm\r\n")) << summary;
    // With no unsized pipes, orifice plates or hydrants, none of their optional lines may appear.
    for (const char* absent : {"No. of unsized pipes", "Orifice plates", "Number of hydrants", "Total hydrants flow"})
        EXPECT_FALSE(contains(summary, absent)) << absent;
    EXPECT_EQ(pr.app.summaries, 0); // no warnings counted
}

} // namespace
} // namespace qor::test
