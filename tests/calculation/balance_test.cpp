// Start flows, loop balance, supply curve, nozzle factor and the iteration
// control's rules, each on a small table or network.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "calculation/calc_internal.h"
#include "core/supply_curve.h"
#include "support/scripted_uihost.h"
#include "test_network.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

TNetwork branchWithHydrant() {
    TNetwork n;
    auto pipe = [&](int from, int to) {
        TPipe p;
        p.from = from;
        p.to = to;
        p.bore = 53.1;
        p.length = 4;
        n.pipes.push_back(p);
    };
    pipe(1, 2); // 1
    pipe(2, 3); // 2
    pipe(3, 4); // 3
    pipe(2, 5); // 4
    pipe(5, 6); // 5
    n.pipes[4].hydrantFlow = 250;
    n.heads.push_back(THead{3, 0, 10, 5, 0});   // K 0
    n.heads.push_back(THead{2, 80, 6, 5, 1.0}); // design 30 L/min at 0.14 bar, minimum 1 bar
    return n;
}

struct Fixture {
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;
    Fixture(const TNetwork& n, UiHost& ui, int mode = calcmode::Silent) {
        s->hosts.ui = &ui;
        loadNetwork(*s, n);
        run = std::make_unique<CalcRun>(*s, mode);
        EXPECT_TRUE(calc::setUp(*run));
        calc::readBalanceOptions(*run);
    }
};

TEST(StartFlows, HeadsHydrantsAndMinimumPressure) {
    ScopedScriptedUi scripted;
    Fixture f(branchWithHydrant(), scripted.host);
    auto& net = f.s->net;
    calc::startBalancing(*f.run);
    EXPECT_EQ(f.s->sd[sdv::ProgressMessage], "Balancing flows in loops");
    // K 0 becomes 0.01 and stays in the table.
    EXPECT_DOUBLE_EQ(net.HeadFloats(1, hf::KFactor), 0.01);
    EXPECT_DOUBLE_EQ(net.HeadFloats(1, hf::HeadFlow), 50);
    EXPECT_DOUBLE_EQ(net.HeadFloats(1, hf::HeadFlowChange), 50);
    EXPECT_DOUBLE_EQ(net.HeadFloats(1, hf::HeadPressure), 25e6);
    // First stage: the minimum pressure governs and the flow follows from it.
    EXPECT_DOUBLE_EQ(net.HeadFloats(2, hf::HeadPressure), 1.0);
    EXPECT_DOUBLE_EQ(net.HeadFloats(2, hf::HeadDesignPressure), 1.0);
    EXPECT_DOUBLE_EQ(net.HeadFloats(2, hf::HeadFlow), 80.0);
    EXPECT_DOUBLE_EQ(f.run->TotalDesignFlow, 130.0);
    // The hydrant on pipe 5 loads pipes 5, 4 and 1 only.
    const double expected[] = {0, 250, 0, 0, 250, 250};
    for (int p = 1; p <= 5; ++p)
        EXPECT_DOUBLE_EQ(net.PipeFloats(p, pf::PipeFlow), expected[p]) << p;
    EXPECT_NEAR(f.run->FluidMetresPerBar, 10.2, 1e-12);
    // Second stage: density x area whatever the minimum pressure.
    f.run->BalanceStage = 2;
    calc::startBalancing(*f.run);
    EXPECT_DOUBLE_EQ(net.HeadFloats(2, hf::HeadFlow), 30.0);
    EXPECT_NEAR(net.HeadFloats(2, hf::HeadPressure), 0.140625, 1e-12);
    // The first pass carries the heads' flows up the tree.
    calc::passFirstSteps(*f.run);
    const double carried[] = {0, 250 + 50 + 30, 50 + 30, 50, 250, 250};
    for (int p = 1; p <= 5; ++p)
        EXPECT_DOUBLE_EQ(net.PipeFloats(p, pf::PipeFlow), carried[p]) << p;
}

