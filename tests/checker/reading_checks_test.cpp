#include <gtest/gtest.h>

#include <cmath>

#include "checker/pipe_line.h"
#include "checker_project.h"
#include "support/user_locale.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ReadingChecks, StartNodeOfTheSourceIsChangedToTheFirstEndNode) {
    CheckerProject pr;
    pr.lines({"100 110 25 2 E", "100 120 25 2 N"});
    pr.readOnly();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 1] Start node is the same as the first pipe");
    EXPECT_EQ(pr.shown[0].location, "Pipe 2 start node 100");
    EXPECT_EQ(pr.shown[0].correction,
              "It has been changed to 110 (the end node of the first pipe) to allow you to continue - this pipe "
              "will be shown in red on the drawing and ??? in your data.");
    EXPECT_EQ(pr.shown[0].number, "1 in [Untitled]");
    EXPECT_EQ(pr.n().PipeInts(2, pi::StartNode), 110);
    EXPECT_EQ(pr.n().PipeInts(2, pi::PipeMark), 1);
    EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], "Start node 100 for pipe 2 is wrong\r\n"));
}

struct NodeCase {
    const char* line2;
    int startAfter, endAfter;
    const char* problemStart;
    int mark;
};

// The first pipe is 10 -> 20; each case is the second line.
TEST(ReadingChecks, NodeCorrections) {
    const NodeCase cases[] = {
        {"0 30 25 1 N", 20, 30, "[Error 2] Start node is incorrect", 12},       // then not a previous end
        {"12000 30 25 1 N", 20, 30, "[Error 2] Start node is incorrect", 12},
        {"20 9950 25 1 N", 20, 9901, "[Error 3] End node is incorrect", 3},
        {"20 1 25 1 N", 20, 2, "[Error 3] End node is incorrect", 3},
        {"20 20 25 1 N", 20, 9911, "[Error 4] The start and end node numbers", 4},
        {"55 30 25 1 N", 20, 30, "[Error 5] The start node of 55 has not been", 12},
        {"20 10 25 1 N", 20, 11, "[Error 3] The end node is the same as the original start node", 3},
    };
    for (const auto& c : cases) {
        CheckerProject pr;
        pr.lines({"10 20 25 1 E", c.line2});
        pr.readOnly();
        ASSERT_FALSE(pr.shown.empty()) << c.line2;
        EXPECT_EQ(pr.shown[0].problem.rfind(c.problemStart, 0), 0u) << c.line2 << ": " << pr.shown[0].problem;
        EXPECT_EQ(pr.n().PipeInts(2, pi::StartNode), c.startAfter) << c.line2;
        EXPECT_EQ(pr.n().PipeInts(2, pi::EndNode), c.endAfter) << c.line2;
        EXPECT_EQ(pr.n().PipeInts(2, pi::PipeMark), c.mark) << c.line2;
    }
}

TEST(ReadingChecks, StartNodeZeroOnTheFirstPipeBecomesOne) {
    CheckerProject pr;
    pr.lines({"0 20 25 1 E"});
    pr.check();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 2] Start node is incorrect");
    EXPECT_EQ(pr.n().PipeInts(1, pi::StartNode), 1);
    EXPECT_EQ(pr.s().IntVars[iv::SourceNode], 1);
}

TEST(ReadingChecks, ReplacementNodesCountUpButStayInsideTheNodeTable) {
    CheckerProject pr;
    std::vector<std::string> lines = {"10 20 25 1 E"};
    // Each pipe starts and ends at the previous replacement node's start.
    for (int i = 0; i < 95; ++i) lines.push_back("20 20 25 1 E");
    pr.lines(lines);
    pr.check(CheckMode::Quiet);
    EXPECT_EQ(pr.n().PipeInts(2, pi::EndNode), 9911);
    EXPECT_EQ(pr.n().PipeInts(3, pi::EndNode), 9912);
    int highest = 0;
    for (int p = 2; p <= pr.s().IntVars[iv::PipeCount]; ++p)
        highest = std::max(highest, pr.n().PipeInts(p, pi::EndNode));
    EXPECT_EQ(highest, NodeNumberTop);
    EXPECT_EQ(pr.ui.host.messages.size(), 0u) << "no error trapped";
}

TEST(ReadingChecks, RepeatedPipeIsDroppedAndKeepsItsText) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E", "20 30 25 1 N", "20 30 25 5 N", "30 40 25 1 N"});
    pr.check(CheckMode::Full);
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 16] Pipe 20 30 at line 21 is a repeat of pipe 20 30 given previously");
    EXPECT_EQ(pr.shown[0].correction, "You will need to investigate this problem.");
    EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 3);
    EXPECT_EQ(pr.n().PipeInts(3, pi::StartNode), 30);
    EXPECT_EQ(pr.n().PipeInts(3, pi::ProjectLineNo), 22);
    EXPECT_EQ(pr.line(21), "20 30 25 5 N");
    EXPECT_EQ(pr.n().NodeUse(30, nu::Ends), 1);
}

TEST(ReadingChecks, LengthLimits) {
    CheckerProject pr;
    pr.lines({"10 20 25 0 E", "20 30 25 1200 N"});
    pr.readOnly(CheckMode::Full);
    EXPECT_DOUBLE_EQ(pr.n().PipeFloats(1, pf::HorizontalLength), 0.01);
    EXPECT_DOUBLE_EQ(pr.n().PipeFloats(2, pf::HorizontalLength), 999.9);
    EXPECT_EQ(pr.n().PipeInts(2, pi::PipeMark), 15);
    EXPECT_TRUE(pr.shown.empty()) << "the length cut is silent";
    EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], "Pipe 20 30 length reduced to 999.9m\r\n"));
    EXPECT_EQ(pr.line(20), "  ???20 30 25 1200 N");
    EXPECT_EQ(pr.line(19).rfind("  10   20  25   0.010 E", 0), 0u);
}

TEST(ReadingChecks, SizeIsMovedToTheNearestOfferedSize) {
    struct Case {
        const char* line;
        int size, index;
    } cases[] = {{"10 20 26 1 E 1", 25, 2}, {"10 20 30 1 E 2", 35, 2}, {"10 20 28 1 E 1", 25, 2},
                 {"10 20 29 1 E 1", 32, 3}};
    for (const auto& c : cases) {
        CheckerProject pr;
        pr.lines({c.line});
        pr.check();
        EXPECT_EQ(pr.n().PipeInts(1, pi::NominalSize), c.size) << c.line;
        EXPECT_EQ(pr.n().PipeInts(1, pi::SizeIndex), c.index) << c.line;
        EXPECT_EQ(pr.n().PipeInts(1, pi::PipeMark), 7) << c.line;
    }
    CheckerProject pr;
    pr.lines({"10 20 30 1 E 2"});
    pr.check();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 8] Pipe size of 30mm is not applicable to pipe type 2");
    EXPECT_EQ(pr.shown[0].reason,
              "This size is incorrect or cannot be found in the list for \r\nCPVC\r\n which only contains :-\r\n"
              " 25  35 mm");
}

// A type the pipe data file gives no size at all has nothing nearer to
// take: the pipe is named, never calculated as if its size were there.
TEST(ReadingChecks, ASizeOfATypeWithoutSizesIsNamed) {
    CheckerProject pr;
    pr.s().pipeData.BoreTable[2][1] = 0;
    pr.s().pipeData.BoreTable[2][2] = 0;
    pr.lines({"10 20 25 1 E 1", "20 30 25 1 N 2", "30 40 1 1 N 2"});
    pr.check();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 8] Pipe size of 25mm is not applicable to pipe type 2");
    EXPECT_EQ(pr.shown[0].reason, "No size of \r\nCPVC\r\n has a bore in STD_PIPE.PDT at line 20");
    EXPECT_EQ(pr.n().PipeInts(2, pi::NominalSize), 25);
    EXPECT_EQ(pr.n().PipeInts(2, pi::SizeIndex), 0);
    EXPECT_EQ(pr.n().PipeInts(2, pi::PipeMark), 7);
}

