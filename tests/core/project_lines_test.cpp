// The project lines' table: every line below the header is written through
// it, and a header line never is (that is the setter's, a layer above).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/header_lines.h"
#include "core/project_lines.h"
#include "support/project_lines_in.h"

namespace qor {
namespace {

using TestDoor = test::ProjectLinesForTests;

TEST(ProjectLineTable, WritesBelowTheHeaderRefuseAHeaderLineAndStoreNothing) {
    ProjectLineTable t;
    const ProjectLineTable empty;
    for (int i : std::initializer_list<int>{0, hl::First, hl::DesignAuthority, hl::PipeDataFile, hl::Last, MaxProjectLines + 1, -1}) {
        SCOPED_TRACE(i);
        EXPECT_THROW(TestDoor::setLine(t, i, "written past the setter"), std::logic_error);
        if (i <= hl::Last) {
            EXPECT_THROW(TestDoor::clearLines(t, i, hl::FirstPipeLine + 2), std::logic_error);
        }
    }
    // A move that would reach into the header, or past the last line.
    EXPECT_THROW(TestDoor::moveDown(t, hl::Last, hl::FirstPipeLine + 3, 2), std::logic_error);
    EXPECT_THROW(TestDoor::moveDown(t, hl::FirstPipeLine, MaxProjectLines, 1), std::logic_error);
    EXPECT_TRUE(t == empty);
}

TEST(ProjectLineTable, LinesBelowTheHeaderAreSetClearedAndMovedDown) {
    ProjectLineTable t;
    TestDoor::setLine(t, hl::FirstPipeLine, "1 10 80 3 E 1 0");
    TestDoor::setLine(t, hl::FirstPipeLine + 1, "END");
    TestDoor::setLine(t, MaxProjectLines, "last");
    EXPECT_EQ(t[hl::FirstPipeLine], "1 10 80 3 E 1 0");
    EXPECT_EQ(t.at(std::size_t(MaxProjectLines)), "last");
    TestDoor::moveDown(t, hl::FirstPipeLine, hl::FirstPipeLine + 1, 2);
    EXPECT_EQ(t[hl::FirstPipeLine], "");
    EXPECT_EQ(t[hl::FirstPipeLine + 1], "");
    EXPECT_EQ(t[hl::FirstPipeLine + 2], "1 10 80 3 E 1 0");
    EXPECT_EQ(t[hl::FirstPipeLine + 3], "END");
    TestDoor::clearLines(t, hl::FirstPipeLine + 3);
    EXPECT_EQ(t[hl::FirstPipeLine + 2], "1 10 80 3 E 1 0");
    EXPECT_EQ(t[hl::FirstPipeLine + 3], "");
    EXPECT_EQ(t[std::size_t(MaxProjectLines)], "");
    EXPECT_EQ(t.size(), std::size_t(MaxProjectLines) + 1);
}

// The witness of writes past the doors asks every line whether it holds
// what its door stored: whatever a door did, it does, and a snapshot and its
// restore carry that along.
TEST(ProjectLineTable, EveryDoorKeepsWhatItStoredForTheWitness) {
    ProjectLineTable t;
    auto allAsStored = [](const auto& lines, std::size_t count) {
        for (std::size_t i = 0; i <= count; ++i)
            if (!lines.storedByItsDoor(i)) return "line " + std::to_string(i);
        return std::string();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> doors = {
        {"set", [&] { TestDoor::setLine(t, hl::FirstPipeLine, "1 10 80 3 E 1 0"); }},
        {"set again", [&] { TestDoor::setLine(t, hl::FirstPipeLine + 1, "END"); }},
        {"moved down", [&] { TestDoor::moveDown(t, hl::FirstPipeLine, hl::FirstPipeLine + 1, 3); }},
        {"cleared", [&] { TestDoor::clearLines(t, hl::FirstPipeLine + 4); }},
    };
    for (const auto& [what, door] : doors) {
        SCOPED_TRACE(what);
        door();
        EXPECT_EQ(allAsStored(t, t.size() - 1), "");
        const ProjectLineSnapshot snap = t.snapshot(hl::FirstPipeLine + 5);
        EXPECT_EQ(allAsStored(snap, std::size_t(snap.count()) + 1), "");
    }
    EXPECT_EQ(t[hl::FirstPipeLine + 3], "1 10 80 3 E 1 0");
    EXPECT_EQ(t[hl::FirstPipeLine + 4], "");
    // A line past the table or the snapshot holds nothing stored.
    EXPECT_TRUE(t.storedByItsDoor(t.size()));
    EXPECT_TRUE(t.snapshot(3).storedByItsDoor(10));
}

} // namespace
} // namespace qor
