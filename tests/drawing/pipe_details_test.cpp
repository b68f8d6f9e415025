// The pipe details block line by line, and the viewer's highlight and
// stepping buttons.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "drawing/pipe_details.h"
#include "drawing_fixture.h"

using namespace qor;
using namespace qor::test;

namespace {

// Splits only on "\r\n", so a lone "\n" stays inside a line; it always returns at least one
// element. For example "a\r\n\r\nb" gives "a", "" and "b", and an empty block gives one empty
// line.
std::vector<std::string> linesOf(const std::string& block) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const auto at = block.find("\r\n", from);
        out.push_back(block.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 2;
    }
}

// Compares whole lines exactly, so the padding and the number of decimals in the expected text
// must match character for character.
bool hasLine(const std::string& block, const std::string& line) {
    for (const std::string& l : linesOf(block))
        if (l == line) return true;
    return false;
}

// rfind(start, 0) == 0 tests for a prefix. The tests use it to check that a kind of line is
// absent, whatever value it would carry.
bool hasLineStarting(const std::string& block, const std::string& start) {
    for (const std::string& l : linesOf(block))
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// A riser from the source and a pipe east with a head: all its optional
// items set, so that every line kind but the vertical length shows.
struct DetailsNet : Net {
    // Pipe 1 runs from node 100 to 110 with direction 999, length 3 and size 80. Pipe 2 runs east
    // from 110 to 120, 4.5 m at 50 mm, so it starts at z = 3. The expected "Act length: 5.700 m"
    // is the 4.5 m length plus the 1.2 m added length.
    DetailsNet() {
        pipe(100, 110, 999, 3, 80);
        pipe(110, 120, 90, 4.5, 50);
        // Size index 3 on pipe 2 picks this entry, which appears as "Bore: 53.10 mm".
        s().pipeData.BoreTable[1][3] = 53.1;
        n().PipeInts(2, pi::SizeIndex) = 3;
        n().PipeFloats(2, pf::AddedLength) = 1.2;
        n().PipeInts(2, pi::GeometryElbows) = 1;
        n().PipeInts(2, pi::ValveType) = 2;
        n().PipeFloats(2, pf::HydrantFlow) = -50;
        n().PipeFloats(2, pf::OrificeK) = 1;  // not above 1: no line
        n().PipeFloats(2, pf::ExtraDrop) = 0.5; // not above 1 bar: no line
        // The head sits on pipe 2. Its 9 and 5 appear as "Area: 9.000 sq.m" and "Reqd. dens: 5.000
        // mm/min", and it is reported at node 120.
        const int h = head(2, 9, 5);
        n().HeadFloats(h, hf::HeadCodeRow) = 3;
        n().HeadFloats(h, hf::KFactor) = 80;
        n().HeadFloats(h, hf::HeadMinPressure) = 0.5;
        s().FloatVars[fv::WaterMetresPerBar] = 10.2;
        // A nonzero specific gravity is needed once results are shown; the division-by-zero test
        // sets it to 0.
        s().FloatVars[fv::FluidSg] = 1;
    }
    // CalcState 3 makes the results lines appear (state 2 hides them again). The numbers give the
    // expected P.d/m: 0.0123 bar over 7.2 m is 0.0017083 bar/m, shown as 1.708 mbar/m. The
    // friction drop -0.0123 is shown as 0.012, without its sign.
    void calculate() {
        s().IntVars[iv::CalcState] = 3;
        n().PipeFloats(2, pf::PipeFlow) = 123.4567;
        n().PipeFloats(2, pf::Velocity) = 0.93;
        n().PipeFloats(2, pf::TotalLength) = 7.2;
        n().PipeFloats(2, pf::StartPressure) = 2.5;
        n().PipeFloats(2, pf::FrictionDrop) = -0.0123;
        n().PipeFloats(2, pf::EndPressure) = 2.4877;
        n().HeadFloats(1, hf::HeadFlow) = 50.5;
        n().HeadFloats(1, hf::HeadPressure) = 0.4;
        n().HeadFloats(1, hf::HeadHeight) = 3;
    }
};

// Each label is padded to ten characters before the colon. There is no "Vert len" line because
// pipe 2 is level. Valve type 2 reads "Alarm valve". The hydrant flow of -50 shows here, while a
// flow of exactly 1 shows no line.
const char* const BeforeCalculation[] = {
    " Pipe size:    50     mm",
    " Pipe type:    Medium steel   [ 1]",
    "      Bore:    53.10  mm",
    "Horiz leng:     4.500 m",
    "Act length:     5.700 m",
    " Direction: East",
    "     Slope:     0.000 deg",
    "    Static:     0.000 m",
    "    Elbows:     1",
    "      Tees:     0",
    "Valve type: Alarm valve",
    "   Hydrant:   -50.000 L/min",
    " Start 'x':     0.000 m",
    " Start 'y':     0.000 m",
    " Start 'z':     3.000 m",
    "   End 'x':     4.500 m",
    "   End 'y':     0.000 m",
    "   End 'z':     3.000 m",
    "  Upstream:   100  110",
};

// 123.4567 rounds to 123.457 and 2.4877 to 2.488, both shown to three decimals.
const char* const PipeResults[] = {
    " Flow rate:   123.457 L/min",
    "  Velocity:     0.930 m/s",
    "Eq. length:     7.200 m",
    "Start pres:     2.500 bar",
    "  Friction:     0.012 bar",
    "    Static:     0.000 bar",
    " End press:     2.488 bar",
    "     P.d/m:     1.708 mbar/m",
};

// The head section opens with a blank line, the heading and another blank line before its fields.
const char* const HeadLines[] = {
    "",
    "    Head number 1 of 1",
    "",
    "   Node no:   120",
    " Head code:     3",
    "   Orifice:    15.0   mm",
    "'K' factor:    80.00",
    "      Area:     9.000 sq.m",
    "Min. press:     0.500 bar",
    "Reqd. dens:     5.000 mm/min",
    "'x' co-ord:     4.500 m",
    "'y' co-ord:     0.000 m",
    "'z' co-ord:     3.000 m",
};

// The actual density 5.611 is the head flow 50.5 over the 9 sq.m area.
const char* const HeadResults[] = {
    " Flow rate:    50.500 L/min",
    " Act. dens:     5.611 mm/min",
    "  Pressure:     0.400 bar",
    "    Height:     3.000 m",
};

// Ends every line with "\r\n" and then adds one more "\r\n", so a blank line comes before the
// closing text. That closing text has no line end of its own.
std::string joined(std::initializer_list<std::vector<std::string>> parts, int pipe) {
    std::string t;
    for (const auto& part : parts)
        for (const std::string& l : part) t += l + "\r\n";
    return t + "\r\nEnd of details for pipe " + std::to_string(pipe);
}

// N is deduced from the array, so each table is copied whole into a vector.
template <std::size_t N>
std::vector<std::string> v(const char* const (&a)[N]) {
    return std::vector<std::string>(a, a + N);
}

// Records only the last call of each kind. The buttons start as true, so a false seen by a test
// must have come from setStepButtons. pic1 hands out the recording surface, so highlight drawing
// lands in surface.ops.
class FakeViewer : public PipeViewer {
public:
    RecordingSurface surface;
    bool upstream = true, previous = true, next = true;
    std::string block, heading;
    int shows = 0;
    DrawSurface& pic1() override { return surface; }
    void setStepButtons(bool u, bool p, bool n) override {
        upstream = u;
        previous = p;
        next = n;
    }
    void showDetails(const std::string& b, const std::string& h) override {
        block = b;
        heading = h;
        ++shows;
    }
};

} // namespace

