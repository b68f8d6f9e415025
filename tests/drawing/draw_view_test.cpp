// The redraw: set-up, what each view draws for pipes, heads and hydrants,
// the record of drawn pipes, the error trap, the nested-redraw guard and the
// mode switch at the end; SetViewMode.
#include <gtest/gtest.h>

#include "checker/checker_project.h"
#include "core/error_log.h"

#include "core/ini_file.h"
#include "core/program_folder_env.h"
#include "drawing/appearance.h"
#include "drawing/picking.h"
#include "drawing_fixture.h"
#include "support/test_paths.h"

using namespace qor;
using namespace qor::test;

namespace {
// Expected colours as RGB triples, compared exactly with what the recording surface stamped on
// each op.
const Rgb LightBlue{0, 0, 255}, LightRed{255, 0, 0}, Blue{0, 0, 128}, Black{0, 0, 0}, LightMagenta{255, 0, 255};

// A main of three pipes east, a branch north with a head, a riser with a head.
void tree(Net& net) {
    // Pipes chain by node number: pipe 4 starts at node 3, so Net::pipe takes pipe 3 as its
    // upstream pipe, and direction 999 makes pipe 5 vertical. Sizes 80, 50, 50, 25 and 25 leave
    // pipe 1 as the only wide line in the plan test.
    net.pipe(1, 2, 90, 10, 80);  // 1
    net.pipe(2, 3, 90, 10, 50);  // 2 straight on from 1
    net.pipe(3, 4, 90, 10, 50);  // 3
    net.pipe(3, 5, 0, 5, 25);    // 4 branch
    net.head(4);
    net.pipe(5, 6, 999, 2, 25);  // 5 riser
    net.head(5);
}

// Matches only in the given direction, within 1e-3. On no match it records a failure and returns a
// default Op, so the caller's checks of width or colour fail as well.
Op onlyLine(const RecordingSurface& s, ScreenPoint a, ScreenPoint b) {
    for (const Op& o : s.of("line"))
        if (std::fabs(o.x1 - a.x) < 1e-3 && std::fabs(o.y1 - a.y) < 1e-3 && std::fabs(o.x2 - b.x) < 1e-3 &&
            std::fabs(o.y2 - b.y) < 1e-3)
            return o;
    ADD_FAILURE() << "no such line";
    return {};
}
} // namespace

// Net::extent leaves node range 1 to 6, which the set-up writes to panel 6 as "1 : 6". A redraw
// request of 1 and a label item of 0 are replaced, the pan and size-colour flags are cleared, and
// one clear, yield, pointer reset and present happen.
TEST(DrawView, SetUpWritesStatusRegistersAndClears) {
    Net net;
    tree(net);
    Session& s = net.s();
    s.IntVars[iv::RedrawRequest] = 1;
    s.IntVars[iv::PipeLabelItem] = 0;
    s.IntVars[iv::PanDisabled] = 1;
    s.IntVars[iv::SizeColoursOn] = 1;
    RecordingHost host;
    net.draw(host);
    EXPECT_EQ(host.status[6], "1 : 6");
    EXPECT_EQ(host.tips[6], "Min Node: 1 Max Node: 6");
    EXPECT_EQ(host.status[1], "Plan - click mouse near centre of a pipe to review its information");
    EXPECT_EQ(s.IntVars[iv::PipeLabelItem], 1);
    EXPECT_EQ(s.IntVars[iv::RedrawRequest], 0);
    EXPECT_EQ(s.IntVars[iv::PanDisabled], 0);
    EXPECT_EQ(s.IntVars[iv::SizeColoursOn], 0);
    EXPECT_EQ(host.panVisible, 0);
    EXPECT_EQ(host.pointerResets, 1);
    EXPECT_EQ(host.yields, 1);
    EXPECT_EQ(host.surface.ops.front().kind, "clear");
    EXPECT_EQ(host.surface.presents, 1);
    EXPECT_TRUE(host.menus.empty()) << "menus untouched without a change";

    // Any other request value stays.
    s.IntVars[iv::RedrawRequest] = 2;
    s.IntVars[iv::PipeLabelItem] = 5;
    net.draw(host);
    EXPECT_EQ(s.IntVars[iv::RedrawRequest], 2);
    EXPECT_EQ(s.IntVars[iv::PipeLabelItem], 5);
}

