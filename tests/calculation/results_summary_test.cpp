// The calculation summary text line by line, from registers set by hand:
// the duty, efficiency, curve and tank lines, the failing heads, the fast
// pipes and the AMAO verdict, the value lines, the velocity profile and the
// accuracy checks that mark a run as not balanced.
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>

#include "calculation/calc_results.h"
#include "results_support.h"
#include "support/scripted_uihost.h"
#include "support/user_locale.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Fixture for the three summary builders. It uses a fresh calculation session and a run at 1500
// L/min source flow against 1200 L/min total design flow. The efficiency line therefore reads 80 %
// (1200 / 1500 × 100) unless a test changes either figure.
struct Summary {
    // Declared first, so the C locale with US English for Qt is in force before the session and
    // run are built.
    ScopedUserLocale locale{"C", QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;
    ResultsState st;
    ScopedScriptedUi ui;

    Summary() {
        ui.attach(*s);
        run = std::make_unique<CalcRun>(*s, calcmode::Interactive);
        s->FloatVars[fv::SourceFlow] = 1500;
        run->TotalDesignFlow = 1200;
    }
    // A supply in use on row 1 with the worked layout's figures.
    void supply() {
        run->SupplyInUse = 1;
        run->SupplyRow = 1;
        s->WaterSupplyNames[1][0] = " Town main ";
        // Flow and pressure pairs: 0 L/min at 4.5 bar, 800 at 4.0 and 1600 at 3.2. The rest of the
        // row stays zero and prints as the five zero points of the opening.
        s->WaterSupplyPoints[1] = {0, 4.5, 800, 4.0, 1600, 3.2};
        // Slot 16 of the row is printed as the tank height, "1.5 m", in the tank line.
        s->WaterSupplyPoints[1][16] = 1.5;
        // The tank line's flow word follows this header. "Most Unfavourable" and "Theorem" give
        // qcap, while "Area B" gives Qmax.
        qor::test::setHeader(*s, hl::AreaReference, "Most Unfavourable");
    }
    std::vector<std::string> opening() {
        // summaryOpening appends to st.text; the lines come back split from that text.
        summaryOpening(*run, st);
        return summaryLines(st.text);
    }
    std::vector<std::string> middle() {
        // Cleared first, so only the heads-and-pipes lines come back, even after an opening was
        // built.
        st.text.clear();
        summaryHeadsAndPipes(*run, st);
        return summaryLines(st.text);
    }
    std::vector<std::string> closing() {
        // A failed accuracy check shows a message box. This lets it through so the message can be
        // recorded and checked.
        ui.host.allowUnscripted = true;
        summaryClosing(*run, st);
        // The finished summary is read from CalcSummaryText, since the closing step empties
        // st.text, as the balanced-run test checks.
        return summaryLines(s->sd[sdv::CalcSummaryText]);
    }
};

// Whole-line match only; a line that merely starts with the text does not count.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The preliminary figures give the duty line, and 1200 of 1500 gives 80 %. The supply name keeps
// its spaces, and eight curve points follow in right-aligned columns. Each tank is the source flow
// times the minutes: 1500 × 30 / 1000 = 45 cu.m.
TEST(SummaryOpening, WorkedLayoutWithASupplyInUse) {
    Summary t;
    t.supply();
    t.s->PrelimSourceFlow = 1234.5;
    t.s->PrelimSourcePressure = 3.25;
    const std::vector<std::string> expected = {
        "Source Duty: 1234.5 L/min 3.25 bar",
        "   Design Efficiency:    80 %",
        "Balanced to  Town main ",
        "            0 L/min :     4.500 bars",
        "          800 L/min :     4.000 bars",
        "         1600 L/min :     3.200 bars",
        "            0 L/min :     0.000 bars",
        "            0 L/min :     0.000 bars",
        "            0 L/min :     0.000 bars",
        "            0 L/min :     0.000 bars",
        "            0 L/min :     0.000 bars",
        "Flow rate = qcap as tank ht of   1.5 m included",
        "For 30 mins duration:    45.000 cu.m tank",
        "For 60 mins duration:    90.000 cu.m tank",
        "For 90 mins duration:   135.000 cu.m tank",
    };
    EXPECT_EQ(t.opening(), expected);
}

TEST(SummaryOpening, RowsThatDependOnSupplyCurveRuleAndAreaReference) {
    {
        Summary t;
        t.supply();
        // The curve flag puts the two warning lines between the last curve point and the tank
        // line.
        t.s->IntVars[iv::SupplyCurveExceeded] = 1;
        qor::test::setHeader(*t.s, hl::AreaReference, "Theorem"); // merely holds the letters rem
        // At 1000 L/min the 90-minute tank is 1000 × 90 / 1000 = 90 cu.m.
        t.s->FloatVars[fv::SourceFlow] = 1000;
        const auto lines = t.opening();
        EXPECT_EQ(lines[0], "Source Duty: 0 L/min 0 bar"); // no pre-run kept
        EXPECT_EQ(lines[11], "WARNING! Flow is beyond pump curve");
        EXPECT_EQ(lines[12], "         so highest pressure taken");
        EXPECT_EQ(lines[13], "Flow rate = qcap as tank ht of   1.5 m included");
        EXPECT_EQ(lines.back(), "For 90 mins duration:    90.000 cu.m tank");
    }
    {
        Summary t;
        t.supply();
        qor::test::setHeader(*t.s, hl::AreaReference, "Area B");
        EXPECT_TRUE(has(t.opening(), "Flow rate = Qmax as tank ht of   1.5 m included"));
    }
    {
        Summary t;
        t.supply();
        // With PipeDataNfpaType 2 no tank lines follow, so the warning pair closes the opening.
        t.s->IntVars[iv::PipeDataNfpaType] = 2;
        t.s->IntVars[iv::SupplyCurveExceeded] = 1;
        const auto lines = t.opening();
        EXPECT_EQ(lines.size(), 13u); // duty, efficiency, name, eight points, two warning lines
        EXPECT_EQ(lines.back(), "         so highest pressure taken");
    }
    {
        Summary t; // no supply in use: the efficiency line stands alone
        // Even with the curve flag set, no supply in use means no curve or warning lines.
        t.s->IntVars[iv::SupplyCurveExceeded] = 1;
        EXPECT_EQ(t.opening(), std::vector<std::string>{"   Design Efficiency:    80 %"});
    }
}

// The summary is one text in fmtNum's form: the duty and the efficiency
// too keep the point and plain digits under any locale, beside the fixed
// columns; a grouping mark would read as a decimal mark there.
TEST(SummaryOpening, OneFormInEveryLocaleAndAZeroFlowDoesNotFail) {
    // Every locale, including ones with a comma decimal mark or their own digits, must give
    // identical lines.
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "ar_EG.UTF-8", "fa_IR.UTF-8"}) {
        SCOPED_TRACE(locale);
        Summary t;
        ScopedUserLocale user(locale);
        t.supply();
        t.s->PrelimSourceFlow = 282.5;
        t.s->PrelimSourcePressure = 1.356;
        // 180 / 7.21 × 100 = 2496.5, printed rounded as 2497.
        t.s->FloatVars[fv::SourceFlow] = 7.21;
        t.run->TotalDesignFlow = 180;
        const auto lines = t.opening();
        EXPECT_EQ(lines[0], "Source Duty: 282.5 L/min 1.356 bar");
        EXPECT_EQ(lines[1], "   Design Efficiency:    2497 %");
        EXPECT_EQ(lines[3], "            0 L/min :     4.500 bars");
    }
    {
        Summary t;
        // A zero source flow gives an efficiency of 0 % rather than a failure.
        t.s->FloatVars[fv::SourceFlow] = 0;
        EXPECT_EQ(t.opening(), std::vector<std::string>{"   Design Efficiency:    0 %"});
    }
}

