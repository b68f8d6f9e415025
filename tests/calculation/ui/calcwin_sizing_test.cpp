// frmCalcAutoSize driven as the user drives it, on a project read by the
// checker: the head distances and information text, the clamps of the three
// criteria and the minimum size, the per-metre limit of criterion 3, the
// removal of every pipe size, and Cancel during a run.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "calculation/calc_run.h"
#include "calculation/sizing_criteria.h"
#include "calculation/ui/frm_calc_auto_size.h"
#include "calcwin_support.h"
#include "checker/checker_project.h"
#include "checker/pipe_line.h"
#include "core/last_state.h"
#include "core/ui/last_trap.h"
#include "platform/text_encoding.h"
#include "projectfiles/undo_store.h"
#include "support/ui/clicks.h"
#include "support/ui/entry_roads.h"
#include "support/ui/number_entries.h"
#include "support/user_locale.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// A main of 50 m and two heads: node 30 at 80 m, node 40 at 60 m; the
// branch to node 40 has no size.
const std::vector<std::string> kSizingProject = {
    "10 20 65 50 E",
    "20 30 50 30 N 1 0 1 9",
    "20 40 0 10 S 1 0 1 9",
};

struct SizingProject : CheckerProject {
    SizingProject() {
        lines(kSizingProject);
        check(CheckMode::Full);
        ui.host.allowUnscripted = true;
    }
};

TEST(CalcwinSizing, LoadShowsTheCriterionTheLimitsAndTheHeadDistances) {
    SizingProject pr;
    Session& s = pr.s();
    ASSERT_EQ(s.IntVars[iv::PipeCount], 3);
    ASSERT_EQ(s.IntVars[iv::HeadCount], 2);
    ASSERT_EQ(s.IntVars[iv::UnsizedPipeCount], 1);
    s.IntVars[iv::SizingCriterion] = 2;
    s.FloatVars[fv::MaxVelocity] = 6;
    s.FloatVars[fv::SizingMaxLossPerMetre] = 50;
    s.FloatVars[fv::SizingMaxLoss] = 5;
    s.FloatVars[fv::SizingMinSize] = 25;
    s.FloatVars[fv::HighestHeadLevel] = 2.5;

    frmCalcAutoSize dialog(s);
    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), "Calculation of unsized pipes");
    EXPECT_EQ(dialog.ot[sizebox::MaxVelocity]->text(), "6.00");
    EXPECT_EQ(dialog.ot[sizebox::MaxLossPerMetre]->text(), "50.00");
    EXPECT_EQ(dialog.ot[sizebox::MaxTotalLoss]->text(), "5.00");
    EXPECT_EQ(dialog.ot[sizebox::MinSize]->text(), "25");
    EXPECT_TRUE(dialog.Option2->isChecked());
    EXPECT_FALSE(dialog.ot[sizebox::MaxVelocity]->isEnabled());
    EXPECT_TRUE(dialog.ot[sizebox::MaxLossPerMetre]->isEnabled());
    EXPECT_FALSE(dialog.ot[sizebox::MaxTotalLoss]->isEnabled());
    EXPECT_TRUE(dialog.ot[sizebox::MinSize]->isEnabled());
    EXPECT_EQ(pr.app.status[1], "Click on 'OK' to begin the hydraulic balancing of your system");

    EXPECT_EQ(s.IntVars[iv::FurthestHeadNode], 30);
    EXPECT_FLOAT_EQ(float(s.FloatVars[fv::FurthestHeadDistance]), 80.0f);
    EXPECT_EQ(s.IntVars[iv::NearestHeadNode], 40);
    EXPECT_FLOAT_EQ(float(s.FloatVars[fv::NearestHeadDistance]), 60.0f);
    EXPECT_EQ(dialog.Label2->text().toStdString(),
              "Number of unsized pipes   =     1\n"
              "   Number of sized pipes   =     2\n"
              "Furthest head node =   30 =    80.00 m\n"
              "  Nearest head node =   40 =    60.00 m\n"
              "Highest head above source =     2.50 m\n");

    dialog.show();
    click(dialog.Option3);
    EXPECT_FALSE(dialog.ot[sizebox::MaxVelocity]->isEnabled());
    EXPECT_FALSE(dialog.ot[sizebox::MaxLossPerMetre]->isEnabled());
    EXPECT_TRUE(dialog.ot[sizebox::MaxTotalLoss]->isEnabled());
    EXPECT_TRUE(dialog.ot[sizebox::MinSize]->isEnabled());
}

