// Result statistics: extremes, counts and velocity bands on tables set by
// hand, so every figure can be checked against its definition.
#include <gtest/gtest.h>

#include <cmath>

#include "calculation/calc_results.h"
#include "results_support.h"
#include "support/scripted_uihost.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

constexpr double Bore = 50.0;                          // mm
constexpr double AreaFactor = 0.04712 * Bore * Bore;   // L/min per m/s in this bore

// Five pipes of bore 50 in a line from the source, a head at the end of
// pipes 2 to 5; the flows and pressures are set by each test.
struct StatsCase {
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;
    ResultsState st;
    ScopedScriptedUi ui;

    StatsCase() {
        ui.attach(*s);
        TNetwork n;
        for (int i = 1; i <= 5; ++i) {
            TPipe p;
            p.from = i;
            p.to = i + 1;
            p.bore = Bore;
            p.length = 2.0 * i;
            n.pipes.push_back(p);
        }
        for (int pipe = 2; pipe <= 5; ++pipe)
            n.heads.push_back(THead{pipe, 80, 10, 5, 0.5});
        loadNetwork(*s, n);
        addHeadDetails(*s, n, {{3, {0, 0}}, {4, {3, 0}}, {5, {6, 0}}, {6, {9, 0}}});
        auto& net = s->net;
        for (int p = 1; p <= 5; ++p) {
            net.PipeFloats(p, pf::TotalLength) = 2.0 * p;
            net.PipeFloats(p, pf::EndPressure) = 1.0;
        }
        for (int h = 1; h <= 4; ++h) {
            net.HeadFloats(h, hf::HeadPressure) = 1.0;
            net.HeadFloats(h, hf::HeadFlow) = 80.0;
            net.HeadFloats(h, hf::HeadHeight) = h;
        }
        // The start values the pressures step hands over.
        auto& fv = s->FloatVars;
        for (int slot : {fv::LowestHeadLevel, fv::LowestHeadPressure, fv::LowestHeadFlow, fv::LowestHeadDensity})
            fv[slot] = 1.0e20;
        for (int slot : {fv::HighestHeadLevel, fv::LargestHeadArea, fv::HighestHeadPressure, fv::HighestHeadFlow,
                         fv::HighestHeadDensity})
            fv[slot] = -1.0e20;
        fv[fv::ComputedOutflow] = fv[fv::TotalHydrantFlow];
        fv[fv::HeadPressureMismatch] = 0;
        fv[fv::FluidSg] = 1.0;
        qor::test::setHeader(*s, hl::InstallationNumbers, "-4MRH"); // no most remote heads search here
        run = std::make_unique<CalcRun>(*s, calcmode::Interactive);
    }
    void velocity(int p, double v) { s->net.PipeFloats(p, pf::PipeFlow) = v * AreaFactor; }
    void run_() { resultStatistics(*run, st); }
};

TEST(ResultStatistics, HighestVelocityKeepsItsRealValueWhileTheBandStopsAt119) {
    StatsCase c;
    c.velocity(1, 2.5);
    c.velocity(2, 250.0);
    c.velocity(3, 119.7);
    c.velocity(4, 10.0); // equal to the limit: not fast
    c.velocity(5, 0.0);
    c.run_();
    const auto& fv = c.s->FloatVars;
    EXPECT_NEAR(fv[fv::HighestVelocity], 250.0, 1e-3);
    EXPECT_NEAR(c.s->net.PipeFloats(2, pf::Velocity), 250.0, 1e-3);
    EXPECT_EQ(c.s->IntVars[iv::FastestPipe], 2);
    EXPECT_EQ(fv[fv::LowestVelocity], 0.0);
    EXPECT_EQ(c.st.VelocityBandCounts[119], 2);
    EXPECT_EQ(c.st.VelocityBandCounts[10], 1);
    EXPECT_EQ(c.st.VelocityBandCounts[2], 1);
    EXPECT_EQ(c.st.VelocityBandCounts[0], 1);
    EXPECT_EQ(c.s->IntVars[iv::FastPipeCount], 2);
    EXPECT_EQ(c.s->IntVars[iv::PipesWithoutFlow], 1);
}

