// checkPrjData in full mode on a generated network at the model limits:
// as many pipe lines as ProjectLines holds (5001 after the 18 header lines),
// 1000 loops and 1500 heads.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "checker/checker.h"
#include "core/session.h"

namespace {

using namespace qor;

void pipeData(Session& s) {
    PipeDataTables& t = s.pipeData;
    const int sizes[] = {20, 25, 32, 40, 50, 65, 80, 100, 150};
    const double bores[] = {21.6, 27.3, 36.0, 41.9, 53.0, 68.8, 80.8, 105.1, 155.4};
    for (int k = 1; k <= 9; ++k) {
        t.NominalSizes[std::size_t(k)][0] = sizes[k - 1];
        t.BoreTable[1][std::size_t(k)] = bores[k - 1];
        for (int v = 1; v <= 4; ++v) t.EqLengthTable[0][std::size_t(v)][std::size_t(k)] = 0.3 * v + 0.1 * k;
    }
    t.PipeMaterialTable[1] = {120, 1, 1, 0.046};
    t.PipeTypeNames[1] = {"MS", "Medium steel"};
    s.IntVars[iv::PipeTypeCount] = 1;
    s.IntVars[iv::PipeSizeCount] = 9;
    s.IntVars[iv::ValveTypeCount] = 4;
}

// A ladder of 1000 loops (two rails joined by rungs), 1500 heads on branches
// hanging from one rail, and plain pipes up to the last line.
std::unique_ptr<Session> limitNetwork() {
    auto sp = std::make_unique<Session>();
    Session& s = *sp;
    s.ProjectLines[hl::ProjectName] = "Benchmark network";
    s.ProjectLines[hl::DesignAuthority] = "BS EN 12845";
    s.ProjectLines[hl::WeldedElbowsFrom] = "65";
    s.ProjectLines[hl::PipeDataFile] = "STD_PIPE.PDT";
    s.ProjectLines[hl::DesignDensity] = "5.0";
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    s.designAuth.rows = {{"BS EN 12845", "10P2", "1", "1", "0"}};
    s.HeadCodeTable[1] = "01 15.0    80.0  0.50  bench head";
    s.IntVars[iv::HeadCodeCount] = 1;
    pipeData(s);

    int line = 19;
    int node = 1;
    auto add = [&](int a, int b, const char* size, const char* rest) {
        s.ProjectLines[std::size_t(line++)] =
            std::to_string(a) + " " + std::to_string(b) + " " + size + " " + rest;
    };
    const int loops = 1000;
    std::vector<int> A(loops + 1), B(loops + 1);
    const int source = node++;
    A[0] = node++;
    B[0] = node++;
    add(source, A[0], "150", "5 E");
    add(A[0], B[0], "100", "3 S");
    for (int i = 0; i < loops; ++i) {
        A[i + 1] = node++;
        B[i + 1] = node++;
        add(A[i], A[i + 1], "100", "3 E");
        add(A[i + 1], B[i + 1], "80", "3 S");
        add(B[i], B[i + 1], "80", "3 E");
    }
    int heads = 0;
    for (int i = 0; i < loops && heads < 1500; ++i) {
        const int h = node++;
        add(B[i], h, "25", "1 S 1 0 1 9");
        ++heads;
        if (i % 2 == 0 && heads < 1500) {
            const int h2 = node++;
            add(h, h2, "25", "1 D 1 0 1 9");
            ++heads;
        }
    }
    int from = A[loops];
    while (line <= 5019) {
        const int to = node++;
        add(from, to, "50", "2 E");
        from = to;
    }
    s.IntVars[iv::LastProjectLine] = 5019;
    return sp;
}

void BM_CheckFullAtModelLimits(benchmark::State& state) {
    auto s = limitNetwork();
    checkPrjData(*s, checkmode::Full); // lines in their composed form from here on
    for (auto _ : state) {
        checkPrjData(*s, checkmode::Full);
        benchmark::DoNotOptimize(s->IntVars[iv::PipeCount]);
    }
    state.counters["pipes"] = s->IntVars[iv::PipeCount];
    state.counters["heads"] = s->IntVars[iv::HeadCount];
    state.counters["loops"] = s->IntVars[iv::LoopCount];
}
BENCHMARK(BM_CheckFullAtModelLimits)->Unit(benchmark::kMillisecond);

void BM_CheckQuietAtModelLimits(benchmark::State& state) {
    auto s = limitNetwork();
    checkPrjData(*s, checkmode::Full);
    for (auto _ : state) checkPrjData(*s, checkmode::Quiet);
}
BENCHMARK(BM_CheckQuietAtModelLimits)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
