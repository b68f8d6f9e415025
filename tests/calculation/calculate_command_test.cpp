// The calculate command as a program without windows calls it, on a shipped
// example that names its town main: every head operating, the pre-run
// without the main that gives the summary's source duty, header line 10 back
// as it was, and the run balanced to the main's curve.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "calculation/calc_options.h"
#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "checker/reference_data.h"
#include "core/format.h"
#include "core/last_state.h"
#include "projectfiles/project_reader.h"
#include "selftest_support.h"
#include "support/user_locale.h"
#include "support/project_lines_in.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// The number after a summary line's label (the first line with it).
double figure(const std::string& summary, const std::string& label) {
    const auto at = summary.find("\n" + label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line " << label;
        return -1;
    }
    return cStrtod(summary.substr(at + 1 + label.size()));
}

// A session as start-up leaves it (the shipped last-state file with its
// stored supplies, or the last-state text given) with a shipped example read
// and checked as Open does.
void openExample(SelfTestEnvironment& env, const char* name, const std::string& lastState = {}) {
    openShippedExample(env, {name, {}, lastState});
}

// The town main's flows in the shipped last-state file.
constexpr const char* ShippedTownMainFlows = "      0,    250,    500,    750,   1000,   1250,   1500,   1750";

// The shipped last-state file with the town main's flows line as given.
std::string lastStateWithTownMainFlows(const std::string& flows) {
    std::string text = readFile(fs::path(QOR_SOURCE_DIR) / "data" / "firstrun" / "qorlast.txt");
    const std::string shipped = ShippedTownMainFlows;
    const auto at = text.find(shipped);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, shipped.size(), flows);
    return text;
}

TEST(CalculateCommand, AShippedExampleWithEveryHeadOperatingAndItsSourceDuty) {
    SelfTestEnvironment env;
    Session& s = env.s();
    openExample(env, "Example1.QOR");
    ASSERT_EQ(s.IntVars[iv::CalcState], 2);
    ASSERT_GT(s.IntVars[iv::HeadCount], 4);
    EXPECT_TRUE(env.warnings.empty());
    // No window of any kind: only the scripted message host.
    EXPECT_EQ(s.hosts.app, nullptr);
    EXPECT_EQ(s.hosts.calc, nullptr);
    EXPECT_EQ(s.hosts.calcResults, nullptr);
    const std::string line10 = s.ProjectLines[hl::WaterSupply];
    ASSERT_EQ(line10, "Town main - Riverside");
    // The same project as the command finds it, for the demand worked apart.
    auto demand = std::make_unique<WitnessedSession>(s);

    const CalculateCommandResult r = calculateCommand(s);

    for (const auto& m : env.ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    ASSERT_TRUE(r.preRun);
    EXPECT_EQ(r.preRunOutcome.end, CalcEnd::SilentDone);
    EXPECT_TRUE(r.preRunOutcome.converged());
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.outcome.end, CalcEnd::Complete);
    EXPECT_TRUE(r.outcome.converged());
    EXPECT_EQ(s.ProjectLines[hl::WaterSupply], line10);
    EXPECT_EQ(s.IntVars[iv::CalcState], 3);
    EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) EXPECT_EQ(s.net.HeadSelected[h], 1) << h;

    // The summary's first line: the source duty the pre-run found.
    const std::string& summary = s.sd[sdv::CalcSummaryText];
    ASSERT_EQ(summary.rfind("Source Duty: ", 0), 0u) << summary;
    std::istringstream first(summary.substr(13));
    double dutyFlow = 0, dutyPressure = 0;
    std::string unit;
    first >> dutyFlow >> unit >> dutyPressure;
    EXPECT_EQ(unit, "L/min");
    EXPECT_DOUBLE_EQ(dutyFlow, s.PrelimSourceFlow);
    EXPECT_DOUBLE_EQ(dutyPressure, s.PrelimSourcePressure);

    // Worked apart: the same heads run silently without the main need that
    // duty, to the summary's decimals.
    qor::test::setHeader(*demand, hl::WaterSupply, "None");
    for (int h = 1; h <= demand->IntVars[iv::HeadCount]; ++h) demand->net.HeadSelected[h] = 1;
    const CalcOutcome alone = RunHydraulicCalculation(*demand, calcmode::Silent);
    ASSERT_EQ(alone.end, CalcEnd::SilentDone);
    EXPECT_DOUBLE_EQ(dutyFlow, RoundTo(demand->FloatVars[fv::SourceFlow], 1));
    EXPECT_DOUBLE_EQ(dutyPressure, RoundTo(demand->FloatVars[fv::SourcePressure], 3));
    EXPECT_GT(dutyFlow, 0.0);
    EXPECT_GT(dutyPressure, 0.0);

    // The run itself balances to the town main: 1250 L/min at 3.1 bar and
    // 1500 L/min at 2.5 bar on its curve, more than the system alone needs.
    const double flow = figure(summary, "    Source flow rate: ");
    const double pressure = figure(summary, "     Source pressure: ");
    EXPECT_GT(flow, 1250.0);
    EXPECT_LT(flow, 1500.0);
    EXPECT_NEAR(pressure, 3.1 - 0.6 * (flow - 1250.0) / 250.0, 0.0015);
    EXPECT_LT(dutyFlow, flow);
    EXPECT_LT(dutyPressure, pressure);
    EXPECT_EQ(s.sd[sdv::CalcSummaryTitle], cFormat("Supply Duty =%8.1f L/min @%8.3f bar", s.FloatVars[fv::SourceFlow],
                                                   s.FloatVars[fv::SourcePressure]));
}

