// The pipe-size optimiser without its window, on a network small enough to
// work by hand: its groups, a move that recalculates, the refusals at either
// end of the size line, and Cancel.
//
// Source 1 -> 2 (80.8 mm bore, 10 m), 2 -> 3 (36.0 mm, 6 m), 3 -> 4 (27.3 mm,
// 12 m), all level, Hazen-Williams C 120; one head at node 4, K 80, 12 m2 at
// 5 mm/min: it draws its design flow of 60 L/min at (60/80)^2 = 0.5625 bar.
// Each pipe drops 605000 L Q^1.85 / (C^1.85 d^4.87) bar with Q = 60 L/min:
//   80.8 mm, 10 m: 0.00202     36.0 mm, 6 m: 0.04375    27.3 mm, 12 m: 0.34463
// so the source needs 60 L/min at 0.794 bar. Moving the 27 mm group one size
// up makes pipe 3 a 36.0 mm pipe (12 m: 0.08750): 0.5625 + 0.00202 + 0.04375 +
// 0.08750 = 0.643 bar, 0.151 bar less. Velocities are Q / (pi d^2 / 4):
// 1.71 m/s at 27.3 mm, 0.98 at 36.0, 0.20 at 80.8.
#include <gtest/gtest.h>

#include <cmath>

#include "calculation/calc_columns.h"
#include "calculation/calc_run.h"
#include "calculation/optimiser.h"
#include "core/format.h"
#include "projectfiles/undo_store.h"
#include "support/scripted_uihost.h"
#include "test_network.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

double hwDrop(double length, double bore) {
    return 605000.0 * length / (std::pow(120, 1.85) * std::pow(bore, 4.87)) * std::pow(60.0, 1.85);
}
double velocity(double bore) { return 0.001 / (M_PI / 4 * (bore / 1000) * (bore / 1000)); }

class OptimiserLogic : public ::testing::Test {
protected:
    void SetUp() override {
        n.pipes = {pipeOf(1, 2, 80.8, 10), pipeOf(2, 3, 36.0, 6), pipeOf(3, 4, 27.3, 12)};
        n.heads = {THead{3, 80, 12, 5, 0}};
        scripted.attach(*s);
        loadNetwork(*s, n);
        // What the checker leaves beside the tables loadNetwork fills: the
        // type's name, the sizes it read and the length per type and size.
        s->pipeData.PipeTypeNames[1] = {"MS", "Medium steel"};
        for (int p = 1; p <= 3; ++p) {
            // Each pipe's line, as the checker numbers them.
            s->net.PipeInts(p, pi::ProjectLineNo) = hl::FirstPipeLine + p - 1;
            s->net.PipeInts(p, pi::SavedSizeIndex) = s->net.PipeInts(p, pi::SizeIndex);
            s->net.PipeInts(p, pi::SavedNominalSize) = s->net.PipeInts(p, pi::NominalSize);
            s->net.LengthByTypeSize(1, s->net.PipeInts(p, pi::SizeIndex)) += s->net.PipeFloats(p, pf::PipeLength);
        }
        ASSERT_TRUE(RunHydraulicCalculation(*s, calcmode::Silent).converged());
    }
    int size(int p) const { return s->net.PipeInts(p, pi::NominalSize); }
    double pressure() const { return s->FloatVars[fv::SourcePressure]; }

    TNetwork n;
    ScopedScriptedUi scripted;
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    const double opening = 0.5625 + hwDrop(10, 80.8) + hwDrop(6, 36.0) + hwDrop(12, 27.3);
};

TEST_F(OptimiserLogic, OpensOnTheHandWorkedDutyWithOneGroupPerSize) {
    EXPECT_NEAR(s->FloatVars[fv::SourceFlow], 60.0, 0.05);
    EXPECT_NEAR(pressure(), opening, 0.001);
    PipeSizeOptimiser o(*s);
    EXPECT_EQ(o.originalDutyText(), "Original source duty = 60.0 L/min @ 0.794 bar");
    ASSERT_EQ(o.groupCount(), 3);
    struct Expected {
        int size, pipe;
        double length, bore;
    } expected[] = {{27, 3, 12, 27.3}, {36, 2, 6, 36.0}, {81, 1, 10, 80.8}};
    for (int r = 1; r <= 3; ++r) {
        const SizeGroup& g = o.groups()[std::size_t(r - 1)];
        const Expected& e = expected[r - 1];
        EXPECT_EQ(g.openSize, e.size) << r;
        EXPECT_EQ(g.revisedSize, e.size) << r;
        EXPECT_EQ(g.pipes, 1) << r;
        EXPECT_DOUBLE_EQ(g.length, e.length) << r;
        EXPECT_NEAR(g.minVelocity, velocity(e.bore), 0.005) << r;
        EXPECT_NEAR(g.maxVelocity, velocity(e.bore), 0.005) << r;
        EXPECT_EQ(s->net.PipeInts(e.pipe, pi::SizeGroupRow), r);
    }
    EXPECT_EQ(o.groupLine(1), "   27       27     MS    1    12.00    1.71    1.71");
    EXPECT_EQ(s->FloatVars[fv::PreviousSourcePressure], pressure());
}

