/*
 * Turns a TNetwork description into session tables and reads them back. newCalcSession gives a
 * session with sizing limits, default header lines and CalcState 2. loadNetwork then fills the
 * pipe data tables and the pipe, head, loop, fluid and supply entries from a TNetwork.
 * calculatedNetwork rebuilds a TNetwork from the session after a run, and enginePressures lists
 * each node's pressure from the pipes' results.
 */
#include "test_network.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "calculation/calc_columns.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {

std::unique_ptr<WitnessedSession> newCalcSession() {
    auto s = std::make_unique<WitnessedSession>();
    s->IntVars[iv::SizingCriterion] = 1;
    s->FloatVars[fv::MinVelocity] = 0;
    s->FloatVars[fv::MaxVelocity] = 6;
    s->FloatVars[fv::MaxPressureDrop] = 1;
    s->FloatVars[fv::SizingMaxLossPerMetre] = 50;
    s->FloatVars[fv::SizingMaxLoss] = 5;
    s->FloatVars[fv::SizingMinSize] = 25;
    s->FloatVars[fv::WaterMetresPerBar] = 10.2;
    s->IntVars[iv::PipeDataNfpaType] = 1;
    s->IntVars[iv::CalcState] = 2;
    for (int i = 1; i <= 18; ++i)
        qor::test::setHeader(*s, i, "");
    qor::test::setHeader(*s, hl::FluidText, "Water");
    qor::test::setHeader(*s, hl::WeldedElbowsFrom, "65");
    qor::test::setHeader(*s, hl::WaterSupply, "None");
    qor::test::setHeader(*s, hl::DesignDensity, "5");
    return s;
}