// A stored supply whose flows fall somewhere (a slip of a digit, a point
// left empty, in a last-state file no window checked) would give the run a
// pressure far off the curve as meant: Example1's town main with point 5 at
// 10000 L/min reads about 3.95 bar at 1870 L/min where the curve gives about
// 1.8. The run is refused, naming the supply and the point; no result is
// left to log or print. The curve as shipped is calculated.
TEST(CalculateCommand, AStoredSupplyCurveOutOfOrderIsRefusedNamingThePoint) {
    const struct {
        const char* what;
        const char* flows;
        const char* told; // empty: calculated
    } cases[] = {
        {"point 5 stored as 10000", "      0,    250,    500,    750,  10000,   1250,   1500,   1750",
         "point 6 has a flow of 1250 L/min, less than the 10000 L/min of point 5"},
        {"point 3 stored empty", "      0,    250,      0,    750,   1000,   1250,   1500,   1750",
         "point 3 has no flow, but a point after it has one"},
        {"point 8 below point 7", "      0,    250,    500,    750,   1000,   1250,   1500,   1450",
         "point 8 has a flow of 1450 L/min, less than the 1500 L/min of point 7"},
        {"as shipped", ShippedTownMainFlows, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelfTestEnvironment env;
        Session& s = env.s();
        openExample(env, "Example1.QOR", lastStateWithTownMainFlows(c.flows));
        ASSERT_EQ(s.IntVars[iv::CalcState], 2);
        ASSERT_EQ(s.ProjectLines[hl::WaterSupply], "Town main - Riverside");
        env.ui.host.allowUnscripted = true;
        const CalculateCommandResult r = calculateCommand(s);
        ASSERT_TRUE(r.ran);
        if (*c.told == 0) {
            for (const auto& m : env.ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
            EXPECT_EQ(r.outcome.end, CalcEnd::Complete);
            EXPECT_EQ(s.IntVars[iv::CalcState], 3);
            continue;
        }
        EXPECT_EQ(r.outcome.end, CalcEnd::Refused);
        ASSERT_EQ(env.ui.host.messages.size(), 1u);
        const auto& m = env.ui.host.messages[0];
        EXPECT_EQ(m.title, "Cannot calculate!");
        EXPECT_EQ(m.text.rfind("The flows of the water supply \"Town main - Riverside\" are not in ascending order: " +
                                   std::string(c.told) + ", so the pressure read from the curve would be wrong.",
                               0),
                  0u)
            << m.text;
        EXPECT_NE(s.IntVars[iv::CalcState], 3);
        EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0.0);
        EXPECT_EQ(s.FloatVars[fv::SourcePressure], 0.0);
        EXPECT_EQ(s.ProjectLines[hl::WaterSupply], "Town main - Riverside");
    }
}

// Two points of one flow in a stored curve (the supply tab stores them, a
// flow typed as the point before it) are a step where the pressure falls:
// the run reads on past it to the curve's last point. Example1's town main
// with points 3 and 4 at 500 L/min balances where the curve as shipped does
// (its line from 1250 to 1500 L/min is unchanged), not at 1960 L/min and the
// 4.3 bar of a curve cut at the step; with points 6 and 7 at 1250 it
// balances on the line from 2.5 bar at 1250 to 1.8 bar at 1750 L/min.
TEST(CalculateCommand, AStoredSupplyCurveWithTwoEqualFlowsIsReadPastTheStep) {
    const struct {
        const char* what;
        const char* flows;
        double low, high;    // the flows of the line the run balances on
        double from, to;     // its pressures
    } cases[] = {
        {"as shipped", ShippedTownMainFlows, 1250, 1500, 3.1, 2.5},
        {"points 3 and 4 at 500", "      0,    250,    500,    500,   1000,   1250,   1500,   1750", 1250, 1500, 3.1, 2.5},
        {"points 6 and 7 at 1250", "      0,    250,    500,    750,   1000,   1250,   1250,   1750", 1250, 1750, 2.5, 1.8},
        {"points 7 and 8 at 1500", "      0,    250,    500,    750,   1000,   1250,   1500,   1500", 1250, 1500, 3.1, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelfTestEnvironment env;
        Session& s = env.s();
        openExample(env, "Example1.QOR", lastStateWithTownMainFlows(c.flows));
        ASSERT_EQ(s.ProjectLines[hl::WaterSupply], "Town main - Riverside");
        env.ui.host.allowUnscripted = true;
        const CalculateCommandResult r = calculateCommand(s);
        for (const auto& m : env.ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
        ASSERT_TRUE(r.ran);
        ASSERT_EQ(r.outcome.end, CalcEnd::Complete);
        EXPECT_EQ(s.IntVars[iv::SupplyCurveExceeded], 0);
        const std::string& summary = s.sd[sdv::CalcSummaryText];
        EXPECT_EQ(summary.find("WARNING! Flow is beyond pump curve"), std::string::npos) << summary;
        const double flow = figure(summary, "    Source flow rate: ");
        const double pressure = figure(summary, "     Source pressure: ");
        EXPECT_GT(flow, c.low);
        EXPECT_LT(flow, c.high);
        EXPECT_NEAR(pressure, c.from + (c.to - c.from) * (flow - c.low) / (c.high - c.low), 0.0015);
        if (c.high == 1500) {
            // The curve as shipped there: 1463.6 L/min at 2.587 bar.
            EXPECT_NEAR(flow, 1463.6, 0.05);
            EXPECT_NEAR(pressure, 2.587, 0.0005);
        }
    }
}

// The shipped pipe data file without its last two valve types (6 and 7):
// every value it keeps stands where it stood.
std::string withoutTheLastTwoValves() {
    const std::string whole = readFile(fs::path(QOR_SOURCE_DIR) / "data" / "program" / "pipedata" / "STD_PIPE.PDT");
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = whole.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(whole.substr(at, end - at));
    EXPECT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[1], "11,14, 7");
    lines[1] = "11,14, 5";
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t n = i + 1; // valve blocks: lines 28-34, 35-41, 42-48
        if (n == 33 || n == 34 || n == 40 || n == 41 || n == 47 || n == 48) continue;
        out += lines[i] + "\r\n";
    }
    return out;
}

// Example1's first pipe carries valve type 6. Opened after a project of the
// shipped file, with a pipe data file of five valve types, the check names
// the valve the file lacks and the calculation runs without it: never with
// the figures the earlier file left behind.
TEST(CalculateCommand, AValveThePipeDataFileLacksIsNamedAndNeverCalculatedWith) {
    const fs::path source = QOR_SOURCE_DIR;
    auto calculated = [&](SelfTestEnvironment& env, const std::string& firstPipe, std::vector<std::string>* shown) {
        Session& s = env.s();
        const fs::path pdt = env.tmp.path() / "pipedata";
        fs::create_directories(pdt);
        fs::copy_file(source / "data" / "program" / "pipedata" / "STD_PIPE.PDT", pdt / "STD_PIPE.PDT");
        writeFile(pdt / "FIVE.PDT", withoutTheLastTwoValves());
        s.PdtFolder = pdt.string() + "/";
        fs::copy_file(source / "data" / "firstrun" / "qorlast.txt", env.programDir() / "qorlast.txt");
        ReadInQORLast(s);
        // First the example as shipped, which loads STD_PIPE.PDT.
        const fs::path shipped = env.tmp.path() / "Example1.QOR";
        fs::copy_file(source / "data" / "examples" / "Example1.QOR", shipped);
        EXPECT_TRUE(readin(s, shipped.string()));
        checkPrjData(s, CheckMode::Full);
        EXPECT_EQ(s.IntVars[iv::ValveTypeCount], 7);
        EXPECT_TRUE(env.warnings.empty());
        // Then the same project naming FIVE.PDT.
        std::string text = readFile(shipped);
        text.replace(text.find("STD_PIPE.PDT"), 12, "FIVE.PDT");
        const std::string pipe1 = "   1   10 100   2.000 E           1  6";
        text.replace(text.find(pipe1), pipe1.size(), firstPipe);
        const fs::path five = env.tmp.path() / "Five.QOR";
        writeFile(five, text);
        EXPECT_TRUE(readin(s, five.string()));
        checkPrjData(s, CheckMode::Full);
        EXPECT_EQ(s.IntVars[iv::ValveTypeCount], 5);
        if (shown) *shown = env.warnings;
        const CalculateCommandResult r = calculateCommand(s);
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.outcome.end, CalcEnd::Complete);
        return std::make_pair(s.FloatVars[fv::SourceFlow], s.FloatVars[fv::SourcePressure]);
    };
    SelfTestEnvironment lacking;
    std::vector<std::string> shown;
    const auto got = calculated(lacking, "   1   10 100   2.000 E           1  6", &shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "[Error 18] Valve type specified as 6 at line 19 at Pipe 1 = start node  1 end node  10");
    EXPECT_EQ(lacking.s().net.PipeInts(1, pi::ValveType), 0);

    // The same pipe written without a valve by the designer.
    SelfTestEnvironment without;
    const auto want = calculated(without, "   1   10 100   2.000 E           1  0", nullptr);
    EXPECT_TRUE(without.warnings.empty());
    EXPECT_DOUBLE_EQ(got.first, want.first);
    EXPECT_DOUBLE_EQ(got.second, want.second);
}

