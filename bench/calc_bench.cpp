// A full hydraulic calculation (set-up, balancing, source duty, pressure walk
// and the result phases of an interactive run, without windows) on generated
// networks at the model limits: a 1000-loop grid with 1500 heads and a large
// tree with 1500 heads. Counters: balancing passes, restarts and loop-balance
// sweeps of one run. Then the calculate command whole (F12: the runs, the
// result phases and the summary) on the same networks, and check and
// calculate together on networks entered as project lines: the tree, and the
// checker's ladder of 1000 loops (the mesh above holds more loop entries than
// a checked project can).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "calculation/calc_columns.h"
#include "calculation/calc_run.h"
#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "bench_networks.h"
#include "support/header_lines_in.h"

namespace {

using namespace qor;

struct Gen {
    Session& s;
    std::map<int, double> z;
    std::map<int, int> firstEnding;
    std::vector<int> sizeOfBore;
    int pipes = 0;
    int heads = 0;
    int loopPos = 1;
    int loops = 0;

    explicit Gen(Session& session) : s(session) {
        const double bores[] = {0, 27.3, 36.0, 53.1, 80.8, 105.3, 158.0, 207.0, 309.0, 406.0, 508.0, 610.0, 762.0};
        auto& pd = s.pipeData;
        pd.PipeMaterialTable[1] = {120, 1.0, 1, 0.046};
        for (int i = 1; i <= 12; ++i) {
            pd.BoreTable[1][std::size_t(i)] = bores[i];
            pd.NominalSizes[std::size_t(i)] = {int(bores[i]), int(bores[i]), int(bores[i])};
        }
        s.IntVars[iv::PipeTypeCount] = 1;
        s.IntVars[iv::PipeSizeCount] = 12;
        s.FloatVars[fv::WaterMetresPerBar] = 10.2;
        s.IntVars[iv::PipeDataNfpaType] = 1;
        qor::test::setHeader(s, hl::FluidText, "Water");
        qor::test::setHeader(s, hl::WeldedElbowsFrom, "65");
        qor::test::setHeader(s, hl::WaterSupply, "None");
        qor::test::setHeader(s, hl::DesignDensity, "5");
        z[1] = 0;
    }
    int pipe(int from, int to, int size, double length, double rise = 0) {
        const int p = ++pipes;
        auto& net = s.net;
        z[to] = z.at(from) + rise;
        net.PipeInts(p, pi::StartNode) = from;
        net.PipeInts(p, pi::EndNode) = to;
        net.PipeInts(p, pi::PipeType) = 1;
        net.PipeInts(p, pi::SizeIndex) = size;
        net.PipeInts(p, pi::NominalSize) = s.pipeData.NominalSizes[std::size_t(size)][0];
        net.PipeInts(p, pi::UpstreamPipe) = from == 1 ? 0 : firstEnding.at(from);
        net.PipeFloats(p, pf::PipeLength) = length;
        net.PipeFloats(p, pf::StaticHead) = rise;
        net.PipeFloats(p, pf::EndNodeZ) = z[to];
        if (!firstEnding.count(to)) firstEnding[to] = p;
        return p;
    }
    void head(int pipeRow) {
        const int h = ++heads;
        auto& net = s.net;
        net.HeadFloats(h, hf::HeadPipe) = pipeRow;
        net.HeadFloats(h, hf::KFactor) = 80;
        net.HeadFloats(h, hf::HeadArea) = 9;
        net.HeadFloats(h, hf::HeadDensity) = 5;
        net.HeadFloats(h, hf::HeadMinPressure) = 0.5;
        net.HeadSelected[h] = 1;
    }
    void loop(std::initializer_list<int> entries) {
        auto& net = s.net;
        ++loops;
        net.LoopPipes(loops, lp::FirstPos) = loopPos;
        for (int e : entries)
            net.LoopPipeList[loopPos++] = e;
        net.LoopPipes(loops, lp::LastPos) = loopPos - 1;
    }
    void finish() {
        s.IntVars[iv::PipeCount] = pipes;
        s.IntVars[iv::HeadCount] = heads;
        s.IntVars[iv::LoopCount] = loops;
        double top = 0;
        for (auto& [node, height] : z)
            top = std::max(top, height);
        s.FloatVars[fv::HighestHeadLevel] = top;
    }
};

// A mesh of 41 x 26 nodes (1000 cells, each one loop) fed at one corner, with
// 1500 heads on short drops from the mesh nodes.
std::unique_ptr<Session> gridNetwork() {
    auto s = std::make_unique<Session>();
    Gen g(*s);
    constexpr int cols = 41, rows = 26;
    auto node = [](int i, int j) { return 10 + j * cols + i; };
    g.pipe(1, 2, 12, 20, 6);       // riser
    g.pipe(2, node(0, 0), 12, 30); // feed main
    std::vector<std::vector<int>> h(rows, std::vector<int>(cols)), v(rows, std::vector<int>(cols));
    for (int i = 0; i + 1 < cols; ++i)
        h[0][i] = g.pipe(node(i, 0), node(i + 1, 0), 9, 3.0);
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i < cols; ++i)
            v[j][i] = g.pipe(node(i, j), node(i, j + 1), i == 0 ? 9 : 6, 3.0);
        for (int i = 0; i + 1 < cols; ++i)
            h[j + 1][i] = g.pipe(node(i, j + 1), node(i + 1, j + 1), 6, 3.0);
    }
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < cols; ++i)
            g.loop({h[j][i], v[j][i + 1], -h[j + 1][i], -v[j][i]});
    int next = 5000;
    for (int k = 0; k < 1500; ++k) {
        const int n = node(k % cols, (k / cols) % rows);
        g.head(g.pipe(n, next++, 1, 0.6, 0.2));
    }
    g.finish();
    return s;
}