TEST(PipeDetails, WholeBlockBeforeAndAfterACalculation) {
    DetailsNet net;
    // Before a calculation only the input lines and the head lines appear.
    EXPECT_EQ(pipeDetailsBlock(net.s(), 2), joined({v(BeforeCalculation), v(HeadLines)}, 2));
    net.calculate();
    EXPECT_EQ(pipeDetailsBlock(net.s(), 2),
              joined({v(BeforeCalculation), v(PipeResults), v(HeadLines), v(HeadResults)}, 2));
    // A check after the calculation takes the results away again.
    net.s().IntVars[iv::CalcState] = 2;
    EXPECT_EQ(pipeDetailsBlock(net.s(), 2), joined({v(BeforeCalculation), v(HeadLines)}, 2));
}

// Starts from DetailsNet and raises or clears one optional value at a time.
TEST(PipeDetails, OptionalLinesAppearOnlyAboveTheirThresholds) {
    DetailsNet net;
    NetworkTables& n = net.n();
    n.PipeFloats(2, pf::HydrantFlow) = 1; // exactly 1 L/min: no line
    // 80.5 is above 1, so an "Orifice pl" line appears, unlike DetailsNet's value of 1.
    n.PipeFloats(2, pf::OrificeK) = 80.5;
    // 1.25 bar is above the 1 bar that DetailsNet's 0.5 did not reach.
    n.PipeFloats(2, pf::ExtraDrop) = 1.25;
    // DetailsNet has no couplings and no "Victaulics" line; two couplings bring the line in.
    n.PipeInts(2, pi::VjCouplings) = 2;
    // Valve type 0 drops the valve line altogether.
    n.PipeInts(2, pi::ValveType) = 0;
    n.HeadFloats(1, hf::HeadCodeRow) = 0;
    const std::string b = pipeDetailsBlock(net.s(), 2);
    EXPECT_FALSE(hasLineStarting(b, "   Hydrant: "));
    EXPECT_TRUE(hasLine(b, "Orifice pl:    80.500"));
    EXPECT_TRUE(hasLine(b, "  Extra pd:     1.250 bar"));
    EXPECT_TRUE(hasLine(b, "Victaulics:     2"));
    EXPECT_FALSE(hasLineStarting(b, "Valve type: "));
    // A head without a head code: no code and orifice lines, the rest stays.
    EXPECT_FALSE(hasLineStarting(b, " Head code: "));
    EXPECT_FALSE(hasLineStarting(b, "   Orifice: "));
    EXPECT_TRUE(hasLine(b, "'K' factor:    80.00"));
}