TEST(DrawView, ReportsAndPrintoutDisabledAfterAnUncalculatedChange) {
    struct Case {
        int changed, calc;
        bool disabled;
    } cases[] = {{1, 1, true}, {1, 2, true}, {1, 3, false}, {0, 1, false}};
    for (const Case& c : cases) {
        Net net;
        tree(net);
        net.s().IntVars[iv::DataChanged] = c.changed;
        net.s().IntVars[iv::CalcState] = c.calc;
        RecordingHost host;
        net.draw(host);
        EXPECT_EQ(host.menus.count("Fdisp") == 1 && !host.menus["Fdisp"], c.disabled) << c.changed << c.calc;
        EXPECT_EQ(host.menus.count("Fprint") == 1 && !host.menus["Fprint"], c.disabled);
        // operator[] inserts false for an absent key, so this line passes unless some call enabled
        // the menu; it runs after the two count checks so the insertion cannot affect them.
        EXPECT_FALSE(host.menus["Fdisp"] && host.menus.count("Fdisp")) << "never enabled here";
    }
}

TEST(DrawView, PanButtonsOnlyForAZoomedPlan) {
    struct Case {
        int stage, view, visible;
    } cases[] = {{3, 1, 1}, {0, 1, 0}, {3, 2, 0}, {3, 4, 0}, {2, 1, 0}};
    for (const Case& c : cases) {
        Net net;
        tree(net);
        net.s().IntVars[iv::ZoomStage] = c.stage;
        net.s().IntVars[iv::ViewKind] = c.view;
        net.s().FloatVars[fv::ViewWindow + 2] = 30;
        net.s().FloatVars[fv::ViewWindow + 3] = 5;
        RecordingHost host;
        net.draw(host);
        EXPECT_EQ(host.panVisible, c.visible) << c.stage << " " << c.view;
    }
}

TEST(DrawView, PlanPipesInColourAndWidthWithTheirMarks) {
    Net net;
    tree(net);
    Session& s = net.s();
    // Pipe 3 gets both a mark of 2, drawn light red, and a hydrant flow, so the same pipe carries
    // the box and the "H".
    net.n().PipeInts(3, pi::PipeMark) = 2; // found in error
    net.n().PipeFloats(3, pf::HydrantFlow) = 500;
    RecordingHost host;
    net.draw(host);
    const RecordingSurface& out = host.surface;
    // One line per pipe: the riser and the heads add circles, not lines, in the plan.
    ASSERT_EQ(out.of("line").size(), 5u);
    EXPECT_EQ(onlyLine(out, net.start(1), net.end(1)).width, 2) << "80 >= 65";
    EXPECT_EQ(onlyLine(out, net.start(1), net.end(1)).colour, LightBlue);
    EXPECT_EQ(onlyLine(out, net.start(2), net.end(2)).width, 1);
    EXPECT_EQ(onlyLine(out, net.start(3), net.end(3)).colour, LightRed);
    // Straight run from pipe 1 into pipe 2 (same direction, no head, no elbows):
    // a black dot of radius 1 at its start. Pipe 3 too; pipe 4 turns.
    int dots = 0, rings = 0, heads = 0;
    // Radius tells the marks apart: 1 for joint dots, 2 for the riser ring and 4 for head symbols.
    for (const Op& c : out.of("circle")) {
        if (c.r == 1 && c.colour == Black) ++dots;
        if (c.r == 2) ++rings;
        if (c.r == 4 && c.colour == LightBlue) ++heads;
    }
    EXPECT_EQ(dots, 2) << "pipes 2 and 3";
    EXPECT_EQ(rings, 1) << "the riser";
    EXPECT_EQ(heads, 2);
    // The hydrant: a black square of 12 units round the end and "H".
    ASSERT_EQ(out.of("box").size(), 1u);
    const Op b = out.of("box")[0];
    // The box spans six units each side of pipe 3's end, so its left edge is end x minus 6 and its
    // y2 is end y plus 6.
    EXPECT_NEAR(b.x1, net.end(3).x - 6, 1e-9);
    EXPECT_NEAR(b.y2, net.end(3).y + 6, 1e-9);
    EXPECT_EQ(b.colour, Black);
    EXPECT_EQ(out.texts(), std::vector<std::string>{"H"});
    // Net never sets CommandMode, so it stays 0 unless the end-of-redraw switch for a head choice
    // runs.
    EXPECT_EQ(s.IntVars[iv::CommandMode], 0) << "no mode switch without head choice";
}

