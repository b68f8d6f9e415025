// End of a run: the duty text, CalcState 3, the undo step, the menus, the
// summary window (always the calculation summary), the part save, the redraw,
// and the run's error report when something fails on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "calculation/calc_results.h"
#include "core/error_log.h"
#include "core/program_folder_env.h"
#include "projectfiles/undo_store.h"
#include "results_fixtures.h"
#include "results_support.h"
#include "support/scripted_uihost.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Checks the three forms of dutyText. SupplyInUse 1 labels the duty "Supply" and 0 labels it
// "Source". The flow prints with one decimal and the pressure with three, in fixed widths. A true
// second argument replaces the whole text with "Calculation Incomplete", whatever the registers
// hold.
TEST(RunEnd, DutyTextForms) {
    auto s = newCalcSession();
    CalcRun run(*s, calcmode::Interactive);
    s->FloatVars[fv::SourceFlow] = 1500;
    s->FloatVars[fv::SourcePressure] = 5;
    run.SupplyInUse = 1;
    EXPECT_EQ(dutyText(run, false), "Supply Duty =  1500.0 L/min @   5.000 bar");
    run.SupplyInUse = 0;
    EXPECT_EQ(dutyText(run, false), "Source Duty =  1500.0 L/min @   5.000 bar");
    EXPECT_EQ(dutyText(run, true), "Calculation Incomplete");
}

// Fixture for endOfRun on its own. The recording app and results UI sit in the session's hosts.
// The run is on a supply at 1500 L/min and 5 bar, with CalcState 2. The zoom, size-colour, redraw
// and project-data flags are all 1, so the test can see endOfRun clear each of them.
struct EndCase {
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;
    ResultsState st;
    ScopedScriptedUi ui;
    ResultsApp app{nullptr};
    RecordingResultsUi resultsUi;

    EndCase() {
        // The app is given the session and the session's hosts are given the app and results UI.
        // This two-way wiring is how endOfRun's menu, window, view and draw calls get recorded.
        app.session = s.get();
        ui.attach(*s);
        s->hosts.app = &app;
        s->hosts.calcResults = &resultsUi;
        run = std::make_unique<CalcRun>(*s, calcmode::Interactive);
        s->FloatVars[fv::SourceFlow] = 1500;
        s->FloatVars[fv::SourcePressure] = 5;
        run->SupplyInUse = 1;
        // Going in at 2; a finished end must leave CalcState at 3.
        s->IntVars[iv::CalcState] = 2;
        s->IntVars[iv::ZoomStage] = 2;
        s->IntVars[iv::SizeColoursOn] = 1;
        s->IntVars[iv::RedrawRequest] = 1;
        s->IntVars[iv::ProjectDataApplied] = 1;
    }
};

// Runs the full end once for each SummaryKind from 0 to 2. Whatever kind an earlier Reports
// command left behind, the window must see kind 0, the calculation summary.
TEST(RunEnd, CompleteRunInItsOrder) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        EndCase c;
        // A Reports command left its summary kind behind.
        c.s->IntVars[iv::SummaryKind] = kind;
        // Undo index before the end. endOfRun must push one step, so the index moves and the new
        // entry's label begins with the duty text followed by " calculated".
        const int entries = c.s->undo.HistoryCurrent;
        endOfRun(*c.run, c.st);
        const std::string duty = "Supply Duty =  1500.0 L/min @   5.000 bar";
        EXPECT_EQ(c.s->sd[sdv::CalcSummaryTitle], duty);
        EXPECT_EQ(c.s->IntVars[iv::CalcState], 3);
        EXPECT_EQ(c.s->sd[sdv::OperationLabel], duty + " calculated");
        EXPECT_NE(c.s->undo.HistoryCurrent, entries);
        EXPECT_EQ(undoEntryLabel(c.s->undo, c.s->undo.HistoryCurrent).rfind(duty + " calculated", 0), 0u);
        // The exact host-call order: the three menu enables, then the summary window, then the
        // view mode, then the draw. The window therefore opens after CalcState is 3 and the title
        // is set, as the values seen at the window confirm.
        const std::vector<std::string> order = {"enable|Fdisp", "enable|Fprint", "enable|mnuCalcuationReport",
                                                "summaryWindow", "viewMode", "draw"};
        EXPECT_EQ(c.app.events(), order);
        EXPECT_TRUE(c.app.menus["Fdisp"] && c.app.menus["Fprint"] && c.app.menus["mnuCalcuationReport"]);
        // The window found the calculation summary's state.
        EXPECT_EQ(c.app.calcStateAtSummary, 3);
        EXPECT_EQ(c.app.summaryKindAtSummary, 0);
        EXPECT_EQ(c.app.titleAtSummary, duty);
        // PartSaveOn is left off in this fixture, so no save question may be asked.
        EXPECT_EQ(c.resultsUi.saveQuestions, 0);
        // endOfRun must clear each of these four flags to 0.
        for (int slot : {iv::ProjectDataApplied, iv::ZoomStage, iv::SizeColoursOn, iv::RedrawRequest})
            EXPECT_EQ(c.s->IntVars[slot], 0) << slot;
    }
}