// Direction 999 means up and -999 means down. The slope of such a pipe prints as 0. A slope of 60
// or -60 counts as vertical but 45 does not. 360 wraps to North, multiples of 45 get compass
// names, and other directions print with one decimal. -45 stays "-45.0 deg from N" rather than
// being read as North West.
TEST(PipeDetails, DirectionsSlopesAndTheLengthLabel) {
    struct Case {
        double direction, slope;
        const char* directionLine;
        const char* slopeLine;
        bool vertical;
    };
    const Case cases[] = {
        {999, 30, " Direction: Up", "     Slope:     0.000 deg", true},
        {-999, 0, " Direction: Down", "     Slope:     0.000 deg", true},
        {0, 60, " Direction: North", "     Slope:    60.000 deg", true},
        {0, -60, " Direction: North", "     Slope:   -60.000 deg", true},
        {0, 45, " Direction: North", "     Slope:    45.000 deg", false},
        {360, 0, " Direction: North", "     Slope:     0.000 deg", false},
        {225, 0, " Direction: South West", "     Slope:     0.000 deg", false},
        {315, 10, " Direction: North West", "     Slope:    10.000 deg", false},
        {30, 0, " Direction: 30.0 deg from N", "     Slope:     0.000 deg", false},
        {-45, 0, " Direction: -45.0 deg from N", "     Slope:     0.000 deg", false},
    };
    // A fresh Net for each case keeps the pipe under test as pipe 1.
    for (const Case& c : cases) {
        Net net;
        net.pipe(100, 110, c.direction, 3, 50, c.slope);
        const std::string b = pipeDetailsBlock(net.s(), 1);
        // Tags any failure with the case's direction line.
        SCOPED_TRACE(c.directionLine);
        EXPECT_TRUE(hasLine(b, c.directionLine));
        EXPECT_TRUE(hasLine(b, c.slopeLine));
        EXPECT_TRUE(hasLine(b, c.vertical ? "  Vert len:     3.000 m" : "Horiz leng:     3.000 m"));
    }
}

