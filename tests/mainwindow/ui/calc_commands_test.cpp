#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>

#include "calculation/calc_run.h"
#include "calculation/calculate_command.h"
#include "core/format.h"
#include "checker/checker.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "grids/ui/frm_head_rpt.h"
#include "grids/ui/frm_pipe_rpt.h"
#include "platform/ui/flex_grid_view.h"
#include "projectfiles/project_reader.h"
#include "support/recording_print_host.h"
#include "support/project_lines_in.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "main_window_fixture.h"
#include "support/header_lines_in.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct CalcCommandsFixture : test::MainWindowCommandsFixture {
    void SetUp() override {
        test::MainWindowCommandsFixture::SetUp();
        ui.host.allowUnscripted = true;
        ASSERT_TRUE(readin(s, project("Job.QOR").string()));
        checkPrjData(s, CheckMode::Full);
        ui.host.clear();
        ui.host.allowUnscripted = false;
    }
    // The project as a chain of pipes, each with a head at its end.
    void chain(int heads) {
        int n = hl::Last;
        for (int i = 1; i <= heads; ++i)
            qor::test::setBodyLine(s, ++n, std::to_string(i) + " " + std::to_string(i + 1) + " 25 1 E 1 0 1 9");
        qor::test::setBodyLine(s, ++n, "END");
        s.IntVars[iv::LastProjectLine] = n;
    }
    // What the check of a model beyond the head limit tells.
    const std::string beyondHeadLimit = "This version of QOR limits the model system size to 1500 Heads and this has "
                                        "been exceeded.\r\nYou will not be able to Calculate or Add any more pipes to "
                                        "this model.";
};

} // namespace

TEST_F(CalcCommandsFixture, SelectIndividuallyStartsAnEmptyChoice) {
    s.net.HeadSelected[1] = 1;
    w->Cind_Click();
    EXPECT_EQ(s.IntVars[iv::CommandMode], 17);
    EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 1);
    EXPECT_EQ(s.IntVars[iv::CalcState], 1);
    EXPECT_EQ(s.net.HeadSelected[1], 0);
    EXPECT_EQ(w->panel(3)->text(), "OPERATING HEADS");
    EXPECT_EQ(w->panel(1)->text(), " 0 heads =    0.000 m2: Select heads - press F12 to calculate");
    EXPECT_FALSE(w->menuItem("Fdisp")->isEnabled());
}

TEST_F(CalcCommandsFixture, SelectByGroupLeavesTheHeadBoxArmedInPlan) {
    s.IntVars[iv::ViewKind] = 3;
    w->Cboxes_Click();
    EXPECT_EQ(s.IntVars[iv::CommandMode], 18);
    EXPECT_EQ(s.IntVars[iv::ViewKind], 8);
    EXPECT_EQ(s.IntVars[iv::HeadBoxStage], 1);
    EXPECT_EQ(s.IntVars[iv::PanDisabled], 1);
    // The redraw that follows puts the view title before the prompt.
    EXPECT_TRUE(w->panel(1)->text().endsWith("Select head group - press F12 to calculate"));
}

TEST_F(CalcCommandsFixture, AmendWithoutHeadsIsRefused) {
    w->Ccurr_Click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Use other 'Calculate' option first");
    EXPECT_EQ(ui.host.messages[0].title, "No heads selected yet");
}

