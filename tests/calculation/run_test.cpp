// Whole runs: a single pipe, a branched system worked by hand, the pressure
// walk, silent runs, cancelling, the error report and a network that cannot
// balance.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "calculation/calc_internal.h"
#include "calculation/calc_ui.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/program_folder_env.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "test_network.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

double hwDrop(double length, double bore, double q) {
    return 605000.0 * length / (std::pow(120, 1.85) * std::pow(bore, 4.87)) * std::pow(q, 1.85);
}

TEST(CalcRun, OnePipeFromTheSourceToOneHead) {
    ScopedScriptedUi scripted;
    TNetwork n;
    n.pipes.push_back(pipeOf(1, 2, 53.1, 10, 2.0));
    n.heads.push_back(THead{1, 80, 12, 5, 0});
    auto s = newCalcSession();
    scripted.attach(*s);
    loadNetwork(*s, n);
    // Mode 1 refuses a single pipe, so run the phases directly.
    CalcRun run(*s, calcmode::Silent);
    ASSERT_TRUE(calc::setUp(run));
    calc::runBalancingLoop(run);
    run.CalcMode = calcmode::Interactive;
    ASSERT_TRUE(calc::pressuresStep(run));
    const auto& net = s->net;
    const double ps = s->FloatVars[fv::SourcePressure];
    EXPECT_DOUBLE_EQ(net.PipeFloats(1, pf::StartPressure), ps);
    EXPECT_DOUBLE_EQ(net.PipeFloats(1, pf::EndPressure), ps - net.PipeFloats(1, pf::FrictionDrop) - 2.0 / 10.2);
    const double end = net.PipeFloats(1, pf::EndPressure);
    // The head is held at its design flow: 60 L/min at (60/80)^2 bar.
    EXPECT_NEAR(net.HeadFloats(1, hf::HeadFlow), 60.0, 1e-9);
    EXPECT_NEAR(net.HeadFloats(1, hf::HeadFlow), 80 * std::sqrt(end), 0.01);
    EXPECT_NEAR(end, 0.5625, 0.0005);
    EXPECT_NEAR(ps, 0.5625 + hwDrop(10, 53.1, 60) + 2.0 / 10.2, 0.0005);
    EXPECT_EQ(run.outcome.finish, BalanceFinish::Converged);
}