TEST(ReadingChecks, SizesWithoutAWarning) {
    CheckerProject pr;
    pr.lines({"10 20 0 1 E", "20 30 1 1 N", "30 40 50 1 N"});
    pr.check();
    EXPECT_TRUE(pr.shown.empty());
    EXPECT_EQ(pr.n().PipeInts(1, pi::Unsized), 1);
    EXPECT_EQ(pr.n().PipeInts(2, pi::SizeIndex), 0);
    EXPECT_EQ(pr.n().PipeInts(2, pi::Unsized), 0);
    EXPECT_EQ(pr.n().PipeInts(3, pi::SizeIndex), 5);
    EXPECT_EQ(pr.s().IntVars[iv::UnsizedPipeCount], 1);
}

TEST(ReadingChecks, PipeTypeAndValve) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 0", "20 30 25 1 N 2 -4", "30 40 25 1 N", "40 50 25 1 N 7 3"});
    pr.check();
    EXPECT_EQ(pr.n().PipeInts(1, pi::PipeType), 1);
    EXPECT_EQ(pr.n().PipeInts(2, pi::PipeType), 2);
    EXPECT_EQ(pr.n().PipeInts(2, pi::ValveType), 0);
    EXPECT_EQ(pr.n().PipeInts(3, pi::PipeType), 2) << "no type field: the previous pipe's type";
    EXPECT_EQ(pr.n().PipeInts(4, pi::PipeType), 1);
    EXPECT_EQ(pr.n().PipeInts(4, pi::ValveType), 3);
    // The valve below 0 is named, and read as none.
    ASSERT_EQ(pr.shown.size(), 2u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 17] The valve type at line 20 is given as \"-4\", which no pipe can have");
    EXPECT_EQ(pr.shown[1].problem, "[Error 7] Pipe type specified as 7");
    EXPECT_EQ(pr.shown[1].reason, "But only 2 have been specified in STD_PIPE.PDT");
}

// A valve the pipe data file does not hold has no figures of its own: it is
// named with its line and the file, and the pipe is read without it.
TEST(ReadingChecks, AValveTypeThePipeDataFileDoesNotHoldIsNamedAndDropped) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 1 4", "20 30 25 1 N 1 5", "30 40 25 1 N 1 0"});
    pr.check(CheckMode::Full);
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].location, "Pipe 2 = start node  20 end node  30");
    EXPECT_EQ(pr.shown[0].problem, "[Error 18] Valve type specified as 5 at line 20");
    EXPECT_EQ(pr.shown[0].reason, "But only 4 have been specified in STD_PIPE.PDT");
    EXPECT_EQ(pr.shown[0].correction, "It has been changed to 0 (no valve) for now" + CheckRun::redSuffix());
    EXPECT_EQ(pr.n().PipeInts(1, pi::ValveType), 4);
    EXPECT_EQ(pr.n().PipeInts(2, pi::ValveType), 0);
    EXPECT_GT(pr.n().PipeInts(2, pi::PipeMark), 0);
    EXPECT_EQ(pr.line(20).rfind("  ???", 0), 0u) << "kept as written for the designer to put right";
    EXPECT_EQ(pr.line(21).find("???"), std::string::npos);
}

TEST(ReadingChecks, UnknownDirection) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 d@5"});
    pr.check();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 6] Direction code of D@5 has not been recognised");
    EXPECT_EQ(pr.n().PipeFloats(1, pf::Direction), 0);
    EXPECT_EQ(pr.n().PipeFloats(1, pf::Slope), 0);
    EXPECT_EQ(pr.n().PipeInts(1, pi::PipeMark), 5);
}

TEST(ReadingChecks, CancelEndsTheReadingAndSkipsTheLaterPhases) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E", "0 30 25 1 N", "30 40 25 1 N"});
    pr.s().sd[sdv::CheckSummaryText] = "previous summary";
    pr.replies = {3};
    pr.check(CheckMode::Full);
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.s().IntVars[iv::CalcState], 1);
    EXPECT_EQ(pr.s().sd[sdv::CheckSummaryText], "previous summary");
    EXPECT_EQ(pr.n().PipeInts(3, pi::StartNode), 0) << "the line after the cancel is not read";
    EXPECT_EQ(pr.line(20), "0 30 25 1 N") << "the cancelled line is not marked";
    EXPECT_EQ(pr.app.projectDataWindows, 1);
    EXPECT_EQ(pr.app.draws, 1);
    EXPECT_EQ(pr.app.summaries, 0);
}

TEST(ReadingChecks, SlopeTurnsLengthIntoRiseAndRun) {
    CheckerProject pr;
    pr.lines({"10 20 25 2 E@60", "20 30 25 3 E@-30"});
    pr.check();
    EXPECT_NEAR(pr.n().PipeFloats(1, pf::StaticHead), 2, 1e-9);
    EXPECT_NEAR(pr.n().PipeFloats(1, pf::EndNodeX), 2 * std::tan(30 * 3.1415926 / 180), 1e-6);
    EXPECT_NEAR(pr.n().PipeFloats(2, pf::StaticHead), 3 * std::tan(-30 * 3.1415926 / 180), 1e-6);
    EXPECT_DOUBLE_EQ(pr.n().PipeFloats(2, pf::Slope), -30);
    EXPECT_DOUBLE_EQ(pr.n().PipeFloats(2, pf::PipeFlow), -30) << "after a check the flow column holds the slope";
}

TEST(ReadingChecks, SlopeRulesAtAChangeOfSlope) {
    const double t30 = std::tan(30 * 3.1415926 / 180);
    struct Case {
        const char* tags;
        std::vector<std::string> lines;
        double x1, z1, x2, z2;
    } cases[] = {
        // B: same direction, slopes adding to 90: the run grows by the rise before.
        {"", {"10 20 25 2 E@60", "20 30 25 3 E@30"}, 2 * t30, 2, 2 * t30 + 3 + 2 * t30, 2 + (3 + 2 * t30) * t30},
        {"-LC", {"10 20 25 2 E@60", "20 30 25 3 E@30"}, 2 * t30, 2, 2 * t30 + 3, 2 + 3 * t30},
        // A: the reverse direction after a steep pipe.
        {"", {"10 20 25 2 E@60", "20 30 25 3 W@30"}, 2 * t30, 2, 2 * t30 - (3 + 2 * t30), 2 + (3 + 2 * t30) * t30},
        // C: "+WR" moves the falling pipe's end to meet the steep one.
        {"+WR", {"10 20 25 3 E@-30", "20 30 25 2 E@60"}, 3 - 2 * t30, -(3 - 2 * t30) * t30, 3, 2 - (3 - 2 * t30) * t30},
        {"", {"10 20 25 3 E@-30", "20 30 25 2 E@60"}, 3, -3 * t30, 3 + 2 * t30, 2 - 3 * t30},
        {"+WR -LC", {"10 20 25 3 E@-30", "20 30 25 2 E@60"}, 3, -3 * t30, 3 + 2 * t30, 2 - 3 * t30},
        // And the rising pipe's end to meet a steep drop turning back from it.
        {"+WR", {"10 20 25 3 E@30", "20 30 25 2 W@-60"}, 3 - 2 * t30, (3 - 2 * t30) * t30, 3 - 4 * t30,
         (3 - 2 * t30) * t30 - 2},
    };
    for (const auto& c : cases) {
        CheckerProject pr;
        qor::test::storeAsRead(pr.s(), hl::InstallationNumbers, c.tags);
        pr.lines(c.lines);
        pr.readOnly();
        const NetworkTables& n = pr.n();
        // Undo the shift of phase "xyz" to compare with the source at the origin.
        const double ox = n.PipeFloats(0, pf::EndNodeX), oz = n.PipeFloats(0, pf::EndNodeZ);
        const std::string what = std::string(c.tags) + " " + c.lines[1];
        EXPECT_NEAR(n.PipeFloats(1, pf::EndNodeX) - ox, c.x1, 1e-6) << what;
        EXPECT_NEAR(n.PipeFloats(1, pf::EndNodeZ) - oz, c.z1, 1e-6) << what;
        EXPECT_NEAR(n.PipeFloats(2, pf::EndNodeX) - ox, c.x2, 1e-6) << what;
        EXPECT_NEAR(n.PipeFloats(2, pf::EndNodeZ) - oz, c.z2, 1e-6) << what;
    }
}

