// A project file from another hand whose "END" line stands too early, in
// every layout the reader takes: in a header line it is refused as the file
// is opened (File > Open), naming the file, the line and why; among the pipe
// lines, the pipe lines after it are told as the file opens, and no save
// writes one back as a head-code record unsaid.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/head_code_record.h"
#include "core/header_lines.h"
#include "core/session.h"
#include "main_window_fixture.h"
#include "platform/text.h"
#include "projectfiles/pipe_line_text.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

enum class Layout { Old, V1, V2, V3 };
const char* nameOf(Layout l) {
    switch (l) {
    case Layout::Old: return "old layout";
    case Layout::V1: return "version 1";
    case Layout::V2: return "version 2";
    default: return "version 3";
    }
}
constexpr Layout Layouts[] = {Layout::Old, Layout::V1, Layout::V2, Layout::V3};

struct EarlyEnd : MainWindowCommandsFixture {
    // Example 1 as shipped: line 1, the user line, its supply curve, an
    // empty line, 18 header lines, 22 pipe lines, "END" and one record.
    std::vector<std::string> example = crlfLines(readFile(fs::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR"));
    std::vector<std::string> header() const { return {example.begin() + 4, example.begin() + 22}; }
    std::vector<std::string> pipes() const { return {example.begin() + 22, example.begin() + 44}; }
    const std::string& record() const { return example[45]; }

    void SetUp() override {
        MainWindowCommandsFixture::SetUp();
        ui.host.allowUnscripted = true;
        fs::create_directories(config / "qor");
        writeFile(config / "qor" / "qor.ini", "[AutoSave]\r\nAutoSave=False\r\n");
        s.gsUserINIfilePath = (config / "qor").string();
        ASSERT_EQ(example.size(), 46u);
        ASSERT_EQ(example[44], "END");
        // The old layout's head codes: the library's.
        fs::create_directories(prog / "Library");
        writeFile(prog / "Library" / "user.hcl", record() + "\r\n");
    }

    // The lines before the header in a layout, line 1 counting `records`
    // head codes and Example 1's 41 project lines.
    std::vector<std::string> before(Layout l, int records = 1) const {
        const std::string counts = "00" + std::to_string(records) + "00000041";
        return beforeCounting(l, counts.substr(counts.size() - 11));
    }
    // The same, line 1 giving the counts as written.
    std::vector<std::string> beforeCounting(Layout l, const std::string& counts) const {
        switch (l) {
        case Layout::Old: return {"00:00,14/03/2024 09:30:00,,"};
        case Layout::V1: return {"00001,14/03/2024 09:30:00," + counts + ",1"};
        case Layout::V2: return {"00001,14/03/2024 09:30:00," + counts + ",2", example[1], "", ""};
        default: return {"00001,14/03/2024 09:30:00," + counts + ",3", example[1], example[2], ""};
        }
    }
    // The file: the header, then the lines given, "END" and (but in the old
    // layout, whose records are the library's) Example 1's record.
    std::string text(Layout l, const std::vector<std::string>& head, const std::vector<std::string>& body,
                     int records = 1) const {
        std::vector<std::string> all = before(l, records);
        all.insert(all.end(), head.begin(), head.end());
        all.insert(all.end(), body.begin(), body.end());
        all.push_back("END");
        if (l != Layout::Old) all.push_back(record());
        return crlfText(all);
    }
    int linesBefore(Layout l) const { return int(before(l).size()); }

    // File > Open of the file, the warnings of its check closed: true when
    // it became the open project.
    bool open(const fs::path& file) {
        w->openFileDialog = [file](const SaveDialogSettings&) { return file.string(); };
        ui.host.clear();
        w->Fopen_Click();
        return s.sd[sdv::ProjectFilePath] == file.string();
    }
    std::vector<std::string> told() const {
        std::vector<std::string> out;
        for (const auto& m : ui.host.messages) out.push_back(m.text);
        return out;
    }
    // File > Version Save, which writes the open project whether changed or
    // not, and the lines of the copy it wrote beside the project's file.
    fs::path copy;
    std::vector<std::string> saved() {
        const fs::path file = s.sd[sdv::ProjectFilePath];
        copy = file.parent_path() / (file.stem().string() + "_Ver.qor");
        fs::remove(copy);
        w->click("FsaveVersion");
        EXPECT_TRUE(fs::exists(copy));
        return crlfLines(readFile(copy));
    }
    // The start and end nodes of the lines between a version-3 file's
    // header and its first "END", and the lines after that "END".
    static std::vector<std::string> nodesOf(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            const std::vector<std::string> t = splitBlanks(line);
            out.push_back(t.size() >= 2 ? t[0] + "-" + t[1] : line);
        }
        return out;
    }
    static std::vector<std::string> splitBlanks(const std::string& line) {
        std::vector<std::string> t;
        for (std::size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
            const std::size_t end = std::min(line.find(' ', at), line.size());
            t.push_back(line.substr(at, end - at));
            at = end;
        }
        return t;
    }
    struct Saved {
        std::vector<std::string> pipeLines, afterEnd;
    };
    static Saved split(const std::vector<std::string>& file) {
        Saved out;
        std::size_t i = 4 + hl::Last;
        for (; i < file.size() && file[i] != "END"; ++i) out.pipeLines.push_back(file[i]);
        out.afterEnd.assign(file.begin() + long(std::min(i + 1, file.size())), file.end());
        return out;
    }
};

// Every header line of Example 1 in turn reading "END", " END " or "end",
// in every layout. The first two would end the project lines inside the
// header: refused, naming the file, the line and its place, and the project
// open before stays open. "end" is no end line: the file opens, and its
// save writes every one of its 22 pipe lines before its "END".
TEST_F(EarlyEnd, AHeaderLineReadingTheEndLineIsRefusedAsTheFileOpens) {
    const fs::path previous = jobs / "Warehouse.QOR";
    writeFile(previous, crlfText(example));
    ASSERT_TRUE(open(previous));
    const std::vector<std::string> nodes = nodesOf(pipes());
    fs::path openNow = previous;
    for (Layout l : Layouts)
        for (int k = hl::First; k <= hl::Last; ++k)
            for (const char* as : {"END", " END ", "end"}) {
                SCOPED_TRACE(std::string(nameOf(l)) + ", header line " + std::to_string(k) + " \"" + as + "\"");
                std::vector<std::string> head = header();
                head[std::size_t(k) - 1] = as;
                const fs::path file = jobs / ("H" + std::to_string(k) + ".QOR");
                const std::string bytes = text(l, head, pipes());
                writeFile(file, bytes);
                const int fileLine = linesBefore(l) + k;
                if (Trim(as) == "END") {
                    const int pipesBefore = s.IntVars[iv::PipeCount];
                    EXPECT_FALSE(open(file));
                    ASSERT_EQ(ui.host.messages.size(), 1u);
                    EXPECT_EQ(ui.host.messages[0].text,
                              "Bad file mode: " + file.filename().string() + " holds \"END\" on its line " +
                                  std::to_string(fileLine) + ", where its header line " + std::to_string(k) + " (" +
                                  hl::caption(k) +
                                  ") belongs: \"END\" ends the project lines, so the header would end there and every "
                                  "line after it would be lost; the file is not opened");
                    EXPECT_EQ(s.sd[sdv::ProjectFilePath], openNow.string());
                    EXPECT_EQ(s.IntVars[iv::PipeCount], pipesBefore);
                    EXPECT_EQ(readFile(file), bytes);
                    continue;
                }
                ASSERT_TRUE(open(file)) << ::testing::PrintToString(told());
                openNow = file;
                const Saved out = split(saved());
                EXPECT_EQ(nodesOf(out.pipeLines), nodes);
                ASSERT_TRUE(open(copy));
                openNow = copy;
                EXPECT_EQ(s.ProjectLines[std::size_t(k)], "end");
            }
}

// "END" after Example 1's sixth pipe line, the other 16 pipe lines after it
// and "END" again, as another program or a hand may leave it, in every
// layout: the file opens with its six pipes and says, once, how many pipe
// lines stand after that "END" line and which is the first; its save writes
// the six, and none of the others as a head-code record; the file saved
// opens again without a word of them. When line 1 counts records that only
// the pipe lines could make up, the file is refused, naming the first: the
// check reads none of them as a head-code record.
TEST_F(EarlyEnd, PipeLinesAfterAnEarlyEndAreToldAndNeverSavedAsRecords) {
    const std::vector<std::string> all = pipes();
    const std::vector<std::string> first(all.begin(), all.begin() + 6), rest(all.begin() + 6, all.end());
    std::vector<std::string> body = first;
    body.push_back("END");
    body.insert(body.end(), rest.begin(), rest.end());
    const struct {
        Layout layout;
        int records; // line 1's count of head codes
        bool asRecords;
    } cases[] = {{Layout::Old, 1, false}, {Layout::V1, 1, false}, {Layout::V2, 1, false}, {Layout::V3, 1, false},
                 {Layout::V3, 17, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.layout)) + ", " + std::to_string(c.records) + " head codes counted");
        const fs::path file = jobs / "Early.QOR";
        writeFile(file, text(c.layout, header(), body, c.records));
        const int endLine = linesBefore(c.layout) + hl::Last + 7;
        if (c.asRecords) {
            // No pipe line reads as a record: the count cannot be made up.
            EXPECT_FALSE(open(file));
            ASSERT_EQ(told().size(), 1u) << ::testing::PrintToString(told());
            EXPECT_EQ(told()[0].rfind("Bad file mode: Early.QOR holds \"" + Trim(rest[0]) + "\" on its line " +
                                          std::to_string(endLine + 1) + ", after its \"END\" line on its line " +
                                          std::to_string(endLine) + ", where only its head-code records belong: ",
                                      0),
                      0u)
                << told()[0];
            continue;
        }
        ASSERT_TRUE(open(file));
        const std::string said = "Early.QOR holds 16 pipe lines after its \"END\" line on its line " +
                                 std::to_string(endLine) + ", the first on its line " + std::to_string(endLine + 1) +
                                 ": \"" + Trim(rest[0]) + "\".";
        std::vector<std::string> toldOf;
        for (const std::string& t : told())
            if (t.find("after its \"END\" line on its line") != std::string::npos) toldOf.push_back(t);
        ASSERT_EQ(toldOf.size(), 1u) << ::testing::PrintToString(told());
        EXPECT_EQ(toldOf[0].rfind(said, 0), 0u) << toldOf[0];
        EXPECT_NE(toldOf[0].find("the next save leaves them out"), std::string::npos) << toldOf[0];
        EXPECT_EQ(s.IntVars[iv::PipeCount], 6);
        if (c.layout != Layout::Old) { EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1); }

        const Saved out = split(saved());
        EXPECT_EQ(nodesOf(out.pipeLines), nodesOf(first));
        for (const std::string& line : rest)
            for (const std::string& after : out.afterEnd)
                EXPECT_NE(Trim(after), Trim(line).substr(0, 30)) << "a pipe line saved as a head-code record";
        if (c.layout != Layout::Old) {
            ASSERT_EQ(out.afterEnd.size(), 1u);
            EXPECT_EQ(Trim(out.afterEnd[0]), Trim(record()));
        }
        ASSERT_TRUE(open(copy));
        for (const std::string& t : told())
            EXPECT_EQ(t.find("after its \"END\" line"), std::string::npos) << t;
        EXPECT_EQ(s.IntVars[iv::PipeCount], 6);
    }
}