// The branched system worked by hand (Hazen-Williams, C 120, water, 10.2 m
// per bar; k = 605000 L / (120^1.85 d^4.87); drop = k Q^1.85):
//
//   pipe 1  node 1 -> 2  bore 53.1  L 10  rises 3 m   (riser)
//   pipe 2  node 2 -> 3  bore 53.1  L 4               (main)
//   pipe 3  node 3 -> 4  bore 36.0  L 3   head 1 at node 4
//   pipe 4  node 4 -> 5  bore 27.3  L 4   head 2 at node 5 (end of branch A)
//   pipe 5  node 3 -> 6  bore 36.0  L 1   head 3 at node 6 (branch B)
//   every head K 80, 10 m2 at 5 mm/min: design 50 L/min.
//
// 1. Head 2, the most remote, gets its design: q = 50, p5 = (50/80)^2 = 0.390625.
// 2. Pipe 4: k4 = 3.49316E-05, drop = k4 x 50^1.85 = 0.048564; p4 = 0.439189.
// 3. Head 1: q = 80 x sqrt(0.439189) = 53.0171.
// 4. Pipe 3 carries 50 + 53.0171 = 103.017: k3 = 6.81080E-06, drop 0.036065;
//    p3 = 0.475253.
// 5. Branch B: head 3 takes q = 80 sqrt(p6) with p6 = p3 - k5 q^1.85,
//    k5 = 2.27027E-06. From q = 80 sqrt(p3) = 55.1509: p6 = 0.47147,
//    q = 54.9309; again: p6 = 0.47150, q = 54.9325, which repeats.
//    So q = 54.9325 and p6 = 0.471497.
// 6. Pipe 2 carries 103.017 + 54.9325 = 157.950: k2 = 1.36811E-06, drop
//    0.015973; p2 = 0.491226.
// 7. Pipe 1 carries 157.950: k1 = 3.42026E-06, drop 0.039932; static head
//    3 / 10.2 = 0.294118; source pressure = 0.491226 + 0.039932 + 0.294118
//    = 0.825275.
//
// Printed as the summary prints them (flows 1, pressures 3 decimals): source
// 157.9 L/min at 0.825 bar; heads 53.0, 50.0 and 54.9 L/min at 0.439, 0.391
// and 0.471 bar; node 3 at 0.475 bar. The engine stops once every head is
// within 0.001 bar of the source pressure, so beside the printed figures its
// values are held to that tolerance.
TEST(CalcRun, BranchedSystemWorkedByHand) {
    ScopedScriptedUi scripted;
    TNetwork n;
    n.pipes = {pipeOf(1, 2, 53.1, 10, 3), pipeOf(2, 3, 53.1, 4), pipeOf(3, 4, 36.0, 3), pipeOf(4, 5, 27.3, 4),
               pipeOf(3, 6, 36.0, 1)};
    n.heads = {THead{3, 80, 10, 5, 0}, THead{4, 80, 10, 5, 0}, THead{5, 80, 10, 5, 0}};
    auto s = newCalcSession();
    scripted.attach(*s);
    loadNetwork(*s, n);
    // The run up to its pressure walk, phase by phase: the result phases that
    // follow in a whole run change the walk's velocities and extremes.
    CalcRun run(*s, calcmode::Interactive);
    ASSERT_TRUE(calc::setUp(run));
    calc::runBalancingLoop(run);
    ASSERT_TRUE(calc::pressuresStep(run));
    EXPECT_TRUE(run.outcome.converged());
    const auto& net = s->net;
    auto flow = [](double v) { return fmtNum(v, 8, 1); };
    auto bar = [](double v) { return fmtNum(v, 8, 3); };
    EXPECT_EQ(flow(s->FloatVars[fv::SourceFlow]), "   157.9");
    EXPECT_EQ(bar(s->FloatVars[fv::SourcePressure]), "   0.825");
    EXPECT_EQ(flow(net.HeadFloats(1, hf::HeadFlow)), "    53.0");
    EXPECT_EQ(flow(net.HeadFloats(2, hf::HeadFlow)), "    50.0");
    EXPECT_EQ(flow(net.HeadFloats(3, hf::HeadFlow)), "    54.9");
    EXPECT_EQ(bar(net.HeadFloats(1, hf::HeadPressure)), "   0.439");
    EXPECT_EQ(bar(net.HeadFloats(2, hf::HeadPressure)), "   0.391");
    EXPECT_EQ(bar(net.HeadFloats(3, hf::HeadPressure)), "   0.471");
    EXPECT_EQ(bar(net.PipeFloats(2, pf::EndPressure)), "   0.475");
    const struct {
        double engine, hand, tolerance;
    } near[] = {
        {s->FloatVars[fv::SourceFlow], 157.950, 0.0015 * 157.950},
        {s->FloatVars[fv::SourcePressure], 0.825275, 0.001},
        {net.HeadFloats(1, hf::HeadFlow), 53.0171, 0.0015 * 53.0171},
        {net.HeadFloats(2, hf::HeadFlow), 50.0, 1e-9},
        {net.HeadFloats(3, hf::HeadFlow), 54.9325, 0.0015 * 54.9325},
        {net.HeadFloats(1, hf::HeadPressure), 0.439189, 0.001},
        {net.HeadFloats(2, hf::HeadPressure), 0.390625, 1e-9},
        {net.HeadFloats(3, hf::HeadPressure), 0.471497, 0.001},
        {net.PipeFloats(1, pf::EndPressure), 0.491226, 0.001},
        {net.PipeFloats(2, pf::EndPressure), 0.475253, 0.001},
        {net.PipeFloats(3, pf::EndPressure), 0.439189, 0.001},
        {net.PipeFloats(4, pf::EndPressure), 0.390625, 0.001},
        {net.PipeFloats(5, pf::EndPressure), 0.471497, 0.001},
        {net.PipeFloats(3, pf::PipeFlow), 103.017, 0.0015 * 103.017},
    };
    for (const auto& v : near)
        EXPECT_NEAR(v.engine, v.hand, v.tolerance);
    EXPECT_EQ(s->IntVars[iv::ReferenceHead], 2);
    EXPECT_EQ(s->IntVars[iv::ReferenceHeadNode], 5);
    EXPECT_EQ(s->IntVars[iv::CalcState], 2);
    // The walk gives every pipe both pressures and the velocities.
    for (int p = 1; p <= 5; ++p) {
        EXPECT_GT(net.PipeFloats(p, pf::StartPressure), 0) << p;
        EXPECT_GT(net.PipeFloats(p, pf::EndPressure), 0) << p;
        const double d = n.pipes[std::size_t(p - 1)].bore;
        EXPECT_NEAR(net.PipeFloats(p, pf::Velocity), net.PipeFloats(p, pf::PipeFlow) / (0.04712 * d * d), 1e-12);
    }
    EXPECT_EQ(s->FloatVars[fv::LowestHeadPressure], 1e20);
    EXPECT_EQ(s->FloatVars[fv::HighestHeadFlow], -1e20);
    EXPECT_EQ(s->FloatVars[fv::HeadPressureMismatch], 0);
    EXPECT_LE(s->FloatVars[fv::LastPressureMismatch], 0.001);
    EXPECT_TRUE(scripted.host.messages.empty());

    // The whole run prints the same figures and goes on to its end.
    auto whole = newCalcSession();
    scripted.attach(*whole);
    scripted.host.allowUnscripted = true;
    loadNetwork(*whole, n);
    const CalcOutcome out = RunHydraulicCalculation(*whole, calcmode::Interactive);
    EXPECT_EQ(out.end, CalcEnd::Complete);
    EXPECT_TRUE(out.converged());
    EXPECT_EQ(flow(whole->FloatVars[fv::SourceFlow]), "   157.9");
    EXPECT_EQ(bar(whole->FloatVars[fv::SourcePressure]), "   0.825");
    for (int h = 1; h <= 3; ++h) {
        EXPECT_EQ(flow(whole->net.HeadFloats(h, hf::HeadFlow)), flow(net.HeadFloats(h, hf::HeadFlow))) << h;
        EXPECT_EQ(bar(whole->net.HeadFloats(h, hf::HeadPressure)), bar(net.HeadFloats(h, hf::HeadPressure))) << h;
    }
    EXPECT_EQ(whole->IntVars[iv::CalcState], 3);
    EXPECT_EQ(scripted.host.busyDepth, 0);
}

