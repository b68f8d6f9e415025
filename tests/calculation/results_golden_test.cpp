// Golden summary texts of three projects, compared line by line with the
// locale pinned to English (United States). The golden files were checked
// figure by figure: every number is tested below against the independent
// reference solver (reference_solver.h) or against a hand calculation, and
// every derived line (other units, tank volumes, gradient, profile) is
// recomputed from the golden text's own figures.
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "calculation/calc_results.h"
#include "calculation/remote_heads.h"
#include "core/format.h"
#include "reference_solver.h"
#include "results_fixtures.h"
#include "results_support.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/user_locale.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

class EnglishLocale {
public:
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishLocale() { QLocale::setDefault(before_); }

private:
    QLocale before_;
};

std::vector<std::string> goldenLines(const std::string& name, double elapsed) {
    std::ifstream in(fixture("calculation/results_" + name + ".txt"));
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        const auto at = l.find("{time}");
        if (at != std::string::npos) l.replace(at, 6, fmtNum(elapsed, 9, 3));
        lines.push_back(l);
    }
    return lines;
}

struct Finished {
    std::unique_ptr<WitnessedSession> s;
    CalcOutcome outcome;
    std::vector<std::string> lines;
    std::vector<MessageRequest> messages;
    int summaries = 0;
};

// The calculate command's road: for a named supply a silent pre-run with
// header line 10 "None" keeps its duty (1 and 3 decimals), then the run.
Finished calculate(const ResultsProject& p) {
    Finished f;
    f.s = loadProject(p);
    Session& s = *f.s;
    ScopedScriptedUi ui(s);
    ui.host.allowUnscripted = true;
    ResultsApp app(&s);
    if (!p.supplyName.empty()) {
        qor::test::setHeader(s, hl::WaterSupply, "None");
        RunHydraulicCalculation(s, calcmode::Silent);
        s.PrelimSourceFlow = std::round(s.FloatVars[fv::SourceFlow] * 10) / 10;
        s.PrelimSourcePressure = std::round(s.FloatVars[fv::SourcePressure] * 1000) / 1000;
        qor::test::storeAsRead(s, hl::WaterSupply, p.supplyName);
    }
    s.IntVars[iv::CalcState] = 2;
    f.outcome = RunHydraulicCalculation(s, calcmode::Interactive);
    f.lines = summaryLines(s.sd[sdv::CalcSummaryText]);
    f.messages = ui.host.messages;
    f.summaries = app.summaries;
    s.hosts = {}; // the host and main window end here; the session lives on
    return f;
}

void compareWithGolden(const Finished& f, const std::string& name) {
    const double elapsed = f.s->FloatVars[fv::CalcStartTime];
    EXPECT_GE(elapsed, 0.00999);
    const auto golden = goldenLines(name, elapsed);
    ASSERT_EQ(f.lines.size(), golden.size()) << name;
    for (std::size_t i = 0; i < golden.size(); ++i)
        EXPECT_EQ(f.lines[i], golden[i]) << name << " line " << i + 1;
}

double at(const std::vector<std::string>& g, const std::string& label, int n = 1) {
    return valueAfterLabel(g, label, n);
}

// Lines that repeat a figure in other units, recomputed from the golden
// text's own figures (each shown to 3 decimals).
void checkUnitLines(const std::vector<std::string>& g, double area) {
    const double q = at(g, "    Source flow rate: ");
    const double p = at(g, "     Source pressure: ");
    const std::string rep = "                    : ";
    EXPECT_NEAR(at(g, rep, 2), q * 0.06, 0.0015);
    EXPECT_NEAR(at(g, rep, 3), q * 0.219969, 0.0015);
    EXPECT_NEAR(at(g, rep, 4), q / 3.785, 0.0015);
    EXPECT_NEAR(at(g, rep, 5), p * 100, 0.06);
    EXPECT_NEAR(at(g, rep, 6), p * 14.5038, 0.01);
    EXPECT_NEAR(at(g, "  Total area covered: "), area, 1e-9);
    EXPECT_NEAR(at(g, rep, 7), area * 10.7636, 0.0015);
    EXPECT_NEAR(at(g, rep, 1), at(g, "       Max. velocity: ") * 3.2808, 0.002);
    EXPECT_NEAR(at(g, "     Average density: "), q / area / 40.746, 0.0015);
    EXPECT_NEAR(at(g, "  Hydraulic gradient: "), q / (area * 5.0) * 100 - 100, 0.002);
}