// Example 1 with one line after its "END", before its record, in every
// layout, and the same line as its 23rd pipe line instead: the reader tells
// it as a pipe line after "END", leaves it out of the records and no save
// writes it back, exactly where the check reads it as a pipe with its
// fields as written (a pipe line in every form the check takes: compass
// codes and words, "*" angles, slopes, the marker of a line read with
// errors). Head-code records are read as records, which the opening
// counts, where each beyond line 1's count is numbered with its place (else
// the file is refused, naming it). Texts that only look like pipe lines (a node with a point or
// sign, a direction or number the check names, a line cut before its
// direction), which the check names among the pipes, are no records either:
// the file is refused, naming the line. The old layout reads nothing after
// "END": it tells of every line there, and no save keeps one.
TEST_F(EarlyEnd, TheReaderAndTheCheckJudgeEveryLineAfterEndAlike) {
    const struct {
        std::string line;
        bool pipe;
        bool record = true; // no pipe: a head-code record by the check's reading, else the file is refused
    } rows[] = {
        {"420 440 25.0 3.000 E 1 0 1 9.000", true},
        {"420 450 25 3.000 EAST1 1 0 1 9.000", true},
        {"420 460 25 3.000 north", true},
        {"  420  470 25   3.000 west        1  0", true},
        {"420 480 25 3.000 *45", true},
        {"420 490 25 3.000 *123.5@-2.5", true},
        {"420 500 25 3.000 N@10 1 0 1 9.000", true},
        {"420 510 25 3.000 UP", true},
        {"420 520 25 3.000 D", true},
        {"  ???420 530 25 3.000 SW", true},
        {"420 540 25 3 s 1 0 1 9.000 DD 7.5", true},
        {RTrim(makeHeadCodeRecord(1, 15, 80, 0.5, "N", "")), false},
        {RTrim(makeHeadCodeRecord(1, 15, 80, 0.5, "STD1", "")), false},
        {"01 15.0  80.000 0.500 Std 15 K", false},
        {"420 440.0 25 3.000 E", false, false},
        {"420 +450 25 3.000 E", false, false},
        {"420 440 25 3.000 XY", false, false},
        {"420 440 25 3.000 *abc", false, false},
        {"420 440 25 3.000 N@x", false, false},
        {"420 440 25 -3.000 E", false, false},
        {"420 440 25 3.000", false, false},
    };
    for (const auto& row : rows) {
        const std::string shown = Trim(row.line);
        // The check's judgement: the line as the 23rd pipe line, the counts
        // on line 1 raised to match.
        {
            SCOPED_TRACE("\"" + row.line + "\" among the pipe lines");
            std::vector<std::string> body = pipes();
            body.push_back(row.line);
            std::vector<std::string> all = beforeCounting(Layout::V3, "00100000042");
            const std::vector<std::string> head = header();
            all.insert(all.end(), head.begin(), head.end());
            all.insert(all.end(), body.begin(), body.end());
            all.push_back("END");
            all.push_back(record());
            const fs::path file = jobs / "Among.QOR";
            writeFile(file, crlfText(all));
            ASSERT_TRUE(open(file));
            const bool taken = s.IntVars[iv::PipeCount] == 23 && !hasErrorMarker(s.ProjectLines[hl::Last + 23]);
            EXPECT_EQ(taken, row.pipe) << s.sd[sdv::WarningsText];
        }
        for (Layout l : Layouts) {
            SCOPED_TRACE(std::string(nameOf(l)) + ", \"" + row.line + "\" after \"END\"");
            std::vector<std::string> all = before(l);
            const std::vector<std::string> head = header(), body = pipes();
            all.insert(all.end(), head.begin(), head.end());
            all.insert(all.end(), body.begin(), body.end());
            all.push_back("END");
            all.push_back(row.line);
            if (l != Layout::Old) all.push_back(record());
            const fs::path file = jobs / "After.QOR";
            writeFile(file, crlfText(all));
            const int endLine = linesBefore(l) + hl::Last + 23;
            // A record put before Example 1's moves it beyond the one record
            // line 1 counts, numbered 01 in the place of code 2: refused,
            // naming it. Numbered 02 there, it is read.
            const bool recordRow = !row.pipe && row.record && l != Layout::Old;
            std::string last = recordRow ? record() : std::string();
            if (recordRow) {
                EXPECT_FALSE(open(file));
                ASSERT_EQ(told().size(), 1u) << ::testing::PrintToString(told());
                EXPECT_EQ(told()[0].rfind("Bad file mode: After.QOR holds \"" + Trim(record()) + "\" on its line " +
                                              std::to_string(endLine + 2) +
                                              ", where the head-code record of code 2 stands, beyond the 1 head code "
                                              "its line 1 counts: it is numbered \"01\"",
                                          0),
                          0u)
                    << told()[0];
                last.replace(0, 2, "02");
                all.back() = last;
                writeFile(file, crlfText(all));
            }
            if (!row.pipe && !row.record && l != Layout::Old) {
                EXPECT_FALSE(open(file));
                ASSERT_EQ(told().size(), 1u) << ::testing::PrintToString(told());
                EXPECT_EQ(told()[0].rfind("Bad file mode: After.QOR holds \"" + shown + "\" on its line " +
                                              std::to_string(endLine + 1) + ", after its \"END\" line on its line " +
                                              std::to_string(endLine) + ", where only its head-code records belong: ",
                                          0),
                          0u)
                    << told()[0];
                continue;
            }
            ASSERT_TRUE(open(file));
            std::vector<std::string> toldOf;
            for (const std::string& t : told())
                if (t.find("after its \"END\" line on its line") != std::string::npos) toldOf.push_back(t);
            // The project lines end at that "END" in every layout.
            EXPECT_EQ(s.IntVars[iv::LastProjectLine], hl::Last + 23);
            EXPECT_EQ(s.ProjectLines[hl::Last + 23], "END");
            EXPECT_EQ(s.IntVars[iv::PipeCount], 22);
            if (row.pipe || l == Layout::Old) {
                ASSERT_EQ(toldOf.size(), 1u) << ::testing::PrintToString(told());
                EXPECT_EQ(toldOf[0].rfind("After.QOR holds 1 " + std::string(row.pipe ? "pipe line" : "line") +
                                              " after its \"END\" line on its line " + std::to_string(endLine) +
                                              ", on its line " + std::to_string(endLine + 1) + ": \"" + shown + "\".",
                                          0),
                          0u)
                    << toldOf[0];
                EXPECT_NE(toldOf[0].find("the next save leaves it out"), std::string::npos) << toldOf[0];
                if (l != Layout::Old) {
                    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);
                    EXPECT_EQ(Trim(headCodeCut(s.HeadCodeTable[1], HeadCodeRecordWidth)), Trim(record()));
                }
            } else {
                EXPECT_TRUE(toldOf.empty()) << ::testing::PrintToString(told());
                // A record: counted, and said to be more than line 1 counts.
                EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 2);
                EXPECT_EQ(headCodeCut(s.HeadCodeTable[1], HeadCodeRecordWidth), headCodeRecordAsRead(row.line));
                const std::vector<std::string> all2 = told();
                EXPECT_TRUE(std::any_of(all2.begin(), all2.end(), [](const std::string& t) {
                    return t.find("counts 1 head codes on its line 1 but holds 2 head-code records") !=
                           std::string::npos;
                })) << ::testing::PrintToString(all2);
            }
            // The save writes the pipe lines before "END" and after it only
            // the records the project holds.
            const Saved out = split(saved());
            EXPECT_EQ(nodesOf(out.pipeLines), nodesOf(pipes()));
            std::vector<std::string> records;
            for (const std::string& r : out.afterEnd) records.push_back(Trim(r));
            if (row.pipe || l == Layout::Old)
                EXPECT_EQ(records, std::vector<std::string>{Trim(record())});
            else
                EXPECT_EQ(records, (std::vector<std::string>{Trim(headCodeRecordAsRead(row.line)), Trim(last)}));
            ASSERT_TRUE(open(copy));
            for (const std::string& t : told())
                EXPECT_EQ(t.find("after its \"END\" line"), std::string::npos) << t;
        }
    }
}