// The joint of two pipes going one way, as the lines give it, carries the
// black dot of a straight run: north after north written 0 or 360 either
// way round; a turn of a tenth of a degree carries none.
TEST(DrawView, AStraightJointIsDottedWhicheverWayNorthIsWritten) {
    const struct {
        const char *first, *second;
        bool dot;
    } cases[] = {
        {"1 10 80 2 N", "10 20 50 3 *360", true},
        {"1 10 80 2 *360", "10 20 50 3 N", true},
        {"1 10 80 2 *0", "10 20 50 3 *360", true},
        {"1 10 80 2 N", "10 20 50 3 *359.9", false},
        {"1 10 80 2 N", "10 20 50 3 *0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        // Each case gets its own config home and project, so no settings or tables carry over
        // between cases.
        ScopedConfigHome config;
        CheckerProject p;
        p.lines({c.first, c.second});
        ASSERT_TRUE(p.check());
        ASSERT_TRUE(p.shown.empty()) << p.shown.front().problem;
        Session& s = p.s();
        s.IntVars[iv::ViewKind] = view::Plan;
        s.sd[sdv::ViewTitle] = "Plan";
        RecordingHost host;
        DrawView(s, host);
        // Pipe 2's start on screen is the joint; only a radius-1 black circle exactly there
        // counts.
        const ScreenPoint joint{p.n().PipeScreenXY(2, sxy::StartX), p.n().PipeScreenXY(2, sxy::StartY)};
        int dots = 0;
        for (const Op& o : host.surface.of("circle"))
            if (o.r == 1 && o.colour == Black && std::fabs(o.x1 - joint.x) < 1e-6 && std::fabs(o.y1 - joint.y) < 1e-6)
                ++dots;
        // North written N, 0 or 360 counts as one direction, while a turn of 0.1 degrees either
        // way does not.
        EXPECT_EQ(dots, c.dot ? 1 : 0);
    }
}

TEST(DrawView, HeadsFilledWhenOperatingAndTheFillStaysForLaterMarks) {
    Net net;
    tree(net);
    Session& s = net.s();
    s.IntVars[iv::HeadSelectionOn] = 1;
    // Head rows 1 and 2 sit at the ends of pipes 4 and 5, drawn in that order, so the circle order
    // follows the row order.
    net.n().HeadSelected[1] = 1;
    net.n().HeadSelected[2] = 0;
    RecordingHost host;
    net.draw(host);
    std::vector<Op> headCircles;
    for (const Op& c : host.surface.of("circle"))
        if (c.r == 4) headCircles.push_back(c);
    ASSERT_EQ(headCircles.size(), 2u);
    EXPECT_TRUE(headCircles[0].filled);
    EXPECT_EQ(headCircles[0].fill, LightBlue);
    // The riser's ring comes after the operating head: filled white.
    for (const Op& c : host.surface.of("circle"))
        if (c.r == 2) {
            EXPECT_TRUE(c.filled);
            EXPECT_EQ(c.fill, (Rgb{255, 255, 255}));
        }
    EXPECT_FALSE(headCircles[1].filled);
    EXPECT_FALSE(host.surface.fillSolid) << "transparent after the last pipe";
}

TEST(DrawView, RemoteHeadsAndTheMostRemoteHead) {
    Net net;
    tree(net);
    Session& s = net.s();
    // Lists head row 2 among the remote-head entries, so only the second head circle is drawn two
    // wide.
    s.IntVars[iv::RemoteHeadRows + 2] = 2;
    s.IntVars[iv::ReferenceHead] = 2;
    s.IntVars[iv::CalcState] = 3;
    RecordingHost host;
    net.draw(host);
    std::vector<int> widths;
    for (const Op& c : host.surface.of("circle"))
        if (c.r == 4) widths.push_back(c.width);
    EXPECT_EQ(widths, (std::vector<int>{1, 2})) << "head 2 is one of the remote heads";
    // With CalcState 3 and reference head 2, the label sits five units right of the end of pipe 5,
    // where that head is.
    ASSERT_EQ(host.surface.texts(), std::vector<std::string>{"MRH"});
    EXPECT_NEAR(host.surface.of("text")[0].x1, net.end(5).x + 5, 1e-9);

    // One head only: no "MRH" even after a calculation.
    Net one;
    one.pipe(1, 2, 90, 10);
    one.head(1);
    one.s().IntVars[iv::CalcState] = 3;
    one.s().IntVars[iv::ReferenceHead] = 1;
    RecordingHost h1;
    one.draw(h1);
    EXPECT_TRUE(h1.surface.texts().empty());
}

TEST(DrawView, ElevationHeadSymbolsStandOrHang) {
    struct Case {
        double direction, slope;
        int pendent;
        int k; // 1 upright, -1 hanging
    } cases[] = {
        {90, 0, 1, 1},    {90, 0, 2, -1},  {90, -75, 1, -1}, {999, 0, 2, 1},
        {-999, 0, 1, -1}, {90, 75, 2, 1},  {90, -60, 1, 1},
    };
    // Read from the cases: on a level pipe the tag decides, 1 standing and 2 hanging. A riser or
    // slope of 75 stands the head whatever the tag, a drop or slope of -75 hangs it, and at -60
    // tag 1 still stands as on a level pipe.
    for (const Case& c : cases) {
        Net net;
        net.pipe(1, 2, c.direction, 5, 25, c.slope);
        net.head(1);
        net.s().IntVars[iv::PendTag] = c.pendent;
        net.s().IntVars[iv::ViewKind] = view::Side;
        RecordingHost host;
        net.draw(host);
        const ScreenPoint e = net.end(1);
        // The stem runs 8 units from the end; its two barbs run from the tip to points 4 across
        // and 4 along. k flips stem and barbs across the end point.
        const ScreenPoint tip{e.x, e.y - 8 * c.k};
        EXPECT_EQ(linesBetween(host.surface, e, tip), 1) << c.direction << " " << c.slope << " " << c.pendent;
        EXPECT_EQ(linesBetween(host.surface, tip, {e.x - 4, e.y - 4 * c.k}), 1);
        EXPECT_EQ(linesBetween(host.surface, tip, {e.x + 4, e.y - 4 * c.k}), 1);
    }
}

TEST(DrawView, ElevationAndIsometricHeadColoursAndWidths) {
    for (int v : {view::Front, view::IsoSouthEast}) {
        Net net;
        net.pipe(1, 2, 90, 10);
        net.head(1);
        net.pipe(2, 3, 90, 10);
        net.head(2);
        net.pipe(3, 4, 90, 10);
        net.head(3);
        Session& s = net.s();
        s.IntVars[iv::ViewKind] = v;
        // Head 2 gets orifice -1, and it draws light red whatever its selection; head 1 is
        // selected and listed as remote.
        net.n().HeadFloats(2, hf::HeadOrifice) = -1;
        s.IntVars[iv::HeadSelectionOn] = 1;
        net.n().HeadSelected[1] = 1;
        net.n().HeadSelected[2] = 1;
        net.n().HeadSelected[3] = 0;
        s.IntVars[iv::RemoteHeadRows] = 1;
        RecordingHost host;
        net.draw(host);
        // Each stem runs eight units from the pipe's end, upright for PendTag 1, so it picks out
        // one head's symbol.
        auto stem = [&](int p) { return onlyLine(host.surface, net.end(p), {net.end(p).x, net.end(p).y - 8}); };
        // The same selected remote head is dark blue in the front elevation and magenta in the
        // isometric.
        EXPECT_EQ(stem(1).colour, v == view::Front ? Blue : LightMagenta) << v << " remote head in the isometric";
        EXPECT_EQ(stem(1).width, 2);
        EXPECT_EQ(stem(2).colour, LightRed) << v;
        EXPECT_EQ(stem(3).width, 1) << v << " a head not operating";
        EXPECT_EQ(stem(3).colour, Blue);
    }
}

// A level pipe pointing along the line of sight gets one ring of radius 2 at its start, north in
// the front view and east in the side view. The sloping third pipe never gets one, so each view
// draws exactly one ring.
TEST(DrawView, ElevationMarksLevelPipesSeenEndOn) {
    Net net;
    net.pipe(1, 2, 0, 10);    // north: end-on in the front elevation
    net.pipe(2, 3, 90, 10);   // east: end-on from the side
    net.pipe(3, 4, 180, 10, 50, 10); // sloping: never
    for (int v : {view::Front, view::Side}) {
        net.s().IntVars[iv::ViewKind] = v;
        RecordingHost host;
        net.draw(host);
        const auto rings = host.surface.of("circle");
        ASSERT_EQ(rings.size(), 1u) << v;
        const int p = v == view::Front ? 1 : 2;
        EXPECT_NEAR(rings[0].x1, net.start(p).x, 1e-9);
        EXPECT_EQ(rings[0].r, 2);
    }
}

// The isometric marks a hydrant with the text "HYD" alone, where the plan draws a box and "H".
TEST(DrawView, IsometricHydrantText) {
    Net net;
    net.pipe(1, 2, 90, 10);
    net.n().PipeFloats(1, pf::HydrantFlow) = 1500;
    net.s().IntVars[iv::ViewKind] = view::IsoNorthWest;
    RecordingHost host;
    net.draw(host);
    ASSERT_EQ(host.surface.texts(), std::vector<std::string>{"HYD"});
    EXPECT_TRUE(host.surface.of("box").empty());
}

// Both marks -1 and 65535 count as deleted: the pipe loses its line, its size label and its pick
// record, while its screen coordinates keep the values from the last drawing.
TEST(DrawView, DeletedPipeIsNeitherDrawnNorPickedNorLabelled) {
    Net net;
    tree(net);
    Session& s = net.s();
    RecordingHost first;
    net.draw(first);
    const ScreenPoint oldStart = net.start(3), oldEnd = net.end(3);
    ASSERT_TRUE(pipeDrawn(s, 3));
    // Before deletion a click at pipe 3's midpoint picks it, so the later misses come from the
    // mark, not from the position.
    LookupPipe(s, (oldStart.x + oldEnd.x) / 2, (oldStart.y + oldEnd.y) / 2);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 3);

    for (int deletedMark : {-1, 65535}) {
        net.n().PipeInts(3, pi::PipeMark) = deletedMark;
        s.IntVars[iv::PipeLabelItem] = 2; // pipe sizes
        RecordingHost host;
        net.draw(host);
        EXPECT_EQ(host.surface.of("line").size(), 4u);
        EXPECT_EQ(linesBetween(host.surface, oldStart, oldEnd), 0);
        EXPECT_FALSE(pipeDrawn(s, 3));
        EXPECT_EQ(net.start(3).x, oldStart.x) << "its place stays as last drawn";
        EXPECT_EQ(host.surface.texts().size(), 4u) << "no size label for the deleted pipe";
        LookupPipe(s, (oldStart.x + oldEnd.x) / 2, (oldStart.y + oldEnd.y) / 2);
        EXPECT_NE(s.IntVars[iv::SelectedPipe], 3);
        LookupNode(s, oldEnd.x, oldEnd.y);
        EXPECT_NE(s.IntVars[iv::SelectedPipe], 3);
    }
}

