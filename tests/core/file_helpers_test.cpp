/*
 * Tests the file and path helpers. Existence checks ignore letter case and accept
 * backslash-separated paths. The other helpers make folders, split paths and change extensions,
 * shorten long paths, list files by pattern, build text fields and launch documents.
 * BackupFileTest gives each BackupFile test a program folder whose tmp subfolder gets one copy, a
 * trash under a scoped data home, a jobs folder, and a session whose scripted host records boxes
 * and returns queued replies. SetUp attaches the session to the program folder before any test
 * body runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/file_helpers.h"
#include "program_folder_env.h"
#include "core/session.h"
#include "support/file_size_limit.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

TEST(FileHelpers, FileAndFolderTests) {
    test::TempDir dir;
    fs::create_directory(dir / "Jobs");
    test::writeFile(dir / "Jobs" / "Site.QOR", "x");
    EXPECT_TRUE(FileExists((dir / "Jobs" / "Site.QOR").string()));
    EXPECT_TRUE(FileExists((dir / "jobs" / "site.qor").string())); // any letter case
    EXPECT_TRUE(FileExists(dir.str() + "\\JOBS\\site.qor"));       // stored "\" path
    // A folder does not count as a file, and a file does not count as a folder.
    EXPECT_FALSE(FileExists((dir / "Jobs").string()));
    EXPECT_TRUE(DirExists((dir / "Jobs").string()));
    EXPECT_TRUE(DirExists((dir / "JOBS").string()));
    EXPECT_FALSE(DirExists((dir / "Jobs" / "Site.QOR").string()));
    EXPECT_FALSE(FileExists(""));
    // A wildcard is not expanded: "*.QOR" would fit Site.QOR, yet the check is false.
    EXPECT_FALSE(FileExists((dir / "Jobs" / "*.QOR").string()));
    EXPECT_FALSE(FileExists((dir / "missing.qor").string()));
    EXPECT_FALSE(DirExists(""));
}

TEST(FileHelpers, MakeDirCreatesOneLevel) {
    test::TempDir dir;
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    MakeDir(s, (dir / "tmp").string());
    EXPECT_TRUE(fs::is_directory(dir / "tmp"));
    // A folder that already exists in other capitals counts as present, so no second folder is
    // made and nothing is reported.
    MakeDir(s, (dir / "TMP").string()); // already there in other capitals
    EXPECT_FALSE(fs::exists(dir / "TMP"));
    EXPECT_TRUE(ui.host.messages.empty());

    MakeDir(s, (dir / "a" / "b").string()); // parent missing: reported, nothing made
    EXPECT_FALSE(fs::exists(dir / "a"));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    // The prefix is checked with rfind at position 0, so the exact line number is not fixed by the
    // test.
    EXPECT_EQ(ui.host.messages[0].text.rfind("Path not found\nin QOR.Helper.MakeDir at line ", 0), 0u)
        << ui.host.messages[0].text;
}

TEST(FileHelpers, PathPieces) {
    // Asked for a backslash, the helper appends "/" instead, unless the path already ends in
    // either separator. An empty path becomes "/", and any other separator is appended as given.
    EXPECT_EQ(AddBackSlash("/jobs", "\\"), "/jobs/");
    EXPECT_EQ(AddBackSlash("/jobs/", "\\"), "/jobs/");
    EXPECT_EQ(AddBackSlash("C:\\jobs\\", "\\"), "C:\\jobs\\");
    EXPECT_EQ(AddBackSlash("", "\\"), "/");
    EXPECT_EQ(AddBackSlash("a,", ","), "a,");
    EXPECT_EQ(AddBackSlash("a", ","), "a,");

    // The name is whatever follows the last "\" or "/". The folder keeps its final separator and
    // is empty when there is none.
    EXPECT_EQ(ReturnFileName("C:\\jobs\\a.qor"), "a.qor");
    EXPECT_EQ(ReturnFileName("/jobs/a.qor"), "a.qor");
    EXPECT_EQ(ReturnFileName("a.qor"), "a.qor");
    EXPECT_EQ(ReturnFolder("C:\\jobs\\a.qor"), "C:\\jobs\\");
    EXPECT_EQ(ReturnFolder("/jobs/a.qor"), "/jobs/");
    EXPECT_EQ(ReturnFolder("a.qor"), "");
}

TEST(FileHelpers, ChangeFileExt) {
    EXPECT_EQ(ChangeFileExt(std::string("C:\\jobs\\a.qor"), "CSV"), "C:\\jobs\\a.CSV");
    EXPECT_EQ(ChangeFileExt(std::string("/jobs/a.b.qor"), "CSV"), "/jobs/a.b.CSV");
    // The folder's point is not the extension's.
    EXPECT_EQ(ChangeFileExt(std::string("/jobs/v1.2/site"), "CSV"), "/jobs/v1.2/site.CSV");
    EXPECT_EQ(ChangeFileExt(std::string("C:\\v1.2\\site"), "CSV"), "C:\\v1.2\\site.CSV");

    std::string path = "C:\\jobs\\a.qor";
    // A prefix goes before the file name, and the new extension replaces "qor".
    EXPECT_EQ(ChangeFileExt(path, "pdf", "FR-"), "C:\\jobs\\FR-a.pdf");
    // Given a prefix or suffix, the reference argument is overwritten with the bare file name.
    EXPECT_EQ(path, "a.qor"); // the caller's variable holds the file name
    path = "/jobs/v1.2/a.qor";
    // A suffix goes between the name and the new extension.
    EXPECT_EQ(ChangeFileExt(path, "pdf", "", "_sum"), "/jobs/v1.2/a_sum.pdf");
    path = "/jobs/a.qor";
    EXPECT_EQ(ChangeFileExt(path, "CSV"), "/jobs/a.CSV");
    EXPECT_EQ(path, "/jobs/a.qor"); // unchanged without prefix or suffix
}

TEST(FileHelpers, CompactPath) {
    // "C:\abcdefg\ghijkl\mnop\job.qor" is exactly 30 characters, so limit 30 shortens it and limit
    // 31 does not; a path is shortened once its length reaches the limit.
    const std::string thirty = "C:\\abcdefg\\ghijkl\\mnop\\job.qor";
    ASSERT_EQ(thirty.size(), 30u);
    // Each folder between the root and the file becomes "..", whatever its length.
    EXPECT_EQ(CompactPath(thirty, 30, false), "C:\\..\\..\\..\\job.qor");
    EXPECT_EQ(CompactPath(thirty, 31, false), thirty);
    EXPECT_EQ(CompactPath("C:\\a\\b\\c\\job.qor", 5, false), "C:\\..\\..\\..\\job.qor");
    // A path starting with two backslashes, and a relative path, come back unchanged even far over
    // the limit.
    EXPECT_EQ(CompactPath("\\\\server\\share\\a\\job.qor", 5, false), "\\\\server\\share\\a\\job.qor");
    EXPECT_EQ(CompactPath("relative/a/job.qor", 5, false), "relative/a/job.qor");
    // A "/"-rooted path keeps "/" as its root and turns each folder into "..".
    EXPECT_EQ(CompactPath("/home/u/jobs/job.qor", 10, false), "/../../../job.qor");
    EXPECT_EQ(CompactPath("/home/u/jobs/job.qor", 40, false), "/home/u/jobs/job.qor");
}

TEST(FileHelpers, CompactPathShortFormIsTheSpellingOnDisk) {
    test::TempDir dir;
    test::writeFile(dir / "Job.QOR", "x");
    // With the last argument true the path comes back in the spelling stored on disk, not
    // shortened, even at limit 5.
    EXPECT_EQ(CompactPath((dir / "job.qor").string(), 5, true), (dir / "Job.QOR").string());
    // A path that cannot be resolved comes back unchanged, never empty.
    EXPECT_EQ(CompactPath((dir / "none.qor").string(), 5, true), (dir / "none.qor").string());
}

TEST(FileHelpers, FindFilesListsOrdinaryMatchingFiles) {
    test::TempDir dir;
    test::writeFile(dir / "b.PDT", "");
    test::writeFile(dir / "a.pdt", "");
    test::writeFile(dir / ".hidden.pdt", "");
    test::writeFile(dir / "c.txt", "");
    fs::create_directory(dir / "folder.pdt");
    std::vector<std::string> list = {"kept"};
    test::WitnessedSession s;
    // Matches are appended after what the list already holds and sorted by name. The extension's
    // case is ignored, while hidden files and folders are skipped.
    EXPECT_TRUE(FindFiles(s, dir.str(), "*.pdt", list));
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "a.pdt", "b.PDT"}));
    std::vector<std::string> none;
    // Returns false and adds nothing when no file matches.
    EXPECT_FALSE(FindFiles(s, dir.str(), "*.hcl", none));
    EXPECT_TRUE(none.empty());
}

TEST(FileHelpers, TextFields) {
    // The text is wrapped in quotes without doubling the quote inside it.
    EXPECT_EQ(AddQuotes("a\"b"), "\"a\"b\"");
    // The third argument quotes the field, and the fourth, when true, leaves out the trailing
    // separator.
    EXPECT_EQ(CsvField("x", ";", true, false), "\"x\";");
    EXPECT_EQ(CsvField("x", ";", false, true), "x");
    EXPECT_TRUE(findStr("NFPA 13 rules", "13 r"));
    // findStr matches letter case exactly; an empty needle is always found.
    EXPECT_FALSE(findStr("NFPA", "nfpa"));
    EXPECT_FALSE(findStr("ab", "abc"));
    EXPECT_TRUE(findStr("abc", ""));
    // 10 pixels give 150 twips, 15 twips for each pixel.
    EXPECT_FLOAT_EQ(PixelsToTwips(10), 150.0f);
}

TEST(FileHelpers, PauseOfNoSecondsReturns) {
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    Pause(s, 0);
    EXPECT_EQ(ui.host.messages.size(), 0u);
}

TEST(FileHelpers, StartDocOfAMissingFileFails) {
    test::TempDir dir;
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    // Success or failure comes back as a number, where 32 or less means failure, and no box is
    // shown.
    EXPECT_LE(StartDoc(s, (dir / "none.pdf").string()), 32);
    EXPECT_LE(OpenWithShell(s, (dir / "none.exe").string(), "-QOR", ""), 32);
    EXPECT_LE(StartDoc(s, "ftp://example.invalid/x"), 32); // only https and mailto leave the program
    EXPECT_TRUE(ui.host.messages.empty());
}

// ui is built from s, and members are made in declaration order, so s must stay declared above ui.
class BackupFileTest : public ::testing::Test {
protected:
    test::ScopedProgramFolder program;
    test::ScopedDataHome trash;
    test::TempDir jobs;
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    void SetUp() override { program.attach(s); }
};

TEST_F(BackupFileTest, MissingFileCopiesNothingButMakesTheFolder) {
    // A missing file returns false, but the tmp folder is still made and left empty.
    EXPECT_FALSE(BackupFile(s, (jobs / "none.qor").string(), "qo!", false));
    EXPECT_TRUE(fs::is_directory(program.dir / "tmp"));
    EXPECT_TRUE(fs::is_empty(program.dir / "tmp"));
}

TEST_F(BackupFileTest, CopiesIntoTmpAndBeside) {
    test::writeFile(jobs / "site.qor", "v2");
    test::writeFile(jobs / "site.qo!", "v1");
    // One copy goes into tmp under the file's own name and one beside the file with the given
    // extension, replacing the older copy there.
    EXPECT_TRUE(BackupFile(s, (jobs / "site.qor").string(), "qo!", false));
    EXPECT_EQ(test::readFile(program.dir / "tmp" / "site.qor"), "v2");
    EXPECT_EQ(test::readFile(jobs / "site.qo!"), "v2");
    EXPECT_TRUE(ui.host.messages.empty());

    test::writeFile(jobs / "site.qor", "v3");
    EXPECT_TRUE(BackupFile(s, (jobs / "site.qor").string(), "qo!", false));
    // A later backup overwrites the copy in tmp.
    EXPECT_EQ(test::readFile(program.dir / "tmp" / "site.qor"), "v3");
}

TEST_F(BackupFileTest, AskedAndRefusedKeepsTheOlderBackups) {
    test::writeFile(jobs / "site.qor", "new");
    test::writeFile(jobs / "site.QO!", "older");
    ui.host.replies = {MsgReply::No};
    // The last argument true asks before replacing the copy beside the file. The extension in
    // capitals still finds "site.QO!".
    EXPECT_TRUE(BackupFile(s, (jobs / "site.qor").string(), "QO!", true));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The backup file already exist, shall I replace it? ");
    EXPECT_EQ(ui.host.messages[0].title, "Backup existing file");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(test::readFile(jobs / "site.QO!"), "older");
    // After the refusal the copy in tmp is not made either, yet the call still returns true.
    EXPECT_FALSE(fs::exists(program.dir / "tmp" / "site.qor"));
}

TEST_F(BackupFileTest, FolderPointIsNotTheExtension) {
    fs::create_directory(jobs / "v1.2");
    test::writeFile(jobs / "v1.2" / "site", "data");
    // The extension goes after the file name, so "site" gets "site.bak" and not "v1.bak".
    EXPECT_TRUE(BackupFile(s, (jobs / "v1.2" / "site").string(), "bak", false));
    EXPECT_EQ(test::readFile(jobs / "v1.2" / "site.bak"), "data");
    EXPECT_FALSE(fs::exists(jobs / "v1.bak"));
}

// A backup copy that cannot be written says why, naming the copy, and
// leaves the older copies as they were: the older copy in tmp goes to the
// trash only once the new one is written. An older backup beside the file
// that is read-only is kept as the user protected it, which is no failure.
TEST_F(BackupFileTest, ACopyThatCannotBeWrittenSaysWhyAndLeavesTheOlderCopies) {
    const fs::path file = jobs / "site.qor", sibling = jobs / "site.qo!", tmpCopy = program.dir / "tmp" / "site.qor";
    const fs::path trashed = trash.dir / "Trash" / "files" / "site.qor";
    // 4096 bytes, more than the 1024-byte limit set in the size case, and different from "older"
    // so each copy shows which content it got.
    const std::string bigger(4096, 'n');
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string notMade;
        // notMade is the expected reason text, empty when nothing failed; the two flags say which
        // copies should hold the new content.
        bool tmpWritten, siblingWritten;
    } cases[] = {
        {"written", [] {}, "", true, true},
        {"past the file-size limit", [] {},
         "File too large: " + test::shownPath(tmpCopy.string()) +
             " could not be written: it would be larger than the system allows",
         false, false},
        {"a folder where the copy in tmp goes",
         [&] {
             // Puts a folder where the copy in tmp would be written.
             fs::remove(tmpCopy);
             fs::create_directory(tmpCopy);
         },
         "Path/File access error: " + test::shownPath(tmpCopy.string()) + " is a folder, not a file", false, false},
        {"a folder where the copy beside goes",
         [&] {
             fs::remove(sibling);
             fs::create_directory(sibling);
         },
         "Path/File access error: " + test::shownPath(sibling.string()) + " is a folder, not a file", true, false},
        {"a read-only older copy beside", [&] { fs::permissions(sibling, fs::perms::owner_read); }, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from scratch: empty trash, a tmp folder holding an older copy, an older
        // copy beside the file and the file itself.
        fs::remove_all(trash.dir / "Trash");
        fs::remove_all(program.dir / "tmp");
        fs::create_directories(program.dir / "tmp");
        // remove_all, because an earlier case may have left a folder at this path.
        fs::remove_all(sibling);
        test::writeFile(tmpCopy, "older");
        test::writeFile(sibling, "older");
        test::writeFile(file, bigger);
        c.arrange();
        // "stale" shows that BackupFile sets the reason itself: it becomes "" on success.
        std::string notMade = "stale";
        {
            // The limit lives only in this block, so it is lifted before the checks below read the
            // files.
            std::optional<test::FileSizeLimit> limit;
            if (std::string(c.what) == "past the file-size limit") {
                ASSERT_TRUE(limit.emplace(1024).set());
            }
            // The result equals whether the copy beside the file was written; a read-only older
            // copy makes it false without any reason text.
            EXPECT_EQ(BackupFile(s, file.string(), "qo!", false, &notMade), c.siblingWritten);
        }
        EXPECT_EQ(notMade, c.notMade);
        // The copy in tmp is read only when it is a file, because one case puts a folder there.
        if (fs::is_regular_file(tmpCopy)) {
            EXPECT_EQ(test::readFile(tmpCopy), c.tmpWritten ? bigger : "older");
        }
        if (c.tmpWritten) {
            // The older copy in tmp reaches the trash only once the new copy is written.
            EXPECT_EQ(test::readFile(trashed), "older") << "the older copy in the trash";
        } else {
            EXPECT_FALSE(fs::exists(trashed)) << "the older copy kept in tmp";
        }
        if (fs::is_regular_file(sibling)) {
            EXPECT_EQ(test::readFile(sibling), c.siblingWritten ? bigger : "older");
        }
        EXPECT_TRUE(ui.host.messages.empty());
        // Gives write permission back so that the next case, and the folder's cleanup, can remove
        // the file.
        fs::permissions(sibling, fs::perms::owner_all, fs::perm_options::add);
    }
}