TEST(ReadingChecks, KeywordFieldsAndOutputDevice) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 1 0 OP 60 PD 0.5 AL 2.5 AE 2 3 AT 1 VJ 4", "20 30 25 1 N 1 0 HY 500 AB 5 0.05 -3",
              "30 40 25 1 N 1 0 AB120 1.2 9.5"});
    pr.check();
    NetworkTables& n = pr.n();
    EXPECT_EQ(n.PipeFloats(1, pf::OrificeK), 60);
    EXPECT_EQ(n.PipeFloats(1, pf::ExtraDrop), 0.5);
    EXPECT_EQ(n.PipeFloats(1, pf::AddedLength), 2.5);
    EXPECT_EQ(n.PipeInts(1, pi::AddedElbows), 23);
    EXPECT_EQ(n.PipeInts(1, pi::AddedTees), 1);
    EXPECT_EQ(n.PipeInts(1, pi::VjCouplings), 4);
    EXPECT_EQ(n.PipeInts(1, pi::HeadRow), 0);

    EXPECT_EQ(n.PipeFloats(2, pf::HydrantFlow), 0) << "a device clears the hydrant flow";
    EXPECT_EQ(n.PipeFloats(2, pf::AbFlow), 10);
    EXPECT_EQ(n.PipeFloats(2, pf::AbPressure), 0.1);
    EXPECT_EQ(n.PipeFloats(2, pf::AbArea), 0);
    const int h = n.PipeInts(2, pi::HeadRow);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(n.HeadFloats(h, hf::HeadCodeRow), -1);
    EXPECT_NEAR(n.HeadFloats(h, hf::KFactor), 10 / std::sqrt(0.1), 1e-9);
    EXPECT_EQ(n.HeadFloats(h, hf::HeadPipe), 2);
    EXPECT_EQ(n.HeadFloats(h, hf::AbPressure), 0.1);
    EXPECT_EQ(n.HeadFloats(h, hf::HeadDensity), 0);

    EXPECT_EQ(n.PipeFloats(3, pf::AbFlow), 20) << "AB without a blank loses the flow's first digit";
    EXPECT_EQ(pr.s().IntVars[iv::HeadCount], 2);
    EXPECT_TRUE(pr.shown.empty());
}

// A field whose stored text is no number (damaged, or typed by hand) is
// named with its line and text; its value is still the one the line gives,
// and a full check keeps the text, marked, instead of writing that value.
TEST(ReadingChecks, AFieldThatHoldsNoNumberIsNamed) {
    const std::string digits(1 << 20, '7');
    struct Case {
        std::string line;
        const char* field;
        std::string text;
        const char* readAs;
    } cases[] = {
        {"x 20 25 1 E", "start node", "x", " 0"},
        {"10 2O 25 1 E", "end node", "2O", " 2"},
        {"10 20 NaN 1 E", "size", "NaN", " 0"},
        {"10 20 -inf 1 E", "size", "-inf", " 0"},
        {"10 20 25 NaN E", "length", "NaN", " 0"},
        {"10 20 25 3.p00 E", "length", "3.p00", " 3"},
        {"10 20 25 9.\xB0" "00 E", "length", "9.\xB0" "00", " 9"},
        {"10 20 25 0x7fffffff E", "length", "0x7fffffff", " 0"},
        {"10 20 25 1e-320 E", "length", "1e-320", " 0"},
        {"10 20 25 1 *4x5", "direction angle", "*4x5", " 4"},
        {"10 20 25 1 E@1O", "slope", "E@1O", " 1"},
        {"10 20 25 1 E q", "pipe type", "q", " 0"},
        {"10 20 25 1 E 1 v", "valve type", "v", " 0"},
        {"10 20 25 1 E 1 0 <", "head code", "<", " 0"},
        {"10 20 25 1 E 1 0 1 1e-320", "head area", "1e-320", " 0"},
        {"10 20 25 1 E 1 0 1 NaN", "head area", "NaN", " 0"},
        {"10 20 25 1 E 1 0 HY NaN", "hydrant flow", "NaN", " 0"},
        {"10 20 25 1 E 1 0 AB 120 1.2x 9", "device pressure", "1.2x", " 1.2"},
        // Beyond any number: read as 0, never the end of the check.
        {digits + " 20 25 1 E", "start node", digits.substr(0, 40) + "...", " 0"},
        {"10 20 -1e999 1 E", "size", "-1e999", " 0"},
        {"10 20 25 1e999 E", "length", "1e999", " 0"},
        {"10 20 25 1 *1e999", "direction angle", "*1e999", " 0"},
        {"10 20 25 1 N@-1e999", "slope", "N@-1e999", " 0"},
        {"10 20 25 1 E 1e999", "pipe type", "1e999", " 0"},
        {"10 20 25 1 E 1 1e999", "valve type", "1e999", " 0"},
        {"10 20 25 1 E 1 0 1e999 9", "head code", "1e999", " 0"},
        {"10 20 25 1 E 1 0 1 -1e999", "head area", "-1e999", " 0"},
        {"10 20 25 1 E 1 0 OP 1e999", "orifice plate K", "1e999", " 0"},
        {"10 20 25 1 E 1 0 1 9 DD " + digits, "design density", digits.substr(0, 40) + "...", " 0"},
        {"10 20 25 1 E 1 0 AB 1e999 1.2 9", "device flow", "1e999", " 0"},
        // Beyond the single every figure is kept as: read as 0 too.
        {"10 20 25 1e39 E", "length", "1e39", " 0"},
        {"10 20 25 1 *1e39", "direction angle", "*1e39", " 0"},
        {"10 20 25 1 N@-1e39", "slope", "N@-1e39", " 0"},
        {"10 20 25 1 E 1 0 1 3.5e38", "head area", "3.5e38", " 0"},
        {"10 20 25 1 E 1 0 HY 1e39", "hydrant flow", "1e39", " 0"},
        {"10 20 25 1 E 1 0 1 9 DD 3.5e38", "design density", "3.5e38", " 0"},
        {"10 20 25 1 E 1 0 AB 1e39 1.2 9", "device flow", "1e39", " 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CheckerProject pr;
        pr.s().sd[sdv::ProjectFilePath] = "/jobs/Warehouse.QOR";
        pr.lines({"1 10 25 1 E", c.line});
        pr.check(CheckMode::Full);
        ASSERT_FALSE(pr.shown.empty());
        const ShownWarning& w = pr.shown[0];
        EXPECT_EQ(w.number, "1 in /jobs/Warehouse.QOR");
        EXPECT_EQ(w.location, "Pipe 2 at line 20");
        EXPECT_EQ(w.problem, std::string("[Error 17] The ") + c.field + " at line 20 is given as \"" + c.text +
                                 "\", which is not a number");
        EXPECT_EQ(w.correction, std::string("It has been read as") + c.readAs + CheckRun::redSuffix());
        EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText],
                             std::string("Line 20 ") + c.field + " is not a number: " + c.text + "\r\n"));
        EXPECT_EQ(pr.line(20), std::string("  ???") + c.line) << "the text stays for the designer to put right";
        EXPECT_GT(pr.n().PipeInts(2, pi::PipeMark), 0) << "shown red";
        EXPECT_TRUE(pr.ui.host.messages.empty()) << pr.ui.host.messages.front().title;
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << "the check ran to its end";
    }

    // Numbers in every form the line may give them are read without a word;
    // so is the "B" of an output device, which the head-code field reads.
    CheckerProject pr;
    // So are a keyword where the valve belongs, an output device with a
    // keyword or blanks after its values, and a valve written "0E0".
    pr.lines({"1 10 25 1 E", "10 20 25 3. N 1 0 1 .5", "20 30 25 1e0 *0.0 1 0 AE 2 3",
              "30 40 25 +1.5 N 1 0 HY 500 AB 120 1.2 9.5", "40 50 25 -0 N@+1.5", "50 60 25 1 N 1 AE 2",
              "60 70 25 1 N 1 0 AB 120 1.2 9.5 AE 2", "70 80 25 1 N 1 0 AB 120 1.2 9.5 ", "80 90 25 1 N 1 0E0",
              "90 100 25 1 N 1 0 1 9 DD 7.5 OP 60 PD 0.5 VJ 2 AL -1"});
    pr.check(CheckMode::Full);
    EXPECT_TRUE(pr.shown.empty()) << pr.shown.front().problem;
    EXPECT_EQ(pr.n().PipeInts(3, pi::NominalSize), 25);
    EXPECT_EQ(pr.n().PipeInts(3, pi::AddedElbows), 23);
    for (int i = 19; i <= 28; ++i) EXPECT_FALSE(hasErrorMarker(pr.line(i))) << pr.line(i);
}

