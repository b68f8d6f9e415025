// The pressures step: pipe velocities, the source duty, and the pressure at
// both ends of every pipe found by walking from the source node by node.
// Each step takes the lowest pipe with one end known (from the lowest pipe
// with an end still open), works out its other end and gives that node's
// pressure to every pipe meeting it. The open pipes and the candidates are
// kept in ordered sets of rows, so the walk costs about pipes x (a few
// word operations).
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calculation/calc_internal.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/uihost.h"

namespace qor::calc {

namespace {

constexpr double Unknown = -100.0;

// A set of rows of the pipe table in ascending order, as the walk asks of
// it: insert, erase, the first row, the first row at or after a given one.
// One bit a row and one bit a word of rows, so each step costs a few word
// operations instead of a tree node.
class RowSet {
public:
    explicit RowSet(int top) : words_(std::size_t(top) / 64 + 1, 0), blocks_(words_.size() / 64 + 1, 0) {}
    void insert(int r) {
        const std::size_t w = std::size_t(r) / 64;
        words_[w] |= bit(std::size_t(r) % 64);
        blocks_[w / 64] |= bit(w % 64);
    }
    void erase(int r) {
        const std::size_t w = std::size_t(r) / 64;
        words_[w] &= ~bit(std::size_t(r) % 64);
        if (words_[w] == 0) blocks_[w / 64] &= ~bit(w % 64);
    }
    // The first row at or after r, -1 when none.
    int lowerBound(int r) const {
        std::size_t w = std::size_t(r) / 64;
        if (w >= words_.size()) return -1;
        const std::uint64_t here = words_[w] & (~std::uint64_t(0) << (std::size_t(r) % 64));
        if (here != 0) return int(w * 64 + std::size_t(std::countr_zero(here)));
        ++w;
        for (std::size_t b = w / 64; b < blocks_.size(); ++b) {
            std::uint64_t block = blocks_[b];
            if (b == w / 64) block &= ~std::uint64_t(0) << (w % 64);
            if (block == 0) continue;
            const std::size_t word = b * 64 + std::size_t(std::countr_zero(block));
            return int(word * 64 + std::size_t(std::countr_zero(words_[word])));
        }
        return -1;
    }
    int first() const { return lowerBound(0); }

private:
    static std::uint64_t bit(std::size_t i) { return std::uint64_t(1) << i; }
    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> blocks_;
};

bool atMark(double v) { return std::fabs(v + 100.0) < 0.1; }

// A pressure the walk cannot hold: no number, or at or below the mark of a
// pressure not yet known (far below any real one: a bore, drop or height
// that no network has). The walk's tests would take it for unknown and work
// its pipe out again for ever; the run ends instead, naming the pipe and
// what drove its pressure there.
void refuseUnheldPressure(CalcRun& run, int p, int node, double pressure) {
    if (pressure > -99.999) return;
    // Far beyond any network (a fitting thousands of kilometres long) the
    // figure is written in exponent form whole, not as fixed decimals.
    const std::string figure =
        pressure > -1e7      ? Trim(fmtNum(pressure, 14, 3))
        : pressure >= -FLT_MAX ? strNumSingle(static_cast<float>(pressure))
                               : strNum(pressure);
    const std::string value = std::isfinite(pressure) ? "works out at " + figure + " bar" : "works out as no number";
    throw CalcRefused{pipePlace(run, p) + ": the pressure at node " + std::to_string(node) + " " + value +
                      ", so the pressures through the network cannot be calculated." + run.s.NewLine +
                      causeText(run, p, pressure)};
}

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
    refuseUnheldPressure(run, 1, node, pressure);

    if (run.s.IntVars[iv::CancelRequested] == 1) throw CalcCancelled{};

