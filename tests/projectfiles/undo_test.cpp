// The undo store: the autosave rhythm, the ring of slots and the history,
// restoring, and the trace-mode log and copy.
#include <regex>

#include "support/file_size_limit.h"
#include "support/project_lines_in.h"
#include "projectfiles/project_reader.h"
#include "platform/zip.h"
#include "projectfiles/undo_store.h"
#include "projectfiles_support.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// Fixture whose helpers drive the undo store through Revert, which records each commit and may
// autosave it. saved() and savedPipe() read back JOB.QOR under the test's folder.
class Undo : public ProjectFilesTest {
protected:
    // One committed edit: the line of pipe 1 names the commit.
    void commit(int k, const std::string& label = "Edit pipe") {
        // The line text carries k, so each snapshot and each saved file shows which commit it came
        // from.
        qor::test::setBodyLine(*s, hl::FirstPipeLine, "commit " + std::to_string(k));
        s->IntVars[iv::DataChanged] = 1;
        s->sd[sdv::OperationLabel] = label;
        // DataChanged and OperationLabel are set first because Revert reads them: the label names
        // the entry, and the flag marks the commit as a real change.
        Revert(*s);
    }
    bool saved() const { return std::filesystem::exists(path("JOB.QOR")); }
    std::string savedPipe() const {
        const auto lines = fileLines(readFile(path("JOB.QOR")));
        // Index 22 (4 + 18) of the written file's lines is where these tests read the pipe-1 line
        // back. at() throws if the file is shorter.
        return lines.at(4 + 18);
    }
};

TEST_F(Undo, AutosaveOnTheSixthCommitAndEveryFifthAfter) {
    ScopedApp app{*s};
    s->AutoSaveOn = true;
    setProject({"start"}, true);
    s->sd[sdv::ProjectFilePath] = path("JOB.QOR");
    // A slot whose commit was autosaved is relabelled with the save time instead of the operation
    // label.
    const std::regex dataSaved(R"(Data saved at \d\d:\d\d:\d\d)");
    for (int k = 1; k <= 5; ++k) {
        commit(k);
        EXPECT_FALSE(saved()) << k;
        EXPECT_TRUE(std::regex_match(s->undo.UndoSlotLabels[k], std::regex(R"(Edit pipe at \d\d:\d\d:\d\d)")));
    }
    // With EditsSinceSave starting at zero, the sixth commit is the first autosave. After that,
    // one falls due every fifth commit: 11, 16 and so on.
    commit(6);
    ASSERT_TRUE(saved());
    EXPECT_EQ(savedPipe(), "commit 6"); // the save holds that commit's change
    EXPECT_TRUE(std::regex_match(s->undo.UndoSlotLabels[6], dataSaved)) << s->undo.UndoSlotLabels[6];
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    for (int k = 7; k <= 10; ++k) commit(k);
    EXPECT_EQ(savedPipe(), "commit 6");
    commit(11);
    EXPECT_EQ(savedPipe(), "commit 11");
    EXPECT_TRUE(std::regex_match(s->undo.UndoSlotLabels[11], dataSaved));
    // Picture 7 shows "disk_save" right after an autosave. The next commit without a save sets it
    // back to "disk_save_BW".
    EXPECT_EQ(app.app.pictures.back(), std::make_pair(7, std::string("disk_save")));
    commit(12);
    EXPECT_EQ(app.app.pictures.back(), std::make_pair(7, std::string("disk_save_BW")));
}

TEST_F(Undo, AutosaveOffLeavesTheCountWhereItWas) {
    s->sd[sdv::ProjectFilePath] = path("JOB.QOR");
    setProject({"start"}, true);
    s->AutoSaveOn = true;
    for (int k = 1; k <= 3; ++k) commit(k);
    // Each commit made while autosave is on counts once.
    EXPECT_EQ(s->undo.EditsSinceSave, 3);
    s->AutoSaveOn = false;
    for (int k = 4; k <= 10; ++k) commit(k);
    // Commits made while autosave is off leave the count as it was, so they never bring a save
    // closer.
    EXPECT_EQ(s->undo.EditsSinceSave, 3);
    EXPECT_FALSE(saved());
    s->AutoSaveOn = true;
    commit(11);
    commit(12);
    EXPECT_FALSE(saved());
    // The count goes 3, then 4 at commit 11, 5 at commit 12 and 6 at commit 13. The save falls due
    // on that sixth counted commit.
    commit(13);
    EXPECT_TRUE(saved());
}

