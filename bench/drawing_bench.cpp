// DrawView of a network at the model limits (5019 pipes, 1500 heads) into the
// drawing area's offscreen image, in the plan and an isometric view, without
// labels and with node numbers, and after a calculation with the flow rates
// (and their arrows), the directions and the node numbers written on every
// pipe. Runs on the offscreen platform.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/session.h"
#include "drawing/draw_view.h"
#include "drawing/pipe_labels.h"
#include "drawing/projection.h"
#include "drawing/ui/drawing_area.h"

namespace {

using namespace qor;

class Host : public DrawingHost {
public:
    explicit Host(DrawingArea& a) : area(a) {}
    DrawSurface& pic1() override { return area; }
    void setStatusText(int, const std::string&) override {}
    void setStatusTip(int, const std::string&) override {}
    void setMenuEnabled(const std::string&, bool) override {}
    void yield() override {}
    DrawingArea& area;
};

// A main of 119 pipes running east with 100 range lines of 49 pipes running
// north from its first 100 nodes; every third range pipe up to the 45th ends
// in a head: 5019 pipes, 1500 heads.
std::unique_ptr<Session> modelLimitNetwork() {
    auto s = std::make_unique<Session>();
    NetworkTables& n = s->net;
    int p = 0, heads = 0;
    auto pipe = [&](int up, double dx, double dy, double dz, int size) {
        ++p;
        n.PipeInts(p, pi::UpstreamPipe) = up;
        n.PipeInts(p, pi::StartNode) = up == 0 ? 1 : n.PipeInts(up, pi::EndNode);
        n.PipeInts(p, pi::EndNode) = p + 1;
        n.PipeInts(p, pi::NominalSize) = size;
        n.PipeFloats(p, pf::Direction) = dx > 0 ? 90 : 0;
        n.PipeFloats(p, pf::EndNodeX) = n.PipeFloats(up, pf::EndNodeX) + dx;
        n.PipeFloats(p, pf::EndNodeY) = n.PipeFloats(up, pf::EndNodeY) + dy;
        n.PipeFloats(p, pf::EndNodeZ) = n.PipeFloats(up, pf::EndNodeZ) + dz;
        return p;
    };
    std::vector<int> mainPipes;
    int up = 0;
    for (int i = 0; i < 119; ++i) mainPipes.push_back(up = pipe(up, 3, 0, 0, 100));
    for (int r = 0; r < 100; ++r) {
        int from = mainPipes[std::size_t(r)];
        for (int k = 1; k <= 49; ++k) {
            from = pipe(from, 0, 2.5, k == 1 ? 0.5 : 0, k < 20 ? 50 : 25);
            if (k % 3 == 0 && k <= 45) n.PipeInts(from, pi::HeadRow) = ++heads;
        }
    }
    s->IntVars[iv::PipeCount] = p;
    s->IntVars[iv::HeadCount] = heads;
    s->IntVars[iv::WeldedElbowSize] = 65;
    s->IntVars[iv::LowestNodeNumber] = 1;
    s->IntVars[iv::HighestNodeNumber] = p + 1;
    s->IntVars[iv::CalcState] = 2;
    s->FloatVars[fv::MaxX] = 119 * 3;
    s->FloatVars[fv::MaxY] = 49 * 2.5;
    s->FloatVars[fv::MaxZ] = 0.5;
    s->FloatVars[fv::HeightFilterOn] = 1;
    s->sd[sdv::ViewTitle] = "Plan";
    return s;
}

// As after a calculation: every pipe carries a flow, every head a result.
void calculated(Session& s) {
    NetworkTables& n = s.net;
    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        n.PipeFloats(p, pf::PipeFlow) = 80.0 + (p % 97) * 3.7;
        n.PipeFloats(p, pf::StartPressure) = 2.5 - p * 1e-4;
        n.PipeFloats(p, pf::EndPressure) = 2.4 - p * 1e-4;
    }
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        n.HeadFloats(h, hf::HeadFlow) = 61.3;
        n.HeadFloats(h, hf::HeadArea) = 9;
    }
    s.IntVars[iv::CalcState] = 3;
}

void drawView(benchmark::State& state, int view, int labels, bool afterCalculation = false) {
    auto s = modelLimitNetwork();
    if (afterCalculation) calculated(*s);
    s->IntVars[iv::ViewKind] = view;
    s->IntVars[iv::PipeLabelItem] = labels;
    DrawingArea area;
    area.resize(1280, 900);
    Host host(area);
    for (auto _ : state) {
        DrawView(*s, host);
        benchmark::DoNotOptimize(area.picture().constBits());
    }
    state.counters["pipes"] = s->IntVars[iv::PipeCount];
    state.counters["heads"] = s->IntVars[iv::HeadCount];
}

void BM_DrawPlan(benchmark::State& state) { drawView(state, view::Plan, 0); }
void BM_DrawPlanNodeNumbers(benchmark::State& state) { drawView(state, view::Plan, 1); }
void BM_DrawIsometric(benchmark::State& state) { drawView(state, view::IsoSouthWest, 0); }
void BM_DrawFrontElevation(benchmark::State& state) { drawView(state, view::Front, 0); }
void BM_DrawPlanFlowRates(benchmark::State& state) { drawView(state, view::Plan, label::FlowRate, true); }
void BM_DrawPlanDirections(benchmark::State& state) { drawView(state, view::Plan, label::Direction, true); }
void BM_DrawPlanNodeNumbersCalculated(benchmark::State& state) { drawView(state, view::Plan, label::NodeNumbers, true); }
void BM_DrawIsometricFlowRates(benchmark::State& state) { drawView(state, view::IsoSouthWest, label::FlowRate, true); }

BENCHMARK(BM_DrawPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPlanNodeNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawIsometric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrontElevation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPlanFlowRates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPlanDirections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPlanNodeNumbersCalculated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawIsometricFlowRates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No qor.ini of the user's: the drawing's defaults.
    setenv("XDG_CONFIG_HOME", "/nonexistent-qor-bench", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
