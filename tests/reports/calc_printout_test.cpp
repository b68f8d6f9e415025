#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "calculation/calc_columns.h"
#include "core/format.h"
#include "core/last_state.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "reports/calc_printout.h"
#include "projectfiles/header_line.h"
#include "reports_fixture.h"
#include "support/recording_app.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

using Kind = RecordingPrintSurface::Kind;
using Item = RecordingPrintSurface::Item;

// A printer that lets a test act when a given text is printed: raise
// Cancel as the progress box's button would, or fail as a printer might.
class Hooked final : public ForwardingPrintSurface {
public:
    explicit Hooked(PrintSurface& to) : ForwardingPrintSurface(to) {}
    std::function<void(const std::string&)> onText;
    void printLine(const std::string& t) override {
        if (onText) onText(t);
        ForwardingPrintSurface::printLine(t);
    }
};

double num(const std::string& line, std::size_t from, std::size_t width) {
    return Val(line.substr(from, width));
}

class CalcPrintout : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        s->hosts.app = &services;
        auto& I = s->IntVars;
        auto& F = s->FloatVars;
        auto& pd = s->pipeData;
        pd.PipeMaterialTable[1][pmt::HazenC] = 120;
        pd.PipeTypeNames[1][0] = "Medium steel";
        pd.BoreTable[1][3] = 27.3;
        pd.BoreTable[1][5] = 53.1;
        pd.FittingNames[2][0] = "Alarm valve";
        pd.FittingNames[6][0] = "GATE";
        F[fv::FluidSg] = 1.0;
        F[fv::WaterMetresPerBar] = 10.2;
        I[iv::PrintParts] = 1;
        I[iv::PrintView] = 0;
        I[iv::PrintCopies] = 1;
        I[iv::ViewKind] = 1;
        I[iv::CalcState] = 3; // the tables hold the results of a calculation
        network(12);
        base_ = std::make_unique<WitnessedSession>(*s);
    }
    // Back to the state SetUp left, for the next case of a table.
    void reset() {
        static_cast<SessionState&>(*s) = *base_;
        qor::test::headerAsRead(*s, std::vector<std::string>((*base_).ProjectLines.begin() + 1, (*base_).ProjectLines.end()));
        page = RecordingPrintSurface();
        ui.host.clear();
        services = RecordingApp();
    }

    // Pipe 1 from node 1 to node 10, then one branch pipe per head from
    // node 10 to node 100 + head; every pipe drawn.
    void network(int heads) {
        auto& I = s->IntVars;
        auto& n = s->net;
        I[iv::HeadCount] = heads;
        I[iv::PipeCount] = heads + 1;
        auto pipe = [&](int p, int from, int to, int up) {
            n.PipeInts(p, pi::StartNode) = from;
            n.PipeInts(p, pi::EndNode) = to;
            n.PipeInts(p, pi::UpstreamPipe) = up;
            n.PipeInts(p, pi::PipeType) = 1;
            n.PipeInts(p, pi::SizeIndex) = p == 1 ? 5 : 3;
            n.PipeInts(p, pi::NominalSize) = p == 1 ? 50 : 25;
            n.PipeFloats(p, pf::PipeLength) = 3.0;
            n.PipeFloats(p, pf::TotalLength) = 4.2;
            n.PipeFloats(p, pf::PipeFlow) = p == 1 ? 900.0 : 60.0 + p;
            n.PipeFloats(p, pf::StartPressure) = 2.0 - 0.01 * p;
            n.PipeFloats(p, pf::EndPressure) = 1.9 - 0.01 * p;
            n.PipeFloats(p, pf::FrictionDrop) = 0.1;
            n.PipeFloats(p, pf::EndNodeZ) = 3.0;
            n.PipeFloats(p, pf::Velocity) = 1.7;
            n.PipeScreenXY(p, sxy::StartX) = p == 1 ? 20 : 100;
            n.PipeScreenXY(p, sxy::StartY) = p == 1 ? 240 : 240;
            n.PipeScreenXY(p, sxy::EndX) = p == 1 ? 100 : 100 + 30 * (p - 1);
            n.PipeScreenXY(p, sxy::EndY) = p == 1 ? 240 : 200;
            s->drawing.PipeDrawn[std::size_t(p)] = 1;
        };
        pipe(1, 1, 10, 0);
        for (int h = 1; h <= heads; ++h) {
            const int p = h + 1;
            pipe(p, 10, 100 + h, 1);
            n.PipeInts(p, pi::HeadRow) = h;
            n.HeadFloats(h, hf::HeadPipe) = p;
            n.HeadFloats(h, hf::HeadArea) = 9 + 0.25 * h;
            n.HeadFloats(h, hf::HeadFlow) = 60.0 + h;
            n.HeadFloats(h, hf::HeadPressure) = 0.55 + 0.011 * h;
            n.HeadFloats(h, hf::KFactor) = 80;
            n.HeadFloats(h, hf::HeadMinPressure) = 0.5;
            n.HeadFloats(h, hf::HeadDensity) = 5;
            n.HeadFloats(h, hf::HeadHeight) = 3.0 + 0.1 * h;
            n.HeadFloats(h, hf::HeadOrifice) = 15;
            n.HeadFloats(h, hf::HeadCodeRow) = 1;
            n.HeadSelected[h] = 1;
        }
    }

    void print(PrintSurface* on = nullptr) { PrintCalcReport(*s, nullptr, on ? on : &page); }

    // The page's sequence after its first table header line: T header text,
    // H a table row (82 characters), R a rule across the page, X other text.
    std::string shape(std::size_t pageIndex, const std::string& firstHeader) const {
        std::string out;
        bool on = false;
        for (const Item& it : page.items.at(pageIndex)) {
            if (it.kind == Kind::Text && it.text == firstHeader) on = true;
            if (!on) continue;
            if (it.kind == Kind::Line && it.x == 0.03 && it.x2 == s->FloatVars[fv::PageWidth] && it.y == it.y2)
                out += 'R';
            else if (it.kind == Kind::Text)
                out += it.text.size() == 82 && it.text.find('|') == std::string::npos ? 'H'
                       : it.text.find('|') != std::string::npos                      ? 'T'
                                                                                     : 'X';
        }
        return out;
    }
    // The text printed after the given one on the page ("" when none).
    std::string following(std::size_t pageIndex, const std::string& text) const {
        const auto& P = page.pages.at(pageIndex);
        const auto it = std::find(P.begin(), P.end(), text);
        return it == P.end() || it + 1 == P.end() ? std::string() : *(it + 1);
    }
    std::vector<std::string> rows(std::size_t pageIndex) const {
        std::vector<std::string> out;
        for (const std::string& t : page.pages.at(pageIndex))
            if (t.size() == 82 && t.find('|') == std::string::npos) out.push_back(t);
        return out;
    }

    RecordingApp services;
    RecordingPrintSurface page;
    std::unique_ptr<WitnessedSession> base_;
};