// Example1 with one header line replaced, checked and calculated: the check
// names the line (as many warnings as given, each "[Error 17]"), and
// Calculate runs to its end without an overflow or a "Calculation Error";
// the source duty. The titles of the boxes Calculate showed go to `titles`.
std::pair<double, double> calculatedWithHeader(int line, const char* text, std::size_t warnings,
                                               std::vector<std::string>* titles = nullptr) {
    SCOPED_TRACE(std::to_string(line) + " " + text);
    SelfTestEnvironment env;
    Session& s = env.s();
    openExample(env, "Example1.QOR");
    EXPECT_TRUE(env.warnings.empty());
    qor::test::storeAsRead(s, line, text);
    checkPrjData(s, CheckMode::Full);
    EXPECT_EQ(env.warnings.size(), warnings);
    for (const auto& w : env.warnings) EXPECT_NE(w.find("[Error 17]"), std::string::npos) << w;
    env.ui.host.allowUnscripted = true;
    env.ui.host.clear();
    const CalculateCommandResult r = calculateCommand(s);
    for (const auto& m : env.ui.host.messages) {
        EXPECT_EQ(m.text.find("Overflow"), std::string::npos) << "[" << m.title << "] " << m.text;
        EXPECT_NE(m.title, "Calculation Error") << m.text;
        if (titles) titles->push_back(m.title);
    }
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.outcome.end, CalcEnd::Complete);
    EXPECT_EQ(r.preRunOutcome.end, CalcEnd::SilentDone);
    return std::make_pair(s.FloatVars[fv::SourceFlow], s.FloatVars[fv::SourcePressure]);
}