// A project from another machine names a supply this one does not store:
// the run balances to the demand alone, and the summary says so first.
TEST(SummaryOpening, ASupplyNotStoredHereIsNamedAsDemandOnly) {
    {
        Summary t;
        t.s->IntVars[iv::WaterSupplyCount] = 1;
        t.s->WaterSupplyNames[1][0] = "Pump A";
        // The header names a supply that differs from the only stored one, "Pump A". The note
        // names it with its trailing spaces trimmed and comes before the efficiency line.
        qor::test::setHeader(*t.s, hl::WaterSupply, "Town main  ");
        EXPECT_EQ(t.opening(), (std::vector<std::string>{"Supply Town main not found: demand only",
                                                         "   Design Efficiency:    80 %"}));
    }
    // "None" in either case, an empty name, and the stored name with spaces around it all give no
    // note.
    for (const char* named : {"None", "NONE", "", "  Pump A "}) {
        Summary t; // no supply, or one that is stored and used: no note
        t.s->IntVars[iv::WaterSupplyCount] = 1;
        t.s->WaterSupplyNames[1][0] = "Pump A";
        t.s->WaterSupplyPoints[1][1] = 4.5;
        qor::test::storeAsRead(*t.s, hl::WaterSupply, named);
        EXPECT_EQ(t.opening(), std::vector<std::string>{"   Design Efficiency:    80 %"}) << named;
    }
}

