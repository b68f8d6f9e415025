/*
 * Sets up the frame of one redraw. worldWindow widens the network's extent, or the zoom window, by
 * a margin. ViewProjection turns that window into scales sX, sY and an origin x0, y0 for the plan,
 * the two elevations or one of the four isometric views, and project uses them to map metres onto
 * drawing units with y flipped. The isometric views first rotate each point through isoMeasures
 * and isoPoint, then fit the scale to the projected extent of the pipes that take part. ViewKind,
 * ZoomStage and the height band are copied at construction, so later changes to them don't reach
 * an existing projection.
 */
#include "drawing/projection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/errors.h"

namespace qor {

double viewMargin(double xMax) {
    if (xMax > 400) return 20;
    if (xMax > 100) return 18;
    return 10;
}

WorldWindow worldWindow(const Session& s) {
    const auto& F = s.FloatVars;
    WorldWindow w;
    // The margin is chosen from MaxX alone, and the same margin is used on every side.
    w.m = viewMargin(F[fv::MaxX]);
    w.xmin = F[fv::MinX] - w.m;
    w.xmax = F[fv::MaxX] + w.m;
    w.ymin = F[fv::MinY] - w.m;
    w.ymax = F[fv::MaxY] + w.m;
    w.zmin = F[fv::MinZ];
    w.zmax = F[fv::MaxZ];
    if (s.IntVars[iv::ZoomStage] == 3) {
        w.m = 1;
        // The zoom window is stored as xmin, ymin, xmax, ymax at ViewWindow+0..3, followed by its
        // own height pair.
        w.xmin = F[fv::ViewWindow] - 1;
        w.xmax = F[fv::ViewWindow + 2] + 1;
        w.ymin = F[fv::ViewWindow + 1] - 1;
        w.ymax = F[fv::ViewWindow + 3] + 1;
        w.zmin = F[fv::ViewHeightRange];
        w.zmax = F[fv::ViewHeightRange + 1];
    }
    return w;
}

int drawnView(int viewKind) {
    // A box being drawn, or one given up, belongs to the plan it was drawn on.
    return viewKind == ViewKindBox ? view::Plan : viewKind;
}

bool pipeDeleted(const NetworkTables& n, int pipe) {
    const int mark = n.PipeInts(pipe, pi::PipeMark);
    // Both the Deleted mark and 65535 count as deleted.
    return mark == mark::Deleted || mark == 65535;
}

double scaleDivide(double a, double b) {
    if (b == 0) throw QorError(err::DivisionByZero, "QOR", "Division by zero");
    const double r = a / b;
    // A result beyond float range is reported as Overflow. For example, 640 divided by 0 raises
    // DivisionByZero first.
    if (!std::isfinite(r) || std::fabs(r) > FLT_MAX) throw QorError(err::Overflow, "QOR", "Overflow");
    return r;
}

ViewProjection::ViewProjection(const Session& s, const WorldWindow& w)
    : view_(drawnView(s.IntVars[iv::ViewKind])), zoomStage_(s.IntVars[iv::ZoomStage]),
      bandApplied_(s.FloatVars[fv::HeightFilterOn] > 1.5), w_(w) {
    const double m = w.m;
    if (view_ == view::Plan) {
        // With MinX 0, MaxX 100 and m 10 the window runs from -10 to 110, so sX is 640/110 ≈ 5.82
        // and x0 is -5. x=-5 then maps to 0 and x=105 maps to 640.
        sX = scaleDivide(DrawingWidth, w.xmax - w.xmin - m);
        sY = scaleDivide(DrawingHeight, w.ymax - w.ymin - m);
        x0 = w.xmin + m / 2;
        y0 = w.ymin + m / 2;
    } else if (view_ == view::Front || view_ == view::Side) {
        // Heights span the z range plus one margin. The 0.5 origin pairs with the +1 shift that
        // project adds to z.
        sY = scaleDivide(DrawingHeight, w.zmax - w.zmin + m);
        x0 = y0 = 0.5;
        // Front spans x and Side spans y.
        sX = scaleDivide(DrawingWidth, view_ == view::Front ? w.xmax - w.xmin : w.ymax - w.ymin);
    } else if (view_ >= view::IsoSouthWest) {
        c_ = std::cos(30 * DegreesToRadians);
        s_ = std::sin(30 * DegreesToRadians);
        // d_ lifts u so that the least possible u, minus one span of the window, lands at screen x
        // 0.
        if (view_ == view::IsoSouthWest || view_ == view::IsoNorthEast)
            d_ = (w.ymax - w.ymin) * c_;
        else if (view_ == view::IsoSouthEast || view_ == view::IsoNorthWest)
            d_ = (w.xmax - w.xmin) * c_;
        // First pass: the extent of the projected pipes that take part.
        double leastX = 999999.9, leastY = 999999.9, greatestX = 0, greatestY = 0;
        const NetworkTables& n = s.net;
        // The count is capped at PipeRowsTop so the loop stays inside the tables.
        const int pipes = std::min(s.IntVars[iv::PipeCount], PipeRowsTop);
        for (int p = 1; p <= pipes; ++p) {
            if (pipeDeleted(n, p)) continue;
            if (zoomStage_ == 3 && n.PipeInts(p, pi::GroupSelected) <= 0) continue;
            const int up = n.PipeInts(p, pi::UpstreamPipe);
            // Both the upstream pipe's end, which is this pipe's start, and this pipe's own end
            // widen the extent.
            for (int row : {up, p}) {
                const ScreenPoint q = isoPoint(n.PipeFloats(row, pf::EndNodeX), n.PipeFloats(row, pf::EndNodeY),
                                               n.PipeFloats(row, pf::EndNodeZ));
                leastX = std::min(leastX, q.x);
                leastY = std::min(leastY, q.y);
                greatestX = std::max(greatestX, q.x);
                greatestY = std::max(greatestY, q.y);
            }
        }
        // Any zoom stage other than 0 or 3 leaves the scales at 0 and draws no pipe.
        if (zoomStage_ != 0 && zoomStage_ != 3) {
            drawsPipes_ = false;
            return;
        }
        // With a zoom window the margin is 1 m and the points are shifted by
        // the least values, which comes to the same origin.
        const double grow = zoomStage_ == 0 ? m / 2 : m;
        leastX -= grow;
        leastY -= grow;
        greatestX += grow;
        greatestY += grow;
        // The scales fit the widened extent exactly, with the origin at its least corner.
        sX = scaleDivide(DrawingWidth, greatestX - leastX);
        sY = scaleDivide(DrawingHeight, greatestY - leastY);
        x0 = leastX;
        y0 = leastY;
    } else {
        drawsPipes_ = false; // no view of that number
    }
}

bool ViewProjection::includes(const Session& s, int pipe) const {
    if (!drawsPipes_) return false;
    const NetworkTables& n = s.net;
    if (pipeDeleted(n, pipe)) return false;
    // The plan draws every pipe that is not deleted.
    if (view_ == view::Plan) return true;
    // Elevations and isometrics: with a zoom window and the height band
    // applied only the selected pipes.
    return !bandApplied_ || n.PipeInts(pipe, pi::GroupSelected) > 0 || zoomStage_ != 3;
}

// u runs across the screen and w runs into it, each measured from the window corner that the view
// looks from. In the south-west view a point at (xmin+3, ymin+1) gives u=2 and w=4.
void ViewProjection::isoMeasures(double x, double y, double& u, double& w) const {
    const WorldWindow& W = w_;
    u = w = 0;
    switch (view_) {
    case view::IsoSouthWest:
        u = (x - W.xmin) - (y - W.ymin);
        w = (x - W.xmin) + (y - W.ymin);
        break;
    case view::IsoSouthEast:
        u = (y - W.ymin) - (W.xmax - x);
        w = (y - W.ymin) + (W.xmax - x);
        break;
    case view::IsoNorthWest:
        u = (W.ymax - y) - (x - W.xmin);
        w = (W.ymax - y) + (x - W.xmin);
        break;
    case view::IsoNorthEast:
        u = (W.xmax - x) - (W.ymax - y);
        w = (W.xmax - x) + (W.ymax - y);
        break;
    default:
        break; // no viewing direction of its own
    }
}

ScreenPoint ViewProjection::isoPoint(double x, double y, double z) const {
    double u = 0, w = 0;
    isoMeasures(x, y, u, w);
    // Continuing that example with z = zmin+2: x is 2·cos30 + d_ ≈ 1.73 + d_, and y is 2 + 4·sin30
    // = 4.
    return {u * c_ + d_, (z - w_.zmin) + w * s_};
}

ScreenPoint ViewProjection::project(double x, double y, double z) const {
    // y is flipped so that north, or up, is drawn towards the top.
    if (view_ == view::Plan) return {(x - x0) * sX, DrawingHeight - (y - y0) * sY};
    if (view_ == view::Front || view_ == view::Side) {
        // The side view measures from ymax, so y is reversed across the screen.
        const double X = view_ == view::Front ? x - w_.xmin : w_.ymax - y;
        const double Y = z - w_.zmin + 1;
        return {(X - 0.5) * sX, DrawingHeight - (Y - 0.5) * sY};
    }
    const ScreenPoint q = isoPoint(x, y, z);
    return {(q.x - x0) * sX, DrawingHeight - (q.y - y0) * sY};
}

// A pipe's start is its upstream pipe's end node.
ScreenPoint ViewProjection::startOf(const Session& s, int pipe) const {
    const NetworkTables& n = s.net;
    const int up = n.PipeInts(pipe, pi::UpstreamPipe);
    return project(n.PipeFloats(up, pf::EndNodeX), n.PipeFloats(up, pf::EndNodeY), n.PipeFloats(up, pf::EndNodeZ));
}

ScreenPoint ViewProjection::endOf(const Session& s, int pipe) const {
    const NetworkTables& n = s.net;
    return project(n.PipeFloats(pipe, pf::EndNodeX), n.PipeFloats(pipe, pf::EndNodeY),
                   n.PipeFloats(pipe, pf::EndNodeZ));
}

} // namespace qor