    // The ends of pipes 2.. by node, to spread a node's pressure.
    std::vector<std::pair<int, int>> ends; // (node, pipe * 2 + end): 0 start, 1 end
    ends.reserve(std::size_t(2 * std::max(pipes, 0)));
    int lowNode = 0, highNode = 0;
    for (int q = 2; q <= pipes; ++q) {
        const int a = net.PipeInts(q, pi::StartNode), b = net.PipeInts(q, pi::EndNode);
        ends.emplace_back(a, 2 * q);
        ends.emplace_back(b, 2 * q + 1);
        lowNode = std::min({lowNode, a, b});
        highNode = std::max({highNode, a, b});
    }
    if (std::int64_t(highNode) - lowNode <= 4 * std::int64_t(ends.size()) + NodeNumberTop) {
        // Node numbers within reach: a counting sort by node. The ends were
        // listed in ascending second member, so it gives the sorted order.
        std::vector<int> at(std::size_t(highNode - lowNode) + 2, 0);
        for (const auto& e : ends) ++at[std::size_t(e.first - lowNode) + 1];
        for (std::size_t i = 1; i < at.size(); ++i) at[i] += at[i - 1];
        std::vector<std::pair<int, int>> sorted(ends.size());
        for (const auto& e : ends) sorted[std::size_t(at[std::size_t(e.first - lowNode)]++)] = e;
        ends.swap(sorted);
    } else {
        std::sort(ends.begin(), ends.end());
    }

    // open: pipes with an end at the mark. candidates: pipes with exactly one
    // end known, as the walk tells known ends.
    RowSet open(std::max(pipes, 0)), candidates(std::max(pipes, 0));
    std::vector<char> worked(std::size_t(std::max(pipes, 0)) + 1, 0);
    auto classify = [&](int q) {
        const double sp = net.PipeFloats(q, pf::StartPressure);
        const double ep = net.PipeFloats(q, pf::EndPressure);
        if (atMark(sp) || atMark(ep)) open.insert(q);
        else open.erase(q);
        const bool one = ep > -99.999 ? !(sp > -99.999) : sp >= -99.999;
        if (one && !worked[std::size_t(q)]) candidates.insert(q);
        else candidates.erase(q);
    };
    for (int q = 2; q <= pipes; ++q) classify(q);

    // Each step works out one pipe's far end, and never the same pipe twice,
    // so the walk ends within PipeCount steps whatever the pressures; Cancel
    // is looked at every PollSteps of them.
    constexpr int PollSteps = 256;
    int steps = 0;
    for (;;) {
        if (++steps % PollSteps == 0) yieldAndTestCancel(run);
        // Spread the pressure of the current node.
        auto it = std::lower_bound(ends.begin(), ends.end(), std::make_pair(node, 0));
        for (; it != ends.end() && it->first == node; ++it) {
            const int q = it->second / 2;
            net.PipeFloats(q, it->second % 2 ? pf::EndPressure : pf::StartPressure) = pressure;
            classify(q);
        }
        const int firstOpen = open.first();
        if (firstOpen < 0) return; // every pipe has both pressures
        const int p = candidates.lowerBound(firstOpen);
        if (p < 0) return;
        const double sgn = net.PipeFloats(p, pf::PipeFlow) >= 0 ? 1.0 : -1.0;
        const double drop = sgn * std::fabs(net.PipeFloats(p, pf::FrictionDrop));
        const double lift = net.PipeFloats(p, pf::StaticHead) / m;
        if (net.PipeFloats(p, pf::EndPressure) > -99.999) {
            pressure = net.PipeFloats(p, pf::EndPressure) + drop + lift;
            node = net.PipeInts(p, pi::StartNode);
            refuseUnheldPressure(run, p, node, pressure);
            net.PipeFloats(p, pf::StartPressure) = pressure;
        } else {
            pressure = net.PipeFloats(p, pf::StartPressure) - drop - lift;
            node = net.PipeInts(p, pi::EndNode);
            refuseUnheldPressure(run, p, node, pressure);
            net.PipeFloats(p, pf::EndPressure) = pressure;
        }
        worked[std::size_t(p)] = 1;
        classify(p);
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
