// qorjobs.dat: creation, limits, offers, and file failures.
#include <cerrno>

#include "projectdata_fixture.h"

namespace qor::test {
namespace {

using Replies = ProjectDataFixture;

std::string entries(int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += "PROJ=Job " + std::to_string(i) + "\r\n";
    return t;
}

TEST_F(Replies, AMissingFileIsCreatedHoldingOnlyStartedAfresh) {
    ProjectDataForm f;
    openProjectData(s, f);
    EXPECT_EQ(readFile(repliesFile()), "Started afresh\r\n");
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 1);
    EXPECT_EQ(s.sd[sdv::RememberedRepliesPath], repliesFile().string());
    for (int i = 0; i < HeaderFieldCount; ++i) {
        if (i == pf::DesignAuthority || i == pf::PipeDataFile) continue;
        EXPECT_TRUE(f.lists[std::size_t(i)].empty()) << i;
    }
}

TEST_F(Replies, ShortAndBlankLinesAreSkippedAndKeysOfAnyCaseAreOffered) {
    writeFile(repliesFile(), "Started afresh\r\n\r\nab\r\nproj=Site A\r\nXXXX=\r\nPIPE=NOT_A_FILE.PDT\r\nDens=12.50\nISSU=Issue 1");
    ProjectDataForm f;
    openProjectData(s, f);
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 6);
    EXPECT_EQ(f.lists[pf::ProjectName], std::vector<std::string>{"Site A"});
    EXPECT_EQ(f.lists[pf::DesignDensity], std::vector<std::string>{"12.50"});
    EXPECT_EQ(f.lists[pf::Issue], std::vector<std::string>{"Issue 1"});
    for (const auto& file : f.lists[pf::PipeDataFile]) EXPECT_NE(file, "NOT_A_FILE.PDT") << "PIPE replies are not offered";
}

TEST_F(Replies, FourHundredEntriesKeepThe390FirstThroughAnApply) {
    writeFile(repliesFile(), entries(400));
    ASSERT_TRUE(readQORJobsFile(s, repliesFile().string()));
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 400);

    project({});
    ProjectDataForm f;
    openProjectData(s, f);
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 390);
    EXPECT_EQ(f.lists[pf::ProjectName].size(), 390u);
    EXPECT_EQ(f.lists[pf::ProjectName].back(), "Job 390");
    applyProjectData(s, f);
    // The new replies are not written: the file keeps the oldest 390.
    EXPECT_EQ(readFile(repliesFile()), entries(390));
}

TEST_F(Replies, MoreThan450EntriesFillTheListOnly) {
    writeFile(repliesFile(), entries(500));
    ASSERT_TRUE(readQORJobsFile(s, repliesFile().string()));
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 450);
    EXPECT_EQ(s.RememberedReplies[450], "PROJ=Job 450");
}

TEST_F(Replies, TheWriterCutsTo390AndWritesCrLfLines) {
    s.sd[sdv::RememberedRepliesPath] = repliesFile().string();
    for (int i = 1; i <= 395; ++i) s.RememberedReplies[std::size_t(i)] = "PROJ=Job " + std::to_string(i);
    s.IntVars[iv::RememberedReplyCount] = 395;
    ASSERT_TRUE(SaveQORJobData(s));
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 390);
    EXPECT_EQ(readFile(repliesFile()), entries(390));
}

