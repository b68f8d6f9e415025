// Phases "tee shapes" and "duplicate dirs": at a node of three or more pipe
// ends, whether a pipe and the pipe feeding it make a valid tee ([Error 15]);
// at a node of exactly three ends, two pipes leaving in the same direction.
#include <cmath>
#include <vector>

#include "checker/compass.h"
#include "checker/phases.h"
#include "core/format.h"
#include "platform/numbers.h"

namespace qor {

namespace {

bool vertical(double direction) { return direction == dir::Up || direction == dir::Down; }

// Add a half and take the whole part.
double rounded(double v) { return std::floor(v + 0.5); }

} // namespace

void phaseTeeShapes(CheckRun& run) {
    run.phase = "tee shapes";
    Session& s = run.s;
    NetworkTables& n = run.net;
    const int pipeCount = s.IntVars[iv::PipeCount];
    const bool switchedOff = run.hasTag("-FC");
    int found = 0;

    for (int p = 1; p <= pipeCount; ++p) {
        const int node = n.PipeInts(p, pi::StartNode);
        int uses = n.NodeUse(node, nu::Starts) + n.NodeUse(node, nu::Ends);
        const int u = n.PipeInts(p, pi::UpstreamPipe);
        const double a = n.PipeFloats(p, pf::Direction);
        const double b = n.PipeFloats(u, pf::Direction);
        double sp = n.PipeFloats(p, pf::Slope);
        double su = n.PipeFloats(u, pf::Slope);
        bool bad = false;
        bool square = false;
        const bool headAtNode = n.PipeInts(u, pi::HeadRow) > 0;
        if (headAtNode && uses == 2) uses = 3;

        if (uses > 2) {
            const double diff = directionsApart(a, b);
            if (diff > 5) bad = true;
            if (vertical(a)) {
                bad = false;
                sp = 0;
            }
            if (vertical(b)) {
                bad = false;
                su = 0;
            }
            if (rounded(diff) == 90) { // 270 apart is 90 round the circle
                bad = false;
                square = true;
            }
            if (headAtNode && square) bad = true;                       // a square turn at a head
            if (std::abs(sp - su) > 5 && std::trunc(diff) < 20) bad = true; // in line, different slope
            if (rounded(std::abs(sp) + std::abs(su)) == 90) bad = false;

            if (bad && !switchedOff) {
                ++found;
                run.location = "Pipes connecting at node" + numText(node);
                run.problem = "[Error 15] Pipe" + numText(n.PipeInts(p, pi::StartNode)) + numText(n.PipeInts(p, pi::EndNode)) +
                              " direction given as" + fmtNum(a, 6, 1) + " deg" + " and slope =" + fmtNum(sp, 6, 2) +
                              " deg but is supplied from " + "pipe" + numText(n.PipeInts(u, pi::StartNode)) +
                              numText(n.PipeInts(u, pi::EndNode)) + " which has a direction of" + fmtNum(b, 6, 1) +
                              " deg" + " and slope =" + fmtNum(su, 6, 2) + " deg" +
                              " which does not make a valid tee fitting";
                run.reason = "This might be what you intended but it doesn't look right";
                run.correction = "Can be ignored if correct" + CheckRun::redSuffix();
                const std::string row = fmtNum(n.PipeInts(p, pi::StartNode), 5, 0) +
                                        fmtNum(n.PipeInts(p, pi::EndNode), 5, 0) + fmtNum(a, 9, 1) +
                                        fmtNum(n.PipeInts(u, pi::StartNode), 7, 0) +
                                        fmtNum(n.PipeInts(u, pi::EndNode), 5, 0) + fmtNum(b, 6, 1);
                run.summaryLine = found == 1 ? "  P i p e       Dir   Upstream    Dir" + s.NewLine + row : row;
                run.report();
                n.PipeInts(p, pi::PipeMark) = 1;
                n.PipeInts(u, pi::PipeMark) = 1;
                s.IntVars[iv::CheckWarningCount] += 1;
            }
        }
        if (run.cancelled()) return;
    }
}

void phaseDuplicateDirs(CheckRun& run) {
    run.phase = "duplicate dirs";
    if (run.cancelled()) return;
    Session& s = run.s;
    NetworkTables& n = run.net;
    const int pipeCount = s.IntVars[iv::PipeCount];

    // The first two pipes (in row order) fed from each pipe, gathered in one
    // pass instead of a search over all pipes per node.
    std::vector<int> firstFed(std::size_t(pipeCount) + 1, 0);
    std::vector<int> secondFed(std::size_t(pipeCount) + 1, 0);
    for (int q = 1; q <= pipeCount; ++q) {
        const int u = n.PipeInts(q, pi::UpstreamPipe);
        if (u < 1 || u > pipeCount) continue;
        if (firstFed[u] == 0)
            firstFed[u] = q;
        else if (secondFed[u] == 0)
            secondFed[u] = q;
    }

    for (int p = 1; p <= pipeCount; ++p) {
        const int node = n.PipeInts(p, pi::EndNode);
        if (n.NodeUse(node, nu::Starts) + n.NodeUse(node, nu::Ends) != 3) continue;
        const int q1 = firstFed[p];
        const int q2 = secondFed[p];
        if (q1 == 0 || q2 == 0) continue;
        const long long d1 = roundHalfEven(n.PipeFloats(q1, pf::Direction));
        const long long d2 = roundHalfEven(n.PipeFloats(q2, pf::Direction));
        // 0 and 360 are one way.
        if (directionsApart(double(d1), double(d2)) == 0 &&
            std::abs(n.PipeFloats(q2, pf::Slope) - n.PipeFloats(q1, pf::Slope)) < 0.5)
            run.noteSilently("2 pipes from node" + numText(node) + " have the same direction", p, 14);
    }
}

} // namespace qor
