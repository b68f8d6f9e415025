// The project file reader: every version, the records, the state a read
// leaves, and files that must not change the open project.
#include <cstdio>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <regex>

#include "core/head_code_record.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "projectfiles/pipe_line_text.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/undo_store.h"
#include "projectfiles_support.h"
#include "support/project_lines_in.h"

namespace qor::test {
namespace {

class Reader : public ProjectFilesTest {
protected:
    void SetUp() override {
        ProjectFilesTest::SetUp();
        std::filesystem::create_directories(tmp.path() / "prog" / "Library");
        std::filesystem::copy_file(fixture("projects/Library/user.hcl"), tmp.path() / "prog" / "Library" / "user.hcl");
    }
    // An open project that a failed read must leave exactly as it is.
    void openSomething() {
        setProject({"1 10 25 3 E", "10 20 25 3 N"}, true);
        setRecords({"01 previous record"});
        s->sd[sdv::ProjectFilePath] = path("OPEN.QOR");
        s->IntVars[iv::DataChanged] = 1;
        s->IntVars[iv::CalcState] = 3;
        s->IntVars[iv::ViewKind] = 4;
        s->net.PipeInts(1, 10) = 7;
        s->net.HeadFloats(1, 13) = 1;
        s->sd[sdv::FileFormatVersion] = "3";
        s->sd[sdv::FileOwnerRef] = "OPEN";
        startUndoHistory(s->undo);
    }
    void expectUntouched() {
        EXPECT_EQ(projectLines(), (std::vector<std::string>{"H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9",
                                                             "H10", "H11", "H12", "H13", "H14", "H15", "H16", "H17",
                                                             "H18", "1 10 25 3 E", "10 20 25 3 N", "END"}));
        EXPECT_EQ(records(), std::vector<std::string>{"01 previous record"});
        EXPECT_EQ(s->sd[sdv::ProjectFilePath], path("OPEN.QOR"));
        EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
        EXPECT_EQ(s->IntVars[iv::CalcState], 3);
        EXPECT_EQ(s->IntVars[iv::ViewKind], 4);
        EXPECT_EQ(s->net.PipeInts(1, 10), 7);
        EXPECT_EQ(s->net.HeadFloats(1, 13), 1);
        EXPECT_EQ(s->sd[sdv::FileOwnerRef], "OPEN");
        EXPECT_EQ(s->undo.HistoryCurrent, 0);
    }
    // The file written as name opens over another project, with one message
    // telling the designer what it was read as.
    void expectOpensTelling(const std::string& name, const std::string& bytes, const std::string& message) {
        writeFile(path(name), bytes);
        ui.host.clear();
        openSomething();
        ASSERT_TRUE(readin(*s, path(name)));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "QOR");
        EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(ui.host.messages[0].text, message);
    }
    static std::vector<std::string> header(const std::string& authority) {
        return {"Riverside Warehouse", "12 Quay Road, Hull", "P-1042", "JW/7", authority, "Northern Mutual",
                "Water Hazen-Williams", "65", "STD_PIPE.PDT", "Town main 3 bar", "Area A", "1", "OH3", "5.00",
                "216", "DRG 101 rev B", "Issue 2", "Checked"};
    }
    static std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

const std::vector<std::string> Pipes = {"1   10   80    3.000 E       1   0   0",
                                        "10   20   65    4.500 N       1   0   0",
                                        "20   30   25    3.000 E       1   0   1   12.000",
                                        "20   40   25    3.000 W       1   0   2   12.000 DD 7.5"};
const std::string Rec1 = "01 15.0  80.000 0.500 Std 15 K";
const std::string Rec2 = "02 20.0 115.000 0.350 Std 20 K";

TEST_F(Reader, VersionThreeKeepsEmptyLinesAndTheAuthorityName) {
    ASSERT_TRUE(readin(*s, copyFixture("v3_empty_lines.QOR")));
    const auto expect = concat(concat(header("BS 9251, Residential and domestic sprinklers"), {Pipes[0], Pipes[1], "", ""}),
                               {Pipes[2], Pipes[3], "END"});
    EXPECT_EQ(projectLines(), expect);
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 25);
    EXPECT_EQ(records(), (std::vector<std::string>{Rec1, Rec2}));
    EXPECT_EQ(s->sd[sdv::FileFormatVersion], "3");
    EXPECT_EQ(s->sd[sdv::FileOwnerRef], "QOR1042");
    EXPECT_EQ(s->sd[sdv::FileCreated], "03/02/2021 09:15:44");
    EXPECT_EQ(s->sd[sdv::FileCounts], "00200000025");
}

TEST_F(Reader, VersionsOneAndTwoDropEmptyLinesAndFixTheAuthorityName) {
    {
        SCOPED_TRACE("version 2");
        ASSERT_TRUE(readin(*s, copyFixture("v2_empty_lines.QOR")));
        const auto expect = concat(concat(header("BS 9251 : Residential and domestic sprinklers"), {Pipes[0], Pipes[1], ""}),
                                   {Pipes[2], "END"});
        EXPECT_EQ(projectLines(), expect);
        EXPECT_EQ(s->sd[sdv::FileFormatVersion], "2");
        EXPECT_EQ(records().size(), 2u);
        EXPECT_EQ(s->HeadCodeTable[2], std::string("02 20.0 115.000 0.350 Std 20 K"));
    }
    {
        SCOPED_TRACE("version 1");
        ASSERT_TRUE(readin(*s, copyFixture("v1_empty_lines.QOR")));
        const auto expect = concat(header("AS2118.1 : Standards Australia - Fire Sprinkler"),
                                   {Pipes[0], Pipes[1], Pipes[2], "END"});
        EXPECT_EQ(projectLines(), expect);
        EXPECT_EQ(records(), (std::vector<std::string>{Rec1, Rec2}));
    }
}

TEST_F(Reader, TimeInTheFirstFieldMeansTheOldLayout) {
    ASSERT_TRUE(readin(*s, copyFixture("old_layout.QOR")));
    const auto expect = concat(header("BS 9251 : Residential and domestic sprinklers"), {Pipes[0], Pipes[1], Pipes[2], "END"});
    EXPECT_EQ(projectLines(), expect);
    EXPECT_EQ(s->sd[sdv::FileFormatVersion], "");
    // The head codes come from the library, each as a project file keeps it,
    // and the references cut on the way are named with the library.
    EXPECT_EQ(records(), (std::vector<std::string>{"01 10.0  57.000 0.500 Library ",
                                                    "02 15.0  80.000 0.500 Library ",
                                                    "03 20.0 115.000 0.350 Library "}));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Head Codes");
    const std::string& text = ui.host.messages[0].text;
    for (const char* cut : {"01  \"Library K57\" is kept as \"Library\"", "03  \"Library K115\" is kept as \"Library\""})
        EXPECT_NE(text.find(cut), std::string::npos) << text;
    EXPECT_NE(text.find("user.hcl"), std::string::npos) << text;
}

TEST_F(Reader, OldLayoutWithoutTheLibraryIsReportedAndChangesNothing) {
    std::filesystem::remove(tmp.path() / "prog" / "Library" / "user.hcl");
    openSomething();
    EXPECT_FALSE(readin(*s, copyFixture("old_layout.QOR")));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
    EXPECT_EQ(ui.host.messages[0].text,
              "File not found: " + shownPath((tmp.path() / "prog" / "Library" / "user.hcl").string()) + " is not there");
    expectUntouched();
}

// The message names the file and what it holds where a version belongs.
TEST_F(Reader, UnknownVersionIsReportedAndTheOpenProjectIsUntouched) {
    const struct {
        const char* name;
        const char* found;
    } cases[] = {
        {"unknown_4.QOR", "gives \"4\" as its format version on its line 1, where 1, 2 or 3 belongs."},
        {"unknown_0.QOR", "gives \"0\" as its format version on its line 1, where 1, 2 or 3 belongs."},
        {"unknown_x.QOR", "gives \"x\" as its format version on its line 1, where 1, 2 or 3 belongs."},
        {"unknown_none.QOR", "holds no format version at the end of its line 1, where 1, 2 or 3 belongs."},
        {"binary.QOR", "holds binary data (a control character in its line 2), not the text of a project file."},
        {"utf16.QOR", "begins with the byte-order mark of UTF-16 text, where a project file holds 8-bit text."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, copyFixture(c.name)));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const auto& m = ui.host.messages[0];
        EXPECT_EQ(m.text, "Unknown file format please update to a newer version of QOR \r\n\r\n" + std::string(c.name) +
                              " " + c.found);
        EXPECT_EQ(m.title, "File Error - Unknown file format");
        EXPECT_EQ(m.icon, MsgIcon::Critical);
        EXPECT_EQ(m.buttons, MsgButtons::OK);
        expectUntouched();
    }
}

// A header line lost in a file of any version moves the first pipe to where
// the comment line belongs: refused, naming the line of the file it stands
// on, and the open project stays as it was.
TEST_F(Reader, AFileOfAnyVersionThatLostAHeaderLineIsRefused) {
    const std::string pipe = "1   10   80    3.000 E       1   0   0";
    const struct {
        const char* fixture;
        int line; // the line of the file the first pipe stands on once the drawing numbers are gone
    } cases[] = {{"v3_small.QOR", 22}, {"v2_empty_lines.QOR", 22}, {"v1_empty_lines.QOR", 20}, {"old_layout.QOR", 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string bytes = readFile(fixture(std::string("projects/") + c.fixture));
        const std::size_t at = bytes.find("DRG 101 rev B");
        ASSERT_NE(at, std::string::npos);
        const std::size_t from = bytes.rfind('\n', at) + 1;
        bytes.erase(from, bytes.find('\n', at) + 1 - from);
        writeFile(path("LOST.QOR"), bytes);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, path("LOST.QOR")));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, "Bad file mode: LOST.QOR holds the pipe line \"" + pipe + "\" on its line " +
                                                std::to_string(c.line) +
                                                ", where its comment line belongs: a line of its project header is "
                                                "missing, so the file is not opened");
        expectUntouched();
    }
}

TEST_F(Reader, FailedReadThroughProjectFilePathKeepsTheLines) {
    openSomething();
    s->sd[sdv::ProjectFilePath] = copyFixture("unknown_4.QOR");
    EXPECT_FALSE(readin(*s));
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "1 10 25 3 E");
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 21);
}

TEST_F(Reader, CutShortEnormousOrMissingFilesAreReportedAndChangeNothing) {
    std::string big = "A,B,00000000000,3\r\nu,c\r\n\r\n\r\n";
    for (int i = 0; i < 5020; ++i) big += "1 2 25 3 E\r\n";
    writeFile(path("LINES.QOR"), big);
    std::string recs = "A,B,40000000019,3\r\nu,c\r\n\r\n\r\n";
    for (int i = 0; i < 18; ++i) recs += "h\r\n";
    recs += "END\r\n";
    for (int i = 1; i <= 401; ++i) recs += headCodeNumber(i) + " 15.0\r\n";
    writeFile(path("RECORDS.QOR"), recs);
    writeFile(path("COUNT.QOR"), "A,B,50000000019,3\r\nu,c\r\n\r\n\r\nEND\r\n");

    const struct {
        std::string file;
        std::string title;
        std::string text;
    } cases[] = {
        {copyFixture("truncated_v3.QOR"), "Disk File Error",
         "Input past end of file: truncated_v3.QOR ends after its line 2, before its project lines; the file has been "
         "cut off and is not opened"},
        {path("LINES.QOR"), "QOR",
         "Subscript out of range: LINES.QOR holds more than 5019 project lines, the most a project can hold; the file "
         "is not opened\r\n9QOR at line 10"},
        {path("RECORDS.QOR"), "QOR",
         "Subscript out of range: RECORDS.QOR holds more than 400 head-code records, the most a project can hold; the "
         "file is not opened\r\n9QOR at line 10"},
        {path("COUNT.QOR"), "QOR",
         "Subscript out of range: COUNT.QOR counts 500 head-code records on its line 1, more than the 400 a project "
         "can hold; the file is not opened\r\n9QOR at line 10"},
        {path("MISSING.QOR"), "Disk File Error", "File not found: " + shownPath(path("MISSING.QOR")) + " is not there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, c.file));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, c.title);
        EXPECT_EQ(ui.host.messages[0].text, c.text);
        expectUntouched();
    }
    // Exactly at the limits the file is read.
    std::string full = "A,B,40000005019,3\r\nu,c\r\n\r\n\r\n";
    for (int i = 0; i < hl::Last; ++i) full += "h\r\n";
    for (int i = hl::Last; i < 5018; ++i) full += "1 2 25 3 E\r\n";
    full += "END\r\n";
    for (int i = 1; i <= 400; ++i) full += headCodeNumber(i) + " 15.0\r\n";
    writeFile(path("FULL.QOR"), full);
    ui.host.clear();
    ASSERT_TRUE(readin(*s, path("FULL.QOR")));
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 5019);
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 400);
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(Reader, UnreadableFileOffersRetry) {
    openSomething();
    const std::string file = copyFixture("v3_small.QOR");
    int failures = 1;
    s->hosts.fileFault = [&](FileStep step, const std::string&, std::size_t) {
        return step == FileStep::Open && failures-- > 0 ? ENOMEDIUM : 0;
    };
    ui.host.replies = {MsgReply::Retry};
    ASSERT_TRUE(readin(*s, file));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    // The fixed text of the failure, then the file and the cause.
    EXPECT_EQ(ui.host.messages[0].text, "The file cannot be saved at this time as\r\nthe disk drive is not ready!\r\n"
                                        "Disk not ready: " + shownPath(file) + " could not be read (No medium found)\r\n");
    EXPECT_EQ(s->ProjectLines[hl::ProjectName], "Riverside Warehouse");

    // Cancel: the error is logged under the reader's name and nothing changes.
    ui.host.clear();
    openSomething();
    s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Read ? ENOMEDIUM : 0; };
    ui.host.replies = {MsgReply::Cancel};
    EXPECT_FALSE(readin(*s, file));
    expectUntouched();
    EXPECT_NE(readFile(errorLogPath(*s)).find("Disk not ready: " + shownPath(file) +
                                                         " could not be read (No medium found) --- in QOR readin /  71"),
              std::string::npos);
}

// A count below the records after "END" would leave the rest out of the
// project and out of its next save: every record counts, and the designer
// is told.
TEST_F(Reader, RecordsBeyondTheCountInTheFileAreCounted) {
    ASSERT_TRUE(readin(*s, copyFixture("count_mismatch.QOR")));
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 7);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "count_mismatch.QOR counts 5 head codes on its line 1 but holds 7 head-code "
                                        "records after its \"END\" line; all 7 are read, and the next save counts "
                                        "them on line 1");
    EXPECT_EQ(s->HeadCodeTable[7], "07 10.0  57.000 0.500 R7" + std::string(6, ' '));
    EXPECT_EQ(s->HeadCodeTable[8], "");
}

