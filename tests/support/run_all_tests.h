// GoogleTest's run for the shared mains: a run whose tests all passed but
// some were skipped (a tool missing, a test that only root can make) ends
// with SkippedStatus, which ctest shows as skipped (the entries' property
// SKIP_RETURN_CODE) where it would show "Passed"; the run's output, in
// ctest's log, says which tests and why.
#pragma once
#include <gtest/gtest.h>

namespace qor::test {

inline constexpr int SkippedStatus = 77;

inline int runAllTests() {
    const int status = RUN_ALL_TESTS();
    if (status == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) return SkippedStatus;
    return status;
}

} // namespace qor::test
