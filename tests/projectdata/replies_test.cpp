// qorjobs.dat: creation, limits, offers, and file failures.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "calculation/summary_actions.h"
#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "projectdata/head_codes.h"
#include "projectdata/stored_references.h"
#include "projectdata_fixture.h"

namespace qor::test {
namespace {

using Replies = ProjectDataFixture;

// The lines "PROJ=Job 1" to "PROJ=Job n", each with CR LF and no "Started afresh" line, which is
// the form the writer gives back.
std::string entries(int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += "PROJ=Job " + std::to_string(i) + "\r\n";
    return t;
}

// A missing qorjobs.dat is written with its one first line, which counts as one remembered reply,
// and its path is kept for later saves. The two fields skipped may be filled from elsewhere, since
// the fixture loads design authorities and a pipe data folder.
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
    // The blank line and "ab" are too short and skipped. The 6 that count are the first line,
    // proj, XXXX, PIPE, Dens and ISSU, so unknown keys still count. The Dens line ends with LF
    // alone and is still read.
    writeFile(repliesFile(), "Started afresh\r\n\r\nab\r\nproj=Site A\r\nXXXX=\r\nPIPE=NOT_A_FILE.PDT\r\nDens=12.50\nISSU=Issue 1\r\n");
    ProjectDataForm f;
    openProjectData(s, f);
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 6);
    EXPECT_EQ(f.lists[pf::ProjectName], std::vector<std::string>{"Site A"});
    EXPECT_EQ(f.lists[pf::DesignDensity], std::vector<std::string>{"12.50"});
    EXPECT_EQ(f.lists[pf::Issue], std::vector<std::string>{"Issue 1"});
    for (const auto& file : f.lists[pf::PipeDataFile]) EXPECT_NE(file, "NOT_A_FILE.PDT") << "PIPE replies are not offered";
}

// Replies saved as UTF-8 by a Linux editor are offered as the same letters
// as those saved as Windows-1252, and written back in the file's encoding.
TEST_F(Replies, AFileInUtf8ReadsAsInWindows1252AndKeepsItsEncoding) {
    // The same text is written once converted to UTF-8 and once as Windows-1252 bytes. Both runs
    // expect the Windows-1252 bytes in the list, so replies are held in that form whichever
    // encoding the file had.
    const std::string file = "Started afresh\r\nPROJ=Halle S\xFC" "d \x96 Bauteil \xC5\r\n";
    for (bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "Windows-1252");
        writeFile(repliesFile(), utf8 ? cp1252ToUtf8(file) : file);
        ProjectDataForm f;
        openProjectData(s, f);
        EXPECT_EQ(f.lists[pf::ProjectName], std::vector<std::string>{"Halle S\xFC" "d \x96 Bauteil \xC5"});
        // Saving converts back to the encoding the file was read in, so the file comes back byte
        // for byte.
        ASSERT_TRUE(SaveQORJobData(s));
        EXPECT_EQ(readFile(repliesFile()), utf8 ? cp1252ToUtf8(file) : file);
    }
}

