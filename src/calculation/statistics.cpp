// Result statistics of an interactive run: one pass over the operating heads
// and one over every pipe reduce the solved tables to extremes, totals,
// counts and the velocity bands, then the most remote heads are searched.
// HighestVelocity keeps the real figure; only the band index stops at 119.
#include <algorithm>
#include <cmath>

#include "calculation/calc_internal.h"
#include "calculation/calc_results.h"
#include "calculation/calc_ui.h"
#include "calculation/remote_heads.h"
#include "calculation/results_internal.h"
#include "platform/uihost.h"

namespace qor {

using results::single;

namespace {

// Sums the outflow of every operating head as K times the square root of pressure over specific
// gravity. Head extremes widen only for heads whose code row is positive, and density figures also
// need an area above zero.
void headPass(CalcRun& run) {
    Session& s = run.s;
    auto& net = run.net;
    auto& fv = s.FloatVars;
    const double sg = s.FloatVars[fv::FluidSg];
    const int heads = s.IntVars[iv::HeadCount];

    // Heads are numbered from 1. Those that results::operatingHead rejects add nothing, not even
    // to the pressure mismatch.
    for (int h = 1; h <= heads; ++h) {
        if (!results::operatingHead(s, h)) continue;
        const double p = net.HeadFloats(h, hf::HeadPressure);
        fv[fv::ComputedOutflow] =
            single(fv[fv::ComputedOutflow] + net.HeadFloats(h, hf::KFactor) * results::checkedSqrt(calc::divide(p, sg)));
        // The 2 bar count compares in float, so a pressure just under 2 that rounds to 2.0f is
        // counted.
        if (float(p) >= 2.0f) ++s.IntVars[iv::HeadsAbove2Bar];

        if (net.HeadFloats(h, hf::HeadCodeRow) > 0) {
            const double level = net.HeadFloats(h, hf::HeadHeight);
            const double area = net.HeadFloats(h, hf::HeadArea);
            const double flow = net.HeadFloats(h, hf::HeadFlow);
            // Both helpers compare in single precision and store the single-rounded value, so a
            // head that differs from the stored extreme only beyond float precision leaves it
            // unchanged.
            auto lower = [&](int slot, double v) {
                if (float(v) < float(fv[slot])) fv[slot] = single(v);
            };
            auto raise = [&](int slot, double v) {
                if (float(v) > float(fv[slot])) fv[slot] = single(v);
            };
            lower(fv::LowestHeadLevel, level);
            raise(fv::HighestHeadLevel, level);
            raise(fv::LargestHeadArea, area);
            lower(fv::LowestHeadFlow, flow);
            raise(fv::HighestHeadFlow, flow);
            lower(fv::LowestHeadPressure, p);
            raise(fv::HighestHeadPressure, p);
            // A head counts as under pressure only when it falls more than 0.001 below its
            // minimum: with a minimum of 1.0, a pressure of 0.9995 is not counted.
            const float minLess = float(net.HeadFloats(h, hf::HeadMinPressure)) - 0.001f;
            if (minLess > float(p)) ++s.IntVars[iv::HeadsUnderPressure];
            if (area > 0) {
                const double density = single(calc::divide(flow, area));
                lower(fv::LowestHeadDensity, density);
                raise(fv::HighestHeadDensity, density);
                const float designLess = float(net.HeadFloats(h, hf::HeadDensity)) - 0.001f;
                if (designLess > float(density)) ++s.IntVars[iv::HeadsUnderDensity];
            }
        }

        const int pipe = headPipeOf(s, h);
        // Keeps the largest gap between a head's pressure and the end pressure of its pipe; for
        // example, 1.20 against 1.23 gives 0.03.
        const double mismatch = single(std::fabs(net.PipeFloats(pipe, pf::EndPressure) - p));
        if (mismatch > fv[fv::HeadPressureMismatch]) fv[fv::HeadPressureMismatch] = mismatch;
    }

    // A lowest level still above 9999 zeroes the level range and the largest area together.
    if (fv[fv::LowestHeadLevel] > 9999) {
        fv[fv::LowestHeadLevel] = 0;
        fv[fv::HighestHeadLevel] = 0;
        fv[fv::LargestHeadArea] = 0;
    }
    // Zeroes every slot numbered from LowestHeadPressure up to HighestHeadDensity, so it relies on
    // that order of the slots.
    if (fv[fv::LowestHeadPressure] > 99999) {
        for (int slot = fv::LowestHeadPressure; slot <= fv::HighestHeadDensity; ++slot)
            fv[slot] = 0;
    }
    if (fv[fv::LowestHeadDensity] > 99999) {
        fv[fv::LowestHeadDensity] = 0;
        fv[fv::HighestHeadDensity] = 0;
    }
}

// Resets the totals it keeps, then takes every pipe's volume, velocity, loss per metre, flow, drop
// and equivalent length. The counts it raises are zeroed beforehand by resultStatistics.
void pipePass(CalcRun& run, ResultsState& st) {
    Session& s = run.s;
    auto& net = run.net;
    auto& fv = s.FloatVars;
    const int pipes = s.IntVars[iv::PipeCount];

    s.IntVars[iv::FastestPipe] = 1;
    st.VelocityBandCounts.fill(0);
    s.IntVars[iv::MinNominalSize] = 9999;
    fv[fv::PipeVolume] = 0;
    fv[fv::HighestValveVelocity] = 0;
    // Compared in float against each pipe's velocity, so a pipe exactly at the limit is not
    // counted as fast.
    const float limit = float(st.VelocityLimitOfRun);

    for (int p = 1; p <= pipes; ++p) {
        const int size = net.PipeInts(p, pi::NominalSize);
        if (size < s.IntVars[iv::MinNominalSize]) s.IntVars[iv::MinNominalSize] = size;

        const double d = calc::pipeBore(run, p);
        const double length = net.PipeFloats(p, pf::PipeLength) + net.PipeFloats(p, pf::AddedLength);
        // With d = 100, a length of 10 adds 10 × 3.14159 × 10000 / 4000000, about 0.0785.
        fv[fv::PipeVolume] = single(fv[fv::PipeVolume] + length * 3.14159 * d * d / 4000000.0);

        // The velocity is also written back into the pipe table. A flow of 471.2 in a bore of 100
        // gives 471.2 / 471.2 = 1.0.
        const double v = single(std::fabs(calc::divide(net.PipeFloats(p, pf::PipeFlow), 0.04712 * d * d)));
        net.PipeFloats(p, pf::Velocity) = v;
        const double drop = single(std::fabs(net.PipeFloats(p, pf::FrictionDrop)));
        const double eqLength = net.PipeFloats(p, pf::TotalLength);
        // With a zero equivalent length the divisor is 0.001. A drop of 0.05 over 10 gives 50 /
        // 10.001, about 5.0.
        const double loss = single(calc::divide(drop * 1000.0, eqLength + 0.001));
        const double flow = single(std::fabs(net.PipeFloats(p, pf::PipeFlow)));

        // Pipe 1 seeds each low and high pair from its own figures, so the extremes need no
        // sentinel. A pipe count of 0 leaves them as they were.
        if (p == 1) {
            fv[fv::LowestVelocity] = fv[fv::HighestVelocity] = v;
            fv[fv::LowestLossPerMetre] = fv[fv::HighestLossPerMetre] = loss;
            fv[fv::LowestPipeFlow] = fv[fv::HighestPipeFlow] = flow;
            fv[fv::LowestPipeDrop] = fv[fv::HighestPipeDrop] = drop;
            fv[fv::ShortestEqLength] = fv[fv::LongestEqLength] = single(eqLength);
        }
        if (float(v) < 0.001f) ++s.IntVars[iv::PipesWithoutFlow];
        if (v < fv[fv::LowestVelocity]) fv[fv::LowestVelocity] = v;
        // The test is strictly greater, so among equally fast pipes the lowest numbered stays
        // FastestPipe.
        if (v > fv[fv::HighestVelocity]) {
            fv[fv::HighestVelocity] = v;
            s.IntVars[iv::FastestPipe] = p;
        }
        if (float(v) > limit) ++s.IntVars[iv::FastPipeCount];
        // A velocity of 3.7 falls in band 3; any velocity whose floor reaches MaxVelocityCap
        // shares the last band.
        const int band = int(std::min<double>(std::floor(v), MaxVelocityCap));
        ++st.VelocityBandCounts[std::size_t(band)];
        if (net.PipeInts(p, pi::ValveType) > 0 && v > fv[fv::HighestValveVelocity]) fv[fv::HighestValveVelocity] = v;

        auto extremes = [&](int low, int high, double value) {
            if (float(value) < float(fv[low])) fv[low] = single(value);
            if (float(value) > float(fv[high])) fv[high] = single(value);
        };
        extremes(fv::LowestLossPerMetre, fv::HighestLossPerMetre, loss);
        extremes(fv::LowestPipeFlow, fv::HighestPipeFlow, flow);
        extremes(fv::LowestPipeDrop, fv::HighestPipeDrop, drop);
        extremes(fv::ShortestEqLength, fv::LongestEqLength, eqLength);
    }
}

} // namespace

// Zeroes the counters that both passes only increment and runs the head pass. It then sets the
// velocity limit that the pipe pass reads, runs that pass, and searches the remote heads.
void resultStatistics(CalcRun& run, ResultsState& st) {
    Session& s = run.s;
    s.IntVars[iv::HeadsUnderPressure] = 0;
    s.IntVars[iv::HeadsUnderDensity] = 0;
    s.IntVars[iv::PipesWithoutFlow] = 0;
    s.IntVars[iv::FastPipeCount] = 0;
    s.IntVars[iv::HeadsAbove2Bar] = 0;

    headPass(run);

    // NFPA type 3 fixes the limit at 6.1 in place of the project's high velocity limit.
    st.VelocityLimitOfRun = s.IntVars[iv::PipeDataNfpaType] == 3 ? 6.1 : s.FloatVars[fv::HighVelocityLimit];
    pipePass(run, st);

    FindRemoteHeads(s);
    ui(s).yield();

    // The progress window is closed only when there are more than 10 heads.
    if (s.IntVars[iv::HeadCount] > 10) calcUi(s).closeProgress();
    const int nfpa = s.IntVars[iv::PipeDataNfpaType];
    // Under NFPA types 2 and 3, the remote head rows take the reference head's value.
    if (nfpa == 2 || nfpa == 3) s.IntVars[iv::RemoteHeadRows] = s.IntVars[iv::ReferenceHead];
    // The busy state is released once and the flag cleared, so a later call skips this step.
    if (run.busy) {
        ui(s).setBusy(false);
        run.busy = false;
    }
}

} // namespace qor
