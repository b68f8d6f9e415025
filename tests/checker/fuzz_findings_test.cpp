// Inputs the checker fuzz target found, replayed in the ordinary build:
// each must run through the checker and the line composer without an error
// escaping to the caller.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../fuzz/checker_fuzz_input.h"
#include "checker/pipe_line.h"
#include "checker_project.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

TEST(FuzzFindings, EveryFoundInputRunsThrough) {
    const auto dir = fixture("checker/fuzz");
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        auto s = std::make_unique<WitnessedSession>();
        ScopedScriptedUi ui(*s);
        ui.host.allowUnscripted = true;
        const std::string bytes = readFile(entry.path());
        EXPECT_NO_THROW(fuzz::runCheckerInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *s))
            << entry.path();
        EXPECT_FALSE(checkIsRunning(*s));
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

// The input behind the first finding: a device flow far beyond what a stored
// line can hold was taken into the tables and only failed when the line was
// composed again by an editing command, outside any trap. It is named as
// the reading finds it and read as the smallest flow, and the line composes.
TEST(FuzzFindings, DeviceFlowBeyondTheSingleRangeIsNamedWhileReading) {
    CheckerProject pr;
    const std::string flow(60, '4');
    pr.lines({"10 20 25 1 E 1 0 AB" + flow + " 120 1.2 9.5"});
    pr.check(CheckMode::Recheck);
    EXPECT_TRUE(pr.ui.host.messages.empty()) << pr.ui.host.messages.front().title;
    ASSERT_FALSE(pr.shown.empty());
    EXPECT_EQ(pr.shown[0].problem, "[Error 17] The device flow at line 19 is given as \"" + flow.substr(0, 40) +
                                       "...\", which is not a number");
    EXPECT_EQ(pr.n().PipeFloats(1, pf::AbFlow), 10);
    EXPECT_NO_THROW(makePipeLine(pr.s(), 1));
}

} // namespace
} // namespace qor::test
