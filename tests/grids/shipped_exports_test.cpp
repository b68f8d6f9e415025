// The export files of the shipped examples after a calculation, read back
// and held against the solved tables they come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "calculation/calc_run.h"
#include "checker/checker.h"
#include "export_fixture.h"
#include "grids/model_export.h"
#include "grids/report_export.h"
#include "grids/summary_grids.h"
#include "grids_fixture.h"
#include "platform/numbers.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// Equal to the precision of the written value: 7 significant digits, or
// the given number of decimals.
void expectNear(const std::string& text, double value, const std::string& what, int decimals = -1) {
    const double v = Val(text);
    const double tolerance =
        decimals >= 0 ? 0.5001 * std::pow(10.0, -decimals) : 1e-5 * std::max(1.0, std::fabs(value)) + 1e-6;
    EXPECT_NEAR(v, value, tolerance) << what << ": " << text;
}

// A number in the system's format (grouped, its own decimal separator).
std::string ungrouped(std::string text) {
    const std::string group = QLocale().groupSeparator().toStdString();
    for (size_t i; !group.empty() && (i = text.find(group)) != std::string::npos;) text.erase(i, group.size());
    const std::string point = QLocale().decimalPoint().toStdString();
    if (const size_t i = text.find(point); i != std::string::npos) text.replace(i, point.size(), ".");
    return text;
}

struct Solved {
    test::ScopedConfigHome config;
    test::ScopedScriptedUi ui;
    test::TempDir tmp;
    test::WitnessedSession s;

    explicit Solved(const char* example) {
        const fs::path source = QOR_SOURCE_DIR;
        ui.host.allowUnscripted = true;
        ui.attach(s);
        s.hosts.warningDialog = [](Session& ss) { ss.IntVars[iv::WarningReply] = 0; };
        s.sd[sdv::ProductTitle] = "QOR";
        s.PdtFolder = (source / "data/program/pipedata").string() + "/";
        DesignAuth::loadCsvText(s, test::readFile(source / "data/designauth/DesignAuth.csv"));
        fs::copy_file(source / "data/examples" / example, tmp / example);
        EXPECT_TRUE(readin(s, (tmp / example).string()));
        checkPrjData(s, CheckMode::Full);
        for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) s.net.HeadSelected[h] = 1;
        RunHydraulicCalculation(s, calcmode::Silent);
        s.IntVars[iv::CalcState] = 3;
    }
};

class ShippedExports : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(ShippedExports, FilesHoldTheSessionsResults) {
    Solved x(GetParam());
    Session& s = x.s;
    const auto& n = s.net;
    ASSERT_GT(s.FloatVars[fv::SourceFlow], 1.0) << "the example was calculated";
    LoadCsvExportDelimiter(s, ";");
    const fs::path out = x.tmp / "rpt";
    fs::create_directory(out);
    ASSERT_EQ(exportReportData(s, out.string()), 4);
    ASSERT_TRUE(ExportHasFile(s));

    // Project file: the source duty and the counts.
    const std::vector<std::string> proj = test::crlfLines(test::readFile(out / "rptProjDat.txt"));
    ASSERT_EQ(proj.size(), 46u);
    expectNear(ungrouped(proj[39]), s.FloatVars[fv::SourceFlow], "source flow", 2);
    expectNear(ungrouped(proj[40]), s.FloatVars[fv::SourcePressure], "source pressure", 3);
    EXPECT_EQ(proj[42], s.sd[sdv::ProjectFilePath]);
    EXPECT_EQ(proj[38], s.IntVars[iv::SelectedWaterSupply] != 0 ? "Pump" : "Source");

