// The progress box in real runs: shown only above 10 heads, its Cancel ends
// the run through the cancel exit, and while the run yields the window that
// was open before it (the main window) takes no input.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "calculation/calc_run.h"
#include "calculation/calculate_command.h"
#include "calculation/ui/frm_calc.h"
#include "calculation/ui/qorf09.h"
#include "checker/checker.h"
#include "checker/ui/qorf04.h"
#include "core/last_state.h"
#include "projectfiles/project_reader.h"
#include "calcwin_support.h"
#include "selftest_support.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Progress boxes still in existence: a box left to a later delete outlives
// the session it writes to.
int liveProgressBoxes() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QORF09*>(w) != nullptr;
    return n;
}

void acceptOptions(ScopedCalcWindows& windows) {
    windows.expect("frmCalc", [](QDialog& d) { click(static_cast<frmCalc&>(d).cmbOK); });
}

TEST(CalcwinProgress, ShownOnlyAboveTenHeads) {
    for (int heads : {10, 11}) {
        ScopedYieldingUi ui;
        ScopedSettingsFolder settings;
        CalcWinApp app;
        ScopedCalcWindows windows;
        acceptOptions(windows);
        auto s = newCalcSession();
        ui.attach(*s);
        app.attach(*s);
        windows.attach(*s);
        loadNetwork(*s, headsOnBranches(heads));
        bool seen = false;
        std::string caption;
        ui.host.onYield = [&] {
            if (QORF09* box = windows.windows.progressBox(); box && box->isVisible()) {
                seen = true;
                caption = box->windowTitle().toStdString();
            }
        };
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
        EXPECT_EQ(out.end, CalcEnd::Complete) << heads;
        EXPECT_EQ(seen, heads > 10) << heads;
        if (heads > 10) {
            EXPECT_EQ(caption, "Calculations in progress");
        }
        EXPECT_EQ(windows.windows.progressBox(), nullptr) << "the run closes the box";
        EXPECT_EQ(liveProgressBoxes(), 0) << heads;
    }
}

TEST(CalcwinProgress, CancelEndsTheRunWhileTheMainWindowTakesNoInput) {
    ScopedYieldingUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    // The main window, open before the run.
    QWidget mainWindow;
    mainWindow.setObjectName("QORF03");
    auto* command = new QPushButton("Calculate", &mainWindow);
    int commands = 0;
    QObject::connect(command, &QPushButton::clicked, [&] { ++commands; });
    mainWindow.show();

    ScopedCalcWindows windows;
    acceptOptions(windows);
    auto s = newCalcSession();
    ui.attach(*s);
    app.attach(*s);
    windows.attach(*s);
    loadNetwork(*s, headsOnBranches(11));
    qor::test::setHeader(*s, hl::WaterSupply, "None");
    int clicks = 0;
    ui.host.onYield = [&] {
        QORF09* box = windows.windows.progressBox();
        if (!box || !box->isVisible() || clicks++ > 0) return;
        click(command);
        command->setFocus();
        QTest::keyClick(command, Qt::Key_Space);
        click(box->Command1);
    };
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
    EXPECT_EQ(clicks, 1) << "the run reached no yield after the Cancel";
    EXPECT_EQ(out.end, CalcEnd::Cancelled);
    EXPECT_EQ(s->IntVars[iv::CalcState], 1);
    EXPECT_EQ(s->FloatVars[fv::SourceFlow], 0);
    EXPECT_EQ(s->FloatVars[fv::SourcePressure], 0);
    EXPECT_EQ(windows.windows.progressBox(), nullptr);
    EXPECT_EQ(liveProgressBoxes(), 0);
    EXPECT_EQ(commands, 0) << "the main window took input during the run";

    // After the run the main window takes input again.
    click(command);
    EXPECT_EQ(commands, 1);
}

