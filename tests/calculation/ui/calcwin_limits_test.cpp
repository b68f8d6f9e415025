// The six limit lists with their marks and texts, and QORF11 showing them.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "calculation/calc_columns.h"
#include "calculation/calc_run.h"
#include "calculation/limit_lists.h"
#include "calculation/ui/qorf11.h"
#include "calcwin_support.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// One list as the runner reports it: the mode register, the progress caption (the source duty
// line), the progress message (the list's title), the column header and the list text, all read at
// the moment the callback fires.
struct ShownList {
    int mode;
    std::string duty, title, header, text;
};

// Collects the lists in the order runLimitLists reports them; the tests count only on lists with
// entries being reported, so the size of the result is the number of limits crossed.
std::vector<ShownList> runLists(Session& s) {
    std::vector<ShownList> shown;
    runLimitLists(s, [&](Session& x) {
        // Each field is copied at the call, because the next list writes its own values into the
        // same session registers.
        shown.push_back({x.IntVars[iv::LimitsListMode], x.sd[sdv::ProgressCaption], x.sd[sdv::ProgressMessage],
                         x.sd[sdv::ProgressColumnHeader], x.sd[sdv::LimitListText]});
    });
    return shown;
}

// Four pipes and three heads with results in range of every limit.
std::unique_ptr<WitnessedSession> resultsSession() {
    // The baseline sits inside every limit: a velocity of 3 lies between 0.5 and 6, a drop of 0.2
    // is under 1, a head pressure of 0.6 is over 0.5, a density of 60/10 = 6 is over 5, and a flow
    // of 60 is under 3 x 80 x sqrt(0.5/1), about 170.
    auto s = newCalcSession();
    loadNetwork(*s, headsOnBranches(3)); // pipes 1..4, heads 1..3 at nodes 3..5
    s->FloatVars[fv::FluidSg] = 1;
    s->FloatVars[fv::MinVelocity] = 0.5;
    s->FloatVars[fv::MaxVelocity] = 6;
    s->FloatVars[fv::MaxPressureDrop] = 1;
    // The duty line shows this flow whole as 1234 and the pressure to three places as 3.250.
    s->FloatVars[fv::SourceFlow] = 1234.4;
    s->FloatVars[fv::SourcePressure] = 3.25;
    auto& n = s->net;
    for (int p = 1; p <= 4; ++p) {
        n.PipeFloats(p, pf::Velocity) = 3;
        n.PipeFloats(p, pf::FrictionDrop) = 0.2;
        n.PipeFloats(p, pf::PipeFlow) = 100;
        n.PipeFloats(p, pf::TotalLength) = 4;
        n.PipeInts(p, pi::NominalSize) = 50;
    }
    for (int h = 1; h <= 3; ++h) {
        n.HeadFloats(h, hf::HeadArea) = 10;
        n.HeadFloats(h, hf::HeadDensity) = 5;
        n.HeadFloats(h, hf::HeadFlow) = 60;
        n.HeadFloats(h, hf::KFactor) = 80;
        n.HeadFloats(h, hf::HeadDesignPressure) = 0.5;
        n.HeadFloats(h, hf::HeadMinPressure) = 0.5;
        n.HeadFloats(h, hf::HeadPressure) = 0.6;
        // A positive orifice value lets a test see the sign flipped on a listed head.
        n.HeadFloats(h, hf::HeadOrifice) = 15;
    }
    return s;
}