// Pressure walk on hand-set flows and drops.
struct WalkFixture {
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;
    explicit WalkFixture(const TNetwork& n) {
        loadNetwork(*s, n);
        run = std::make_unique<CalcRun>(*s, calcmode::Interactive);
        run->SourcePressurePass = 5.0;
        s->FloatVars[fv::FluidSg] = n.sg;
        s->FloatVars[fv::WaterMetresPerBar] = 10.0;
    }
    void set(int p, double flow, double drop) {
        s->net.PipeFloats(p, pf::PipeFlow) = flow;
        s->net.PipeFloats(p, pf::FrictionDrop) = drop;
    }
    double start(int p) { return s->net.PipeFloats(p, pf::StartPressure); }
    double end(int p) { return s->net.PipeFloats(p, pf::EndPressure); }
};

TEST(PressureWalk, DropsFollowTheFlowAndLiftsTheRise) {
    TNetwork n;
    n.pipes = {pipeOf(1, 2, 50, 1, 5), pipeOf(2, 3, 50, 1), pipeOf(2, 4, 50, 1, 5), pipeOf(4, 5, 50, 1)};
    WalkFixture w(n);
    w.set(1, 100, 0.2);
    w.set(2, -50, -0.1);  // flows from its end node to its start node
    w.set(3, 0, 0.0);     // no flow, no drop
    w.set(4, 30, 0.05);
    ASSERT_TRUE(calc::pressuresStep(*w.run));
    EXPECT_DOUBLE_EQ(w.start(1), 5.0);
    EXPECT_NEAR(w.end(1), 5.0 - 0.2 - 0.5, 1e-12); // a 5 m rise loses 0.5 bar of water
    EXPECT_NEAR(w.start(2), 4.3, 1e-12);
    EXPECT_NEAR(w.end(2), 4.3 + 0.1, 1e-12);
    EXPECT_NEAR(w.end(3), 4.3 - 0.5, 1e-12);
    EXPECT_NEAR(w.start(4), 3.8, 1e-12);
    EXPECT_NEAR(w.end(4), 3.75, 1e-12);

    TNetwork heavy = n;
    heavy.sg = 1.2;
    WalkFixture h(heavy);
    h.set(1, 100, 0.0);
    ASSERT_TRUE(calc::pressuresStep(*h.run));
    EXPECT_NEAR(h.end(1), 5.0 - 0.6, 1e-12); // 5 m of a fluid of SG 1.2
}

