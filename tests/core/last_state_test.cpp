#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <sys/stat.h>

#include "core/head_code_record.h"
#include "core/last_state.h"
#include "core/startup_defaults.h"
#include "platform/file_write.h"
#include "platform/paths.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"
#include "last_state_fixture.h"

using namespace qor;
using test::LastStateFixture;

TEST_F(LastStateFixture, ReadsKeptLinesLimitsAndSupplies) {
    std::string t = head() + "CALC=\r\n .5 \r\n 6 \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n 2 \r\n";
    t += pump("Town main", 1) + pump("none", 2);
    test::writeFile(prog / "qorlast.txt", t);
    EXPECT_TRUE(ReadInQORLast(s));
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.sd[sdv::LastProjectFile], "/jobs/last.qor");
    EXPECT_EQ(s.IntVars[iv::PrintoutCount], 7);
    EXPECT_EQ(s.sd[sdv::LastStateLines + 22], "kept22");
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::MinVelocity], 0.5);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::SizingMinSize], 25);
    EXPECT_EQ(s.IntVars[iv::SizingCriterion], 2);
    ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 2);
    EXPECT_EQ(s.WaterSupplyNames[1][0], "Town main");
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][0], 100);  // first flow
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][2], 200);  // second flow
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][1], 5.0);  // first pressure
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][3], 4.5);
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][16], 1.25);
    EXPECT_EQ(s.WaterSupplyNames[1][1], "/jobs/p1.qor");
    // A "none" block has no adjustment and no source project.
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[2][16], 0);
    EXPECT_EQ(s.WaterSupplyNames[2][1], std::string(22, ' '));
}

// Names written on a Windows system carry its letters (\xE9 "e" acute,
// \xB0 the degree sign, \xB2 "squared"): text, never binary data.
TEST_F(LastStateFixture, WindowsLettersReadAsText) {
    std::string t = head() + pump("Pompe n\xB0" "2 \xE9t\xE9", 1);
    t.replace(t.find("kept3"), 5, "20\xB0" "C\tm\xB2");
    t.replace(t.find(",200,"), 5, ",\t200,"); // a tab is text, not binary data
    test::writeFile(prog / "qorlast.txt", t);
    ReadInQORLast(s);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.sd[sdv::LastStateLines + 3], "20\xB0" "C\tm\xB2");
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][2], 200);
    EXPECT_EQ(s.WaterSupplyNames[1][0], "Pompe n\xB0" "2 \xE9t\xE9");
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 1);
}

TEST_F(LastStateFixture, SupplyAndHeadCountsAreCapped) {
    std::string t = head();
    for (int i = 1; i <= 52; ++i) t += pump("P" + std::to_string(i), i);
    t += "HEAD 01 10.0  80.00  0.500 old record\r\n";
    t += "HEAD 02 15.0   80.0010.50 old\r\n"; // the old layout: "." at the 23rd character
    test::writeFile(prog / "qorlast.txt", t);
    ReadInQORLast(s);
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 50);
    EXPECT_EQ(s.WaterSupplyNames[50][0], "P52"); // later blocks replace supply 50
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 2);
    // Kept as a project file keeps them; the cut is told where the library
    // is made of them, not here.
    EXPECT_EQ(s.HeadCodeTable[1], "01 10.0  80.00  0.500 old reco");
    EXPECT_EQ(s.HeadCodeTable[2], "02 15.0   80.00 10.50 old");
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
}

// A "HEAD" line's record starts at its first character after "HEAD" and
// one more, blanks typed before it aside: the table holds the record as
// every road reads it, its figures in their
// columns, whatever the blanks after "HEAD"; the old layout's record (its
// point in the record's 18th character, its pressure joined to the K
// factor) gets its blank after its 15th so.
TEST_F(LastStateFixture, AHeadLineIsReadAsWrittenWhateverTheBlanksAfterHead) {
    for (int blanks = 1; blanks <= 12; ++blanks) {
        SCOPED_TRACE(std::to_string(blanks) + " blanks after HEAD");
        const std::string after(std::size_t(blanks), ' ');
        test::writeFile(prog / "qorlast.txt", head() + "HEAD" + after + "01 15.0  80.00   0.50 STD1\r\nHEAD" + after +
                                                  "02 15.0   80.0010.50 old\r\n");
        test::WitnessedSession r;
        ui.attach(r);
        r.ProgramFolder = prog.str();
        ui.host.clear();
        ReadInQORLast(r);
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
        ASSERT_EQ(r.IntVars[iv::HeadCodeCount], 2);
        EXPECT_EQ(r.HeadCodeTable[1], "01 15.0  80.00   0.50 STD1");
        EXPECT_EQ(r.HeadCodeTable[2], "02 15.0   80.00 10.50 old");
        const HeadCodeFigures f = headCodeFigures(r.HeadCodeTable[1], 1);
        EXPECT_EQ(f.orifice.text, "15.0");
        EXPECT_EQ(f.kFactor.text, "80.00");
        EXPECT_EQ(f.minPressure.text, "0.50");
    }
}

TEST_F(LastStateFixture, MissingFileIsReportedAndDefaultsStand) {
    StartUpfrm(s);
    ReadInQORLast(s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Critical Error ");
    EXPECT_NE(ui.host.messages[0].text.find("Unable to find the QORLAST.TXT file QOR cannot continue "),
              std::string::npos);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::MaxVelocity], 6.0);
}

