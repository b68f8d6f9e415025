#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "../core/settings_test_env.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "platform/text.h"
#include "calculation/summary_actions.h"
#include "grids/csv_settings.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct CalcCsvSettings : ::testing::Test {
    test::ScopedConfigHome config;
    test::ScopedScriptedUi ui;
    Session s;
    test::TempDir jobs;
    void SetUp() override {
        ui.attach(s);
        s.sd[sdv::ProjectFilePath] = (jobs / "Site A.QOR").string();
    }
    void makeIni() { fs::create_directories(config.dir / "qor"); test::writeFile(config.dir / "qor" / "qor.ini", ""); }
    std::string stored(const char* key) { return GetIniSetting(s, "CalcCSV", key, "(none)"); }
};

} // namespace

TEST_F(CalcCsvSettings, TheFormShowsWhatIsStored) {
    // No settings file at all, then no keys: the defaults.
    CalcCsvForm f = loadCalcCsvForm(s);
    EXPECT_EQ(f.delimiter, ",");
    EXPECT_FALSE(f.useQuotes);
    makeIni();
    f = loadCalcCsvForm(s);
    EXPECT_EQ(f.delimiter, ",");
    EXPECT_FALSE(f.useQuotes);
    EXPECT_FALSE(f.canDelete);

    struct Case {
        const char* delimiter;
        const char* quotes;
        const char* shown;
        bool checked;
    };
    for (const Case& c : {Case{";", "1", ";", true}, Case{"#", "yes", "#", true}, Case{"|", "0", "|", false},
                          Case{"", "", ",", false}}) {
        SaveIniSetting(s, "CalcCSV", "Deliniter", c.delimiter);
        SaveIniSetting(s, "CalcCSV", "Quotes", c.quotes);
        f = loadCalcCsvForm(s);
        EXPECT_EQ(f.delimiter, c.shown) << c.delimiter;
        EXPECT_EQ(f.useQuotes, c.checked) << c.quotes;
    }
    EXPECT_EQ(calcCsvDelimiterChoices(), (std::vector<std::string>{",", ";", "|", " "}));

    // The delete button follows the project's results file.
    test::writeFile(jobs / "Site A.CSV", "x\r\n");
    EXPECT_TRUE(loadCalcCsvForm(s).canDelete);
    EXPECT_TRUE(ui.host.messages.empty());
}

// A delimiter in letters the Windows-1252 log cannot keep, stored before
// the settings window refused them or by hand, is named at Log to CSV and
// nothing is written; one it keeps is written as its byte.
TEST_F(CalcCsvSettings, LogToCsvNamesADelimiterTheLogCannotKeep) {
    makeIni();
    qor::test::setHeader(s, hl::AreaReference, "Area A");
    const fs::path log = jobs / "Site A.CSV";
    test::writeFile(log, "x\r\n");
    for (const char* delimiter : {"\xCE\xA9", "\xCE\xBB"}) { // "Ω", "λ" as qor.ini keeps them
        SCOPED_TRACE(delimiter);
        SaveIniSetting(s, "CalcCSV", "Deliniter", delimiter);
        ui.host.clear();
        EXPECT_FALSE(appendResultsCsv(s));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& m = ui.host.messages[0].text;
        EXPECT_EQ(m.rfind("The calculation-results file holds Windows-1252 text", 0), 0u) << m;
        EXPECT_NE(m.find(std::string("Delimiter: ") + delimiter + "\r\n"), std::string::npos) << m;
        EXPECT_EQ(test::readFile(log), "x\r\n");
    }
    SaveIniSetting(s, "CalcCSV", "Deliniter", "\xC2\xA7"); // "§", which Windows-1252 holds
    ui.host.clear();
    EXPECT_TRUE(appendResultsCsv(s));
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_NE(test::readFile(log).find("Area A\xA7"), std::string::npos) << test::readFile(log);
}