TEST_F(CalcPrintout, TwelveHeadsOnOnePageWithRulesAfterFiveTenAndTwelve) {
    print();
    ASSERT_EQ(page.pages.size(), 3u); // project page, heads, pipes
    EXPECT_EQ(following(1, "Head|Node| Size |  'K'  |F l o w|A r e a|Density mm/min|Pressure  bar|Heights|Pipe"),
              " no | no |  mm  | factor| l/min |   m2  |Req.d   Actual| Min   Actual|   m   | no ");
    EXPECT_EQ(shape(1, headTableHeader()[0]), "TTRHHHHHRHHHHHRHHRXX");

    // The whole table against the head records.
    const auto table = rows(1);
    ASSERT_EQ(table.size(), 12u);
    const auto& n = s->net;
    for (int h = 1; h <= 12; ++h) {
        const std::string& L = table[std::size_t(h - 1)];
        SCOPED_TRACE(L);
        EXPECT_EQ(num(L, 0, 4), h);
        EXPECT_EQ(num(L, 4, 5), 100 + h);
        EXPECT_NEAR(num(L, 9, 6), 15.0, 0.05);
        EXPECT_NEAR(num(L, 15, 9), 80.0, 0.005);
        EXPECT_NEAR(num(L, 24, 8), n.HeadFloats(h, hf::HeadFlow), 0.05);
        EXPECT_NEAR(num(L, 32, 8), n.HeadFloats(h, hf::HeadArea), 0.0005);
        EXPECT_NEAR(num(L, 40, 7), 5.0, 0.005);
        EXPECT_NEAR(num(L, 47, 7), n.HeadFloats(h, hf::HeadFlow) / n.HeadFloats(h, hf::HeadArea), 0.005);
        EXPECT_NEAR(num(L, 54, 7), 0.5, 0.005);
        EXPECT_NEAR(num(L, 61, 8), n.HeadFloats(h, hf::HeadPressure), 0.0005);
        EXPECT_NEAR(num(L, 69, 8), n.HeadFloats(h, hf::HeadHeight), 0.0005);
        EXPECT_EQ(num(L, 77, 5), h + 1);
    }
    EXPECT_EQ(page.pages[1].back(), " 0 heads are under the required density / minimum pressures");
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 1);
}

TEST_F(CalcPrintout, HeadTableBreaksAfterAFullGroupWithoutASecondRule) {
    network(40);
    s->FloatVars[fv::PageHeight] = 27.7; // the 35th head ends a group past the page's limit
    print();
    EXPECT_EQ(shape(1, headTableHeader()[0]), "TTR" + std::string("HHHHHR") + "HHHHHRHHHHHRHHHHHRHHHHHRHHHHHRHHHHHR" + "XX");
    EXPECT_EQ(page.pages[1].back(), "Continued on the next page");
    EXPECT_EQ(shape(2, headTableHeader()[0]), "TTRHHHHHRXX");
    EXPECT_EQ(rows(2).front().substr(0, 4), "  36");
    EXPECT_NE(std::find(page.pages[2].begin(), page.pages[2].end(),
                        "Full Hydraulic Calculations Computer Printout Page No   3"),
              page.pages[2].end());
}

TEST_F(CalcPrintout, SelectedHeadsAndHydrantOrificeLines) {
    auto& n = s->net;
    s->IntVars[iv::HeadSelectionOn] = 1;
    for (int h = 1; h <= 12; ++h) n.HeadSelected[h] = h % 2; // 1, 3, ... 11 operate; 12 does not
    n.PipeFloats(13, pf::PipeFlow) = 0.004;                  // the pipe of head 12 carries nothing
    n.HeadFloats(3, hf::HeadCodeRow) = -1;                  // an output device: no size
    n.HeadFloats(5, hf::HeadArea) = 0.1;                    // no actual density
    n.PipeFloats(4, pf::HydrantFlow) = -1.5;
    n.PipeFloats(4, pf::OrificeK) = 80;
    n.PipeFloats(4, pf::OrificeDrop) = 0.25;
    s->IntVars[iv::HydrantCount] = 1;
    print();

    EXPECT_EQ(shape(1, headTableHeader()[0]), "TTRHHHHHRHRHHRXX");
    const auto table = rows(1);
    EXPECT_EQ(table[1].substr(9, 6), "      ");
    EXPECT_EQ(table[2].substr(47, 7), "   0.00");
    const std::size_t at = page.pages[1].size() - 4;
    EXPECT_EQ(page.pages[1][at], "      103" + std::string(19, ' ') + "-1.5" + "    Hydrant      " + std::string(15, ' ') +
                                     "1.860" + "   3.000" + "    4");
    EXPECT_EQ(page.pages[1][at + 1], "      103" + std::string(10, ' ') + "80.00" + "    64.0" + "    Orifice plate / MJC" +
                                         std::string(9, ' ') + "0.250" + std::string(12, ' ') + "4");
    // Pipe 13 is left out of the pipes table, every other pipe is in it.
    const auto pipes = rows(2);
    ASSERT_EQ(pipes.size(), 2u * 12);
    for (std::size_t i = 0; i < pipes.size(); i += 2) EXPECT_NE(num(pipes[i], 0, 4), 13);
}

TEST_F(CalcPrintout, HydrantAndOrificeLinesGoOnToTheNextFramedPageUnderTheColumnHeader) {
    // Three operating heads; 45 more pipes with a hydrant, every third
    // behind an orifice plate.
    network(48);
    auto& I = s->IntVars;
    I[iv::HeadCount] = 3;
    for (int p = 5; p <= 49; ++p) {
        s->net.PipeInts(p, pi::HeadRow) = 0;
        s->net.PipeFloats(p, pf::HydrantFlow) = 20;
        if (p % 3 == 0) s->net.PipeFloats(p, pf::OrificeK) = 80;
    }
    I[iv::HydrantCount] = 45;
    I[iv::OrificePlateCount] = 15;
    print();
    ASSERT_GE(page.pages.size(), 4u);

    // Every hydrant and orifice-plate line once, in order, over the two
    // pages of the heads table.
    const std::vector<std::string> wanted = hydrantAndOrificeLines(*s);
    ASSERT_EQ(wanted.size(), 60u);
    std::vector<std::string> printed;
    for (std::size_t i : {1u, 2u})
        for (const std::string& l : page.pages[i])
            if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) printed.push_back(l);
    EXPECT_EQ(printed, wanted);
    EXPECT_EQ(page.pages[1].back(), "Continued on the next page");
    // The second page is framed and numbered, with the title and the column
    // header above the lines; the table closes there.
    const auto& second = page.pages[2];
    for (const std::string& want : {std::string("Full Hydraulic Calculations Computer Printout Page No   3"),
                                    std::string(HeadsTableTitle), headTableHeader()[0], headTableHeader()[1]})
        EXPECT_LT(std::find(second.begin(), second.end(), want) - second.begin(),
                  std::find(second.begin(), second.end(), wanted.back()) - second.begin())
            << want;
    EXPECT_EQ(second.back(), failingHeadsText(*s));
    EXPECT_EQ(shape(2, headTableHeader()[0]).substr(0, 4), "TTRH");
    // No line of the table reaches the footer band.
    for (std::size_t i : {1u, 2u})
        for (const Item& it : page.itemsOf(i, Kind::Text))
            if (it.font.name == "Courier New" && it.font.points == 11) {
                EXPECT_LE(it.y + page.lineHeightCm, s->FloatVars[fv::PageHeight] - 1) << it.text;
            }
}

TEST_F(CalcPrintout, FailingHeadsCountedOnceWhenShortOfBoth) {
    auto& n = s->net;
    n.HeadFloats(1, hf::HeadPressure) = 0.4; // short of pressure and of density
    n.HeadFloats(1, hf::HeadFlow) = 20;
    n.HeadFloats(2, hf::HeadFlow) = 30; // short of density only
    n.HeadFloats(4, hf::HeadPressure) = 0.45; // short of pressure only
    s->IntVars[iv::HeadsUnderPressure] = 2;
    s->IntVars[iv::HeadsUnderDensity] = 2;
    EXPECT_EQ(failingHeadCount(*s), 3);
    EXPECT_EQ(failingHeadsText(*s), " 3 heads are under the required density / minimum pressures");
}