// A file that is there but cannot be used, whatever is wrong with it, gives
// one message naming the file and the fault; nothing of it is taken (the
// start-up defaults stand, no head-code library is made from it), and at the
// close a valid file replaces it while the damaged one is kept beside it.
TEST_F(LastStateFixture, ADamagedFileGivesOneMessageAndTheDefaults) {
    const std::string good = head() + "CALC=\r\n .5 \r\n 3 \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n 2 \r\n" +
                             pump("Town main", 1) + pump("Works pump", 2);
    std::mt19937 random(20261213);
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(random() & 0xFF);
    // Blanks inside a number (found by fuzzing: "150e  250" joined made
    // 1.5E+252, beyond a single), and a number beyond any number.
    std::string blanksInside = good;
    blanksInside.replace(blanksInside.find("200,300"), 3, "150e    250");
    std::string beyondAny = good;
    beyondAny.replace(beyondAny.find(" 3 \r\n"), 3, " 1e308 ");
    std::string notANumber = good;
    notANumber.replace(notANumber.find(" 50 \r\n"), 4, " fifty ");
    std::string nul = good;
    nul[nul.find("kept7") + 2] = '\0';
    // One value of the good file replaced (the n-th time it stands there).
    auto with = [&](const std::string& from, const std::string& to, int n = 0) {
        std::string t = good;
        std::size_t at = t.find(from);
        while (n-- > 0) at = t.find(from, at + 1);
        return t.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string bytes;    // empty: a sparse file just over the limit
        const char* fault;
    } cases[] = {
        {"random bytes", noise, "holds binary data"},
        {"a NUL byte in a kept line", nul, "line 12 holds binary data"},
        {"cut inside a supply", good.substr(0, good.find("5.000,4.5", good.find("Works pump"))),
         "in the middle of the water supply \"Works pump\"; the file has been cut short"},
        {"cut inside the limits", good.substr(0, good.find(" 50 \r\n")), "in the middle of the \"CALC=\" block"},
        {"cut among the kept lines", good.substr(0, good.find("kept9")), "ends after line 13, in the middle of the 27"},
        {"cut inside the last supply's project", good.substr(0, good.size() - 6),
         "it ends inside line 45, which has no line break; the file has been cut short"},
        {"empty", "\r\n", "in the middle of the 27 lines"},
        {"blanks inside a number", blanksInside,
         "line 37 holds 9 values where 8 belong (the water supply \"Town main\"); its field 2 holds 2 values"},
        {"beyond any number", beyondAny, "line 30 holds the number 1e308, beyond the range"},
        {"not a number", notANumber, "line 32 holds \"fifty\" where a number belongs (the \"CALC=\" block)"},
        {"too large", "", "larger than 1048576 bytes"},
        // A number beyond any double stopped the program at every start.
        {"a supply point beyond any number", with("4.5", "1e999"),
         "line 38 holds the number 1e999, beyond the range the program keeps (the water supply \"Town main\")"},
        {"a pressure of minus infinity", with("4.5", "-inf"),
         "line 38 holds \"-inf\" where a number belongs (the water supply \"Town main\")"},
        {"a flow in hexadecimal", with("200,300", "200,0x7fffffff"),
         "line 37 holds \"0x7fffffff\" where a number belongs"},
        {"a flow too small to be told from 0", with("200,300", "200,1e-320"),
         "line 37 holds the number 1e-320, beyond the range the program keeps"},
        {"a flow below 0", with("200,300", "200,-1"),
         "line 37 holds the flow -1, outside 0 to 99999 L/min (the water supply \"Town main\")"},
        {"a flow the flow column cannot hold", with("200,300", "200,999999999999"),
         "line 37 holds the flow 999999999999, outside 0 to 99999 L/min"},
        {"a pressure above 300 bar", with("4.5", "301", 1), "line 43 holds the pressure 301, outside 0 to 300 bar"},
        {"a pump adjustment beyond the seven digits of its column", with(" 1.250", "-10000000"),
         "line 39 holds the pump adjustment -10000000, outside -9999999 to 9999999 m"},
        {"a minimum velocity far below -1", with(" .5 ", " -99999 "),
         "line 29 holds the minimum velocity -99999, outside -1000 to 1000 m/s (the \"CALC=\" block)"},
        {"a maximum velocity beyond any a window takes", with(" 3 ", " -2e38 "),
         "line 30 holds the maximum velocity -2e38, outside -1000 to 1000 m/s"},
        // The limits the sizing dialog keeps as typed have their ranges too:
        // a limit of 1E+30 lists every pipe, or none, without a word.
        {"a maximum velocity of -1E+30", with(" 3 ", " -1E+30 "),
         "line 30 holds the maximum velocity -1E+30, outside -1000 to 1000 m/s (the \"CALC=\" block)"},
        {"a maximum loss per metre of 1E+30", with(" 50 ", " 1E+30 "),
         "line 32 holds the maximum loss per metre 1E+30, outside -100000 to 100000 mbar/m (the \"CALC=\" block)"},
        {"a maximum total loss of -1E+30", with(" 5 \r\n 25 ", " -1E+30 \r\n 25 "),
         "line 33 holds the maximum total loss -1E+30, outside -1000 to 1000 bar (the \"CALC=\" block)"},
        {"a maximum pressure drop above 1000 bar", with(" 1 \r\n 50 ", " 1001 \r\n 50 "),
         "line 31 holds the maximum pressure drop 1001, outside 0 to 1000 bar"},
        {"a minimum pipe size above 300 mm", with(" 25 ", " 400 "), "line 34 holds the minimum pipe size 400, outside 0 to 300 mm"},
        {"a sizing criterion of 4", with(" 2 \r\n", " 4 \r\n"), "line 35 holds the sizing criterion 4, outside 0 to 3"},
        {"a negative printout count", with("\r\n7\r\n", "\r\n-7\r\n"), "line 4 holds the printout count -7, outside 0 to 32767"},
        // A sign, a point or an exponent alone is no number, nor one that
        // ends in its exponent's letter.
        {"a flow of only a sign", with("200,300", "200,-"), "line 37 holds \"-\" where a number belongs"},
        {"a pressure of only a point", with("4.5", "."), "line 38 holds \".\" where a number belongs"},
        {"a limit of only an exponent", with(" 50 ", " e5 "), "line 32 holds \"e5\" where a number belongs"},
        {"a pump adjustment ending in its exponent's letter", with(" 1.250", " 4.5e"),
         "line 39 holds \"4.5e\" where a number belongs"},
    };
    const auto file = prog / "qorlast.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(prog / "qorlast.txt.bad");
        if (c.bytes.empty()) {
            test::writeFile(file, "");
            std::filesystem::resize_file(file, MaxLastStateFileBytes + 1); // sparse: nothing written
        } else {
            test::writeFile(file, c.bytes);
        }
        test::WitnessedSession r;
        const std::string text = startingMessage(r);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find(c.fault), std::string::npos) << text;
        EXPECT_NE(text.find("QOR starts with its default settings"), std::string::npos) << text;
        EXPECT_EQ(text.find("Unable to find"), std::string::npos) << text;
        // The defaults, not a part of the file.
        EXPECT_TRUE(r.sd[sdv::LastProjectFile].empty());
        EXPECT_TRUE(r.sd[sdv::LastStateLines].empty());
        EXPECT_DOUBLE_EQ(r.FloatVars[fv::MaxVelocity], 6.0);
        EXPECT_DOUBLE_EQ(r.FloatVars[fv::MinVelocity], 0.0);
        EXPECT_EQ(r.IntVars[iv::WaterSupplyCount], 0);
        EXPECT_DOUBLE_EQ(r.WaterSupplyPoints[1][0], 0);

        // At the close the damaged file is kept and a valid one written.
        const std::string before = test::readFile(file);
        ui.host.clear();
        EXPECT_TRUE(closedown(r, {}));
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_EQ(test::readFile(prog / "qorlast.txt.bad"), before);
        const std::string after = test::readFile(file);
        EXPECT_NE(after, before);
        test::WitnessedSession again;
        EXPECT_EQ(readLastStateText(again, after), "");
        EXPECT_DOUBLE_EQ(again.FloatVars[fv::MaxVelocity], 6.0);
    }
}