// A square loop fed at one corner and drawn at the opposite one.
TNetwork squareLoop() {
    TNetwork n;
    auto pipe = [&](int from, int to, double bore) {
        TPipe p;
        p.from = from;
        p.to = to;
        p.bore = bore;
        p.length = 10;
        n.pipes.push_back(p);
    };
    pipe(1, 2, 80.8); // 1
    pipe(2, 3, 53.1); // 2
    pipe(3, 4, 53.1); // 3
    pipe(2, 5, 36.0); // 4
    pipe(5, 4, 36.0); // 5 closes the loop
    n.heads.push_back(THead{3, 115, 25, 10, 0});
    n.loops = {{2, 3, -5, -4}};
    return n;
}

// The pipe a head sits on is its stored row rounded half to even. A row that
// is no pipe of the network, or no number, stops the balancing at that head
// in the first pass (the start flows never look at it), and only when the
// head is operating.
TEST(HeadPipes, StoredRowRoundedOrRefusedInTheFirstPass) {
    struct Case {
        double stored;
        int pipe;  // the pipe taken, 0 when refused
        int error; // the error raised, 0 when none
    };
    const Case cases[] = {
        {3.0, 3, 0},
        {2.5, 2, 0},
        {3.5, 4, 0},
        {4.4, 4, 0},
        {0.0, 0, err::SubscriptOutOfRange},
        {6.0, 0, err::SubscriptOutOfRange},
        {-2.0, 0, err::SubscriptOutOfRange},
        {NAN, 0, err::Overflow},
        {1e300, 0, err::Overflow},
    };
    TNetwork n = branchWithHydrant();
    for (std::size_t i = 0; i < n.pipes.size(); ++i) n.pipes[i].rise = 0.5 * double(i + 1); // every end node its own height
    for (const Case& c : cases) {
        for (const bool operating : {true, false}) {
            ScopedScriptedUi scripted;
            Fixture f(n, scripted.host);
            auto& net = f.s->net;
            net.HeadFloats(1, hf::HeadPipe) = c.stored;
            f.s->IntVars[iv::HeadSelectionOn] = 1;
            net.HeadSelected[1] = operating ? 1 : 0;
            net.HeadSelected[2] = 1;
            calc::startBalancing(*f.run);
            int raised = 0;
            try {
                calc::passFirstSteps(*f.run);
                calc::headBalance(*f.run);
            } catch (const QorError& e) {
                raised = e.number();
            }
            EXPECT_EQ(raised, operating ? c.error : 0) << c.stored << " operating " << operating;
            if (operating && c.pipe != 0) {
                EXPECT_DOUBLE_EQ(net.HeadFloats(1, hf::HeadHeight),
                                 net.PipeFloats(c.pipe, pf::EndNodeZ) - net.PipeFloats(0, pf::EndNodeZ))
                    << c.stored;
            }
        }
    }
}

// A head on a pipe whose upstream chain never reaches the source stops the
// first pass with an error instead of walking for ever.
TEST(HeadPipes, ChainWithoutTheSourceIsRefused) {
    ScopedScriptedUi scripted;
    Fixture f(branchWithHydrant(), scripted.host);
    f.s->net.PipeInts(3, pi::UpstreamPipe) = 3; // head 1's pipe feeds itself
    calc::startBalancing(*f.run);
    try {
        calc::passFirstSteps(*f.run);
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), err::InvalidProcedureCall);
        EXPECT_EQ(e.description(), "Pipe 3 has no path to the source");
    }
}