TEST(ResultStatistics, PipeOneSeedsTheExtremesAndTheFirstFastestPipeWins) {
    StatsCase c;
    c.velocity(1, 3.0);
    c.velocity(2, 3.0);
    c.velocity(3, 1.0);
    c.velocity(4, 2.0);
    c.velocity(5, 3.0);
    auto& net = c.s->net;
    for (int p = 1; p <= 5; ++p)
        net.PipeFloats(p, pf::FrictionDrop) = -0.01 * p; // drops are taken by magnitude
    net.PipeInts(4, pi::ValveType) = 3;
    net.PipeInts(3, pi::NominalSize) = 32;
    net.PipeFloats(2, pf::AddedLength) = 1.5;
    c.run_();
    const auto& fv = c.s->FloatVars;
    EXPECT_EQ(c.s->IntVars[iv::FastestPipe], 1);
    EXPECT_NEAR(fv[fv::HighestVelocity], 3.0, 1e-5);
    EXPECT_NEAR(fv[fv::LowestVelocity], 1.0, 1e-5);
    EXPECT_NEAR(fv[fv::HighestValveVelocity], 2.0, 1e-5);
    EXPECT_EQ(c.s->IntVars[iv::MinNominalSize], 32);
    EXPECT_NEAR(fv[fv::LowestPipeFlow], 1.0 * AreaFactor, 1e-3);
    EXPECT_NEAR(fv[fv::HighestPipeFlow], 3.0 * AreaFactor, 1e-3);
    EXPECT_NEAR(fv[fv::LowestPipeDrop], 0.01, 1e-7);
    EXPECT_NEAR(fv[fv::HighestPipeDrop], 0.05, 1e-7);
    // Loss per metre: 0.01 p bar over 2 p m (+0.001) = 5 mbar/m less a hair.
    EXPECT_NEAR(fv[fv::LowestLossPerMetre], 0.01 * 1000 / 2.001, 1e-4);
    EXPECT_NEAR(fv[fv::HighestLossPerMetre], 0.05 * 1000 / 10.001, 1e-4);
    EXPECT_NEAR(fv[fv::ShortestEqLength], 2.0, 1e-6);
    EXPECT_NEAR(fv[fv::LongestEqLength], 10.0, 1e-6);
    // Volume: (2+4+6+8+10 m + 1.5 m added) x pi/4 x 0.05^2.
    EXPECT_NEAR(fv[fv::PipeVolume], 31.5 * 3.14159 * 2500 / 4e6, 1e-6);
    EXPECT_EQ(c.st.VelocityBandCounts[3], 3);
}

TEST(ResultStatistics, HeadCountsTolerancesAndHeadsWithoutACode) {
    StatsCase c;
    for (int p = 1; p <= 5; ++p)
        c.velocity(p, 1.0);
    auto& net = c.s->net;
    net.HeadFloats(1, hf::HeadPressure) = 2.0;   // exactly 2 bar: counts above 2 bar
    net.HeadFloats(2, hf::HeadPressure) = 0.499; // 0.001 below its minimum: not under pressure
    net.HeadFloats(3, hf::HeadPressure) = 0.498; // 0.002 below: under pressure
    net.HeadFloats(3, hf::HeadFlow) = 49.99;     // 4.999 mm/min: within 0.001 of 5, not counted
    net.HeadFloats(2, hf::HeadFlow) = 49.98;     // 4.998: under density
    net.HeadFloats(4, hf::HeadCodeRow) = -1;     // no head code
    net.HeadFloats(4, hf::HeadPressure) = 9.0;
    net.HeadFloats(4, hf::HeadFlow) = 999.0;
    net.PipeFloats(5, pf::EndPressure) = 9.25; // head 4 sits at the end of pipe 5
    c.run_();
    const auto& fv = c.s->FloatVars;
    const auto& iv = c.s->IntVars;
    EXPECT_EQ(iv[iv::HeadsAbove2Bar], 2); // head 1 and the uncoded head 4
    EXPECT_EQ(iv[iv::HeadsUnderPressure], 1);
    EXPECT_EQ(iv[iv::HeadsUnderDensity], 1);
    // Outflow: K sqrt(p) of every operating head, coded or not.
    const double outflow = 80 * (std::sqrt(2.0) + std::sqrt(0.499) + std::sqrt(0.498) + std::sqrt(9.0));
    EXPECT_NEAR(fv[fv::ComputedOutflow], outflow, 1e-3);
    EXPECT_NEAR(fv[fv::HeadPressureMismatch], 1.0, 1e-6); // |1.0 - 2.0| of head 1 beats 0.25 of head 4
    EXPECT_NEAR(fv[fv::HighestHeadPressure], 2.0, 1e-6);  // the uncoded head's 9 bar is left out
    EXPECT_NEAR(fv[fv::HighestHeadFlow], 80.0, 1e-6);
    EXPECT_NEAR(fv[fv::LowestHeadPressure], 0.498, 1e-6);
    EXPECT_NEAR(fv[fv::LowestHeadDensity], 4.998, 1e-5);
    EXPECT_NEAR(fv[fv::LowestHeadLevel], 1.0, 1e-6);
    EXPECT_NEAR(fv[fv::HighestHeadLevel], 3.0, 1e-6);
    EXPECT_NEAR(fv[fv::LargestHeadArea], 10.0, 1e-6);
}