// Every line of the file holds a known count of values: a line added (an
// empty one, or the empty line a CR CR LF ending makes), or one with a value
// more or fewer, would shift every later value into the wrong place (a
// supply curve starting at 0 bar, the printout count read from the date).
// It is refused like other damage, naming its line.
TEST_F(LastStateFixture, ALineAddedOrWithAValueMoreOrFewerIsRefusedNamingItsLine) {
    const std::string good = head() + "CALC=\r\n .5 \r\n 3 \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n 2 \r\n" +
                             pump("Town main", 1) + pump("Works pump", 2);
    // The good file with line n (from 1) ending in eol, or replaced by to.
    auto ending = [&](int n, const std::string& eol) {
        std::size_t at = 0;
        for (int k = 1; k < n; ++k) at = good.find("\r\n", at) + 2;
        return good.substr(0, good.find("\r\n", at)) + eol + good.substr(good.find("\r\n", at));
    };
    auto emptyAfter = [&](int n) { return ending(n, "\r\n"); };
    auto replaced = [&](int n, const std::string& to) {
        std::size_t at = 0;
        for (int k = 1; k < n; ++k) at = good.find("\r\n", at) + 2;
        return good.substr(0, at) + to + good.substr(good.find("\r\n", at));
    };
    const std::string keptPushedDown = "line 28 holds \"kept22\" where \"CALC=\" belongs after the 23 kept lines; "
                                       "a line has been added above it";
    const std::string dateAsCount = "line 4 holds \"01/02/2026\" where a number belongs (the 27 lines at the top of "
                                    "the file)";
    const struct {
        const char* what;
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"an empty line after the stamp", emptyAfter(1), dateAsCount},
        {"an empty line after the last project", emptyAfter(2), dateAsCount},
        {"an empty line after the date", emptyAfter(3), keptPushedDown},
        {"an empty line after the printout count", emptyAfter(4), keptPushedDown},
        {"an empty line after a kept line", emptyAfter(15), keptPushedDown},
        {"an empty line after the last kept line", emptyAfter(27),
         "line 28 is empty where \"CALC=\" belongs after the 23 kept lines"},
        {"an empty line after \"CALC=\"", emptyAfter(28),
         "line 29 holds no value where 1 belongs (the \"CALC=\" block); a line has been added, lost or joined"},
        {"an empty line after a limit", emptyAfter(31), "line 32 holds no value where 1 belongs (the \"CALC=\" block)"},
        {"an empty line after a supply's name", emptyAfter(36),
         "line 37 holds no value where 8 belong (the water supply \"Town main\")"},
        {"an empty line after the flows", emptyAfter(37), "line 38 holds no value where 8 belong (the water supply \"Town main\")"},
        {"an empty line after the pressures", emptyAfter(38), "line 39 holds no value where 1 belongs (the water supply"},
        {"an empty line after the pump adjustment", emptyAfter(39),
         "line 41 holds \"/jobs/p1.qor\" after the water supply \"Town main\", whose project line is empty; a line has been "
         "added above it"},
        // Between blocks and at the end as well: the README promises it, and
        // QOR never writes one there.
        {"an empty line after the \"CALC=\" block", emptyAfter(35),
         "line 36 is empty after the \"CALC=\" block, where the next block's first line or the end of the file "
         "belongs; a line has been added"},
        {"an empty line before a supply", emptyAfter(40),
         "line 41 is empty after the water supply \"Town main\", where the next block's first line"},
        {"an empty line at the end", emptyAfter(45), "line 46 is empty after the water supply \"Works pump\""},
        {"CR CR LF ending the last supply's project", ending(45, "\r"), "line 46 is empty after the water supply"},
        {"CR CR LF ending the flows", ending(37, "\r"), "line 38 holds no value where 8 belong"},
        {"CR CR LF ending the date", ending(3, "\r"), keptPushedDown},
        {"CR CR LF ending a limit", ending(33, "\r"), "line 34 holds no value where 1 belongs (the \"CALC=\" block)"},
        {"a flow too many", replaced(37, "100,200,300,0,0,0,0,0,0"), "line 37 holds 9 values where 8 belong"},
        {"a pressure too few", replaced(43, "5.000,4.5,4,0,0,0,0"),
         "line 43 holds 7 values where 8 belong (the water supply \"Works pump\")"},
        {"two limits on one line", replaced(30, " 3 , 1 "), "line 30 holds 2 values where 1 belongs (the \"CALC=\" block)"},
        {"a second pump adjustment", replaced(39, " 1.250, 0"), "line 39 holds 2 values where 1 belongs"},
        {"a stamp of three fields", replaced(1, "a,b,10:00"), "line 1 holds 3 values where 4 belong"},
        {"a stamp of five fields", replaced(1, "a,b,10:00,,x"), "line 1 holds 5 values where 4 belong"},
        // A field holds one value: an empty one read as 0 (the supply then
        // unused, and written back at exit as 0), two in one were joined
        // (" 6  9" read as 69, "0 9" as 9) and "1,5" read as 1.
        {"an empty field in a supply curve", replaced(38, "       ,4.5,4,0,0,0,0,0"),
         "line 38 holds 7 values where 8 belong (the water supply \"Town main\"); its field 1 is empty"},
        {"an empty last field in a supply curve", replaced(42, "200,200,300,0,0,0,0,"),
         "line 42 holds 7 values where 8 belong (the water supply \"Works pump\"); its field 8 is empty"},
        {"two values in one flow field", replaced(37, "100,2 00,300,0,0,0,0,0"),
         "line 37 holds 9 values where 8 belong (the water supply \"Town main\"); its field 2 holds 2 values"},
        {"a stray second value after the maximum velocity", replaced(30, " 6  9"),
         "line 30 holds 2 values where 1 belongs (the \"CALC=\" block); a value has been added or lost there"},
        {"a stray second value after a limit, a tab between", replaced(32, " 50\t9 "),
         "line 32 holds 2 values where 1 belongs (the \"CALC=\" block)"},
        {"a stray second value after the sizing criterion", replaced(35, " 2 1 "),
         "line 35 holds 2 values where 1 belongs (the \"CALC=\" block)"},
        {"a stray second value after a pump adjustment", replaced(39, "  0.000 9"),
         "line 39 holds 2 values where 1 belongs (the water supply \"Town main\"); a value has been added or lost there"},
        {"a stray second value after the printout count", replaced(4, "0 9"),
         "line 4 holds 2 values where 1 belongs (the 27 lines at the top of the file)"},
        {"a printout count of 1,5", replaced(4, "1,5"),
         "line 4 holds 2 values where 1 belongs (the 27 lines at the top of the file)"},
        // Of several fields out of shape, the first is named.
        {"an empty field before two doubled ones", replaced(37, "100,,300,0 9,0 9,0,0,0"),
         "line 37 holds 9 values where 8 belong (the water supply \"Town main\"); its field 2 is empty"},
        {"a doubled field before an empty one", replaced(42, "200,2 00,300,0 9,,0,0,0"),
         "line 42 holds 9 values where 8 belong (the water supply \"Works pump\"); its field 2 holds 2 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WitnessedSession r;
        expectRefused(r, c.bytes, c.fault);
        EXPECT_EQ(r.IntVars[iv::PrintoutCount], 0);
    }
}