// What Log to CSV writes without asked-for quotes reads back, by its
// delimiter, as the fields it wrote: a text holding the delimiter or a
// quote is quoted.
TEST_F(CalcCsvSettings, LogToCsvReadsBackAsTheFieldsItWrote) {
    makeIni();
    qor::test::setHeader(s, hl::AreaReference, "Area A, level 1");
    qor::test::storeAsRead(s, hl::Comments, "Phase 2; north wing | \"B\" #3");
    const fs::path log = jobs / "Site A.CSV";
    for (const char* delimiter : {",", ";", " ", " | ", "#"})
        for (const char* quotes : {"0"}) {
            SCOPED_TRACE(std::string(delimiter) + " quotes " + quotes);
            SaveIniSetting(s, "CalcCSV", "Deliniter", delimiter[0] == ' ' ? "\"" + std::string(delimiter) + "\"" : delimiter);
            SaveIniSetting(s, "CalcCSV", "Quotes", quotes);
            fs::remove(log);
            ui.host.clear();
            ASSERT_TRUE(appendResultsCsv(s));
            EXPECT_TRUE(ui.host.messages.empty());
            std::string line = test::readFile(log);
            ASSERT_GE(line.size(), 2u);
            line.resize(line.size() - 2);
            const std::vector<std::string> fields = csvLineFields(line, delimiter);
            ASSERT_EQ(fields.size(), 4u) << line;
            EXPECT_EQ(Trim(fields[0]), "Area A, level 1") << line;
            EXPECT_EQ(Trim(fields[3]), "Phase 2; north wing | \"B\" #3") << line;
        }
}

TEST_F(CalcCsvSettings, OkStoresTheDelimiterAndTheQuotesUnderTheirOwnKeys) {
    makeIni();
    struct Case {
        const char* delimiter;
        bool quotes;
        const char* storedQuotes;
    };
    for (const Case& c : {Case{"#", true, "1"}, Case{" ", false, "0"}, Case{";", true, "1"}, Case{" | ", false, "0"}}) {
        saveCalcCsvSettings(s, c.delimiter, c.quotes);
        // What is stored is what the results file is then written with.
        EXPECT_EQ(readCalcCsvSettings(s).delimiter, c.delimiter);
        EXPECT_EQ(readCalcCsvSettings(s).quotes, c.quotes);
        EXPECT_EQ(loadCalcCsvForm(s).delimiter, c.delimiter);
        EXPECT_EQ(stored("Quotes"), c.storedQuotes);
    }
    // The blank, which the settings file would trim away, is kept in quotes.
    saveCalcCsvSettings(s, " ", false);
    EXPECT_EQ(stored("Deliniter"), "\" \"");
    // An empty delimiter is stored empty and reads back as the comma.
    saveCalcCsvSettings(s, "", false);
    EXPECT_EQ(stored("Deliniter"), "(none)");
    EXPECT_EQ(loadCalcCsvForm(s).delimiter, ",");
    const std::string ini = test::readFile(config.dir / "qor" / "qor.ini");
    EXPECT_NE(ini.find("[CalcCSV]"), std::string::npos);
    EXPECT_NE(ini.find("Deliniter="), std::string::npos);
}

TEST_F(CalcCsvSettings, DeleteAsksFirstAndReportsWhatItCannotDo) {
    makeIni();
    saveCalcCsvSettings(s, ";", true);
    const fs::path csv = jobs / "Site A.CSV";
    test::writeFile(csv, "x\r\n");

    ui.host.replies = {MsgReply::No};
    EXPECT_EQ(deleteResultsCsv(s), CsvDeleteResult::NotAsked);
    EXPECT_TRUE(fs::exists(csv));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Delete the existing CSV file for this project? ");
    EXPECT_EQ(ui.host.messages[0].title, "Delete CSF file");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Question);

    ui.host.clear();
    ui.host.replies = {MsgReply::Yes};
    EXPECT_EQ(deleteResultsCsv(s), CsvDeleteResult::Deleted);
    EXPECT_FALSE(fs::exists(csv));
    EXPECT_EQ(ui.host.messages.size(), 1u);

    // Already gone: said so.
    ui.host.clear();
    ui.host.replies = {MsgReply::Yes, MsgReply::OK};
    EXPECT_EQ(deleteResultsCsv(s), CsvDeleteResult::Missing);
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_NE(ui.host.messages[1].text.find("no CSV file"), std::string::npos);

    // A file in a folder that may not be changed stays, and is reported.
    if (geteuid() != 0) {
        test::writeFile(csv, "x\r\n");
        fs::permissions(jobs.path(), fs::perms::owner_write, fs::perm_options::remove);
        ui.host.clear();
        ui.host.replies = {MsgReply::Yes, MsgReply::OK};
        EXPECT_EQ(deleteResultsCsv(s), CsvDeleteResult::Failed);
        fs::permissions(jobs.path(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_TRUE(fs::exists(csv));
        ASSERT_EQ(ui.host.messages.size(), 2u);
        EXPECT_NE(ui.host.messages[1].text.find("could not be deleted"), std::string::npos);
    }
    // The settings are never touched by a delete.
    EXPECT_EQ(stored("Deliniter"), ";");
    EXPECT_EQ(stored("Quotes"), "1");
}
