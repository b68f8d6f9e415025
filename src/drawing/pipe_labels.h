// The value written beside each pipe (the Display menu's item) and the flow
// and direction arrows.
#pragma once
#include <array>
#include <string>

#include "core/session.h"
#include "drawing/projection.h"

namespace qor {

namespace label {
inline constexpr int NoText = 0;
inline constexpr int NodeNumbers = 1;
inline constexpr int PipeSize = 2;
inline constexpr int PipeLength = 3;
inline constexpr int Direction = 4;
inline constexpr int Slope = 5;
inline constexpr int PipeTypes = 6;
inline constexpr int Fittings = 7;
inline constexpr int EquivLengths = 8;
inline constexpr int Heights = 9;
inline constexpr int HeadCodes = 10;
inline constexpr int HeadAreas = 11;
inline constexpr int FlowRate = 12;
inline constexpr int Pressures = 13;
inline constexpr int Velocities = 14;
inline constexpr int PressureDrops = 15;
inline constexpr int HeadDensities = 16;
inline constexpr int ActualLength = 17;
} // namespace label

struct PipeLabel {
    std::string text;         // as composed, leading blanks included; empty: none
    bool atEnd = false;       // placed at the pipe's end, else at its middle
    bool oncePerNode = false; // written only for the first pipe ending at the node
};

// The label of a pipe for a Display item. Results (items 8, 12..15) only
// after a calculation; a head of 0.1 m2 or less has no density label.
PipeLabel pipeLabel(const Session& s, int pipe, int item);

// The second text of pipe 1, beside its start: the source node, its height or
// the start pressure; empty for the other items.
std::string sourceLabel(const Session& s, int item);

// The direction of a drawn pipe in whole degrees (the drawn direction from
// start to end is (sin a, cos a)); false when the pipe is too short on the
// screen to take an arrow.
bool arrowAngle(ScreenPoint start, ScreenPoint end, int& degrees);

// The four corners of the arrow at the midpoint of a drawn pipe, rows 1..4.
std::array<ScreenPoint, 5> arrowCorners(ScreenPoint start, ScreenPoint end, int degrees);

// The two strokes of an arrow: corner 3 - middle - corner 2 for a flow above
// 0 (pointing to the pipe's end), corner 4 - middle - corner 1 otherwise.
struct ArrowStrokes {
    ScreenPoint a, mid, b;
};
ArrowStrokes arrowStrokes(ScreenPoint start, ScreenPoint end, const std::array<ScreenPoint, 5>& corners, double flow);

} // namespace qor
