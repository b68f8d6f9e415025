// Phase "summary": the check summary text and the project's water supply.
#include <gtest/gtest.h>

#include "analysis_net.h"

namespace qor::test {
namespace {

// A small checked network as the earlier phases leave it in the registers.
struct SummaryNet : AnalysisNet {
    // Fills the registers, head-code statistics, one pipe type with three sizes and three header
    // lines that phaseSummary reads, giving a three-pipe, two-head network whose summary the first
    // test spells out in full.
    SummaryNet() {
        auto& i = s().IntVars;
        auto& f = s().FloatVars;
        i[iv::PipeCount] = 3;
        i[iv::HeadCount] = 2;
        i[iv::LastProjectLine] = 23;
        i[iv::LowestNodeNumber] = 100;
        i[iv::HighestNodeNumber] = 130;
        i[iv::MinNominalSize] = 25;
        i[iv::MaxNominalSize] = 50;
        i[iv::HeadCodeCount] = 1;
        // The code table follows run->headCodeCount, not the register: a later test raises only
        // run->headCodeCount to 7, and code 7 then gets its row.
        run->headCodeCount = 1;
        f[fv::TotalHeadArea] = 21;
        f[fv::MinPipeLength] = 1.5;
        f[fv::MaxPipeLength] = 12.25;
        // Equal minimum and maximum make the summary print one combined line, such as "Head
        // orifice size" or "Head 'k' factor", instead of a Min./Max. pair; the same holds for
        // pressure and density.
        f[fv::MinHeadOrifice] = f[fv::MaxHeadOrifice] = 15;
        f[fv::MinHeadK] = f[fv::MaxHeadK] = 5.6;
        // The area bounds differ (9 and 12), so the short form shows Min. and Max. head area;
        // setting both to 12 turns them into one "Head area covered" line.
        f[fv::MinHeadArea] = 9;
        f[fv::LargestHeadArea] = 12;
        f[fv::MinHeadPressure] = f[fv::MaxHeadPressure] = 0.5;
        f[fv::LowestHeadLevel] = 3;
        f[fv::HighestHeadLevel] = 7;
        f[fv::MinHeadDensity] = f[fv::MaxHeadDensity] = 5;
        // Only maxima are set, so each Min. co-ord line prints 0.000.
        f[fv::MaxX] = 10;
        f[fv::MaxY] = 5;
        f[fv::MaxZ] = 7;
        // Printed with one decimal, 15.75 becomes 15.8 and the 12.25 m of 50 mm pipe becomes 12.3,
        // so a half rounds up; PipeVolume prints with three decimals as 0.012.
        f[fv::TotalPipeLength] = 15.75;
        f[fv::PipeVolume] = 0.0123;
        n().HeadCodeStats(1, hcs::HeadCount) = 2;
        n().HeadCodeStats(1, hcs::SmallestArea) = 9;
        n().HeadCodeStats(1, hcs::LargestArea) = 12;

        i[iv::PipeTypeCount] = 1;
        i[iv::PipeSizeCount] = 3;
        auto& pdt = s().pipeData;
        // A type's SizeLine picks the column of NominalSizes used for its rows: with SizeLine 1,
        // size 1 of type 1 reads NominalSizes[1][0] = 25.
        pdt.PipeMaterialTable[1][pmt::SizeLine] = 1;
        pdt.PipeTypeNames[1][0] = "STL";
        pdt.NominalSizes[1][0] = 25;
        pdt.NominalSizes[2][0] = 32;
        pdt.NominalSizes[3][0] = 50;
        n().LengthByTypeSize(1, 1) = 3.5;
        n().LengthByTypeSize(1, 2) = 0.1; // not above 0.1 m: not listed
        n().LengthByTypeSize(1, 3) = 12.25;

        // Header 5 is the authority and appears cut to its first 26 characters; header 10 is the
        // name matched against the water supplies for the pump curve line; header 15 is printed as
        // 144.000 sq.m in the AMAO line.
        header(5, "LPC Rules for Automatic Sprinkler Installations");
        header(10, "Town main");
        header(15, "144 m2");
    }
    // Each call runs the whole phase again on the fixture's run and returns the text it left in
    // run->summaryText.
    std::string summary() {
        phaseSummary(*run);
        return run->summaryText;
    }
};

// Ends every entry, the last included, with CR LF as the summary does; an empty entry becomes a
// bare CR LF blank line.
std::string lines(std::initializer_list<const char*> list) {
    std::string out;
    for (const char* l : list) out += std::string(l) + "\r\n";
    return out;
}

// Without unsized pipes, plates, hydrants or warnings only the fixed lines appear; the 0.1 m of 32
// mm pipe is left out and the 32 mm row with it.
TEST(AnalysisSummary, PlainNetworkGivesTheShortForm) {
    SummaryNet net;
    EXPECT_EQ(net.summary(), lines({
                                 "        No. of pipes:     3",
                                 "        No. of heads:     2",
                                 "        No. of loops:     0",
                                 "     No. of warnings:     0",
                                 "           Authority:  LPC Rules for Automatic Sp",
                                 "          Pump curve:  NO",
                                 " Total area of heads:    21.000 sq.m",
                                 "      AMAO specified:   144.000 sq.m",
                                 "    Min. node number:   100",
                                 "    Max. node number:   130",
                                 "      Min. pipe size:    25     mm",
                                 "      Max. pipe size:    50     mm",
                                 "    Min. pipe length:     1.500 m",
                                 "    Max. pipe length:    12.250 m",
                                 "   No. of head codes:     1",
                                 "Head  No of    Min         Max",
                                 "code  heads    sq.m        sq.m",
                                 "  1      2    9.000      12.000",
                                 "   Head orifice size:    15.0   mm",
                                 "     Head 'k' factor:     5.60",
                                 "      Min. head area:     9.000 sq.m",
                                 "      Max. head area:    12.000 sq.m",
                                 "   Head min pressure:     0.500 bar",
                                 "    Min. head height:     3.000 m",
                                 "    Max. head height:     7.000 m",
                                 " Density of coverage:     5.00  mm/min",
                                 "     Min. 'x' co-ord:     0.000 m",
                                 "     Max. 'x' co-ord:    10.000 m",
                                 "     Min. 'y' co-ord:     0.000 m",
                                 "     Max. 'y' co-ord:     5.000 m",
                                 "     Min. 'z' co-ord:     0.000 m",
                                 "     Max. 'z' co-ord:     7.000 m",
                                 "          25 mm STL :     3.5   m",
                                 "          50 mm STL :    12.3   m",
                                 " No of lines in file:    23",
                                 "No of pipes in loops:     0",
                                 "   Total pipe length:    15.8   m",
                                 "   Total pipe volume:     0.012 cu.m",
                             }));
}

// Each optional line appears next to its related fixed line: unsized pipes after the pipe count,
// orifice plates after the loops, the warnings text and a blank line after the warning count,
// hydrants after density, and a 0 mm row for size index 0 before the sized rows. The 0.2 m of 32
// mm pipe, above 0.1, now gets its row.
TEST(AnalysisSummary, OptionalLinesAppearInTheirPlaces) {
    SummaryNet net;
    auto& i = net.s().IntVars;
    auto& f = net.s().FloatVars;
    i[iv::UnsizedPipeCount] = 2;
    i[iv::OrificePlateCount] = 1;
    i[iv::HydrantCount] = 2;
    f[fv::TotalHydrantFlow] = 1900;
    i[iv::CheckWarningCount] = 1;
    net.s().sd[sdv::WarningsText] = "Head at node 120 is on a 80 mm pipe\r\n";
    f[fv::MaxHeadOrifice] = 20;
    f[fv::MaxHeadK] = 8;
    f[fv::MinHeadArea] = f[fv::LargestHeadArea] = 12;
    f[fv::MaxHeadPressure] = 0.7;
    // A zero minimum density differs from the maximum of 5, so density splits into Min. 0.00 and
    // Max. 5.00 lines.
    f[fv::MinHeadDensity] = 0;
    net.run->headCodeCount = 7;
    net.n().HeadCodeStats(7, hcs::HeadCount) = 12;
    net.n().HeadCodeStats(7, hcs::SmallestArea) = 10.5;
    net.n().HeadCodeStats(7, hcs::LargestArea) = 10.5;
    net.n().LengthByTypeSize(1, 2) = 0.2;
    net.n().LengthByTypeSize(1, 0) = 6; // unsized pipes
    net.s().pipeData.NominalSizes[0][0] = 0;
    const std::string text = net.summary();

    const std::string expectedStart = lines({
        "        No. of pipes:     3",
        "No. of unsized pipes:     2",
        "        No. of heads:     2",
        "        No. of loops:     0",
        "      Orifice plates:     1",
        "     No. of warnings:     1",
        "Head at node 120 is on a 80 mm pipe",
        "",
        "           Authority:  LPC Rules for Automatic Sp",
    });
    // Only the start is compared, so later lines can differ without failing this check.
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    const std::string heads = lines({
        "Head  No of    Min         Max",
        "code  heads    sq.m        sq.m",
        "  1      2    9.000      12.000",
        "  7     12   10.500      10.500",
        "   Min. head orifice:    15.0   mm",
        "   Max. head orifice:    20.0   mm",
        "       Min. head 'k':     5.60",
        "       Max. head 'k':     8.00",
        "   Head area covered:    12.000 sq.m",
        "     Min. head press:     0.500 bar",
        "     Max. head press:     0.700 bar",
        "    Min. head height:     3.000 m",
        "    Max. head height:     7.000 m",
        "        Min. density:     0.00  mm/min",
        "        Max. density:     5.00  mm/min",
        "  Number of hydrants:     2",
        " Total hydrants flow:  1900.0   L/min",
        "     Min. 'x' co-ord:     0.000 m",
    });
    EXPECT_NE(text.find(heads), std::string::npos) << text;
    const std::string types = lines({
        "           0 mm STL :     6.0   m",
        "          25 mm STL :     3.5   m",
        "          32 mm STL :     0.2   m",
        "          50 mm STL :    12.3   m",
        " No of lines in file:    23",
    });
    EXPECT_NE(text.find(types), std::string::npos) << text;
}

// Type rows show the name's first three characters, padded to three: "COPPER" gives "COP" and "C"
// gives "C  ". Type 2 has SizeLine 3, so its size 1 reads NominalSizes[1][2] = 28 while type 1
// still reads 25 from column 0.
TEST(AnalysisSummary, TypeRowsUseTheTypesSizeLineAndShortName) {
    SummaryNet net;
    auto& pdt = net.s().pipeData;
    net.s().IntVars[iv::PipeTypeCount] = 2;
    pdt.PipeMaterialTable[2][pmt::SizeLine] = 3;
    pdt.PipeTypeNames[2][0] = "C";
    pdt.NominalSizes[1][2] = 28;
    net.n().LengthByTypeSize(2, 1) = 4;
    pdt.PipeTypeNames[1][0] = "COPPER";
    const std::string text = net.summary();
    EXPECT_NE(text.find("          25 mm COP :     3.5   m\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("          28 mm C   :     4.0   m\r\n"), std::string::npos) << text;
}

TEST(AnalysisSummary, PumpCurveAndTheProjectsSupply) {
    struct Case {
        const char* header10;
        const char* name;
        double firstPressure;
        const char* answer;
        int selected; // SelectedWaterSupply afterwards (7 before)
        int recorded; // supply row that remembers the project
    } cases[] = {
        {"Pump A", "Pump A", 3.5, "YES", 2, 2},
        {"Pump A    ", "Pump A", 3.5, "YES", 2, 2},  // blanks at either end do not matter
        {"  Pump A", "Pump A", 3.5, "YES", 2, 2},
        {"pump a", "Pump A", 3.5, "YES", 2, 2},      // nor does letter case
        {"Pump B", "Pump A", 3.5, "NO", 7, 0},
        {"Pump A", "Pump A", 0.5, "NO", 7, 2},
        {"None", "None", 2.0, "NO", 2, 2},           // "NON..." is never a pump curve
        {"nonesuch", "nonesuch", 2.0, "NO", 2, 2},
        {"Main supply from the street ring A", "Main supply from the street ring B", 1, "YES", 2, 2},
    };
    for (const Case& c : cases) {
        SummaryNet net;
        auto& s = net.s();
        s.IntVars[iv::WaterSupplyCount] = 3;
        s.IntVars[iv::SelectedWaterSupply] = 7;
        s.WaterSupplyNames[1][0] = "Town main";
        s.WaterSupplyPoints[1][1] = 4;
        s.WaterSupplyNames[2][0] = c.name;
        s.WaterSupplyPoints[2][1] = c.firstPressure;
        s.WaterSupplyNames[3][0] = "Other";
        // Header 10 is overwritten for each case, so the "Town main" set by the fixture never
        // takes part here.
        net.header(10, c.header10);
        const std::string text = net.summary();
        EXPECT_NE(text.find("          Pump curve:  " + std::string(c.answer) + "\r\n"), std::string::npos)
            << c.header10;
        EXPECT_EQ(s.IntVars[iv::SelectedWaterSupply], c.selected) << c.header10;
        EXPECT_EQ(s.WaterSupplyNames[c.recorded][1], "C:\\Jobs\\TEST.QOR") << c.header10;
    }
}

// With two rows of the same name the later one decides: its zero pressure makes the answer NO
// although row 1 has 4, and the path is recorded only in row 2, leaving row 1's column 1 empty.
TEST(AnalysisSummary, LastSupplyOfTheNameCounts) {
    SummaryNet net;
    auto& s = net.s();
    s.IntVars[iv::WaterSupplyCount] = 2;
    s.WaterSupplyNames[1][0] = "Town main";
    s.WaterSupplyPoints[1][1] = 4;
    s.WaterSupplyNames[2][0] = "Town main";
    s.WaterSupplyPoints[2][1] = 0;
    EXPECT_NE(net.summary().find("          Pump curve:  NO\r\n"), std::string::npos);
    EXPECT_EQ(s.WaterSupplyNames[2][1], "C:\\Jobs\\TEST.QOR");
    EXPECT_TRUE(s.WaterSupplyNames[1][1].empty());
}

TEST(AnalysisSummary, NoHeadCodesGiveZeroSingleLines) {
    SummaryNet net;
    // The loop zeroes every register whose index lies from MinHeadOrifice to MaxHeadDensity, so it
    // depends on their order in fv.
    for (int slot = fv::MinHeadOrifice; slot <= fv::MaxHeadDensity; ++slot) net.s().FloatVars[slot] = 0;
    net.s().FloatVars[fv::LowestHeadLevel] = net.s().FloatVars[fv::HighestHeadLevel] = 0;
    // A code with no heads gets no row, so the table heading is followed directly by the
    // single-value lines.
    net.n().HeadCodeStats(1, hcs::HeadCount) = 0;
    const std::string text = net.summary();
    EXPECT_NE(text.find(lines({
                  "code  heads    sq.m        sq.m",
                  "   Head orifice size:     0.0   mm",
                  "     Head 'k' factor:     0.00",
                  "   Head area covered:     0.000 sq.m",
                  "   Head min pressure:     0.000 bar",
                  "    Min. head height:     0.000 m",
                  "    Max. head height:     0.000 m",
                  " Density of coverage:     0.00  mm/min",
              })),
              std::string::npos)
        << text;
}

} // namespace
} // namespace qor::test
