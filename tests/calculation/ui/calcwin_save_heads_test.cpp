// Saving the operating heads as a new project, from the summary window and
// at the end of a run: the question, the save dialog, a file with every pipe
// and only the operating heads, the undo step, and the composition registers
// emptied on every way out.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

#include "calculation/calc_run.h"
#include "calculation/save_operating_heads.h"
#include "calculation/ui/frm_calc_summary.h"
#include "calcwin_support.h"
#include "checker/checker_project.h"
#include "checker/pipe_line.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/save_request.h"
#include "projectfiles/undo_store.h"

namespace qor::test {
namespace {

// Stands in for the save dialog: each call records the settings it was shown and returns the
// scripted name, so a test can check both how often the dialog appeared and what it was asked to
// show.
class ScriptedSaveDialog : public SaveFileDialog {
public:
    std::string answer;
    // One entry per call, in order; an empty vector means the dialog never opened.
    std::vector<SaveDialogSettings> shown;
    std::string showSaveAs(const SaveDialogSettings& settings) override {
        shown.push_back(settings);
        return answer;
    }
};

// A main and a range of twenty heads; heads 2, 5, 9, 14 and 20 operate.
struct TwentyHeads : CheckerProject {
    // Builds 21 pipes, a main and twenty heads, then sets the session so that the save question is
    // offered: heads selected, five operating, no re-check pending.
    explicit TwentyHeads(const std::string& projectPath) {
        std::vector<std::string> l{"10 20 65 5 E"};
        for (int i = 0; i < 20; ++i)
            l.push_back(std::to_string(20 + 10 * i) + " " + std::to_string(30 + 10 * i) + " 25 3 E 1 0 1 9");
        lines(l);
        // The settings below come after the full check, so they are the state each test starts
        // from.
        check(CheckMode::Full);
        Session& s = this->s();
        s.sd[sdv::ProductTitle] = "QOR";
        s.sd[sdv::ProjectFilePath] = projectPath;
        s.IntVars[iv::HeadSelectionOn] = 1;
        // Heads are 1-based; every head is cleared first so only the five listed operate, matching
        // the count of 5 set next.
        for (int h = 1; h <= 20; ++h) s.net.HeadSelected[h] = 0;
        for (int h : {2, 5, 9, 14, 20}) s.net.HeadSelected[h] = 1;
        s.IntVars[iv::OperatingHeadCount] = 5;
        // RecheckNeeded 0 and a non-zero operating count are the two conditions the NotOffered
        // cases flip one at a time.
        s.IntVars[iv::RecheckNeeded] = 0;
        s.IntVars[iv::CalcState] = 3;
        s.IntVars[iv::SummaryKind] = 0;
        // Starts the undo history so HistoryCurrent begins at 0 and a save shows up as step 1.
        startUndoHistory(s.undo);
    }
};

// Copies ProjectLines entries 1 to 44 (begin+1 up to begin+45, exclusive); ProjectLines must hold
// at least 45 entries.
std::vector<std::string> projectLines(const Session& s) {
    return std::vector<std::string>(s.ProjectLines.begin() + 1, s.ProjectLines.begin() + 45);
}

TEST(CalcwinSaveHeads, FiveOfTwentyHeadsGoToANewProject) {
    TempDir dir;
    TwentyHeads pr((dir / "WHOLE.QOR").string());
    Session& s = pr.s();
    ASSERT_EQ(s.IntVars[iv::PipeCount], 21);
    ASSERT_EQ(s.IntVars[iv::HeadCount], 20);
    // The folder set here is what the dialog must offer as its initial folder.
    s.ProjectFolder = dir.str();
    // Cleared so that the later check shows the save did not mark the open project as changed.
    s.IntVars[iv::DataChanged] = 0;
    const auto linesBefore = projectLines(s);
    ScriptedSaveDialog dialog;
    pr.s().hosts.saveDialog = &dialog;
    const std::string path = (dir / "PART.QOR").string();
    dialog.answer = path;
    // The message host answers questions in the order replies are queued; this Yes answers the
    // save question.
    pr.ui.host.replies.push_back(MsgReply::Yes);

    frmCalcSummary w(s);
    w.Form_Load();
    w.show();
    ASSERT_FALSE(w.cmdSaveData->isHidden());
    QTest::mouseClick(w.cmdSaveData, Qt::LeftButton);

    // Only the question is shown; a save that succeeds adds no further message.
    ASSERT_EQ(pr.ui.host.messages.size(), 1u);
    const MessageRequest& q = pr.ui.host.messages[0];
    EXPECT_EQ(q.text, "Do you wish to save the operating heads in to a new QOR Project file?");
    EXPECT_EQ(q.title, "Save the operating heads");
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.icon, MsgIcon::Question);
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].fileName, "");
    EXPECT_EQ(dialog.shown[0].filter, "QOR Files|*.QOR");
    EXPECT_EQ(dialog.shown[0].filterIndex, 1);
    EXPECT_EQ(dialog.shown[0].title, "New QOR Project file name");
    EXPECT_EQ(dialog.shown[0].initialFolder, dir.str());

    // The new file: every pipe, five heads.
    CheckerProject back;
    // Reading the new file back gives all 21 pipes but only the 5 operating heads.
    ASSERT_TRUE(back.reopen(path));
    EXPECT_EQ(back.s().IntVars[iv::PipeCount], 21);
    EXPECT_EQ(back.s().IntVars[iv::HeadCount], 5);

    // The undo step names the file; the open project is unchanged.
    EXPECT_EQ(s.undo.HistoryCurrent, 1);
    // rfind with position 0 only matches at the start, so this checks that the label begins with
    // the text, whatever follows.
    EXPECT_EQ(undoEntryLabel(s.undo, 1).rfind("File " + path + " saved with 5 heads", 0), 0u)
        << undoEntryLabel(s.undo, 1);
    // The heads go to a separate file: the open project's lines, head count, path and changed flag
    // are untouched.
    EXPECT_EQ(projectLines(s), linesBefore);
    EXPECT_EQ(s.IntVars[iv::HeadCount], 20);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (dir / "WHOLE.QOR").string());
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    EXPECT_EQ(s.sd[sdv::ComposeOnlyTag], "");
    EXPECT_EQ(s.sd[sdv::ComposedPipeLine], "");
}