TEST_F(Undo, UntitledProjectIsNotAutosaved) {
    s->AutoSaveOn = true;
    setProject({"start"}, true);
    s->sd[sdv::ProjectFilePath] = UntitledProject;
    const auto cwd = std::filesystem::current_path();
    // The working folder is the jobs folder, so a write under a relative name would appear in
    // jobFiles(). Twelve commits pass two due points, at 6 and 11.
    std::filesystem::current_path(tmp.path() / "jobs");
    for (int k = 1; k <= 12; ++k) commit(k);
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(jobFiles().empty());
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(Undo, FailedAutosaveKeepsTheProjectChanged) {
    s->AutoSaveOn = true;
    setProject({"start"}, true);
    s->sd[sdv::ProjectFilePath] = path("JOB.QOR");
    // The fault hits the sync step, after the data is written, so this shows that a write that is
    // not synced is not taken as saved.
    s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Sync ? ENOSPC : 0; };
    ui.host.replies = {MsgReply::Cancel};
    for (int k = 1; k <= 6; ++k) commit(k);
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    // The slot keeps its operation label and is not relabelled "Data saved", because the save did
    // not succeed.
    EXPECT_TRUE(std::regex_match(s->undo.UndoSlotLabels[6], std::regex(R"(Edit pipe at .*)")));
}

// Opening a project and calculating it are commits, but nothing changed:
// the autosave that falls due then writes nothing.
TEST_F(Undo, UnchangedProjectIsNeverAutosaved) {
    s->AutoSaveOn = true;
    const std::string file = path("Example2.QOR");
    std::filesystem::copy_file(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example2.QOR", file);
    const std::string before = readFile(file);
    // The flag left set by the earlier project must not count as a change to the project just
    // read.
    s->IntVars[iv::DataChanged] = 1; // the project open before this one was changed
    s->undo.EditsSinceSave = 4;
    ASSERT_TRUE(readin(*s, file)); // two commits: the fifth and the first of the next round
    for (int k = 0; k < 9; ++k) {   // calculations: commits without a change
        s->sd[sdv::OperationLabel] = "Source Duty calculated";
        Revert(*s);
    }
    EXPECT_EQ(readFile(file), before);
    // An overwriting save leaves the old file as .QO!. The absence of that file shows that no save
    // ran at all.
    EXPECT_FALSE(std::filesystem::exists(path("Example2.QO!")));
    EXPECT_TRUE(ui.host.messages.empty());

    // A real change is saved when the autosave next falls due.
    commit(1);
    EXPECT_NE(readFile(file).find("\r\ncommit 1\r\n"), std::string::npos);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
}

// An autosave that cannot write says once which file, never offers a retry,
// and every commit goes on; a later save that works ends the silence.
TEST_F(Undo, FailingAutosaveSaysOnceWhichFileAndCarriesOn) {
    ScopedApp app{*s};
    s->AutoSaveOn = true;
    setProject({"start"}, true);
    s->sd[sdv::ProjectFilePath] = path("JOB.QOR");
    // `full` is captured by reference, so the test can switch the fault on and off between rounds
    // of commits.
    bool full = true;
    s->hosts.fileFault = [&](FileStep step, const std::string&, std::size_t) {
        return full && step == FileStep::Write ? ENOSPC : 0;
    };
    for (int k = 1; k <= 21; ++k) commit(k); // autosaves due at 6, 11, 16 and 21
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const auto& m = ui.host.messages[0];
    EXPECT_EQ(m.title, "Autosave failed");
    EXPECT_EQ(m.buttons, MsgButtons::OK);
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_NE(m.text.find(path("JOB.QOR")), std::string::npos) << m.text;
    EXPECT_NE(m.text.find("Disk full"), std::string::npos) << m.text;
    // Every commit is still recorded in the history while the saves fail.
    EXPECT_EQ(s->undo.HistoryCurrent, 21);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    EXPECT_FALSE(saved());
    EXPECT_EQ(app.app.pictures.back(), std::make_pair(7, std::string("disk_save_BW")));

    // With the disk writable again, commit 26 (21 + 5) is the next due point, and its save
    // succeeds.
    full = false;
    for (int k = 22; k <= 26; ++k) commit(k);
    EXPECT_EQ(savedPipe(), "commit 26");
    full = true;
    // Commit 31 falls due, and its save fails. Because a save succeeded in between, the failure is
    // reported again.
    for (int k = 27; k <= 31; ++k) commit(k);
    EXPECT_EQ(ui.host.messages.size(), 2u); // failing again after a save: told again
    EXPECT_EQ(savedPipe(), "commit 26");
}

// Past the system's file-size limit (ulimit -f) the autosave names that
// cause, not a full disk.
TEST_F(Undo, AnAutosavePastTheFileSizeLimitNamesThatLimit) {
    ScopedApp app{*s};
    s->AutoSaveOn = true;
    setProject({"start"}, true);
    s->sd[sdv::ProjectFilePath] = path("JOB.QOR");
    {
        // The limit holds only inside this block and is lifted when the block ends, so the checks
        // below run without it.
        test::FileSizeLimit limit(16);
        ASSERT_TRUE(limit.set());
        for (int k = 1; k <= 6; ++k) commit(k);
    }
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Autosave failed");
    EXPECT_NE(ui.host.messages[0].text.find("(File too large)"), std::string::npos) << ui.host.messages[0].text;
    EXPECT_EQ(ui.host.messages[0].text.find("Disk full"), std::string::npos) << ui.host.messages[0].text;
    EXPECT_FALSE(saved());
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(Undo, RingOfFiftySlotsAndHistoryOfAThousand) {
    setProject({"start"}, true);
    startUndoHistory(s->undo);
    for (int k = 1; k <= 51; ++k) commit(k);
    // The ring has 50 slots, so entry 51 wraps back to slot 1: (51 − 1) mod 50 + 1 = 1.
    EXPECT_EQ(s->undo.cver, 1);
    EXPECT_EQ(s->undo.HistoryCurrent, 51);
    // Column 0 of a history entry holds its ring slot, so entries 1 and 51 share slot 1.
    EXPECT_EQ(s->undo.UndoHistory[1][0], 1);
    EXPECT_EQ(s->undo.UndoHistory[51][0], 1);
    // Element 19 of a slot's snapshot holds the pipe-1 line.
    EXPECT_EQ(s->undo.UndoSnapshots[1][19], "commit 51");
    // Entry 1's slot now holds entry 51's snapshot: it is never restored.
    EXPECT_FALSE(undoEntryRestorable(s->undo, 1));
    EXPECT_FALSE(restoreUndoEntry(*s, 1));
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "commit 51");
    // Entries are offered newest first. Only the 50 entries whose slots still hold their own
    // snapshot are offered: 51 down to 2.
    const auto offered = undoEntriesOffered(s->undo);
    ASSERT_EQ(offered.size(), 50u);
    EXPECT_EQ(offered.front(), 51);
    EXPECT_EQ(offered.back(), 2);

    // The history holds 1000 entries, so commit 1001 takes entry number 1 again.
    for (int k = 52; k <= 1001; ++k) commit(k);
    EXPECT_EQ(s->undo.HistoryCurrent, 1);
    EXPECT_EQ(s->undo.cver, 1); // 1001 = 20 * 50 + 1
    const auto wrapped = undoEntriesOffered(s->undo);
    // After the wrap, entry 1 is the newest and entry 1000 is the one before it.
    EXPECT_EQ(wrapped[0], 1);
    EXPECT_EQ(wrapped[1], 1000);
    ASSERT_TRUE(restoreUndoEntry(*s, 1000));
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "commit 1000");
}

