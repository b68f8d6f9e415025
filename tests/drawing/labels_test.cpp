// The Display item written beside each pipe and the flow and direction arrows.
#include <gtest/gtest.h>

#include "core/format.h"
#include "core/ini_file.h"
#include "core/program_folder_env.h"
#include "drawing/pipe_labels.h"
#include "drawing_fixture.h"
#include "support/test_paths.h"

using namespace qor;
using namespace qor::test;

namespace {
// Each call draws onto a fresh RecordingHost, so the texts returned come from this one draw of the
// whole net with the chosen label item, not from earlier draws.
std::vector<std::string> drawnTexts(Net& net, int item) {
    net.s().IntVars[iv::PipeLabelItem] = item;
    RecordingHost host;
    net.draw(host);
    return host.surface.texts();
}

// Arrow strokes are told apart from the pipe lines only by their colour, (255, 0, 255). Each arrow
// shows up here as two strokes, which is why the tests below count 2 or 4.
std::vector<Op> arrows(const RecordingSurface& s) {
    std::vector<Op> out;
    for (const Op& o : s.of("line"))
        if (o.colour == Rgb{255, 0, 255}) out.push_back(o);
    return out;
}
} // namespace

// For one pipe with a head, each label item is checked for its text, for whether it sits at the
// pipe's end rather than its middle, and for whether it is written once per node. Results only
// appear once CalcState is 3.
TEST(PipeLabels, TextsOfTheItems) {
    Net net;
    // The expected texts read these arguments back: end node 20 (" 20"), direction 45 ("
    // 45.0"), length 12.5 ("   12.500"), size 50 and slope 2.5.
    const int p = net.pipe(10, 20, 45, 12.5, 50, 2.5);
    // The head's area is 12.25. After a calculation, the density label is head flow over area: 98
    // / 12.25 = 8.00, which gives "     8.00" below rather than the 7.5 passed here.
    const int h = net.head(p, 12.25, 7.5);
    NetworkTables& n = net.n();
    n.PipeFloats(p, pf::TotalLength) = 14.75;
    // A negative flow is written without its sign and to one decimal: -123.44 gives "    123.4".
    n.PipeFloats(p, pf::PipeFlow) = -123.44;
    // Pressures have three decimals in a field of nine: 1.2345 gives "    1.235".
    n.PipeFloats(p, pf::EndPressure) = 1.2345;
    n.PipeFloats(p, pf::Velocity) = 2.345;
    n.PipeFloats(p, pf::FrictionDrop) = 0.4567;
    n.HeadFloats(h, hf::HeadFlow) = 98;
    n.HeadFloats(h, hf::HeadCodeRow) = 3;
    // Only the ActualLength item reads this field, to five decimals (" 12.51235"). The PipeLength
    // item still shows the 12.5 the pipe was made with.
    n.PipeFloats(p, pf::PipeLength) = 12.51234567;
    Session& s = net.s();
    // At 3 the result items (flow, pressure, velocity, drop, density, equivalent length) have
    // text. The next test shows 0, 1 and 2 leave them empty.
    s.IntVars[iv::CalcState] = 3;
    struct Case {
        int item;
        std::string text;
        bool atEnd, once;
    } cases[] = {
        {label::NodeNumbers, " 20", true, true},
        {label::PipeSize, " 50", false, false},
        {label::PipeLength, "   12.500", false, false},
        {label::Direction, "    45.0", false, false},
        {label::Slope, "     2.5", false, false},
        {label::PipeTypes, "Medium steel", false, false},
        {label::Fittings, "", false, false},
        {label::EquivLengths, "   14.750", false, false},
        {label::Heights, fmtNum(n.PipeFloats(p, pf::EndNodeZ), 9, 3), true, true},
        {label::HeadCodes, " 3", true, false},
        {label::HeadAreas, "   12.250", true, false},
        {label::FlowRate, "    123.4", false, false},
        {label::Pressures, "    1.235", true, true},
        {label::Velocities, "    2.35", false, false},
        {label::PressureDrops, "    0.457", false, false},
        {label::HeadDensities, "     8.00", true, false},
        {label::ActualLength, " 12.51235", false, false},
    };
    // The item number is streamed with each expectation so a failure names the label item that
    // went wrong.
    for (const Case& c : cases) {
        const PipeLabel l = pipeLabel(s, p, c.item);
        EXPECT_EQ(l.text, c.text) << c.item;
        EXPECT_EQ(l.atEnd, c.atEnd) << c.item;
        EXPECT_EQ(l.oncePerNode, c.once) << c.item;
    }
}