TEST(CalcwinSizing, HeadsOnOneBranchAndEqualDistances) {
    // A range of three heads: the last is furthest, the first nearest.
    {
        CheckerProject pr;
        pr.lines({"10 20 65 5 E 1 0 1 9", "20 30 50 4 E 1 0 1 9", "30 40 50 4 E 1 0 1 9"});
        pr.check(CheckMode::Full);
        findHeadDistances(pr.s());
        EXPECT_EQ(pr.s().IntVars[iv::FurthestHeadNode], 40);
        EXPECT_FLOAT_EQ(float(pr.s().FloatVars[fv::FurthestHeadDistance]), 13.0f);
        EXPECT_EQ(pr.s().IntVars[iv::NearestHeadNode], 20);
        EXPECT_FLOAT_EQ(float(pr.s().FloatVars[fv::NearestHeadDistance]), 5.0f);
    }
    // Two heads at the same distance: the first found stays.
    {
        CheckerProject pr;
        pr.lines({"10 20 65 5 E", "20 30 50 4 N 1 0 1 9", "20 40 50 4 S 1 0 1 9"});
        pr.check(CheckMode::Full);
        findHeadDistances(pr.s());
        EXPECT_EQ(pr.s().IntVars[iv::FurthestHeadNode], 30);
        EXPECT_EQ(pr.s().IntVars[iv::NearestHeadNode], 30);
    }
}

// Limits typed into the sizing dialog: the velocity while the first
// criterion is chosen, then the case's criterion, the other limits and OK.
struct SizingCase {
    QRadioButton* frmCalcAutoSize::*option;
    const char* velocity;
    const char* perMetre;
    const char* total;
    const char* minSize;
    double velocityAfter, perMetreAfter, totalAfter, minSizeAfter;
};

std::unique_ptr<frmCalcAutoSize> typeSizingLimits(Session& s, const SizingCase& c) {
    s.IntVars[iv::SizingCriterion] = 1;
    auto dialog = std::make_unique<frmCalcAutoSize>(s);
    dialog->Form_Load();
    dialog->show();
    dialog->ot[sizebox::MaxVelocity]->setText(c.velocity); // typed while its criterion is chosen
    click((*dialog).*c.option);
    dialog->ot[sizebox::MaxLossPerMetre]->setText(c.perMetre);
    dialog->ot[sizebox::MaxTotalLoss]->setText(c.total);
    dialog->ot[sizebox::MinSize]->setText(c.minSize);
    click(dialog->cmdOK);
    return dialog;
}

TEST(CalcwinSizing, OkClampsOnlyTheChosenCriterionAndTheMinimumSize) {
    const SizingCase cases[] = {
        {&frmCalcAutoSize::Option1, "0.2", "50", "5", "25", 0.5, 50, 5, 25},
        {&frmCalcAutoSize::Option1, "80", "50", "5", "0.5", 50, 50, 5, 0},
        {&frmCalcAutoSize::Option1, "7", "5000", "0.1", "350", 7, 5000, 0.1, 300}, // others stored as typed
        {&frmCalcAutoSize::Option2, "99", "0.5", "5", "25", 99, 1, 5, 25},
        {&frmCalcAutoSize::Option2, "6", "1500", "5", "", 6, 1000, 5, 0},
        {&frmCalcAutoSize::Option3, "6", "50", "0.2", "32", 6, 50, 0.5, 32},
        {&frmCalcAutoSize::Option3, "6", "50", "60", "32", 6, 50, 50, 32},
    };
    for (const SizingCase& c : cases) {
        SizingProject pr;
        Session& s = pr.s();
        EXPECT_FALSE(typeSizingLimits(s, c)->isVisible());
        EXPECT_FLOAT_EQ(float(s.FloatVars[fv::MaxVelocity]), float(c.velocityAfter)) << c.velocity;
        EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingMaxLossPerMetre]), float(c.perMetreAfter)) << c.perMetre;
        EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingMaxLoss]), float(c.totalAfter)) << c.total;
        EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingMinSize]), float(c.minSizeAfter)) << c.minSize;
        EXPECT_EQ(s.IntVars[iv::CancelRequested], 0);
    }
}

