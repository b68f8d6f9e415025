// The project file writer: layout of every mode, what is left out, the
// bookkeeping fields, and what a failed write leaves behind.
#include <array>
#include <chrono>
#include <functional>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errors.h"
#include "projectfiles/project_reader.h"
#include "projectfiles_support.h"
#include "support/header_lines_in.h"
#include "support/project_lines_in.h"

namespace qor::test {
namespace {

using Writer = ProjectFilesTest;

std::string repeat(char c, int n) { return std::string(std::size_t(n), c); }

TEST_F(Writer, TwelveCodesAndTwoHundredFortyLinesWriteAndReadBack) {
    ScopedApp app{*s};
    std::vector<std::string> pipes;
    for (int p = 1; p <= 221; ++p) pipes.push_back(std::to_string(p) + " " + std::to_string(p + 1) + " 25 3.000 E 1 0 0");
    setProject(pipes, true);
    ASSERT_EQ(s->IntVars[iv::LastProjectLine], 240);
    std::vector<std::string> recs;
    for (int k = 1; k <= 12; ++k) {
        char code[4];
        std::snprintf(code, sizeof code, "%02d", k);
        recs.push_back(std::string(code) + " 15.0  80.000 0.500 record with a long tail " + repeat('x', k));
    }
    setRecords(recs);
    s->IntVars[iv::DataChanged] = 1;
    const std::string target = path("BIG.QOR");

    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, target));

    const auto lines = fileLines(readFile(target));
    ASSERT_EQ(lines.size(), 1u + 3u + 240u + 12u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(U4711,\d\d/\d\d/\d{4} \d\d:\d\d:\d\d,01200000240,3)")))
        << lines[0];
    EXPECT_EQ(lines[1], GetLoginName() + "," + GetMachineName());
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(lines[std::size_t(3 + i)], "H" + std::to_string(i));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "END"), 1);
    EXPECT_EQ(lines[243], "END");
    for (int k = 0; k < 12; ++k) EXPECT_EQ(lines[std::size_t(244 + k)], recs[std::size_t(k)].substr(0, 30));
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    EXPECT_EQ(s->sd[sdv::OperationLabel], "Data saved");
    ASSERT_FALSE(app.app.pictures.empty());
    EXPECT_EQ(app.app.pictures.back(), std::make_pair(7, std::string("disk_save")));

    const auto before = projectLines();
    s->IntVars[iv::LastProjectLine] = 0;
    ASSERT_TRUE(readin(*s, target));
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 240);
    EXPECT_EQ(s->ProjectLines[std::size_t(s->IntVars[iv::LastProjectLine])], "END");
    EXPECT_EQ(projectLines(), before);
    ASSERT_EQ(s->IntVars[iv::HeadCodeCount], 12);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(s->HeadCodeTable[k], recs[std::size_t(k - 1)].substr(0, 30));
}

