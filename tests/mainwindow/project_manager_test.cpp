// The project manager's preview, copy and rename without its window: what
// each returns, and that neither copy nor rename ever replaces a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/session.h"
#include "mainwindow/project_manager.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// A session with a scripted UI, and a temporary tree whose "prog" folder is the program folder and
// whose "jobs" folder holds the test projects.
struct ProjectManagerLogic : ::testing::Test {
    TempDir tmp;
    WitnessedSession s;
    ScopedScriptedUi ui{s};
    // Captured at construction so TearDown can restore it. An empty value is taken to mean it was
    // unset, and TearDown then unsets it.
    std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    void SetUp() override {
        fs::create_directories(tmp / "prog");
        fs::create_directories(tmp / "jobs");
        s.ProgramFolder = (tmp / "prog").string(); // backups go to its tmp folder
        setenv("XDG_DATA_HOME", (tmp / "data").c_str(), 1);
    }
    void TearDown() override {
        if (oldData.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    }
    std::string job(const std::string& name) const { return (tmp / "jobs" / name).string(); }
};

// QOR_FIXTURES is a macro naming the folder of fixture files.
std::string fixture(const char* name) { return std::string(QOR_FIXTURES) + "/" + name; }

TEST(ProjectManagerPreview, AFullFileShowsItsFirstLineFieldsAndTheNineteenLinesAfterLineFour) {
    const ProjectPreview p = readProjectPreview(fixture("projects/v3_small.QOR"));
    EXPECT_EQ(p.fields[0], "QOR1042");
    EXPECT_EQ(p.fields[1], "03/02/2021 09:15:44");
    EXPECT_EQ(p.fields[2], "00200000023");
    EXPECT_EQ(p.fields[3], "3");
    ASSERT_EQ(p.lines.size(), 19u);
    EXPECT_EQ(p.lines.front(), "Riverside Warehouse"); // header line 1, no carriage return
    EXPECT_EQ(p.lines[17], "Checked");                 // header line 18
    EXPECT_EQ(p.lines.back(), "    1   10   80    3.000 E       1   0   0"); // the first pipe
    const std::string text = projectPreviewText(p);
    // The four fields print two to a line, joined by two spaces, and then each preview line
    // follows. That is 29 + 15 + 14 = 58 characters up to "Riverside Ware".
    EXPECT_EQ(text.substr(0, 58), "QOR1042  03/02/2021 09:15:44\n00200000023  3\nRiverside Ware");
    // Two field lines plus the nineteen preview lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
}

TEST(ProjectManagerPreview, ShortAndBrokenFiles) {
    // Ends after header line 2: the preview stops there.
    const ProjectPreview shortFile = readProjectPreview(fixture("projman/short.qor"));
    EXPECT_EQ(shortFile.fields[0], "OWN9");
    EXPECT_EQ(shortFile.fields[3], "2");
    EXPECT_EQ(shortFile.lines, (std::vector<std::string>{"Short job", "Somewhere"}));
    EXPECT_EQ(projectPreviewText(shortFile), "OWN9  01/01/2020 08:00:00\n00001  2\nShort job\nSomewhere\n");
    // A first line without commas fills the first field only.
    const ProjectPreview oneField = readProjectPreview(fixture("projman/one_field.qor"));
    EXPECT_EQ(oneField.fields[0], "JUSTONEFIELD");
    EXPECT_EQ(oneField.fields[1], "");
    EXPECT_TRUE(oneField.lines.empty());
    // Missing fields print as empty strings, so both field lines keep their two-space joins.
    EXPECT_EQ(projectPreviewText(oneField), "JUSTONEFIELD  \n  \n");
    struct Case {
        const char* file;
        int number;
    } cases[] = {{"projman/empty.qor", err::InputPastEnd}, {"projman/not_there.qor", err::FileNotFound}};
    for (const Case& c : cases) {
        try {
            readProjectPreview(fixture(c.file));
            // ADD_FAILURE, unlike FAIL, lets the loop go on to the next file.
            ADD_FAILURE() << c.file << " read without an error";
        } catch (const QorError& e) {
            EXPECT_EQ(e.number(), c.number) << c.file;
        }
    }
}

// A copy is named after its source plus "_(COPY)", then numbered from 1 while the name is taken.
TEST_F(ProjectManagerLogic, CopiesTakeTheNextFreeNameAndReplaceNothing) {
    writeFile(job("Job.qor"), "job data");
    EXPECT_EQ(copyProjectFile(s, job("Job.qor")), job("Job_(COPY).qor"));
    EXPECT_EQ(copyProjectFile(s, job("Job.qor")), job("Job_(COPY)1.qor"));
    writeFile(job("Job_(COPY)2.qor"), "someone else's");
    // Copying a copy keeps its name as the base: (COPY), (COPY)1 and the outside (COPY)2 all
    // exist, so the copy becomes (COPY)3 and the outside file is left untouched.
    EXPECT_EQ(copyProjectFile(s, job("Job_(COPY).qor")), job("Job_(COPY)3.qor"));
    EXPECT_EQ(readFile(job("Job_(COPY)2.qor")), "someone else's");
    EXPECT_EQ(readFile(job("Job_(COPY)3.qor")), "job data");
    // A file that is not there: reported as the window's own, nothing copied.
    ui.host.allowUnscripted = true;
    // A missing source gives an empty result and a single message naming the copy handler.
    EXPECT_EQ(copyProjectFile(s, job("Gone.qor")), "");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("in QOR.QORF35.cmdCopy_Click at line 4"), std::string::npos);
}

TEST_F(ProjectManagerLogic, RenameOutcomes) {
    writeFile(job("Job.qor"), "first");
    writeFile(job("Other.qor"), "second");
    std::string renamed = "stale";
    // An empty name clears the out-parameter and shows no message, since only two texts appear
    // below.
    EXPECT_EQ(renameProjectFile(s, job("Job.qor"), "", renamed), RenameOutcome::NoName);
    EXPECT_EQ(renamed, "");
    EXPECT_EQ(renameProjectFile(s, job("Job.qor"), "../Elsewhere", renamed), RenameOutcome::HoldsFolder);
    // "other" gets the ".qor" extension and matches Other.qor without regard to case, so the
    // rename is refused and that file keeps its data.
    EXPECT_EQ(renameProjectFile(s, job("Job.qor"), "other", renamed), RenameOutcome::Exists);
    EXPECT_EQ(ui.host.texts(), (std::vector<std::string>{"The file name you specified must not contain a folder.",
                                                          "The file name you specified already exists."}));
    EXPECT_EQ(readFile(job("Other.qor")), "second");
    // On success the new name gets ".qor", the old file survives as a ".bak" copy and is then
    // gone, and the session's last project file follows the rename.
    EXPECT_EQ(renameProjectFile(s, job("Job.qor"), "Job2", renamed), RenameOutcome::Renamed);
    EXPECT_EQ(renamed, job("Job2.qor"));
    EXPECT_EQ(s.sd[sdv::LastProjectFile], renamed);
    EXPECT_EQ(readFile(job("Job2.qor")), "first");
    EXPECT_EQ(readFile(job("Job.bak")), "first");
    EXPECT_FALSE(fs::exists(job("Job.qor")));
    // A name that already ends in the extension keeps it as typed rather than getting a second
    // one.
    EXPECT_EQ(renameProjectFile(s, job("Job2.qor"), "Job3.QOR", renamed), RenameOutcome::Renamed);
    EXPECT_EQ(renamed, job("Job3.QOR"));
}

} // namespace
} // namespace qor::test
