// The lines below the header are written here alone: the composer's store
// and the narrow doors beside it.
#include "checker/pipe_line_door.h"

#include <string>
#include <utility>

#include "checker/pipe_line.h"
#include "core/header_lines.h"
#include "core/session.h"
#include "platform/errors.h"
#include "projectfiles/pipe_line_text.h"

namespace qor {

// The table's door for the lines below the header, the one maker of its
// key: defined here alone (checked by ctest header_lines).
class PipeLineDoor {
public:
    static void composed(Session& s, int row, std::string text) { s.ProjectLines.storeComposed({}, row, std::move(text)); }
    static void line(Session& s, int row, std::string text) { s.ProjectLines.setLine(PipeLinesKey{}, row, std::move(text)); }
    static void moveDown(Session& s, int from, int to, int n) { s.ProjectLines.moveDown(PipeLinesKey{}, from, to, n); }
    static void clear(Session& s, int from, int to) { s.ProjectLines.clearLines(PipeLinesKey{}, from, to); }
};

void storePipeLine(Session& s, int row, ComposedPipeLine line) {
    if (row < hl::FirstPipeLine || row >= int(s.ProjectLines.size())) tableIndexError();
    PipeLineDoor::composed(s, row, line.text());
}

void storeEndLine(Session& s, int row) { PipeLineDoor::line(s, row, "END"); }

void moveLinesDown(Session& s, int from, int to, int n) { PipeLineDoor::moveDown(s, from, to, n); }

void markLineInError(Session& s, int row) {
    PipeLineDoor::line(s, row, withErrorMarker(s.ProjectLines.at(std::size_t(row))));
}

void endPipeLinesAt(Session& s, int row, int through) {
    PipeLineDoor::line(s, row, "END");
    PipeLineDoor::clear(s, row + 1, through);
}

} // namespace qor
