// Phase "head pipes": notes a steep or vertical pipe that continues from a
// vertical pipe ending in a head, and a head on a pipe larger than 65 mm.
#include <cmath>

#include "checker/phases.h"
#include "platform/numbers.h"
#include "platform/uihost.h"

namespace qor {

namespace {

} // namespace

void phaseHeadPipes(CheckRun& run) {
    run.phase = "head pipes";
    if (run.cancelled()) return;
    Session& s = run.s;
    NetworkTables& n = run.net;
    const int pipeCount = s.IntVars[iv::PipeCount];

    for (int p = 1; p <= pipeCount; ++p) {
        const int f = n.PipeInts(p, pi::LastFeedPipe);
        const double b = n.PipeFloats(f, pf::Direction);
        const double a = n.PipeFloats(p, pf::Direction);
        const bool feederVertical = b == dir::Up || b == dir::Down;
        const bool steep = a < 0 || a > 360 || std::abs(n.PipeFloats(p, pf::Slope)) >= 2;
        if (feederVertical && n.PipeInts(f, pi::HeadRow) > 0 && steep)
            run.noteSilently("Pipe" + numText(n.PipeInts(p, pi::StartNode)) + numText(n.PipeInts(p, pi::EndNode)) +
                                 " is fed from a vertical head",
                             p, 14);
    }

    if (!run.hasTag("-SH")) {
        for (int p = 1; p <= pipeCount; ++p) {
            const int size = n.PipeInts(p, pi::NominalSize);
            if (n.PipeInts(p, pi::HeadRow) > 0 && size > 65)
                run.noteSilently("Head at node" + numText(n.PipeInts(p, pi::EndNode)) + " is on a" + numText(size) + " mm pipe",
                                 p, 14);
        }
    }

    ui(s).yield();
}

} // namespace qor
