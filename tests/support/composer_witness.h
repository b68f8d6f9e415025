// Whether the lines a command committed below the header went in through
// the composer: the table gives every line the composer stores the next
// serial, which a line keeps when it moves and an undo snapshot keeps with
// it. A line that stands after the command with a text and a serial that
// stood nowhere before, and no serial above the one the table had before
// it, came in past the composer. So did a line that does not hold the text
// the composer stored under its serial (a line written again past it), and
// likewise a header line that does not hold what its setter stored.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/header_lines.h"
#include "core/project_lines.h"

namespace qor::test {

// What a test keeps of the table before a command.
struct LinesBefore {
    std::set<std::pair<std::string, std::uint64_t>> lines; // text and serial of every line below the header
    std::uint64_t serial = 0;                               // the table's last composer serial

    explicit LinesBefore(const ProjectLineTable& t) : serial(t.lastComposedSerial()) {
        for (std::size_t i = hl::FirstPipeLine; i < t.size(); ++i)
            if (!t[i].empty()) lines.emplace(t[i], t.composedSerial(i));
    }
};

// The lines of `after` (the table, or the snapshot the command's commit
// took) up to its end line that came in past the composer, each as
// "line n: text". The end line is its own door's.
template <class Lines>
std::vector<std::string> linesPastTheComposer(const LinesBefore& before, const Lines& after, std::size_t lines) {
    std::vector<std::string> out;
    for (std::size_t i = hl::FirstPipeLine; i <= lines; ++i) {
        const std::string& text = after[i];
        if (text == "END") break;
        if (!after.storedByItsDoor(i)) {
            out.push_back("line " + std::to_string(i) + ": " + text);
            continue;
        }
        if (text.empty() || after.composedSerial(i) > before.serial) continue;
        if (!before.lines.count({text, after.composedSerial(i)}))
            out.push_back("line " + std::to_string(i) + ": " + text);
    }
    return out;
}

// The lines from..to of `after` (the table, or a snapshot of it; every
// line by default) that do not hold what their door stored there last (the
// composer, setHeaderLine, the reader's door, a restore ...), each as
// "line n: text": lines written past every door.
template <class Lines>
std::vector<std::string> linesPastTheirDoors(const Lines& after, std::size_t from = 1, std::size_t to = MaxProjectLines) {
    std::vector<std::string> out;
    for (std::size_t i = from; i <= to; ++i)
        if (!after.storedByItsDoor(i)) out.push_back("line " + std::to_string(i) + ": " + after[i]);
    return out;
}

// How many lines of `after` up to its end line the composer stored since.
template <class Lines>
int linesComposedSince(const LinesBefore& before, const Lines& after, std::size_t lines) {
    int n = 0;
    for (std::size_t i = hl::FirstPipeLine; i <= lines && after[i] != "END"; ++i)
        n += !after[i].empty() && after.composedSerial(i) > before.serial;
    return n;
}

} // namespace qor::test