// Three heads on pipes 1..3 (nodes 11..13) and three pipes for the lists.
void listNetwork(Summary& t) {
    auto& net = t.s->net;
    auto& iv = t.s->IntVars;
    // Pipe p runs from node 10+p−1 to node 10+p, and head p sits on pipe p, so each head's node is
    // its pipe's end node.
    iv[iv::HeadCount] = 3;
    iv[iv::PipeCount] = 3;
    for (int p = 1; p <= 3; ++p) {
        net.PipeInts(p, pi::StartNode) = 10 + p - 1;
        net.PipeInts(p, pi::EndNode) = 10 + p;
        net.PipeInts(p, pi::NominalSize) = 25;
        net.PipeFloats(p, pf::PipeFlow) = 50;
        net.PipeFloats(p, pf::Velocity) = 2;
        net.HeadFloats(p, hf::HeadPipe) = p;
        net.HeadFloats(p, hf::HeadArea) = 9;
        // 54 L/min over 9 sq.m is 6 mm/min, exactly the required density set next.
        net.HeadFloats(p, hf::HeadFlow) = 54;
        net.HeadFloats(p, hf::HeadDensity) = 6;
        net.HeadFloats(p, hf::HeadPressure) = 1;
        net.HeadFloats(p, hf::HeadMinPressure) = 0.5;
        net.HeadFloats(p, hf::HeadOrifice) = 15;
        net.HeadFloats(p, hf::HeadCodeRow) = 1;
    }
    // Printed as the remotest head node on the last line of the middle part.
    iv[iv::ReferenceHeadNode] = 13;
}

// A head is listed as under pressure only when it is more than 0.001 bar below its minimum. Here
// 0.499 against 0.5 is not listed but 0.498 is. 44.1 L/min over 9 sq.m is 4.9 mm/min, below the
// required 6. The header counts print the registers' values.
TEST(SummaryHeads, PressureAndDensityListsWithTheirTolerances) {
    Summary t;
    listNetwork(t);
    auto& net = t.s->net;
    net.HeadFloats(1, hf::HeadPressure) = 0.499; // 0.001 below: not listed
    net.HeadFloats(2, hf::HeadPressure) = 0.498; // 0.002 below: listed
    net.HeadFloats(2, hf::HeadFlow) = 44.1;      // 4.9 mm/min: listed under density too
    net.HeadFloats(3, hf::HeadArea) = 0;         // no area: never in the density list
    net.HeadFloats(3, hf::HeadDensity) = 50;
    t.s->IntVars[iv::HeadsUnderPressure] = 1;
    t.s->IntVars[iv::HeadsUnderDensity] = 1;
    const std::vector<std::string> expected = {
        "Heads under pressure:     1",
        "Head    Flow   Area    Pressure bar",
        "node   L/min   sq.m     Act     Min",
        "  12   44.10  9.000   0.498   0.500",
        " Heads under density:     1",
        "Head    Flow   Area   Density mm/min",
        "node   L/min   sq.m   Req.d   Actual",
        "  12   44.10  9.000    6.00     4.90",
        "   Heads above 2 bar:     0",
        "  Pipes with no flow:     0",
        "    Pipes > 10.0 m/s:     0",
        "  Remotest head node:    13",
    };
    // This limit sets the figure in the fast-pipe count line.
    t.st.VelocityLimitOfRun = 10.0;
    EXPECT_EQ(t.middle(), expected);
    // Being listed negates a head's orifice (15 becomes −15); the unlisted head 1 keeps 15.
    EXPECT_EQ(net.HeadFloats(2, hf::HeadOrifice), -15.0);
    EXPECT_EQ(net.HeadFloats(1, hf::HeadOrifice), 15.0);
}