// The shipped pipe data file with its last material line and its first
// nominal-size line changed places (lines 13 and 14): Example2 opened, the
// warnings continued through, F12 and OK in the options. The balance fails
// under the pump and the walk meets a pressure far below -100 bar; the run
// ends with a word naming the pipe, the progress box closed and nothing
// calculated. The host cancels a run that is still polling after many polls,
// so that a walk going on for ever fails here instead of hanging the suite.
TEST(CalcwinProgress, APipeDataFileWithTwoLinesSwappedEndsTheRunNamingThePipe) {
    namespace fs = std::filesystem;
    SelfTestEnvironment env;
    ScopedYieldingUi ui;
    CalcWinApp app;
    ScopedCalcWindows windows;
    Session& s = env.s();
    ui.attach(s);
    app.attach(s);
    windows.attach(s);
    ui.host.scripted.allowUnscripted = true;
    const fs::path source = QOR_SOURCE_DIR;
    fs::copy_file(source / "data" / "firstrun" / "qorlast.txt", env.programDir() / "qorlast.txt");
    ReadInQORLast(s);
    const fs::path project = env.tmp.path() / "Example2.QOR";
    fs::copy_file(source / "data" / "examples" / "Example2.QOR", project);
    s.PdtFolder = fixture("pipedata/material_and_size_lines_swapped").string() + "/";
    s.hosts.warningDialog = [](Session& x) { QORF04::showWarning(x); };
    int continued = 0;
    windows.modal.otherwise = [&](QDialog& d) {
        auto* warning = qobject_cast<QORF04*>(&d);
        ASSERT_NE(warning, nullptr) << d.objectName().toStdString();
        ++continued;
        click(warning->cbut);
    };
    ASSERT_TRUE(readin(s, project.string()));
    checkPrjData(s, CheckMode::Full);
    EXPECT_GT(continued, 0) << "the swapped lines are warned about";

    acceptOptions(windows);
    constexpr int PollBound = 100000;
    bool boxSeen = false;
    ui.host.onYield = [&] {
        if (QORF09* box = windows.windows.progressBox(); box && box->isVisible()) boxSeen = true;
        if (ui.host.yields == PollBound) s.IntVars[iv::CancelRequested] = 1;
    };
    const CalculateCommandResult r = calculateCommand(s);
    ASSERT_LT(ui.host.yields, PollBound) << "the run went on until the test cancelled it";
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.outcome.end, CalcEnd::Refused);
    EXPECT_TRUE(boxSeen);
    const auto& messages = ui.host.scripted.messages;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, "Cannot calculate!");
    EXPECT_EQ(messages.back().icon, MsgIcon::Critical);
    EXPECT_EQ(messages.back().text.rfind("Pipe 4 (node 30 to node 40): the pressure at node 40 works out at -128.517 bar,"
                                         " so the pressures through the network cannot be calculated.",
                                         0),
              0u)
        << messages.back().text;
    EXPECT_NE(messages.back().text.find("the pipe data file STD_PIPE.PDT"), std::string::npos);
    // Nothing counts as calculated: no duty, no summary, the box closed.
    EXPECT_EQ(s.IntVars[iv::CalcState], 1);
    EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0);
    EXPECT_EQ(s.FloatVars[fv::SourcePressure], 0);
    EXPECT_TRUE(s.sd[sdv::CalcSummaryText].empty());
    std::vector<std::string> shown(std::size_t(continued), "QORF04");
    shown.push_back("frmCalc");
    EXPECT_EQ(windows.shown, shown) << "no summary window";
    EXPECT_EQ(windows.windows.progressBox(), nullptr);
    EXPECT_EQ(liveProgressBoxes(), 0);
}

