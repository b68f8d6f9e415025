// Zoom and pan on small networks: the zoom box through the drawing's own
// press, move and release, its window in metres and height range, the empty
// box's question, the views after a zoom, the pan buttons, the box of the
// global changes, the depth-of-view band, find node and the picture save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/error_log.h"
#include "core/program_folder_env.h"
#include "drawing/depth_of_view.h"
#include "drawing/drawing_fixture.h"
#include "drawing/find_node.h"
#include "drawing/mode_commands.h"
#include "drawing/mouse_modes.h"
#include "drawing/picture.h"
#include "drawing/view_commands.h"
#include "drawing/zoom.h"
#include "platform/file_write.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// A host that answers the zoom commands' windows as a test scripts them.
struct ZoomHost : RecordingHost {
    // The depth-of-view dialog: OK with these heights, or Cancel when unset.
    std::optional<std::pair<double, double>> depthOk;
    // depthShown counts calls to showDepthOfView, so a test can check that Zoom - Specify Heights
    // opened the depth-of-view window once.
    int depthShown = 0;
    // showDepthOfView and showGlobalChanges read the session through this pointer; Rectangle's
    // constructor points it at its own net's session before any command can reach the host.
    Session* s = nullptr;
    // When false, showGlobalChanges answers false, and the box command is expected to report that
    // global changes are not available and end in mode 7.
    bool globalChangesPresent = true;
    std::vector<std::vector<int>> globalSelections; // GroupSelected of each pipe when the window opened
    std::vector<std::pair<int, int>> globalCounts;  // BoxPipeCount, BoxHeadCount then
    int findNodeShown = 0;

    // Instead of a window, this runs the dialog's own OK or Cancel handler on the session and
    // reports the window as shown, so the zoom command goes on with whatever band the test chose.
    bool showDepthOfView() override {
        ++depthShown;
        if (depthOk)
            depthOfViewOk(*s, depthOk->first, depthOk->second);
        else
            depthOfViewCancel(*s);
        return true;
    }
    // Records what the window would see as it opens: each pipe's GroupSelected flag from pipe 1 to
    // PipeCount, and the box's pipe and head counts, one entry per call.
    bool showGlobalChanges() override {
        if (!globalChangesPresent) return false;
        std::vector<int> flags;
        for (int p = 1; p <= s->IntVars[iv::PipeCount]; ++p) flags.push_back(s->net.PipeInts(p, pi::GroupSelected));
        globalSelections.push_back(flags);
        globalCounts.emplace_back(s->IntVars[iv::BoxPipeCount], s->IntVars[iv::BoxHeadCount]);
        return true;
    }
    // Only counts opens; the find node tests here call locateNode themselves to play the window's
    // OK.
    bool showFindNode() override {
        ++findNodeShown;
        return true;
    }
};

// Three pipes round a 20 m by 10 m rectangle from the source at the origin:
// 1 east to (20, 0), 2 north to (20, 10), 3 west to (0, 10). The plan's
// margin is 10 m, so 1 m is 640 / 30 drawing units across and 480 / 20 down;
// the drawn midpoints are (320, 360), (533.3, 240) and (320, 120).
struct Rectangle {
    Rectangle() {
        net.pipe(1, 10, 90, 20);
        net.pipe(10, 20, 0, 10);
        net.pipe(20, 30, 270, 20);
        // Set before the first draw, so any zoom command later run with this host finds the
        // session.
        host.s = &net.s();
        net.draw(host);
    }
    Session& s() { return net.s(); }
    // One flag per pipe, pipe 1 first, so a whole selection compares against a vector such as {1,
    // 0, 1}.
    std::vector<int> selected() {
        std::vector<int> flags;
        for (int p = 1; p <= s().IntVars[iv::PipeCount]; ++p) flags.push_back(net.n().PipeInts(p, pi::GroupSelected));
        return flags;
    }
    // Reads the four ViewWindow floats as x1, y1, x2, y2; after a zoom box they are metres, after
    // the global-changes box they stay drawing units.
    ZoomBox window() {
        const auto& F = s().FloatVars;
        return {F[fv::ViewWindow], F[fv::ViewWindow + 1], F[fv::ViewWindow + 2], F[fv::ViewWindow + 3]};
    }
    // Press, drag and release with the left button.
    void drag(double x1, double y1, double x2, double y2) {
        // The press anchors one corner and the release closes the box at the other, so the box may
        // be dragged from either corner.
        pic1_MouseDown(s(), host, mouse::Left, 0, x1, y1);
        pic1_MouseMove(s(), host, mouse::Left, 0, x2, y2);
        pic1_MouseUp(s(), host, mouse::Left, 0, x2, y2);
    }
    Net net;
    ZoomHost host;
};

// A 1e-9 tolerance, since window corners pass through the units-per-metre scale; what names the
// failing case.
void expectBox(const ZoomBox& got, const ZoomBox& want, const char* what) {
    EXPECT_NEAR(got.x1, want.x1, 1e-9) << what;
    EXPECT_NEAR(got.y1, want.y1, 1e-9) << what;
    EXPECT_NEAR(got.x2, want.x2, 1e-9) << what;
    EXPECT_NEAR(got.y2, want.y2, 1e-9) << what;
}

