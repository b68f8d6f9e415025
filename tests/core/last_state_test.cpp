#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/last_state.h"
#include "core/startup_defaults.h"
#include "platform/file_write.h"
#include "platform/paths.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"

using namespace qor;

namespace {

struct LastStateFixture : ::testing::Test {
    test::TempDir prog, config;
    test::ScopedScriptedUi ui;
    Session s;
    void SetUp() override {
        ui.attach(s);
        s.ProgramFolder = prog.str();
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    }
    std::string head() {
        std::string t = "a,b,10:00,\r\n/jobs/last.qor\r\n01/02/2026\r\n7\r\n";
        for (int i = 0; i < 23; ++i) t += "kept" + std::to_string(i) + "\r\n";
        return t;
    }
    static std::string pump(const std::string& name, int i) {
        return "PUMP=" + name + "\r\n" + std::to_string(100 * i) + ",200,300,0,0,0,0,0\r\n" +
               "5.000,4.5,4,0,0,0,0,0\r\n 1.250\r\n/jobs/p" + std::to_string(i) + ".qor\r\n";
    }
};

} // namespace

TEST_F(LastStateFixture, ReadsKeptLinesLimitsAndSupplies) {
    std::string t = head() + "CALC=\r\n .5 \r\n 6 \r\n 1 \r\n 50 \r\n 5 \r\n 25 \r\n 2 \r\n";
    t += pump("Town main", 1) + pump("none", 2);
    test::writeFile(prog / "qorlast.txt", t);
    ReadInQORLast(s);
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
    t.replace(t.find("kept3"), 5, "20\xB0" "C m\xB2");
    test::writeFile(prog / "qorlast.txt", t);
    ReadInQORLast(s);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.sd[sdv::LastStateLines + 3], "20\xB0" "C m\xB2");
    EXPECT_EQ(s.WaterSupplyNames[1][0], "Pompe n\xB0" "2 \xE9t\xE9");
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 1);
}