// A number below the smallest normal single ("1e-40") is a number a single
// keeps: read as the tiny number it is, without a word, in a pipe field, a
// keyword, header line 8 and 14 as in the design area; one a single cannot
// tell from 0 ("1e-46") is still named.
TEST(ReadingChecks, ANumberBelowTheSmallestNormalSingleIsReadAsItIs) {
    for (const char* tiny : {"1e-40", "9.9e-39", "1.5E-45"}) {
        SCOPED_TRACE(tiny);
        const std::string t = tiny;
        CheckerProject pr;
        pr.putLine(hl::WeldedElbowsFrom, t);
        pr.putLine(hl::DesignDensity, t);
        pr.putLine(hl::DesignArea, t);
        pr.lines({"1 10 25 1 E", "10 20 25 " + t + " E 1 0 1 9 AL " + t, "20 30 25 1 E@" + t + " 1 0 1 9 DD " + t});
        pr.check(CheckMode::Full);
        for (const ShownWarning& w : pr.shown) EXPECT_EQ(w.problem.find("[Error 17]"), std::string::npos) << w.problem;
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2);
        EXPECT_EQ(pr.n().PipeFloats(2, pf::AddedLength), std::stod(t));
        EXPECT_EQ(pr.n().PipeFloats(3, pf::Slope), std::stod(t));
        EXPECT_EQ(pr.n().HeadFloats(2, hf::HeadDensity), std::stod(t));
    }
    CheckerProject pr;
    pr.lines({"1 10 25 1 E", "10 20 25 1 E 1 0 1 9 AL 1e-46"});
    pr.check(CheckMode::Full);
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 17] The added length at line 20 is given as \"1e-46\", which is not a number");
}

// A value no pipe can have, and text after a line's fields, which the
// composed line would leave out: named with the line and the text, and a
// full check keeps the line as typed.
TEST(ReadingChecks, AValueNoPipeCanHaveOrTextAfterTheFieldsIsNamed) {
    const std::string text(1 << 20, 'x');
    struct Case {
        std::string line;
        const char* field;
        std::string text;
        const char* problemEnd;
        std::string summary;
        std::string correction;
    } cases[] = {
        {"10 20 -5 1.500 E 1 0 1 9.000", "size", "-5", "which no pipe can have", "Line 20 size is below 0: -5",
         "It has been read as-5"},
        {"10 20 -1 1.500 E 1 0 1 9.000", "size", "-1", "which no pipe can have", "Line 20 size is below 0: -1",
         "It has been read as-1"},
        // Read as the shortest pipe, no valve and the area's size.
        {"10 20 25 -5 E 1 0 1 9.000", "length", "-5", "which no pipe can have", "Line 20 length is below 0: -5",
         "It has been read as .01"},
        {"10 20 25 1.500 E 1 -5 1 9.000", "valve type", "-5", "which no pipe can have",
         "Line 20 valve type is below 0: -5", "It has been read as 0"},
        {"10 20 25 1.500 E 1 -0.6", "valve type", "-0.6", "which no pipe can have",
         "Line 20 valve type is below 0: -0.6", "It has been read as 0"},
        {"10 20 25 1.500 E 1 0 1 -5", "head area", "-5", "which no pipe can have", "Line 20 head area is below 0: -5",
         "It has been read as 5"},
        {"10 20 25 1.500 E 1 0 1 -0.05", "head area", "-0.05", "which no pipe can have",
         "Line 20 head area is below 0: -0.05", "It has been read as 0"},
        {"10 20 25 1 E 1 0 OP -60", "orifice plate K", "-60", "which no pipe can have",
         "Line 20 orifice plate K is below 0: -60", "It has been read as-60"},
        {"10 20 25 1 E 1 0 PD -0.5", "pressure drop", "-0.5", "which no pipe can have",
         "Line 20 pressure drop is below 0: -0.5", "It has been read as-.5"},
        {"10 20 25 1 E 1 0 VJ -2", "couplings", "-2", "which no pipe can have", "Line 20 couplings is below 0: -2",
         "It has been read as-2"},
        {"10 20 25 1 E 1 0 1 9.000 DD -7.5", "design density", "-7.5", "which no pipe can have",
         "Line 20 design density is below 0: -7.5", "It has been read as-7.5"},
        // A hydrant takes water out; one of 1 L/min or less the stored line leaves out.
        {"10 20 25 1 E 1 0 HY -5", "hydrant flow", "-5", "which no pipe can have",
         "Line 20 hydrant flow is below 0: -5", "It has been read as-5"},
        {"10 20 25 1 E 1 0 HY -1", "hydrant flow", "-1", "which no pipe can have",
         "Line 20 hydrant flow is below 0: -1", "It has been read as-1"},
        {"10 20 25 1 E 1 0 HY 1", "hydrant flow", "1", "which a saved pipe line leaves out",
         "Line 20 hydrant flow is too small to be saved: 1", "It has been read as 1"},
        {"10 20 25 1 E 1 0 HY 0.5", "hydrant flow", "0.5", "which a saved pipe line leaves out",
         "Line 20 hydrant flow is too small to be saved: 0.5", "It has been read as .5"},
        {"10 20 25 1 E 1 0 1 9.000 " + text, "text after the fields", text.substr(0, 40) + "...",
         "which is no field of a pipe line", "Line 20 holds text after its fields: " + text.substr(0, 40) + "...",
         "It is not read, and stays in your data"},
        {"10 20 25 1 E 1 0 0 9.000", "text after the fields", "9.000", "which is no field of a pipe line",
         "Line 20 holds text after its fields: 9.000", "It is not read, and stays in your data"},
        {"10 20 25 1 E 1 0 AB 120 1.2 9.5 riser 4", "text after the fields", "riser 4",
         "which is no field of a pipe line", "Line 20 holds text after its fields: riser 4",
         "It is not read, and stays in your data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        CheckerProject pr;
        pr.lines({"1 10 25 1 E", c.line});
        pr.check(CheckMode::Full);
        ASSERT_EQ(pr.shown.size(), 1u);
        const ShownWarning& w = pr.shown[0];
        EXPECT_EQ(w.location, "Pipe 2 at line 20");
        EXPECT_EQ(w.problem, std::string("[Error 17] The ") + c.field + " at line 20 is given as \"" + c.text + "\", " +
                                 c.problemEnd);
        EXPECT_EQ(w.correction, c.correction + CheckRun::redSuffix());
        EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], c.summary + "\r\n"));
        EXPECT_EQ(pr.line(20), "  ???" + c.line) << "the text stays for the designer to put right";
        EXPECT_GT(pr.n().PipeInts(2, pi::PipeMark), 0) << "shown red";
    }
}