TEST_F(Reader, RecordsArePaddedOrCutToThirtyAndEveryEndIsAProjectLine) {
    // After the pipes: END, "01 15.0", END, a long record, END, END.
    ASSERT_TRUE(readin(*s, copyFixture("second_end.QOR")));
    const auto lines = projectLines();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[20], Pipes[2]);
    EXPECT_EQ(lines[21], "END");
    EXPECT_EQ(lines[22], "END");
    EXPECT_EQ(lines[23], "END");
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 24);
    // The line after an "END" is taken at once: the last "END" is dropped.
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 2);
    EXPECT_EQ(s->HeadCodeTable[1], "01 15.0                       ");
    EXPECT_EQ(s->HeadCodeTable[2], "02 15.0  80.000 0.500 a record");
    EXPECT_EQ(s->HeadCodeTable[3], "");
}

TEST_F(Reader, ReadLeavesAFreshEditingStateAndTwoSnapshots) {
    ScopedApp app{*s};
    openSomething();
    s->IntVars[iv::HeadSelectionOn] = 1;
    s->IntVars[iv::CommandMode] = 3;
    s->IntVars[iv::SaveWithoutPrompt] = 1;
    s->IntVars[iv::PipeSizeCount] = 12;
    s->IntVars[iv::PrintoutCounter] = 4;
    s->sd[sdv::TreeMainStart + 2] = "x";
    s->FloatVars[fv::HeightFilterMax] = 99;
    const int leftOverLine = 400; // far below the fixture's lines
    qor::test::setBodyLine(*s, leftOverLine, "left over");
    const std::string file = copyFixture("v3_small.QOR");

    ASSERT_TRUE(readin(*s, file));

    EXPECT_EQ(s->sd[sdv::ProjectFilePath], file);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    EXPECT_EQ(s->IntVars[iv::CalcState], 1);
    EXPECT_EQ(s->IntVars[iv::SaveWithoutPrompt], 0);
    EXPECT_EQ(s->IntVars[iv::HeadSelectionOn], 0);
    EXPECT_EQ(s->IntVars[iv::ViewKind], 1);
    EXPECT_EQ(s->IntVars[iv::CommandMode], 7);
    EXPECT_EQ(s->IntVars[iv::PipeSizeCount], 0);
    EXPECT_EQ(s->IntVars[iv::PrintoutCounter], 0);
    EXPECT_EQ(s->sd[sdv::ViewTitle], "Plan");
    EXPECT_EQ(s->sd[sdv::TreeMainStart + 2], "");
    EXPECT_EQ(s->sd[sdv::TreeRangeCount], "1");
    EXPECT_EQ(s->sd[sdv::TreeSide1Heads], "1");
    EXPECT_EQ(s->sd[sdv::TreeHeadCode], "3");
    EXPECT_EQ(s->sd[sdv::TreeSide2Heads], "0");
    EXPECT_EQ(s->FloatVars[fv::HeightFilterMax], 10);
    EXPECT_EQ(s->FloatVars[fv::HeightFilterOn], 1);
    EXPECT_EQ(s->ProjectLines[leftOverLine], "");
    EXPECT_EQ(s->net.PipeInts(1, 10), 0);
    EXPECT_EQ(s->net.HeadFloats(1, 13), 0);
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 23);
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine + 4], "END");

    EXPECT_EQ(s->undo.HistoryCurrent, 2);
    EXPECT_EQ(undoEntriesOffered(s->undo), (std::vector<int>{2, 1}));
    const std::regex label(R"(As read in from disk at \d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(undoEntryLabel(s->undo, 1), label)) << undoEntryLabel(s->undo, 1);
    EXPECT_TRUE(std::regex_match(undoEntryLabel(s->undo, 2), label));
    EXPECT_EQ(s->undo.UndoHistory[2][1], 23);

    EXPECT_EQ(app.app.captions.back(), "QOR: v3_small.QOR");
    EXPECT_EQ(app.app.statusTexts.front().second.rfind("Reading in: ", 0), 0u);
    EXPECT_EQ(app.app.statusTexts.back(), std::make_pair(1, std::string()));
    EXPECT_GE(app.app.clears, 1);
    EXPECT_EQ(readFile(path("v3_small.bak")), readFile(file));
}

TEST_F(Reader, PendingNewProjectReadsNoFile) {
    setProject({"1 10 25 3 E"}, true);
    s->IntVars[iv::NewProjectPending] = 1;
    s->sd[sdv::ProjectFilePath] = path("NOT_THERE.QOR");
    startUndoHistory(s->undo);
    ASSERT_TRUE(readin(*s));
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 0);
    EXPECT_EQ(s->IntVars[iv::NewProjectPending], 0);
    EXPECT_EQ(s->IntVars[iv::CommandMode], 7);
    EXPECT_EQ(s->undo.HistoryCurrent, 1);
    EXPECT_EQ(s->undo.UndoHistory[1][1], 0);
    EXPECT_TRUE(jobFiles().empty()); // no backup made
}

TEST_F(Reader, FixDesignAuthorityNameOnlyTheTwoExactNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"BS 9251, Residential and domestic sprinklers", "BS 9251 : Residential and domestic sprinklers"},
        {"AS2118.1, Standards Australia - Fire Sprinkler", "AS2118.1 : Standards Australia - Fire Sprinkler"},
        {"bs 9251, Residential and domestic sprinklers", "bs 9251, Residential and domestic sprinklers"},
        {"BS 9251,  Residential and domestic sprinklers", "BS 9251,  Residential and domestic sprinklers"},
        {"LPC Rules", "LPC Rules"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FixDesignAuthorityName(in), out) << in;
}

TEST_F(Reader, LineEndsOfEveryKind) {
    EXPECT_EQ(splitFileLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(splitFileLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(splitFileLines("").empty());
}

// Damaged files of every kind: the reader either refuses them with a message
// or reads something that stays within the tables and can be saved again.
TEST_F(Reader, DamagedFilesNeverBreakTheProgram) {
    const std::string base = readFile(fixture("projects/v3_small.QOR"));
    std::mt19937 rng(20210203);
    const char specials[] = {'\r', '\n', ',', '\0', ' ', ':', '3', '1', '\x1a', '\xff'};
    ui.host.allowUnscripted = true;
    int read = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = base;
        const int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = rng() % bytes.size();
            switch (rng() % 4) {
            case 0: bytes[at] = char(rng() % 256); break;
            case 1: bytes.insert(at, 1, specials[rng() % sizeof specials]); break;
            case 2: bytes.erase(at, 1 + rng() % 40); break;
            case 3: bytes.resize(at); break;
            }
        }
        ProjectFileImage img;
        const ReadProblem p = parseProjectFile(bytes, img);
        if (p != ReadProblem::None) continue;
        ASSERT_LE(img.lines.size(), 5019u);
        ASSERT_LE(img.records.size(), 400u);
        ASSERT_GE(img.headCodeCount, 0);
        ASSERT_LE(img.headCodeCount, 400);
        if (round % 8 != 0) continue;
        writeFile(path("DAMAGED.QOR"), bytes);
        ASSERT_TRUE(readin(*s, path("DAMAGED.QOR")));
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("AGAIN.QOR")));
        ++read;
    }
    EXPECT_GT(read, 0);
}

// Every fixture that reads: read, save, read again gives the same lines and
// records; from then on a save and a read change nothing at all.
TEST_F(Reader, RoundTripOfEveryFixture) {
    for (const char* name : {"v3_small.QOR", "v3_empty_lines.QOR", "v2_empty_lines.QOR", "v1_empty_lines.QOR",
                             "old_layout.QOR", "count_mismatch.QOR", "second_end.QOR"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(readin(*s, copyFixture(name)));
        const std::vector<std::string> lines = projectLines();
        const std::vector<std::string> recs = records();
        const std::string created = s->sd[sdv::FileFormatVersion].empty() ? "" : s->sd[sdv::FileCreated];

        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("ROUND.QOR")));
        ASSERT_TRUE(readin(*s, path("ROUND.QOR")));

        // The writer leaves out empty pipe lines; everything else comes back.
        std::vector<std::string> kept(lines.begin(), lines.begin() + 18);
        for (std::size_t i = 18; i < lines.size(); ++i)
            if (!lines[i].empty()) kept.push_back(lines[i]);
        const auto firstEnd = [](const std::vector<std::string>& v) {
            return std::vector<std::string>(v.begin(), std::find(v.begin(), v.end(), "END") + 1);
        };
        if (std::string(name) == "second_end.QOR") {
            // "END" lines in a row: the line after an "END" is read with it,
            // so only the lines up to the first "END" (all the checker reads) stay.
            EXPECT_EQ(firstEnd(projectLines()), firstEnd(kept));
        } else {
            EXPECT_EQ(projectLines(), kept);
        }
        // The file keeps 30 characters of a record.
        std::vector<std::string> recs30;
        for (const auto& r : recs) {
            std::string t = r.substr(0, 30);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            recs30.push_back(t.empty() ? t : t + std::string(30 - t.size(), ' '));
        }
        EXPECT_EQ(records(), recs30);
        EXPECT_EQ(s->ProjectLines[s->IntVars[iv::LastProjectLine]], "END");
        if (!created.empty()) {
            EXPECT_EQ(s->sd[sdv::FileCreated], created);
        }

        if (std::string(name) == "second_end.QOR") continue;
        const auto second = projectLines();
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("ROUND2.QOR")));
        ASSERT_TRUE(readin(*s, path("ROUND2.QOR")));
        EXPECT_EQ(projectLines(), second);
        EXPECT_EQ(records(), recs30);
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("ROUND3.QOR")));
        EXPECT_EQ(readFile(path("ROUND3.QOR")), readFile(path("ROUND2.QOR")));
    }
}

// A file cut off after its first line (a full disk, a copy broken off) or
// with binary bytes behind a good first line is refused: the open project
// stays as it was, and the message says what is wrong with the file.
TEST_F(Reader, CutOffOrBinaryFilesAreRefusedAndChangeNothing) {
    const std::string whole = readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example2.QOR");
    const std::size_t end = whole.find("\r\nEND\r\n");
    ASSERT_NE(end, std::string::npos);
    ASSERT_TRUE(readin(*s, [&] {
        writeFile(path("WHOLE.QOR"), whole);
        return path("WHOLE.QOR");
    }()));
    ASSERT_EQ(s->IntVars[iv::HeadCodeCount], 1);

    const struct {
        std::string name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"SIXTY.QOR", whole.substr(0, whole.size() * 6 / 10),
         "Input past end of file: SIXTY.QOR ends after 41 of its 62 project lines; the file has been cut off and is "
         "not opened"},
        {"BEFOREEND.QOR", whole.substr(0, end + 2),
         "Input past end of file: BEFOREEND.QOR ends after 61 of its 62 project lines; the file has been cut off and "
         "is not opened"},
        {"NORECORDS.QOR", whole.substr(0, end + 7),
         "Input past end of file: NORECORDS.QOR holds 0 of its 1 head-code records; the file has been cut off and is "
         "not opened"},
        {"BINARY.QOR", whole.substr(0, whole.find("\r\n") + 2) + std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + whole.substr(200),
         "Bad file mode: BINARY.QOR holds binary data in its line 3 (the control character SUB (0x1A) at column 1), not "
         "the text of a project file, and is not opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.bytes);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, path(c.name)));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, c.text);
        EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Exclamation);
        expectUntouched();
    }
}

// Every writer ends each line with a line break, so a file whose last line
// has none may have been cut inside it. A record cut inside its minimum
// pressure or its K factor would read as a wrong value, and where the rest
// of the file shows nothing of the last line (no "END" line, a record more
// than line 1 counts) nothing tells that it is whole: such a file is refused
// like any cut-off file, and the open project stays as it was.
TEST_F(Reader, AFileCutInsideItsLastLineIsRefused) {
    const std::string whole = readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR");
    ASSERT_EQ(whole.substr(1602, 10), "80.00   0.");
    const std::string pipesOnly = std::string(whole).replace(whole.find("00100000041"), 11, "00000000040");
    const std::string small = readFile(fixture("projects/v3_small.QOR"));
    const struct {
        std::string name;
        std::string bytes;
        int line;
    } cases[] = {{"PRESSURE.QOR", whole.substr(0, 1612), 46},
                 {"PRESSURE_LAST.QOR", whole.substr(0, 1613), 46},
                 {"KFACTOR.QOR", whole.substr(0, 1601), 46},
                 // Its pipes counted, no "END": the last pipe line may be cut.
                 {"NOEND.QOR", pipesOnly.substr(0, pipesOnly.find("\r\nEND\r\n")), 44},
                 // Two records where line 1 counts one: the count cannot tell.
                 {"EXTRA.QOR",
                  std::string(small).replace(small.find("00200000023"), 11, "00100000023").substr(0, small.size() - 2),
                  29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.bytes);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, path(c.name)));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, "Input past end of file: " + c.name + " ends inside its line " +
                                                std::to_string(c.line) +
                                                ", which has no line break; the file has been cut off and is not opened");
        expectUntouched();
    }
    // The whole file reads, its record as written.
    writeFile(path("WHOLE.QOR"), whole);
    ASSERT_TRUE(readin(*s, path("WHOLE.QOR")));
    EXPECT_EQ(s->HeadCodeTable[1].substr(0, 30), "01 15.0  80.00   0.35 K80 Pend");
}

