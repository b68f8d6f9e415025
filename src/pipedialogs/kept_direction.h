// The direction field of a pipe line written so that it reads back to the
// very direction and slope it was written for. The composed line rounds a
// direction to a compass point within half a degree and a slope to two
// decimals; a command that rewrites a line the user did not ask to turn
// writes its way with this instead, so that no node moves.
#pragma once
#include <string>
#include <string_view>

namespace qor {

// The direction text of a composed line when it reads back to the same
// single-precision direction and slope, else the angle and the slope in
// their shortest forms that do ("*44.6", "*123.4@10.004", "U@68", "DOWN@70").
std::string keptDirectionText(double direction, double slope);

// The line's direction field as it stands (its fifth field); empty when the
// line has none.
std::string directionFieldOf(std::string_view line);

// The line with its direction field replaced by `text`, the fields after it
// where they stood when the new text leaves room.
std::string withDirectionField(std::string_view line, std::string_view text);

} // namespace qor