// Velocity of each pipe of the reference solution, m/s.
std::vector<double> referenceVelocities(const TNetwork& n, const RefSolution& ref) {
    std::vector<double> v;
    for (std::size_t p = 1; p <= n.pipes.size(); ++p)
        v.push_back(std::fabs(ref.pipeFlow[p]) / (0.04712 * n.pipes[p - 1].bore * n.pipes[p - 1].bore));
    return v;
}

// Figures of a balanced run against the reference solution.
void checkAgainstReference(const std::vector<std::string>& g, const TNetwork& n, const RefSolution& ref) {
    const double flowTol = 0.002 * ref.sourceFlow;
    EXPECT_NEAR(at(g, "    Source flow rate: "), ref.sourceFlow, flowTol);
    EXPECT_NEAR(at(g, "     Source pressure: "), ref.sourcePressure, 0.002);
    EXPECT_NEAR(at(g, "   Sum of head flows: "), ref.sourceFlow, flowTol);

    std::vector<double> heads(ref.headFlow.begin() + 1, ref.headFlow.end());
    const auto [minH, maxH] = std::minmax_element(heads.begin(), heads.end());
    EXPECT_NEAR(at(g, "      Min. head flow: "), *minH, 0.02);
    EXPECT_NEAR(at(g, "      Max. head flow: "), *maxH, 0.05);
    EXPECT_NEAR(at(g, "   Min. head density: "), *minH / 9, 0.005);
    EXPECT_NEAR(at(g, "   Max. head density: "), *maxH / 9, 0.005);
    // Head law p = (Q / K)^2 with K 57.
    EXPECT_NEAR(at(g, "  Min. head pressure: "), std::pow(*minH / 57, 2), 0.002);
    EXPECT_NEAR(at(g, "  Max. head pressure: "), std::pow(*maxH / 57, 2), 0.002);

    std::vector<double> flows;
    for (std::size_t p = 1; p <= n.pipes.size(); ++p)
        flows.push_back(std::fabs(ref.pipeFlow[p]));
    const auto [minQ, maxQ] = std::minmax_element(flows.begin(), flows.end());
    EXPECT_NEAR(at(g, " Min. pipe flow rate: "), *minQ, 0.05);
    EXPECT_NEAR(at(g, " Max. pipe flow rate: "), *maxQ, flowTol);

    const auto v = referenceVelocities(n, ref);
    const auto [minV, maxV] = std::minmax_element(v.begin(), v.end());
    EXPECT_NEAR(at(g, "       Min. velocity: "), *minV, 0.002);
    EXPECT_NEAR(at(g, "       Max. velocity: "), *maxV, 0.005);

    // Velocity profile: pipes per whole m/s band, and the running totals.
    const auto head = std::find(g.begin(), g.end(), "    Velocity profile:   Pipes      Total no");
    ASSERT_NE(head, g.end());
    const int top = int(std::floor(*maxV));
    for (int b = 0; b <= top; ++b) {
        const long inBand = std::count_if(v.begin(), v.end(), [&](double x) { return int(std::floor(x)) == b; });
        const long atOrAbove = std::count_if(v.begin(), v.end(), [&](double x) { return x >= b; });
        const std::string& row = *(head + 1 + b);
        EXPECT_EQ(std::stol(row.substr(22, 5)), inBand) << row;
        EXPECT_EQ(std::stol(row.substr(27)), atOrAbove) << row;
    }
    EXPECT_EQ((head + 2 + top)->rfind("   No. of iterations: ", 0), 0u);
}

// The table of the four most remote heads: each head's flow against the
// reference; the totals below it recomputed from the table. The four heads
// stand on a 3 m square, so the area between them is 9 m2.
void checkRemoteHeads(const std::vector<std::string>& g, const RefSolution* ref) {
    const auto head = std::find(g.begin(), g.end(), "Head   Node     Flow    Area    Density");
    ASSERT_NE(head, g.end());
    double total = 0;
    for (int k = 0; k < 4; ++k) {
        const std::string& row = *(head + 2 + k);
        const int row_ = std::stoi(row.substr(0, 4));
        const double flow = cStrtod(row.substr(11, 9));
        EXPECT_NEAR(cStrtod(row.substr(20, 9)), 9.0, 1e-9);
        EXPECT_NEAR(cStrtod(row.substr(29)), flow / 9, 0.002);
        if (ref) {
            EXPECT_NEAR(flow, ref->headFlow[std::size_t(row_)], 0.02) << row;
        }
        total += flow;
    }
    EXPECT_NEAR(at(g, " Total flow to heads: "), total, 0.02);
    EXPECT_NEAR(at(g, "  Area between heads: "), 9.0, 1e-9);
    EXPECT_NEAR(at(g, " Density over 4 mrhs: "), total / 9 / 4, 0.002);
    EXPECT_NEAR(at(g, " Density over 4 mrhs: ", 2), total / 9 / 4 / 40.746, 0.0015);
    EXPECT_NEAR(at(g, "   Specified density: "), 5.0, 1e-9);
}