TEST(DrawView, PickersTakeTheNearestDrawnPipeWithinTheRadius) {
    Net net;
    net.pipe(1, 2, 90, 10);
    net.pipe(2, 3, 90, 10);
    net.head(2);
    Session& s = net.s();
    RecordingHost host;
    net.draw(host);
    const ScreenPoint m1{(net.start(1).x + net.end(1).x) / 2, (net.start(1).y + net.end(1).y) / 2};
    // The pick radius is 100 screen units and exclusive: 99.99 below the midpoint picks pipe 1,
    // 100 below picks nothing.
    LookupPipe(s, m1.x, m1.y + 99.99);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 1);
    LookupPipe(s, m1.x, m1.y + 100);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 0) << "the radius is exclusive";
    // A click by a node picks the pipe ending there. lookupHead returns a head row, not a pipe,
    // and 0 when none is near.
    LookupNode(s, net.end(1).x + 1, net.end(1).y);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 1);
    EXPECT_EQ(lookupHead(s, net.end(1).x, net.end(1).y), 0) << "pipe 1 has no head and the head is too far";
    EXPECT_EQ(lookupHead(s, net.end(2).x - 50, net.end(2).y), 1);

    // Pipes of a view that leaves them out cannot be picked.
    s.IntVars[iv::ViewKind] = view::IsoSouthWest;
    s.IntVars[iv::ZoomStage] = 1;
    net.draw(host);
    LookupPipe(s, 320, 240);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 0);
    EXPECT_EQ(lookupHead(s, 320, 240), 0);
}

