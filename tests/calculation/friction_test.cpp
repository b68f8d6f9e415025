// Pipe friction and pipe constants.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calculation/calc_internal.h"
#include "test_network.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// A session with one pipe of 54.5 mm bore, 10 m long, C 120, roughness 0.046.
struct OnePipe {
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;

    explicit OnePipe(const std::string& fluidLine = "Water", double sg = 1.0) {
        TNetwork n;
        TPipe p;
        p.from = 1;
        p.to = 2;
        p.bore = 54.5;
        p.length = 10;
        n.pipes.push_back(p);
        loadNetwork(*s, n);
        qor::test::storeAsRead(*s, hl::FluidText, fluidLine);
        s->FloatVars[fv::FluidSg] = sg;
        s->FloatVars[fv::FluidDensity] = 998;
        s->FloatVars[fv::FluidViscosity] = 0.95;
        s->IntVars[iv::PressureLossRule] = 0;
        run = std::make_unique<CalcRun>(*s, calcmode::Silent);
        run->WeldedElbowSize = 65;
        CalcPipeConstants(*run, 1, 1, 1);
    }
    double dropAt(double q) {
        s->net.PipeFloats(1, pf::PipeFlow) = q;
        CalcPipeFriction(*run, 1);
        return s->net.PipeFloats(1, pf::FrictionDrop);
    }
};

TEST(Friction, HazenWilliams) {
    OnePipe water;
    // 605000 x 10 / (120^1.85 x 54.5^4.87) x 100^1.85 = 0.01510 bar
    EXPECT_NEAR(water.dropAt(100), 0.01510, 0.000005);
    EXPECT_EQ(water.dropAt(0), 0.0);
    EXPECT_DOUBLE_EQ(water.dropAt(-100), -water.dropAt(100));
    OnePipe brine("Brine", 1.2);
    EXPECT_NEAR(brine.dropAt(100), 1.2 * water.dropAt(100), 1e-12);
}

// The power the balancing takes is the library's own, to the last bit, over
// the flows a network can carry.
TEST(Friction, PowerIsTheLibraryPowerToTheLastBit) {
    std::vector<double> flows = {0.0, 1.0, 0.5, 2.0, 1e-300, 4.9e-324, 1e300, 100.0, 3567.25};
    double x = 1e-6;
    while (x < 1e6) {
        flows.push_back(x);
        x *= 1.0000731; // about 380,000 flows, none a round number
    }
    long differing = 0;
    for (double f : flows)
        if (calc::frictionPower(f) != std::pow(f, 1.85)) ++differing;
    EXPECT_EQ(differing, 0);
}

// A pipe keeps the power of its last flow, never its drop: a new
// coefficient (another size), a flow met before or the other direction give
// what a fresh run gives.
TEST(Friction, PowerKeptFromTheLastFlowOnly) {
    OnePipe a, fresh;
    const double first = a.dropAt(100);
    EXPECT_EQ(a.dropAt(100), first);
    EXPECT_EQ(a.dropAt(-100), -first);
    a.dropAt(73.5);
    for (OnePipe* o : {&a, &fresh}) o->s->net.PipeFloats(1, pf::StartPressure) *= 1.7;
    EXPECT_EQ(a.dropAt(73.5), fresh.dropAt(73.5));
    EXPECT_NE(a.dropAt(100), first);
    EXPECT_EQ(a.dropAt(100), fresh.dropAt(100));
}

TEST(Friction, DarcyWeisbachBySerghides) {
    OnePipe p("DWF");
    p.s->IntVars[iv::PressureLossRule] = 2;
    // Worked in SI units for 300 L/min of water (998 kg/m3, 0.95 mPa s) in
    // 10 m of 54.5 mm bore with a roughness of 0.046 mm:
    //   v  = 0.005 m3/s / (pi / 4 x 0.0545^2 m2)      = 2.14332 m/s
    //   Re = 998 x 2.14332 x 0.0545 / 0.00095          = 122,713
    //   f  = Colebrook-White, iterated to convergence  = 0.021207
    //   drop = f x (10 / 0.0545) x 998 x 2.14332^2 / 2 = 8,919.7 Pa = 0.089197 bar
    EXPECT_NEAR(DarcyFrictionFactor(0.046 / 54.5, 122713.0), 0.021207, 0.000002);
    EXPECT_NEAR(p.dropAt(300), 0.089197, 0.00003);
    EXPECT_DOUBLE_EQ(p.dropAt(-300), -p.dropAt(300));
}