// Pipe 1 is size 0 and marked unsized, which gives the " [0]" suffix. It starts at the origin, has
// nothing upstream, has no results because nothing was calculated, and carries no head.
TEST(PipeDetails, FirstPipeUnsizedAndTheEnd) {
    Net net;
    net.pipe(100, 110, 90, 3, 0);
    net.n().PipeInts(1, pi::Unsized) = 1;
    // Chains pipes 2 to 7 from 110->120 up to 160->170 at the default size, so pipe 7's upstream
    // pipe is 150->160.
    for (int i = 2; i <= 7; ++i) net.pipe(100 + 10 * i - 10, 100 + 10 * i, 90, 2);
    const std::string first = pipeDetailsBlock(net.s(), 1);
    EXPECT_TRUE(hasLine(first, " Pipe size:     0     mm [0]"));
    EXPECT_TRUE(hasLine(first, " Start 'x':     0.000 m"));
    EXPECT_TRUE(hasLine(first, " Start 'y':     0.000 m"));
    EXPECT_TRUE(hasLine(first, " Start 'z':     0.000 m"));
    EXPECT_FALSE(hasLineStarting(first, "  Upstream: "));
    EXPECT_FALSE(hasLineStarting(first, " Flow rate: "));
    EXPECT_FALSE(hasLineStarting(first, "    Head number"));

    const std::string last = pipeDetailsBlock(net.s(), 7);
    EXPECT_TRUE(hasLine(last, " Pipe size:    50     mm")); // sized: no " [0]"
    EXPECT_TRUE(hasLine(last, "  Upstream:   150  160"));
    const std::string tail = "\r\n\r\nEnd of details for pipe 7";
    // Guards the substr below against a block shorter than the tail.
    ASSERT_GE(last.size(), tail.size());
    EXPECT_EQ(last.substr(last.size() - tail.size()), tail);
}

// The surface op count is taken after the draw, so any drawing done by text mode would raise it.
TEST(PipeDetails, TextModeFillsPipeInfoTextAndTouchesNothingElse) {
    DetailsNet net;
    RecordingHost host;
    net.draw(host);
    net.s().IntVars[iv::HighlightedPipe] = 1;
    net.s().IntVars[iv::SelectedPipe] = 2;
    const std::size_t ops = host.surface.ops.size();
    PipeDetailsText(net.s(), 2, DetailsTextMode);
    EXPECT_EQ(net.s().sd[sdv::PipeInfoText], pipeDetailsBlock(net.s(), 2));
    EXPECT_EQ(net.s().IntVars[iv::HighlightedPipe], 1);
    EXPECT_EQ(host.surface.ops.size(), ops);
}

// With results present and a specific gravity of 0, the error must leave PipeInfoText as it was.
TEST(PipeDetails, ResultsWithNoFluidReachTheCallerAndKeepTheOldText) {
    DetailsNet net;
    net.calculate();
    net.s().FloatVars[fv::FluidSg] = 0;
    net.s().sd[sdv::PipeInfoText] = "before";
    try {
        PipeDetailsText(net.s(), 2, DetailsTextMode);
        // Reached only when no QorError was thrown.
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), err::DivisionByZero);
    }
    EXPECT_EQ(net.s().sd[sdv::PipeInfoText], "before");
}