TEST_F(CalcCommandsFixture, CalculateAfterAnEmptyChoiceDoesNothing) {
    w->Cind_Click();
    w->Ccall_Click();
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(CalcCommandsFixture, PreRunPutsHeaderLineTenBackExactly) {
    // A named supply (any text but "None") runs the pre-run first.
    qor::test::setHeader(s, hl::WaterSupply, "  Town main 3 bar ");
    ui.host.allowUnscripted = true;
    w->Ccall_Click();
    EXPECT_EQ(s.ProjectLines[hl::WaterSupply], "  Town main 3 bar ");
    for (int h = 1; h <= 1559; ++h) ASSERT_EQ(s.net.HeadSelected[h], 1) << h;
    EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
    // Whatever the pre-run left is rounded to one and three decimals.
    EXPECT_DOUBLE_EQ(s.PrelimSourceFlow, std::round(s.PrelimSourceFlow * 10) / 10);
    EXPECT_DOUBLE_EQ(s.PrelimSourcePressure, std::round(s.PrelimSourcePressure * 1000) / 1000);
}

// The pre-run is the system's own demand: the same project calculated with
// no supply. A stored supply then gives the final run another duty.
TEST_F(CalcCommandsFixture, PreRunKeepsTheDemandWithoutTheSupply) {
    ui.host.allowUnscripted = true;
    qor::test::setHeader(s, hl::WaterSupply, "None");
    ASSERT_EQ(RunHydraulicCalculation(s, calcmode::Silent).end, CalcEnd::SilentDone);
    const double demandFlow = RoundTo(s.FloatVars[fv::SourceFlow], 1);
    const double demandPressure = RoundTo(s.FloatVars[fv::SourcePressure], 3);
    ASSERT_GT(demandFlow, 0.0);
    ASSERT_GT(demandPressure, 0.0);

    s.IntVars[iv::WaterSupplyCount] = 1;
    s.WaterSupplyNames[1][0] = "Town main 3 bar";
    s.WaterSupplyPoints[1] = {0, 3.0, 1000, 2.8, 2000, 2.0};
    qor::test::setHeader(s, hl::WaterSupply, "Town main 3 bar");
    checkPrjData(s, CheckMode::Full);
    w->Ccall_Click();
    EXPECT_EQ(s.ProjectLines[hl::WaterSupply], "Town main 3 bar");
    EXPECT_EQ(s.PrelimSourceFlow, demandFlow);
    EXPECT_EQ(s.PrelimSourcePressure, demandPressure);
    // The final run balanced to the supply: more pressure than the demand needs.
    EXPECT_EQ(s.IntVars[iv::SelectedWaterSupply], 1);
    EXPECT_GT(s.FloatVars[fv::SourcePressure], demandPressure + 0.1);
}

// A model beyond the head limit is told at its check that it cannot be
// calculated, and the Calculate menu goes grey with F12. The calc toolbar's
// Calculate button, which reaches the command past the menu, is refused with
// the same word and calculates nothing; back within the limit it calculates.
TEST_F(CalcCommandsFixture, CalculateOnAModelBeyondTheHeadLimitIsRefusedWithTheWordOfTheCheck) {
    const std::string& told = beyondHeadLimit;
    ui.host.allowUnscripted = true;
    qor::test::setHeader(s, hl::WaterSupply, "None");
    chain(1501);
    checkPrjData(s, CheckMode::Full);
    ASSERT_EQ(s.IntVars[iv::HeadCount], 1501);
    EXPECT_EQ(ui.host.texts(), std::vector<std::string>{told});
    EXPECT_FALSE(w->menuItem("Fcalc")->isEnabled());
    w->show();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    QToolBar* bar = w->toolbar("tb_calc");
    QAction* calculate = bar->findChild<QAction*>("calculate");
    ASSERT_NE(calculate, nullptr);
    QWidget* button = bar->widgetForAction(calculate);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    ui.host.clear();
    modalShown.clear();
    QTest::keyClick(w.get(), Qt::Key_F12);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(ui.host.messages.empty());
    EXPECT_EQ(ui.host.messages.back().text, told);
    EXPECT_EQ(ui.host.messages.back().title, "System model size exceeded ");
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_TRUE(modalShown.empty()) << modalShown.front();
    EXPECT_EQ(s.net.HeadFloats(1, hf::HeadFlow), 0);

    chain(3);
    checkPrjData(s, CheckMode::Full);
    ASSERT_TRUE(w->menuItem("Fcalc")->isEnabled());
    ui.host.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    for (const auto& m : ui.host.messages) EXPECT_NE(m.title, "System model size exceeded ");
    EXPECT_EQ(s.IntVars[iv::CalcState], 3);
    EXPECT_GT(s.net.HeadFloats(1, hf::HeadFlow), 0);
}

// The head choice belongs to the Calculate menu, which the check greys for a
// model beyond the limits, keys and all. The calc toolbar's buttons reach it
// past the menu: refused with the check's word, no head mode, and no prompt
// that offers F12, which would refuse the calculation.
TEST_F(CalcCommandsFixture, ChoosingHeadsOnAModelBeyondTheHeadLimitIsRefusedWithTheWordOfTheCheck) {
    ui.host.allowUnscripted = true;
    qor::test::setHeader(s, hl::WaterSupply, "None");
    chain(1501);
    checkPrjData(s, CheckMode::Full);
    ASSERT_EQ(s.IntVars[iv::HeadCount], 1501);
    w->show();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    QToolBar* bar = w->toolbar("tb_calc");
    auto button = [&](const char* key) { return bar->widgetForAction(bar->findChild<QAction*>(key)); };
    const struct {
        const char* road;
        std::function<void()> give;
        bool reaches; // past the greyed menu
    } roads[] = {
        {"Calculate Group button", [&] { QTest::mouseClick(button("calcGroup"), Qt::LeftButton); }, true},
        {"Calculate Selection button", [&] { QTest::mouseClick(button("calcSelection"), Qt::LeftButton); }, true},
        {"F9", [&] { QTest::keyClick(w.get(), Qt::Key_F9); }, false},
        {"F11", [&] { QTest::keyClick(w.get(), Qt::Key_F11); }, false},
        {"Ctrl+F12", [&] { QTest::keyClick(w.get(), Qt::Key_F12, Qt::ControlModifier); }, false},
    };
    const QString viewPrompt = "Plan - click mouse near centre of a pipe to review its information";
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        s.IntVars[iv::CommandMode] = 7;
        s.IntVars[iv::HeadSelectionOn] = 0;
        w->setStatusText(1, viewPrompt.toStdString());
        ui.host.clear();
        r.give();
        EXPECT_EQ(ui.host.texts(), r.reaches ? std::vector<std::string>{beyondHeadLimit} : std::vector<std::string>{});
        EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
        EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
        EXPECT_EQ(w->panel(1)->text(), viewPrompt);
    }
}