TEST_F(Writer, LayoutOfEachMode) {
    setProject({"1 10 25 3 E", "10 20 25 3 N"}, true);
    setRecords({"01 15.0", "02 20.0"});
    qor::test::setHeader(*s, hl::WaterSupply, "Town main");
    s->IntVars[iv::WaterSupplyCount] = 3;
    s->WaterSupplyNames[3][0] = "  Town main ";
    s->WaterSupplyPoints[3][0] = 0.5;
    s->WaterSupplyPoints[3][1] = -0.25;
    s->WaterSupplyPoints[3][16] = 1234.5678;
    struct Case {
        int mode;
        std::string firstLineTail; // after owner and stamp
        bool userLines;
        std::string line3;
        bool records;
    };
    const std::string supply = "Town main|.5|-.25|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1234.568";
    const Case cases[] = {
        {0, ",,", false, "", false},
        {1, ",00200000021,1", false, "", true},
        {2, ",00200000021,2", true, "", true},
        {3, ",00200000021,3", true, "", true},
        {4, ",00200000021,3", true, supply, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string target = path("MODE" + std::to_string(c.mode) + ".QOR");
        ASSERT_TRUE(saveQorProj(*s, c.mode, target));
        const auto lines = fileLines(readFile(target));
        const std::string head = s->sd[sdv::FileOwnerRef] + "," + s->sd[sdv::FileCreated];
        EXPECT_EQ(lines[0], head + c.firstLineTail);
        std::size_t at = 1;
        if (c.userLines) {
            EXPECT_EQ(lines[1], GetLoginName() + "," + GetMachineName());
            EXPECT_EQ(lines[2], c.line3);
            EXPECT_EQ(lines[3], "");
            at = 4;
        }
        EXPECT_EQ(lines[at], "H1");
        EXPECT_EQ(lines[at + 19], "10 20 25 3 N");
        EXPECT_EQ(lines[at + 20], "END");
        if (c.records) {
            ASSERT_EQ(lines.size(), at + 23);
            EXPECT_EQ(lines[at + 21], "01 15.0");
            EXPECT_EQ(lines[at + 22], "02 20.0");
        } else {
            EXPECT_EQ(lines.size(), at + 21);
        }
    }
}

TEST_F(Writer, SupplyLineTakesRowZeroWhenNoSupplyHasTheName) {
    setProject({});
    qor::test::setHeader(*s, hl::WaterSupply, "Pump P1");
    s->WaterSupplyNames[1][0] = "Pump P2";
    s->WaterSupplyPoints[0][0] = 12;
    s->WaterSupplyPoints[1][0] = 99;
    EXPECT_EQ(waterSupplyCurveLine(*s), "Pump P1|12|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
}

// A project whose file carried its water-supply curve keeps carrying it
// through every save: the curve of the supply it names as stored here, or as
// the file brought it where this machine stores none of that name. A file
// that carried none, or a project that now names another supply this
// machine does not store, gets the empty line.
TEST_F(Writer, SavesKeepTheSupplyCurveTheFileCarried) {
    const std::string carried = "Town main|0|4.6|250|4.5|500|4.3|750|4|1000|3.6|1250|3.1|1500|2.5|1750|1.8|0";
    struct Case {
        const char* what;
        std::string carried;  // line 3 of the file read
        std::string line10;   // the supply the project names now
        std::string storedAs; // the name this machine stores a curve under, if any
        std::string expected; // line 3 written
    };
    const std::string points = "|0|5|600|4|0|0|0|0|0|0|0|0|0|0|0|0|2.5";
    const Case cases[] = {
        {"stored here: the curve as stored", carried, "Town main", "Town main", "Town main" + points},
        {"not stored here: the curve as carried", carried, "Town main", "", carried},
        {"another supply, not stored here", carried, "Pump P9", "", ""},
        {"another supply, stored here", carried, "Pump P2", "Pump P2", "Pump P2" + points},
        {"the file carried none", "", "Town main", "Town main", ""},
        {"a line of blanks", "   ", "Town main", "", ""},
        // The supply is found by its first 26 letters, case and blanks aside.
        {"stored here in capitals", carried, "TOWN MAIN", "Town main", "TOWN MAIN" + points},
        {"carried, named in capitals", carried, " TOWN MAIN", "", carried},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setProject({"1 10 25 3 E"}, true);
        s->ProjectSupplyLine = c.carried;
        qor::test::storeAsRead(*s, hl::WaterSupply, c.line10);
        for (auto& row : s->WaterSupplyNames) row = {};
        for (auto& row : s->WaterSupplyPoints) row = {};
        s->IntVars[iv::WaterSupplyCount] = 2;
        if (!c.storedAs.empty()) {
            s->WaterSupplyNames[2][0] = c.storedAs;
            s->WaterSupplyPoints[2][1] = 5;
            s->WaterSupplyPoints[2][2] = 600;
            s->WaterSupplyPoints[2][3] = 4;
            s->WaterSupplyPoints[2][16] = 2.5;
        }
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("KEPT.QOR")));
        EXPECT_EQ(fileLines(readFile(path("KEPT.QOR")))[2], c.expected);
        // The file the calculation windows write keeps it as well.
        s->IntVars[iv::PipeCount] = 0;
        PartSave(*s, path("PART.QOR"), [](Session&, int) {});
        EXPECT_EQ(fileLines(readFile(path("PART.QOR")))[2], c.expected);
        // Read back, the project carries what was written.
        ASSERT_TRUE(readin(*s, path("KEPT.QOR")));
        EXPECT_EQ(s->ProjectSupplyLine, c.expected);
    }
}

TEST_F(Writer, WhatIsWrittenOfEachLine) {
    setProject({"1 10 25 3 E   ", "", "Z!Z! 10 20 25 3 N", "  ", "20 30 25 3 W", "END  "});
    qor::test::setHeader(*s, hl::Address, "");
    qor::test::setHeader(*s, hl::ProjectNumber, "Number with trailing blanks  ");
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("A.QOR")));
    const auto lines = fileLines(readFile(path("A.QOR")));
    const std::vector<std::string> body(lines.begin() + 4, lines.end());
    std::vector<std::string> expect;
    for (int i = 1; i <= 18; ++i) expect.push_back("H" + std::to_string(i));
    expect[1] = "";
    expect[2] = "Number with trailing blanks  ";
    expect.insert(expect.end(), {"1 10 25 3 E", "20 30 25 3 W", "END"});
    EXPECT_EQ(body, expect);

    // A project whose last line is not "END" gets one.
    setProject({"1 10 25 3 E"});
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("B.QOR")));
    const auto b = fileLines(readFile(path("B.QOR")));
    EXPECT_EQ(b.back(), "END");
    EXPECT_EQ(std::count(b.begin(), b.end(), "END"), 1);
}

TEST_F(Writer, ProjectWithoutHeadCodesEndsWithEnd) {
    setProject({"1 10 25 3 E"}, true);
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("A.QOR")));
    EXPECT_EQ(fileLines(readFile(path("A.QOR"))).back(), "END");
    ASSERT_TRUE(readin(*s, path("A.QOR")));
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 0);
    EXPECT_EQ(s->ProjectLines[s->IntVars[iv::LastProjectLine]], "END");
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(Writer, LineBreakInsideALineCannotShiftTheFile) {
    setProject({"1 10 25 3 E"}, true);
    qor::test::storeAsRead(*s, hl::DesignerReference, "JW\r\n7");
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("A.QOR")));
    ASSERT_TRUE(readin(*s, path("A.QOR")));
    EXPECT_EQ(s->ProjectLines[hl::DesignerReference], "JW  7");
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "1 10 25 3 E");
}

