// The pipes ordered from the source outwards. Each pipe knows only the pipe
// upstream of it; walking that chain from every head in every pass costs
// heads x depth, where one sweep over this order gives the same sums.
#include "calculation/calc_internal.h"

namespace qor::calc {

void buildSourceOrder(CalcRun& run) {
    const int pipes = run.s.IntVars[iv::PipeCount];
    auto& net = run.net;
    // depth: 0 not yet seen, -1 on the chain being walked, -2 no clean chain.
    std::vector<int> depth(std::size_t(pipes) + 1, 0);
    std::vector<int> chain;
    int deepest = 0;
    for (int p = 1; p <= pipes; ++p) {
        if (depth[std::size_t(p)] != 0) continue;
        chain.clear();
        int q = p;
        int base = -2;
        for (;;) {
            if (q == 0) {
                base = 0;
                break;
            }
            if (q < 0 || q > pipes || depth[std::size_t(q)] == -1 || int(chain.size()) >= pipes) break;
            if (depth[std::size_t(q)] != 0) {
                base = depth[std::size_t(q)];
                break;
            }
            depth[std::size_t(q)] = -1;
            chain.push_back(q);
            q = net.PipeInts(q, pi::UpstreamPipe);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (base >= 0 && base < pipes) ++base;
            else base = -2;
            depth[std::size_t(*it)] = base;
            if (base > deepest) deepest = base;
        }
    }
    // Counting sort by depth: every pipe after the one upstream of it.
    std::vector<int> start(std::size_t(deepest) + 2, 0);
    for (int p = 1; p <= pipes; ++p)
        if (depth[std::size_t(p)] > 0) ++start[std::size_t(depth[std::size_t(p)])];
    int at = 0;
    for (int d = 1; d <= deepest; ++d) {
        const int n = start[std::size_t(d)];
        start[std::size_t(d)] = at;
        at += n;
    }
    run.sourceOrder.assign(std::size_t(at), 0);
    run.sourceUp.assign(std::size_t(at), 0);
    run.reachesSource.assign(std::size_t(pipes) + 1, 0);
    for (int p = 1; p <= pipes; ++p) {
        const int d = depth[std::size_t(p)];
        if (d <= 0) continue;
        const auto pos = std::size_t(start[std::size_t(d)]++);
        run.sourceOrder[pos] = p;
        run.sourceUp[pos] = net.PipeInts(p, pi::UpstreamPipe);
        run.reachesSource[std::size_t(p)] = 1;
    }
    run.pipeSums.assign(std::size_t(pipes) + 1, 0.0);
}

void walkTowardsSource(CalcRun& run, int p, double amount) {
    forEachToSource(run, p, [&](int q) { run.net.PipeFloats(q, pf::PipeFlow) += amount; });
}

void addFlowsTowardsSource(CalcRun& run) {
    const PipeColumn flow = pipeColumn(run.net, pf::PipeFlow);
    double* const sums = run.pipeSums.data();
    for (std::size_t i = run.sourceOrder.size(); i-- > 0;) {
        const int p = run.sourceOrder[i];
        const double amount = sums[p];
        if (amount == 0) continue;
        sums[p] = 0;
        flow[p] += amount;
        const int up = run.sourceUp[i];
        if (up != 0) sums[up] += amount;
    }
}

} // namespace qor::calc