// A name line in letters Windows-1252 lacks, as a file an earlier Quick Grid
// wrote brought it: Apply keeps the line as it came, and remembers it only
// in a list kept in UTF-8; a list in Windows-1252 is not written in two
// encodings.
TEST_F(Replies, ANameInLettersTheListsEncodingLacksIsNotRememberedInIt) {
    const std::string greek = "\xCE\x93\xCF\x81\xCE\xAE\xCE\xB3\xCE\xBF\xCF\x81\xCE\xBF"; // "Γρήγορο" as UTF-8
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "a list in UTF-8" : "a list in Windows-1252");
        project({});
        rememberAll();
        // In the UTF-8 run a line of accented letters converted to UTF-8 is added. In the other
        // run every reply is plain ASCII, since the small project's header is.
        if (utf8) writeFile(repliesFile(), readFile(repliesFile()) + cp1252ToUtf8("PROJ=Halle S\xFC" "d\r\n"));
        const std::string before = readFile(repliesFile());
        putLine(hl::ProjectName, greek);
        ProjectDataForm f;
        openProjectData(s, f);
        // rememberAll has already stored every field's reply, so the only new reply Apply can add
        // is the changed project name.
        applyProjectData(s, f);
        EXPECT_EQ(line(hl::ProjectName), greek) << "the line as it came";
        const std::string after = readFile(repliesFile());
        if (utf8) {
            EXPECT_EQ(after, before + "PROJ=" + greek + "\r\n");
            EXPECT_EQ(fileEncodingOf(after), FileEncoding::Utf8);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// Reading alone keeps all 400, since the read cap is 450. Opening the window then cuts the list to
// 390, keeping the first ones in the file, so "Job 390" ends it.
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

// Past 450 lines reading stops at 450. The list is indexed from 1, so entry 450 holds the 450th
// line.
TEST_F(Replies, MoreThan450EntriesFillTheListOnly) {
    writeFile(repliesFile(), entries(500));
    ASSERT_TRUE(readQORJobsFile(s, repliesFile().string()));
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 450);
    EXPECT_EQ(s.RememberedReplies[450], "PROJ=Job 450");
}

// With 395 replies the writer keeps the first 390 and drops the rest. No "Started afresh" line is
// added, since it is not in the list.
TEST_F(Replies, TheWriterCutsTo390AndWritesCrLfLines) {
    s.sd[sdv::RememberedRepliesPath] = repliesFile().string();
    for (int i = 1; i <= 395; ++i) s.RememberedReplies[std::size_t(i)] = "PROJ=Job " + std::to_string(i);
    s.IntVars[iv::RememberedReplyCount] = 395;
    ASSERT_TRUE(SaveQORJobData(s));
    EXPECT_EQ(s.IntVars[iv::RememberedReplyCount], 390);
    EXPECT_EQ(readFile(repliesFile()), entries(390));
}

// The fault hook fails the first two write steps with ENOSPC. The first try and the Retry both
// fail, Cancel ends it, and two messages were shown.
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
    EXPECT_EQ(ui.host.messages[0].text, "Disk or device is full! \r\nDisk full: " + shownPath(repliesFile().string()) +
                                            " could not be written: the disk is full\r\n");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(readFile(repliesFile()), "Started afresh\r\n") << "the old file stays whole";
    const std::string log = readFile(std::filesystem::path(prog.str()) / "QOR_error.log");
    EXPECT_NE(log.find("Disk full :Err# 61 at line: 3"), std::string::npos) << log;
    EXPECT_NE(log.find("FNC: saveQORJobsFile FRM: QORF02"), std::string::npos);
    EXPECT_NE(log.find("File: " + repliesFile().string()), std::string::npos);

    // Retry after the disk has room again writes the file.
    fails = 1;
    // fails was set to 1 just before this, so the first write fails once more and the Retry
    // succeeds. The file then holds only the one reply in memory.
    ui.host.clear();
    ui.host.replies = {MsgReply::Retry};
    EXPECT_TRUE(SaveQORJobData(s));
    EXPECT_EQ(readFile(repliesFile()), "PROJ=New\r\n");
}

// qorjobs.dat kept on a share through a link: while the share is not
// mounted the link points at nothing. Opening the window and Apply say so
// and leave the link; once the share is back, Apply writes through it.
TEST_F(Replies, ALinkToAShareThatIsNotMountedIsReportedAndLeft) {
    // The link is created to a file inside an empty folder, so it points at nothing, as with an
    // unmounted share.
    const auto share = jobs / "share";
    std::filesystem::create_directory(share); // the mount point, empty
    std::filesystem::create_symlink(share / "qorjobs.dat", repliesFile());
    project({});
    ProjectDataForm f;
    ui.host.replies = {MsgReply::Cancel};
    // A missing file is otherwise created at opening (see the first test). Through a link that
    // points at nothing the user is told once and Cancel leaves both the link and its target as
    // they were.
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

    // Once the target exists, the save writes through the link and keeps it a link.
    writeFile(share / "qorjobs.dat", "Started afresh\r\n"); // the share is mounted again
    ui.host.clear();
    EXPECT_TRUE(SaveQORJobData(s));
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(repliesFile()));
    EXPECT_EQ(readFile(share / "qorjobs.dat"), "PROJ=New\r\n");
}

