// Edit > Undo (Ctrl+U) and Undo History through the main window's handlers.
#include "main_window_fixture.h"
#include "mainwindow/ui/main_drawing.h"
#include "projectfiles/undo_store.h"
#include "support/project_lines_in.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

TEST_F(MainWindowCommandsFixture, UndoTwiceAfterTwoChangesGivesTheProjectAsOpened) {
    installDialogCommands(*w);
    const fs::path job = project("Job.QOR");
    w->openFileDialog = [&](const SaveDialogSettings&) { return job.string(); };
    ui.host.allowUnscripted = true;
    w->Fopen_Click();
    ASSERT_GT(s.IntVars[iv::PipeCount], 0);
    // The project as opened is the latest snapshot of the reading.
    const int openedEntry = s.undo.HistoryCurrent;
    // The reading must have left at least one history entry for the undo steps to come back to.
    ASSERT_GE(openedEntry, 1);
    const auto& snapshot = s.undo.UndoSnapshots[std::size_t(s.undo.cver)];
    // Entry 0 of the snapshot is skipped; entries 1 to LastProjectLine are kept to compare with
    // the project lines after undoing.
    const std::vector<std::string> opened(snapshot.begin() + 1, snapshot.begin() + 1 + s.IntVars[iv::LastProjectLine]);
    const int line = s.net.PipeInts(1, pi::ProjectLineNo);
    // Each pass appends " AL 1" to pipe 1's project line, labels the operation and calls Revert,
    // so the test expects two steps above openedEntry.
    for (const char* label : {"First change", "Second change"}) {
        qor::test::setBodyLine(s, line, s.ProjectLines[std::size_t(line)] + " AL 1");
        s.sd[sdv::OperationLabel] = label;
        Revert(s);
    }
    w->click("FundoOneStep");
    w->click("FundoOneStep");
    EXPECT_EQ(s.undo.HistoryCurrent, openedEntry);
    EXPECT_EQ(std::vector<std::string>(s.ProjectLines.begin() + 1, s.ProjectLines.begin() + 1 + opened.size()), opened);
    EXPECT_EQ(s.ProjectLines[std::size_t(line)].find(" AL 1"), std::string::npos);
    // The project still counts as changed after undoing back to the opened state.
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);

    // Fundo opens the history window as a modal dialog rather than undoing.
    w->click("Fundo");
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmUndo"});
}

} // namespace
} // namespace qor::test