TEST(PressureWalk, PipeOneGainsANegativeDropAsStored) {
    TNetwork n;
    n.pipes = {pipeOf(1, 2, 50, 1), pipeOf(2, 3, 50, 1)};
    WalkFixture w(n);
    w.set(1, 100, -0.3);
    w.set(2, 100, -0.3);
    ASSERT_TRUE(calc::pressuresStep(*w.run));
    EXPECT_NEAR(w.end(1), 5.3, 1e-12);
    EXPECT_NEAR(w.end(2), 5.0, 1e-12); // any other pipe loses the magnitude
}

TEST(PressureWalk, LoopsCopyKnownPressuresAndAPipeListedBeforeItsFeedIsStillReached) {
    TNetwork n;
    // Pipe 2 starts at node 5, which only pipe 4 reaches.
    n.pipes = {pipeOf(1, 2, 50, 1), pipeOf(5, 6, 50, 1), pipeOf(2, 3, 50, 1), pipeOf(3, 5, 50, 1),
               pipeOf(2, 7, 50, 1), pipeOf(7, 3, 50, 1)};
    WalkFixture w(n);
    for (int p = 1; p <= 6; ++p)
        w.set(p, 10, 0.1);
    ASSERT_TRUE(calc::pressuresStep(*w.run));
    for (int p = 1; p <= 6; ++p) {
        EXPECT_GT(w.start(p), 0) << p;
        EXPECT_GT(w.end(p), 0) << p;
    }
    EXPECT_NEAR(w.end(4), 4.7, 1e-12);
    EXPECT_NEAR(w.end(2), 4.6, 1e-12);
    // Pipe 6 closes a loop: both its pressures are copies of its nodes'.
    EXPECT_DOUBLE_EQ(w.start(6), w.end(5));
    EXPECT_DOUBLE_EQ(w.end(6), w.end(3));
}

// A chain of 1000 pipes listed from the source: the walk works out one pipe a
// step and looks at Cancel every 256 steps. A press stops it at that look,
// the pipes beyond still unknown; unpressed, it polls three times and ends.
TEST(PressureWalk, CancelIsLookedAtInsideTheWalk) {
    TNetwork n;
    for (int i = 1; i <= 1000; ++i) n.pipes.push_back(pipeOf(i, i + 1, 50, 1));
    for (int k : {1, 3, 0}) {
        SCOPED_TRACE(k);
        WalkFixture w(n);
        CancelAtPoll host(*w.s, k);
        for (int p = 1; p <= 1000; ++p) w.set(p, 10, 0.001);
        if (k == 0) {
            ASSERT_TRUE(calc::pressuresStep(*w.run));
            EXPECT_EQ(host.polls, 3);
            EXPECT_NEAR(w.end(1000), 5.0 - 1000 * 0.001, 1e-9);
            continue;
        }
        EXPECT_THROW(calc::pressuresStep(*w.run), CalcCancelled);
        EXPECT_EQ(host.polls, k);
        EXPECT_NEAR(w.end(256 * k), 5.0 - 256 * k * 0.001, 1e-9) << "worked out before the press";
        EXPECT_EQ(w.end(256 * k + 1), -100.0) << "the walk went on after the press";
        EXPECT_EQ(w.end(1000), -100.0);
    }
}

