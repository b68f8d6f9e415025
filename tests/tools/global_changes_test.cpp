// Global changes: the lists each tab offers, the box rules, Apply on each
// tab with its messages, the refusals, OK as one undo step and the close box.
#include <gtest/gtest.h>

#include <sstream>

#include "../checker/checker_project.h"
#include "checker/pipe_line.h"
#include "projectfiles/undo_store.h"
#include "tools/global_changes.h"

namespace qor::test {
namespace {

class GlobalChangesTest : public ::testing::Test {
protected:
    // A refusal or a report shows a message box; allowing unscripted boxes keeps each test from
    // having to script a reply for it.
    void SetUp() override { p.ui.host.allowUnscripted = true; }
    // Reads the lines and selects the given pipes (all when none named).
    void load(const std::vector<std::string>& lines, std::vector<int> chosen = {}) {
        // The lines must pass the check before any pipe data exists to select from.
        p.lines(lines);
        ASSERT_TRUE(p.check());
        // Clearing the display and host here leaves only the messages of the test's own calls.
        p.shown.clear();
        p.ui.host.clear();
        const int n = s().IntVars[iv::PipeCount];
        if (chosen.empty())
            for (int i = 1; i <= n; ++i) chosen.push_back(i);
        // The caption's counts come from BoxPipeCount and BoxHeadCount, so load fills them from
        // the pipes it selects, counting a head for each pipe with HeadRow above 0.
        int heads = 0;
        for (int i : chosen) {
            p.n().PipeInts(i, pi::GroupSelected) = 1;
            if (p.n().PipeInts(i, pi::HeadRow) > 0) ++heads;
        }
        s().IntVars[iv::BoxPipeCount] = int(chosen.size());
        s().IntVars[iv::BoxHeadCount] = heads;
    }
    Session& s() { return p.s(); }
    // Pipe's nodes as "start-end", e.g. "50-160".
    std::string nodes(int pipe) {
        return std::to_string(p.n().PipeInts(pipe, pi::StartNode)) + "-" +
               std::to_string(p.n().PipeInts(pipe, pi::EndNode));
    }
    // Each message as "text | title", so one comparison checks both.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& m : p.ui.host.messages) out.push_back(m.text + " | " + m.title);
        return out;
    }
    std::vector<std::string> linesNow() {
        // The stored pipe lines from hl::FirstPipeLine through LastProjectLine inclusive, hence
        // the + 1 for the end iterator.
        return {s().ProjectLines.begin() + hl::FirstPipeLine, s().ProjectLines.begin() + s().IntVars[iv::LastProjectLine] + 1};
    }
    CheckerProject p;
};

TEST_F(GlobalChangesTest, NodeShiftInARange) {
    load({"1 50 100 2 N 1 0", "50 150 50 3 E 1 0", "150 250 50 3 E 1 0", "50 120 50 3 N 1 0", "120 180 50 3 N 1 0"},
         {2, 3, 4, 5});
    EXPECT_EQ(globalChangesCaption(s()), "Global changes on 4 pipes and 0 heads");
    // The defaults are the lowest and highest nodes of the selected pipes (50 and 250) and an
    // increment of 0.
    EXPECT_EQ(nodeRangeDefaults(s()), (std::array<std::string, 3>{"50", "250", "0"}));
    // The first pipe is not selected and has no node in the range; 160 and
    // 130 are free. Each shifted node number counts.
    const NodeShift r = applyNodeNumbers(s(), {"100", "200", "10"});
    // Nodes 120, 150 and 180 lie in 100..200: 150 is pipe 2's end and pipe 3's start, 120 is pipe
    // 4's end and pipe 5's start, 180 is pipe 5's end, so five node fields change.
    EXPECT_EQ(r.changes, 5);
    EXPECT_EQ(nodes(2), "50-160");
    EXPECT_EQ(nodes(3), "160-250");
    EXPECT_EQ(nodes(4), "50-130");
    EXPECT_EQ(nodes(5), "130-190");
    EXPECT_EQ(messages(), (std::vector<std::string>{" 5 changes made | Node numbers from 100 to 200 increased by 10"}));
    // After a shift the range boxes move by the increment (100 to 110, 200 to 210) and the
    // increment box goes back to 0.
    EXPECT_EQ(r.boxes, (std::array<std::string, 3>{"110", "210", "0"}));
    // GlobalRevised marks the pipes this shift touched; pipe 1 was not selected.
    EXPECT_EQ(p.n().PipeInts(3, pi::GlobalRevised), 1);
    EXPECT_EQ(p.n().PipeInts(1, pi::GlobalRevised), 0);

    p.ui.host.clear();
    applyNodeNumbers(s(), {"100", "300", "-20"});
    // A negative increment is reported as "decreased by" with the sign dropped.
    EXPECT_EQ(p.ui.host.messages.back().title, "Node numbers from 100 to 300 decreased by 20");
    // Increment 0, or a range meeting no node: nothing and no message; the
    // fields still follow the shift.
    p.ui.host.clear();
    EXPECT_EQ(applyNodeNumbers(s(), {"100", "200", "0"}).changes, 0);
    const NodeShift none = applyNodeNumbers(s(), {"5000", "6000", "10"});
    EXPECT_EQ(none.changes, 0);
    // Even with nothing changed, the range boxes still move by the increment: 5000 becomes 5010.
    EXPECT_EQ(none.boxes[0], "5010");
    EXPECT_TRUE(p.ui.host.messages.empty());
}

TEST_F(GlobalChangesTest, NodeShiftsThatWouldBreakTheNetworkAreRefused) {
    struct Case {
        std::array<std::string, 3> boxes;
        const char* says;
    } cases[] = {
        {{"50", "200", "-90"}, "Node 50 would become-40"},        // below 1
        {{"9000", "9999", "900"}, "Node 9500 would become 10400"}, // above 9999
        {{"140", "160", "-50"}, "the number of a node of a pipe that is not selected"},
        // Pipe 100-150 is not selected and would hang from a node that no
        // longer exists.
        {{"140", "160", "10"}, "while pipe 100 to 150, which is not selected, keeps node 150: the network would be cut"},
        // Onto a node the range leaves as it is, named by a pipe outside the
        // selection.
        {{"9500", "9500", "-9400"}, "Node 9500 would become 100, the number of a node of a pipe that is not selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Pipes 50-100, 100-150 and 150-9500 with only pipes 1 and 3 selected, so pipe 2 is
        // unselected and holds both nodes 100 and 150. Reloading for every case starts each from
        // the same network.
        load({"50 100 50 3 E 1 0", "100 150 50 3 E 1 0", "150 9500 50 3 E 1 0"}, {1, 3});
        const auto before = linesNow();
        const NodeShift r = applyNodeNumbers(s(), c.boxes);
        // A refusal leaves every node as it was, shows one message titled "No changes made", keeps
        // the boxes as typed instead of shifting them, and marks no pipe revised.
        EXPECT_EQ(r.changes, 0);
        EXPECT_EQ(nodes(1), "50-100");
        EXPECT_EQ(nodes(3), "150-9500");
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_NE(p.ui.host.messages[0].text.find(c.says), std::string::npos) << p.ui.host.messages[0].text;
        EXPECT_EQ(p.ui.host.messages[0].title, "No changes made");
        EXPECT_EQ(r.boxes, c.boxes);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(p.n().PipeInts(i, pi::GlobalRevised), 0);
    }
}

// Node numbers run from 1 to 9999: a shift onto either end is made, one past
// either end is refused (node 0 would be read as another node, 10000 lies
// beyond every node table).
TEST_F(GlobalChangesTest, AShiftReachesTheEndsOfTheNodeNumbersAndNoFurther) {
    struct Case {
        std::array<std::string, 3> boxes;
        const char* first;  // pipe 1 afterwards
        const char* third;  // pipe 3 afterwards
        const char* refused; // the refusal's words, or nullptr when made
    } cases[] = {
        {{"50", "50", "-49"}, "1-100", "150-9500", nullptr},
        {{"50", "50", "-50"}, "50-100", "150-9500", "Node 50 would become 0: node numbers run from 1 to 9999."},
        {{"9500", "9500", "499"}, "50-100", "150-9999", nullptr},
        {{"9500", "9500", "500"}, "50-100", "150-9500",
         "Node 9500 would become 10000: node numbers run from 1 to 9999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes[0] + " " + c.boxes[2]);
        // Node 50 appears only as pipe 1's start and node 9500 only as pipe 3's end, so a shift
        // that is made changes exactly one node field.
        load({"50 100 50 3 E 1 0", "100 150 50 3 E 1 0", "150 9500 50 3 E 1 0"}, {1, 3});
        const NodeShift r = applyNodeNumbers(s(), c.boxes);
        // 50 - 49 = 1 and 9500 + 499 = 9999 are made; 50 - 50 = 0 and 9500 + 500 = 10000 are
        // refused.
        EXPECT_EQ(nodes(1), c.first);
        EXPECT_EQ(nodes(3), c.third);
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        if (c.refused) {
            EXPECT_EQ(r.changes, 0);
            EXPECT_NE(p.ui.host.messages[0].text.find(c.refused), std::string::npos) << p.ui.host.messages[0].text;
            EXPECT_EQ(p.ui.host.messages[0].title, "No changes made");
        } else {
            EXPECT_EQ(r.changes, 1);
            EXPECT_EQ(p.ui.host.messages[0].text, " 1 changes made");
        }
    }
}

TEST_F(GlobalChangesTest, BoxRules) {
    struct Case {
        int box;
        const char* typed;
        std::array<std::string, 3> nodes;
        const char* shown;
        bool clamped;
    } cases[] = {
        {0, "-5", {}, "0", true},          {0, "9801", {}, "9800", true},
        {1, "9950", {"100", "", ""}, "9900", true}, {1, "50", {"100", "", ""}, "100", true},
        {2, "200", {"100", "9900", ""}, "90", true}, {2, "-60", {"50", "200", ""}, "-40", true},
        {3, "12.5", {}, "12.500", false},   {3, "1200", {}, "999.900", true},
        {4, "-95", {}, "-89.0", true},      {5, "50", {}, "45.0", true},
        {6, "9", {}, "9.000", false},       {6, "101", {}, "100.000", true},
    };
    for (const Case& c : cases) {
        // Leaving a box clamps its typed value into the box's range and formats it with that box's
        // decimals. clamped is true only when the value was moved, so "12.5" shown as "12.500" is
        // not clamped, while "1200" shown as "999.900" is.
        const GlobalBoxText t = leaveGlobalBox(c.box, c.typed, c.nodes);
        EXPECT_EQ(t.text, c.shown) << c.box << " " << c.typed;
        EXPECT_EQ(t.clamped, c.clamped) << c.box << " " << c.typed;
    }
    // A comma typed in box 3 is taken as a decimal point.
    EXPECT_EQ(filterGlobalKey(3, ','), '.');
    for (int box = 0; box < gbox::Count; ++box) {
        // A minus sign passes only in boxes 2 and 4; '/' and letters are refused in every box.
        EXPECT_EQ(filterGlobalKey(box, '-') != 0, box == 2 || box == 4) << box;
        EXPECT_EQ(filterGlobalKey(box, '/'), 0);
        EXPECT_EQ(filterGlobalKey(box, 'a'), 0);
    }
}

TEST_F(GlobalChangesTest, ListsOfLengthsSlopesAndHeads) {
    load({"100 110 50 3.0004 E@50 1 0", "110 120 50 3 E@-5 1 0", "120 130 50 4 E@30 1 0 1 9",
          "130 140 50 4 E@12.45 1 0 2 9.0004", "140 150 50 4 E@12.5 1 0 2 12"});
    const LengthsTab l = fillLengthsTab(s());
    // Lengths 3.0004 and 3 both show as "3.000m", so they are listed once.
    EXPECT_EQ(l.lengths, (std::vector<std::string>{"3.000m", "4.000m"}));
    // Slopes are listed in ascending order; 12.45 and 12.5 share one entry, "12.5deg".
    EXPECT_EQ(l.slopes, (std::vector<std::string>{"-5.0deg", "12.5deg", "30.0deg", "50.0deg"}));
    EXPECT_EQ(l.matching, (std::vector<std::string>{"12.5deg", "30.0deg"}));
    EXPECT_EQ(l.newLength, "0.000");
    // Each new-value box starts at the first entry of its list, except the new length, which
    // starts at "0.000".
    EXPECT_EQ(l.newSlope, "-5.0");
    EXPECT_EQ(l.newMatching, "12.5");

    const HeadsTab h = fillHeadsTab(s());
    EXPECT_EQ(s().HeadCodeTable[0], NoHeadCodeEntry);
    // Only codes that are in use are offered as old codes (01 and 02, after the no-head entry),
    // while every code in the table is offered as a new code.
    ASSERT_EQ(h.oldCodes.size(), 3u);
    EXPECT_EQ(h.oldCodes[0], NoHeadCodeEntry);
    EXPECT_EQ(h.oldCodes[1].substr(0, 2), "01");
    EXPECT_EQ(h.newCodes.size(), 4u); // every code of the table
    // Areas 9 and 9.0004 both show as "9.000 sq.m", so they are listed once.
    EXPECT_EQ(h.areas, (std::vector<std::string>{"9.000 sq.m", "12.000 sq.m"}));
    EXPECT_EQ(h.newArea, "9.000");

    // Without heads: only "No head or nozzle" and no areas.
    load({"100 110 50 3 E 1 0"});
    const HeadsTab none = fillHeadsTab(s());
    EXPECT_EQ(none.oldCodes, std::vector<std::string>{NoHeadCodeEntry});
    EXPECT_TRUE(none.areas.empty());
    EXPECT_EQ(none.newArea, "");
}

TEST_F(GlobalChangesTest, SizesAndTypes) {
    load({"100 110 50 3 E 1 0", "110 120 50 3 E 1 0", "120 130 25 3 E 2 0", "130 140 0 3 E 1 0"});
    const SizesTab t = fillSizesTab(s());
    // The list is checked as produced: two "0 mm" entries and one "50 mm", even though the pipes
    // have sizes 50, 50, 25 and 0.
    EXPECT_EQ(t.oldSizes, (std::vector<std::string>{"0 mm", "0 mm", "50 mm"}));
    EXPECT_EQ(t.oldTypes, (std::vector<std::string>{"Medium steel", "CPVC"}));
    EXPECT_EQ(t.newTypes, (std::vector<std::string>{"Medium steel", "CPVC"}));
    EXPECT_EQ(newSizesOfType(s(), 2), (std::vector<std::string>{"25 mm", "35 mm"}));
    // entryForSize gives the size's position in the list, and 0 when the size is missing, the same
    // as the first entry.
    EXPECT_EQ(entryForSize(newSizesOfType(s(), 2), "35 mm"), 1);
    EXPECT_EQ(entryForSize(newSizesOfType(s(), 2), "65 mm"), 0);

    // Pipes 1 and 2 (50 mm, type 1) become 35 mm of type 2; pipe 1's SizeIndex becomes 2.
    EXPECT_EQ(applySizesTypes(s(), "50 mm", "35 mm", "Medium steel", "CPVC"), 2);
    EXPECT_EQ(messages(), (std::vector<std::string>{" 2 pipes revised |  50 mm pipes of type 1 changed to 35 mm of type 2"}));
    EXPECT_EQ(p.n().PipeInts(1, pi::PipeType), 2);
    EXPECT_EQ(p.n().PipeInts(1, pi::SizeIndex), 2);
    // A size the type lacks becomes its first size.
    p.ui.host.clear();
    // Only pipe 4 has 0 mm. Type 2 has no 65 mm size, so it takes 25 mm, and the message names 25
    // mm rather than the 65 mm asked for.
    EXPECT_EQ(applySizesTypes(s(), "0 mm", "65 mm", "Medium steel", "CPVC"), 1);
    EXPECT_EQ(p.n().PipeInts(4, pi::NominalSize), 25);
    EXPECT_EQ(p.ui.host.messages[0].title, " 0 mm pipes of type 1 changed to 25 mm of type 2");
}

TEST_F(GlobalChangesTest, MatchingSlopesKeepTheShapeOfGriddedRanges) {
    load({"100 110 50 3 E@6 1 0", "110 120 50 3 E@-6 1 0", "120 130 50 3 E@84 1 0", "130 140 50 3 E@-84 1 0",
          "140 150 50 3 E@30 1 0", "150 160 50 3 U 1 0"});
    // Matching slope 6 also catches the slopes 90 - 6 = 84: 6 and -6 become 7 and -7, while 84 and
    // -84 become 90 - 7 = 83 and -83. The 30-degree pipe and the "U" pipe are left alone, so four
    // pipes change.
    EXPECT_EQ(applyLengthsSlopes(s(), "", "", "", "", "6.0deg", "7.0"), 4);
    std::vector<double> slopes;
    for (int i = 1; i <= 6; ++i) slopes.push_back(p.n().PipeFloats(i, pf::Slope));
    EXPECT_EQ(slopes, (std::vector<double>{7, -7, 83, -83, 30, 0}));
    EXPECT_EQ(messages(), (std::vector<std::string>{" 4 pipes revised | Pipe slopes matching 6.0deg to be changed to 7.0 deg"}));

    load({"100 110 50 3 E@30 1 0", "110 120 50 3 E@-30 1 0", "120 130 50 3 E@60 1 0", "130 140 50 3 E@-60 1 0"});
    // Matching slope 30 with new slope 0 takes ±30 to flat, and takes ±60 (that is, 90 - 30) to
    // 90, which is stored as an Up or Down direction.
    EXPECT_EQ(applyLengthsSlopes(s(), "", "", "", "", "30.0deg", "0.0"), 4);
    EXPECT_EQ(p.n().PipeFloats(1, pf::Slope), 0);
    EXPECT_EQ(p.n().PipeFloats(2, pf::Slope), 0);
    EXPECT_EQ(p.n().PipeFloats(3, pf::Direction), dir::Up);
    EXPECT_EQ(p.n().PipeFloats(4, pf::Direction), dir::Down);

    // A length row and a slope row in one press: two messages, the second
    // counting both; a new length of 0.1 m or less is not applied.
    load({"100 110 50 3 E@5 1 0", "110 120 50 4 E 1 0"});
    // Nothing changes in this press, so it returns 0; a new length of 0.05 m is at or below 0.1 m.
    EXPECT_EQ(applyLengthsSlopes(s(), "3.000m", "0.05", "5.0deg", "5.0", "", ""), 0);
    // Only pipe 1 has length 3 and slope 5, yet the slope message counts 2: each message carries
    // the running total of the press.
    EXPECT_EQ(applyLengthsSlopes(s(), "3.000m", "3.5", "5.0deg", "-2.5", "", ""), 2);
    EXPECT_EQ(messages(), (std::vector<std::string>{" 1 pipes revised | Pipe lengths of 3.000m changed to 3.5 m",
                                                    " 2 pipes revised | Pipe slopes of 5.0deg changed to -2.5 deg"}));
}

TEST_F(GlobalChangesTest, HeadCodesAndAreas) {
    load({"100 110 50 3 E 1 0", "110 120 50 3 E 1 0 3 9", "120 130 50 3 E 1 0"});
    const int heads = s().IntVars[iv::HeadCount];
    // "No head or nozzle" to code 2: the two pipes without a head get one.
    EXPECT_EQ(applyHeadsAreas(s(), NoHeadCodeEntry, "02 20.0", "9.000 sq.m", "12.000"), 2 + 1);
    EXPECT_EQ(s().IntVars[iv::HeadCount], heads + 2);
    const int h1 = p.n().PipeInts(1, pi::HeadRow);
    ASSERT_GT(h1, 0);
    EXPECT_EQ(p.n().HeadFloats(h1, hf::HeadCodeRow), 2);
    EXPECT_EQ(p.n().HeadFloats(h1, hf::HeadArea), 12);
    // Code 3 to none: the head goes.
    p.ui.host.clear();
    // Changing code 3 to "No head or nozzle" removes pipe 2's head, so its HeadRow becomes 0.
    EXPECT_EQ(applyHeadsAreas(s(), "03 10.0", NoHeadCodeEntry, "", ""), 1);
    EXPECT_EQ(p.n().PipeInts(2, pi::HeadRow), 0);
    // Every selected pipe with a head already: nothing to add.
    load({"100 110 50 3 E 1 0 1 9"});
    // Adding heads only works on selected pipes that have none. With every selected pipe already
    // holding a head, nothing is added and the refusal message appears.
    EXPECT_EQ(applyHeadsAreas(s(), NoHeadCodeEntry, "02 20.0", "", ""), 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "You can't use this option to add a head to several pipes | No changes made"}));
}

TEST_F(GlobalChangesTest, AddedHeadsStopAtTheLimit) {
    load({"100 110 50 3 E 1 0", "110 120 50 3 E 1 0", "120 130 50 3 E 1 0"});
    // With room for 2 heads and 1 already used, only one of the three headless pipes can get a
    // head.
    p.n().MaxHeads = 2;
    s().IntVars[iv::HeadCount] = 1;
    EXPECT_EQ(applyHeadsAreas(s(), NoHeadCodeEntry, "01 15.0", "", "9"), 1);
    EXPECT_EQ(s().IntVars[iv::HeadCount], 2);
    EXPECT_EQ(p.n().PipeInts(3, pi::HeadRow), 0);
    // The "Too many heads" warning comes first, followed by a second message.
    ASSERT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Too many heads");
}

TEST_F(GlobalChangesTest, OkCommitsEveryApplyAsOneUndoStep) {
    load({"100 150 50 3 E@6 1 0", "150 250 50 3 E 1 0"});
    const int undoBefore = s().undo.HistoryCurrent;
    applyNodeNumbers(s(), {"100", "200", "10"});
    applyLengthsSlopes(s(), "", "", "", "", "6.0deg", "7.0");
    bool closed = false;
    // OK runs the close callback after committing.
    commitGlobalChanges(s(), [&] { closed = true; });
    EXPECT_TRUE(closed);
    // Both applies reach the stored lines only through this one commit: the shifted nodes (100 to
    // 110, 150 to 160) and the slope 6 changed to 7.
    EXPECT_EQ(linesNow()[0].substr(0, 9), " 110  160");
    EXPECT_NE(linesNow()[0].find("@7"), std::string::npos) << linesNow()[0];
    EXPECT_EQ(nodes(2), "160-250");
    EXPECT_NE(s().undo.HistoryCurrent, undoBefore);
    const auto offered = undoEntriesOffered(s().undo);
    ASSERT_FALSE(offered.empty());
    // The commit makes a single undo entry for everything applied, labelled as global changes.
    EXPECT_EQ(undoEntryLabel(s().undo, offered[0]).substr(0, 38), "Amendments made in global changes part");
    EXPECT_EQ(s().IntVars[iv::DataChanged], 1);
    // The commit clears the selection and the revised marks on every pipe.
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(p.n().PipeInts(i, pi::GroupSelected), 0);
        EXPECT_EQ(p.n().PipeInts(i, pi::GlobalRevised), 0);
    }
}