TEST_F(Undo, RestoreContinuesTheRingAfterTheRestoredEntry) {
    setProject({"start"}, true);
    startUndoHistory(s->undo);
    for (int k = 1; k <= 5; ++k) commit(k);
    // This adds a second pipe line before commit 6, so restoring an earlier entry has to shrink
    // the project.
    qor::test::setBodyLine(*s, hl::FirstPipeLine + 1, "extra");
    s->IntVars[iv::LastProjectLine] = 21;
    commit(6);
    ASSERT_TRUE(restoreUndoEntry(*s, 3));
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "commit 3");
    // Entry 3 was taken before the extra line existed, so LastProjectLine returns to 20 with the
    // restore.
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 20);
    EXPECT_EQ(s->undo.HistoryCurrent, 3);
    EXPECT_EQ(s->undo.cver, 3);
    // The next commit follows the restored entry and overwrites entry 4. Entries 5 and 6 drop out
    // of the offer.
    commit(7);
    EXPECT_EQ(s->undo.HistoryCurrent, 4);
    EXPECT_EQ(s->undo.cver, 4);
    EXPECT_EQ(undoEntriesOffered(s->undo), (std::vector<int>{4, 3, 2, 1}));
}

// Each restore gives back the whole project of its entry, last line
// included, whether the project has grown or shrunk since.
TEST_F(Undo, RestoreGivesBackTheWholeProjectOfItsEntry) {
    setProject({"10 20", "20 30"}, true);
    startUndoHistory(s->undo);
    // kept[h − 1] holds the project lines exactly as committed for entry h.
    std::vector<std::vector<std::string>> kept;
    auto edit = [&](const std::vector<std::string>& pipes, const std::string& title) {
        setProject(pipes, true);
        qor::test::storeAsRead(*s, hl::ProjectName, title);
        s->IntVars[iv::DataChanged] = 1;
        s->sd[sdv::OperationLabel] = "Edit";
        Revert(*s);
        kept.push_back(projectLines());
    };
    edit({"10 20", "20 30", "30 40"}, "one");
    edit({"10 20", "20 35"}, "two");
    edit({"10 20", "20 35", "35 45", "45 55"}, "three");
    edit({"10 25"}, "four");
    // Entries are restored out of order, so each restore must both grow and shrink the project,
    // and replace the name.
    for (int h : {3, 1, 4, 2}) {
        SCOPED_TRACE(h);
        ASSERT_TRUE(restoreUndoEntry(*s, h));
        EXPECT_EQ(projectLines(), kept[std::size_t(h - 1)]);
    }
}

