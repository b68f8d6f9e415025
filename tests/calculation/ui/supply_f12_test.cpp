// F12 in the main window on the examples with their supply curves drawn down
// to no pressure (or below it, or nearly): the run balances to what the curve
// gives, as an independent balance of the same network does, and its boxes
// and summary say what was used. A pipe data file that cannot be read stops
// F12 at its own word.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QRadioButton>
#include <QTextEdit>
#include <QTest>
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calculation/ui/calc_windows.h"
#include "calculation/ui/qorf09.h"
#include "calcwin_support.h"
#include "checker/checker.h"
#include "checker/pipe_line.h"
#include "core/format.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "mainwindow/ui/main_window_fixture.h"
#include "projectdata/ui/frm_edit_text.h"
#include "projectdata/project_data.h"
#include "projectdata/ui/qorf02.h"
#include "projectfiles/project_reader.h"
#include "platform/paths.h"
#include "reference_solver.h"
#include "support/recording_print_host.h"
#include "tools/quick_grid.h"
#include "support/user_locale.h"
#include "test_network.h"
#include "support/header_lines_in.h"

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
    // The supply picked from the options window's list before OK (none when
    // empty), and the note and the supply text the window shows at OK.
    std::string chosenSupply, optionsNote, optionsSupply;
    std::vector<std::string> optionsSupplies; // the supplies the options window offers
    // The sizing window's answer: the criterion (1..3) picked and its limit
    // typed into its box; criterion 0 leaves the window as it opens.
    int sizingCriterion = 0;
    std::string sizingLimit;
    int sizingWindows = 0;
    // What is done in the summary window before it is closed.
    std::function<void(QDialog&)> atSummary;

    // The calculation's own windows (options, progress, lists), as the
    // program's start-up attaches them; F12 runs without them otherwise.
    std::unique_ptr<CalcWindows> calcWindows;
    void withCalcWindows() {
        calcWindows = std::make_unique<CalcWindows>();
        calcWindows->attach(s);
    }
    void TearDown() override {
        if (calcWindows) calcWindows->detach(s);
        MainWindowCommandsFixture::TearDown();
    }

    void SetUp() override {
        MainWindowCommandsFixture::SetUp();
        ui.host.allowUnscripted = true;
        // The options answered OK; the summary read and closed.
        modal.otherwise = [this](QDialog& d) {
            if (d.objectName() == "frmCalcAutoSize") {
                ++sizingWindows;
                if (sizingCriterion > 0) {
                    auto* option = d.findChild<QRadioButton*>("Option" + QString::number(sizingCriterion));
                    auto* box = d.findChild<QLineEdit*>(QString("ot(%1)").arg(sizingCriterion - 1));
                    EXPECT_TRUE(option && box);
                    if (option) option->click();
                    if (box) box->setText(QString::fromStdString(sizingLimit));
                }
                if (auto* ok = d.findChild<QPushButton*>("cmdOK")) ok->click();
                return;
            }
            if (auto* ok = d.findChild<QPushButton*>("cmbOK")) {
                auto* box = d.findChild<QComboBox*>("ComWaterSupply");
                if (!chosenSupply.empty() && box) {
                    const int at = box->findText(QString::fromStdString(chosenSupply));
                    EXPECT_GE(at, 0) << chosenSupply << " is not in the list";
                    box->setCurrentIndex(at);
                }
                const auto* note = d.findChild<QLabel*>("lblSupplyNote");
                optionsNote = note && note->isVisibleTo(&d) ? note->text().toStdString() : "";
                if (box) optionsSupply = box->currentText().toStdString();
                optionsSupplies.clear();
                for (int k = 0; box && k < box->count(); ++k) optionsSupplies.push_back(box->itemText(k).toStdString());
                ok->click();
                return;
            }
            if (d.objectName() == "frmCalcSummary") {
                if (auto* t = d.findChild<QTextEdit*>("txtDisplay")) summary = t->toPlainText().toStdString();
                if (auto* t = d.findChild<QPlainTextEdit*>("txtDisplay")) summary = t->toPlainText().toStdString();
                if (auto* l = d.findChild<QLabel*>("Label1")) duty = l->text().toStdString();
                if (atSummary) atSummary(d);
            }
            d.reject();
        };
    }
    // The one stored supply, with the points given (flow, pressure), as the
    // supply tab stores it.
    void storeSupply(const std::string& supply, const std::vector<std::pair<double, double>>& curve) {
        s.IntVars[iv::WaterSupplyCount] = 1;
        s.WaterSupplyNames[1][0] = supply;
        s.WaterSupplyPoints[1] = {};
        for (std::size_t k = 0; k < curve.size(); ++k) {
            s.WaterSupplyPoints[1][2 * k] = curve[k].first;
            s.WaterSupplyPoints[1][2 * k + 1] = curve[k].second;
        }
    }
    // A shipped example opened, its supply stored with the points given
    // (flow, pressure), as the supply tab stores it; with the pipe data
    // file's text when given. The messages of the opening are returned.
    std::vector<std::string> openExample(const std::string& example, const std::string& supply,
                                         const std::vector<std::pair<double, double>>& curve,
                                         const std::string& pipeData = {}) {
        storeSupply(supply, curve);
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
    // A Quick Grid project made and opened, with the supply stored as above.
    void openQuickGrid(const std::string& supply, const std::vector<std::pair<double, double>>& curve) {
        storeSupply(supply, curve);
        fs::create_directories(s.LibraryFolder);
        fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data" / "program" / "Library" / "user.hcl",
                      fs::path(s.LibraryFolder) / "user.hcl", fs::copy_options::overwrite_existing);
        s.UserDocFolder = (jobs / "My QOR").string();
        QuickGridForm form;
        form.boxes = {"Depot", "10", "260", "4", "10", "40", "30", "8", "10", "0", "0", "0.5", "1",
                      "150", "50", "100", "100"};
        form.mostUnfavourable = true;
        form.slopesLeftRight = true;
        form.headCodeRow = 2; // "02 15.0  80.000 0.500 Std K80"
        ui.host.clear();
        ASSERT_TRUE(runQuickGrid(s, form)) << ::testing::PrintToString(ui.host.texts());
    }
    void pressF12() {
        ui.host.clear();
        summary.clear();
        duty.clear();
        optionsNote.clear();
        optionsSupply.clear();
        sizingWindows = 0;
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

// The first line of a summary.
std::string firstLine(const std::string& summary) {
    std::string line = summary.substr(0, summary.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The flow and pressure of a summary's "Source Duty: " line (-1 when none).
std::pair<double, double> sourceDuty(const std::string& summary) {
    const std::string label = "Source Duty: ", unit = " L/min ";
    const auto at = summary.find(label);
    if (at == std::string::npos) return {-1, -1};
    const auto flowEnd = summary.find(unit, at);
    if (flowEnd == std::string::npos) return {-1, -1};
    return {cStrtod(summary.substr(at + label.size())), cStrtod(summary.substr(flowEnd + unit.size()))};
}

// A project whose header names no supply (every Quick Grid project, or one
// where "None" was picked once), calculated with a stored supply chosen in
// the options window: the summary's duty is what the system asks without the
// supply, as an independent balance without it finds, and the same as F12
// finds again once the header names the supply.
TEST_F(SupplyF12, ASupplyChosenInTheOptionsWindowHasItsSourceDutyFound) {
    struct Case {
        const char* what;
        const char* example; // nullptr: a Quick Grid project
        const char* supply;
        std::vector<std::pair<double, double>> curve;
    };
    const Case cases[] = {
        {"Example1", "Example1.QOR", "Town main - Riverside", Example1Supply},
        {"Example2", "Example2.QOR", "Example fire pump", {{0, 5.6}, {1000, 5.3}, {2000, 4.6}, {3500, 2.2}}},
        {"Example3", "Example3.QOR", "Town main - Meadow Court", {{0, 5.2}, {2000, 3.8}, {3500, 1.7}}},
        {"a Quick Grid project", nullptr, "Town main - Riverside", {{0, 8}, {2000, 7}, {4000, 5}}},
    };
    withCalcWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.example) {
            const auto opened = openExample(c.example, c.supply, c.curve);
            EXPECT_TRUE(opened.empty()) << ::testing::PrintToString(opened);
            qor::test::setHeader(s, hl::WaterSupply, "None");
        } else {
            openQuickGrid(c.supply, c.curve);
        }
        ASSERT_EQ(Trim(s.ProjectLines[hl::WaterSupply]), "None");
        chosenSupply = c.supply;
        pressF12();
        ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
        EXPECT_EQ(s.ProjectLines[hl::WaterSupply], c.supply);
        EXPECT_NE(summary.find("\nBalanced to " + std::string(c.supply)), std::string::npos) << summary;

        const test::RefSolution demand = test::referenceSolve(test::calculatedNetwork(s, 0));
        const auto [flow, pressure] = sourceDuty(summary);
        EXPECT_NEAR(flow, demand.sourceFlow, demand.sourceFlow * 0.005) << summary;
        EXPECT_NEAR(pressure, demand.sourcePressure, 0.005) << summary;
        // The results are the balanced network's, not those of the run
        // without the supply: the source, every head and every pipe as an
        // independent balance on the curve gives them.
        const test::TNetwork supplied = test::calculatedNetwork(s, 1);
        const test::RefSolution balanced = test::referenceSolve(supplied);
        EXPECT_NEAR(s.FloatVars[fv::SourceFlow], balanced.sourceFlow, balanced.sourceFlow * 0.005);
        EXPECT_NEAR(s.FloatVars[fv::SourcePressure], balanced.sourcePressure, 0.005);
        for (std::size_t h = 1; h <= supplied.heads.size(); ++h)
            EXPECT_NEAR(s.net.HeadFloats(int(h), hf::HeadFlow), balanced.headFlow[h], balanced.headFlow[h] * 0.005)
                << "head " << h;
        for (std::size_t p = 1; p <= supplied.pipes.size(); ++p)
            EXPECT_NEAR(s.net.PipeFloats(int(p), pf::PipeFlow), balanced.pipeFlow[p],
                        std::max(0.5, 0.005 * std::fabs(balanced.pipeFlow[p])))
                << "pipe " << p;

        // F12 again, the header now naming the supply.
        chosenSupply.clear();
        const std::string first = summary;
        pressF12();
        ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
        EXPECT_EQ(sourceDuty(summary), sourceDuty(first));
    }
}

// Cancel in the progress box while the run without the supply finds the
// summary's duty (a supply chosen in the options window) cancels F12 as
// Cancel anywhere else in the run does: nothing counts as calculated, no
// figures, no summary.
TEST_F(SupplyF12, CancelWhileTheSourceDutyIsFoundCancelsTheRun) {
    withCalcWindows();
    test::YieldingUiHost yielding;
    yielding.scripted.allowUnscripted = true;
    s.hosts.ui = &yielding;
    openExample("Example1.QOR", "Town main - Riverside", Example1Supply);
    qor::test::setHeader(s, hl::WaterSupply, "None");
    chosenSupply = "Town main - Riverside";
    int dutyYields = 0;
    bool cancelled = false;
    yielding.onYield = [&] {
        if (!s.PrelimSourceSought) return;
        ++dutyYields;
        QORF09* box = calcWindows->progressBox();
        if (cancelled || !box || !box->isVisible()) return;
        QTest::mouseClick(box->Command1, Qt::LeftButton);
        cancelled = true;
    };
    w->click("Ccall");
    s.hosts.ui = &ui.host;
    ASSERT_TRUE(cancelled) << "the progress box was not shown while the duty was found";
    EXPECT_GT(dutyYields, 0);
    EXPECT_EQ(s.IntVars[iv::CalcState], 1);
    EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0);
    EXPECT_EQ(s.FloatVars[fv::SourcePressure], 0);
    EXPECT_TRUE(summary.empty()) << summary;
    EXPECT_TRUE(s.sd[sdv::CalcSummaryText].empty());
    EXPECT_EQ(calcWindows->progressBox(), nullptr);
}