// A field named as holding no number is not named again for the value it
// gives, below 0 as that may be.
TEST(ReadingChecks, AFieldNamedAsNoNumberIsNotNamedAgainBelowZero) {
    const struct {
        const char* line;
        const char* field;
        const char* text;
    } cases[] = {
        {"10 20 -5x 1 E", "size", "-5x"},
        {"10 20 25 -5x E", "length", "-5x"},
        {"10 20 25 1 E 1 -5x", "valve type", "-5x"},
        {"10 20 25 1 E 1 0 1 -5x", "head area", "-5x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CheckerProject pr;
        pr.lines({"1 10 25 1 E", c.line});
        pr.check(CheckMode::Full);
        ASSERT_EQ(pr.shown.size(), 1u) << pr.shown.back().problem;
        EXPECT_EQ(pr.shown[0].problem, std::string("[Error 17] The ") + c.field + " at line 20 is given as \"" + c.text +
                                           "\", which is not a number");
    }
}

// A header value or a head-code column beyond any number is read as 0 and
// named by its line or its code; the check goes on to its end.
TEST(ReadingChecks, AHeaderValueOrHeadCodeColumnBeyondAnyNumberIsNamed) {
    const std::string digits(1 << 20, '9');
    struct Case {
        int line; // header line damaged, 0 for the record of head code 1
        std::string text;
        const char* location;
        std::string problem;
    } cases[] = {
        {8, "1e999", "Line 8", "[Error 17] The welded elbows size at line 8 is given as \"1e999\", which is not a number"},
        {14, "-1e999", "Line 14", "[Error 17] The design density at line 14 is given as \"-1e999\", which is not a number"},
        // Beyond the single the density is kept as, as the design area.
        {14, "3.5e38", "Line 14", "[Error 17] The design density at line 14 is given as \"3.5e38\", which is not a number"},
        {14, "1e308", "Line 14", "[Error 17] The design density at line 14 is given as \"1e308\", which is not a number"},
        {15, "1e308", "Line 15", "[Error 17] The design area at line 15 is given as \"1e308\", which is not a number"},
        {15, digits, "Line 15",
         "[Error 17] The design area at line 15 is given as \"" + digits.substr(0, 40) + "...\", which is not a number"},
        {0, "01 15.0   1e999  0.50  test head", "Head code 1",
         "[Error 17] The K factor of head code 1 is given as \"1e999\", which is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        CheckerProject pr;
        if (c.line > 0) pr.putLine(c.line, c.text);
        else pr.s().HeadCodeTable[1] = c.text;
        pr.lines({"1 10 25 1 E", "10 20 25 1 N 1 0 1 9.000"});
        pr.check(CheckMode::Full);
        ASSERT_FALSE(pr.shown.empty());
        EXPECT_EQ(pr.shown[0].location, c.location);
        EXPECT_EQ(pr.shown[0].problem, c.problem);
        EXPECT_EQ(pr.shown[0].correction, "It has been read as 0");
        EXPECT_TRUE(pr.ui.host.messages.empty()) << pr.ui.host.messages.front().title;
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << "the check ran to its end";
        EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 2);
        EXPECT_EQ(pr.line(20), "  10   20  25   1.000 N           1  0   1  9.000") << "a good line is composed";
    }
}

// Header lines 8 and 14 and the columns of a head-code record are typed as
// plain numbers: one that holds no number, or a value below 0 that none of
// them can have, is named by its line or its code and read as it stands.
// A blank is 0 and says nothing.
TEST(ReadingChecks, AHeaderValueOrHeadCodeColumnThatHoldsNoPlainNumberIsNamed) {
    // A record of head code 1 with its orifice, K factor and minimum pressure
    // in their columns.
    auto record = [](std::string orifice, std::string k, std::string pressure) {
        orifice.insert(0, 4 - orifice.size(), ' ');
        k.insert(0, 7 - k.size(), ' ');
        pressure.insert(0, 6 - pressure.size(), ' ');
        return "01 " + orifice + " " + k + pressure + "  test head";
    };
    const std::string notANumber = "\", which is not a number";
    struct Case {
        int line; // header line damaged, 0 for the record of head code 1
        std::string text;
        const char* location;
        std::string problem;
        const char* readAs;
    } cases[] = {
        {8, "NaN", "Line 8", "[Error 17] The welded elbows size at line 8 is given as \"NaN" + notANumber, " 0"},
        {8, "-5", "Line 8", "[Error 17] The welded elbows size at line 8 is given as \"-5\", which is below 0", "-5"},
        {8, "0x10", "Line 8", "[Error 17] The welded elbows size at line 8 is given as \"0x10" + notANumber, " 0"},
        {8, " 1,5 ", "Line 8", "[Error 17] The welded elbows size at line 8 is given as \"1,5" + notANumber, " 1"},
        {14, "NaN", "Line 14", "[Error 17] The design density at line 14 is given as \"NaN" + notANumber, " 0"},
        {14, "-5", "Line 14", "[Error 17] The design density at line 14 is given as \"-5\", which is below 0", "-5"},
        {14, "0x10", "Line 14", "[Error 17] The design density at line 14 is given as \"0x10" + notANumber, " 0"},
        {14, "1,5", "Line 14", "[Error 17] The design density at line 14 is given as \"1,5" + notANumber, " 1"},
        {0, record("1e99", "80.00", "0.35"), "Head code 1",
         "[Error 17] The orifice of head code 1 is given as \"1e99" + notANumber, " 0"},
        {0, record("-15", "80.00", "0.35"), "Head code 1",
         "[Error 17] The orifice of head code 1 is given as \"-15\", which no head can have", "-15"},
        {0, record("15.0", "1,5", "0.35"), "Head code 1",
         "[Error 17] The K factor of head code 1 is given as \"1,5" + notANumber, " 1"},
        {0, record("15.0", "9 80.0", "0.35"), "Head code 1",
         "[Error 17] The K factor of head code 1 is given as \"9 80.0" + notANumber, " 980"},
        {0, record("15.0", "80.00", "NaN"), "Head code 1",
         "[Error 17] The minimum pressure of head code 1 is given as \"NaN" + notANumber, " 0"},
        {0, record("15.0", "80.00", "-0.5"), "Head code 1",
         "[Error 17] The minimum pressure of head code 1 is given as \"-0.5\", which no head can have", "-.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CheckerProject pr;
        if (c.line > 0) pr.putLine(c.line, c.text);
        else pr.s().HeadCodeTable[1] = c.text;
        pr.lines({"1 10 25 1 E", "10 20 25 1 N 1 0 1 9.000"});
        pr.check(CheckMode::Full);
        ASSERT_EQ(pr.shown.size(), 1u);
        EXPECT_EQ(pr.shown[0].location, c.location);
        EXPECT_EQ(pr.shown[0].problem, c.problem);
        EXPECT_EQ(pr.shown[0].correction, std::string("It has been read as") + c.readAs);
        EXPECT_TRUE(pr.ui.host.messages.empty()) << pr.ui.host.messages.front().title;
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << "the check ran to its end";
    }
    // What the project data window writes, and a blank, say nothing.
    const struct {
        int line;
        std::string text;
    } silent[] = {{8, ""}, {8, "0"}, {8, "65"}, {14, ""}, {14, "0.00"}, {14, "12.50"}, {14, " 5 "},
                  {0, record("15.0", "80.00", "0.35")}, {0, record("", "", "")}, {0, "01"}};
    for (const auto& c : silent) {
        SCOPED_TRACE(c.text);
        CheckerProject pr;
        if (c.line > 0) pr.putLine(c.line, c.text);
        else pr.s().HeadCodeTable[1] = c.text;
        pr.lines({"1 10 25 1 E", "10 20 25 1 N 1 0 1 9.000"});
        pr.check(CheckMode::Full);
        for (const ShownWarning& w : pr.shown)
            EXPECT_EQ(w.problem.find("[Error 17]"), std::string::npos) << w.problem;
    }
}

// The check of a project whose header line holds the text ran to its end
// and named it once as no number, read as given; or, with no field, said
// nothing of it.
void expectHeaderNumberTold(CheckerProject& pr, int line, const char* field, const std::string& text,
                            const char* readAs) {
    EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << "the check ran to its end";
    if (!field) {
        for (const ShownWarning& w : pr.shown) EXPECT_EQ(w.problem.find("[Error 17]"), std::string::npos);
        return;
    }
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 17] The " + std::string(field) + " at line " + std::to_string(line) +
                                       " is given as \"" + text + "\", which is not a number");
    EXPECT_EQ(pr.shown[0].correction, std::string("It has been read as") + readAs);
}

