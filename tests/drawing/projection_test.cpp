// The frame of a redraw: margins, world window, the seven projections and
// which pipes each view includes. Drawn points are kept in single precision,
// so their comparisons allow 1e-4 units.
#include <gtest/gtest.h>

#include "drawing/projection.h"
#include "drawing_fixture.h"

using namespace qor;
using namespace qor::test;

namespace {
// A rectangle 50 m by 20 m: east along y = 0, then north, west back and south
// again (a closed loop of four pipes), all level.
void rectangle(Net& net) {
    net.pipe(1, 2, 90, 50);
    net.pipe(2, 3, 0, 20);
    net.pipe(3, 4, 270, 50);
    net.pipe(4, 5, 180, 20);
}
} // namespace

TEST(Projection, MarginFollowsTheGreatestX) {
    struct Case {
        double xMax, margin;
    } cases[] = {{0, 10}, {100, 10}, {100.5, 18}, {400, 18}, {401, 20}, {-50, 10}};
    for (const Case& c : cases) EXPECT_EQ(viewMargin(c.xMax), c.margin) << c.xMax;
}

TEST(Projection, PlanMapsTheExtentWidenedByHalfTheMargin) {
    Net net;
    rectangle(net);
    RecordingHost host;
    net.draw(host);
    const auto& F = net.s().FloatVars;
    EXPECT_EQ(F[fv::ViewTransform + 8], 10);
    EXPECT_NEAR(net.start(1).x, 53.333, 0.001); // (0, 0)
    EXPECT_NEAR(net.start(1).y, 400, 0.001);
    EXPECT_NEAR(net.end(2).x, 586.667, 0.001); // (50, 20)
    EXPECT_NEAR(net.end(2).y, 80, 0.001);
    // The plan mapping is kept for the mouse handlers.
    EXPECT_EQ(F[fv::ViewTransform + 2], 640);
    EXPECT_EQ(F[fv::ViewTransform + 3], 480);
    EXPECT_NEAR(F[fv::ViewTransform + 4], -5, 1e-9);
    EXPECT_NEAR(F[fv::ViewTransform + 5], -5, 1e-9);
    EXPECT_NEAR(F[fv::ViewTransform + 6], 640.0 / 60, 1e-9);
    EXPECT_NEAR(F[fv::ViewTransform + 7], 16, 1e-9);
    // Size and place of the area from the surface.
    EXPECT_EQ(F[fv::ViewTransform], 9600);
    EXPECT_EQ(F[fv::ViewTransform + 1], 7200);
    EXPECT_EQ(F[fv::DrawingAreaPos], 600);
    EXPECT_EQ(F[fv::DrawingAreaPos + 1], 450);
}

TEST(Projection, PlanStretchesEachAxisToFill) {
    Net net;
    net.pipe(1, 2, 90, 100);
    net.pipe(2, 3, 0, 10);
    RecordingHost host;
    net.draw(host);
    // Half the margin (5 m) on every side in both directions.
    EXPECT_NEAR(net.start(1).x, 640.0 * 5 / 110, 1e-4);
    EXPECT_NEAR(net.end(1).x, 640.0 * 105 / 110, 1e-4);
    EXPECT_NEAR(net.start(1).y, 480 - 480.0 * 5 / 20, 1e-4);
    EXPECT_NEAR(net.end(2).y, 480 - 480.0 * 15 / 20, 1e-4);
}

TEST(Projection, PlanOfANetworkWithoutWidthStillDraws) {
    Net net;
    net.pipe(1, 2, 0, 30); // straight north: no extent in x
    RecordingHost host;
    net.draw(host);
    EXPECT_TRUE(host.surface.of("line").size() == 1u);
    EXPECT_NEAR(net.start(1).x, 320, 1e-9); // x span is the margin itself
    EXPECT_NEAR(net.end(1).x, 320, 1e-9);
    EXPECT_TRUE(net.ui.host.messages.empty());
}

