#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <cerrno>
#include <filesystem>

#include "export_fixture.h"
#include "grids/model_export.h"
#include "platform/errors.h"
#include "projectfiles/file_errors.h"
#include "support/header_lines_in.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct ModelExport : test::ExportNetwork {
    void SetUp() override {
        test::ExportNetwork::SetUp();
        s.net.HeadFloats(1, hf::KFactor) = 80;
        s.net.HeadFloats(2, hf::KFactor) = 90;
        s.FloatVars[fv::SourceFlow] = 400;
        s.FloatVars[fv::SourcePressure] = 2.5;
        s.sd[sdv::ProjectFilePath] = (jobs / "Site.QOR").string();
        s.WaterSupplyPoints[1] = {0, 4.6, 250, 4.5, 500, 4.3, 750, 4, 1000, 3.6, 1250, 3.1, 1500, 2.5, 1750, 1.8, 5};
    }
    // The file's lines without the date and time of line 2.
    std::vector<std::string> lines() {
        std::vector<std::string> L = test::crlfLines(hasFileText(s));
        EXPECT_GE(L.size(), 2u);
        if (L.size() >= 2) L.erase(L.begin() + 1);
        return L;
    }
    test::TempDir jobs;
};

const std::vector<std::string> SmallNetwork = {
    "'HAS file ver 3",
    "'File: Site.QOR",
    "'QOR Source Flow & Pressure: 400.00  L/min @ 2.500 Bar",
    "'Calculation Parameters",
    "EQ=HW",
    "SP=0.1000",
    "'Pipe data - S Node, E Node, Pipe Dia, Length, HWF, DW, Static",
    "P,1,10,53.10,6.250,120,0.046,4.000",
    "P,10,20,27.30,3.500,120,0.046,0.000",
    "P,10,30,27.30,3.500,120,0.046,0.000",
    "P,10,40,27.30,3.500,120,0.046,0.000",
    "'Start of nozzle data - Node#, k Factor, Area, Reqd Dens, MinP",
    "N,20,80.00,12.00,5.00,0.5625",
    "N,30,90.00,9.00,5.00,0.35",
    "'Hydrant data - Node#, flow",
    "H,40,139.5",
    "'Orifice plates - Start Node, End Node, K factor",
    "'Pressure Drop - Start Node, End Node, PD bar",
    "'Node data, X, Y, Z",
    "ND,1,0.000,0.000,0.000",
    "ND,10,0.000,0.000,4.000",
    "ND,20,3.000,0.000,4.000",
    "ND,30,6.000,0.000,4.000",
    "ND,40,0.000,-3.000,3.500",
};

} // namespace

TEST_F(ModelExport, SmallNetworkGivesEveryRecordInOrder) {
    EXPECT_EQ(lines(), SmallNetwork);
    const std::string stamp = test::crlfLines(hasFileText(s))[1];
    EXPECT_EQ(stamp.rfind("'", 0), 0u);
    EXPECT_NE(stamp.find(", "), std::string::npos);
}

TEST_F(ModelExport, OptionalBlocksAndParameters) {
    auto& iv = s.IntVars;
    auto& fv = s.FloatVars;
    qor::test::setHeader(s, hl::ProjectName, "Site A");
    iv[iv::PressureLossRule] = 2;
    fv[fv::FluidDensity] = 998;
    fv[fv::FluidViscosity] = 0.95;
    iv[iv::SelectedWaterSupply] = 1;
    s.net.PipeFloats(3, pf::OrificeK) = 45.5;
    s.net.PipeFloats(2, pf::ExtraDrop) = 0.1234;
    s.net.HeadSelected[2] = 0; // not operating: no nozzle record
    s.net.PipeFloats(3, pf::PipeFlow) = 0; // without flow still a pipe and a node

    const std::vector<std::string> L = lines();
    std::vector<std::string> expected = SmallNetwork;
    expected.insert(expected.begin() + 1, "'Site A");
    const auto at = [&](const std::string& line) { return std::find(expected.begin(), expected.end(), line); };
    expected.erase(at("EQ=HW"));
    expected.insert(at("SP=0.1000"), {"EQ=DW", "DN=998", "CP=0.95"});
    expected.erase(at("N,30,90.00,9.00,5.00,0.35"));
    // The pump adjustment of 5 m of water adds 0.5 bar at every point.
    expected.insert(at("'Orifice plates - Start Node, End Node, K factor"),
                    {"'Pump data", "PF,0,250,500,750,1000,1250,1500,1750",
                     "PP,5.100,5.000,4.800,4.500,4.100,3.600,3.000,2.300"});
    expected.insert(at("'Pressure Drop - Start Node, End Node, PD bar"), "OP,10,30,45.5");
    expected.insert(at("'Node data, X, Y, Z"), "DP,10,20,0.123");
    EXPECT_EQ(L, expected);

    // No metres per bar from the design authority: 0.1 bar a metre.
    fv[fv::WaterMetresPerBar] = 0;
    const std::vector<std::string> M = lines();
    EXPECT_NE(std::find(M.begin(), M.end(), "SP=0.1"), M.end());
    EXPECT_NE(std::find(M.begin(), M.end(), "PP,5.100,5.000,4.800,4.500,4.100,3.600,3.000,2.300"), M.end());
}

TEST_F(ModelExport, NumbersKeepThePointAndNoGroupingInEveryLocale) {
    test::ScopedUserLocale de(test::CommaLocale);
    s.net.PipeFloats(1, pf::TotalLength) = 1234.5;
    s.FloatVars[fv::SourceFlow] = 1500;
    s.net.PipeFloats(4, pf::HydrantFlow) = 1250.5;
    s.IntVars[iv::SelectedWaterSupply] = 1;
    const std::vector<std::string> L = lines();
    EXPECT_EQ(L[2], "'QOR Source Flow & Pressure: 1500.00  L/min @ 2.500 Bar");
    EXPECT_EQ(L[7], "P,1,10,53.10,1234.500,120,0.046,4.000");
    EXPECT_NE(std::find(L.begin(), L.end(), "H,40,1250.5"), L.end());
    EXPECT_NE(std::find(L.begin(), L.end(), "PF,0,250,500,750,1000,1250,1500,1750"), L.end());
}