// The previous and upstream buttons go off on the first pipe, and next goes off on the last. A
// single pipe turns all three off.
TEST(PipeDetailsViewer, StepButtonsFollowThePipe) {
    struct Case {
        int pipes, selected;
        bool upstream, previous, next;
    };
    const Case cases[] = {
        {3, 1, false, false, true},
        {3, 2, true, true, true},
        {3, 3, true, true, false},
        {1, 1, false, false, false},
    };
    for (const Case& c : cases) {
        Net net;
        // Pipe i runs from node 100 + 10(i - 1) to 100 + 10i, so each pipe has the one before it
        // upstream.
        for (int i = 1; i <= c.pipes; ++i) net.pipe(100 + 10 * (i - 1), 100 + 10 * i, 90, 2);
        net.s().IntVars[iv::SelectedPipe] = c.selected;
        FakeViewer viewer;
        PipeDetailsText(net.s(), c.selected, DetailsViewerMode, &viewer);
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(viewer.upstream, c.upstream);
        EXPECT_EQ(viewer.previous, c.previous);
        EXPECT_EQ(viewer.next, c.next);
    }
}

// In viewer mode PipeInfoText receives the heading, not the block, and the block goes to the
// viewer.
TEST(PipeDetailsViewer, ShowsTheBlockAndTheHeading) {
    DetailsNet net;
    net.s().IntVars[iv::SelectedPipe] = 2;
    FakeViewer viewer;
    PipeDetailsText(net.s(), 2, DetailsViewerMode, &viewer);
    EXPECT_EQ(viewer.heading, "Start node 110   End node 120");
    EXPECT_EQ(viewer.block, pipeDetailsBlock(net.s(), 2));
    EXPECT_EQ(net.s().sd[sdv::PipeInfoText], "Start node 110   End node 120");
}

// The plan was drawn first, so the screen ends used by the highlight already exist.
TEST(PipeDetailsViewer, HighlightMovesFromPipeToPipe) {
    Net net;
    net.pipe(100, 110, 999, 3, 80); // a riser: a point in plan
    net.pipe(110, 120, 90, 4.5, 50);
    net.pipe(120, 130, 90, 4.5, 100);
    RecordingHost host;
    net.draw(host);
    Session& s = net.s();
    FakeViewer viewer;
    const Rgb green{0, 255, 0}, blue{0, 0, 255};

    s.IntVars[iv::SelectedPipe] = 2;
    PipeDetailsText(s, 2, DetailsViewerMode, &viewer);
    // Nothing was highlighted before, so only the green line of pipe 2 is drawn.
    ASSERT_EQ(viewer.surface.of("line").size(), 1u);
    Op l = viewer.surface.of("line")[0];
    EXPECT_EQ(l.colour, green);
    EXPECT_EQ(l.width, 1); // 50 mm is not above the welded-elbow size 65
    // Counts the lines drawn between pipe 2's screen ends: exactly one.
    EXPECT_EQ(linesBetween(viewer.surface, net.start(2), net.end(2)), 1);
    EXPECT_TRUE(viewer.surface.of("circle").empty());
    EXPECT_EQ(s.IntVars[iv::HighlightedPipe], 2);

    // The same pipe again draws nothing.
    PipeDetailsText(s, 2, DetailsViewerMode, &viewer);
    // Still the single op from the first call.
    EXPECT_EQ(viewer.surface.ops.size(), 1u);

    // Upstream to the riser: pipe 2 back in blue, the riser green with its circle.
    viewer.surface.ops.clear();
    s.IntVars[iv::SelectedPipe] = 1;
    // The old highlight is restored first, then the new one is drawn.
    PipeDetailsText(s, 1, DetailsViewerMode, &viewer);
    const auto lines = viewer.surface.of("line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].colour, blue);
    EXPECT_EQ(lines[0].width, 1);
    EXPECT_EQ(lines[1].colour, green);
    // The 80 mm riser is drawn at width 2, against width 1 for the 50 mm pipe.
    EXPECT_EQ(lines[1].width, 2); // 80 mm
    const auto circles = viewer.surface.of("circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].colour, green);
    // The riser has no length in plan, so it is also marked by a circle of radius 3 at its start
    // point.
    EXPECT_DOUBLE_EQ(circles[0].r, 3);
    EXPECT_NEAR(circles[0].x1, net.start(1).x, 1e-9);
    EXPECT_EQ(s.IntVars[iv::HighlightedPipe], 1);
}
