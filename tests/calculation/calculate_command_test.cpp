// The calculate command as a program without windows calls it, on a shipped
// example that names its town main: every head operating, the pre-run
// without the main that gives the summary's source duty, header line 10 back
// as it was, and the run balanced to the main's curve.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "core/format.h"
#include "core/last_state.h"
#include "projectfiles/project_reader.h"
#include "selftest_support.h"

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
    return std::strtod(summary.c_str() + at + 1 + label.size(), nullptr);
}

// A session as start-up leaves it (the shipped last-state file with its
// stored supplies) with a shipped example read and checked as Open does.
void openExample(SelfTestEnvironment& env, const char* name) {
    const fs::path source = QOR_SOURCE_DIR;
    fs::copy_file(source / "data" / "firstrun" / "qorlast.txt", env.programDir() / "qorlast.txt");
    Session& s = env.s();
    ReadInQORLast(s);
    const fs::path copy = env.tmp.path() / name;
    fs::copy_file(source / "data" / "examples" / name, copy);
    s.PdtFolder = (source / "data" / "program" / "pipedata").string() + "/";
    ASSERT_TRUE(readin(s, copy.string()));
    checkPrjData(s, CheckMode::Full);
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
    auto demand = std::make_unique<Session>(s);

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
    demand->ProjectLines[hl::WaterSupply] = "None";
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
    char title[80];
    std::snprintf(title, sizeof title, "Supply Duty =%8.1f L/min @%8.3f bar", s.FloatVars[fv::SourceFlow],
                  s.FloatVars[fv::SourcePressure]);
    EXPECT_EQ(s.sd[sdv::CalcSummaryTitle], title);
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

} // namespace
} // namespace qor::test