TEST(LoopBalance, BalancesTheLoopAndRecordsTheImbalance) {
    ScopedScriptedUi scripted;
    Fixture f(squareLoop(), scripted.host);
    auto& net = f.s->net;
    calc::startBalancing(*f.run);
    net.HeadFloats(1, hf::HeadFlowChange) = 400; // carried along one side of the loop
    net.HeadFloats(1, hf::HeadFlow) = 400;
    calc::passFirstSteps(*f.run);
    double sum = 0;
    for (int e : {2, 3, -5, -4})
        sum += (e > 0 ? 1 : -1) * net.PipeFloats(std::abs(e), pf::FrictionDrop);
    EXPECT_LE(std::fabs(sum), 0.01 / 4);
    // The imbalance kept is the loop sum the last sweep found before its
    // correction: within the bound that ended the balance, not nothing, and
    // no smaller than what that correction left.
    const double kept = f.s->FloatVars[fv::LoopImbalance];
    EXPECT_LE(kept, double(f.run->BalanceTolerance) / 4);
    EXPECT_GT(kept, 0.0);
    EXPECT_GE(kept, std::fabs(sum));
    // Continuity is kept: what enters node 2 leaves it.
    EXPECT_NEAR(net.PipeFloats(1, pf::PipeFlow), net.PipeFloats(2, pf::PipeFlow) + net.PipeFloats(4, pf::PipeFlow), 1e-9);
    EXPECT_GT(net.PipeFloats(4, pf::PipeFlow), 0);
}

TEST(LoopBalance, StopsAfter81SweepsWhenItCannotMeetItsBound) {
    ScopedScriptedUi scripted;
    Fixture f(squareLoop(), scripted.host);
    calc::startBalancing(*f.run);
    f.run->BalanceTolerance = 0; // no loop sum can be below 0
    calc::passFirstSteps(*f.run);
    EXPECT_EQ(f.run->outcome.loopSweeps, 81);
    EXPECT_GT(f.s->FloatVars[fv::LoopImbalance], 0);
}

// Up to 81 sweeps over every loop in each pass: Cancel is looked at between
// two sweeps, so a press stops the balance at the next look.
TEST(LoopBalance, CancelIsLookedAtBetweenSweeps) {
    for (int k : {1, 3, 80, 0}) {
        SCOPED_TRACE(k);
        ScopedScriptedUi scripted;
        Fixture f(squareLoop(), scripted.host);
        CancelAtPoll host(*f.s, k);
        calc::startBalancing(*f.run);
        f.run->BalanceTolerance = 0; // every sweep leaves the loop unbalanced
        if (k == 0) {
            calc::passFirstSteps(*f.run);
            EXPECT_EQ(host.polls, 80);
            EXPECT_EQ(f.run->outcome.loopSweeps, 81);
            continue;
        }
        EXPECT_THROW(calc::passFirstSteps(*f.run), CalcCancelled);
        EXPECT_EQ(host.polls, k);
        EXPECT_EQ(f.run->outcome.loopSweeps, k);
    }
}

TEST(LoopBalance, LoopWithoutFlowIsLeftAlone) {
    ScopedScriptedUi scripted;
    TNetwork n = squareLoop();
    n.heads[0].density = 0; // no flow anywhere
    Fixture f(n, scripted.host);
    calc::startBalancing(*f.run);
    f.s->FloatVars[fv::LoopImbalance] = 7;
    calc::passFirstSteps(*f.run);
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(f.s->net.PipeFloats(p, pf::PipeFlow), 0);
    EXPECT_EQ(f.s->FloatVars[fv::LoopImbalance], 0);
    EXPECT_EQ(f.run->outcome.loopSweeps, 1);
}

