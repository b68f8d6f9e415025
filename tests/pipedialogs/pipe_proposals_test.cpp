/*
 * Tests the add-pipe dialog's proposals. These include the bearing, length and slope offered when
 * a new pipe reaches an existing point, and the checks on a typed end node. They also include the
 * next automatic node number and the copying of an earlier pipe's details into the dialog.
 * Fixtures build small checked projects and open the dialog's logic with loadAddPipe for a
 * selected pipe. Reopening the dialog also clears the end-node-in-use flag.
 */
#include <gtest/gtest.h>

#include "pipe_project.h"
#include "pipedialogs/add_pipe.h"
#include "pipedialogs/pipe_proposals.h"

namespace qor::test {
namespace {

TEST(GeometryProposal, BearingLengthAndSlopeToAnExistingNode) {
    PipeProject p;
    Session& s = p.s();
    // The new pipe's start is set directly, so each case is an offset from (5, -2, 1).
    s.FloatVars[fv::NewPipeStartX] = 5;
    s.FloatVars[fv::NewPipeStartY] = -2;
    s.FloatVars[fv::NewPipeStartZ] = 1;
    struct Case { double dx, dy, dz; const char* length; const char* direction; const char* slope; const char* title; };
    // Bearings run clockwise from north, so dx 3 gives 90 and (-1, -1) gives 225. Length is the
    // horizontal distance, so 10 north and 2 up reads 10.000 with a slope of atan(2/10) = 11.3
    // degrees. With no horizontal part the pipe is U or D at |dz|, and a zero length is raised to
    // 0.010 going up.
    const Case cases[] = {
        {0, 10, 2, "10.000", "0.0", "11.3", "Pipe will be   10.000 m long at   0.0 deg from N  @  11.3 deg slope"},
        {3, 0, 0, "3.000", "90.0", "0.0", "Pipe will be    3.000 m long at  90.0 deg from N  @   0.0 deg slope"},
        {-3, 0, 0, "3.000", "270.0", "0.0", "Pipe will be    3.000 m long at 270.0 deg from N  @   0.0 deg slope"},
        {1, -1, 0, "1.414", "135.0", "0.0", "Pipe will be    1.414 m long at 135.0 deg from N  @   0.0 deg slope"},
        {-1, -1, 0, "1.414", "225.0", "0.0", "Pipe will be    1.414 m long at 225.0 deg from N  @   0.0 deg slope"},
        {-1, 1, -1, "1.414", "315.0", "-35.3", "Pipe will be    1.414 m long at 315.0 deg from N  @ -35.3 deg slope"},
        {0, 0, 3, "3.000", "U", "0.0", "Pipe will be    3.000 m long going vertically upwards"},
        {0, 0, -3, "3.000", "D", "0.0", "Pipe will be    3.000 m long going vertically downwards"},
        {0, 0, 0, "0.010", "U", "0.0", "Pipe will be    0.010 m long going vertically upwards"},
    };
    for (const Case& c : cases) {
        const GeometryProposal g = proposeGeometry(s, 5 + c.dx, -2 + c.dy, 1 + c.dz, false);
        EXPECT_EQ(g.lengthText, c.length) << c.title;
        EXPECT_EQ(g.directionText, c.direction) << c.title;
        EXPECT_EQ(g.slopeText, c.slope) << c.title;
        EXPECT_EQ(g.box.title, c.title);
        // The figures open the text too: a title is cut to the box's width.
        EXPECT_EQ(g.box.text, std::string(c.title) + "\r\n\r\n"
                                  "Click on 'Yes' to use these details or\r\n\r\n"
                                  "Click on 'No' to type in your own data or to change end node number");
        EXPECT_EQ(g.box.buttons, MsgButtons::YesNo);
    }
    // With the head flag the text adds a sentence about the head before the Yes prompt. rfind at 0
    // checks this as a prefix.
    const GeometryProposal head = proposeGeometry(s, 5, 0, 1, true);
    EXPECT_EQ(head.box.text.rfind(head.box.title + "\r\n\r\nThis pipe will connect to an existing sprinkler head."
                                                    "\r\n\r\nClick on 'Yes'",
                                  0),
              0u)
        << head.box.text;
}

// Source 1 -> 100 (3 m east), 100 -> 120 (10 m north), 120 -> 130 (2 m
// east) ending in a head.
class EndNode : public ::testing::Test {
protected:
    EndNode()
        : p({"    1  100   80    3.000 E          1   0", "  100  120   50   10.000 N          1   0",
             "  120  130   25    2.000 E          1   0   1   9.000"}) {}
    // Opens the add dialog's logic at the end of a pipe.
    void from(int pipe) {
        p.s().IntVars[iv::SelectedPipe] = pipe;
        loadAddPipe(p.s());
    }
    PipeProject p;
};

TEST_F(EndNode, Refusals) {
    struct Case { int pipe; double value; const char* title; const char* text; };
    // from(1) opens the dialog at 100, so 1 is the source, 100 is the pipe's own start, and 120
    // would duplicate pipe 100-120. from(2) starts at 120, and 130 would duplicate 120-130.
    const Case cases[] = {
        {1, 1, "Sorry you can't use this number",
         "Node number 1 was used as the source and so cannot be used again - please select another number"},
        {1, 100, "Ohh - you are awful!", "Node number 100 is the START node of this pipe!\r\nPlease type in another number"},
        {1, 120, "You already have a pipe 100 120",
         "You cannot use this end node as it will then have two pipes the same!\r\nPlease type in another number"},
        {2, 130, "You already have a pipe 120 130",
         "You cannot use this end node as it will then have two pipes the same!\r\nPlease type in another number"},
    };
    for (const Case& c : cases) {
        from(c.pipe);
        const EndNodeCheck r = checkEndNode(p.s(), c.value);
        ASSERT_TRUE(r.refusal) << c.title;
        EXPECT_EQ(r.refusal->title, c.title);
        EXPECT_EQ(r.refusal->text, c.text);
        EXPECT_EQ(r.refusal->icon, MsgIcon::Critical);
        EXPECT_FALSE(r.proposal);
    }
}

TEST_F(EndNode, NewAndExistingNumbers) {
    from(1);
    EndNodeCheck r = checkEndNode(p.s(), 140);
    EXPECT_FALSE(r.refusal);
    EXPECT_EQ(r.label, "is a new number");
    EXPECT_EQ(p.s().IntVars[iv::EndNodeUsed], 0);
    EXPECT_FALSE(r.proposal);
    // A fraction is one whole number for the checks and the field alike.
    r = checkEndNode(p.s(), 119.7);
    EXPECT_EQ(r.node, 120);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "You already have a pipe 100 120");
    // The in-use flag is set even though the number is refused, because 120 already exists.
    EXPECT_EQ(p.s().IntVars[iv::EndNodeUsed], 1);