// The last guard: a save that would write a line the reader refuses, or
// reads as another, writes nothing, names the line and keeps the project
// as it is; corrected, it saves and opens again.
TEST_F(Writer, ALineTheReaderWouldRefuseIsNamedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(Session&)> spoil;
        const char* place; // as the message names the line
        const char* why;
        std::function<void(Session&)> mend;
    };
    const Case cases[] = {
        {"ESC in the comments", [](Session& s) { qor::test::storeAsRead(s, hl::Comments, "AB\x1b" "CD"); },
         "header line 18 (Comments) \"ABCD\"", "holds the control character ESC (0x1B)",
         [](Session& s) { qor::test::setHeader(s, hl::Comments, "ABCD"); }},
        {"NUL in the project name", [](Session& s) { qor::test::storeAsRead(s, hl::ProjectName, std::string("Job\0A", 5)); },
         "header line 1 (Project name) \"JobA\"", "holds the control character NUL (0x00)",
         [](Session& s) { qor::test::setHeader(s, hl::ProjectName, "JobA"); }},
        {"ESC in the water supply's name", [](Session& s) { qor::test::storeAsRead(s, hl::WaterSupply, "Town\x1bmain"); },
         "header line 10 (Water supply)", "ESC (0x1B)",
         [](Session& s) { qor::test::setHeader(s, hl::WaterSupply, "Town main"); }},
        {"a header line reading END", [](Session& s) { qor::test::storeAsRead(s, hl::Address, "  END "); },
         "header line 2 (Address / location) \"  END \"", "reads \"END\", which ends the project lines",
         [](Session& s) { qor::test::storeAsRead(s, hl::Address, "END of the road"); }},
        {"ESC in a pipe line", [](Session& s) { qor::test::setBodyLine(s, hl::FirstPipeLine + 1, "10 20 25 3 N\x1b"); },
         "project line 20 \"10 20 25 3 N\"", "ESC (0x1B)",
         [](Session& s) { qor::test::setBodyLine(s, hl::FirstPipeLine + 1, "10 20 25 3 N"); }},
        {"a control character in a head-code record",
         [](Session& s) { s.HeadCodeTable[2] = "02 15.0  80.00   0.50 ST\x07" "D"; },
         "head-code record 2 \"02 15.0  80.00   0.50 STD\"", "BEL (0x07)",
         [](Session& s) { s.HeadCodeTable[2] = "02 15.0  80.00   0.50 STD"; }},
    };
    ScopedApp app{*s};
    const std::string target = path("Job.QOR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setProject({"1 10 25 3 E", "10 20 25 3 N"}, true);
        setRecords({"01 15.0  80.00   0.50 STD1", "02 15.0  80.00   0.50 STD2"});
        s->IntVars[iv::DataChanged] = 1;
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, target));
        const std::string onDisk = readFile(target);
        const auto filesBefore = jobFiles();

        c.spoil(*s);
        s->IntVars[iv::DataChanged] = 1;
        const auto lines = projectLines();
        const auto recs = records();
        const std::string fields[] = {s->sd[sdv::FileOwnerRef], s->sd[sdv::FileCreated], s->sd[sdv::FileCounts],
                                      s->sd[sdv::FileFormatVersion]};
        ui.host.clear();
        EXPECT_FALSE(saveQorProj(*s, savemode::Version3, target));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& m = ui.host.messages[0].text;
        EXPECT_EQ(m.rfind("Job.QOR is not saved: ", 0), 0u) << m;
        EXPECT_NE(m.find(c.place), std::string::npos) << m;
        EXPECT_NE(m.find(c.why), std::string::npos) << m;
        EXPECT_NE(m.find("Nothing has been written: the file on disk is as it was, and your changes are kept."),
                  std::string::npos)
            << m;
        EXPECT_EQ(readFile(target), onDisk) << "the old file kept";
        EXPECT_EQ(jobFiles(), filesBefore) << "no backup, no temporary file";
        EXPECT_EQ(s->IntVars[iv::DataChanged], 1) << "still to be saved";
        EXPECT_EQ(projectLines(), lines) << "the edits kept";
        EXPECT_EQ(records(), recs);
        const std::string after[] = {s->sd[sdv::FileOwnerRef], s->sd[sdv::FileCreated], s->sd[sdv::FileCounts],
                                     s->sd[sdv::FileFormatVersion]};
        EXPECT_TRUE(std::equal(std::begin(fields), std::end(fields), std::begin(after)));

        // The autosave refuses it too, in its own quiet way.
        FileFailure quiet;
        ui.host.clear();
        s->sd[sdv::ProjectFilePath] = target;
        EXPECT_FALSE(autoSaveProject(*s, quiet));
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_NE(quiet.description.find(c.place), std::string::npos) << quiet.description;
        EXPECT_EQ(readFile(target), onDisk);

        // Mended, it is saved and opens again as it stands.
        c.mend(*s);
        ui.host.clear();
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, target));
        const auto mended = projectLines();
        auto padded = records(); // a record is read as its 30 columns
        for (auto& r : padded) r.resize(30, ' ');
        ASSERT_TRUE(readin(*s, target));
        EXPECT_EQ(projectLines(), mended);
        EXPECT_EQ(records(), padded);
    }
}

