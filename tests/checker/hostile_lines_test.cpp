// Lines no editor writes but a damaged or hand-edited file can hold: the
// check ends normally or through its error trap, never past a table.
#include <gtest/gtest.h>

#include "checker_project.h"

namespace qor::test {
namespace {

// Each hostile line is put twice between two plain pipes and checked in every mode, with
// unscripted replies allowed.
TEST(HostileLines, EveryLineIsReadOrTrapped) {
    const std::string cases[] = {
        "10 20 25 1 E 1 0 AB",
        "10 20 25 1 E AB",
        "AB",
        "   ",
        "  ???",
        "??????",
        "10\t20 25 1 E",
        std::string("10 20\0 25 1 E", 13),
        "10 20 25 1e999 E",
        "10 -32769 25 1 E",
        "10 20 25 1 *1e38@1e38",
        "10 20 25 1 U@-1e38",
        "10 20 25 1 E 1 0 1 1e300",
        "10 20 25 1 E HY 1e300",
        "10 20 25 1 E 1 0 2 9 AE 99999",
        "&HFFFF &H7FFF 25 1 E",
        "10 20 25 1 E 60 0",
        "10 20 32767 999.9 *359.99@-90 50 20 400 9999",
    };
    for (const std::string& line : cases) {
        for (CheckMode mode : {CheckMode::Recheck, CheckMode::Full, CheckMode::Quiet}) {
            CheckerProject pr;
            pr.ui.host.allowUnscripted = true;
            pr.lines({"1 2 25 1 E", line, line, "2 3 25 1 N"});
            // Whatever the line, check returns true, no run is left active and at most the four
            // lines are read as pipes. The picture is drawn once and the busy depth returns to 0.
            EXPECT_TRUE(pr.check(mode)) << line;
            EXPECT_FALSE(checkIsRunning(pr.s()));
            EXPECT_LE(pr.s().IntVars[iv::PipeCount], 4) << line;
            EXPECT_EQ(pr.app.draws, 1) << line;
            EXPECT_EQ(pr.app.busyDepth, 0) << line;
            // The only message allowed is the error trap's text.
            for (const auto& m : pr.ui.host.messages)
                EXPECT_EQ(m.text, "Cannot check your job data - try getting a printout from EDIT") << line;
        }
    }
}

} // namespace
} // namespace qor::test