TEST(ZoomBox, EitherDragGivesTheSameWindowInMetres) {
    // Box 64..448 across and 96..384 down holds pipes 1 and 3: in metres
    // x = 64 * 30 / 640 - 5 = -2 to 16, y = -5 + (480 - 384) / 24 = -1 to 11.
    for (bool reversed : {false, true}) {
        // The other ends: 448 * 30 / 640 - 5 = 16 and (480 - 96) / 24 - 5 = 11; pipe 2's midpoint
        // at x = 533.3 units lies past 448, so only pipes 1 and 3 are taken.
        Rectangle r;
        zoomAllPipes(r.s(), r.host);
        // Before the drag the command waits in mode 9 and stage 1; the release moves them to 7 and
        // 3 as checked below.
        EXPECT_EQ(r.s().IntVars[iv::CommandMode], 9);
        EXPECT_EQ(r.s().IntVars[iv::ZoomStage], 1);
        EXPECT_EQ(r.s().IntVars[iv::ViewKind], 8);
        EXPECT_EQ(r.host.status[3], "WHICH PIPES?");
        EXPECT_EQ(r.host.status[1], "Zoom in on current plan - hold mouse button down at bottom left hand corner of "
                                    "pipes you want to select");
        // A reversed drag must give the same normalised window, x1 < x2 and y1 < y2.
        if (reversed)
            r.drag(448, 384, 64, 96);
        else
            r.drag(64, 96, 448, 384);
        expectBox(r.window(), {-2, -1, 16, 11}, reversed ? "bottom right to top left" : "top left to bottom right");
        EXPECT_EQ(r.selected(), (std::vector<int>{1, 0, 1}));
        EXPECT_EQ(r.s().IntVars[iv::ZoomStage], 3);
        EXPECT_EQ(r.s().IntVars[iv::ViewKind], 1);
        EXPECT_EQ(r.s().IntVars[iv::CommandMode], 7);
        EXPECT_EQ(r.s().sd[sdv::ViewTitle], "Zoomed in plan");
        EXPECT_TRUE(r.s().drawing.ZoomWindowOn);
        EXPECT_EQ(r.host.panVisible, 1) << "the plan of the window has its pan buttons";
        EXPECT_EQ(r.host.surface.drawMode, DrawMode::CopyPen);
        // The plan now maps the window with a 1 m margin: x -2.5 .. 16.5.
        EXPECT_NEAR(r.s().FloatVars[fv::ViewTransform + 4], -2.5, 1e-9);
        // The margined window runs from -2.5 to 16.5, which is 19 m, so the expected scale is 640
        // units over 19 m.
        EXPECT_NEAR(r.s().FloatVars[fv::ViewTransform + 6], 640 / 19.0, 1e-9);
    }
}