// A file whose last line lacks only its line break, as a text editor may save
// a hand edit, opens where the rest of it shows that line whole: the line is
// its "END" line, or the last of the head-code records line 1 counts with
// its figures whole. The designer is told, and the next save ends the line.
TEST_F(Reader, AFileWhoseLastLineLacksOnlyItsBreakOpensAndSaysSo) {
    const std::string example = readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR");
    const std::string small = readFile(fixture("projects/v3_small.QOR"));
    std::string noRecords = std::string(small).replace(small.find("00200000023"), 11, "00000000023");
    noRecords.resize(noRecords.find("END\r\n") + 3);
    const struct {
        std::string name;
        std::string bytes;
        int line;
        std::string what;
        std::string lastRecord; // "": no records
        int lines;
    } cases[] = {
        {"NOBREAK.QOR", example.substr(0, example.size() - 2), 46, "its one head-code record, with its figures whole",
         "01 15.0  80.00   0.35 K80 Pend", 41},
        // Ending exactly at the last column of its minimum pressure.
        {"PRESSURE_WHOLE.QOR", example.substr(0, 1614), 46, "its one head-code record, with its figures whole",
         "01 15.0  80.00   0.35" + std::string(9, ' '), 41},
        // Its figures are whole; only its reference may have lost letters,
        // which the head codes tab shows.
        {"REFERENCE.QOR", example.substr(0, example.size() - 4), 46,
         "its one head-code record, with its figures whole", "01 15.0  80.00   0.35 K80 Pe  ", 41},
        {"TWO.QOR", small.substr(0, small.size() - 2), 29,
         "the last of the 2 head-code records its line 1 counts, with its figures whole",
         "02 20.0 115.000 0.350 Std 20 K", 23},
        {"END.QOR", noRecords, 27, "its \"END\" line", "", 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(expectOpensTelling(
            c.name, c.bytes,
            c.name + " ends without a line break after its line " + std::to_string(c.line) + ", " + c.what +
                " (as a text editor may save a file): the file is opened as it stands, and the next save ends every "
                "line."));
        EXPECT_EQ(s->IntVars[iv::LastProjectLine], c.lines);
        EXPECT_EQ(s->ProjectLines[std::size_t(c.lines)], "END");
        EXPECT_EQ(s->IntVars[iv::HeadCodeCount], c.lastRecord.empty() ? 0 : c.name == "TWO.QOR" ? 2 : 1);
        if (!c.lastRecord.empty()) { EXPECT_EQ(s->HeadCodeTable[std::size_t(s->IntVars[iv::HeadCodeCount])], c.lastRecord); }
        // Saved, every line is ended, and the file reads back without a word.
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path(c.name)));
        const std::string saved = readFile(path(c.name));
        EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
        ui.host.clear();
        ASSERT_TRUE(readin(*s, path(c.name)));
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    }
}

// "END" written otherwise ("end", "END" and a tab) ends the project lines
// neither for the reader nor for the check, and the reader would read the
// records after it as project lines: the file is refused, naming that line
// as it stands, not as a file cut off. A file without any "END" line says so.
TEST_F(Reader, AnEndLineWrittenOtherwiseIsNamedAsItStands) {
    const std::string example = readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR");
    const std::string small = readFile(fixture("projects/v3_small.QOR"));
    const auto withEnd = [](const std::string& bytes, const std::string& end) {
        return std::string(bytes).replace(bytes.find("\r\nEND\r\n") + 2, 3, end);
    };
    const auto named = [](const std::string& name, const std::string& shown, int line, const std::string& records) {
        return "Bad file mode: " + name + " holds " + shown + " on its line " + std::to_string(line) +
               ", where its \"END\" line belongs: only \"END\", in capitals and alone on its line, ends the project "
               "lines, so " +
               records + " would be read as project lines; the file is not opened";
    };
    const struct {
        std::string name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"LOWER.QOR", withEnd(example, "end"), named("LOWER.QOR", "\"end\"", 45, "its head-code record")},
        {"TAB.QOR", withEnd(example, "END\t"), named("TAB.QOR", "\"END\" followed by a tab", 45, "its head-code record")},
        {"TABS.QOR", withEnd(small, "\tEnd \t\t"),
         named("TABS.QOR", "a tab and then \"End\" followed by 2 tabs", 27, "its 2 head-code records")},
        {"NOEND.QOR", withEnd(example, "").replace(example.find("\r\nEND\r\n"), 2, ""),
         "Bad file mode: NOEND.QOR holds no \"END\" line after its project lines (line 1 counts 41 of them and 1 "
         "head-code record), so its head-code records cannot be told from them; the file is not opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.bytes);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, path(c.name)));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, c.message);
        expectUntouched();
    }
}

// The end mark written otherwise ("end", "End", "END" and a tab) as the last
// line of a file with no head-code records ends its pipe lines as "END" does,
// with or without its line break: the file opens with that line read as its
// "END" line, named as it stands, and the next save writes one "END", counts
// it once on line 1 and reads back without a word.
TEST_F(Reader, AnEndLineWrittenOtherwiseAsTheLastLineIsReadAsTheEndLine) {
    const std::string small = readFile(fixture("projects/v3_small.QOR"));
    std::string noRecords = std::string(small).replace(small.find("00200000023"), 11, "00000000023");
    noRecords.resize(noRecords.find("END\r\n"));
    const auto ended = [](const std::string& name, const std::string& shown) {
        return name + " holds " + shown +
               " on its line 27, where its \"END\" line belongs: it is read as that line, and the next save writes "
               "\"END\" there.";
    };
    const auto unended = [](const std::string& name, const std::string& shown) {
        return name + " ends without a line break after its line 27, its \"END\" line written as " + shown +
               " (as a text editor may save a file): the file is opened as it stands, and the next save ends every "
               "line and writes \"END\" there.";
    };
    const struct {
        std::string name, end, message;
    } cases[] = {
        {"LOWER_ENDED.QOR", "end\r\n", ended("LOWER_ENDED.QOR", "\"end\"")},
        {"TAB_ENDED.QOR", "END\t\n", ended("TAB_ENDED.QOR", "\"END\" followed by a tab")},
        {"LOWER.QOR", "end", unended("LOWER.QOR", "\"end\"")},
        {"MIXED.QOR", "End", unended("MIXED.QOR", "\"End\"")},
        {"TAB.QOR", "END\t", unended("TAB.QOR", "\"END\" followed by a tab")},
        {"TABS.QOR", "\tend\t\t", unended("TABS.QOR", "a tab and then \"end\" followed by 2 tabs")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(expectOpensTelling(c.name, noRecords + c.end, c.message));
        EXPECT_EQ(s->IntVars[iv::LastProjectLine], 23);
        EXPECT_EQ(s->ProjectLines[std::size_t(s->IntVars[iv::LastProjectLine])], "END");

        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path(c.name)));
        const std::string saved = readFile(path(c.name));
        EXPECT_EQ(saved.substr(saved.find(',', saved.find(',') + 1), 13), ",00000000023,");
        EXPECT_EQ(saved.substr(saved.size() - 7), "\r\nEND\r\n") << "one \"END\", as the last line";
        EXPECT_EQ(saved.find("\r\nEND\r\n"), saved.size() - 7);
        ui.host.clear();
        ASSERT_TRUE(readin(*s, path(c.name)));
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_EQ(s->IntVars[iv::LastProjectLine], 23);
    }
}

// A text editor may save a project as UTF-8 with a byte-order mark: the mark
// is no letter of the owner's field, nor makes it an old-layout file unknown,
// and no save writes it.
TEST_F(Reader, AByteOrderMarkBeforeLineOneIsNoPartOfTheFile) {
    const std::string mark = "\xEF\xBB\xBF";
    writeFile(path("MARKED.QOR"), mark + readFile(fixture("projects/v3_small.QOR")));
    ASSERT_TRUE(readin(*s, path("MARKED.QOR")));
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(s->sd[sdv::FileOwnerRef], "QOR1042");
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("MARKED.QOR")));
        const std::string saved = readFile(path("MARKED.QOR"));
        EXPECT_EQ(saved.substr(0, 8), "QOR1042,");
        ASSERT_TRUE(readin(*s, path("MARKED.QOR")));
        EXPECT_EQ(s->sd[sdv::FileOwnerRef], "QOR1042");
    }

    writeFile(path("OLD.QOR"), mark + readFile(fixture("projects/old_layout.QOR")));
    ui.host.clear();
    ASSERT_TRUE(readin(*s, path("OLD.QOR")));
    EXPECT_EQ(s->sd[sdv::FileFormatVersion], "");
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 3) << "the library's records";
}

// Header lines written on a Windows system carry its letters (\xE9 "e"
// acute, \xB0 the degree sign, \xB2 "squared"): text, never binary data.
TEST_F(Reader, WindowsLettersReadAsText) {
    std::string bytes = readFile(fixture("projects/v3_small.QOR"));
    bytes.replace(bytes.find("Riverside Warehouse"), 19, "Entrep\xF4t Soci\xE9t\xE9 20\xB0" "C 5 m\xB2");
    writeFile(path("LETTERS.QOR"), bytes);
    ASSERT_TRUE(readin(*s, path("LETTERS.QOR")));
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s->ProjectLines[hl::ProjectName], "Entrep\xF4t Soci\xE9t\xE9 20\xB0" "C 5 m\xB2");
}

// The library of the old layout is read by fixed columns too: one cut inside
// a record, or holding binary data, is refused with a message naming it.
TEST_F(Reader, AnOldLayoutLibraryCutOffOrBinaryIsRefused) {
    const auto library = tmp.path() / "prog" / "Library" / "user.hcl";
    const std::string whole = readFile(library);
    std::string nul = whole;
    nul[5] = '\0';
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"cut", whole.substr(0, whole.size() - 12),
         "Input past end of file: user.hcl ends inside its line 3, which has no line break; the file has been cut off "
         "and is not used"},
        {"binary", nul,
         "Bad file mode: user.hcl holds binary data in its line 1 (the control character NUL (0x00) at column 6), not "
         "the text of a head-code library, and is not used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(library, c.bytes);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, copyFixture("old_layout.QOR")));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, c.text);
        expectUntouched();
    }
}

// The library of the old layout saved as UTF-8 by a Linux editor gives the
// same records, letter for letter and column for column, as one saved as
// Windows-1252: a reference of 8 letters is kept whole.
TEST_F(Reader, AnOldLayoutLibraryInUtf8GivesItsLetters) {
    const auto library = tmp.path() / "prog" / "Library" / "user.hcl";
    for (const std::string& bytes : {std::string("01 10.0  57.000 0.500 D\xC3\xBCsen K5\r\n02 15.0  80.000 0.500 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"),
                                     std::string("\xEF\xBB\xBF" "01 10.0  57.000 0.500 D\xC3\xBCsen K5\r\n02 15.0  80.000 0.500 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n")}) {
        SCOPED_TRACE(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? "with its mark" : "without a mark");
        writeFile(library, bytes);
        ui.host.clear();
        ASSERT_TRUE(readin(*s, copyFixture("old_layout.QOR")));
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_EQ(records(), (std::vector<std::string>{"01 10.0  57.000 0.500 D\xFCsen K5",
                                                        "02 15.0  80.000 0.500 \xC5\x81\xF3" "d\xC5\xBA"}));
    }
}

// An old-layout project without pipes: its "END" follows the header.
TEST_F(Reader, AnOldLayoutProjectWithoutPipesOpens) {
    const std::string whole = readFile(fixture("projects/old_layout.QOR"));
    const std::size_t first = whole.find("     1   10");
    const std::size_t end = whole.find("END", first);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    writeFile(path("NOPIPES.QOR"), whole.substr(0, first) + whole.substr(end));
    ASSERT_TRUE(readin(*s, path("NOPIPES.QOR")));
    // Only the library's long references are told of.
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Head Codes");
    EXPECT_EQ(projectLines(), concat(header("BS 9251 : Residential and domestic sprinklers"), {"END"}));
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], hl::FirstPipeLine);
}

// An old-layout project whose end mark is written "end" is read with that
// line as its "END" line, named as it stands, and saved with one "END".
TEST_F(Reader, AnOldLayoutEndedInSmallLettersNamesItsEndLine) {
    const std::string whole = readFile(fixture("projects/old_layout.QOR"));
    const std::size_t end = whole.find("\r\nEND");
    ASSERT_NE(end, std::string::npos);
    const std::string bytes = whole.substr(0, end) + "\r\nend\r\n";
    const int endLine = int(fileLines(bytes).size());
    writeFile(path("OLDEND.QOR"), bytes);
    openSomething();
    ASSERT_TRUE(readin(*s, path("OLDEND.QOR")));
    std::vector<std::string> told;
    for (const auto& m : ui.host.messages)
        if (m.title == "QOR") told.push_back(m.text);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "OLDEND.QOR holds \"end\" on its line " + std::to_string(endLine) +
                           ", where its \"END\" line belongs: it is read as that line, and the next save writes "
                           "\"END\" there.");
    const int last = s->IntVars[iv::LastProjectLine];
    EXPECT_EQ(last, endLine - 1) << "line 1 is no project line";
    EXPECT_EQ(s->ProjectLines[std::size_t(last)], "END");
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("OLDEND.QOR")));
    const auto saved = fileLines(readFile(path("OLDEND.QOR")));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "END"), 1);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "end"), 0);
}

// The old layout counts nothing, but every writer of it ends the pipes with
// "END": a file cut off anywhere before that line is refused like a cut-off
// file of the present layout, and the open project stays as it was.
TEST_F(Reader, OldLayoutCutOffBeforeItsEndIsRefused) {
    const std::string whole = readFile(fixture("projects/old_layout.QOR"));
    const std::size_t end = whole.find("\r\nEND");
    ASSERT_NE(end, std::string::npos);
    ProjectFileImage img;
    ASSERT_EQ(parseProjectFile(whole, img), ReadProblem::None);
    // Cut at every byte from the first pipe line to the end mark.
    for (std::size_t cut = whole.find("     1   10"); cut < end + 5; ++cut)
        EXPECT_EQ(parseProjectFile(whole.substr(0, cut), img), ReadProblem::CutShort) << cut;
    // The mark in any letter case, with blanks or further lines after it, ends the pipes.
    for (const char* tail : {"\r\nEND", "\r\nend\r\n", "\r\n  END  \r\n\r\n"})
        EXPECT_EQ(parseProjectFile(whole.substr(0, end) + tail, img), ReadProblem::None) << tail;
    // A header line that begins like the mark is no end of the pipes.
    std::string named = whole.substr(0, end + 2);
    named.replace(named.find("Riverside Warehouse"), 19, "ENDEAVOUR HOUSE    ");
    EXPECT_EQ(parseProjectFile(named, img), ReadProblem::CutShort);

    writeFile(path("CUT.QOR"), whole.substr(0, whole.size() * 7 / 10));
    openSomething();
    EXPECT_FALSE(readin(*s, path("CUT.QOR")));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
    EXPECT_EQ(ui.host.messages[0].text, "Input past end of file: CUT.QOR ends after 19 project lines without its "
                                        "\"END\" line; the file has been cut off and is not opened");
    expectUntouched();
}