void loadNetwork(Session& s, const TNetwork& n) {
    auto& net = s.net;
    // Pipe types by C factor and roughness, size indices by bore.
    std::vector<std::pair<double, double>> types;
    std::vector<double> bores;
    for (const TPipe& p : n.pipes) {
        auto t = std::make_pair(p.c, p.roughness);
        if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
        if (std::find(bores.begin(), bores.end(), p.bore) == bores.end()) bores.push_back(p.bore);
    }
    std::sort(bores.begin(), bores.end());
    auto& pd = s.pipeData;
    pd = PipeDataTables{};
    for (std::size_t t = 0; t < types.size(); ++t) {
        pd.PipeMaterialTable[t + 1] = {types[t].first, 1.0, 1.0, types[t].second};
        for (std::size_t b = 0; b < bores.size(); ++b)
            pd.BoreTable[t + 1][b + 1] = bores[b];
    }
    for (std::size_t b = 0; b < bores.size(); ++b)
        pd.NominalSizes[b + 1] = {int(std::lround(bores[b])), int(std::lround(bores[b])), int(std::lround(bores[b]))};
    s.IntVars[iv::PipeTypeCount] = int(types.size());
    s.IntVars[iv::PipeSizeCount] = int(bores.size());

    // Node heights from the rises (a pipe may be listed before the pipe that
    // feeds it), and the first pipe ending at each node.
    std::map<int, double> z{{n.sourceNode, 0.0}};
    std::map<int, int> firstEnding;
    const int pipes = int(n.pipes.size());
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 1; i <= pipes; ++i) {
            const TPipe& p = n.pipes[std::size_t(i - 1)];
            if (z.count(p.from) && !z.count(p.to)) {
                z[p.to] = z[p.from] + p.rise;
                changed = true;
            }
        }
    }
    for (int i = 1; i <= pipes; ++i) {
        const TPipe& p = n.pipes[std::size_t(i - 1)];
        // A pipe whose start node was never reached cannot be placed, so the network is refused
        // with an exception.
        if (!z.count(p.from)) throw std::logic_error("pipe starts at an unreached node");
        // firstEnding keeps the lowest-numbered pipe ending at each node; it becomes the upstream
        // pipe of every pipe leaving that node.
        if (!firstEnding.count(p.to)) firstEnding[p.to] = i;
    }
    net.PipeFloats(0, pf::EndNodeZ) = 0;
    double hydrants = 0;
    int hydrantCount = 0;
    for (int i = 1; i <= pipes; ++i) {
        const TPipe& p = n.pipes[std::size_t(i - 1)];
        // Type and size index are the 1-based positions found by the same searches as above, so
        // they match the tables.
        const int type = int(std::find(types.begin(), types.end(), std::make_pair(p.c, p.roughness)) - types.begin()) + 1;
        const int size = int(std::find(bores.begin(), bores.end(), p.bore) - bores.begin()) + 1;
        net.PipeInts(i, pi::StartNode) = p.from;
        net.PipeInts(i, pi::EndNode) = p.to;
        net.PipeInts(i, pi::PipeType) = type;
        net.PipeInts(i, pi::SizeIndex) = size;
        net.PipeInts(i, pi::NominalSize) = int(std::lround(p.bore));
        // Pipes leaving the source get upstream pipe 0. For any other start node, at() throws if
        // no pipe ends there.
        net.PipeInts(i, pi::UpstreamPipe) = p.from == n.sourceNode ? 0 : firstEnding.at(p.from);
        net.PipeInts(i, pi::Unsized) = 0;
        net.PipeFloats(i, pf::PipeLength) = p.length;
        net.PipeFloats(i, pf::StaticHead) = p.rise;
        net.PipeFloats(i, pf::EndNodeZ) = z[p.to];
        net.PipeFloats(i, pf::OrificeK) = p.orificeK;
        net.PipeFloats(i, pf::ExtraDrop) = p.extraDrop;
        net.PipeFloats(i, pf::HydrantFlow) = p.hydrantFlow;
        if (p.hydrantFlow != 0) {
            ++hydrantCount;
            hydrants += p.hydrantFlow;
        }
    }
    s.IntVars[iv::PipeCount] = pipes;
    s.IntVars[iv::HydrantCount] = hydrantCount;
    s.FloatVars[fv::TotalHydrantFlow] = hydrants;

    // HighestHeadLevel is the greatest end height among pipes carrying a head, or 0 when there are
    // no heads; -1e20 only seeds the maximum. HeadPipe is 1-based.
    double highest = -1e20;
    for (std::size_t h = 0; h < n.heads.size(); ++h) {
        const THead& hd = n.heads[h];
        const int row = int(h) + 1;
        net.HeadFloats(row, hf::HeadPipe) = hd.pipe;
        net.HeadFloats(row, hf::KFactor) = hd.k;
        net.HeadFloats(row, hf::HeadArea) = hd.area;
        net.HeadFloats(row, hf::HeadDensity) = hd.density;
        net.HeadFloats(row, hf::HeadMinPressure) = hd.minPressure;
        net.HeadSelected[row] = 1;
        highest = std::max(highest, z[n.pipes[std::size_t(hd.pipe - 1)].to]);
    }
    s.IntVars[iv::HeadCount] = int(n.heads.size());
    s.FloatVars[fv::HighestHeadLevel] = n.heads.empty() ? 0 : highest;

    // Loop members are packed end to end in LoopPipeList from position 1, and each loop records
    // its first and last position. Loops of 3 and 4 pipes, for example, take positions 1–3 and
    // 4–7.
    int pos = 1;
    for (std::size_t l = 0; l < n.loops.size(); ++l) {
        net.LoopPipes(int(l) + 1, lp::FirstPos) = pos;
        for (int e : n.loops[l])
            net.LoopPipeList[pos++] = e;
        net.LoopPipes(int(l) + 1, lp::LastPos) = pos - 1;
    }
    s.IntVars[iv::LoopCount] = int(n.loops.size());

    qor::test::storeAsRead(s, hl::FluidText, n.fluidLine);
    qor::test::storeAsRead(s, hl::Comments, n.commentLine);
    s.FloatVars[fv::WaterMetresPerBar] = n.metresPerBar;
    // A supply curve becomes the only stored row, row 1, named "Test supply". Flows go in even
    // slots and pressures in odd slots, the pump adjustment in slot 16, and the WaterSupply header
    // line names it.
    if (!n.supply.empty()) {
        s.IntVars[iv::WaterSupplyCount] = 1;
        s.WaterSupplyNames[1][0] = "Test supply";
        s.WaterSupplyPoints[1] = {};
        for (std::size_t k = 0; k < n.supply.size(); ++k) {
            s.WaterSupplyPoints[1][2 * k] = n.supply[k].first;
            s.WaterSupplyPoints[1][2 * k + 1] = n.supply[k].second;
        }
        s.WaterSupplyPoints[1][16] = n.pumpAdjustment;
        qor::test::setHeader(s, hl::WaterSupply, "Test supply");
    }
}

