// The project lines 1..MaxProjectLines (slot 0 unused): the 18 header lines
// (core/header_lines.h), the pipe lines after them, "END", and what a file
// may hold after it. Everyone reads every line; the lines below the header
// are written through setLine and the few moves below. A header line has
// two writers only, both in src/projectfiles: the setter (header_line.cpp,
// which makes the save's check on each text first; the undo restore and the
// stand-in go through it too) and the reader (the lines of a file in,
// through the same module's door). They reach the lines through the one
// friend, HeaderLineDoor, which only header_line.cpp defines; so a header
// line written anywhere else does not compile (checks/project_lines_compile).
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/header_lines.h"

namespace qor {

// The highest line a project holds: ProjectLines 1..5019 (slot 0 unused).
inline constexpr int MaxProjectLines = 5019;

class ProjectLineTable {
public:
    using const_iterator = std::vector<std::string>::const_iterator;

    ProjectLineTable() : lines_(std::size_t(MaxProjectLines) + 1) {}
    // A copy is a table of its own (kept to compare, or to read); no table
    // is ever written whole over another.
    ProjectLineTable(const ProjectLineTable&) = default;
    ProjectLineTable& operator=(const ProjectLineTable&) = delete;
    ProjectLineTable& operator=(ProjectLineTable&&) = delete;

    const std::string& operator[](std::size_t i) const { return lines_[i]; }
    const std::string& at(std::size_t i) const { return lines_.at(i); }
    std::size_t size() const { return lines_.size(); }
    const_iterator begin() const { return lines_.cbegin(); }
    const_iterator end() const { return lines_.cend(); }
    const_iterator cbegin() const { return lines_.cbegin(); }
    const_iterator cend() const { return lines_.cend(); }
    // Every slot as it stands, 0 included: what an undo snapshot copies.
    const std::vector<std::string>& lines() const { return lines_; }
    bool operator==(const ProjectLineTable& o) const { return lines_ == o.lines_; }

    // Line i below the header (hl::FirstPipeLine..MaxProjectLines) becomes
    // text. Any other line, a header line above all, is a fault of the
    // caller: std::logic_error, and nothing stored.
    void setLine(int i, std::string text) { lines_[bodyIndex(i)] = std::move(text); }
    // Lines from..to below the header emptied (to clamped to the last line).
    void clearLines(int from, int to = MaxProjectLines) {
        for (int i = from; i <= to && i <= MaxProjectLines; ++i) lines_[bodyIndex(i)].clear();
    }
    // Lines from..to below the header move down by n (to + n at most the
    // last line); the n lines they leave are emptied.
    void moveDown(int from, int to, int n) {
        if (n < 0) throw std::logic_error("project lines moved down by a negative count");
        if (n == 0 || from > to) return;
        bodyIndex(from);
        bodyIndex(to + n);
        for (int i = to; i >= from; --i) lines_[std::size_t(i + n)] = std::move(lines_[std::size_t(i)]);
        for (int i = from; i < from + n && i <= to; ++i) lines_[std::size_t(i)].clear();
    }

private:
    friend class HeaderLineDoor;

    static std::size_t bodyIndex(int i) {
        if (i < hl::FirstPipeLine || i > MaxProjectLines)
            throw std::logic_error("project line " + std::to_string(i) +
                                   (i >= hl::First && i <= hl::Last ? " is a header line: only its setter writes it"
                                                                    : " is out of range"));
        return std::size_t(i);
    }

    std::vector<std::string> lines_;
};

} // namespace qor