TEST_F(LastStateFixture, SupplyAndHeadCountsAreCapped) {
    std::string t = head();
    for (int i = 1; i <= 52; ++i) t += pump("P" + std::to_string(i), i);
    t += "HEAD 01 10.0 80.0000  0.500 old record\r\n";
    t += "HEAD 02 12345678901234.5 old\r\n"; // "." at the 23rd character
    test::writeFile(prog / "qorlast.txt", t);
    ReadInQORLast(s);
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 50);
    EXPECT_EQ(s.WaterSupplyNames[50][0], "P52"); // later blocks replace supply 50
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 2);
    EXPECT_EQ(s.HeadCodeTable[1], "01 10.0 80.0000  0.500 old record");
    EXPECT_EQ(s.HeadCodeTable[2], "02 123456789012 34.5 old");
    // The user's head-code library is made from the records.
    EXPECT_EQ(test::readFile(prog / "Library" / "user.hcl"),
              "01 10.0 80.0000  0.500 old record\r\n02 123456789012 34.5 old\r\n");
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
    // A number beyond a single (found by fuzzing: blanks inside "150e  250"
    // make 1.5E+252), and one beyond any number.
    std::string beyondSingle = good;
    beyondSingle.replace(beyondSingle.find("200,300"), 3, "150e    250");
    std::string beyondAny = good;
    beyondAny.replace(beyondAny.find(" 3 \r\n"), 3, " 1e308 ");
    std::string notANumber = good;
    notANumber.replace(notANumber.find(" 50 \r\n"), 4, " fifty ");
    std::string nul = good;
    nul[nul.find("kept7") + 2] = '\0';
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
        {"beyond a single", beyondSingle, "line 37 holds the number 150e    250, beyond the range"},
        {"beyond any number", beyondAny, "line 30 holds the number 1e308, beyond the range"},
        {"not a number", notANumber, "line 32 holds \"fifty\" where a number belongs (the \"CALC=\" block)"},
        {"too large", "", "larger than 1048576 bytes"},
    };
    const auto file = prog / "qorlast.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(prog / "qorlast.txt.bad");
        std::filesystem::remove_all(prog / "Library");
        if (c.bytes.empty()) {
            test::writeFile(file, "");
            std::filesystem::resize_file(file, MaxLastStateFileBytes + 1); // sparse: nothing written
        } else {
            test::writeFile(file, c.bytes);
        }
        Session r;
        ui.attach(r);
        r.ProgramFolder = prog.str();
        ui.host.clear();
        StartUpfrm(r);
        ReadInQORLast(r);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const auto& m = ui.host.messages[0];
        EXPECT_EQ(m.title, "Last-State File Error");
        EXPECT_NE(m.text.find("The last-state file " + file.string() + " cannot be used: "), std::string::npos) << m.text;
        EXPECT_NE(m.text.find(c.fault), std::string::npos) << m.text;
        EXPECT_NE(m.text.find("QOR starts with its default settings"), std::string::npos) << m.text;
        EXPECT_EQ(m.text.find("Unable to find"), std::string::npos) << m.text;
        // The defaults, not a part of the file.
        EXPECT_TRUE(r.sd[sdv::LastProjectFile].empty());
        EXPECT_TRUE(r.sd[sdv::LastStateLines].empty());
        EXPECT_DOUBLE_EQ(r.FloatVars[fv::MaxVelocity], 6.0);
        EXPECT_DOUBLE_EQ(r.FloatVars[fv::MinVelocity], 0.0);
        EXPECT_EQ(r.IntVars[iv::WaterSupplyCount], 0);
        EXPECT_DOUBLE_EQ(r.WaterSupplyPoints[1][0], 0);
        EXPECT_FALSE(std::filesystem::exists(prog / "Library" / "user.hcl"));

        // At the close the damaged file is kept and a valid one written.
        const std::string before = test::readFile(file);
        ui.host.clear();
        EXPECT_TRUE(closedown(r, {}));
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_EQ(test::readFile(prog / "qorlast.txt.bad"), before);
        const std::string after = test::readFile(file);
        EXPECT_NE(after, before);
        Session again;
        EXPECT_EQ(readLastStateText(again, after), "");
        EXPECT_DOUBLE_EQ(again.FloatVars[fv::MaxVelocity], 6.0);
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
    Session r;
    r.ProgramFolder = prog.str();
    ReadInQORLast(r);
    EXPECT_EQ(r.WaterSupplyNames[1][0], "Main");
    EXPECT_DOUBLE_EQ(r.WaterSupplyPoints[1][1], 4.25);
    EXPECT_DOUBLE_EQ(r.FloatVars[fv::MinVelocity], 0.5);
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

// The head-code library made from the file's records is written whole or
// not at all: a full disk is reported with its cause and leaves no cut-short
// user.hcl, so the next start writes it again.
TEST_F(LastStateFixture, AFullDiskLeavesNoCutShortLibrary) {
    std::string t = head();
    for (int i = 1; i <= 40; ++i) t += "HEAD " + std::string(i < 10 ? "0" : "") + std::to_string(i) + " 15.0  80.00   0.50 STD1\r\n";
    test::writeFile(prog / "qorlast.txt", t);
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t done) {
        return step == FileStep::Write && done >= 512 ? ENOSPC : 0;
    };
    ui.host.allowUnscripted = true;
    ReadInQORLast(s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("Disk full - " + (prog / "Library" / "user.hcl").string()), std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_NE(ui.host.messages[0].text.find("in QOR.Startup.ReadInQORLast"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(prog / "Library" / "user.hcl"));
    EXPECT_TRUE(std::filesystem::is_empty(prog / "Library"));

    s.hosts.fileFault = nullptr;
    ui.host.clear();
    ReadInQORLast(s);
    EXPECT_TRUE(ui.host.messages.empty());
    const std::string lib = test::readFile(prog / "Library" / "user.hcl");
    EXPECT_EQ(lib.substr(0, 28), "01 15.0  80.00   0.50 STD1\r\n");
    EXPECT_EQ(lib.size(), 40u * 28);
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