TEST(SupplyCurve, PointsLinesAndTheEndOfTheCurve) {
    auto s = newCalcSession();
    auto& w = s->WaterSupplyPoints[1];
    w = {};
    // Three entered points; points 4 to 8 are empty (stored as 0).
    w[0] = 0;
    w[1] = 6.0;
    w[2] = 500;
    w[3] = 5.0;
    w[4] = 1000;
    w[5] = 3.0;
    struct Case {
        double q, p;
        bool exceeded;
    };
    const Case cases[] = {
        {0, 6.0, false},
        {500, 5.0, false},    // a point's own flow gives its pressure
        {250, 5.5, false},
        {750, 4.0, false},
        {1000, 3.0, false},
        {1001, 3.0, true},    // beyond the last entered point: its pressure, flagged
        {5000, 3.0, true},
        {-100, 6.2, false},   // below the first point the first line extrapolates
    };
    for (const Case& c : cases) {
        bool exceeded = false;
        EXPECT_NEAR(calc::supplyCurvePressure(*s, 1, c.q, exceeded), c.p, 1e-12) << c.q;
        EXPECT_EQ(exceeded, c.exceeded) << c.q;
    }
    // A line that falls below 0.1 bar is also beyond the curve.
    w[5] = 0.02;
    bool exceeded = false;
    EXPECT_NEAR(calc::supplyCurvePressure(*s, 1, 995, exceeded), 0.02, 1e-12);
    EXPECT_TRUE(exceeded);
    // Eight full points: beyond the eighth its pressure.
    for (int k = 0; k < 8; ++k) {
        w[std::size_t(2 * k)] = 200.0 * k;
        w[std::size_t(2 * k + 1)] = 8.0 - 0.5 * k;
    }
    EXPECT_NEAR(calc::supplyCurvePressure(*s, 1, 1400, exceeded), 4.5, 1e-12);
    EXPECT_FALSE(exceeded);
    EXPECT_NEAR(calc::supplyCurvePressure(*s, 1, 1500, exceeded), 4.5, 1e-12);
    EXPECT_TRUE(exceeded);
}

// Two points of one flow are a step of the curve, as the supply tab stores
// them: the pressure falls at that flow and the curve goes on to its last
// entered point. A flow at the step takes the first of its points.
TEST(SupplyCurve, TwoPointsOfOneFlowAreAStepNotTheEnd) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
        double q, p;
        bool exceeded;
    };
    const std::vector<std::pair<double, double>> step = {{0, 6}, {500, 5}, {500, 4}, {1000, 3}};
    const std::vector<std::pair<double, double>> first = {{100, 6}, {100, 5}, {500, 4}};
    const Case cases[] = {
        {"below the step", step, 250, 5.5, false},
        {"at the step", step, 500, 5.0, false},
        {"past the step", step, 750, 3.5, false},
        {"the last point", step, 1000, 3.0, false},
        {"beyond the last point", step, 1001, 3.0, true},
        {"below a step at the first point", first, 50, 6.0, false},
        {"at a step at the first point", first, 100, 6.0, false},
        {"past a step at the first point", first, 300, 4.5, false},
        {"beyond a step at the first point", first, 600, 4.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = newCalcSession();
        auto& w = s->WaterSupplyPoints[1];
        w = {};
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            w[2 * k] = c.points[k].first;
            w[2 * k + 1] = c.points[k].second;
        }
        ASSERT_FALSE(supplyCurveFault(w)) << "a curve the tab stores and the run takes";
        bool exceeded = false;
        EXPECT_NEAR(calc::supplyCurvePressure(*s, 1, c.q, exceeded), c.p, 1e-12);
        EXPECT_EQ(exceeded, c.exceeded);
    }
}

TEST(SupplyCurve, PumpAdjustmentAndExceededFlagInAPass) {
    ScopedScriptedUi scripted;
    TNetwork n = squareLoop();
    n.supply = {{0, 4.0}, {2000, 3.0}};
    n.pumpAdjustment = 10.2; // 1 bar of water
    Fixture f(n, scripted.host);
    ASSERT_EQ(f.run->SupplyInUse, 1);
    calc::startBalancing(*f.run);
    calc::passFirstSteps(*f.run);
    calc::headBalance(*f.run);
    EXPECT_NEAR(f.run->SourcePressurePass, 4.0 - 250.0 / 2000 + 1.0, 1e-9);
    EXPECT_EQ(f.s->IntVars[iv::SupplyCurveExceeded], 0);
    EXPECT_FLOAT_EQ(f.run->NozzleFactor, 0.8f);
    f.s->WaterSupplyPoints[1][2] = 100; // the source flow now lies beyond the curve
    calc::passFirstSteps(*f.run);
    calc::headBalance(*f.run);
    EXPECT_EQ(f.s->IntVars[iv::SupplyCurveExceeded], 1);
    EXPECT_NEAR(f.run->SourcePressurePass, 3.0 + 1.0, 1e-9);
}