// The limits of the criteria not chosen are stored as typed, within the
// ranges the last-state file keeps them in (a number beyond is taken at the
// end of its range); the file written at the close keeps them and the next
// start reads it back. A number too small to be told from 0 is kept as 0.
TEST(CalcwinSizing, LimitsStoredAsTypedReadBackFromTheLastStateFile) {
    const SizingCase cases[] = {
        {&frmCalcAutoSize::Option1, "7", "5000", "-3", "25", 7, 5000, -3, 25},
        {&frmCalcAutoSize::Option2, "-5", "50", "80", "1e37", -5, 50, 80, 300},
        {&frmCalcAutoSize::Option3, "2e37", "-1e38", "5", "1e-40", 1000, -100000, 5, 0},
        {&frmCalcAutoSize::Option1, "1e38", "1e-40", "-1e38", "32", 50, 0, -1000, 32},
        {&frmCalcAutoSize::Option2, "-1E+30", "1E+30", "1E+30", "32", -1000, 1000, 1000, 32},
        {&frmCalcAutoSize::Option3, "999", "99999", "-999", "32", 999, 99999, 0.5, 32},
    };
    for (const SizingCase& c : cases) {
        SCOPED_TRACE(std::string(c.velocity) + " " + c.perMetre + " " + c.total + " " + c.minSize);
        SizingProject pr;
        Session& s = pr.s();
        EXPECT_FALSE(typeSizingLimits(s, c)->isVisible());
        EXPECT_FLOAT_EQ(float(s.FloatVars[fv::MaxVelocity]), float(c.velocityAfter));
        EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingMaxLossPerMetre]), float(c.perMetreAfter));
        EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingMaxLoss]), float(c.totalAfter));
        EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingMinSize]), float(c.minSizeAfter));

        WitnessedSession next;
        EXPECT_EQ(readLastStateText(next, lastStateText(s, "10:00", "01/01/2026")), "");
        EXPECT_FLOAT_EQ(float(next.FloatVars[fv::MaxVelocity]), float(c.velocityAfter));
        EXPECT_FLOAT_EQ(float(next.FloatVars[fv::SizingMaxLossPerMetre]), float(c.perMetreAfter));
        EXPECT_FLOAT_EQ(float(next.FloatVars[fv::SizingMaxLoss]), float(c.totalAfter));
        EXPECT_FLOAT_EQ(float(next.FloatVars[fv::SizingMinSize]), float(c.minSizeAfter));
        EXPECT_EQ(next.IntVars[iv::SizingCriterion], s.IntVars[iv::SizingCriterion]);
    }
}

