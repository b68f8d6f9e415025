// The end line of the pipes is "END" alone, as the project file's reader
// takes it: a line that only begins as it does is named by the check and
// read neither as a pipe nor as the end, and lines inserted after the last
// pipe move it down, never over it.
#include <gtest/gtest.h>

#include "checker/pipe_line.h"
#include "checker/project_end.h"
#include "checker_project.h"

namespace qor::test {
namespace {

const std::vector<std::string> ThreePipes = {"1 10 100 2 E 1 4", "10 20 25 1 N 1 0 1 9.000", "10 30 25 1 E 1 0 1 9.000"};

// What the check said first, for a failure's message.
std::string said(const CheckerProject& pr) { return pr.shown.empty() ? "nothing said" : pr.shown[0].problem; }

std::string notAPipeProblem(int line, const std::string& text) {
    return "[Error 17] The pipe line at line " + std::to_string(line) + " is given as \"" + text +
           "\", which is neither a pipe line, a comment nor the end line";
}

TEST(EndLine, ALineBeginningAsTheEndIsNamedAndThePipesAfterItAreRead) {
    const char* notes[] = {"end", "End", "end of cross main", "END300", "End300  40   1.500 E  1 0 1 9.000",
                           "END\t", "ENDS", "  ???end of cross main"};
    for (const std::string note : notes) {
        for (const int after : {1, 3}) { // after the first pipe line, after the last
            SCOPED_TRACE("[" + note + "] after pipe line " + std::to_string(after));
            CheckerProject pr;
            std::vector<std::string> lines = ThreePipes;
            lines.insert(lines.begin() + after, note);
            pr.lines(lines);
            const int line = 19 + after;
            pr.check(CheckMode::Full);
            ASSERT_EQ(pr.shown.size(), 1u) << said(pr);
            EXPECT_EQ(pr.shown[0].location, "Line " + std::to_string(line));
            EXPECT_EQ(pr.shown[0].problem, notAPipeProblem(line, note));
            EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 3) << "every pipe line is read";
            EXPECT_EQ(pr.n().PipeInts(3, pi::EndNode), 30);
            EXPECT_EQ(pr.line(line), withErrorMarker(note)) << "kept, marked as a line read with errors";
            EXPECT_EQ(pr.line(19 + 4), "END");

            // Checked again, the marked line is named again and read no more.
            pr.shown.clear();
            pr.check(CheckMode::Recheck);
            ASSERT_EQ(pr.shown.size(), 1u);
            EXPECT_EQ(pr.shown[0].problem, notAPipeProblem(line, withErrorMarker(note)));
            EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 3);
        }
    }
    // "END" alone, blanks around it or not, is the end: nothing after it is read.
    for (const std::string end : {"END", "  END  "}) {
        CheckerProject pr;
        pr.lines({ThreePipes[0], ThreePipes[1], end, ThreePipes[2]});
        pr.check(CheckMode::Full);
        EXPECT_TRUE(pr.shown.empty()) << said(pr);
        EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 2) << "[" << end << "]";
    }
}

// Lines inserted after the last pipe line: every line between it and the
// end (a note beginning as the end does, a comment) moves down with the end
// line, none is written over, and the new last line is the end line.
TEST(EndLine, InsertedLinesMoveEveryLineAfterTheLastPipeDown) {
    for (const std::string note : {"end of cross main", "End", "END300"}) {
        SCOPED_TRACE(note);
        CheckerProject pr;
        pr.lines({ThreePipes[0], ThreePipes[1], note, ThreePipes[2], note, "' last"});
        const ProjectEnd before = findProjectEnd(pr.s());
        EXPECT_EQ(before.lastPipeLine, 22);
        EXPECT_EQ(before.endLine, 25);
        ASSERT_TRUE(insertPipeLines(pr.s(), {"30 40 25 1 E", "40 50 25 1 E"}, 2, 0));
        const std::vector<std::string> expected = {ThreePipes[0], ThreePipes[1], note,   ThreePipes[2], "30 40 25 1 E",
                                                   "40 50 25 1 E", note,          "' last", "END"};
        for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(pr.line(19 + int(k)), expected[k]) << k;
        EXPECT_EQ(pr.s().IntVars[iv::LastProjectLine], 27);
        pr.check(CheckMode::Recheck);
        EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 5);
    }
}

} // namespace
} // namespace qor::test
