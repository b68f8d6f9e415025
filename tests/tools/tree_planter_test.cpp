// The tree planter: the pipes it writes for end- and centre-fed ranges, with
// risers, vertical pipes and racks; where the lines go; the commit; and the
// dialog's boxes.
#include <gtest/gtest.h>

#include <sstream>

#include "tree_fixture.h"
#include "checker/project_end.h"
#include "platform/numbers.h"
#include "tools/tree_planter.h"

namespace qor::test {
namespace {

// Builds the plan the line tests share: a main of 5 from node 100 running east to first node 110,
// ranges 3 apart running north, heads 3 apart, head code 1 and head area 9. Rise, vertical height
// and slope default to 0, so a caller names only what its case varies.
TreePlan plan(int ranges, int side1, int side2, float firstPipe, float rise = 0, float vertical = 0,
              float slope = 0) {
    TreePlan p;
    p.mainStart = 100;
    p.firstNode = 110;
    p.mainLength = 5;
    p.mainDirection = 90;
    p.rangeCount = ranges;
    p.rangeSpacing = 3;
    p.headSpacing = 3;
    p.side1Heads = side1;
    p.side2Heads = side2;
    p.rangeDirection = 0;
    p.headCode = 1;
    p.firstPipe = firstPipe;
    p.headRise = rise;
    p.verticalHeight = vertical;
    p.rangeSlope = slope;
    p.headArea = 9;
    return p;
}

// "start-end" of each line, with "+h" when it carries a head.
std::vector<std::string> pipes(const TreeLines& t) {
    std::vector<std::string> out;
    for (const std::string& l : t.lines) {
        std::istringstream in(l);
        std::vector<std::string> tok;
        for (std::string x; in >> x;) tok.push_back(x);
        out.push_back(tok[0] + "-" + tok[1] + (tok.size() > 7 ? "+h" : ""));
    }
    return out;
}

// Two ranges of three heads on side 1 only. Each range starts at node 110: 110-111 is the first
// pipe of 1.5, then head spacings of 3. Node numbers run 110 to 117 with none skipped, and heads =
// 2 × 3 = 6.
TEST(TreePlanter, EndFedRangesNumberWithoutGaps) {
    const TreeLines t = treePipeLines(plan(2, 3, 0, 1.5f));
    EXPECT_EQ(pipes(t), (std::vector<std::string>{"100-110", "110-111+h", "111-112+h", "112-113+h", "110-114",
                                                  "114-115+h", "115-116+h", "116-117+h"}));
    // The main has the seven fields of a plain pipe, and its direction 90 is written as E.
    EXPECT_EQ(t.lines[0], " 100 110 0 5 E 1 0");
    EXPECT_EQ(t.lines[1], " 110 111 0 1.5 N 1 0 1 9");
    EXPECT_EQ(t.lines[2], " 111 112 0 3 N 1 0 1 9");
    EXPECT_EQ(t.heads, 6);
}

// With a rise of 0.3, each head sits on its own riser. A range node such as 111 feeds the riser
// 111-112, which carries the head, and the next range segment 111-113, so range nodes and head
// nodes alternate. Two ranges of three heads use nodes 110 to 123.
TEST(TreePlanter, RisersCarryTheHeadsAndAlternateTheNodes) {
    const TreeLines t = treePipeLines(plan(2, 3, 0, 1.5f, 0.3f));
    EXPECT_EQ(pipes(t), (std::vector<std::string>{"100-110", "110-111", "111-112+h", "111-113", "113-114+h",
                                                  "113-115", "115-116+h", "110-117", "117-118", "118-119+h",
                                                  "118-120", "120-121+h", "120-122", "122-123+h"}));
    // The riser length is written without its leading zero.
    EXPECT_EQ(t.lines[2], " 111 112 0 .3 U 1 0 1 9");
    // A negative rise keeps a positive length and turns the direction from U to D.
    const TreeLines drop = treePipeLines(plan(1, 1, 0, 1.5f, -0.3f));
    EXPECT_EQ(drop.lines[2], " 111 112 0 .3 D 1 0 1 9");
}

// With heads on side 2, each range also runs south from the same feed node. Range one goes
// 110-111..113 north, then 110-114-115 south. Range two is fed by 110-116, then 116-117..119 north
// and 116-120-121 south.
TEST(TreePlanter, CentreFedRangesRunBothWays) {
    const TreeLines t = treePipeLines(plan(2, 3, 2, 1.5f));
    EXPECT_EQ(pipes(t), (std::vector<std::string>{"100-110", "110-111+h", "111-112+h", "112-113+h", "110-114+h",
                                                  "114-115+h", "110-116", "116-117+h", "117-118+h", "118-119+h",
                                                  "116-120+h", "120-121+h"}));
    // The side-2 first pipe has the same 1.5 length as side 1, only in direction S.
    EXPECT_EQ(t.lines[4], " 110 114 0 1.5 S 1 0 1 9");
    EXPECT_EQ(t.lines[5], " 114 115 0 3 S 1 0 1 9");
}

// With first pipe 0 and vertical height 1.2, the vertical pipe 110-111 itself carries the first
// head, so the range has no separate first pipe.
TEST(TreePlanter, AVerticalPipeCarriesTheFirstHeadWhenThereIsNoFirstPipe) {
    const TreeLines t = treePipeLines(plan(1, 3, 0, 0, 0, 1.2f));
    EXPECT_EQ(pipes(t), (std::vector<std::string>{"100-110", "110-111+h", "111-112+h", "112-113+h"}));
    EXPECT_EQ(t.lines[1], " 110 111 0 1.2 U 1 0 1 9"); // range north, slope 0: straight up
    // With a first pipe of 1, the vertical pipe carries no head (seven fields). On a range sloping
    // 10 degrees it is tilted to S@80, square to the range.
    const TreeLines sloped = treePipeLines(plan(1, 1, 0, 1, 0, 1.2f, 10));
    EXPECT_EQ(sloped.lines[1], " 110 111 0 1.2 S@80 1 0");
}

TEST(TreePlanter, RisersStaySquareToASlopingRange) {
    // A range rising at 10 deg to the north: a rise leans back (south), a drop forward.
    EXPECT_EQ(treePipeLines(plan(1, 1, 0, 1, 0.3f, 0, 10)).lines[2], " 111 112 0 .3 S@80 1 0 1 9");
    EXPECT_EQ(treePipeLines(plan(1, 1, 0, 1, -0.3f, 0, 10)).lines[2], " 111 112 0 .3 N@-80 1 0 1 9");
    // Falling at 10 deg: a rise leans forward (north) and still points up.
    EXPECT_EQ(treePipeLines(plan(1, 1, 0, 1, 0.3f, 0, -10)).lines[2], " 111 112 0 .3 N@80 1 0 1 9");
    EXPECT_EQ(treePipeLines(plan(1, 1, 0, 1, -0.3f, 0, -10)).lines[2], " 111 112 0 .3 S@-80 1 0 1 9");
}

// Main direction 400 selects racks. The main is written as D, and a head area of 0 shows as a last
// field of 0.
TEST(TreePlanter, RacksHangFromAMainRunningDown) {
    TreePlan p = plan(2, 2, 0, 1.5f);
    p.mainDirection = 400;
    p.racks = true;
    p.headArea = 0;
    const TreeLines t = treePipeLines(p);
    EXPECT_EQ(t.lines[0], " 100 110 0 5 D 1 0");
    // The third field becomes 32 on a rack's first pipe, while every other line here keeps 0.
    EXPECT_EQ(t.lines[1], " 110 111 32 1.5 N 1 0 1 0");
    // The second rack's feed 110-113 also runs D, so each further range hangs lower down the main.
    EXPECT_EQ(t.lines[3], " 110 113 0 3 D 1 0");
}


// Code 0 is no head to the check: a head area after it would be a field of
// no pipe line, and the heads would be lost.
TEST(TreePlanter, WithoutAHeadCodeNoLineNamesAHead) {
    // The same check covers one centre-fed tree with risers and one rack tree.
    TreePlan centre = plan(2, 3, 2, 1.5f, 0.3f);
    TreePlan racks = plan(2, 2, 0, 1.5f);
    racks.mainDirection = 400;
    racks.racks = true;
    racks.headArea = 0;
    for (TreePlan* p : {&centre, &racks}) {
        p->headCode = 0;
        const TreeLines t = treePipeLines(*p);
        // Centre: 2 × (3 + 2) = 10 heads; racks: 2 × (2 + 0) = 4.
        EXPECT_EQ(t.heads, 2 * (p->side1Heads + p->side2Heads)); // the tree still ends in its heads
        for (const std::string& l : t.lines) {
            std::istringstream in(l);
            int fields = 0;
            for (std::string x; in >> x;) ++fields;
            EXPECT_EQ(fields, 7) << l;
        }
    }
}


// Each case gives a box index, the text typed, the text shown after the box is left, and whether
// the value had to be changed. Rounding only for display is not a change: "12.3456" shows "12.346"
// with changed false. Box 1 takes 361 to 400 as unchanged, and box 7 shows an empty entry as
// "0.000", also unchanged.
TEST(TreePlanter, EachBoxIsHeldToItsRangeAsItIsLeft) {
    struct Case {
        int box;
        const char* typed;
        const char* shown;
        bool changed;
    } cases[] = {
        {0, "0.1", "0.500", true},    {0, "150", "99.900", true},  {0, "12.3456", "12.346", false},
        {0, "99.9", "99.900", false}, {1, "-5", "0", true},        {1, "360", "360", false},
        {1, "361", "400", false},     {2, "1.9", "2.000", true},   {2, "6.2", "6.100", true},
        {3, "0", "1", true},          {3, "9001", "9000", true},   {3, "110", "110", false},
        {4, "360", "359", true},      {4, "-1", "0", true},        {5, "2", "2.000", false},
        {5, "7", "6.100", true},      {6, "50", "45.0", true},     {6, "-1", "0.0", true},
        {7, "4.5", "4.000", true},    {7, "", "0.000", false},     {8, "2.5", "2.000", true},
        {9, "-4", "-3.000", true},    {9, "3", "3.000", false},    {9, "-0.3", "-0.300", false},
    };
    for (const Case& c : cases) {
        const TreeBoxValue v = treeBoxValue(c.box, c.typed);
        EXPECT_EQ(v.text, c.shown) << c.box << " " << c.typed;
        EXPECT_EQ(v.changed, c.changed) << c.box << " " << c.typed;
    }
    // The returned value follows the shown text, so 361 is read as 400 and 150 as 99.9.
    EXPECT_DOUBLE_EQ(treeBoxValue(1, "361").value, 400);
    EXPECT_DOUBLE_EQ(treeBoxValue(0, "150").value, 99.9);
}

// Node 105 ends one pipe and starts another, yet still counts as an end node.
TEST_F(TreeCommitTest, TheMainStartsFromTheEndNodesOnly) {
    // 90 and 100 start pipes only; 105 ends two pipes and counts once.
    p.lines({" 90 120 50 3 E 1 0", " 100 105 50 3 E 1 0", " 120 105 50 3 N 1 0", " 105 130 50 3 S 1 0"});
    p.ui.host.allowUnscripted = true;
    p.check();
    // End nodes come back sorted and listed once. The same call stores the lowest, the highest and
    // the count in IntVars.
    EXPECT_EQ(treeEndNodes(p.s()), (std::vector<int>{105, 120, 130}));
    EXPECT_EQ(p.s().IntVars[iv::NodesInUseLowest], 105);
    EXPECT_EQ(p.s().IntVars[iv::NodesInUseHighest], 130);
    EXPECT_EQ(p.s().IntVars[iv::NodeNumberCount], 3);
    // Only the first PipeCount pipes are read. With 0 the list is empty, and the stores reset to
    // 9999, 0 and 0.
    p.s().IntVars[iv::PipeCount] = 0;
    EXPECT_TRUE(treeEndNodes(p.s()).empty());
    EXPECT_EQ(p.s().IntVars[iv::NodesInUseLowest], 9999);
    EXPECT_EQ(p.s().IntVars[iv::NodesInUseHighest], 0);
    EXPECT_EQ(p.s().IntVars[iv::NodeNumberCount], 0);
}

// The default inputs give 4 ranges, each with 6 + 4 = 10 heads.
TEST_F(TreeCommitTest, OnAnEmptyNetworkTheFirstLineIs19) {
    p.lines({});
    ASSERT_TRUE(p.check());
    ASSERT_EQ(plantTree(p.s()), TreePlanting::Planted);
    EXPECT_EQ(pipeOf(p.line(19)), "100-110"); // the full check composes the line anew
    EXPECT_EQ(p.s().sd[sdv::OperationLabel], "Tree estimate added 4 ranges of 10 heads");
    EXPECT_EQ(p.s().IntVars[iv::CalcState] >= 1, true);
    // 44 pipes: the main, 40 pipes that carry heads, and 3 feeds for the ranges after the first.
    EXPECT_EQ(p.s().IntVars[iv::PipeCount], 1 + 4 * 10 + 3);
    EXPECT_EQ(p.s().IntVars[iv::HeadCount], 40);
    EXPECT_EQ(p.line(p.s().IntVars[iv::LastProjectLine]), "END");
    // Confirms the main was not also written into a line before 19.
    for (int l = 1; l <= 18; ++l) EXPECT_NE(pipeOf(p.line(l)), "100-110") << l;
}

TEST_F(TreeCommitTest, LinesGoAfterTheLastPipeAndCommentsMoveDown) {
    p.lines({" 90 100 50 3 E 1 0", "' a comment after the pipes"});
    ASSERT_TRUE(p.check());
    ASSERT_EQ(plantTree(p.s()), TreePlanting::Planted);
    EXPECT_EQ(pipeOf(p.line(20)), "100-110");
    const int end = p.s().IntVars[iv::LastProjectLine];
    EXPECT_EQ(p.line(end), "END");
    EXPECT_EQ(p.line(end - 1), "' a comment after the pipes");
    // 65 lines: the old pipe on 19, the 44 new pipes on 20-63, the moved comment on 64 and END on
    // 65.
    EXPECT_EQ(end, 19 + 1 + 44 + 1);
}

// MaxHeads of 30 is below the tree's 40 heads.
TEST_F(TreeCommitTest, AProjectThatCannotHoldTheTreeIsLeftAlone) {
    p.lines({" 90 100 50 3 E 1 0"});
    ASSERT_TRUE(p.check());
    p.s().net.MaxHeads = 30;
    const std::vector<std::string> before(p.s().ProjectLines.begin(), p.s().ProjectLines.begin() + 30);
    // Unscripted messages are turned off with exactly one OK scripted, so a second message would
    // fail the test.
    p.ui.host.allowUnscripted = false;
    p.ui.host.replies = {MsgReply::OK};
    EXPECT_EQ(plantTree(p.s()), TreePlanting::NoRoom);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_NE(p.ui.host.messages[0].text.find(" 30 heads"), std::string::npos);
    // Only the first 30 lines are compared, because the project must not change at all.
    EXPECT_EQ(std::vector<std::string>(p.s().ProjectLines.begin(), p.s().ProjectLines.begin() + 30), before);
}

// The main hangs from an end node of the network, or, on a network without a
// pipe, starts it from any node the check takes a start at; anything else is
// told, naming the list, and nothing changes.
TEST_F(TreeCommitTest, TheMainStartsWhereTheCheckTakesIt) {
    // Each case uses a fresh project with first node 9000 and one range, so the start node alone
    // decides the outcome.
    const struct {
        std::vector<std::string> pipes;
        const char* start;
        TreePlanting planted;
    } cases[] = {
        {{" 90 100 50 3 E 1 0"}, "100", TreePlanting::Planted},
        {{" 90 100 50 3 E 1 0"}, "90", TreePlanting::NoStartNode}, // a start only
        {{" 90 100 50 3 E 1 0"}, "105", TreePlanting::NoStartNode},
        {{" 90 100 50 3 E 1 0"}, "", TreePlanting::NoStartNode},
        {{}, "100", TreePlanting::Planted},
        {{}, "9880", TreePlanting::Planted}, // its nodes run up to 9900
        {{}, "9900", TreePlanting::NoNodeNumberLeft}, // a start the check takes, but no node after it
        {{}, "", TreePlanting::NoStartNode},
        {{}, "9901", TreePlanting::NoStartNode},
        {{}, "-5", TreePlanting::NoStartNode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pipes.size()) + " pipes, main from \"" + c.start + "\"");
        CheckerProject q;
        q.ui.host.allowUnscripted = true;
        q.lines(c.pipes);
        ASSERT_TRUE(q.check());
        setTreeInputs(q.s());
        treeInput(q.s(), sdv::TreeMainStart) = c.start;
        treeInput(q.s(), sdv::TreeFirstNode) = "9000";
        treeInput(q.s(), sdv::TreeRangeCount) = "1";
        q.ui.host.clear();
        const auto before = q.s().ProjectLines;
        EXPECT_EQ(plantTree(q.s()), c.planted);
        // Planted cases stop here, while every refusal below must show exactly one message and
        // leave ProjectLines as a whole unchanged.
        if (c.planted == TreePlanting::Planted) continue;
        ASSERT_EQ(q.ui.host.messages.size(), 1u);
        if (c.planted == TreePlanting::NoNodeNumberLeft) {
            EXPECT_NE(q.ui.host.messages[0].text.find("no node number is left for it after node 9900."),
                      std::string::npos)
                << q.ui.host.messages[0].text;
        } else {
            // The refused node is written back through Val and numText, not as it was typed.
            EXPECT_EQ(q.ui.host.messages[0].text, "The main cannot start from node" +
                                                      numText(static_cast<long long>(Val(c.start))) + "." + "\r\n" +
                                                      "Choose its start node from the list \"Start node number for main\".");
        }
        EXPECT_EQ(q.s().ProjectLines, before);
    }
}

// A tree that ends in heads takes a head code of the project or nothing is
// planted; a tree of mains alone needs none.
TEST_F(TreeCommitTest, HeadsWithoutAHeadCodeOfTheProjectAreRefused) {
    // Two messages: one when the project has head codes to choose from, one when it has none.
    const std::string chooseFromList =
        "Choose the head code of the heads first.\r\nThe list \"Head code\" holds the head codes of the project.";
    const std::string noCodes =
        "Choose the head code of the heads first.\r\nThe project has no head codes yet: add them in the project data.";
    const struct {
        const char* what;
        const char* headCode;
        const char* direction;
        const char* side1;
        const char* side2;
        int codes;           // head codes of the project
        const char* told;    // "" when the tree is planted
    } cases[] = {
        {"no code chosen", "", "90", "6", "4", 3, chooseFromList.c_str()},
        {"code 0", "00", "90", "6", "4", 3, chooseFromList.c_str()},
        {"a code the project lacks", "04 15.0  80.00", "90", "6", "4", 3, chooseFromList.c_str()},
        {"racks", "", "400", "2", "0", 3, chooseFromList.c_str()},
        {"heads on side 2 only", "", "90", "0", "2", 3, chooseFromList.c_str()},
        {"a project without head codes", "", "90", "1", "0", 0, noCodes.c_str()},
        {"mains alone", "", "90", "0", "0", 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckerProject q;
        q.ui.host.allowUnscripted = true;
        setTreeInputs(q.s());
        treeInput(q.s(), sdv::TreeHeadCode) = c.headCode;
        treeInput(q.s(), sdv::TreeMainDirection) = c.direction;
        treeInput(q.s(), sdv::TreeSide1Heads) = c.side1;
        treeInput(q.s(), sdv::TreeSide2Heads) = c.side2;
        // HeadCodeCount is set before the check, and each case's count is what that case treats as
        // the project's head codes.
        q.s().IntVars[iv::HeadCodeCount] = c.codes;
        q.lines({" 90 100 50 3 E 1 0"});
        ASSERT_TRUE(q.check());
        q.ui.host.clear();
        const std::vector<std::string> before(q.s().ProjectLines.begin(), q.s().ProjectLines.begin() + 30);
        const TreePlanting planted = plantTree(q.s());
        // An empty told string means the tree must plant.
        if (*c.told) {
            EXPECT_EQ(planted, TreePlanting::NoHeadCode);
            ASSERT_EQ(q.ui.host.messages.size(), 1u);
            EXPECT_EQ(q.ui.host.messages[0].text, c.told);
            EXPECT_EQ(q.ui.host.messages[0].title, "Tree planter");
            EXPECT_EQ(std::vector<std::string>(q.s().ProjectLines.begin(), q.s().ProjectLines.begin() + 30), before);
            // A refused tree leaves only the single existing pipe.
            EXPECT_EQ(q.s().IntVars[iv::PipeCount], 1);
        } else {
            EXPECT_EQ(planted, TreePlanting::Planted);
            EXPECT_EQ(q.s().IntVars[iv::PipeCount], 1 + 4); // the main and three segments
            EXPECT_EQ(q.s().IntVars[iv::HeadCount], 0);
        }
    }
}

// The head code chosen is the code its entry begins with, of two digits or,
// from 100 on, three: never the first two digits of a longer one.
TEST_F(TreeCommitTest, TheHeadCodeChosenIsTheWholeCodeOfItsEntry) {
    // A bare "3" reads as 3, and an empty entry gives code 0.
    const struct {
        const char* entry;
        int code;
    } cases[] = {{"01 15.0  80.00   0.50 STD1", 1}, {"3", 3}, {"99 15.0  80.00", 99},
                 {"100 15.0  80.00   0.50 STD1", 100}, {"400 12.5 115.00", 400}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        treeInput(p.s(), sdv::TreeHeadCode) = c.entry;
        EXPECT_EQ(readTreePlan(p.s()).headCode, c.code);
    }
}

// Each input is out of its allowed range, and each comes back as the value asserted below. Main
// length 150 gives 0.2, not the box's upper limit. First node 50, below the start of 100, becomes
// 110. A first pipe of 9 is cut to the range spacing of 3.
TEST_F(TreeCommitTest, ReadingTheInputsAppliesTheRules) {
    treeInput(p.s(), sdv::TreeMainLength) = "150";  // main length out of range
    treeInput(p.s(), sdv::TreeRangeSpacing) = "9";    // range spacing
    treeInput(p.s(), sdv::TreeFirstNode) = "50";   // first node below the start
    treeInput(p.s(), sdv::TreeRangeDirection) = "400";  // range direction
    treeInput(p.s(), sdv::TreeRangeSlope) = "50";   // slope
    treeInput(p.s(), sdv::TreeVerticalHeight) = "7";    // vertical height
    treeInput(p.s(), sdv::TreeFirstPipe) = "9";    // first pipe longer than the spacing
    const TreePlan t = readTreePlan(p.s());
    EXPECT_FLOAT_EQ(t.mainLength, 0.2f);
    EXPECT_FLOAT_EQ(t.rangeSpacing, 3.0f);
    EXPECT_EQ(t.firstNode, 110);
    EXPECT_EQ(t.rangeDirection, 0);
    EXPECT_FLOAT_EQ(t.rangeSlope, 0);
    EXPECT_FLOAT_EQ(t.verticalHeight, 4);
    EXPECT_FLOAT_EQ(t.firstPipe, 3);
    // The head code is the leading number of "01 15.0  80.00".
    EXPECT_EQ(t.headCode, 1);
    EXPECT_FLOAT_EQ(t.headArea, 9);

    // With no vertical pipe, a first pipe of 0 is raised to 0.5. With a vertical pipe the first
    // pipe may stay 0, as in the vertical-pipe test above.
    treeInput(p.s(), sdv::TreeVerticalHeight) = "0";
    treeInput(p.s(), sdv::TreeFirstPipe) = "0";
    EXPECT_FLOAT_EQ(readTreePlan(p.s()).firstPipe, 0.5f);
    // Main direction 400 turns the plan into racks, and the head area is then 0.
    treeInput(p.s(), sdv::TreeMainDirection) = "400";
    const TreePlan racks = readTreePlan(p.s());
    EXPECT_TRUE(racks.racks);
    EXPECT_FLOAT_EQ(racks.headArea, 0);
}

} // namespace
} // namespace qor::test