TEST(NozzleBalance, WithoutHeadsTheSourcePressureIs1Bar) {
    ScopedScriptedUi scripted;
    TNetwork n = squareLoop();
    n.heads.clear();
    n.pipes[2].hydrantFlow = 200;
    Fixture f(n, scripted.host);
    calc::startBalancing(*f.run);
    calc::passFirstSteps(*f.run);
    calc::headBalance(*f.run);
    EXPECT_DOUBLE_EQ(f.run->SourcePressurePass, 1.0);
    EXPECT_DOUBLE_EQ(f.run->SourceFlowPass, 200.0);
}

TEST(NozzleBalance, RelaxationFactorRules) {
    struct Case {
        const char* density;
        const char* comments;
        float factor;
    };
    // One head: lowest = highest required, 2.15 - 2 = 0.15, held at 0.6.
    const Case cases[] = {
        {"4", "", 0.6f},
        {"4", "RF=0.5", 0.5f},
        {"4", "RF=0", 0.6f},
        {"10", "", 0.9f},     // above 4 mm/min with pipes of the first size
        {"10", "RF=0.5", 0.5f},
    };
    for (const Case& c : cases) {
        ScopedScriptedUi scripted;
        Fixture f(squareLoop(), scripted.host);
        qor::test::storeAsRead(*f.s, hl::DesignDensity, c.density);
        qor::test::storeAsRead(*f.s, hl::Comments, c.comments);
        calc::readBalanceOptions(*f.run);
        calc::startBalancing(*f.run);
        calc::passFirstSteps(*f.run);
        calc::headBalance(*f.run);
        EXPECT_FLOAT_EQ(f.run->NozzleFactor, c.factor) << c.comments;
    }
    ScopedScriptedUi scripted;
    Fixture f(squareLoop(), scripted.host);
    qor::test::setHeader(*f.s, hl::DesignDensity, "10");
    for (int p = 1; p <= 5; ++p)
        f.s->net.PipeInts(p, pi::SizeIndex) = 2; // no pipe of the first size
    calc::readBalanceOptions(*f.run);
    calc::startBalancing(*f.run);
    calc::passFirstSteps(*f.run);
    calc::headBalance(*f.run);
    EXPECT_FLOAT_EQ(f.run->NozzleFactor, 0.6f);
}

// The passes use the options as the run read them before the first pass: a
// header line changed afterwards does not reach the balancing.
TEST(NozzleBalance, OptionsAreReadOncePerRun) {
    ScopedScriptedUi scripted;
    Fixture f(squareLoop(), scripted.host);
    qor::test::setHeader(*f.s, hl::DesignDensity, "10");
    qor::test::setHeader(*f.s, hl::Comments, "RF=0.5");
    calc::readBalanceOptions(*f.run);
    EXPECT_DOUBLE_EQ(f.run->DesignDensity, 10.0);
    EXPECT_DOUBLE_EQ(f.run->RelaxationOption, 0.5);
    qor::test::setHeader(*f.s, hl::DesignDensity, "4");
    qor::test::setHeader(*f.s, hl::Comments, "RF=0.7");
    calc::startBalancing(*f.run);
    calc::passFirstSteps(*f.run);
    calc::headBalance(*f.run);
    EXPECT_FLOAT_EQ(f.run->NozzleFactor, 0.5f);
}