TEST(DrawView, ModeSwitchAtTheEndOfAHeadChoice) {
    struct Case {
        int selectionOn, calc;
        double mouseY;
        int mode;
    } cases[] = {{1, 2, 0, 17}, {1, 2, 5, 18}, {1, 2, 3, 17}, {1, 3, 5, 7}, {0, 2, 5, 7}};
    for (const Case& c : cases) {
        Net net;
        tree(net);
        Session& s = net.s();
        s.IntVars[iv::CommandMode] = 7;
        s.IntVars[iv::HeadSelectionOn] = c.selectionOn;
        s.IntVars[iv::CalcState] = c.calc;
        s.FloatVars[fv::MouseDownY] = c.mouseY;
        RecordingHost host;
        net.draw(host);
        EXPECT_EQ(s.IntVars[iv::CommandMode], c.mode) << c.selectionOn << c.calc << c.mouseY;
    }
}

// A head row beyond the head table raises error 9 in the redraw.
struct TrapNet {
    // Head row 2000 on pipe 2 raises error 9 while that pipe is drawn. Selection on, CalcState 2
    // and mode 7 make a completed redraw end in mode 17, and the screen font appears in the
    // trace's variable dump.
    TrapNet() {
        net.pipe(1, 2, 90, 10);
        net.pipe(2, 3, 90, 10);
        net.pipe(3, 4, 90, 10);
        net.n().PipeInts(2, pi::HeadRow) = 2000;
        net.s().IntVars[iv::HeadSelectionOn] = 1;
        net.s().IntVars[iv::CalcState] = 2;
        net.s().IntVars[iv::CommandMode] = 7;
        net.s().sd[sdv::ScreenFont] = "Arial";
        folder.attach(net.s());
    }
    // Declared before net, so the folder outlives the session attached to it; members are
    // destroyed in reverse order.
    ScopedProgramFolder folder;
    Net net;
};

