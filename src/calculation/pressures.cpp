// The pressures step: pipe velocities, the source duty, and the pressure at
// both ends of every pipe found by walking from the source node by node.
// The walk keeps no node index: each computed pressure is spread by one sweep
// of the pipe table, which is bounded by the square of the pipe count.
#include <cmath>

#include "calculation/calc_internal.h"
#include "platform/numbers.h"
#include "platform/uihost.h"

namespace qor::calc {

namespace {

constexpr double Unknown = -100.0;

bool atMark(double v) { return std::fabs(v + 100.0) < 0.1; }

void pressureWalk(CalcRun& run) {
    Session& s = run.s;
    auto& net = run.net;
    const int pipes = s.IntVars[iv::PipeCount];
    const double m = divide(s.FloatVars[fv::WaterMetresPerBar], s.FloatVars[fv::FluidSg]);

    net.PipeFloats(1, pf::StartPressure) = s.FloatVars[fv::SourcePressure];
    net.PipeFloats(1, pf::EndPressure) =
        net.PipeFloats(1, pf::StartPressure) - net.PipeFloats(1, pf::FrictionDrop) - net.PipeFloats(1, pf::StaticHead) / m;
    int node = net.PipeInts(1, pi::EndNode);
    double pressure = net.PipeFloats(1, pf::EndPressure);

    if (run.s.IntVars[iv::CancelRequested] == 1) throw CalcCancelled{};

    for (;;) {
        // Spread the pressure of the current node.
        int firstOpen = 0;
        for (int q = 2; q <= pipes; ++q) {
            if (net.PipeInts(q, pi::StartNode) == node) net.PipeFloats(q, pf::StartPressure) = pressure;
            if (net.PipeInts(q, pi::EndNode) == node) net.PipeFloats(q, pf::EndPressure) = pressure;
            if (firstOpen == 0 && (atMark(net.PipeFloats(q, pf::StartPressure)) || atMark(net.PipeFloats(q, pf::EndPressure))))
                firstOpen = q;
        }
        if (firstOpen == 0) return; // every pipe has both pressures
        // Scan for a pipe with exactly one pressure known. A pipe with both
        // known is passed over, so that a pipe listed before the pipe that
        // feeds it does not end the walk and leave the rest unknown.
        int p = firstOpen;
        for (;;) {
            const double sgn = net.PipeFloats(p, pf::PipeFlow) >= 0 ? 1.0 : -1.0;
            const double drop = sgn * std::fabs(net.PipeFloats(p, pf::FrictionDrop));
            const double lift = net.PipeFloats(p, pf::StaticHead) / m;
            if (net.PipeFloats(p, pf::EndPressure) > -99.999) {
                if (net.PipeFloats(p, pf::StartPressure) > -99.999) {
                    if (++p > pipes) return;
                    continue;
                }
                net.PipeFloats(p, pf::StartPressure) = net.PipeFloats(p, pf::EndPressure) + drop + lift;
                node = net.PipeInts(p, pi::StartNode);
                pressure = net.PipeFloats(p, pf::StartPressure);
                break;
            }
            if (net.PipeFloats(p, pf::StartPressure) >= -99.999) {
                net.PipeFloats(p, pf::EndPressure) = net.PipeFloats(p, pf::StartPressure) - drop - lift;
                node = net.PipeInts(p, pi::EndNode);
                pressure = net.PipeFloats(p, pf::EndPressure);
                break;
            }
            if (++p > pipes) return;
        }
    }
}

} // namespace

bool pressuresStep(CalcRun& run) {
    Session& s = run.s;
    auto& net = run.net;
    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        net.PipeFloats(p, pf::StartPressure) = Unknown;
        net.PipeFloats(p, pf::EndPressure) = Unknown;
        const double d = pipeBore(run, p);
        net.PipeFloats(p, pf::Velocity) = std::fabs(divide(net.PipeFloats(p, pf::PipeFlow), 0.04712 * d * d));
    }
    s.FloatVars[fv::SourceFlow] = run.SourceFlowPass;
    s.FloatVars[fv::SourcePressure] = run.SourcePressurePass;
    s.IntVars[iv::IterationsUsed] = run.IterationCount;

    if (run.busy) {
        ui(s).setBusy(false);
        run.busy = false;
    }
    if (run.CalcMode == calcmode::Silent) return false;

    pressureWalk(run);

    s.FloatVars[fv::LastHeadFlowChange] = run.LargestFlowChange;
    s.FloatVars[fv::LastPressureMismatch] = run.LargestMismatch;
    s.IntVars[iv::ReferenceHead] = run.ReferenceHead;
    s.IntVars[iv::ReferenceHeadNode] = run.ReferenceHead > 0 ? net.PipeInts(run.headPipe(run.ReferenceHead), pi::EndNode) : 0;

    const double start = run.MinSearchStart;
    s.FloatVars[fv::LowestHeadLevel] = start;
    s.FloatVars[fv::LowestHeadPressure] = start;
    s.FloatVars[fv::LowestHeadFlow] = start;
    s.FloatVars[fv::LowestHeadDensity] = start;
    s.FloatVars[fv::HighestHeadLevel] = -start;
    s.FloatVars[fv::LargestHeadArea] = -start;
    s.FloatVars[fv::HighestHeadPressure] = -start;
    s.FloatVars[fv::HighestHeadFlow] = -start;
    s.FloatVars[fv::HighestHeadDensity] = -start;
    s.FloatVars[fv::ComputedOutflow] = s.FloatVars[fv::TotalHydrantFlow];
    s.FloatVars[fv::HeadPressureMismatch] = 0;
    return true;
}

} // namespace qor::calc