// A header number holding a comma (a decimal comma typed in a text editor,
// or a thousands mark) is read only up to it: it is named as "NaN" is, under
// every desktop locale, the decimal comma's among them. The design area may
// carry words after its number; a number a comma cuts is named there too.
TEST(ReadingChecks, AHeaderNumberHoldingACommaIsNamedUnderEveryLocale) {
    const struct {
        int line;
        const char* text;
        const char* field; // nullptr: says nothing
        const char* readAs;
    } cases[] = {
        {hl::DesignDensity, "2,5", "design density", " 2"},
        {hl::DesignDensity, "NaN", "design density", " 0"},
        {hl::WeldedElbowsFrom, "6,5", "welded elbows size", " 6"},
        {hl::DesignArea, "1,500", "design area", " 1"},
        {hl::DesignArea, "2,5 sq.m", "design area", " 2"},
        {hl::DesignDensity, "2.5", nullptr, ""},
        {hl::DesignArea, "216 sq.m", nullptr, ""},
        {hl::DesignArea, "216, rev B", nullptr, ""},
    };
    for (const char* locale : TableLocales) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " line " + std::to_string(c.line) + " " + c.text);
            CheckerProject pr; // its head-code records written in the C locale, as a file holds them
            pr.putLine(c.line, c.text);
            pr.lines({"1 10 25 1 E", "10 20 25 1 N 1 0 1 9.000"});
            ScopedUserLocale user(locale);
            pr.check(CheckMode::Full);
            expectHeaderNumberTold(pr, c.line, c.field, c.text, c.readAs);
        }
    }
}

// The same text on the three header numbers (welded elbows from, design
// density, design area) is read as the same number with the same word: a
// radix literal, a "D" exponent or an exponent without digits is named as
// no plain number on every line, where the design area named "&H10" alone
// and took "5e", and the other two took "&H10" and "1d2" in silence. So is
// a number a second point, a "&" or a letter beyond ASCII runs on from,
// which the design area, taking words after its number, would otherwise
// read as that number followed by words.
TEST(ReadingChecks, AHeaderNumberIsReadAndNamedAlikeOnEveryHeaderLine) {
    const struct {
        const char* text;
        const char* readAs; // nullptr: a plain number, nothing said
    } texts[] = {{"&H10", " 16"}, {"1d2", " 100"}, {"5e", " 5"},   {"5..", " 5"},
                 {"216&", " 216"}, {"216\xE9", " 216"}, {"5", nullptr}, {"1e2", nullptr}};
    const struct {
        int line;
        const char* field;
    } lines[] = {{hl::WeldedElbowsFrom, "welded elbows size"},
                 {hl::DesignDensity, "design density"},
                 {hl::DesignArea, "design area"}};
    for (const auto& t : texts) {
        for (const auto& l : lines) {
            SCOPED_TRACE(std::string(l.field) + " " + t.text);
            CheckerProject pr;
            pr.putLine(l.line, t.text);
            pr.lines({"1 10 25 1 E", "10 20 25 1 N 1 0 1 9.000"});
            pr.check(CheckMode::Full);
            expectHeaderNumberTold(pr, l.line, t.readAs ? l.field : nullptr, t.text, t.readAs);
        }
    }
}

// A damaged line in a long project: Cancel in its warning stops the
// reading there, as for every other warning of the reading.
TEST(ReadingChecks, CancelInTheWarningOfAFieldThatHoldsNoNumber) {
    CheckerProject pr;
    pr.replies = {3};
    pr.lines({"1 10 25 1 E", "10 20 q r NaN", "20 30 25 1 N"});
    pr.check();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 17] The size at line 20 is given as \"q\", which is not a number");
    EXPECT_EQ(pr.s().IntVars[iv::CalcState], 1);
}

// Cancel stops the check from the warning of every field, the keyword
// values and the start node among them: no later line is read.
TEST(ReadingChecks, CancelInAFieldsWarningStopsTheCheckFromEveryField) {
    // A head area above 31 m2 on the keyword lines: its warning, which comes
    // after the keywords are read, must not follow a Cancel.
    const char* cases[] = {
        "x 20 25 1 N",          "10 x 25 1 N",           "10 20 x 1 N",          "10 20 -5 1 N",
        "10 20 25 x N",         "10 20 25 1 *x",         "10 20 25 1 N@x",       "10 20 25 1 N x",
        "10 20 25 1 N 1 x",     "10 20 25 1 N 1 0 x",    "10 20 25 1 N 1 0 1 x", "10 20 25 1 N 1 0 2 99 OP x",
        "10 20 25 1 N 1 0 2 99 OP -1", "10 20 25 1 N 1 0 2 99 PD x", "10 20 25 1 N 1 0 2 99 AL x",
        "10 20 25 1 N 1 0 2 99 AE x", "10 20 25 1 N 1 0 2 99 AT x", "10 20 25 1 N 1 0 2 99 VJ x",
        "10 20 25 1 N 1 0 2 99 HY x", "10 20 25 1 N 1 0 2 99 DD x", "10 20 25 1 N 1 0 AB x 1 9",
        "10 20 25 1 N 1 0 AB 120 x 9", "10 20 25 1 N 1 0 AB 120 1 x", "10 20 25 1 N 1 0 1 9 riser",
    };
    for (const char* line : cases) {
        SCOPED_TRACE(line);
        CheckerProject pr;
        pr.replies = {3};
        pr.lines({"1 10 25 1 E", line, "20 30 25 1 N 1 0 AE x", "30 40 25 1 N"});
        pr.check();
        ASSERT_EQ(pr.shown.size(), 1u);
        EXPECT_TRUE(contains(pr.shown[0].problem, "at line 20")) << pr.shown[0].problem;
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 1);
        EXPECT_EQ(pr.n().PipeInts(3, pi::StartNode), 0) << "the next line is not read";
    }
}