// Damaged values that reach the pressure walk, and a network that cannot
// balance to its supply: each made a pressure the walk could not hold (no
// number, or below the -100 bar that marks one not yet known), took the pipe
// again and again and never ended. Each run now ends, refused with a word
// naming the pipe, and nothing counts as calculated. The host cancels a run
// that is still polling after many polls, so that a walk going on for ever
// fails here rather than hanging the suite.
TEST(PressureWalk, APressureItCannotHoldEndsTheRunNamingThePipe) {
    // A dead leg (pipe 3, node 2 to 3) whose far end feeds pipe 2, listed
    // before it; the head sits at the end of pipe 4.
    auto deadLeg = [] {
        TNetwork n;
        n.pipes = {pipeOf(1, 2, 80.8, 10), pipeOf(3, 4, 50, 1), pipeOf(2, 3, 50, 1), pipeOf(2, 5, 53.1, 3)};
        n.heads.push_back(THead{4, 80, 12, 5, 0});
        return n;
    };
    // A square loop drawn through bores far too small for its head, fed by
    // a supply that cannot give the pressure: it never balances.
    auto starvedLoop = [] {
        TNetwork n;
        n.pipes = {pipeOf(1, 2, 80.8, 10), pipeOf(2, 3, 5.0, 10), pipeOf(3, 4, 5.0, 10), pipeOf(2, 5, 5.0, 10),
                   pipeOf(5, 4, 5.0, 10)};
        n.heads.push_back(THead{3, 115, 25, 10, 0});
        n.loops = {{2, 3, -5, -4}};
        n.supply = {{0, 3.0}, {1000, 2.0}};
        return n;
    };
    const struct Case {
        const char* what;
        TNetwork network;
        std::function<void(Session&)> damage;
        std::string says; // the start of the refusal
    } cases[] = {
        {"a rise that is no number", deadLeg(),
         [](Session& s) { s.net.PipeFloats(3, pf::StaticHead) = NAN; },
         "Pipe 3 (node 2 to node 3): the pressure at node 3 works out as no number, so the pressures"},
        {"a rise beyond any number", deadLeg(),
         [](Session& s) { s.net.PipeFloats(3, pf::StaticHead) = INFINITY; },
         "Pipe 3 (node 2 to node 3): the pressure at node 3 works out as no number, so the pressures"},
        {"a dead leg rising 2000 m", deadLeg(),
         [](Session& s) { s.net.PipeFloats(3, pf::StaticHead) = 2000; },
         "Pipe 3 (node 2 to node 3): the pressure at node 3 works out at -19"},
        // Pipe 1's end is checked like every other: else its pressure was
        // spread unchecked and the refusal named a later pipe, or none.
        {"a riser that is no number", deadLeg(),
         [](Session& s) { s.net.PipeFloats(1, pf::StaticHead) = NAN; },
         "Pipe 1 (node 1 to node 2): the pressure at node 2 works out as no number, so the pressures"},
        {"a riser rising 2000 m", deadLeg(),
         [](Session& s) { s.net.PipeFloats(1, pf::StaticHead) = 2000; },
         "Pipe 1 (node 1 to node 2): the pressure at node 2 works out at -19"},
        {"a loop that cannot balance to its supply", starvedLoop(), [](Session&) {},
         "Pipe 2 (node 2 to node 3): the pressure at node 3 works out at -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = newCalcSession();
        loadNetwork(*s, c.network);
        c.damage(*s);
        constexpr int PollBound = 100000;
        CancelAtPoll host(*s, PollBound);
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
        ASSERT_LT(host.polls, PollBound) << "the run went on until the test cancelled it";
        EXPECT_EQ(out.end, CalcEnd::Refused);
        ASSERT_FALSE(host.messages.empty());
        const MessageRequest& m = host.messages.back();
        EXPECT_EQ(m.title, "Cannot calculate!");
        EXPECT_EQ(m.icon, MsgIcon::Critical);
        EXPECT_EQ(m.text.rfind(c.says, 0), 0u) << m.text;
        EXPECT_EQ(s->IntVars[iv::CalcState], 1);
        EXPECT_EQ(s->FloatVars[fv::SourceFlow], 0);
        EXPECT_EQ(s->FloatVars[fv::SourcePressure], 0);
        EXPECT_TRUE(s->sd[sdv::CalcSummaryText].empty()) << "no summary was made";
    }
}

TEST(SilentRun, StopsWithTheSourceDutyAndNoPressures) {
    ScopedScriptedUi scripted;
    TNetwork n;
    n.pipes = {pipeOf(1, 2, 53.1, 10, 3), pipeOf(2, 3, 36.0, 3), pipeOf(3, 4, 36.0, 3)};
    n.heads = {THead{2, 80, 12, 5, 0}, THead{3, 80, 12, 5, 0}};
    auto s = newCalcSession();
    scripted.attach(*s);
    loadNetwork(*s, n);
    struct CountingUi : CalcUi {
        int dialogs = 0, progress = 0, status = 0;
        void showOptionsDialog(CalcRun&) override { ++dialogs; }
        void showSizingDialog(CalcRun&) override { ++dialogs; }
        void showProgress(CalcRun&) override { ++progress; }
        void statusText(Session&, const std::string&) override { ++status; }
    } calcWindows;
    s->hosts.calc = &calcWindows;
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Silent);
    EXPECT_EQ(out.end, CalcEnd::SilentDone);
    EXPECT_TRUE(out.converged());
    EXPECT_EQ(calcWindows.dialogs + calcWindows.progress + calcWindows.status, 0);
    EXPECT_TRUE(scripted.host.messages.empty());
    EXPECT_EQ(scripted.host.busyDepth, 0);
    EXPECT_GT(s->FloatVars[fv::SourceFlow], 120);
    EXPECT_GT(s->FloatVars[fv::SourcePressure], 0.5);
    EXPECT_EQ(s->IntVars[iv::IterationsUsed], int(out.passes));
    EXPECT_EQ(s->IntVars[iv::CalcState], 2);
    EXPECT_EQ(s->sd[sdv::ProgressCaption], "Calculations in progress");
    EXPECT_GT(s->FloatVars[fv::CalcStartTime], 0);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(s->net.PipeFloats(p, pf::StartPressure), -100);
        EXPECT_EQ(s->net.PipeFloats(p, pf::EndPressure), -100);
        EXPECT_GT(s->net.PipeFloats(p, pf::Velocity), 0);
    }
}

