// Where the pipe part of the project ends: the line of the last pipe and the
// "END" line, and the one way every command adds pipe lines, after the last
// pipe and before "END", shifting comment lines that follow down with it.
#pragma once
#include <string>
#include <vector>

#include "core/header_lines.h"

namespace qor {

struct Session;

struct ProjectEnd {
    int lastPipeLine = hl::Last; // 18 when the project has no pipe
    int endLine = hl::FirstPipeLine;          // the "END" line
};

// Reads the lines as stored: the last pipe line before "END", and "END"
// itself (the line after the last used line when "END" is missing).
ProjectEnd findProjectEnd(const Session& s);

// Inserts the lines after the last pipe line; the lines between it and "END"
// (comments, place-holders) and "END" move down. Refused with a message,
// before anything changes, when the project would pass its last line or hold
// more than MaxPipes pipes or MaxHeads heads. Sets LastProjectLine.
bool insertPipeLines(Session& s, const std::vector<std::string>& lines, int addedPipes, int addedHeads);

// The same insertion directly after line `afterLine` (a pipe line, or 18 for
// the top of the pipes): every line from there through "END" moves down.
bool insertPipeLinesAfter(Session& s, int afterLine, const std::vector<std::string>& lines, int addedPipes,
                          int addedHeads);

// True when `lines` more lines, `addedPipes` pipes and `addedHeads` heads
// still fit the project; otherwise tells the user (nothing is changed) and
// returns false. For commands that change lines in place before inserting.
bool roomForPipeLines(Session& s, int lines, int addedPipes, int addedHeads);

} // namespace qor
