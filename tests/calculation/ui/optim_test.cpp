// The pipe-size optimiser QORF32 on a calculated project (self-test case 2:
// riser and main of 80 mm, two ranges of 32 and 25 mm): its groups and list
// lines, moves up and down with their refusals, the silent recalculation,
// and what Apply and Cancel leave in the tables and the project.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>

#include "support/recording_app.h"
#include "support/ui/scripted_modal_host.h"
#include "calculation/calc_columns.h"
#include "calculation/calc_results.h"
#include "calculation/calc_run.h"
#include "calculation/optimiser.h"
#include "calculation/ui/calc_windows.h"
#include "calculation/ui/frm_calc_summary.h"
#include "calculation/ui/qorf32.h"
#include "core/app_services.h"
#include "selftest_support.h"
#include "support/user_locale.h"

namespace qor::test {
namespace {

// The summary window the optimiser is opened from, as far as the optimiser
// sees it: a window with an OK button.
struct FakeSummary {
    // Only the button's object name and the window's visibility matter. Cancel after moves hides
    // the window, while Apply with no change and Cancel with none leave it shown.
    FakeSummary() : ok(new QPushButton("OK", &window)) {
        ok->setObjectName("cmdOK");
        window.show();
    }
    QWidget window;
    QPushButton* ok;
};

class Optimiser : public ::testing::Test {
protected:
    // CASE02 arrives checked but not calculated (CalcState 2), so an interactive run is made
    // first. The duty from that run is kept to compare with later recalculations.
    void SetUp() override {
        s().hosts.app = &app;
        env.openProject(selfTestSource() / "CASE02.QOR");
        ASSERT_EQ(s().IntVars[iv::CalcState], 2);
        // The run's own boxes (the most remote heads of two short ranges
        // cannot be found) are answered here.
        env.ui.host.allowUnscripted = true;
        ASSERT_EQ(RunHydraulicCalculation(s(), calcmode::Interactive).end, CalcEnd::Complete);
        env.ui.host.allowUnscripted = false;
        env.ui.host.clear();
        flowBefore = s().FloatVars[fv::SourceFlow];
        pressureBefore = s().FloatVars[fv::SourcePressure];
        // The optimiser opens on list row 0.
        s().IntVars[iv::OptimiserRow] = 0;
    }
    Session& s() { return env.s(); }
    // The window gets the fake summary as parent and is loaded but not shown, so the tests call
    // its handlers directly.
    std::unique_ptr<QORF32> open() {
        auto w = std::make_unique<QORF32>(s(), &summary.window);
        w->Form_Load();
        return w;
    }
    // List entry of the group of a nominal size.
    static int entryOf(QORF32& w, int size) {
        for (int r = 1; r <= w.optimiser()->groupCount(); ++r)
            if (w.optimiser()->groups()[std::size_t(r - 1)].openSize == size) return r - 1;
        return -1;
    }
    std::string line(QORF32& w, int entry) { return w.List1->item(entry)->text().toStdString(); }
    // Same-size pipes of the case: 80 mm P1, P2; 32 mm P3, P5; 25 mm P4, P6.
    int size(int p) { return s().net.PipeInts(p, pi::NominalSize); }