// A stored supply the run leaves aside (its first pressure 0.5 bar or less,
// or its name beginning "Non") is named where a supply not found is: under
// the options window's box and on the summary's first line; the run balances
// to the heads' demand alone, as an independent balance without the supply
// does, and shows no curve it did not balance to.
TEST_F(SupplyF12, AStoredSupplyTheRunLeavesAsideIsNamed) {
    const std::string lowNote = " is not used: its first pressure is 0.5 bar or less: demand only";
    const std::string nonNote = " is not used: its name begins with Non: demand only";
    struct Case {
        const char* example;
        const char* supply;
        std::vector<std::pair<double, double>> curve;
        std::string note; // after "Supply " and the name
    };
    const Case cases[] = {
        {"Example1.QOR", "Town main - Riverside", {{0, 0.5}, {435, 0}}, lowNote},
        {"Example3.QOR", "Town main - Meadow Court", {{0, 0.5}, {1366, 0}}, lowNote},
        {"Example1.QOR", "Town main - Riverside", {{0, 0}, {435, 0}}, lowNote},
        {"Example1.QOR", "Nonsuch Road main", Example1Supply, nonNote},
        {"Example2.QOR", "NONSUCH pump", {{0, 5.6}, {3500, 2.2}}, nonNote},
    };
    withCalcWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.example) + " " + c.supply + " " + c.note);
        openExample(c.example, c.supply, c.curve);
        chosenSupply = c.supply;
        pressF12();
        ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
        const std::string note = "Supply " + std::string(c.supply) + c.note;
        EXPECT_EQ(optionsNote, note);
        EXPECT_EQ(firstLine(summary), note) << summary;
        EXPECT_EQ(summary.find("Balanced to"), std::string::npos) << summary;
        EXPECT_EQ(summary.find("Source Duty:"), std::string::npos) << summary;

        const test::RefSolution demand = test::referenceSolve(test::calculatedNetwork(s, 0));
        EXPECT_NEAR(s.FloatVars[fv::SourceFlow], demand.sourceFlow, demand.sourceFlow * 0.005);
        EXPECT_NEAR(s.FloatVars[fv::SourcePressure], demand.sourcePressure, 0.005);
        EXPECT_EQ(duty.rfind("Source Duty =", 0), 0u) << duty;
    }
}