TEST(CalcwinSaveHeads, AFailingSaveIsReportedAndLaterEditsReachTheProjectLines) {
    TempDir dir;
    TwentyHeads pr((dir / "WHOLE.QOR").string());
    Session& s = pr.s();
    ScriptedSaveDialog dialog;
    pr.s().hosts.saveDialog = &dialog;
    // The folder "missing" is never created, so the write fails; the test then expects the
    // question plus an error report.
    dialog.answer = (dir / "missing" / "PART.QOR").string();
    pr.ui.host.replies.push_back(MsgReply::Yes);
    frmCalcSummary w(s);
    w.Form_Load();
    w.show();
    QTest::mouseClick(w.cmdSaveData, Qt::LeftButton);
    ASSERT_EQ(pr.ui.host.messages.size(), 2u);
    EXPECT_NE(pr.ui.host.messages[1].text.find("in QOR.frmCalcSummary.cmdSaveData_Click"), std::string::npos)
        << pr.ui.host.messages[1].text;
    EXPECT_EQ(s.sd[sdv::ComposeOnlyTag], "");
    EXPECT_EQ(s.sd[sdv::ComposedPipeLine], "");
    EXPECT_EQ(s.undo.HistoryCurrent, 0) << "no undo step for a file not written";

    // An edit after the failure writes its line into ProjectLines.
    const std::string before = s.ProjectLines[hl::FirstPipeLine + 1];
    s.net.PipeInts(2, pi::NominalSize) = 32;
    s.net.PipeInts(2, pi::SizeIndex) = 3;
    // After the failed save, makePipeLine must write into ProjectLines again rather than into the
    // ComposedPipeLine register, which stays empty.
    makePipeLine(s, 2);
    EXPECT_NE(s.ProjectLines[hl::FirstPipeLine + 1], before);
    EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 1], composePipeLine(s, 2));
    EXPECT_EQ(s.sd[sdv::ComposedPipeLine], "");
}