// A save the last guard refuses leaves line 1's four fields as the session
// holds them: a project read from an old-layout file keeps no version, so
// that its next save gives it a fresh owner and stamp; one read from
// version 2 keeps its counts and version. So do the guard asked on its
// own, the support copy and Part Save, which write nothing either.
TEST_F(Writer, ARefusedSaveLeavesLineOneAsTheSessionHeldIt) {
    const struct {
        const char* what;
        std::array<std::string, 4> fields; // owner, stamp, counts, version
    } cases[] = {
        {"read from an old-layout file", {"00:00", "01/02/2026 09:00:00", "", ""}},
        {"read from version 2", {"OWN7", "01/01/2000 08:00:00", "00100000025", "2"}},
    };
    auto fields = [&] {
        return std::array<std::string, 4>{s->sd[sdv::FileOwnerRef], s->sd[sdv::FileCreated],
                                          s->sd[sdv::FileCounts], s->sd[sdv::FileFormatVersion]};
    };
    const std::string target = path("Job.QOR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setProject({"1 10 25 3 E", "10 20 25 3 N"}, true);
        setRecords({"01 15.0  80.00   0.50 STD1"});
        qor::test::storeAsRead(*s, hl::ProjectName, "END");
        s->IntVars[iv::DataChanged] = 1;
        s->IntVars[iv::PipeCount] = 2;
        s->sd[sdv::FileOwnerRef] = c.fields[0];
        s->sd[sdv::FileCreated] = c.fields[1];
        s->sd[sdv::FileCounts] = c.fields[2];
        s->sd[sdv::FileFormatVersion] = c.fields[3];
        ui.host.clear();

        EXPECT_FALSE(saveQorProj(*s, savemode::Version3, target));
        EXPECT_EQ(fields(), c.fields) << "Save";
        FileFailure quiet;
        EXPECT_FALSE(autoSaveProject(*s, quiet));
        EXPECT_EQ(fields(), c.fields) << "autosave";
        EXPECT_TRUE(saveRefusal(*s, savemode::Version3, target).has_value());
        EXPECT_EQ(fields(), c.fields) << "the guard on its own";
        EXPECT_THROW(writeProjectCopy(*s, path("COPY.QOR")), QorError);
        EXPECT_EQ(fields(), c.fields) << "the support copy";
        EXPECT_THROW(PartSave(*s, path("PART.QOR"), [](Session& ss, int) { ss.sd[sdv::ComposedPipeLine] = "1 10 25 3 E"; }),
                     QorError);
        EXPECT_EQ(fields(), c.fields) << "Part Save";
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_FALSE(std::filesystem::exists(path("COPY.QOR")));
        EXPECT_FALSE(std::filesystem::exists(path("PART.QOR")));

        // Mended, the save fills them as it fills them for every save.
        qor::test::storeAsRead(*s, hl::ProjectName, "END of the line");
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, target));
        EXPECT_EQ(s->sd[sdv::FileOwnerRef], c.fields[3].empty() ? "U4711" : c.fields[0]);
        EXPECT_EQ(s->sd[sdv::FileCounts], "00100000021");
        EXPECT_EQ(s->sd[sdv::FileFormatVersion], "3");
        std::filesystem::remove(target);
    }
}

// The last guard read branch by branch: texts a writer could be about to
// write, each of which the reader would refuse or read as another, named by
// its line and what the reader makes of it; and texts that read back whole.
TEST_F(Writer, TheGuardNamesEachWayAFileWouldNotReadBack) {
    const std::vector<std::string> header = {
        "Riverside Warehouse", "12 Quay Road", "P-1042", "JW/7",   "LPC",  "Northern Mutual",
        "Water",               "65",           "STD_PIPE.PDT", "Town main", "Area A", "1",
        "OH3",                 "5.00",         "216",  "DRG 101", "Issue 2", "Checked"};
    const std::vector<std::string> pipes = {"1   10   80    3.000 E       1   0   0",
                                            "10   20   65    4.500 N       1   0   1   12.000"};
    const std::string record = "01 15.0  80.000 0.500 Std 15 K";
    // The file's text: line 1, in versions 2 and 3 the three lines after
    // it, the lines given, each ended by CR LF.
    auto text = [](const std::string& line1, bool lines2to4, const std::vector<std::string>& lines) {
        std::string out = line1 + "\r\n";
        if (lines2to4) out += "jw,PC\r\n\r\n\r\n";
        for (const auto& l : lines) out += l + "\r\n";
        return out;
    };
    auto with = [&](std::vector<std::string> h, std::initializer_list<std::pair<int, const char*>> changed) {
        for (const auto& [line, t] : changed) h[std::size_t(line) - 1] = t;
        return h;
    };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> body = join(join(header, pipes), {"END", record});
    const std::string whole3 = text("U4711,stamp,00100000021,3", true, body);
    const std::string notRead = "is not read back as it is written";
    const std::string endsLines = "reads \"END\", which ends the project lines";
    const struct {
        const char* what;
        std::string text;
        int version;
        int line; // 0: it reads back whole
        std::string why;
    } cases[] = {
        {"version 3, whole", whole3, 3, 0, ""},
        {"version 1, whole", text("U4711,stamp,00100000021,1", false, body), 1, 0, ""},
        {"version 2, whole", text("U4711,stamp,00100000021,2", true, body), 2, 0, ""},
        // Versions 1 and 2 are told only what the reader refuses: an end
        // mark written otherwise reads as their "END" line.
        {"version 2 ending in \"end\"", text("U4711,stamp,00000000021,2", true, join(join(header, pipes), {"end"})), 2,
         0, ""},
        {"old layout, whole", text("00:00,stamp,,", false, join(join(header, pipes), {"END"})), 0, 0, ""},
        {"a control character", text("U4711,stamp,00100000021,3", true,
                                     join(join(with(header, {{2, "12 Quay\x1b Road"}}), pipes), {"END", record})),
         3, 6, "holds the control character ESC (0x1B)"},
        // An owner whose third character is ":" makes line 1 read as the
        // old layout, whatever its version says.
        {"version 1 read as the old layout", text("12:5,stamp,00100000021,1", false, body), 1, 1, notRead},
        {"version 2 read as the old layout", text("12:5,stamp,00100000021,2", true, body), 2, 1, notRead},
        {"version 3 read as the old layout", text("12:5,stamp,00100000021,3", true, body), 3, 1, notRead},
        // Header line 18 reading "END": the pipe line after it is read as a
        // head-code record, so the reader finds one line fewer than line 1
        // counts (two with two pipe lines).
        {"\"END\" one line short of the count",
         text("U4711,stamp,00000000020,3", true, join(join(with(header, {{18, "END"}}), {pipes[0]}), {"END"})), 3, 22,
         endsLines},
        {"\"END\" two lines short of the count",
         text("U4711,stamp,00000000021,3", true, join(join(with(header, {{18, "END"}}), pipes), {"END"})), 3, 22,
         endsLines},
        // Line 1 counts one line fewer than the file holds, the header in place.
        {"a miscount", text("U4711,stamp,00100000020,3", true, body), 3, 1, notRead},
        {"an end mark written another way",
         text("U4711,stamp,00000000021,3", true, join(join(header, pipes), {"end"})), 3, 25, notRead},
        {"a text cut short", whole3.substr(0, whole3.size() - 2), 3, 26, notRead},
        {"a record more than counted", text("U4711,stamp,00100000021,3", true, join(body, {"02 20.0 115.000 0.350 K"})),
         3, 26, "is not read back as it is written"},
        {"an empty line among the records", text("U4711,stamp,00100000021,3", true, join(body, {"", "02 20.0 115.000 0.350 K"})),
         3, 27, "is not read back as a head-code record"},
        // The old layout reads "END" as any line; the project it opens as
        // would be saved in version 3, where a header line "END" ends it.
        {"old layout, a header line reading END",
         text("00:00,stamp,,", false, join(join(with(header, {{1, "END"}}), pipes), {"END"})), 0, 2,
         "reads \"END\", which ends the project lines of a saved project"},
        {"old layout without its end", text("00:00,stamp,,", false, join(header, pipes)), 0, 1, notRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_EQ(lineNotReadBack(c.text, c.version, why), c.line);
        if (c.line == 0) EXPECT_EQ(why, "");
        else EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
    }
}

// What the reader takes (a tab, DEL) is no cause to refuse a save.
TEST_F(Writer, WhatTheReaderTakesIsSaved) {
    setProject({"1 10 25 3 E\tx"}, true);
    qor::test::storeAsRead(*s, hl::Comments, "AB\x7f" "CD\tEF");
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("A.QOR")));
    const auto lines = projectLines();
    ASSERT_TRUE(readin(*s, path("A.QOR")));
    EXPECT_EQ(projectLines(), lines);
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(Writer, OwnerAndStampAreKeptUntilTheVersionIsEmpty) {
    setProject({}, true);
    s->sd[sdv::FileOwnerRef] = "OLD7";
    s->sd[sdv::FileCreated] = "01/01/2000 08:00:00";
    s->sd[sdv::FileFormatVersion] = "2";
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("A.QOR")));
    EXPECT_EQ(fileLines(readFile(path("A.QOR")))[0], "OLD7,01/01/2000 08:00:00,00000000019,3");
    EXPECT_EQ(s->sd[sdv::FileFormatVersion], "3");

    // A project read from an old file has no version: it gets a new owner and stamp.
    s->sd[sdv::FileFormatVersion] = "";
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("B.QOR")));
    EXPECT_EQ(s->sd[sdv::FileOwnerRef], "U4711");
    EXPECT_NE(s->sd[sdv::FileCreated], "01/01/2000 08:00:00");
}

