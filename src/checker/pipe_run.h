// How the reading turns a pipe line's length, direction and slope into a
// horizontal run and a rise. What breaks or rewrites pipe lines asks it too,
// so that the lines it writes are read into the same network.
#pragma once

#include <optional>

namespace qor {

struct Session;

// Degrees to radians as the check takes them: in single precision.
inline constexpr double CheckDegToRad = double(float(3.1415926 / 180.0));

struct PipeRun {
    double run = 0;  // horizontal, m
    double rise = 0; // m
};

// The stored length at its slope: a pipe steeper than 45 degrees is given
// by its rise.
PipeRun storedRun(double length, double slope);

// The pipe read just before another, as the reading left its row.
struct PipeBefore {
    double direction = 0, slope = 0, rise = 0;
    int endNode = 0;
};

// A sloping pipe read directly after a steep one, turning back from it or
// going on the same way at a right angle to it, has its run measured from
// the steep pipe's foot: the run grows by the steep pipe's rise times the
// returned factor, tan(slope). 0 when neither rule holds, or when the
// header's tags hold "-LC". Direction and slope are as read.
double runPerRiseBefore(const PipeBefore& before, int start, double direction, double slope, bool noSlopeRules);

// The header's tags that rule the slope rules: "-LC" switches them all
// off, "+WR" (without "-LC") moves the pipe before a steep one.
struct SlopeTags {
    bool off = false;
    bool movesBefore = false;
};
SlopeTags slopeTags(const Session& s);

// Under "+WR", a steep pipe read directly after a sloping one at a right
// angle to it, going on the same way out of its fall or turning back down
// from it, moves that pipe's end to meet it: the sloping pipe's run grows by
// the steep pipe's rise (as `slopedRunAfter` gives it) times the returned
// factor, tan(its slope). Empty when the rule does not hold. Direction and
// slope are as read.
std::optional<double> beforeRunPerRise(const PipeBefore& before, double direction, double slope, SlopeTags tags);

// How much a pipe's run grows with its stored length.
double runPerLength(double slope);

// The run and rise of a pipe that closes no loop, read directly after
// `before`, as the slope rules leave them.
PipeRun slopedRunAfter(const PipeBefore& before, int start, double length, double direction, double slope,
                       bool noSlopeRules);

// The same, placed: an upright pipe rises by its run.
PipeRun pipeRunAfter(const PipeBefore& before, int start, double length, double direction, double slope,
                     bool noSlopeRules);

} // namespace qor

// ---- A loop's closing pipe.
namespace qor {

// The way the check gives a pipe that closes a loop, from where it starts to
// the node it closes on (dx, dy, dz): its direction (up or down when the two
// lie within 0.02 m of each other in plan; `read`, the direction as read,
// where neither test holds), its length between them (along the vertical for
// an upright one, at least 0.01 m) and its slope (0 upright).
struct ClosingWay {
    double direction = 0, length = 0, slope = 0;
};
ClosingWay closingWay(double dx, double dy, double dz, double read);

} // namespace qor