TEST(NozzleBalance, HeadWithoutAvailablePressureGetsTheFloor) {
    ScopedScriptedUi scripted;
    TNetwork n = squareLoop();
    n.heads.push_back(THead{4, 80, 12, 5, 0});
    n.pipes[3].rise = 30; // the second head sits 30 m up, above what the supply gives
    n.pipes[4].rise = -30;
    n.supply = {{0, 1.5}, {2000, 1.0}};
    Fixture f(n, scripted.host);
    qor::test::setHeader(*f.s, hl::Comments, "RF=0.0001"); // take the available pressure at once
    calc::readBalanceOptions(*f.run);
    calc::startBalancing(*f.run);
    calc::passFirstSteps(*f.run);
    calc::headBalance(*f.run);
    const auto& net = f.s->net;
    EXPECT_NEAR(net.HeadFloats(2, hf::HeadPressure), 0.001, 1e-12);
    EXPECT_NEAR(net.HeadFloats(2, hf::HeadFlow), 80 * std::sqrt(0.001), 1e-9);
}

// The rules at the end of a pass, on the run state alone.
TEST(IterationControl, DivergenceRules) {
    struct Case {
        int iteration, stage, supply;
        float previous, largest, factor;
        calc::PassEnd end;
        int iterationAfter, stageAfter;
        float factorAfter;
    };
    using calc::PassEnd;
    const Case cases[] = {
        // The first three passes of a count period never apply a rule.
        {2, 0, 0, 0.0f, 100.0f, 0.6f, PassEnd::Normal, 3, 0, 0.6f},
        // A rise of more than 2 without a supply in the first stage: stage restart.
        {5, 0, 0, 10.0f, 12.5f, 0.6f, PassEnd::Restart, 0, 2, 0.6f},
        {5, 0, 0, 10.0f, 12.0f, 0.6f, PassEnd::Normal, 6, 0, 0.6f},
        // The same rise with a supply curve changes nothing.
        {5, 0, 1, 10.0f, 12.5f, 0.8f, PassEnd::Normal, 6, 0, 0.8f},
        // A rise of exactly 5 in the second stage or with a supply: raise and restart.
        {5, 2, 0, 10.0f, 15.0f, 0.6f, PassEnd::Restart, 5, 2, 0.65f},
        {5, 0, 1, 10.0f, 15.0f, 0.8f, PassEnd::Restart, 5, 2, 0.85f},
        // A raise above 0.95 holds the factor there and the pass goes on.
        {5, 2, 0, 10.0f, 15.0f, 0.93f, PassEnd::Normal, 6, 2, 0.95f},
        {5, 2, 0, 10.0f, 15.0f, 1.5f, PassEnd::Normal, 6, 2, 0.95f},
        // So is a factor that is no number: each restart would raise it again, for ever.
        {5, 2, 0, 10.0f, 15.0f, NAN, PassEnd::Normal, 6, 2, 0.95f},
        // In the first stage without a supply the rise of 5 is a stage restart.
        {5, 0, 0, 10.0f, 15.0f, 0.6f, PassEnd::Restart, 0, 2, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.iteration << "/" << c.stage << "/" << c.supply << " " << c.previous
                                          << "->" << c.largest << " f " << c.factor);
        ScopedScriptedUi scripted;
        Fixture f(squareLoop(), scripted.host);
        f.run->IterationCount = c.iteration;
        f.run->BalanceStage = c.stage;
        f.run->SupplyInUse = c.supply;
        f.run->PreviousFlowChange = c.previous;
        f.run->LargestFlowChange = c.largest;
        f.run->NozzleFactor = c.factor;
        EXPECT_EQ(calc::endOfPass(*f.run), c.end);
        EXPECT_EQ(f.run->IterationCount, c.iterationAfter);
        EXPECT_EQ(f.run->BalanceStage, c.stageAfter);
        EXPECT_FLOAT_EQ(f.run->NozzleFactor, c.factorAfter);
        if (c.end == PassEnd::Normal) {
            EXPECT_FLOAT_EQ(f.run->PreviousFlowChange, c.largest);
            EXPECT_EQ(scripted.host.yields, 1);
        } else {
            EXPECT_FLOAT_EQ(f.run->PreviousFlowChange, c.previous);
        }
    }
}