TEST_F(OptimiserLogic, ALargerRangePipeLowersTheSourcePressureByTheHandWorkedDrop) {
    PipeSizeOptimiser o(*s);
    ASSERT_EQ(o.stepGroup(1, 1), SizeMove::Moved);
    EXPECT_EQ(o.groups()[0].revisedSize, 36);
    EXPECT_EQ(size(3), 27) << "the pipes change only with resize";
    o.resize(1);
    EXPECT_EQ(size(3), 36);
    EXPECT_EQ(s->net.PipeInts(3, pi::SizeIndex), 2);
    EXPECT_EQ(size(1), 81);
    EXPECT_EQ(size(2), 36);
    const double moved = 0.5625 + hwDrop(10, 80.8) + hwDrop(18, 36.0);
    EXPECT_NEAR(s->FloatVars[fv::SourceFlow], 60.0, 0.05);
    EXPECT_NEAR(pressure(), moved, 0.001);
    EXPECT_EQ(PipeSizeOptimiser::revisedDutyText(*s), " Revised source duty = 60.0 L/min @ 0.643 bar");
    EXPECT_EQ(s->IntVars[iv::OptimiserChanges], 1);
    EXPECT_EQ(s->IntVars[iv::OptimiserLastSize], 36);
    const std::string status = o.takeRecalculation();
    EXPECT_NE(status.find(" and pressure by -0.151 bars from previous calculation"), std::string::npos) << status;
    // The group keeps its row and its revised size; its pipe now runs slower.
    EXPECT_EQ(o.groups()[0].revisedSize, 36);
    EXPECT_NEAR(o.groups()[0].maxVelocity, velocity(36.0), 0.005);
    EXPECT_EQ(o.changedPipes(), 1);
    // Cancel puts back the sizes the checker read and asks for a recalculation.
    EXPECT_TRUE(o.cancel());
    EXPECT_EQ(size(3), 27);
    EXPECT_EQ(s->net.PipeInts(3, pi::SizeIndex), 1);
    EXPECT_EQ(o.changedPipes(), 0);
}

// Apply as the command: the count told, the undo step, then the windows go,
// then the re-check of the revised lines.
TEST_F(OptimiserLogic, ApplyRecordsTheUndoStepClosesTheWindowsAndReChecks) {
    PipeSizeOptimiser o(*s);
    ASSERT_EQ(o.stepGroup(1, 1), SizeMove::Moved);
    o.resize(1);
    s->IntVars[iv::ZoomStage] = 2;
    s->IntVars[iv::DataChanged] = 0;
    scripted.host.clear();
    scripted.host.allowUnscripted = true;
    const int entries = s->undo.HistoryCurrent;
    int unloadsSeen = 0;
    std::size_t messagesAtUnload = 0;
    const int n = o.commit([&] {
        ++unloadsSeen;
        EXPECT_EQ(s->undo.HistoryCurrent, entries + 1) << "the snapshot before the windows go";
        EXPECT_EQ(s->IntVars[iv::ZoomStage], 0);
        messagesAtUnload = scripted.host.messages.size();
    });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(unloadsSeen, 1);
    ASSERT_GE(scripted.host.messages.size(), 1u);
    EXPECT_EQ(scripted.host.messages[0].title, " 1 changes made to pipe sizes");
    EXPECT_EQ(messagesAtUnload, 1u);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    EXPECT_EQ(undoEntryLabel(s->undo, entries + 1).rfind("Pipe sizes optimised at ", 0), 0u);
    EXPECT_EQ(s->ProjectLines[std::size_t(s->net.PipeInts(3, pi::ProjectLineNo))].substr(0, 15), "   3    4  36  ");
    // The re-check ran after the windows went: this network names no design
    // authority, which is the first thing a check tells.
    ASSERT_EQ(scripted.host.messages.size(), 2u);
    EXPECT_EQ(scripted.host.messages[1].title, "Error with design authority");
}

TEST_F(OptimiserLogic, ApplyWithoutChangesRecordsNothing) {
    PipeSizeOptimiser o(*s);
    const int entries = s->undo.HistoryCurrent;
    bool unloaded = false;
    EXPECT_EQ(o.commit([&] { unloaded = true; }), 0);
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(s->undo.HistoryCurrent, entries);
    EXPECT_TRUE(scripted.host.messages.empty());
}

TEST_F(OptimiserLogic, NoSizeBeyondEitherEndOfTheLine) {
    PipeSizeOptimiser o(*s);
    struct Case {
        int row, step;
        SizeMove move;
        const char* text;
    } cases[] = {{1, -1, SizeMove::AtSmallest, " 27 mm is the smallest diameter applicable to MS pipe"},
                 {3, 1, SizeMove::AtLargest, " 81 mm is the largest diameter applicable to MS pipe"}};
    for (const Case& c : cases) {
        scripted.host.clear();
        scripted.host.replies = {MsgReply::OK};
        EXPECT_EQ(o.stepGroup(c.row, c.step), c.move) << c.text;
        ASSERT_EQ(scripted.host.messages.size(), 1u);
        EXPECT_EQ(scripted.host.messages[0].text, c.text);
        EXPECT_EQ(scripted.host.messages[0].title, "Sorry - cannot change size");
    }
    EXPECT_EQ(o.groups()[0].revisedSize, 27);
    EXPECT_EQ(o.groups()[2].revisedSize, 81);
    EXPECT_NEAR(pressure(), opening, 0.001);
    EXPECT_EQ(s->IntVars[iv::OptimiserChanges], 0);
    EXPECT_FALSE(o.cancel()) << "no move, no recalculation";
}

} // namespace
} // namespace qor::test