// Line 2 of the file (Windows-1252) holds today's date in the system's short
// form where Windows-1252 holds every letter of it, else in a plain form
// (ASCII digits, the English month), then the time in the long form without
// its zone: never a "?" for a letter, nor "()" left from the zone (Persian
// gave "'????/??/??, 2:48:09()").
TEST_F(ModelExport, TheStampIsADateAndTimeTheFileCanHoldInEveryLocale) {
    const struct {
        const char* locale;
        const char* dateIn; // the locale whose short form the date takes
    } rows[] = {{"de_DE.UTF-8", "de_DE"}, {"fr_FR.UTF-8", "fr_FR"}, {"ru_RU.UTF-8", "ru_RU"},
                {"ar_EG.UTF-8", "C"},     {"fa_IR.UTF-8", "C"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.locale);
        test::ScopedUserLocale user(r.locale);
        ASSERT_TRUE(ExportHasFile(s));
        const std::string stamp = test::crlfLines(test::readFile(jobs / "Site.HAS"))[1];
        const QDate today = QDate::currentDate();
        const QLocale dateIn = std::string(r.dateIn) == "C" ? QLocale::c() : QLocale(r.dateIn);
        const std::string date = "'" + dateIn.toString(today, QLocale::ShortFormat).toStdString() + ", ";
        ASSERT_EQ(stamp.substr(0, date.size()), date) << stamp;
        const QString time = QString::fromLatin1(stamp.substr(date.size()));
        EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(time).hasMatch()) << stamp;
    }
}

TEST_F(ModelExport, NozzleMinimumPressure) {
    struct Case {
        double minP, area, density, k, p;
    };
    // (60 / 80)^2 = 0.5625; a K of 0 or no area leaves the minimum; a
    // higher minimum stands; the values count as written to 2 decimals.
    for (const Case& c : {Case{0.5, 12, 5, 80, 0.5625}, Case{0.5, 12, 5, 0, 0.5}, Case{0.5, 0, 5, 80, 0.5},
                          Case{1.0, 12, 5, 80, 1.0}, Case{0.5, 12.004, 5.001, 80.004, 0.5625},
                          Case{0.5, 9, 5, 57, (45.0 / 57) * (45.0 / 57)}})
        EXPECT_DOUBLE_EQ(nozzleMinPressure(c.minP, c.area, c.density, c.k), c.p) << c.area << " " << c.k;
}

TEST_F(ModelExport, WritesBesideTheProjectOnlyWhenNamedAndOnlyWhole) {
    EXPECT_EQ(hasFileName(s), (jobs / "Site.HAS").string());
    s.sd[sdv::ProjectFilePath] = "/jobs/Block B.v2.QOR";
    EXPECT_EQ(hasFileName(s), "/jobs/Block B.v2.HAS");

    // An untitled project has no folder: refused with a request to save.
    for (const char* untitled : {"[Untitled]", ""}) {
        ui.host.clear();
        s.sd[sdv::ProjectFilePath] = untitled;
        EXPECT_FALSE(ExportHasFile(s));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Export HAS File");
        EXPECT_NE(ui.host.messages[0].text.find("save the project first"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists("HAS"));
    EXPECT_FALSE(fs::exists("[Untitled].HAS"));

    ui.host.clear();
    s.sd[sdv::ProjectFilePath] = (jobs / "Site.QOR").string();
    test::writeFile(jobs / "Site.HAS", "old");
    EXPECT_TRUE(ExportHasFile(s));
    const std::vector<std::string> written = test::crlfLines(test::readFile(jobs / "Site.HAS"));
    std::vector<std::string> withoutStamp = written;
    withoutStamp.erase(withoutStamp.begin() + 1);
    EXPECT_EQ(withoutStamp, SmallNetwork);
    EXPECT_TRUE(ui.host.messages.empty()); // nothing shown on success

    // A full disk: the error goes to the command's trap, the old file stays.
    test::writeFile(jobs / "Site.HAS", "old");
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Write ? ENOSPC : 0; };
    try {
        ExportHasFile(s);
        ADD_FAILURE() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), err::DiskFull);
        EXPECT_EQ(e.description(), "The HAS file could not be written to " + (jobs / "Site.HAS").string() + ": Disk full");
    }
    EXPECT_EQ(test::readFile(jobs / "Site.HAS"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(jobs.path()), fs::directory_iterator()), 1);
}

// The figures of a run that did not balance go out with the same records, and
// a comment under the duty, which the reading program passes over, says so.
TEST_F(ModelExport, ARunThatDidNotBalanceIsNamedInACommentUnderTheDuty) {
    const struct {
        const char* duty; // as the end of the run left it
        bool marked;
    } cases[] = {
        {"Calculation Incomplete", true},
        {"Supply Duty =   400.0 L/min @   2.500 bar", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duty);
        s.sd[sdv::CalcSummaryTitle] = c.duty;
        ASSERT_TRUE(ExportHasFile(s));
        std::vector<std::string> written = test::crlfLines(test::readFile(jobs / "Site.HAS"));
        written.erase(written.begin() + 1);
        std::vector<std::string> expected = SmallNetwork;
        if (c.marked) expected.insert(expected.begin() + 3, "'Calculation Incomplete");
        EXPECT_EQ(written, expected);
    }
}