TEST(Projection, ZoomWindowReplacesTheExtentWithAMarginOfOneMetre) {
    Net net;
    rectangle(net);
    auto& F = net.s().FloatVars;
    net.s().IntVars[iv::ZoomStage] = 3;
    F[fv::ViewWindow] = 10;     // x min
    F[fv::ViewWindow + 1] = 0;  // y min
    F[fv::ViewWindow + 2] = 30; // x max
    F[fv::ViewWindow + 3] = 10; // y max
    F[fv::ViewHeightRange] = 0;
    F[fv::ViewHeightRange + 1] = 0;
    const WorldWindow w = worldWindow(net.s());
    EXPECT_EQ(w.m, 1);
    EXPECT_EQ(w.xmin, 9);
    EXPECT_EQ(w.xmax, 31);
    EXPECT_EQ(w.ymin, -1);
    EXPECT_EQ(w.ymax, 11);
    RecordingHost host;
    net.draw(host);
    // Plan: x0 = 9.5, sX = 640 / 21; (10, 0) lies at x = 0.5 * 640 / 21.
    EXPECT_NEAR(net.s().FloatVars[fv::ViewTransform + 4], 9.5, 1e-12);
    EXPECT_NEAR(net.start(1).x, -9.5 * 640 / 21, 1e-4);
    EXPECT_EQ(host.panVisible, 1);
}

TEST(Projection, ElevationsScaleHeightsAndEitherHorizontalAxis) {
    Net net;
    net.pipe(1, 2, 999, 4);   // up 4 m
    net.pipe(2, 3, 90, 30);   // east 30 m at z = 4
    net.pipe(3, 4, 0, 10);    // north 10 m
    const Session& s = net.s();
    net.s().IntVars[iv::ViewKind] = view::Front;
    const WorldWindow w = worldWindow(s);
    ViewProjection front(s, w);
    // sY = 480 / (4 - 0 + 10); (x, z) = (0, 0): X = 10, Y = 1.
    EXPECT_NEAR(front.sY, 480.0 / 14, 1e-12);
    EXPECT_NEAR(front.sX, 640.0 / 50, 1e-12);
    ScreenPoint p = front.project(0, 0, 0);
    EXPECT_NEAR(p.x, 9.5 * 640 / 50, 1e-9);
    EXPECT_NEAR(p.y, 480 - 0.5 * 480 / 14, 1e-9);
    p = front.project(30, 10, 4);
    EXPECT_NEAR(p.x, 39.5 * 640 / 50, 1e-9);
    EXPECT_NEAR(p.y, 480 - 4.5 * 480 / 14, 1e-9);

    net.s().IntVars[iv::ViewKind] = view::Side;
    ViewProjection side(s, w);
    // Side: X = ymax - y over the y window (-10 .. 20).
    EXPECT_NEAR(side.sX, 640.0 / 30, 1e-12);
    p = side.project(30, 10, 4);
    EXPECT_NEAR(p.x, (20 - 10 - 0.5) * 640 / 30, 1e-9);
}

TEST(Projection, IsometricAxesPointAsSeenFromEachCorner) {
    // Direction on the screen of a pipe running east and of one running north.
    struct Case {
        int view;
        int eastRight, eastUp, northRight, northUp; // +1 / -1
    } cases[] = {
        {view::IsoSouthWest, +1, +1, -1, +1},
        {view::IsoSouthEast, +1, -1, +1, +1},
        {view::IsoNorthWest, -1, +1, -1, -1},
        {view::IsoNorthEast, -1, -1, +1, -1},
    };
    for (const Case& c : cases) {
        Net net;
        net.pipe(1, 2, 90, 20);
        net.pipe(2, 3, 0, 20);
        net.s().IntVars[iv::ViewKind] = c.view;
        RecordingHost host;
        net.draw(host);
        const ScreenPoint a = net.start(1), b = net.end(1), d = net.end(2);
        auto sign = [](double v) { return v > 0 ? 1 : -1; };
        EXPECT_EQ(sign(b.x - a.x), c.eastRight) << c.view;
        EXPECT_EQ(sign(a.y - b.y), c.eastUp) << c.view;
        EXPECT_EQ(sign(d.x - b.x), c.northRight) << c.view;
        EXPECT_EQ(sign(b.y - d.y), c.northUp) << c.view;
    }
}