TEST(SummaryGolden, BranchedSystemOnASupplyCurve) {
    EnglishLocale english;
    const ResultsProject p = branchedWithSupply();
    const Finished f = calculate(p);
    EXPECT_EQ(f.outcome.end, CalcEnd::Complete);
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(f.summaries, 1);
    EXPECT_EQ(f.s->sd[sdv::CalcSummaryTitle], "Supply Duty =   631.1 L/min @   5.043 bar");
    compareWithGolden(f, p.name);

    const auto g = goldenLines(p.name, 0.01);
    const RefSolution ref = referenceSolve(p.network);
    checkAgainstReference(g, p.network, ref);
    checkUnitLines(g, 54.0);
    checkRemoteHeads(g, &ref);
    const double q = at(g, "    Source flow rate: ");
    // Design flow 6 x 45 L/min over the source flow.
    EXPECT_EQ(g[1], "   Design Efficiency:    " + std::to_string(std::lround(270 / q * 100)) + " %");
    EXPECT_NEAR(cStrtod(g[12].substr(22)), q * 0.03, 0.0015);
    EXPECT_NEAR(cStrtod(g[13].substr(22)), q * 0.06, 0.0015);
    EXPECT_NEAR(cStrtod(g[14].substr(22)), q * 0.09, 0.0015);
    // The pre-run without the curve: every head at its design, 45 L/min each.
    TNetwork noSupply = p.network;
    noSupply.supply.clear();
    noSupply.pumpAdjustment = 0;
    const RefSolution pre = referenceSolve(noSupply);
    EXPECT_NEAR(cStrtod(g[0].substr(13)), pre.sourceFlow, 0.3);
    EXPECT_NEAR(cStrtod(g[0].substr(g[0].find("L/min ") + 6)), pre.sourcePressure, 0.002);
    // Source pressure on the curve: 5 - 2 (Q - 600) / 600 bar plus the pump
    // adjustment 1.5 m / 10.2 m per bar.
    EXPECT_NEAR(at(g, "     Source pressure: "), 5.0 - 2.0 * (q - 600) / 600 + 1.5 / 10.2, 0.0015);
}

TEST(SummaryGolden, LoopedGridWithoutASupply) {
    EnglishLocale english;
    const ResultsProject p = loopedGridNoSupply();
    const Finished f = calculate(p);
    EXPECT_EQ(f.outcome.end, CalcEnd::Complete);
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(f.s->sd[sdv::CalcSummaryTitle], "Source Duty =   684.5 L/min @   1.179 bar");
    compareWithGolden(f, p.name);

    const auto g = goldenLines(p.name, 0.01);
    const RefSolution ref = referenceSolve(p.network);
    checkAgainstReference(g, p.network, ref);
    checkUnitLines(g, 135.0);
    checkRemoteHeads(g, &ref);
    // Design flow 15 x 45 L/min.
    const double q = at(g, "    Source flow rate: ");
    EXPECT_EQ(g[0], "   Design Efficiency:    " + std::to_string(std::lround(675 / q * 100)) + " %");
    // The reference head is the last head of the top range (node 143); it is
    // fed from both ends. Its range starts with pipe 22 from the cross main
    // and ends with pipe 25 into the other cross main.
    EXPECT_NEAR(at(g, " From start of range: "), std::fabs(ref.pipeFlow[22]), 0.02);
    EXPECT_NEAR(at(g, "  and from other end: "), std::fabs(ref.pipeFlow[25]), 0.02);
    // |107.6 - 27.8| = 79.8 L/min is more than 0.6 x 45 L/min.
    EXPECT_NE(std::find(g.begin(), g.end(), "Unlikely to be the right AMAO - try moving heads"), g.end());
}

