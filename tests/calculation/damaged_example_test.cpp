// A shipped example damaged one value at a time, opened as File > Open
// opens it: what the check names, what it reads, and what a save then
// writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "calculation/calc_options.h"
#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "core/last_state.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"
#include "selftest_support.h"
#include "support/user_locale.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Example1 with texts of it replaced, read and checked in full; the
// session keeps the shipped supplies so that it can be calculated.
void openDamagedExample1(SelfTestEnvironment& env, const std::vector<std::pair<std::string, std::string>>& changes) {
    openShippedExample(env, {"Example1.QOR", changes});
}

void openDamagedExample1(SelfTestEnvironment& env, const std::string& from, const std::string& to) {
    openDamagedExample1(env, {{from, to}});
}

// What a check told: its warnings, then its message boxes as "[title] text".
std::vector<std::string> told(SelfTestEnvironment& env) {
    std::vector<std::string> out = env.warnings;
    for (const auto& m : env.ui.host.messages) out.push_back("[" + m.title + "] " + m.text);
    return out;
}

void forget(SelfTestEnvironment& env) {
    env.warnings.clear();
    env.ui.host.clear();
}

// Save As: the project written as version 3, then read back from the new
// file and checked in full, as any opened file is.
void saveAsAndReadBack(SelfTestEnvironment& env) {
    Session& s = env.s();
    const fs::path saved = env.tmp.path() / "Saved.QOR";
    ASSERT_TRUE(saveQorProj(s, s.SaveMode, saved.string()));
    s.sd[sdv::ProjectFilePath] = saved.string();
    ASSERT_TRUE(readin(s, saved.string()));
    checkPrjData(s, CheckMode::Full);
}

// The first range pipe off the cross main, pipe 7 at line 25 of the project.
const std::string Pipe7 = "  30  100  40   1.500 E           1  0   1  9.000";
constexpr int Pipe7Line = hl::FirstPipeLine + 6;