// Every pipe given another size is written again; a way left as it was
// keeps the designer's words, where the composer would write "NE" or
// "E@6.00", and a new slope is written so that it reads back.
TEST_F(GlobalChangesTest, AWayLeftAsItWasKeepsTheDesignersWords) {
    const std::vector<std::string> ways = {"*45", "ne", "E@6", "*90@-6"};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < ways.size(); ++i)
        lines.push_back(std::to_string(100 + 10 * i) + " " + std::to_string(110 + 10 * i) + " 50 3 " + ways[i] + " 1 0");
    load(lines);
    // All four pipes change size, so all four lines are rewritten; only pipe 4 has slope -6, so
    // only it gets a new slope.
    ASSERT_EQ(applySizesTypes(s(), "50 mm", "65 mm", "Medium steel", "Medium steel"), int(ways.size()));
    ASSERT_EQ(applyLengthsSlopes(s(), "", "", "-6.0deg", "-7.5", "", ""), 1);
    commitGlobalChanges(s());
    const std::vector<std::string> now = linesNow();
    // The first three directions keep the designer's own text. The fourth is written again with
    // its new slope, -7.5, so that it reads back as that slope.
    const std::vector<std::string> kept = {"*45", "ne", "E@6", "E@-7.50"};
    for (std::size_t i = 0; i < ways.size(); ++i) {
        EXPECT_EQ(p.n().PipeInts(int(i) + 1, pi::NominalSize), 65) << i;
        EXPECT_EQ(directionFieldOf(now[i]), kept[i]) << now[i];
    }
}