TEST_F(CalcPrintout, PipeFields) {
    struct Case {
        const char* what;
        std::function<void(Session&)> set;
        int line;
        std::size_t from, width;
        std::string shows;
    };
    const std::vector<Case> cases = {
        {"straight up", [](Session& x) { x.net.PipeFloats(2, pf::Direction) = 999; }, 0, 43, 4, "  Up"},
        {"straight up slope", [](Session& x) { x.net.PipeFloats(2, pf::Direction) = 999; }, 1, 43, 6, "  90.0"},
        {"straight down", [](Session& x) { x.net.PipeFloats(2, pf::Direction) = -999; }, 0, 43, 4, "  Dn"},
        {"down slope", [](Session& x) { x.net.PipeFloats(2, pf::Direction) = -999; }, 1, 43, 6, " -90.0"},
        {"compass", [](Session& x) { x.net.PipeFloats(2, pf::Direction) = 270; }, 0, 43, 4, " 270"},
        {"rising static", [](Session& x) { x.net.PipeFloats(2, pf::StaticHead) = 3.0; }, 1, 74, 8, "  -0.294"},
        {"falling static", [](Session& x) { x.net.PipeFloats(2, pf::StaticHead) = -3.0; }, 1, 74, 8, "  +0.294"},
        {"level static", [](Session& x) { x.net.PipeFloats(2, pf::StaticHead) = 0.005; }, 1, 74, 8, "  +0.000"},
        {"heavier fluid", [](Session& x) { x.net.PipeFloats(2, pf::StaticHead) = 3.0; x.FloatVars[fv::FluidSg] = 1.2; },
         1, 74, 8, "  -0.353"},
        {"no friction", [](Session& x) { x.net.PipeFloats(2, pf::FrictionDrop) = 0; }, 0, 74, 8, "  +0.000"},
        {"friction", [](Session& x) { x.net.PipeFloats(2, pf::FrictionDrop) = 0.1234; }, 0, 74, 8, "  -0.123"},
        {"friction per metre", [](Session& x) { x.net.PipeFloats(2, pf::FrictionDrop) = 0.1234; }, 1, 49, 7, "   29.4"},
        {"no length", [](Session& x) { x.net.PipeFloats(2, pf::TotalLength) = 0; x.net.PipeFloats(2, pf::FrictionDrop) = 0.0001; },
         1, 49, 7, "  100.0"},
        {"valve", [](Session& x) { x.net.PipeInts(2, pi::ValveType) = 2; }, 1, 38, 5, "valve"},
        {"short valve name", [](Session& x) { x.net.PipeInts(2, pi::ValveType) = 6; }, 1, 38, 5, " GATE"},
        {"orifice plate", [](Session& x) { x.net.PipeFloats(2, pf::OrificeK) = 80; }, 1, 38, 5, "   OP"},
        {"extra drop wins", [](Session& x) { x.net.PipeFloats(2, pf::OrificeK) = 80; x.net.PipeFloats(2, pf::ExtraDrop) = 0.2; },
         1, 38, 5, "   PD"},
        {"couplings", [](Session& x) { x.net.PipeInts(2, pi::VjCouplings) = 2; }, 0, 40, 3, "  2"},
        {"no couplings", [](Session& x) {}, 0, 40, 3, "   "},
        {"added length", [](Session& x) { x.net.PipeFloats(2, pf::AddedLength) = 1.25; }, 0, 31, 9, "    4.250"},
        {"start height of the upstream end", [](Session& x) { x.net.PipeFloats(1, pf::EndNodeZ) = 2.5; }, 0, 57, 9, "    2.500"},
        {"type", [](Session& x) {}, 0, 9, 13, "   25mm   Med"},
        {"bore and C", [](Session& x) {}, 1, 9, 13, "   27.30  120"},
        {"wet C", [](Session& x) { qor::test::setHeader(x, hl::FluidText, "WATER"); x.IntVars[iv::FirstDryPipe] = 2; }, 1, 17, 5, "  120"},
        {"dry from this pipe", [](Session& x) { qor::test::setHeader(x, hl::FluidText, "Dry #2"); x.IntVars[iv::FirstDryPipe] = 2; },
         1, 17, 5, "  100"},
        {"dry from a later pipe", [](Session& x) { qor::test::setHeader(x, hl::FluidText, "DRY #3"); x.IntVars[iv::FirstDryPipe] = 3; },
         1, 17, 5, "  120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.set(*s);
        const auto lines = pipeTableLines(*s, 2);
        EXPECT_EQ(lines[0].size(), 82u);
        EXPECT_EQ(lines[1].size(), 82u);
        EXPECT_EQ(lines[std::size_t(c.line)].substr(c.from, c.width), c.shows) << lines[0] << "\n" << lines[1];
    }
}

TEST_F(CalcPrintout, DrySystemPrintsC100FromItsFirstDryPipeOn) {
    network(14);
    qor::test::setHeader(*s, hl::FluidText, "DRY #12");
    s->IntVars[iv::FirstDryPipe] = 12;
    print();
    const auto pipes = rows(2);
    std::vector<std::string> c;
    for (std::size_t i = 1; i < pipes.size(); i += 2) c.push_back(pipes[i].substr(17, 5));
    ASSERT_EQ(c.size(), 15u);
    for (std::size_t p = 1; p <= c.size(); ++p) EXPECT_EQ(c[p - 1], p < 12 ? "  120" : "  100") << "pipe " << p;
}

TEST_F(CalcPrintout, PipesTableHeaderAndBalanceErrors) {
    auto& F = s->FloatVars;
    F[fv::LastHeadFlowChange] = 0.001234;
    F[fv::LastPressureMismatch] = 0.000451;
    F[fv::LoopImbalance] = 0.00021;
    F[fv::FlowBalanceError] = 0.012341;
    for (int nfpa : {0, 1, 8, 9, 3}) {
        SCOPED_TRACE(nfpa);
        page = RecordingPrintSurface();
        s->IntVars[iv::PipeDataNfpaType] = nfpa;
        print();
        const auto& P = page.pages.at(2);
        EXPECT_EQ(following(2, "  NUMBERS |  P I P E  | F L O W |DIMENSIONS|ANGLE| VALUES |HEIGHT M|PRESSURES BARS"),
                  "Pipe|Start|Size   Type|  L/min  | Length VJ|Dir. | Eq.len |  Start | Start   Frict");
        EXPECT_EQ(following(2, "Pipe|Start|Size   Type|  L/min  | Length VJ|Dir. | Eq.len |  Start | Start   Frict"),
                  " no | End |Bore    'C'| Vel m/s |EL  T   VT|Slope| mbar/m |   End  |  End   Static");
        const bool shown = nfpa == 1 || nfpa == 8 || nfpa == 9;
        std::string pipes;
        for (int p = 1; p <= 13; ++p) pipes += "HHR";
        EXPECT_EQ(shape(2, pipeTableHeader()[0]), "TTTR" + pipes + (shown ? "XXXXX" : ""));
        if (shown) {
            const std::vector<std::string> tail(P.end() - 4, P.end());
            EXPECT_EQ(tail, (std::vector<std::string>{"    Maximum flow rate error at nodes :   0.00123 L/min",
                                                      "Maximum pressure drop error at nodes :   0.00045 bar",
                                                      "Maximum pressure drop error in loops :   0.00021 bar",
                                                      "     Overall head flow balance error :   0.01234 %"}));
        }
    }
}

TEST_F(CalcPrintout, ProjectPage) {
    auto& I = s->IntVars;
    auto& F = s->FloatVars;
    qor::test::setHeader(*s, hl::DesignDensity, "5.0 mm/min");
    qor::test::setHeader(*s, hl::WeldedElbowsFrom, "65");
    qor::test::setHeader(*s, hl::FluidText, "WATER");
    qor::test::setHeader(*s, hl::WaterSupply, "Town main");
    s->sd[sdv::PipeDataFileName] = "STEEL.PDT";
    I[iv::HydrantCount] = 2;
    I[iv::MinNominalSize] = 25;
    I[iv::MaxNominalSize] = 50;
    I[iv::FastestPipe] = 3;
    I[iv::SourceNode] = 1;
    F[fv::TotalHeadArea] = 129.5;
    F[fv::LargestHeadArea] = 12;
    F[fv::HighestHeadLevel] = 4.2;
    F[fv::HighestVelocity] = 3.456;
    F[fv::PipeVolume] = 0.1234;
    F[fv::SourceFlow] = 1018.44;
    F[fv::SourcePressure] = 2.3456;
    F[fv::RemoteHeadsArea] = 36.5;
    F[fv::RemoteHeadsDensity] = 5.123;
    for (int k = 0; k < 4; ++k) I[iv::RemoteHeadNodeNumbers + k] = 101 + k;
    I[iv::SelectedWaterSupply] = 2;
    for (int i = 0; i < 8; ++i) {
        s->WaterSupplyPoints[2][std::size_t(2 * i)] = 500.0 * i;
        s->WaterSupplyPoints[2][std::size_t(2 * i + 1)] = i == 7 ? 99.0 : 5.0 - 0.5 * i;
    }
    s->WaterSupplyPoints[2][16] = 10.2; // pump adjustment, m: one bar at 10.2 m a bar
    s->sd[sdv::ProjectFilePath] = "/jobs/a/Mill-Lane.QOR"; // 21 characters: printed whole
    print();

    const std::vector<std::string> expected = {
        "                        Project name : Mill Lane Warehouse",
        "                      Area reference : Area 2 racking",
        "                  Address / location : Mill Lane, Leeds",
        "                      Project number : J-1041",
        "              Installation number(s) : ",
        "                   Drawing number(s) : ",
        "                     Issue no / date : ",
        "                 Designers reference : ",
        "                   Project Data File : /jobs/a/Mill-Lane.QOR",
        "               Hazard classification : HHS3",
        "                    Design authority : BS EN 12845",
        "                   Insurance company : ",
        "      Specified density of discharge :     5.00 mm/min (l/min/m2)",
        "   Assumed maximum area of operation :   129.50 m2",
        " Number of operating sprinkler heads :    12    + 2 hydrant(s)",
        "       Maximum area covered per head :    12.00 m2",
        "  Highest head / nozzle above source :     4.20 m",
        "           Number of pipes in system :    13    from  25 to  50 mm",
        "         Pressure loss equation used : Hazen-Williams",
        "                               Fluid : WATER",
        "                     Pipe Data Table : STEEL.PDT",
        "              Maximum fluid velocity :     3.46 m/s in pipe   10  102",
        "     Volume of pipework and fittings :     0.12 m3",
        "               Elbows are welded for :    65    mm and above",
        "         Actual density of discharge :     5.12 mm/min over 36.500 m2",
        "          Over 4 remotest head nodes :   101  102  103  104",
        "                             Comment : First issue ",
        "                   Checked by & Date : ",
        " ",
        "Source duty =  1018.4 l/min @   2.346 bar at node no    1",
        " ",
        "Water supply / pump curve : Town main",
        "Flow rates =      0    500   1000   1500   2000   2500   3000   3500 L/min",
        "Pressures  =  6.000  5.500  5.000  4.500  4.000  3.500  3.000 100.00 bar",
    };
    std::vector<std::string> got(page.pages[0].end() - long(expected.size()), page.pages[0].end());
    EXPECT_EQ(got, expected);

    // Bold for the first two lines only; the labels' colons in one column.
    const auto texts = page.itemsOf(0, Kind::Text);
    for (const Item& it : texts) {
        if (it.text.size() < 39 || it.text[37] != ':') continue;
        const bool first2 = it.text.find("Project name") != std::string::npos ||
                            it.text.find("Area reference") != std::string::npos;
        EXPECT_EQ(it.font.bold, first2) << it.text;
        EXPECT_EQ(it.font.points, 11);
        EXPECT_DOUBLE_EQ(it.x, 0.1);
    }
    // Lines 0.5 (the recording's line) + 0.1 apart from y 5.8.
    const auto first = std::find_if(texts.begin(), texts.end(), [](const Item& i) { return i.text.find("Project name :") != std::string::npos; });
    ASSERT_NE(first, texts.end());
    EXPECT_DOUBLE_EQ(first->y, 5.8);
    EXPECT_NEAR((first + 1)->y, 6.4, 1e-9);
}

// A supply the project names and the run left aside: the page says so under
// the source duty, as the summary does, and lists no curve.
TEST_F(CalcPrintout, ASupplyLeftAsideIsSaidUnderTheSourceDuty) {
    const struct {
        const char* stored; // the one stored supply
        double firstPressure;
        std::string note;
    } cases[] = {
        {"Mill Road main", 4.0, "Supply Town main not found: demand only"},
        {"Town main", 0.4, "Supply Town main is not used: its first pressure is 0.5 bar or less: demand only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        reset();
        qor::test::setHeader(*s, hl::WaterSupply, "Town main");
        s->IntVars[iv::WaterSupplyCount] = 1;
        s->WaterSupplyNames[1][0] = c.stored;
        s->WaterSupplyPoints[1][1] = c.firstPressure;
        s->IntVars[iv::SelectedWaterSupply] = 0;
        print();
        // After the duty and its blank line, the note (a long one goes on
        // under itself), and nothing else.
        const auto& lines = page.pages[0];
        const auto duty = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.rfind("Source duty =", 0) == 0; });
        ASSERT_NE(duty, lines.end());
        ASSERT_GE(lines.end() - duty, 3);
        EXPECT_EQ(*(duty + 1), " ");
        std::string after = *(duty + 2);
        for (auto it = duty + 3; it != lines.end(); ++it) after += " " + Trim(*it);
        EXPECT_EQ(after, "Water supply / pump curve : " + c.note);
    }
}