TEST(ReadingChecks, AKeywordBeforeTheValveFieldIsReadAsTheValve) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 1 AE 2"});
    pr.check();
    EXPECT_TRUE(pr.shown.empty()) << "a keyword is no field that holds no number";
    EXPECT_EQ(pr.n().PipeInts(1, pi::ValveType), 0);
    EXPECT_EQ(pr.n().PipeInts(1, pi::AddedElbows), 2);
    EXPECT_EQ(pr.n().HeadFloats(pr.n().PipeInts(1, pi::HeadRow), hf::HeadCodeRow), 2)
        << "the keyword's number is read as the head code";
}

TEST(ReadingChecks, LoopClosingPipeTakesItsGeometryFromTheNodes) {
    CheckerProject pr;
    // 10-20 east 5, 20-30 north 3, 20-40 east 2, 40-30 should run north-west.
    pr.lines({"10 20 25 5 E", "20 30 25 3 N", "20 40 25 2 E", "40 30 25 3.6 *326.3"});
    pr.readOnly();
    NetworkTables& n = pr.n();
    EXPECT_EQ(n.PipeInts(4, pi::LoopPartner), 2);
    EXPECT_EQ(n.LoopPipes(1, lp::ClosingPipe), 4);
    EXPECT_EQ(n.LoopPipes(1, lp::PartnerPipe), 2);
    EXPECT_TRUE(pr.shown.empty()) << "fits within 0.1 m and 1 degree";
    EXPECT_NEAR(n.PipeFloats(4, pf::Direction), std::atan(-2.0 / 3.0) * 180 / 3.1415926 + 360, 1e-4);
    EXPECT_EQ(n.PipeInts(4, pi::PipeMark), 0);
}

TEST(ReadingChecks, LoopClosingPipeThatDoesNotFitIsReported) {
    CheckerProject pr;
    // Node 40 is placed at (12,5,0) by 30-40; node 20 lies at (10,5,0).
    pr.lines({"10 20 25 10 E", "20 30 25 5 N", "30 40 25 2 E", "20 40 25 7 N"});
    pr.readOnly();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem,
              "[Error 9]                              x        y        z\r\n"
              "Previous pipe   30   40 finished at   12.000    5.000    0.000 m\r\n"
              "Start node      20 begins at          10.000    0.000    0.000 m\r\n"
              "Entered as length =    7.000 m direction =  0.0 and slope =  0.0 deg\r\n");
    EXPECT_EQ(pr.n().PipeInts(4, pi::PipeMark), 8);
    EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], "Pipe 20 40 didn't connect to 40"));
}

// A closing pipe fits within 0.1 m of the length and 1 degree of the way
// between its nodes (4.243 m at 45 degrees here): one 0.157 m longer, or
// 1.5 degrees off, is told with its correction and marked; one 0.057 m
// longer, or 0.9 degrees off, is taken without a word of the connection.
// (The tee of 10-30 on the main going north is told apart.)
TEST(ReadingChecks, ALoopClosingPipeOffItsNodesByMoreThanTheToleranceIsCorrectedAndTold) {
    const struct {
        const char *closer, *entered; // none: taken
    } cases[] = {
        {"10 30 25 4.400 *45", "Entered as length =    4.400 m direction = 45.0 and slope =  0.0 deg"},
        {"10 30 25 4.300 *45", nullptr},
        {"10 30 25 4.243 *46.5", "Entered as length =    4.243 m direction = 46.5 and slope =  0.0 deg"},
        {"10 30 25 4.243 *45.9", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closer);
        CheckerProject pr;
        pr.lines({"1 10 100 2 N", "10 20 50 3 E", "20 30 50 3 N", c.closer});
        ASSERT_TRUE(pr.check(CheckMode::Full));
        std::vector<ShownWarning> connection;
        for (const ShownWarning& w : pr.shown)
            if (w.problem.rfind("[Error 9]", 0) == 0) connection.push_back(w);
        if (!c.entered) {
            EXPECT_TRUE(connection.empty()) << connection.front().problem;
            EXPECT_FALSE(hasErrorMarker(pr.line(22))) << pr.line(22);
            continue;
        }
        ASSERT_EQ(connection.size(), 1u);
        EXPECT_EQ(connection[0].problem, std::string("[Error 9]                              x        y        z\r\n"
                                                     "Previous pipe   20   30 finished at    3.000    5.000    0.000 m\r\n"
                                                     "Start node      10 begins at           0.000    2.000    0.000 m\r\n") +
                                             c.entered + "\r\n");
        EXPECT_EQ(connection[0].reason, "It has been corrected to    4.243 m long at  45.0 deg and slope =  0.0\r\n");
        EXPECT_TRUE(hasErrorMarker(pr.line(22))) << pr.line(22);
    }
}

TEST(ReadingChecks, VerticalPipeAndFirstPipesCoordinates) {
    CheckerProject pr;
    pr.lines({"10 20 25 5 E", "20 30 25 3 N", "30 40 25 3 U"});
    pr.check();
    NetworkTables& n = pr.n();
    EXPECT_NEAR(n.PipeFloats(1, pf::EndNodeX), 5, 1e-6);
    EXPECT_NEAR(n.PipeFloats(1, pf::EndNodeY), 0, 1e-6);
    EXPECT_EQ(n.PipeInts(1, pi::UpstreamPipe), 0);
    EXPECT_NEAR(n.PipeFloats(1, pf::PipeLength), 5, 1e-9);
    EXPECT_NEAR(n.PipeFloats(2, pf::EndNodeX), 5, 1e-6);
    EXPECT_NEAR(n.PipeFloats(2, pf::EndNodeY), 3, 1e-6);
    EXPECT_EQ(n.PipeInts(2, pi::UpstreamPipe), 1);
    EXPECT_EQ(n.PipeInts(2, pi::LastFeedPipe), 1);
    EXPECT_NEAR(n.PipeFloats(3, pf::EndNodeZ), 3, 1e-9);
    EXPECT_NEAR(n.PipeFloats(3, pf::StaticHead), 3, 1e-9);
    EXPECT_NEAR(n.PipeFloats(3, pf::PipeLength), 3, 1e-9);
    EXPECT_NEAR(n.PipeFloats(3, pf::EndNodeX), 5, 1e-6);
    EXPECT_EQ(n.PipeFloats(3, pf::HorizontalLength), 3);
    EXPECT_EQ(n.PipeInts(3, pi::OptimiserMark), -6666);
}

TEST(ReadingChecks, UpstreamIsTheFirstAndLastFeedTheLatestEndingPipe) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E", "20 30 25 1 N", "20 40 25 1 E", "40 30 25 1 N", "30 50 25 1 N"});
    pr.check(CheckMode::Quiet);
    EXPECT_EQ(pr.n().PipeInts(5, pi::UpstreamPipe), 2);
    EXPECT_EQ(pr.n().PipeInts(5, pi::LastFeedPipe), 4);
}