TEST(CalcwinLimits, PipesAtALimitAreListedAndMarked) {
    auto s = resultsSession();
    auto& n = s->net;
    // A value equal to a limit counts as beyond it, and pipe 1's row shows the flow and drop
    // without their minus signs.
    n.PipeFloats(1, pf::Velocity) = 6;        // equal to MaxVelocity
    n.PipeFloats(1, pf::PipeFlow) = -250;
    n.PipeFloats(1, pf::TotalLength) = 12.5;
    n.PipeFloats(1, pf::FrictionDrop) = -0.125;
    n.PipeInts(1, pi::NominalSize) = 80;
    n.PipeFloats(2, pf::Velocity) = 0.5;      // equal to MinVelocity
    // Only the drop's size is compared, so -1 meets the limit of 1.
    n.PipeFloats(4, pf::FrictionDrop) = -1;   // equal to MaxPressureDrop, flowing backwards
    const auto shown = runLists(*s);
    ASSERT_EQ(shown.size(), 3u);
    // Pipe lists report mode 2 and come in the order under, over, drop.
    EXPECT_EQ(shown[0].mode, 2);
    EXPECT_EQ(shown[0].duty, "Source duty = 1234 L/min at 3.250 bars");
    EXPECT_EQ(shown[0].header, " N o d e s   Size  F l o w   Vel   Eq.len  Pressure\r\n"
                               "Start   End   mm    L/min    m/s      m    drop bars");
    EXPECT_EQ(shown[0].title, " 1 pipes with velocities under  0.50 m/s");
    EXPECT_EQ(shown[1].title, " 1 pipes with velocities over  6.00 m/s");
    EXPECT_EQ(shown[1].text, "    1     2   80    250.0    6.00   12.50    0.125\r\n");
    EXPECT_EQ(shown[2].title, " 1 pipes with pressure drops over  1.00 bar");
    EXPECT_EQ(shown[2].text.substr(0, 11), "    2     5");
    // Every listed pipe gets PipeMark 1, and pipe 3, which is listed nowhere, stays 0.
    EXPECT_EQ(n.PipeInts(1, pi::PipeMark), 1);
    EXPECT_EQ(n.PipeInts(2, pi::PipeMark), 1);
    EXPECT_EQ(n.PipeInts(3, pi::PipeMark), 0);
    EXPECT_EQ(n.PipeInts(4, pi::PipeMark), 1);
    // Pipe limits leave the head rows alone.
    for (int h = 1; h <= 3; ++h) EXPECT_EQ(n.HeadFloats(h, hf::HeadOrifice), 15) << "no head listed";
}

// With no list holding an entry, showLimitLists opens no QORF11 and marks no pipe.
TEST(CalcwinLimits, AllListsEmptyShowNoWindow) {
    ScopedYieldingUi ui;
    CalcWinApp app;
    ScopedCalcWindows windows; // a QORF11 would fail the test
    auto s = resultsSession();
    ui.attach(*s);
    app.attach(*s);
    windows.attach(*s);
    CalcRun run(*s, calcmode::Interactive);
    windows.windows.showLimitLists(run);
    EXPECT_TRUE(windows.shown.empty());
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(s->net.PipeInts(p, pi::PipeMark), 0);
}

TEST(CalcwinLimits, HeadsUnderPressureUnderDensityAndOverThreeTimesTheirFlow) {
    auto s = resultsSession();
    auto& n = s->net;
    // A tolerance of 0.001 applies: 0.498 lies below 0.499, the edge it is compared with.
    n.HeadFloats(1, hf::HeadPressure) = 0.498;  // under 0.5 - 0.001
    n.HeadFloats(2, hf::HeadFlow) = 49.9;       // 4.99 mm/min over 10 m2, under 5 - 0.001
    n.HeadFloats(3, hf::HeadArea) = 0.001;      // no area: never under its density
    n.HeadFloats(3, hf::HeadDensity) = 5;
    // The flow limit is 3 x K x sqrt(design pressure / sg); with 0.25 and sg 1 that is 3 x 80 x
    // 0.5 = 120.
    n.HeadFloats(3, hf::HeadFlow) = 300;        // over 3 x 80 x sqrt(0.25 / 1) = 120
    n.HeadFloats(3, hf::HeadDesignPressure) = 0.25;
    n.HeadFloats(3, hf::HeadPressure) = 1;
    n.HeadFloats(3, hf::HeadOrifice) = 0;
    const auto shown = runLists(*s);
    ASSERT_EQ(shown.size(), 3u);
    // Every head list reports mode 3.
    for (const auto& l : shown) EXPECT_EQ(l.mode, 3);
    EXPECT_EQ(shown[0].header, "Head  F l o w  Area  Density mm/min   Pressure bars\r\n"
                               "node   L/min   sq.m  Reqd    Actual   Reqd   Actual");
    EXPECT_EQ(shown[0].title, " 1 heads are under their minimum specified pressures");
    // The row is head 1 at node 3: flow 60.0, area 10.000, required density 5.0, actual density
    // 60/10 = 6.00, minimum pressure 0.50 and actual pressure 0.498.
    EXPECT_EQ(shown[0].text, "   3    60.0 10.000   5.0      6.00   0.50    0.498\r\n");
    EXPECT_EQ(shown[1].title, " 1 heads are under their minimum specified density");
    EXPECT_EQ(shown[1].text.substr(0, 4), "   4");
    EXPECT_EQ(shown[2].title, " 1 heads are over 3 x required minimum flow");
    EXPECT_EQ(shown[2].text, "   5   300.0  0.001   0.0      0.00   0.50    1.000\r\n");
    // A listed head has its orifice value negated, 15 becoming -15, while 0 negated stays 0.
    EXPECT_EQ(n.HeadFloats(1, hf::HeadOrifice), -15);
    EXPECT_EQ(n.HeadFloats(2, hf::HeadOrifice), -15);
    EXPECT_EQ(n.HeadFloats(3, hf::HeadOrifice), 0) << "a head without an orifice value stays 0";

    // With a choice of heads only the chosen ones are examined.
    auto chosen = resultsSession();
    chosen->net.HeadFloats(1, hf::HeadPressure) = 0.1;
    chosen->net.HeadFloats(2, hf::HeadPressure) = 0.1;
    // With selection on, only head 2 is examined, so head 1's pressure of 0.1 is not listed and
    // its orifice value stays 15.
    chosen->IntVars[iv::HeadSelectionOn] = 1;
    for (int h = 1; h <= 3; ++h) chosen->net.HeadSelected[h] = h == 2 ? 1 : 0;
    const auto only = runLists(*chosen);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].title, " 1 heads are under their minimum specified pressures");
    EXPECT_EQ(only[0].text.substr(0, 4), "   4");
    EXPECT_EQ(chosen->net.HeadFloats(1, hf::HeadOrifice), 15);
}