TEST_F(CalcPrintout, LongValuesOfTheProjectPageGoOnUnderThemselvesInsideThePage) {
    const std::string authority =
        "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems - Design, installation and maintenance";
    const std::string comment = "Issued for the insurer's review with the revised drawings of the mezzanine racking";
    const std::string supply = "Town main at Mill Lane hydrant, flow test of 12 March with the booster set running";
    qor::test::storeAsRead(*s, hl::DesignAuthority, authority);
    qor::test::storeAsRead(*s, hl::Comments, comment);
    qor::test::storeAsRead(*s, hl::WaterSupply, supply);
    s->IntVars[iv::SelectedWaterSupply] = 1;
    print();
    // Every fixed-pitch text of the project page ends inside the page.
    for (const Item& it : page.itemsOf(0, Kind::Text)) {
        if (it.font.name != "Courier New") continue;
        EXPECT_LE(it.x + double(it.text.size()) * it.font.points * 0.6 / 72 * 2.54, page.widthCm) << it.text;
    }
    // A long value: its label, then the pieces under it after the colons.
    auto value = [&](const std::string& label) {
        const auto& P = page.pages[0];
        auto it = std::find_if(P.begin(), P.end(), [&](const std::string& t) { return t.rfind(label, 0) == 0; });
        if (it == P.end()) return std::string("(missing)");
        std::string v = it->substr(label.size());
        for (++it; it != P.end() && it->rfind(std::string(label.size(), ' '), 0) == 0 && it->size() > label.size(); ++it)
            v += " " + it->substr(label.size());
        return v;
    };
    EXPECT_EQ(value("                    Design authority : "), authority);
    EXPECT_EQ(value("                             Comment : "), comment);
    EXPECT_EQ(value("Water supply / pump curve : "), supply);
}

TEST_F(CalcPrintout, HeaderLinesThatAloneFillTheProjectPageGoOnToTheNextFramedPage) {
    std::string words;
    while (words.size() < 400) words += "racking bay " + std::to_string(words.size()) + " ";
    for (std::size_t h : {hl::Address, hl::DesignAuthority, hl::InsuranceCompany, hl::Comments})
        qor::test::storeAsRead(*s, int(h), words);
    print();
    // Two project pages, then the heads and the pipes.
    ASSERT_EQ(page.pages.size(), 4u);
    const auto& second = page.pages[1];
    for (const std::string& want : {std::string("Full Hydraulic Calculations Computer Printout Page No   2"),
                                    std::string(ProjectPageTitle)})
        EXPECT_NE(std::find(second.begin(), second.end(), want), second.end()) << want;
    EXPECT_NE(std::find(page.pages[2].begin(), page.pages[2].end(),
                        "Full Hydraulic Calculations Computer Printout Page No   3"),
              page.pages[2].end());
    // The project's lines stop above the footer band and go on below the
    // title block; the source duty follows them there.
    for (std::size_t i : {0u, 1u})
        for (const Item& it : page.itemsOf(i, Kind::Text))
            if (it.font.name == "Courier New" && it.font.points == 11) {
                EXPECT_GE(it.y, 5.8 - 1e-9) << it.text;
                EXPECT_LE(it.y + it.font.points * 1.2 / 72 * 2.54, s->FloatVars[fv::PageHeight] - 1) << it.text;
            }
    const auto lines = page.itemsOf(1, Kind::Text);
    const auto first = std::find_if(lines.begin(), lines.end(), [](const Item& it) { return it.font.points == 11; });
    ASSERT_NE(first, lines.end());
    EXPECT_DOUBLE_EQ(first->y, 5.8);
    EXPECT_NE(std::find(second.begin(), second.end(), sourceDutyText(*s)), second.end());
}