// Every project file that ships, and every fixture made to be read, is read
// without a word: the checks for damaged files refuse none of them.
TEST_F(Reader, EveryShippedProjectFileReads) {
    const std::filesystem::path root(QOR_SOURCE_DIR);
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"data/examples", "data/selftest", "fuzz/corpus/project_file"})
        for (const auto& e : std::filesystem::directory_iterator(root / folder))
            if (e.path().extension() == ".QOR") files.push_back(e.path());
    for (const char* name : {"v3_small.QOR", "v3_empty_lines.QOR", "v2_empty_lines.QOR", "v1_empty_lines.QOR",
                             "old_layout.QOR", "count_mismatch.QOR", "second_end.QOR"})
        files.push_back(fixture(std::string("projects/") + name));
    ASSERT_GE(files.size(), 22u);
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        ui.host.clear();
        writeFile(path("SHIPPED.QOR"), readFile(f));
        ASSERT_TRUE(readin(*s, path("SHIPPED.QOR")));
        // Made to count fewer records than it holds: told, and read whole.
        if (f.filename() == "count_mismatch.QOR") {
            EXPECT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 7);
        } else if (f.filename() == "old_layout.QOR") {
            // Its head codes come from the fixture library, whose references
            // are longer than a project keeps: that cut is told.
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Head Codes");
        } else {
            EXPECT_TRUE(ui.host.messages.empty());
        }
        EXPECT_GT(s->IntVars[iv::LastProjectLine], hl::Last);
    }
}

// The count in line 1 is the number of lines the file holds, so a saved
// project with deleted pipes, empty pipe lines or an empty record reads back.
TEST_F(Reader, SavedCountsMatchWhatTheFileHolds) {
    setProject({"1 10 25 3 E", "Z!Z! 10 20 25 3 N", "   ", "10 30 25 3 W"});
    setRecords({"01 15.0  80.000 0.500 K80", "", "03 20.0 115.000 0.350 K115"});
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("GAPS.QOR")));
    const auto lines = fileLines(readFile(path("GAPS.QOR")));
    EXPECT_EQ(lines[0].substr(lines[0].find(',', lines[0].find(',') + 1)), ",00300000021,3");
    ASSERT_TRUE(readin(*s, path("GAPS.QOR")));
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 21);
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 3);
    EXPECT_EQ(s->HeadCodeTable[2], std::string(30, ' '));
    EXPECT_EQ(s->HeadCodeTable[3].substr(0, 26), "03 20.0 115.000 0.350 K115");
    EXPECT_TRUE(ui.host.messages.empty());
}

// The 18 header lines of a project whose every value reads: a number where
// the line holds one, its own name elsewhere.
static std::string plainHeaderLines() {
    std::string header;
    for (int i = 1; i <= hl::Last; ++i)
        header += (i == hl::WeldedElbowsFrom ? "65"
                   : i == hl::DesignDensity  ? "5.00"
                   : i == hl::DesignArea     ? "144"
                                             : "H" + std::to_string(i)) +
                  std::string("\r\n");
    return header;
}

// Files the program's earlier writers made open: silently where their count
// can be told from a line lost or added (a new project saved before its
// first pipe, its "END" uncounted; "END" lines in a row, each counted; a
// version-2 file counting its empty lines or not), and with a word where it
// cannot (one line fewer than the file holds once it holds a pipe; more
// than it holds, as the format's writer counted deleted pipes it left out;
// two lines fewer than held, as a program that keeps no count leaves).
TEST_F(Reader, FilesTheProgramWroteBeforeOpenWhereTheirCountCanBeTold) {
    const std::string head = "A,B,0010000";
    const std::string start = "\r\nu,c\r\n\r\n\r\n";
    const std::string header = plainHeaderLines();
    const std::string v2 = readFile(fixture("projects/v2_empty_lines.QOR"));
    ASSERT_EQ(v2.substr(0, 42), "QOR1042,03/02/2001 09:15:44,00200000023,2\r");
    const struct {
        const char* name;
        std::string text;
        int lines; // read, 0: refused
        bool told = false;
    } cases[] = {
        {"NEW.QOR", head + "0000,3" + start + "END\r\n01 15.0\r\n", 1},
        {"HEADER.QOR", head + "0018,3" + start + header + "END\r\n01 15.0\r\n", 19},
        {"TWICE.QOR", head + "0021,3" + start + header + "1 10 25 3 E\r\nEND\r\nEND\r\n01 15.0\r\n", 20},
        {"V2COUNTED.QOR", v2.substr(0, 37) + "25" + v2.substr(39), 23},
        {"V2.QOR", v2, 23},
        {"PIPE.QOR", head + "0019,3" + start + header + "1 10 25 3 E\r\nEND\r\n01 15.0\r\n", 20, true},
        {"DELETED.QOR", head + "0023,3" + start + header + "1 10 25 3 E\r\nEND\r\n01 15.0\r\n", 20, true},
        {"V2BEYOND.QOR", v2.substr(0, 37) + "26" + v2.substr(39), 23, true},
        {"TWOMORE.QOR", head + "0018,3" + start + header + "1 10 25 3 E\r\nEND\r\n01 15.0\r\n", 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.text);
        ui.host.clear();
        openSomething();
        EXPECT_EQ(readin(*s, path(c.name)), c.lines > 0);
        if (c.lines == 0) {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
            expectUntouched();
            continue;
        }
        if (c.told) {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].text.rfind(std::string(c.name) + " holds ", 0), 0u) << ui.host.messages[0].text;
            EXPECT_NE(ui.host.messages[0].text.find("the next save counts its lines on line 1"), std::string::npos);
        } else {
            EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        }
        EXPECT_EQ(s->IntVars[iv::LastProjectLine], c.lines);
        EXPECT_EQ(s->ProjectLines[std::size_t(c.lines)], "END");
        EXPECT_EQ(s->HeadCodeTable[1].substr(0, 2), "01");
    }
}

// An empty project of the earlier layouts (saved before its first pipe, its
// "END" uncounted on line 1) with an "END" line among its records: that line
// is told as what it is, and no line counts as added to the project. Saved,
// it opens again without a word, with the same records.
TEST_F(Reader, AnEmptyProjectWithAnEndAmongItsRecordsIsToldThatEndAlone) {
    const std::string header = plainHeaderLines();
    const std::string rec1 = "01 15.0  80.00   0.35 K80", rec2 = "02 20.0 115.00   0.50 K115";
    const auto told = [](const std::string& name, int endLine, int secondLine, int more) {
        const bool one = more == 1;
        return name + " holds " +
               (one ? "a second \"END\" line on its line "
                    : std::to_string(more) + " more \"END\" lines, the first on its line ") +
               std::to_string(secondLine) + ", after its \"END\" line on its line " + std::to_string(endLine) +
               ": only the first ends the project lines, so " + (one ? "it ends" : "they end") +
               " nothing, and the head-code records are read on past " + (one ? "it" : "them") +
               ". The next save writes " + (one ? "it" : "them") + " after the first \"END\" line.";
    };
    const struct {
        const char* name;
        int version;
        std::vector<std::string> after; // what follows the header
        int secondEnd; // where the second "END" stands among them (the first at 0)
        int more;      // the "END" lines after the first
        int held;      // the project lines they take after the first: one for "END" lines in a row
    } cases[] = {
        {"V1BETWEEN.QOR", 1, {"END", rec1, "END", rec2}, 2, 1, 1},
        {"V2BETWEEN.QOR", 2, {"END", rec1, "END", rec2}, 2, 1, 1},
        {"V3BETWEEN.QOR", 3, {"END", rec1, "END", rec2}, 2, 1, 1},
        {"V2AFTER.QOR", 2, {"END", rec1, rec2, "END"}, 3, 1, 1},
        {"V2INAROW.QOR", 2, {"END", rec1, "END", "END", rec2}, 2, 2, 1},
        {"V3TWO.QOR", 3, {"END", rec1, "END", rec2, "END"}, 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Line 1, then from version 2 on three lines before the header.
        std::string text = "A,B,00200000018," + std::to_string(c.version) + "\r\n";
        if (c.version >= 2) text += "u,c\r\n\r\n\r\n";
        const int firstProjectLine = c.version >= 2 ? 5 : 2;
        text += header;
        for (const auto& l : c.after) text += l + "\r\n";
        writeFile(path(c.name), text);
        ui.host.clear();
        openSomething();
        ASSERT_TRUE(readin(*s, path(c.name)));
        const int endLine = firstProjectLine + hl::Last;
        std::vector<std::string> messages;
        for (const auto& m : ui.host.messages) messages.push_back(m.text);
        EXPECT_EQ(messages, std::vector<std::string>{told(c.name, endLine, endLine + c.secondEnd, c.more)});
        EXPECT_EQ(s->IntVars[iv::LastProjectLine], hl::Last + 1 + c.held);
        for (int i = hl::Last + 1; i <= hl::Last + 1 + c.held; ++i)
            EXPECT_EQ(s->ProjectLines[std::size_t(i)], "END") << i;
        EXPECT_EQ(records(), (std::vector<std::string>{headCodeRecordAsRead(rec1), headCodeRecordAsRead(rec2)}));
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path(c.name)));
        ui.host.clear();
        ASSERT_TRUE(readin(*s, path(c.name)));
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_EQ(records(), (std::vector<std::string>{headCodeRecordAsRead(rec1), headCodeRecordAsRead(rec2)}));
    }
}

// A file holding more lines than its line 1 counts, as a text editor or a
// program that keeps no count leaves it, opens naming both figures, and the
// next save counts its lines. Only a header moved down is refused, naming
// the first place that does not read as its own: a line added above the
// welded elbows size, the design density or the design area puts text
// there, and one added below them the comment where the first pipe belongs.
TEST_F(Reader, MoreLinesThanCountedOpenUnlessAHeaderLineMovedDown) {
    const auto example1 = fileLines(readFile(std::string(QOR_SOURCE_DIR) + "/data/examples/Example1.QOR"));
    ASSERT_EQ(example1.size(), 46u);
    ASSERT_EQ(example1[0], "00001,14/03/2024 09:30:00,00100000041,3");
    ASSERT_EQ(example1[44], "END");
    const auto with = [&](const std::function<void(std::vector<std::string>&)>& change) {
        auto l = example1;
        change(l);
        std::string text;
        for (const auto& line : l) text += line + "\r\n";
        return text;
    };
    const auto added = [](const std::string& name, int held, int counted) {
        return name + " holds " + std::to_string(held) + " project lines where its line 1 counts " +
               std::to_string(counted) +
               ".\r\nLines added in a text editor or by another program are not counted there; its header lines "
               "stand in their places, so the file is opened.\r\nCheck the project data and the drawing before you "
               "save: the next save counts its lines on line 1.";
    };
    const auto moved = [](const std::string& name, int held, const std::string& text, int line,
                          const std::string& place) {
        return "Bad file mode: " + name + " holds " + std::to_string(held) +
               " project lines where its line 1 counts 41, and \"" + text + "\" on its line " + std::to_string(line) +
               ", where its " + place +
               " belongs: a line has been added to its project header and every line after it would be read in the "
               "place of another, so the file is not opened";
    };
    const std::string ring = readFile(fixture("projects/ring_main_uncounted.QOR"));
    ASSERT_EQ(ring.substr(0, 40), "00001,14/03/2024 09:30:00,00100000034,3\r");
    const struct {
        const char* name;
        std::string text;
        std::string message;
        int lines; // read, 0: refused
    } cases[] = {
        {"TWOPIPES.QOR", with([](auto& l) {
             l.insert(l.begin() + 44, {" 130  140  25   3.000 E           1  0   1  9.000",
                                       " 230  240  25   3.000 E           1  0   1  9.000"});
         }),
         added("TWOPIPES.QOR", 43, 41), 43},
        {"RING.QOR", ring, added("RING.QOR", 281, 34), 281},
        {"AUTHORITY.QOR", with([](auto& l) { l.insert(l.begin() + 8, l[8]); }),
         moved("AUTHORITY.QOR", 42, "Water", 12, "welded elbows size"), 0},
        {"SUPPLY.QOR", with([](auto& l) { l.insert(l.begin() + 13, l[13]); }),
         moved("SUPPLY.QOR", 42, "Ordinary Hazard Group 2 (OH2)", 18, "design density"), 0},
        {"HAZARD.QOR", with([](auto& l) { l.insert(l.begin() + 18, l[16]); }),
         moved("HAZARD.QOR", 42, "Ordinary Hazard Group 2 (OH2)", 19, "design area"), 0},
        {"DENSITY.QOR", with([](auto& l) { l.insert(l.begin() + 17, l[17]); }),
         moved("DENSITY.QOR", 42, "Branched system: four range pipes of four heads off a cross ...", 23,
               "first pipe line"),
         0},
        {"ISSUE.QOR", with([](auto& l) {
             l.insert(l.begin() + 20, "Issue 2 : 01/04/2024");
             l.insert(l.begin() + 44, " 130  140  25   3.000 E           1  0   1  9.000");
         }),
         moved("ISSUE.QOR", 43, "Branched system: four range pipes of four heads off a cross ...", 23,
               "first pipe line"),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.text);
        ui.host.clear();
        openSomething();
        EXPECT_EQ(readin(*s, path(c.name)), c.lines > 0);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, c.message);
        if (c.lines == 0) {
            EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
            expectUntouched();
            continue;
        }
        EXPECT_EQ(ui.host.messages[0].title, "QOR");
        ASSERT_EQ(s->IntVars[iv::LastProjectLine], c.lines);
        EXPECT_EQ(s->ProjectLines[std::size_t(c.lines)], "END");
        EXPECT_EQ(s->ProjectLines[std::size_t(c.lines) - 1], Trim(fileLines(c.text)[std::size_t(c.lines) + 2]));
        // The next save counts what it writes, and the file reads back without a word.
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path(c.name)));
        const auto saved = fileLines(readFile(path(c.name)));
        EXPECT_EQ(saved[0].substr(saved[0].rfind(',', saved[0].size() - 3)),
                  ",00100" + std::string(c.lines < 100 ? "0000" : "000") + std::to_string(c.lines) + ",3");
        ui.host.clear();
        ASSERT_TRUE(readin(*s, path(c.name)));
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_EQ(s->IntVars[iv::LastProjectLine], c.lines);
    }
}