// For every CalcState below 3, each result item gives an empty text, even though the pipe holds
// flow, length and drop values.
TEST(PipeLabels, ResultsOnlyAfterACalculation) {
    Net net;
    const int p = net.pipe(1, 2, 90, 10);
    net.n().PipeFloats(p, pf::PipeFlow) = 50; // the slope until a calculation
    net.n().PipeFloats(p, pf::TotalLength) = 11;
    net.n().PipeFloats(p, pf::FrictionDrop) = 0.2;
    // CalcState is set inside the inner loop, so every item is checked against every state 0, 1
    // and 2.
    for (int calc : {0, 1, 2})
        for (int item : {label::EquivLengths, label::FlowRate, label::Pressures, label::Velocities,
                         label::PressureDrops}) {
            net.s().IntVars[iv::CalcState] = calc;
            EXPECT_EQ(pipeLabel(net.s(), p, item).text, "") << calc << " " << item;
        }
}

// Elbows are written as a count with "E", tees with "T", and the valve by its name. Zeros, and a
// negative elbow count, add nothing.
TEST(PipeLabels, FittingsReadElbowsTeesAndValve) {
    Net net;
    const int p = net.pipe(1, 2, 90, 10);
    struct Case {
        int elbows, tees, valve;
        const char* text;
    } cases[] = {{2, 1, 2, "2E 1T Alarm valve"}, {0, 0, 1, "Gate valve"}, {0, 0, 0, ""}, {3, 0, 0, "3E"},
                 {0, 2, 0, "2T"},                {-1, 0, 0, ""}};
    // The same pipe is reused across cases, so all three fields are written each time and no value
    // carries over from the previous case.
    for (const Case& c : cases) {
        net.n().PipeInts(p, pi::GeometryElbows) = c.elbows;
        net.n().PipeInts(p, pi::GeometryTees) = c.tees;
        net.n().PipeInts(p, pi::ValveType) = c.valve;
        // An empty expected text means the draw writes no text at all, not one empty string.
        EXPECT_EQ(drawnTexts(net, label::Fittings), c.text[0] ? std::vector<std::string>{c.text}
                                                               : std::vector<std::string>{})
            << c.text;
    }
}

TEST(PipeLabels, PressureDropNeedsAPositiveDropAndALength) {
    Net net;
    const int p = net.pipe(1, 2, 90, 10);
    net.s().IntVars[iv::CalcState] = 3;
    struct Case {
        double drop, total;
        const char* text;
    } cases[] = {{0.25, 3, "    0.250"}, {0, 3, ""}, {-0.25, 3, ""}, {0.25, 0.5, ""}, {0.25, 0.51, "    0.250"},
                 {0.25, 1.5, "    0.250"}};
    // Drop and total length are both overwritten per case on the same pipe; the streamed pair
    // names the failing case.
    for (const Case& c : cases) {
        net.n().PipeFloats(p, pf::FrictionDrop) = c.drop;
        net.n().PipeFloats(p, pf::TotalLength) = c.total;
        EXPECT_EQ(pipeLabel(net.s(), p, label::PressureDrops).text, c.text) << c.drop << " " << c.total;
    }
}

// Heads with areas 0.1 and 0.05 get no density label, and pipe 4 has no head at all. Before a
// calculation the density shown is the head's third argument (6.25). After one it is flow over
// area: 81 / 9 = 9.00. The drawn texts carry no leading blanks.
TEST(PipeLabels, SmallHeadsHaveNoDensityLabel) {
    Net net;
    const int p1 = net.pipe(1, 2, 90, 10);
    net.head(p1, 9, 6.25);
    const int p2 = net.pipe(2, 3, 90, 10);
    net.head(p2, 0.1, 5);
    const int p3 = net.pipe(3, 4, 90, 10);
    net.head(p3, 0.05, 5);
    net.pipe(4, 5, 90, 10);
    EXPECT_EQ(drawnTexts(net, label::HeadDensities), std::vector<std::string>{"6.25"});
    net.s().IntVars[iv::CalcState] = 3;
    // Head rows 1 and 2 are the heads of pipes 1 and 2, in the order they were added. Head 2's
    // flow of 60 over area 0.1 still gets no label.
    net.n().HeadFloats(1, hf::HeadFlow) = 81;
    net.n().HeadFloats(2, hf::HeadFlow) = 60;
    EXPECT_EQ(drawnTexts(net, label::HeadDensities), std::vector<std::string>{"9.00"});
}