// Each pipe's length is read back from TotalLength, not PipeLength. The bore is looked up by type
// and size index, so a pipe sized by the run returns its chosen bore.
TNetwork calculatedNetwork(const Session& s, int supplyRow) {
    const auto& net = s.net;
    TNetwork n;
    n.sourceNode = net.PipeInts(1, pi::StartNode);
    n.metresPerBar = s.FloatVars[fv::WaterMetresPerBar];
    n.sg = s.FloatVars[fv::FluidSg];
    n.fluidLine = s.ProjectLines[hl::FluidText];
    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        const int type = net.PipeInts(p, pi::PipeType);
        const auto& material = s.pipeData.PipeMaterialTable.at(std::size_t(type));
        TPipe t;
        t.from = net.PipeInts(p, pi::StartNode);
        t.to = net.PipeInts(p, pi::EndNode);
        t.bore = s.pipeData.BoreTable.at(std::size_t(type)).at(std::size_t(net.PipeInts(p, pi::SizeIndex)));
        t.c = material[pmt::HazenC];
        t.roughness = material[pmt::Roughness];
        t.length = net.PipeFloats(p, pf::TotalLength);
        t.rise = net.PipeFloats(p, pf::StaticHead);
        t.orificeK = net.PipeFloats(p, pf::OrificeK);
        t.extraDrop = net.PipeFloats(p, pf::ExtraDrop);
        t.hydrantFlow = net.PipeFloats(p, pf::HydrantFlow);
        n.pipes.push_back(t);
    }
    const int heads = s.IntVars[iv::HeadCount];
    for (int h = 1; h <= heads; ++h) {
        // With head selection on, heads that are not selected are left out.
        if (s.IntVars[iv::HeadSelectionOn] == 1 && net.HeadSelected[h] == 0) continue;
        n.heads.push_back(THead{int(std::lround(net.HeadFloats(h, hf::HeadPipe))), net.HeadFloats(h, hf::KFactor),
                                net.HeadFloats(h, hf::HeadArea), net.HeadFloats(h, hf::HeadDensity),
                                net.HeadFloats(h, hf::HeadMinPressure)});
    }
    for (int l = 1; l <= s.IntVars[iv::LoopCount]; ++l) {
        std::vector<int> loop;
        for (int pos = net.LoopPipes(l, lp::FirstPos); pos <= net.LoopPipes(l, lp::LastPos); ++pos)
            loop.push_back(net.LoopPipeList[pos]);
        n.loops.push_back(loop);
    }
    if (supplyRow > 0) {
        const auto& curve = s.WaterSupplyPoints.at(std::size_t(supplyRow));
        n.supply.emplace_back(curve[0], curve[1]);
        // After the first point, pairs are read from slot 2 onward while the flow is positive, up
        // to the pair in slots 14 and 15; a zero flow ends the curve.
        for (std::size_t k = 2; k + 1 < 16 && curve[k] > 0; k += 2) n.supply.emplace_back(curve[k], curve[k + 1]);
        n.pumpAdjustment = curve[16];
    }
    return n;
}

// Pressures are indexed by node number up to the largest node. The source takes pipe 1's start
// pressure, and each pipe's end pressure goes to its end node, so when several pipes end at one
// node the last one wins. Nodes that no pipe ends at, other than the source, keep -100.
std::vector<double> enginePressures(const Session& s, const TNetwork& n) {
    int maxNode = n.sourceNode;
    for (const TPipe& p : n.pipes)
        maxNode = std::max({maxNode, p.from, p.to});
    std::vector<double> p(std::size_t(maxNode) + 1, -100.0);
    p[std::size_t(n.sourceNode)] = s.net.PipeFloats(1, pf::StartPressure);
    for (std::size_t i = 1; i <= n.pipes.size(); ++i)
        p[std::size_t(n.pipes[i - 1].to)] = s.net.PipeFloats(int(i), pf::EndPressure);
    return p;
}

} // namespace qor::test