// With selection on, head 1 is left out of the list even though its pressure is low. A count
// register of 0 drops the table entirely.
TEST(SummaryHeads, ListsTakeOnlyOperatingHeadsAndNeedAPositiveCount) {
    Summary t;
    listNetwork(t);
    auto& net = t.s->net;
    net.HeadFloats(1, hf::HeadPressure) = 0.1;
    net.HeadFloats(2, hf::HeadPressure) = 0.1;
    t.s->IntVars[iv::HeadSelectionOn] = 1;
    net.HeadSelected[1] = 0;
    net.HeadSelected[2] = 1;
    net.HeadSelected[3] = 1;
    t.s->IntVars[iv::HeadsUnderPressure] = 1;
    auto lines = t.middle();
    EXPECT_TRUE(has(lines, "  12   54.00  9.000   0.100   0.500"));
    EXPECT_FALSE(has(lines, "  11   54.00  9.000   0.100   0.500"));
    // A count of 0 leaves the list out, whatever the heads hold.
    t.s->IntVars[iv::HeadsUnderPressure] = 0;
    lines = t.middle();
    EXPECT_EQ(lines[0], "Heads under pressure:     0");
    EXPECT_EQ(lines[1], " Heads under density:     0");
}

// Fast pipes must be strictly above the limit, so pipe 1 at 10.0 m/s is not listed, yet the count
// line shows the register's 3. Pipe 2 keeps its stored start and end nodes and prints its flow
// with the sign. A nonzero UnsizedPipeCount brings in the sized-pipes and volume lines, with
// 0.12345 printed as 0.123.
TEST(SummaryHeads, FastPipesSizedPipesAndTheWorkedCountLine) {
    Summary t;
    listNetwork(t);
    auto& net = t.s->net;
    net.PipeFloats(1, pf::Velocity) = 10.0;   // equal to the limit: not listed
    net.PipeFloats(2, pf::Velocity) = 12.345;
    net.PipeFloats(2, pf::PipeFlow) = -227.5; // runs from its end node to its start node
    net.PipeFloats(3, pf::Velocity) = 10.01;
    t.s->IntVars[iv::FastPipeCount] = 3;
    t.s->IntVars[iv::UnsizedPipeCount] = 2;
    t.s->FloatVars[fv::PipeVolume] = 0.12345;
    t.st.VelocityLimitOfRun = 10.0;
    const auto lines = t.middle();
    const std::vector<std::string> expected = {
        "Heads under pressure:     0",
        " Heads under density:     0",
        "   Heads above 2 bar:     0",
        "  Pipes with no flow:     0",
        "   No of pipes sized:     2",
        "         Pipe volume:     0.123 cu.m",
        "    Pipes > 10.0 m/s:     3",
        " P i p e     Size     Flow  Velocity",
        "Start  End    mm     L/min    m/s",
        "   11   12    25   -227.50   12.35",
        "   12   13    25     50.00   10.01",
        "  Remotest head node:    13",
    };
    EXPECT_EQ(lines, expected);

    // A 6.1 limit is printed in the same width, as " 6.1".
    Summary nfpa;
    nfpa.st.VelocityLimitOfRun = 6.1;
    EXPECT_EQ(nfpa.middle()[4], "    Pipes >  6.1 m/s:     0");
}

