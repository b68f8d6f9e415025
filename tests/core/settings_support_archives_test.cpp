/*
 * Exercises the support-archive functions against a temporary program folder and configuration
 * home. It covers savePrjDataToZIP with injected writer callbacks, the consent-gated QOR_error_dat
 * bundle and delErrorLogFiles. Each test redirects the user configuration folder, points the
 * session's program folder at a fresh temporary folder and writes a user-dirs.dirs naming a
 * desktop folder that SetUp does not create. The writer callbacks share g_writes and g_paths,
 * which SetUp resets, so a test can see how often and where a copy was asked for. The scripted UI
 * host records every message and answers from replies queued beforehand.
 */
#include "core/support_archives.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/zip.h"
#include "settings_test_env.h"
#include "support/scripted_uihost.h"
#include "support/project_lines_in.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor {
namespace {
namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// The writers are plain functions without captures, so their record of calls lives in these
// globals.
int g_writes = 0;
std::vector<std::string> g_paths;

// Records the path and writes the first pipe line plus an END line with CRLF endings, so the
// archive entry can be compared byte for byte.
void writeProject(Session& s, const std::string& path) {
    ++g_writes;
    g_paths.push_back(path);
    writeFile(path, s.ProjectLines[hl::FirstPipeLine] + "\r\nEND\r\n");
}
// Counts the call but creates no file, leaving nothing to archive.
void writeNothing(Session&, const std::string&) { ++g_writes; }
// Throws error 61 with the text the failure test expects to see both shown and logged.
void failWriting(Session&, const std::string&) { throw QorError(61, "QOR", "Disk full"); }

class SupportArchivesTest : public ::testing::Test {
protected:
    test::ScopedConfigHome home;
    test::TempDir program;
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    // The blank in the folder name means the quoted XDG_DESKTOP_DIR value below must be read
    // whole.
    fs::path desktop = home.dir / "Desktop here";