TEST(CalcwinLimits, ALongListStopsGrowingButCountsEveryEntry) {
    auto s = newCalcSession();
    // There are 1300 pipes, each with velocity 0, and 0 <= MinVelocity 0 puts each one on the
    // under list.
    s->IntVars[iv::PipeCount] = 1300; // every pipe without flow: velocity 0 <= MinVelocity 0
    s->FloatVars[fv::MaxPressureDrop] = 1;
    const auto shown = runLists(*s);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, " 1300 pipes with velocities under  0.00 m/s");
    // Lines of 52 characters are added while the text holds at most 60000:
    // the last one written takes it past the limit.
    EXPECT_EQ(shown[0].text.size(), 1154u * 52u);
    // The title still counts all 1300 pipes, and marking goes on past the last line written.
    EXPECT_EQ(s->net.PipeInts(1300, pi::PipeMark), 1);
}

TEST(CalcwinLimits, TheListWindowShowsTheListAndTheStatus) {
    ScopedYieldingUi ui;
    CalcWinApp app;
    ScopedCalcWindows windows;
    auto s = resultsSession();
    ui.attach(*s);
    app.attach(*s);
    windows.attach(*s);
    // Pipe 3's velocity of 7 fills the over-velocity list, and head 1's pressure of 0.1 fills the
    // under-pressure list, so two windows follow in that order.
    s->net.PipeFloats(3, pf::Velocity) = 7;
    s->net.HeadFloats(1, hf::HeadPressure) = 0.1;
    s->IntVars[iv::SelectedWaterSupply] = 2;
    std::vector<std::string> seen;
    windows.expect("QORF11", [&](QDialog& d) {
        auto& w = static_cast<QORF11&>(d);
        EXPECT_EQ(w.windowTitle(), "List of pipes beyond specified limits");
        EXPECT_EQ(app.status[1], "These pipes may be undersized - click on 'OK' to proceed");
        EXPECT_EQ(w.Label1->text(), "Source duty = 1234 L/min at 3.250 bars");
        EXPECT_EQ(w.Label3->text(), " 1 pipes with velocities over  6.00 m/s");
        // The label shows the header with its "\r\n" turned into "\n".
        EXPECT_EQ(w.Label2->text(), " N o d e s   Size  F l o w   Vel   Eq.len  Pressure\n"
                                    "Start   End   mm    L/min    m/s      m    drop bars");
        EXPECT_EQ(w.Text1->toPlainText(), "    2     4   50    100.0    7.00    4.00    0.200\n");
        // Command1 hides the window, and the run then goes on to the next list.
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    windows.expect("QORF11", [&](QDialog& d) {
        auto& w = static_cast<QORF11&>(d);
        EXPECT_EQ(w.windowTitle(), "List of under performing heads");
        // A head list under supply 2 blames the pump curve.
        EXPECT_EQ(app.status[1], "Possible inadequate pump curve specified");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    });
    CalcRun run(*s, calcmode::Interactive);
    windows.windows.showLimitLists(run);
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"QORF11", "QORF11"}));

    // Heads with the first supply: the k factors or areas are suspected.
    s->IntVars[iv::LimitsListMode] = 3;
    s->IntVars[iv::SelectedWaterSupply] = 1;
    EXPECT_EQ(limitWindowStatus(*s), "Possible incorrect 'k' factors or areas - click on 'OK' to proceed");
}

} // namespace
} // namespace qor::test