// Every writer of the window's files (qorjobs.dat from Apply and from the
// stored-references viewer, a head-code library), and the results log that
// the calculation summary appends to: a full disk and a read-only file leave
// the old file whole, the user is told the cause and no temporary file stays
// behind.
TEST_F(Replies, EveryWriterKeepsTheOldFileOnAFullDiskOrAReadOnlyFile) {
    // A reply and a head code are set so that each writer has something to write.
    s.sd[sdv::RememberedRepliesPath] = repliesFile().string();
    s.RememberedReplies[1] = "PROJ=New";
    s.IntVars[iv::RememberedReplyCount] = 1;
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
    s.IntVars[iv::HeadCodeCount] = 1;
    // Each writer: its file, one write, and what the user was told.
    struct Writer {
        const char* name;
        std::filesystem::path file;
        std::function<std::string()> write;
        const char *fullDisk, *readOnly;
    };
    // All message texts are joined with '|', so a wanted phrase is found whichever message holds
    // it.
    auto shown = [&] {
        std::string all;
        for (const auto& m : ui.host.messages) all += m.text + "|";
        return all;
    };
    const std::vector<Writer> writers = {
        {"Apply", repliesFile(),
         [&] {
             ui.host.replies = {MsgReply::Cancel};
             EXPECT_FALSE(SaveQORJobData(s));
             return shown();
         },
         "Disk or device is full!", "that the file is read only!"},
        {"stored references", repliesFile(),
         [&] {
             // This writer reports through the FileFailure it is given and returns -1, rather than
             // showing a box.
             StoredReferences r;
             readStoredReferences(r, repliesFile().string());
             FileFailure f;
             EXPECT_EQ(writeStoredReferences(s, r, f), -1);
             return f.description;
         },
         "Disk full", "Path/File access error"},
        {"head-code library", jobs / "codes.hcl",
         [&] {
             // The library writer asks a question before it writes, answered Yes, then shows its
             // failure, answered OK.
             ui.host.replies = {MsgReply::Yes, MsgReply::OK};
             EXPECT_FALSE(saveHeadCodeLibrary(s, (jobs / "codes.hcl").string()));
             return shown();
         },
         "Disk full", "Path/File access error"},
        {"results log", jobs / "job.CSV",
         [&] {
             // The results log takes the project file's name with .CSV (job.QOR gives job.CSV),
             // and a failed append comes back as a thrown QorError.
             s.sd[sdv::ProjectFilePath] = (jobs / "job.QOR").string();
             try {
                 appendResultsCsv(s);
             } catch (const QorError& e) {
                 return e.description();
             }
             return std::string();
         },
         "Disk full", "Path/File access error"},
    };
    // Listing the folder's entries sorted lets a leftover temporary file show as a difference from
    // the listing taken before.
    auto names = [](const std::filesystem::path& folder) {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(folder)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        writeFile(w.file, "PROJ=Old\r\n");
        const auto before = names(w.file.parent_path());
        // Each writer runs twice, first on a full disk through the fault hook and then on a file
        // made read-only. Both are undone after each run, so the next run starts from a writable
        // file and no fault.
        for (const bool full : {true, false}) {
            ui.host.clear();
            if (full)
                s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) {
                    return step == FileStep::Write ? ENOSPC : 0;
                };
            else
                ::chmod(w.file.c_str(), 0444);
            const std::string told = w.write();
            EXPECT_NE(told.find(full ? w.fullDisk : w.readOnly), std::string::npos) << told;
            EXPECT_EQ(readFile(w.file), "PROJ=Old\r\n");
            EXPECT_EQ(names(w.file.parent_path()), before);
            s.hosts.fileFault = nullptr;
            ::chmod(w.file.c_str(), 0644);
        }
    }
}