// A header number beyond any number (welded elbows from, design density,
// design area) is named by the check and read as 0; the calculation reads it
// the same way, so Calculate runs instead of ending in an overflow box.
TEST(CalculateCommand, AHeaderNumberBeyondAnyNumberIsReadAsTheCheckReadsIt) {
    for (const int line : {hl::WeldedElbowsFrom, hl::DesignDensity, hl::DesignArea})
        for (const char* text : {"1e999", "-1e999"}) calculatedWithHeader(line, text, 1);
}

// Welded elbows from a size beyond the 16 bits the field holds, and a design
// density beyond a single, are named by the check and read as 0; the
// calculation reads them the same way: it runs, and welded elbows from
// 40000 mm calculate as from 0 mm, as the check said.
TEST(CalculateCommand, AHeaderNumberBeyondItsFieldIsReadAsTheCheckReadsIt) {
    const auto fromZero = calculatedWithHeader(hl::WeldedElbowsFrom, "0", 0);
    for (const char* text : {"40000", "1e30", "99999999"}) {
        const auto got = calculatedWithHeader(hl::WeldedElbowsFrom, text, 1);
        EXPECT_DOUBLE_EQ(got.first, fromZero.first) << text;
        EXPECT_DOUBLE_EQ(got.second, fromZero.second) << text;
    }
    for (const char* text : {"3.5e38", "1e308"}) calculatedWithHeader(hl::DesignDensity, text, 1);
}

