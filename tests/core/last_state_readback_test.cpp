// The read-back closedown makes of the last-state file before writing it:
// each of its comparisons (the kept lines, the count of supplies, each
// supply's name, the "HEAD" lines kept until a library is made) decides,
// and a file that would read otherwise is not written, the message saying
// why.
#include <gtest/gtest.h>

#include <string>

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
    // The session's supplies: names and paths, the rest the file's own
    // figures (flows whole, pressures to three places).
    void supplies(std::initializer_list<const char*> names) {
        int n = 0;
        for (const char* name : names) {
            ++n;
            s.WaterSupplyNames[std::size_t(n)] = {name, "/jobs/p" + std::to_string(n) + ".qor"};
            for (int k = 0; k < 16; k += 2) s.WaterSupplyPoints[std::size_t(n)][std::size_t(k)] = 100.0 * (k / 2 + 1);
            for (int k = 1; k < 16; k += 2) s.WaterSupplyPoints[std::size_t(n)][std::size_t(k)] = 5.0 - 0.5 * (k / 2);
            s.WaterSupplyPoints[std::size_t(n)][16] = 1.25;
        }
        s.IntVars[iv::WaterSupplyCount] = n;
    }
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