TEST(SummaryGolden, FailedBalance) {
    EnglishLocale english;
    const ResultsProject p = failingBalance();
    const Finished f = calculate(p);
    EXPECT_EQ(f.outcome.end, CalcEnd::Complete);
    EXPECT_EQ(f.outcome.finish, BalanceFinish::PassLimit);
    EXPECT_EQ(f.s->sd[sdv::CalcSummaryTitle], "Calculation Incomplete");
    EXPECT_EQ(f.s->IntVars[iv::CalcState], 3);
    EXPECT_EQ(f.summaries, 1);
    std::vector<std::string> titles;
    for (const auto& m : f.messages)
        titles.push_back(m.title);
    const std::vector<std::string> expectedTitles = {
        "Calculation Error - 1",
        "Actual density of coverage is   0.20 mm/min over 4 most remotest heads",
        "Source duty is not high enough",
        "Calculation Error",
    };
    EXPECT_EQ(titles, expectedTitles);
    compareWithGolden(f, p.name);

    // By hand. The supply gives at most 0.8 bar at the source; the heads
    // stand 9 m up, 9 / 10.2 = 0.8824 bar of static head, so no head can get
    // a positive pressure. The balance holds each head at its floor of
    // 0.001 bar: Q = 57 sqrt(0.001) = 1.80250 L/min a head, 7.2100 L/min at
    // the source, where the curve gives 0.8 - 0.2 x 7.21 / 300 = 0.79519 bar.
    const auto g = goldenLines(p.name, 0.01);
    const double head = 57 * std::sqrt(0.001);
    EXPECT_NEAR(at(g, "      Min. head flow: "), head, 0.0005);
    EXPECT_NEAR(at(g, "      Max. head flow: "), head, 0.0005);
    EXPECT_NEAR(at(g, "  Min. head pressure: "), 0.001, 1e-9);
    EXPECT_NEAR(at(g, "    Source flow rate: "), 4 * head, 0.0005);
    EXPECT_NEAR(at(g, "   Sum of head flows: "), 4 * head, 0.0005);
    EXPECT_NEAR(at(g, "     Source pressure: "), 0.8 - 0.2 * 4 * head / 300, 0.0005);
    // The heads stay 0.8824 + 0.001 - 0.7952 = 0.0882 bar short, plus the
    // friction to the far head: Hazen-Williams (C 120) at these flows gives
    // 0.00013 bar in the riser and 0.00007 + 0.00007 + 0.00008 bar in the
    // range pipes, 0.00035 bar in all, so 0.0885 bar.
    EXPECT_NEAR(at(g, " Pipes max. pd error: "), 9 / 10.2 + 0.001 - (0.8 - 0.2 * 4 * head / 300) + 0.00035, 0.00003);
    EXPECT_NEAR(at(g, " Heads max. pd error: "), at(g, " Pipes max. pd error: "), 0.00002);
    EXPECT_EQ(at(g, "   No. of iterations: "), 201);
    checkUnitLines(g, 36.0);
    checkRemoteHeads(g, nullptr);
    // 4 x 45 L/min of design over 7.21 L/min: 2497 %, no grouping mark.
    EXPECT_EQ(g[3], "   Design Efficiency:    2497 %");
    // The pre-run without the curve balances every head to its design.
    TNetwork noSupply = p.network;
    noSupply.supply.clear();
    const RefSolution pre = referenceSolve(noSupply);
    EXPECT_NEAR(cStrtod(g[2].substr(13)), pre.sourceFlow, 0.3);
    EXPECT_NEAR(cStrtod(g[2].substr(g[2].find("L/min ") + 6)), pre.sourcePressure, 0.002);
}

TEST(SummaryGolden, FewerThanFourLoopsGiveNoRangeFlows) {
    EnglishLocale english;
    ResultsProject p = loopedGridNoSupply();
    Finished f = calculate(p);
    ASSERT_GT(f.s->FloatVars[fv::RangeFeedFlow], 0);
    ScopedScriptedUi ui(*f.s);
    f.s->IntVars[iv::LoopCount] = 3;
    f.s->IntVars[iv::ReferenceHead] = 15;
    FindRemoteHeads(*f.s);
    EXPECT_EQ(f.s->FloatVars[fv::RangeFeedFlow], 0.0);
    EXPECT_EQ(f.s->FloatVars[fv::RangeOtherEndFlow], 0.0);
    EXPECT_GT(f.s->FloatVars[fv::RemoteHeadsDensity], 0);
}

} // namespace
} // namespace qor::test