TEST(Friction, SerghidesAgreesWithColebrook) {
    for (double r : {1e-6, 1e-4, 1e-3, 1e-2})
        for (double re : {4e4, 1e5, 1e6, 1e7}) {
            double x = 8;
            for (int i = 0; i < 100; ++i)
                x = -2 * std::log10(r / 3.7 + 2.51 * x / re);
            EXPECT_NEAR(DarcyFrictionFactor(r, re), 1 / (x * x), 1e-4 / (x * x)) << r << " " << re;
        }
}

TEST(Friction, DarcyWeisbachHasNoLaminarZone) {
    OnePipe p("DWF");
    p.s->IntVars[iv::PressureLossRule] = 2;
    // Every Reynolds number up to 40000 takes the factor of 40000, so the
    // drop goes with the square of the flow there. In this pipe 60 L/min is
    // Re 24,543 (a fifth of the 300 L/min worked above); 100 L/min is 40,904.
    const double perSquare = p.dropAt(20.0) / (20.0 * 20.0);
    for (double q : {1.0, 5.0, 60.0}) EXPECT_NEAR(p.dropAt(q) / (q * q), perSquare, perSquare * 1e-12) << q;
    EXPECT_LT(p.dropAt(100.0) / (100.0 * 100.0), perSquare * 0.999); // the factor falls beyond
}

TEST(Friction, MoodyTableLookup) {
    const auto& T = FrictionFactorTable;
    // On a grid point the table value itself.
    EXPECT_NEAR(LookupFrictionFactor(0.0001, 100000), 0.0188, 1e-7);
    // Reynolds number 2000 is looked up as 4100 (between rows 1 and 2).
    const double at4100 = T[2][3] + (T[1][3] - T[2][3]) * (4100 - 10000.0) / (4000 - 10000.0);
    EXPECT_NEAR(LookupFrictionFactor(0.00002, 2000), at4100, 1e-7);
    // r = 0.00003 halfway between the 0.00002 and 0.00004 columns.
    EXPECT_NEAR(LookupFrictionFactor(0.00003, 100000), (0.0182 + 0.0184) / 2, 1e-6);
    // r = 0.0005 extrapolates the last two columns: 0.0190 + (0.0190 - 0.0188) x 3.
    EXPECT_NEAR(LookupFrictionFactor(0.0005, 100000), 0.0196, 1e-6);
    // Beyond the last row the last two rows extrapolate.
    const double w = (2e8 - 1e8) / (1e7 - 1e8);
    EXPECT_NEAR(LookupFrictionFactor(0.0002, 2e8), 0.0138 + (0.0138 - 0.0138) * w, 1e-6);
    EXPECT_NEAR(LookupFrictionFactor(1e-8, 2e8), 0.0060 + (0.0081 - 0.0060) * w, 1e-6);
    // Below the first column: the first column's value, never column 0.
    EXPECT_NEAR(LookupFrictionFactor(1e-9, 100000), 0.0180, 1e-6);
}

TEST(Friction, OrificePlateAndExtraDrop) {
    OnePipe p;
    const double plain = p.dropAt(200);
    p.s->net.PipeFloats(1, pf::OrificeK) = 1000;
    EXPECT_NEAR(p.dropAt(200), plain + 200.0 * 200.0 / 1e6, 1e-12);
    EXPECT_NEAR(p.s->net.PipeFloats(1, pf::OrificeDrop), 0.04, 1e-12);
    p.s->net.PipeFloats(1, pf::OrificeK) = 1; // 1 or less: no plate
    EXPECT_DOUBLE_EQ(p.dropAt(200), plain);
    EXPECT_EQ(p.s->net.PipeFloats(1, pf::OrificeDrop), 0);
    p.s->net.PipeFloats(1, pf::OrificeK) = 1000;
    p.s->net.PipeFloats(1, pf::ExtraDrop) = 0.3;
    EXPECT_NEAR(p.dropAt(-200), -(plain + 0.04 + 0.3), 1e-12);
    EXPECT_EQ(p.dropAt(0), 0.0); // no flow, no drop, plate or not
}

