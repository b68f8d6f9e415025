#include <gtest/gtest.h>

#include "checker_project.h"
#include "core/head_code_record.h"
#include "platform/text.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Pipe 1 carries code 1 with area 9, pipe 2 gives code 0 and pipe 4 no head fields, so neither has
// a head. Pipe 3 carries code 2 with area 12.5 and its own DD 7.5, which makes two heads in all.
TEST(HeadChecks, HeadRecordTakesTheCodesValues) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 1 0 1 9", "20 30 25 1 N 1 0 0", "30 40 25 1 N 1 0 2 12.5 DD 7.5", "40 50 25 1 N"});
    pr.readOnly();
    NetworkTables& n = pr.n();
    ASSERT_EQ(pr.s().IntVars[iv::HeadCount], 2);
    EXPECT_EQ(n.PipeInts(1, pi::HeadRow), 1);
    EXPECT_EQ(n.PipeInts(2, pi::HeadRow), 0);
    EXPECT_EQ(n.PipeInts(4, pi::HeadRow), 0);
    EXPECT_EQ(n.HeadFloats(1, hf::HeadArea), 9);
    EXPECT_EQ(n.HeadFloats(1, hf::KFactor), 80);
    EXPECT_EQ(n.HeadFloats(1, hf::HeadOrifice), 15);
    EXPECT_EQ(n.HeadFloats(1, hf::HeadMinPressure), 0.5);
    EXPECT_EQ(n.HeadFloats(1, hf::HeadDensity), 5) << "header line 14";
    EXPECT_EQ(n.HeadFloats(1, hf::HeadPipe), 1);
    EXPECT_EQ(n.HeadFloats(1, hf::HeadCodeRow), 1);
    EXPECT_EQ(n.HeadFloats(2, hf::HeadDensity), 7.5) << "the line's DD";
    EXPECT_EQ(n.HeadFloats(2, hf::HeadPipe), 3);
    // A head's plan X lies 0.001 past its pipe's end node X.
    EXPECT_NEAR(n.HeadFloats(1, hf::HeadPlanX), n.PipeFloats(1, pf::EndNodeX) + 0.001, 1e-12);
    EXPECT_EQ(n.HeadCodeStats(1, hcs::HeadCount), 1);
    EXPECT_EQ(n.HeadCodeStats(2, hcs::SmallestArea), 12.5);
    // Code 3 has no head, so its smallest area keeps the value 9999.9, which no read area lowers.
    EXPECT_EQ(n.HeadCodeStats(3, hcs::SmallestArea), 9999.9);
    EXPECT_EQ(pr.s().IntVars[iv::LowestHeadCodeUsed], 1);
    EXPECT_EQ(pr.s().IntVars[iv::HighestHeadCodeUsed], 2);
    // From column 32 on, a used code's record reads "  [Untitled]", while code 3's record is left
    // as it was.
    EXPECT_EQ(pr.s().HeadCodeTable[1].substr(32), "  [Untitled]");
    EXPECT_EQ(pr.s().HeadCodeTable[3].find("[Untitled]"), std::string::npos) << "unused codes are not stamped";
}

// A record numbered with another code in a head's code place, as hand
// editing leaves it (moved, mistyped, begun with letters or indented), is
// named at the first head of the code and the check goes on to its end; a
// record in its place, indented or not, and an empty one say nothing.
TEST(HeadChecks, ARecordOutOfItsPlaceIsNamedAtTheFirstHeadOfItsCode) {
    // The orifice, K factor, minimum pressure and title that follow a two-digit code number; each
    // case puts its own number in front.
    const std::string values = " 15.0    80.0  0.50  test head";
    const struct {
        std::string record; // in place 1
        std::string named;  // the number named, empty: no warning
    } cases[] = {
        {"02" + values, "02"},       {"Ab" + values, "Ab"}, {"1a" + values, "1a"},
        {"   02" + values, "02"},    {"01" + values, ""},   {"   01" + values, ""},
        {std::string(30, ' '), ""},
    };
    // Each case puts its record in place 1 and checks three pipes, two of which have heads of code
    // 1; only warnings about a head-code record are gathered. The number named is the record's
    // first token, with its indent dropped ("   02" gives "02"). The text quoted is the record's
    // first 30 columns, trimmed on the right.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        CheckerProject pr;
        pr.s().HeadCodeTable[1] = c.record;
        pr.lines({"1 10 25 1 E", "10 20 25 1 N 1 0 1 9", "20 30 25 1 N 1 0 1 9"});
        pr.check(CheckMode::Full);
        std::vector<std::string> named;
        for (const auto& w : pr.shown)
            if (contains(w.problem, "head-code record")) named.push_back(w.problem);
        if (c.named.empty()) {
            EXPECT_TRUE(named.empty()) << named.front();
        } else {
            EXPECT_EQ(named, std::vector<std::string>{"[Error 17] The head-code record in place 1 of the list is "
                                                      "numbered \"" + c.named + "\": \"" +
                                                      RTrim(c.record.substr(0, 30)) + "\""});
        }
        // The warning does not stop the run: the check reaches CalcState 2 and both heads are
        // still read.
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << "the check ran to its end";
        EXPECT_EQ(pr.s().IntVars[iv::HeadCount], 2);
    }
}