TEST(DrawViewTrap, IgnoreGoesOnWithTheNextStatement) {
    TrapNet t;
    t.net.ui.host.replies = {MsgReply::Ignore};
    RecordingHost host;
    t.net.draw(host);
    ASSERT_EQ(t.net.ui.host.messages.size(), 1u);
    const MessageRequest& m = t.net.ui.host.messages[0];
    EXPECT_EQ(m.title, "Error in QOR -  Draw View Module");
    EXPECT_EQ(m.buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(m.defaultButton, 3);
    // rfind(..., 0) == 0 is a starts-with test; only the fixed part before the line number is
    // pinned.
    EXPECT_EQ(m.text.rfind("9 Subscript out of range\r\nin Module PipeDraw - Draw view at line ", 0), 0u) << m.text;
    EXPECT_EQ(host.surface.of("line").size(), 3u) << "pipe 3 drawn after the error";
    EXPECT_EQ(t.net.s().IntVars[iv::CommandMode], 17) << "the redraw completed";
    const std::string log = readFile(traceLogPath(t.net.s()));
    EXPECT_NE(log.find("Error in PipeDraw"), std::string::npos);
    EXPECT_NE(log.find("Error No: 9, Subscript out of range at line "), std::string::npos);
    // N%=2 in the dump is the pipe being drawn when the error came.
    EXPECT_NE(log.find("Var output N%=2\r\n"), std::string::npos);
    EXPECT_NE(log.find("Var output sd$(114)Arial"), std::string::npos);
    EXPECT_NE(log.find("Ignore"), std::string::npos);
}

TEST(DrawViewTrap, AbortLeavesThePictureHalfDrawn) {
    TrapNet t;
    t.net.ui.host.replies = {MsgReply::Abort};
    RecordingHost host;
    t.net.draw(host);
    EXPECT_EQ(t.net.ui.host.messages.size(), 1u);
    // Abort stops after pipe 2's line: pipe 3 is neither drawn nor recorded, yet the half picture
    // is still presented.
    EXPECT_EQ(host.surface.of("line").size(), 2u) << "pipes 1 and 2 only";
    EXPECT_FALSE(pipeDrawn(t.net.s(), 3));
    EXPECT_EQ(t.net.s().IntVars[iv::CommandMode], 7) << "no mode switch";
    EXPECT_EQ(host.surface.presents, 1) << "what was drawn is shown";
    EXPECT_NE(readFile(traceLogPath(t.net.s())).find("Abort"), std::string::npos);
}

TEST(DrawViewTrap, RetryRunsTheStatementAgain) {
    TrapNet t;
    t.net.ui.host.replies = {MsgReply::Retry, MsgReply::Retry, MsgReply::Ignore};
    RecordingHost host;
    t.net.draw(host);
    EXPECT_EQ(t.net.ui.host.messages.size(), 3u);
    // Each Retry runs the failing statement again and fails the same way. The line count stays
    // three, so pipe 2's line is not drawn again per retry.
    EXPECT_EQ(t.net.ui.host.messages[0].text, t.net.ui.host.messages[2].text) << "the same statement";
    EXPECT_EQ(host.surface.of("line").size(), 3u);
}

// The font's switches and size as every qor.ini value reads: a switch that
// is no truth value, or a size that is no number ("11pt", "2,5"), is named
// with its key and file once a run, not at every redraw, and its default
// (False, 8 points) is drawn with.
TEST(DrawViewAppearance, BadFontSettingsAreNamedOnceAndTheirDefaultsDrawn) {
    struct Case {
        const char* bold;
        const char* italic;
        const char* size;
        bool b, i;
        int points;
        std::vector<std::string> named;
    } cases[] = {{"Yes", "maybe", "11", false, false, 11, {"[Text] FontBold", "[Text] FontItalic"}},
                 {"True", "-1", "11", true, true, 11, {}},
                 {"0", "false", "11pt", false, false, 8, {"[Text] FontSize"}},
                 {"TRUE", "2.5", "2,5", true, true, 8, {"[Text] FontSize"}},
                 {"", "", "", false, false, 8, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bold) + " " + c.italic + " " + c.size);
        ScopedProgramFolder folder; // where a named setting is logged
        Net net;
        folder.attach(net.s());
        tree(net);
        // Net's config home stands in for the user's, so the settings file written here is the one
        // the redraw reads.
        std::filesystem::create_directories(net.config.dir / "qor");
        writeFile(net.config.dir / "qor" / "qor.ini",
                  std::string("[Text]\r\nFontName=Courier New\r\nFontSize=") + c.size + "\r\nFontBold=" + c.bold +
                      "\r\nFontItalic=" + c.italic + "\r\n");
        RecordingHost host;
        // Three redraws, yet the message count must equal the number of bad keys: each key is
        // named once per run.
        for (int redraw = 0; redraw < 3; ++redraw) net.draw(host);
        ASSERT_EQ(net.ui.host.messages.size(), c.named.size());
        for (std::size_t k = 0; k < c.named.size(); ++k)
            EXPECT_EQ(net.ui.host.messages[k].text.rfind("Type mismatch: the setting " + c.named[k] + " in " +
                                                             iniSettingsPath() + " holds ",
                                                         0),
                      0u)
                << net.ui.host.messages[k].text;
        EXPECT_EQ(host.surface.bold, c.b);
        EXPECT_EQ(host.surface.italic, c.i);
        EXPECT_EQ(host.surface.fontName, "Courier New");
        EXPECT_EQ(host.surface.fontPoints, c.points);
        EXPECT_EQ(host.surface.of("line").size(), 5u);
    }
}