// A tree: riser, a main of 50 segments, a branch line of 30 heads from each
// main node, each head on a short drop: 3051 pipes, 1500 heads.
std::unique_ptr<Session> treeNetwork() {
    auto s = std::make_unique<Session>();
    Gen g(*s);
    g.pipe(1, 2, 12, 25, 8);
    int mainNode = 2, next = 100;
    for (int m = 0; m < 50; ++m) {
        const int nextMain = next++;
        g.pipe(mainNode, nextMain, m < 25 ? 12 : 10, 4.0);
        int branchNode = nextMain;
        for (int k = 0; k < 30; ++k) {
            const int b = next++;
            g.pipe(branchNode, b, k < 10 ? 5 : (k < 20 ? 4 : 3), 3.2);
            g.head(g.pipe(b, next++, 1, 0.5, -0.3));
            branchNode = b;
        }
        mainNode = nextMain;
    }
    g.finish();
    return s;
}

void runCalculation(benchmark::State& state, std::unique_ptr<Session> (*make)()) {
    const auto prepared = make();
    CalcOutcome out;
    int iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>(*prepared);
        state.ResumeTiming();
        out = RunHydraulicCalculation(*s, calcmode::Interactive);
        iterations = s->IntVars[iv::IterationsUsed];
        benchmark::DoNotOptimize(s->FloatVars[fv::SourcePressure]);
    }
    state.counters["passes"] = double(out.passes);
    state.counters["restarts"] = double(out.restarts);
    state.counters["loopSweeps"] = double(out.loopSweeps);
    state.counters["iterationsUsed"] = iterations;
    state.counters["converged"] = out.converged() ? 1 : 0;
}

void BM_Grid1000Loops1500Heads(benchmark::State& state) { runCalculation(state, gridNetwork); }
void BM_Tree1500Heads(benchmark::State& state) { runCalculation(state, treeNetwork); }

BENCHMARK(BM_Grid1000Loops1500Heads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Tree1500Heads)->Unit(benchmark::kMillisecond)->Iterations(3);

// A fingerprint of what a run leaves behind: every pipe and head row and the
// summary text without its timing line. Equal fingerprints before and after
// a change to the speed of the calculation say that no figure moved.
double resultFingerprint(const Session& s) {
    std::uint32_t h = 2166136261u;
    auto bytes = [&](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 16777619u;
    };
    const auto& net = s.net;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        bytes(&net.PipeFloats(p, 0), sizeof(double) * PipeFloatCols);
        bytes(&net.PipeInts(p, 0), sizeof(int) * PipeIntCols);
    }
    for (int r = 1; r <= s.IntVars[iv::HeadCount]; ++r)
        bytes(&net.HeadFloats(r, 0), sizeof(double) * HeadFloatCols);
    const std::string& text = s.sd[sdv::CalcSummaryText];
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(at, 21, "    Calculation time:") != 0) bytes(text.data() + at, end - at);
        at = end;
    }
    return double(h);
}

// The command on a checked network, as F12 right after F9.
void calculateAfterCheck(benchmark::State& state, std::unique_ptr<Session> (*make)()) {
    const auto prepared = make();
    CalculateCommandResult r;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>(*prepared);
        state.ResumeTiming();
        r = calculateCommand(*s);
        benchmark::DoNotOptimize(s->FloatVars[fv::SourcePressure]);
    }
    state.counters["pipes"] = prepared->IntVars[iv::PipeCount];
    state.counters["heads"] = prepared->IntVars[iv::HeadCount];
    state.counters["loops"] = prepared->IntVars[iv::LoopCount];
    state.counters["passes"] = double(r.outcome.passes);
    state.counters["complete"] = r.outcome.end == CalcEnd::Complete ? 1 : 0;
    auto s = std::make_unique<Session>(*prepared);
    calculateCommand(*s);
    state.counters["fingerprint"] = resultFingerprint(*s);
}

// Check and calculate together, as F9 then F12 on an edited project.
void checkAndCalculate(benchmark::State& state, std::unique_ptr<Session> (*make)()) {
    const auto prepared = make();
    CalculateCommandResult r;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>(*prepared);
        state.ResumeTiming();
        checkPrjData(*s, CheckMode::Full);
        r = calculateCommand(*s);
        benchmark::DoNotOptimize(s->FloatVars[fv::SourcePressure]);
    }
    state.counters["passes"] = double(r.outcome.passes);
    state.counters["complete"] = r.outcome.end == CalcEnd::Complete ? 1 : 0;
    auto s = std::make_unique<Session>(*prepared);
    checkPrjData(*s, CheckMode::Full);
    calculateCommand(*s);
    state.counters["fingerprint"] = resultFingerprint(*s);
}

void BM_CommandGrid(benchmark::State& state) { calculateAfterCheck(state, gridNetwork); }
void BM_CommandTree(benchmark::State& state) { calculateAfterCheck(state, treeNetwork); }
void BM_CheckAndCommandLadder(benchmark::State& state) { checkAndCalculate(state, bench::ladderProject); }
void BM_CheckAndCommandTree(benchmark::State& state) { checkAndCalculate(state, bench::treeProject); }

BENCHMARK(BM_CommandGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CommandTree)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckAndCommandLadder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckAndCommandTree)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