TEST(HeadChecks, CodeStatisticsReadFromTheRecordColumns) {
    CheckerProject pr;
    // A three-digit code moves every field one column right.
    pr.s().HeadCodeTable[101] = "101 12.5 115.00   0.75 extra";
    // The count is raised to 101 so that code 101 is in the list.
    pr.s().IntVars[iv::HeadCodeCount] = 101;
    pr.lines({"10 20 25 1 E 1 0 101 9"});
    pr.readOnly();
    // The fields are read one column further right than a two-digit code's: orifice 12.5, K 115
    // and minimum pressure 0.75.
    EXPECT_EQ(pr.n().HeadCodeStats(101, hcs::Orifice), 12.5);
    EXPECT_EQ(pr.n().HeadCodeStats(101, hcs::KFactor), 115);
    EXPECT_EQ(pr.n().HeadCodeStats(101, hcs::MinPressure), 0.75);
    EXPECT_EQ(pr.n().HeadCodeStats(1, hcs::KFactor), 80);
    // The one head carries code 101, so it takes K 115, while code 1 keeps its K of 80.
    EXPECT_EQ(pr.n().HeadFloats(1, hf::KFactor), 115);
}

TEST(HeadChecks, UnknownCodeBecomesCodeOneAndMarksTheLine) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 1 0 -3 9", "20 30 25 1 N 1 0 4 9"});
    pr.readOnly(CheckMode::Full);
    ASSERT_EQ(pr.shown.size(), 2u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 10] Head code given as-3");
    EXPECT_EQ(pr.shown[0].reason, "But this number was not specified in the list of head codes =  1  2  3");
    EXPECT_EQ(pr.shown[1].problem, "[Error 10] Head code given as 4");
    EXPECT_EQ(pr.n().HeadFloats(1, hf::HeadCodeRow), 1);
    EXPECT_EQ(pr.n().PipeInts(1, pi::PipeMark), 0) << "the pipe is not drawn red for this alone";
    EXPECT_EQ(pr.line(19), "  ???10 20 25 1 E 1 0 -3 9");
}

// A count of 30000 is held at the table's end: code 400 is read as a known code in row 400, 450
// alone earns Error 10, HeadCodesUsed reads 400 and no message box appears.
TEST(HeadChecks, HeadCodeCountReadFromAFileIsCappedAtTheTable) {
    CheckerProject pr;
    pr.s().IntVars[iv::HeadCodeCount] = 30000;
    pr.s().HeadCodeTable[400] = "400 12.5 115.00   0.75"; // as the writer lays it out
    pr.lines({"10 20 25 1 E 1 0 450 9", "20 30 25 1 N 1 0 400 9"});
    pr.readOnly();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 10] Head code given as 450");
    EXPECT_EQ(pr.n().HeadFloats(2, hf::HeadCodeRow), 400);
    EXPECT_EQ(pr.s().IntVars[iv::HeadCodesUsed], 400);
    EXPECT_EQ(pr.ui.host.messages.size(), 0u);
}

TEST(HeadChecks, AreaLimitRisesWithEachReportedArea) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 1 0 1 40", "20 30 25 1 N 1 0 1 35", "30 40 25 1 N 1 0 1 -45",
              "40 50 25 1 N 1 0 1 0.05"});
    pr.readOnly();
    // The area below 0 is named, and read as its size.
    ASSERT_EQ(pr.shown.size(), 3u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 11] Area given as   40.000 sq.m for head code 1");
    EXPECT_EQ(pr.shown[1].problem, "[Error 17] The head area at line 21 is given as \"-45\", which no pipe can have");
    EXPECT_EQ(pr.shown[2].problem, "[Error 11] Area given as   45.000 sq.m for head code 1");
    EXPECT_EQ(pr.n().HeadFloats(3, hf::HeadArea), 45);
    EXPECT_EQ(pr.n().HeadFloats(4, hf::HeadArea), 0);
    EXPECT_EQ(pr.n().HeadFloats(4, hf::HeadDensity), 0);
    EXPECT_EQ(pr.n().PipeInts(1, pi::PipeMark), 0);

    CheckerProject ac;
    // With "-ac" in the installation numbers, the same area of 40 says nothing.
    qor::test::setHeader(ac.s(), hl::InstallationNumbers, "x -ac");
    ac.lines({"10 20 25 1 E 1 0 1 40"});
    ac.readOnly();
    EXPECT_TRUE(ac.shown.empty());
}