// The project page keeps a line whose fonts reach beyond the report font's
// line above the footer band: the test for a new page counts what they
// reach, wherever the line falls.
TEST_F(CalcPrintout, TheProjectPageBreaksBeforeALineWhoseFontsReachIntoTheFooterBand) {
    std::string words;
    while (words.size() < 400) words += "Tall bay " + std::to_string(words.size()) + " ";
    // Fonts that reach further or less put the lines at other places down
    // the page.
    for (int k = 1; k <= 12; ++k) {
        const double reach = 0.07 * k;
        SCOPED_TRACE(reach);
        reset();
        for (int h : {hl::Address, hl::DesignAuthority, hl::InsuranceCompany, hl::Comments})
            ASSERT_TRUE(setHeaderLine(*s, h, words, "Project line"));
        ReachingPrintSurface reaching(page, reach * 0.6, reach * 0.4);
        print(&reaching);
        ASSERT_GE(page.pages.size(), 3u);
        for (std::size_t i = 0; i + 2 < page.pages.size(); ++i)
            for (const Item& it : page.itemsOf(i, Kind::Text))
                if (it.font.name == "Courier New" && it.font.points == 11) {
                    EXPECT_LE(reaching.bottomOf(it), s->FloatVars[fv::PageHeight] - 1 + 1e-9)
                        << "page " << i + 1 << ": " << it.text;
                }
    }
}

TEST_F(CalcPrintout, ProjectPageVariants) {
    struct Case {
        const char* what;
        std::function<void(Session&)> set;
        std::string label;  // the line beginning with it
        std::string line;   // "" when the line must be left out
    };
    const std::string path25 = "/home/jd/jobs/Site-1A.QOR";
    const std::string path26 = "/home/jd/jobs/Site-12A.QOR";
    const std::vector<Case> cases = {
        {"25 characters whole", [&](Session& x) { x.sd[sdv::ProjectFilePath] = path25; }, "                   Project Data File",
         "                   Project Data File : " + path25},
        {"26 characters by name", [&](Session& x) { x.sd[sdv::ProjectFilePath] = path26; }, "                   Project Data File",
         "                   Project Data File : Site-12A.QOR"},
        {"untitled", [](Session& x) { x.sd[sdv::ProjectFilePath] = "[Untitled]"; }, "                   Project Data File",
         "                   Project Data File : [Untitled]"},
        {"no hydrants", [](Session& x) {}, " Number of operating", " Number of operating sprinkler heads :    12 "},
        {"selected heads", [](Session& x) { x.IntVars[iv::HeadSelectionOn] = 1; x.IntVars[iv::OperatingHeadCount] = 4;
                                           x.FloatVars[fv::OperatingHeadArea] = 48; },
         " Number of operating", " Number of operating sprinkler heads :     4 "},
        {"selected area", [](Session& x) { x.IntVars[iv::HeadSelectionOn] = 1; x.FloatVars[fv::OperatingHeadArea] = 48; },
         "   Assumed maximum", "   Assumed maximum area of operation :    48.00 m2"},
        {"water mist", [](Session& x) { x.IntVars[iv::PressureLossRule] = 1; }, "         Pressure loss",
         "         Pressure loss equation used : Darcy-Weisbach"},
        {"no density number", [](Session& x) { qor::test::setHeader(x, hl::DesignDensity, "see note"); }, "      Specified",
         "      Specified density of discharge :     0.00 mm/min (l/min/m2)"},
        // Welded elbows as the check and the calculation read line 8.
        {"welded elbows beyond a whole number", [](Session& x) { qor::test::setHeader(x, hl::WeldedElbowsFrom, "40000"); },
         "               Elbows", "               Elbows are welded for :     0    mm and above"},
        {"welded elbows beyond any number", [](Session& x) { qor::test::setHeader(x, hl::WeldedElbowsFrom, "1e30"); },
         "               Elbows", "               Elbows are welded for :     0    mm and above"},
        {"welded elbows with a fraction", [](Session& x) { qor::test::setHeader(x, hl::WeldedElbowsFrom, "80.5"); },
         "               Elbows", "               Elbows are welded for :    80    mm and above"},
        {"no remote heads evaluation", [](Session& x) { x.FloatVars[fv::RemoteHeadsArea] = 1.0; }, "         Actual density", ""},
        {"no remote heads nodes", [](Session& x) { x.FloatVars[fv::RemoteHeadsArea] = 1.0; }, "          Over 4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.set(*s);
        const auto lines = projectPageLines(*s);
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(c.label, 0) == 0; });
        if (c.line.empty()) {
            EXPECT_EQ(it, lines.end());
            EXPECT_EQ(lines.size(), 26u);
        } else {
            ASSERT_NE(it, lines.end());
            EXPECT_EQ(*it, c.line);
        }
    }
    // Without a supply the page ends after the source duty block.
    reset();
    print();
    EXPECT_EQ(page.pages[0].back(), " ");
    EXPECT_EQ(page.pages[0][page.pages[0].size() - 2].substr(0, 13), "Source duty =");
}

TEST_F(CalcPrintout, GuardedDivisionByMetresPerBar) {
    s->FloatVars[fv::WaterMetresPerBar] = 0;
    print();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Cannot complete printout");
    EXPECT_EQ(ui.host.messages[0].title, "Error 11 at line 0 in pipe info part");
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 0);
}

TEST_F(CalcPrintout, RunCompletesCountsAndTellsOnce) {
    print();
    print();
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 2);
    EXPECT_EQ(page.endDocCount, 2);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "QOR has finished your print job!\r\r");
    EXPECT_EQ(ui.host.messages[0].title, "Report ");
    EXPECT_EQ(services.statusTextsOf(1), (std::vector<std::string>{"Printing...", "Report Complete ", "Printing...", "Report Complete "}));
    EXPECT_EQ(services.viewModes, 2);
    EXPECT_EQ(ui.host.busyDepth, 0);
    EXPECT_EQ(s->sd[sdv::ProgressCaption], "Printing in progress");
}

// Until the network as it stands is calculated the tables hold no results:
// every page of the printout, the drawing page too, carries the mark behind
// what it holds; the printout is otherwise the same.
TEST_F(CalcPrintout, EveryPageOfAPrintoutWithoutResultsIsMarkedNotCalculated) {
    std::vector<std::vector<std::size_t>> lines; // texts on each page
    for (int state : {3, 2, 1}) {
        SCOPED_TRACE(state);
        reset();
        s->IntVars[iv::CalcState] = state;
        s->IntVars[iv::PrintView] = 1;
        s->IntVars[iv::PrintCopies] = 2;
        print();
        ASSERT_EQ(page.items.size(), 8u);
        for (const auto& P : page.items) {
            const auto marks = std::count_if(P.begin(), P.end(), [](const Item& it) { return it.kind == Kind::Watermark; });
            if (state == 3) {
                EXPECT_EQ(marks, 0);
                continue;
            }
            EXPECT_EQ(marks, 1);
            EXPECT_EQ(P.front().kind, Kind::Watermark); // behind everything else
            EXPECT_EQ(P.front().text, "NOT CALCULATED");
        }
        lines.emplace_back();
        for (const auto& P : page.pages) lines.back().push_back(P.size());
    }
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[2], lines[0]);
}

