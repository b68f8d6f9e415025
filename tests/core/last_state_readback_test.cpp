// The read-back closedown makes of the last-state file before writing it:
// each of its comparisons (the stamp, the last project, the printout count,
// the kept lines, the limits and the sizing criterion, the count of
// supplies, each supply's name, curve, pump adjustment and project, the
// "HEAD" lines kept until a library is made) decides, and a file that would
// read otherwise is not written, the message saying why.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "last_state_fixture.h"

using namespace qor;

namespace {

struct LastStateReadBack : test::LastStateFixture {
    void SetUp() override {
        LastStateFixture::SetUp();
        file = head() + "CALC=\r\n .5 \r\n 6 \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n 2 \r\n";
        test::writeFile(prog / "qorlast.txt", file);
        StartUpfrm(s);
        EXPECT_TRUE(ReadInQORLast(s));
        ui.host.clear();
    }
    // A session's supplies: names and paths, the rest the file's own
    // figures (flows whole, pressures to three places).
    static void supplies(Session& r, std::initializer_list<const char*> names) {
        int n = 0;
        for (const char* name : names) {
            ++n;
            r.WaterSupplyNames[std::size_t(n)] = {name, "/jobs/p" + std::to_string(n) + ".qor"};
            for (int k = 0; k < 16; k += 2) r.WaterSupplyPoints[std::size_t(n)][std::size_t(k)] = 100.0 * (k / 2 + 1);
            for (int k = 1; k < 16; k += 2) r.WaterSupplyPoints[std::size_t(n)][std::size_t(k)] = 5.0 - 0.5 * (k / 2);
            r.WaterSupplyPoints[std::size_t(n)][16] = 1.25;
        }
        r.IntVars[iv::WaterSupplyCount] = n;
    }
    void supplies(std::initializer_list<const char*> names) { supplies(s, names); }
    std::string file;
};

// Replaces the first `from` in text with `to`; the case fails where there
// is none.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

// What closedown would write reads back as written, supplies and all; the
// same text with one kept line, the count of supplies or one supply's name
// read otherwise is refused, naming what reads otherwise.
TEST_F(LastStateReadBack, EachComparisonRefusesWhatWouldReadOtherwise) {
    supplies({"Town main", "  Fire pump ", "none"});
    const std::string text = lastStateText(s, "10:00", "01/02/2026");
    ASSERT_EQ(lastStateNotReadBack(s, text), "");

    const std::string pump3 = "PUMP=none\r\n";
    const std::string lastBlock = text.substr(text.find(pump3));
    const struct {
        const char* what;
        std::string text;
        std::string why;
    } cases[] = {
        {"a kept line", replaced(text, "\r\nkept1\r\n", "\r\nkept1 and more\r\n"),
         "its line 6 would read \"kept1 and more\" where QOR keeps \"kept1\""},
        {"the last kept line", replaced(text, "\r\nkept22\r\n", "\r\n\r\n"),
         "its line 27 would read \"\" where QOR keeps \"kept22\""},
        {"a supply fewer, in a file that does not count them",
         replaced(replaced(text, "3 supplies\r\n", "\r\n"), lastBlock, ""),
         "it would hold 2 water supplies where QOR holds 3"},
        {"two supplies fewer, in a file that does not count them",
         replaced(replaced(text, "3 supplies\r\n", "\r\n"), text.substr(text.find("PUMP=  Fire pump ")), ""),
         "it would hold 1 water supply where QOR holds 3"},
        {"a supply more, in a file that does not count them", replaced(text, "3 supplies\r\n", "\r\n") + lastBlock,
         "it would hold 4 water supplies where QOR holds 3"},
        {"a supply's name", replaced(text, "PUMP=Town main\r\n", "PUMP=Town mains\r\n"),
         "water supply 1 would be read as \"Town mains\", not \"Town main\""},
        {"a supply's name without its blanks", replaced(text, "PUMP=  Fire pump \r\n", "PUMP=Fire pump\r\n"),
         "water supply 2 would be read as \"Fire pump\", not \"  Fire pump \""},
        {"the last supply's name", replaced(text, pump3, "PUMP=NONE\r\n"),
         "water supply 3 would be read as \"NONE\", not \"none\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lastStateFault(c.text), "") << "the start takes the file: only the read-back tells it";
        EXPECT_EQ(lastStateNotReadBack(s, c.text), c.why);
    }
}

// Through closedown: a kept line whose text holds what the start reads as
// a block of its own reads back shorter, so the file is not written, and
// the message names the line as it would read.
TEST_F(LastStateReadBack, ClosedownWritesNoFileWhoseKeptLineWouldReadOtherwise) {
    supplies({"Town main"});
    const std::string limits = "CALC=\r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0";
    s.sd[sdv::LastStateLines + 22] = "Sprinkler\r\n" + limits;
    ASSERT_EQ(lastStateFault(lastStateText(s, "10:00", "01/02/2026")), "")
        << "the start would take the file: only the read-back keeps it from being written";

    EXPECT_TRUE(closedown(s, {}));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const std::string& m = ui.host.messages[0].text;
    EXPECT_NE(m.find("The last-state file " + (prog / "qorlast.txt").string() +
                     " is not written, as the next start would not read it as written: its line 27 would read "
                     "\"Sprinkler\" where QOR keeps \"Sprinkler\r\n" +
                     limits + "\". The settings of this session are not kept; the file stays as it was."),
              std::string::npos)
        << m;
    EXPECT_EQ(test::readFile(prog / "qorlast.txt"), file);

    // The same session with the line as the start reads it is written.
    test::WitnessedSession r;
    ASSERT_TRUE(startedOnFile(r));
    r.sd[sdv::LastStateLines + 22] = "Sprinkler";
    EXPECT_TRUE(closedown(r, {}));
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_NE(test::readFile(prog / "qorlast.txt"), file);
    EXPECT_NE(test::readFile(prog / "qorlast.txt").find("\r\nSprinkler\r\nCALC=\r\n"), std::string::npos);
}

// The "HEAD" lines kept for the library not yet made are written back as
// they stood; a file that would lose one, or hold it otherwise, is refused.
TEST_F(LastStateReadBack, HeadLinesKeptForTheLibraryReadBackAsTheyStood) {
    supplies({"Town main"});
    s.LastStateHeadLines = {{"HEAD 01 15.0  80.00   0.35 K80", 31}, {"HEAD 02 20.0 115.00   0.50 K115", 32}};
    const std::string text = lastStateText(s, "10:00", "01/02/2026");
    ASSERT_EQ(lastStateNotReadBack(s, text), "");
    ASSERT_NE(text.find("\r\nHEAD 01 15.0  80.00   0.35 K80\r\nHEAD 02 20.0 115.00   0.50 K115"), std::string::npos)
        << text;

    EXPECT_EQ(lastStateNotReadBack(s, replaced(text, "HEAD 02 20.0 115.00   0.50 K115", "")),
              "it would hold 1 \"HEAD\" line where QOR keeps 2");
    const std::string moved = replaced(text, "HEAD 01 15.0  80.00", "HEAD 01 15.0 80.00 ");
    const std::string why = lastStateNotReadBack(s, moved);
    EXPECT_NE(why.find("would read \"HEAD 01 15.0 80.00 "), std::string::npos) << why;
    EXPECT_NE(why.find("where QOR keeps the \"HEAD\" line \"HEAD 01 15.0  80.00"), std::string::npos) << why;
}

// Every value of the file is compared with the session's. A session holding
// what the file cannot hold is refused, by the start's own reader or by the
// comparison, naming what would read otherwise, and closedown leaves the
// file there as it was; a figure the file rounds to its own places, a path
// it leaves out for its line break, or what a supply named none does not
// keep is no fault, and the file is written. A figure of the text as written
// changed (as a writer at fault would write it) is named too.
TEST_F(LastStateReadBack, EveryValueOfTheFileReadsBackAsTheSessionHoldsIt) {
    const std::string head1 = "HEAD 01 15.0  80.00   0.50 STD1";
    // A "HEAD" line holding, after a line break, a "CALC=" block of these
    // limits and criterion: the start takes the last block of the file.
    const auto limitsAfterHead = [&](const std::string& maxVelocity, const std::string& criterion) {
        return head1 + "\r\nCALC=\r\n .5 \r\n " + maxVelocity + " \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n " + criterion +
               " ";
    };
    const std::string nameWithABlock = "Town main\r\n0,0,0,0,0,0,0,0\r\n0,0,0,0,0,0,0,0\r\n0\r\n\r\n" + head1;
    const struct {
        const char* what;
        std::function<void(Session&)> hold;                   // what the session holds
        std::vector<std::pair<std::string, std::string>> edits; // of the text as written
        std::string why;                                      // empty: it reads as written
    } cases[] = {
        // Refused by the start's reader.
        {"a flow too wide for its column", [](Session& r) { r.WaterSupplyPoints[1][2] = 1e9; }, {},
         "line 37 holds the flow 1E+09, outside 0 to 99999 L/min (the water supply \"Town main\")"},
        {"a pump adjustment too wide for its column", [](Session& r) { r.WaterSupplyPoints[1][16] = 12345678; }, {},
         "line 39 holds \"1.234568E+07.000\" where a number belongs (the water supply \"Town main\")"},
        {"a limit that is no number", [](Session& r) { r.FloatVars[fv::MinVelocity] = std::nan(""); }, {},
         "line 29 holds \"NaN\" where a number belongs (the \"CALC=\" block)"},
        {"a limit beyond every number", [](Session& r) { r.FloatVars[fv::MaxVelocity] = HUGE_VAL; }, {},
         "line 30 holds \"inf\" where a number belongs (the \"CALC=\" block)"},
        {"a limit too wide for its range", [](Session& r) { r.FloatVars[fv::MaxPressureDrop] = 1e9; }, {},
         "line 31 holds the maximum pressure drop 1000000000, outside 0 to 1000 bar (the \"CALC=\" block)"},
        {"a printout count beyond a 16-bit field", [](Session& r) { r.IntVars[iv::PrintoutCount] = 40000; }, {},
         "line 4 holds the printout count 40000, outside 0 to 32767 (the 27 lines at the top of the file)"},
        {"a sizing criterion beyond its range", [](Session& r) { r.IntVars[iv::SizingCriterion] = 9; }, {},
         "line 35 holds the sizing criterion 9, outside 0 to 3 (the \"CALC=\" block)"},
        // Taken by the start, but otherwise than held.
        {"a kept line holding a \"HEAD\" line",
         [&](Session& r) { r.sd[sdv::LastStateLines + 22] = "kept22\r\n" + head1; }, {},
         "its line 27 would read \"kept22\" where QOR keeps \"kept22\r\n" + head1 + "\""},
        {"a supply's name holding a block's lines and a \"HEAD\" line",
         [&](Session& r) { r.WaterSupplyNames[1][0] = nameWithABlock; }, {},
         "water supply 1 would be read as \"Town main\", not \"" + nameWithABlock + "\""},
        {"a \"HEAD\" line holding a \"CALC=\" block of another maximum velocity",
         [&](Session& r) { r.LastStateHeadLines = {{limitsAfterHead("9", "2"), 46}}; }, {},
         "its line 49 would read the maximum velocity as 9 m/s where QOR holds 6 m/s"},
        {"a \"HEAD\" line holding a \"CALC=\" block of another sizing criterion",
         [&](Session& r) { r.LastStateHeadLines = {{limitsAfterHead("6", "3"), 46}}; }, {},
         "its line 54 would read the sizing criterion as 3 where QOR holds 2"},
        {"a \"HEAD\" line holding a second one",
         [&](Session& r) { r.LastStateHeadLines = {{head1 + "\r\nHEAD 02 20.0 115.00   0.35 STD2", 46}}; }, {},
         "it would hold 2 \"HEAD\" lines where QOR keeps 1"},
        {"a \"HEAD\" line holding a note after it",
         [&](Session& r) { r.LastStateHeadLines = {{head1 + "\r\nnote", 46}}; }, {},
         "its line 46 would read \"" + head1 + "\" where QOR keeps the \"HEAD\" line \"" + head1 + "\r\nnote\""},
        // Read as written.
        {"the session as read, its supply named none keeping a project and an adjustment the start reads blank", {}, {},
         ""},
        {"figures the file rounds to its own places",
         [](Session& r) {
             r.WaterSupplyPoints[1][2] = 200.4;
             r.WaterSupplyPoints[1][3] = 4.2456;
             r.WaterSupplyPoints[1][16] = 1234567.891; // 1234567.875 as a single
             r.FloatVars[fv::MinVelocity] = 0.1 + 0.2;
         },
         {}, ""},
        {"paths holding a line break, left out",
         [](Session& r) {
             r.sd[sdv::LastProjectFile] = "/jobs/two\nlines.qor";
             r.WaterSupplyNames[1][1] = "/jobs/a\r\nb.qor";
         },
         {}, ""},
        // The text as written, with a value changed.
        {"the stamp's first field", {}, {{"a,b,10:00,", "A,b,10:00,"}},
         "its line 1 would hold \"A\" in its field 1 where QOR holds \"a\""},
        {"the stamp's second field", {}, {{"a,b,10:00,", "a,B,10:00,"}},
         "its line 1 would hold \"B\" in its field 2 where QOR holds \"b\""},
        {"the count of supplies on line 1 left out", {}, {{",2 supplies\r\n", ",\r\n"}},
         "its line 1 would hold \"\" in its field 4 where QOR counts \"2 supplies\""},
        {"the last project", {}, {{"\r\n/jobs/last.qor\r\n", "\r\n/jobs/last.QOR\r\n"}},
         "its line 2 would read the last project as \"/jobs/last.QOR\" where QOR keeps \"/jobs/last.qor\""},
        {"the printout count", {}, {{"\r\n7\r\n", "\r\n8\r\n"}},
         "its line 4 would read the printout count 8 where QOR holds 7"},
        {"the \"CALC=\" block left out, in a file that does not count its supplies", {},
         {{",2 supplies\r\n", ",\r\n"}, {"CALC=\r\n .5 \r\n 6 \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n 2 \r\n", ""}},
         "it would hold no \"CALC=\" block where QOR holds its limits"},
        {"a limit in its fifteenth digit", {}, {{"CALC=\r\n .5 \r\n", "CALC=\r\n .500000000000001 \r\n"}},
         "its line 29 would read the minimum velocity as 0.500000000000001 m/s where QOR holds 0.5 m/s"},
        {"the sizing criterion", {}, {{" 2 \r\nPUMP=", " 3 \r\nPUMP="}},
         "its line 35 would read the sizing criterion as 3 where QOR holds 2"},
        {"a flow by 1", {}, {{"    100,    200,", "    100,    201,"}},
         "its line 37 would read the flow of point 2 of the water supply \"Town main\" as 201 L/min where QOR holds "
         "200 L/min"},
        {"a pressure by 1 in its last place", {}, {{"  5.000,  4.500,", "  5.000,  4.501,"}},
         "its line 38 would read the pressure of point 2 of the water supply \"Town main\" as 4.501 bar where QOR "
         "holds 4.5 bar"},
        {"a pump adjustment by 1 in its last place", {}, {{"\r\n  1.250\r\n", "\r\n  1.251\r\n"}},
         "its line 39 would read the pump adjustment of the water supply \"Town main\" as 1.251 m where QOR holds "
         "1.25 m"},
        {"a supply's project", {}, {{"\r\n/jobs/p1.qor\r\n", "\r\n/jobs/p1.QOR\r\n"}},
         "its line 40 would read the project of the water supply \"Town main\" as \"/jobs/p1.QOR\" where QOR keeps "
         "\"/jobs/p1.qor\""},
        {"a flow of the supply named none", {}, {{"PUMP=None\r\n    100,", "PUMP=None\r\n    101,"}},
         "its line 42 would read the flow of point 1 of the water supply \"None\" as 101 L/min where QOR holds "
         "100 L/min"},
    };
    const std::string path = (prog / "qorlast.txt").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(prog / "qorlast.txt", file);
        test::WitnessedSession r;
        ASSERT_TRUE(startedOnFile(r));
        supplies(r, {"Town main", "None"});
        if (c.hold) c.hold(r);
        std::string text = lastStateText(r, "10:00", "01/02/2026");
        if (!c.edits.empty()) {
            for (const auto& [from, to] : c.edits) text = replaced(text, from, to);
            EXPECT_EQ(lastStateFault(text), "") << "the start takes the file: only the comparison tells it";
            EXPECT_EQ(lastStateNotReadBack(r, text), c.why);
            continue;
        }
        EXPECT_EQ(lastStateNotReadBack(r, text), c.why);
        EXPECT_TRUE(closedown(r, {}));
        const std::string now = test::readFile(prog / "qorlast.txt");
        if (c.why.empty()) {
            // Written (a path left out is said in a box of its own), and it
            // reads back as the session holds it.
            for (const auto& m : ui.host.messages)
                EXPECT_EQ(m.text.find("is not written"), std::string::npos) << m.text;
            EXPECT_NE(now, file);
            EXPECT_EQ(lastStateNotReadBack(r, now), "");
            test::WitnessedSession next;
            EXPECT_EQ(readLastStateText(next, now), "");
            EXPECT_EQ(next.IntVars[iv::WaterSupplyCount], 2);
        } else {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].text,
                      "The last-state file " + path +
                          " is not written, as the next start would not read it as written: " + c.why +
                          ". The settings of this session are not kept; the file stays as it was.");
            EXPECT_EQ(now, file);
        }
        ui.host.clear();
    }
}