// The gridded block appears only for these area references and only when the other-end flow is
// nonzero. start − other is stored in RangeFlowDifference and judged against q = 100. A difference
// of 30 gives "certainly", 50 gives "may not", and 60 (exactly 0.6 q) or 80 gives "unlikely".
TEST(SummaryHeads, GriddedSystemVerdicts) {
    struct Row {
        double start, other;
        const char* area;
        const char* verdict; // nullptr: no gridded lines
    };
    const std::vector<Row> rows = {
        {100, 70, "Remote area", "This is certainly the correct AMAO"},
        {100, 50, "remote area", "This may not be the right AMAO - try moving heads"},
        {100, 20, "Most unfavourable", "Unlikely to be the right AMAO - try moving heads"},
        {100, 40, "Most unfavourable", "Unlikely to be the right AMAO - try moving heads"}, // exactly 0.6 q
        {100, 20, "Area A", nullptr},
        {100, 0, "Remote area", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.area) + " " + std::to_string(r.other));
        Summary t;
        listNetwork(t);
        // ReferenceHead is 2, so head 2's flow serves as q.
        t.s->net.HeadFloats(2, hf::HeadFlow) = 100; // q of the reference head
        t.s->IntVars[iv::ReferenceHead] = 2;
        t.s->FloatVars[fv::RangeFeedFlow] = r.start;
        t.s->FloatVars[fv::RangeOtherEndFlow] = r.other;
        // Without the block the register must keep this marker value.
        t.s->FloatVars[fv::RangeFlowDifference] = -1; // untouched without the lines
        qor::test::storeAsRead(*t.s, hl::AreaReference, r.area);
        const auto lines = t.middle();
        if (!r.verdict) {
            EXPECT_FALSE(has(lines, "If this is a GRIDDED system, then"));
            EXPECT_EQ(t.s->FloatVars[fv::RangeFlowDifference], -1.0);
            continue;
        }
        const auto at = std::find(lines.begin(), lines.end(), "If this is a GRIDDED system, then");
        ASSERT_NE(at, lines.end());
        ASSERT_LE(at + 4, lines.end());
        EXPECT_EQ(*(at + 1), " From start of range:   100.000 L/min");
        EXPECT_EQ(*(at + 2), "  and from other end:    " + std::to_string(int(r.other)) + ".000 L/min");
        EXPECT_EQ(*(at + 3), r.verdict);
        EXPECT_DOUBLE_EQ(t.s->FloatVars[fv::RangeFlowDifference], 100 - r.other);
    }
}

TEST(SummaryHeads, TableOfTheFourMostRemoteHeads) {
    Summary t;
    listNetwork(t);
    t.s->IntVars[iv::HeadCount] = 4;
    t.s->IntVars[iv::PipeCount] = 4;
    t.s->net.PipeInts(4, pi::EndNode) = 14;
    t.s->net.HeadFloats(4, hf::HeadPipe) = 4;
    t.s->net.HeadFloats(4, hf::HeadArea) = 7.5;
    t.s->net.HeadFloats(4, hf::HeadFlow) = 40;
    // RemoteHeadRows is the first of four consecutive int slots, filled here with rows 4, 3, 2, 1.
    for (int k = 0; k < 4; ++k)
        t.s->IntVars[iv::RemoteHeadRows + k] = 4 - k;
    t.s->FloatVars[fv::RemoteHeadsDensity] = 6;
    // The table closes the middle part. Rows follow the RemoteHeadRows order, each node is its
    // pipe's end node, and density is flow over area: 40 / 7.5 = 5.333 mm/min.
    const auto lines = t.middle();
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    const std::vector<std::string> expected = {
        "Head   Node     Flow    Area    Density",
        " no     no     L/min    sq.m     mm/min",
        "   4     14    40.00    7.500     5.333",
        "   3     13    54.00    9.000     6.000",
        "   2     12    54.00    9.000     6.000",
        "   1     11    54.00    9.000     6.000",
    };
    EXPECT_EQ(tail, expected);
}

// Registers of a small finished run for the closing lines.
void closingRegisters(Summary& t) {
    auto& fv = t.s->FloatVars;
    auto& iv = t.s->IntVars;
    fv[fv::WaterMetresPerBar] = 10.2;
    fv[fv::FluidSg] = 1;
    fv[fv::TotalHeadArea] = 200;
    fv[fv::SourceFlow] = 1000;
    fv[fv::SourcePressure] = 2.0;
    fv[fv::ComputedOutflow] = 1000;
    fv[fv::HighestVelocity] = 3.5;
    fv[fv::LowestVelocity] = 0.5;
    fv[fv::CalcStartTime] = 0.25;
    iv[iv::IterationsUsed] = 12;
    // Printed as the relaxation factor, 0.80000.
    t.run->NozzleFactor = 0.8f;
    qor::test::setHeader(*t.s, hl::DesignDensity, "5");
    t.s->sd[sdv::ProjectFilePath] = "/p/x.QOR";
    // Bands 0 to 3 hold 2, 1, 0 and 4 pipes. The profile's second column sums from that band to
    // the top band shown, so 2+1+0+4 = 7, then 5, 4 and 4.
    t.st.VelocityBandCounts[0] = 2;
    t.st.VelocityBandCounts[1] = 1;
    t.st.VelocityBandCounts[3] = 4;
}

