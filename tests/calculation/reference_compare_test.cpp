// The engine against the independent reference solver on networks that
// exercise loops, hydrants, orifice plates, rises, a supply curve and
// Darcy-Weisbach with a heavier fluid.
#include <gtest/gtest.h>

#include <cmath>

#include "calculation/calc_columns.h"
#include "calculation/calc_run.h"
#include "reference_solver.h"
#include "support/scripted_uihost.h"
#include "test_network.h"

namespace qor::test {
namespace {

// Two-loop grid: riser, feed main with an orifice plate, two cross mains
// joined by three branch lines carrying six heads, two arm-over heads and a
// hydrant allowance.
TNetwork twoLoopGrid() {
    TNetwork n;
    auto pipe = [&](int from, int to, double bore, double length, double rise = 0) {
        n.pipes.push_back(pipeOf(from, to, bore, length, rise));
        return int(n.pipes.size());
    };
    pipe(1, 2, 80.8, 12, 4);   // 1 riser
    pipe(2, 3, 80.8, 20);      // 2 feed main
    pipe(3, 4, 53.1, 4);       // 3 cross main A
    pipe(4, 5, 53.1, 4);       // 4
    pipe(3, 9, 36.0, 3);       // 5 branch 1
    pipe(9, 10, 36.0, 3);      // 6
    pipe(10, 6, 36.0, 3);      // 7
    pipe(4, 11, 36.0, 3);      // 8 branch 2
    pipe(11, 12, 36.0, 3);     // 9
    pipe(12, 7, 36.0, 3);      // 10
    pipe(5, 13, 36.0, 3);      // 11 branch 3
    pipe(13, 14, 36.0, 3);     // 12
    pipe(14, 8, 36.0, 3);      // 13
    pipe(6, 7, 53.1, 4);       // 14 cross main B, closes loop 1
    pipe(7, 8, 53.1, 4);       // 15 closes loop 2
    pipe(6, 15, 27.3, 1.5, 0.3); // 16 arm-over
    pipe(8, 16, 27.3, 1.5, 0.3); // 17 arm-over
    pipe(7, 17, 53.1, 6);      // 18 hydrant outlet
    n.pipes[1].orificeK = 1400;
    n.pipes[17].hydrantFlow = 150;
    for (int p : {5, 6, 8, 9, 11, 12, 16, 17})
        n.heads.push_back(THead{p, 80, 12, 5, 0.5});
    n.loops = {{3, 8, 9, 10, -14, -7, -6, -5}, {4, 11, 12, 13, -15, -10, -9, -8}};
    return n;
}

// A branch line rising from the riser, four heads each a storey above the last.
TNetwork risingBranch() {
    TNetwork n;
    auto pipe = [&](int from, int to, double bore, double length, double rise) {
        n.pipes.push_back(pipeOf(from, to, bore, length, rise));
    };
    pipe(1, 2, 53.1, 8, 5);
    pipe(2, 3, 41.9, 3.2, 3);
    pipe(3, 4, 41.9, 3.2, 3);
    pipe(4, 5, 36.0, 3.2, 3);
    pipe(5, 6, 27.3, 3.2, 3);
    for (int p : {2, 3, 4, 5})
        n.heads.push_back(THead{p, 57, 9, 5, 0.35});
    return n;
}

struct Tolerances {
    double flowFraction = 0.005;
    double pressure = 0.005;
};

void compareWithReference(const TNetwork& n, const char* label) {
    SCOPED_TRACE(label);
    auto s = newCalcSession();
    loadNetwork(*s, n);
    ScopedScriptedUi scripted;
    scripted.attach(*s);
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
    ASSERT_EQ(out.end, CalcEnd::Complete);
    EXPECT_TRUE(out.converged());
    // The result phases that follow the pressures may say that so small a
    // network has no group of four most remote heads; nothing else is said.
    for (const auto& m : scripted.host.messages)
        if (m.text != "Cannot determine 4 remotest heads") ADD_FAILURE() << "[" << m.title << "] " << m.text;

    // Continuity: the source flow is what the heads and hydrants discharge,
    // apart from the last pass's head flow changes, which are not carried.
    double discharged = s->FloatVars[fv::TotalHydrantFlow];
    for (std::size_t h = 1; h <= n.heads.size(); ++h)
        discharged += s->net.HeadFloats(int(h), hf::HeadFlow);
    EXPECT_NEAR(s->FloatVars[fv::SourceFlow], discharged, n.heads.size() * s->FloatVars[fv::LastHeadFlowChange] + 1e-9);

    const RefSolution ref = referenceSolve(n);
    const Tolerances tol;
    EXPECT_NEAR(s->FloatVars[fv::SourceFlow], ref.sourceFlow, tol.flowFraction * ref.sourceFlow);
    EXPECT_NEAR(s->FloatVars[fv::SourcePressure], ref.sourcePressure, tol.pressure);
    for (std::size_t h = 1; h <= n.heads.size(); ++h) {
        SCOPED_TRACE("head " + std::to_string(h));
        EXPECT_NEAR(s->net.HeadFloats(int(h), hf::HeadFlow), ref.headFlow[h], tol.flowFraction * ref.headFlow[h]);
        const int node = n.pipes[std::size_t(n.heads[h - 1].pipe - 1)].to;
        EXPECT_NEAR(s->net.HeadFloats(int(h), hf::HeadPressure), ref.nodePressure[std::size_t(node)], tol.pressure);
    }
    const auto engine = enginePressures(*s, n);
    for (std::size_t node = 1; node < engine.size(); ++node) {
        if (engine[node] == -100.0 && ref.nodePressure[node] == 0.0) continue; // not a node
        SCOPED_TRACE("node " + std::to_string(node));
        EXPECT_NEAR(engine[node], ref.nodePressure[node], tol.pressure);
    }
    for (std::size_t p = 1; p <= n.pipes.size(); ++p) {
        SCOPED_TRACE("pipe " + std::to_string(p));
        EXPECT_NEAR(s->net.PipeFloats(int(p), pf::PipeFlow), ref.pipeFlow[p],
                    std::max(0.5, tol.flowFraction * std::fabs(ref.pipeFlow[p])));
    }
}

TEST(ReferenceCompare, TwoLoopGridWithHydrantAndOrificePlate) { compareWithReference(twoLoopGrid(), "grid"); }

TEST(ReferenceCompare, RisingBranchOfFourHeads) { compareWithReference(risingBranch(), "rising branch"); }

TEST(ReferenceCompare, GridOnAFourPointSupplyCurve) {
    TNetwork n = twoLoopGrid();
    n.supply = {{0, 7.0}, {600, 6.4}, {1200, 5.2}, {1800, 3.5}};
    n.pumpAdjustment = 2.0;
    compareWithReference(n, "supply curve");
}

TEST(ReferenceCompare, DarcyWeisbachWithHeavierFluid) {
    TNetwork n = twoLoopGrid();
    n.fluidLine = "Brine DWF SG=1.2 DENS=1198 VISC=1.4";
    n.rule = 2;
    n.sg = 1.2;
    n.density = 1198;
    n.viscosity = 1.4;
    compareWithReference(n, "Darcy-Weisbach");
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// The remote head needs its minimum pressure rather than its density: the
// head held at its design pressure by the nozzle balance. The pipes must keep
// carrying exactly what the heads discharge.
TEST(ReferenceCompare, HeadHeldAtItsMinimumPressure) {
    TNetwork n;
    auto pipe = [&](int from, int to, double bore, double length, double rise) {
        n.pipes.push_back(pipeOf(from, to, bore, length, rise));
    };
    pipe(1, 2, 53.1, 10, 3);
    pipe(2, 3, 36.0, 3, 0);
    pipe(3, 4, 27.3, 4, 1);
    pipe(3, 5, 27.3, 2, 0);
    n.heads = {THead{2, 80, 12, 5, 0.5}, THead{3, 80, 6, 5, 1.0}, THead{4, 80, 12, 5, 0.5}};
    compareWithReference(n, "minimum pressure");
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// Large heads whose minimum pressure gives more than their density asks, on
// a branch that rises a storey between heads, with a fluid heavier than
// water. The run holds the head of the lowest density at its design point
// while the others are off it; that hold sets the level of the whole result.
TEST(ReferenceCompare, LowestDensityHeadHeldAtItsDesignPoint) {
    TNetwork n;
    n.fluidLine = "Antifreeze SG=1.1";
    n.sg = 1.1;
    auto pipe = [&](int from, int to, double bore, double length, double rise) {
        n.pipes.push_back(pipeOf(from, to, bore, length, rise));
    };
    pipe(1, 2, 53.1, 9.0, 7.0);  // 1 riser
    pipe(2, 3, 41.9, 4.4, 0);    // 2 head 1
    pipe(3, 4, 36.0, 5.2, 2.8);  // 3 up a storey
    pipe(4, 5, 36.0, 3.6, 0);    // 4 head 2
    pipe(5, 6, 27.3, 4.6, 2.8);  // 5 up a storey
    pipe(6, 7, 27.3, 3.9, 0);    // 6 head 3
    // K115 at 0.35 bar with SG 1.1: 115 x sqrt(0.35 / 1.1) = 64.9 L/min,
    // above the 9 m2 x 5 mm/min = 45 L/min of the density.
    n.heads = {THead{2, 115, 9, 5, 0.35}, THead{4, 115, 9, 5, 0.35}, THead{6, 115, 9, 5, 0.35}};
    compareWithReference(n, "held at the design point");
}

} // namespace
} // namespace qor::test