// In a loop where two pipes end at node 3, node numbers are written once per node and in this
// order: pipe 1's end (2), the source beside pipe 1's start (1), node 3 at pipe 2's end, node 4 at
// pipe 3's end. Pipe 4 adds nothing.
TEST(PipeLabels, NodeNumbersOncePerNodeAndTheSourceBesidePipeOne) {
    Net net;
    net.pipe(1, 2, 90, 10);  // 1
    net.pipe(2, 3, 90, 10);  // 2
    net.pipe(2, 4, 0, 10);   // 3
    net.pipe(4, 3, 90, 10);  // 4 closes the loop at node 3
    // Pipe 4 now also ends at node 3, so node 3 is reached twice and must still be written only
    // once.
    net.n().PipeInts(4, pi::EndNode) = 3;
    net.s().IntVars[iv::PipeLabelItem] = label::NodeNumbers;
    RecordingHost host;
    net.draw(host);
    const auto texts = host.surface.of("text");
    std::vector<std::string> got;
    for (const Op& t : texts) got.push_back(t.text);
    EXPECT_EQ(got, (std::vector<std::string>{"2", "1", "3", "4"}));
    // Node 3 beside the end of pipe 2; the source beside the start of pipe 1.
    EXPECT_NEAR(texts[2].x1, net.end(2).x + 4, 1e-9);
    EXPECT_NEAR(texts[2].y1, net.end(2).y - 2, 1e-9);
    EXPECT_NEAR(texts[1].x1, net.start(1).x + 4, 1e-9);
    // The node number item draws no flow or direction arrows.
    EXPECT_TRUE(arrows(host.surface).empty());
}

// A head at a pipe's end shifts labels written at the end but leaves middle labels where they are.
TEST(PipeLabels, PlacesAtTheMiddleOrAtTheEndBesideAHead) {
    Net net;
    net.pipe(1, 2, 90, 10);
    net.pipe(2, 3, 90, 10);
    net.head(2);
    net.s().IntVars[iv::PipeLabelItem] = label::PipeSize;
    RecordingHost host;
    net.draw(host);
    auto t = host.surface.of("text");
    // Pipe 2's size label is the second text, at its midpoint plus the usual (+4, -2) offset.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1].x1, (net.start(2).x + net.end(2).x) / 2 + 4, 1e-9) << "the head moves only end labels";
    EXPECT_NEAR(t[1].y1, (net.start(2).y + net.end(2).y) / 2 - 2, 1e-9);
    net.s().IntVars[iv::PipeLabelItem] = label::Heights;
    RecordingHost h2;
    net.draw(h2);
    t = h2.surface.of("text");
    // Heights go at the pipe ends, so this writes nodes 2 and 3 and the source.
    ASSERT_EQ(t.size(), 3u) << "two nodes and the source";
    EXPECT_NEAR(t[0].x1, net.end(1).x + 4, 1e-9);
    EXPECT_NEAR(t[0].y1, net.end(1).y - 2, 1e-9);
    // Beside the head on pipe 2 the end label moves a further 2 right and 1 down, on top of the
    // (+4, -2) offset.
    EXPECT_NEAR(t[2].x1, net.end(2).x + 2 + 4, 1e-9);
    EXPECT_NEAR(t[2].y1, net.end(2).y + 1 - 2, 1e-9);
}