TEST_F(Writer, TraceEntryExceptForEighteenCharacterNames) {
    s->VerboseErrLog = true;
    setProject({}, true);
    const struct {
        std::string name;
        bool logged;
    } cases[] = {{"ABCDEFGHIJKLMN.QOR", false}, {"ABCDEFGHIJKLM.QOR", true}, {"ABCDEFGHIJKLMNO.QOR", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(errorLogPath(*s));
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path(c.name)));
        const std::string log = readFile(errorLogPath(*s));
        EXPECT_EQ(log.find("SaveFile: " + path(c.name)) != std::string::npos, c.logged) << log;
    }
}

TEST_F(Writer, BacksUpTheFileItReplaces) {
    setProject({}, true);
    writeFile(path("JOB.QOR"), "old contents\r\n");
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    EXPECT_EQ(readFile(path("JOB.QO!")), "old contents\r\n");
}

// ---- failures ----

TEST_F(Writer, ReadOnlyFolderReportsAndKeepsTheOldFileAndTheChangedFlag) {
    ScopedApp app{*s};
    setProject({"1 10 25 3 E"}, true);
    writeFile(path("JOB.QOR"), "the saved project\r\n");
    s->IntVars[iv::DataChanged] = 1;
    s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::CreateTemp ? EACCES : 0; };
    ui.host.replies = {MsgReply::Cancel};

    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));

    ASSERT_EQ(ui.host.messages.size(), 1u);
    const auto& m = ui.host.messages[0];
    EXPECT_EQ(m.title, "Drive File Error");
    EXPECT_EQ(m.text, "File or path error occurred it might be\r\nthat the file is read only!  \r\n"
                      "Path/File access error: " + shownPath(path("JOB.QOR")) + " cannot be written: the folder " +
                          (tmp.path() / "jobs").string() + " cannot be written\r\n");
    EXPECT_EQ(m.buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    EXPECT_NE(s->sd[sdv::OperationLabel], "Data saved");
    EXPECT_EQ(readFile(path("JOB.QOR")), "the saved project\r\n");
    EXPECT_EQ(app.app.pictures.back(), std::make_pair(7, std::string("disk_save_BW")));
    EXPECT_NE(readFile(errorLogPath(*s)).find("Path/File access error --- in saveQorProj /  75"), std::string::npos);
}