// The design density is read by the calculation as the check reads it: one
// the check names and reads as 0 ("1e-46", too small for a single to tell
// from 0; "3.5e38", beyond a single) calculates as a density of 0 does, with
// no "Is density of coverage right?" for a density the check read as 0; a
// tiny one the check takes ("1e-38", "1e-45") calculates as 0 does too, its
// hydraulic gradient beyond any figure left out as for a design flow of 0.
// Each of them ended in "Calculation Error" where 0 calculated.
TEST(CalculateCommand, TheDesignDensityIsReadAsTheCheckReadsIt) {
    const auto asZero = calculatedWithHeader(hl::DesignDensity, "0", 0);
    const struct {
        const char* text;
        std::size_t named;
    } cases[] = {{"1e-46", 1}, {"3.5e38", 1}, {"1e-38", 0}, {"1e-40", 0}, {"1e-45", 0}};
    for (const auto& c : cases) {
        std::vector<std::string> titles;
        const auto got = calculatedWithHeader(hl::DesignDensity, c.text, c.named, &titles);
        EXPECT_DOUBLE_EQ(got.first, asZero.first) << c.text;
        EXPECT_DOUBLE_EQ(got.second, asZero.second) << c.text;
        EXPECT_TRUE(titles.empty()) << c.text << ": " << titles.front();
    }
    // A density as typed: calculated with it (1,460 L/min on the town main).
    const auto typed = calculatedWithHeader(hl::DesignDensity, "5.00", 0);
    EXPECT_NEAR(typed.first, 1463.6, 0.05);
}

// A value the check takes as a number, or names and keeps for the designer
// to see, from which no flow or pressure can be calculated: Calculate names
// it once, in "Cannot calculate!", where it showed "Calculation Error ...
// please try selecting a new set of heads / nozzles" twice (once for the
// run without the supply, once for the run itself). A density or K factor of
// 3.4e38 fits the single the tables keep, but the heads' flows add up beyond
// any figure; a size of -5 or 1 mm has no bore.
TEST(CalculateCommand, AValueNoFlowCanBeCalculatedFromIsNamedOnce) {
    const std::string pipe22 = " 420  430  25   3.000 E           1  0   1  9.000";
    const struct {
        const char* what;
        std::function<void(Session&)> damage;
        std::size_t checkWarnings;
        std::vector<std::string> told; // parts of the one message
    } cases[] = {
        {"design density 3.4e38", [](Session& s) { qor::test::setHeader(s, hl::DesignDensity, "3.4e38"); }, 0,
         {"L/min at the source, beyond what can be calculated", "a density of 3.4E+38 mm/min"}},
        {"DD 3.4e38 on pipe 22",
         [&](Session& s) { qor::test::setBodyLine(s, hl::FirstPipeLine + 21, pipe22 + " DD 3.4e38"); }, 0,
         {"beyond what can be calculated", "the head at node 430 (pipe 22)", "a density of 3.4E+38 mm/min"}},
        {"K factor 3.4e38",
         [](Session& s) { refdata::headCodeRecord(s, 1) = "01 15.0 3.4e38  0.35 K80 Pend"; }, 0,
         {"beyond what can be calculated", "a K factor of 3.4E+38 (head code 1)"}},
        {"size -5 on pipe 22",
         [&](Session& s) { qor::test::setBodyLine(s, hl::FirstPipeLine + 21, " 420  430  -5   3.000 E           1  0   1  9.000"); },
         1, {"Pipe 22 (node 420 to node 430) has a size of -5 mm", "no bore in the pipe data file STD_PIPE.PDT"}},
        {"size 1 on pipe 22",
         [&](Session& s) { qor::test::setBodyLine(s, hl::FirstPipeLine + 21, " 420  430   1   3.000 E           1  0   1  9.000"); },
         0, {"Pipe 22 (node 420 to node 430) has a size of 1 mm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelfTestEnvironment env;
        Session& s = env.s();
        openExample(env, "Example1.QOR");
        ASSERT_EQ(s.ProjectLines[hl::FirstPipeLine + 21], pipe22);
        c.damage(s);
        checkPrjData(s, CheckMode::Full);
        EXPECT_EQ(env.warnings.size(), c.checkWarnings);
        env.ui.host.allowUnscripted = true;
        env.ui.host.clear();
        const CalculateCommandResult r = calculateCommand(s);
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.outcome.end, CalcEnd::Refused);
        std::vector<std::string> refusals;
        for (const auto& m : env.ui.host.messages) {
            EXPECT_NE(m.title, "Calculation Error") << m.text;
            if (m.title == "Cannot calculate!") refusals.push_back(m.text);
        }
        ASSERT_EQ(refusals.size(), 1u);
        for (const std::string& part : c.told) EXPECT_NE(refusals[0].find(part), std::string::npos) << refusals[0];
        EXPECT_NE(s.IntVars[iv::CalcState], 3);
        EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0.0);
    }
}