TEST(ZoomBox, MidpointsOnTheOutlineAreLeftOut) {
    Rectangle r;
    zoomAllPipes(r.s(), r.host);
    // The left edge runs through the midpoints of pipes 1 and 3.
    const double x1 = (r.net.start(1).x + r.net.end(1).x) / 2;
    // Pipes 1 and 3 run east and west over the same span, so both drawn midpoints share x = 320;
    // an edge laid exactly there leaves both out, giving {0, 1, 0}.
    ASSERT_EQ(x1, (r.net.start(3).x + r.net.end(3).x) / 2);
    r.drag(x1, 96, 600, 384);
    EXPECT_EQ(r.selected(), (std::vector<int>{0, 1, 0}));
    // The same edge through pipe 2's midpoint leaves nothing.
    Rectangle e;
    zoomAllPipes(e.s(), e.host);
    // With no midpoint inside, the command asks whether to try again; No is scripted so it ends
    // after one message.
    e.net.ui.host.replies = {MsgReply::No};
    const double x2 = e.net.end(2).x; // pipe 2 runs north: its midpoint has this x
    e.drag(x2, 200, 630, 300);
    EXPECT_EQ(e.selected(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(e.net.ui.host.messages.size(), 1u);
}

// Without a band, midpoints sharing one height widen to half a metre each way (0 gives -0.5 to
// 0.5, 4.25 gives 3.75 to 4.75); under a band the range is the band's limits, even when the pipes
// sit on a limit.
TEST(ZoomBox, HeightRangeFromThePipesOrFromTheBand) {
    struct Case {
        double z;          // every node's height
        bool band;
        double bandMin, bandMax;
        double least, greatest;
    } cases[] = {
        {0, false, 0, 10, -0.5, 0.5},
        {4.25, false, 0, 10, 3.75, 4.75},
        {4.25, true, 1, 6, 1, 6},
        {6, true, 1, 6, 1, 6}, // on the band's limit: still in
    };
    for (const Case& c : cases) {
        Rectangle r;
        for (int p = 0; p <= 3; ++p) r.net.n().PipeFloats(p, pf::EndNodeZ) = c.z;
        r.s().FloatVars[fv::HeightFilterMin] = c.bandMin;
        r.s().FloatVars[fv::HeightFilterMax] = c.bandMax;
        // depthOk makes the host answer the depth-of-view window with OK at the band, so
        // zoomSpecifyHeights arms the box with the band on.
        if (c.band) {
            r.host.depthOk = std::pair<double, double>{c.bandMin, c.bandMax};
            zoomSpecifyHeights(r.s(), r.host);
        } else {
            zoomAllPipes(r.s(), r.host);
        }
        r.drag(64, 96, 448, 384);
        EXPECT_EQ(r.s().IntVars[iv::ZoomStage], 3) << c.z;
        EXPECT_NEAR(r.s().FloatVars[fv::ViewHeightRange], c.least, 1e-9) << c.z;
        EXPECT_NEAR(r.s().FloatVars[fv::ViewHeightRange + 1], c.greatest, 1e-9) << c.z;
    }
    // Heights that differ are kept as they are: pipe 1 rises to 2 m, so the
    // midpoints of pipes 1 and 3 stand at 1 m and 2 m.
    Rectangle r;
    // Only pipe ends are raised: pipe 1 climbs from 0 to 2 m (midpoint 1 m) and pipe 3 runs 2 to 2
    // m (midpoint 2 m), so the range 1 to 2 is taken unwidened.
    for (int p = 1; p <= 3; ++p) r.net.n().PipeFloats(p, pf::EndNodeZ) = 2;
    zoomAllPipes(r.s(), r.host);
    r.drag(64, 96, 448, 384);
    EXPECT_NEAR(r.s().FloatVars[fv::ViewHeightRange], 1, 1e-9);
    EXPECT_NEAR(r.s().FloatVars[fv::ViewHeightRange + 1], 2, 1e-9);
}

// No ends the command in mode 7 and stage 0; Yes keeps the box armed in mode 9 and stage 1; a band
// of 5 to 9 m leaves the pipes at 0 m out, so a full-sized box still counts as empty.
TEST(ZoomBox, AnEmptyBoxAsksAndNoLeavesTheBoxTitle) {
    struct Case {
        MsgReply reply;
        bool bandOutside; // a box round pipes whose heights lie outside the band
        int mode, stage;
    } cases[] = {{MsgReply::No, false, 7, 0}, {MsgReply::Yes, false, 9, 1}, {MsgReply::No, true, 7, 0}};
    for (const Case& c : cases) {
        Rectangle r;
        r.net.ui.host.replies = {c.reply};
        if (c.bandOutside) {
            r.host.depthOk = std::pair<double, double>{5, 9};
            zoomSpecifyHeights(r.s(), r.host);
            r.drag(64, 96, 448, 384);
        } else {
            zoomAllPipes(r.s(), r.host);
            // A zero-sized box holds no midpoint.
            r.drag(100, 100, 100, 100); // a click without a drag
        }
        ASSERT_EQ(r.net.ui.host.messages.size(), 1u);
        const MessageRequest& m = r.net.ui.host.messages[0];
        EXPECT_EQ(m.text, "You have not selected any pipes do you wish to try again?");
        EXPECT_EQ(m.title, "Zoom Command");
        EXPECT_EQ(m.buttons, MsgButtons::YesNo);
        EXPECT_EQ(m.icon, MsgIcon::Question);
        EXPECT_EQ(r.s().IntVars[iv::CommandMode], c.mode);
        EXPECT_EQ(r.s().IntVars[iv::ZoomStage], c.stage);
        // Kind and title stay the box command's own until a view command redraws.
        EXPECT_EQ(r.s().IntVars[iv::ViewKind], 8) << "until a view command";
        EXPECT_EQ(r.s().sd[sdv::ViewTitle], "Zoom in on current plan");
        EXPECT_FALSE(r.s().drawing.ZoomWindowOn);
        if (c.reply == MsgReply::No) {
            EXPECT_EQ(r.host.status[3], "VIEW");
        }
    }
    // Yes: the next press starts a new box.
    Rectangle r;
    zoomAllPipes(r.s(), r.host);
    r.net.ui.host.replies = {MsgReply::Yes};
    // The scripted Yes is used up by this tiny box, so the next full box runs a normal zoom to
    // stage 3.
    r.drag(10, 10, 12, 12);
    r.drag(64, 96, 448, 384);
    EXPECT_EQ(r.s().IntVars[iv::ZoomStage], 3);
    EXPECT_EQ(r.selected(), (std::vector<int>{1, 0, 1}));
}

TEST(ZoomBox, AfterNoTheRedrawShowsThePlan) {
    Rectangle r;
    zoomAllPipes(r.s(), r.host);
    r.net.ui.host.replies = {MsgReply::No};
    r.drag(1, 1, 2, 2);
    ASSERT_EQ(r.s().IntVars[iv::ViewKind], 8);
    const ScreenPoint before = r.net.end(2);
    // After No the kind stays 8, yet a redraw must still draw the plan: pipe 2 once, its end
    // within 1e-4 units of where it was.
    r.net.draw(r.host); // a resize, say
    EXPECT_EQ(linesBetween(r.host.surface, r.net.start(2), r.net.end(2)), 1);
    EXPECT_NEAR(r.net.end(2).x, before.x, 1e-4);
    EXPECT_NEAR(r.net.end(2).y, before.y, 1e-4);
}

// Trace lines are written only with VerboseErrLog on; the log is measured before and after so only
// what these calls append is checked.
TEST(ZoomBox, TheZoomCommandsWriteTheirTraceEntries) {
    ScopedProgramFolder folder;
    Rectangle r;
    folder.attach(r.s());
    r.s().VerboseErrLog = true;
    const std::string before = readFile(errorLogPath(r.s()));
    zoomAllPipes(r.s(), r.host);
    zoomSpecifyHeights(r.s(), r.host);
    // Keeps only what the two zoom commands appended.
    const std::string log = readFile(errorLogPath(r.s())).substr(before.size());
    EXPECT_NE(log.find("Zoom All Pipes"), std::string::npos);
    EXPECT_NE(log.find("Zoom Hieghts"), std::string::npos);
    r.s().VerboseErrLog = false;
    zoomAllPipes(r.s(), r.host);
    // With logging off, the third call must leave the log's length unchanged.
    EXPECT_EQ(readFile(errorLogPath(r.s())).size(), before.size() + log.size());
}

TEST(ZoomBox, ViewsAfterAZoom) {
    Rectangle r;
    Session& s = r.s();
    zoomAllPipes(s, r.host);
    // The window is -2 to 16 m across; pipe 2 at x = 20 m lies outside it.
    r.drag(64, 96, 448, 384); // pipes 1 and 3; pipe 2 at x = 20 m lies outside
    auto run = [&](const char* item) { runViewCommand(s, r.host, *viewCommand(item)); };
    auto allOnScreen = [&] {
        for (int p = 1; p <= 3; ++p)
            for (ScreenPoint q : {r.net.start(p), r.net.end(p)})
                if (q.x < -0.01 || q.x > 640.01 || q.y < -0.01 || q.y > 480.01) return false;
        return true;
    };
    run("Vfront"); // F3: the zoom window
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 3);
    EXPECT_GT(r.net.end(2).x, 640) << "the front elevation of the window leaves pipe 2 off the picture";
    EXPECT_FALSE(allOnScreen());
    run("Vpzout"); // F2: the whole plan
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
    EXPECT_FALSE(s.drawing.ZoomWindowOn);
    EXPECT_TRUE(allOnScreen());
    EXPECT_EQ(r.host.panVisible, 0);
    run("Visolbl"); // F5 after F2: the whole network
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
    EXPECT_GE(r.host.surface.of("line").size(), 3u);
    EXPECT_TRUE(allOnScreen());
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(pipeDrawn(s, p)) << p;

    // Zoom - All Pipes inside a window zooms further: the new box is in the
    // window's own plan.
    Rectangle z;
    zoomAllPipes(z.s(), z.host);
    z.drag(64, 96, 448, 384);
    zoomAllPipes(z.s(), z.host);
    EXPECT_EQ(z.s().IntVars[iv::ZoomStage], 1);
    const ScreenPoint m1{(z.net.start(1).x + z.net.end(1).x) / 2, (z.net.start(1).y + z.net.end(1).y) / 2};
    // The box is 40 units round pipe 1's drawn midpoint inside the first zoomed plan, where 640
    // units cover 19 m.
    z.drag(m1.x - 20, m1.y - 20, m1.x + 20, m1.y + 20);
    EXPECT_EQ(z.selected(), (std::vector<int>{1, 0, 0}));
    const ZoomBox w = z.window();
    // 40 * 19 / 640 is about 1.19 m, centred on pipe 1's midpoint at x = 10 m.
    EXPECT_LT(w.x2 - w.x1, 2) << "40 units of a 19 m window";
    EXPECT_NEAR((w.x1 + w.x2) / 2, 10, 1e-6);
}

// A straight line of pipes north along x = 0, nodes every 10 m up to 50 m;
// midpoints at y = 5, 15, 25, 35 and 45.
struct Line {
    Line() {
        for (int k = 1; k <= 5; ++k) net.pipe(k, k + 1, 0, 10);
        // Stage 3 and a 6 by 10 m window are set before the first draw, so the line is drawn as a
        // zoomed plan holding pipe 1's midpoint at y = 5.
        s().IntVars[iv::ZoomStage] = 3;
        setWindow({-3, 0, 3, 10});
        net.draw(host);
    }
    Session& s() { return net.s(); }
    void setWindow(const ZoomBox& b) {
        auto& F = s().FloatVars;
        F[fv::ViewWindow] = b.x1;
        F[fv::ViewWindow + 1] = b.y1;
        F[fv::ViewWindow + 2] = b.x2;
        F[fv::ViewWindow + 3] = b.y2;
    }
    ZoomBox window() {
        const auto& F = s().FloatVars;
        return {F[fv::ViewWindow], F[fv::ViewWindow + 1], F[fv::ViewWindow + 2], F[fv::ViewWindow + 3]};
    }
    Net net;
    RecordingHost host;
};

TEST(Pan, NorthStopsAtTheNetworksTopAndKeepsTheHeight) {
    Line l;
    l.host.surface.ops.clear();
    std::vector<double> tops;
    for (int k = 0; k < 6; ++k) {
        panWindow(l.s(), l.host, 0);
        tops.push_back(l.window().y2);
        EXPECT_NEAR(l.window().y2 - l.window().y1, 10, 1e-9);
    }
    // Each pan adds the 10 m height until y2 meets the top at 50 m; the window 40 to 50 holds only
    // pipe 5's midpoint at 45, so pipe 4's at 35 is cleared.
    EXPECT_EQ(tops, (std::vector<double>{20, 30, 40, 50, 50, 50}));
    EXPECT_EQ(l.net.n().PipeInts(5, pi::GroupSelected), 1);
    EXPECT_EQ(l.net.n().PipeInts(4, pi::GroupSelected), 0);
    EXPECT_EQ(l.s().IntVars[iv::ZoomStage], 3);
    EXPECT_FALSE(l.host.surface.of("clear").empty()) << "redrawn";
}

// Index 0 is north and the indices go clockwise to 7, north-west; each moves by the window's own
// width and height. A 120 m window panned east would reach 230; clipped to 100 with its size kept,
// its left goes to -20.
TEST(Pan, EachButtonMovesByTheWindowsSizeUpToTheExtent) {
    WitnessedSession s;
    auto& F = s.FloatVars;
    F[fv::MinX] = 0, F[fv::MaxX] = 100, F[fv::MinY] = 0, F[fv::MaxY] = 50;
    const ZoomBox middle{40, 20, 50, 30};
    const ZoomBox moved[8] = {{40, 30, 50, 40}, {50, 30, 60, 40}, {50, 20, 60, 30}, {50, 10, 60, 20},
                              {40, 10, 50, 20}, {30, 10, 40, 20}, {30, 20, 40, 30}, {30, 30, 40, 40}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pannedWindow(s, middle, i), moved[i]) << i;
    // Near the edges the far side stops at the extent and the size stays.
    EXPECT_EQ(pannedWindow(s, {85, 42, 95, 48}, 1), (ZoomBox{90, 44, 100, 50}));
    // South-west would give -7..3 and -4..2; the near sides stop at 0 and the size stays, so 0..10
    // and 0..6.
    EXPECT_EQ(pannedWindow(s, {3, 2, 13, 8}, 5), (ZoomBox{0, 0, 10, 6}));
    // A window larger than the network reaches past the opposite side.
    EXPECT_EQ(pannedWindow(s, {-10, 0, 110, 50}, 2), (ZoomBox{-20, 0, 100, 50}));
}

TEST(Pan, NothingWhileABoxIsArmedAndOnlyTextOverEmptyGround) {
    Line l;
    zoomAllPipes(l.s(), l.host);
    l.setWindow({-3, 0, 3, 10});
    // Stage 1 means a box is armed, and the pan leaves the window as it was.
    panWindow(l.s(), l.host, 0);
    expectBox(l.window(), {-3, 0, 3, 10}, "pan while the box is armed");
    EXPECT_EQ(l.s().IntVars[iv::ZoomStage], 1);

    // East of the line there are no midpoints: the window moves, nothing is
    // drawn and no pipe stays selected.
    Line e;
    // Pipe 1 is selected first to show that a pan over empty ground clears it.
    e.net.n().PipeInts(1, pi::GroupSelected) = 1;
    e.host.surface.ops.clear();
    // A wider extent keeps the east pan from being clipped, so the 6 m window moves its full width
    // to 3..9.
    e.s().FloatVars[fv::MinX] = -30; // room to the west
    e.s().FloatVars[fv::MaxX] = 30;  // and to the east
    panWindow(e.s(), e.host, 2);
    expectBox(e.window(), {3, 0, 9, 10}, "pan east");
    EXPECT_EQ(e.host.status[1], "No centres of any pipes found in new pan position");
    EXPECT_TRUE(e.host.surface.ops.empty());
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(e.net.n().PipeInts(p, pi::GroupSelected), 0);
    // Back west finds the line again.
    panWindow(e.s(), e.host, 6);
    expectBox(e.window(), {-3, 0, 3, 10}, "pan back west");
    EXPECT_EQ(e.net.n().PipeInts(1, pi::GroupSelected), 1);
}

TEST(GlobalChangeBox, HandsThePipesInTheBoxToTheGlobalChanges) {
    Rectangle r;
    Session& s = r.s();
    r.net.head(3);
    // Kind 2 and a preselected pipe show that the command redraws onto the plan and clears the
    // earlier selection and head choice.
    s.IntVars[iv::ViewKind] = 2;
    s.sd[sdv::ViewTitle] = "Front elevation";
    r.net.n().PipeInts(1, pi::GroupSelected) = 1;
    s.IntVars[iv::HeadSelectionOn] = 1;
    globalChangesOnSelectedPipes(s, r.host);
    EXPECT_EQ(s.IntVars[iv::ViewKind], 1) << "the box is drawn on the plan";
    EXPECT_EQ(s.sd[sdv::ViewTitle], "Plan");
    EXPECT_EQ(s.IntVars[iv::CommandMode], 8);
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 1);
    EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
    EXPECT_EQ(r.host.status[3], "WHICH PIPES?");
    EXPECT_EQ(r.selected(), (std::vector<int>{0, 0, 0}));

    // The box spans 160..600 across and 96..300 down: it holds pipe 2's midpoint (533.3, 240) and
    // pipe 3's (320, 120) but not pipe 1's at y = 360.
    r.drag(600, 300, 160, 96); // holds pipes 2 and 3
    ASSERT_EQ(r.host.globalSelections.size(), 1u);
    EXPECT_EQ(r.host.globalSelections[0], (std::vector<int>{0, 1, 1}));
    // Two pipes in the box, and one head, the one added on pipe 3.
    EXPECT_EQ(r.host.globalCounts[0], (std::pair<int, int>{2, 1}));
    expectBox(r.window(), {160, 96, 600, 300}, "the corners stay in drawing units");
    EXPECT_TRUE(s.drawing.ZoomWindowOn);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_EQ(s.IntVars[iv::ViewKind], 1);
    // An isometric drawn next shows the network.
    runViewCommand(s, r.host, *viewCommand("Visolbl"));
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(pipeDrawn(s, p)) << p;
}