// A fitting's equivalent length of 1e30 m (read with its warning and used)
// made the silent pre-run balance near 1e30 bar, and the rounding of that
// duty overflowed outside any trap: F12 ended the program, unsaved work and
// all. The shipped pipe data file with the check valve's length (line 40) at
// the size of the valve each example has on its pipe 1 made far too long:
// each run ends refused with a word, and the program goes on.
TEST(CalcwinProgress, AFittingLengthBeyondAnyNetworkIsRefusedAtF12WithoutEndingTheProgram) {
    namespace fs = std::filesystem;
    const fs::path source = QOR_SOURCE_DIR;
    const char* const pipe1 = "Pipe 1 (node 1 to node 10): the pressure at node 10 works out at -";
    const char* const example3 = "Pipe 7 (node 40 to node 50): the pressure at node 50 works out at -"; // its valve's pipe
    const struct Case {
        const char* example;
        int size;           // the valve's nominal size, mm
        std::size_t column; // its place in line 40, from 0
        const char* length; // metres, as the file holds it
        const char* warned; // as the warning writes it
        const char* says;   // the refusal, up to the figure
    } cases[] = {
        {"Example1.QOR", 100, 8, "1e30", "1E+30", pipe1},    {"Example2.QOR", 150, 10, "1e30", "1E+30", pipe1},
        {"Example3.QOR", 50, 5, "1e30", "1E+30", example3},  {"Example1.QOR", 100, 8, "1e26", "1E+26", pipe1},
        {"Example1.QOR", 100, 8, "1e22", "1E+22", pipe1},    {"Example2.QOR", 150, 10, "1e26", "1E+26", pipe1},
        {"Example3.QOR", 50, 5, "1e22", "1E+22", example3},
    };
    std::vector<std::string> shipped = crlfLines(readFile(source / "data" / "program" / "pipedata" / "STD_PIPE.PDT"));
    ASSERT_EQ(shipped.at(39).rfind(" 2.40, 2.40,", 0), 0u) << "line 40 holds the check valve's lengths";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.example) + " at " + c.length);
        SelfTestEnvironment env;
        ScopedYieldingUi ui;
        CalcWinApp app;
        ScopedCalcWindows windows;
        Session& s = env.s();
        ui.attach(s);
        app.attach(s);
        windows.attach(s);
        ui.host.scripted.allowUnscripted = true;
        fs::copy_file(source / "data" / "firstrun" / "qorlast.txt", env.programDir() / "qorlast.txt");
        ReadInQORLast(s);
        const fs::path project = env.tmp.path() / c.example;
        fs::copy_file(source / "data" / "examples" / c.example, project);
        std::vector<std::string> lines = shipped;
        std::size_t at = 0;
        for (std::size_t k = 0; k < c.column; ++k) at = lines[39].find(',', at) + 1;
        lines[39].replace(at, lines[39].find(',', at) - at, std::string("  ") + c.length);
        const fs::path pdt = env.tmp.path() / "pipedata";
        fs::create_directories(pdt);
        writeFile(pdt / "STD_PIPE.PDT", crlfText(lines));
        s.PdtFolder = pdt.string() + "/";
        s.hosts.warningDialog = [](Session& x) { QORF04::showWarning(x); };
        std::vector<std::string> warnings;
        windows.modal.otherwise = [&](QDialog& d) {
            auto* warning = qobject_cast<QORF04*>(&d);
            ASSERT_NE(warning, nullptr) << d.objectName().toStdString();
            warnings.push_back(s.sd[sdv::WarningProblem]);
            click(warning->cbut);
        };
        ASSERT_TRUE(readin(s, project.string()));
        checkPrjData(s, CheckMode::Full);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], std::string("[Error 29] Equivalent length = ") + c.warned + " m for " +
                                   std::to_string(c.size) + " mm in the LPC Rules");

        acceptOptions(windows);
        constexpr int PollBound = 100000;
        ui.host.onYield = [&] {
            if (ui.host.yields == PollBound) s.IntVars[iv::CancelRequested] = 1;
        };
        CalculateCommandResult r;
        ASSERT_NO_THROW(r = calculateCommand(s));
        ASSERT_LT(ui.host.yields, PollBound) << "the run went on until the test cancelled it";
        const auto& messages = ui.host.scripted.messages;
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.outcome.end, CalcEnd::Refused);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().title, "Cannot calculate!");
        EXPECT_EQ(messages.back().icon, MsgIcon::Critical);
        // The figure in exponent form whole ("-1.146522E+25 bar"), not "E+25.000".
        const std::string& text = messages.back().text;
        ASSERT_EQ(text.rfind(c.says, 0), 0u) << text;
        EXPECT_TRUE(std::regex_search(text.substr(std::strlen(c.says)),
                                      std::regex("^[0-9.]+E\\+[0-9]+ bar, so the pressures through the network cannot be"
                                                 " calculated\\.")))
            << text;
        EXPECT_EQ(s.IntVars[iv::CalcState], 1);
        EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0);
        EXPECT_EQ(s.FloatVars[fv::SourcePressure], 0);
        EXPECT_TRUE(s.sd[sdv::CalcSummaryText].empty());
        EXPECT_EQ(windows.windows.progressBox(), nullptr);
    }
}

TEST(CalcwinProgress, CancelOnlyRaisesTheFlagAndTheMessageIsReadOnActivateOrResize) {
    auto s = newCalcSession();
    s->sd[sdv::ProgressCaption] = "Calculations in progress";
    s->sd[sdv::ProgressMessage] = "One moment please ...";
    QORF09 box(*s);
    box.Form_Load();
    box.show();
    EXPECT_EQ(box.windowTitle(), "Calculations in progress");
    EXPECT_EQ(box.Label1->text(), "One moment please ...");
    EXPECT_EQ(box.Command1->text(), "Cancel");

    click(box.Command1);
    click(box.Command1);
    EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
    EXPECT_TRUE(box.isVisible()) << "the operation unloads the box, not its Cancel";

    s->sd[sdv::ProgressMessage] = "Balancing flows in loops";
    EXPECT_EQ(box.Label1->text(), "One moment please ...");
    box.resize(box.width() + 40, box.height() + 10);
    EXPECT_EQ(box.Label1->text(), "Balancing flows in loops");

    // The close box asks to cancel as well and leaves the box to the operation.
    s->IntVars[iv::CancelRequested] = 0;
    box.close();
    EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
    EXPECT_TRUE(box.isVisible());
}

} // namespace
} // namespace qor::test