// The road of a file holding more lines than its line 1 counts, shape by
// shape, on Example 1's header. A header number a designer left unknown
// ("-", ".", blank) or that begins with "0" stands in its place, and so does
// a first pipe line the checker reads past (two characters, a comment, a
// deleted pipe, the end mark): the file opens, as it does with a header
// number or a first pipe line's size damaged in its place ("NaN", "+5"),
// which moves no line; such a value with a line added to the header below it
// names the place the header moved. A file that lost a header line
// and gained more pipe lines, or a project without pipes that gained a
// header line, is refused. (One lost and one gained leave the count as it
// was, and a comment line that reads as a pipe line, which a designer may
// write, opens in such a file.)
TEST_F(Reader, MoreLinesThanCountedShapeByShape) {
    const auto example1 = fileLines(readFile(std::string(QOR_SOURCE_DIR) + "/data/examples/Example1.QOR"));
    ASSERT_EQ(example1[11], "65");
    ASSERT_EQ(example1[17], "5.00");
    ASSERT_EQ(example1[18], "144");
    ASSERT_EQ(example1[19], "EX-001-SP-01");
    ASSERT_EQ(example1[44], "END");
    const std::string gained = " 130  140  25   3.000 E           1  0   1  9.000";
    const auto with = [&](const std::function<void(std::vector<std::string>&)>& change) {
        auto l = example1;
        change(l);
        std::string text;
        for (const auto& line : l) text += line + "\r\n";
        return text;
    };
    // A header line's value replaced, and a pipe line added at the end.
    const auto value = [&](std::size_t at, const std::string& v) {
        return with([&](auto& l) {
            l[at] = v;
            l.insert(l.begin() + 44, gained);
        });
    };
    // A line put where the first pipe line stands.
    const auto firstPipe = [&](const std::string& line) {
        return with([&](auto& l) { l.insert(l.begin() + 22, line); });
    };
    // Example 1 without its pipes, counting the lines given.
    const auto withoutPipes = [&](const char* counts, const std::function<void(std::vector<std::string>&)>& change) {
        return with([&](auto& l) {
            l[0] = "00001,14/03/2024 09:30:00," + std::string(counts) + ",3";
            l.erase(l.begin() + 22, l.begin() + 44);
            change(l);
        });
    };
    const std::string comment = "Branched system: four range pipes of four heads off a cross ...";
    const auto added = [](const std::string& name, const std::string& text, int line, int held, int counted) {
        return "Bad file mode: " + name + " holds " + std::to_string(held) + " project lines where its line 1 counts " +
               std::to_string(counted) + ", and \"" + text + "\" on its line " + std::to_string(line) +
               ", where its first pipe line belongs: a line has been added to its project header and every line "
               "after it would be read in the place of another, so the file is not opened";
    };
    const auto lost = [](const std::string& name) {
        return "Bad file mode: " + name +
               " holds the pipe line \"1   10 100   2.000 E           1  6\" on its line 22, where its comment line "
               "belongs: a line of its project header is missing, so the file is not opened";
    };
    const struct {
        const char* name;
        std::string text;
        std::string refusal; // empty: opened, told of the lines added
    } cases[] = {
        {"ELBOWS_DASH.QOR", value(11, "-"), ""},
        {"DENSITY_ZERO.QOR", value(17, "0.10"), ""},
        {"DENSITY_POINT.QOR", value(17, "."), ""},
        {"AREA_DASH.QOR", value(18, "-"), ""},
        {"AREA_BLANK.QOR", value(18, ""), ""},
        // A value damaged in its place moves no header line.
        {"ELBOWS_NAN.QOR", value(11, "NaN"), ""},
        {"DENSITY_NAN.QOR", value(17, "NaN"), ""},
        {"SIZE_SIGNED.QOR", with([&](auto& l) {
             l[22] = "1 10 +5 2.000 E 1 6";
             l.insert(l.begin() + 44, gained);
         }),
         ""},
        {"SIZE_NAN.QOR", with([&](auto& l) {
             l[22] = "1 10 NaN 2.000 E 1 6";
             l.insert(l.begin() + 44, gained);
         }),
         ""},
        // Cut after its nodes, as the check marks and a save keeps it.
        {"FIRST_CUT_MARKED.QOR", with([&](auto& l) {
             l[22] = "  ???1   10";
             l.insert(l.begin() + 44, gained);
         }),
         ""},
        // With a line added below it the header is moved, where it is moved.
        {"ELBOWS_NAN_ISSUE.QOR", with([&](auto& l) {
             l[11] = "NaN";
             l.insert(l.begin() + 20, "Issue 2 : 01/04/2024");
         }),
         added("ELBOWS_NAN_ISSUE.QOR", comment, 23, 42, 41)},
        {"FIRST_SHORT.QOR", firstPipe("ab"), ""},
        // An empty line between the comment line and the first pipe line.
        {"FIRST_BLANK.QOR", firstPipe(""), ""},
        {"FIRST_COMMENT.QOR", firstPipe("' fed from the riser"), ""},
        {"FIRST_DELETED.QOR", firstPipe("Z!Z!   1   10 100   2.000 E           1  6"), ""},
        // The checker's end mark in any letter case; the reader's "END" follows.
        {"FIRST_END.QOR", withoutPipes("00100000019", [](auto& l) { l.insert(l.begin() + 22, "end"); }), ""},
        {"LOST_GAINED_TWO.QOR", with([&](auto& l) {
             l.erase(l.begin() + 19);
             l.insert(l.begin() + 43, {gained, gained});
         }),
         lost("LOST_GAINED_TWO.QOR")},
        // A comment line the count holds is no line gained; the header line
        // written twice shows where the line was added.
        {"COUNTED_COMMENT_DENSITY_TWICE.QOR", with([&](auto& l) {
             l[0] = "00001,14/03/2024 09:30:00,00100000042,3";
             l.insert(l.begin() + 30, "' the riser to the upper floor");
             l.insert(l.begin() + 17, l[17]);
         }),
         added("COUNTED_COMMENT_DENSITY_TWICE.QOR", comment, 23, 43, 42)},
        {"NOPIPES_ISSUE.QOR", withoutPipes("00100000019", [](auto& l) { l.insert(l.begin() + 21, "Issue 2"); }),
         added("NOPIPES_ISSUE.QOR", comment, 23, 20, 19)},
        {"NOPIPES_UNCOUNTED.QOR", withoutPipes("00100000018", [](auto& l) { l.insert(l.begin() + 21, "Issue 2"); }),
         added("NOPIPES_UNCOUNTED.QOR", comment, 23, 20, 18)},
        {"NOPIPES_NO_COMMENT.QOR", withoutPipes("00100000019", [](auto& l) {
             l[21] = "";
             l.insert(l.begin() + 21, "Issue 2");
         }),
         added("NOPIPES_NO_COMMENT.QOR", "", 23, 20, 19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.text);
        ui.host.clear();
        openSomething();
        EXPECT_EQ(readin(*s, path(c.name)), c.refusal.empty());
        ASSERT_EQ(ui.host.messages.size(), 1u);
        if (c.refusal.empty()) {
            EXPECT_EQ(ui.host.messages[0].title, "QOR");
            EXPECT_EQ(ui.host.messages[0].text.rfind(std::string(c.name) + " holds ", 0), 0u)
                << ui.host.messages[0].text;
            EXPECT_NE(ui.host.messages[0].text.find(" project lines where its line 1 counts "), std::string::npos)
                << ui.host.messages[0].text;
            continue;
        }
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, c.refusal);
        expectUntouched();
    }
}

// Two small damages at a time to each shipped example. Where the header
// lines stand in their places the file opens with every line where it
// stood, and a count on line 1 other than what the file holds is told with
// both figures; a line added to the header or lost from it refuses the file,
// naming the header. A lost header line leaves the comment's place to the
// first pipe line: emptied or garbled there, it reads as a comment, and the
// file opens telling of the line lost. A line lost and one gained leave the
// count as it was, so nothing shows the move: such pairs are not tried.
TEST_F(Reader, PairsOfSmallDamagesAreRefusedOnlyWhereTheHeaderMoved) {
    enum Damage {
        FirstPipeCut,
        FirstPipeEmptied,
        FirstPipeGarbled,
        BlankAfterComment,
        CommentBeforeEnd,
        LastPipeCopied,
        HeaderLineAdded,
        HeaderLineLost,
        CountRaised,
        Damages
    };
    const char* names[] = {"first pipe line cut",   "first pipe line emptied", "first pipe line garbled",
                           "blank after the comment", "comment before END",     "last pipe line copied",
                           "header line added",      "header line lost",        "count raised"};
    const std::size_t comment = 3 + hl::Comments, firstPipe = comment + 1; // indexes of the file's lines
    const auto endAt = [](const std::vector<std::string>& l) {
        return std::size_t(std::find(l.begin(), l.end(), "END") - l.begin());
    };
    const auto apply = [&](std::vector<std::string>& l, Damage d) {
        switch (d) {
        case FirstPipeCut: {
            std::string& line = l[firstPipe];
            std::size_t at = line.find(' ', line.find_first_not_of(' '));
            line.resize(line.find(' ', line.find_first_not_of(' ', at))); // its start and end nodes
            break;
        }
        case FirstPipeEmptied: l[firstPipe] = ""; break;
        case FirstPipeGarbled: l[firstPipe] = "abc"; break;
        case BlankAfterComment: l.insert(l.begin() + std::ptrdiff_t(firstPipe), ""); break;
        case CommentBeforeEnd: l.insert(l.begin() + std::ptrdiff_t(endAt(l)), "' added in a text editor"); break;
        case LastPipeCopied: l.insert(l.begin() + std::ptrdiff_t(endAt(l)), l[endAt(l) - 1]); break;
        // The design density written twice: every number below it moves down.
        case HeaderLineAdded: l.insert(l.begin() + 3 + hl::DesignDensity, l[3 + hl::DesignDensity]); break;
        case HeaderLineLost: l.erase(l.begin() + 3 + hl::DrawingNumbers); break;
        case CountRaised: {
            const std::size_t at = l[0].rfind(',');
            const int counted = std::stoi(l[0].substr(at - 5, 5));
            char digits[12];
            std::snprintf(digits, sizeof digits, "%05d", counted + 1);
            l[0].replace(at - 5, 5, digits);
            break;
        }
        case Damages: break;
        }
    };
    const auto pipeLineRemoved = [](Damage d) { return d == FirstPipeEmptied || d == FirstPipeGarbled; };
    const auto lineGained = [](Damage d) { return d == BlankAfterComment || d == CommentBeforeEnd || d == LastPipeCopied; };
    int tried = 0;
    for (int example = 1; example <= 3; ++example) {
        const auto shipped =
            fileLines(readFile(std::string(QOR_SOURCE_DIR) + "/data/examples/Example" + std::to_string(example) + ".QOR"));
        const int counted = std::stoi(shipped[0].substr(shipped[0].rfind(',') - 5, 5));
        ASSERT_EQ(int(endAt(shipped)) - 3, counted);
        for (int a = 0; a < Damages; ++a)
            for (int b = a + 1; b < Damages; ++b) {
                const Damage first = Damage(a), second = Damage(b);
                if (first <= FirstPipeGarbled && second <= FirstPipeGarbled) continue; // one line, one damage
                const bool added = first == HeaderLineAdded || second == HeaderLineAdded,
                           lost = first == HeaderLineLost || second == HeaderLineLost;
                if ((lost && (added || lineGained(first))) || (added && second == CountRaised)) continue;
                const std::string name = "EXAMPLE" + std::to_string(example) + "_" + std::to_string(a) + "_" +
                                         std::to_string(b) + ".QOR";
                SCOPED_TRACE(name + ": " + names[a] + ", " + names[b]);
                auto l = shipped;
                apply(l, first);
                apply(l, second);
                std::string text;
                for (const auto& line : l) text += line + "\r\n";
                writeFile(path(name), text);
                ui.host.clear();
                openSomething();
                ++tried;
                const bool opened = readin(*s, path(name));
                const int held = int(endAt(l)) - 3, counts = std::stoi(l[0].substr(l[0].rfind(',') - 5, 5));
                const std::string told = ui.host.messages.empty() ? "" : ui.host.messages[0].text;
                if (added || (lost && !pipeLineRemoved(first))) {
                    EXPECT_FALSE(opened);
                    EXPECT_EQ(ui.host.messages.size(), 1u);
                    EXPECT_EQ(ui.host.messages.empty() ? "" : ui.host.messages[0].title, "Disk File Error");
                    EXPECT_NE(told.find(added ? ": a line has been added to its project header"
                                              : ": a line of its project header is missing"),
                              std::string::npos)
                        << told;
                    expectUntouched();
                    continue;
                }
                EXPECT_TRUE(opened) << told;
                if (!opened) continue;
                EXPECT_EQ(s->IntVars[iv::LastProjectLine], held);
                for (int i = 1; i <= held; ++i)
                    EXPECT_EQ(s->ProjectLines[std::size_t(i)], Trim(l[std::size_t(i) + 3])) << "project line " << i;
                if (held == counts) {
                    EXPECT_TRUE(ui.host.messages.empty()) << told;
                    continue;
                }
                EXPECT_EQ(ui.host.messages.size(), 1u);
                EXPECT_EQ(ui.host.messages.empty() ? "" : ui.host.messages[0].title, "QOR");
                EXPECT_EQ(told.rfind(name + " holds " + std::to_string(held) + " project lines where its line 1 counts " +
                                         std::to_string(counts) + ".",
                                     0),
                          0u)
                    << told;
            }
    }
    EXPECT_EQ(tried, 3 * 28);
}

// A header line moved down past the first pipe leaves the comment's place
// empty among the pipe lines: the refusal names the first empty pipe line,
// where the designer looks, not a later one.
TEST_F(Reader, AMovedHeaderLineIsNamedAtTheFirstEmptyPipeLine) {
    auto l = fileLines(readFile(std::string(QOR_SOURCE_DIR) + "/data/examples/Example1.QOR"));
    ASSERT_EQ(l.size(), 46u);
    const std::string firstPipe = "1   10 100   2.000 E           1  6";
    ASSERT_EQ(l[22], "   " + firstPipe);
    l[21] = "";
    std::swap(l[21], l[22]);
    l[30] = "";
    l[40] = "";
    std::string text;
    for (const auto& line : l) text += line + "\r\n";
    writeFile(path("MOVED.QOR"), text);
    openSomething();
    EXPECT_FALSE(readin(*s, path("MOVED.QOR")));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text,
              "Bad file mode: MOVED.QOR holds the pipe line \"" + firstPipe +
                  "\" on its line 22, where its comment line belongs, and an empty line among its pipe lines on its "
                  "line 23: a line of its project header has been moved, so the file is not opened");
    expectUntouched();
}

// Only a file is read as a project: a folder is named as one, and a named
// pipe is refused at once instead of waiting for a writer.
TEST_F(Reader, FoldersAndNamedPipesAreRefusedAtOnce) {
    std::filesystem::create_directories(path("FOLDER.QOR"));
    ASSERT_EQ(::mkfifo(path("PIPE.QOR").c_str(), 0644), 0);
    const std::pair<std::string, std::string> cases[] = {
        {path("FOLDER.QOR"), "Bad file name or number: " + path("FOLDER.QOR") + " is a folder, not a file"},
        {path("PIPE.QOR"), "Bad file name or number: " + path("PIPE.QOR") + " is not an ordinary file"},
    };
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, file));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, text);
        EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::OK);
        expectUntouched();
    }
}

