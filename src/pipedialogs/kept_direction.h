// The direction field of a pipe line, read and replaced in place. A command
// that rewrites a line the user did not ask to turn writes its way with
// exactDirectionText (checker/pipe_line.h), and that of a loop's closing
// pipe with closingDirectionText, so that no node moves.
#pragma once
#include <string>
#include <string_view>

namespace qor {

// The line's direction field as it stands (its fifth field); empty when the
// line has none.
std::string directionFieldOf(std::string_view line);

// The line with its direction field replaced by `text`, the fields after it
// where they stood when the new text leaves room.
std::string withDirectionField(std::string_view line, std::string_view text);

} // namespace qor
