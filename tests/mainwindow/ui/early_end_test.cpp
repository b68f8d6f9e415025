// A project file from another hand whose "END" line stands too early, in
// every layout the reader takes: in a header line it is refused as the file
// is opened (File > Open), naming the file, the line and why; among the pipe
// lines, the pipe lines after it are told as the file opens, and no save
// writes one back as a head-code record unsaid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/header_lines.h"
#include "core/session.h"
#include "main_window_fixture.h"
#include "platform/text.h"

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
        switch (l) {
        case Layout::Old: return {"00:00,14/03/2024 09:30:00,,"};
        case Layout::V1: return {"00001,14/03/2024 09:30:00," + counts.substr(counts.size() - 11) + ",1"};
        case Layout::V2: return {"00001,14/03/2024 09:30:00," + counts.substr(counts.size() - 11) + ",2", example[1], "", ""};
        default: return {"00001,14/03/2024 09:30:00," + counts.substr(counts.size() - 11) + ",3", example[1], example[2], ""};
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
// the pipe lines make up, they are read as records, and that is said.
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
        ASSERT_TRUE(open(file));
        const int endLine = linesBefore(c.layout) + hl::Last + 7;
        const std::string said = "Early.QOR holds 16 pipe lines after its \"END\" line on its line " +
                                 std::to_string(endLine) + ", the first on its line " + std::to_string(endLine + 1) +
                                 ": \"" + Trim(rest[0]) + "\".";
        std::vector<std::string> toldOf;
        for (const std::string& t : told())
            if (t.find("after its \"END\" line on its line") != std::string::npos) toldOf.push_back(t);
        ASSERT_EQ(toldOf.size(), 1u) << ::testing::PrintToString(told());
        EXPECT_EQ(toldOf[0].rfind(said, 0), 0u) << toldOf[0];
        const std::string fate = c.asRecords ? "they are read as head-code records, and the next save writes them so"
                                             : "the next save leaves them out";
        EXPECT_NE(toldOf[0].find(fate), std::string::npos) << toldOf[0];
        if (c.asRecords) continue;
        EXPECT_EQ(s.IntVars[iv::PipeCount], 6);
        if (c.layout != Layout::Old) EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);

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

} // namespace
} // namespace qor::test
