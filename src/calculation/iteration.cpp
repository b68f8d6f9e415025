// Iteration control: repeats the balancing pass, watches for a growing error
// (a stage restart or a raise of the nozzle factor), steps the tolerance from
// 0.01 to 0.001 bar and stops after 201 passes of a count period whether or
// not the heads have met the source pressure.
#include "calculation/calc_internal.h"
#include "checker/pipe_line.h"
#include "calculation/option_tokens.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <cfloat>
#include <cmath>

namespace qor::calc {

namespace {

// A pass whose source flow or pressure is beyond any figure (a K factor or
// a density of 3.4E+38 that the check took as a number) cannot go on: the
// run ends naming the head of the largest flow and what gives it, or the
// pressure and what drove it.
void refuseFiguresBeyondAny(CalcRun& run) {
    const bool flowBeyond = !(std::fabs(run.SourceFlowPass) <= FLT_MAX);
    if (!flowBeyond && std::fabs(run.SourcePressurePass) <= FLT_MAX) return;
    if (!flowBeyond)
        throw CalcRefused{"The source pressure works out at " + shownFigure(run.SourcePressurePass) +
                          " bar, beyond what can be calculated." + run.s.NewLine +
                          causeText(run, 0, run.SourcePressurePass)};
    throw CalcRefused{"The flows of the heads add up to " + shownFigure(run.SourceFlowPass) +
                      " L/min at the source, beyond what can be calculated." + largestHeadFlowText(run)};
}

} // namespace

PassEnd endOfPass(CalcRun& run) {
    refuseFiguresBeyondAny(run);
    if (run.IterationCount > 2) {
        const float plus2 = float(double(run.PreviousFlowChange) + 2.0);
        const float plus5 = float(double(run.PreviousFlowChange) + 5.0);
        if (plus2 < run.LargestFlowChange && run.BalanceStage == 0 && run.SupplyInUse == 0) {
            run.IterationCount = 0;
            run.BalanceStage = 2;
            return PassEnd::Restart;
        }
        if (plus5 <= run.LargestFlowChange) {
            ++run.DivergenceCount;
            run.NozzleFactor = float(double(run.NozzleFactor) + 0.05);
            // Written so that a factor that is no number is held too: it
            // would otherwise restart the balancing for ever.
            if (!(double(run.NozzleFactor) <= 0.95)) {
                run.NozzleFactor = 0.95f;
            } else {
                run.BalanceStage = 2;
                return PassEnd::Restart;
            }
        }
    }
    ++run.IterationCount;
    run.PreviousFlowChange = run.LargestFlowChange;
    yieldAndTestCancel(run);
    run.s.sd[sdv::ProgressMessage] = "Source =" + fmtNum(run.SourceFlowPass, 9, 1) + " L/min at" +
                                     fmtNum(run.SourcePressurePass, 8, 3) + " bar";
    return PassEnd::Normal;
}

NextStep decideNext(CalcRun& run) {
    if (run.IterationCount > 200) {
        run.outcome.finish = run.HeadsOffFinal == 0 ? BalanceFinish::Converged : BalanceFinish::PassLimit;
        return NextStep::Finish;
    }
    if (run.HeadsOffFinal == 0) {
        run.outcome.finish = BalanceFinish::Converged;
        return NextStep::Finish;
    }
    if (run.HeadsOffCurrent > 0) return NextStep::NextPass;
    if (run.BalanceTolerance <= run.FinalTolerance) {
        run.outcome.finish = BalanceFinish::ToleranceFloor;
        return NextStep::Finish;
    }
    run.BalanceTolerance = float(double(run.BalanceTolerance) / 10.0);
    return NextStep::NextPass;
}

void readBalanceOptions(CalcRun& run) {
    const Session& s = run.s;
    run.DesignDensity = designDensityNumber(s.ProjectLines[hl::DesignDensity]);
    run.RelaxationOption = CommentCommand(s, "RF", s.ProjectLines[hl::Comments], 0);
}

void runBalancingLoop(CalcRun& run) {
    readBalanceOptions(run);
    run.setPhase(3, "flow totals");
    startBalancing(run);
    for (;;) {
        ++run.outcome.passes;
        run.setPhase(4, "loop balance");
        passFirstSteps(run);
        run.setPhase(5, "nozzle balance");
        headBalance(run);
        run.setPhase(6, "next iter");
        if (endOfPass(run) == PassEnd::Restart) {
            ++run.outcome.restarts;
            run.setPhase(3, "flow totals");
            startBalancing(run);
            continue;
        }
        if (decideNext(run) == NextStep::Finish) return;
    }
}

} // namespace qor::calc
