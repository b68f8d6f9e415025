#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "checker/project_end.h"
#include "checker_project.h"
#include "node_places.h"

namespace qor::test {
namespace {

TEST(PipeLine, ComposesTheWorkedExampleWithAHeadDensityAndElbows) {
    CheckerProject pr;
    NetworkTables& n = pr.n();
    n.PipeInts(1, pi::StartNode) = 10;
    n.PipeInts(1, pi::EndNode) = 20;
    n.PipeInts(1, pi::NominalSize) = 25;
    n.PipeFloats(1, pf::HorizontalLength) = 3.5;
    n.PipeFloats(1, pf::Direction) = 45;
    n.PipeInts(1, pi::PipeType) = 1;
    n.PipeInts(1, pi::HeadRow) = 1;
    n.HeadFloats(1, hf::HeadCodeRow) = 2;
    n.HeadFloats(1, hf::HeadArea) = 9;
    n.HeadFloats(1, hf::HeadDensity) = 7.5;
    n.PipeInts(1, pi::AddedElbows) = 2;
    n.PipeInts(1, pi::ProjectLineNo) = 19;
    makePipeLine(pr.s(), 1);
    EXPECT_EQ(pr.line(19), "  10   20  25   3.500 NE          1  0   2  9.000 DD   7.50 AE  2");
    EXPECT_EQ(pr.line(19).size(), 65u);
}

TEST(PipeLine, ComposesTheWorkedExampleOfAnOutputDevice) {
    CheckerProject pr;
    NetworkTables& n = pr.n();
    n.PipeInts(1, pi::StartNode) = 30;
    n.PipeInts(1, pi::EndNode) = 40;
    n.PipeFloats(1, pf::HorizontalLength) = 0.8;
    n.PipeFloats(1, pf::Direction) = 999;
    n.PipeInts(1, pi::PipeType) = 1;
    n.PipeInts(1, pi::VjCouplings) = 2;
    n.PipeFloats(1, pf::AbFlow) = 120;
    n.PipeFloats(1, pf::AbPressure) = 1.2;
    n.PipeFloats(1, pf::AbArea) = 9.5;
    n.PipeInts(1, pi::ProjectLineNo) = 25;
    makePipeLine(pr.s(), 1);
    EXPECT_EQ(pr.line(25), "  30   40   0   0.800 U           1  0 VJ  2 AB   120  1.200    9.5");
    EXPECT_EQ(pr.line(25).size(), 67u);
}

TEST(PipeLine, DensityCloseToTheProjectDensityAndUnselectedHeadsAreLeftOut) {
    CheckerProject pr;
    NetworkTables& n = pr.n();
    n.PipeInts(1, pi::StartNode) = 10;
    n.PipeInts(1, pi::EndNode) = 20;
    n.PipeFloats(1, pf::HorizontalLength) = 1;
    n.PipeInts(1, pi::PipeType) = 1;
    n.PipeInts(1, pi::HeadRow) = 1;
    n.HeadFloats(1, hf::HeadCodeRow) = 1;
    n.HeadFloats(1, hf::HeadArea) = 12;
    n.HeadFloats(1, hf::HeadDensity) = 5.05; // within 0.1 of header line 14
    n.PipeInts(1, pi::ProjectLineNo) = 19;
    makePipeLine(pr.s(), 1);
    EXPECT_EQ(pr.line(19), "  10   20   0   1.000 N           1  0   1 12.000");

    pr.s().sd[sdv::ComposeOnlyTag] = "x";
    n.HeadSelected[1] = 0;
    makePipeLine(pr.s(), 1);
    EXPECT_EQ(pr.line(19), "  10   20   0   1.000 N           1  0   1 12.000") << "ProjectLines untouched";
    EXPECT_EQ(pr.s().sd[sdv::ComposedPipeLine], "  10   20   0   1.000 N           1  0");
    n.HeadSelected[1] = 1;
    makePipeLine(pr.s(), 1);
    EXPECT_EQ(pr.s().sd[sdv::ComposedPipeLine], "  10   20   0   1.000 N           1  0   1 12.000");
}

// A full check composes the line of a head with its own density against
// header line 14 read as the check reads it: a number beyond any number is
// 0 there, never an overflow.
TEST(PipeLine, TheComposedLineReadsTheDesignDensityAsTheCheckReadsIt) {
    const std::string plain = "  10   20  25   1.000 N           1  0   1  9.000";
    const struct {
        const char* density;
        std::string composed;
    } cases[] = {
        {"7.50", plain},
        {"1e999", plain + " DD   7.50"},
        {"-1e999", plain + " DD   7.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        CheckerProject pr;
        pr.putLine(hl::DesignDensity, c.density);
        pr.lines({"10 20 25 1 N 1 0 1 9 DD 7.5"});
        pr.check(CheckMode::Full);
        EXPECT_TRUE(pr.ui.host.messages.empty()) << pr.ui.host.messages.front().title;
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2);
        EXPECT_EQ(pr.line(19), c.composed);
    }
}

TEST(PipeLine, ADeletedPipeIsWrittenAsAPlaceholder) {
    CheckerProject pr;
    pr.n().PipeInts(3, pi::PipeMark) = mark::Deleted;
    pr.n().PipeInts(3, pi::ProjectLineNo) = 21;
    makePipeLine(pr.s(), 3);
    EXPECT_EQ(pr.line(21), "Z!Z!");
    EXPECT_EQ(pipeLineKind(pr.line(21)), LineKind::Deleted);
}

// Values that fill their whole field keep a blank before them, so the line
// reads back into the same fields.
TEST(PipeLine, FullWidthValuesKeepTheirSeparatingBlank) {
    CheckerProject pr;
    NetworkTables& n = pr.n();
    n.PipeInts(1, pi::StartNode) = 9900;
    n.PipeInts(1, pi::EndNode) = 9901;
    n.PipeInts(1, pi::NominalSize) = 1000;
    n.PipeFloats(1, pf::HorizontalLength) = 999.9;
    n.PipeFloats(1, pf::Direction) = 123.4;
    n.PipeFloats(1, pf::Slope) = -2.5;
    n.PipeInts(1, pi::PipeType) = 12;
    n.PipeInts(1, pi::ValveType) = 100;
    n.PipeInts(1, pi::HeadRow) = 1;
    n.HeadFloats(1, hf::HeadCodeRow) = 1234;
    n.HeadFloats(1, hf::HeadArea) = 123.5;
    n.PipeFloats(1, pf::AbFlow) = 123456;
    n.PipeFloats(1, pf::AbPressure) = 12.5;
    n.PipeFloats(1, pf::AbArea) = 99999;
    const std::string line = composePipeLine(pr.s(), 1);
    EXPECT_EQ(line, "9900 9901 1000 999.900 *123.4@-2.50 12 100 1234 123.500 AB 123456 12.500 99999.0");

    LineTokens t(line);
    EXPECT_EQ(t.next(), "9900");
    EXPECT_EQ(t.next(), "9901");
    EXPECT_EQ(t.next(), "1000");
    EXPECT_EQ(t.next(), "999.900");
    const DirectionField d = readDirectionField(t.next());
    EXPECT_DOUBLE_EQ(d.direction, 123.4);
    EXPECT_DOUBLE_EQ(d.slope, -2.5);
    EXPECT_EQ(t.next(), "12");
    EXPECT_EQ(t.next(), "100");
    EXPECT_EQ(t.next(), "1234");
    EXPECT_EQ(t.next(), "123.500");
}

// A value too large for its field's fixed form is written in exponent form
// with the shortest digits that read back as the single stored, right-aligned
// in the field's width, so the line reads back into the same value; never
// the fixed form's exponent with decimals after it ("1E+07.000"), which no
// reader takes for a number.
TEST(PipeLine, AValueInExponentFormStandsRightAlignedWithTheDigitsOfItsSingle) {
    const std::string base = "  10   20   0   1.000 N           1  0";
    const struct {
        const char* keyword;
        int column;
        double value;
        const char* field; // as it stands after the keyword
    } cases[] = {
        // 12345678 is a single exactly: all eight digits, wider than the field.
        {"PD", pf::ExtraDrop, 12345678, "1.2345678E+07"},
        {"AL", pf::AddedLength, 12345678, "1.2345678E+07"},
        {"AL", pf::AddedLength, -12345678, "-1.2345678E+07"},
        // Narrower than the field: right-aligned in its six places.
        {"AL", pf::AddedLength, 1e7, " 1E+07"},
        {"HY", pf::HydrantFlow, 2e7, " 2E+07"},
        {"OP", pf::OrificeK, 1e8, " 1E+08"},
        // 123456789 is no single: the single nearest it, 123456792.
        {"PD", pf::ExtraDrop, 123456789, "1.2345679E+08"},
        // Below 10,000,000 the fixed form stays, its decimals the single's.
        {"AL", pf::AddedLength, 1234567.8, "1234567.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.field);
        CheckerProject pr;
        NetworkTables& n = pr.n();
        n.PipeInts(1, pi::StartNode) = 10;
        n.PipeInts(1, pi::EndNode) = 20;
        n.PipeFloats(1, pf::HorizontalLength) = 1;
        n.PipeInts(1, pi::PipeType) = 1;
        n.PipeFloats(1, c.column) = c.value;
        n.PipeInts(1, pi::ProjectLineNo) = 19;
        makePipeLine(pr.s(), 1);
        EXPECT_EQ(pr.line(19), base + " " + c.keyword + c.field);
        KeptNumber read;
        ASSERT_TRUE(keywordValue(pr.line(19), c.keyword, read));
        EXPECT_FALSE(read.beyond);
        EXPECT_EQ(float(read.value), float(c.value)) << "reads back as the single stored";
    }
}

struct DirectionCase {
    const char* token;
    bool recognised;
    double direction;
    double slope;
};

TEST(PipeLine, DirectionTokens) {
    const DirectionCase cases[] = {
        {"SE", true, 135, 0},       {"SOUTHEAST", true, 180, 0}, {"NNE", true, 0, 0},
        {"D@5", false, 0, 5},       {"U@5", true, 999, 5},       {"*400", true, 0, 0},
        {"D", true, -999, 0},       {"down", true, -999, 0},     {"ne", true, 45, 0},
        {"W", true, 270, 0},        {"NW", true, 315, 0},        {"SW", true, 225, 0},
        {"*45@-10", true, 45, -10}, {"E@95", true, 90, 0},       {"X", false, 0, 0},
        {"", false, 0, 0},          {"@5", false, 0, 0},         {"*-5", true, 0, 0},
        {"UP", true, 999, 0},       {"EAST@2.5", true, 90, 2.5},
    };
    for (const auto& c : cases) {
        const DirectionField f = readDirectionField(c.token);
        EXPECT_EQ(f.recognised, c.recognised) << c.token;
        if (c.recognised) {
            EXPECT_DOUBLE_EQ(f.direction, c.direction) << c.token;
        }
        EXPECT_DOUBLE_EQ(f.slope, c.slope) << c.token;
    }
}

TEST(PipeLine, DirectionTextRoundsToTheCompassCodes) {
    EXPECT_EQ(directionText(44.6, 0), "NE");
    EXPECT_EQ(directionText(360, 0), "N");
    EXPECT_EQ(directionText(999, 0), "U");
    EXPECT_EQ(directionText(-999, 0), "D");
    EXPECT_EQ(directionText(90, 12.5), "E@12.50");
    EXPECT_EQ(directionText(44.4, 0), "*44.4");
    EXPECT_EQ(readDirectionField(directionText(44.6, 0)).direction, 45);
}

// What a line says of an upright pipe's slope reads back: the reading makes
// its rise of it, so a line written again without it moves the pipe's end.
TEST(PipeLine, DirectionTextKeepsAnUprightPipesSlope) {
    const struct {
        double direction, slope;
        const char* text;
    } cases[] = {
        {999, 68, "U@68.00"},       {999, -22, "U@-22.00"},       {999, 5, "U@5.00"},
        {-999, 68, "DOWN@68.00"},   {-999, -22.5, "DOWN@-22.50"}, {999, 0, "U"},
        {-999, 0, "D"},             {90, -68, "E@-68.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(directionText(c.direction, c.slope), c.text) << c.direction << "@" << c.slope;
        const DirectionField back = readDirectionField(directionText(c.direction, c.slope));
        EXPECT_TRUE(back.recognised) << c.text;
        EXPECT_EQ(back.direction, c.direction) << c.text;
        EXPECT_EQ(back.slope, c.slope) << c.text;
    }
}

// A full check, as an opening runs it, writes each pipe's direction in a form
// that puts its end where the text the user wrote put it, within half a
// millimetre: the compass code only where that holds (a short level pipe),
// the angle and slope otherwise as written, or in forms that read back to
// the very values. The next check, and the one after, leave every node there.
TEST(PipeLine, AFullCheckWritesADirectionOnlyInAFormThatKeepsItsPlace) {
    const struct {
        const char *length, *typed, *written;
    } cases[] = {
        {"50.000", "*44.6", "*44.6"},          {"0.050", "*44.6", "NE"},
        {"0.070", "*44.6", "NE"},              {"0.080", "*44.6", "*44.6"},
        {"50.000", "*89.5@-10.00", "*89.5@-10.00"}, {"0.050", "*89.5@-10.00", "*89.5@-10.00"},
        {"50.000", "*44.63", "*44.63"},        {"0.500", "*44.63", "*44.63"},
        {"0.500", "*44.43", "*44.4"},         {"50.000", "*44.43", "*44.43"},
        {"50.000", "*45.0", "NE"},             {"50.000", "ne", "NE"},
        {"50.000", "*359.7", "*359.7"},        {"0.050", "*359.7", "N"},
        {"50.000", "*0.4", "*0.4"},            {"50.000", "*270.45@5", "*270.45@5"},
        {"50.000", "*123.4@10", "*123.4@10.00"}, {"50.000", "ne@10.004", "NE@10.004"},
        {"50.000", "*44.6@44.6", "*44.6@44.6"}, {"50.000", "*135.3@45.4", "*135.3@45.4"},
        {"2.000", "U@68.004", "U@68.004"},     {"2.000", "DOWN@-22.5", "DOWN@-22.50"},
        {"50.000", "*224.70@-0.40", "*224.70@-0.40"}, {"1.000", "*315.02", "NW"},
        {"5.000", "*315.02", "*315.02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on " + c.length + " m");
        CheckerProject pr;
        pr.lines({"    1   10  100    2.000 N       1   0",
                  "   10   20   50 " + std::string(c.length) + " " + c.typed + " 1 0   1  9.000",
                  "   20   30   50    2.000 E       1   0"});
        pr.readOnly();
        const NodePlaces typed = nodePlaces(pr.s());
        ASSERT_TRUE(pr.check(CheckMode::Full));
        LineTokens tokens(pr.line(20));
        for (int i = 0; i < 4; ++i) tokens.next();
        EXPECT_EQ(tokens.next(), c.written) << pr.line(20);
        EXPECT_EQ(movedEnd(typed, nodePlaces(pr.s()), 0, 0, 0), "") << "opened";
        ASSERT_TRUE(pr.check());
        EXPECT_EQ(movedEnd(typed, nodePlaces(pr.s()), 0, 0, 0), "") << "checked again";
        ASSERT_TRUE(pr.check(CheckMode::Full));
        EXPECT_EQ(movedEnd(typed, nodePlaces(pr.s()), 0, 0, 0), "") << "opened again";
    }
}

// A loop's closing pipe is written as typed where that puts its end, at its
// length, within a hundredth of a millimetre of the way between the nodes it
// joins, else exactly that way in the fewest decimals (never rounded to a
// compass code or one decimal that lies elsewhere: 44.63 is no "NE"). The
// next checks read it back as closing the loop, north written 0 or 360
// alike; opened (the pipe it closes onto deleted), it leaves the node where
// it was, to the millimetre its length is written to.
TEST(PipeLine, ALoopsClosingPipeIsWrittenAsTypedOrAsItsNodesLie) {
    const struct {
        const char *feed, *partner, *side, *closer, *written;
        double ownEnd = 0.001; // how near the node the check puts the pipe's own end
    } cases[] = {
        {"NE", "10 20 50 50.000 NE", "10 30 50 0.321 SE", "30 20 50 50.001 *44.632713", "*44.63217"},
        {"NE", "10 20 50 50.000 NE@2.50", "10 30 50 0.321 SE", "30 20 50 50.001 *44.632713@2.49997",
         "*44.63217@2.49995"},
        {"N", "10 20 50 10 N", "10 30 50 0.050 E", "30 20 50 10.0001 *359.714", "*359.7135"},
        {"N", "10 20 50 10 N", "10 30 50 0.050 W", "30 20 50 10.0001 *0.286", "*0.2865"},
        {"N", "10 20 50 50 N@3", "10 30 50 0.436 E", "30 20 50 50.002 *359.5004@2.9997", "*359.50039@2.99989"},
        {"E", "10 20 50 50 E", "10 30 50 0.436 N", "30 20 50 50.002 *90.4996", "*90.4996"},
        {"N", "10 20 50 50 N", "10 30 50 0.611 E", "30 20 50 50.004 *359.2", "*359.29988"},
        {"N", "10 20 50 50 N", "10 30 50 0.050 E", "30 20 50 50.000 *359.9427", "*359.9427"},
        {"N", "10 20 50 50 N", "10 30 50 0.050 W", "30 20 50 50.000 *0.0573", "*0.0573"},
        {"N", "10 20 50 999 N", "10 30 50 5.000 E", "30 20 50 999.013 *359.713", "*359.713237"},
        {"N", "10 20 50 8 N", "10 30 50 0.064 W", "30 20 50 8.000 *0.459", "*0.4584"},
        {"E", "10 20 50 20 E", "10 30 50 2.000 N", "30 20 50 20.100 *95.7106", "*95.7106"},
        // 15 mm apart across east over 999 m: the check takes the way as east
        // (its own end 15 mm beside the node), the line keeps it as the nodes
        // lie.
        {"E", "10 20 50 999 E", "10 30 50 0.015 N", "30 20 50 999.000 *90.001", "*90.00086", 0.016},
        {"N", "10 20 50 5 N", "10 30 50 5.000 E", "30 20 50 7.071 nw", "NW"},
        {"N", "10 20 50 5 N", "10 30 50 5.000 E", "30 20 50 7.071 *315", "*315"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closer);
        CheckerProject pr;
        pr.lines({std::string("1 10 100 2.000 ") + c.feed, c.partner, c.side, c.closer});
        for (const CheckMode mode : {CheckMode::Full, CheckMode::Recheck, CheckMode::Full}) {
            ASSERT_TRUE(pr.check(mode));
            EXPECT_TRUE(pr.shown.empty()) << pr.shown.front().problem;
            EXPECT_EQ(pr.n().PipeInts(4, pi::LoopPartner), 2);
            // The closing pipe ends on the node it closes on, as far as its
            // length as read (to the millimetre) takes it.
            for (const int col : {pf::EndNodeX, pf::EndNodeY, pf::EndNodeZ})
                EXPECT_NEAR(pr.n().PipeFloats(4, col), pr.n().PipeFloats(2, col), c.ownEnd) << "coordinate " << col;
            LineTokens tokens(pr.line(22));
            for (int i = 0; i < 4; ++i) tokens.next();
            EXPECT_EQ(tokens.next(), c.written) << pr.line(22);
        }
        const NodePlaces closed = nodePlaces(pr.s());
        pr.putLine(20, "Z!Z!");
        ASSERT_TRUE(pr.check(CheckMode::Full));
        EXPECT_EQ(pr.n().PipeInts(3, pi::LoopPartner), 0) << "opened";
        const auto& was = closed.at({10, 20});
        const auto now = nodePlaces(pr.s()).at({30, 20});
        EXPECT_LE(std::hypot(now[0] - was[0], now[1] - was[1], now[2] - was[2]), 0.0005) << "node 20, opened";
    }
}

// The way composed for a loop's closing pipe is one the check reads as
// closing the loop, wherever the nodes lie: across east or west within
// 0.02 m (read as due east or west, degrees from where they lie) and within
// 0.02 m in plan (read upright). Opened, the pipe goes the way its nodes
// lay: one read upright is written upright only where they lie one above
// the other.
TEST(PipeLine, AClosingPipesWayReadsBackAsClosingAndOpenedKeepsItsNodes) {
    const struct {
        double dx, dy, dz, length;
        const char* written;
    } closing[] = {
        {0.3, 0.015, 0, 0.3, "E"},      {0.05, -0.019, 0, 0.053, "E"}, {-0.3, 0.01, 0.02, 0.3, "W"},
        {0.019, 0, 0.5, 0.5, "U"},      {0, 0.015, -0.8, 0.8, "D"},     {3, 4, 0, 5, "*36.87"},
        {0.05, 0.0005, 0, 0.05, "*90.5"},
    };
    for (const auto& c : closing) {
        const std::string way = closingWayText(c.dx, c.dy, c.dz, c.length, c.written);
        EXPECT_TRUE(closingTextReadsBack(way, c.length, c.dx, c.dy, c.dz))
            << way << " for " << c.dx << ", " << c.dy << ", " << c.dz;
    }
    const struct {
        double dx, dy, dz, length;
        bool upright;
    } opened[] = {
        {0.019, 0, 0.5, 0.5, false},     {0, 0.015, -0.8, 0.8, false}, {-0.012, -0.009, 1.6, 1.6, false},
        {0.01, 0.01, 0, 0.014, false},   {0, 0, 1.2, 1.2, true},       {0, 0, -0.3, 0.3, true},
        {0.000004, 0, 2, 2, true},
    };
    for (const auto& c : opened) {
        const std::string way = placingWayText(c.dx, c.dy, c.dz, c.length, c.dz < 0 ? "D" : "U");
        SCOPED_TRACE(way);
        const DirectionField f = readDirectionField(way);
        ASSERT_TRUE(f.recognised);
        EXPECT_EQ(std::fabs(f.direction) > 360, c.upright);
        std::array<double, 3> end{0, 0, f.direction < 0 ? -c.length : c.length};
        if (!c.upright) {
            const PipeRun r = storedRun(c.length, f.slope);
            end = {r.run * std::sin(f.direction * CheckDegToRad), r.run * std::cos(f.direction * CheckDegToRad), r.rise};
        }
        EXPECT_LE(std::hypot(end[0] - c.dx, end[1] - c.dy, end[2] - c.dz), 0.0005);
    }
}

// A closing pipe's line about to be inserted keeps a way or length that
// does not close the loop, for the check to tell ([Error 9]); one that
// closes it is composed as every closing pipe is.
TEST(PipeLine, AClosingLineThatDoesNotCloseTheLoopIsLeftForTheCheckToTell) {
    CheckerProject pr;
    pr.lines({"1 10 80 2.000 N", "10 30 50 1.000 E", "10 20 50 1.019 E@26.134", "10 40 50 2.000 S"});
    ASSERT_TRUE(pr.check(CheckMode::Full));
    for (const char* line : {"30 20 50 0.500 E 1 0", "30 20 50 0.800 U 1 0", "30 20 50 0.500 D 1 0",
                             "30 20 50 0.500 N@60 1 0"})
        EXPECT_EQ(closedLine(pr.s(), line, 22).text(), line);
    EXPECT_EQ(closedLine(pr.s(), "30 20 50 0.500 U 1 0", 22).text(), "30 20 50 0.500 U 1 0");
    // Across east, 2.9 degrees from it: the check reads it due east.
    CheckerProject east;
    east.lines({"1 10 80 2.000 N", "10 30 50 0.015 N", "10 20 50 0.300 E", "10 40 50 2.000 S"});
    ASSERT_TRUE(east.check(CheckMode::Full));
    EXPECT_EQ(closedLine(east.s(), "30 20 50 0.300 N 1 0", 22).text(), "30 20 50 0.300 N 1 0");
    EXPECT_EQ(directionFieldOf(closedLine(east.s(), "30 20 50 0.300 E 1 0", 22).text()), "E");
}

// A closing pipe's line inserted at the end of the pipe lines or among
// them is composed before it is stored: typed "NE" toward a node that lies
// at 44.63 degrees, it is written the way the node lies.
TEST(PipeLine, ClosingLinesInsertedAnywhereAreComposed) {
    for (const bool atEnd : {true, false}) {
        SCOPED_TRACE(atEnd ? "at the end" : "among the lines");
        CheckerProject pr;
        pr.lines({"1 10 100 2.000 NE", "10 20 50 50.000 NE", "10 30 50 0.321 SE", "10 40 50 2.000 S"});
        ASSERT_TRUE(pr.check(CheckMode::Full));
        const std::vector<std::string> line = {"30 20 50 50.001 NE 1 0"};
        ASSERT_TRUE(atEnd ? insertPipeLines(pr.s(), line, 1, 0) : insertPipeLinesAfter(pr.s(), 21, line, 1, 0));
        EXPECT_EQ(directionFieldOf(pr.line(atEnd ? 23 : 22)), "*44.63217");
    }
}

// A direction and slope the tables hold, written so that they read back
// the same: the compass code or the angle with one decimal and the slope
// with two where those do, else the angle and slope in their shortest such
// forms.
TEST(PipeLine, AnExactDirectionTextReadsBackToTheSameValues) {
    const struct {
        double direction, slope;
        const char* text;
    } cases[] = {
        {45, 0, "NE"},           {44.6, 0, "*44.6"},         {44.63, 0, "*44.63"},
        {90, -10, "E@-10.00"},   {89.5, -10.004, "*89.5@-10.004"}, {999, 68.004, "U@68.004"},
        {-999, 0, "D"},          {-999, -22.25, "DOWN@-22.25"}, {123.456789, 0.5, "*123.45679@0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exactDirectionText(c.direction, c.slope), c.text);
        const DirectionField back = readDirectionField(c.text);
        EXPECT_TRUE(back.recognised) << c.text;
        EXPECT_EQ(float(back.direction), float(c.direction)) << c.text;
        EXPECT_EQ(float(back.slope), float(c.slope)) << c.text;
    }
}

TEST(PipeLine, LineKinds) {
    EXPECT_EQ(pipeLineKind("12"), LineKind::Short);
    EXPECT_EQ(pipeLineKind("Z!Z! 10 20"), LineKind::Deleted);
    EXPECT_EQ(pipeLineKind("' a comment"), LineKind::Comment);
    EXPECT_EQ(pipeLineKind(" 'x"), LineKind::Pipe);
    // The end is the line a project file's reader ends the project lines
    // at, and no other: what only begins as it does is no pipe and no end.
    const struct {
        const char* line;
        LineKind kind;
    } ends[] = {
        {"END", LineKind::End},           {"  END  ", LineKind::End},          {"end", LineKind::NotAPipe},
        {"End", LineKind::NotAPipe},      {"end of data", LineKind::NotAPipe}, {"END300", LineKind::NotAPipe},
        {"END\t", LineKind::NotAPipe},    {"  ???END", LineKind::NotAPipe},    {"  ???end of main", LineKind::NotAPipe},
        {"  End300  40 1.5 E", LineKind::NotAPipe}, {"' END", LineKind::Comment}, {"10 ENDS 25 1 E", LineKind::Pipe},
    };
    for (const auto& c : ends) EXPECT_EQ(pipeLineKind(c.line), c.kind) << "[" << c.line << "]";
}

TEST(PipeLine, TokensEndWithTheLineAndPassOverTheErrorMarker) {
    LineTokens t("  ???  10 20\t5 x");
    EXPECT_EQ(t.next(), "10");
    EXPECT_EQ(t.next(), "20\t5") << "a tab belongs to its token";
    EXPECT_FALSE(t.ended());
    EXPECT_EQ(t.next(), "x");
    EXPECT_TRUE(t.ended());

    LineTokens glued("  ???10 20");
    EXPECT_EQ(glued.next(), "10");

    LineTokens trailing("1 2 ");
    trailing.next();
    EXPECT_EQ(trailing.next(), "2");
    EXPECT_FALSE(trailing.ended());
    EXPECT_TRUE(trailing.exhausted());

    EXPECT_TRUE(hasErrorMarker("  ???  10"));
    EXPECT_TRUE(hasErrorMarker("???10"));
    EXPECT_FALSE(hasErrorMarker("  10 ???"));
}

TEST(PipeLine, KeywordValues) {
    KeptNumber v;
    EXPECT_TRUE(keywordValue("10 20 25 1 N 1 0 AE 2 3", "AE", v));
    EXPECT_EQ(v.value, 23) << "blanks inside a number are skipped";
    EXPECT_FALSE(keywordValue("10 20 25 1 N", "HY", v));
    EXPECT_TRUE(keywordValue("X OP50 OP70", "OP", v));
    EXPECT_EQ(v.value, 50) << "only the first occurrence counts";
}

} // namespace
} // namespace qor::test

#include "projectfiles/project_file.h"

namespace qor::test {
namespace {

TEST(PipeLine, TheProjectFileWriterComposesThroughTheChecker) {
    CheckerProject pr;
    NetworkTables& n = pr.n();
    n.PipeInts(1, pi::StartNode) = 1;
    n.PipeInts(1, pi::EndNode) = 2;
    n.PipeFloats(1, pf::HorizontalLength) = 2;
    n.PipeInts(1, pi::PipeType) = 1;
    n.PipeInts(1, pi::ProjectLineNo) = 19;
    const PipeLineComposer compose = makePipeLine; // what the writers of the project file are given
    compose(pr.s(), 1);
    EXPECT_EQ(pr.line(19), "   1    2   0   2.000 N           1  0");
}

} // namespace
} // namespace qor::test