// What designers type or paste into the four boxes, in their locales: a
// number a box holds whole is what OK reads, then brought into the chosen
// criterion's range; beyond what a limit can take, or a grouped number, is
// told in the box, which keeps the focus, and nothing is stored: no limit
// cut short, nothing for the last trap.
TEST(CalcwinSizing, WhatEntersALimitOrTheMinimumSizeIsReadWholeOrTold) {
    // OK's outcome for the numbers the entries hold, 2.5, 12 and 1234.5,
    // with the box's criterion chosen.
    struct Box {
        int box;
        const char* words; // how a message names it
        QRadioButton* frmCalcAutoSize::*option;
        int slot;
        double after[3];
    };
    const Box boxes[] = {
        {sizebox::MaxVelocity, "the maximum velocity", &frmCalcAutoSize::Option1, fv::MaxVelocity, {2.5, 12, 50}},
        {sizebox::MaxLossPerMetre, "the maximum pressure drop per metre", &frmCalcAutoSize::Option2,
         fv::SizingMaxLossPerMetre, {2.5, 12, 1000}},
        {sizebox::MaxTotalLoss, "the maximum pressure drop to the furthest head", &frmCalcAutoSize::Option3,
         fv::SizingMaxLoss, {2.5, 12, 50}},
        {sizebox::MinSize, "the minimum pipe size", &frmCalcAutoSize::Option1, fv::SizingMinSize, {2.5, 12, 300}},
    };
    const double held[3] = {2.5, 12, 1234.5};
    const int limitSlots[] = {fv::MaxVelocity, fv::SizingMaxLossPerMetre, fv::SizingMaxLoss, fv::SizingMinSize};
    const double loaded[] = {6, 50, 5, 25};
    auto* app = QorApplication::instance();
    ASSERT_NE(app, nullptr);

    auto enter = [&](const char* locale, const Box& b, const QString& text, Road road, std::optional<double> number,
                     const char* title) {
        SizingProject pr;
        Session& s = pr.s();
        winhelp::LastTrapReports reports(s);
        const int untrapped = app->untrapped();
        for (int i = 0; i < 4; ++i) s.FloatVars[std::size_t(limitSlots[i])] = loaded[i];
        s.IntVars[iv::SizingCriterion] = 0;
        s.IntVars[iv::CancelRequested] = 1;
        frmCalcAutoSize dialog(s);
        dialog.Form_Load();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        click(dialog.*b.option);
        QLineEdit* target = dialog.ot[b.box];
        enterByRoad(target, text, road);
        const QString shown = target->text();
        SCOPED_TRACE(std::string(locale) + ", " + roadName(road) + ", " + b.words + ": \"" + shown.toStdString() +
                     "\"");
        click(dialog.cmdOK);
        EXPECT_EQ(app->untrapped(), untrapped);
        const auto& said = pr.ui.host.messages;
        if (!number) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].title, title);
            EXPECT_NE(said[0].text.find("\"" + shortForMessage(shown.toStdString()) + "\" in " + b.words + " "),
                      std::string::npos)
                << said[0].text;
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(target->hasFocus());
            EXPECT_EQ(target->text(), shown);
            for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(s.FloatVars[std::size_t(limitSlots[i])], loaded[i]) << i;
            EXPECT_EQ(s.IntVars[iv::SizingCriterion], 0);
            EXPECT_EQ(s.IntVars[iv::CancelRequested], 1);
            return;
        }
        const int k = int(std::find(held, held + 3, *number) - held);
        ASSERT_LT(k, 3);
        for (const auto& m : said) ADD_FAILURE() << m.text;
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FLOAT_EQ(float(s.FloatVars[std::size_t(b.slot)]), float(b.after[k]));
        EXPECT_EQ(s.IntVars[iv::CancelRequested], 0);
    };

    forEachEntry([&](const EntryCase& c) {
        const char* title = c.entry.name == "grouped" ? "Not a number" : "Number too large";
        for (const Box& b : boxes) enter(c.locale, b, c.entry.text, c.road, c.entry.held, title);
    });
    // Beyond what the last-state file keeps, either way, and words: told.
    const struct {
        int box;
        const char* text;
        const char* title;
    } told[] = {
        {sizebox::MaxLossPerMetre, "-1e39", "Number too large"},
        {sizebox::MinSize, "1e999", "Number too large"},
        {sizebox::MaxVelocity, "7.25x", "Not a number"},
    };
    for (const auto& c : told) enter("the run's locale", boxes[c.box], c.text, Road::Typed, std::nullopt, c.title);
}

TEST(CalcwinSizing, ATypedCommaEntersAPoint) {
    SizingProject pr;
    Session& s = pr.s();
    s.IntVars[iv::SizingCriterion] = 2;
    frmCalcAutoSize dialog(s);
    dialog.Form_Load();
    dialog.show();
    dialog.ot[sizebox::MaxLossPerMetre]->setFocus();
    dialog.ot[sizebox::MaxLossPerMetre]->selectAll();
    QTest::keyClicks(dialog.ot[sizebox::MaxLossPerMetre], "0,5");
    EXPECT_EQ(dialog.ot[sizebox::MaxLossPerMetre]->text(), "0.5");
    click(dialog.cmdOK);
    EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingMaxLossPerMetre]), 1.0f);
}

// A box takes the focus with its value selected: wherever the click into it
// lands, the value typed replaces the one shown.
TEST(CalcwinSizing, AValueTypedIntoAClickedBoxReplacesTheOneShown) {
    SizingProject pr;
    Session& s = pr.s();
    s.IntVars[iv::SizingCriterion] = 2;
    frmCalcAutoSize dialog(s);
    dialog.Form_Load();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* box = dialog.ot[sizebox::MaxLossPerMetre];
    for (int x : landingPoints(box)) {
        SCOPED_TRACE(x);
        box->clearFocus();
        box->setText("0.125");
        clickAt(box, x);
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, "9");
        EXPECT_EQ(box->text(), "9");
    }
}

TEST(CalcwinSizing, CriterionThreeSharesTheLossOverThePathToTheFurthestHead) {
    SizingProject pr;
    Session& s = pr.s();
    s.IntVars[iv::SizingCriterion] = 3;
    frmCalcAutoSize dialog(s);
    dialog.Form_Load();
    dialog.show();
    dialog.ot[sizebox::MaxTotalLoss]->setText("2");
    click(dialog.cmdOK);
    EXPECT_EQ(s.IntVars[iv::SizingCriterion], 3);
    EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingLossPerMetre]), 25.0f); // 2 bar over 80 m
    // OK re-checks: the tables are read afresh.
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_EQ(s.IntVars[iv::PipeCount], 3);
}

