// F12 in the main window on the examples with their supply curves drawn down
// to no pressure (or below it, or nearly): the run balances to what the curve
// gives, as an independent balance of the same network does, and its boxes
// and summary say what was used. A pipe data file that cannot be read stops
// F12 at its own word.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "checker/checker.h"
#include "core/format.h"
#include "mainwindow/ui/main_window_fixture.h"
#include "projectfiles/project_reader.h"
#include "reference_solver.h"
#include "support/user_locale.h"
#include "test_network.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

using test::cStrtod;

// The number after a summary line's label (the first line with it).
double figure(const std::string& summary, const std::string& label) {
    const auto at = summary.find("\n" + label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line " << label << " in\n" << summary;
        return -1;
    }
    return cStrtod(summary.substr(at + 1 + label.size()));
}

struct SupplyF12 : test::MainWindowCommandsFixture {
    std::vector<std::string> boxes; // "[title] text" of every message of F12
    std::string summary, duty;

    void SetUp() override {
        MainWindowCommandsFixture::SetUp();
        ui.host.allowUnscripted = true;
        // The options answered OK; the summary read and closed.
        modal.otherwise = [this](QDialog& d) {
            if (auto* ok = d.findChild<QPushButton*>("cmbOK")) {
                ok->click();
                return;
            }
            if (d.objectName() == "frmCalcSummary") {
                if (auto* t = d.findChild<QTextEdit*>("txtDisplay")) summary = t->toPlainText().toStdString();
                if (auto* t = d.findChild<QPlainTextEdit*>("txtDisplay")) summary = t->toPlainText().toStdString();
                if (auto* l = d.findChild<QLabel*>("Label1")) duty = l->text().toStdString();
            }
            d.reject();
        };
    }
    // A shipped example opened, its supply stored with the points given
    // (flow, pressure), as the supply tab stores it; with the pipe data
    // file's text when given. The messages of the opening are returned.
    std::vector<std::string> openExample(const std::string& example, const std::string& supply,
                                         const std::vector<std::pair<double, double>>& curve,
                                         const std::string& pipeData = {}) {
        s.IntVars[iv::WaterSupplyCount] = 1;
        s.WaterSupplyNames[1][0] = supply;
        s.WaterSupplyPoints[1] = {};
        for (std::size_t k = 0; k < curve.size(); ++k) {
            s.WaterSupplyPoints[1][2 * k] = curve[k].first;
            s.WaterSupplyPoints[1][2 * k + 1] = curve[k].second;
        }
        fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data" / "examples" / example, jobs / example,
                      fs::copy_options::overwrite_existing);
        if (!pipeData.empty()) test::writeFile(fs::path(s.PdtFolder) / "STD_PIPE.PDT", pipeData);
        ui.host.clear();
        EXPECT_TRUE(readin(s, (jobs / example).string()));
        checkPrjData(s, CheckMode::Full);
        std::vector<std::string> told;
        for (const auto& m : ui.host.messages) told.push_back("[" + m.title + "] " + m.text);
        return told;
    }
    void pressF12() {
        ui.host.clear();
        summary.clear();
        duty.clear();
        w->click("Ccall");
        boxes.clear();
        for (const auto& m : ui.host.messages) boxes.push_back("[" + m.title + "] " + m.text);
    }
};

// Example1's own town main: 1250 L/min at 3.1 bar and 1500 at 2.5 bar.
const std::vector<std::pair<double, double>> Example1Supply = {{0, 4.6},    {250, 4.5},  {500, 4.3},
                                                               {750, 4},    {1000, 3.6}, {1250, 3.1},
                                                               {1500, 2.5}, {1750, 1.8}};

// A supply of two points, falling from its first pressure at no flow to its
// last, at or below 0.05 bar, at a flow below what the heads want: Example1's
// heads want 870 L/min at 1.16 bar; Example2's grid more still.
struct DryCase {
    const char* what;
    const char* example;
    const char* supply;
    double first;    // bar at no flow
    double lastFlow; // L/min
    double last;     // bar at lastFlow
    int heads;
};

