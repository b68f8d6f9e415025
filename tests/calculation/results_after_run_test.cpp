// After-run checks: the elapsed time, boxes A to E at and beyond their
// limits, and the flow balance error, on registers set by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "calculation/calc_options.h"
#include "calculation/calc_results.h"
#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "core/last_state.h"
#include "projectfiles/project_reader.h"
#include "results_support.h"
#include "selftest_support.h"
#include "support/scripted_uihost.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Two pipes and two heads with figures that raise no box; each test moves
// one figure to or beyond its limit.
struct Checks {
    // The session the after-run checks read and write; its registers are set by hand in the
    // constructor, with no network loaded.
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;
    // The state that afterRunChecks is handed; each Checks starts with a fresh one.
    ResultsState st;
    ScopedScriptedUi ui;
    // Records what the results host is asked to show; limitLists counts the limit lists it was
    // given.
    RecordingResultsUi resultsUi;

    // Figures that stay inside every limit: 20 passes against a budget of 88, a 1000 L/min duty at
    // 3 bar and 4 m/s, end pressures of 1.5 and 1.2 bar above 0.1, and an outflow equal to the
    // source flow, so the balance error is 0.
    Checks() {
        ui.attach(*s);
        s->hosts.calcResults = &resultsUi;
        auto& iv = s->IntVars;
        auto& fv = s->FloatVars;
        iv[iv::PipeCount] = 2;
        iv[iv::HeadCount] = 2;
        s->net.PipeFloats(1, pf::EndPressure) = 1.5;
        s->net.PipeFloats(2, pf::EndPressure) = 1.2;
        fv[fv::SourceFlow] = 1000;
        fv[fv::SourcePressure] = 3;
        fv[fv::HighestVelocity] = 4;
        fv[fv::ComputedOutflow] = 1000;
        // The run is built last, once the registers hold their figures, and its start is stamped
        // now, so a test that wants a longer elapsed time must move started back itself.
        run = std::make_unique<CalcRun>(*s, calcmode::Interactive);
        run->IterationCount = 20;
        run->started = std::chrono::steady_clock::now();
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        for (const auto& m : ui.host.messages)
            t.push_back(m.title);
        return t;
    }
    void check() {
        // Boxes with no scripted answer are allowed, so every box the checks raise lands in
        // ui.host.messages for the test to inspect.
        ui.host.allowUnscripted = true;
        afterRunChecks(*run, st);
    }
};

TEST(AfterRunChecks, QuietRunShowsNothingButTheLimitLists) {
    Checks c;
    c.check();
    EXPECT_TRUE(c.ui.host.messages.empty());
    // With no box raised, the limit lists are still handed over, exactly once.
    EXPECT_EQ(c.resultsUi.limitLists, 1);
    EXPECT_NEAR(c.s->FloatVars[fv::FlowBalanceError], 0.0, 1e-9);
}

TEST(AfterRunChecks, ElapsedTimeComesFromTheMonotonicClock) {
    Checks c;
    // The time of day just before midnight stands in the register; it plays
    // no part. The computation started 2.5 s ago on the monotonic clock.
    c.s->FloatVars[fv::CalcStartTime] = 86399;
    c.run->started = std::chrono::steady_clock::now() - std::chrono::milliseconds(2500);
    c.check();
    // After the check the register holds the elapsed seconds from the steady clock: the run
    // started 2.5 s back, so at least 2.5 whatever the 86399 written before; 600 s is only slack
    // for a slow machine.
    EXPECT_GE(c.s->FloatVars[fv::CalcStartTime], 2.5);
    EXPECT_LT(c.s->FloatVars[fv::CalcStartTime], 2.5 + 600);

    // A run stamped just now still records at least 0.01 s (0.00999 leaves room for rounding), so
    // the elapsed time never comes out as zero.
    Checks quick;
    quick.check();
    EXPECT_GE(quick.s->FloatVars[fv::CalcStartTime], 0.00999);
}

TEST(AfterRunChecks, PassBudgetBoxA) {
    // 88 passes stays quiet and 89 raises box A, which puts the pass budget between the two.
    for (int passes : {88, 89}) {
        Checks c;
        c.run->IterationCount = passes;
        c.check();
        if (passes == 88) {
            EXPECT_TRUE(c.ui.host.messages.empty());
            continue;
        }
        ASSERT_EQ(c.ui.host.messages.size(), 1u);
        const auto& m = c.ui.host.messages[0];
        EXPECT_EQ(m.title, "Calculation Error - 1");
        EXPECT_EQ(m.text, "QOR has not been able to hydraulic balancing this project");
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_EQ(m.buttons, MsgButtons::OK);
    }
}