TEST(IterationControl, DecisionAfterAPass) {
    struct Case {
        int iteration, offFinal, offCurrent;
        float tolerance;
        calc::NextStep step;
        float toleranceAfter;
        BalanceFinish finish;
    };
    using calc::NextStep;
    const Case cases[] = {
        {201, 3, 3, 0.01f, NextStep::Finish, 0.01f, BalanceFinish::PassLimit},
        {201, 0, 0, 0.01f, NextStep::Finish, 0.01f, BalanceFinish::Converged},
        {200, 3, 3, 0.01f, NextStep::NextPass, 0.01f, BalanceFinish::NotReached},
        {1, 0, 0, 0.01f, NextStep::Finish, 0.01f, BalanceFinish::Converged},
        {1, 3, 2, 0.01f, NextStep::NextPass, 0.01f, BalanceFinish::NotReached},
        {1, 3, 0, 0.01f, NextStep::NextPass, 0.001f, BalanceFinish::NotReached},
        {1, 3, 0, 0.001f, NextStep::Finish, 0.001f, BalanceFinish::ToleranceFloor},
    };
    for (const Case& c : cases) {
        ScopedScriptedUi scripted;
        Fixture f(squareLoop(), scripted.host);
        f.run->IterationCount = c.iteration;
        f.run->HeadsOffFinal = c.offFinal;
        f.run->HeadsOffCurrent = c.offCurrent;
        f.run->BalanceTolerance = c.tolerance;
        EXPECT_EQ(calc::decideNext(*f.run), c.step) << c.iteration;
        EXPECT_FLOAT_EQ(f.run->BalanceTolerance, c.toleranceAfter);
        EXPECT_EQ(f.run->outcome.finish, c.finish);
    }
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// A head found below its design pressure is held at it; the flow change the
// pipes receive is the head's whole change in the pass.
TEST(NozzleBalance, HeadHeldAtDesignPressurePassesItsWholeChangeToThePipes) {
    ScopedScriptedUi scripted;
    TNetwork n;
    for (auto [from, to] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{2, 4}}) {
        TPipe p;
        p.from = from;
        p.to = to;
        p.bore = 36.0;
        p.length = 3;
        n.pipes.push_back(p);
    }
    n.heads = {THead{2, 80, 12, 5, 0.5}, THead{3, 80, 6, 5, 1.0}};
    Fixture f(n, scripted.host);
    auto& net = f.s->net;
    calc::startBalancing(*f.run);
    calc::passFirstSteps(*f.run);
    calc::headBalance(*f.run);
    ASSERT_EQ(calc::endOfPass(*f.run), calc::PassEnd::Normal);
    // Head 2 has fallen to 0.6 bar, under the 1 bar it needs.
    net.HeadFloats(2, hf::HeadPressure) = 0.6;
    net.HeadFloats(2, hf::HeadFlow) = 80 * std::sqrt(0.6);
    net.HeadFloats(2, hf::HeadFlowChange) = 0;
    f.run->ReferenceHead = 1;
    calc::passFirstSteps(*f.run);
    const double before[] = {0, net.HeadFloats(1, hf::HeadFlow), net.HeadFloats(2, hf::HeadFlow)};
    calc::headBalance(*f.run);
    ASSERT_EQ(f.run->ReferenceHead, 2);
    EXPECT_DOUBLE_EQ(net.HeadFloats(2, hf::HeadPressure), 1.0);
    EXPECT_DOUBLE_EQ(net.HeadFloats(2, hf::HeadFlow), 80.0);
    for (int h = 1; h <= 2; ++h)
        EXPECT_NEAR(net.HeadFloats(h, hf::HeadFlowChange), net.HeadFloats(h, hf::HeadFlow) - before[h], 1e-12) << h;
}

} // namespace
} // namespace qor::test