// Text already in st.text leads the summary, and lines are joined with CRLF. The conversions are
// 3.5 m/s = 11.483 ft/sec, 1000 L/min = 60 m3/hr, 2 bar = 200 kPa = 29.008 psi and 200 sq.m =
// 2152.72 sq.ft. The gradient reads 0 % because the source flow equals the sum of the head flows.
TEST(SummaryClosing, AllLinesOfABalancedRunWithoutRemoteHeads) {
    Summary t;
    closingRegisters(t);
    t.st.text = "first\r\n";
    const std::vector<std::string> expected = {
        "first",
        "   Min. head density:     0.000 mm/min",
        "   Max. head density:     0.000 mm/min",
        "      Min. head flow:     0.000 L/min",
        "      Max. head flow:     0.000 L/min",
        "  Min. head pressure:     0.000 bar",
        "  Max. head pressure:     0.000 bar",
        " Min. pipe flow rate:     0.000 L/min",
        " Max. pipe flow rate:     0.000 L/min",
        "       Min. velocity:     0.500 m/s",
        "       Max. velocity:     3.500 m/s",
        "                    :    11.483 ft/sec",
        "Max. vel thro valves:     0.000 m/s",
        "  Min. pipe pressure:     0.000 bar",
        "  Max. pipe pressure:     0.000 bar",
        "  Min. pressure drop:     0.000 mb/m",
        "  Max. pressure drop:     0.000 mb/m",
        "   Min. equiv length:     0.000 m",
        "   Max. equiv length:     0.000 m",
        "      Metres to bars:    10.200",
        "         SG of fluid:     1.000",
        "  Hydraulic gradient:     0.000 %",
        "   Sum of head flows:  1000.000 L/min",
        "    Source flow rate:  1000.000 L/min",
        "                    :    60.000 m3/hr",
        "                    :   219.969 gpm",
        "                    :   264.201 US.GPM",
        "     Source pressure:     2.000 bar",
        "                    :   200.000 kPa",
        "                    :    29.008 psi",
        "  Total area covered:   200.000 sq.m",
        "                    :  2152.720 sq.ft",
        "     Average density:     0.123 US.GPM/sq.ft",
        "    Velocity profile:   Pipes      Total no",
        "        0 to  1 m/s :     2            7",
        "        1 to  2 m/s :     1            5",
        "        2 to  3 m/s :     0            4",
        "        3 to  4 m/s :     4            4",
        "   No. of iterations:    12",
        "   Relaxation factor:     0.80000",
        "Max. node flow error:     0.00000 L/min",
        " Pipes max. pd error:     0.00000 bar",
        " Heads max. pd error:     0.00000 bar",
        " Max. error in loops:     0.00000 bar",
        "Overall flow balance:     0.00000 %",
        "    Calculation time:     0.250   secs",
        "",
        "End of summary for /p/x.QOR",
    };
    EXPECT_EQ(t.closing(), expected);
    EXPECT_FALSE(t.st.NotBalanced);
    EXPECT_TRUE(t.st.text.empty());
    EXPECT_TRUE(t.ui.host.messages.empty());
    // The closing step copies the total head area into AreaCovered.
    EXPECT_EQ(t.s->FloatVars[fv::AreaCovered], 200.0);
}