// A length, head area or valve type below 0 is read as the shortest pipe,
// the area's size and no valve, and named; the line stays as typed, so the
// save writes what the designer wrote, not what it was read as.
TEST(DamagedExample, AValueBelowZeroIsNamedAndSavedAsTyped) {
    const struct {
        std::string line;
        std::string warning;
        std::function<double(const Session&)> read;
        double readAs;
    } cases[] = {
        {"  30  100  40  -5.000 E           1  0   1  9.000",
         "[Error 17] The length at line 25 is given as \"-5.000\", which no pipe can have at Pipe 7 at line 25",
         [](const Session& s) { return s.net.PipeFloats(7, pf::HorizontalLength); }, 0.01},
        {"  30  100  40   1.500 E           1  0   1 -5.000",
         "[Error 17] The head area at line 25 is given as \"-5.000\", which no pipe can have at Pipe 7 at line 25",
         [](const Session& s) { return s.net.HeadFloats(s.net.PipeInts(7, pi::HeadRow), hf::HeadArea); }, 5},
        {"  30  100  40   1.500 E           1 -5   1  9.000",
         "[Error 17] The valve type at line 25 is given as \"-5\", which no pipe can have at Pipe 7 at line 25",
         [](const Session& s) { return double(s.net.PipeInts(7, pi::ValveType)); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SelfTestEnvironment env;
        Session& s = env.s();
        ASSERT_NO_FATAL_FAILURE(openDamagedExample1(env, Pipe7, c.line));
        EXPECT_EQ(env.warnings, std::vector<std::string>{c.warning});
        EXPECT_TRUE(env.ui.host.messages.empty()) << env.ui.host.messages.front().title;
        EXPECT_EQ(s.IntVars[iv::CalcState], 2);
        EXPECT_NEAR(c.read(s), c.readAs, 1e-6);
        EXPECT_GT(s.net.PipeInts(7, pi::PipeMark), 0) << "shown red";
        // As read, without the blanks before it.
        const std::string typed = c.line.substr(2);
        ASSERT_EQ(s.ProjectLines[Pipe7Line], "  ???" + typed);

        const fs::path saved = env.tmp.path() / "Saved.QOR";
        ASSERT_TRUE(saveQorProj(s, savemode::Version3, saved.string()));
        EXPECT_TRUE(contains(readFile(saved), "\r\n  ???" + typed + "\r\n"));
    }
}

// Header line 8 (welded elbows from) and line 14 (design density) hold a
// plain number; one that holds none, or one below 0, is named by its line,
// and the check summary carries the warning with the value it was read as.
TEST(DamagedExample, AHeaderValueThatHoldsNoPlainNumberIsNamedInTheCheckSummary) {
    const struct {
        const char* from;
        int line;
        const char* field;
    } lines[] = {{"\r\n65\r\n", hl::WeldedElbowsFrom, "welded elbows size"},
                 {"\r\n5.00\r\n", hl::DesignDensity, "design density"}};
    for (const auto& l : lines) {
        for (const std::string text : {"NaN", "-5", "0x10", "1,5"}) {
            SCOPED_TRACE(std::to_string(l.line) + " " + text);
            SelfTestEnvironment env;
            Session& s = env.s();
            ASSERT_NO_FATAL_FAILURE(openDamagedExample1(env, l.from, "\r\n" + text + "\r\n"));
            ASSERT_EQ(s.ProjectLines[std::size_t(l.line)], text);
            const bool below = text == "-5";
            const std::string at = std::string(l.field) + " at line " + std::to_string(l.line);
            EXPECT_EQ(env.warnings, std::vector<std::string>{"[Error 17] The " + at + " is given as \"" + text +
                                                              "\", which " + (below ? "is below 0" : "is not a number") +
                                                              " at Line " + std::to_string(l.line)});
            EXPECT_TRUE(env.ui.host.messages.empty()) << env.ui.host.messages.front().title;
            EXPECT_EQ(s.IntVars[iv::CalcState], 2);
            const std::string& summary = s.sd[sdv::CheckSummaryText];
            EXPECT_TRUE(contains(summary, "     No. of warnings:     1\r\n")) << summary;
            EXPECT_TRUE(contains(summary, "Line " + std::to_string(l.line) + " " + l.field +
                                              (below ? " is below 0: " : " is not a number: ") + text + "\r\n"))
                << summary;
        }
    }
}

// A head-code record whose fields do not stand in their columns ("1e999"
// is wider than the orifice's four) is named column by column with what each
// holds; the check runs to its end, and so does the calculation. (A project
// file holding such a record after "END" is refused as it opens; the record
// reaches the table here as a library's line does.)
TEST(DamagedExample, AHeadCodeRecordWhoseColumnsHoldNoNumberIsNamed) {
    const std::string record = "01 15.0  80.00   0.35 K80 Pend";
    const std::string notANumber = "\", which is not a number at Head code 1";
    const struct {
        std::string record;
        std::vector<std::string> warnings;
    } cases[] = {
        {"01 1e999 80.00 0.35 K80 Pend",
         {"[Error 17] The orifice of head code 1 is given as \"1e99" + notANumber,
          "[Error 17] The minimum pressure of head code 1 is given as \"0.35 K" + notANumber}},
        {"01 -1e999 80.00 0.35 K80 Pend",
         {"[Error 17] The orifice of head code 1 is given as \"-1e9\", which no head can have at Head code 1",
          "[Error 17] The K factor of head code 1 is given as \"9 80.00" + notANumber}},
        {"01 15.0  80.00  1e999 K80 Pend",
         {"[Error 17] The minimum pressure of head code 1 is given as \"1e999" + notANumber}},
        {"01 15.0  80.00 -1e999 K80 Pend",
         {"[Error 17] The minimum pressure of head code 1 is given as \"-1e999" + notANumber}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        SelfTestEnvironment env;
        Session& s = env.s();
        ASSERT_NO_FATAL_FAILURE(openDamagedExample1(env, record, record));
        s.HeadCodeTable[1] = c.record;
        forget(env);
        checkPrjData(s, CheckMode::Full);
        EXPECT_EQ(env.warnings, c.warnings);
        EXPECT_TRUE(env.ui.host.messages.empty()) << env.ui.host.messages.front().title;
        EXPECT_EQ(s.IntVars[iv::CalcState], 2) << "the check ran to its end";
        env.ui.host.allowUnscripted = true;
        const CalculateCommandResult r = calculateCommand(s);
        for (const auto& m : env.ui.host.messages)
            EXPECT_EQ(m.title.find("Error 6"), std::string::npos) << "[" << m.title << "] " << m.text;
        EXPECT_TRUE(r.ran);
    }
}

// Pipe 2, a riser without a head, at line 20 of the project.
const std::string Pipe2 = "  10   20 100   3.500 U           1  0";
constexpr int Pipe2Line = hl::FirstPipeLine + 1;

// Every value the check takes from a pipe line it writes back in a form it
// reads again: one of 10,000,000 or more whole in exponent form ("1E+30",
// not fmtNum's "1E+30.000", which the read-back named as no number and
// marked, nor "1.234568E+07", which reads back as another value). Opened,
// saved as, read back: the read-back tells what the opening told (nothing
// for a value a pipe may have) and reads the same single. Header line 12
// holds "-AC", so that head areas above 31 m2 are taken without a word.
TEST(DamagedExample, EveryValueSavedFromAPipeLineReadsBackAsItWasRead) {
    using Read = std::function<double(const Session&)>;
    auto ofHead = [](int column) {
        return Read([column](const Session& s) { return s.net.HeadFloats(s.net.PipeInts(7, pi::HeadRow), column); });
    };
    auto ofPipe = [](int pipe, int column) {
        return Read([pipe, column](const Session& s) { return s.net.PipeFloats(pipe, column); });
    };
    const struct {
        const char* field;
        std::string from, before, after; // the line replaced, and the text round the value
        int line, pipe;
        Read read;
    } fields[] = {
        {"pressure drop", Pipe2, Pipe2 + " PD ", "", Pipe2Line, 2, ofPipe(2, pf::ExtraDrop)},
        {"added length", Pipe2, Pipe2 + " AL ", "", Pipe2Line, 2, ofPipe(2, pf::AddedLength)},
        {"hydrant flow", Pipe2, Pipe2 + " HY ", "", Pipe2Line, 2, ofPipe(2, pf::HydrantFlow)},
        {"device flow", Pipe2, Pipe2 + " AB ", " 1.2 9.5", Pipe2Line, 2, ofPipe(2, pf::AbFlow)},
        {"device pressure", Pipe2, Pipe2 + " AB 120 ", " 9.5", Pipe2Line, 2, ofPipe(2, pf::AbPressure)},
        {"device area", Pipe2, Pipe2 + " AB 120 1.2 ", "", Pipe2Line, 2, ofPipe(2, pf::AbArea)},
        {"design density", Pipe7, Pipe7 + " DD ", "", Pipe7Line, 7, ofHead(hf::HeadDensity)},
        {"head area", Pipe7, Pipe7.substr(0, Pipe7.size() - 7) + " ", "", Pipe7Line, 7, ofHead(hf::HeadArea)},
    };
    for (const auto& f : fields) {
        for (const std::string value : {"1e30", "99999999", "12345679", "-1e30"}) {
            SCOPED_TRACE(std::string(f.field) + " " + value);
            SelfTestEnvironment env;
            Session& s = env.s();
            env.ui.host.allowUnscripted = true;
            ASSERT_NO_FATAL_FAILURE(
                openDamagedExample1(env, {{f.from, f.before + value + f.after}, {"\r\n1\r\nOrdinary", "\r\n1 -AC\r\nOrdinary"}}));
            const std::vector<std::string> atOpen = told(env);
            const double read = f.read(s);
            const std::string composed = s.ProjectLines[std::size_t(f.line)];
            // A value no pipe can have is named where it comes in; the others
            // a pipe may have, however large.
            if (value[0] != '-') {
                EXPECT_TRUE(atOpen.empty()) << atOpen.front();
                EXPECT_EQ(float(read), float(cStrtod(value)));
                EXPECT_EQ(composed.find("???"), std::string::npos) << composed;
            }
            forget(env);

            ASSERT_NO_FATAL_FAILURE(saveAsAndReadBack(env));
            EXPECT_EQ(told(env), atOpen);
            EXPECT_EQ(float(f.read(s)), float(read));
            EXPECT_EQ(s.ProjectLines[std::size_t(f.line)], composed);
        }
    }
}

// A design area the check cannot take as written is named with its line,
// once, and read as the check says: one beyond the single every figure is
// kept as ("1e308") as 0, one a comma cuts ("1,000", "2,05") up to the
// comma, under every locale; text that begins with no number a design area
// can be ("abc", "NaN", "inf", "0x90", "1e-46") as 0, one below 0 as it
// stands, one above the largest the project data takes (999999 m2) as 0.
// The check runs to its summary, which shows the area as read, and
// Calculate runs with it.
TEST(DamagedExample, ADesignAreaItCannotTakeAsWrittenIsNamedByItsLineAndCalculatedAsRead) {
    const char* notANumber = "which is not a number";
    const char* aboveLargest = "which is above 999999 m2, the largest design area";
    const struct {
        const char* text;
        const char* named; // nullptr: nothing said
        const char* amao;  // the summary's figure
    } cases[] = {
        {"1e308", notANumber, "    0.000"}, {"1E+99", notANumber, "    0.000"},  {"-1e39", notANumber, "    0.000"},
        {"1,000", notANumber, "    1.000"}, {"2,05", notANumber, "    2.000"},   {"144 sq.m", nullptr, "  144.000"},
        {"abc", notANumber, "    0.000"},   {"NaN", notANumber, "    0.000"},    {"inf", notANumber, "    0.000"},
        {"0x90", notANumber, "    0.000"},  {"1e-46", notANumber, "    0.000"},  {"-144", "which is below 0", " -144.000"},
        {"3.4e38", aboveLargest, "    0.000"}, {"1e6", aboveLargest, "    0.000"}, {"999999", nullptr, "999999.000"},
        {"0 sq.m", nullptr, "    0.000"},   {"216, rev B", nullptr, "  216.000"},
    };
    for (const char* locale : TableLocales) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.text);
            ScopedUserLocale user(locale);
            SelfTestEnvironment env;
            Session& s = env.s();
            env.ui.host.allowUnscripted = true;
            ASSERT_NO_FATAL_FAILURE(openDamagedExample1(env, "\r\n144\r\n", "\r\n" + std::string(c.text) + "\r\n"));
            ASSERT_EQ(s.ProjectLines[hl::DesignArea], c.text);
            std::vector<std::string> want;
            if (c.named)
                want.push_back("[Error 17] The design area at line 15 is given as \"" + std::string(c.text) + "\", " +
                               c.named + " at Line 15");
            EXPECT_EQ(told(env), want);
            EXPECT_EQ(s.IntVars[iv::CalcState], 2) << "the check ran to its end";
            const std::string& summary = s.sd[sdv::CheckSummaryText];
            EXPECT_TRUE(contains(summary, "      AMAO specified: " + std::string(c.amao) + " sq.m\r\n")) << summary;
            forget(env);

            // The options window reads it as the check did; the run ends complete.
            EXPECT_NO_THROW(loadCalcOptions(s));
            const CalculateCommandResult r = calculateCommand(s);
            EXPECT_TRUE(r.ran);
            EXPECT_EQ(r.outcome.end, CalcEnd::Complete);
            for (const std::string& m : told(env)) EXPECT_FALSE(contains(m, "Error")) << m;
        }
    }
}