TEST_F(Replies, AFullDiskAsksRetryAndLogsWhenCancelled) {
    s.sd[sdv::RememberedRepliesPath] = repliesFile().string();
    writeFile(repliesFile(), "Started afresh\r\n");
    s.RememberedReplies[1] = "PROJ=New";
    s.IntVars[iv::RememberedReplyCount] = 1;
    int fails = 2;
    s.hosts.fileFault = [&](FileStep step, const std::string&, std::size_t) {
        return step == FileStep::Write && fails-- > 0 ? ENOSPC : 0;
    };
    ui.host.replies = {MsgReply::Retry, MsgReply::Cancel};
    EXPECT_FALSE(SaveQORJobData(s));
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_EQ(ui.host.messages[0].title, "Drive File Error");
    EXPECT_EQ(ui.host.messages[0].text, "Disk or device is full! \r\n");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(readFile(repliesFile()), "Started afresh\r\n") << "the old file stays whole";
    const std::string log = readFile(std::filesystem::path(prog.str()) / "QOR_error.log");
    EXPECT_NE(log.find("Disk full :Err# 61 at line: 3"), std::string::npos) << log;
    EXPECT_NE(log.find("FNC: saveQORJobsFile FRM: QORF02"), std::string::npos);
    EXPECT_NE(log.find("File: " + repliesFile().string()), std::string::npos);

    // Retry after the disk has room again writes the file.
    fails = 1;
    ui.host.clear();
    ui.host.replies = {MsgReply::Retry};
    EXPECT_TRUE(SaveQORJobData(s));
    EXPECT_EQ(readFile(repliesFile()), "PROJ=New\r\n");
}

// qorjobs.dat kept on a share through a link: while the share is not
// mounted the link points at nothing. Opening the window and Apply say so
// and leave the link; once the share is back, Apply writes through it.
TEST_F(Replies, ALinkToAShareThatIsNotMountedIsReportedAndLeft) {
    const auto share = jobs / "share";
    std::filesystem::create_directory(share); // the mount point, empty
    std::filesystem::create_symlink(share / "qorjobs.dat", repliesFile());
    project({});
    ProjectDataForm f;
    ui.host.replies = {MsgReply::Cancel};
    openProjectData(s, f);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Drive File Error");
    EXPECT_NE(ui.host.messages[0].text.find("network drive has become disconnected!"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(repliesFile()));
    EXPECT_FALSE(std::filesystem::exists(share / "qorjobs.dat"));

    s.sd[sdv::RememberedRepliesPath] = repliesFile().string();
    s.RememberedReplies[1] = "PROJ=New";
    s.IntVars[iv::RememberedReplyCount] = 1;
    ui.host.clear();
    ui.host.replies = {MsgReply::Cancel};
    EXPECT_FALSE(SaveQORJobData(s));
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(repliesFile()));
    EXPECT_FALSE(std::filesystem::exists(share / "qorjobs.dat"));

    writeFile(share / "qorjobs.dat", "Started afresh\r\n"); // the share is mounted again
    ui.host.clear();
    EXPECT_TRUE(SaveQORJobData(s));
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(repliesFile()));
    EXPECT_EQ(readFile(share / "qorjobs.dat"), "PROJ=New\r\n");
}

TEST_F(Replies, AnUnreadableFileIsReportedAndTheOpeningGoesOn) {
    writeFile(repliesFile(), "PROJ=Kept\r\n");
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Read ? EIO : 0; };
    ui.host.replies = {MsgReply::OK};
    s.RememberedReplies[1] = "PROJ=Before";
    s.IntVars[iv::RememberedReplyCount] = 1;
    ProjectDataForm f;
    openProjectData(s, f);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
    EXPECT_EQ(ui.host.messages[0].text, "Device I/O error");
    EXPECT_EQ(f.lists[pf::ProjectName], std::vector<std::string>{"Before"});
    const std::string log = readFile(std::filesystem::path(prog.str()) / "QOR_error.log");
    EXPECT_NE(log.find("FNC: readQORJobsFile FRM: QORF02"), std::string::npos);
}

TEST_F(Replies, AFileRemovedWhileTheWindowIsOpenIsWrittenAgainByApply) {
    project({});
    ProjectDataForm f;
    openProjectData(s, f);
    std::filesystem::remove(repliesFile());
    applyProjectData(s, f);
    EXPECT_NE(readFile(repliesFile()).find("PROJ=Riverside Warehouse\r\n"), std::string::npos);
}

} // namespace
} // namespace qor::test