TEST_F(GlobalChangesTest, OkWithNothingAppliedAndTheCloseBox) {
    load({"100 150 50 3 E 1 0", "150 250 50 3 E 1 0"});
    const auto lines = linesNow();
    const int undoBefore = s().undo.HistoryCurrent;
    commitGlobalChanges(s());
    // OK with nothing applied makes no undo entry and leaves the lines as they were, though it
    // still clears the selection.
    EXPECT_EQ(s().undo.HistoryCurrent, undoBefore);
    EXPECT_EQ(linesNow(), lines);
    EXPECT_EQ(p.n().PipeInts(1, pi::GroupSelected), 0);

    load({"100 150 50 3 E 1 0", "150 250 50 3 E 1 0"});
    applyNodeNumbers(s(), {"100", "200", "10"});
    applyLengthsSlopes(s(), "3.000m", "5", "", "", "", "");
    // Cancel drops both applies: the nodes, the length and the lines return to what was loaded,
    // and no undo entry is made.
    cancelGlobalChanges(s());
    EXPECT_EQ(linesNow(), lines);
    EXPECT_EQ(nodes(1), "100-150");
    EXPECT_EQ(p.n().PipeFloats(2, pf::HorizontalLength), 3);
    EXPECT_EQ(s().undo.HistoryCurrent, undoBefore);
    EXPECT_EQ(p.n().PipeInts(1, pi::GroupSelected), 0);
}

} // namespace
} // namespace qor::test