// Code 3 in the default table has a K of 0, so each of the two heads earns Error 12 and gets K
// 1.0. The line is still composed in columns, not marked.
TEST(HeadChecks, ZeroKFactorIsReportedForEveryHeadAndSetToOne) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E 1 0 3 9", "20 30 25 1 N 1 0 3 9"});
    pr.readOnly(CheckMode::Full);
    ASSERT_EQ(pr.shown.size(), 2u);
    EXPECT_EQ(pr.shown[0].problem, "[Error 12] Head code 3 has a 'k' factor of zero so will require an infinite pressure!");
    EXPECT_EQ(pr.n().HeadFloats(2, hf::KFactor), 1.0);
    EXPECT_EQ(pr.line(19).rfind("  10   20  25", 0), 0u) << "the line counts as good and is composed";
}

// A K factor that reads below 0.01 from a record that does not hold a plain
// 0: the warning quotes what the record holds and what was read.
TEST(HeadChecks, AKFactorThatIsNoPlainZeroIsQuotedInItsWarning) {
    const struct {
        const char* k;      // in the K factor's columns of head code 3
        std::string summary; // the warning's line in the summary
        std::string problem;
    } cases[] = {
        {"0.0", "Pipe 10 20 Head code k factor = 0",
         "[Error 12] Head code 3 has a 'k' factor of zero so will require an infinite pressure!"},
        {"", "Pipe 10 20 Head code k factor = 0", // the columns blank
         "[Error 12] Head code 3 has a 'k' factor of zero so will require an infinite pressure!"},
        {"NaN", "Pipe 10 20 Head code k factor = 0",
         "[Error 12] Head code 3 has a 'k' factor of \"NaN\", read as 0, so will require an infinite pressure!"},
        {"-5", "Pipe 10 20 Head code k factor =-5",
         "[Error 12] Head code 3 has a 'k' factor of \"-5\", read as-5, so will require an infinite pressure!"},
        {"0x10", "Pipe 10 20 Head code k factor = 0",
         "[Error 12] Head code 3 has a 'k' factor of \"0x10\", read as 0, so will require an infinite pressure!"},
        {"0.005", "Pipe 10 20 Head code k factor = .005",
         "[Error 12] Head code 3 has a 'k' factor of \"0.005\", read as .005, so will require an infinite pressure!"},
        {"1e999", "Pipe 10 20 Head code k factor = 0",
         "[Error 12] Head code 3 has a 'k' factor of \"1e999\", read as 0, so will require an infinite pressure!"},
    };
    // In every case the location, reason and correction are the same and K becomes 1.0. Only the
    // problem text changes: a plain 0 or blank columns give the short wording, and any other text
    // is quoted with the value read. That value drops its leading zero (".005") and has a sign
    // place ("as-5"). "NaN", "0x10" and "1e999" all read as 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        CheckerProject pr;
        std::string k = c.k;
        // The K text is right-aligned in the 7 columns after "03 10.0 "; "" becomes seven blanks.
        k.insert(0, 7 - k.size(), ' ');
        pr.s().HeadCodeTable[3] = "03 10.0 " + k + "  0.50  test head";
        pr.lines({"10 20 25 1 E 1 0 3 9"});
        pr.check(CheckMode::Full);
        ASSERT_FALSE(pr.shown.empty());
        const ShownWarning& w = pr.shown.back();
        EXPECT_EQ(w.problem, c.problem);
        EXPECT_EQ(w.location, "Pipe 1 = start node  10 end node  20");
        EXPECT_EQ(w.reason, "Perhaps the wrong head code has been given or the 'k' factor is wrong");
        EXPECT_EQ(w.correction, "This has been changed to 1.0");
        // The warning's summary line in WarningsText ends with CRLF.
        EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], c.summary + "\r\n")) << pr.s().sd[sdv::WarningsText];
        EXPECT_EQ(pr.n().HeadFloats(1, hf::KFactor), 1.0);
    }
    // From code 100 on the K factor stands one column further right: it is
    // quoted from its own columns, whole.
    CheckerProject pr;
    // Codes 4 to 99 get ordinary records with K 80, so the list runs up to code 100 with only code
    // 100's K faulty.
    for (int code = 4; code < 100; ++code) pr.s().HeadCodeTable[std::size_t(code)] = makeHeadCodeRecord(code, 15, 80, 0.5, "", "");
    // A three-digit code moves the K columns one to the right, so "0.00499" must be quoted whole
    // from its own columns.
    pr.s().HeadCodeTable[100] = "100 10.0 0.00499  0.50 test head";
    pr.s().IntVars[iv::HeadCodeCount] = 100;
    pr.lines({"10 20 25 1 E 1 0 100 9"});
    pr.check(CheckMode::Full);
    ASSERT_FALSE(pr.shown.empty());
    EXPECT_EQ(pr.shown.back().problem, "[Error 12] Head code 100 has a 'k' factor of \"0.00499\", read as .00499, so will "
                                       "require an infinite pressure!");
    EXPECT_EQ(pr.n().HeadFloats(1, hf::KFactor), 1.0);
}