TEST(GlobalChangeBox, EmptyBoxAsksAndAMissingWindowIsReported) {
    Rectangle r;
    Session& s = r.s();
    globalChangesOnSelectedPipes(s, r.host);
    r.net.ui.host.replies = {MsgReply::Yes};
    r.drag(5, 5, 6, 6);
    EXPECT_EQ(r.net.ui.host.texts(), (std::vector<std::string>{EmptyBoxQuestion}));
    EXPECT_EQ(s.IntVars[iv::CommandMode], 8) << "Yes waits for another box of the same kind";
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 1);
    EXPECT_TRUE(r.host.globalSelections.empty());

    // With no window present, the OK scripted here answers the not-available report.
    r.host.globalChangesPresent = false;
    r.net.ui.host.replies = {MsgReply::OK};
    r.drag(64, 96, 448, 384);
    EXPECT_EQ(r.net.ui.host.texts().back(), "Global changes on selected pipes is not available in this version of QOR.");
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_FALSE(s.drawing.ZoomWindowOn);
}

TEST(DepthOfView, OkLimitsTheBandSilently) {
    struct Case {
        double minimum, maximum;
        double low, high;
    } cases[] = {{-2, 4, 0, 4},      {0, 150, 0, 99.99},   {5, 5, 5, 8},
                 {5, 0, 5, 8},       {120, 150, 120, 123}, {0, 2.5, 0, 2.5},
                 {1.5, 3, 1.5, 3}};
    // A minimum below 0 is raised to 0 and a maximum above 99.99 lowered to it; a maximum not
    // above the minimum becomes the minimum + 3, so 5 and 5 or 5 and 0 give 5 to 8, and 120 and
    // 150 (150 first lowered to 99.99) give 120 to 123.
    for (const Case& c : cases) {
        WitnessedSession s;
        ScopedScriptedUi ui(s);
        s.FloatVars[fv::HeightFilterOn] = 1;
        depthOfViewOk(s, c.minimum, c.maximum);
        EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 2) << c.minimum;
        EXPECT_NEAR(s.FloatVars[fv::HeightFilterMin], c.low, 1e-9) << c.minimum << " / " << c.maximum;
        EXPECT_NEAR(s.FloatVars[fv::HeightFilterMax], c.high, 1e-9) << c.minimum << " / " << c.maximum;
        EXPECT_TRUE(ui.host.messages.empty());
    }
}

