// How the reading turns a pipe line's length, direction and slope into a
// horizontal run and a rise. What breaks or rewrites pipe lines asks it too,
// so that the lines it writes are read into the same network.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "checker/compass.h"
#include "checker/pipe_line.h"
#include "core/project_lines.h"

namespace qor {

struct Session;
struct NetworkTables;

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

// A pipe line as the slope rules read it.
struct RunLine {
    int start = 0, end = 0;
    double length = 0;  // as read, in 0.01..999.9
    DirectionField way; // the line's direction field
    // The direction and slope the line after it reads it with, and its rise
    // for a loop's closing pipe: from the coordinates it closes on.
    double direction = 0, slope = 0;
    bool closesLoop = false;
    double closingRise = 0;
    // A closing pipe's: from its start to the node it closes on.
    std::array<double, 3> closingOffset{};
    // The start node the pipe will have after a change (a moved pipe's).
    int startNow = 0;
    // The change gives the pipe a run of its own (another length): its line
    // is read as it then comes, and its run is not kept.
    bool runChanged = false;
};

// The run and rise of each line read in this order, the slope rules
// applied as the check applies them.
std::vector<PipeRun> readRuns(const std::vector<RunLine>& lines, SlopeTags tags);

// The pipes as the last check read them, in the order of their lines.
std::vector<RunLine> runLinesAsRead(const Session& s);

// Whether two nodes (dx, dy, dz) apart lie nearer than the shortest pipe
// line reaches (0.01 m as a stored length holds it, along its run or, for a
// steep pipe, its rise): a loop closed between them cannot be opened without
// moving one.
bool nearerThanAnyLine(double dx, double dy, double dz);

// A pipe a change of the lines would move, and no length of its line keeps.
struct UnkeptPipe {
    int start = 0, end = 0;
    // A loop's closing pipe whose nodes lie nearer than the shortest line.
    bool closesOnNear = false;
};

// After a change of the pipe lines: every pipe of `was` (the lines as the
// last check read them, found again by `startNow` and end node) whose run
// the slope rules now read otherwise, its line before or after being
// another, has its length written again so that it keeps its run, and so
// every node stays where it was. A line that was not read before is read as
// it comes. When a run cannot be kept nothing is written and the pipe is
// returned. A loop's closing pipe that the change leaves closing no loop
// (its end node no longer placed by a line before it) has its way written
// as its nodes lay (placingWayText), so that its end node stays; one read
// upright whose nodes lie nearer than the shortest line reaches is returned.
std::optional<UnkeptPipe> keepRunsAsRead(Session& s, const std::vector<RunLine>& was);

// The refusal of a change that would move the pipe's end.
std::string unkeptPipeText(const Session& s, const UnkeptPipe& pipe);

// A change of the pipe lines checked against the runs they were read with:
// the lines as they stood and as the last check read them, taken before the
// change; `undo` puts them back, with LastProjectLine.
class KeptRunsGuard {
public:
    explicit KeptRunsGuard(Session& s);
    std::vector<RunLine> was;
    // keepRunsAsRead; when a run cannot be kept, the lines are put back and
    // the user told (under `title`): false.
    bool keep(const std::string& title);

private:
    Session& s_;
    ProjectLineSnapshot lines_;
    int lastLine_ = 0;
};

enum class Insertion { Inserted, NoRoom, WouldMove };
// insertPipeLines, every pipe read before keeping its run: under "+WR" a
// line appended after the last pipe moves that pipe's end to meet it. Told
// and nothing changed when the project has no room, or when a run cannot be
// kept (under `title`).
Insertion insertPipeLinesKeepingRuns(Session& s, const std::vector<std::string>& lines, int addedPipes,
                                     int addedHeads, const std::string& title);

// The line with its length field alone written again; the rest stays as the
// user wrote it.
std::string withLengthField(const std::string& line, double length);
// A pipe line's direction field (its fifth) as the check reads it.
DirectionField wayOfLine(const std::string& line);

} // namespace qor

// ---- A loop's closing pipe.
namespace qor {

// The way the check gives a pipe that closes a loop, from where it starts to
// the node it closes on (dx, dy, dz): its direction (up or down when the two
// lie within 0.02 m of each other in plan; `read`, the direction as read,
// where neither test holds; north as 0, never 360), its length between them
// (along the vertical for an upright one, at least 0.01 m) and its slope (0
// upright).
struct ClosingWay {
    double direction = 0, length = 0, slope = 0;
};
ClosingWay closingWay(double dx, double dy, double dz, double read);

// Whether a closing pipe read with the run, direction and slope given fits
// the way between its nodes: its run within 0.1 m of that length, its
// direction (round the circle) and slope each within 1 degree.
bool closingFits(const ClosingWay& way, double run, double direction, double slope);

// How the check reads a closing pipe whose line gives `direction`, `slope`
// and the run `run`, its nodes (dx, dy, dz) apart: the way it gives the pipe
// and whether that fits the line, or is told as [Error 9]. The check and
// every composition of a closing pipe's line read it so.
struct ClosingRead {
    ClosingWay way;
    bool fits = false;
};
ClosingRead readClosing(double dx, double dy, double dz, double direction, double slope, double run);

// The way between the nodes a loop's closing pipe joins as the last check
// placed them, from the end of the pipe feeding its start to that of its
// partner: as the check derives it (closingWay), and as the two lie, which
// differs only where closingWay takes the direction round to east or west
// (within 0.02 m in plan).
struct ClosingWays {
    ClosingWay derived, lying;
};
// Both ways from where a closing pipe starts to the node it closes on.
ClosingWays closingWays(double dx, double dy, double dz, double read);
ClosingWays closingWayOfPipe(const NetworkTables& n, int pipe);
// From the end of the pipe feeding a closing pipe's start to that of its
// partner, as the last check placed them: dx, dy, dz.
std::array<double, 3> closingOffsetOfPipe(const NetworkTables& n, int pipe);

// For a copy (row `copy`) of the pipe at row `pipe`, its columns copied:
// a copy of a loop's closing pipe closes no loop of its own unless the
// check finds one, and goes the way the pipe's nodes lie, in full.
void copyClosingWay(NetworkTables& n, int pipe, int copy);

} // namespace qor
