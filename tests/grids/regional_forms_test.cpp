// Example1 calculated under each desktop a designer may have: the figures
// the user meets in the regional form (the results log, rptProjDat.txt, the
// pipe grid's Static column) and the calculation summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calculation/summary_actions.h"
#include "export_fixture.h"
#include "grids/report_export.h"
#include "grids/summary_grids.h"
#include "grids_fixture.h"
#include "platform/text_encoding.h"
#include "support/user_locale.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

struct Written {
    std::string log;                  // the results log after one Log to CSV
    std::vector<std::string> project; // rptProjDat.txt, line by line
    std::vector<std::string> statics; // the pipe grid's Static cells
    std::vector<std::string> pipeRow; // the pipe grid's first pipe row
    std::string summary; // a line a "\n"
};

Written example1Under(const std::string& locale) {
    ScopedUserLocale user(locale);
    GridSession env;
    Session& s = env.s();
    env.calculateExample("Example1.QOR");
    Written w;
    EXPECT_TRUE(appendResultsCsv(s));
    w.log = readFile(fs::path(s.sd[sdv::ProjectFilePath]).replace_extension("CSV"));
    const fs::path out = env.tmp.path() / "rpt";
    fs::create_directory(out);
    EXPECT_EQ(exportReportData(s, out.string() + "/"), 4);
    // Read back by its encoding: a path with letters Windows-1252 lacks
    // makes the whole file UTF-8.
    w.project = crlfLines(decodeFileText(readFile(out / "rptProjDat.txt")).text);
    const FlexGrid grid = pipeSummaryGrid(s);
    for (int r = 2; r < grid.Rows(); ++r) w.statics.push_back(grid.TextMatrix(r, pg::Static));
    for (int c = 0; c < grid.Cols(); ++c) w.pipeRow.push_back(grid.TextMatrix(2, c));
    // Its lines but the time the run took and the project's folder.
    for (const std::string& line : crlfLines(s.sd[sdv::CalcSummaryText]))
        if (line.rfind("    Calculation time:", 0) != 0 && line.rfind("End of summary for ", 0) != 0)
            w.summary += line + "\n";
    return w;
}

// The fields of a CSV line as a spreadsheet reads them: split at the
// delimiter, blanks round a field dropped.
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields = split(line, ",");
    for (std::string& f : fields) {
        f.erase(0, f.find_first_not_of(' '));
        f.erase(f.find_last_not_of(' ') + 1);
    }
    return fields;
}

TEST(RegionalForms, EachDesktopGetsOneFormItsTargetsHoldAndTheFiguresOfTheCLocale) {
    struct Case {
        const char* locale;
        // rptProjDat.txt: the source flow (line 40), pressure (line 41) and
        // the supply's pressures (line 45), in the locale's marks where
        // Windows-1252 has a byte for them.
        std::string flow, pressure, supplyPressures;
        // The pipe grid: the Static cells of 0 and 3.5 m, the first pipe's
        // row.
        std::string staticZero, staticRise;
        std::vector<std::string> pipeRow;
    };
    const std::vector<std::string> pointRow = {"1",     "10",    "100",   "MS",    "1463.58", "2.80",
                                               "7.100", "0.062", "0.000", "2.587", "2.525",   "0.062"};
    auto commaRow = pointRow;
    for (std::string& cell : commaRow)
        if (const size_t at = cell.find('.'); at != std::string::npos) cell[at] = ',';
    const std::string pointSupply = "Pressure (Bar) : 4.600, 4.500, 4.300, 4.000, 3.600, 3.100, 2.500, 1.800";
    std::string commaSupply = pointSupply;
    for (char& c : commaSupply)
        if (c == '.') c = ',';
    const Case cases[] = {
        {"de_DE.UTF-8", "1.463,58", "2,587", commaSupply, "0,000", "3,500", commaRow},
        // The narrow no-break space has no Windows-1252 byte: no grouping.
        {"fr_FR.UTF-8", "1463,58", "2,587", commaSupply, "0,000", "3,500", commaRow},
        {"ru_RU.UTF-8", "1\xA0" "463,58", "2,587", commaSupply, "0,000", "3,500", commaRow},
        // Arabic and Persian marks go with their own digits; the program
        // writes ASCII ones, and so the marks that go with them.
        {"ar_EG.UTF-8", "1463.58", "2.587", pointSupply, "0.000", "3.500", pointRow},
        {"fa_IR.UTF-8", "1463.58", "2.587", pointSupply, "0.000", "3.500", pointRow},
    };
    const Written c = example1Under("C");
    ASSERT_EQ(c.project.size(), 46u);
    ASSERT_FALSE(c.summary.empty());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.locale);
        const Written w = example1Under(k.locale);

        // Log to CSV: four fields whatever the decimal mark, the figures a
        // spreadsheet takes as they are.
        ASSERT_TRUE(w.log.size() >= 2 && w.log.substr(w.log.size() - 2) == "\r\n") << w.log;
        const std::vector<std::string> f = csvFields(w.log.substr(0, w.log.size() - 2));
        EXPECT_EQ(f.size(), 4u) << w.log;
        if (f.size() == 4) {
            EXPECT_EQ(f[0], "Most Unfavourable");
            EXPECT_EQ(f[1], "1463.6");
            EXPECT_EQ(f[2], "2.587");
        }
        EXPECT_EQ(w.log, c.log);

        // rptProjDat.txt: not one "?" and the Windows-1252 form.
        ASSERT_EQ(w.project.size(), 46u);
        for (size_t l = 0; l + 1 < w.project.size(); ++l)
            EXPECT_EQ(w.project[l].find('?'), std::string::npos) << "line " << l + 1 << ": " << w.project[l];
        EXPECT_EQ(c.project[39], "1463.58");
        EXPECT_EQ(w.project[39], k.flow);
        EXPECT_EQ(w.project[40], k.pressure);
        EXPECT_EQ(w.project[44], k.supplyPressures);

        // The pipe grid: the Static column in the marks and digits of the
        // others.
        ASSERT_EQ(w.statics.size(), c.statics.size());
        for (const std::string& cell : w.statics) EXPECT_TRUE(cell == k.staticZero || cell == k.staticRise) << cell;
        EXPECT_NE(std::find(w.statics.begin(), w.statics.end(), k.staticRise), w.statics.end());
        EXPECT_EQ(w.pipeRow, k.pipeRow);

        // The summary: one form, fmtNum's, in every locale.
        EXPECT_EQ(w.summary.substr(0, w.summary.find('\n', w.summary.find('\n') + 1) + 1),
                  "Source Duty: 870.4 L/min 1.163 bar\n   Design Efficiency:    52 %\n");
        EXPECT_EQ(w.summary, c.summary);
    }
}

} // namespace
} // namespace qor::test