// "END" where the header begins, the header and the pipes after it, as the
// reported file has it (line 1 counting the 41 lines after it as head
// codes, and one project line): refused in every layout, naming the file,
// the line and why, the project open before staying open, since the
// header and the pipe lines would become head-code records cut to their
// width. So is such an "END" before the header's lines alone, before lines
// that are no records numbered in their places, before a pipe line, and
// where line 1 counts more than that one line. A project saved before its
// header was stored, "END" and its records, opens, and saves as it was read
// (File > Version Save), opening again.
TEST_F(EarlyEnd, AnEndBeforeTheHeaderOpensOnlyBeforeTheRecordsAlone) {
    const fs::path previous = jobs / "Warehouse.QOR";
    writeFile(previous, crlfText(example));
    ASSERT_TRUE(open(previous));
    std::string second = record();
    second.replace(0, 2, "02");
    const std::vector<std::string> head = header(), body = pipes();
    std::vector<std::string> whole = head;
    whole.insert(whole.end(), body.begin(), body.end());
    whole.push_back("END");
    whole.push_back(record());
    std::vector<std::string> headOnly = head;
    headOnly.push_back(record());
    const struct {
        const char* what;
        std::string counts;
        std::vector<std::string> after; // the lines after the "END"
        int records;                     // opens with so many records; 0: refused
    } cases[] = {
        {"the header and the pipes", "04100000001", whole, 0},
        {"the header alone", "01900000001", headOnly, 0},
        {"a pipe line", "00100000001", {"1 10 25 3.000 E"}, 0},
        {"a record, line 1 counting two lines", "00100000002", {record()}, 0},
        {"a record", "00100000001", {record()}, 1},
        {"two records, line 1 counting no line", "00200000000", {record(), second}, 2},
    };
    fs::path openNow = previous;
    int made = 0;
    for (Layout l : Layouts)
        for (const auto& c : cases) {
            // The old layout counts nothing: its "END" line is always the header's.
            if (l == Layout::Old && c.records != 0) continue;
            SCOPED_TRACE(std::string(nameOf(l)) + ", \"END\" before " + c.what);
            std::vector<std::string> all = beforeCounting(l, c.counts);
            all.push_back("END");
            all.insert(all.end(), c.after.begin(), c.after.end());
            const std::string name = "Early" + std::to_string(++made) + ".QOR";
            const fs::path file = jobs / name;
            const std::string bytes = crlfText(all);
            writeFile(file, bytes);
            if (c.records == 0) {
                const int pipesBefore = s.IntVars[iv::PipeCount];
                EXPECT_FALSE(open(file));
                ASSERT_EQ(ui.host.messages.size(), 1u) << ::testing::PrintToString(told());
                EXPECT_EQ(ui.host.messages[0].text,
                          "Bad file mode: " + name + " holds \"END\" on its line " + std::to_string(linesBefore(l) + 1) +
                              ", where its header line 1 (" + hl::caption(1) +
                              ") belongs: \"END\" ends the project lines, so the header would end there and every "
                              "line after it would be lost; the file is not opened");
                EXPECT_EQ(s.sd[sdv::ProjectFilePath], openNow.string());
                EXPECT_EQ(s.IntVars[iv::PipeCount], pipesBefore);
                EXPECT_EQ(readFile(file), bytes);
                continue;
            }
            ASSERT_TRUE(open(file)) << ::testing::PrintToString(told());
            openNow = file;
            for (const std::string& t : told()) ADD_FAILURE() << t;
            EXPECT_EQ(s.IntVars[iv::LastProjectLine], 1);
            EXPECT_EQ(s.ProjectLines[std::size_t(s.IntVars[iv::LastProjectLine])], "END");
            EXPECT_EQ(s.IntVars[iv::HeadCodeCount], c.records);
            // It saves as it was read: its "END" and its records.
            std::vector<std::string> expected = {"END"};
            for (const std::string& r : c.after) expected.push_back(r);
            std::vector<std::string> written = saved();
            ASSERT_EQ(told().size(), 1u) << ::testing::PrintToString(told());
            EXPECT_EQ(told()[0].rfind("The QOR project has just been saved as:", 0), 0u) << told()[0];
            ASSERT_GE(written.size(), 4u);
            written.erase(written.begin(), written.begin() + 4);
            for (std::string& w : written) w = RTrim(w);
            EXPECT_EQ(written, expected);
            ASSERT_TRUE(open(copy)) << ::testing::PrintToString(told());
            openNow = copy;
            for (const std::string& t : told()) ADD_FAILURE() << t;
            EXPECT_EQ(s.IntVars[iv::LastProjectLine], 1);
            EXPECT_EQ(s.IntVars[iv::HeadCodeCount], c.records);
        }
}