TEST_F(CalcCommandsFixture, ZeroPipeSizeCancelledChangesNothing) {
    const std::vector<std::string> before(s.ProjectLines.begin(), s.ProjectLines.end());
    ui.host.replies = {MsgReply::Cancel};
    w->mnuCalcZeroPipe_Click();
    EXPECT_EQ(std::vector<std::string>(s.ProjectLines.begin(), s.ProjectLines.end()), before);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
}

TEST_F(CalcCommandsFixture, SetPipeSizeWithoutUnsizedPipesSaysSo) {
    s.IntVars[iv::UnsizedPipeCount] = 0;
    w->mnuCalcSetPipe_Click();
    ASSERT_FALSE(ui.host.messages.empty());
    EXPECT_EQ(ui.host.messages[0].text, "You do not have any unsized pipes in this project");
    EXPECT_EQ(ui.host.messages[0].title, "Auto Pipe Size ");
}

// The result grids show the last calculation's figures. Once the network is
// checked again (an edit, Apply, another project opened) those figures are
// gone from the tables' meaning: the grids close rather than go on showing
// and printing them under the changed project. A change of view keeps them.
TEST_F(CalcCommandsFixture, ResultGridsCloseWhenTheNetworkIsCheckedAgain) {
    auto open = [&](const char* name) {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible()) ++n;
        return n;
    };
    ui.host.allowUnscripted = true;
    qor::test::setHeader(s, hl::WaterSupply, "None");
    ASSERT_EQ(RunHydraulicCalculation(s, calcmode::Silent).end, CalcEnd::SilentDone);
    w->Dheads_Click();
    w->Dpipes_Click();
    ASSERT_EQ(open("frmHeadRpt"), 1);
    ASSERT_EQ(open("frmPipeRpt"), 1);
    w->click("Vfront");
    EXPECT_EQ(open("frmHeadRpt"), 1);
    EXPECT_EQ(open("frmPipeRpt"), 1);

    checkPrjData(s, CheckMode::Full);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(open("frmHeadRpt"), 0);
    EXPECT_EQ(open("frmPipeRpt"), 0);

    // Opening a project closes them too.
    w->Dheads_Click();
    ASSERT_EQ(open("frmHeadRpt"), 1);
    ASSERT_TRUE(readin(s, project("Other.QOR").string()));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(open("frmHeadRpt"), 0);
}

// A project opened and not yet calculated has no results. Reports >
// Calculation Report (Ctrl+F1), Heads summary (Ctrl+F3) and Pipes summary
// (Ctrl+F4) still show the tables as they stand, but say plainly that they
// are not calculated: across every page of the report and of the grids'
// printouts, and above each grid. Once calculated they say nothing of it.
TEST_F(CalcCommandsFixture, ResultReportsOfAProjectNotCalculatedSaySo) {
    test::RecordingPrintHost printer;
    s.hosts.print = &printer;
    ui.host.allowUnscripted = true;
    qor::test::setHeader(s, hl::WaterSupply, "None");
    auto grid = [](const char* name) -> SummaryGridWindow* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible()) return qobject_cast<SummaryGridWindow*>(top);
        return nullptr;
    };
    struct Case {
        const char* what;
        bool calculate;
        std::string mark;
    };
    for (const Case& c : {Case{"opened, not calculated", false, "NOT CALCULATED"}, Case{"calculated", true, ""}}) {
        SCOPED_TRACE(c.what);
        if (c.calculate) {
            ASSERT_TRUE(calculateCommand(s).ran);
            ASSERT_EQ(s.IntVars[iv::CalcState], 3);
        } else {
            ASSERT_EQ(s.IntVars[iv::CalcState], 2);
        }
        printer.shown.clear();
        w->click("mnuCalcuationReport");
        ASSERT_EQ(printer.shown.size(), 1u);
        EXPECT_EQ(printer.shown[0].watermark, c.mark);
        EXPECT_FALSE(printer.shown[0].pages.empty());

        w->click("Dheads");
        w->click("Dpipes");
        for (const char* name : {"frmHeadRpt", "frmPipeRpt"}) {
            SCOPED_TRACE(name);
            SummaryGridWindow* g = grid(name);
            ASSERT_NE(g, nullptr);
            EXPECT_GT(g->grid().Rows(), 2); // the rows are shown all the same
            EXPECT_EQ(g->lblNotCalculated->isVisible(), !c.mark.empty());
            if (!c.mark.empty()) {
                EXPECT_LE(g->lblNotCalculated->geometry().bottom(), g->FlexGrid->geometry().top());
            }
            printer.shown.clear();
            QTest::mouseClick(g->cmdPrint, Qt::LeftButton);
            ASSERT_EQ(printer.shown.size(), 1u);
            EXPECT_EQ(printer.shown[0].watermark, c.mark);
            g->close();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
