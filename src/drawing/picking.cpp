/*
 * Linear scans over pipe rows 1..PipeCount that pick by screen distance to a pipe's midpoint or
 * end point, counting only pipes that pipeDrawn accepts. lookupHead scans the same rows but
 * returns the head row of the nearest end point that carries a head.
 */
#include "drawing/picking.h"

#include <algorithm>
#include <cmath>

#include "drawing/draw_view.h"

namespace qor {

namespace {
float distance(double x, double y, double px, double py) {
    const double dx = x - px, dy = y - py;
    return float(std::sqrt(dx * dx + dy * dy));
}

// A negative count gives no rows to scan; a count above PipeRowsTop stops at the table's top row.
int pipes(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }

// Nearest drawn pipe by its midpoint (byEnd false) or end point.
int nearest(const Session& s, double x, double y, bool byEnd) {
    const NetworkTables& n = s.net;
    int best = 0;
    float bestDistance = 1.0e20f;
    for (int i = 1; i <= pipes(s); ++i) {
        if (!pipeDrawn(s, i)) continue;
        double px = n.PipeScreenXY(i, sxy::EndX), py = n.PipeScreenXY(i, sxy::EndY);
        if (!byEnd) {
            px = (n.PipeScreenXY(i, sxy::StartX) + px) / 2;
            py = (n.PipeScreenXY(i, sxy::StartY) + py) / 2;
        }
        const float d = distance(x, y, px, py);
        // Strict comparisons: a point exactly 100 units away is not picked, and on a tie the lower
        // row stays, so two pipes both 60 away at rows 3 and 5 give 3.
        if (d < PickRadius && d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
} // namespace

void LookupPipe(Session& s, double x, double y) { s.IntVars[iv::SelectedPipe] = nearest(s, x, y, false); }

void LookupNode(Session& s, double x, double y) { s.IntVars[iv::SelectedPipe] = nearest(s, x, y, true); }

int pipeEndingNear(const Session& s, double x, double y) { return nearest(s, x, y, true); }

int lookupHead(const Session& s, double x, double y) {
    const NetworkTables& n = s.net;
    int head = 0;
    // Starting the best distance at the radius gives heads the same limit of under 100 units.
    float bestDistance = float(PickRadius);
    for (int i = 1; i <= pipes(s); ++i) {
        const int h = n.PipeInts(i, pi::HeadRow);
        if (h <= 0 || !pipeDrawn(s, i)) continue;
        const float d = distance(x, y, n.PipeScreenXY(i, sxy::EndX), n.PipeScreenXY(i, sxy::EndY));
        if (d < bestDistance) {
            bestDistance = d;
            head = h;
        }
    }
    return head;
}

} // namespace qor
