#include "checker/compass.h"

#include <cmath>

namespace qor {

namespace {

bool upright(double direction) { return std::fabs(direction) > 360; }

} // namespace

double directionTurn(double from, double to) {
    if (upright(from) || upright(to)) return to - from;
    double turn = std::fmod(to - from, 360.0);
    if (turn < 0) turn += 360;
    // A turn a hair short of nothing, once 360 was added, is none.
    return turn >= 360 ? 0 : turn;
}

double directionsApart(double a, double b) {
    if (upright(a) || upright(b)) return std::fabs(a - b);
    const double turn = directionTurn(a, b);
    return turn > 180 ? 360 - turn : turn;
}

} // namespace qor
