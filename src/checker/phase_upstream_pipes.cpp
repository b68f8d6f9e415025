// Phase "upstream pipes": follows the supply path of every head back to the
// source and reports, as [Error 14], a pipe fed by a pipe of smaller size.
#include "checker/phases.h"
#include "core/format.h"
#include "platform/numbers.h"

namespace qor {

namespace {

} // namespace

void phaseUpstreamPipes(CheckRun& run) {
    run.phase = "upstream pipes";
    Session& s = run.s;
    NetworkTables& n = run.net;

    // Networks with many loops are fed from several sides; the rule does not apply.
    if (s.IntVars[iv::LoopCount] > 3) return;

    const bool switchedOff = run.hasTag("-FC");
    const int pipeCount = s.IntVars[iv::PipeCount];
    const int headCount = s.IntVars[iv::HeadCount];
    int found = 0;

    for (int h = 1; h <= headCount; ++h) {
        int p = int(roundHalfEven(n.HeadFloats(h, hf::HeadPipe)));
        // Every feeder is a pipe read earlier; the step count guards against a cycle.
        for (int steps = 0; p > 0 && p <= pipeCount && steps < pipeCount; ++steps) {
            const int size = n.PipeInts(p, pi::NominalSize);
            const int u = n.PipeInts(p, pi::UpstreamPipe);
            const int usize = n.PipeInts(u, pi::NominalSize);
            if (!switchedOff && n.PipeInts(u, pi::UpstreamCheckMark) == 0 && usize < size && u > 0 && usize > 0) {
                ++found;
                run.location = "Pipes around node number" + numText(n.PipeInts(p, pi::StartNode));
                run.problem = "[Error 14] Pipe" + numText(n.PipeInts(p, pi::StartNode)) + numText(n.PipeInts(p, pi::EndNode)) +
                              " is" + numText(size) + " mm but is supplied from " + "pipe" +
                              numText(n.PipeInts(u, pi::StartNode)) + numText(n.PipeInts(u, pi::EndNode)) + " which is only" +
                              numText(usize) + " mm";
                run.reason = "This is normally not permitted";
                run.correction = "One or both pipes may need to be increased in size - these 2"
                                 " pipes will be shown in red on the next drawing.";
                std::string row = fmtNum(n.PipeInts(p, pi::StartNode), 5, 0) + fmtNum(n.PipeInts(p, pi::EndNode), 5, 0) +
                                  fmtNum(size, 9, 0) + fmtNum(n.PipeInts(u, pi::StartNode), 7, 0) +
                                  fmtNum(n.PipeInts(u, pi::EndNode), 5, 0) + fmtNum(usize, 6, 0);
                run.summaryLine =
                    found == 1 ? "  P i p e      Size   Upstream   Size" + s.NewLine + row : row;
                run.report();
                n.PipeInts(p, pi::PipeMark) = 1;
                n.PipeInts(u, pi::PipeMark) = 1;
                n.PipeInts(u, pi::UpstreamCheckMark) = 1;
                s.IntVars[iv::CheckWarningCount] += 1;
            }
            p = u;
        }
        if (run.cancelled()) return;
    }
}

} // namespace qor