TEST(Friction, ZeroBoreOrViscosityRaisesAnErrorInsteadOfInfinity) {
    OnePipe p("DWF");
    p.s->IntVars[iv::PressureLossRule] = 2;
    p.s->FloatVars[fv::FluidViscosity] = 0;
    p.s->net.PipeFloats(1, pf::PipeFlow) = 100;
    EXPECT_THROW(CalcPipeFriction(*p.run, 1), QorError);
    p.s->FloatVars[fv::FluidViscosity] = 0.95;
    p.s->pipeData.BoreTable[1][1] = 0;
    EXPECT_THROW(CalcPipeFriction(*p.run, 1), QorError);
    EXPECT_THROW(CalcPipeConstants(*p.run, 1, 1, 1), QorError);
}

// Pipe constants: one pipe, types and sizes set up per case.
struct ConstantsFixture : ::testing::Test {
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;

    void SetUp() override {
        auto& pd = s->pipeData;
        pd.PipeMaterialTable[1] = {120, 1.0, 1, 0.046};
        pd.PipeMaterialTable[2] = {130, 0.9, 1, 0.046};
        pd.PipeMaterialTable[3] = {120, 1.0, 1, 0.046}; // Schedule 40 reference
        const int nominal[] = {0, 25, 32, 40, 50, 65, 80, 350};
        const double bore[] = {0, 27.3, 36.0, 41.9, 53.1, 68.9, 80.8, 340.0};
        for (int i = 1; i <= 7; ++i) {
            pd.NominalSizes[std::size_t(i)] = {nominal[i], nominal[i], nominal[i]};
            for (int t = 1; t <= 3; ++t)
                pd.BoreTable[std::size_t(t)][std::size_t(i)] = bore[i];
            pd.EqLengthTable[eql::Used][1][std::size_t(i)] = 0.5 + 0.1 * i; // elbow below welded size
            pd.EqLengthTable[eql::Used][2][std::size_t(i)] = 0.3 + 0.1 * i; // welded elbow
            pd.EqLengthTable[eql::Used][4][std::size_t(i)] = 1.5 + 0.2 * i; // tee
            pd.EqLengthTable[eql::Used][7][std::size_t(i)] = 2.0 * i;       // a valve
        }
        s->IntVars[iv::PipeTypeCount] = 3;
        s->IntVars[iv::PipeSizeCount] = 7;
        s->IntVars[iv::PipeCount] = 3;
        s->FloatVars[fv::FluidSg] = 1.0;
        for (int p = 1; p <= 3; ++p) {
            s->net.PipeInts(p, pi::PipeType) = 1;
            s->net.PipeInts(p, pi::SizeIndex) = 4;
            s->net.PipeInts(p, pi::NominalSize) = 50;
            s->net.PipeFloats(p, pf::PipeLength) = 5;
        }
        run = std::make_unique<CalcRun>(*s, calcmode::Silent);
        run->WeldedElbowSize = 65;
        run->CouplingEqLength = 0.3;
    }
    double total(int p) { return s->net.PipeFloats(p, pf::TotalLength); }
    double coefficient(int p) { return s->net.PipeFloats(p, pf::StartPressure); }
};

TEST_F(ConstantsFixture, EquivalentLengthsAndCoefficient) {
    auto& net = s->net;
    net.PipeInts(1, pi::GeometryElbows) = 2;
    net.PipeInts(1, pi::GeometryTees) = 1;
    net.PipeInts(1, pi::ValveType) = 7;
    net.PipeInts(1, pi::VjCouplings) = 3;
    net.PipeFloats(1, pf::AddedLength) = 1.25;
    CalcPipeConstants(*run, 1, 1, 4);
    // 5 + 3 x 0.3 + 1.25 + (2 x 0.9 + 2.3 + 8.0) x 1 x 1
    EXPECT_NEAR(total(1), 5 + 0.9 + 1.25 + 2 * 0.9 + 2.3 + 8.0, 1e-5);
    EXPECT_NEAR(coefficient(1), 605000.0 * total(1) / (std::pow(120, 1.85) * std::pow(53.1, 4.87)), 1e-15);
    // At and above the welded-elbow size the second elbow row.
    net.PipeInts(1, pi::NominalSize) = 65;
    CalcPipeConstants(*run, 1, 1, 5);
    EXPECT_NEAR(total(1), 5 + 0.9 + 1.25 + 2 * 0.8 + 2.5 + 10.0, 1e-5);
}