TEST_F(Writer, RealReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
    setProject({}, true);
    writeFile(path("JOB.QOR"), "kept\r\n");
    s->IntVars[iv::DataChanged] = 1;
    ::chmod((tmp.path() / "jobs").c_str(), 0555);
    ui.host.replies = {MsgReply::Cancel};
    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    ::chmod((tmp.path() / "jobs").c_str(), 0755);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Drive File Error");
    EXPECT_EQ(readFile(path("JOB.QOR")), "kept\r\n");
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

// Saving over a read-only project file is refused with the read-only
// message; the file stays as it was. The superuser may write anything, so
// for it the writer goes by the file's mode bits.
TEST_F(Writer, ReadOnlyFileIsRefusedAndKept) {
    ScopedApp app{*s};
    setProject({"1 10 25 3 E"}, true);
    writeFile(path("JOB.QOR"), "the saved project\r\n");
    ::chmod(path("JOB.QOR").c_str(), 0444);
    s->IntVars[iv::DataChanged] = 1;
    ui.host.replies = {MsgReply::Retry, MsgReply::Cancel};

    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));

    ASSERT_EQ(ui.host.messages.size(), 2u); // once more after Retry
    for (const auto& m : ui.host.messages) {
        EXPECT_EQ(m.title, "Drive File Error");
        EXPECT_EQ(m.text, "File or path error occurred it might be\r\nthat the file is read only!  \r\n"
                          "Path/File access error: " + shownPath(path("JOB.QOR")) + " is read-only\r\n");
        EXPECT_EQ(m.buttons, MsgButtons::RetryCancel);
    }
    EXPECT_EQ(readFile(path("JOB.QOR")), "the saved project\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path("JOB.QOR").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    EXPECT_EQ(jobFiles(), (std::vector<std::string>{"JOB.QO!", "JOB.QOR"})); // the backup, no temporary
    EXPECT_NE(readFile(errorLogPath(*s)).find("Path/File access error --- in saveQorProj /  75"), std::string::npos);

    // Made writable again, the same save goes through.
    ::chmod(path("JOB.QOR").c_str(), 0644);
    ui.host.clear();
    EXPECT_TRUE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    EXPECT_TRUE(ui.host.messages.empty());
}

// As an ordinary user: a file the user may not write, in a folder the user
// may write (so a rename would replace it), is refused, the user's own as
// another user's. The superuser may write any file, so as root the steps
// run in a child under an unprivileged id, which reaches the folder as its
// working folder (the temporary folders above it are root's alone), and the
// other user's file is root's. Only root can make a file of another user's:
// for an ordinary user that step is skipped, and the test says so.
TEST_F(Writer, FileTheUserMayNotWriteIsRefusedForAnOrdinaryUser) {
    const std::string folder = path("shared");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ::chmod(folder.c_str(), 0777);
    const bool root = ::geteuid() == 0;
    if (root) {
        writeFile(folder + "/FOREIGN.QOR", "not yours\r\n");
        ::chmod((folder + "/FOREIGN.QOR").c_str(), 0644);
    }
    const uid_t nobody = 65534;
    const pid_t pid = root ? ::fork() : 0;
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // In the child (or in this process for an ordinary user): codes
        // 1.. name the step that went wrong.
        int result = 0;
        if (root && (::chdir(folder.c_str()) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) result = 1;
        const std::string at = root ? "" : folder + "/";
        if (!result) {
            FileFailure f;
            if (!writeFileAtomically(at + "OWN.QOR", "mine\r\n", f)) result = 2;
            else if (::chmod((at + "OWN.QOR").c_str(), 0444) != 0) result = 3;
            else if (writeFileAtomically(at + "OWN.QOR", "replaced\r\n", f)) result = 4;
            else if (f.code != 75) result = 5;
            else if (root && writeFileAtomically(at + "FOREIGN.QOR", "replaced\r\n", f)) result = 6;
            else if (root && f.code != 75) result = 7;
        }
        if (root) ::_exit(result);
        EXPECT_EQ(result, 0);
    } else {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(readFile(folder + "/OWN.QOR"), "mine\r\n");
    if (!root) GTEST_SKIP() << "Another user's file was not tried: only root can make one (run the tests as root).";
    EXPECT_EQ(readFile(folder + "/FOREIGN.QOR"), "not yours\r\n");
}

TEST_F(Writer, WriterStoppedHalfWayLeavesTheOldFileWhole) {
    std::vector<std::string> pipes(300, "100 200 25 3.000 E 1 0 0 a line long enough to make a file of several kB");
    setProject(pipes, true);
    writeFile(path("JOB.QOR"), "the saved project\r\n");
    s->IntVars[iv::DataChanged] = 1;
    std::size_t failedAt = 0;
    s->hosts.fileFault = [&](FileStep step, const std::string&, std::size_t done) {
        if (step == FileStep::Write && done >= 8000) {
            failedAt = done;
            return ENOSPC;
        }
        return 0;
    };
    ui.host.replies = {MsgReply::Cancel};

    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));

    EXPECT_GE(failedAt, 8000u);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Disk or device is full! \r\nDisk full: " + shownPath(path("JOB.QOR")) +
                                            " could not be written: the disk is full\r\n");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(readFile(path("JOB.QOR")), "the saved project\r\n");
    // No temporary file left, and the backup copy of the file as it stayed
    // gave its room back.
    EXPECT_EQ(jobFiles(), (std::vector<std::string>{"JOB.QOR"}));
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(Writer, RetryWritesTheWholeFile) {
    setProject({"1 10 25 3 E"}, true);
    s->IntVars[iv::DataChanged] = 1;
    int failures = 1;
    s->hosts.fileFault = [&](FileStep step, const std::string&, std::size_t) {
        if (step == FileStep::Sync && failures > 0) {
            --failures;
            return ENOSPC;
        }
        return 0;
    };
    ui.host.replies = {MsgReply::Retry};
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    ASSERT_TRUE(readin(*s, path("JOB.QOR")));
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "1 10 25 3 E");
}

