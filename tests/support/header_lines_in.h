// How a test puts text into the header lines: through their setter, as a
// window does, or through the reader's door, as a file brings a line (one
// the setter would refuse among them). There is no other way in.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "core/header_lines.h"
#include "core/session.h"
#include "projectfiles/header_line.h"

namespace qor::test {

// Header line `line` set through setHeaderLine; a text it refuses stops the
// test, which meant to store it.
inline void setHeader(Session& s, int line, const std::string& text) {
    std::string refused;
    if (!setHeaderLine(s, line, text, hl::caption(line), &refused))
        throw std::logic_error("header line " + std::to_string(line) + " refused: " + refused);
}

// Header line `line` as a file holds it: every line read in again, that one
// changed.
inline void storeAsRead(Session& s, int line, const std::string& text) {
    std::vector<std::string> lines(s.ProjectLines.begin() + 1, s.ProjectLines.end());
    lines.at(std::size_t(line) - 1) = text;
    takeProjectFileLines(s, lines);
}

// The header lines 1..header.size() as a file holds them, every other line
// kept.
inline void headerAsRead(Session& s, const std::vector<std::string>& header) {
    std::vector<std::string> lines(s.ProjectLines.begin() + 1, s.ProjectLines.end());
    for (std::size_t i = 0; i < header.size() && i < lines.size(); ++i) lines[i] = header[i];
    takeProjectFileLines(s, lines);
}

} // namespace qor::test
