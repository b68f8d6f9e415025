// Start flows of the heads and hydrants, the first steps of a balancing pass
// and the Hardy-Cross loop balance.
#include <cmath>

#include "calculation/calc_internal.h"

namespace qor::calc {

// Sets the start flow and pressure of each operating head, zeroes all pipe flows and drops, then
// loads hydrant flows onto the pipes towards the source. operatingHeads is rebuilt here, and
// passFirstSteps later walks it.
void startBalancing(CalcRun& run) {
    Session& s = run.s;
    auto& net = run.net;
    const double sg = s.FloatVars[fv::FluidSg];
    s.sd[sdv::ProgressMessage] = "Balancing flows in loops";

    run.TotalDesignFlow = 0;
    const int heads = s.IntVars[iv::HeadCount];
    run.operatingHeads.clear();
    const double sourceZ = net.PipeFloats(0, pf::EndNodeZ);
    for (int h = 1; h <= heads; ++h) {
        if (!run.operating(h)) continue;
        const int hp = run.headPipeOrZero(h);
        // The stored height is the head pipe's end-node level minus the level at the end of pipe
        // 0; a head with no pipe gets 0.
        run.operatingHeads.push_back({h, hp, hp != 0 ? net.PipeFloats(hp, pf::EndNodeZ) - sourceZ : 0.0});
        // Start flow is density times area, for example 5 mm/min over 12 sq.m gives 60 L/min.
        double q = net.HeadFloats(h, hf::HeadDensity) * net.HeadFloats(h, hf::HeadArea);
        // K is raised to at least 0.01 and written back, so the later divisions by K stay finite.
        if (net.HeadFloats(h, hf::KFactor) <= 0.01) net.HeadFloats(h, hf::KFactor) = 0.01;
        const double k = net.HeadFloats(h, hf::KFactor);
        // Pressure from flow: with q 60, K 80 and SG 1, p = 0.75 squared = 0.5625 bar.
        double p = sg * (q / k) * (q / k);
        // The minimum pressure of a head counts only in the first stage.
        if (run.BalanceStage == 0 && p < net.HeadFloats(h, hf::HeadMinPressure)) {
            // A head below its minimum pressure is run at that pressure, and its flow is taken
            // back from K: a minimum of 0.7 bar gives 80 times the square root of 0.7, about 66.9
            // L/min.
            p = net.HeadFloats(h, hf::HeadMinPressure);
            q = k * std::sqrt(divide(p, sg));
        }
        net.HeadFloats(h, hf::HeadFlow) = q;
        net.HeadFloats(h, hf::HeadPressure) = p;
        // HeadFlowChange starts at the whole flow, so the first pass gathers the full head flow
        // onto the pipes.
        net.HeadFloats(h, hf::HeadFlowChange) = q;
        net.HeadFloats(h, hf::HeadDesignPressure) = p;
        run.TotalDesignFlow += q;
    }

    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        net.PipeFloats(p, pf::PipeFlow) = 0;
        net.PipeFloats(p, pf::FrictionDrop) = 0;
    }

    run.FluidMetresPerBar = divide(s.FloatVars[fv::WaterMetresPerBar], sg);

    buildSourceOrder(run);
    for (int p = 1; p <= pipes; ++p) {
        const double hydrant = net.PipeFloats(p, pf::HydrantFlow);
        // Only pipes with a non-zero hydrant flow are gathered. Gathering follows the order built
        // just above, so buildSourceOrder must run first.
        if (std::fabs(hydrant) > 0) gatherTowardsSource(run, p, hydrant);
    }
    addFlowsTowardsSource(run);
}

// Pushes each operating head's flow change towards the source and recomputes friction for every
// pipe. Sizing runs only in the first iteration of stage 0, and the loops are balanced only when
// there are any.
void passFirstSteps(CalcRun& run) {
    Session& s = run.s;
    auto& net = run.net;
    for (const auto& oh : run.operatingHeads) {
        const int h = oh.head;
        const int hp = run.pipeOf(oh);
        // Head height is restored from the value recorded in startBalancing on every pass.
        net.HeadFloats(h, hf::HeadHeight) = oh.height;
        gatherTowardsSource(run, hp, net.HeadFloats(h, hf::HeadFlowChange));
    }
    addFlowsTowardsSource(run);

    if (run.IterationCount <= 1 && run.BalanceStage == 0) sizingStep(run);

    const int pipes = s.IntVars[iv::PipeCount];
    const PipeFriction friction(run);
    for (int p = 1; p <= pipes; ++p)
        friction(p);

    if (s.IntVars[iv::LoopCount] > 0) loopBalance(run);
}

// Hardy-Cross balance: each loop lists signed pipe numbers, where a positive entry is a pipe
// running with the loop direction and a negative one against it.
void loopBalance(CalcRun& run) {
    Session& s = run.s;
    auto& net = run.net;
    const int loops = s.IntVars[iv::LoopCount];
    const double relaxation = run.LoopRelaxation;
    // A loop counts as unbalanced while its drop sum exceeds a quarter of the balance tolerance.
    const double bound = double(run.BalanceTolerance) / 4;
    const PipeFriction friction(run);
    int count = 0;
    for (;;) {
        int unbalanced = 0;
        double largest = 0;
        for (int l = 1; l <= loops; ++l) {
            const int first = net.LoopPipes(l, lp::FirstPos);
            const int last = net.LoopPipes(l, lp::LastPos);
            const int* list = net.LoopPipeList.range(first, last);
            const int n = last - first + 1;
            double sum = 0, derivative = 0;
            for (int i = 0; i < n; ++i) {
                const int e = list[i];
                const double* row = net.PipeFloats.row(std::abs(e));
                const double drop = row[pf::FrictionDrop];
                sum += (e > 0 ? drop : -drop);
                const double q = row[pf::PipeFlow];
                // Pipes with zero flow add nothing to the derivative; if every pipe of a loop has
                // zero flow, the loop is skipped.
                if (q != 0) derivative += drop / q;
            }
            // A skipped loop gets no correction, is not counted as unbalanced and does not affect
            // largest.
            if (derivative == 0) continue;
            // The correction uses the Hazen-Williams flow exponent 1.85. With sum 0.02, derivative
            // 0.004 and relaxation 1, dq is about 2.70 L/min.
            const double dq = relaxation * sum / 1.85 / derivative;
            if (std::fabs(sum) > bound) ++unbalanced;
            if (std::fabs(sum) > largest) largest = std::fabs(sum);
            for (int i = 0; i < n; ++i) {
                const int e = list[i];
                const int p = std::abs(e);
                // dq is taken off forward pipes and added to reverse ones. Friction is redone at
                // once, so later loops in the same sweep see the new drops.
                net.PipeFloats.row(p)[pf::PipeFlow] -= (e > 0 ? dq : -dq);
                friction(p);
            }
        }
        ++count;
        ++run.outcome.loopSweeps;
        // LoopImbalance holds the largest drop sum of the latest sweep only.
        s.FloatVars[fv::LoopImbalance] = largest;
        if (unbalanced == 0 || count > 80) return;
        // Up to 81 sweeps over every loop: Cancel is looked at between them.
        yieldAndTestCancel(run);
    }
}

} // namespace qor::calc