// F12 over header, pipe and head-code values the check takes (or names and
// keeps): each is calculated as the check read it, or refused once with a
// word that names what makes the run impossible. A density below 0 calculated
// as its size while the summary showed it below 0; a density, K factor or
// area far beyond any head, or a PD or AL far beyond any pipe, ended in
// "Check the pipe's size, length and height, and the bores ..." naming pipe 1
// or the head's pipe, whatever drove it.
TEST(CalculateCommand, AValueTheCheckTookIsCalculatedAsReadOrRefusedNamingItsCause) {
    const std::string pipe22 = " 420  430  25   3.000 E           1  0   1  9.000";
    auto header = [](int line, const char* text) {
        return [=](Session& s) { qor::test::storeAsRead(s, line, text); };
    };
    auto onPipe22 = [&](const std::string& line) {
        return [=](Session& s) {
            ASSERT_EQ(s.ProjectLines[hl::FirstPipeLine + 21], pipe22);
            qor::test::setBodyLine(s, hl::FirstPipeLine + 21, line);
        };
    };
    auto kFactor = [](const char* k) {
        return [=](Session& s) {
            std::string column = k;
            column.resize(7, ' ');
            refdata::headCodeRecord(s, 1) = "01 15.0 " + column + "  0.35 K80 Pend";
        };
    };
    const std::string flowsOfTheHeads = "The flows of the heads add up to ";
    const std::string checkTheHeads = "Check the heads' K factors, areas and densities (DD)";
    const struct Case {
        const char* what;
        const char* example;
        std::function<void(Session&)> damage;
        std::vector<std::string> told; // parts of the one refusal; none: calculated
        std::size_t named = 0;         // when calculated: the check's warnings
        const char* summary = nullptr; // when calculated: a line of its summary
        const char* options = nullptr; // when calculated: the options window's density
        const char* notInSummary = "no such line";
        const char* notTold = "Check the pipe's size"; // when refused: a cause it is not
    } cases[] = {
        {"density -144", "Example1.QOR", header(hl::DesignDensity, "-144"),
         {"The design density of the project data is -144 mm/min, below 0", "Check the design density"}},
        {"density -144", "Example2.QOR", header(hl::DesignDensity, "-144"),
         {"The design density of the project data is -144 mm/min, below 0"}},
        {"density -5", "Example3.QOR", header(hl::DesignDensity, "-5"),
         {"The design density of the project data is -5 mm/min, below 0"}},
        {"DD -144 on pipe 22", "Example1.QOR", onPipe22(pipe22 + " DD -144"),
         {"The head at node 430 (pipe 22) has a density (DD) of -144 mm/min, below 0"}},
        {"density 1e15", "Example1.QOR", header(hl::DesignDensity, "1e15"),
         {flowsOfTheHeads, "a density of 1E+15 mm/min", checkTheHeads}},
        {"density 1e15", "Example2.QOR", header(hl::DesignDensity, "1e15"), {"a density of 1E+15 mm/min"}},
        {"density 1e15", "Example3.QOR", header(hl::DesignDensity, "1e15"), {"a density of 1E+15 mm/min"}},
        {"density 1e20", "Example1.QOR", header(hl::DesignDensity, "1e20"), {"a density of 1E+20 mm/min"}},
        {"density 1e30", "Example2.QOR", header(hl::DesignDensity, "1e30"), {"a density of 1E+30 mm/min"}},
        {"DD 1e15 on pipe 22", "Example1.QOR", onPipe22(pipe22 + " DD 1e15"),
         {"the head at node 430 (pipe 22)", "a density of 1E+15 mm/min", checkTheHeads}},
        {"area 1e15 on pipe 22", "Example1.QOR", onPipe22(" 420  430  25   3.000 E           1  0   1  1e15"),
         {"the head at node 430 (pipe 22)", "an area of 1E+15 m2", checkTheHeads}},
        {"K factor 9999999", "Example1.QOR", kFactor("9999999"), {"a K factor of 9999999 (head code 1)", checkTheHeads}},
        {"K factor 1e8", "Example1.QOR", kFactor("1e8"), {"a K factor of 1E+08 (head code 1)", checkTheHeads}},
        {"K factor 1e15", "Example1.QOR", kFactor("1e15"), {"a K factor of 1E+15 (head code 1)", checkTheHeads}},
        {"K factor 32768", "Example1.QOR", kFactor("32768"), {"a K factor of 32768 (head code 1)", checkTheHeads}},
        {"PD 1e8 on pipe 22", "Example1.QOR", onPipe22(pipe22 + " PD 1e8"),
         {"Pipe 22 (node 420 to node 430) has a pressure drop (PD) of 1E+08 bar: check the PD of its line."}},
        {"PD 3.4e38 on pipe 22", "Example1.QOR", onPipe22(pipe22 + " PD 3.4e38"),
         {"Pipe 22 (node 420 to node 430) has a pressure drop (PD) of 3.4E+38 bar: check the PD of its line."}},
        {"AL 99999999 on pipe 22", "Example1.QOR", onPipe22(pipe22 + " AL 99999999"),
         {"Pipe 22 (node 420 to node 430) has an added length (AL) of 1E+08 m: check the AL of its line."}},
        // A pipe far too small for the flow the heads ask of it under the
        // town main: the pipe, not the heads.
        {"size 15 on pipe 3", "Example1.QOR",
         [](Session& s) { qor::test::setBodyLine(s, hl::FirstPipeLine + 2, "  20   30  15   4.500 N           1  0"); },
         {"Pipe 3 (node 20 to node 30): the pressure at node 30", "Check the pipe's size, length and height"}, 0,
         nullptr, nullptr,
         "no such line", "The flows of the heads"},
        {"density 144", "Example1.QOR", header(hl::DesignDensity, "144"), {}, 0,
         "   Specified density:   144.000 mm/min\r\n", "144.00 mm/min over"},
        {"density 1d2", "Example1.QOR", header(hl::DesignDensity, "1d2"), {}, 1,
         "   Specified density:   100.000 mm/min\r\n", "100.00 mm/min over"},
        {"density &H10", "Example2.QOR", header(hl::DesignDensity, "&H10"), {}, 1,
         "   Specified density:    16.000 mm/min\r\n", " 16.00 mm/min over"},
        {"density 5e", "Example3.QOR", header(hl::DesignDensity, "5e"), {}, 1,
         "Heads under density:", "  5.00 mm/min over"},
        // Beyond the single the check keeps it as: read as 0, with no
        // hydraulic gradient for a design flow of 0 (it showed -100 %).
        {"density 3.5e38", "Example1.QOR", header(hl::DesignDensity, "3.5e38"), {}, 1,
         "   Specified density:     0.000 mm/min\r\n", "  0.00 mm/min over", "Hydraulic gradient:"},
        {"DD 20 on pipe 22", "Example1.QOR", onPipe22(pipe22 + " DD 20"), {}, 0, "Heads under density:",
         "  5.00 mm/min over"},
        {"K factor 115", "Example1.QOR", kFactor("115"), {}, 0, "Heads under density:", "  5.00 mm/min over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on " + c.example);
        SelfTestEnvironment env;
        Session& s = env.s();
        openExample(env, c.example);
        c.damage(s);
        env.warnings.clear();
        checkPrjData(s, CheckMode::Full);
        const std::size_t named = env.warnings.size();
        env.ui.host.allowUnscripted = true;
        env.ui.host.clear();
        const CalculateCommandResult r = calculateCommand(s);
        EXPECT_TRUE(r.ran);
        std::vector<std::string> refusals;
        for (const auto& m : env.ui.host.messages) {
            EXPECT_NE(m.title, "Calculation Error") << m.text;
            if (m.title == "Cannot calculate!") refusals.push_back(m.text);
        }
        if (c.told.empty()) {
            EXPECT_TRUE(refusals.empty()) << refusals.front();
            EXPECT_EQ(r.outcome.end, CalcEnd::Complete);
            EXPECT_EQ(s.IntVars[iv::CalcState], 3);
            EXPECT_EQ(named, c.named);
            EXPECT_NE(s.sd[sdv::CalcSummaryText].find(c.summary), std::string::npos) << s.sd[sdv::CalcSummaryText];
            EXPECT_EQ(s.sd[sdv::CalcSummaryText].find(c.notInSummary), std::string::npos)
                << s.sd[sdv::CalcSummaryText];
            CalcOptionsView options;
            EXPECT_NO_THROW(options = loadCalcOptions(s));
            EXPECT_EQ(options.label5.rfind(c.options, 0), 0u) << options.label5;
            continue;
        }
        EXPECT_EQ(r.outcome.end, CalcEnd::Refused);
        EXPECT_EQ(refusals.size(), 1u);
        if (refusals.size() != 1) continue;
        for (const std::string& part : c.told) EXPECT_NE(refusals[0].find(part), std::string::npos) << refusals[0];
        EXPECT_EQ(refusals[0].find(c.notTold), std::string::npos) << refusals[0];
        EXPECT_NE(s.IntVars[iv::CalcState], 3);
        EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0.0);
        EXPECT_TRUE(s.sd[sdv::CalcSummaryText].empty());
    }
}