// A head area of "0" (a head that sprays no area) is no fault: no warning,
// the pipe is not red and its line is composed as good; the head keeps no
// density.
TEST(HeadChecks, AHeadAreaOfZeroIsNoFault) {
    // "0.05" is read as area 0, the same as "0" and "0.0".
    for (const char* area : {"0", "0.0", "0.05"}) {
        SCOPED_TRACE(area);
        CheckerProject pr;
        pr.lines({std::string("10 20 25 1 E 1 0 1 ") + area});
        pr.check(CheckMode::Full);
        for (const auto& w : pr.shown) ADD_FAILURE() << w.problem;
        EXPECT_EQ(pr.s().IntVars[iv::HeadCount], 1);
        EXPECT_EQ(pr.n().HeadFloats(1, hf::HeadArea), 0);
        EXPECT_EQ(pr.n().HeadFloats(1, hf::HeadDensity), 0);
        EXPECT_EQ(pr.n().PipeInts(1, pi::PipeMark), 0);
        EXPECT_EQ(pr.line(19).rfind("  10   20  25", 0), 0u) << pr.line(19);
    }
}

TEST(HeadChecks, HighKClass) {
    CheckerProject pr;
    // With code-2 areas of 9, 6 and 12 the class is 1; with 9 and 12 alone it is 2.
    pr.lines({"10 20 25 1 E 1 0 2 9", "20 30 25 1 N 1 0 2 6", "30 40 25 1 N 1 0 2 12"});
    pr.readOnly();
    EXPECT_EQ(pr.s().IntVars[iv::HighKHeadClass], 1);

    CheckerProject big;
    big.lines({"10 20 25 1 E 1 0 2 9", "20 30 25 1 N 1 0 2 12"});
    big.readOnly();
    EXPECT_EQ(big.s().IntVars[iv::HighKHeadClass], 2);
}

TEST(HeadChecks, ThreeHeadsOnOneNodeGiveThreePairs) {
    CheckerProject pr;
    // Pipes 2, 4 and 6 end at node 50 (loops); each carries a head.
    pr.lines({"10 20 25 1 E", "20 50 25 1 N 1 0 1 9", "20 30 25 1 E", "30 50 25 1 N 1 0 2 9", "20 40 25 1 S",
              "40 50 25 1 N 1 0 1 9"});
    // The phases are run by hand, so that the warning count and the number shown can be taken just
    // before the duplicate-heads phase.
    CheckRun run(pr.s(), CheckMode::Recheck);
    phaseInitialisation(run);
    phaseReadingInPipes(run);
    phaseXyz(run);
    const int counted = pr.s().IntVars[iv::CheckWarningCount];
    const std::size_t before = pr.shown.size();
    // LengthByTypeSize(1, 2) is set to 12 here and reads 0 after the phase, as asserted below.
    pr.n().LengthByTypeSize(1, 2) = 12;
    phaseDuplicateHeads(run);
    // Three heads at node 50 make three pairs, 1–2, 1–3 and 2–3, each named once; the third pair
    // begins with head 2.
    ASSERT_EQ(pr.shown.size() - before, 3u);
    EXPECT_EQ(pr.shown[before].problem,
              "[Error 13] Head number 1 in pipe 20 50 = head code 1\r\nis the same end node as head number 2 in pipe "
              "30 50");
    EXPECT_EQ(pr.shown[before].location, "Head at end node 50");
    EXPECT_EQ(pr.shown[before].correction, "You will need to investigate this problem.");
    EXPECT_EQ(pr.shown[before + 2].problem.substr(0, 26), "[Error 13] Head number 2 i");
    EXPECT_EQ(pr.s().IntVars[iv::CheckWarningCount], counted) << "[Error 13] is not counted as a warning";
    EXPECT_EQ(pr.n().LengthByTypeSize(1, 2), 0);
}

} // namespace
} // namespace qor::test