TEST(DepthOfView, LoadShowsOneDecimalAndCancelSwitchesOff) {
    WitnessedSession s;
    s.FloatVars[fv::MinZ] = -1.26;
    s.FloatVars[fv::MaxZ] = 12.5;
    s.FloatVars[fv::HeightFilterMin] = 0.04;
    s.FloatVars[fv::HeightFilterMax] = 2.46;
    // One decimal each: 0.04 shows as "0.0" and 2.46 as "2.5"; the label rounds -1.26 to -1.3 in a
    // padded field.
    EXPECT_EQ(depthOfViewTexts(s), (std::pair<std::string, std::string>{"0.0", "2.5"}));
    EXPECT_EQ(depthOfViewLabel(s),
              "Current heights on job are from  -1.3 to  12.5 m\r\n\r\nYou can restrict the pipes shown on subsequent "
              "elevations and isometrics by giving the appropriate minimum and maximum heights below or click on "
              "'Cancel' to show all the pipes.");
    s.FloatVars[fv::HeightFilterOn] = 2;
    depthOfViewCancel(s);
    EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 1);
    EXPECT_EQ(s.FloatVars[fv::HeightFilterMax], 2.46) << "the heights stay for the next time";

    // Zoom with heights: Cancel goes on to the box without a band; from an
    // elevation it draws the plan first.
    Rectangle r;
    r.s().IntVars[iv::ViewKind] = 3;
    r.host.surface.ops.clear();
    zoomSpecifyHeights(r.s(), r.host);
    EXPECT_EQ(r.host.depthShown, 1);
    EXPECT_EQ(r.s().FloatVars[fv::HeightFilterOn], 1);
    EXPECT_EQ(r.s().IntVars[iv::CommandMode], 9);
    EXPECT_FALSE(r.host.surface.of("clear").empty());
    EXPECT_EQ(r.host.status[4], "Plan");
    // Zoom - All Pipes switches a band off without touching its heights.
    r.host.depthOk = std::pair<double, double>{1, 4};
    zoomSpecifyHeights(r.s(), r.host);
    EXPECT_EQ(r.s().FloatVars[fv::HeightFilterOn], 2);
    zoomAllPipes(r.s(), r.host);
    EXPECT_EQ(r.s().FloatVars[fv::HeightFilterOn], 1);
    EXPECT_EQ(r.s().FloatVars[fv::HeightFilterMax], 4);
}