// A supply the run leaves aside is said wherever the summary's figures go:
// the clipboard, the results log, the calculation report that the summary's
// Print gives, the report-data export and the HAS file. A supply used is
// said by none of them, and the export lists its curve.
TEST_F(SupplyF12, TheNoteOfASupplyLeftAsideGoesWhereverTheSummarysFiguresGo) {
    test::RecordingPrintHost printer;
    s.hosts.print = &printer;
    struct Case {
        const char* what;
        const char* stored;      // the one stored supply
        std::vector<std::pair<double, double>> curve;
        const char* header;      // header line 10 after the opening (none: the example's own)
        const char* picked;      // picked in the options window (none: the header's)
        std::string note;
    };
    const std::string riverside = "Town main - Riverside";
    const Case cases[] = {
        {"not stored here", "Mill Road main", Example1Supply, nullptr, nullptr,
         "Supply Town main - Riverside not found: demand only"},
        {"first pressure too low", "Town main - Riverside", {{0, 0.5}, {435, 0}}, nullptr, nullptr,
         "Supply Town main - Riverside is not used: its first pressure is 0.5 bar or less: demand only"},
        {"named Non", "Nonsuch Road main", Example1Supply, nullptr, "Nonsuch Road main",
         "Supply Nonsuch Road main is not used: its name begins with Non: demand only"},
        {"used", "Town main - Riverside", Example1Supply, nullptr, nullptr, ""},
    };
    withCalcWindows();
    const fs::path log = jobs / "Example1.CSV";
    const fs::path rpt = fs::path(appDataFolder()) / "QOR" / "rpt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openExample("Example1.QOR", c.stored, c.curve);
        if (c.header) qor::test::storeAsRead(s, hl::WaterSupply, c.header);
        chosenSupply = c.picked ? c.picked : "";
        fs::remove(log);
        printer.shown.clear();
        QGuiApplication::clipboard()->clear();
        atSummary = [](QDialog& d) {
            for (const char* button : {"cmdClip", "cmdCopyToCSV", "cmdPrint"}) {
                auto* b = d.findChild<QPushButton*>(button);
                ASSERT_NE(b, nullptr) << button;
                b->click();
            }
        };
        pressF12();
        atSummary = nullptr;
        ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
        EXPECT_EQ(firstLine(summary) == c.note, !c.note.empty()) << summary;

        const std::string clip = QGuiApplication::clipboard()->text().toStdString();
        const std::string duty = test::cFormat("%.1f L/min @ %.3f bar", s.FloatVars[fv::SourceFlow],
                                               s.FloatVars[fv::SourcePressure]);
        EXPECT_EQ(clip, c.note.empty() ? duty : duty + " (" + c.note + ")");

        const std::vector<std::string> logged = test::crlfLines(test::readFile(log));
        ASSERT_EQ(logged.size(), 1u);
        // The comments are the last field, or the note after them.
        const std::string& line = logged[0];
        const std::string end = s.ProjectLines[hl::Comments] + (c.note.empty() ? "" : "," + c.note);
        EXPECT_TRUE(line.size() > end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0)
            << line;

        ASSERT_EQ(printer.shown.size(), 1u);
        // A long note goes on under itself: its pieces read as one.
        std::string printed;
        for (const std::string& text : printer.shown[0].allTexts()) printed += " " + Trim(text);
        EXPECT_EQ(printed.find(c.note.empty() ? std::string("demand only") : c.note) != std::string::npos,
                  !c.note.empty())
            << printed;

        const std::vector<std::string> exported = test::crlfLines(test::readFile(rpt / "rptProjDat.txt"));
        ASSERT_EQ(exported.size(), 46u);
        if (c.note.empty()) {
            EXPECT_EQ(exported[43].rfind("Flow rates (lpm) : 0, 250, 500", 0), 0u) << exported[43];
        } else {
            EXPECT_EQ(exported[43], c.note);
            EXPECT_EQ(exported[44], "");
        }

        w->munExport_Click();
        const std::vector<std::string> has = test::crlfLines(test::readFile(jobs / "Example1.HAS"));
        ASSERT_GT(has.size(), 5u);
        EXPECT_EQ(has[4].rfind("'QOR Source Flow & Pressure: ", 0), 0u) << has[4];
        EXPECT_EQ(has[5], c.note.empty() ? "'Calculation Parameters" : "'" + c.note);
    }
    s.hosts.print = nullptr;
}