TEST_F(ConstantsFixture, DryPartOfADrySystem) {
    auto& net = s->net;
    for (int p = 1; p <= 3; ++p)
        net.PipeInts(p, pi::GeometryElbows) = 1;
    net.PipeInts(3, pi::PipeType) = 2;
    run->WetSystem = 0;
    s->IntVars[iv::FirstDryPipe] = 2;
    CalcPipeConstants(*run, 1, 1, 4); // before the dry part
    CalcPipeConstants(*run, 2, 1, 4); // dry, C 120 -> 100, fittings x 0.714
    CalcPipeConstants(*run, 3, 2, 4); // dry, but C 130 stays
    EXPECT_NEAR(total(1), 5 + 0.9, 1e-5);
    EXPECT_NEAR(total(2), 5 + 0.9 * 0.714, 1e-5);
    EXPECT_NEAR(total(3), 5 + 0.9 * 0.9, 1e-5);
    EXPECT_NEAR(coefficient(2), 605000.0 * total(2) / (std::pow(100, 1.85) * std::pow(53.1, 4.87)), 1e-15);
    EXPECT_NEAR(coefficient(3), 605000.0 * total(3) / (std::pow(130, 1.85) * std::pow(53.1, 4.87)), 1e-15);
    run->WetSystem = 1;
    CalcPipeConstants(*run, 2, 1, 4);
    EXPECT_NEAR(total(2), 5 + 0.9, 1e-5);
}

TEST_F(ConstantsFixture, LargePipesUnderNonNfpaRules) {
    auto& net = s->net;
    net.PipeInts(1, pi::NominalSize) = 350;
    net.PipeInts(1, pi::GeometryElbows) = 2;
    CalcPipeConstants(*run, 1, 1, 7);
    EXPECT_NEAR(total(1), 5 + 2 * 0.0134 * 350, 1e-5); // 9.38 m of elbows
    s->IntVars[iv::PipeDataNfpaType] = 2;
    CalcPipeConstants(*run, 1, 1, 7);
    EXPECT_NEAR(total(1), 5 + 2 * 1.0, 1e-5); // the table's elbow
}

TEST_F(ConstantsFixture, Schedule40BoreFactorIsHeldBetween0_7And1_3) {
    auto& net = s->net;
    net.PipeInts(1, pi::GeometryTees) = 1;
    s->IntVars[iv::Schedule40PipeType] = 3;
    s->pipeData.BoreTable[1][4] = 53.1 * 1.1;
    CalcPipeConstants(*run, 1, 1, 4);
    EXPECT_NEAR(total(1), 5 + 2.3 * 1.3, 1e-5); // 1.1^4.87 = 1.59, held at 1.3
    s->pipeData.BoreTable[1][4] = 53.1 * 1.02;
    CalcPipeConstants(*run, 1, 1, 4);
    EXPECT_NEAR(total(1), 5 + 2.3 * std::pow(1.02, 4.87), 1e-5);
    s->pipeData.BoreTable[1][4] = 53.1 * 0.8;
    CalcPipeConstants(*run, 1, 1, 4);
    EXPECT_NEAR(total(1), 5 + 2.3 * 0.7, 1e-5);
    CalcPipeConstants(*run, 1, 3, 4); // the reference type itself
    EXPECT_NEAR(total(1), 5 + 2.3, 1e-5);
}

