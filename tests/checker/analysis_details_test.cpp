// Phases "pipe details", "head details" and "head pipes".
#include <gtest/gtest.h>

#include "analysis_net.h"

namespace qor::test {
namespace {

// Pipe 1 runs from node 100 to 110 with size 50, direction 0, slope 0, length 10, size index 3 and
// type 2. The phase reads its bore from BoreTable[type][size index], so a bore of 50 gives 12 ×
// 3.14159 × 2500 / 4000000 ≈ 0.02356 m³ of volume.
TEST(AnalysisPipeDetails, LengthVolumeAndLengthByTypeAndSize) {
    AnalysisNet net;
    // The indices match the pipe's type 2 and size index 3 below; any other cell leaves the volume
    // at 0.
    net.s().pipeData.BoreTable[2][3] = 50;
    PipeDef def{100, 110, 50, 0, 0, 10, 3, 2};
    net.pipe(def);
    // The added length is counted in the total and in the type/size length (10 + 2 = 12), but the
    // min and max pipe lengths below still see only the entered 10.
    net.n().PipeFloats(1, pf::AddedLength) = 2;
    phasePipeDetails(*net.run);

    EXPECT_DOUBLE_EQ(net.fv(fv::TotalPipeLength), 12);
    // A tolerance of 1e-12 only holds if the phase uses 3.14159 for pi. The more exact value would
    // differ by about 2e-8.
    EXPECT_NEAR(net.fv(fv::PipeVolume), 12 * 3.14159 * 2500 / 4000000, 1e-12);
    EXPECT_NEAR(net.fv(fv::PipeVolume), 0.02356, 1e-5);
    EXPECT_DOUBLE_EQ(net.n().LengthByTypeSize(2, 3), 12);
    EXPECT_EQ(net.iv(iv::MinNominalSize), 50);
    EXPECT_EQ(net.iv(iv::MaxNominalSize), 50);
    EXPECT_EQ(net.iv(iv::LowestNodeNumber), 100);
    EXPECT_EQ(net.iv(iv::HighestNodeNumber), 110);
    EXPECT_DOUBLE_EQ(net.fv(fv::MinPipeLength), 10);
    EXPECT_DOUBLE_EQ(net.fv(fv::MaxPipeLength), 10);
    // The head ranges start for the next phase.
    EXPECT_EQ(net.fv(fv::LowestHeadLevel), 1e20);
    EXPECT_EQ(net.fv(fv::MaxHeadDensity), -1e20);
    EXPECT_EQ(net.fv(fv::MinHeadArea), 1e20);
}

// Four pipes cover the size, node and length ranges, the hydrant rules and the orifice-plate rule
// in one run.
TEST(AnalysisPipeDetails, RangesHydrantsAndOrificePlates) {
    AnalysisNet net;
    net.pipe(PipeDef{100, 110, 80, 0, 0, 4.5});
    net.pipe(PipeDef{110, 120, 0, 0, 0, 2.25});
    net.pipe(PipeDef{110, 90, 25, 0, 0, 7});
    net.pipe(PipeDef{120, 130, 32, 0, 0, 3});
    net.n().PipeFloats(2, pf::HydrantFlow) = 500;
    net.n().PipeFloats(3, pf::HydrantFlow) = -20; // counted with its sign
    net.n().PipeFloats(4, pf::HydrantFlow) = 300; // ends in a head: no hydrant
    // The head sits at node 130, the end of pipe 4. So pipe 4's hydrant flow is cleared rather
    // than counted.
    net.head(4);
    net.n().PipeFloats(1, pf::OrificeK) = 80;
    // A negative K is not counted as a plate, so only pipe 1 counts and the plate count is 1.
    net.n().PipeFloats(3, pf::OrificeK) = -1;
    phasePipeDetails(*net.run);

    EXPECT_EQ(net.iv(iv::MinNominalSize), 0); // the unsized pipe
    EXPECT_EQ(net.iv(iv::MaxNominalSize), 80);
    EXPECT_EQ(net.iv(iv::LowestNodeNumber), 90);
    EXPECT_EQ(net.iv(iv::HighestNodeNumber), 130);
    EXPECT_DOUBLE_EQ(net.fv(fv::MinPipeLength), 2.25);
    EXPECT_DOUBLE_EQ(net.fv(fv::MaxPipeLength), 7);
    EXPECT_EQ(net.iv(iv::HydrantCount), 2);
    EXPECT_DOUBLE_EQ(net.fv(fv::TotalHydrantFlow), 480);
    EXPECT_EQ(net.n().PipeFloats(4, pf::HydrantFlow), 0);
    EXPECT_EQ(net.iv(iv::OrificePlateCount), 1);
    // Unsized pipe 2 has type 1 and size index 0, so its 2.25 m is stored under column 0.
    EXPECT_DOUBLE_EQ(net.n().LengthByTypeSize(1, 0), 2.25); // unsized pipes under size index 0
    EXPECT_DOUBLE_EQ(net.fv(fv::PipeVolume), 0);           // no bores loaded
}

// With no pipes the pipe ranges stay at 0 rather than at sentinels. The head ranges are still
// primed to 1e20 for the next phase.
TEST(AnalysisPipeDetails, EmptyNetworkLeavesZeros) {
    AnalysisNet net;
    phasePipeDetails(*net.run);
    EXPECT_EQ(net.iv(iv::MinNominalSize), 0);
    EXPECT_EQ(net.iv(iv::HighestNodeNumber), 0);
    EXPECT_EQ(net.fv(fv::TotalPipeLength), 0);
    EXPECT_EQ(net.fv(fv::MinHeadOrifice), 1e20);
}

// Each head level is its pipe's EndNodeZ plus ZOriginShift: 5 − 2 = 3 and 9 − 2 = 7. The output
// device on pipe 4 adds its 40 to the total area (9 + 12 + 40 = 61). Its area, K, pressure,
// density and level are kept out of every range, which is why MaxHeadPressure is 0.5 and not 2.
TEST(AnalysisHeadDetails, TotalsRangesAndHeightsFromTheSource) {
    AnalysisNet net;
    net.pipe(100, 110);
    net.pipe(110, 120);
    net.pipe(110, 130);
    net.pipe(130, 140);
    // Phase "xyz" shifted the network up by 2 (lowest point was -2).
    net.n().PipeFloats(2, pf::EndNodeZ) = 5;
    net.n().PipeFloats(3, pf::EndNodeZ) = 9;
    net.n().PipeFloats(4, pf::EndNodeZ) = 0.5;
    net.s().FloatVars[fv::ZOriginShift] = -2;
    net.head(2, 9, 5.6, 15, 0.5, 5);
    net.head(3, 12, 8.0, 20, 0.35, 0);
    const int device = net.head(4, 40, 30, 0, 2, 12.5, hf::OutputDeviceCode);
    (void)device;
    // The pipe phase must run first because it primes the head ranges with ±1e20 sentinels that
    // this phase narrows.
    phasePipeDetails(*net.run);
    phaseHeadDetails(*net.run);

    EXPECT_DOUBLE_EQ(net.fv(fv::TotalHeadArea), 61);
    EXPECT_DOUBLE_EQ(net.fv(fv::LowestHeadLevel), 3);
    EXPECT_DOUBLE_EQ(net.fv(fv::HighestHeadLevel), 7);
    EXPECT_DOUBLE_EQ(net.fv(fv::MinHeadArea), 9);
    EXPECT_DOUBLE_EQ(net.fv(fv::LargestHeadArea), 12);
    EXPECT_DOUBLE_EQ(net.fv(fv::MinHeadK), 5.6);
    EXPECT_DOUBLE_EQ(net.fv(fv::MaxHeadK), 8.0);
    EXPECT_DOUBLE_EQ(net.fv(fv::MinHeadOrifice), 15);
    EXPECT_DOUBLE_EQ(net.fv(fv::MaxHeadOrifice), 20);
    EXPECT_DOUBLE_EQ(net.fv(fv::MinHeadPressure), 0.35);
    EXPECT_DOUBLE_EQ(net.fv(fv::MaxHeadPressure), 0.5);
    EXPECT_DOUBLE_EQ(net.fv(fv::MinHeadDensity), 0);
    EXPECT_DOUBLE_EQ(net.fv(fv::MaxHeadDensity), 5);
}

// When no head qualifies for the ranges, the ranges end at 0 instead of keeping their ±1e20
// sentinels.
TEST(AnalysisHeadDetails, OnlyOutputDevicesGiveZeroRanges) {
    AnalysisNet net;
    net.pipe(100, 110);
    net.n().PipeFloats(1, pf::EndNodeZ) = 4;
    net.head(1, 40, 30, 0, 2, 12.5, hf::OutputDeviceCode);
    phasePipeDetails(*net.run);
    phaseHeadDetails(*net.run);
    EXPECT_DOUBLE_EQ(net.fv(fv::TotalHeadArea), 40);
    EXPECT_EQ(net.fv(fv::LowestHeadLevel), 0);
    EXPECT_EQ(net.fv(fv::HighestHeadLevel), 0);
    // The loop relies on the orifice-to-density slots lying next to each other in FloatVars.
    for (int slot = fv::MinHeadOrifice; slot <= fv::MaxHeadDensity; ++slot) EXPECT_EQ(net.fv(slot), 0) << slot;
}

// A head on pipe 1 puts it at node 110, where pipe 2 starts. Pipe 2 is noted only when pipe 1 is
// vertical (999 or −999) and a head sits there, and pipe 2 is itself vertical or its slope has
// magnitude 2 or more. For example, 1.9 is not noted, while 2 and −3 are.
TEST(AnalysisHeadPipes, PipeFedFromAVerticalHead) {
    struct Case {
        double feedDir;
        bool headOnFeed;
        double dir, slope;
        bool noted;
    } cases[] = {
        {999, true, 90, 1.9, false}, {999, true, 90, 2, true},   {-999, true, 90, -3, true},
        {999, true, 999, 0, true},   {999, true, -999, 0, true}, {90, true, 90, 0, false},
        {90, true, 90, 5, false},    {999, false, 90, 5, false},
    };
    for (const Case& c : cases) {
        AnalysisNet net;
        net.pipe(100, 110, 25, c.feedDir);
        net.pipe(110, 120, 25, c.dir, c.slope);
        if (c.headOnFeed) net.head(1);
        phaseHeadPipes(*net.run);
        if (c.noted) {
            EXPECT_EQ(net.warnings(), "Pipe 110 120 is fed from a vertical head\r\n");
            // Mark 14 goes on the fed pipe 2, not on the vertical pipe.
            EXPECT_EQ(net.mark(2), 14);
            EXPECT_EQ(net.iv(iv::CheckWarningCount), 1);
        } else {
            EXPECT_TRUE(net.warnings().empty()) << c.feedDir << " " << c.dir << " " << c.slope;
        }
    }
}

// Heads on pipes 2 to 5 are noted only when the pipe size is above 65 (80 and 100). The 65 mm pipe
// and the unsized pipe pass, and pipe 1 has no head.
TEST(AnalysisHeadPipes, HeadsOnPipesAboveSixtyFive) {
    AnalysisNet net;
    net.pipe(100, 110, 100);
    net.pipe(110, 120, 80);
    net.pipe(110, 130, 65);
    net.pipe(110, 140, 0);
    net.pipe(110, 150, 100);
    for (int p = 2; p <= 5; ++p) net.head(p);
    phaseHeadPipes(*net.run);
    EXPECT_EQ(net.warnings(), "Head at node 120 is on a 80 mm pipe\r\n"
                              "Head at node 150 is on a 100 mm pipe\r\n");
    EXPECT_EQ(net.mark(2), 14);
    EXPECT_EQ(net.mark(3), 0);
    EXPECT_EQ(net.iv(iv::CheckWarningCount), 2);

    AnalysisNet tagged;
    // tags() stores the header line and upper-cases the run's copy to "-SH".
    tagged.tags("-sh");
    tagged.pipe(100, 110, 80, 999);
    tagged.pipe(110, 120, 80, 999);
    tagged.head(1);
    tagged.head(2);
    phaseHeadPipes(*tagged.run);
    // The tag silences the size note, not the vertical-head note.
    EXPECT_EQ(tagged.warnings(), "Pipe 110 120 is fed from a vertical head\r\n");
}

} // namespace
} // namespace qor::test