// The file as QOR writes it holds whole blocks after line 27, and line 1
// counts its supplies. A line lost or indented in a supply block, or a file
// cut cleanly between blocks, took a stored supply away without a word (or
// gave it the next supply's name as its project), and the exit then wrote
// the file without it. Each is refused like other damage, naming its line.
TEST_F(LastStateFixture, ASupplyBlockOutOfShapeIsRefusedNamingItsLine) {
    // The shipped file read and written back: 27 lines, "CALC=" and its 7
    // values (lines 28-35), then the supplies "None" (36-40), "Town main -
    // Riverside" (41-45), "Example fire pump" (46-50) and "Town main -
    // Meadow Court" (51-55).
    test::writeFile(prog / "qorlast.txt", test::readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/firstrun/qorlast.txt"));
    StartUpfrm(s);
    ReadInQORLast(s);
    ASSERT_TRUE(ui.host.messages.empty());
    const std::string written = lastStateText(s, "10:00", "01/01/2026");
    std::vector<std::string> lines;
    lines = test::crlfLines(written);
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[0], "QOR,1,10:00,4 supplies");
    ASSERT_EQ(lines[35], "PUMP=None");
    ASSERT_EQ(lines[39], std::string(22, ' '));
    ASSERT_EQ(lines[44], "Examples/Example1.QOR");
    ASSERT_EQ(lines[45], "PUMP=Example fire pump");
    // The written file with line n (from 1) left out, or replaced by to.
    const auto join = test::crlfText;
    auto without = [&](std::size_t n) { return test::crlfTextWithout(lines, n); };
    auto replaced = [&](std::size_t n, const std::string& to) {
        auto l = lines;
        l[n - 1] = to;
        return join(l);
    };
    auto cutAfter = [&](std::size_t n) { return test::crlfTextOfFirst(lines, n); };
    auto added = [&](const std::string& block) { return written + block; };
    // The first n lines of the written file, line 1 counting count.
    auto counting = [&](std::size_t n, const std::string& count) {
        auto l = std::vector<std::string>(lines.begin(), lines.begin() + long(n));
        l[0] = "QOR,1,10:00," + count;
        return join(l);
    };
    // The project line of the last supply lost, and a "CALC=" block after it.
    const std::string calcAfterLastSupply = [&] {
        auto l = lines;
        l.pop_back();
        l.insert(l.end(), lines.begin() + 27, lines.begin() + 35);
        return join(l);
    }();
    const struct {
        const char* what;
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"the empty project line of \"None\" lost", without(40),
         "line 40 holds \"PUMP=Town main - Riverside\" where the project of the water supply \"None\" belongs; a line "
         "has been lost above it"},
        {"the project line of \"Town main - Riverside\" lost", without(45),
         "line 45 holds \"PUMP=Example fire pump\" where the project of the water supply \"Town main - Riverside\" "
         "belongs; a line has been lost above it"},
        {"\"PUMP=Example fire pump\" lost", without(46),
         "line 46 holds \"      0,    500,   1000,   1500,   2000,...\" after the water supply \"Town main - "
         "Riverside\", where the next block's first line belongs; a line has been lost or added above it"},
        {"\"PUMP=Example fire pump\" indented by one blank", replaced(46, " PUMP=Example fire pump"),
         "line 46 holds \" PUMP=Example fire pump\" after the water supply \"Town main - Riverside\", where a block's "
         "first line belongs with no blank before it; the line has been indented"},
        {"a line lost after the limits", without(36),
         "line 36 holds \"      0,      0,      0,      0,      0,...\" after the \"CALC=\" block, where the next "
         "block's first line belongs"},
        {"cut after line 27", cutAfter(27), "it ends after line 27, where \"CALC=\" belongs; the file has been cut short"},
        {"cut after line 35", cutAfter(35),
         "it ends after line 35 with 0 of the 4 supplies line 1 counts; the file has been cut short"},
        {"cut after line 40", cutAfter(40),
         "it ends after line 40 with 1 of the 4 supplies line 1 counts; the file has been cut short"},
        {"cut after line 50", cutAfter(50),
         "it ends after line 50 with 3 of the 4 supplies line 1 counts; the file has been cut short"},
        // Counts of more than one digit, and those holding a 9.
        {"4 supplies under a count of 19", counting(55, "19 supplies"),
         "it ends after line 55 with 4 of the 19 supplies line 1 counts; the file has been cut short"},
        {"4 supplies under a count of 9", counting(55, "9 supplies"),
         "it ends after line 55 with 4 of the 9 supplies line 1 counts; the file has been cut short"},
        {"2 supplies under a count of 1", counting(45, "1 supply"),
         "line 41 starts water supply 2 where line 1 counts 1 supply; a supply has been added"},
        {"none under a count of 1", counting(35, "1 supply"),
         "it ends after line 35 with 0 of the 1 supply line 1 counts; the file has been cut short"},
        {"a \"CALC=\" where the last supply's project belongs", calcAfterLastSupply,
         "line 55 holds \"CALC=\" where the project of the water supply \"Town main - Meadow Court\" belongs; a line "
         "has been lost above it"},
        {"the \"CALC=\" block lost", join([&] {
             auto l = lines;
             l.erase(l.begin() + 27, l.begin() + 35);
             return l;
         }()),
         "it holds no \"CALC=\" block after line 27; lines have been lost there"},
        {"a supply added to the end", added("PUMP=Added\r\n" + lines[41] + "\r\n" + lines[42] + "\r\n" + lines[43] +
                                             "\r\n/jobs/added.QOR\r\n"),
         "line 56 starts water supply 5 where line 1 counts 4 supplies; a supply has been added"},
        // Skipped as a stray line after a "HEAD" line, closedown would write
        // it no more.
        {"a \"HEAD\" line indented after another", added("HEAD 01 15.0  80.00   0.50 STD1\r\n HEAD 02 20.0 115.00   0.35 K115\r\n"),
         "line 57 holds \" HEAD 02 20.0 115.00   0.35 K115\" after a \"HEAD\" line, where a block's first line belongs "
         "with no blank before it; the line has been indented"},
        {"a supply indented by a tab after a \"HEAD\" line", added("HEAD 01 15.0  80.00   0.50 STD1\r\n\tPUMP=Added\r\n"),
         "line 57 holds \"\tPUMP=Added\" after a \"HEAD\" line, where a block's first line belongs with no blank before "
         "it; the line has been indented"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WitnessedSession r;
        expectRefused(r, c.bytes, c.fault);
    }
    // The file as written reads whole, and so does one counting 1 supply
    // that holds it, or 0 that holds none.
    for (const std::string& t : {written, counting(40, "1 supply"), counting(35, "0 supplies")}) {
        test::writeFile(prog / "qorlast.txt", t);
        test::WitnessedSession r;
        ui.attach(r);
        r.ProgramFolder = prog.str();
        ui.host.clear();
        StartUpfrm(r);
        ReadInQORLast(r);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.title << ": " << m.text;
        EXPECT_EQ(r.IntVars[iv::WaterSupplyCount], t == written ? 4 : t.find("PUMP=None") != std::string::npos ? 1 : 0);
        EXPECT_EQ(lastStateText(r, "10:00", "01/01/2026"), t);
    }
}