// A pipe that its added length leaves shorter than 0 m cannot be calculated
// (friction along it would raise the pressure): the check names the pipe,
// its line, the added length and what it leaves of the pipe when the project
// is opened, and Calculate names them again and stops, where it showed two
// "Calculation Error" boxes naming neither. A pipe left exactly 0 m long
// calculates.
TEST(DamagedExample, AnAddedLengthThatLeavesAPipeShorterThanNothingIsNamedAndNotCalculated) {
    const std::string Pipe3 = "  20   30  80   4.500 N           1  0";
    const std::string closing = "\r\nYou will not be able to Calculate this model until the added length is put right.";
    const struct {
        std::vector<std::pair<std::string, std::string>> changes;
        std::string message; // empty: calculated
    } cases[] = {
        {{{Pipe2, Pipe2 + " AL -1e30"}},
         "Pipe 2 (node 10 to node 20) at line 20 has an added length (AL) of -1E+30 m, which with its length of "
         "3.5 m leaves it -1E+30 m long: no pipe can be shorter than 0 m." + closing},
        {{{Pipe2, Pipe2 + " AL -5"}},
         "Pipe 2 (node 10 to node 20) at line 20 has an added length (AL) of -5 m, which with its length of 3.5 m "
         "leaves it -1.5 m long: no pipe can be shorter than 0 m." + closing},
        {{{Pipe3, Pipe3 + " AL -10"}, {Pipe7, Pipe7 + " AL -2"}},
         "Pipe 3 (node 20 to node 30) at line 21 has an added length (AL) of -10 m, which with its length of 4.5 m "
         "leaves it -5.5 m long: no pipe can be shorter than 0 m.\r\n1 more pipe has such an added length." + closing},
        {{{Pipe2, Pipe2 + " AL -3.5"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes.front().second);
        SelfTestEnvironment env;
        Session& s = env.s();
        env.ui.host.allowUnscripted = true;
        ASSERT_NO_FATAL_FAILURE(openDamagedExample1(env, c.changes));
        const std::vector<std::string> want =
            c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{"[Pipe shorter than 0 m] " + c.message};
        EXPECT_EQ(told(env), want);
        EXPECT_EQ(s.IntVars[iv::CalcState], 2) << "the check ran to its end";
        forget(env);

        const CalculateCommandResult r = calculateCommand(s);
        if (c.message.empty()) {
            EXPECT_TRUE(told(env).empty()) << told(env).front();
            EXPECT_TRUE(r.ran);
            EXPECT_EQ(r.outcome.end, CalcEnd::Complete);
            continue;
        }
        EXPECT_EQ(told(env), want);
        EXPECT_FALSE(r.ran);
        EXPECT_FALSE(r.preRun);
        EXPECT_NE(s.IntVars[iv::CalcState], 3);
    }
}

// A hydrant flow the stored line leaves out (1 L/min or less) is named; one
// of 0, or a bare "HY", says nothing, and one written with a decimal comma
// is named once, as no number, under every locale.
TEST(DamagedExample, AHydrantFlowOfNoneSaysNothingAndOneWithACommaIsNamedOnce) {
    const struct {
        const char* keyword;
        std::vector<std::string> warnings;
    } cases[] = {
        {" HY 0", {}},
        {" HY", {}},
        {" HY 0,5",
         {"[Error 17] The hydrant flow at line 20 is given as \"0,5\", which is not a number at Pipe 2 at line 20"}},
        {" HY 0.5",
         {"[Error 17] The hydrant flow at line 20 is given as \"0.5\", which a saved pipe line leaves out at Pipe 2 at "
          "line 20"}},
    };
    for (const char* locale : TableLocales) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + c.keyword);
            ScopedUserLocale user(locale);
            SelfTestEnvironment env;
            Session& s = env.s();
            ASSERT_NO_FATAL_FAILURE(openDamagedExample1(env, Pipe2, Pipe2 + c.keyword));
            EXPECT_EQ(told(env), c.warnings);
            EXPECT_EQ(s.net.PipeFloats(2, pf::HydrantFlow), c.keyword == std::string(" HY 0.5") ? 0.5 : 0.0);
        }
    }
}

} // namespace
} // namespace qor::test