    // A new dialog does not inherit the last one's node in use.
    from(1);
    EXPECT_EQ(p.s().IntVars[iv::EndNodeUsed], 0);
    // 130 exists, 2 m east and 10 m north of 100, with a head on it.
    r = checkEndNode(p.s(), 130);
    EXPECT_EQ(r.label, "has already been used");
    EXPECT_EQ(p.s().IntVars[iv::EndNodeUsed], 1);
    ASSERT_TRUE(r.proposal);
    // Traced: sqrt(2^2 + 10^2) = 10.198 m at atan(2/10) = 11.3 degrees.
    EXPECT_EQ(r.proposal->box.title, "Pipe will be   10.198 m long at  11.3 deg from N  @   0.0 deg slope");
    EXPECT_TRUE(r.proposal->headAtNode);

    // From 130 back to 120, the start of pipe 3: its point is the end of the
    // pipe upstream of it.
    from(3);
    r = checkEndNode(p.s(), 120);
    ASSERT_TRUE(r.proposal);
    EXPECT_FALSE(r.refusal);
    // 130 back to 120 is 2 m due west, hence 270 degrees.
    EXPECT_EQ(r.proposal->box.title, "Pipe will be    2.000 m long at 270.0 deg from N  @   0.0 deg slope");
    EXPECT_FALSE(r.proposal->headAtNode);
}

TEST(AutoNode, NextNumberAfterTheHighest) {
    PipeProject p;
    Session& s = p.s();
    s.NodeStep = 10;
    struct Case { int highest; const char* field; const char* proposed; int highestAfter; };
    // Traced with a step of 10: an empty or 0 field gets highest + 10, and a typed number gets no
    // proposal. A highest of 0 is first raised to 100, so the proposal is 110. 9990 gives nothing,
    // because 10000 would pass the 9999 the end node field takes.
    const Case cases[] = {{240, "0", "250", 240}, {240, "", "250", 240}, {240, "245", nullptr, 240},
                          {0, "0", "110", 100}, {9990, "", nullptr, 9990},
                          // Past 9900, where the next pipe could not start, the number after the highest.
                          {9890, "", "9900", 9890}, {9895, "", "9896", 9895}, {9899, "0", "9900", 9899},
                          {9900, "", nullptr, 9900}, {9901, "", nullptr, 9901}};
    for (const Case& c : cases) {
        s.IntVars[iv::HighestNodeNumber] = c.highest;
        const AutoNodeNumber a = autoEndNodeNumber(s, c.field);
        if (c.proposed) {
            ASSERT_TRUE(a.text) << c.highest << " " << c.field;
            EXPECT_EQ(*a.text, c.proposed);
        } else {
            EXPECT_FALSE(a.text) << c.highest << " " << c.field;
        }
        EXPECT_EQ(s.IntVars[iv::HighestNodeNumber], c.highestAfter);
    }
    s.IntVars[iv::HighestNodeNumber] = 9990;
    // With a 0 field and no number left, the result reports full.
    EXPECT_TRUE(autoEndNodeNumber(s, "0").full);
}

class CopyPipe : public ::testing::Test {
protected:
    CopyPipe()
        : p({"    1  100    0    3.000 E          2   0", "  100  120   50   10.000 N@2.50     1   4",
             "  120  130   25    2.000 E          1   0   2   9.000 DD   7.50 AL   1.5 AE  2 VJ  3"}) {
        p.s().IntVars[iv::EndNodeUsed] = 0;
    }
    PipeProject p;
};

TEST_F(CopyPipe, CopiesEveryDetailButTheNodes) {
    Session& s = p.s();
    // copyEarlierPipe takes a zero-based pipe index, so 2 copies 120 -> 130.
    CopyResult r = copyEarlierPipe(s, 2);
    ASSERT_EQ(r.outcome, CopyOutcome::Copied);
    const CopiedPipe& c = r.fields;
    EXPECT_EQ(c.et[et::Length], "2");
    EXPECT_EQ(c.typeText, "Medium steel");
    EXPECT_EQ(c.sizeText, "25");
    EXPECT_EQ(c.sizes.front(), "0");
    EXPECT_EQ(c.sizes.size(), 10u);
    EXPECT_EQ(c.directionText, "E");
    EXPECT_EQ(c.slopeText, "0.00");
    EXPECT_EQ(c.headIndex, 2);
    EXPECT_EQ(c.areaText, "9.000");
    EXPECT_EQ(c.et[et::HeadDensity], "7.500");
    EXPECT_EQ(c.et[et::AddedLength], "1.5");
    EXPECT_EQ(c.et[et::AddedElbows], "2");
    EXPECT_EQ(c.et[et::VjCouplings], "3");
    EXPECT_EQ(c.et[et::DeviceFlow], "0");
    // The end node field is left without a value, while every other detail comes back as text.
    EXPECT_FALSE(c.et[et::EndNode]);
    EXPECT_EQ(s.IntVars[iv::DialogPipeSize], 25);
    // Copying also stores the dialog's size and proposed type in the session.
    EXPECT_EQ(s.IntVars[iv::ProposedPipeType], 1);

    // No head: the no-head entry, the area cleared, the density left alone.
    r = copyEarlierPipe(s, 1);
    EXPECT_EQ(r.fields.headIndex, 0);
    EXPECT_EQ(r.fields.areaText, "");
    // Without a head the density field is left without a value, while the area is set to an empty
    // string.
    EXPECT_FALSE(r.fields.et[et::HeadDensity]);
    EXPECT_EQ(r.fields.slopeText, "2.50");
    EXPECT_EQ(r.fields.directionText, "N");
    EXPECT_EQ(r.fields.valveIndex, 4);

    // An unsized pipe of the second type.
    r = copyEarlierPipe(s, 0);
    EXPECT_EQ(r.fields.sizeText, "0");
    EXPECT_EQ(r.fields.sizes, (std::vector<std::string>{"0", "25", "35"}));
    // typeIndex counts from 0 while DialogPipeType counts from 1, so type 2 shows as index 1.
    EXPECT_EQ(r.fields.typeIndex, 1);
    EXPECT_EQ(s.IntVars[iv::DialogPipeType], 2);
}

TEST_F(CopyPipe, DirectionsAsWords) {
    // 360 reads N, 999 and -999 read U and D, 225 reads SW, and 30 stays a figure. The session
    // keeps the number truncated to an int.
    const std::pair<double, const char*> cases[] = {{360, "N"}, {999, "U"}, {-999, "D"}, {30, "30"}, {225, "SW"}};
    for (const auto& [d, word] : cases) {
        p.s().net.PipeFloats(1, pf::Direction) = d;
        EXPECT_EQ(copyEarlierPipe(p.s(), 0).fields.directionText, word) << d;
        EXPECT_EQ(p.s().IntVars[iv::DialogDirection], int(d));
    }
}

TEST_F(CopyPipe, RefusedWhileTheEndNodeIsInUseAndNothingWithoutAPipe) {
    Session& s = p.s();
    s.IntVars[iv::EndNodeUsed] = 1;
    s.IntVars[iv::DialogPipeSize] = 65;
    // While the end node is in use nothing is copied. One critical message is shown, and the
    // dialog size stays at 65.
    EXPECT_EQ(copyEarlierPipe(s, 2).outcome, CopyOutcome::EndNodeInUse);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "You can't copy a previous pipe!");
    EXPECT_EQ(p.ui.host.messages[0].text,
              "The end node specified already exists so this pipe can only be entered afresh");
    EXPECT_EQ(p.ui.host.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(s.IntVars[iv::DialogPipeSize], 65);
    s.IntVars[iv::EndNodeUsed] = 0;
    // Indexes outside the three pipes return NoPipe without any further message.
    EXPECT_EQ(copyEarlierPipe(s, -1).outcome, CopyOutcome::NoPipe);
    EXPECT_EQ(copyEarlierPipe(s, 3).outcome, CopyOutcome::NoPipe);
    EXPECT_EQ(p.ui.host.messages.size(), 1u);
}

} // namespace
} // namespace qor::test