TEST(ReadingChecks, NetworkReachingNegativeXIsShifted) {
    CheckerProject pr;
    pr.lines({"10 20 25 4 W", "20 30 25 3 N", "30 40 25 2 D"});
    pr.n().PipeInts(2, pi::GroupSelected) = 1;
    pr.check();
    NetworkTables& n = pr.n();
    EXPECT_NEAR(n.PipeFloats(0, pf::EndNodeX), 4, 1e-6);
    EXPECT_NEAR(n.PipeFloats(1, pf::EndNodeX), 0, 1e-6);
    EXPECT_NEAR(pr.s().FloatVars[fv::MinX], 0, 1e-9);
    EXPECT_NEAR(pr.s().FloatVars[fv::MaxX], 4, 1e-6);
    EXPECT_NEAR(pr.s().FloatVars[fv::ZOriginShift], -2, 1e-9);
    EXPECT_NEAR(n.PipeFloats(3, pf::EndNodeZ), 0, 1e-9);
    EXPECT_NEAR(n.PipeFloats(0, pf::EndNodeZ), 2, 1e-9);
    EXPECT_EQ(n.PipeInts(2, pi::GroupSelected), 1) << "a selection survives a check";
}

TEST(ReadingChecks, ReadingPassesOverTheErrorMarkerAndNeverDoublesIt) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E", "20 30 25 1200 N"});
    pr.check(CheckMode::Full);
    EXPECT_EQ(pr.line(20), "  ???20 30 25 1200 N");
    pr.check(CheckMode::Full);
    EXPECT_EQ(pr.line(20), "  ???20 30 25 1200 N");
    EXPECT_EQ(pr.n().PipeInts(2, pi::StartNode), 20) << "the marker is not read as the start node";
    EXPECT_TRUE(pr.shown.empty());

    // A marked line whose fault was mended is composed again without the marker.
    pr.putLine(20, "  ???20 30 25 12 N");
    pr.check(CheckMode::Full);
    EXPECT_EQ(pr.line(20), "  20   30  25  12.000 N           1  0");
}

TEST(ReadingChecks, ModesZeroAndOneLeaveTheLinesAlone) {
    // A mode the program does not name acts as a re-check too.
    for (CheckMode mode : {CheckMode::Edit, CheckMode::Recheck, CheckMode::Quiet, static_cast<CheckMode>(7)}) {
        CheckerProject pr;
        pr.lines({"10 20 25 1 E", "20 30 25 1200 N"});
        pr.readOnly(mode);
        EXPECT_EQ(pr.line(19), "10 20 25 1 E") << static_cast<int>(mode);
        EXPECT_EQ(pr.line(20), "20 30 25 1200 N") << static_cast<int>(mode);
        EXPECT_EQ(pr.n().PipeInts(2, pi::PipeMark), 15) << static_cast<int>(mode);
    }
}

// A whole-number field beyond the 16 bits it is kept in (a node, size, pipe
// type, valve, head code, elbows, tees or couplings field, or header line 8)
// is named with its line and text and read as 0, as any damaged value is:
// the check goes on to its end, reads the lines after it and composes them,
// and a full check keeps the damaged line as typed, marked.
TEST(ReadingChecks, AWholeNumberBeyondItsFieldIsNamedAndTheRestChecked) {
    const std::string beyond = "\", which is beyond the whole numbers this field holds, -32768 to 32767";
    struct Case {
        std::string line; // the second pipe line, or header line 8
        int lineNo;
        const char* field;
        const char* text;
    } cases[] = {
        {"40000 20 25 1 E", 20, "start node", "40000"},
        {"10 40000 25 1 E", 20, "end node", "40000"},
        {"10 20 -32769 1 E", 20, "size", "-32769"},
        {"10 20 1e30 1 E", 20, "size", "1e30"},
        {"10 20 25 1 E 40000", 20, "pipe type", "40000"},
        {"10 20 25 1 E 1 99999999", 20, "valve type", "99999999"},
        {"10 20 25 1 E 1 0 40000 9", 20, "head code", "40000"},
        {"10 20 25 1 E 1 0 AE40000", 20, "added elbows", "40000"},
        {"10 20 25 1 E 1 0 AT -40000", 20, "added tees", "-40000"},
        {"10 20 25 1 E 1 0 VJ 1e30", 20, "couplings", "1e30"},
        {"40000", hl::WeldedElbowsFrom, "welded elbows size", "40000"},
        {"1e30", hl::WeldedElbowsFrom, "welded elbows size", "1e30"},
        {"99999999", hl::WeldedElbowsFrom, "welded elbows size", "99999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CheckerProject pr;
        const bool header = c.lineNo == hl::WeldedElbowsFrom;
        if (header) pr.putLine(hl::WeldedElbowsFrom, c.line);
        pr.lines({"1 10 25 1 E", header ? "10 20 25 1 N" : c.line, "10 30 25 1 N 1 0 1 9.000"});
        pr.check(CheckMode::Full);
        EXPECT_TRUE(pr.ui.host.messages.empty()) << pr.ui.host.messages.front().title;
        ASSERT_FALSE(pr.shown.empty());
        const ShownWarning& w = pr.shown[0];
        const std::string at = "line " + std::to_string(c.lineNo);
        EXPECT_EQ(w.location, header ? "Line 8" : "Pipe 2 at line 20");
        EXPECT_EQ(w.problem, "[Error 17] The " + std::string(c.field) + " at " + at + " is given as \"" + c.text + beyond);
        EXPECT_EQ(w.correction, std::string("It has been read as 0") + (header ? "" : CheckRun::redSuffix()));
        EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], std::string(header ? "Line 8 " : "Line 20 ") + c.field +
                                                               " is beyond its range: " + c.text + "\r\n"));
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << "the check ran to its end";
        EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 3);
        EXPECT_EQ(pr.s().IntVars[iv::HeadCount], 1);
        EXPECT_EQ(pr.line(21), "  10   30  25   1.000 N           1  0   1  9.000") << "the next line is composed";
        if (header) {
            EXPECT_EQ(pr.s().IntVars[iv::WeldedElbowSize], 0);
            EXPECT_EQ(pr.line(hl::WeldedElbowsFrom), c.line);
        } else {
            EXPECT_EQ(pr.line(20), "  ???" + c.line) << "the text stays for the designer to put right";
            EXPECT_GT(pr.n().PipeInts(2, pi::PipeMark), 0) << "shown red";
        }
    }
    // The largest and smallest whole numbers are read without a word, and so
    // is a fraction that rounds to one of them.
    CheckerProject pr;
    pr.putLine(hl::WeldedElbowsFrom, "32767");
    pr.lines({"1 10 25 1 E", "10 20 25 1 E 1 0 AE32767 AT-32768", "10 30 25 1 N 1 0 AE32767.4 AT-32768.4"});
    pr.check(CheckMode::Full);
    for (const ShownWarning& w : pr.shown) EXPECT_EQ(w.problem.find("[Error 17]"), std::string::npos) << w.problem;
    EXPECT_EQ(pr.s().IntVars[iv::WeldedElbowSize], 32767);
    for (int p : {2, 3}) {
        EXPECT_EQ(pr.n().PipeInts(p, pi::AddedElbows), 32767) << p;
        EXPECT_EQ(pr.n().PipeInts(p, pi::AddedTees), -32768) << p;
    }
}

} // namespace
} // namespace qor::test
