// How two directions of pipes compare. Directions are degrees clockwise from
// north, 0 and 360 both north; 999 (up) and -999 (down) are no points of the
// compass. Whatever compares, subtracts or fits two directions goes round
// the circle through these, so that a pipe just west of north is as near
// north as one just east of it.
#pragma once

namespace qor {

// The turn from one direction to another, clockwise: 0 up to (not
// including) 360; a turn of 359 is one of 1 anticlockwise. With an upright
// direction on either side, the plain difference `to` - `from`.
double directionTurn(double from, double to);

// How far apart two directions lie round the circle: 0 to 180 (350 and 10
// lie 20 apart, 0 and 360 none). With an upright direction on either side,
// the plain distance |a - b|: an upright pipe is as far from any compass
// point as its code, and up and down are 1998 apart.
double directionsApart(double a, double b);

// A direction turned clockwise by `turn` degrees, from 0 up to (not
// including) 360; an upright direction stays as it is.
double turnedBy(double direction, double turn);

} // namespace qor