// Head-code records whose reference reads as a direction ("N", "SW", "UP")
// after the numbers the program writes are records, not pipe lines after
// an early "END": saved and read back, every one is in its place and the
// file opens without a word. A line typed by hand with a pipe line's fields
// where the record's figures belong ("05 15 80 0.5 SW", its orifice
// columns reading "15 8") is no record by the check's reading: the save
// refuses to write it, naming it, and a file holding it where line 1's
// count needs it is refused as it opens, naming its line. Only a line that
// reads both as a pipe line and, its figures in their columns, as a record
// is read as one while the count needs it, and the opening says so.
TEST_F(Reader, RecordsThatBeginAsPipeLinesStayRecords) {
    setProject({"1 10 25 3 E", "10 20 25 3 N"}, true);
    std::vector<std::string> made;
    for (const char* reference : {"N", "SW", "UP", "E 2"})
        made.push_back(makeHeadCodeRecord(int(made.size()) + 1, 15, 80, 0.5, reference, "").substr(0, 30));
    setRecords(made);
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("MADE.QOR")));
    ui.host.clear();
    ASSERT_TRUE(readin(*s, path("MADE.QOR")));
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_EQ(records(), made);

    const std::string typedLine = "05 15 80 0.5 SW";
    ASSERT_TRUE(readsAsPipeLine(typedLine));
    std::vector<std::string> typed = made;
    typed.push_back(typedLine);
    setProject({"1 10 25 3 E", "10 20 25 3 N"}, true);
    setRecords(typed);
    ui.host.clear();
    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, path("TYPED.QOR")));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find(
                  "TYPED.QOR is not saved: head-code record 5 \"05 15 80 0.5 SW\" is not read back as a head-code "
                  "record: its orifice (columns 4 to 7) reads \"15 8\", which is no number"),
              std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(path("TYPED.QOR")));

    // The same lines by hand, line 1 counting five records.
    std::string madeBytes = readFile(path("MADE.QOR"));
    const std::size_t counts = madeBytes.find(",004") + 1;
    ASSERT_NE(counts, std::string::npos + 1);
    madeBytes.replace(counts, 3, "005");
    writeFile(path("HAND.QOR"), madeBytes + typedLine + "\r\n");
    ui.host.clear();
    openSomething();
    EXPECT_FALSE(readin(*s, path("HAND.QOR")));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text.rfind("Bad file mode: HAND.QOR holds \"05 15 80 0.5 SW\" on its line 30, after "
                                              "its \"END\" line on its line 25, where only its head-code records "
                                              "belong: its orifice (columns 4 to 7) reads \"15 8\", which is no number",
                                              0),
              0u)
        << ui.host.messages[0].text;
    expectUntouched();

    const std::string both = "05  15    80     1.0   N";
    ASSERT_TRUE(readsAsPipeLine(both));
    writeFile(path("BOTH.QOR"), madeBytes + both + "\r\n");
    ui.host.clear();
    ASSERT_TRUE(readin(*s, path("BOTH.QOR")));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text.rfind("BOTH.QOR holds 1 pipe line after its \"END\" line on its line 25, on "
                                              "its line 30: \"" + both + "\".",
                                              0),
              0u)
        << ui.host.messages[0].text;
    EXPECT_NE(ui.host.messages[0].text.find("it is read as a head-code record"), std::string::npos);
    ASSERT_EQ(records().size(), 5u);
    EXPECT_EQ(Trim(records()[4]), both);
}