    SelfTestEnvironment env;
    RecordingApp app;
    FakeSummary summary;
    double flowBefore = 0, pressureBefore = 0;
};

// Widths 5 and 9 for the sizes, five spaces, the type cut or padded to three letters, then widths
// 4, 9.2, 8.2 and 8.2. For example, 32, 32, "MS", 2, 6.0 begins "   32       32     MS    2
// 6.00".
std::string expectedLine(int open, int revised, const char* type, int pipes, double length, double vmin, double vmax) {
    return cFormat("%5d%9d     %-3.3s%4d%9.2f%8.2f%8.2f", open, revised, type, pipes, length, vmin, vmax);
}

TEST_F(Optimiser, ListsOneLinePerSizeAndTypeWithItsLengthAndVelocities) {
    auto w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "Optimise pipe sizes on Self-test 2 - two ranges on a riser, Hazen-Williams");
    EXPECT_EQ(w->Label2->text().toStdString(),
              "Pipe Sizes in mm  Pipe  No.  Length  Velocity in m/s\nOriginal Revised  Type  off     m    Minimum Maximum");
    EXPECT_EQ(w->Label1->text().toStdString(), "Original source duty = 246.9 L/min @ 1.127 bar");
    EXPECT_EQ(w->Label4->text().toStdString(), "");
    EXPECT_EQ(app.statusTextsOf(1).back(), "Waiting your decisions on varying of pipe sizes");
    ASSERT_EQ(w->List1->count(), 3); // 25, 32 and 80 mm, in size order
    auto vel = [&](int p) { return s().net.PipeFloats(p, pf::Velocity); };
    // The two 25 mm pipes are 3.65 m and 3.0 m long, so the line shows 6.65.
    EXPECT_EQ(line(*w, 0), expectedLine(25, 25, "MS", 2, 3.65 + 3.0, std::min(vel(4), vel(6)), std::max(vel(4), vel(6))));
    EXPECT_EQ(line(*w, 1), expectedLine(32, 32, "MS", 2, 6.0, std::min(vel(3), vel(5)), std::max(vel(3), vel(5))));
    EXPECT_EQ(line(*w, 2), expectedLine(80, 80, "MS", 2, 16.05, vel(1), vel(2)));
    EXPECT_EQ(w->List1->currentRow(), 0);
    // SizeGroupRow is the 1-based group row in size order: P3 is in the second group (32 mm) and
    // P1 in the third (80 mm).
    EXPECT_EQ(s().net.PipeInts(3, pi::SizeGroupRow), 2);
    EXPECT_EQ(s().net.PipeInts(1, pi::SizeGroupRow), 3);
    EXPECT_EQ(s().FloatVars[fv::PreviousSourceFlow], flowBefore);
    EXPECT_EQ(s().IntVars[iv::OptimiserChanges], 0);
}

TEST_F(Optimiser, IncreaseSkipsSizesWithoutABoreAndRecalculates) {
    // Medium steel without a 40 mm pipe (bore below 1 mm).
    s().pipeData.BoreTable[1][5] = 0.5;
    auto w = open();
    // Command3 is Increase. With the 40 mm bore under 1 mm, the 32 mm group goes straight to 50
    // mm, index 6.
    w->List1->setCurrentRow(entryOf(*w, 32));
    w->Command3_Click();
    EXPECT_TRUE(env.ui.host.messages.empty());
    for (int p : {3, 5}) {
        EXPECT_EQ(size(p), 50) << p;
        EXPECT_EQ(s().net.PipeInts(p, pi::SizeIndex), 6);
    }
    EXPECT_EQ(size(4), 25);
    EXPECT_EQ(s().IntVars[iv::OptimiserChanges], 1);
    // The optimiser records the last size reached and the list row moved.
    EXPECT_EQ(s().IntVars[iv::OptimiserLastSize], 50);
    EXPECT_EQ(s().IntVars[iv::OptimiserRow], 1);
    // Larger range pipes: less loss, a lower source pressure.
    EXPECT_LT(s().FloatVars[fv::SourcePressure], pressureBefore - 0.01);
    // Label1 keeps the duty at opening, while Label4 shows the duty of the silent recalculation.
    EXPECT_EQ(w->Label1->text().toStdString(), "Original source duty = 246.9 L/min @ 1.127 bar");
    EXPECT_EQ(w->Label4->text().toStdString(), " Revised source duty = " + PipeSizeOptimiser::dutyText(s()));
    // The previous pressure is moved up to the new one, so the next status message compares
    // against this run.
    EXPECT_EQ(s().FloatVars[fv::PreviousSourcePressure], s().FloatVars[fv::SourcePressure]);
    ASSERT_EQ(w->List1->count(), 3);
    EXPECT_EQ(line(*w, 1).substr(0, 14), "   32       50");
    EXPECT_EQ(w->List1->currentRow(), 1);
    EXPECT_FALSE(w->Command3->isHidden());
    const std::vector<std::string> status1 = app.statusTextsOf(1);
    EXPECT_EQ(status1[status1.size() - 2], "Recalculating system ...");
    EXPECT_EQ(status1.back().rfind("Flow has changed by ", 0), 0u);
    // A larger range gives a lower pressure, so the change is printed as a negative value
    // beginning "-0.".
    EXPECT_NE(status1.back().find(" L/min and pressure by -0."), std::string::npos) << status1.back();
    EXPECT_NE(status1.back().find(" bars from previous calculation"), std::string::npos);
}

struct EdgeMove {
    const char* name;
    int group;     // nominal size of the group moved
    int step;      // 1 Increase, -1 Decrease
    std::vector<int> bores0; // medium-steel size indices given no bore
    const char* which;
};

class OptimiserEdges : public Optimiser, public ::testing::WithParamInterface<EdgeMove> {};

TEST_P(OptimiserEdges, AMoveBeyondTheTypesSizesChangesNothing) {
    const EdgeMove& m = GetParam();
    // Zeroing a bore removes that size from the type, so the move finds no size beyond the group's
    // own.
    for (int i : m.bores0) s().pipeData.BoreTable[1][std::size_t(i)] = 0;
    auto w = open();
    const std::vector<std::string> before = {line(*w, 0), line(*w, 1), line(*w, 2)};
    w->List1->setCurrentRow(entryOf(*w, m.group));
    // The refusal box is answered with OK.
    env.ui.host.replies.push_back(MsgReply::OK);
    if (m.step > 0) w->Command3_Click();
    else w->Command4_Click();
    ASSERT_EQ(env.ui.host.messages.size(), 1u);
    const MessageRequest& box = env.ui.host.messages.front();
    EXPECT_EQ(box.title, "Sorry - cannot change size");
    // The type named is row 1, column 0 of the pipe type names, which the medium steel pipes of
    // this case use.
    EXPECT_EQ(box.text, " " + std::to_string(m.group) + " mm is the " + m.which + " diameter applicable to " +
                            s().pipeData.PipeTypeNames[1][0] + " pipe");
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_EQ((std::vector<std::string>{line(*w, 0), line(*w, 1), line(*w, 2)}), before);
    EXPECT_EQ(s().IntVars[iv::OptimiserChanges], 0);
    EXPECT_EQ(s().FloatVars[fv::SourceFlow], flowBefore);
    // No pipe moved away from its saved size.
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(size(p), s().net.PipeInts(p, pi::SavedNominalSize));
}

// Without indices 1 and 2, 25 mm is the smallest medium-steel size. Without 9 to 14, 80 mm is the
// largest.
INSTANTIATE_TEST_SUITE_P(Sizes, OptimiserEdges,
                         ::testing::Values(EdgeMove{"SmallestIsTheGroupsOwn", 25, -1, {1, 2}, "smallest"},
                                           EdgeMove{"LargestAbove80", 80, 1, {9, 10, 11, 12, 13, 14}, "largest"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Optimiser, CancelAfterMovesPutsTheReadSizesBackAndRecalculates) {
    auto w = open();
    // The 25 mm group goes up to 32 mm and the 80 mm group down to 65 mm.
    w->List1->setCurrentRow(entryOf(*w, 25));
    w->Command3_Click();
    w->List1->setCurrentRow(entryOf(*w, 80));
    w->Command4_Click();
    ASSERT_EQ(s().IntVars[iv::OptimiserChanges], 2);
    ASSERT_EQ(size(4), 32);
    ASSERT_EQ(size(1), 65);
    env.ui.host.replies.push_back(MsgReply::OK);
    env.ui.host.allowUnscripted = true; // the recalculation's own boxes
    // Command2 is Cancel. After moves it warns, restores the saved sizes and indices, and
    // recalculates interactively.
    w->Command2_Click();
    ASSERT_GE(env.ui.host.messages.size(), 1u);
    EXPECT_EQ(env.ui.host.messages[0].title, "Some changes made to pipe sizes");
    EXPECT_EQ(env.ui.host.messages[0].text,
              "As you have tried to optimise the system and now want to cancel,\r\n"
              "you will need to repeat the calculations to reset the screen displays");
    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(size(p), s().net.PipeInts(p, pi::SavedNominalSize)) << p;
        EXPECT_EQ(s().net.PipeInts(p, pi::SizeIndex), s().net.PipeInts(p, pi::SavedSizeIndex)) << p;
    }
    // The interactive recalculation gives the duty the summary showed.
    EXPECT_DOUBLE_EQ(s().FloatVars[fv::SourceFlow], flowBefore);
    EXPECT_DOUBLE_EQ(s().FloatVars[fv::SourcePressure], pressureBefore);
    EXPECT_FALSE(w->isVisible());
    // Cancel after moves closes the summary too, as its displays no longer match the project.
    EXPECT_FALSE(summary.window.isVisible());
}

TEST_F(Optimiser, CancelWithoutMovesNeitherWarnsNorRecalculates) {
    auto w = open();
    const NetworkTables tablesAtOpen = s().net;
    w->Command2_Click();
    EXPECT_TRUE(env.ui.host.messages.empty());
    EXPECT_EQ(s().FloatVars[fv::SourceFlow], flowBefore);
    EXPECT_TRUE(summary.window.isVisible());
    // Velocities equal to those at opening show that no recalculation ran.
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(s().net.PipeFloats(p, pf::Velocity), tablesAtOpen.PipeFloats(p, pf::Velocity));
}

TEST_F(Optimiser, TheCloseBoxIsCancel) {
    auto w = open();
    w->show();
    w->List1->setCurrentRow(entryOf(*w, 25));
    w->Command3_Click();
    env.ui.host.replies.push_back(MsgReply::OK);
    env.ui.host.allowUnscripted = true;
    // Closing the window goes through the same path as Cancel, including the warning and the
    // restoring run.
    w->close();
    ASSERT_GE(env.ui.host.messages.size(), 1u);
    EXPECT_EQ(env.ui.host.messages[0].title, "Some changes made to pipe sizes");
    EXPECT_EQ(size(4), 25);
    EXPECT_DOUBLE_EQ(s().FloatVars[fv::SourcePressure], pressureBefore);
}

// Everything a calculation or the optimiser may write.
struct TablesAndRegisters {
    // Takes copies of the tables and registers at the moment of construction, for later comparison
    // with the live session.
    explicit TablesAndRegisters(const Session& s) : net(s.net), iv(s.IntVars), fv(s.FloatVars), sd(s.sd) {}
    NetworkTables net;
    std::array<int, RegisterSlots> iv;
    std::array<double, RegisterSlots> fv;
    std::array<std::string, RegisterSlots> sd;
};

// Compares pipe rows 0 to 6, head rows 0 to 4 and every register. The optimiser's own row-to-step
// registers and the previous flow and pressure are skipped.
void expectSame(const TablesAndRegisters& a, const Session& s) {
    for (int p = 0; p <= 6; ++p) {
        for (int c = 0; c < PipeIntCols; ++c) EXPECT_EQ(a.net.PipeInts(p, c), s.net.PipeInts(p, c)) << p << "," << c;
        for (int c = 0; c < PipeFloatCols; ++c)
            EXPECT_EQ(a.net.PipeFloats(p, c), s.net.PipeFloats(p, c)) << p << "," << c;
    }
    for (int h = 0; h <= 4; ++h)
        for (int c = 0; c < HeadFloatCols; ++c) EXPECT_EQ(a.net.HeadFloats(h, c), s.net.HeadFloats(h, c)) << h << "," << c;
    for (int i = 0; i < RegisterSlots; ++i) {
        if (i >= iv::OptimiserRow && i <= iv::OptimiserStep) continue;
        EXPECT_EQ(a.iv[std::size_t(i)], s.IntVars[std::size_t(i)]) << "IntVars " << i;
    }
    for (int i = 0; i < RegisterSlots; ++i) {
        if (i == fv::PreviousSourceFlow || i == fv::PreviousSourcePressure) continue;
        EXPECT_EQ(a.fv[std::size_t(i)], s.FloatVars[std::size_t(i)]) << "FloatVars " << i;
    }
    EXPECT_EQ(a.sd, s.sd);
}

TEST_F(Optimiser, ApplyRightAfterOpeningClosesQuietly) {
    const TablesAndRegisters before(s());
    const std::vector<std::string> lines = s().ProjectLines.lines();
    auto w = open();
    w->Command1_Click();
    EXPECT_TRUE(env.ui.host.messages.empty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(summary.window.isVisible());
    // Apply with no moves writes nothing, shows no box and leaves the summary open.
    expectSame(before, s());
    EXPECT_EQ(s().ProjectLines.lines(), lines);
}

TEST_F(Optimiser, ApplyAfterMovesThatCameBackLeavesTheTablesAsBeforeOpening) {
    const TablesAndRegisters before(s());
    const std::vector<std::string> lines = s().ProjectLines.lines();
    auto w = open();
    w->List1->setCurrentRow(entryOf(*w, 32));
    w->Command3_Click();
    // Decrease on the same row brings the 32 mm group back from 40 mm, and the move count reaches
    // 2.
    w->Command4_Click();
    ASSERT_EQ(s().IntVars[iv::OptimiserChanges], 2);
    ASSERT_EQ(size(3), 32);
    // The trial runs left their own results and a silent run's state.
    ASSERT_NE(s().net.PipeFloats(3, pf::StartPressure), before.net.PipeFloats(3, pf::StartPressure));
    w->Command1_Click();
    EXPECT_TRUE(env.ui.host.messages.empty());
    expectSame(before, s());
    EXPECT_EQ(s().ProjectLines.lines(), lines);
    // The move count stays at 2 even though the sizes came back.
    EXPECT_EQ(s().IntVars[iv::OptimiserChanges], 2);
}

TEST_F(Optimiser, ApplyWritesTheNewSizesIntoTheProjectAndChecksAgain) {
    auto w = open();
    w->List1->setCurrentRow(entryOf(*w, 32));
    // With the 40 mm bore present, one Increase moves P3 and P5 from 32 to 40 mm.
    w->Command3_Click();
    const int historyBefore = s().undo.HistoryCurrent;
    env.ui.host.replies.push_back(MsgReply::OK);
    w->Command1_Click();
    ASSERT_EQ(env.ui.host.messages.size(), 1u);
    // The title counts changed pipes (P3 and P5), not moves.
    EXPECT_EQ(env.ui.host.messages[0].title, " 2 changes made to pipe sizes");
    EXPECT_EQ(env.ui.host.messages[0].text,
              "The new sizes will now be revised in your input data\r\n"
              "and the checking process repeated to highlight any\r\n"
              "upstream pipe size errors or other problems.");
    EXPECT_EQ(env.ui.host.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(s().sd[sdv::OperationLabel], "Pipe sizes optimised");
    // Apply is an editing step: it gets the label, a new undo history position and the
    // changed-data flag.
    EXPECT_NE(s().undo.HistoryCurrent, historyBefore);
    EXPECT_EQ(s().IntVars[iv::DataChanged], 1);
    EXPECT_FALSE(summary.window.isVisible());
    // The lines carry 40 mm now, and the check read them back.
    EXPECT_EQ(s().ProjectLines[hl::FirstPipeLine + 2].substr(0, 13), "  20   30  40");
    EXPECT_EQ(s().ProjectLines[hl::FirstPipeLine + 4].substr(0, 13), "  20   40  40");
    // The repeated check leaves the project checked, not calculated, and records 40 as the saved
    // size.
    EXPECT_EQ(s().IntVars[iv::CalcState], 2);
    EXPECT_EQ(s().net.PipeInts(3, pi::SavedNominalSize), 40);
    EXPECT_EQ(s().net.PipeInts(5, pi::SavedNominalSize), 40);
}

TEST_F(Optimiser, PipesTheCalculationSizedAreAppliedAndCancelledToo) {
    SelfTestEnvironment other;
    other.ui.host.allowUnscripted = true; // the runs' own boxes
    other.openProject(selfTestSource() / "CASE10.QOR");
    Session& t = other.s();
    t.IntVars[iv::CalcState] = 2;
    ASSERT_EQ(RunHydraulicCalculation(t, calcmode::Interactive).end, CalcEnd::Complete);
    // The run sizes P3 to P6, which the project reads with nominal size 0.
    ASSERT_EQ(t.net.PipeInts(3, pi::NominalSize), 32);
    other.ui.host.clear();
    {
        QORF32 w(t);
        w.Form_Load();
        // All four sized pipes count as changes even before any move.
        EXPECT_EQ(w.optimiser()->changedPipes(), 4);
        w.Command2_Click(); // no moves: no box, no run
        EXPECT_TRUE(other.ui.host.messages.empty());
        // Cancel without moves puts back the sizes as read, which are 0, without a box or a run.
        for (int p = 3; p <= 6; ++p) EXPECT_EQ(t.net.PipeInts(p, pi::NominalSize), 0) << p;
    }
    // The sizes are 0 again, so the case is recalculated before the optimiser is opened a second
    // time.
    t.IntVars[iv::CalcState] = 2;
    ASSERT_EQ(RunHydraulicCalculation(t, calcmode::Interactive).end, CalcEnd::Complete);
    other.ui.host.clear();
    QORF32 w(t);
    w.Form_Load();
    other.ui.host.replies.push_back(MsgReply::OK);
    w.Command1_Click();
    ASSERT_GE(other.ui.host.messages.size(), 1u);
    // Apply writes the four sized pipes into the project lines.
    EXPECT_EQ(other.ui.host.messages[0].title, " 4 changes made to pipe sizes");
    EXPECT_EQ(t.ProjectLines[hl::FirstPipeLine + 2].substr(0, 13), "  20   30  32");
    EXPECT_EQ(t.ProjectLines[hl::FirstPipeLine + 5].substr(0, 13), "  32   33  25");
}

TEST_F(Optimiser, APairWithAtMostOneTenthOfAMetreFormsNoGroup) {
    // Medium steel: riser and main are the only 80 mm pipes.
    for (double length : {0.1, 0.1001}) {
        SCOPED_TRACE(length);
        // Type 1 at index 8 is the 80 mm entry of this case. A summed length of 0.1 m forms no
        // group, while 0.1001 m does.
        s().net.LengthByTypeSize(1, 8) = length;
        auto w = open();
        const bool formed = length > 0.1;
        EXPECT_EQ(w->List1->count(), formed ? 3 : 2);
        EXPECT_EQ(s().net.PipeInts(1, pi::SizeGroupRow), formed ? 3 : 0);
        EXPECT_EQ(s().net.PipeInts(2, pi::SizeGroupRow), formed ? 3 : 0);
        // Closes with no moves, so no box is shown and the next round starts clean.
        w->Command2_Click();
    }
}

TEST_F(Optimiser, AGroupWithoutPipesShowsTheStartValuesOfItsMinimum) {
    // Heavy steel 40 mm summed by some earlier check, with no such pipe now.
    s().net.LengthByTypeSize(2, 5) = 4.0;
    auto w = open();
    ASSERT_EQ(w->List1->count(), 4);
    int empty = -1;
    for (int r = 0; r < 4; ++r)
        if (w->optimiser()->groups()[std::size_t(r)].pipes == 0) empty = r;
    ASSERT_GE(empty, 0);
    // substr(27) keeps the end of the length and both velocities. A group without pipes shows
    // 999.90 as its minimum, the start value at opening.
    EXPECT_EQ(line(*w, empty).substr(27), "    0.00  999.90    0.00");
    w->List1->setCurrentRow(entryOf(*w, 25));
    w->Command3_Click();
    // After the recalculation run by Increase, the same empty group shows 9999.90, the start value
    // that run uses.
    EXPECT_EQ(line(*w, empty).substr(27), "    0.00 9999.90    0.00");
    // One move was made, so Cancel's warning needs an answer.
    env.ui.host.replies.push_back(MsgReply::OK);
    w->Command2_Click();
}

TEST_F(Optimiser, WithoutAGroupThereIsNothingToMove) {
    // Zeroing every summed length leaves no group to list.
    for (int t = 0; t <= PipeTypeRowsTop; ++t)
        for (int k = 0; k <= SizeIndexTop; ++k) s().net.LengthByTypeSize(t, k) = 0;
    auto w = open();
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_FALSE(w->Command3->isEnabled());
    // The button is disabled, but the handler called directly must still do nothing.
    w->Command3_Click();
    EXPECT_TRUE(env.ui.host.messages.empty());
    EXPECT_EQ(s().IntVars[iv::OptimiserChanges], 0);
}

TEST_F(Optimiser, TheSummarysOptimiseButtonOpensItModallyOverTheSummary) {
    frmCalcSummary window(s());
    window.Form_Load();
    window.show();
    ASSERT_FALSE(window.cmdOptimise->isHidden());
    // Set to 2 to show that the button resets it, as the driver sees entry 0.
    s().IntVars[iv::OptimiserRow] = 2;
    std::string caption;
    int entry = -1;
    bool overSummary = false;
    ScriptedModalHost modal;
    modal.attach(s());
    modal.expect("QORF32", [&](QDialog& d) {
        auto* q = qobject_cast<QORF32*>(&d);
        ASSERT_NE(q, nullptr);
        caption = q->windowTitle().toStdString();
        entry = q->List1->currentRow();
        overSummary = q->parentWidget() == &window && q->isModal();
        // Apply with nothing changed closes the optimiser quietly, so the summary stays open.
        q->Command1_Click(); // Apply with nothing changed
    });
    // QAbstractButton::click emits clicked without a mouse event, and the scripted modal host runs
    // the driver before it returns.
    window.cmdOptimise->click();
    EXPECT_EQ(caption, "Optimise pipe sizes on Self-test 2 - two ranges on a riser, Hazen-Williams");
    EXPECT_EQ(entry, 0); // the button starts at the first group
    EXPECT_TRUE(overSummary);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(env.ui.host.messages.empty());
}

} // namespace
} // namespace qor::test