// Pipes 100 -> 110 east 4 m, 110 -> 120 up 4 m, and 100 -> 130 west 20 m.
struct Nodes {
    explicit Nodes(bool west = false) {
        net.pipe(100, 110, 90, 4);
        net.pipe(110, 120, 999, 4);
        // With west, node 130 lies 20 m west of node 100, at x = -20.
        if (west) net.pipe(100, 130, 270, 20);
        net.draw(host);
    }
    Session& s() { return net.s(); }
    Net net;
    RecordingHost host;
};

TEST(FindNode, ListsTheNodesInUseHighestLast) {
    Nodes n;
    EXPECT_EQ(findNodeList(n.s()), (std::vector<std::string>{"100", "110", "120"}));
    EXPECT_EQ(n.s().IntVars[iv::NodeNumberCount], 3);
    EXPECT_EQ(n.s().IntVars[iv::NodesInUseLowest], 100);
    EXPECT_EQ(n.s().IntVars[iv::NodesInUseHighest], 120);
    WitnessedSession empty;
    EXPECT_TRUE(findNodeList(empty).empty());

    struct Case {
        double typed;
        int node;
    } cases[] = {{110.5, 110}, {111.5, 112}, {120, 120}, {0, 0}, {-4, -4}, {99999, -1}, {32767.4, 32767}};
    // Fractions round half to even, 110.5 to 110 and 111.5 to 112; 99999 lies beyond the range and
    // gives -1, while 32767.4 still rounds to 32767.
    for (const Case& c : cases) EXPECT_EQ(nodeNumberOf(c.typed), c.node) << c.typed;
}

