// The doors to the lines below the header (ProjectLines hl::FirstPipeLine
// onwards) beside the composer's store (storePipeLine, checker/pipe_line.h):
// each writes one thing and no more. The table (core/project_lines.h) lets
// no other code write a line below the header: PipeLineDoor, defined in
// pipe_line_door.cpp alone, is its friend for them.
#pragma once

#include "core/header_lines.h"

namespace qor {

struct Session;

// "END" stored as line `row`.
void storeEndLine(Session& s, int row);

// Lines from..to move down by n to make room for n inserted lines (to + n
// at most the last line); the n lines they leave are emptied, for the
// composer to fill.
void moveLinesDown(Session& s, int from, int to, int n);

// Line `row` marked as a line the check read with errors (withErrorMarker).
void markLineInError(Session& s, int row);

// "END" stored as line `row`, and lines row + 1..through emptied: the end of
// the pipe lines a command wrote anew from line 19.
void endPipeLinesAt(Session& s, int row, int through);

// A header line named is refused by type: these write below the header.
void storeEndLine(Session& s, hl::HeaderLine row) = delete;
void moveLinesDown(Session& s, hl::HeaderLine from, int to, int n) = delete;
void markLineInError(Session& s, hl::HeaderLine row) = delete;
void endPipeLinesAt(Session& s, hl::HeaderLine row, int through) = delete;

} // namespace qor