// A failed write names its file and the cause below the message's own
// text: Apply's qorjobs.dat and a head-code library, on a full disk and on
// a read-only file.
TEST_F(Replies, AFailedWriteNamesItsFileAndTheCause) {
    s.sd[sdv::RememberedRepliesPath] = repliesFile().string();
    s.RememberedReplies[1] = "PROJ=New";
    s.IntVars[iv::RememberedReplyCount] = 1;
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
    s.IntVars[iv::HeadCodeCount] = 1;
    // A fault on the library is named by the cause alone, while a fault on qorjobs.dat also gives
    // a fuller line naming the shown path.
    const std::string library = (jobs / "codes.hcl").string(), replies = repliesFile().string();
    struct Case {
        const char* what;
        bool apply, full;
        std::string told; // the whole text of the box for Apply, a line of it for the library
    } cases[] = {
        {"Apply, disk full", true, true,
         "Disk or device is full! \r\nDisk full: " + shownPath(replies) + " could not be written: the disk is full\r\n"},
        {"Apply, read-only", true, false,
         "File or path error occurred it might be\r\nthat the file is read only!  \r\nPath/File access error: " +
             shownPath(replies) + " is read-only\r\n"},
        {"library, disk full", false, true, "The head code library could not be written to " + library + ": Disk full"},
        {"library, read-only", false, false,
         "The head code library could not be written to " + library + ": Path/File access error"},
    };
    // Apply shows one box with the whole expected text. The library shows its question then its
    // failure, and the failure's text holds the expected line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = c.apply ? repliesFile() : jobs / "codes.hcl";
        writeFile(file, "PROJ=Old\r\n");
        if (c.full)
            s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) {
                return step == FileStep::Write ? ENOSPC : 0;
            };
        else
            ::chmod(file.c_str(), 0444);
        ui.host.clear();
        if (c.apply) {
            ui.host.replies = {MsgReply::Cancel};
            EXPECT_FALSE(SaveQORJobData(s));
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Drive File Error");
            EXPECT_EQ(ui.host.messages[0].text, c.told);
        } else {
            ui.host.replies = {MsgReply::Yes, MsgReply::OK};
            EXPECT_FALSE(saveHeadCodeLibrary(s, library));
            ASSERT_EQ(ui.host.messages.size(), 2u);
            EXPECT_NE(ui.host.messages[1].text.find(c.told), std::string::npos) << ui.host.messages[1].text;
        }
        EXPECT_EQ(readFile(file), "PROJ=Old\r\n");
        s.hosts.fileFault = nullptr;
        ::chmod(file.c_str(), 0644);
    }
}

TEST_F(Replies, AnUnreadableFileIsReportedAndTheOpeningGoesOn) {
    writeFile(repliesFile(), "PROJ=Kept\r\n");
    // Every read step fails with EIO, answered by OK.
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Read ? EIO : 0; };
    ui.host.replies = {MsgReply::OK};
    s.RememberedReplies[1] = "PROJ=Before";
    s.IntVars[iv::RememberedReplyCount] = 1;
    ProjectDataForm f;
    openProjectData(s, f);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
    EXPECT_EQ(ui.host.messages[0].text,
              "Device I/O error: " + shownPath(repliesFile().string()) + " could not be read (Input/output error)");
    // The list keeps the replies already in memory ("Before"), not the file's "Kept".
    EXPECT_EQ(f.lists[pf::ProjectName], std::vector<std::string>{"Before"});
    const std::string log = readFile(std::filesystem::path(prog.str()) / "QOR_error.log");
    EXPECT_NE(log.find("FNC: readQORJobsFile FRM: QORF02"), std::string::npos);
}

// The file is removed after opening, and Apply writes it again from the replies it holds, with the
// project name among them.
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