// A line after "END" that the check reads as no head-code record, put
// after Example 1's "END" or after its record, in versions 1 to 3: the file
// is refused, quoting the line with its line number and why, and the open
// project stays as it was; so no head takes its values and no record
// moves to another code. A line of blanks beyond the records counted is
// read past; one the count needs is a record left empty, as the writer
// writes one. A line that is no record is to be taken out or made a
// comment; a record is to be put right where it stands (taken out, every
// record after it would move onto another code): one whose figures stand
// out of their columns is shown aligned where its figures can be told apart.
TEST_F(Reader, ALineAfterTheEndThatTheCheckReadsAsNoRecordRefusesTheFile) {
    const std::vector<std::string> example =
        fileLines(readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR"));
    ASSERT_EQ(example[44], "END");
    const std::string stray = " Take that line out of the file, or move it above the \"END\" line as a comment line "
                              "(beginning with \"'\"), and open it again.";
    const std::string columns = " A head-code record holds each figure in its own columns: the orifice in columns 4 to "
                                "7, the K factor in columns 9 to 15 and the minimum pressure in columns 16 to 21, each "
                                "one column further right from code 100 on.";
    const std::string putRight = columns + " Put the figures of that record right in the file, and open it again.";
    const std::string align = columns + " Align the figures of that record so in the file, and open it again.";
    const auto aligned = [&](const std::string& record) {
        return columns + " With its figures so aligned that record reads \"" + record +
               "\": align it so in the file, and open it again.";
    };
    const struct {
        std::string line;
        bool first; // directly after "END", else after the record
        std::string why; // empty: opens
        std::string remedy = {};
        int records = 1;
    } cases[] = {
        {"' note", true, "its orifice (columns 4 to 7) reads \"ote\", which is no number", stray},
        {"+5   40  50   3.000 N  1 0", true, "its K factor (columns 9 to 15) reads \"50   3\", which is no number", stray},
        {"heads on level 2 to follow", false, "its orifice (columns 4 to 7) reads \"ds o\", which is no number", stray},
        {"2nd floor heads", true, "its orifice (columns 4 to 7) reads \"flo\", which is no number", stray},
        // A code of another width: shown aligned with its place's code.
        {"100 15.0  80.00   0.50", true, "it begins with \"100\", where a head-code record begins with its code in 2 digits",
         aligned("01 15.0  80.00   0.50")},
        {"01 15.0  8O.00   0.35 K80 Pend", true, "its K factor (columns 9 to 15) reads \"8O.00\", which is no number",
         putRight},
        {"02 1e999 80.00   0.35", false, "its orifice (columns 4 to 7) reads \"1e99\", which is no number", putRight},
        {"02 15.0  80.00  -0.35", false, "its minimum pressure (columns 16 to 21) reads \"-0.35\", below 0", putRight},
        {"02 -5.0  80.00   0.35", false, "its orifice (columns 4 to 7) reads \"-5.0\", below 0", putRight},
        {"   ", true, ""},
        {"\t", false, ""},
        {"02 20.0 115.00   0.50 K115", false, "", {}, 2},
        // A K factor below 0.01 the check names at each head of its code.
        {"02 15.0 -80.00   0.50 K-80", false, "", {}, 2},
        {"02", false, "", {}, 2},
        // Every figure blank: nothing moved, and the check names the K
        // factor of 0 at each head of the code.
        {"02                    80.00 K80", false, "", {}, 2},
        // A figure read in part: written across the edge of its columns.
        {"02 11.0      115.2      0.50", false,
         "its K factor (columns 9 to 15) reads \"11\", cut from \"115.2\" written across its last column",
         aligned("02 11.0  115.2   0.50")},
        {"02 11.0  57.00     0.50", false,
         "its minimum pressure (columns 16 to 21) reads \"0.\", cut from \"0.50\" written across its last column",
         aligned("02 11.0  57.00   0.50")},
        {"02  11.5 57.00   0.50", false,
         "its orifice (columns 4 to 7) reads \"11.\", cut from \"11.5\" written across its last column",
         aligned("02 11.5  57.00   0.50")},
        {"02 15.0  80.00     12.5 K80", false,
         "its minimum pressure (columns 16 to 21) reads \"12\", cut from \"12.5\" written across its last column",
         aligned("02 15.0  80.00   12.5 K80")},
        {"01 8.5 57.00     0.35", true,
         "its K factor (columns 9 to 15) reads \"7.00\", cut from \"57.00\" written across its first column",
         aligned("01  8.5  57.00   0.35")},
        // A code written shorter than its place, its figures whole in the
        // columns of a two-digit code: the record was moved or typed over,
        // and is shown with its code in two digits.
        {"2  8.0  57.00   0.50", false, "it begins with \"2\", where a head-code record begins with its code in 2 digits",
         aligned("02  8.0  57.00   0.50")},
        {"2 15.0  80.00   0.50", false, "it begins with \"2\", where a head-code record begins with its code in 2 digits",
         aligned("02 15.0  80.00   0.50")},
        // A figure alone between the orifice's columns and the K factor's.
        {"02     8   5.6   12.5", false,
         "its orifice (columns 4 to 7) is followed by \"8\" alone in column 8, where no figure is read",
         aligned("02    8    5.6   12.5")},
        // A figure's columns blank while a figure stands after them: typed
        // with tabs and expanded by an editor, in the blank before the
        // reference, as the reference's first word, also past the columns a
        // project keeps.
        {"02      15.0    80.00   0.35 K80 Pend", false,
         "its orifice (columns 4 to 7) is blank, while \"15.0\" stands after it in columns 9 to 12",
         aligned("02 15.0  80.00   0.35 K80 Pend")},
        {"02 15.0  80.00       1 K80 Pend", false,
         "its minimum pressure (columns 16 to 21) is blank, while \"1\" stands after it in column 22",
         aligned("02 15.0  80.00      1 K80 Pend")},
        {"02 15.0  80.00         1.00 K80", false,
         "its minimum pressure (columns 16 to 21) is blank, while \"1.00\" stands after it in columns 24 to 27",
         aligned("02 15.0  80.00   1.00 K80")},
        {"02 15.0  80.00                    1.00", false,
         "its minimum pressure (columns 16 to 21) is blank, while \"1.00\" stands after it in columns 35 to 38",
         aligned("02 15.0  80.00   1.00")},
        {"02 15.0          0.50 STD", false,
         "its K factor (columns 9 to 15) is blank, while \"0.50\" stands after it in columns 18 to 21", align},
    };
    for (int version = 1; version <= 3; ++version)
        for (const auto& c : cases) {
            SCOPED_TRACE("version " + std::to_string(version) + ", \"" + c.line + "\"");
            std::vector<std::string> lines = example;
            const int at = c.first ? 45 : 46; // index in the file
            lines.insert(lines.begin() + at, c.line);
            lines[0].back() = char('0' + version);
            if (version == 1) lines.erase(lines.begin() + 1, lines.begin() + 4);
            const int fileLine = at + 1 - (version == 1 ? 3 : 0);
            std::string bytes;
            for (const auto& l : lines) bytes += l + "\r\n";
            writeFile(path("STRAY.QOR"), bytes);
            ui.host.clear();
            openSomething();
            if (!c.why.empty()) {
                EXPECT_FALSE(readin(*s, path("STRAY.QOR")));
                ASSERT_EQ(ui.host.messages.size(), 1u);
                EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
                EXPECT_EQ(ui.host.messages[0].text,
                          "Bad file mode: STRAY.QOR holds \"" + c.line + "\" on its line " + std::to_string(fileLine) +
                              ", after its \"END\" line on its line " + std::to_string(fileLine - (c.first ? 1 : 2)) +
                              ", where only its head-code records belong: " + c.why +
                              ", so it is no head-code record; the file is not opened." + c.remedy);
                expectUntouched();
                continue;
            }
            ASSERT_TRUE(readin(*s, path("STRAY.QOR")));
            EXPECT_EQ(ui.host.messages.size(), c.records == 1 ? 0u : 1u);
            ASSERT_EQ(s->IntVars[iv::HeadCodeCount], c.records);
            EXPECT_EQ(s->HeadCodeTable[1], headCodeRecordAsRead(example[45]));
            if (c.records == 2) { EXPECT_EQ(s->HeadCodeTable[2], headCodeRecordAsRead(c.line)); }
        }
}

// A misspaced record in the records' place, at the first code, the 99th
// and the 100th (the last of two digits and the first of three): the
// refusal names the figure in the columns of its place, shows the record
// aligned with its code in its place's width (tabs shown as "\u2192" in
// the line quoted), and never tells it to be taken out.
TEST_F(Reader, AMisspacedRecordIsShownAlignedAtEveryPlace) {
    const std::vector<std::string> example =
        fileLines(readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR"));
    ASSERT_EQ(example[44], "END");
    const struct {
        int place;
        std::string line, quoted, why, aligned;
    } cases[] = {
        {1, "01 8.5 57.00 0.35 Std K57", "01 8.5 57.00 0.35 Std K57",
         "its K factor (columns 9 to 15) reads \"7.00 0.\", which is no number", "01  8.5  57.00   0.35 Std K57"},
        {1, "01 15.0 80.00 0.35 K80", "01 15.0 80.00 0.35 K80",
         "its K factor (columns 9 to 15) reads \"80.00 0\", which is no number", "01 15.0  80.00   0.35 K80"},
        {1, "01 15.0  80.00  0.35 K80 Pend", "01 15.0  80.00  0.35 K80 Pend",
         "its minimum pressure (columns 16 to 21) is followed by \"K80\" from column 22", "01 15.0  80.00   0.35 K80 Pend"},
        {1, "01\t15.0\t80.00\t0.35\tK80", "01\xE2\x86\x92" "15.0\xE2\x86\x92" "80.00\xE2\x86\x92" "0.35\xE2\x86\x92K80",
         "its K factor (columns 9 to 15) reads \"80.00\xE2\x86\x92" "0\", which is no number", "01 15.0  80.00   0.35 K80"},
        {1, "5  15.0  80.00   0.50", "5  15.0  80.00   0.50", "it begins with \"5\"", "05 15.0  80.00   0.50"},
        {1, "12.5 80.00 0.50 STD", "12.5 80.00 0.50 STD", "its orifice (columns 4 to 7) reads \"5 80\", which is no number",
         "01 12.5  80.00   0.50 STD"},
        {1, "007 15.0 80.00 0.5", "007 15.0 80.00 0.5", "it begins with \"007\"", "07 15.0  80.00    0.5"},
        {99, "99 8.5 57.00 0.35 Std K57", "99 8.5 57.00 0.35 Std K57",
         "its K factor (columns 9 to 15) reads \"7.00 0.\", which is no number", "99  8.5  57.00   0.35 Std K57"},
        // A code left out where codes take three digits: the orifice would
        // stand where the code belongs.
        {100, "6.4 0.75 100.00", "6.4 0.75 100.00",
         "it begins with \"6.4\", a figure where a head-code record begins with its code", "100  6.4   0.75 100.00"},
        {100, "100 8.5 57.00 0.35 Std K57", "100 8.5 57.00 0.35 Std K57",
         "its K factor (columns 10 to 16) reads \"7.00 0.\", which is no number", "100  8.5  57.00   0.35 Std K57"},
        // A code of two digits in the place of code 100: aligned as its
        // place reads it.
        {100, "01 15.0 80.00 0.35 K80", "01 15.0 80.00 0.35 K80",
         "its K factor (columns 10 to 16) reads \"0.00 0.\", which is no number", "100 15.0  80.00   0.35 K80"},
        // A record that reads as a pipe line too (its orifice without a
        // point): told both ways, never to be taken out.
        {100, "100 27   199\t 1.8  Std K57", "100 27   199\xE2\x86\x92 1.8  Std K57",
         "its K factor (columns 10 to 16) reads \"199\xE2\x86\x92 1.\", which is no number", "100   27    199    1.8 Std K57"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines(example.begin(), example.begin() + 45);
        char counts[16];
        std::snprintf(counts, sizeof counts, "%03d00000041", c.place);
        lines[0] = "00001,14/03/2024 09:30:00," + std::string(counts) + ",3";
        for (int code = 1; code < c.place; ++code) lines.push_back(makeHeadCodeRecord(code, 15, 80, 0.5, "STD", ""));
        lines.push_back(c.line);
        std::string bytes;
        for (const auto& l : lines) bytes += l + "\r\n";
        writeFile(path("PLACE.QOR"), bytes);
        ui.host.clear();
        openSomething();
        EXPECT_FALSE(readin(*s, path("PLACE.QOR")));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& m = ui.host.messages[0].text;
        EXPECT_NE(m.find("PLACE.QOR holds \"" + c.quoted + "\" on its line " + std::to_string(45 + c.place) +
                         ", after its \"END\" line on its line 45, where only its head-code records belong: " + c.why),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find("With its figures so aligned that record reads \"" + c.aligned +
                         "\": align it so in the file, and open it again."),
                  std::string::npos)
            << m;
        EXPECT_EQ(m.find("Take that line out"), std::string::npos) << m;
        expectUntouched();
    }
}

// Records of three figures written with 1 to 8 blanks between them, as a
// designer or another program may space them, or typed with tabs and saved
// by an editor that expands them to every 8th column, at a two-digit code
// and at code 100: each is either refused, the message naming a figure, or
// read with every figure as written.
TEST_F(Reader, ARecordSpacedAnyWayIsReadAsWrittenOrRefused) {
    const std::vector<std::string> example =
        fileLines(readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR"));
    ASSERT_EQ(example[44], "END");
    const char* orifices[] = {"8", "8.0", "11.5", "15.0", "20", "5.6"};
    const char* kFactors[] = {"5.6", "57.00", "80", "115.2", "161.3", "0.75", "242.00"};
    const char* pressures[] = {"0.5", "0.50", "1.25", "12.5", "5", "100.00"};
    std::mt19937 rng(20261216);
    int refused = 0, read = 0;
    for (const int code : {2, 100}) {
        // Example 1's record, then standard records up to the one tried.
        std::string before;
        for (int k = 2; k < code; ++k) before += makeHeadCodeRecord(k, 15, 80, 0.5, "STD", "") + "\r\n";
        for (int round = 0; round < 600; ++round) {
            const bool tabs = round % 3 == 2;
            const auto blanks = [&] { return tabs ? std::string("\t") : std::string(1 + rng() % 8, ' '); };
            const std::string figures[] = {orifices[rng() % std::size(orifices)], kFactors[rng() % std::size(kFactors)],
                                           pressures[rng() % std::size(pressures)]};
            const std::string typed = headCodeNumber(code) + blanks() + figures[0] + blanks() + figures[1] +
                                      blanks() + figures[2] + (rng() % 2 ? blanks() + "K" + figures[1] : "");
            std::string record;
            for (const char ch : typed)
                if (ch == '\t') record.append(8 - record.size() % 8, ' ');
                else record += ch;
            SCOPED_TRACE("\"" + record + "\"");
            std::vector<std::string> lines = example;
            char counts[16];
            std::snprintf(counts, sizeof counts, "%03d00000041", code);
            lines[0] = "00001,14/03/2024 09:30:00," + std::string(counts) + ",3";
            std::string bytes;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                bytes += lines[i] + "\r\n";
                if (i == 45) bytes += before + record + "\r\n";
            }
            ProjectFileImage img;
            const ReadProblem p = parseProjectFile(bytes, img);
            if (p != ReadProblem::None) {
                ASSERT_EQ(p, ReadProblem::NoHeadCodeRecord);
                EXPECT_EQ(img.faultLine, 47 + code - 2);
                EXPECT_TRUE(img.notRecordWhy.find("its orifice (") == 0 || img.notRecordWhy.find("its K factor (") == 0 ||
                            img.notRecordWhy.find("its minimum pressure (") == 0)
                    << img.notRecordWhy;
                ++refused;
                continue;
            }
            ASSERT_EQ(img.records.size(), std::size_t(code));
            const HeadCodeFigures f = headCodeFigures(img.records.back(), code);
            EXPECT_EQ(f.orifice.text, figures[0]);
            EXPECT_EQ(f.kFactor.text, figures[1]);
            EXPECT_EQ(f.minPressure.text, figures[2]);
            ++read;
        }
    }
    // Both ways are met.
    EXPECT_GT(refused, 100);
    EXPECT_GT(read, 20);
}

// Every line after Example 1's "END" named by what it is. A record beyond
// those line 1 counts, numbered otherwise than its place (a number alone, a
// code mistyped, a record of another code), refuses the file naming it: read
// in that place, the heads of its code would take figures written for
// another code, or none. Within the count such a record is read (the check
// names it at its first head). An "END" line among the records is told as
// one, not as lines added. A control character in a record or after "END"
// refuses the file naming its line and column.
TEST_F(Reader, EveryLineAfterTheEndIsNamedByWhatItIs) {
    const std::vector<std::string> example =
        fileLines(readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR"));
    ASSERT_EQ(example[44], "END");
    ASSERT_EQ(example[0], "00001,14/03/2024 09:30:00,00100000041,3");
    const std::string rec2 = "02 20.0 115.00   0.50 K115", rec3 = "03 20.0 115.00   0.50 K115";
    const auto outOfPlace = [](const std::string& line, int fileLine, int code, int counted, const std::string& numbered) {
        const std::string c = std::to_string(code);
        return "Bad file mode: AFTER.QOR holds \"" + line + "\" on its line " + std::to_string(fileLine) +
               ", where the head-code record of code " + c + " stands, beyond the " + std::to_string(counted) +
               (counted == 1 ? " head code" : " head codes") + " its line 1 counts: it is numbered \"" + numbered +
               "\", so read as the record of code " + c +
               " it would give the heads of that code figures written for another code, or none; the file is not "
               "opened. Number that record " + headCodeNumber(code) + ", or take that line out of the file, and open "
               "it again.";
    };
    const auto secondEnd = [](int fileLine) {
        return "AFTER.QOR holds a second \"END\" line on its line " + std::to_string(fileLine) +
               ", after its \"END\" line on its line 45: only the first ends the project lines, so it ends nothing, "
               "and the head-code records are read on past it. The next save writes it after the first \"END\" line.";
    };
    const std::string countedTwo = "AFTER.QOR counts 1 head codes on its line 1 but holds 2 head-code records after "
                                   "its \"END\" line; all 2 are read, and the next save counts them on line 1";
    const std::string nul("\0", 1);
    // Codes from 100 take three digits: line 1 counts 99 records, the 100th follows.
    std::vector<std::string> hundred(example.begin(), example.begin() + 45);
    hundred[0] = "00001,14/03/2024 09:30:00,09900000041,3";
    for (int code = 1; code <= 99; ++code) hundred.push_back(headCodeNumber(code) + " 15.0  80.00   0.35 K80");
    const auto with = [&](std::vector<std::string> lines, int at, const std::vector<std::string>& added) {
        lines.insert(lines.begin() + at, added.begin(), added.end());
        return lines;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::string refused;                // the refusal, else
        std::vector<std::string> told = {}; // the notices of the opening
        int records = 0, projectLines = 0;
    } cases[] = {
        {"a number alone beyond the count", with(example, 46, {"42"}), outOfPlace("42", 47, 2, 1, "42")},
        {"a code mistyped beyond the count", with(example, 46, {"0x 15.0  80.00   0.35 K80 Pend"}),
         outOfPlace("0x 15.0  80.00   0.35 K80 Pend", 47, 2, 1, "0x")},
        {"another code's record beyond the count", with(example, 46, {rec3}), outOfPlace(rec3, 47, 2, 1, "03")},
        {"the second of two beyond the count", with(example, 46, {rec2, "07"}), outOfPlace("07", 48, 3, 1, "07")},
        {"beyond a count of none", [&] {
             auto l = example;
             l[0] = "00001,14/03/2024 09:30:00,00000000041,3";
             l[45] = "05 15.0  80.00   0.35 K80 Pend";
             return l;
         }(),
         outOfPlace("05 15.0  80.00   0.35 K80 Pend", 46, 1, 0, "05")},
        {"a record in its place beyond the count", with(example, 46, {rec2}), "", {countedTwo}, 2, 41},
        {"another code's record within the count", [&] {
             auto l = with(example, 46, {rec3});
             l[0] = "00001,14/03/2024 09:30:00,00200000041,3";
             return l;
         }(),
         "", {}, 2, 41},
        {"code 100 numbered 101", with(hundred, int(hundred.size()), {"101 15.0  80.00   0.35"}),
         outOfPlace("101 15.0  80.00   0.35", 145, 100, 99, "101")},
        {"code 100 in its place", with(hundred, int(hundred.size()), {"100 15.0  80.00   0.35"}), "",
         {"AFTER.QOR counts 99 head codes on its line 1 but holds 100 head-code records after its \"END\" line; all "
          "100 are read, and the next save counts them on line 1"},
         100, 41},
        {"an END line after the record", with(example, 46, {"END"}), "", {secondEnd(47)}, 1, 42},
        {"an END line between two records", with(example, 46, {"END", rec2}), "", {countedTwo, secondEnd(47)}, 2, 42},
        // Counted on line 1, as the reader has always read it: nothing to tell.
        {"an END line between records line 1 counts", [&] {
             auto l = with(example, 46, {"END", rec2});
             l[0] = "00001,14/03/2024 09:30:00,00200000042,3";
             return l;
         }(),
         "", {}, 2, 42},
        {"two END lines after the record", with(example, 46, {"END", "END"}), "",
         {"AFTER.QOR holds 2 more \"END\" lines, the first on its line 47, after its \"END\" line on its line 45: only "
          "the first ends the project lines, so they end nothing, and the head-code records are read on past them. "
          "The next save writes them after the first \"END\" line."},
         1, 42},
        // As the writer saves a project read with a second "END": counted,
        // read with the first, and nothing to tell.
        {"END lines in a row as counted", [&] {
             auto l = with(example, 45, {"END"});
             l[0] = "00001,14/03/2024 09:30:00,00100000042,3";
             return l;
         }(),
         "", {}, 1, 41},
        {"NUL in the record", [&] {
             auto l = example;
             l[45][8] = '\0';
             return l;
         }(),
         "Bad file mode: AFTER.QOR holds binary data in its line 46 (the control character NUL (0x00) at column 9), "
         "not the text of a project file, and is not opened"},
        {"form feed on a line after END", with(example, 46, {"\f"}),
         "Bad file mode: AFTER.QOR holds binary data in its line 47 (the control character FF (0x0C) at column 1), "
         "not the text of a project file, and is not opened"},
        {"form feed before a record", with(example, 46, {"\f" + rec2}),
         "Bad file mode: AFTER.QOR holds binary data in its line 47 (the control character FF (0x0C) at column 1), "
         "not the text of a project file, and is not opened"},
        {"NUL after END", with(example, 45, {"END" + nul}),
         "Bad file mode: AFTER.QOR holds binary data in its line 46 (the control character NUL (0x00) at column 4), "
         "not the text of a project file, and is not opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        for (const auto& l : c.lines) bytes += l + "\r\n";
        writeFile(path("AFTER.QOR"), bytes);
        ui.host.clear();
        openSomething();
        if (!c.refused.empty()) {
            EXPECT_FALSE(readin(*s, path("AFTER.QOR")));
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
            EXPECT_EQ(ui.host.messages[0].text, c.refused);
            expectUntouched();
            continue;
        }
        ASSERT_TRUE(readin(*s, path("AFTER.QOR")));
        std::vector<std::string> told;
        for (const auto& m : ui.host.messages) told.push_back(m.text);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(s->IntVars[iv::HeadCodeCount], c.records);
        EXPECT_EQ(s->HeadCodeTable[1], headCodeRecordAsRead(c.lines[c.lines[45] == "END" ? 46 : 45]));
        EXPECT_EQ(s->IntVars[iv::LastProjectLine], c.projectLines);
        EXPECT_EQ(s->ProjectLines[std::size_t(c.projectLines)], "END");
        if (c.records == 2) { EXPECT_EQ(s->HeadCodeTable[2], headCodeRecordAsRead(c.lines.back())); }
        // Saved, it opens again without a word, with the same records.
        const std::vector<std::string> read = records();
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("AFTER.QOR")));
        ui.host.clear();
        ASSERT_TRUE(readin(*s, path("AFTER.QOR")));
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_EQ(records(), read);
    }
}

// A file cut off right after a header line, with line 1 counting its
// project lines, counting none, or counting exactly the lines it holds: it
// ends inside the header, or without any of its pipes, its "END" line or
// its record, and is refused. Only all 18 header lines counted as the
// whole project, without a record, hold all that was written.
TEST_F(Reader, AFileCutOffAfterAHeaderLineIsRefused) {
    const std::vector<std::string> example =
        fileLines(readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR"));
    const std::string stamp = "00001,14/03/2024 09:30:00,";
    const auto cutShort = [](int header) {
        return "Input past end of file: CUT.QOR ends after " + std::to_string(header) +
               " of its 41 project lines; the file has been cut off and is not opened";
    };
    const auto inHeader = [](int header) {
        return "Input past end of file: CUT.QOR ends after its line " + std::to_string(header + 4) +
               ", before its project lines; the file has been cut off and is not opened";
    };
    const std::string noRecord =
        "Input past end of file: CUT.QOR holds 0 of its 1 head-code records; the file has been cut off and is not "
        "opened";
    const struct {
        int header;        // the last header line the file holds
        std::string counts;
        std::string refused; // empty: opens
    } cases[] = {
        {16, "00100000041", cutShort(16)}, {17, "00100000041", cutShort(17)}, {18, "00100000041", cutShort(18)},
        {16, "001", inHeader(16)},         {17, "001", inHeader(17)},         {18, "001", noRecord},
        {16, "00000000016", inHeader(16)}, {17, "00000000017", inHeader(17)}, {18, "00000000018", ""},
    };
    for (int version : {3, 1})
        for (const auto& c : cases) {
            SCOPED_TRACE("version " + std::to_string(version) + ", header line " + std::to_string(c.header) + ", " +
                         c.counts);
            std::vector<std::string> lines(example.begin(), example.begin() + 4 + c.header);
            lines[0] = stamp + c.counts + "," + std::to_string(version);
            if (version == 1) lines.erase(lines.begin() + 1, lines.begin() + 4);
            std::string bytes;
            for (const auto& l : lines) bytes += l + "\r\n";
            writeFile(path("CUT.QOR"), bytes);
            ui.host.clear();
            openSomething();
            if (c.refused.empty()) {
                ASSERT_TRUE(readin(*s, path("CUT.QOR")));
                EXPECT_EQ(s->IntVars[iv::LastProjectLine], hl::Last);
                continue;
            }
            EXPECT_FALSE(readin(*s, path("CUT.QOR")));
            ASSERT_EQ(ui.host.messages.size(), 1u);
            std::string refused = c.refused;
            if (version == 1)
                if (const std::size_t at = refused.find("its line " + std::to_string(c.header + 4)); at != std::string::npos)
                    refused.replace(at, 9 + std::to_string(c.header + 4).size(), "its line " + std::to_string(c.header + 1));
            EXPECT_EQ(ui.host.messages[0].text, refused);
            expectUntouched();
        }
}

// The old layout takes its head codes from the library, which its save
// writes after "END": a library line the check reads as no record refuses
// the file, naming the library, the line and why.
TEST_F(Reader, AnOldLayoutWhoseLibraryHoldsNoRecordIsRefused) {
    const std::string library = (tmp.path() / "prog" / "Library" / "user.hcl").string();
    writeFile(library, "01 10.0  57.000 0.500 K57\r\n' sprinklers of level 2\r\n");
    openSomething();
    EXPECT_FALSE(readin(*s, copyFixture("old_layout.QOR")));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text,
              "Bad file mode: old_layout.QOR takes its head codes from " + library +
                  ", which holds \"' sprinklers of level 2\" on its line 2: its orifice (columns 4 to 7) reads "
                  "\"prin\", which is no number, so it is no head-code record; the file is not opened");
    expectUntouched();
}

// Each line of the old layout's library is judged as the record of its
// line's code: a library of 100 records opens with every record, the 99th
// of two digits and the 100th of three; a figure cut, or a code written
// shorter than its place, refuses the file naming the library, the line and
// the figure.
TEST_F(Reader, AnOldLayoutsLibraryIsReadWholeOrRefusedNamingItsLine) {
    const std::string library = (tmp.path() / "prog" / "Library" / "user.hcl").string();
    std::vector<std::string> standard;
    for (int k = 1; k <= 100; ++k) standard.push_back(makeHeadCodeRecord(k, 15, 80 + k, 0.5, "K", ""));
    const auto aligned = [](const std::string& record) {
        return ". A head-code record holds each figure in its own columns: the orifice in columns 4 to 7, the K "
               "factor in columns 9 to 15 and the minimum pressure in columns 16 to 21, each one column further right "
               "from code 100 on. With its figures so aligned that record reads \"" +
               record + "\": align it so in the library, and open the file again.";
    };
    const struct {
        int replaced;      // the line put in, 0: none
        std::string line;
        int lines;
        std::string why;   // empty: opens
        std::string remedy = {};
    } cases[] = {
        {0, "", 100, ""},
        {0, "", 99, ""},
        {2, "02 11.0      115.2      0.50", 3,
         "its K factor (columns 9 to 15) reads \"11\", cut from \"115.2\" written across its last column",
         aligned("02 11.0  115.2   0.50")},
        {100, "100 15.0  80.00    0.50 K", 100,
         "its minimum pressure (columns 17 to 22) reads \"0.5\", cut from \"0.50\" written across its last column",
         aligned("100 15.0  80.00   0.50 K")},
        {100, "99 15.0  80.00   0.50 K", 100,
         "it begins with \"99\", where a head-code record begins with its code in 3 digits",
         aligned("100 15.0  80.00   0.50 K")},
        {100, "99  15.0  80.00   0.50 K", 100,
         "it begins with \"99\", where a head-code record begins with its code in 3 digits",
         aligned("100 15.0  80.00   0.50 K")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines(standard.begin(), standard.begin() + c.lines);
        if (c.replaced) lines[std::size_t(c.replaced) - 1] = c.line;
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        writeFile(library, text);
        ui.host.clear();
        openSomething();
        if (c.why.empty()) {
            ASSERT_TRUE(readin(*s, copyFixture("old_layout.QOR")));
            EXPECT_TRUE(ui.host.messages.empty());
            ASSERT_EQ(s->IntVars[iv::HeadCodeCount], c.lines);
            for (int k = 1; k <= c.lines; ++k)
                EXPECT_DOUBLE_EQ(std::stod(headCodeFigures(s->HeadCodeTable[std::size_t(k)], k).kFactor.text), 80.0 + k);
            continue;
        }
        EXPECT_FALSE(readin(*s, copyFixture("old_layout.QOR")));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text,
                  "Bad file mode: old_layout.QOR takes its head codes from " + library + ", which holds \"" + c.line +
                      "\" on its line " + std::to_string(c.replaced) + ": " + c.why +
                      ", so it is no head-code record; the file is not opened" + c.remedy);
        expectUntouched();
    }
}

// The old layout takes each record of its library as the check read it:
// blanks before a record are no part of it, and a line of blanks or tabs is
// no record and takes no code, as in every other road that reads the
// library, so heads numbered by the library's records take the record they
// were numbered by. A record with a figure a field too far right refuses the
// file naming the library's line, and shows it aligned.
TEST_F(Reader, AnOldLayoutTakesEachLibraryRecordAsWrittenOrRefusesNamingIt) {
    const std::string library = (tmp.path() / "prog" / "Library" / "user.hcl").string();
    const std::string a = "01 15.0  80.00   0.50 A", b = "02 20.0 115.00   0.35 B";
    using Figures = std::array<const char*, 3>;
    const std::vector<Figures> both = {{"15.0", "80.00", "0.50"}, {"20.0", "115.00", "0.35"}};
    struct Case {
        std::string what, library;
        std::vector<Figures> read; // empty: refused
        std::string refused = {};
    };
    std::vector<Case> cases = {
        {"blank lines among the records", "\r\n" + a + "\r\n   \r\n\t\r\n \t \r\n" + b + "\r\n\r\n", both},
        {"a record typed with tabs", a + "\r\n\r\n02      20.0    115.00  0.35 B\r\n", {},
         "holds \"02      20.0    115.00  0.35 B\" on its line 3: its orifice (columns 4 to 7) is blank, while \"20.0\" "
         "stands after it in columns 9 to 12, so it is no head-code record; the file is not opened. A head-code "
         "record holds each figure in its own columns: the orifice in columns 4 to 7, the K factor in columns 9 to 15 "
         "and the minimum pressure in columns 16 to 21, each one column further right from code 100 on. With its "
         "figures so aligned that record reads \"02 20.0 115.00   0.35 B\": align it so in the library, and open the "
         "file again."},
    };
    for (int blanks = 1; blanks <= 12; ++blanks) {
        const std::string before(std::size_t(blanks), ' ');
        cases.push_back({std::to_string(blanks) + " blanks before each record", before + a + "\r\n" + before + b + "\r\n",
                         both});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(library, c.library);
        ui.host.clear();
        openSomething();
        if (c.read.empty()) {
            EXPECT_FALSE(readin(*s, copyFixture("old_layout.QOR")));
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].text,
                      "Bad file mode: old_layout.QOR takes its head codes from " + library + ", which " + c.refused);
            expectUntouched();
            continue;
        }
        ASSERT_TRUE(readin(*s, copyFixture("old_layout.QOR")));
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
        ASSERT_EQ(s->IntVars[iv::HeadCodeCount], int(c.read.size()));
        EXPECT_EQ(s->HeadCodeTable[1], a);
        EXPECT_EQ(s->HeadCodeTable[2], b);
        for (std::size_t k = 0; k < c.read.size(); ++k) {
            const HeadCodeFigures f = headCodeFigures(s->HeadCodeTable[k + 1], int(k) + 1);
            EXPECT_EQ(f.orifice.text, c.read[k][0]);
            EXPECT_EQ(f.kFactor.text, c.read[k][1]);
            EXPECT_EQ(f.minPressure.text, c.read[k][2]);
        }
    }
}

// Every head-code record shipped or kept among the fixtures reads as it did:
// no project file and no library line under data/ or tests/fixtures has a
// figure that runs past its columns, so none is refused for it.
TEST_F(Reader, NoShippedRecordHasAFigureCut) {
    namespace fs = std::filesystem;
    int records = 0;
    for (const fs::path& folder : {fs::path(QOR_SOURCE_DIR) / "data", fs::path(QOR_SOURCE_DIR) / "tests" / "fixtures"})
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const std::string ext = upperAscii(e.path().extension().string());
            if (!e.is_regular_file() || (ext != ".QOR" && ext != ".HCL")) continue;
            SCOPED_TRACE(e.path().string());
            const std::string bytes = readFile(e.path());
            if (ext == ".HCL") {
                const std::vector<std::string> lines = fileLines(bytes);
                for (std::size_t i = 0; i < lines.size(); ++i, ++records)
                    EXPECT_EQ(headCodeFigureCut(headCodeRecordAsRead(lines[i]), int(i) + 1), "") << lines[i];
                continue;
            }
            ProjectFileImage img;
            parseProjectFile(bytes, img);
            for (std::size_t k = 0; k < img.records.size(); ++k, ++records)
                EXPECT_EQ(headCodeFigureCut(img.records[k], int(k) + 1), "") << img.records[k];
            if (!img.notRecordWhy.empty()) {
                EXPECT_EQ(img.notRecordWhy.find("written across"), std::string::npos) << img.notRecordWhy;
            }
            EXPECT_EQ(img.notRecordWhy.find("more than one figure"), std::string::npos) << img.notRecordWhy;
        }
    EXPECT_GT(records, 40);
}