TEST(DrawViewAppearance, BackgroundColours) {
    struct Case {
        const char* setting;
        Rgb colour;
    } cases[] = {{"White", {255, 255, 255}}, {"Light-Gray", {223, 223, 223}}, {"Gray", {207, 207, 207}},
                 {"gray", {255, 255, 255}},  {"Blue", {255, 255, 255}},       {"Light-gray", {255, 255, 255}}};
    for (const Case& c : cases) EXPECT_EQ(backgroundColour(c.setting), c.colour) << c.setting;

    Net net;
    std::filesystem::create_directories(net.config.dir / "qor");
    writeFile(net.config.dir / "qor" / "qor.ini", "[Display]\r\nBackground=Light-Gray\r\n");
    RecordingHost host;
    net.draw(host);
    EXPECT_EQ(host.surface.back, (Rgb{223, 223, 223}));
    // Without qor.ini the defaults stand, silently.
    Net bare;
    RecordingHost h2;
    bare.draw(h2);
    EXPECT_EQ(h2.surface.back, (Rgb{255, 255, 255}));
    EXPECT_EQ(h2.surface.fontName, "Arial");
    EXPECT_EQ(h2.surface.fontPoints, 8);
    EXPECT_TRUE(bare.ui.host.messages.empty());
}

TEST(DrawViewNested, ARedrawDuringTheYieldTakesOver) {
    Net net;
    tree(net);
    Session& s = net.s();
    RecordingHost host;
    int nestedYields = -1;
    // The handler clears itself first, so anything the nested redraw does through yield only
    // counts. The host copies the handler before calling it, so clearing onYield mid-call is
    // allowed.
    host.onYield = [&] {
        host.onYield = nullptr;
        // A view command handled while the drawing yields.
        s.IntVars[iv::ViewKind] = view::Front;
        s.sd[sdv::ViewTitle] = "Front elevation";
        const int before = host.yields;
        DrawView(s, host);
        nestedYields = host.yields - before;
    };
    net.draw(host);
    EXPECT_EQ(nestedYields, 0) << "the nested redraw does not yield again";
    // The picture is the front elevation alone, drawn once.
    EXPECT_EQ(std::count_if(host.surface.ops.begin(), host.surface.ops.end(),
                            [](const Op& o) { return o.kind == "clear"; }),
              1);
    // Each front-elevation head symbol is three lines, a stem and two barbs, so five pipes and two
    // heads give 11.
    EXPECT_EQ(host.surface.of("line").size(), 5u + 2 * 3) << "five pipes and two head symbols";
    RecordingHost front;
    DrawView(s, front);
    EXPECT_EQ(front.surface.of("line").size(), host.surface.of("line").size());
    // A fresh front-elevation redraw must match the recorded ops kind by kind and x by x, so
    // nothing the outer redraw drew survives.
    for (size_t i = 0; i < front.surface.ops.size(); ++i) {
        EXPECT_EQ(front.surface.ops[i].kind, host.surface.ops[i].kind);
        EXPECT_EQ(front.surface.ops[i].x1, host.surface.ops[i].x1);
    }
    EXPECT_EQ(host.status[1], "Front elevation - " + s.sd[sdv::StatusPrompt]);
    // The nesting depth must be back to 0, or a later redraw would look nested.
    EXPECT_EQ(s.drawing.redrawDepth, 0);
}