// Twelve heads on a tree, enough for the progress box.
TNetwork twelveHeads() {
    TNetwork n;
    n.pipes.push_back(pipeOf(1, 2, 80.8, 10, 3));
    for (int i = 0; i < 12; ++i)
        n.pipes.push_back(pipeOf(2 + i, 3 + i, i < 6 ? 53.1 : 36.0, 3));
    for (int i = 0; i < 12; ++i)
        n.heads.push_back(THead{2 + i, 80, 12, 5, 0});
    return n;
}

struct RecordingUi : CalcUi {
    std::vector<std::string> calls;
    std::function<void(CalcRun&)> onOptions, onProgress;
    void showOptionsDialog(CalcRun& run) override {
        calls.push_back("options");
        if (onOptions) onOptions(run);
    }
    void showSizingDialog(CalcRun&) override { calls.push_back("sizing"); }
    void showProgress(CalcRun& run) override {
        calls.push_back("progress");
        if (onProgress) onProgress(run);
    }
    void closeProgress() override { calls.push_back("close"); }
    void statusText(Session&, const std::string& text) override { calls.push_back("status:" + text); }
};

TEST(InteractiveRun, DialogsStatusAndProgressBox) {
    for (int heads : {10, 11}) {
        ScopedScriptedUi scripted;
        TNetwork n = twelveHeads();
        n.heads.resize(std::size_t(heads));
        auto s = newCalcSession();
        scripted.attach(*s);
        loadNetwork(*s, n);
        s->sd[sdv::ProjectFilePath] = "/p/job.QOR";
        RecordingUi windows;
        s->hosts.calc = &windows;
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
        EXPECT_EQ(out.end, CalcEnd::Complete);
        // The result phases follow: the remote-head search says so, and the
        // progress box, shown only above ten heads, is closed again.
        std::vector<std::string> expected{"options", "status:Started on calculations for /p/job.QOR ..."};
        if (heads > 10) expected.push_back("progress");
        expected.push_back("status:Searching for 4 most remote heads");
        if (heads > 10) expected.push_back("close");
        EXPECT_EQ(windows.calls, expected) << heads;
    }
    // Unsized pipes: the sizing dialog instead of the options dialog.
    ScopedScriptedUi scripted;
    TNetwork n = twelveHeads();
    auto s = newCalcSession();
    scripted.attach(*s);
    loadNetwork(*s, n);
    s->net.PipeInts(5, pi::Unsized) = 1;
    s->net.PipeInts(5, pi::SizeIndex) = 0;
    s->IntVars[iv::UnsizedPipeCount] = 1;
    RecordingUi windows;
    s->hosts.calc = &windows;
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
    EXPECT_EQ(out.end, CalcEnd::Complete);
    ASSERT_FALSE(windows.calls.empty());
    EXPECT_EQ(windows.calls[0], "sizing");
    EXPECT_GE(s->net.PipeInts(5, pi::SizeIndex), 1);
}

