// Phase "head details": the total head area and, over the heads of a head
// code, the ranges of height, orifice, K factor, area, minimum pressure and
// density that the check summary, the calculation and the reports read.
#include "checker/phases.h"
#include "platform/numbers.h"
#include "platform/uihost.h"

namespace qor {

namespace {

void widen(Session& s, int minSlot, int maxSlot, double value) {
    if (value < s.FloatVars[minSlot]) s.FloatVars[minSlot] = value;
    if (value > s.FloatVars[maxSlot]) s.FloatVars[maxSlot] = value;
}

} // namespace

void phaseHeadDetails(CheckRun& run) {
    run.phase = "head details";
    Session& s = run.s;
    NetworkTables& n = run.net;
    auto& fv = s.FloatVars;

    const int headCount = s.IntVars[iv::HeadCount];
    for (int h = 1; h <= headCount; ++h) {
        fv[fv::TotalHeadArea] += n.HeadFloats(h, hf::HeadArea);
        // Output devices ("AB", code -1) have no head code and stay out of the ranges.
        if (n.HeadFloats(h, hf::HeadCodeRow) <= 0) continue;
        const int pipe = int(roundHalfEven(n.HeadFloats(h, hf::HeadPipe)));
        widen(s, fv::LowestHeadLevel, fv::HighestHeadLevel, n.PipeFloats(pipe, pf::EndNodeZ));
        widen(s, fv::MinHeadOrifice, fv::MaxHeadOrifice, n.HeadFloats(h, hf::HeadOrifice));
        widen(s, fv::MinHeadK, fv::MaxHeadK, n.HeadFloats(h, hf::KFactor));
        widen(s, fv::MinHeadArea, fv::LargestHeadArea, n.HeadFloats(h, hf::HeadArea));
        widen(s, fv::MinHeadPressure, fv::MaxHeadPressure, n.HeadFloats(h, hf::HeadMinPressure));
        widen(s, fv::MinHeadDensity, fv::MaxHeadDensity, n.HeadFloats(h, hf::HeadDensity));
    }

    // Phase "xyz" shifted the heights; report them relative to the source node.
    fv[fv::LowestHeadLevel] += fv[fv::ZOriginShift];
    fv[fv::HighestHeadLevel] += fv[fv::ZOriginShift];

    ui(s).yield();

    if (fv[fv::LowestHeadLevel] > 99999.9) {
        fv[fv::LowestHeadLevel] = 0;
        fv[fv::HighestHeadLevel] = 0;
        for (int slot = fv::MinHeadOrifice; slot <= fv::MaxHeadDensity; ++slot) fv[slot] = 0;
    }
}

} // namespace qor
