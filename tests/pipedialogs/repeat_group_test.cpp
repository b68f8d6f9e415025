/*
 * Tests for a group of pipes that runs from a start node to an end node. findRepeatGroup locates
 * the group and records its first and last rows in IntVars. commitRepeatGroup then appends a copy
 * of those rows with every node shifted, so that the start node lands on the target, and can turn
 * pipe directions by angle pairs. The refusal tests check the outcome and the messages shown, and
 * that the project lines are unchanged.
 */
#include <gtest/gtest.h>

#include "pipe_project.h"
#include "pipedialogs/repeat_group.h"

namespace qor::test {
namespace {

const std::vector<std::string> kNet = {
    "   1  100  50   3.000 N           1  0",
    " 100  110  50   3.000 N           1  0",
    " 110  111  50   3.000 E           1  0   1  9.000",
    " 111  112  50   3.000 E           1  0",
    " 112  115  50   3.000 N           1  0",
    " 100  210  50   3.000 E           1  0",
    " 100  120  50   3.000 W           1  0",
};

// Every angle defaults to "0", so no pipe is turned unless a test passes angles. The six angles
// are read as three from-to pairs.
RepeatInput input(const char* target, std::array<std::string, 6> angles = {"0", "0", "0", "0", "0", "0"}) {
    return RepeatInput{"110", "115", target, angles};
}

class RepeatGroup : public ::testing::Test {
protected:
    RepeatGroup() : p(kNet) {}
    PipeProject p;
};

TEST_F(RepeatGroup, FindsTheGroupByItsNodes) {
    Session& s = p.s();
    RepeatGroupView v = findRepeatGroup(s, "110", "115");
    EXPECT_TRUE(v.groupFound);
    EXPECT_EQ(s.IntVars[iv::RepeatFirstRow], 3);
    EXPECT_EQ(s.IntVars[iv::RepeatLastRow], 5);
    EXPECT_EQ(v.text3, kNet[2] + "\r\n" + kNet[3] + "\r\n" + kNet[4] + "\r\n");

    struct Case { const char* start; const char* end; std::optional<std::string> text3; };
    const std::string higher = "Cannot repeat this group as there is a higher\r\nnode number of 112 given for a pipe.\r\n"
                               "Please try another start - end node group";
    const Case cases[] = {
        {"555", "115", std::nullopt},  // no pipe starts there: the box keeps its text
        {"110", "555", std::nullopt},  // no pipe ends there
        {"", "115", std::nullopt},     // read as node 1, where pipe 1 starts
        {"111", "111", higher},        // 111 -> 112 passes the end node before any row ends there
        {"210", "115", std::nullopt},
    };
    for (const Case& c : cases) {
        // This is seeded with 9 so that the check below proves a failed search resets the first
        // row to 0.
        s.IntVars[iv::RepeatFirstRow] = 9;
        v = findRepeatGroup(s, c.start, c.end);
        if (std::string(c.start).empty()) {
            EXPECT_TRUE(v.groupFound) << "an empty start box reads as node 1";
            continue;
        }
        EXPECT_FALSE(v.groupFound) << c.start << "-" << c.end;
        EXPECT_EQ(v.text3, c.text3) << c.start << "-" << c.end;
        EXPECT_EQ(s.IntVars[iv::RepeatFirstRow], 0);
    }
}

TEST_F(RepeatGroup, CopiesAppendedWithTheNodesShifted) {
    Session& s = p.s();
    findRepeatGroup(s, "110", "115");
    bool unloaded = false;
    ASSERT_EQ(commitRepeatGroup(s, input("210"), [&] { unloaded = true; }), RepeatOutcome::Copied);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(p.line(26), " 210  211  50   3.000 E           1  0   1  9.000");
    EXPECT_EQ(p.line(27), " 211  212  50   3.000 E           1  0");
    EXPECT_EQ(p.line(28), " 212  215  50   3.000 N           1  0");
    EXPECT_EQ(p.line(29), "END");
    // Seven pipes plus three copies; copying the one head makes two heads.
    EXPECT_EQ(s.IntVars[iv::PipeCount], 10);
    EXPECT_EQ(s.IntVars[iv::HeadCount], 2);
    for (int r = 8; r <= 10; ++r) EXPECT_EQ(s.net.PipeInts(r, pi::GroupSelected), 1) << r;
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Copied 110 to 115 again to 210");
    // Only the start of the undo label is checked; the text after " at " is not.
    EXPECT_EQ(s.undo.UndoSlotLabels[std::size_t(s.undo.cver)].rfind("Copied 110 to 115 again to 210 at ", 0), 0u);
}

TEST_F(RepeatGroup, AnglePairsTurnInOrder) {
    Session& s = p.s();
    findRepeatGroup(s, "110", "115");
    // 90.05 -> 180, then 180 -> 270: east, 0.05 short of the first pair's
    // angle, is turned by exactly 89.95 and then 90, and ends up 0.05 short
    // of west; north stays.
    ASSERT_EQ(commitRepeatGroup(s, input("210", {"90.05", "180", "180", "270", "400", "-10"})), RepeatOutcome::Copied);
    // This is compared as float because the two turns summed in double need not land exactly on
    // 269.95. Row 10 points north, which matches no pair's from-angle.
    EXPECT_FLOAT_EQ(float(s.net.PipeFloats(8, pf::Direction)), 269.95f);
    EXPECT_DOUBLE_EQ(s.net.PipeFloats(10, pf::Direction), 0);

    // 400 and -10 are read as 360 and 0: a pipe at 360 ... none here; a pair 0 -> 90 turns north.
    PipeProject q(kNet);
    findRepeatGroup(q.s(), "110", "115");
    // The first pair is read as 0 -> 90 and turns only the north row. The east row, already at 90,
    // matches no later pair, since they are all 0 -> 0.
    ASSERT_EQ(commitRepeatGroup(q.s(), input("210", {"-10", "90", "0", "0", "0", "0"})), RepeatOutcome::Copied);
    EXPECT_DOUBLE_EQ(q.n().PipeFloats(10, pf::Direction), 90);
    EXPECT_DOUBLE_EQ(q.n().PipeFloats(8, pf::Direction), 90);
}

TEST_F(RepeatGroup, RefusalsCopyNothing) {
    Session& s = p.s();
    const auto lines = s.ProjectLines;
    struct Case { const char* target; RepeatOutcome outcome; std::vector<std::string> titles; };
    // 300 ends no pipe. A target of 110 lands each copy on an existing pipe, giving one warning
    // per row. 9998 shifts 115 to 10003.
    const Case cases[] = {
        {"300", RepeatOutcome::NotEndNode, {"Incorrect node number  300"}},
        {"0", RepeatOutcome::Nothing, {}},
        {"", RepeatOutcome::Nothing, {}},
        {"110", RepeatOutcome::Clashes,
         {"Warning - invalid node number entered", "Warning - invalid node number entered",
          "Warning - invalid node number entered", "Sorry - please retry the node numbers used"}},
        {"9998", RepeatOutcome::OutOfRange, {"Incorrect node number  9998"}},
    };
    // A node far up the range (the tables allow up to 9999).
    s.net.PipeInts(7, pi::EndNode) = 9998;
    // The group is found again and the messages cleared before each case, so each refusal is
    // judged on its own.
    for (const Case& c : cases) {
        findRepeatGroup(s, "110", "115");
        p.ui.host.clear();
        bool unloaded = false;
        EXPECT_EQ(commitRepeatGroup(s, input(c.target), [&] { unloaded = true; }), c.outcome) << c.target;
        EXPECT_FALSE(unloaded) << c.target;
        std::vector<std::string> titles;
        for (const auto& m : p.ui.host.messages) titles.push_back(m.title);
        EXPECT_EQ(titles, c.titles) << c.target;
        EXPECT_EQ(s.ProjectLines, lines) << c.target;
        EXPECT_EQ(s.IntVars[iv::PipeCount], 7);
    }
    findRepeatGroup(s, "110", "115");
    p.ui.host.clear();
    commitRepeatGroup(s, input("110"));
    EXPECT_EQ(p.ui.host.messages[0].text,
              "This will create a new pipe 110 to  111 which already exists in the system as pipe number 3\r\n\r\n"
              "Click on 'OK' to continue checking");
    // Without a group nothing happens, whatever the node.
    findRepeatGroup(s, "555", "115");
    p.ui.host.clear();
    // With no group recorded, even 300, which would otherwise be refused by name, gives Nothing
    // and no message.
    EXPECT_EQ(commitRepeatGroup(s, input("300")), RepeatOutcome::Nothing);
    EXPECT_TRUE(p.ui.host.messages.empty());
}

TEST_F(RepeatGroup, RefusedAtTheProjectsLimits) {
    Session& s = p.s();
    findRepeatGroup(s, "110", "115");
    const auto lines = s.ProjectLines;
    // The copy needs 10 pipe rows, so a limit of 9 refuses it before any line is written.
    s.net.MaxPipes = 9;
    EXPECT_EQ(commitRepeatGroup(s, input("210")), RepeatOutcome::ProjectFull);
    EXPECT_EQ(s.ProjectLines, lines);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Project limit");
}

} // namespace
} // namespace qor::test