TEST(SummaryClosing, RemoteHeadTotalsRulesAndFrictionMethod) {
    Summary t;
    closingRegisters(t);
    auto& fv = t.s->FloatVars;
    fv[fv::RemoteHeadsFlow] = 216;
    fv[fv::RemoteHeadsArea] = 9;
    fv[fv::RemoteMeanHeadArea] = 9;
    fv[fv::RemoteHeadsDensity] = 6;
    fv[fv::RemoteDesignDensity] = 5;
    fv[fv::FluidDensity] = 998;
    fv[fv::FluidViscosity] = 0.95;
    t.s->IntVars[iv::PipeDataNfpaType] = 3;
    t.s->IntVars[iv::Schedule40PipeType] = 2;
    t.s->IntVars[iv::PressureLossRule] = 1;
    const auto lines = t.closing();
    const std::vector<std::string> head(lines.begin(), lines.begin() + 7);
    const std::vector<std::string> expected = {
        " Total flow to heads:   216.000 L/min",
        "  Area between heads:     9.000 sq.m",
        " Total 4 mrhs area/4:     9.000 sq.m",
        " Density over 4 mrhs:     6.000 mm/min",
        "   Specified density:     5.000 mm/min",
        " Density over 4 mrhs:     0.147 US.GPM/sq.ft",
        "   Specified density:     0.123 US.GPM/sq.ft",
    };
    EXPECT_EQ(head, expected);
    EXPECT_TRUE(has(lines, "       NFPA/FM Rules: HW 'C's may be changed"));
    const auto tail = std::vector<std::string>(lines.end() - 10, lines.end());
    const std::vector<std::string> expectedTail = {
        "Overall flow balance:     0.00000 %",
        "NFPA Eqn 6-4.3.1 used for non Sch 40 pipes",
        "",
        "Darcy Weisbach (Moody):",
        "            Density :   998.000   kg/m3",
        "          Viscosity :     0.950   centipoise",
        "",
        "    Calculation time:     0.250   secs",
        "",
        "End of summary for /p/x.QOR",
    };
    EXPECT_EQ(tail, expectedTail);

    Summary dw;
    closingRegisters(dw);
    dw.s->IntVars[iv::PressureLossRule] = 2;
    EXPECT_TRUE(has(dw.closing(), "Darcy Weisbach:"));
}

TEST(SummaryClosing, GradientAreaAndProfileEdges) {
    {
        Summary t;
        closingRegisters(t);
        t.s->FloatVars[fv::SourceFlow] = 1100;
        // (1100 − 1000) / 1000 × 100 = 10 % hydraulic gradient.
        EXPECT_TRUE(has(t.closing(), "  Hydraulic gradient:    10.000 %"));
    }
    // An empty or zero design density drops the gradient line altogether.
    for (const char* density : {"", "0"}) {
        Summary t;
        closingRegisters(t);
        qor::test::storeAsRead(*t.s, hl::DesignDensity, density);
        const auto lines = t.closing();
        EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("  Hydraulic gradient:", 0) == 0; }));
    }
    {
        Summary t;
        closingRegisters(t);
        // With selection on, the area covered comes from OperatingHeadArea and the average density
        // line is left out.
        t.s->IntVars[iv::HeadSelectionOn] = 1;
        t.s->FloatVars[fv::OperatingHeadArea] = 1.0;
        const auto lines = t.closing();
        EXPECT_TRUE(has(lines, "  Total area covered:     1.000 sq.m"));
        EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("     Average density:", 0) == 0; }));
    }
    {
        Summary t;
        closingRegisters(t);
        // The highest velocity decides the last band printed. At 0.6 m/s only band 0 remains, and
        // its total counts just that band: 2.
        t.s->FloatVars[fv::HighestVelocity] = 0.6;
        const auto lines = t.closing();
        const auto at = std::find(lines.begin(), lines.end(), "    Velocity profile:   Pipes      Total no");
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(*(at + 1), "        0 to  1 m/s :     2            2");
        EXPECT_EQ(*(at + 2), "   No. of iterations:    12");
    }
}