// A run without the supply that does not balance (a head of no area on a
// 15 mm pipe 0.01 m long at the end of Example1's last range) finds no duty:
// the summary says so on its first line, where it read "Source Duty: 0 L/min
// 0 bar" while the run itself balanced to the town main.
TEST(CalculateCommand, ADutyThePreRunDidNotReachIsNeverShownAsOne) {
    SelfTestEnvironment env;
    Session& s = env.s();
    openExample(env, "Example1.QOR");
    qor::test::setBodyLine(s, hl::FirstPipeLine + 21, "420 430 15 0.01 N 1 0 1 0");
    checkPrjData(s, CheckMode::Full);
    env.ui.host.allowUnscripted = true;
    const CalculateCommandResult r = calculateCommand(s);
    ASSERT_TRUE(r.preRun);
    EXPECT_EQ(r.preRunOutcome.end, CalcEnd::SilentDone);
    EXPECT_FALSE(r.preRunOutcome.converged());
    ASSERT_EQ(r.outcome.end, CalcEnd::Complete);
    const std::string& summary = s.sd[sdv::CalcSummaryText];
    EXPECT_EQ(summary.rfind("Source Duty: not found, the calculation without the supply did not balance\r\n", 0), 0u)
        << summary;
    EXPECT_EQ(summary.find("0 L/min 0 bar"), std::string::npos) << summary;
    // The run itself balanced to the town main and shows its figures.
    EXPECT_NEAR(figure(summary, "    Source flow rate: "), 1460.0, 0.5);
    EXPECT_NEAR(figure(summary, "     Source pressure: "), 2.596, 0.0005);
}