TEST(InteractiveRun, SupplyChosenInTheOptionsDialogIsUsed) {
    ScopedScriptedUi scripted;
    TNetwork n = twelveHeads();
    auto s = newCalcSession();
    scripted.attach(*s);
    loadNetwork(*s, n);
    s->IntVars[iv::WaterSupplyCount] = 1;
    s->WaterSupplyNames[1][0] = "Town main";
    s->WaterSupplyPoints[1] = {};
    s->WaterSupplyPoints[1][1] = 6.0;
    s->WaterSupplyPoints[1][2] = 2000;
    s->WaterSupplyPoints[1][3] = 4.0;
    RecordingUi windows;
    s->hosts.calc = &windows;
    windows.onOptions = [](CalcRun& run) { qor::test::setHeader(run.s, hl::WaterSupply, "Town main"); };
    RunHydraulicCalculation(*s, calcmode::Interactive);
    EXPECT_EQ(s->IntVars[iv::SelectedWaterSupply], 1);
    const double q = s->FloatVars[fv::SourceFlow];
    EXPECT_NEAR(s->FloatVars[fv::SourcePressure], 6.0 - q / 1000, 0.002);
}

TEST(InteractiveRun, CancelInADialogOrDuringAPass) {
    // Closing the options dialog without OK leaves CancelRequested at 1.
    {
        ScopedScriptedUi scripted;
        auto s = newCalcSession();
        scripted.attach(*s);
        loadNetwork(*s, twelveHeads());
        s->FloatVars[fv::SourceFlow] = 99;
        RecordingUi windows;
        s->hosts.calc = &windows;
        windows.onOptions = [](CalcRun& run) { run.s.IntVars[iv::CancelRequested] = 1; };
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
        EXPECT_EQ(out.end, CalcEnd::Cancelled);
        EXPECT_EQ(out.passes, 0);
        EXPECT_EQ(s->IntVars[iv::CalcState], 1);
        EXPECT_EQ(s->FloatVars[fv::SourceFlow], 0);
        EXPECT_EQ(windows.calls.back(), "close");
        EXPECT_EQ(scripted.host.busyDepth, 0);
    }
    // Cancel pressed in the progress box while the passes run.
    {
        ScopedScriptedUi scripted;
        auto s = newCalcSession();
        scripted.attach(*s);
        loadNetwork(*s, twelveHeads());
        RecordingUi windows;
        s->hosts.calc = &windows;
        CancelAtPoll host(*s, 5);
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
        EXPECT_EQ(out.end, CalcEnd::Cancelled);
        EXPECT_EQ(out.passes, 2); // two yields before the passes, two in each
        EXPECT_EQ(s->IntVars[iv::CalcState], 1);
        EXPECT_EQ(s->FloatVars[fv::SourceFlow], 0);
        EXPECT_EQ(s->FloatVars[fv::SourcePressure], 0);
        EXPECT_EQ(windows.calls.back(), "close");
    }
}