TEST(AfterRunChecks, ImplausibleDutyBoxB) {
    struct Row {
        double flow, pressure, velocity;
        bool box;
    };
    // Flow 32000 L/min, pressure 300 bar and velocity 50 m/s are each still quiet; going just past
    // any one of them alone raises the one Question box.
    for (Row r : {Row{32000, 3, 4, false}, Row{1000, 300, 4, false}, Row{1000, 3, 50, false},
                  Row{32000.5, 3, 4, true}, Row{1000, 300.01, 4, true}, Row{1000, 3, 50.1, true}}) {
        SCOPED_TRACE(std::to_string(r.flow) + " " + std::to_string(r.pressure) + " " + std::to_string(r.velocity));
        Checks c;
        c.s->FloatVars[fv::SourceFlow] = r.flow;
        // The outflow follows the source flow in every row, so only the duty under test differs
        // from the quiet figures.
        c.s->FloatVars[fv::ComputedOutflow] = r.flow;
        c.s->FloatVars[fv::SourcePressure] = r.pressure;
        c.s->FloatVars[fv::HighestVelocity] = r.velocity;
        c.check();
        ASSERT_EQ(c.ui.host.messages.size(), r.box ? 1u : 0u);
        if (!r.box) continue;
        EXPECT_EQ(c.ui.host.messages[0].icon, MsgIcon::Question);
        EXPECT_EQ(c.ui.host.messages[0].text,
                  "These seem a bit high!\r\n\r\nPerhaps wrong density or head 'k' factors or some pipes are far too small.");
    }
    // All three figures past their limits still give a single box, whose title sets out the duty:
    // flow to 0 places, pressure to 3 and velocity to 1.
    Checks c;
    c.s->FloatVars[fv::SourceFlow] = 40000;
    c.s->FloatVars[fv::ComputedOutflow] = 40000;
    c.s->FloatVars[fv::SourcePressure] = 12.5;
    c.s->FloatVars[fv::HighestVelocity] = 250;
    c.check();
    ASSERT_EQ(c.ui.host.messages.size(), 1u);
    EXPECT_EQ(c.ui.host.messages[0].title,
              "Source duty =    40000 L/min at   12.500 bars with max velocity = 250.0 m/s");
}

TEST(AfterRunChecks, FlowBeyondTheCurveBoxCQuotesTheCurvesLastPoint) {
    Checks c;
    c.s->IntVars[iv::SupplyCurveExceeded] = 1;
    c.run->SupplyRow = 2;
    // Points are stored as flow, pressure pairs. The last pair with a flow is 1200 L/min at 3.25
    // bar, and that is what the box quotes; the title rounds 1350.4 to 1350.
    c.s->WaterSupplyPoints[2] = {0, 4.5, 600, 4.0, 1200, 3.25}; // three points; the rest stored as 0
    c.s->FloatVars[fv::SourceFlow] = 1350.4;
    c.s->FloatVars[fv::ComputedOutflow] = 1350.4;
    c.check();
    ASSERT_EQ(c.ui.host.messages.size(), 1u);
    const auto& m = c.ui.host.messages[0];
    EXPECT_EQ(m.title, "Source flow =     1350 L/min is off pump curve");
    EXPECT_EQ(m.text, "Your specified water supply / pump curve only goes up to     1200 L/min at    3.250 bars"
                      " so this value has been taken as the source pressure");
    EXPECT_EQ(m.icon, MsgIcon::Question);

    Checks full;
    full.s->IntVars[iv::SupplyCurveExceeded] = 1;
    full.run->SupplyRow = 1;
    // A full curve of eight pairs, k = 0..7: flows 0 to 2100 L/min, pressures 6.0 down to 2.5 bar.
    // The box must quote the eighth pair, 2100 at 2.5.
    for (int k = 0; k < 8; ++k) {
        full.s->WaterSupplyPoints[1][std::size_t(2 * k)] = 300.0 * k;
        full.s->WaterSupplyPoints[1][std::size_t(2 * k + 1)] = 6.0 - 0.5 * k;
    }
    full.check();
    ASSERT_EQ(full.ui.host.messages.size(), 1u);
    EXPECT_NE(full.ui.host.messages[0].text.find("up to     2100 L/min at    2.500 bars"), std::string::npos);
}