TEST_F(Undo, CommitWithoutLinesRecordsAnEmptyEntry) {
    s->IntVars[iv::LastProjectLine] = 0;
    s->sd[sdv::OperationLabel] = "New";
    Revert(*s);
    // Column 1 of the entry is 0, which matches the zero LastProjectLine. Restoring it gives back
    // an empty project.
    EXPECT_EQ(s->undo.UndoHistory[1][1], 0);
    EXPECT_TRUE(restoreUndoEntry(*s, 1));
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 0);
}

TEST_F(Undo, PreviousProjectIsNeverOfferedAfterARead) {
    std::filesystem::create_directories(tmp.path() / "prog" / "Library");
    setProject({"start"}, true);
    for (int k = 1; k <= 30; ++k) commit(k);
    // A read starts a fresh history of its own two commits. None of the 30 earlier entries stays
    // reachable.
    ASSERT_TRUE(readin(*s, copyFixture("v3_small.QOR")));
    EXPECT_EQ(undoEntriesOffered(s->undo), (std::vector<int>{2, 1}));
    EXPECT_EQ(s->undo.UndoHistory[1][0], 1);
    // Numbers from the old history, whether past the new end (30) or inside it (3), are refused.
    // The read project stays in place.
    EXPECT_FALSE(restoreUndoEntry(*s, 30));
    EXPECT_FALSE(restoreUndoEntry(*s, 3));
    EXPECT_EQ(s->ProjectLines[hl::ProjectName], "Riverside Warehouse");
}

TEST_F(Undo, TraceModeLogsEveryCommitAndKeepsACopyWithoutMarkingTheProjectSaved) {
    // In trace mode, every commit is logged and a copy of the project is zipped.
    s->VerboseErrLog = true;
    setProject({"start"}, true);
    s->sd[sdv::ProjectFilePath] = path("JOB.QOR");
    commit(1, "Add pipe 10-20");
    commit(2, "Delete pipe 20-30");
    const std::string log = readFile(errorLogPath(*s));
    // Each log line joins the operation label with " --- in  /  0".
    EXPECT_NE(log.find("Add pipe 10-20 --- in  /  0"), std::string::npos) << log;
    EXPECT_NE(log.find("Delete pipe 20-30 --- in  /  0"), std::string::npos);

    const std::string archive = (tmp.path() / "prog" / "QOR_prj_err_dat.zip").string();
    ASSERT_TRUE(std::filesystem::exists(archive));
    const auto entries = zipList(archive);
    ASSERT_FALSE(entries.empty());
    // The newest archive entry holds the project as of the last commit, complete through END.
    const std::string copy = zipReadEntry(archive, entries.back());
    EXPECT_NE(copy.find("\r\ncommit 2\r\nEND\r\n"), std::string::npos);
    // The copy is not a save: the project file is not written and the
    // project stays marked changed, so the user is still asked to save it.
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s->sd[sdv::OperationLabel], "Delete pipe 20-30");
    EXPECT_FALSE(std::filesystem::exists(path("JOB.QOR")));
    // The format version is still empty, which shows that no save's state was set.
    EXPECT_TRUE(s->sd[sdv::FileFormatVersion].empty());
    EXPECT_TRUE(ui.host.messages.empty());
    for (auto& e : std::filesystem::directory_iterator(tmp.path() / "prog"))
        EXPECT_NE(e.path().extension(), ".qor") << e.path(); // temporary copies removed
}

} // namespace
} // namespace qor::test
