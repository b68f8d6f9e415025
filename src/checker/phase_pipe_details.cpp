// Phase "pipe details": the network's pipe statistics for the check summary
// (size, node and length ranges, total length and water volume, lengths per
// type and size, hydrants and orifice plates).
#include "checker/phases.h"
#include "checker/pdt_access.h"

namespace qor {

void phasePipeDetails(CheckRun& run) {
    run.phase = "pipe details";
    Session& s = run.s;
    NetworkTables& n = run.net;
    auto& iv = s.IntVars;
    auto& fv = s.FloatVars;

    const int pipeCount = iv[iv::PipeCount];
    for (int p = 1; p <= pipeCount; ++p) {
        const int size = n.PipeInts(p, pi::NominalSize);
        const int startNode = n.PipeInts(p, pi::StartNode);
        const int endNode = n.PipeInts(p, pi::EndNode);
        const double length = n.PipeFloats(p, pf::PipeLength);
        if (p == 1) {
            iv[iv::MinNominalSize] = size;
            iv[iv::MaxNominalSize] = size;
            iv[iv::LowestNodeNumber] = startNode;
            iv[iv::HighestNodeNumber] = endNode;
            fv[fv::MinPipeLength] = length;
            fv[fv::MaxPipeLength] = length;
        }
        if (length < fv[fv::MinPipeLength]) fv[fv::MinPipeLength] = length;
        if (length > fv[fv::MaxPipeLength]) fv[fv::MaxPipeLength] = length;
        if (size < iv[iv::MinNominalSize]) iv[iv::MinNominalSize] = size;
        if (size > iv[iv::MaxNominalSize]) iv[iv::MaxNominalSize] = size;
        for (int node : {startNode, endNode}) {
            if (node < iv[iv::LowestNodeNumber]) iv[iv::LowestNodeNumber] = node;
            if (node > iv[iv::HighestNodeNumber]) iv[iv::HighestNodeNumber] = node;
        }

        const int type = n.PipeInts(p, pi::PipeType);
        const int sizeIndex = n.PipeInts(p, pi::SizeIndex);
        const double total = length + n.PipeFloats(p, pf::AddedLength);
        const double bore = boreOf(s, type, sizeIndex);
        fv[fv::TotalPipeLength] += total;
        fv[fv::PipeVolume] += total * 3.14159 * bore * bore / 4000000.0;
        n.LengthByTypeSize(type, sizeIndex) += total;

        // A pipe ending in a head is not a hydrant, whatever its line says.
        if (n.PipeFloats(p, pf::HydrantFlow) != 0 && n.PipeInts(p, pi::HeadRow) > 0)
            n.PipeFloats(p, pf::HydrantFlow) = 0;
        if (n.PipeFloats(p, pf::HydrantFlow) != 0) {
            iv[iv::HydrantCount] += 1;
            fv[fv::TotalHydrantFlow] += n.PipeFloats(p, pf::HydrantFlow);
        }
        if (n.PipeFloats(p, pf::OrificeK) > 0) iv[iv::OrificePlateCount] += 1;
    }

    // Start values of the head ranges that phase "head details" searches.
    for (int slot : {fv::LowestHeadLevel, fv::MinHeadOrifice, fv::MinHeadK, fv::MinHeadArea,
                     fv::MinHeadPressure, fv::MinHeadDensity})
        fv[slot] = run.bigValue;
    for (int slot : {fv::HighestHeadLevel, fv::MaxHeadOrifice, fv::MaxHeadK, fv::LargestHeadArea,
                     fv::MaxHeadPressure, fv::MaxHeadDensity})
        fv[slot] = -run.bigValue;
}

} // namespace qor