// A value outside the colours gives the default 12; one that is no number
// ("abc", "255 red", "2,5") is named with its key and file, once, and gives
// the default as well.
TEST(PipeLabels, TextColourIsAColourValueFromTheSettings) {
    // The setting is a packed colour with red in the low byte. 65280 is 255·256 and reads as
    // green; 16711680 is 255·65536 and reads as blue. 16777216, one past the largest three-byte
    // value, falls back to the default, and so does -5. Blanks around the number are accepted.
    struct Case {
        const char* setting;
        Rgb colour;
        bool named = false;
    } cases[] = {{nullptr, {12, 0, 0}},     {"255", {255, 0, 0}},        {"65280", {0, 255, 0}},
                 {"16711680", {0, 0, 255}}, {"16777216", {12, 0, 0}},    {"-5", {12, 0, 0}},
                 {" 255 ", {255, 0, 0}},    {"abc", {12, 0, 0}, true},  {"255 red", {12, 0, 0}, true},
                 {"2,5", {12, 0, 0}, true}};
    for (const Case& c : cases) {
        ScopedProgramFolder folder; // where a named setting is logged
        Net net;
        // Attaching the scoped folder to the session sends logged settings messages to this case's
        // own folder.
        folder.attach(net.s());
        net.pipe(1, 2, 90, 10);
        if (c.setting) {
            // The settings file goes under the config directory as qor/qor.ini, with a [Text]
            // section and CRLF line ends. When no setting is given, no file is written.
            std::filesystem::create_directories(net.config.dir / "qor");
            writeFile(net.config.dir / "qor" / "qor.ini", std::string("[Text]\r\nColour=") + c.setting + "\r\n");
        }
        net.s().IntVars[iv::PipeLabelItem] = label::PipeSize;
        RecordingHost host;
        net.draw(host);
        net.draw(host); // named once a run, not at every redraw
        ASSERT_EQ(host.surface.of("text").size(), 1u);
        EXPECT_EQ(host.surface.of("text")[0].colour, c.colour) << (c.setting ? c.setting : "none");
        // This is an ASSERT so that messages[0] below is only read when a message exists.
        ASSERT_EQ(net.ui.host.messages.size(), c.named ? 1u : 0u) << (c.setting ? c.setting : "none");
        if (c.named) {
            // rfind with position 0 tests that the message starts with this text; anything after
            // it is not checked.
            EXPECT_EQ(net.ui.host.messages[0].text.rfind("Type mismatch: the setting [Text] Colour in " +
                                                             iniSettingsPath() + " holds \"" + c.setting +
                                                             "\"; the default 12 is used",
                                                         0),
                      0u)
                << net.ui.host.messages[0].text;
        }
    }
}

// Pipes 2 and 3 carry the directions 999 and -999. Only the level pipe 1 gets its "90.0" label and
// one arrow.
TEST(PipeLabels, UpAndDownPipesHaveNoDirectionLabelAndNoArrow) {
    Net net;
    net.pipe(1, 2, 90, 10);
    net.pipe(2, 3, 999, 3);
    net.pipe(3, 4, -999, 1);
    net.s().IntVars[iv::PipeLabelItem] = label::Direction;
    RecordingHost host;
    net.draw(host);
    EXPECT_EQ(host.surface.texts(), std::vector<std::string>{"90.0"});
    EXPECT_EQ(arrows(host.surface).size(), 2u) << "one arrow of two strokes";
}

// Before a calculation nothing is written, even though pressures are stored. Afterwards, pressures
// go once per node in this order: pipe 1's end, then pipe 1's start (the source), then pipe 2's
// end.
TEST(PipeLabels, PressuresBeforeACalculationWriteNothing) {
    Net net;
    net.pipe(1, 2, 90, 10);
    net.pipe(2, 3, 90, 10);
    net.n().PipeFloats(1, pf::StartPressure) = 3.5;
    net.n().PipeFloats(1, pf::EndPressure) = 3.25;
    net.n().PipeFloats(2, pf::EndPressure) = 3.0;
    EXPECT_TRUE(drawnTexts(net, label::Pressures).empty());
    net.s().IntVars[iv::CalcState] = 3;
    EXPECT_EQ(drawnTexts(net, label::Pressures), (std::vector<std::string>{"3.250", "3.500", "3.000"}));
}

// Both pipe flows are written without sign. The head's own flow is a separate third text, and each
// pipe gets one two-stroke arrow pointing along its flow.
TEST(PipeLabels, FlowArrowsFollowTheFlowAndHeadFlowsStandApart) {
    Net net;
    net.pipe(1, 2, 90, 10);
    net.pipe(2, 3, 90, 10);
    net.head(2);
    Session& s = net.s();
    NetworkTables& n = net.n();
    n.PipeFloats(1, pf::PipeFlow) = -80;
    n.PipeFloats(2, pf::PipeFlow) = 80;
    n.HeadFloats(1, hf::HeadFlow) = 79.2;
    s.IntVars[iv::PipeLabelItem] = label::FlowRate;

    // At CalcState 2 neither texts nor arrows appear, so the arrows follow the same rule as the
    // result labels.
    s.IntVars[iv::CalcState] = 2;
    RecordingHost before;
    net.draw(before);
    EXPECT_TRUE(before.surface.texts().empty());
    EXPECT_TRUE(arrows(before.surface).empty());

    s.IntVars[iv::CalcState] = 3;
    RecordingHost host;
    net.draw(host);
    EXPECT_EQ(host.surface.texts(), (std::vector<std::string>{"80.0", "80.0", "79.2"}));
    const auto a = arrows(host.surface);
    // There are two strokes per pipe. Pipe 1's strokes come first.
    ASSERT_EQ(a.size(), 4u);
    // Both pipes run east on the screen. Pipe 1's flow is negative: the wings
    // lie towards its end, so the head at the middle points to its start.
    const double m1 = (net.start(1).x + net.end(1).x) / 2, m2 = (net.start(2).x + net.end(2).x) / 2;
    // Each stroke runs from a wing corner to the arrow's point, which sits at the pipe's midpoint.
    EXPECT_NEAR(a[0].x2, m1, 1e-9);
    EXPECT_GT(a[0].x1, m1);
    EXPECT_GT(a[1].x2, m1);
    // Pipe 2's flow is positive, so its wings lie towards its start, below m2 in x. The corner
    // kept afterwards is 6 units along 225 degrees: sin 225° ≈ -0.707, so it lies about 4.24 left
    // of m2.
    EXPECT_NEAR(a[2].x2, m2, 1e-9);
    EXPECT_LT(a[2].x1, m2);
    EXPECT_LT(a[3].x2, m2);
    // The last arrow's corners are kept.
    EXPECT_NEAR(s.drawing.ArrowShape[2][0], m2 + 6 * std::sin(225 * DegreesToRadians), 1e-9);
}