// An unbalanced run still ends normally. The title and operation label take "Calculation
// Incomplete", CalcState still reaches 3, and the summary window opens once.
TEST(RunEnd, UnbalancedRunStillCompletes) {
    EndCase c;
    c.st.NotBalanced = true;
    endOfRun(*c.run, c.st);
    EXPECT_EQ(c.s->sd[sdv::CalcSummaryTitle], "Calculation Incomplete");
    EXPECT_EQ(c.s->sd[sdv::OperationLabel], "Calculation Incomplete calculated");
    EXPECT_EQ(c.s->IntVars[iv::CalcState], 3);
    EXPECT_EQ(c.app.summaries, 1);
}

// With PartSaveOn the results UI is asked once. errorReportArmed is false afterwards, so later
// errors are no longer caught as the run's own report.
TEST(RunEnd, PartSaveAsksAfterTheSummaryWindow) {
    EndCase c;
    c.s->PartSaveOn = true;
    endOfRun(*c.run, c.st);
    EXPECT_EQ(c.resultsUi.saveQuestions, 1);
    EXPECT_FALSE(c.run->errorReportArmed);
}

// A whole run of the branched fixture.
struct WholeRun {
    // Declared first, so it is built before the session that writes into it and destroyed after
    // it.
    ScopedProgramFolder folder; // the error log goes here
    ResultsProject project = branchedWithSupply();
    std::unique_ptr<WitnessedSession> s = loadProject(project);
    ScopedScriptedUi ui;
    ResultsApp app{nullptr};
    RecordingResultsUi resultsUi;
    WholeRun() {
        app.session = s.get();
        ui.attach(*s);
        folder.attach(*s);
        s->hosts.app = &app;
        s->hosts.calcResults = &resultsUi;
    }
    // Each call starts from CalcState 2, the same state the endOfRun fixture uses.
    CalcOutcome run() {
        s->IntVars[iv::CalcState] = 2;
        return RunHydraulicCalculation(*s, calcmode::Interactive);
    }
    // Reads the whole error log as raw bytes. If the file was never written, the stream opens
    // nothing and the result is an empty string.
    std::string log() const {
        std::ifstream in(errorLogPath(*s), std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        return b.str();
    }
};

// The limit-lists step throws while the summary is being built. The run must end Failed with
// exactly one exclamation message. CalcState must drop to 1 and the source flow and pressure to 0.
// No summary window may open, and the earlier title must be kept. The log must hold exactly one
// entry with the error text.
TEST(RunEnd, ErrorWhileTheSummaryIsBuiltEndsInTheErrorReport) {
    WholeRun w;
    // A title from an earlier run, so the test can show that a failed run leaves it untouched.
    w.s->sd[sdv::CalcSummaryTitle] = "title of the last run";
    w.resultsUi.onLimitLists = [](CalcRun&) {
        throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
    };
    const CalcOutcome out = w.run();
    EXPECT_EQ(out.end, CalcEnd::Failed);
    ASSERT_EQ(w.ui.host.messages.size(), 1u);
    const auto& m = w.ui.host.messages[0];
    EXPECT_EQ(m.title, "Calculation Error");
    EXPECT_EQ(m.text, "QOR has not been able to complete the calculation please try selecting a new set of heads / nozzles");
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(w.s->IntVars[iv::CalcState], 1);
    EXPECT_EQ(w.s->FloatVars[fv::SourceFlow], 0.0);
    EXPECT_EQ(w.s->FloatVars[fv::SourcePressure], 0.0);
    EXPECT_EQ(w.app.summaries, 0);
    EXPECT_EQ(w.s->sd[sdv::CalcSummaryTitle], "title of the last run");
    const std::string log = w.log();
    // Searches again from one past each match, so a doubled log entry would count as 2.
    std::size_t entries = 0;
    for (std::size_t at = log.find("Subscript out of range"); at != std::string::npos;
         at = log.find("Subscript out of range", at + 1))
        ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_NE(log.find("9 : QOR"), std::string::npos);

    // CalcState 1: the next calculation runs in full.
    w.resultsUi.onLimitLists = nullptr;
    w.ui.host.clear();
    const CalcOutcome again = w.run();
    EXPECT_EQ(again.end, CalcEnd::Complete);
    EXPECT_EQ(w.app.summaries, 1);
    EXPECT_EQ(w.s->IntVars[iv::CalcState], 3);
    // And a further call of an unchanged network returns at once.
    w.app.log.clear();
    EXPECT_EQ(RunHydraulicCalculation(*w.s, calcmode::Interactive).end, CalcEnd::AlreadyCalculated);
    EXPECT_TRUE(w.app.events().empty());
}

// Errors after the save question reach the caller; before it the run reports.
class ThrowingDrawApp : public ResultsApp {
public:
    using ResultsApp::ResultsApp;
    // drawView is the last host call of the end, coming after the summary window and the view
    // mode. Throwing here therefore lands after the part-save question.
    void drawView() override { throw QorError(err::Overflow, "QOR", "Overflow"); }
};

// With the question answered, the draw error leaves RunHydraulicCalculation as a QorError. The
// window has already opened once and no message is shown.
TEST(RunEnd, ErrorsAfterTheAnsweredSaveQuestionReachTheCaller) {
    ScopedProgramFolder folder;
    ResultsProject project = branchedWithSupply();
    auto s = loadProject(project);
    folder.attach(*s);
    ScopedScriptedUi ui;
    ui.attach(*s);
    ThrowingDrawApp app(s.get());
    RecordingResultsUi resultsUi;
    s->hosts.calcResults = &resultsUi;
    s->PartSaveOn = true;
    EXPECT_THROW(RunHydraulicCalculation(*s, calcmode::Interactive), QorError);
    EXPECT_EQ(resultsUi.saveQuestions, 1);
    EXPECT_EQ(app.summaries, 1);
    EXPECT_TRUE(ui.host.messages.empty());

    // The question not asked: the run's own report takes the same error.
    auto s2 = loadProject(project);
    folder.attach(*s2);
    ui.attach(*s2);
    s2->hosts.calcResults = &resultsUi;
    app.session = s2.get();
    s2->hosts.app = &app;
    s2->PartSaveOn = true;
    // With answerSave false the same draw error is caught by the run instead. The run ends Failed
    // with CalcState 1 and one "Calculation Error" message.
    resultsUi.answerSave = false;
    const CalcOutcome out = RunHydraulicCalculation(*s2, calcmode::Interactive);
    EXPECT_EQ(out.end, CalcEnd::Failed);
    EXPECT_EQ(s2->IntVars[iv::CalcState], 1);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Calculation Error");
}

} // namespace
} // namespace qor::test
