// What the pipe properties window lists for a pipe (node numbers, size and
// bore, type, lengths, fittings and valve; the results after a calculation;
// the head at its end node), and its highlight of the pipe on the drawing.
#pragma once
#include <string>
#include <vector>

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

struct PropertyRow {
    std::string item, value, units;
    bool operator==(const PropertyRow&) const = default;
};

// The fittings of a pipe, as the report-data export writes them too: its
// tees, then its elbows, each as a blank-signed count and a letter, then its
// couplings without blanks and "V": 3 tees, 2 elbows and 1 coupling give
// " 3T 2E1V"; none give "". An error is shown in the standard box and gives
// what was built so far.
std::string getFittings(const Session& s, int pipe);

// The rows of the list for a pipe; none for pipe 0 (nothing picked). A row
// whose value cannot be worked out (the static pressure without a fluid) is
// reported in the standard error box and keeps its item with no value.
std::vector<PropertyRow> pipePropertyRows(const Session& s, int pipe);

// Highlights the pipe on the drawing: the pipe highlighted before (lastPipe)
// is drawn plain again when it is another, then the pipe in the highlight
// colour when its drawn start x, start y and end y are all non-zero (row 0
// and pipes no redraw placed hold zeros), which makes it lastPipe. True when
// the pipe was marked.
bool highlightPipe(const Session& s, DrawSurface& pic, int pipe, int& lastPipe);

} // namespace qor