// Example1 calculated (F12) against curves it runs off: box C names the
// point whose pressure the balance took, the curve's last, wherever a step
// (two points of one flow) stands in it; a step was taken for the curve's
// end, and the box named a pressure that was not used.
TEST(AfterRunChecks, OffThePumpCurveBoxCNamesThePointTheRunUsed) {
    namespace fs = std::filesystem;
    const fs::path source = QOR_SOURCE_DIR;
    const struct Case {
        const char* what;
        std::vector<std::pair<double, double>> curve; // L/min, bar
        double adjustment;                            // the pump's, m
        const char* says;
    } cases[] = {
        {"a step at the end", {{0, 3.0}, {500, 2.9}, {1000, 2.5}, {1000, 2.4}}, 0, "     1000 L/min at    2.400 bars"},
        {"a step inside, with a pump adjustment", {{0, 4.0}, {1000, 3.8}, {1000, 3.0}, {2000, 2.0}}, 40,
         "     2000 L/min at    2.000 bars"},
        {"no step", {{0, 3.0}, {600, 2.8}, {1000, 2.2}}, 0, "     1000 L/min at    2.200 bars"},
        {"eight points", {{0, 3.0}, {100, 2.99}, {200, 2.98}, {300, 2.97}, {400, 2.96}, {500, 2.9}, {600, 2.8},
                          {700, 2.7}}, 0, "      700 L/min at    2.700 bars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelfTestEnvironment env;
        Session& s = env.s();
        env.ui.host.allowUnscripted = true;
        // Each case opens Example1 afresh, in its own environment, from the shipped last-state
        // file and the shipped project and pipe data.
        fs::copy_file(source / "data" / "firstrun" / "qorlast.txt", env.programDir() / "qorlast.txt");
        ReadInQORLast(s);
        const fs::path project = env.tmp.path() / "Example1.QOR";
        fs::copy_file(source / "data" / "examples" / "Example1.QOR", project);
        s.PdtFolder = (source / "data" / "program" / "pipedata").string() + "/";
        ASSERT_TRUE(readin(s, project.string()));
        checkPrjData(s, CheckMode::Full);
        // The stored supply row is looked up by the name in the project's water supply header
        // line, and that row's curve is overwritten.
        const int row = storedSupplyRow(s, s.ProjectLines[hl::WaterSupply]);
        ASSERT_GT(row, 0);
        auto& points = s.WaterSupplyPoints[std::size_t(row)];
        // Clearing the row first keeps points from the shipped curve beyond the new one out of the
        // run.
        points.fill(0);
        for (std::size_t k = 0; k < c.curve.size(); ++k) {
            points[2 * k] = c.curve[k].first;
            points[2 * k + 1] = c.curve[k].second;
        }
        // Slot 16, after the eight pairs in slots 0 to 15, holds the pump adjustment. The case
        // with 40 m still expects box C to quote the curve's last point unchanged.
        points[16] = c.adjustment;

        const CalculateCommandResult r = calculateCommand(s);
        ASSERT_TRUE(r.ran);
        ASSERT_EQ(r.outcome.end, CalcEnd::Complete);
        // Box C is only looked for when the run marks the curve as exceeded.
        ASSERT_EQ(s.IntVars[iv::SupplyCurveExceeded], 1);
        const MessageRequest* box = nullptr;
        for (const auto& m : env.ui.host.messages)
            if (m.title.find("L/min is off pump curve") != std::string::npos) box = &m;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, std::string("Your specified water supply / pump curve only goes up to") + c.says +
                                 " so this value has been taken as the source pressure");
    }
}

TEST(AfterRunChecks, ShortDensityOverTheRemoteHeadsBoxD) {
    Checks c;
    auto& fv = c.s->FloatVars;
    auto& iv = c.s->IntVars;
    // The remote heads cover 10.5 m2 against a mean of 9 m2, and the density over them is 4.2857
    // mm/min against 5. The box shows 4.29 and 10.500, and lists the four node numbers in the
    // order they are stored.
    fv[fv::RemoteHeadsArea] = 10.5;
    fv[fv::RemoteHeadsDensity] = 4.2857;
    fv[fv::RemoteDesignDensity] = 5;
    fv[fv::RemoteMeanHeadArea] = 9;
    iv[iv::RemoteHeadNodeNumbers + 0] = 11;
    iv[iv::RemoteHeadNodeNumbers + 1] = 12;
    iv[iv::RemoteHeadNodeNumbers + 2] = 21;
    iv[iv::RemoteHeadNodeNumbers + 3] = 22;
    // The design density header is quoted as written ("5.0 mm/min"), while the register figure is
    // formatted to two places ("5.00").
    qor::test::setHeader(*c.s, hl::DesignDensity, "5.0");
    c.check();
    ASSERT_EQ(c.ui.host.messages.size(), 1u);
    const auto& m = c.ui.host.messages[0];
    EXPECT_EQ(m.title, "Actual density of coverage is   4.29 mm/min over 4 most remotest heads");
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    const std::string expected =
        "Total area of head node numbers 11 12 21 22 divided by 4 only comes to  9.000 sq.m. but is actually "
        " 10.500 sq.m in plan view and so the density over the four most remotest heads is  4.29 mm/min and not "
        "the  5.00 mm/min specified.\r\n\r\n"
        "Check you have the right lengths / directions of the pipes supplying these heads.\r\n\r\n"
        "Then check you have the right head areas specified - the program cannot calculate these as it does not "
        "know where the walls / partitions / obstructions etc are and so relies on you to enter the correct "
        "values.\r\n\r\n"
        "You may need to adjust the density of 5.0 mm/min specified to allow for the insufficient water over one "
        "or more of these heads because they cover a smaller area than the rest. Try increasing the density "
        "question (under 'Edit' 'Design Area') value by (say) 0.1 mm/min and then recalculating.\r\n\r\n"
        "You will still get this warning message but should check that the actual density of  4.29 mm/min "
        "exceeds the density you really want.";
    EXPECT_EQ(m.text, expected);
}