// Values at the ends of their ranges (a minimum velocity of -1 switches the
// warning off) read, are written back at exit as read and read again.
TEST_F(LastStateFixture, ValuesAtTheEndsOfTheirRangesReadAndComeBack) {
    std::string t = head() + "CALC=\r\n -1 \r\n 1000 \r\n 0 \r\n 100000 \r\n-1000 \r\n 300 \r\n 3 \r\n";
    t += "PUMP=Edge\r\n0,99999,0,0,0,0,0,0\r\n300,0,0,0,0,0,0,0\r\n-9999999\r\n/jobs/e.qor\r\n";
    t.replace(t.find("\r\n7\r\n"), 5, "\r\n32767\r\n");
    test::writeFile(prog / "qorlast.txt", t);
    ReadInQORLast(s);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.IntVars[iv::PrintoutCount], 32767);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::MinVelocity], -1);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::MaxVelocity], 1000);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::SizingMaxLossPerMetre], 100000);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::SizingMaxLoss], -1000);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::SizingMinSize], 300);
    EXPECT_EQ(s.IntVars[iv::SizingCriterion], 3);
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][2], 99999);
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][1], 300);
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][16], -9999999);
    EXPECT_TRUE(closedown(s, {}));
    test::WitnessedSession again;
    EXPECT_EQ(readLastStateText(again, test::readFile(prog / "qorlast.txt")), "");
    EXPECT_EQ(lastStateText(again, "10:00", "01/01/2026"), lastStateText(s, "10:00", "01/01/2026"));
}