TEST_F(CalcPrintout, CopiesPartsAndPageNumbers) {
    struct Case {
        const char* what;
        int parts, view, copies;
        std::string comment;
        std::vector<std::string> pages; // the page number line of each page, in order
    };
    auto no = [](int n) { return "Full Hydraulic Calculations Computer Printout Page No " + fmtNum(n, 3, 0); };
    const std::vector<Case> cases = {
        {"all parts, two copies", 1, 1, 2, "", {no(1), no(2), no(3), no(4), no(1), no(2), no(3), no(4)}},
        {"one page form with a drawing", 1, 1, 1, "onepage A3", {no(1), no(2)}},
        {"one page form, two copies, no drawing", 1, 0, 2, "ONEPAGE", {no(1), no(1)}},
        {"ONE PAGE is not the form", 1, 0, 1, "ONE PAGE", {no(1), no(2), no(3)}},
        {"drawing only", 0, 1, 2, "", {no(1), no(3)}},
        {"nothing", 0, 0, 1, "", {}},
        {"no copies", 1, 1, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        s->IntVars[iv::PrintParts] = c.parts;
        s->IntVars[iv::PrintView] = c.view;
        s->IntVars[iv::PrintCopies] = c.copies;
        qor::test::storeAsRead(*s, hl::Comments, c.comment);
        print();
        std::vector<std::string> numbers;
        for (const auto& P : page.pages)
            for (const std::string& t : P)
                if (t.rfind("Full Hydraulic Calculations", 0) == 0) numbers.push_back(t);
        EXPECT_EQ(numbers, c.pages);
        // No empty page anywhere.
        for (const auto& P : page.items) EXPECT_FALSE(P.empty());
        EXPECT_EQ(page.endDocCount, 1);
        EXPECT_EQ(s->IntVars[iv::PrintoutCount], 1);
    }
}

// The count of printouts stops at the most the last-state file keeps, so
// the file written at the close still reads at the next start.
TEST_F(CalcPrintout, TheCountStopsAtTheMostTheLastStateFileKeeps) {
    s->IntVars[iv::PrintoutCount] = 32766;
    print();
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 32767);
    print();
    EXPECT_EQ(page.endDocCount, 2);
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 32767);
    WitnessedSession next;
    EXPECT_EQ(readLastStateText(next, lastStateText(*s, "10:00", "01/01/2026")), "");
    EXPECT_EQ(next.IntVars[iv::PrintoutCount], 32767);
}

TEST_F(CalcPrintout, CancelOnTheSecondCopyThrowsTheDocumentAway) {
    s->IntVars[iv::PrintCopies] = 2;
    s->IntVars[iv::PrintoutCount] = 7;
    Hooked printer(page);
    int headRows = 0;
    printer.onText = [&](const std::string& t) {
        if (t.rfind("   3  103", 0) == 0 && ++headRows == 2) s->IntVars[iv::CancelRequested] = 1; // second copy, head 3
    };
    print(&printer);
    EXPECT_EQ(page.abortCount, 1);
    EXPECT_EQ(page.endDocCount, 1);
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 7);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(services.statusTextsOf(1), std::vector<std::string>{"Printing..."});
    EXPECT_EQ(services.viewModes, 1);
    EXPECT_EQ(ui.host.busyDepth, 0);
    // Nothing after the cancelled head row was printed.
    EXPECT_EQ(page.allLines().back().substr(0, 9), "   3  103");
}

TEST_F(CalcPrintout, ErrorInTheHeadsTableEndsThePrintoutUncounted) {
    s->IntVars[iv::PrintCopies] = 3;
    Hooked printer(page);
    printer.onText = [&](const std::string& t) {
        if (t.rfind(" no | no", 0) == 0) throw QorError(482, "QOR.Printer", "Printer error");
    };
    print(&printer);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Cannot complete printout");
    EXPECT_EQ(ui.host.messages[0].title, "Error 482 at line 0 in head info part");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 0);
    EXPECT_EQ(s->IntVars[iv::PrintDoneShown], 0);
    EXPECT_EQ(page.endDocCount, 1);
    EXPECT_EQ(page.abortCount, 0);
    // The project page of copy 1 went out; no later copy began.
    EXPECT_EQ(page.pages.size(), 2u);
    EXPECT_EQ(s->IntVars[iv::CurrentCopy], 1);
    EXPECT_EQ(ui.host.busyDepth, 0);
}

TEST_F(CalcPrintout, NoPrinterIsReportedAsThePrintSetup) {
    printer.failOpen = true;
    PrintCalcReport(*s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Error 482 at line 0 in print setup part");
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 0);
}

TEST_F(CalcPrintout, DirectStartPrintsTheTitleBlockWithTheLastOptions) {
    s->IntVars[iv::PrintRequested] = 0; // left so by the last drawing page
    s->IntVars[iv::PrintParts] = 0;
    s->IntVars[iv::PrintView] = 1;
    PrintCalcReportDirect(*s, nullptr, &page);
    ASSERT_EQ(page.pages.size(), 1u);
    EXPECT_EQ(s->IntVars[iv::PrintRequested], 0);
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 1);
}

TEST_F(CalcPrintout, OnTheProgramsPrinter) {
    s->PrinterName = "Plotter";
    PrintCalcReport(*s);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].printer, "Plotter");
    EXPECT_EQ(printer.lastJob().endDocCount, 1);
    EXPECT_EQ(printer.lastJob().pages.size(), 3u);
}

// ---------------------------------------------------------------- drawing

class CalcPrintoutDrawing : public CalcPrintout {
protected:
    void SetUp() override {
        CalcPrintout::SetUp();
        s->IntVars[iv::PrintParts] = 0;
        s->IntVars[iv::PrintView] = 1;
    }
    // Back to the state SetUp left: the drawing page alone.
    void drawingOnly() {
        reset();
        s->IntVars[iv::PrintParts] = 0;
        s->IntVars[iv::PrintView] = 1;
    }
    std::vector<Item> texts() const { return page.itemsOf(0, Kind::Text); }
    const Item* text(const std::string& t) const {
        for (const Item& it : page.items.at(0))
            if (it.kind == Kind::Text && it.text == t) return &it;
        return nullptr;
    }
    int countText(const std::string& t) const {
        int k = 0;
        for (const Item& it : page.items.at(0)) k += it.kind == Kind::Text && it.text == t;
        return k;
    }
    std::vector<Item> circlesAt(PagePoint at) const {
        std::vector<Item> out;
        for (const Item& it : page.itemsOf(0, Kind::Circle))
            if (std::fabs(it.x - at.x) < 1e-9 && std::fabs(it.y - at.y) < 1e-9) out.push_back(it);
        return out;
    }
};

TEST_F(CalcPrintoutDrawing, PageMapping) {
    const PagePoint a = printoutPagePoint(*s, 640, 480);
    EXPECT_NEAR(a.x, 19.2, 1e-9);
    EXPECT_NEAR(a.y, 1.5, 1e-9);
    const PagePoint b = printoutPagePoint(*s, 0, 0);
    EXPECT_NEAR(b.x, 0.5, 1e-9);
    EXPECT_NEAR(b.y, 26.9, 1e-9);
}

