// Phases "elbows/tees" and "extras": elbow and tee counts of every pipe from
// the geometry of the network, then the fittings entered on the pipe line
// ("AE", "AT"), and notes on sized pipes whose fittings have no equivalent
// length in the pipe data.
#include <algorithm>
#include <cmath>

#include "checker/compass.h"
#include "checker/pdt_access.h"
#include "checker/phases.h"
#include "platform/numbers.h"

namespace qor {

namespace {

inline constexpr int ElbowFitting = 1; // valve type of the elbow in the pipe data
inline constexpr int TeeFitting = 4;   // valve type of the tee

} // namespace

void phaseElbowsTees(CheckRun& run) {
    run.phase = "elbows/tees";
    NetworkTables& n = run.net;
    const int pipeCount = run.s.IntVars[iv::PipeCount];

    for (int p = 1; p <= pipeCount; ++p) {
        // At the start node, against the latest pipe that feeds it (row 0 when none).
        const int startNode = n.PipeInts(p, pi::StartNode);
        int uses = n.NodeUse(startNode, nu::Starts) + n.NodeUse(startNode, nu::Ends);
        const int f = n.PipeInts(p, pi::LastFeedPipe);
        const double d = directionsApart(n.PipeFloats(p, pf::Direction), n.PipeFloats(f, pf::Direction));
        if (n.PipeInts(f, pi::HeadRow) > 0 && uses == 2) uses = 3; // the head is a third branch
        if (d > 60 && uses == 2) n.PipeInts(p, pi::GeometryElbows) += 1;
        if (d > 60 && uses > 2) n.PipeInts(p, pi::GeometryTees) += 1;
        const int slopes = int(std::trunc(std::abs(n.PipeFloats(p, pf::Slope)) + std::abs(n.PipeFloats(f, pf::Slope))));
        if (d < 1 && uses > 2 && slopes == 90) n.PipeInts(p, pi::GeometryTees) += 1;

        // At the end node a loop-closing pipe puts the fitting on its partner.
        const int endNode = n.PipeInts(p, pi::EndNode);
        uses = n.NodeUse(endNode, nu::Starts) + n.NodeUse(endNode, nu::Ends);
        const int q = n.PipeInts(p, pi::LoopPartner);
        const double diff = directionsApart(n.PipeFloats(p, pf::Direction), n.PipeFloats(q, pf::Direction));
        const bool inLine = diff == 0 || diff == 180; // straight on or straight back
        if (diff > 60 && uses > 2 && q > 0) n.PipeInts(q, pi::GeometryTees) += 1;
        if (!inLine && uses == 2 && q > 0) {
            if (n.PipeInts(p, pi::SizeIndex) <= n.PipeInts(q, pi::SizeIndex))
                n.PipeInts(q, pi::GeometryElbows) += 1;
            else
                n.PipeInts(q, pi::GeometryTees) += 1;
        }
    }
}

void phaseExtras(CheckRun& run) {
    run.phase = "extras";
    Session& s = run.s;
    NetworkTables& n = run.net;
    const int pipeCount = s.IntVars[iv::PipeCount];

    for (int p = 1; p <= pipeCount; ++p) {
        int& elbows = n.PipeInts(p, pi::GeometryElbows);
        int& tees = n.PipeInts(p, pi::GeometryTees);
        elbows = std::max(0, elbows + n.PipeInts(p, pi::AddedElbows));
        tees = std::max(0, tees + n.PipeInts(p, pi::AddedTees));

        const int i = n.PipeInts(p, pi::SizeIndex);
        if (i == 0) continue;
        const int v = n.PipeInts(p, pi::ValveType);
        const std::string pipe = "Pipe" + numText(n.PipeInts(p, pi::StartNode)) + numText(n.PipeInts(p, pi::EndNode)) + " =" +
                                 numText(n.PipeInts(p, pi::NominalSize)) + "mm  Eq.len of ";
        if (v > 0 && eqLengthUsed(s, v, i) < 0.01) run.noteSilently(pipe + "VT" + numText(v) + " = 0m", p, 13);
        if (elbows > 0 && eqLengthUsed(s, ElbowFitting, i) < 0.01)
            run.noteSilently(pipe + "elbows = 0m", p, 13);
        if (tees > 0 && eqLengthUsed(s, TeeFitting, i) < 0.01) run.noteSilently(pipe + "tees = 0m", p, 13);
    }
}

} // namespace qor
