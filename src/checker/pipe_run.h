// How the reading turns a pipe line's length, direction and slope into a
// horizontal run and a rise. What breaks or rewrites pipe lines asks it too,
// so that the lines it writes are read into the same network.
#pragma once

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

// "-LC" among the header's tags.
bool slopeRulesOff(const Session& s);

// The run and rise of a pipe that closes no loop, read directly after
// `before`; an upright pipe rises by its run.
PipeRun pipeRunAfter(const PipeBefore& before, int start, double length, double direction, double slope,
                     bool noSlopeRules);

} // namespace qor