// Every pipe of 50 mm and less given no size, as the designer leaves them for
// the run to size; the check read again.
void unsizeSmallPipes(Session& s) {
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        if (s.net.PipeInts(p, pi::NominalSize) > 50) continue;
        s.net.PipeInts(p, pi::SizeIndex) = 0;
        s.net.PipeInts(p, pi::NominalSize) = 0;
        makePipeLine(s, p);
    }
    checkPrjData(s, CheckMode::Full);
}

// The nominal size of every pipe, as the last run left them.
std::vector<int> pipeSizes(const Session& s) {
    std::vector<int> sizes;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) sizes.push_back(s.net.PipeInts(p, pi::NominalSize));
    return sizes;
}

// The three examples with their pipes of 50 mm and less unsized, F12 after
// F12, the sizing window answered each time with a criterion and a limit
// other than the ones stored before it (6 m/s): the summary's source duty is
// the demand of the network the run balanced, at the sizes this run gave
// it, without the supply, as an independent balance of that network finds
// it; the run itself balances it to the supply.
TEST_F(SupplyF12, TheSourceDutyOfUnsizedPipesIsThatOfTheNetworkTheRunSized) {
    struct Case {
        const char* example;
        const char* supply;
        std::vector<std::pair<double, double>> curve;
    };
    const Case cases[] = {
        {"Example1.QOR", "Town main - Riverside", Example1Supply},
        {"Example2.QOR", "Example fire pump", {{0, 5.6}, {1000, 5.3}, {2000, 4.6}, {3500, 2.2}}},
        {"Example3.QOR", "Town main - Meadow Court", {{0, 5.2}, {2000, 3.8}, {3500, 1.7}}},
    };
    const struct {
        int criterion;
        const char* limit;
    } answers[] = {{1, "3"}, {1, "10"}, {2, "20"}, {3, "1.5"}, {1, "1.5"}};
    withCalcWindows();
    for (const Case& c : cases) {
        openExample(c.example, c.supply, c.curve);
        qor::test::storeAsRead(s, hl::WaterSupply, c.supply);
        unsizeSmallPipes(s);
        ASSERT_GT(s.IntVars[iv::UnsizedPipeCount], 0) << c.example;
        s.IntVars[iv::SizingCriterion] = 1;
        s.FloatVars[fv::MaxVelocity] = 6;
        std::vector<std::vector<int>> sized;
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(c.example) + ", criterion " + std::to_string(a.criterion) + " at " + a.limit);
            sizingCriterion = a.criterion;
            sizingLimit = a.limit;
            pressF12();
            EXPECT_EQ(sizingWindows, 1);
            ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
            EXPECT_EQ(s.IntVars[iv::SizingCriterion], a.criterion);
            EXPECT_NE(summary.find("\nBalanced to " + std::string(c.supply)), std::string::npos) << summary;
            sized.push_back(pipeSizes(s));

            const test::RefSolution demand = test::referenceSolve(test::calculatedNetwork(s, 0));
            const auto [flow, pressure] = sourceDuty(summary);
            EXPECT_NEAR(flow, demand.sourceFlow, demand.sourceFlow * 0.005) << summary;
            EXPECT_NEAR(pressure, demand.sourcePressure, 0.005) << summary;
            const test::RefSolution supplied = test::referenceSolve(test::calculatedNetwork(s, 1));
            EXPECT_NEAR(s.FloatVars[fv::SourceFlow], supplied.sourceFlow, supplied.sourceFlow * 0.005);
            EXPECT_NEAR(s.FloatVars[fv::SourcePressure], supplied.sourcePressure, 0.005);
        }
        // The answers size the network apart: 3 and 10 m/s give other sizes.
        EXPECT_NE(sized[0], sized[1]) << c.example;
    }
}