TEST_F(SupplyF12, ACurveRunningDryBalancesToWhatItGivesAsAnIndependentBalanceDoes) {
    const char* const riverside = "Town main - Riverside";
    const char* const pump = "Example fire pump";
    const DryCase cases[] = {{"no pressure at 500 L/min", "Example1.QOR", riverside, 1.5, 500, 0, 16},
                             {"below no pressure at 500 L/min", "Example1.QOR", riverside, 1.5, 500, -0.5, 16},
                             {"0.05 bar at 500 L/min", "Example1.QOR", riverside, 1.5, 500, 0.05, 16},
                             {"a grid's pump down to no pressure at 1000 L/min", "Example2.QOR", pump, 2.5, 1000, 0,
                              24}};
    for (const DryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto opened = openExample(c.example, c.supply, {{0, c.first}, {c.lastFlow, c.last}});
        EXPECT_TRUE(opened.empty()) << ::testing::PrintToString(opened);
        pressF12();
        ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);

        const test::TNetwork network = test::calculatedNetwork(s, 1);
        ASSERT_EQ(network.supply.size(), 2u);
        ASSERT_EQ(network.heads.size(), std::size_t(c.heads));
        const test::RefSolution ref = test::referenceSolve(network);
        // The supply cannot give the heads their demand: the balance lies on
        // its curve, short of it.
        ASSERT_LT(ref.sourceFlow, c.lastFlow);
        EXPECT_NEAR(ref.sourcePressure, c.first + (c.last - c.first) * ref.sourceFlow / c.lastFlow, 1e-6);

        const double flow = s.FloatVars[fv::SourceFlow], pressure = s.FloatVars[fv::SourcePressure];
        EXPECT_NEAR(flow, ref.sourceFlow, ref.sourceFlow * 0.005);
        EXPECT_NEAR(pressure, ref.sourcePressure, 0.005);
        int starved = 0;
        for (std::size_t h = 1; h <= network.heads.size(); ++h) {
            // The balance holds each head within 0.001 bar of the source.
            const double k = network.heads[h - 1].k, p = (ref.headFlow[h] / k) * (ref.headFlow[h] / k);
            EXPECT_NEAR(s.net.HeadFloats(int(h), hf::HeadPressure), p, 0.002) << h;
            if (p < network.heads[h - 1].minPressure - 0.001) ++starved;
        }
        EXPECT_GT(starved, 0);

        // The words: a balanced run on the curve, nothing taken from beyond
        // it, and the heads that fall short counted.
        for (const auto& b : boxes) EXPECT_EQ(b.find("off pump curve"), std::string::npos) << b;
        EXPECT_EQ(duty, test::cFormat("Supply Duty =%8.1f L/min @%8.3f bar", flow, pressure));
        EXPECT_NE(summary.find("\nBalanced to " + std::string(c.supply)), std::string::npos) << summary;
        EXPECT_EQ(summary.find("WARNING! Flow is beyond pump curve"), std::string::npos) << summary;
        EXPECT_NEAR(figure(summary, "    Source flow rate: "), ref.sourceFlow, ref.sourceFlow * 0.005);
        EXPECT_NEAR(figure(summary, "     Source pressure: "), ref.sourcePressure, 0.005);
        EXPECT_EQ(figure(summary, "Heads under pressure: "), starved);
    }
}

// Example3's two hydrants take 2400 L/min whatever the pressure, beyond a
// curve drawn down to no pressure at 500 L/min: no balance lies on it. The
// run takes the last point's 0 bar, leaves every head at the least pressure
// it holds, and says that the flow is off the curve and that it has not
// balanced; never that the main meets the heads' demand.
TEST_F(SupplyF12, HydrantsBeyondACurveDrawnDownToNoPressureAreNotReportedAsMet) {
    openExample("Example3.QOR", "Town main - Meadow Court", {{0, 1.5}, {500, 0}});
    pressF12();
    ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
    EXPECT_EQ(duty, "Calculation Incomplete");
    const double sourceFlow = s.FloatVars[fv::SourceFlow];
    EXPECT_NEAR(s.FloatVars[fv::SourcePressure], 0.0, 0.0005);
    double flow = s.FloatVars[fv::TotalHydrantFlow];
    EXPECT_EQ(flow, 2400.0);
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        EXPECT_NEAR(s.net.HeadFloats(h, hf::HeadPressure), 0.001, 1e-9) << h;
        flow += s.net.HeadFloats(h, hf::KFactor) * std::sqrt(0.001);
    }
    EXPECT_NEAR(sourceFlow, flow, 0.05);
    const std::string beyond = "[Source flow =" + fmtNum(sourceFlow, 9, 0) +
                               " L/min is off pump curve] Your specified water supply / pump curve only goes up to" +
                               "      500 L/min at    0.000 bars so this value has been taken as the source pressure";
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), beyond), boxes.end()) << ::testing::PrintToString(boxes);
    EXPECT_NE(summary.find("WARNING! Flow is beyond pump curve"), std::string::npos) << summary;
    EXPECT_EQ(figure(summary, "Heads under pressure: "), s.IntVars[iv::HeadCount]);
}

