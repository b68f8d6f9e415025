// The session every test makes: at its end, whatever the test did, every
// project line holds what its door stored there last, so a line written
// past every door (a cast around the table) fails the test that wrote it.
// No test makes a session otherwise (ctest header_lines).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project_lines.h"
#include "core/session.h"
#include "support/composer_witness.h"

namespace qor::test {

// Fails the running test for each line written past its door.
inline void expectEveryLineFromItsDoor(const ProjectLineTable& lines) {
    EXPECT_EQ(linesPastTheirDoors(lines), std::vector<std::string>{}) << "written past its door";
}

struct WitnessedSession : Session {
    WitnessedSession() = default;
    // A copy of a session, kept to compare or to go on from.
    explicit WitnessedSession(const Session& other) : Session(other) {}
    WitnessedSession(const WitnessedSession& other) : Session(other) {}
    WitnessedSession& operator=(const WitnessedSession&) = delete;
    ~WitnessedSession() { expectEveryLineFromItsDoor(ProjectLines); }
};

} // namespace qor::test