// The .QO! backup of the version a save replaces: a save short of room
// drops the copy it made of the file it left unchanged, and the Retry makes
// it again once the new file is written; a first backup that could not be
// made (a folder where its copy in the program's tmp folder goes) is made
// by the Retry once nothing stops it, and a save that succeeds at once
// without its backup says so with the cause.
TEST_F(Writer, TheBackupOfTheVersionReplacedIsMadeOrToldWithItsCause) {
    const std::string job = path("JOB.QOR"), qo = path("JOB.QO!");
    const std::filesystem::path tmpCopy = tmp.path() / "prog" / "tmp" / "JOB.QOR";
    const std::string notMade = "Path/File access error: " + shownPath(tmpCopy.string()) + " is a folder, not a file";
    const struct {
        const char* what;
        bool blocked;   // the tmp copy's place taken by a folder at first
        bool diskFull;  // the first write fails for want of room, which it then frees
        bool backupMade;
    } cases[] = {
        {"saved at once", false, false, true},
        {"Retry after a full disk", false, true, true},
        {"backup blocked, saved at once", true, false, false},
        {"backup blocked, Retry once it is free", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(qo);
        std::filesystem::remove_all(tmpCopy);
        if (c.blocked) std::filesystem::create_directories(tmpCopy);
        setProject({"1 10 25 3 E"}, true);
        writeFile(job, "the version replaced\r\n");
        int writes = 0;
        s->hosts.fileFault = [&](FileStep step, const std::string&, std::size_t) {
            if (step != FileStep::Write || !c.diskFull || writes++ > 0) return 0;
            std::filesystem::remove_all(tmpCopy);
            return ENOSPC;
        };
        ui.host.clear();
        ui.host.replies = {MsgReply::Retry};
        ASSERT_TRUE(saveQorProj(*s, savemode::Version3, job));
        s->hosts.fileFault = nullptr;
        std::vector<std::string> backupTold;
        for (const auto& m : ui.host.messages) {
            if (m.title == "Backup File") backupTold.push_back(m.text);
            else EXPECT_EQ(m.title, "Drive File Error");
        }
        EXPECT_EQ(ui.host.messages.size() - backupTold.size(), c.diskFull ? 1u : 0u);
        EXPECT_EQ(backupTold, c.backupMade ? std::vector<std::string>{}
                                           : std::vector<std::string>{job + " is saved, but no backup copy of the "
                                                                            "version it replaced was made:\r\n" +
                                                                      notMade});
        EXPECT_EQ(std::filesystem::exists(qo), c.backupMade);
        if (c.backupMade) { EXPECT_EQ(readFile(qo), "the version replaced\r\n"); }
        ASSERT_TRUE(readin(*s, job));
        EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "1 10 25 3 E");
    }
    std::filesystem::remove_all(tmpCopy);
}

TEST_F(Writer, RetryLoopHasAWayOut) {
    setProject({}, true);
    s->IntVars[iv::DataChanged] = 1;
    s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Rename ? EIO : 0; };
    ui.host.allowUnscripted = true; // a host that always answers Retry
    ui.host.replies.assign(100, MsgReply::Retry);
    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    // EIO is a listed failure with OK only: one box.
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
    EXPECT_EQ(ui.host.messages[0].text,
              "Device I/O error: " + shownPath(path("JOB.QOR")) + " could not be written (Input/output error)");

    ui.host.clear();
    ui.host.replies.assign(100, MsgReply::Retry);
    s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Rename ? ENOSPC : 0; };
    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    EXPECT_EQ(ui.host.messages.size(), std::size_t(MaxFileRetries + 1));
    EXPECT_FALSE(std::filesystem::exists(path("JOB.QOR")));
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(Writer, MissingFolderIsPathNotFoundWithCancelAsDefault) {
    setProject({}, true);
    ui.host.replies = {MsgReply::Cancel};
    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, (tmp.path() / "gone" / "JOB.QOR").string()));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const auto& m = ui.host.messages[0];
    EXPECT_EQ(m.text, "The file path could not be found it could be\r\nthat a removable device (flash driver) or\r\n"
                      "network drive has become disconnected!  \r\nPath not found: " +
                          shownPath((tmp.path() / "gone" / "JOB.QOR").string()) + " cannot be written: its folder is not there\r\n");
    EXPECT_EQ(m.defaultButton, 2);
    EXPECT_EQ(m.icon, MsgIcon::None);
}

