// The frame of a redraw: the world window (the network's extent or the zoom
// window, widened by a margin) and the projection of each of the seven
// views onto the 640 by 480 drawing units, y growing downwards.
#pragma once

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

namespace view {
inline constexpr int Plan = 1;
inline constexpr int Front = 2;
inline constexpr int Side = 3;
inline constexpr int IsoSouthWest = 4;
inline constexpr int IsoSouthEast = 5;
inline constexpr int IsoNorthWest = 6;
inline constexpr int IsoNorthEast = 7;
} // namespace view

// ViewKind while a zoom or head box is armed: no view of its own.
inline constexpr int ViewKindBox = 8;
// The view a redraw draws for a ViewKind: the plan for the box's 8.
int drawnView(int viewKind);

inline constexpr double DegreesToRadians = 3.1415926 / 180;

// The world window of one redraw, metres.
struct WorldWindow {
    double m = 10; // margin
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
};

// Margin for a network whose greatest x is xMax: 10, 18 above 100, 20 above 400.
double viewMargin(double xMax);

// The window of the current view: the extent widened by the margin, or at
// zoom stage 3 the zoom window widened by 1 m with its own height range.
WorldWindow worldWindow(const Session& s);

// True for a pipe that the delete command has marked (PipeMark 65535, -1 as
// read back from 16 bits).
bool pipeDeleted(const NetworkTables& n, int pipe);

struct ScreenPoint {
    double x = 0, y = 0;
};

// The projection of the current view (ViewKind, ZoomStage, the height band
// and the group selection as they stand). An isometric view is fitted to the
// pipes that take part in it when it is made.
class ViewProjection {
public:
    ViewProjection(const Session& s, const WorldWindow& w);

    int view() const { return view_; }
    // False for an isometric view while a zoom box is being made: no pipe is drawn.
    bool drawsPipes() const { return drawsPipes_; }
    // The view draws this pipe (deleted pipes are never drawn).
    bool includes(const Session& s, int pipe) const;
    ScreenPoint project(double x, double y, double z) const;
    ScreenPoint startOf(const Session& s, int pipe) const;
    ScreenPoint endOf(const Session& s, int pipe) const;

    // Scale (drawing units per metre, or per projected metre) and origin.
    double sX = 0, sY = 0, x0 = 0, y0 = 0;

private:
    void isoMeasures(double x, double y, double& u, double& w) const;
    ScreenPoint isoPoint(double x, double y, double z) const;

    int view_ = 0;
    int zoomStage_ = 0;
    bool bandApplied_ = false;
    bool drawsPipes_ = true;
    WorldWindow w_;
    double c_ = 0, s_ = 0, d_ = 0;
};

// Division as the drawing's scales need it: error 11 for a zero divisor,
// error 6 for a result too large to keep.
double scaleDivide(double a, double b);

} // namespace qor
