// Phases "node checks" and "loop finding". The node checks note crowded
// nodes and open ends without a head; loop finding turns each loop recorded
// while reading (closing pipe and partner) into the closed path of signed
// pipe numbers that the calculation balances.
#include <cmath>
#include <vector>

#include "checker/phases.h"
#include "platform/numbers.h"

namespace qor {

void phaseNodeChecks(CheckRun& run) {
    run.phase = "node checks";
    Session& s = run.s;
    NetworkTables& n = run.net;

    const int lowest = s.IntVars[iv::LowestNodeNumber];
    const int highest = s.IntVars[iv::HighestNodeNumber];
    for (int node = lowest; node <= highest; ++node) {
        const int starts = n.NodeUse(node, nu::Starts);
        const int ends = n.NodeUse(node, nu::Ends);
        const int uses = starts + ends;
        const int p = n.NodeUse(node, nu::FirstEndPipe);
        if (uses >= 5) {
            run.noteSilently("Node number" + numText((long long)node) + " has been used" +
                                 numText((long long)uses) + " times",
                             p, 12);
        }
        if (starts == 0 && ends == 1 && run.fullCheck()) {
            const bool carriesHead =
                n.PipeInts(p, pi::HeadRow) != 0 || std::abs(n.PipeFloats(p, pf::HydrantFlow)) > 0;
            if (!carriesHead)
                run.noteSilently("End node" + numText((long long)node) + " used once is not a head", p, 13);
        }
    }
}

namespace {

// Walks from pipe p towards the source along UpstreamPipe, putting every pipe
// into chain(1..). The closing chain may switch once to the partner of a
// loop-closing feeder. A link that leaves the pipe rows or a walk longer than
// the network (a cycle) gives false.
bool walkChain(const NetworkTables& n, int pipeCount, int p, bool maySwitch, std::vector<int>& chain, int& length) {
    length = 0;
    bool switched = !maySwitch;
    do {
        if (p > pipeCount || length >= pipeCount) return false;
        chain[++length] = p;
        const int feeder = n.PipeInts(p, pi::UpstreamPipe);
        if (!switched && feeder > 0 && feeder <= pipeCount) {
            const int c = n.PipeInts(feeder, pi::LoopPartner);
            if (c > 0) {
                p = c;
                switched = true;
                if (p > pipeCount) return false;
            }
        }
        p = n.PipeInts(p, pi::UpstreamPipe);
    } while (p >= 1);
    return true;
}

// A loop the calculation does not see gives wrong flows: say so and go on.
void noteUntraced(CheckRun& run, int closer) {
    const NetworkTables& n = run.net;
    run.noteSilently("Loop closed by pipe" + numText((long long)n.PipeInts(closer, pi::StartNode)) +
                         numText((long long)n.PipeInts(closer, pi::EndNode)) + " could not be traced",
                     closer, 12);
}

} // namespace

void phaseLoopFinding(CheckRun& run) {
    run.phase = "loop finding";
    Session& s = run.s;
    NetworkTables& n = run.net;
    s.IntVars[iv::LoopListLength] = 0;

    const int pipeCount = s.IntVars[iv::PipeCount];
    const int recorded = run.loopCount;
    int pos = 0;
    int k = 0;

    std::vector<int> closing(std::size_t(pipeCount) + 2, 0);
    std::vector<int> partner(std::size_t(pipeCount) + 2, 0);
    // Position of each pipe in the partner chain of the loop being traced,
    // valid where seenIn holds that loop's row; spares a search per entry.
    std::vector<int> partnerPos(std::size_t(pipeCount) + 1, 0);
    std::vector<int> seenIn(std::size_t(pipeCount) + 1, 0);

    // The reader keeps at most 1000 loops and lets later closing pipes share
    // the last row; a closing pipe left without a row of its own is said below.
    std::vector<char> recordedCloser(std::size_t(pipeCount) + 1, 0);
    for (int row = 1; row <= recorded; ++row) {
        const int closer = n.LoopPipes(row, lp::ClosingPipe);
        if (closer >= 1 && closer <= pipeCount) recordedCloser[std::size_t(closer)] = 1;
    }

    for (int row = 1; row <= recorded; ++row) {
        const int closer = n.LoopPipes(row, lp::ClosingPipe);
        const int first = n.LoopPipes(row, lp::PartnerPipe);

        int a = 0;
        int b = 0;
        bool traced = closer >= 1 && first >= 1 && walkChain(n, pipeCount, closer, true, closing, a) &&
                      walkChain(n, pipeCount, first, false, partner, b);
        if (traced) {
            // Both chains end at the first pipe: drop the part they share.
            for (;;) {
                --a;
                --b;
                if (a < 0 || b < 0) {
                    traced = false;
                    break;
                }
                if (closing[a] != partner[b]) break;
            }
        }
        if (traced) {
            // Where the closing chain crosses the partner chain the loop closes sooner.
            for (int j = 1; j <= b; ++j) {
                partnerPos[partner[j]] = j;
                seenIn[partner[j]] = row;
            }
            for (int i = 1; i <= a; ++i) {
                const int q = closing[i];
                if (seenIn[q] == row) {
                    b = partnerPos[q] - 1;
                    a = i - 1;
                    break;
                }
            }
            if (a + b == 0) traced = false;
        }
        if (!traced) {
            noteUntraced(run, closer >= 1 && closer <= pipeCount ? closer : 0);
            continue;
        }

        ++k;
        ++pos;
        n.LoopPipes(k, lp::FirstPos) = pos;
        for (int i = 1; i <= a; ++i) n.LoopPipeList[pos++] = -closing[i];
        for (int j = b; j >= 1; --j) n.LoopPipeList[pos++] = partner[j];
        --pos;
        n.LoopPipes(k, lp::LastPos) = pos;
    }

    for (int p = 1; p <= pipeCount; ++p) {
        if (n.PipeInts(p, pi::LoopPartner) > 0 && !recordedCloser[std::size_t(p)])
            noteUntraced(run, p);
    }

    s.IntVars[iv::LoopCount] = k;
    s.IntVars[iv::LoopListLength] = pos;
}

} // namespace qor