TEST_F(Writer, CountsOutsideTheTablesWriteNothing) {
    setProject({}, true);
    s->IntVars[iv::HeadCodeCount] = 401;
    s->IntVars[iv::DataChanged] = 1;
    EXPECT_FALSE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "QOR");
    EXPECT_EQ(ui.host.messages[0].text, "Subscript out of range\r\n9QOR at line 10");
    EXPECT_FALSE(std::filesystem::exists(path("JOB.QOR")));
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(Writer, UnknownModeWritesNothingAndKeepsTheChangedFlag) {
    setProject({}, true);
    writeFile(path("JOB.QOR"), "kept\r\n");
    s->IntVars[iv::DataChanged] = 1;
    EXPECT_FALSE(saveQorProj(*s, 7, path("JOB.QOR")));
    EXPECT_EQ(readFile(path("JOB.QOR")), "kept\r\n");
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(Writer, NewFileKeepsThePermissionsOfTheOneItReplaces) {
    setProject({}, true);
    writeFile(path("JOB.QOR"), "old\r\n");
    ::chmod(path("JOB.QOR").c_str(), 0640);
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    struct stat st {};
    ASSERT_EQ(::stat(path("JOB.QOR").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Writer, SaveThroughALinkReplacesTheLinkedFile) {
    setProject({"1 10 25 3 E"}, true);
    std::filesystem::create_directories(tmp.path() / "real");
    writeFile(tmp.path() / "real" / "JOB.QOR", "old\r\n");
    std::filesystem::create_symlink(tmp.path() / "real" / "JOB.QOR", path("LINK.QOR"));
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("LINK.QOR")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("LINK.QOR")));
    EXPECT_NE(readFile(tmp.path() / "real" / "JOB.QOR").find("1 10 25 3 E"), std::string::npos);
}

// A save that was killed half-way leaves its temporary file beside the
// project, in whatever folder that was. The next save into that folder
// (or the next opening from it) clears it once it is old enough to be no
// running save's; a fresh one and the user's own files stay.
TEST_F(Writer, ASaveClearsWhatAKilledSaveLeftInItsFolder) {
    setProject({"1 10 25 3 E"}, true);
    const auto left = tmp.path() / "jobs" / ".JOB.QOR.saving-Ab12Cd";
    const auto running = tmp.path() / "jobs" / ".OTHER.QOR.saving-Ef34Gh";
    writeFile(left, "half a project");
    writeFile(running, "a save in progress");
    writeFile(path(".notes.saving-by-hand"), "mine");
    std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_TRUE(saveQorProj(*s, savemode::Version3, path("JOB.QOR")));
    EXPECT_EQ(jobFiles(), (std::vector<std::string>{".OTHER.QOR.saving-Ef34Gh", ".notes.saving-by-hand", "JOB.QOR"}));

    // Opening a project from that folder clears them as well.
    writeFile(left, "half a project");
    std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_TRUE(readin(*s, path("JOB.QOR")));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(running));
}

// ---- PartSave ----

TEST_F(Writer, PartSaveWritesComposedLinesAndLeavesTheProjectAlone) {
    setProject({"stored line 1", "stored line 2", "stored line 3"}, true);
    setRecords({"01 15.0"});
    s->IntVars[iv::PipeCount] = 3;
    s->IntVars[iv::DataChanged] = 1;
    s->sd[sdv::OperationLabel] = "Edit pipe";
    const PipeLineComposer compose = [](Session& ss, int p) {
        const std::string line = p == 2 ? "Z!Z! deleted" : "composed " + std::to_string(p);
        if (ss.sd[sdv::ComposeOnlyTag].empty()) qor::test::setBodyLine(ss, hl::Last + p, line);
        else ss.sd[sdv::ComposedPipeLine] = line;
    };
    s->sd[sdv::ComposeOnlyTag] = path("PART.QOR");
    const auto before = projectLines();

    PartSave(*s, s->sd[sdv::ComposeOnlyTag], compose);

    const auto lines = fileLines(readFile(path("PART.QOR")));
    EXPECT_EQ(lines[0].substr(lines[0].size() - 14), ",00100000022,3");
    const std::vector<std::string> tail(lines.begin() + 22, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"composed 1", "Z!Z! deleted", "composed 3", "END", "01 15.0"}));
    EXPECT_EQ(projectLines(), before);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s->sd[sdv::OperationLabel], "Edit pipe");
}

TEST_F(Writer, PartSaveFailureReachesTheCallerAndKeepsTheOldFile) {
    setProject({}, true);
    s->IntVars[iv::PipeCount] = 0;
    writeFile(path("PART.QOR"), "old\r\n");
    s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Sync ? ENOSPC : 0; };
    try {
        PartSave(*s, path("PART.QOR"), [](Session&, int) {});
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), 61);
    }
    EXPECT_EQ(readFile(path("PART.QOR")), "old\r\n");
    EXPECT_TRUE(ui.host.messages.empty());
}

// The project Part Save hands on opens again too: a line the reader would
// refuse (in the header, or in a pipe line the tables compose) writes
// nothing and is named.
TEST_F(Writer, PartSaveRefusesALineTheReaderWouldRefuse) {
    const struct {
        const char* what;
        const char* header18;
        const char* composed;
        const char* named;
    } cases[] = {
        {"the comments", "Tank\x1b" "fed", "1 10 25 3.000 E", "header line 18 (Comments) \"Tankfed\" holds the control character ESC"},
        {"a composed pipe line", "Tank fed", "1 10 25 3.000 E\x1b", "line 23 of the file \"1 10 25 3.000 E\" holds the control character ESC"},
        {"the comments reading END", "END", "1 10 25 3.000 E", "header line 18 (Comments) \"END\" reads \"END\", which ends the project lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setProject({}, true);
        qor::test::storeAsRead(*s, hl::Comments, c.header18);
        s->IntVars[iv::PipeCount] = 1;
        writeFile(path("PART.QOR"), "old\r\n");
        const std::string composed = c.composed;
        try {
            PartSave(*s, path("PART.QOR"), [&](Session& ss, int) { ss.sd[sdv::ComposedPipeLine] = composed; });
            FAIL() << "no error";
        } catch (const QorError& e) {
            EXPECT_EQ(e.number(), 54);
            EXPECT_NE(e.description().find(std::string("PART.QOR is not written: ") + c.named), std::string::npos)
                << e.description();
        }
        EXPECT_EQ(readFile(path("PART.QOR")), "old\r\n");
    }
}

TEST_F(Writer, PartSaveWithoutComposerRefuses) {
    setProject({}, true);
    EXPECT_THROW(PartSave(*s, path("PART.QOR"), {}), QorError);
    EXPECT_FALSE(std::filesystem::exists(path("PART.QOR")));
}

} // namespace
} // namespace qor::test