// Angles are measured from the +y axis towards +x, as the cases show: (10, 0) gives 90, (0, 10)
// gives 0 and (-10, 10) gives 315. An offset of (0.2, 0.2) is refused, while (0.3, 0.1) is drawn
// and gives 90, not its exact bearing of about 72.
TEST(PipeLabels, ArrowAngles) {
    struct Case {
        ScreenPoint a, b;
        bool drawn;
        int degrees;
    } cases[] = {
        {{0, 0}, {10, 0}, true, 90},      {{10, 0}, {0, 0}, true, 270},   {{0, 0}, {0, 10}, true, 0},
        {{0, 10}, {0, 0}, true, 180},     {{0, 0}, {10, 10}, true, 45},   {{0, 0}, {-10, 10}, true, 315},
        {{0, 0}, {-10, -10}, true, 225},  {{0, 0}, {10, -10}, true, 135}, {{0, 0}, {0.2, 0.2}, false, 0},
        {{0, 0}, {0.3, 0.1}, true, 90},
    };
    for (const Case& c : cases) {
        // Starting d at -1 shows whether the call wrote an angle; it is only checked when an arrow
        // is drawn.
        int d = -1;
        EXPECT_EQ(arrowAngle(c.a, c.b, d), c.drawn) << c.b.x << "," << c.b.y;
        if (c.drawn) {
            EXPECT_EQ(d, c.degrees) << c.b.x << "," << c.b.y;
        }
    }
}

// Pipe 2 still gets its slope label, but only the level pipe 1 gets arrow strokes.
TEST(PipeLabels, AShortPipeOnTheScreenGetsItsLabelButNoArrow) {
    Net net;
    net.pipe(1, 2, 90, 10);
    net.pipe(2, 3, 999, 2, 50); // a point in the plan
    net.s().IntVars[iv::PipeLabelItem] = label::Slope;
    RecordingHost host;
    net.draw(host);
    EXPECT_EQ(host.surface.texts(), (std::vector<std::string>{"0.0", "0.0"}));
    EXPECT_EQ(arrows(host.surface).size(), 2u) << "only the level pipe's";
}

// In the plan all three pipes are labelled. In the side view, with these zoom, height filter and
// group settings, only pipe 2, the one marked GroupSelected, is labelled, at its midpoint.
TEST(PipeLabels, PipesLeftOutOfTheViewAreNotLabelled) {
    Net net;
    net.pipe(1, 2, 90, 10);
    net.pipe(2, 3, 90, 10);
    net.pipe(3, 4, 90, 10);
    Session& s = net.s();
    s.IntVars[iv::PipeLabelItem] = label::PipeSize;
    RecordingHost plan;
    net.draw(plan);
    ASSERT_EQ(plan.surface.texts().size(), 3u);
    s.IntVars[iv::ViewKind] = view::Side;
    s.IntVars[iv::ZoomStage] = 3;
    s.FloatVars[fv::HeightFilterOn] = 2;
    net.n().PipeInts(2, pi::GroupSelected) = 1;
    RecordingHost side;
    net.draw(side);
    EXPECT_EQ(side.surface.texts().size(), 1u);
    EXPECT_NEAR(side.surface.of("text")[0].x1, (net.start(2).x + net.end(2).x) / 2 + 4, 1e-9);
}