TEST(FindNode, OkZoomsSixMetresRoundTheNodeWithNodeNumbers) {
    Nodes n;
    Session& s = n.s();
    findNodeList(s);
    s.IntVars[iv::CommandMode] = 5;
    s.IntVars[iv::PipeLabelItem] = 3;
    ASSERT_TRUE(locateNode(s, n.host, 110.5));
    const auto& F = s.FloatVars;
    // A 6 m square centred on the node: node 110 at (4, 0) gives 1..7 across and -3..3 up; both
    // pipes' midpoints lie inside.
    expectBox({F[fv::ViewWindow], F[fv::ViewWindow + 1], F[fv::ViewWindow + 2], F[fv::ViewWindow + 3]}, {1, -3, 7, 3},
              "node 110 at (4, 0)");
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 3);
    EXPECT_EQ(s.IntVars[iv::ViewKind], 1);
    EXPECT_EQ(s.sd[sdv::ViewTitle], "Zoomed in plan");
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_EQ(s.IntVars[iv::PipeLabelItem], 1) << "node numbers at the redraw";
    EXPECT_EQ(n.net.n().PipeInts(1, pi::GroupSelected), 1);
    EXPECT_EQ(n.net.n().PipeInts(2, pi::GroupSelected), 1);
    // Midpoint heights 0 and 2, not widened.
    EXPECT_EQ(F[fv::ViewHeightRange], 0);
    EXPECT_EQ(F[fv::ViewHeightRange + 1], 2);
    EXPECT_EQ(n.host.panVisible, 1);
    // Unlike the zoom box, find node leaves ZoomWindowOn off.
    EXPECT_FALSE(s.drawing.ZoomWindowOn);

    // The start node of the first pipe sits at the source.
    ASSERT_TRUE(locateNode(s, n.host, 100));
    expectBox({F[fv::ViewWindow], F[fv::ViewWindow + 1], F[fv::ViewWindow + 2], F[fv::ViewWindow + 3]},
              {-3, -3, 3, 3}, "node 100 at the source");
}