// A pre-run that cannot be made (a pipe without a bore) ends the command with
// header line 10 as it was and no duty kept.
TEST(CalculateCommand, HeaderLineTenComesBackWhenThePreRunFails) {
    SelfTestEnvironment env;
    Session& s = env.s();
    openExample(env, "Example1.QOR");
    ASSERT_EQ(s.IntVars[iv::CalcState], 2);
    const std::string line10 = s.ProjectLines[hl::WaterSupply];
    s.pipeData.BoreTable[std::size_t(s.net.PipeInts(1, pi::PipeType))][std::size_t(s.net.PipeInts(1, pi::SizeIndex))] = 0;
    env.ui.host.allowUnscripted = true;
    const CalculateCommandResult r = calculateCommand(s);
    EXPECT_TRUE(r.preRun);
    EXPECT_EQ(s.ProjectLines[hl::WaterSupply], line10);
    EXPECT_EQ(s.PrelimSourceFlow, 0.0);
    EXPECT_EQ(s.PrelimSourcePressure, 0.0);
    EXPECT_NE(r.outcome.end, CalcEnd::Complete);
}

// F12 and the toolbar reach Calculate past its menu: a model of the last
// check beyond any one model limit is refused with that limit's message
// before a check runs (the pipe data file still to be read, as after a
// project naming another one, would have the command check first), and
// nothing is calculated. Example2 is gridded, so it has loops to count.
TEST(CalculateCommand, AModelBeyondAnyOneLimitIsRefusedBeforeTheCheckRuns) {
    const struct {
        const char* what;
        std::function<void(Session&)> beyond;
        std::string told;
    } cases[] = {
        {"pipes", [](Session& s) { s.net.MaxPipes = s.IntVars[iv::PipeCount] - 1; }, " pipes and this has been exceeded."},
        {"heads", [](Session& s) { s.net.MaxHeads = s.IntVars[iv::HeadCount] - 1; }, " Heads and this has been exceeded."},
        {"loops", [](Session& s) { s.net.MaxLoops = s.IntVars[iv::LoopCount] - 1; }, " loops and this has been exceeded."},
        {"a pipe shorter than 0 m",
         [](Session& s) {
             // Typed into the project data and applied: the check tells it then.
             qor::test::setBodyLine(s, hl::FirstPipeLine + 1, s.ProjectLines[hl::FirstPipeLine + 1] + " AL -5");
             checkPrjData(s, CheckMode::Full);
         },
         "Pipe 2 (node 10 to node 20) at line 20 has an added length (AL) of -5 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelfTestEnvironment env;
        Session& s = env.s();
        openExample(env, "Example2.QOR");
        ASSERT_EQ(s.IntVars[iv::CalcState], 2);
        ASSERT_GT(s.IntVars[iv::LoopCount], 0);
        env.ui.host.allowUnscripted = true;
        c.beyond(s);
        env.ui.host.clear();
        s.IntVars[iv::PipeSizeCount] = 0;

        const CalculateCommandResult r = calculateCommand(s);
        const std::vector<std::string> told = env.ui.host.texts();
        EXPECT_EQ(told.size(), 1u);
        EXPECT_TRUE(!told.empty() && told[0].find(c.told) != std::string::npos) << (told.empty() ? "" : told[0]);
        EXPECT_EQ(s.IntVars[iv::PipeSizeCount], 0) << "no check ran";
        EXPECT_FALSE(r.ran);
        EXPECT_FALSE(r.preRun);
        EXPECT_NE(s.IntVars[iv::CalcState], 3);
        EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0.0);
    }
}

} // namespace
} // namespace qor::test