TEST(InteractiveRun, ErrorEndsInTheErrorReportAndTheCancelExit) {
    ScopedScriptedUi scripted;
    scripted.host.replies.push_back(MsgReply::OK);
    auto s = newCalcSession();
    scripted.attach(*s);
    ScopedProgramFolder folder; // the error log goes here
    folder.attach(*s);
    loadNetwork(*s, twelveHeads());
    s->pipeData.BoreTable[1][1] = 0; // a size without a bore divides by zero
    s->FloatVars[fv::SourceFlow] = 99;
    const std::string logBefore = std::filesystem::exists(errorLogPath(*s)) ? readFile(errorLogPath(*s)) : "";
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
    EXPECT_EQ(out.end, CalcEnd::Failed);
    const std::string logAfter = readFile(errorLogPath(*s));
    ASSERT_GT(logAfter.size(), logBefore.size());
    const std::string entry = logAfter.substr(logBefore.size());
    EXPECT_NE(entry.find("Division by zero"), std::string::npos) << entry;
    EXPECT_NE(entry.find("11 : QOR"), std::string::npos) << entry;
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    EXPECT_EQ(scripted.host.messages[0].title, "Calculation Error");
    EXPECT_EQ(scripted.host.messages[0].text,
              "QOR has not been able to complete the calculation please try selecting a new set of heads / nozzles");
    EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(s->IntVars[iv::CalcState], 1);
    EXPECT_EQ(s->FloatVars[fv::SourceFlow], 0);
    EXPECT_EQ(s->FloatVars[fv::SourcePressure], 0);
    EXPECT_EQ(scripted.host.busyDepth, 0);
}

// The result phases are part of the run, not of its windows: a session with
// no window host at all still ends with the summary and CalcState 3.
TEST(InteractiveRun, ResultPhasesFollowThePressuresWithoutAnyWindow) {
    auto s = newCalcSession();
    loadNetwork(*s, twelveHeads());
    ASSERT_EQ(s->hosts.ui, nullptr);
    ASSERT_EQ(s->hosts.calc, nullptr);
    ASSERT_EQ(s->hosts.calcResults, nullptr);
    ASSERT_EQ(s->hosts.app, nullptr);
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
    EXPECT_EQ(out.end, CalcEnd::Complete);
    EXPECT_EQ(s->IntVars[iv::CalcState], 3);
    EXPECT_GT(s->FloatVars[fv::SourceFlow], 700);
    EXPECT_NE(s->sd[sdv::CalcSummaryText].find("Heads under pressure:"), std::string::npos);
    EXPECT_EQ(s->sd[sdv::CalcSummaryTitle].rfind("Source Duty =", 0), 0u) << s->sd[sdv::CalcSummaryTitle];
}

// RF=1 keeps every head at its start pressure: the balance can never close.
TEST(NotBalanced, EndsAfterThePassLimitAndSaysSo) {
    for (bool supply : {false, true}) {
        SCOPED_TRACE(supply ? "supply" : "no supply");
        ScopedScriptedUi scripted;
        TNetwork n = twelveHeads();
        n.commentLine = "RF=1";
        if (supply) n.supply = {{0, 5.0}, {2000, 3.0}};
        auto s = newCalcSession();
        scripted.attach(*s);
        loadNetwork(*s, n);
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
        EXPECT_EQ(out.end, CalcEnd::Complete);
        EXPECT_EQ(out.finish, BalanceFinish::PassLimit);
        EXPECT_FALSE(out.converged());
        EXPECT_EQ(s->IntVars[iv::IterationsUsed], 201);
        EXPECT_LE(out.passes, 201 + 25); // bounded whatever the restarts
        // The measures the summary judges the balance by are beyond their limits.
        EXPECT_GT(s->FloatVars[fv::LastPressureMismatch], 0.005);
        // Pressures are still walked.
        EXPECT_GT(s->net.PipeFloats(13, pf::EndPressure), -99);
    }
}

TEST(NotBalanced, StiffHeadsAreBoundedToo) {
    ScopedScriptedUi scripted;
    TNetwork n = twelveHeads();
    for (auto& h : n.heads)
        h.k = 4000;
    n.heads[11].k = 80;
    for (std::size_t i = 1; i < n.pipes.size(); ++i)
        n.pipes[i].bore = 15.0;
    auto s = newCalcSession();
    scripted.attach(*s);
    loadNetwork(*s, n);
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Silent);
    EXPECT_EQ(out.end, CalcEnd::SilentDone);
    EXPECT_LE(s->IntVars[iv::IterationsUsed], 201);
    if (!out.converged()) {
        EXPECT_EQ(s->IntVars[iv::IterationsUsed], 201);
    }
    EXPECT_TRUE(std::isfinite(s->FloatVars[fv::SourcePressure]));
}

} // namespace
} // namespace qor::test