// The real 250 m/s is printed (820.2 ft/sec) and kept in the register. The profile still stops at
// band 119: 120 band lines, and a first total of 2+1+4+1 = 8.
TEST(SummaryClosing, A250MetrePerSecondPipeShowsItsRealVelocityAndAProfileTo119) {
    Summary t;
    closingRegisters(t);
    t.s->FloatVars[fv::HighestVelocity] = 250;
    t.st.VelocityBandCounts[119] = 1;
    const auto lines = t.closing();
    EXPECT_TRUE(has(lines, "       Max. velocity:   250.000 m/s"));
    EXPECT_TRUE(has(lines, "                    :   820.200 ft/sec"));
    // The register keeps the real figure for the reports.
    EXPECT_EQ(t.s->FloatVars[fv::HighestVelocity], 250.0);
    const auto at = std::find(lines.begin(), lines.end(), "    Velocity profile:   Pipes      Total no");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "        0 to  1 m/s :     2            8");
    EXPECT_EQ(*(at + 119), "      118 to119 m/s :     0            1");
    EXPECT_EQ(*(at + 120), "      119 to120 m/s :     1            1");
    EXPECT_EQ(*(at + 121), "   No. of iterations:    12");
}

// The node flow error passes at 0.1, both pd errors at 0.001, the flow balance at 1.0 and loop
// errors at 5.0. A failing value sets NotBalanced and adds its warning line under the value line.
// It also shows one critical message and puts the marker and a blank line at the top, after which
// dutyText reads "Calculation Incomplete".
TEST(SummaryClosing, AccuracyLimits) {
    struct Row {
        int slot;
        double value;
        const char* label;
        const char* warning; // nullptr: passes
    };
    const std::vector<Row> rows = {
        {fv::LastHeadFlowChange, 0.1, "Max. node flow error: ", nullptr},
        {fv::LastHeadFlowChange, 0.10001, "Max. node flow error: ", "  WARNING   Must be <= 0.1 L/min"},
        {fv::LastPressureMismatch, 0.001, " Pipes max. pd error: ", nullptr},
        {fv::LastPressureMismatch, 0.0011, " Pipes max. pd error: ", "  WARNING   Must be < 0.001 bar"},
        {fv::HeadPressureMismatch, 0.001, " Heads max. pd error: ", nullptr},
        {fv::HeadPressureMismatch, 0.0012, " Heads max. pd error: ", "  WARNING   Must be < 0.001 bar"},
        {fv::FlowBalanceError, 1.0, "Overall flow balance: ", nullptr},
        {fv::FlowBalanceError, 1.2, "Overall flow balance: ", "  WARNING   Must be < 1%"},
        {fv::LoopImbalance, 5.0, " Max. error in loops: ", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.label) + std::to_string(r.value));
        Summary t;
        closingRegisters(t);
        t.s->FloatVars[std::size_t(r.slot)] = r.value;
        const auto lines = t.closing();
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.rfind(r.label, 0) == 0; });
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(t.st.NotBalanced, r.warning != nullptr);
        if (!r.warning) {
            EXPECT_TRUE(t.ui.host.messages.empty());
            EXPECT_EQ(lines[0], "   Min. head density:     0.000 mm/min");
            // A passing value gets no warning line under it.
            EXPECT_NE(*(at + 1), "  WARNING   Must be < 0.001 bar");
            continue;
        }
        EXPECT_EQ(*(at + 1), r.warning);
        ASSERT_EQ(t.ui.host.messages.size(), 1u);
        const auto& m = t.ui.host.messages[0];
        EXPECT_EQ(m.title, "Calculation Error");
        EXPECT_EQ(m.text, "The calculation has fail to balance please check the Calculation Summary");
        EXPECT_EQ(m.icon, MsgIcon::Critical);
        EXPECT_EQ(lines[0], "*** Warring this calculation has not balanced ***");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], "   Min. head density:     0.000 mm/min");
        EXPECT_EQ(dutyText(*t.run, t.st.NotBalanced), "Calculation Incomplete");
    }
}

// The marker is placed above the whole summary, opening lines included, not just above the closing
// part. The efficiency here is 1200 / 1000 = 120 %.
TEST(SummaryClosing, TheMarkerStandsAboveTheOpeningLines) {
    Summary t;
    closingRegisters(t);
    t.s->FloatVars[fv::LastHeadFlowChange] = 0.10001;
    summaryOpening(*t.run, t.st);
    summaryHeadsAndPipes(*t.run, t.st);
    const auto lines = t.closing();
    EXPECT_EQ(lines[0], "*** Warring this calculation has not balanced ***");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "   Design Efficiency:    120 %");
}

} // namespace
} // namespace qor::test
