// Second half of a balancing pass: the source pressure from the supply curve
// or the heads, the source pressure each head requires, and the nozzle
// balance that moves every head towards the pressure available at it, with
// one reference head held at its design.
#include <algorithm>
#include <cmath>

#include "calculation/calc_internal.h"
#include "core/supply_curve.h"
#include "platform/numbers.h"

namespace qor::calc {

double supplyCurvePressure(const Session& s, int w, double q, bool& exceeded) {
    const auto& pts = s.WaterSupplyPoints.at(std::size_t(w));
    auto flow = [&](int k) { return pts[std::size_t(2 * (k - 1))]; };      // point k = 1..8
    auto pressure = [&](int k) { return pts[std::size_t(2 * (k - 1) + 1)]; };

    // The curve runs to its last entered point, as the supply tab and the
    // run's check of its order take it: a step (two points of one flow)
    // goes on to the points after it.
    const int n = supplyCurveLastPoint(supplyCurveFlows(pts));

    exceeded = false;
    if (n == 1) {
        // A single point gives its pressure up to its flow.
        if (q <= flow(1)) return pressure(1);
        exceeded = true;
        return pressure(1);
    }
    int j = 0;
    for (int k = 2; k <= n; ++k) {
        if (flow(k) >= q) {
            j = k;
            break;
        }
    }
    if (j == 0) {
        exceeded = true;
        return pressure(n);
    }
    // The point before j lies below the flow, so a step is passed on its way
    // up; only points 1 and 2 of one flow leave no line below it: the
    // curve's first pressure holds there.
    double p = pressure(j - 1);
    if (flow(j) > flow(j - 1)) {
        const double slope = (pressure(j) - pressure(j - 1)) / (flow(j) - flow(j - 1));
        p = q * slope + pressure(j) - slope * flow(j);
    }
    if (p < 0.1) {
        exceeded = true;
        return pressure(n);
    }
    return p;
}

void headBalance(CalcRun& run) {
    Session& s = run.s;
    auto& net = run.net;
    const int headCount = s.IntVars[iv::HeadCount];
    const double sg = s.FloatVars[fv::FluidSg];
    const double m = run.FluidMetresPerBar;

    // Source pressure (head balance).
    const double qs = net.PipeFloats(1, pf::PipeFlow);
    double ps = 0;
    s.IntVars[iv::SupplyCurveExceeded] = 0;
    run.HeadsOffFinal = 0;
    run.HeadsOffCurrent = 0;
    run.LargestMismatch = 0;

    const int operatingHeads = int(run.operatingHeads.size());

    double highest = -99999.9, lowest = 99999.9;
    if (operatingHeads == 0 && run.SupplyInUse == 0) highest = 1.0;

    if (run.SupplyInUse == 1) {
        bool exceeded = false;
        ps = supplyCurvePressure(s, run.SupplyRow, qs, exceeded);
        if (exceeded) s.IntVars[iv::SupplyCurveExceeded] = 1;
        ps += divide(s.WaterSupplyPoints.at(std::size_t(run.SupplyRow))[16], m);
    }

    // Required source pressure of each head (head min/max).
    // The drops from the source to the end of each pipe, in one sweep outwards.
    double* const dropsTo = run.pipeSums.data();
    const PipeColumn frictionDrop = pipeColumn(net, pf::FrictionDrop);
    for (std::size_t i = 0; i < run.sourceOrder.size(); ++i) {
        const int p = run.sourceOrder[i];
        const int up = run.sourceUp[i];
        dropsTo[p] = (up != 0 ? dropsTo[up] : 0.0) + frictionDrop[p];
    }
    run.HighestRequiredHead = 0;
    for (const auto& oh : run.operatingHeads) {
        const int h = oh.head;
        const int hp = run.pipeOf(oh);
        double* const head = &net.HeadFloats(h, 0);
        double drops = 0;
        if (run.reachesSource[std::size_t(hp)])
            drops = dropsTo[hp];
        else
            forEachToSource(run, hp, [&](int p) { drops += net.PipeFloats(p, pf::FrictionDrop); });
        const double required = divide(head[hf::HeadHeight], m) + head[hf::HeadPressure] + drops;
        head[hf::RequiredSourcePressure] = finite(required);
        if (required > highest) {
            highest = required;
            run.HighestRequiredHead = h;
        }
        if (required < lowest) lowest = required;
    }
    // Without a supply the heads set the source pressure. With one the curve
    // does, whatever it gives: a curve drawn down to no pressure is a supply
    // that falls short of the heads, never one that meets their demand.
    if (run.SupplyInUse == 0 && ps < 0.001) ps = highest;
    if (run.IterationCount > 0 && run.SupplyInUse == 0 && run.ReferenceHead > 0 &&
        run.HighestRequiredHead != run.ReferenceHead)
        ps = net.HeadFloats(run.ReferenceHead, hf::RequiredSourcePressure);

    yieldAndTestCancel(run);

    // Relaxation factor of the nozzle balance, set in the first pass of a
    // count period.
    if (run.IterationCount == 0) {
        float f = float(2.15 - 2.0 * divide(lowest, highest));
        if (f > 0.8f) f = 0.8f;
        if (f < 0.6f) f = 0.6f;
        if (run.DesignDensity > 4) {
            int smallest = 0;
            const int pipes = s.IntVars[iv::PipeCount];
            for (int p = 1; p <= pipes; ++p) {
                const int si = net.PipeInts(p, pi::SizeIndex);
                if (p == 1 || si < smallest) smallest = si;
            }
            if (smallest == 1) f = 0.9f;
        }
        if (run.SupplyInUse == 1) f = 0.8f;
        if (run.RelaxationOption > 0) f = float(run.RelaxationOption);
        run.NozzleFactor = f;
    }
    const double f = run.NozzleFactor;

    // Nozzle balance.
    run.LargestFlowChange = 0;
    double smallestMargin = 1000;
    int marginHead = 0;
    double marginHeadFlow = 0;
    double lowestDensity = 999999.9;
    int densityHead = 0;
    double densityHeadOldFlow = 0;
    // The pass's settings, read once for every head.
    const double finalTolerance = run.FinalTolerance;
    const double balanceTolerance = run.BalanceTolerance;
    const int heldHead = headCount > 1 && run.IterationCount >= 1 && run.SupplyInUse == 0 ? run.ReferenceHead : 0;
    const bool firstStage = run.BalanceStage == 0;
    double largestMismatch = run.LargestMismatch;
    float largestFlowChange = run.LargestFlowChange;
    for (const auto& oh : run.operatingHeads) {
        const int h = oh.head;
        double* const head = &net.HeadFloats(h, 0);
        const double required = head[hf::RequiredSourcePressure];
        const double e = std::fabs(ps - required);
        if (e > largestMismatch) largestMismatch = e;
        if (e > finalTolerance) ++run.HeadsOffFinal;
        if (e > balanceTolerance) ++run.HeadsOffCurrent;

        const double oldPressure = head[hf::HeadPressure];
        const double available = ps - (required - oldPressure);
        double p = available + f * (oldPressure - available);
        if (h == heldHead) p = available;
        head[hf::HeadPressure] = p < 0.001 ? 0.001 : p;

        const double oldFlow = head[hf::HeadFlow];
        const double q = head[hf::KFactor] * std::sqrt(divide(head[hf::HeadPressure], sg));
        head[hf::HeadFlowChange] = q - oldFlow;
        head[hf::HeadFlow] = q;
        if (std::fabs(q - oldFlow) > largestFlowChange) largestFlowChange = float(std::fabs(q - oldFlow));

        if (firstStage) {
            const double margin = head[hf::HeadPressure] - head[hf::HeadDesignPressure];
            if (margin < smallestMargin) {
                smallestMargin = margin;
                marginHead = h;
                marginHeadFlow = q;
            }
        }
        const double area = head[hf::HeadArea];
        if (area > 0 && q / area < lowestDensity) {
            lowestDensity = q / area;
            densityHead = h;
            densityHeadOldFlow = oldFlow;
        }
    }
    run.LargestMismatch = largestMismatch;
    run.LargestFlowChange = largestFlowChange;

    // The reference head, held at its design.
    if (operatingHeads == 0 || run.HeadsOffFinal == 0 || run.SupplyInUse == 1) {
        run.ReferenceHead = densityHead != 0 ? densityHead : marginHead;
    } else if (marginHead != 0 && smallestMargin <= 0 &&
               (densityHead == 0 || lowestDensity >= net.HeadFloats(densityHead, hf::HeadDensity))) {
        // The head furthest below its design pressure is held at it. Its flow
        // change is taken from its flow before this pass, so that the pipes
        // carry the flow the head is given.
        const int r = marginHead;
        run.ReferenceHead = r;
        const double k = net.HeadFloats(r, hf::KFactor);
        double q = marginHeadFlow;
        double p = sg * (q / k) * (q / k);
        if (p != net.HeadFloats(r, hf::HeadDesignPressure)) {
            p = net.HeadFloats(r, hf::HeadDesignPressure);
            q = k * std::sqrt(divide(p, sg));
        }
        const double before = net.HeadFloats(r, hf::HeadFlow) - net.HeadFloats(r, hf::HeadFlowChange);
        net.HeadFloats(r, hf::HeadFlowChange) = q - before;
        net.HeadFloats(r, hf::HeadFlow) = q;
        net.HeadFloats(r, hf::HeadPressure) = p;
    } else if (densityHead != 0) {
        // The head of the lowest density is held at its design flow, or at its
        // design pressure when that gives more.
        const int r = densityHead;
        run.ReferenceHead = r;
        const double k = net.HeadFloats(r, hf::KFactor);
        double q = net.HeadFloats(r, hf::HeadArea) * net.HeadFloats(r, hf::HeadDensity);
        double p = sg * (q / k) * (q / k);
        if (p < net.HeadFloats(r, hf::HeadDesignPressure)) {
            p = net.HeadFloats(r, hf::HeadDesignPressure);
            q = k * std::sqrt(divide(p, sg));
        }
        net.HeadFloats(r, hf::HeadFlowChange) = q - densityHeadOldFlow;
        net.HeadFloats(r, hf::HeadFlow) = q;
        net.HeadFloats(r, hf::HeadPressure) = p;
    } else {
        // No head has an area: none is held at a design flow.
        run.ReferenceHead = marginHead;
    }

    // The flow sweep's scratch again: every entry 0, as only pipes of the
    // source order ever hold an amount.
    std::fill(run.pipeSums.begin(), run.pipeSums.end(), 0.0);
    run.SourceFlowPass = finite(qs);
    run.SourcePressurePass = finite(ps);
}

} // namespace qor::calc