TEST_F(CalcPrintoutDrawing, PlanViewSymbolsAndNodeNumbers) {
    auto& n = s->net;
    // Pipe 3 rises straight up: seen end-on in plan.
    n.PipeInts(3, pi::HeadRow) = 0;
    for (int c : {sxy::StartX, sxy::EndX}) n.PipeScreenXY(3, c) = 250;
    for (int c : {sxy::StartY, sxy::EndY}) n.PipeScreenXY(3, c) = 300;
    // Pipe 5 ends on the node pipe 4 ends on.
    n.PipeInts(5, pi::EndNode) = 103;
    // Pipe 6 is a hydrant without a head.
    n.PipeInts(6, pi::HeadRow) = 0;
    n.PipeFloats(6, pf::HydrantFlow) = 250;
    // Head 7 (pipe 8) is among the most remote heads; head 8 (pipe 9) does
    // not operate.
    s->IntVars[iv::RemoteHeadRows] = 7;
    s->IntVars[iv::HeadSelectionOn] = 1;
    n.HeadSelected[8] = 0;
    // Pipe 12 was left out of the last redraw.
    s->drawing.PipeDrawn[12] = 0;
    print();

    auto end = [&](int p) { return printoutPagePoint(*s, n.PipeScreenXY(p, sxy::EndX), n.PipeScreenXY(p, sxy::EndY)); };
    auto radii = [&](int p) {
        std::vector<double> r;
        for (const Item& c : circlesAt(end(p))) r.push_back(c.x2);
        return r;
    };
    // The source node by the start of pipe 1; node 10 as a plain node.
    const PagePoint start = printoutPagePoint(*s, 20, 240);
    const Item* source = text("1");
    ASSERT_TRUE(source);
    EXPECT_NEAR(source->x, start.x + 0.08, 1e-9);
    EXPECT_NEAR(source->y, start.y + 0.15, 1e-9);
    ASSERT_TRUE(text("10"));
    EXPECT_NEAR(text("10")->x, end(1).x + 0.08, 1e-9);
    EXPECT_NEAR(text("10")->y, end(1).y + 0.12, 1e-9);
    // Riser: double circle, number at y - 0.32.
    EXPECT_EQ(radii(3), (std::vector<double>{0.03, 0.07, 0.05}));
    ASSERT_TRUE(text("102"));
    EXPECT_NEAR(text("102")->y, end(3).y - 0.32, 1e-9);
    // Head: number at y - 0.4; a node two pipes end on numbered once.
    ASSERT_TRUE(text("103"));
    EXPECT_NEAR(text("103")->x, end(4).x + 0.08, 1e-9);
    EXPECT_NEAR(text("103")->y, end(4).y - 0.4, 1e-9);
    EXPECT_EQ(countText("103"), 1);
    EXPECT_EQ(radii(2), (std::vector<double>{0.03, 0.15}));
    // Hydrant: box, "H", number 0.3 to the right.
    ASSERT_EQ(page.itemsOf(0, Kind::Rect).size(), 1u);
    const Item box = page.itemsOf(0, Kind::Rect)[0];
    EXPECT_NEAR(box.x, end(6).x - 0.2, 1e-9);
    EXPECT_NEAR(box.y2, end(6).y + 0.2, 1e-9);
    ASSERT_TRUE(text("H"));
    EXPECT_NEAR(text("H")->x, end(6).x - 0.1, 1e-9);
    EXPECT_NEAR(text("105")->x, end(6).x + 0.3, 1e-9);
    // The remote head's second circle; the idle head has its number but no
    // head circle; the pipe not drawn leaves no trace.
    EXPECT_EQ(radii(8), (std::vector<double>{0.03, 0.15, 0.07}));
    EXPECT_EQ(radii(9), (std::vector<double>{0.03}));
    ASSERT_TRUE(text("108"));
    EXPECT_NEAR(text("108")->y, end(9).y - 0.4, 1e-9);
    EXPECT_TRUE(radii(12).empty());
    EXPECT_FALSE(text("111"));
    // One line per drawn pipe, pen width 3.
    int pipeLines = 0;
    for (const Item& l : page.itemsOf(0, Kind::Line)) pipeLines += l.penWidth == 3;
    EXPECT_EQ(pipeLines, 12);
}

TEST_F(CalcPrintoutDrawing, IsometricNodeNumbersInStrokes) {
    auto& n = s->net;
    s->IntVars[iv::ViewKind] = 4;
    n.PipeInts(2, pi::EndNode) = 305;
    print();
    const PagePoint e = printoutPagePoint(*s, n.PipeScreenXY(2, sxy::EndX), n.PipeScreenXY(2, sxy::EndY));
    // Strokes of 3, 0 and 5 at reference corners 0.15 apart.
    std::vector<Item> strokes;
    const double X = e.x - 0.1, Y0 = e.y - 0.1;
    for (const Item& l : page.itemsOf(0, Kind::Line))
        if (l.x <= X + 1e-9 && l.x >= X - 0.18 - 1e-9 && l.y <= Y0 + 1e-9 && l.y >= Y0 - 0.45 - 1e-9 &&
            l.penWidth == 3 && std::fabs(l.x - l.x2) + std::fabs(l.y - l.y2) < 0.2)
            strokes.push_back(l);
    ASSERT_EQ(strokes.size(), 5u + 6u + 5u);
    auto has = [&](double x1, double y1, double x2, double y2) {
        for (const Item& l : strokes)
            if (std::fabs(l.x - x1) < 1e-9 && std::fabs(l.y - y1) < 1e-9 && std::fabs(l.x2 - x2) < 1e-9 &&
                std::fabs(l.y2 - y2) < 1e-9)
                return true;
        return false;
    };
    const double w = 0.09, h = 0.1;
    // 3: top, upper right, lower right, bottom, middle.
    EXPECT_TRUE(has(X - 2 * w, Y0, X - 2 * w, Y0 - h));
    EXPECT_TRUE(has(X - w, Y0 - h, X - 2 * w, Y0 - h));
    EXPECT_TRUE(has(X, Y0 - h, X - w, Y0 - h));
    EXPECT_TRUE(has(X, Y0, X, Y0 - h));
    EXPECT_TRUE(has(X - w, Y0, X - w, Y0 - h));
    // 0 one place on: lower left and no middle.
    EXPECT_TRUE(has(X, Y0 - 0.15, X - w, Y0 - 0.15));
    EXPECT_FALSE(has(X - w, Y0 - 0.15, X - w, Y0 - 0.15 - h));
    // 5 two places on: upper left.
    EXPECT_TRUE(has(X - w, Y0 - 0.3, X - 2 * w, Y0 - 0.3));
    EXPECT_FALSE(text("305"));
    // The first pipe's start node is text even here.
    EXPECT_TRUE(text("1"));
}

// A node at the edge of the picture: its number in strokes, which runs up
// the page, moves in and stays inside the drawing's frame, below the title
// band.
TEST_F(CalcPrintoutDrawing, IsometricNodeNumbersAtTheEdgeStayInsideTheFrame) {
    auto& n = s->net;
    s->IntVars[iv::ViewKind] = 4;
    n.PipeInts(2, pi::EndNode) = 1234;
    n.PipeScreenXY(2, sxy::EndX) = 640; // the top of the page
    print();
    const double W = s->FloatVars[fv::PageWidth], H = s->FloatVars[fv::PageHeight];
    int lines = 0;
    for (const Item& l : page.itemsOf(0, Kind::Line)) {
        if (l.penWidth != 3) continue; // the frame's own lines
        ++lines;
        EXPECT_TRUE(std::min(l.y, l.y2) >= 1.1 && std::max(l.y, l.y2) <= H - 1 && std::min(l.x, l.x2) >= 0.03 &&
                    std::max(l.x, l.x2) <= W)
            << "(" << l.x << ", " << l.y << ")-(" << l.x2 << ", " << l.y2 << ")";
    }
    EXPECT_GT(lines, 4 * 4);
}