// However its lines are ended (the shipped file's CR LF, LF, a lone CR in
// any one place or all through), the shipped file reads alike: every value
// in its register, and the same file written back at exit.
TEST_F(LastStateFixture, EveryKindOfLineBreakReadsTheSameValues) {
    const std::string shipped = test::readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/firstrun/qorlast.txt");
    auto readBack = [&](const std::string& bytes, std::vector<MessageRequest>& shown) {
        test::writeFile(prog / "qorlast.txt", bytes);
        test::WitnessedSession r;
        ui.attach(r);
        r.ProgramFolder = prog.str();
        ui.host.clear();
        StartUpfrm(r);
        ReadInQORLast(r);
        shown = ui.host.messages;
        return lastStateText(r, "10:00", "01/01/2026");
    };
    std::vector<MessageRequest> shown;
    const std::string want = readBack(shipped, shown);
    ASSERT_TRUE(shown.empty());
    ASSERT_NE(want.find("PUMP=Example fire pump\r\n      0,    500"), std::string::npos) << want;
    auto replaced = [&](const std::string& to, std::size_t only) {
        std::string out;
        std::size_t n = 0;
        for (std::size_t i = 0; i < shipped.size();) {
            if (shipped.compare(i, 2, "\r\n") == 0 && (only == std::string::npos || n++ == only)) {
                out += to;
                i += 2;
            } else {
                out += shipped[i++];
            }
        }
        return out;
    };
    const std::size_t lines = std::size_t(std::count(shipped.begin(), shipped.end(), '\n'));
    std::vector<std::pair<std::string, std::string>> variants = {{"LF throughout", replaced("\n", std::string::npos)},
                                                                 {"CR throughout", replaced("\r", std::string::npos)}};
    for (std::size_t k = 0; k < lines; ++k) variants.push_back({"a lone CR ending line " + std::to_string(k + 1), replaced("\r", k)});
    for (const auto& [what, bytes] : variants) {
        SCOPED_TRACE(what);
        EXPECT_EQ(readBack(bytes, shown), want);
        for (const auto& m : shown) ADD_FAILURE() << m.title << ": " << m.text;
    }
}