TEST(CalcwinSizing, CriterionThreeWithoutADistanceKeepsThePreviousLimit) {
    // No head record: no path to share the loss over.
    CheckerProject pr;
    pr.ui.host.allowUnscripted = true;
    pr.lines({"10 20 65 5 E", "20 30 0 4 E"});
    pr.check(CheckMode::Full);
    Session& s = pr.s();
    s.IntVars[iv::SizingCriterion] = 3;
    s.FloatVars[fv::SizingLossPerMetre] = 12.5;
    frmCalcAutoSize dialog(s);
    dialog.Form_Load();
    ASSERT_EQ(s.FloatVars[fv::FurthestHeadDistance], 0);
    dialog.show();
    dialog.ot[sizebox::MaxTotalLoss]->setText("2");
    click(dialog.cmdOK);
    EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingLossPerMetre]), 12.5f);
    EXPECT_FLOAT_EQ(float(s.FloatVars[fv::SizingMaxLoss]), 2.0f);
    EXPECT_EQ(s.IntVars[iv::CancelRequested], 0);
}

TEST(CalcwinSizing, ZeroPipesAsksAndOnOkRemovesEverySize) {
    SizingProject pr;
    Session& s = pr.s();
    startUndoHistory(s.undo);
    const std::vector<std::string> before(s.ProjectLines.begin() + hl::FirstPipeLine, s.ProjectLines.begin() + 22);
    frmCalcAutoSize dialog(s);
    dialog.Form_Load();
    dialog.show();

    pr.ui.host.replies.push_back(MsgReply::Cancel);
    click(dialog.cmdZeroPipes);
    ASSERT_EQ(pr.ui.host.messages.size(), 1u);
    const MessageRequest& q = pr.ui.host.messages[0];
    EXPECT_EQ(q.text, "This option will remove all pipe sizes from the currant QOR project? ");
    EXPECT_EQ(q.title, "Auto Pipe Size");
    EXPECT_EQ(q.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(q.icon, MsgIcon::Exclamation);
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(std::vector<std::string>(s.ProjectLines.begin() + hl::FirstPipeLine, s.ProjectLines.begin() + 22), before);
    EXPECT_EQ(s.undo.HistoryCurrent, 0);
    EXPECT_TRUE(dialog.cmdZeroPipes->isEnabled());

    pr.ui.host.replies.push_back(MsgReply::OK);
    click(dialog.cmdZeroPipes);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(s.net.PipeInts(p, pi::NominalSize), 0);
        EXPECT_EQ(s.ProjectLines[std::size_t(hl::Last + p)], composePipeLine(s, p)) << "line of pipe " << p;
    }
    EXPECT_NE(s.ProjectLines[hl::FirstPipeLine], before[0]);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.undo.HistoryCurrent, 1);
    EXPECT_EQ(undoEntryLabel(s.undo, 1).rfind("All pipe size set to 0 mm", 0), 0u);
    EXPECT_FALSE(dialog.cmdZeroPipes->isEnabled());
    // The next check reads every pipe as unsized.
    pr.check();
    EXPECT_EQ(s.IntVars[iv::UnsizedPipeCount], 3);
}

// In a run: the sizing dialog comes instead of the options dialog, and its
// Cancel ends the run and disables the report menus.
TEST(CalcwinSizing, CancelInARunEndsIt) {
    ScopedYieldingUi ui;
    CalcWinApp app;
    ScopedCalcWindows windows;
    auto s = newCalcSession();
    ui.attach(*s);
    app.attach(*s);
    windows.attach(*s);
    loadNetwork(*s, headsOnBranches(3));
    s->net.PipeInts(3, pi::Unsized) = 1;
    s->net.PipeInts(3, pi::SizeIndex) = 0;
    s->IntVars[iv::UnsizedPipeCount] = 1;
    windows.expect("frmCalcAutoSize", [](QDialog& d) { click(static_cast<frmCalcAutoSize&>(d).cmdCancel); });
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
    EXPECT_EQ(windows.shown, std::vector<std::string>{"frmCalcAutoSize"});
    EXPECT_EQ(out.end, CalcEnd::Cancelled);
    EXPECT_EQ(s->IntVars[iv::CalcState], 1);
    EXPECT_EQ(app.menus, (std::map<std::string, bool>{{"Fdisp", false}, {"Fprint", false}, {"mnuCalcuationReport", false}}));
    EXPECT_GE(app.viewModes, 1);
}

} // namespace
} // namespace qor::test
