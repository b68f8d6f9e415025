#include "checker/compass.h"

#include <cmath>

namespace qor {

namespace {

bool upright(double direction) { return std::fabs(direction) > 360; }

} // namespace

double turnedBy(double direction, double turn) {
    if (upright(direction)) return direction;
    double turned = std::fmod(direction + turn, 360.0);
    if (turned < 0) turned += 360;
    return turned >= 360 ? 0 : turned;
}

double directionTurn(double from, double to) {
    if (upright(from) || upright(to)) return to - from;
    // A turn a hair short of nothing, once 360 was added, is none.
    return turnedBy(0, to - from);
}

double directionsApart(double a, double b) {
    if (upright(a) || upright(b)) return std::fabs(a - b);
    const double turn = directionTurn(a, b);
    return turn > 180 ? 360 - turn : turn;
}

} // namespace qor