// A folder, a named pipe or a link that leads round in a loop under the
// file's name is named with what it is, not taken for a missing file; the
// defaults stand, and the exit writes nothing there.
TEST_F(LastStateFixture, SomethingThatIsNoFileUnderItsNameIsNamedAndLeftAlone) {
    const auto file = prog / "qorlast.txt";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* fault;
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(file); }, "a folder stands under its name"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "it is a device or a pipe, not a file"},
        {"a link loop", [&] { std::filesystem::create_symlink(file, file); }, "it is a link that leads round in a loop, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(file);
        c.make();
        test::WitnessedSession r;
        const std::string text = startingMessage(r);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find("The last-state file " + file.string() + " cannot be used: " + c.fault), std::string::npos)
            << text;
        EXPECT_NE(text.find("Nothing is written there when QOR closes."), std::string::npos) << text;
        EXPECT_DOUBLE_EQ(r.FloatVars[fv::MaxVelocity], 6.0);
        ui.host.clear();
        EXPECT_TRUE(closedown(r, {}));
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_EQ(r.IntVars[iv::LastStateWritten], 1);
        EXPECT_FALSE(std::filesystem::exists(prog / "qorlast.txt.bad"));
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::is_regular_file(file, ec));
    }
    std::filesystem::remove_all(file);
}

// Whatever goes wrong while the file is read, an error of the disk or one
// nobody foresaw, ends in the file's own message, with its cause, and the
// start-up defaults.
TEST_F(LastStateFixture, AnUnexpectedErrorWhileReadingEndsInTheFilesOwnMessage) {
    test::writeFile(prog / "qorlast.txt", head() + "CALC=\r\n .5 \r\n 3 \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n 2 \r\n");
    const struct {
        const char* what;
        FileFaultHook fault;
        const char* cause;
    } cases[] = {
        {"a disk error", [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Read ? EIO : 0; },
         "it cannot be read (Input/output error)"},
        {"an error nobody foresaw",
         [](FileStep step, const std::string&, std::size_t) -> int {
             if (step == FileStep::Read) throw std::runtime_error("the medium went away");
             return 0;
         },
         "it cannot be read (the medium went away)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WitnessedSession r;
        r.hosts.fileFault = c.fault;
        const std::string text = startingMessage(r);
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        EXPECT_DOUBLE_EQ(r.FloatVars[fv::MaxVelocity], 6.0);
        EXPECT_TRUE(r.sd[sdv::LastStateLines].empty());
    }
}

// The same file whole reads without a word, so each fault above is its own.
TEST_F(LastStateFixture, TheUndamagedFileOfThoseCasesReads) {
    test::writeFile(prog / "qorlast.txt", head() + "CALC=\r\n .5 \r\n 3 \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n 2 \r\n" +
                                              pump("Town main", 1) + pump("Works pump", 2));
    ReadInQORLast(s);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::MaxVelocity], 3.0);
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 2);
    EXPECT_TRUE(closedown(s, {}));
    EXPECT_FALSE(std::filesystem::exists(prog / "qorlast.txt.bad"));
}

TEST_F(LastStateFixture, ClosedownAsksToSaveAndWritesOncePerRun) {
    int asked = 0;
    s.sd[sdv::LastProjectFile] = "/jobs/a.qor";
    s.IntVars[iv::WaterSupplyCount] = 1;
    s.WaterSupplyNames[1] = {"Main", "/jobs/a.qor"};
    s.WaterSupplyPoints[1][0] = 1500;
    s.WaterSupplyPoints[1][1] = 4.25;
    s.FloatVars[fv::MaxVelocity] = 6;
    s.FloatVars[fv::MinVelocity] = 0.5;
    // No last-state file: the project is still offered for saving, and the file made.
    EXPECT_TRUE(closedown(s, [&] { return ++asked > 0; }));
    EXPECT_TRUE(closedown(s, [&] { return ++asked > 0; }));
    EXPECT_EQ(asked, 1);
    const std::string t = test::readFile(prog / "qorlast.txt");
    EXPECT_NE(t.find("\r\n/jobs/a.qor\r\n"), std::string::npos);
    EXPECT_NE(t.find("CALC=\r\n .5 \r\n 6 \r\n"), std::string::npos);
    EXPECT_NE(t.find("PUMP=Main\r\n   1500,      0,"), std::string::npos);
    EXPECT_NE(t.find("  4.250,  0.000,"), std::string::npos);
    EXPECT_EQ(t.find("HEAD"), std::string::npos);
    // What was written reads back.
    test::WitnessedSession r;
    r.ProgramFolder = prog.str();
    ReadInQORLast(r);
    EXPECT_EQ(r.WaterSupplyNames[1][0], "Main");
    EXPECT_DOUBLE_EQ(r.WaterSupplyPoints[1][1], 4.25);
    EXPECT_DOUBLE_EQ(r.FloatVars[fv::MinVelocity], 0.5);
}

