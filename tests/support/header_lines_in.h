// How a test puts text into the project lines: a header line through its
// setter, as a window does, or any line through the reader's door, as a
// file brings it (a header line the setter would refuse among them, or a
// pipe line no command composed). There is no other way in.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/header_lines.h"
#include "core/session.h"
#include "projectfiles/header_line.h"

namespace qor::test {

// The tests' stand-in for the reader: the lines of a file as it would take
// them apart (lines[0] is line 1).
struct FileLinesMaker {
    static ProjectFileLines make(std::vector<std::string> lines) { return ProjectFileLines(std::move(lines)); }
};

// Header line `line` set through setHeaderLine; a text it refuses stops the
// test, which meant to store it.
inline void setHeader(Session& s, int line, const std::string& text) {
    std::string refused;
    if (!setHeaderLine(s, line, text, hl::caption(line), &refused))
        throw std::logic_error("header line " + std::to_string(line) + " refused: " + refused);
}

// Lines first..first + lines.size() - 1 as a file holds them: every line
// read in again, those changed.
inline void linesAsRead(Session& s, int first, const std::vector<std::string>& lines) {
    std::vector<std::string> all(s.ProjectLines.begin() + 1, s.ProjectLines.end());
    for (std::size_t k = 0; k < lines.size(); ++k) all.at(std::size_t(first - 1) + k) = lines[k];
    takeProjectFileLines(s, FileLinesMaker::make(std::move(all)));
}

// Line `line` (a header line or one below) as a file holds it: every line
// read in again, that one changed.
inline void storeAsRead(Session& s, int line, const std::string& text) { linesAsRead(s, line, {text}); }

// The header lines 1..header.size() as a file holds them, every other line
// kept.
inline void headerAsRead(Session& s, const std::vector<std::string>& header) { linesAsRead(s, 1, header); }

// Every project line emptied, as a file that holds none would leave them.
inline void noLinesAsRead(Session& s) { takeProjectFileLines(s, FileLinesMaker::make({})); }

} // namespace qor::test
