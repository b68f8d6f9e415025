// checkPrjData in full mode on a generated network at the model limits:
// as many pipe lines as ProjectLines holds (5001 after the 18 header lines),
// 1000 loops and 1500 heads.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "checker/checker.h"
#include "core/session.h"
#include "bench_networks.h"

namespace {

using namespace qor;

std::unique_ptr<Session> limitNetwork() { return bench::ladderProject(); }

void BM_CheckFullAtModelLimits(benchmark::State& state) {
    auto s = limitNetwork();
    checkPrjData(*s, CheckMode::Full); // lines in their composed form from here on
    for (auto _ : state) {
        checkPrjData(*s, CheckMode::Full);
        benchmark::DoNotOptimize(s->IntVars[iv::PipeCount]);
    }
    state.counters["pipes"] = s->IntVars[iv::PipeCount];
    state.counters["heads"] = s->IntVars[iv::HeadCount];
    state.counters["loops"] = s->IntVars[iv::LoopCount];
}
BENCHMARK(BM_CheckFullAtModelLimits)->Unit(benchmark::kMillisecond);

void BM_CheckQuietAtModelLimits(benchmark::State& state) {
    auto s = limitNetwork();
    checkPrjData(*s, CheckMode::Full);
    for (auto _ : state) checkPrjData(*s, CheckMode::Quiet);
}
BENCHMARK(BM_CheckQuietAtModelLimits)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