// Every file the reader opens saves as read: each project shipped or kept
// among the fixtures, and layouts made by hand (a project saved before its
// header was stored, "END" and its records, in versions 1 to 3, line 1
// counting its one line or none; a record left empty; a line of blanks
// beyond the records counted; a record beyond the count) is opened, saved
// without a word and opened again with the lines and records it was read
// with, as the writer keeps them (pipe lines without trailing blanks, the
// lines of deleted pipes and empty ones left out).
TEST_F(Reader, EveryFileThatOpensSavesAsRead) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::path& folder : {fs::path(QOR_SOURCE_DIR) / "data", fs::path(QOR_SOURCE_DIR) / "tests" / "fixtures",
                                   fs::path(QOR_SOURCE_DIR) / "fuzz" / "corpus" / "project_file"})
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file() && upperAscii(e.path().extension().string()) == ".QOR")
                files.emplace_back(e.path().lexically_relative(QOR_SOURCE_DIR).string(), readFile(e.path()));
    const std::string recs = "01 15.0  80.00   0.35 K80 Pend\r\n02 20.0 115.00   0.50 K115\r\n";
    const std::string stamp = "QOR0001,01/01/2020 10:00:00,";
    for (const char* count : {"00200000001", "00200000000"}) {
        files.emplace_back(std::string("empty project, version 3, ") + count,
                           stamp + count + ",3\r\nuser,PC\r\n\r\n\r\nEND\r\n" + recs);
        files.emplace_back(std::string("empty project, version 2, ") + count,
                           stamp + count + ",2\r\nuser,PC\r\n\r\n\r\nEND\r\n" + recs);
        files.emplace_back(std::string("empty project, version 1, ") + count, stamp + count + ",1\r\nEND\r\n" + recs);
    }
    files.emplace_back("empty project without records", stamp + "00000000001,3\r\nuser,PC\r\n\r\n\r\nEND\r\n");
    const std::string example = readFile(fs::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR");
    const std::size_t afterEnd = example.find("\r\nEND\r\n") + 7;
    const std::string empty(30, ' ');
    files.emplace_back("a record left empty", "00001,14/03/2024 09:30:00,00300000041" + example.substr(37) + empty +
                                                  "\r\n03 20.0 115.00   0.50 K115\r\n");
    files.emplace_back("a line of blanks beyond the count",
                       example.substr(0, afterEnd) + "     \r\n" + example.substr(afterEnd));
    files.emplace_back("a record beyond the count", example + "02 20.0 115.00   0.50 K115\r\n");
    const auto padded = [](std::string r) {
        r = headCodeCut(r, HeadCodeRecordWidth);
        return r + std::string(std::size_t(HeadCodeRecordWidth) - std::min<std::size_t>(r.size(), HeadCodeRecordWidth), ' ');
    };
    int opened = 0;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        writeFile(path("READ.QOR"), bytes);
        ui.host.clear();
        if (!readin(*s, path("READ.QOR"))) continue;
        ++opened;
        std::vector<std::string> lines;
        for (int i = 1; i <= s->IntVars[iv::LastProjectLine]; ++i) {
            std::string line = s->ProjectLines[std::size_t(i)];
            if (i > hl::Last && (RTrim(line).empty() || line.rfind("Z!Z!", 0) == 0)) continue;
            lines.push_back(i > hl::Last ? RTrim(line) : line);
            // "END" lines in a row: only the first is the end.
            if (i > hl::Last && line == "END") break;
        }
        std::vector<std::string> read;
        for (const std::string& r : records()) read.push_back(padded(r));
        ui.host.clear();
        const bool saved = saveQorProj(*s, savemode::Version3, path("SAVED.QOR"));
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        if (!saved) {
            ADD_FAILURE() << "not saved";
            continue;
        }
        ui.host.clear();
        EXPECT_TRUE(readin(*s, path("SAVED.QOR")));
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_EQ(projectLines(), lines);
        std::vector<std::string> back;
        for (const std::string& r : records()) back.push_back(padded(r));
        EXPECT_EQ(back, read);
    }
    EXPECT_GT(opened, 30);
}

} // namespace
} // namespace qor::test
