// What a cut or a hand edit leaves of a pipe line, and numbers written in a
// form no composed line writes: each named by its line, the line kept as
// typed, never read as a pipe or a number the user did not write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "checker/pipe_line.h"
#include "example_projects.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "projectfiles/project_file.h"

namespace qor::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the check said first, for a failure's message.
std::string said(const CheckerProject& pr) { return pr.shown.empty() ? "nothing said" : pr.shown[0].problem; }

const ShownWarning* warningAbout(const CheckerProject& pr, const std::string& problem) {
    for (const ShownWarning& w : pr.shown)
        if (w.problem == problem) return &w;
    return nullptr;
}

const char* const ExampleAuthority = "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems";

std::string remainsProblem(int line, const std::string& text) {
    return "[Error 17] The pipe line at line " + std::to_string(line) + " is given as \"" + text +
           "\", which ends before its direction: the remains of a pipe line";
}

// A line that ends before its direction is named once, by its line, and no
// pipe is read from it: the lines after it are read as if it were not there.
// Only a line of blanks (of any length, as a file or the node / pipe pages
// store it: empty), a comment and a deleted pipe's mark pass in silence.
TEST(LineRemains, ALineThatEndsBeforeItsDirectionIsNamedByItsLine) {
    const char* remains[] = {"1", "12", "1 ", " 1", "   1", "1 10", "   1   10 100", "1 10 100 2.000",
                             "1\t10 100 2 E", "  ???1", "Z!", "EN", "x"};
    for (const std::string text : remains) {
        for (const bool first : {true, false}) {
            SCOPED_TRACE("[" + text + "]" + (first ? " first" : " between"));
            CheckerProject pr;
            pr.s().sd[sdv::ProjectFilePath] = "/jobs/Warehouse.QOR";
            if (first) pr.lines({text, "1 10 100 2 E 1 4", "10 20 25 1 N 1 0 1 9.000"});
            else pr.lines({"1 10 100 2 E 1 4", text, "10 20 25 1 N 1 0 1 9.000"});
            const int line = first ? 19 : 20;
            pr.check(CheckMode::Full);
            ASSERT_EQ(pr.shown.size(), 1u) << said(pr);
            const ShownWarning& w = pr.shown[0];
            EXPECT_EQ(w.location, "Line " + std::to_string(line));
            EXPECT_EQ(w.problem, remainsProblem(line, text));
            EXPECT_EQ(w.correction, "It has not been read as a pipe, and stays in your data for you to put right");
            EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText],
                                 "Line " + std::to_string(line) + " holds the remains of a pipe line: " + text + "\r\n"));
            EXPECT_EQ(pr.line(line), withErrorMarker(text)) << "kept for the designer to put right";
            EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 2) << "no pipe is read from it";
            EXPECT_EQ(pr.n().PipeInts(1, pi::StartNode), 1);
            EXPECT_EQ(pr.n().PipeInts(1, pi::ValveType), 4) << "the supply pipe keeps its valve";
            EXPECT_EQ(pr.n().PipeInts(2, pi::StartNode), 10);
            EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << "the check ran to its end";

            // Checked again, as the marked line is, it is named again.
            pr.shown.clear();
            pr.check(CheckMode::Full);
            ASSERT_EQ(pr.shown.size(), 1u);
            EXPECT_EQ(pr.shown[0].problem, remainsProblem(line, withErrorMarker(text)));
            EXPECT_EQ(pr.line(line), withErrorMarker(text)) << "the marker is not doubled";
        }
    }
    const char* silent[] = {"", " ", "  ", "   ", "          ", "'", "' range 1", "Z!Z!", "10 30 25 2 E"};
    for (const std::string text : silent) {
        SCOPED_TRACE("[" + text + "]");
        CheckerProject pr;
        pr.lines({"1 10 100 2 E 1 4", text, "10 20 25 1 N 1 0 1 9.000"});
        pr.check(CheckMode::Full);
        EXPECT_TRUE(pr.shown.empty()) << pr.shown.front().problem;
        EXPECT_EQ(pr.line(20).find("???"), std::string::npos) << pr.line(20);
    }
}

// Cancel in the warning of a line's remains ends the reading there.
TEST(LineRemains, CancelInTheWarningOfALinesRemainsStopsTheReading) {
    CheckerProject pr;
    pr.replies = {3};
    pr.lines({"1 10 100 2 E", "10 20", "10 30 25 1 N"});
    pr.check(CheckMode::Full);
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, remainsProblem(20, "10 20"));
    EXPECT_EQ(pr.s().IntVars[iv::CalcState], 1);
    EXPECT_EQ(pr.n().PipeInts(2, pi::StartNode), 0) << "the next line is not read";
    EXPECT_EQ(pr.line(20), "10 20") << "the cancelled line is not marked";
}