TEST(Projection, IsometricFitsTheNetworkWithHalfTheMarginAround) {
    Net net;
    rectangle(net);
    net.pipe(5, 6, 999, 3);
    net.s().IntVars[iv::ViewKind] = view::IsoSouthWest;
    RecordingHost host;
    net.draw(host);
    const double c = std::cos(30 * DegreesToRadians), s = std::sin(30 * DegreesToRadians);
    // Window x -10..60, y -10..30; d = 40 c. Node (50, 0): u = 60 - 10, w = 60 + 10.
    const double X = 50 * c + 40 * c, Y = 0 + 70 * s;
    // Least X: node (0, 20): u = 10 - 30 = -20; greatest X: (50, 0).
    const double leastX = -20 * c + 40 * c - 5, greatestX = X + 5;
    EXPECT_NEAR(net.end(1).x, (X - leastX) * 640 / (greatestX - leastX), 1e-4);
    double lo = 1e9, hi = -1e9, top = 1e9, bottom = -1e9;
    for (int p = 1; p <= 5; ++p)
        for (ScreenPoint q : {net.start(p), net.end(p)}) {
            lo = std::min(lo, q.x);
            hi = std::max(hi, q.x);
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
    // Every end point inside, the outermost half a margin from the edges.
    EXPECT_NEAR(lo, 5 * 640 / (greatestX - leastX), 1e-4);
    EXPECT_NEAR(640 - hi, 5 * 640 / (greatestX - leastX), 1e-4);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, 480);
    (void)Y;
}

TEST(Projection, IsometricWhileAZoomBoxIsMadeDrawsNoPipe) {
    for (int stage : {1, 2}) {
        Net net;
        rectangle(net);
        net.s().IntVars[iv::ViewKind] = view::IsoNorthEast;
        net.s().IntVars[iv::ZoomStage] = stage;
        RecordingHost host;
        net.draw(host);
        EXPECT_TRUE(host.surface.of("line").empty()) << stage;
        for (int p = 1; p <= 4; ++p) EXPECT_FALSE(pipeDrawn(net.s(), p));
    }
}

TEST(Projection, IsometricZoomFitsTheSelectedPipesAndDrawsTheRestWithoutABand) {
    Net net;
    rectangle(net);
    Session& s = net.s();
    s.IntVars[iv::ViewKind] = view::IsoSouthWest;
    s.IntVars[iv::ZoomStage] = 3;
    s.FloatVars[fv::ViewWindow + 2] = 50;
    s.FloatVars[fv::ViewWindow + 3] = 20;
    net.n().PipeInts(1, pi::GroupSelected) = 1;
    RecordingHost host;
    net.draw(host);
    // Fitted to pipe 1 alone, widened by 1 m: its ends lie 1 m inside.
    const ScreenPoint a = net.start(1), b = net.end(1);
    EXPECT_GT(a.x, 0);
    EXPECT_LT(b.x, 640);
    EXPECT_NEAR(std::min(a.x, b.x) * 1.0, 640 - std::max(a.x, b.x), 1e-4);
    for (int p = 1; p <= 4; ++p) EXPECT_TRUE(pipeDrawn(s, p)) << p;

    // With the height band applied only the selected pipe.
    s.FloatVars[fv::HeightFilterOn] = 2;
    RecordingHost banded;
    net.draw(banded);
    EXPECT_TRUE(pipeDrawn(s, 1));
    for (int p = 2; p <= 4; ++p) EXPECT_FALSE(pipeDrawn(s, p)) << p;
}

TEST(Projection, ElevationWithZoomAndBandShowsTheSelectionAndTheBand) {
    Net net;
    rectangle(net);
    Session& s = net.s();
    s.IntVars[iv::ViewKind] = view::Front;
    s.IntVars[iv::ZoomStage] = 3;
    s.sd[sdv::ViewTitle] = "Front elevation";
    s.FloatVars[fv::HeightFilterOn] = 2;
    s.FloatVars[fv::HeightFilterMin] = 2.5;
    s.FloatVars[fv::HeightFilterMax] = 5;
    s.FloatVars[fv::ViewHeightRange + 1] = 5;
    net.n().PipeInts(3, pi::GroupSelected) = 1;
    RecordingHost host;
    net.draw(host);
    EXPECT_EQ(host.status[1], "Front elevation showing pipes with midpoints between   2.5 and   5.0m");
    EXPECT_EQ(host.surface.of("line").size(), 1u);
    EXPECT_TRUE(pipeDrawn(s, 3));
    EXPECT_FALSE(pipeDrawn(s, 1));

    // Band not applied: every pipe, and the usual title.
    s.FloatVars[fv::HeightFilterOn] = 1;
    RecordingHost plain;
    net.draw(plain);
    EXPECT_EQ(plain.status[1], "Front elevation - " + s.sd[sdv::StatusPrompt]);
    for (int p = 1; p <= 4; ++p) EXPECT_TRUE(pipeDrawn(s, p));
}