TEST(SetViewMode, ReturnsToViewModeTheSameWayTwice) {
    Net net;
    Session& s = net.s();
    s.IntVars[iv::CommandMode] = 5;
    s.IntVars[iv::SelectedPipe] = 4;
    s.IntVars[iv::MarkedPipe] = -3;
    s.IntVars[iv::ViewKind] = 4;
    s.IntVars[iv::ZoomStage] = 3;
    s.sd[sdv::ViewTitle] = "Plan";
    s.sd[sdv::StatusPrompt] = "click mouse near node number where you want to add another pipe";
    RecordingHost host;
    // Two calls must give the same result, so the switch keeps no state between calls. It clears
    // selected and marked pipes, rebuilds the status prompt from the view title and unloads the
    // viewer each time.
    for (int i = 0; i < 2; ++i) {
        SetViewMode(s, host);
        EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
        EXPECT_EQ(s.IntVars[iv::SelectedPipe], 0);
        EXPECT_EQ(s.IntVars[iv::MarkedPipe], 0);
        EXPECT_EQ(host.status[3], "VIEW");
        EXPECT_EQ(host.status[1], "Plan - click mouse near centre of a pipe to review its information");
        EXPECT_EQ(s.sd[sdv::StatusPrompt], "click mouse near centre of a pipe to review its information");
        EXPECT_EQ(host.surface.pointer, Pointer::Crosshair);
    }
    EXPECT_EQ(host.viewInfoUnloads, 2);
    EXPECT_EQ(s.IntVars[iv::ViewKind], 4) << "view and zoom stay";
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 3);
    // View and zoom stay and nothing is drawn: the mode switch alone does not redraw.
    EXPECT_TRUE(host.surface.ops.empty()) << "no redraw";
}

TEST(SetViewMode, TheViewerClosingCallsBackWithoutClosingItAgain) {
    Net net;
    Session& s = net.s();
    struct ViewerHost : RecordingHost {
        Session* s = nullptr;
        // The viewer's unload handler calls SetViewMode while the outer call is running. The
        // nested call does not unload again, yet a later top-level call does, so the refusal lasts
        // only for the outer call.
        void unloadViewInfo() override {
            ++viewInfoUnloads;
            SetViewMode(*s, *this); // the viewer's unload handler
        }
    } host;
    host.s = &s;
    s.IntVars[iv::CommandMode] = 2;
    SetViewMode(s, host);
    EXPECT_EQ(host.viewInfoUnloads, 1);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    SetViewMode(s, host);
    EXPECT_EQ(host.viewInfoUnloads, 2) << "a later call closes it again";
}

// The refusal belongs to the session: a viewer closing in one session does
// not keep another session's viewer from closing.
TEST(SetViewMode, AnotherSessionsViewerClosesWhileOneIsClosing) {
    // The first host's unload runs SetViewMode on a second session with its own host. That viewer
    // still unloads, so the guard set by the first call is kept per session.
    Net one, two;
    RecordingHost second;
    struct ChainHost : RecordingHost {
        Session* other = nullptr;
        RecordingHost* otherHost = nullptr;
        void unloadViewInfo() override {
            ++viewInfoUnloads;
            SetViewMode(*other, *otherHost);
        }
    } first;
    first.other = &two.s();
    first.otherHost = &second;
    SetViewMode(one.s(), first);
    EXPECT_EQ(first.viewInfoUnloads, 1);
    EXPECT_EQ(second.viewInfoUnloads, 1) << "the other session's viewer is its own";
    EXPECT_EQ(two.s().IntVars[iv::CommandMode], 7);
}

TEST(DrawViewTrap, AScaleDividedByZeroIsTrapped) {
    TrapNet t;
    Session& s = t.net.s();
    // Head row 0 removes the head-row error, leaving only the zoomed window's zero width to fail.
    t.net.n().PipeInts(2, pi::HeadRow) = 0;
    s.IntVars[iv::ZoomStage] = 3;
    s.FloatVars[fv::ViewWindow] = 10;
    s.FloatVars[fv::ViewWindow + 2] = 9; // a window of no width once widened
    t.net.ui.host.replies = {MsgReply::Ignore};
    RecordingHost host;
    t.net.draw(host);
    ASSERT_EQ(t.net.ui.host.messages.size(), 1u);
    EXPECT_EQ(t.net.ui.host.messages[0].text.rfind("11 Division by zero\r\n", 0), 0u);
    // The division fails before any pipe is placed, so no line is drawn and pipe 1 is not
    // recorded; the rest of the redraw still ends in mode 17.
    EXPECT_TRUE(host.surface.of("line").empty()) << "nothing can be placed without a scale";
    EXPECT_FALSE(pipeDrawn(s, 1));
    EXPECT_EQ(s.IntVars[iv::CommandMode], 17) << "the rest of the redraw ran";
}