TEST(AfterRunChecks, BoxDLimitAndNfpaRules) {
    struct Row {
        double density;
        int nfpa;
        bool box;
    };
    // With a design of 5, a density of 4.99 stays quiet and 4.98 raises box D. NFPA types 2 and 3
    // suppress it even at 4.0, and a design density of 0 raises nothing.
    for (Row r : {Row{4.99, 1, false}, Row{4.98, 1, true}, Row{4.0, 2, false}, Row{4.0, 3, false}, Row{0, 1, false}}) {
        SCOPED_TRACE(std::to_string(r.density) + " nfpa " + std::to_string(r.nfpa));
        Checks c;
        c.s->FloatVars[fv::RemoteHeadsDensity] = r.density;
        c.s->FloatVars[fv::RemoteDesignDensity] = r.density == 0 ? 0 : 5.0;
        c.s->IntVars[iv::PipeDataNfpaType] = r.nfpa;
        c.check();
        EXPECT_EQ(c.ui.host.messages.size(), r.box ? 1u : 0u);
    }
}

TEST(AfterRunChecks, LowEndPressuresBoxE) {
    Checks c;
    c.s->IntVars[iv::PipeCount] = 4;
    c.s->net.PipeFloats(1, pf::EndPressure) = 0.1;   // exactly 0.1: not counted
    c.s->net.PipeFloats(2, pf::EndPressure) = 0.099;
    c.s->net.PipeFloats(3, pf::EndPressure) = -100;  // never reached by the walk
    c.s->net.PipeFloats(4, pf::EndPressure) = 2;
    // Of the four pipes, the box reports 2 with end pressures below 0.1 bar; an end pressure of
    // exactly 0.1 is not counted.
    c.check();
    ASSERT_EQ(c.ui.host.messages.size(), 1u);
    const auto& m = c.ui.host.messages[0];
    EXPECT_EQ(m.title, "Source duty is not high enough");
    EXPECT_EQ(m.text, "There are 2 pipes with end pressures less than 0.1 bar");
    EXPECT_EQ(m.icon, MsgIcon::Critical);
}

TEST(AfterRunChecks, FlowBalanceError) {
    struct Row {
        int heads;
        double source, outflow, error;
    };
    // The error is |outflow - source| / source x 100: (1012 - 1000) / 1000 gives 1.2 and (1000 -
    // 990) / 1000 gives 1.0. With no heads it is 0. With a zero source flow it is 100 if 50 L/min
    // flows out and 0 if nothing does, and no division by zero throws.
    for (Row r : {Row{2, 1000, 1012, 1.2}, Row{2, 1000, 990, 1.0}, Row{0, 1000, 400, 0},
                  // A zero source flow no longer fails the finished run: with
                  // heads flowing the balance is wholly out, without them nil.
                  Row{2, 0, 50, 100}, Row{2, 0, 0, 0}, Row{0, 0, 50, 0}}) {
        SCOPED_TRACE(std::to_string(r.source) + " " + std::to_string(r.outflow));
        Checks c;
        c.s->IntVars[iv::HeadCount] = r.heads;
        c.s->FloatVars[fv::SourceFlow] = r.source;
        c.s->FloatVars[fv::ComputedOutflow] = r.outflow;
        ASSERT_NO_THROW(c.check());
        EXPECT_NEAR(c.s->FloatVars[fv::FlowBalanceError], r.error, 1e-4);
    }
}

} // namespace
} // namespace qor::test
