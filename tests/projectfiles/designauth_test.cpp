/*
 * Tests the design authority table: loading its CSV text into the session, reading it from
 * password-protected zip archives in the program folder, looking up a rule's metres of water per
 * bar and NFPA type, and keeping the default and shown rows in qor.ini. Each test gets a temporary
 * program folder and XDG config home, restored at teardown, and a scripted UI host that records
 * every message box, so tests check both the values and the exact messages. Archive tests call
 * extractFile and then ReadCsvFile in that order, as start-up does; others load CSV text directly.
 * The last two tests open the archives the build puts into its binary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "core/error_log.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/zip.h"
#include "projectfiles/design_auth.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;
using namespace qor::DesignAuth;

// Each row is a name, the metres of water per bar, two flag fields and the NFPA code; "Rules B"
// has a metres value below the accepted range, and "Rules D" has NFPA code 3.
const char* const FourRows = "Rules A,10P2,1,1,0\r\n"
                             "Rules B,9P6,0,0,1\r\n"
                             "Rules C,10P3,1,0,2\r\n"
                             "Rules D,9P7,0,0,3\r\n";

class DesignAuthTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any XDG_CONFIG_HOME already set is kept so TearDown can put it back; it is then pointed
        // at the temporary config folder, so the settings these tests write stay inside the
        // temporary folder.
        if (const char* c = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = c;
        fs::create_directories(tmp.path() / "prog");
        fs::create_directories(tmp.path() / "config" / "qor");
        fs::create_directories(tmp.path() / "stage");
        s.ProgramFolder = prog();
        setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
    }
    void TearDown() override {
        if (oldConfig_)
            setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    std::string prog() const { return (tmp.path() / "prog").string(); }
    void load(const std::string& csv) { loadCsvText(s, csv); }
    void writeIni(const std::string& text) { writeFile(iniSettingsPath(), text); }
    // An archive holding DesignAuth.csv, made outside the program folder.
    void makeArchive(const std::string& name, const std::string& csv, const std::string& password) {
        writeFile(tmp.path() / "stage" / "DesignAuth.csv", csv);
        zipAddFiles(prog() + "/" + name, "DesignAuth.csv", (tmp.path() / "stage").string(), password);
        // The staged CSV is removed so that only the archive remains.
        fs::remove(tmp.path() / "stage" / "DesignAuth.csv");
    }
    // Writes QOR_install.ini with CR LF line ends, holding the main archive's password, the other
    // archive's password and the AlternativeDesignAuth flag.
    void writeInstall(const std::string& password, const std::string& resPassword, const std::string& alternative) {
        writeFile(fs::path(prog()) / "QOR_install.ini", "[DesignAuth]\r\nPassword=" + password + "\r\nResPassword=" +
                                                            resPassword + "\r\nAlternativeDesignAuth=" + alternative +
                                                            "\r\n");
    }
    // Cell c of every row in table order; at() throws on a row shorter than c + 1.
    std::vector<std::string> column(int c) const {
        std::vector<std::string> out;
        for (const auto& r : s.designAuth.rows) out.push_back(r.at(c));
        return out;
    }

    TempDir tmp;
    WitnessedSession s;
    ScopedScriptedUi ui{s};

private:
    std::optional<std::string> oldConfig_;
};

TEST_F(DesignAuthTest, MetresOfWaterPerBar) {
    load(FourRows);
    ui.host.clear();
    // "10P2" reads as 10.2; 10.3 and 9.7 are accepted, so both ends of the range are inside it.
    EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, "Rules A"), 10.2);
    EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, "Rules C"), 10.3);
    EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, "Rules D"), 9.7);
    EXPECT_TRUE(ui.host.messages.empty());
    // Not in the table (also with blanks round a listed name): 10, no message.
    EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, "Nobody"), 10);
    EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, ""), 10);
    // The value lookup does not trim blanks, so " Rules A " is not found and 10 is returned
    // without a message.
    EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, " Rules A "), 10);
    EXPECT_TRUE(ui.host.messages.empty());
    // The list check does trim the blanks and matches the whole name only, so "Rules" alone is not
    // found.
    EXPECT_TRUE(HaveDesignAuthInList(s, " Rules A "));
    EXPECT_FALSE(HaveDesignAuthInList(s, "Rules"));

    // "9P6" is 9.6, below the range: 10 is used and one critical message names the archive, the
    // line, the rule and the value.
    EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, "Rules B"), 10);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Error - Design Authority Data File");
    EXPECT_EQ(ui.host.messages[0].text, "QOR has found a error in the Design Authority Data File. You calculation may "
                                        "not be correct please contact Morvex for support.\r\n\r\nDesignAuth.csv in "
                                        "DesignAuth_V2.dat, line 2 (Rules B): the metres of water per bar is given as "
                                        "\"9P6\", outside 9.7 to 10.3. 10 is used.");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Critical);
}

TEST_F(DesignAuthTest, NfpaCodesGiveTheNfpaTypes) {
    load(FourRows);
    // Codes 0 and 3 both give type 1, and a name that is not in the table gives type 2.
    EXPECT_EQ(getDesignAuth_NFPA_Type(s, "Rules A"), 1); // code 0
    EXPECT_EQ(getDesignAuth_NFPA_Type(s, "Rules B"), 2); // code 1
    EXPECT_EQ(getDesignAuth_NFPA_Type(s, "Rules C"), 3); // code 2
    EXPECT_EQ(getDesignAuth_NFPA_Type(s, "Rules D"), 1); // code 3
    EXPECT_EQ(getDesignAuth_NFPA_Type(s, "Nobody"), 2);
}

// A damaged value of the table, read from the archive as start-up reads it,
// is named with the table, its line and the value when the checker asks for
// it, and the value of a sound table is used in its place. The first row is
// line 1 and named as any other.
TEST_F(DesignAuthTest, ADamagedValueIsNamedWithItsTableLineAndValue) {
    const struct {
        int line; // the row damaged: 1 "Rules A", 2 "Rules B"
        const char* metres;
        const char* code;
        const char* named; // nullptr: a sound row, no message
    } cases[] = {
        {2, "10P2", "1", nullptr},
        {2, "9P7", " 2 ", nullptr},
        {2, "NaN", "1", "the metres of water per bar is given as \"NaN\", which is not a number. 10 is used."},
        {2, "inf", "1", "the metres of water per bar is given as \"inf\", which is not a number. 10 is used."},
        {2, "-10P2", "1", "the metres of water per bar is given as \"-10P2\", outside 9.7 to 10.3. 10 is used."},
        {2, "0x10", "1", "the metres of water per bar is given as \"0x10\", which is not a number. 10 is used."},
        {2, "10P2x", "1", "the metres of water per bar is given as \"10P2x\", which is not a number. 10 is used."},
        {2, "", "1", "the metres of water per bar is given as \"\", which is not a number. 10 is used."},
        {2, "1e999", "1", "the metres of water per bar is given as \"1e999\", outside 9.7 to 10.3. 10 is used."},
        {2, "10P2", "99999999999", "the NFPA code is given as \"99999999999\", which is not a whole number from 0 to 32767."},
        {2, "10P2", "NaN", "the NFPA code is given as \"NaN\", which is not a whole number from 0 to 32767."},
        {2, "10P2", "-1", "the NFPA code is given as \"-1\", which is not a whole number from 0 to 32767."},
        {2, "10P2", "1.5", "the NFPA code is given as \"1.5\", which is not a whole number from 0 to 32767."},
        {2, "10P2", "", "the NFPA code is given as \"\", which is not a whole number from 0 to 32767."},
        {1, "NaN", "1", "the metres of water per bar is given as \"NaN\", which is not a number. 10 is used."},
        {1, "9P6", "1", "the metres of water per bar is given as \"9P6\", outside 9.7 to 10.3. 10 is used."},
        {1, "10P2", "x", "the NFPA code is given as \"x\", which is not a whole number from 0 to 32767."},
    };
    writeInstall("QX417ZB", "RESIDENT42", "0");
    // Each case rebuilds the archive with one damaged row, either first or second, next to a sound
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.metres + " / " + c.code);
        const std::string rules = c.line == 1 ? "Rules A" : "Rules B";
        const std::string damaged = rules + "," + c.metres + ",1," + (c.line == 1 ? "1," : "0,") + c.code + "\r\n";
        fs::remove(fs::path(prog()) / "DesignAuth_v2.dat");
        makeArchive("DesignAuth_v2.dat",
                    c.line == 1 ? damaged + "Rules B,10P2,1,0,1\r\n" : "Rules A,10P2,1,1,0\r\n" + damaged, "QX417ZB");
        ui.host.clear();
        extractFile(s);
        ReadCsvFile(s);
        // Reading gives two rows (designAuthNumber is the last row index, 1) and no message yet: a
        // damaged value is reported only when it is looked up.
        ASSERT_EQ(designAuthNumber(s), 1);
        ASSERT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
        // As the checker asks: the type, then the metres of water per bar.
        const int type = getDesignAuth_NFPA_Type(s, rules);
        const double metres = getDesignAuthStaticValue(s, rules);
        // Sound cases include the code " 2 " with blanks round it and the metres value 9.7, at the
        // edge of the range.
        if (!c.named) {
            EXPECT_TRUE(ui.host.messages.empty());
            EXPECT_NE(type, 1);
            EXPECT_NE(metres, 10);
            continue;
        }
        const std::string first = "QOR has found a error in the Design Authority Data File. You calculation may not "
                                  "be correct please contact Morvex for support.\r\n\r\nDesignAuth.csv in "
                                  "DesignAuth_V2.dat, line " +
                                  std::to_string(c.line) + " (" + rules + "): ";
        // One message only: each case damages a single field, so only one of the two lookups
        // reports.
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Error - Design Authority Data File");
        // rfind with position 0 is a prefix test: the message must start with the common text
        // followed by this case's fault.
        EXPECT_EQ(ui.host.messages[0].text.rfind(first + c.named, 0), 0u) << ui.host.messages[0].text;
        // The rules of code 0 for a code that is none, 10 for a value that is none.
        EXPECT_EQ(type, std::string(c.code) == "1" ? 2 : 1);
        EXPECT_DOUBLE_EQ(metres, std::string(c.metres) == "10P2" ? 10.2 : 10.0);
    }
}

// Lines end alike whatever ends them (CR LF, LF, a lone CR); a last line
// without its line break was cut inside and is not loaded.
TEST_F(DesignAuthTest, LinesEndAlikeAndALastLineWithoutItsLineBreakIsNotLoaded) {
    const struct {
        const char* csv;
        std::vector<std::string> names;
    } cases[] = {
        {"A,10P2,1,1,0\r\nB,10P2,1,0,0\r\nC,10P2,0,0,0\r\n", {"A", "B", "C"}},
        {"A,10P2,1,1,0\nB,10P2,1,0,0\nC,10P2,0,0,0\n", {"A", "B", "C"}},
        {"A,10P2,1,1,0\rB,10P2,1,0,0\rC,10P2,0,0,0\r", {"A", "B", "C"}},
        {"A,10P2,1,1,0\r\nB,10P2,1,0,0\rC,10P2,0,0,0\r\n", {"A", "B", "C"}},
        {"A,10P2,1,1,0\r\nB,10P2,1,0,0\r\nC,10P2,0,0,0", {"A", "B"}},
        {"A,10P2,1,1,0\r\nB,10P2,1,0,0\r\nC,10P2,0,0,", {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv);
        load(c.csv);
        // designAuthNumber is the row count minus one.
        EXPECT_EQ(designAuthNumber(s), int(c.names.size()) - 1);
        EXPECT_EQ(column(dac::Name), c.names);
        // Every row ending with NFPA code "0" shows that no line ran into the next one, whatever
        // its line end.
        EXPECT_EQ(column(dac::NfpaCode), std::vector<std::string>(c.names.size(), "0"));
        EXPECT_TRUE(ui.host.messages.empty());
    }
}

TEST_F(DesignAuthTest, ShortLinesLeaveEmptyCellsWithOneErrorPerMissingField) {
    // "B" has only two of the five fields, and the empty line becomes a row with an empty name, so
    // the table has four rows, index 0 to 3.
    load("A,10P2,1,1,0\r\nB,10P2\r\n\r\nD,10P2,1,0,1\r\n");
    EXPECT_EQ(designAuthNumber(s), 3);
    EXPECT_EQ(column(dac::Name), (std::vector<std::string>{"A", "B", "", "D"}));
    EXPECT_EQ(column(dac::Show)[1], "");
    // The empty line adds no message of its own.
    EXPECT_EQ(ui.host.messages.size(), 3u); // fields 2, 3 and 4 of row 1
    EXPECT_EQ(ui.host.messages[0].text, errorReportText("Subscript out of range", "DesignAuth", "ReadCsvFile", 4));
}

TEST_F(DesignAuthTest, DefaultRowComesFromQorIni) {
    struct Case {
        const char* ini; // nullptr: no qor.ini
        int row;
    };
    // Cases: no qor.ini, 5 (past the last row, 3), -1 and an empty value all give row 0; " 2" with
    // a leading blank and "2.5" both give row 2.
    const Case cases[] = {{nullptr, 0},
                          {"[DesignAuth]\r\nDefault=5\r\n", 0},
                          {"[DesignAuth]\r\nDefault= 2\r\n", 2},
                          {"[DesignAuth]\r\nDefault=2\r\n", 2},
                          {"[DesignAuth]\r\nDefault=-1\r\n", 0},
                          {"[DesignAuth]\r\nDefault=\r\n", 0},
                          {"[DesignAuth]\r\nDefault=2.5\r\n", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no qor.ini");
        // qor.ini is removed in each round so that an earlier case's file does not carry over.
        fs::remove(iniSettingsPath());
        if (c.ini) writeIni(c.ini);
        load(FourRows);
        int defaults = 0;
        // Exactly one row is marked default, whatever qor.ini says.
        for (int r = 0; r <= designAuthNumber(s); ++r) defaults += column(dac::Default)[r] == "1";
        EXPECT_EQ(defaults, 1);
        EXPECT_EQ(column(dac::Default)[c.row], "1");
        EXPECT_EQ(column(dac::Show)[c.row], "1"); // row 2 is hidden in the file
        EXPECT_EQ(getDefaultDesignAuth(s), column(dac::Name)[c.row]);
    }
}

TEST_F(DesignAuthTest, ShowTogglesAndIsRecordedExceptForTheDefault) {
    writeIni("[DesignAuth]\r\nDefault=0\r\n");
    load(FourRows);
    // The default row stays shown and nothing is written to qor.ini for it.
    setShowDesignAuth(s, 0);
    EXPECT_EQ(column(dac::Show)[0], "1");
    EXPECT_EQ(GetIniSetting(s, "DesignAuth", " 0", "none"), "none");

    // Row 3 is toggled to shown and then back, and each change is recorded under the key " 3",
    // with a leading blank.
    setShowDesignAuth(s, 3);
    EXPECT_EQ(column(dac::Show)[3], "1");
    EXPECT_EQ(GetIniSetting(s, "DesignAuth", " 3", "none"), "1");
    setShowDesignAuth(s, 3);
    EXPECT_EQ(column(dac::Show)[3], "0");
    EXPECT_EQ(GetIniSetting(s, "DesignAuth", " 3", "none"), "0");

    setShowDesignAuth(s, 9); // no such row
    EXPECT_TRUE(ui.host.messages.empty());

    // saveDefaultDesignAuth writes only qor.ini; setDefaultAuth then moves the table's default
    // flag to row 2 alone.
    saveDefaultDesignAuth(s, 2);
    EXPECT_EQ(Val(GetIniSetting(s, "DesignAuth", "Default", "")), 2);
    setDefaultAuth(s, 2);
    EXPECT_EQ(column(dac::Default), (std::vector<std::string>{"0", "0", "1", "0"}));
}

TEST_F(DesignAuthTest, ListedForTheProjectDataWindow) {
    writeIni("[DesignAuth]\r\nDefault=0\r\n");
    load(FourRows);
    // The second argument is the project's own design authority, which is listed even when its row
    // is hidden.
    EXPECT_TRUE(DesignAuthInList(s, "Rules C", ""));        // shown
    EXPECT_FALSE(DesignAuthInList(s, "Rules B", "Rules A")); // hidden
    EXPECT_TRUE(DesignAuthInList(s, "Rules B", "Rules B"));  // hidden but the project's own
    EXPECT_FALSE(DesignAuthInList(s, "Nobody", "Nobody"));
}

TEST_F(DesignAuthTest, ReadFromThePasswordArchiveWithoutAPlainCopyOnDisk) {
    makeArchive("DesignAuth_v2.dat", FourRows, "QX417ZB");
    makeArchive("ResDesignAuth.dat", "Home rules,10P2,1,1,0\r\n", "RESIDENT42");
    writeInstall("QX417ZB", "RESIDENT42", "0");
    // The plain CSV in the program folder is deleted by extractFile and ReadCsvFile, and no other
    // .csv is left there; after reading, the session holds no CSV text, only the rows.
    writeFile(fs::path(prog()) / "DesignAuth.csv", "left over,10P2,1,1,0\r\n"); // from an older installation
    extractFile(s);
    ReadCsvFile(s);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(designAuthNumber(s), 3);
    EXPECT_EQ(column(dac::Name)[2], "Rules C");
    EXPECT_FALSE(fs::exists(fs::path(prog()) / "DesignAuth.csv"));
    for (const auto& e : fs::directory_iterator(prog()))
        EXPECT_NE(e.path().extension(), ".csv") << e.path();
    EXPECT_TRUE(s.designAuth.csv.empty());

    // With the flag set to "1" the other archive is read: one row, index 0, which becomes the
    // default.
    writeInstall("QX417ZB", "RESIDENT42", "1");
    EXPECT_TRUE(AlternativeDesignAuth(s));
    extractFile(s);
    ReadCsvFile(s);
    EXPECT_EQ(designAuthNumber(s), 0);
    EXPECT_EQ(getDefaultDesignAuth(s), "Home rules");
}

TEST_F(DesignAuthTest, AWrongPasswordIsAClearErrorAndKeepsTheTable) {
    load(FourRows);
    makeArchive("DesignAuth_v2.dat", "Other,10P2,1,1,0\r\n", "QX417ZB");
    // The install file gives a password that does not match the archive.
    writeInstall("ZZ999ZZ", "RESIDENT42", "0");
    ui.host.clear();
    extractFile(s);
    ReadCsvFile(s);
    ASSERT_GE(ui.host.messages.size(), 1u);
    const std::string& first = ui.host.messages[0].text;
    // The error comes from extractFile, neither password appears in any message, and the table
    // loaded earlier is kept.
    EXPECT_NE(first.find("in QOR.DesignAuth.extractFile"), std::string::npos) << first;
    for (const auto& m : ui.host.messages) {
        EXPECT_EQ(m.text.find("ZZ999ZZ"), std::string::npos) << m.text;
        EXPECT_EQ(m.text.find("QX417ZB"), std::string::npos) << m.text;
    }
    EXPECT_EQ(designAuthNumber(s), 3);
    EXPECT_EQ(column(dac::Name)[0], "Rules A");
}

TEST_F(DesignAuthTest, AMissingArchiveOrPasswordSetting) {
    // With no archive in the program folder, one critical "Missing File Error" message is shown.
    extractFile(s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Missing File Error");
    EXPECT_EQ(ui.host.messages[0].text, "Sorry QOR cannot continue without the DesignAuth file.  ");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Critical);

    makeArchive("DesignAuth_v2.dat", FourRows, "QX417ZB");
    ui.host.clear();
    // The archive is present but there is no install file to give its password, so one message
    // mentions "no password" and the table stays empty.
    extractFile(s); // no QOR_install.ini
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("no password"), std::string::npos);
    EXPECT_TRUE(s.designAuth.rows.empty());
}

TEST_F(DesignAuthTest, ADamagedArchiveIsReportedNotFatal) {
    // The bytes start like a zip entry but stop short; reading reports it, leaves the table empty,
    // and the lookups fall back to type 2 and 10.
    writeFile(fs::path(prog()) / "DesignAuth_v2.dat", "PK\x03\x04 this is not a whole archive");
    writeInstall("QX417ZB", "RESIDENT42", "0");
    extractFile(s);
    ReadCsvFile(s);
    EXPECT_FALSE(ui.host.messages.empty());
    EXPECT_TRUE(s.designAuth.rows.empty());
    EXPECT_EQ(getDesignAuth_NFPA_Type(s, "x"), 2);
    EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, "x"), 10);
}

// An archive that is there but cannot be used is reported once, in the
// error-report form, saying what is wrong with it; no later step adds a box
// of its own (a damaged archive used to end in "Subscript out of range"),
// and the table is not filled from it.
TEST_F(DesignAuthTest, AnArchiveThatCannotBeUsedIsReportedOnceSayingWhy) {
    writeInstall("QX417ZB", "RESIDENT42", "0");
    const fs::path archive = fs::path(prog()) / "DesignAuth_v2.dat";
    makeArchive("DesignAuth_v2.dat", FourRows, "QX417ZB");
    // The bytes of a sound archive are kept so that a case can write its first half back.
    const std::string whole = readFile(archive);
    fs::remove(archive);
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(7);
    std::string noise(2048, '\0');
    for (char& c : noise) c = char(random() & 0xFF);
    // A zip bomb in small: a table of blanks just over the limit packs to a
    // few kilobytes and declares its size.
    const std::string bomb(MaxDesignAuthTableBytes + 1, ' ');
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* fault;
    } cases[] = {
        {"cut short", [&] { writeFile(archive, whole.substr(0, whole.size() / 2)); },
         "it is damaged or not a zip archive"},
        {"random bytes", [&] { writeFile(archive, noise); }, "it is damaged or not a zip archive"},
        {"without a password", [&] { makeArchive("DesignAuth_v2.dat", FourRows, ""); },
         "it is not protected by a password"},
        {"an empty table", [&] { makeArchive("DesignAuth_v2.dat", "\r\n\r\n", "QX417ZB"); },
         "holds no design authority"},
        {"a header line only", [&] { makeArchive("DesignAuth_v2.dat", "Name\r\n", "QX417ZB"); },
         "its table DesignAuth.csv has 1 of the 5 fields"},
        {"no table in it", [&] {
             writeFile(tmp.path() / "stage" / "Other.csv", FourRows);
             zipAddFiles(archive.string(), "Other.csv", (tmp.path() / "stage").string(), "QX417ZB");
         },
         "it holds no DesignAuth.csv"},
        {"a table over the size limit", [&] { makeArchive("DesignAuth_v2.dat", bomb, "QX417ZB"); },
         "its table DesignAuth.csv is larger than 1048576 bytes"},
        {"binary data in its table",
         [&] { makeArchive("DesignAuth_v2.dat", std::string("Rules A,10P2,1,1,0\r\nRules\x01B,9P6,0,0,1\r\n"), "QX417ZB"); },
         "its table DesignAuth.csv holds binary data (a control character) in its line 2, not text"},
    };
    // Each case uses a fresh session with the UI host attached to it, so rows from an earlier case
    // cannot take the place of the table under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(archive);
        c.make();
        WitnessedSession fresh;
        ui.attach(fresh);
        fresh.ProgramFolder = prog();
        ui.host.clear();
        extractFile(fresh);
        ReadCsvFile(fresh);
        // Exactly one message per case: it names the archive and what is wrong, comes from the
        // DesignAuth code, and no later step adds "Subscript out of range".
        ASSERT_EQ(ui.host.messages.size(), 1u) << ui.host.messages.back().text;
        const std::string& text = ui.host.messages[0].text;
        EXPECT_NE(text.find("DesignAuth_v2.dat"), std::string::npos) << text;
        EXPECT_NE(text.find(c.fault), std::string::npos) << text;
        EXPECT_NE(text.find("in QOR.DesignAuth."), std::string::npos) << text;
        EXPECT_EQ(text.find("Subscript out of range"), std::string::npos) << text;
        EXPECT_TRUE(fresh.designAuth.rows.empty());
        EXPECT_TRUE(fresh.designAuth.csv.empty());
    }
    // The UI host is attached to the fixture's session again.
    ui.attach(s);
}

// The archives the build puts into the program folder.
TEST_F(DesignAuthTest, TheShippedArchivesHoldTheUsualAuthorities) {
    // QOR_BIN_DIR is the build's binary folder, where the build puts the archives.
    s.ProgramFolder = QOR_BIN_DIR;
    ASSERT_TRUE(fs::exists(fs::path(QOR_BIN_DIR) / "QOR_install.ini"));
    const auto perms = fs::status(fs::path(QOR_BIN_DIR) / "QOR_install.ini").permissions();
    // The install file, which holds the passwords, has no group or other permission bits.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    for (const char* csv : {"DesignAuth.csv", "designauth.csv"})
        EXPECT_FALSE(fs::exists(fs::path(QOR_BIN_DIR) / csv));

    // Which archive extractFile reads depends on the flag in the shipped install file.
    const bool alternative = AlternativeDesignAuth(s);
    extractFile(s);
    ReadCsvFile(s);
    EXPECT_TRUE(ui.host.messages.empty());
    ASSERT_GE(designAuthNumber(s), 5);
    const std::vector<std::string> wanted = {"BS 9251 : Residential and domestic sprinklers",
                                             "AS2118.1 : Standards Australia - Fire Sprinkler"};
    for (const auto& w : wanted) EXPECT_TRUE(HaveDesignAuthInList(s, w)) << w;
    bool lpc = false, nfpa13 = false, fm = false;
    for (const auto& r : s.designAuth.rows) {
        ASSERT_EQ(r.size(), 5u);
        EXPECT_EQ(r[dac::Name].find(','), std::string::npos);
        // Every shipped row gives 10.2 metres of water per bar.
        EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, r[dac::Name]), 10.2) << r[dac::Name];
        // rfind with position 0 tests that the name starts with the given text.
        lpc |= r[dac::Name].rfind("Loss Prevention Council", 0) == 0 && r[dac::NfpaCode] == "0";
        nfpa13 |= r[dac::Name].rfind("NFPA 13 ", 0) == 0 && r[dac::NfpaCode] == "1";
        fm |= r[dac::Name].rfind("FM Global", 0) == 0 && r[dac::NfpaCode] == "2";
    }
    EXPECT_TRUE(lpc && nfpa13 && fm);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_FALSE(getDefaultDesignAuth(s).empty());
    EXPECT_FALSE(fs::exists(fs::path(QOR_BIN_DIR) / "DesignAuth.csv"));

    // The other archive opens as well.
    const std::string other = alternative ? "DesignAuth_v2.dat" : "ResDesignAuth.dat";
    CIniFile ini;
    ini.Init(std::string(QOR_BIN_DIR) + "/QOR_install.ini");
    const std::string text = zipReadEntry(std::string(QOR_BIN_DIR) + "/" + other, "DesignAuth.csv",
                                          ini.GetStringValue("DesignAuth", alternative ? "Password" : "ResPassword"));
    EXPECT_NE(text.find("BS 9251 : Residential and domestic sprinklers,10P2,"), std::string::npos);
}

// The names that other parts of the program write into header line 5 as
// they stand (the quick-grid estimator's "Loss Prevention Council", the
// project data window's default "BS 9251") are rows of their own in both
// shipped tables, LPC-family rules and hidden from the lists; the rows
// before them keep their numbers, which qor.ini stores as the default.
TEST_F(DesignAuthTest, TheShippedTablesHoldTheShortNamesAsRowsOfTheirOwn) {
    CIniFile ini;
    ini.Init(std::string(QOR_BIN_DIR) + "/QOR_install.ini");
    const struct {
        const char* archive;
        const char* key;
        const char* source;
        const char* firstRow;
    } tables[] = {
        {"DesignAuth_v2.dat", "Password", "DesignAuth.csv",
         "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems,10P2,1,1,0"},
        {"ResDesignAuth.dat", "ResPassword", "ResDesignAuth.csv", "BS 9251 : Residential and domestic sprinklers,10P2,1,1,0"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.archive);
        const std::string text = zipReadEntry(std::string(QOR_BIN_DIR) + "/" + t.archive, "DesignAuth.csv",
                                              ini.GetStringValue("DesignAuth", t.key));
        // The archive's table must match the source table byte for byte.
        EXPECT_EQ(text, readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/designauth" / t.source));
        loadCsvText(s, text);
        EXPECT_EQ(text.substr(0, text.find("\r\n")), t.firstRow);
        // Each short name must have exactly one row, with code "0" and hidden, yet be found by the
        // list check, with type 1 and 10.2.
        for (const char* name : {"Loss Prevention Council", "BS 9251"}) {
            SCOPED_TRACE(name);
            int rows = 0;
            for (const auto& r : s.designAuth.rows) {
                if (r[dac::Name] != name) continue;
                ++rows;
                EXPECT_EQ(r[dac::NfpaCode], "0");
                EXPECT_EQ(r[dac::Show], "0");
            }
            EXPECT_EQ(rows, 1);
            EXPECT_TRUE(HaveDesignAuthInList(s, name));
            EXPECT_EQ(getDesignAuth_NFPA_Type(s, name), 1);
            EXPECT_DOUBLE_EQ(getDesignAuthStaticValue(s, name), 10.2);
        }
    }
    EXPECT_TRUE(ui.host.messages.empty());
}

} // namespace
} // namespace qor::test