// A node by an edge of the picture, or just past it where a zoomed view
// leaves it: its number, as text or in strokes, moves in to stay inside the
// drawing's frame (left of the page's right edge, above the footer, clear of
// the left border), where it would otherwise run over the frame. So do the
// numbers of many nodes on one spot by the right edge, which fill the
// columns beside it, and those of a frame with no free place left.
TEST_F(CalcPrintoutDrawing, NodeNumbersByAnEdgeStayInsideTheFrame) {
    const struct {
        const char* what;
        int view;
        double endX, endY; // of the end nodes moved, in drawing units
        int heads;         // 0: pipe 2's end node alone is moved; else this many heads on one spot
        double pageWidth, pageHeight;
    } cases[] = {
        {"plan, below the foot", 1, -10, 200, 0, 19.7, 28.4},
        {"plan, at the right edge", 1, 130, 480, 0, 19.7, 28.4},
        {"elevation, at the right edge", 2, 130, 480, 0, 19.7, 28.4},
        {"isometric, past the left edge", 4, 130, -10, 0, 19.7, 28.4},
        {"isometric, below the foot", 5, -20, 200, 0, 19.7, 28.4},
        {"plan, 200 nodes on one spot at the right edge", 1, 130, 480, 200, 19.7, 28.4},
        {"plan, a frame with no free place", 1, 0, 480, 60, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drawingOnly();
        auto& n = s->net;
        s->IntVars[iv::ViewKind] = c.view;
        s->FloatVars[fv::PageWidth] = c.pageWidth;
        s->FloatVars[fv::PageHeight] = c.pageHeight;
        if (c.heads == 0) {
            n.PipeInts(2, pi::HeadRow) = 0; // a plain node: its number goes below it
            n.PipeInts(2, pi::EndNode) = 1234;
            n.PipeScreenXY(2, sxy::EndX) = c.endX;
            n.PipeScreenXY(2, sxy::EndY) = c.endY;
        } else {
            network(c.heads);
            for (int p = 2; p <= c.heads + 1; ++p) {
                n.PipeScreenXY(p, sxy::EndX) = c.endX;
                n.PipeScreenXY(p, sxy::EndY) = c.endY;
            }
        }
        print();
        const double W = c.pageWidth, H = c.pageHeight;
        const double h = page.lineHeight();
        // The node numbers as text, and in strokes: lines no longer than a
        // stroke (the frame's own lines are thinner, the pipes longer; a pipe
        // to a node past the edge runs there).
        int numbers = 0;
        for (const Item& t : texts()) {
            if (t.text.find_first_not_of("0123456789") != std::string::npos) continue;
            ++numbers;
            EXPECT_TRUE(t.x >= 0.03 && t.x + page.textWidth(t.text) <= W && t.y >= 1.1 && t.y + h <= H - 1)
                << "\"" << t.text << "\" at (" << t.x << ", " << t.y << ")";
        }
        int strokes = 0;
        for (const Item& l : page.itemsOf(0, Kind::Line)) {
            if (l.penWidth != 3 || std::hypot(l.x2 - l.x, l.y2 - l.y) > 0.1 + 1e-9) continue;
            ++strokes;
            EXPECT_TRUE(std::min(l.x, l.x2) >= 0.03 && std::max(l.x, l.x2) <= W && std::min(l.y, l.y2) >= 1.1 &&
                        std::max(l.y, l.y2) <= H - 1)
                << "(" << l.x << ", " << l.y << ")-(" << l.x2 << ", " << l.y2 << ")";
        }
        if (c.view >= 4) {
            EXPECT_GT(strokes, 4 * 4) << "1234 among them";
        } else {
            EXPECT_EQ(numbers, 2 + std::max(c.heads, 12)) << "each node numbered once";
        }
    }
}

// A number whose place is taken by the number of a node just beside it
// goes to the nearer free place: below that number when it overlaps its
// foot, above it when it overlaps its head.
TEST_F(CalcPrintoutDrawing, ANumberWhosePlaceIsTakenGoesToTheNearerFreePlace) {
    const double h = 8 * 1.2 / 72.0 * 2.54; // the line height of the 8-point numbers
    const double ky = (s->FloatVars[fv::PageHeight] - 3) / 640;
    for (const double shift : {0.8, -0.8}) {
        SCOPED_TRACE(shift);
        drawingOnly();
        auto& n = s->net;
        // Nodes 101 and 102, plain, in one column; 102 a fraction of a line
        // below 101 (shift above 0) or above it.
        n.PipeInts(2, pi::HeadRow) = 0;
        n.PipeInts(3, pi::HeadRow) = 0;
        n.PipeScreenXY(3, sxy::EndX) = n.PipeScreenXY(2, sxy::EndX) - shift * h / ky;
        n.PipeScreenXY(3, sxy::EndY) = n.PipeScreenXY(2, sxy::EndY);
        print();
        const Item* first = text("101");
        const Item* second = text("102");
        ASSERT_TRUE(first && second);
        const PagePoint end = printoutPagePoint(*s, n.PipeScreenXY(2, sxy::EndX), n.PipeScreenXY(2, sxy::EndY));
        EXPECT_NEAR(first->y, end.y + 0.12, 1e-9) << "the first keeps its own place";
        EXPECT_NEAR(second->x, first->x, 1e-9);
        EXPECT_NEAR(second->y, shift > 0 ? first->y + h : first->y - h, 1e-9);
    }
}

TEST_F(CalcPrintoutDrawing, IsometricHeadStemsValvesAndHydrants) {
    auto& n = s->net;
    s->IntVars[iv::ViewKind] = 6;
    s->IntVars[iv::PendTag] = 2;
    n.PipeFloats(3, pf::Direction) = 999; // going up: stem to -x despite pendent heads
    n.PipeInts(4, pi::ValveType) = 6;
    n.PipeInts(5, pi::ValveType) = 2;      // types 1 to 4 are not named
    n.PipeFloats(6, pf::HydrantFlow) = 120;
    s->IntVars[iv::RemoteHeadRows + 2] = 2;
    print();
    auto endOf = [&](int p) { return printoutPagePoint(*s, n.PipeScreenXY(p, sxy::EndX), n.PipeScreenXY(p, sxy::EndY)); };
    auto lineFrom = [&](PagePoint a, double x2, double y2) {
        for (const Item& l : page.itemsOf(0, Kind::Line))
            if (std::fabs(l.x - a.x) < 1e-9 && std::fabs(l.y - a.y) < 1e-9 && std::fabs(l.x2 - x2) < 1e-9 &&
                std::fabs(l.y2 - y2) < 1e-9)
                return true;
        return false;
    };
    const PagePoint up = endOf(3), pendent = endOf(7);
    EXPECT_TRUE(lineFrom(up, up.x - 0.2, up.y));
    EXPECT_TRUE(lineFrom({up.x - 0.2, up.y}, up.x - 0.1, up.y - 0.1));
    EXPECT_TRUE(lineFrom({up.x - 0.2, up.y}, up.x - 0.1, up.y + 0.1));
    EXPECT_TRUE(lineFrom(pendent, pendent.x + 0.2, pendent.y));
    const Item* mrh = text("MRH");
    ASSERT_TRUE(mrh);
    EXPECT_NEAR(mrh->x, up.x + 0.1, 1e-9);
    EXPECT_NEAR(mrh->y, up.y - 0.2, 1e-9);
    const PagePoint a4 = printoutPagePoint(*s, n.PipeScreenXY(4, sxy::StartX), n.PipeScreenXY(4, sxy::StartY));
    const Item* gate = text("GATE");
    ASSERT_TRUE(gate);
    EXPECT_NEAR(gate->x, (a4.x + endOf(4).x) / 2 - 0.5, 1e-9);
    EXPECT_FALSE(text("Alarm valve"));
    EXPECT_NEAR(text("HYD")->y, endOf(6).y - 0.3, 1e-9);
    EXPECT_TRUE(page.itemsOf(0, Kind::Rect).empty());
}

TEST_F(CalcPrintoutDrawing, ElevationsHaveNoSymbols) {
    auto& n = s->net;
    s->IntVars[iv::ViewKind] = 2;
    n.PipeFloats(6, pf::HydrantFlow) = 120;
    s->IntVars[iv::RemoteHeadRows] = 1;
    print();
    EXPECT_TRUE(page.itemsOf(0, Kind::Rect).empty());
    EXPECT_FALSE(text("MRH"));
    EXPECT_FALSE(text("HYD"));
    EXPECT_EQ(page.itemsOf(0, Kind::Circle).size(), 13u); // the end circles only
    EXPECT_TRUE(text("112"));
    // The frame has no title block on the drawing page.
    EXPECT_FALSE(text(std::string(25, ' ') + "Project Data and Design Parameters"));
}

} // namespace
} // namespace qor::test