    // Pipe file: every pipe with flow, its figures as the tables hold them.
    const std::vector<std::string> pipes = test::crlfLines(test::readFile(out / "rptPipeData.csv"));
    size_t row = 1;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        if (std::fabs(float(n.PipeFloats(p, pf::PipeFlow))) == 0) continue;
        ASSERT_LT(row, pipes.size());
        const std::vector<std::string> f = test::split(pipes[row++], ";");
        const std::string what = "pipe " + std::to_string(p);
        ASSERT_EQ(f.size(), 23u) << what;
        EXPECT_EQ(f[0], std::to_string(n.PipeInts(p, pi::StartNode))) << what;
        EXPECT_EQ(f[1], std::to_string(n.PipeInts(p, pi::EndNode))) << what;
        expectNear(f[5], n.PipeFloats(p, pf::PipeFlow), what + " Q");
        expectNear(f[7], n.PipeInts(p, pi::NominalSize), what + " NB");
        expectNear(f[12], n.PipeFloats(p, pf::PipeLength) + n.PipeFloats(p, pf::AddedLength), what + " L");
        expectNear(f[14], n.PipeFloats(p, pf::TotalLength), what + " T");
        expectNear(f[13], Val(f[14]) - Val(f[12]), what + " F");
        expectNear(f[17], n.PipeFloats(p, pf::StartPressure), what + " P1");
        expectNear(f[19], n.PipeFloats(p, pf::FrictionDrop), what + " Pf");
        expectNear(f[20], n.PipeFloats(p, pf::Velocity), what + " Vel");
        expectNear(f[22], n.PipeFloats(p, pf::EndPressure), what + " P2");
        const double pe = n.PipeFloats(p, pf::StaticHead) * s.FloatVars[fv::FluidSg] / s.FloatVars[fv::WaterMetresPerBar];
        expectNear(f[18], std::fabs(pe) <= 0.001 ? 0 : pe, what + " Pe");
        if (Val(f[19]) != 0) expectNear(f[21], Val(f[19]) * 1000 / Val(f[14]), what + " PL");
    }
    EXPECT_EQ(row, pipes.size());

    // Head file: one row per head, then the hydrants; what they discharge
    // together is what the source supplies.
    const std::vector<std::string> heads = test::crlfLines(test::readFile(out / "rptHeadData.csv"));
    const std::vector<std::string> nodes = test::crlfLines(test::readFile(out / "rptNodeData.csv"));
    const size_t hydrants = findHyd(s).size();
    ASSERT_EQ(heads.size(), size_t(1 + s.IntVars[iv::HeadCount]) + hydrants);
    ASSERT_EQ(nodes.size(), heads.size());
    double discharged = 0;
    for (size_t r = 1; r < heads.size(); ++r) {
        const std::vector<std::string> f = test::split(heads[r], ";");
        const std::vector<std::string> g = test::split(nodes[r], ";");
        ASSERT_EQ(f.size(), 9u) << heads[r];
        ASSERT_EQ(g.size(), 5u) << nodes[r];
        EXPECT_EQ(f[0], g[0]);
        discharged += Val(f[2]);
        if (r > size_t(s.IntVars[iv::HeadCount])) continue;
        const int h = int(r);
        EXPECT_EQ(Val(f[0]), n.PipeInts(int(n.HeadFloats(h, hf::HeadPipe)), pi::EndNode));
        expectNear(f[2], n.HeadFloats(h, hf::HeadFlow), heads[r]);
        expectNear(f[7], n.HeadFloats(h, hf::HeadPressure), heads[r]);
        expectNear(g[3], n.HeadFloats(h, hf::HeadPressure), nodes[r]);
        expectNear(g[4], n.HeadFloats(h, hf::HeadFlow), nodes[r]);
        if (Val(f[3]) > 0) expectNear(f[5], Val(f[2]) / Val(f[3]), heads[r]);
    }
    EXPECT_NEAR(discharged, s.FloatVars[fv::SourceFlow], 0.01 * s.FloatVars[fv::SourceFlow]);

    // Model file: a pipe record per pipe, a node record per pipe end and the
    // source, a nozzle per operating head.
    const std::vector<std::string> has = test::crlfLines(test::readFile(x.tmp / (std::string(GetParam()).substr(0, 8) + ".HAS")));
    int pRecords = 0, nRecords = 0, ndRecords = 0;
    for (const std::string& line : has) {
        const std::vector<std::string> f = test::split(line, ",");
        if (f[0] == "P") {
            ++pRecords;
            ASSERT_EQ(f.size(), 8u) << line;
            EXPECT_EQ(f[1], std::to_string(n.PipeInts(pRecords, pi::StartNode)));
            expectNear(f[4], n.PipeFloats(pRecords, pf::TotalLength), line, 3);
            EXPECT_NEAR(Val(f[7]), n.PipeFloats(pRecords, pf::StaticHead), 0.0005) << line;
        }
        if (f[0] == "N") ++nRecords;
        if (f[0] == "ND") ++ndRecords;
    }
    EXPECT_EQ(pRecords, s.IntVars[iv::PipeCount]);
    EXPECT_EQ(ndRecords, s.IntVars[iv::PipeCount] + 1);
    EXPECT_EQ(nRecords, s.IntVars[iv::HeadCount]);
    EXPECT_EQ(has[4].rfind("'QOR Source Flow & Pressure: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExports, ::testing::Values("Example1.QOR", "Example2.QOR", "Example3.QOR"));

namespace {

// A grid as text, a row a line, then the text colour of every cell.
std::string gridText(const FlexGrid& g) {
    std::string out;
    for (const std::vector<std::string>& row : test::gridTexts(g)) {
        for (const std::string& cell : row) out += cell + "|";
        out += "\n";
    }
    for (int r = 0; r < g.Rows(); ++r) {
        for (int c = 0; c < g.Cols(); ++c) out += std::to_string(g.foreColor(r, c)) + " ";
        out += "\n";
    }
    return out;
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t i = 0; (i = text.find(what, i)) != std::string::npos; i += with.size()) text.replace(i, what.size(), with);
    return text;
}

// Example1 opened, calculated, exported (HAS file and the report files) and
// its summary grids filled, all under the locale the caller set; the date,
// time and folder, which differ from run to run, masked.
std::map<std::string, std::string> example1Written() {
    Solved x("Example1.QOR");
    Session& s = x.s;
    const fs::path out = x.tmp / "rpt";
    fs::create_directory(out);
    EXPECT_EQ(exportReportData(s, out.string() + "/"), 4);
    EXPECT_TRUE(ExportHasFile(s));
    std::map<std::string, std::string> w;
    for (const char* name : {"rptProjDat.txt", "rptPipeData.csv", "rptHeadData.csv", "rptNodeData.csv"})
        w[name] = test::readFile(out / name);
    w["Example1.HAS"] = test::readFile(x.tmp / "Example1.HAS");
    std::vector<std::string> has = test::crlfLines(w["Example1.HAS"]), proj = test::crlfLines(w["rptProjDat.txt"]);
    if (has.size() > 1) has[1] = "'<date, time>";
    if (!proj.empty()) proj.back() = "<date>";
    w["Example1.HAS"] = "";
    for (const std::string& l : has) w["Example1.HAS"] += l + "\n";
    w["rptProjDat.txt"] = "";
    for (const std::string& l : proj) w["rptProjDat.txt"] += replaced(l, x.tmp.str(), "<folder>") + "\n";
    w["heads grid"] = gridText(headSummaryGrid(s));
    w["pipes grid"] = gridText(pipeSummaryGrid(s));
    w["calculation summary"] = s.sd[sdv::CalcSummaryText];
    return w;
}

} // namespace

// Under a decimal-comma locale (the toolkit sets the C library's from the
// desktop's): the HAS file and the CSV files keep the point, the grids and
// the project data file show the locale's one separator, and nothing else
// of a figure changes.
TEST(ShippedExportsUnderACommaLocale, Example1WritesWhatTheCLocaleWritesInItsRegionalForm) {
    std::map<std::string, std::string> plain, comma, regional;
    {
        test::ScopedUserLocale c("C");
        plain = example1Written();
    }
    {
        test::ScopedUserLocale de(test::CommaLocale);
        ASSERT_TRUE(de.active());
        comma = example1Written();
    }
    {
        // Qt's German form with the C library's C locale: the regional
        // figures as they must be, whatever the C library does.
        test::ScopedUserLocale formOnly("C", QLocale(QString::fromStdString(test::CommaLocale).left(5)));
        regional = example1Written();
    }
    ASSERT_FALSE(plain["heads grid"].empty());
    for (const char* name : {"Example1.HAS", "rptPipeData.csv", "rptHeadData.csv", "rptNodeData.csv"})
        EXPECT_EQ(comma[name], plain[name]) << name;
    for (const char* name : {"heads grid", "pipes grid"})
        EXPECT_EQ(comma[name], replaced(plain[name], ".", ",")) << name;
    for (const auto& [name, text] : comma) EXPECT_EQ(text, regional[name]) << name;

    // The source duty in the project data file: German grouping and the one
    // decimal comma, the C locale's figures otherwise.
    const auto lines = [](const std::string& text) { return test::crlfLines(replaced(text, "\n", "\r\n")); };
    const std::vector<std::string> de = lines(comma["rptProjDat.txt"]), c = lines(plain["rptProjDat.txt"]);
    ASSERT_EQ(de.size(), 46u);
    ASSERT_EQ(c.size(), 46u);
    for (size_t line : {39u, 40u}) {
        EXPECT_EQ(std::count(de[line].begin(), de[line].end(), ','), 1) << de[line];
        EXPECT_EQ(replaced(replaced(de[line], ".", ""), ",", "."), c[line]) << de[line];
    }
}