TEST(ResultStatistics, OnlySelectedHeadsOperateWhenTheSelectionIsOn) {
    StatsCase c;
    for (int p = 1; p <= 5; ++p)
        c.velocity(p, 1.0);
    c.s->IntVars[iv::HeadSelectionOn] = 1;
    c.s->net.HeadSelected[1] = 0;
    c.s->net.HeadFloats(1, hf::HeadPressure) = 5.0;
    c.run_();
    EXPECT_EQ(c.s->IntVars[iv::HeadsAbove2Bar], 0);
    EXPECT_NEAR(c.s->FloatVars[fv::ComputedOutflow], 3 * 80.0, 1e-4);
    EXPECT_NEAR(c.s->FloatVars[fv::LowestHeadLevel], 2.0, 1e-6);
}

TEST(ResultStatistics, NoCodedHeadLeavesTheHeadExtremesAtZero) {
    StatsCase c;
    for (int p = 1; p <= 5; ++p)
        c.velocity(p, 1.0);
    for (int h = 1; h <= 4; ++h)
        c.s->net.HeadFloats(h, hf::HeadCodeRow) = 0;
    c.run_();
    const auto& fv = c.s->FloatVars;
    for (int slot : {fv::LowestHeadLevel, fv::HighestHeadLevel, fv::LargestHeadArea, fv::LowestHeadPressure,
                     fv::HighestHeadPressure, fv::LowestHeadFlow, fv::HighestHeadFlow, fv::LowestHeadDensity,
                     fv::HighestHeadDensity})
        EXPECT_EQ(fv[slot], 0.0) << slot;
    EXPECT_NEAR(fv[fv::ComputedOutflow], 4 * 80.0, 1e-4);
}

TEST(ResultStatistics, CodedHeadsWithoutAreaLeaveOnlyTheDensityExtremesAtZero) {
    StatsCase c;
    for (int p = 1; p <= 5; ++p)
        c.velocity(p, 1.0);
    for (int h = 1; h <= 4; ++h)
        c.s->net.HeadFloats(h, hf::HeadArea) = 0;
    c.run_();
    const auto& fv = c.s->FloatVars;
    EXPECT_EQ(fv[fv::LowestHeadDensity], 0.0);
    EXPECT_EQ(fv[fv::HighestHeadDensity], 0.0);
    EXPECT_NEAR(fv[fv::HighestHeadFlow], 80.0, 1e-6);
    EXPECT_EQ(c.s->IntVars[iv::HeadsUnderDensity], 0);
}

TEST(ResultStatistics, NfpaRulesSetTheVelocityLimitAndTheFirstRemoteHead) {
    struct Row {
        int nfpa;
        double limit;
        int fast;
    };
    for (Row r : {Row{1, 10.0, 1}, Row{2, 10.0, 1}, Row{3, 6.1, 2}}) {
        SCOPED_TRACE(r.nfpa);
        StatsCase c;
        c.velocity(1, 6.1); // equal to the NFPA 3 limit
        c.velocity(2, 6.2);
        c.velocity(3, 10.5);
        c.velocity(4, 1);
        c.velocity(5, 1);
        c.s->IntVars[iv::PipeDataNfpaType] = r.nfpa;
        c.s->IntVars[iv::ReferenceHead] = 3;
        c.run_();
        EXPECT_DOUBLE_EQ(c.st.VelocityLimitOfRun, r.limit);
        EXPECT_EQ(c.s->IntVars[iv::FastPipeCount], r.fast);
        // The search is skipped under NFPA pipe data; the reference head
        // stands first in the remote rows.
        EXPECT_EQ(c.s->IntVars[iv::RemoteHeadRows], r.nfpa == 1 ? 0 : 3);
    }
}

TEST(ResultStatistics, ABoreOfZeroRaisesAnError) {
    StatsCase c;
    c.s->pipeData.BoreTable[1][1] = 0;
    EXPECT_THROW(c.run_(), QorError);
}

} // namespace
} // namespace qor::test