// A save of the operating heads that cannot write names the file and the
// cause, and leaves a file already there as it was.
TEST(CalcwinSaveHeads, AFailingSaveNamesTheFileAndTheCause) {
    TempDir dir;
    const std::string part = (dir / "PART.QOR").string();
    // Each case names the file step at which a fault is injected, the errno returned there, and
    // the cause the message must give.
    const struct {
        const char* what;
        std::string path;
        FileStep at;
        int error;
        std::string cause;
    } cases[] = {
        {"missing folder", (dir / "missing" / "PART.QOR").string(), FileStep::Open, 0, "Path not found"},
        {"full disk", part, FileStep::Write, ENOSPC, "Disk full"},
        {"read-only folder", part, FileStep::CreateTemp, EACCES, "the folder " + dir.str() + " cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten before each case so the end of the case can show a failed save leaves an
        // existing PART.QOR as it was.
        writeFile(part, "kept\r\n");
        TwentyHeads pr((dir / "WHOLE.QOR").string());
        Session& s = pr.s();
        ScriptedSaveDialog dialog;
        s.hosts.saveDialog = &dialog;
        dialog.answer = c.path;
        // Copied to locals so the hook stored in the session captures its own values.
        const FileStep at = c.at;
        const int error = c.error;
        // The hook returns the case's errno only at the chosen step and 0 at every other step; the
        // path and size arguments are ignored.
        s.hosts.fileFault = [at, error](FileStep step, const std::string&, std::size_t) {
            return step == at ? error : 0;
        };
        pr.ui.host.replies.push_back(MsgReply::Yes);
        frmCalcSummary w(s);
        w.Form_Load();
        w.show();
        QTest::mouseClick(w.cmdSaveData, Qt::LeftButton);
        ASSERT_EQ(pr.ui.host.messages.size(), 2u);
        // The message is the path, a colon, the cause, then where the failure was caught.
        EXPECT_EQ(pr.ui.host.messages[1].text, "The project file could not be written to " + c.path + ": " + c.cause +
                                                   "\nin QOR.frmCalcSummary.cmdSaveData_Click at line 1");
        EXPECT_EQ(readFile(part), "kept\r\n");
        EXPECT_EQ(s.undo.HistoryCurrent, 0);
    }
}

TEST(CalcwinSaveHeads, NoQuestionNoAnswerNoFileAndNotOverTheProjectItself) {
    TempDir dir;
    const std::string own = (dir / "WHOLE.QOR").string();
    // A network that needs a re-check, or all heads operating: no question.
    for (int recheck : {1, 0}) {
        TwentyHeads pr(own);
        pr.s().IntVars[iv::RecheckNeeded] = recheck;
        if (!recheck) pr.s().IntVars[iv::OperatingHeadCount] = 0;
        ScriptedSaveDialog dialog;
        pr.s().hosts.saveDialog = &dialog;
        // Called directly, without a window; NotOffered comes with no message shown.
        EXPECT_EQ(SaveOperatingHeads(pr.s()), SaveHeadsResult::NotOffered);
        EXPECT_TRUE(pr.ui.host.messages.empty());
    }
    // No: no dialog, no file, no undo step.
    {
        TwentyHeads pr(own);
        ScriptedSaveDialog dialog;
        pr.s().hosts.saveDialog = &dialog;
        dialog.answer = (dir / "PART.QOR").string();
        pr.ui.host.replies.push_back(MsgReply::No);
        EXPECT_EQ(SaveOperatingHeads(pr.s()), SaveHeadsResult::Declined);
        EXPECT_TRUE(dialog.shown.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "PART.QOR"));
        EXPECT_EQ(pr.s().undo.HistoryCurrent, 0);
    }
    // The dialog closed without a name: nothing saved.
    {
        // The answer is left unset, so the dialog returns an empty name and the result is NoFile.
        TwentyHeads pr(own);
        ScriptedSaveDialog dialog;
        pr.s().hosts.saveDialog = &dialog;
        pr.ui.host.replies.push_back(MsgReply::Yes);
        EXPECT_EQ(SaveOperatingHeads(pr.s()), SaveHeadsResult::NoFile);
        EXPECT_EQ(pr.s().undo.HistoryCurrent, 0);
        // The compose register is emptied on this way out as well.
        EXPECT_EQ(pr.s().sd[sdv::ComposeOnlyTag], "");
    }
    // The open project's own file is refused: it would lose its other heads.
    {
        TwentyHeads pr(own);
        // A known content that must survive the refused save.
        writeFile(own, "the saved project\r\n");
        ScriptedSaveDialog dialog;
        pr.s().hosts.saveDialog = &dialog;
        dialog.answer = own;
        pr.ui.host.replies.push_back(MsgReply::Yes);
        EXPECT_EQ(SaveOperatingHeads(pr.s()), SaveHeadsResult::OwnFile);
        // The question and the refusal.
        ASSERT_EQ(pr.ui.host.messages.size(), 2u);
        EXPECT_EQ(readFile(own), "the saved project\r\n");
        EXPECT_EQ(pr.s().undo.HistoryCurrent, 0);
    }
}

// At the end of a run the answer disarms the run's error report, whatever
// it is; without a question it stays armed.
TEST(CalcwinSaveHeads, TheRunsErrorReportIsDisarmedOnceTheQuestionIsAnswered) {
    TempDir dir;
    CalcWinApp app;
    ScopedCalcWindows windows;
    {
        TwentyHeads pr((dir / "WHOLE.QOR").string());
        ScriptedSaveDialog dialog;
        pr.s().hosts.saveDialog = &dialog;
        pr.ui.host.replies.push_back(MsgReply::No);
        CalcRun run(pr.s(), calcmode::Interactive);
        // The answer here is No, yet the run's error report is disarmed once the question has been
        // answered.
        windows.windows.saveOperatingHeads(run);
        EXPECT_FALSE(run.errorReportArmed);
    }
    {
        TwentyHeads pr((dir / "WHOLE.QOR").string());
        // No operating heads, so no question is asked and the run's error report stays armed.
        pr.s().IntVars[iv::OperatingHeadCount] = 0;
        CalcRun run(pr.s(), calcmode::Interactive);
        windows.windows.saveOperatingHeads(run);
        EXPECT_TRUE(run.errorReportArmed);
        EXPECT_TRUE(pr.ui.host.messages.empty());
    }
}

} // namespace
} // namespace qor::test