TEST(FindNode, UnknownNodesChangeNothingAndWestOfTheSourceIsFound) {
    // No such node (125, 0, 99), a number beyond the range (40000) and a negative one: none may
    // zoom, change the mode, draw or tell anything.
    for (double typed : {125.0, 0.0, 99.0, 40000.0, -110.0}) {
        Nodes n;
        findNodeList(n.s());
        n.s().IntVars[iv::CommandMode] = 5;
        n.host.surface.ops.clear();
        EXPECT_FALSE(locateNode(n.s(), n.host, typed)) << typed;
        EXPECT_EQ(n.s().IntVars[iv::ZoomStage], 0);
        EXPECT_EQ(n.s().IntVars[iv::CommandMode], 5);
        EXPECT_TRUE(n.host.surface.ops.empty());
        EXPECT_TRUE(n.net.ui.host.messages.empty());
    }
    Nodes w(true);
    findNodeList(w.s());
    // Node 130 at x = -20 gives a left edge of -23; pipe 3's midpoint at x = -10 lies outside
    // -23..-17.
    ASSERT_TRUE(locateNode(w.s(), w.host, 130)) << "a node at x = -20 m";
    EXPECT_NEAR(w.s().FloatVars[fv::ViewWindow], -23, 1e-9);
    EXPECT_EQ(w.net.n().PipeInts(3, pi::GroupSelected), 0) << "its pipe's midpoint is 10 m away";

    // The command: "LOCATE", the head choice ended, the window.
    ZoomHost h;
    Nodes c;
    c.s().IntVars[iv::HeadSelectionOn] = 1;
    c.s().IntVars[iv::OperatingHeadCount] = 4;
    // The command ends any head choice, zeroing the operating head count, before it opens the
    // window.
    findNodeCommand(c.s(), h);
    EXPECT_EQ(h.status[3], "LOCATE");
    EXPECT_EQ(h.findNodeShown, 1);
    EXPECT_EQ(c.s().IntVars[iv::HeadSelectionOn], 0);
    EXPECT_EQ(c.s().IntVars[iv::OperatingHeadCount], 0);
}

TEST(DisplayItems, NoTextRemovesTheNodeNumbers) {
    Nodes n;
    displayItemCommand(n.s(), n.host, 2);
    const auto labels = n.host.surface.texts();
    EXPECT_NE(std::find_if(labels.begin(), labels.end(), [](const std::string& t) { return t.find("120") != t.npos; }),
              labels.end());
    displayItemCommand(n.s(), n.host, 1);
    // Every node number here holds the digit 1, so no text containing "1" shows they are all gone.
    for (const std::string& t : n.host.surface.texts()) EXPECT_EQ(t.find("1"), std::string::npos) << t;
}

// A surface whose picture is a small bitmap, or none.
struct FileSurface : RecordingSurface {
    bool fail = false;
    // Counts picture requests, so a test can show that an unsaved project never asks for one.
    int made = 0;
    bool bitmapBytes(std::string& bytes) override {
        ++made;
        if (fail) return false;
        bytes = "BM" + std::string(2000, 'p');
        return true;
    }
};
struct FileHost : RecordingHost {
    FileSurface file;
    // savePicture takes its bitmap from pic1, so this hands it the file surface.
    DrawSurface& pic1() override { return file; }
};

TEST(SavePicture, BesideTheProjectOnlyWhenWritten) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "qor_picture_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    WitnessedSession s;
    ScopedScriptedUi ui(s);
    FileHost host;

    // Both "[Untitled]" and an empty path count as a project never saved.
    for (const char* untitled : {"[Untitled]", ""}) {
        s.sd[sdv::ProjectFilePath] = untitled;
        ui.host.replies = {MsgReply::OK};
        EXPECT_FALSE(savePicture(s, host));
        EXPECT_EQ(ui.host.messages.back().text,
                  "Please save the project first: the picture is written beside the project file.");
        EXPECT_EQ(ui.host.messages.back().title, "Save Image ");
    }
    EXPECT_EQ(host.file.made, 0);

    s.sd[sdv::ProjectFilePath] = (dir / "Site.QOR").string();
    ui.host.replies = {MsgReply::OK};
    EXPECT_TRUE(savePicture(s, host));
    // The picture takes the project's name with .bmp: Site.QOR gives Site.bmp.
    EXPECT_EQ(readFile(dir / "Site.bmp"), "BM" + std::string(2000, 'p'));
    EXPECT_EQ(ui.host.messages.back().text, "The image has now been saved. ");

    ui.host.clear();
    host.file.fail = true;
    ui.host.replies = {MsgReply::OK};
    EXPECT_FALSE(savePicture(s, host));
    ASSERT_EQ(ui.host.messages.size(), 1u) << "no word of success";
    EXPECT_NE(ui.host.messages[0].text.find("Site.bmp"), std::string::npos);
    // A failed bitmap is told with the file's name and the handler's place, and no success message
    // follows.
    EXPECT_NE(ui.host.messages[0].text.find("in QOR.QORF03.Vsave_Click"), std::string::npos);

    // A full disk half-way through the file: the older picture stays whole,
    // no temporary file is left and the box names the cause.
    writeFile(dir / "Site.bmp", "older picture");
    ui.host.clear();
    host.file.fail = false;
    // The write fails with ENOSPC once 1024 bytes are done, part-way through the 2002-byte
    // picture.
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t done) {
        return step == FileStep::Write && done >= 1024 ? ENOSPC : 0;
    };
    ui.host.replies = {MsgReply::OK};
    EXPECT_FALSE(savePicture(s, host));
    ASSERT_EQ(ui.host.messages.size(), 1u) << "no word of success";
    EXPECT_NE(ui.host.messages[0].text.find("Site.bmp: Disk full"), std::string::npos) << ui.host.messages[0].text;
    EXPECT_EQ(readFile(dir / "Site.bmp"), "older picture");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // The folder must hold only Site.bmp, still with the older content.
    EXPECT_EQ(names, std::vector<std::string>{"Site.bmp"});
    fs::remove_all(dir);
}

} // namespace
} // namespace qor::test