// Header line 10 naming a stored supply in other letter case, with blanks
// around it, or agreeing with it in the first 26 letters alone: the check,
// the water supply tab, the options window and F12 all find that supply,
// show its name and use its curve. A name that differs within the 26 letters
// finds none of them anywhere: the run balances to the demand alone and says
// so.
TEST_F(SupplyF12, TheTabTheOptionsWindowAndF12FindTheSameSupply) {
    const std::string riverside = "Town main - Riverside";
    const std::string north = "Riverside Estate ring main north";
    const std::string chateau = "Ch\xE2teau Road main";
    const struct {
        const char* what;
        std::string stored; // row 2, after "None"
        std::string header;
        bool found;
    } cases[] = {
        {"capitals", riverside, "TOWN MAIN - RIVERSIDE", true},
        {"small letters", riverside, "town main - riverside", true},
        {"blanks around", riverside, "  Town main - Riverside  ", true},
        {"agreeing in 26 letters", north, "Riverside Estate ring main south", true},
        {"differing from the 27th letter", north, "Riverside Estate ring main-south", true},
        {"a Windows-1252 letter in capitals", chateau, "CH\xC2TEAU ROAD MAIN", true},
        {"differing in the 26th letter", north, "Riverside Estate ring mail", false},
        {"differing in the first letter", riverside, "Gown main - Riverside", false},
    };
    withCalcWindows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openExample("Example1.QOR", c.stored, Example1Supply);
        // "None" first, as the shipped list has it; the supply second.
        s.IntVars[iv::WaterSupplyCount] = 2;
        s.WaterSupplyNames[2] = s.WaterSupplyNames[1];
        s.WaterSupplyPoints[2] = s.WaterSupplyPoints[1];
        s.WaterSupplyNames[1] = {"None", ""};
        s.WaterSupplyPoints[1] = {};
        qor::test::storeAsRead(s, hl::WaterSupply, c.header);
        s.IntVars[iv::SelectedWaterSupply] = 0;
        checkPrjData(s, CheckMode::Full);
        EXPECT_EQ(s.IntVars[iv::SelectedWaterSupply], c.found ? 2 : 0);

        pressF12();
        ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
        EXPECT_EQ(s.ProjectLines[hl::WaterSupply], c.header) << "OK keeps the line that finds the supply";
        const std::string shownStored = cp1252ToUtf8(c.stored);
        if (c.found) {
            EXPECT_EQ(optionsSupply, shownStored);
            EXPECT_EQ(optionsNote, "");
            EXPECT_NE(summary.find("\nBalanced to " + shownStored), std::string::npos) << summary;
            EXPECT_EQ(summary.find("not found"), std::string::npos) << summary;
            const test::RefSolution ref = test::referenceSolve(test::calculatedNetwork(s, 2));
            EXPECT_NEAR(s.FloatVars[fv::SourceFlow], ref.sourceFlow, ref.sourceFlow * 0.005);
            EXPECT_NEAR(s.FloatVars[fv::SourcePressure], ref.sourcePressure, 0.005);
            const test::RefSolution demand = test::referenceSolve(test::calculatedNetwork(s, 0));
            const auto [flow, pressure] = sourceDuty(summary);
            EXPECT_NEAR(flow, demand.sourceFlow, demand.sourceFlow * 0.005) << summary;
            EXPECT_NEAR(pressure, demand.sourcePressure, 0.005) << summary;
        } else {
            const std::string note = "Supply " + Trim(c.header) + " not found: demand only";
            EXPECT_EQ(optionsSupply, c.header);
            EXPECT_EQ(optionsNote, note);
            EXPECT_EQ(firstLine(summary), note) << summary;
            EXPECT_EQ(summary.find("Balanced to"), std::string::npos) << summary;
            const test::RefSolution demand = test::referenceSolve(test::calculatedNetwork(s, 0));
            EXPECT_NEAR(s.FloatVars[fv::SourceFlow], demand.sourceFlow, demand.sourceFlow * 0.005);
            EXPECT_NEAR(s.FloatVars[fv::SourcePressure], demand.sourcePressure, 0.005);
        }

        // The water supply tab shows the same supply selected in its list,
        // with its curve, or none.
        QORF02 tab(s);
        tab.Form_Load();
        if (c.found) {
            ASSERT_NE(tab.lstPumpList->currentItem(), nullptr);
            EXPECT_EQ(tab.lstPumpList->currentRow(), 1);
            EXPECT_EQ(tab.lstPumpList->currentItem()->text().toStdString(), shownStored);
            EXPECT_EQ(Trim(tab.wtext[wt::FirstPoint + 10]->text().toStdString()), "1250");
        } else {
            EXPECT_EQ(tab.lstPumpList->currentItem(), nullptr);
        }
    }
}