    void SetUp() override {
        s.ProgramFolder = program.str();
        writeFile(home.dir / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + desktop.string() + "\"\n");
        qor::test::setBodyLine(s, hl::FirstPipeLine, "Warehouse sprinklers");
        // The globals outlive each test, so they are cleared here.
        g_writes = 0;
        g_paths.clear();
    }
    std::string prog(const std::string& name) const { return (program / name).string(); }
};

TEST_F(SupportArchivesTest, StampIsDateAndTimeWithoutSeparators) {
    // Fourteen digits with no separators, the same form the archive entry names are checked
    // against below.
    EXPECT_TRUE(std::regex_match(supportStamp(), std::regex("[0-9]{14}"))) << supportStamp();
}

TEST_F(SupportArchivesTest, ProjectCopyGoesIntoTheArchiveAndTheTemporaryFileIsRemoved) {
    savePrjDataToZIP(s, writeProject);
    ASSERT_EQ(g_paths.size(), 1u);
    const std::string entry = fs::path(g_paths[0]).filename().string();
    EXPECT_TRUE(std::regex_match(entry, std::regex("[0-9]{14}\\.qor"))) << entry;
    // The temporary copy is made directly in the program folder and must be gone once it has been
    // zipped.
    EXPECT_EQ(fs::path(g_paths[0]).parent_path(), program.path());
    EXPECT_FALSE(fs::exists(g_paths[0]));
    EXPECT_EQ(zipList(prog("QOR_prj_err_dat.zip")), std::vector<std::string>{entry});
    EXPECT_EQ(zipReadEntry(prog("QOR_prj_err_dat.zip"), entry), "Warehouse sprinklers\r\nEND\r\n");

    // A later call adds its own copy (or replaces the one of the same second).
    qor::test::setBodyLine(s, hl::FirstPipeLine, "Changed");
    // Both calls may fall in the same second, so the test looks for the second entry by name
    // instead of counting entries.
    savePrjDataToZIP(s, writeProject);
    const std::string second = fs::path(g_paths[1]).filename().string();
    const auto names = zipList(prog("QOR_prj_err_dat.zip"));
    EXPECT_NE(std::find(names.begin(), names.end(), second), names.end());
    EXPECT_EQ(zipReadEntry(prog("QOR_prj_err_dat.zip"), second), "Changed\r\nEND\r\n");
    EXPECT_FALSE(fs::exists(g_paths[1]));
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(SupportArchivesTest, NoCopyWrittenMeansNoArchive) {
    savePrjDataToZIP(s, writeNothing);
    // The writer ran once, but with no file written the archive is never created and nothing is
    // shown.
    EXPECT_EQ(g_writes, 1);
    EXPECT_FALSE(fs::exists(prog("QOR_prj_err_dat.zip")));
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(SupportArchivesTest, FailedWriteIsLoggedThenShown) {
    // One OK reply is queued for the error box; the shown text adds module and line after a
    // newline, while the log uses a ' --- in ... / ' form.
    ui.host.replies.push_back(MsgReply::OK);
    savePrjDataToZIP(s, failWriting);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Disk full\nin QOR.Module3.savePrjDataToZIP at line 2");
    EXPECT_NE(readFile(prog("QOR_error.log")).find("Disk full --- in QOR.Module3.savePrjDataToZIP /  2"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(prog("QOR_prj_err_dat.zip")));
}

TEST_F(SupportArchivesTest, SupportArchiveNeedsTheUsersConsent) {
    fs::create_directory(home.dir / "QOR");
    writeFile(home.dir / "QOR" / "qor.ini", "[AutoSave]\r\nAutoSave=True\r\n");
    writeFile(prog("QOR_error.log"), "log");
    // Answering No must leave no archive and not even create the desktop folder; with no project
    // archive present, the question does not mention QOR_prj_err_dat.zip.
    ui.host.replies.push_back(MsgReply::No);
    EXPECT_FALSE(QOR_error_dat(s));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_NE(ui.host.messages[0].text.find("settings folder " + (home.dir / "QOR").string()), std::string::npos);
    EXPECT_EQ(ui.host.messages[0].text.find("QOR_prj_err_dat.zip"), std::string::npos);
    EXPECT_FALSE(fs::exists(prog("QOR_error_data.zip")));
    EXPECT_FALSE(fs::exists(desktop));
}

TEST_F(SupportArchivesTest, SupportArchiveHoldsLogsDataCopiesAndSettings) {
    fs::create_directory(home.dir / "qor");
    writeFile(home.dir / "qor" / "qor.ini", "[AutoSave]\r\nAutoSave=True\r\n");
    // Each file holds its own name; 'qor' and notes.doc are expected to be left out of the
    // archive.
    for (const char* name : {"QOR_error.log", "qorlast.txt", "STD_PIPE.PDT", "user.hcl", "qor", "notes.doc"})
        writeFile(prog(name), name);
    savePrjDataToZIP(s, writeProject);
    // A stale file under the archive name shows the archive is rebuilt rather than kept.
    writeFile(prog("QOR_error_data.zip"), "an old archive that is rebuilt");

    ui.host.replies.push_back(MsgReply::Yes);
    EXPECT_TRUE(QOR_error_dat(s));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("QOR_prj_err_dat.zip"), std::string::npos);

    auto names = zipList(prog("QOR_error_data.zip"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"QOR_error.log", "QOR_prj_err_dat.zip", "STD_PIPE.PDT", "qor.ini",
                                               "qorlast.txt", "user.hcl"}));
    EXPECT_EQ(zipReadEntry(prog("QOR_error_data.zip"), "qor.ini"), "[AutoSave]\r\nAutoSave=True\r\n");
    // The desktop copy must match the program-folder archive exactly.
    EXPECT_EQ(readFile(desktop / "QOR_error_data.zip"), readFile(prog("QOR_error_data.zip")));
}

TEST_F(SupportArchivesTest, DeleteRemovesTheThreeFilesOnly) {
    // ErrorLog.log has a similar name but must survive, as must the desktop copy written below.
    for (const char* name : {"QOR_prj_err_dat.zip", "QOR_error_data.zip", "QOR_error.log", "ErrorLog.log"})
        writeFile(prog(name), "x");
    fs::create_directories(desktop);
    writeFile(desktop / "QOR_error_data.zip", "x");
    delErrorLogFiles(s);
    EXPECT_FALSE(fs::exists(prog("QOR_prj_err_dat.zip")));
    EXPECT_FALSE(fs::exists(prog("QOR_error_data.zip")));
    EXPECT_FALSE(fs::exists(prog("QOR_error.log")));
    EXPECT_TRUE(fs::exists(prog("ErrorLog.log")));
    EXPECT_TRUE(fs::exists(desktop / "QOR_error_data.zip"));
    delErrorLogFiles(s); // nothing there: nothing happens, nothing is said
    EXPECT_TRUE(ui.host.messages.empty());
}

} // namespace
} // namespace qor
