// Inputs the checker fuzz target found, replayed in the ordinary build:
// each must run through the checker and the line composer without an error
// escaping to the caller.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../fuzz/checker_fuzz_input.h"
#include "checker_project.h"
#include "support/test_paths.h"

namespace qor::test {
namespace {

TEST(FuzzFindings, EveryFoundInputRunsThrough) {
    const auto dir = fixture("checker/fuzz");
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        auto s = std::make_unique<Session>();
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
// composed again by an editing command, outside any trap.
TEST(FuzzFindings, DeviceFlowBeyondTheSingleRangeIsTrappedWhileReading) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 1 0 AB" + std::string(60, '4') + " 120 1.2 9.5"});
    pr.check(CheckMode::Recheck);
    ASSERT_EQ(pr.ui.host.messages.size(), 1u);
    EXPECT_EQ(pr.ui.host.messages[0].title, "Error 6 at line 19 in reading in pipes part");
    EXPECT_EQ(pr.n().PipeFloats(1, pf::AbFlow), 0);
}

} // namespace
} // namespace qor::test
