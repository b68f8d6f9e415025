/*
 * Tests the full hydraulic calculation report: the text builders that format its project data,
 * source duty, supply curve, head, hydrant, orifice, pipe and balance lines, and fullReport, which
 * lays them out on pages and hands a document to the recording printer. The fixture fills a
 * session with a three-pipe, two-head network and a supply curve whose figures are traced through
 * the expected strings. Builder tests compare exact fixed-width text. Document tests call
 * fullReport, take the single shown PrintDocument and find items by text to check their page,
 * order and coordinates. Error tests script the message host's replies and check that Abort shows
 * nothing while Ignore carries on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>

#include "core/app_services.h"
#include "platform/paths.h"
#include "platform/print_engine.h"
#include "reports/calc_printout.h"
#include "reports/full_report.h"
#include "reports_fixture.h"
#include "support/recording_app.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Right-aligns the label so that it ends at column 39 and the value starts there, e.g. "Fluid : "
// (8 characters) gets 31 spaces; labels must be at most 39 characters because the padding comes
// from an unsigned subtraction.
std::string labelled(const std::string& label, const std::string& value) {
    return std::string(39 - label.size(), ' ') + label + value;
}

// A calculated network of three pipes from source node 1: pipe 1 (1-10)
// carries the head of pipe 1 and the flow, pipe 2 (10-20) none, pipe 3
// (10-30) rises to the second head; a supply with a pump adjustment.
class FullReport : public ReportsTest {
protected:
    // Values here are chosen so that later expectations can be traced by hand; tests change single
    // fields from this state rather than building their own.
    void SetUp() override {
        ReportsTest::SetUp();
        qor::test::setHeader(*s, hl::InstallationNumbers, "INST-7");
        qor::test::setHeader(*s, hl::DrawingNumbers, "D-100");
        qor::test::setHeader(*s, hl::IssueText, "Issue 2");
        qor::test::setHeader(*s, hl::DesignerReference, "PR");
        qor::test::setHeader(*s, hl::InsuranceCompany, "FM Global");
        qor::test::setHeader(*s, hl::FluidText, "Water");
        qor::test::setHeader(*s, hl::WeldedElbowsFrom, "65");
        qor::test::setHeader(*s, hl::DesignDensity, "12.5");
        qor::test::setHeader(*s, hl::WaterSupply, "Town main");
        // Plain session strings rather than header lines; the address appears only on the first
        // page and the phone/fax text is split into separate footer texts.
        s->sd[sdv::UserAddressLines] = "1 Dock Road";
        s->sd[sdv::UserPhoneFax] = "Tel:0113 496 0000 Fax:0113 496 0001";
        s->sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";

        auto& iv = s->IntVars;
        auto& fv = s->FloatVars;
        // These counts bound the loops over heads and pipes, so they must match the rows filled
        // below.
        iv[iv::HeadCount] = 2;
        iv[iv::PipeCount] = 3;
        iv[iv::MinNominalSize] = 25;
        iv[iv::MaxNominalSize] = 50;
        // The fastest pipe and its end node feed the "Maximum fluid velocity" line ("in pipe 1
        // 10").
        iv[iv::FastestPipe] = 1;
        iv[iv::SourceNode] = 1;
        // Supply 2 is the one filled below; setting this to 0 makes the supply block disappear.
        iv[iv::SelectedWaterSupply] = 2;
        fv[fv::TotalHeadArea] = 18;
        fv[fv::LargestHeadArea] = 9;
        fv[fv::HighestHeadLevel] = 4.5;
        fv[fv::HighestVelocity] = 4.38;
        fv[fv::PipeVolume] = 0.05;
        fv[fv::SourceFlow] = 190.5;
        fv[fv::SourcePressure] = 3.25;
        fv[fv::WaterMetresPerBar] = 10;
        fv[fv::FluidSg] = 1;

        // Flows sit at even indices and pressures at odd ones, eight pairs in all; index 16 holds
        // an offset in metres added to every pressure.
        auto& pts = s->WaterSupplyPoints[2];
        const double flows[8] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3500};
        const double bars[8] = {12.0, 11.5, 11, 10, 9, 8, 98.9, 99.5};
        for (int k = 0; k < 8; ++k) {
            pts[std::size_t(2 * k)] = flows[k];
            pts[std::size_t(2 * k + 1)] = bars[k];
        }
        // With 10 metres per bar this gives 5 / 10 = 0.5 bar, so 12.0 prints as 12.500 and 99.5 as
        // 100.00, a case where the field keeps its width by dropping a decimal.
        pts[16] = 5; // metres: +0.5 bar on every point

        auto& pd = s->pipeData;
        // Index 1 matches the PipeType set on every pipe; the C value of 120 appears in each
        // record's second line.
        pd.PipeMaterialTable[1][pmt::HazenC] = 120;
        pd.PipeTypeNames[1][0] = "ST";
        // Bores are indexed by SizeIndex: 2 gives 27.30 for pipes 1 and 2, and 4 gives 53.10 for
        // pipe 3.
        pd.BoreTable[1][2] = 27.3;
        pd.BoreTable[1][4] = 53.1;
        // Fitting row 3 names the valve that ValveType 3 selects in the pipe record tests.
        pd.FittingNames[3][0] = "AlarmValve";

        auto& net = s->net;
        // Sets the integer columns of pipe p; every pipe gets material type 1.
        auto pipe = [&](int p, int up, int from, int to, int nominal, int sizeIndex) {
            net.PipeInts(p, pi::UpstreamPipe) = up;
            net.PipeInts(p, pi::StartNode) = from;
            net.PipeInts(p, pi::EndNode) = to;
            net.PipeInts(p, pi::NominalSize) = nominal;
            net.PipeInts(p, pi::SizeIndex) = sizeIndex;
            net.PipeInts(p, pi::PipeType) = 1;
        };
        // Pipe 1 has no upstream pipe, so its start height prints as 0.000; pipes 2 and 3 both
        // branch from its end node 10.
        pipe(1, 0, 1, 10, 25, 2);
        pipe(2, 1, 10, 20, 25, 2);
        pipe(3, 1, 10, 30, 50, 4);
        net.PipeInts(1, pi::VjCouplings) = 2;
        net.PipeInts(1, pi::GeometryElbows) = 1;
        auto& f = net.PipeFloats;
        // Pipe 2 gets no floats at all, and its zero flow is why it has no record.
        f(1, pf::PipeFlow) = 150.5;
        f(1, pf::PipeLength) = 2.0;
        f(1, pf::AddedLength) = 0.5;
        f(1, pf::TotalLength) = 3.2;
        f(1, pf::Direction) = 90;
        f(1, pf::StartPressure) = 2.5;
        f(1, pf::EndPressure) = 2.3;
        f(1, pf::FrictionDrop) = 0.25;
        f(1, pf::StaticHead) = 5;
        f(1, pf::Velocity) = 4.38;
        f(1, pf::EndNodeZ) = 1.5;
        // A negative flow prints with its sign, as -40.0.
        f(3, pf::PipeFlow) = -40;
        f(3, pf::PipeLength) = 3.0;
        f(3, pf::TotalLength) = 3.0;
        f(3, pf::Direction) = dir::Up;
        f(3, pf::StartPressure) = 2.3;
        f(3, pf::EndPressure) = 1.99;
        f(3, pf::FrictionDrop) = 0;
        f(3, pf::StaticHead) = 3;
        f(3, pf::Velocity) = 0.3;
        f(3, pf::EndNodeZ) = 4.5;

        auto& h = net.HeadFloats;
        // Head 1 sits on pipe 1 and is therefore listed at that pipe's end node 10; head 2 sits on
        // pipe 3 at node 30.
        h(1, hf::HeadPipe) = 1;
        h(1, hf::HeadCodeRow) = 1;
        h(1, hf::HeadOrifice) = 15;
        h(1, hf::KFactor) = 80;
        // The actual density of head 1 is its flow over its area: 61.234 / 9 = 6.80.
        h(1, hf::HeadFlow) = 61.234;
        h(1, hf::HeadArea) = 9;
        h(1, hf::HeadDensity) = 5;
        h(1, hf::HeadMinPressure) = 0.5;
        h(1, hf::HeadPressure) = 0.586;
        h(1, hf::HeadHeight) = 1.5;
        h(2, hf::HeadPipe) = 3;
        // A negative code row means no head code, so the head table leaves the size column blank.
        h(2, hf::HeadCodeRow) = -1;
        h(2, hf::HeadOrifice) = -12;
        h(2, hf::KFactor) = 57;
        h(2, hf::HeadFlow) = 80.4;
        // An area of 0.1 or less suppresses the actual density, which prints as 0.00.
        h(2, hf::HeadArea) = 0.1;
        h(2, hf::HeadDensity) = 5;
        h(2, hf::HeadMinPressure) = 0.5;
        h(2, hf::HeadPressure) = 1.99;
        h(2, hf::HeadHeight) = 4.5;
    }

    // Fails the test unless exactly one document was shown, then returns the latest one.
    const PrintDocument& printed() {
        EXPECT_EQ(printer.shown.size(), 1u);
        return printer.shown.back();
    }
    // The page (0-based) and item of the first text equal to want, or of one
    // containing it.
    static std::pair<std::size_t, const PrintItem*> find(const PrintDocument& d, const std::string& want,
                                                         bool part = false) {
        // Pages are searched in order and items within a page in order, so the first match wins.
        for (std::size_t p = 0; p < d.pages.size(); ++p)
            for (const PrintItem& it : d.pages[p].items)
                if (it.kind == PrintItem::Kind::Text &&
                    (part ? it.text.find(want) != std::string::npos : it.text == want))
                    return {p, &it};
        // The page is 0 when nothing matched as well, so callers must test the pointer, not the
        // page.
        return {0, nullptr};
    }
};

TEST_F(FullReport, TitleFooterAndPdfNameFromDefaultsOrTheConfigFile) {
    FullReportTexts t = fullReportTexts(*s);
    EXPECT_EQ(t.title, "QOR - Hydraulic Calculation Report");
    EXPECT_FALSE(t.footerLeft2.empty());
    // The fixture's project path lies under the temporary folder's jobs directory; the PDF goes
    // beside it with an "FR-" prefix.
    EXPECT_EQ(t.pdfFile, (tmp.path() / "jobs" / "FR-site.pdf").string());

    // Only the last extension is replaced ("site.v2.QOR" becomes "FR-site.v2.pdf"), a path without
    // an extension gets ".pdf" appended, and a relative path stays relative.
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"/jobs/site.QOR", "/jobs/FR-site.pdf"},
        {"/jobs/site.v2.QOR", "/jobs/FR-site.v2.pdf"},
        {"/jobs/site", "/jobs/FR-site.pdf"},
        {"site.QOR", "FR-site.pdf"},
    };
    for (const auto& [path, pdf] : paths) {
        s->sd[sdv::ProjectFilePath] = path;
        EXPECT_EQ(fullReportTexts(*s).pdfFile, pdf) << path;
    }

    // The config file is read from the program folder on each call, so writing it changes the very
    // next result.
    const std::string config = s->ProgramFolder + "/QOR_config.ini";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // fullReportTexts reads it; the CRLF line ends are what the reader must accept.
    std::ofstream(config) << "[Config]\r\nUseLocalPrinter=True\r\n[Report]\r\nheader=Acme - Sprinkler Calculations\r\n";
    t = fullReportTexts(*s);
    EXPECT_EQ(t.title, "Acme - Sprinkler Calculations");
    EXPECT_EQ(t.footerLeft2, ""); // a missing key replaces the default too
    // Opening the stream again truncates the file, so the old header key is gone and the title
    // becomes empty.
    std::ofstream(config) << "[Report]\r\nfooterLeft2=www.acme.example\r\n";
    t = fullReportTexts(*s);
    EXPECT_EQ(t.title, "");
    EXPECT_EQ(t.footerLeft2, "www.acme.example");
}

// The 26 lines as set up; the first is written out by hand but has the same layout, 24 spaces plus
// a 15-character label ending at column 39.
TEST_F(FullReport, ProjectDataLinesInOrder) {
    std::vector<std::string> lines;
    for (const ReportLine& l : projectDataLines(*s)) lines.push_back(l.text);
    const std::vector<std::string> want = {
        "                        Project name : Mill Lane Warehouse",
        labelled("Area reference : ", "Area 2 racking"),
        labelled("Address / location : ", "Mill Lane, Leeds"),
        labelled("Project number : ", "J-1041"),
        labelled("Installation number(s) : ", "INST-7"),
        labelled("Drawing number(s) : ", "D-100"),
        labelled("Issue no / date : ", "Issue 2"),
        labelled("Designers reference : ", "PR"),
        labelled("Project Data File : ", "site.QOR"),
        labelled("Hazard classification : ", "HHS3"),
        labelled("Design authority : ", "BS EN 12845"),
        labelled("Insurance company : ", "FM Global"),
        labelled("Specified density of discharge : ", "   12.50 mm/min (l/min/m2)"),
        labelled("Assumed maximum area of operation : ", "   18.00 m2"),
        labelled("Number of operating sprinkler heads : ", "    2 "),
        labelled("Maximum area covered per head : ", "    9.00 m2"),
        labelled("Highest head / nozzle above source : ", "    4.50 m"),
        labelled("Number of pipes in system : ", "    3    from  25 to  50 mm"),
        labelled("Pressure loss equation used : ", "Hazen-Williams"),
        labelled("Fluid : ", "Water"),
        labelled("Pipe Data Table : ", "STD_PIPE.PDT"),
        labelled("Maximum fluid velocity : ", "    4.38 m/s in pipe    1   10"),
        labelled("Volume of pipework and fittings : ", "    0.05 m3"),
        labelled("Elbows are welded for : ", "   65    mm and above"),
        labelled("Comment : ", "First issue "),
        labelled("Checked by & Date : ", ""),
    };
    // Numeric values use fixed widths: the density 12.5 prints as "   12.50" (8 wide, 2 decimals),
    // and the pipe count is followed by the minimum and maximum nominal sizes from the fixture.
    EXPECT_EQ(lines, want);
    const auto bold = projectDataLines(*s);
    // Only the first two lines, the project name and the area reference, are bold.
    for (std::size_t i = 0; i < bold.size(); ++i) EXPECT_EQ(bold[i].bold, i < 2) << i;
}

TEST_F(FullReport, ProjectDataLinesThatDependOnTheState) {
    // Matches a line by its padded label in the first 39 columns and returns the value after it;
    // "(missing)" stands for a label that was not printed.
    auto line = [&](const std::string& label) {
        for (const ReportLine& l : projectDataLines(*s))
            if (l.text.compare(0, 39, std::string(39 - label.size(), ' ') + label) == 0) return l.text.substr(39);
        return std::string("(missing)");
    };
    // The file path: whole below 36 characters, else the file name.
    s->sd[sdv::ProjectFilePath] = "/home/designer/jobs/mill/site12.QOR"; // 35
    EXPECT_EQ(line("Project Data File : "), "/home/designer/jobs/mill/site12.QOR");
    s->sd[sdv::ProjectFilePath] = "/home/designer/jobs/mill/site123.QOR"; // 36
    EXPECT_EQ(line("Project Data File : "), "site123.QOR");

    // With no hydrants the count is printed with only a trailing space and no hydrant suffix.
    for (const auto& [hydrants, text] : std::vector<std::pair<int, std::string>>{
             {1, "    2    + 1 hydrant(s)"}, {3, "    2    + 3 hydrant(s)"}, {0, "    2 "}}) {
        s->IntVars[iv::HydrantCount] = hydrants;
        EXPECT_EQ(line("Number of operating sprinkler heads : "), text) << hydrants;
    }
    s->IntVars[iv::HydrantCount] = 3;
    // A selection of operating heads: their count and area.
    s->IntVars[iv::HeadSelectionOn] = 1;
    s->IntVars[iv::OperatingHeadCount] = 1;
    s->FloatVars[fv::OperatingHeadArea] = 9.5;
    EXPECT_EQ(line("Number of operating sprinkler heads : "), "    1    + 3 hydrant(s)");
    EXPECT_EQ(line("Assumed maximum area of operation : "), "    9.50 m2");

    // Rule 0 selects Hazen-Williams; both nonzero rules shown print Darcy-Weisbach.
    for (const auto& [rule, name] : std::vector<std::pair<int, std::string>>{
             {0, "Hazen-Williams"}, {1, "Darcy-Weisbach"}, {2, "Darcy-Weisbach"}}) {
        s->IntVars[iv::PressureLossRule] = rule;
        EXPECT_EQ(line("Pressure loss equation used : "), name) << rule;
    }
    // Density text that does not start with a number reads as zero.
    qor::test::setHeader(*s, hl::DesignDensity, "mm/min 5");
    EXPECT_EQ(line("Specified density of discharge : "), "    0.00 mm/min (l/min/m2)");

    // The remote heads' density, only over an area above 1 m2.
    s->FloatVars[fv::RemoteHeadsArea] = 1.0;
    EXPECT_EQ(line("Actual density of discharge : "), "(missing)");
    s->FloatVars[fv::RemoteHeadsArea] = 36.25;
    s->FloatVars[fv::RemoteHeadsDensity] = 5.125;
    for (int i = 0; i < 4; ++i) s->IntVars[std::size_t(iv::RemoteHeadNodeNumbers + i)] = 110 + 10 * i;
    // 5.125 prints rounded to two places as 5.13, and the area with three places.
    EXPECT_EQ(line("Actual density of discharge : "), "    5.13 mm/min over 36.250 sq.m");
    // The four remote node numbers from the fixture loop, 110 to 140, each in a field of 5.
    EXPECT_EQ(line("Over 4 remotest head nodes : "), "  110  120  130  140");
    // Welded elbows as the check and the calculation read line 8: a size
    // beyond a whole number's field is 0, a fraction its nearest whole.
    for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{
             {"40000", "    0    mm and above"}, {"1e30", "    0    mm and above"}, {"80.5", "   80    mm and above"}}) {
        qor::test::storeAsRead(*s, hl::WeldedElbowsFrom, text);
        EXPECT_EQ(line("Elbows are welded for : "), shown) << text;
    }
    // The two density lines bring the count from 26 to 28, moving the comment line from index 24
    // to 26, just before "Checked by".
    const auto all = projectDataLines(*s);
    EXPECT_EQ(all.size(), 28u);
    EXPECT_EQ(all[26].text, labelled("Comment : ", "First issue "));
}

TEST_F(FullReport, SourceDutyAndSupplyPoints) {
    // Flow in 8 columns with one decimal, pressure in 8 with three decimals, and the node in 5.
    EXPECT_EQ(sourceDutyText(*s), "Source duty =   190.5 l/min @   3.250 bar at node no    1");
    EXPECT_EQ(waterSupplyLines(*s),
              (std::vector<std::string>{
                  "Water supply / pump curve : Town main",
                  "Flow rates =      0    500   1000   1500   2000   2500   3000   3500 L/min",
                  "Pressures  = 12.500 12.000 11.500 10.500  9.500  8.500 99.400 100.00 bar"}));
    // Supply 0 means none selected, and then no supply lines are produced.
    s->IntVars[iv::SelectedWaterSupply] = 0;
    EXPECT_TRUE(waterSupplyLines(*s).empty());
}

// A supply the project names and the run left aside: its note in the
// supply block's place under the source duty, no curve.
TEST_F(FullReport, ASupplyLeftAsideIsSaidUnderTheSourceDuty) {
    // The header still names a supply, but none is selected or counted, so the report prints a
    // note naming it instead of the curve.
    s->IntVars[iv::SelectedWaterSupply] = 0;
    s->IntVars[iv::WaterSupplyCount] = 0;
    fullReport(*s);
    const PrintDocument& d = printed();
    const auto [dp, duty] = find(d, " Source duty =   190.5 l/min @   3.250 bar at node no    1");
    ASSERT_TRUE(duty);
    const auto [np, note] = find(d, "Water supply / pump curve : Supply Town main not found: demand only");
    ASSERT_TRUE(note);
    EXPECT_EQ(np, dp);
    // The note takes the supply block's place: on the duty's page and at least 800 units below it.
    EXPECT_GE(note->y, duty->y + 800);
    EXPECT_FALSE(find(d, "Flow rates =", true).second);
}

TEST_F(FullReport, HeadLinesAndWhichHeadsAreListed) {
    // Columns: head, node 10, orifice 15.0, K 80.00, flow 61.2, area 9.000, required density 5.00,
    // actual density 6.80 (61.234 / 9), minimum pressure 0.50, pressure 0.586, height 1.500 and
    // pipe 1.
    EXPECT_EQ(headTableLine(*s, 1),
              "   1   10  15.0    80.00    61.2   9.000   5.00   6.80   0.50   0.586   1.500    1");
    // No head code: no size; an area of 0.1 or less: no actual density.
    EXPECT_EQ(headTableLine(*s, 2),
              "   2   30          57.00    80.4   0.100   5.00   0.00   0.50   1.990   4.500    3");
    // Rows and both header lines share the 82-character width that the pagination tests rely on.
    EXPECT_EQ(headTableLine(*s, 1).size(), 82u);
    EXPECT_EQ(std::string(headTableHeader()[0]).size(), 82u);
    EXPECT_EQ(std::string(headTableHeader()[1]).size(), 82u);

    // HeadSelected is indexed by head number: head 1 is left out, head 2 is selected.
    s->net.HeadSelected[1] = 0;
    s->net.HeadSelected[2] = 1;
    // Mode 0 lists every head, mode 1 only the selected ones, and mode 2 none.
    const std::vector<std::pair<int, std::vector<bool>>> cases = {{0, {true, true}}, {1, {false, true}},
                                                                   {2, {false, false}}};
    for (const auto& [selection, listed] : cases) {
        s->IntVars[iv::HeadSelectionOn] = selection;
        EXPECT_EQ(fullReportListsHead(*s, 1), listed[0]) << selection;
        EXPECT_EQ(fullReportListsHead(*s, 2), listed[1]) << selection;
    }
}

TEST_F(FullReport, HydrantAndOrificePlateLines) {
    auto& f = s->net.PipeFloats;
    s->IntVars[iv::HydrantCount] = 1;
    f(2, pf::HydrantFlow) = 1.0; // not above 1: no line
    // The hydrant line shows pipe 3's end node 30, its end pressure 1.990, end height 4.500 and
    // the pipe number.
    f(3, pf::HydrantFlow) = -1500;
    f(3, pf::OrificeK) = 45.5;
    // The orifice line shows the K of 45.50, the pipe's flow of -40.0 and this value, 0.375.
    f(3, pf::CalcResult17) = 0.375;
    // A K of 1.0 is not above 1, so pipe 1 gets no orifice line; 1.5 is enough to mark it "OP"
    // below.
    f(1, pf::OrificeK) = 1.0;
    EXPECT_EQ(hydrantAndOrificeLines(*s),
              (std::vector<std::string>{
                  "       30                -1500.0    Hydrant                     1.990   4.500    3",
                  "       30          45.50   -40.0    Orifice plate / MJC         0.375            3"}));
    for (const std::string& l : hydrantAndOrificeLines(*s)) EXPECT_EQ(l.size(), 82u);
    // Neither counted: none printed.
    s->IntVars[iv::HydrantCount] = 0;
    // With the hydrant count at zero, the orifice line also disappears.
    EXPECT_TRUE(hydrantAndOrificeLines(*s).empty());

    // A head short of both pressure and density is one head short.
    EXPECT_EQ(failingHeadsText(*s), " 0 heads are under the required density / minimum pressures");
    // Head 1 now fails both tests (0.4 < 0.5 bar and 6.80 < 7) and is still counted once.
    s->net.HeadFloats(1, hf::HeadPressure) = 0.4;
    s->net.HeadFloats(1, hf::HeadDensity) = 7;
    EXPECT_EQ(failingHeadsText(*s), " 1 heads are under the required density / minimum pressures");
}

TEST_F(FullReport, PipeRecords) {
    // Pipe 1: length 2.500 is the pipe plus added length (2.0 + 0.5), total 3.20, start height
    // 0.000, start pressure 2.500 and friction -0.250; the second line has node 10, bore 27.30, C
    // 120, velocity 4.4, static -0.500 (5 m over 10 m per bar), end height 1.500 and end pressure
    // 2.300.
    EXPECT_EQ(pipeRecord(*s, 1), (std::array<std::string, 2>{
                                     "   1    1   25mm   ST     150.5    2.500  2  90      3.20    0.000   2.500  -0.250",
                                     "       10   27.30  120      4.4   1  0        0.0   78.1     1.500   2.300  -0.500"}));
    // Negative flow, rising: "Up" at 90 degrees; no friction gives "+0.000";
    // the start height is the upstream pipe's end.
    EXPECT_EQ(pipeRecord(*s, 3), (std::array<std::string, 2>{
                                     "   3   10   50mm   ST     -40.0    3.000     Up      3.00    1.500   2.300  +0.000",
                                     "       30   53.10  120      0.3   0  0       90.0    0.0     4.500   1.990  -0.300"}));
    for (int p : {1, 3})
        for (const std::string& l : pipeRecord(*s, p)) EXPECT_EQ(l.size(), 82u) << l;
    for (const std::string& h : pipeTableHeader()) EXPECT_EQ(h.size(), 82u);
    // A record needs a nonzero flow, which pipe 2 does not have.
    EXPECT_TRUE(pipeHasRecord(*s, 1));
    EXPECT_FALSE(pipeHasRecord(*s, 2));
    EXPECT_TRUE(pipeHasRecord(*s, 3));
}

TEST_F(FullReport, PipeRecordColumnsThatDependOnThePipe) {
    auto& f = s->net.PipeFloats;
    auto& ints = s->net.PipeInts;
    // Each lambda cuts one fixed column range out of pipe 1's record, so a change in the column
    // layout breaks these offsets.
    auto vt = [&] { return pipeRecord(*s, 1)[1].substr(38, 5); };
    auto stat = [&] { return pipeRecord(*s, 1)[1].substr(74); };
    auto dirSlope = [&] { return pipeRecord(*s, 1)[0].substr(43, 4) + "|" + pipeRecord(*s, 1)[1].substr(43, 6); };
    auto c = [&] { return pipeRecord(*s, 1)[1].substr(17, 5); };

    EXPECT_EQ(vt(), "     ");
    // An orifice K above 1 marks the pipe "OP".
    f(1, pf::OrificeK) = 1.5;
    EXPECT_EQ(vt(), "   OP");
    // An extra pressure drop takes precedence over the orifice mark.
    f(1, pf::ExtraDrop) = 0.002;
    EXPECT_EQ(vt(), "   PD");
    // A valve type takes precedence over both; the fixture's name "AlarmValve" keeps only its last
    // five characters, "Valve".
    ints(1, pi::ValveType) = 3;
    EXPECT_EQ(vt(), "Valve");
    // A shorter name is right-aligned in the five columns.
    s->pipeData.FittingNames[3][0] = "GV";
    EXPECT_EQ(vt(), "   GV");

    const std::vector<std::tuple<double, double, std::string>> directions = {
        {dir::Up, 0, "  Up|  90.0"}, {dir::Down, 0, "  Dn| -90.0"}, {270, -1.5, " 270|  -1.5"}};
    for (const auto& [d, slope, want] : directions) {
        f(1, pf::Direction) = d;
        f(1, pf::Slope) = slope;
        EXPECT_EQ(dirSlope(), want) << d;
    }

    // Static pressure: head over metres per bar over specific gravity, sign
    // reversed, 0 within a thousandth of a bar.
    const std::vector<std::tuple<double, double, double, std::string>> statics = {
        {5, 10, 1, "  -0.500"}, {0.005, 10, 1, "   0.000"}, {-0.01, 10, 1, "   0.000"},
        {-3, 10, 1, "   0.300"}, {5, 10.2, 1.2, "  -0.588"}};
    for (const auto& [head, perBar, sg, want] : statics) {
        f(1, pf::StaticHead) = head;
        s->FloatVars[fv::WaterMetresPerBar] = perBar;
        s->FloatVars[fv::FluidSg] = sg;
        EXPECT_EQ(stat(), want) << head << " " << perBar << " " << sg;
    }

    // A dry system shows C 120 pipes from its first dry pipe on as C 100.
    const std::vector<std::tuple<std::string, int, double, std::string>> dry = {
        {"Water", 0, 120, "  120"}, {"DRY pipe #1", 1, 120, "  100"}, {"Dry #2", 2, 120, "  120"},
        {"dry", 0, 140, "  140"}};
    for (const auto& [fluid, first, hazen, want] : dry) {
        qor::test::storeAsRead(*s, hl::FluidText, fluid);
        s->IntVars[iv::FirstDryPipe] = first;
        s->pipeData.PipeMaterialTable[1][pmt::HazenC] = hazen;
        EXPECT_EQ(c(), want) << fluid;
    }
}

TEST_F(FullReport, PipeRecordsAreTheCalculationPrintoutsPipeLines) {
    // The records are the printout's two lines; only the static pressure
    // keeps its "+" to the printout.
    const std::vector<std::pair<const char*, std::function<void(Session&)>>> cases = {
        {"as set up", [](Session&) {}},
        {"dry from the first pipe",
         [](Session& x) { qor::test::setHeader(x, hl::FluidText, "dry #1"); x.IntVars[iv::FirstDryPipe] = 1; }},
        {"orifice plate", [](Session& x) { x.net.PipeFloats(1, pf::OrificeK) = 80; }},
        {"extra drop", [](Session& x) { x.net.PipeFloats(1, pf::OrificeK) = 80; x.net.PipeFloats(1, pf::ExtraDrop) = 0.2; }},
        {"valve", [](Session& x) { x.net.PipeInts(1, pi::ValveType) = 3; }},
        {"falling", [](Session& x) { x.net.PipeFloats(1, pf::StaticHead) = -3; }},
        {"heavier fluid", [](Session& x) { x.FloatVars[fv::FluidSg] = 1.2; x.FloatVars[fv::WaterMetresPerBar] = 10.2; }},
        {"level", [](Session& x) { x.net.PipeFloats(1, pf::StaticHead) = 0.005; }},
    };
    // A copy of the session as set up, restored before each case so that the cases do not add up.
    const WitnessedSession base = *s;
    for (const auto& [what, set] : cases) {
        SCOPED_TRACE(what);
        // Only the SessionState part is assigned back, leaving the rest of the fixture's session
        // object as it is.
        static_cast<SessionState&>(*s) = base;
        // Feeds the header lines after the first through the reading path again, so each case
        // starts from the header as set up.
        qor::test::headerAsRead(*s, std::vector<std::string>((base).ProjectLines.begin() + 1, (base).ProjectLines.end()));
        set(*s);
        for (int p : {1, 3}) {
            const auto printout = pipeTableLines(*s, p), record = pipeRecord(*s, p);
            EXPECT_EQ(record[0], printout[0]);
            EXPECT_EQ(record[1].substr(0, 74), printout[1].substr(0, 74));
            // The static pressure texts differ only by the printout's "+", so they are compared as
            // numbers.
            EXPECT_DOUBLE_EQ(std::atof(record[1].substr(74).c_str()), std::atof(printout[1].substr(74).c_str()));
            // The printout always carries a sign here, and the record never carries a "+".
            EXPECT_NE(printout[1].substr(74).find_first_of("+-"), std::string::npos) << printout[1];
            EXPECT_EQ(record[1].substr(74).find('+'), std::string::npos) << record[1];
        }
    }
    // Without metres per bar there is no static pressure to print: the
    // report says so in its error box instead of printing a figure.
    static_cast<SessionState&>(*s) = base;
    qor::test::headerAsRead(*s, std::vector<std::string>((base).ProjectLines.begin() + 1, (base).ProjectLines.end()));
    // Zero metres per bar makes the static pressure a division by zero.
    s->FloatVars[fv::WaterMetresPerBar] = 0;
    s->IntVars[iv::SelectedWaterSupply] = 0; // no supply points to turn into bar either
    // The scripted host answers the one message with Abort, which stops the report before anything
    // is shown.
    ui.host.replies = {MsgReply::Abort};
    fullReport(*s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Division by zero");
    // The message text is the title, a CRLF and the location inside fullReport.
    EXPECT_EQ(ui.host.messages[0].text, "Division by zero\r\nin fullReport at line 56");
    EXPECT_TRUE(printer.shown.empty());
}

TEST_F(FullReport, LongCompanyValuesGoOnUnderThemselvesLeftOfTheProjectLabels) {
    // Long enough that the company block must wrap under itself to stay left of the project
    // labels.
    const std::string number = "NFP-UK-2024-000417-LEEDS-017";
    const std::string name =
        "Northern Fire Protection and Sprinkler Engineering Services Ltd (Yorkshire and North East Division).";
    s->sd[sdv::UserNumber] = number;
    s->sd[sdv::UserCompanyName] = name;
    fullReport(*s);
    const PrintDocument& d = printed();
    PrintEngine measure;
    // Measures a printed text with its own font, so the test checks real widths rather than
    // character counts.
    auto width = [&](const PrintItem& it) {
        measure.SetFontName(it.font.name);
        measure.SetFontSize(it.font.points);
        measure.SetFontBold(it.font.bold);
        return measure.TextWidth(it.text);
    };
    // Drops spaces, so the comparison below does not depend on where the text was wrapped.
    auto squeezed = [](std::string t) {
        std::erase(t, ' ');
        return t;
    };
    ASSERT_EQ(d.pages.size(), 3u);
    for (std::size_t p = 0; p < d.pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const auto& items = d.pages[p].items;
        // Right-aligned labels are placed at their right edge, so the left edge is x minus the
        // width; 1 << 30 starts the minimum far to the right.
        int labelX = 0, labelsLeft = 1 << 30;
        for (const PrintItem& it : items)
            if (it.align == 1 && (it.text == "Project:" || it.text == "Project Ref" || it.text == "Area Ref:" ||
                                  it.text == "Inst. Number:")) {
                labelX = it.x;
                labelsLeft = std::min(labelsLeft, it.x - width(it));
            }
        ASSERT_GT(labelX, 0);
        // The company block: the texts left of the labels up to the footer's
        // rule, each a line below the one before and ending before the labels.
        std::string block;
        int rules = 0, y = 0;
        for (const PrintItem& it : items) {
            // The second rule on the page ends the search; texts after it belong to the footer and
            // body, not the company block.
            if (it.kind == PrintItem::Kind::Line && ++rules == 2) break;
            if (it.kind != PrintItem::Kind::Text || it.align != 0 || it.x >= labelX) continue;
            EXPECT_LE(it.x + width(it), labelsLeft) << it.text;
            EXPECT_GT(it.y, y) << it.text;
            y = it.y;
            block += it.text;
        }
        const std::string lead = p == 0 ? "Submitted by QOR user number: " : "Submitted by user number: ";
        // rfind from position 0 tests that the block starts with the lead text, then the user
        // number, then the company name.
        EXPECT_EQ(squeezed(block).rfind(squeezed(lead + number + name), 0), 0u) << block;
    }
}

TEST_F(FullReport, BalanceErrorLines) {
    // Each figure prints with five decimals; 0.00004 is below 0.0001, so it prints as 0.00000.
    s->FloatVars[fv::LastHeadFlowChange] = 0.0125;
    s->FloatVars[fv::LastPressureMismatch] = 0.00004; // below 0.0001: counts as 0
    s->FloatVars[fv::LoopImbalance] = 0.0002;
    s->FloatVars[fv::FlowBalanceError] = 0.5;
    EXPECT_EQ(balanceErrorLines(*s),
              (std::vector<std::string>{labelled("Maximum flow rate error at nodes : ", "  0.01250 L/min"),
                                        labelled("Maximum pressure drop error at nodes : ", "  0.00000 bar"),
                                        labelled("Maximum pressure drop error in loops : ", "  0.00020 bar"),
                                        labelled("Overall head flow balance error : ", "  0.50000 %")}));
}

TEST_F(FullReport, TheDocument) {
    s->IntVars[iv::HydrantCount] = 1;
    s->net.PipeFloats(3, pf::HydrantFlow) = 250;
    // Both page counters are set so that the test can check that fullReport resets them (to 1 and
    // 0).
    s->IntVars[iv::PrintPageCounters] = 7;
    s->IntVars[iv::PrintPageCounters + 1] = 3;
    // The status sink is a local, so the session's pointer to it is cleared below before it goes
    // out of scope.
    RecordingApp status;
    s->hosts.app = &status;
    const auto lines = s->ProjectLines;
    s->IntVars[iv::DataChanged] = 0;
    s->IntVars[iv::CalcState] = 3;
    fullReport(*s);
    s->hosts.app = nullptr;
    // Status slot 1 receives "Printing..." and no other slot is written.
    EXPECT_EQ(status.status, (std::map<int, std::string>{{1, "Printing..."}}));
    // Printing must leave the project lines, the changed flag and the calculation state as they
    // were.
    EXPECT_EQ(s->ProjectLines, lines);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    EXPECT_EQ(s->IntVars[iv::CalcState], 3);
    const PrintDocument& d = printed();
    ASSERT_EQ(d.pages.size(), 3u);
    EXPECT_EQ(d.outputFile, (tmp.path() / "jobs" / "FR-site.pdf").string());
    EXPECT_EQ(s->IntVars[iv::PrintPageCounters], 1);
    EXPECT_EQ(s->IntVars[iv::PrintPageCounters + 1], 0);
    EXPECT_EQ(s->sd[sdv::ProgressCaption], "Printing in progress");
    EXPECT_TRUE(ui.host.messages.empty());
    // A busy depth of 0 means every busy call was matched by a release.
    EXPECT_EQ(ui.host.busyDepth, 0);

    // Every page: the title, the project block and the footer.
    for (std::size_t p = 0; p < 3; ++p) {
        const auto t = d.texts(p);
        for (const std::string& want : std::vector<std::string>{"QOR - Hydraulic Calculation Report", "Project:", "Mill Lane Warehouse",
                                       "Project Ref", "J-1041", "Area Ref:", "Area 2 racking", "Inst. Number:",
                                       "INST-7", "Acme Sprinklers Ltd", "Tel: 0113 496 0000", "Fax: 0113 496 0001",
                                       "Morvex QOR Ver: 2.4.1", "Page: " + std::to_string(p + 1)})
            EXPECT_NE(std::find(t.begin(), t.end(), want), t.end()) << p << ": " << want;
        // The address lines only on the pages of the project data.
        EXPECT_EQ(std::find(t.begin(), t.end(), "1 Dock Road") != t.end(), p == 0) << p;
        // The lead text of the company block differs between the first page and the following
        // ones.
        EXPECT_EQ(std::find(t.begin(), t.end(), p == 0 ? "Submitted by QOR user number: U4711"
                                                       : "Submitted by user number: U4711") != t.end(),
                  true)
            << p;
    }
    // The labels end where the values begin, 5 mm apart, on one line each.
    const auto [lp, label] = find(d, "Project Ref");
    const auto [vp, value] = find(d, "J-1041");
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->align, 1);
    // In units of 1/1440 inch, 5 mm is 283.5, which rounds to 284.
    EXPECT_EQ(value->x - label->x, 284);
    EXPECT_EQ(value->y, label->y);

    // Page 1: title, the labelled lines in order, the source duty and the supply.
    const auto [tp, title] = find(d, " Project Data and Design Parameters");
    ASSERT_TRUE(title);
    EXPECT_EQ(tp, 0u);
    // Each project line must lie below the one before, starting from the section title.
    int y = title->y;
    for (const ReportLine& l : projectDataLines(*s)) {
        const auto [p, it] = find(d, l.text);
        ASSERT_TRUE(it) << l.text;
        EXPECT_EQ(p, 0u);
        EXPECT_GT(it->y, y) << l.text;
        EXPECT_EQ(it->font.name, "Courier New");
        EXPECT_EQ(it->font.bold, l.bold);
        y = it->y;
    }
    const auto [sp, duty] = find(d, " Source duty =   190.5 l/min @   3.250 bar at node no    1");
    ASSERT_TRUE(duty);
    EXPECT_EQ(duty->align, 2);
    EXPECT_GT(duty->y, y);
    for (const std::string& l : waterSupplyLines(*s)) {
        const auto [p, it] = find(d, l);
        ASSERT_TRUE(it) << l;
        EXPECT_EQ(p, 0u);
        // Supply lines stand at least 800 units below the source duty, as the note does in the
        // earlier test.
        EXPECT_GE(it->y, duty->y + 800);
    }

    // Page 2: the heads, the hydrant and the closing line; page 3 the pipes.
    const std::vector<std::string> heads = {
        "Operating Sprinkler Heads, Nozzles and Hydrants", headTableHeader()[0], headTableHeader()[1],
        headTableLine(*s, 1), headTableLine(*s, 2), hydrantTableLine(*s, 3), "", failingHeadsText(*s)};
    const std::vector<std::string> pipes = {"Hydraulically Significant Pipes in System",
                                            pipeTableHeader()[0],
                                            pipeTableHeader()[1],
                                            pipeTableHeader()[2],
                                            pipeRecord(*s, 1)[0],
                                            pipeRecord(*s, 1)[1],
                                            pipeRecord(*s, 3)[0],
                                            pipeRecord(*s, 3)[1],
                                            balanceErrorLines(*s)[0],
                                            balanceErrorLines(*s)[1],
                                            balanceErrorLines(*s)[2],
                                            balanceErrorLines(*s)[3]};
    // Takes the texts from the table title to the end of the page, so the header block and footer
    // texts printed before it are left out.
    auto body = [&](std::size_t page) {
        // The body follows the header block and the footer.
        std::vector<std::string> out;
        const auto t = d.texts(page);
        const auto first = std::find(t.begin(), t.end(), page == 1 ? heads[0] : pipes[0]);
        out.assign(first, t.end());
        return out;
    };
    EXPECT_EQ(body(1), heads);
    EXPECT_EQ(body(2), pipes);
}

TEST_F(FullReport, LongTablesRepeatTheirTitleAndColumnHeaderOnEveryPage) {
    const int heads = 150, pipes = 120;
    s->IntVars[iv::HeadCount] = heads;
    s->IntVars[iv::PipeCount] = pipes;
    for (int h = 1; h <= heads; ++h) {
        s->net.HeadFloats(h, hf::HeadPipe) = 1;
        s->net.HeadFloats(h, hf::HeadFlow) = h;
    }
    for (int p = 1; p <= pipes; ++p) {
        s->net.PipeInts(p, pi::PipeType) = 1;
        s->net.PipeInts(p, pi::SizeIndex) = 2;
        // Every third pipe has no flow and so no record, leaving 80 records out of 120.
        s->net.PipeFloats(p, pf::PipeFlow) = p % 3 == 0 ? 0 : 10 + p;
    }
    fullReport(*s);
    const PrintDocument& d = printed();
    EXPECT_TRUE(ui.host.messages.empty());

    // Every head row and every flowing pipe's record once, in order; each page
    // of a table begins with its title and column header, and its rows stop
    // 500 units above the page bottom (one row may start there).
    std::vector<std::string> headRows, pipeRows;
    // Following pages: a 0.5 cm margin, taken as the quarter inch printers
    // leave, and a 1.0 cm footer.
    const int bottom = 16838 - 360 - 567;
    std::size_t headPages = 0, pipePages = 0;
    std::map<std::size_t, int> lastRowY;
    std::map<std::size_t, char> tableOf;
    for (std::size_t p = 1; p < d.pages.size(); ++p) {
        const auto t = d.texts(p);
        const bool headPage = std::find(t.begin(), t.end(), headTableHeader()[0]) != t.end();
        const bool pipePage = std::find(t.begin(), t.end(), pipeTableHeader()[0]) != t.end();
        EXPECT_FALSE(headPage && pipePage) << p;
        // A page with neither table header carries only the closing lines of the heads, which ran
        // over.
        if (!headPage && !pipePage) {
            // The closing lines of the heads run on by themselves.
            EXPECT_EQ(t.back(), failingHeadsText(*s)) << p;
            continue;
        }
        headPages += headPage;
        pipePages += pipePage;
        tableOf[p] = headPage ? 'h' : 'p';
        const std::string title = headPage ? "Operating Sprinkler Heads, Nozzles and Hydrants"
                                           : "Hydraulically Significant Pipes in System";
        const auto at = std::find(t.begin(), t.end(), title);
        ASSERT_NE(at, t.end()) << p;
        EXPECT_EQ(*(at + 1), headPage ? headTableHeader()[0] : pipeTableHeader()[0]);
        for (const PrintItem& it : d.pages[p].items) {
            // Keeps 82-character rows but skips texts with spaces at positions 0 and 3, such as
            // the second record lines ("       10"), so only head rows and first record lines are
            // collected.
            if (it.kind != PrintItem::Kind::Text || it.text.size() != 82 || (it.text[0] == ' ' && it.text[3] == ' '))
                continue;
            if (it.text == headTableHeader()[0] || it.text == pipeTableHeader()[0] || it.text == pipeTableHeader()[1])
                continue;
            (headPage ? headRows : pipeRows).push_back(it.text);
            EXPECT_LE(it.y, bottom - 500) << p << ": " << it.text;
            lastRowY[p] = it.y;
        }
    }
    std::vector<std::string> wantHeads, wantPipes;
    for (int h = 1; h <= heads; ++h) wantHeads.push_back(headTableLine(*s, h));
    for (int p = 1; p <= pipes; ++p)
        if (pipeHasRecord(*s, p)) wantPipes.push_back(pipeRecord(*s, p)[0]);
    EXPECT_EQ(headRows, wantHeads);
    EXPECT_EQ(pipeRows, wantPipes);
    EXPECT_GE(headPages, 2u);
    EXPECT_GE(pipePages, 2u);
    // A page is left only when full: its last row stands within two rows of
    // the limit (the last page of each table aside).
    std::vector<std::size_t> full;
    // Pairs each page with the next one when both hold the same table; every such page except a
    // table's last must have been left only when full.
    for (auto it = lastRowY.begin(); it != lastRowY.end(); ++it)
        if (std::next(it) != lastRowY.end() && std::next(it)->first == it->first + 1 &&
            tableOf[it->first] == tableOf[it->first + 1])
            full.push_back(it->first);
    EXPECT_EQ(full.size(), headPages - 1 + pipePages - 1);
    // Two rows at 600 units each: the last row must lie below 15411 - 1200 = 14211.
    for (std::size_t p : full) EXPECT_GT(lastRowY[p], bottom - 500 - 2 * 600) << p;
}

TEST_F(FullReport, EveryTableRuleStandsClearOfTheColumnHeaderBelowIt) {
    // Enough heads and pipes for each table to run over a page.
    s->IntVars[iv::HeadCount] = 150;
    s->IntVars[iv::PipeCount] = 120;
    for (int h = 1; h <= 150; ++h) s->net.HeadFloats(h, hf::HeadPipe) = 1;
    for (int p = 1; p <= 120; ++p) {
        s->net.PipeInts(p, pi::PipeType) = 1;
        s->net.PipeInts(p, pi::SizeIndex) = 2;
        s->net.PipeFloats(p, pf::PipeFlow) = 10 + p;
    }
    fullReport(*s);
    const PrintDocument& d = printed();
    int tablePages = 0;
    for (std::size_t p = 1; p < d.pages.size(); ++p) {
        const PrintItem* title = nullptr;
        const PrintItem* header = nullptr;
        for (const PrintItem& it : d.pages[p].items) {
            if (it.kind != PrintItem::Kind::Text) continue;
            if (it.text == "Operating Sprinkler Heads, Nozzles and Hydrants" ||
                it.text == "Hydraulically Significant Pipes in System")
                title = &it;
            if (it.text == headTableHeader()[0] || it.text == pipeTableHeader()[0]) header = &it;
        }
        if (!title || !header) continue;
        ++tablePages;
        // The rule under the title lies between the title's line and the
        // first header line.
        int rules = 0;
        for (const PrintItem& it : d.pages[p].items)
            if (it.kind == PrintItem::Kind::Line && it.y > title->y && it.y <= header->y + 11 * 24) {
                ++rules;
                // At least 18 × 24 = 432 units below the title, and above the header.
                EXPECT_GE(it.y, title->y + 18 * 24) << "page " << p + 1;
                EXPECT_LT(it.y, header->y) << "page " << p + 1;
            }
        EXPECT_EQ(rules, 1) << "page " << p + 1;
    }
    // At least two pages per table.
    EXPECT_GE(tablePages, 4);
}

TEST_F(FullReport, AFailingStepIsReportedAndAbortShowsNothingIgnoreGoesOn) {
    // Material type 77 has no entry in the pipe data, which makes the pipe step fail.
    s->net.PipeInts(3, pi::PipeType) = 77; // no such pipe type
    ui.host.replies = {MsgReply::Abort};
    fullReport(*s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const MessageRequest& m = ui.host.messages[0];
    EXPECT_EQ(m.text, m.title + "\r\nin fullReport at line 56");
    EXPECT_EQ(m.buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    // Ignore, the third of Abort/Retry/Ignore, is the default button.
    EXPECT_EQ(m.defaultButton, 3);
    EXPECT_TRUE(printer.shown.empty());
    EXPECT_EQ(ui.host.busyDepth, 0);

    // Ignore: the pipe has no record, the rest is printed and shown.
    ui.host.messages.clear();
    // One reply is used per message, so a single Ignore covers the one failing pipe.
    ui.host.replies = {MsgReply::Ignore};
    fullReport(*s);
    EXPECT_EQ(ui.host.messages.size(), 1u);
    const PrintDocument& d = printed();
    EXPECT_TRUE(find(d, pipeRecord(*s, 1)[0]).second);
    EXPECT_TRUE(find(d, balanceErrorLines(*s)[3]).second);
    // Pipe 3's record is left out while pipe 1's record and the balance lines are still printed.
    EXPECT_FALSE(find(d, "   3   10   50mm", true).second);

}

} // namespace
} // namespace qor::test