// A curve that ends where the heads want more: the run takes the last
// point's pressure beyond it, and its box and summary say so, with that
// pressure as the source's.
TEST_F(SupplyF12, AFlowBeyondTheCurveTakesTheLastPointsPressureAndSaysSo) {
    openExample("Example1.QOR", "Town main - Riverside", {{0, 2}, {300, 1.9}});
    pressF12();
    ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
    // Beyond 300 L/min the main holds 1.9 bar: a flat curve for the solver.
    test::TNetwork network = test::calculatedNetwork(s, 1);
    network.supply.emplace_back(1e6, 1.9);
    const test::RefSolution ref = test::referenceSolve(network);
    ASSERT_GT(ref.sourceFlow, 300.0);
    EXPECT_NEAR(s.FloatVars[fv::SourceFlow], ref.sourceFlow, ref.sourceFlow * 0.005);
    EXPECT_NEAR(s.FloatVars[fv::SourcePressure], 1.9, 0.0005);
    const std::string beyond = "[Source flow =" + fmtNum(s.FloatVars[fv::SourceFlow], 9, 0) +
                               " L/min is off pump curve] Your specified water supply / pump curve only goes up to" +
                               "      300 L/min at    1.900 bars so this value has been taken as the source pressure";
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), beyond), boxes.end()) << ::testing::PrintToString(boxes);
    EXPECT_NE(summary.find("WARNING! Flow is beyond pump curve"), std::string::npos) << summary;
    EXPECT_NEAR(figure(summary, "     Source pressure: "), 1.9, 0.0005);
}

} // namespace

namespace {

// The shipped pipe data file with pipe type 1's C factor (line 3) given.
std::string pipeDataWithFirstCFactor(const std::string& c) {
    std::string text = test::readFile(fs::path(QOR_SOURCE_DIR) / "data" / "program" / "pipedata" / "STD_PIPE.PDT");
    const std::string record = "\n 1,120,";
    const auto at = text.find(record);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, record.size(), "\n 1," + c + ",");
    return text;
}

// A C factor beyond what the reader holds makes the pipe data file
// unreadable: the opening names the file and its line, and F12, which reads
// it again, shows that word once more and calculates nothing (no "no
// operating sprinkler heads" for a project of 16 heads).
TEST_F(SupplyF12, AnUnreadablePipeDataFileIsAllF12Tells) {
    for (const char* c : {"1e300", "1e39"}) {
        SCOPED_TRACE(c);
        const auto opened =
            openExample("Example1.QOR", "Town main - Riverside", Example1Supply, pipeDataWithFirstCFactor(c));
        ASSERT_EQ(opened.size(), 1u) << ::testing::PrintToString(opened);
        EXPECT_NE(opened[0].find("STD_PIPE.PDT"), std::string::npos) << opened[0];
        EXPECT_NE(opened[0].find(": Line 3 holds the number "), std::string::npos) << opened[0];
        ASSERT_EQ(s.IntVars[iv::PipeSizeCount], 0);
        pressF12();
        EXPECT_EQ(boxes, opened);
        EXPECT_NE(s.IntVars[iv::CalcState], 3);
        EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0.0);
        EXPECT_EQ(s.PrelimSourceFlow, 0.0);
        EXPECT_TRUE(summary.empty()) << summary;
    }
}

} // namespace