// A line put after Example 1's "END" line, as a hand or another program
// may leave it (File > Open, then the check as every opening runs it): a
// line the check reads as no head-code record (a note, the text of a pipe
// line written with a sign, words, a record with a letter in its K factor)
// is refused with the line quoted, wherever it stands among the records,
// the project open before staying open, so that no head takes its values
// and no record moves to another code. A line of blanks beyond the records
// line 1 counts holds nothing: read past, without a word. A record added
// after the last is read, told by the count. What opens saves (File >
// Version Save) and opens again with the same records, every head of
// Example 1 with the K factor of its code 1, 80.
TEST_F(EarlyEnd, ALineAfterTheEndThatIsNoRecordIsNamedAndNeverOne) {
    const fs::path previous = jobs / "Warehouse.QOR";
    writeFile(previous, crlfText(example));
    ASSERT_TRUE(open(previous));
    const auto headsK = [this] {
        std::vector<double> k;
        for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) k.push_back(s.net.HeadFloats(h, hf::KFactor));
        return k;
    };
    const std::vector<double> exampleK = headsK();
    ASSERT_FALSE(exampleK.empty());
    for (double k : exampleK) ASSERT_EQ(k, 80);
    const std::string added = "02 20.0 115.00   0.50 K115";
    // A line that is no record is taken out; a record is put right where it
    // stands, so that no record after it moves to another code.
    const std::string takeOut = " Take that line out of the file, or move it above the \"END\" line as a comment line "
                                "(beginning with \"'\"), and open it again.";
    const std::string putRight = " A head-code record holds each figure in its own columns: the orifice in columns 4 "
                                 "to 7, the K factor in columns 9 to 15 and the minimum pressure in columns 16 to 21, "
                                 "each one column further right from code 100 on. Put the figures of that record right "
                                 "in the file, and open it again.";
    const struct {
        std::string line;
        bool beforeRecord; // put directly after "END", else after Example 1's record
        std::string why;   // empty: opens
        std::string remedy = {};
        std::vector<std::string> records = {};
    } cases[] = {
        {"' note", true, "its orifice (columns 4 to 7) reads \"ote\", which is no number", takeOut},
        {"+5   40  50   3.000 N  1 0", true, "its K factor (columns 9 to 15) reads \"50   3\", which is no number",
         takeOut},
        {"heads on level 2 to follow", true,
         "its orifice (columns 4 to 7) reads \"ds o\", which is no number", takeOut},
        {"' note", false, "its orifice (columns 4 to 7) reads \"ote\", which is no number", takeOut},
        {"01 15.0  8O.00   0.35 K80 Pend", true,
         "its K factor (columns 9 to 15) reads \"8O.00\", which is no number", putRight},
        {added.substr(0, 14) + "  -1.00 K115", false,
         "its minimum pressure (columns 16 to 21) reads \"-1.00\", below 0", putRight},
        {"      ", true, "", {}, {record()}},
        {added, false, "", {}, {record(), added}},
    };
    int made = 0;
    fs::path openNow = previous;
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.line + "\"" + (c.beforeRecord ? " before" : " after") + " the record");
        std::vector<std::string> all = example;
        const int fileLine = c.beforeRecord ? 46 : 47;
        all.insert(all.begin() + (fileLine - 1), c.line);
        const std::string name = "Stray" + std::to_string(++made) + ".QOR";
        const fs::path file = jobs / name;
        const std::string bytes = crlfText(all);
        writeFile(file, bytes);
        if (!c.why.empty()) {
            EXPECT_FALSE(open(file));
            ASSERT_EQ(ui.host.messages.size(), 1u) << ::testing::PrintToString(told());
            EXPECT_EQ(ui.host.messages[0].text,
                      "Bad file mode: " + name + " holds \"" + Trim(c.line) + "\" on its line " +
                          std::to_string(fileLine) +
                          ", after its \"END\" line on its line 45, where only its head-code records belong: " +
                          c.why +
                          ", so it is no head-code record; the file is not opened." + c.remedy);
            EXPECT_EQ(s.sd[sdv::ProjectFilePath], openNow.string());
            EXPECT_EQ(readFile(file), bytes);
            continue;
        }
        ASSERT_TRUE(open(file)) << ::testing::PrintToString(told());
        openNow = file;
        if (c.records.size() == 1) {
            for (const std::string& t : told()) ADD_FAILURE() << t;
        } else {
            ASSERT_EQ(told().size(), 1u) << ::testing::PrintToString(told());
            EXPECT_EQ(told()[0], name + " counts 1 head codes on its line 1 but holds 2 head-code records after its "
                                        "\"END\" line; all 2 are read, and the next save counts them on line 1");
        }
        std::vector<std::string> records;
        for (int k = 1; k <= s.IntVars[iv::HeadCodeCount]; ++k) records.push_back(RTrim(headCodeCut(s.HeadCodeTable[k], 30)));
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(headsK(), exampleK);
        const Saved out = split(saved());
        std::vector<std::string> savedRecords;
        for (const std::string& r : out.afterEnd) savedRecords.push_back(RTrim(r));
        EXPECT_EQ(savedRecords, c.records);
        ASSERT_TRUE(open(copy)) << ::testing::PrintToString(told());
        openNow = copy;
        for (const std::string& t : told()) ADD_FAILURE() << t;
        EXPECT_EQ(headsK(), exampleK);
    }
}

} // namespace
} // namespace qor::test