// Example1 with its first pipe line cut to its start node opens as the
// program opens it (its lines trimmed: "   1" is read as "1"): the supply
// pipe's remains are named, where the network opened with its other 21
// pipes in silence and calculated without the supply pipe and its valve.
// The save keeps the line, marked, and the project opens saying it again.
TEST(LineRemains, Example1WithItsFirstPipeLineCutOpensNamingIt) {
    namespace fs = std::filesystem;
    std::ifstream in(fs::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example1.QOR", std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    const std::string firstPipe = "   1   10 100   2.000 E           1  6";
    const std::size_t at = text.find(firstPipe + "\r\n");
    ASSERT_NE(at, std::string::npos);
    for (const std::string cut : {"   1", "   1   10", "1 10 100 2"}) {
        SCOPED_TRACE(cut);
        TempDir folder;
        const std::string path = (folder / "EXAMPLE1.QOR").string();
        std::ofstream(path, std::ios::binary) << std::string(text).replace(at, firstPipe.size(), cut);
        CheckerProject pr;
        pr.s().PdtFolder = shippedPipeDataFolder();
        pr.s().designAuth.rows.push_back({ExampleAuthority, "10P2", "1", "1", "0"});
        ASSERT_TRUE(pr.reopen(path));
        const std::string kept = Trim(cut);
        EXPECT_EQ(said(pr), remainsProblem(19, kept));
        EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 21);

        const std::string saved = (folder / "SAVED.QOR").string();
        writeProjectCopy(pr.s(), saved);
        CheckerProject again;
        again.s().PdtFolder = shippedPipeDataFolder();
        again.s().designAuth.rows.push_back({ExampleAuthority, "10P2", "1", "1", "0"});
        ASSERT_TRUE(again.reopen(saved));
        EXPECT_EQ(said(again), remainsProblem(19, Trim(withErrorMarker(kept))));
    }
}

// "1d2", "&H10" and "5e" read as numbers (100, 16 and 5) but are no number a
// user writes plainly, nor one a composed line would write back: in every
// number field of a pipe line each is named by its line and text, and the
// line keeps it as typed, where a save wrote "1d2" back as 100.000 m and
// "AL &H10" as "AL 16.0". Plain forms of the same numbers pass in silence.
TEST(LineRemains, ANumberNotWrittenPlainlyIsNamedInEveryFieldOfAPipeLine) {
    const struct {
        const char* line; // "#" stands for the number
        const char* field;
        bool whole = false; // the problem quotes the whole direction token
        bool slope = false; // above 90 degrees the slope reads as 0
    } fields[] = {
        {"# 20 25 1 E", "start node"},
        {"10 # 25 1 E", "end node"},
        {"10 20 # 1 E", "size"},
        {"10 20 25 # E", "length"},
        {"10 20 25 1 *#", "direction angle", true},
        {"10 20 25 1 N@#", "slope", true, true},
        {"10 20 25 1 E #", "pipe type"},
        {"10 20 25 1 E 1 #", "valve type"},
        {"10 20 25 1 E 1 0 # 9", "head code"},
        {"10 20 25 1 E 1 0 1 #", "head area"},
        {"10 20 25 1 E 1 0 OP #", "orifice plate K"},
        {"10 20 25 1 E 1 0 PD #", "pressure drop"},
        {"10 20 25 1 E 1 0 AL #", "added length"},
        {"10 20 25 1 E 1 0 AE #", "added elbows"},
        {"10 20 25 1 E 1 0 AT #", "added tees"},
        {"10 20 25 1 E 1 0 VJ #", "couplings"},
        {"10 20 25 1 E 1 0 HY #", "hydrant flow"},
        {"10 20 25 1 E 1 0 1 9 DD #", "design density"},
        {"10 20 25 1 E 1 0 AB # 1.2 9", "device flow"},
        {"10 20 25 1 E 1 0 AB 120 # 9", "device pressure"},
        {"10 20 25 1 E 1 0 AB 120 1.2 #", "device area"},
    };
    const struct {
        const char* text;
        double value;
    } forms[] = {{"1d2", 100}, {"&H10", 16}, {"5e", 5}, {"1D2", 100}, {"&h10", 16}};
    for (const auto& f : fields) {
        for (const auto& n : forms) {
            std::string line = f.line;
            line.replace(line.find('#'), 1, n.text);
            SCOPED_TRACE(line);
            CheckerProject pr;
            pr.lines({"1 10 25 1 E", line});
            pr.check(CheckMode::Full);
            std::string quoted = n.text;
            if (f.whole) quoted = line.substr(line.rfind(' ') + 1);
            const ShownWarning* w = warningAbout(pr, std::string("[Error 17] The ") + f.field + " at line 20 is given as \"" +
                                                         quoted + "\", which is not a number");
            ASSERT_NE(w, nullptr) << said(pr);
            const double readAs = f.slope && n.value > 90 ? 0 : n.value;
            EXPECT_EQ(w->correction, "It has been read as " + strNum(readAs) + CheckRun::redSuffix());
            EXPECT_EQ(pr.line(20), "  ???" + line) << "kept as typed, not written back as the number read";
            EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << "the check ran to its end";
        }
    }
    // The same numbers written plainly, in every field: not a word.
    CheckerProject pr;
    pr.lines({"1 10 25 1 E", "10 20 25 1E2 *1.6e1@5. 1 0 1 9 DD 1E1 OP 16 PD +.5 AL 1.6e+1 AE 5 AT 1e0 VJ 2",
              "20 30 25 5 *16@5 1 0 HY 1e2", "30 40 25 5 *16@5 1 0 AB 1.2E2 1.2 9"});
    pr.check(CheckMode::Full);
    for (const ShownWarning& w : pr.shown) ADD_FAILURE() << w.problem;
    EXPECT_EQ(pr.n().PipeFloats(2, pf::HorizontalLength), 100);
    EXPECT_EQ(pr.n().PipeFloats(2, pf::AddedLength), 16);
}

} // namespace
} // namespace qor::test
