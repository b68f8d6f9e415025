// How a test writes the lines below the header as a file would bring them,
// past the composer: the table's one door for tests (a line no command
// composes, a project set up line by line). Header lines are not reached
// here: tests/support/header_lines_in.h.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/project_lines.h"
#include "core/session.h"

namespace qor::test {

struct ProjectLinesForTests {
    static void setLine(ProjectLineTable& t, int i, std::string text) { t.setLine(TestLinesKey{}, i, std::move(text)); }
    static void clearLines(ProjectLineTable& t, int from, int to = MaxProjectLines) {
        t.clearLines(TestLinesKey{}, from, to);
    }
    static void moveDown(ProjectLineTable& t, int from, int to, int n) { t.moveDown(TestLinesKey{}, from, to, n); }
    // A header line named goes through the setter (header_lines_in.h).
    static void setLine(ProjectLineTable&, hl::HeaderLine, std::string) = delete;
};

// Line i below the header becomes text.
inline void setBodyLine(Session& s, int i, std::string text) {
    ProjectLinesForTests::setLine(s.ProjectLines, i, std::move(text));
}
void setBodyLine(Session& s, hl::HeaderLine i, std::string text) = delete;

// Lines first.. become lines.
inline void setBodyLines(Session& s, int first, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) setBodyLine(s, first++, l);
}

} // namespace qor::test