TEST_F(ConstantsFixture, SizingByVelocity) {
    auto& net = s->net;
    net.PipeInts(2, pi::Unsized) = 1;
    net.PipeInts(2, pi::SizeIndex) = 0;
    net.PipeInts(2, pi::NominalSize) = 0;
    s->FloatVars[fv::MaxVelocity] = 6;
    s->FloatVars[fv::SizingMinSize] = 25;
    struct Case {
        double flow;
        int size;
    };
    // Limit 0.8 x 6 = 4.8 m/s: v = Q / (0.04712 d^2).
    for (Case c : {Case{100, 1}, Case{200, 2}, Case{300, 3}, Case{400, 4}, Case{600, 4}, Case{5000, 7}}) {
        net.PipeInts(2, pi::SizeIndex) = 0;
        net.PipeFloats(2, pf::PipeFlow) = c.flow;
        sizingStep(*run);
        EXPECT_EQ(net.PipeInts(2, pi::SizeIndex), c.size) << c.flow;
        const double d = s->pipeData.BoreTable[1][std::size_t(c.size)];
        if (c.size < 7) {
            EXPECT_LE(c.flow / (0.04712 * d * d), 4.8);
        }
        EXPECT_GT(total(2), 0);
        EXPECT_GT(coefficient(2), 0);
    }
    // Sizes only grow.
    net.PipeFloats(2, pf::PipeFlow) = 100;
    net.PipeInts(2, pi::SizeIndex) = 3;
    net.PipeInts(2, pi::NominalSize) = 40;
    sizingStep(*run);
    EXPECT_EQ(net.PipeInts(2, pi::SizeIndex), 3);
    EXPECT_EQ(net.PipeInts(2, pi::NominalSize), 40);
    // Constants for the size it keeps.
    EXPECT_NEAR(coefficient(2), 605000.0 * 5 / (std::pow(120, 1.85) * std::pow(41.9, 4.87)), 1e-15);
    // Below the minimum size no size is chosen by the criterion; the largest
    // size with a bore is the fallback, even below the minimum.
    s->FloatVars[fv::SizingMinSize] = 400;
    net.PipeInts(2, pi::SizeIndex) = 0;
    sizingStep(*run);
    EXPECT_EQ(net.PipeInts(2, pi::SizeIndex), 7);
    s->pipeData.BoreTable[1][7] = 1;
    s->pipeData.BoreTable[1][6] = 0;
    net.PipeInts(2, pi::SizeIndex) = 0;
    sizingStep(*run);
    EXPECT_EQ(net.PipeInts(2, pi::SizeIndex), 5);
    EXPECT_EQ(net.PipeInts(2, pi::NominalSize), 65);
    // A size kept from before that this type has no bore for gives way to a
    // smaller one that it has.
    net.PipeInts(2, pi::SizeIndex) = 7;
    sizingStep(*run);
    EXPECT_EQ(net.PipeInts(2, pi::SizeIndex), 5);
    EXPECT_NEAR(coefficient(2), 605000.0 * 5 / (std::pow(120, 1.85) * std::pow(68.9, 4.87)), 1e-15);
}

TEST_F(ConstantsFixture, SizingByLossPerMetre) {
    auto& net = s->net;
    net.PipeInts(2, pi::Unsized) = 1;
    net.PipeInts(2, pi::SizeIndex) = 0;
    net.PipeFloats(2, pf::PipeFlow) = 300;
    s->FloatVars[fv::SizingMinSize] = 25;
    for (int criterion : {2, 3}) {
        s->IntVars[iv::SizingCriterion] = criterion;
        s->FloatVars[fv::SizingMaxLossPerMetre] = criterion == 2 ? 50 : 1;
        s->FloatVars[fv::SizingLossPerMetre] = criterion == 3 ? 50 : 1;
        net.PipeInts(2, pi::SizeIndex) = 0;
        sizingStep(*run);
        const int chosen = net.PipeInts(2, pi::SizeIndex);
        auto lossAt = [&](int size) {
            CalcPipeConstants(*run, 2, 1, size);
            CalcPipeFriction(*run, 2);
            return std::fabs(net.PipeFloats(2, pf::FrictionDrop)) * 1000 / (total(2) + 0.001);
        };
        EXPECT_LE(lossAt(chosen), 40.0) << criterion;
        EXPECT_GT(lossAt(chosen - 1), 40.0) << criterion;
    }
}

} // namespace
} // namespace qor::test