// Two stored supplies whose names agree in the letters a project finds its
// supply by, the later one's curve a bar below the earlier's: the water
// supply tab refuses the earlier one, naming the later; the later one chosen
// is the curve the tab shows, the one F12 balances to (as an independent
// balance of the network on that curve does) and the one the Apply's save
// writes with the project. The options window offers only the later one.
TEST_F(SupplyF12, OfTwoSuppliesNamedAlikeTheTabF12AndTheSaveTakeTheSameOne) {
    withCalcWindows();
    openExample("Example1.QOR", "Town main - Riverside", Example1Supply);
    s.IntVars[iv::WaterSupplyCount] = 3;
    s.WaterSupplyNames[2] = {"Twin pump", ""};
    s.WaterSupplyNames[3] = {"TWIN PUMP  ", ""};
    s.WaterSupplyPoints[2] = s.WaterSupplyPoints[3] = s.WaterSupplyPoints[1];
    for (int k = 1; k < 16; k += 2) s.WaterSupplyPoints[3][std::size_t(k)] -= 1;
    checkPrjData(s, CheckMode::Full);

    std::vector<std::string> refused;
    std::vector<std::string> shown; // the tab's pressures once the later one is chosen
    modal.expect("QORF02", [&](QDialog& d) {
        auto& q = static_cast<QORF02&>(d);
        q.show();
        q.SSTab1->setCurrentIndex(QORF02::TabSupply);
        QApplication::processEvents();
        auto clickRow = [&](int row) {
            QListWidget* list = q.lstPumpList;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        ui.host.clear();
        clickRow(1);
        for (const auto& m : ui.host.messages) refused.push_back(m.text);
        EXPECT_EQ(q.lstPumpList->currentRow(), 0);
        EXPECT_EQ(s.ProjectLines[hl::WaterSupply], "Town main - Riverside");
        clickRow(2);
        for (int k = 1; k < 16; k += 2) shown.push_back(Trim(q.wtext[std::size_t(k)]->text().toStdString()));
        QTest::mouseClick(q.cmdApply, Qt::LeftButton);
    });
    w->click("Fedit");
    EXPECT_FALSE(modal.pending());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("The stored supply \"Twin pump\" agrees with the stored supply \"TWIN PUMP  \" in its "
                               "first 26 letters",
                               0),
              0u)
        << refused[0];
    EXPECT_EQ(shown, (std::vector<std::string>{"3.600", "3.500", "3.300", "3.000", "2.600", "2.100", "1.500", "0.800"}));
    EXPECT_EQ(s.ProjectLines[hl::WaterSupply], "TWIN PUMP  ");

    pressF12();
    ASSERT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
    EXPECT_EQ(optionsSupplies, (std::vector<std::string>{"Town main - Riverside", "TWIN PUMP"}))
        << "the options window offers no supply it would calculate with the other's curve";
    EXPECT_NE(summary.find("\nBalanced to TWIN PUMP"), std::string::npos) << summary;
    const test::RefSolution ref = test::referenceSolve(test::calculatedNetwork(s, 3));
    EXPECT_NEAR(s.FloatVars[fv::SourceFlow], ref.sourceFlow, ref.sourceFlow * 0.005);
    EXPECT_NEAR(s.FloatVars[fv::SourcePressure], ref.sourcePressure, 0.005);
    const test::RefSolution earlier = test::referenceSolve(test::calculatedNetwork(s, 2));
    EXPECT_GT(earlier.sourcePressure - ref.sourcePressure, 0.1) << "the two curves give other duties";

    const std::string saved = test::readFile(jobs / "Example1.QOR");
    const auto third = saved.find("\r\n", saved.find("\r\n") + 2) + 2;
    EXPECT_EQ(saved.substr(third, saved.find("\r\n", third) - third),
              "TWIN PUMP  |0|3.6|250|3.5|500|3.3|750|3|1000|2.6|1250|2.1|1500|1.5|1750|.8|0");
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

// Tools > Utilities > Pipe data files, a C factor changed and saved: a file
// the open project does not use changes nothing of its run; its own
// STD_PIPE.PDT, with the C factor of MS (pipe type 1) taken from 120 to 060,
// is what F12 calculates with at once, as it is once the project is opened
// again.
TEST_F(SupplyF12, APipeDataFileSavedInItsEditorIsTheOneF12Uses) {
    const std::string shipped = test::readFile(fs::path(s.PdtFolder) / "STD_PIPE.PDT");
    test::writeFile(fs::path(s.PdtFolder) / "OTHER.PDT", shipped);
    const char* const ms = " 1,120,1.000,0.0460,1,MS ";
    auto save = [&](const char* file, const char* to) {
        modal.expect("frmEditText", [&](QDialog& d) {
            auto& editor = static_cast<frmEditText&>(d);
            const int at = editor.ComFileList->findText(file);
            ASSERT_GE(at, 0) << file;
            editor.ComFileList->setCurrentIndex(at);
            editor.ComFileList_Click();
            QTextCursor typed = editor.RicPage->document()->find(ms);
            ASSERT_FALSE(typed.isNull()) << file;
            typed.insertText(to);
            editor.mnuSave_Click();
            d.reject();
        });
        w->click("mnuPdtEdit");
        EXPECT_FALSE(modal.pending());
        ASSERT_NE(test::readFile(fs::path(s.PdtFolder) / file).find(to), std::string::npos) << file;
    };
    auto duty = [&] {
        pressF12();
        EXPECT_EQ(s.IntVars[iv::CalcState], 3) << ::testing::PrintToString(boxes);
        return std::pair(s.FloatVars[fv::SourceFlow], s.FloatVars[fv::SourcePressure]);
    };

    openExample("Example1.QOR", "Town main - Riverside", Example1Supply);
    const auto shippedDuty = duty();
    save("OTHER.PDT", " 1,060,1.000,0.0460,1,MS ");
    EXPECT_EQ(s.IntVars[iv::CalcState], 3) << "a file the project does not use leaves its results standing";
    EXPECT_EQ(duty(), shippedDuty);

    save("STD_PIPE.PDT", " 1,060,1.000,0.0460,1,MS ");
    EXPECT_NE(s.IntVars[iv::CalcState], 3); // the figures before it are no result of the file
    const auto savedDuty = duty();
    EXPECT_GT(std::fabs(savedDuty.first - shippedDuty.first), 1.0);
    openExample("Example1.QOR", "Town main - Riverside", Example1Supply);
    EXPECT_EQ(duty(), savedDuty);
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