// A path with a line break would be read back as two lines: the last
// project and a supply's project keep an empty path line, Exit says which
// paths are not kept (the break shown as "⏎"), and the file reads back whole.
TEST_F(LastStateFixture, APathWithALineBreakIsNotKeptAndSaid) {
    // LF, CR LF and a lone CR: each would start a line of its own.
    const std::string path = "/jobs/two\nlines.QOR", other = "/jobs/a\r\nb.QOR", lone = "/jobs/c\rd.QOR";
    s.sd[sdv::LastProjectFile] = path;
    s.IntVars[iv::WaterSupplyCount] = 4;
    s.WaterSupplyNames[1] = {"Main", path};
    s.WaterSupplyNames[2] = {"Pump", other};
    s.WaterSupplyNames[3] = {"Well", lone};
    s.WaterSupplyNames[4] = {"Tank", "/jobs/c.QOR"};
    ui.host.replies = {MsgReply::OK};
    EXPECT_TRUE(closedown(s, [] { return true; }));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const std::string& told = ui.host.messages[0].text;
    EXPECT_NE(told.find("\r\n/jobs/two\xE2\x8F\x8Elines.QOR\r\n/jobs/a\xE2\x8F\x8E" "b.QOR\r\n/jobs/c\xE2\x8F\x8E"
                        "d.QOR\r\n"),
              std::string::npos)
        << told;
    const auto lines = test::crlfLines(test::readFile(prog / "qorlast.txt"));
    ASSERT_EQ(lines.size(), 35u + 4 * 5);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[39], "");
    EXPECT_EQ(lines[44], "");
    EXPECT_EQ(lines[49], "");
    EXPECT_EQ(lines[54], "/jobs/c.QOR");
    test::WitnessedSession r;
    r.ProgramFolder = prog.str();
    ReadInQORLast(r);
    EXPECT_EQ(ui.host.messages.size(), 1u) << "read back without a word";
    EXPECT_EQ(r.IntVars[iv::WaterSupplyCount], 4);
    EXPECT_EQ(r.WaterSupplyNames[4][1], "/jobs/c.QOR");
}

TEST_F(LastStateFixture, AFailedSaveAtCloseWritesNothingAndAsksAgain) {
    int asked = 0;
    EXPECT_FALSE(closedown(s, [&] { ++asked; return false; }));
    EXPECT_EQ(s.IntVars[iv::LastStateWritten], 0);
    EXPECT_FALSE(std::filesystem::exists(prog / "qorlast.txt"));
    EXPECT_TRUE(closedown(s, [&] { ++asked; return true; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(s.IntVars[iv::LastStateWritten], 1);
}

// What closedown writes is read back as the next start reads it first: a
// kept line or a supply name the start would refuse, or read otherwise, is
// not written; the file there stays, and one message says why.
TEST_F(LastStateFixture, AFileTheNextStartWouldNotReadAsWrittenIsNotWritten) {
    const struct {
        const char* what;
        int keptLine; // -1: the supply's name
        std::string text;
        const char* why;
    } cases[] = {
        {"a kept line holding a control character", 3, "a\x01b", "line 8 holds binary data (a control character)"},
        {"a kept line holding a line break", 3, "a\r\nb", "line 28 holds \"kept22\" where \"CALC=\" belongs"},
        {"a supply's name holding a control character", -1, "Pump\x1B", "holds binary data (a control character)"},
        {"a supply's name ending in a line break", -1, "Pump\r\n", "line 37 holds no value where 8 belong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(prog / "qorlast.txt", head());
        test::WitnessedSession r;
        ASSERT_TRUE(startedOnFile(r));
        r.IntVars[iv::WaterSupplyCount] = 1;
        r.WaterSupplyNames[1][0] = "Pump";
        (c.keptLine < 0 ? r.WaterSupplyNames[1][0] : r.sd[sdv::LastStateLines + c.keptLine]) = c.text;
        EXPECT_TRUE(closedown(r, {}));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& m = ui.host.messages[0].text;
        EXPECT_NE(m.find("The last-state file " + (prog / "qorlast.txt").string() +
                         " is not written, as the next start would not read it as written: "),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find(c.why), std::string::npos) << m;
        EXPECT_EQ(test::readFile(prog / "qorlast.txt"), head());
        EXPECT_EQ(r.IntVars[iv::LastStateWritten], 1); // said once
    }
}

// Exit, the close request and the unload all call closedown: a file that
// cannot be written is reported by the first call only.
TEST_F(LastStateFixture, AFailedWriteAtCloseIsReportedOnce) {
    test::writeFile(prog / "qorlast.txt", head());
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Write ? ENOSPC : 0; };
    ui.host.allowUnscripted = true;
    for (int call = 0; call < 3; ++call) EXPECT_TRUE(closedown(s, {}));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("in QOR.Module3.closedown"), std::string::npos) << ui.host.messages[0].text;
    EXPECT_EQ(test::readFile(prog / "qorlast.txt"), head());
}

// A refused file that cannot be copied aside is left as it is, as the
// message at the start said it would be kept, and that is said once.
TEST_F(LastStateFixture, ARefusedFileThatCannotBeCopiedAsideIsLeftInPlace) {
    const std::string cut = head().substr(0, head().find("kept9"));
    test::writeFile(prog / "qorlast.txt", cut);
    std::filesystem::create_directories(prog / "qorlast.txt.bad" / "in the way");
    ReadInQORLast(s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Last-State File Error");
    ui.host.clear();
    ui.host.allowUnscripted = true;
    EXPECT_TRUE(closedown(s, {}));
    EXPECT_TRUE(closedown(s, {}));
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(test::readFile(prog / "qorlast.txt"), cut);
    EXPECT_TRUE(std::filesystem::is_directory(prog / "qorlast.txt.bad"));
}
