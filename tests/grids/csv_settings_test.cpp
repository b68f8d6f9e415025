#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "../core/settings_test_env.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "platform/text.h"
#include "calculation/summary_actions.h"
#include "grids/csv_settings.h"
#include "projectfiles/header_line.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct CalcCsvSettings : ::testing::Test {
    test::ScopedConfigHome config;
    test::ScopedScriptedUi ui;
    test::WitnessedSession s;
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

// A CSV line read as a spreadsheet reads it, on its own here so that the
// program's reading cannot vouch for itself: a double quote opens a field
// only as the field's first letter (then "" is a quote and the delimiter a
// letter until the closing quote); anywhere else a quote, like a blank, is
// a letter of the field.
static std::vector<std::string> spreadsheetFields(const std::string& line, const std::string& delimiter) {
    std::vector<std::string> fields(1);
    bool inQuotes = false, atStart = true;
    for (std::size_t i = 0; i < line.size();) {
        if (inQuotes) {
            if (line.compare(i, 2, "\"\"") == 0) {
                fields.back() += '"';
                i += 2;
            } else if (line[i] == '"') {
                inQuotes = false;
                ++i;
            } else {
                fields.back() += line[i++];
            }
        } else if (line.compare(i, delimiter.size(), delimiter) == 0) {
            fields.emplace_back();
            atStart = true;
            i += delimiter.size();
        } else {
            if (atStart && line[i] == '"') inQuotes = true;
            else fields.back() += line[i];
            atStart = false;
            ++i;
        }
    }
    return fields;
}

// Every line Log to CSV writes reads back, by its delimiter as a
// spreadsheet reads it, as the fields it wrote: a text holding the
// delimiter, quotes or blanks is quoted with its quotes doubled and no
// blanks between the delimiter and its opening quote, whether quotes were
// asked for or not. Unquoted cells may carry the print zone's blanks before
// them, nothing else.
TEST_F(CalcCsvSettings, LogToCsvReadsBackAsASpreadsheetReadsIt) {
    makeIni();
    s.FloatVars[fv::SourceFlow] = 1463.58;
    s.FloatVars[fv::SourcePressure] = 2.587;
    const fs::path log = jobs / "Site A.CSV";
    struct Texts {
        const char* area;
        const char* comments;
    };
    const Texts texts[] = {
        {"Area A", "first, \"line\""},
        {"Area A, level 1; \"B\"", "Phase 2; north wing # \"B\"\t#3"},
        {" Area A ", "  two blanks before, one after "},
        {"Area A", "Branched system"},
        {"\"Quoted\"", "ends with a quote \""},
        {"Area A", ""},
    };
    for (const char* delimiter : {",", ";", "#", "\t", " "})
        for (const bool quotes : {false, true})
            for (const Texts& x : texts) {
                SCOPED_TRACE(std::string("[") + delimiter + "] quotes " + (quotes ? "on " : "off ") + x.comments);
                ASSERT_TRUE(setHeaderLine(s, hl::AreaReference, x.area, "Area reference"));
                ASSERT_TRUE(setHeaderLine(s, hl::Comments, x.comments, "Comments"));
                saveCalcCsvSettings(s, delimiter, quotes);
                ASSERT_EQ(readCalcCsvSettings(s).delimiter, delimiter);
                fs::remove(log);
                ui.host.clear();
                ASSERT_TRUE(appendResultsCsv(s));
                EXPECT_TRUE(ui.host.messages.empty());
                std::string line = test::readFile(log);
                ASSERT_GE(line.size(), 2u);
                ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
                line.resize(line.size() - 2);
                const std::vector<std::string> cells = spreadsheetFields(line, delimiter);
                ASSERT_EQ(cells.size(), 4u) << line;
                const auto cellOf = [&](std::size_t i, const std::string& meant) {
                    const std::string& c = cells[i];
                    if (c == meant) return;
                    // The print zone's blanks, only before an unquoted text
                    // that begins with none.
                    const std::size_t pad = c.find_first_not_of(' ');
                    const std::string rest = pad == std::string::npos ? std::string() : c.substr(pad);
                    EXPECT_TRUE(rest == meant && (meant.empty() || meant.front() != ' '))
                        << "cell " << i << " [" << c << "] of " << line;
                };
                cellOf(0, x.area);
                cellOf(1, "1463.6");
                cellOf(2, "2.587");
                cellOf(3, x.comments);
            }
}

// The line of a comment with a comma after the print zone's blanks: the
// quote follows the delimiter at once.
TEST_F(CalcCsvSettings, AQuotedFieldFollowsItsDelimiterAtOnce) {
    makeIni();
    s.FloatVars[fv::SourceFlow] = 1463.58;
    s.FloatVars[fv::SourcePressure] = 2.587;
    ASSERT_TRUE(setHeaderLine(s, hl::AreaReference, "Area A", "Area reference"));
    ASSERT_TRUE(setHeaderLine(s, hl::Comments, "first, \"line\"", "Comments"));
    EXPECT_EQ(resultsCsvLine(s, ",", false), "Area A,       1463.6,       2.587,\"first, \"\"line\"\"\"\r\n");
    EXPECT_EQ(resultsCsvLine(s, ";", true), "\"Area A\";\"1463.6\";\"2.587\";\"first, \"\"line\"\"\"\r\n");
    // A line with blanks before a quote is one the program's reading
    // refuses, as a spreadsheet would split it.
    EXPECT_NE(resultsCsvLineRefusal(s, "Area A,       1463.6,       2.587,        \"first, \"\"line\"\"\"\r\n", ",", false),
              "");
    EXPECT_EQ(resultsCsvLineRefusal(s, resultsCsvLine(s, ",", false), ",", false), "");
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
