#include <gtest/gtest.h>

#include <QDate>
#include <cerrno>
#include <filesystem>
#include <map>

#include "calculation/summary_actions.h"
#include "core/ini_file.h"
#include "export_fixture.h"
#include "grids/report_export.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "projectfiles/file_errors.h"
#include "support/header_lines_in.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct ReportExport : test::ExportNetwork {
    void SetUp() override {
        test::ExportNetwork::SetUp();
        s.VersionText = "1.0.7";
        s.Company.userNumber = "00042";
        s.Company.name = "Fl\xF6tner Fire Ltd"; // a Windows-1252 letter, kept as its byte
        for (int i = 0; i < 5; ++i) s.Company.address[i] = "Address " + std::to_string(i + 1);
        s.Company.telephone = "0161 000 0000";
        s.Company.fax = "0161 000 0001";
        for (int l = hl::First; l <= hl::Last; ++l) qor::test::setHeader(s, l, "Header " + std::to_string(l));
        qor::test::setHeader(s, hl::WaterSupply, "None");
        s.sd[sdv::ProjectFilePath] = "/jobs/Site A.QOR";
        auto& fv = s.FloatVars;
        fv[fv::MaxZ] = 4;
        fv[fv::PipeVolume] = 0.0123;
        fv[fv::HighestVelocity] = 3.014;
        fv[fv::TotalHeadArea] = 21;
        fv[fv::RemoteHeadsArea] = 21;
        fv[fv::RemoteHeadsDensity] = 12.384;
        fv[fv::SourceFlow] = 400;
        fv[fv::SourcePressure] = 2.5;
        s.IntVars[iv::ReferenceHeadNode] = 20;
        s.WaterSupplyPoints[1] = {0, 4.6, 250, 4.5, 500, 4.3, 750, 4, 1000, 3.6, 1250, 3.1, 1500, 2.5, 1750, 1.8, 0};
    }
    std::vector<std::string> projLines() { return test::crlfLines(projInfoText(s)); }
};

} // namespace

TEST_F(ReportExport, ProjectFileHasItsFortySixLinesInOrder) {
    const std::vector<std::string> expected = {
        "1.0.7", "00042", "Fl\xF6tner Fire Ltd", "Address 1", "Address 2", "Address 3", "Address 4", "Address 5",
        "0161 000 0000", "0161 000 0001", "Web site address", "email address",
        "Header 1", "Header 2", "Header 3", "Header 4", "Header 5", "Header 6", "Header 7", "Header 8", "Header 9",
        "None", "Header 11", "Header 12", "Header 13", "Header 14", "Header 15", "Header 16", "Header 17",
        "Header 18",
        "2.00 & 1 hydrant", // 31
        "4.00", "Hazen Williams", "0.01", "3.01", "21", "12.38", "20",
        "Source", "400.00", "2.500", "1", "/jobs/Site A.QOR", "", "",
        QLocale().toString(QDate::currentDate(), QLocale::LongFormat).toStdString()};
    EXPECT_EQ(projLines(), expected);
}

// rptProjDat.txt is Windows-1252: its last line holds today's date in the
// system's long form where Windows-1252 holds every letter of it (French
// "décembre" as its byte), else in the plain form "Monday, 14 December
// 2026", never a "?" for a letter (Russian gave "???????????, 14 ??????? 2026
// ?.").
TEST_F(ReportExport, TheDateIsOneTheFileCanHoldInEveryLocale) {
    const struct {
        const char* locale;
        const char* dateIn; // the locale whose long form the date takes
    } rows[] = {{"de_DE.UTF-8", "de_DE"}, {"fr_FR.UTF-8", "fr_FR"}, {"ru_RU.UTF-8", "C"},
                {"ar_EG.UTF-8", "C"},     {"fa_IR.UTF-8", "C"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.locale);
        test::ScopedUserLocale user(r.locale);
        test::TempDir out;
        ASSERT_TRUE(exportProjInfo(s, out.str() + "/"));
        const std::vector<std::string> L = test::crlfLines(test::readFile(out / "rptProjDat.txt"));
        ASSERT_EQ(L.size(), 46u);
        const QLocale dateIn = std::string(r.dateIn) == "C" ? QLocale::c() : QLocale(r.dateIn);
        EXPECT_EQ(L[45], utf8ToCp1252(dateIn.toString(QDate::currentDate(), QLocale::LongFormat).toStdString()));
        EXPECT_EQ(L[45].find('?'), std::string::npos) << L[45];
    }
}

TEST_F(ReportExport, ProjectFileCountsHeadsAndHydrantsAndNamesTheSupply) {
    auto& iv = s.IntVars;
    iv[iv::HeadCount] = 24;
    iv[iv::HydrantCount] = 2;
    EXPECT_EQ(projLines()[30], "24.00 & 2 hydrant(s)");
    // Only the chosen heads, none chosen, no hydrants.
    iv[iv::HeadSelectionOn] = 1;
    iv[iv::OperatingHeadCount] = 0;
    iv[iv::HydrantCount] = 0;
    s.FloatVars[fv::OperatingHeadArea] = 7.5;
    std::vector<std::string> L = projLines();
    EXPECT_EQ(L[30], "0.00");
    EXPECT_EQ(L[35], "7.5");

    // A supply with a curve: the pump, its flows and pressures.
    iv[iv::SelectedWaterSupply] = 1;
    iv[iv::PressureLossRule] = 2;
    L = projLines();
    ASSERT_EQ(L.size(), 46u);
    EXPECT_EQ(L[32], "Darcy Weisbach");
    EXPECT_EQ(L[38], "Pump");
    EXPECT_EQ(L[43], "Flow rates (lpm) : 0, 250, 500, 750, 1000, 1250, 1500, 1750");
    EXPECT_EQ(L[44], "Pressure (Bar) : 4.600, 4.500, 4.300, 4.000, 3.600, 3.100, 2.500, 1.800");

    // A line break typed into a header line cannot add a line.
    qor::test::storeAsRead(s, hl::Comments, "first\r\nsecond");
    L = projLines();
    ASSERT_EQ(L.size(), 46u);
    EXPECT_EQ(L[29], "first  second");
}

TEST_F(ReportExport, DensityAndRemoteHeadLines) {
    auto& fv = s.FloatVars;
    auto& iv = s.IntVars;
    struct Case {
        double area, density; // over the four most remote heads
        int remotest, r1, r2, r3, r4;
        const char* densityLine;
        const char* remoteLine;
    };
    // Without the four heads' figures the density is the remotest head's own
    // (150 L/min over 12 m2); a remotest node with no head gives nothing.
    const Case cases[] = {
        {21, 12.384, 20, 0, 0, 0, 0, "12.38", "20"},
        {0, 12.384, 20, 30, 31, 32, 33, "12.50 (at MRH)", "20 (30,  31,  32, 33)"},
        {21, 0, 20, 20, 30, 31, 32, "12.50 (at MRH)", "20 (,  30,  31, 32)"},
        {0, 0, 99, 0, 0, 0, 0, "", "99"},
    };
    for (const Case& c : cases) {
        fv[fv::RemoteHeadsArea] = c.area;
        fv[fv::RemoteHeadsDensity] = c.density;
        iv[iv::ReferenceHeadNode] = c.remotest;
        const int nodes[4] = {c.r1, c.r2, c.r3, c.r4};
        for (int i = 0; i < 4; ++i) iv[size_t(iv::RemoteHeadNodeNumbers + i)] = nodes[i];
        const std::vector<std::string> L = projLines();
        EXPECT_EQ(L[36], c.densityLine) << c.remotest;
        EXPECT_EQ(L[37], c.remoteLine) << c.remotest;
    }
}

TEST_F(ReportExport, ProjectFileFollowsTheSystemNumberFormatWhereItSays) {
    test::ScopedUserLocale de(test::CommaLocale);
    s.FloatVars[fv::SourceFlow] = 1500;
    s.FloatVars[fv::TotalHeadArea] = 21.5;
    s.IntVars[iv::SelectedWaterSupply] = 1;
    const std::vector<std::string> L = projLines();
    EXPECT_EQ(L[35], "21,5");
    EXPECT_EQ(L[39], "1.500,00");
    EXPECT_EQ(L[40], "2,500");
    EXPECT_EQ(L[44], "Pressure (Bar) : 4,600, 4,500, 4,300, 4,000, 3,600, 3,100, 2,500, 1,800");
}

TEST_F(ReportExport, NodeAndHeadFilesListHeadsThenHydrants) {
    EXPECT_EQ(nodeDataText(s), "Node,Elev,KF,P,q\r\n"
                               "20,4,80.6,3.47,150\r\n"
                               "30,4,57,3.76,110.5\r\n"
                               "40, 3.5,HYD, 2, 139.5\r\n");
    EXPECT_EQ(headDataText(s), "Node,KF,Flow,Area,Rqd,Act,MinP,ActP,Height\r\n"
                               "20,80.6,150,12,5,12.5,0.5,3.47,4\r\n"
                               "30,57,110.5,9,5,12.27778,0.35,3.76,4\r\n"
                               "40,0, 139.5, , , , , 2, 3.5\r\n");

    // Only the chosen heads; a head without area has an actual density of 0;
    // a hydrant of exactly 1 L/min is none, 1.01 is one.
    s.IntVars[iv::HeadSelectionOn] = 1;
    s.net.HeadSelected[1] = 0;
    s.net.HeadFloats(2, hf::HeadArea) = 0;
    s.net.PipeFloats(4, pf::HydrantFlow) = 1.0;
    s.net.PipeFloats(3, pf::HydrantFlow) = 1.01;
    EXPECT_EQ(headDataText(s), "Node,KF,Flow,Area,Rqd,Act,MinP,ActP,Height\r\n"
                               "30,57,110.5,0,5,0,0.35,3.76,4\r\n"
                               "30,0, 1.00999999046326, , , , , 2, 4\r\n");
    s.net.HeadSelected[2] = 0;
    EXPECT_EQ(nodeDataText(s), "Node,Elev,KF,P,q\r\n30, 4,HYD, 2, 1.00999999046326\r\n");
}

TEST_F(ReportExport, EveryRowOfTheCsvFilesUsesTheChosenDelimiterAndAPoint) {
    test::ScopedUserLocale de(test::CommaLocale);
    LoadCsvExportDelimiter(s, ";");
    s.net.HeadFloats(2, hf::HeadArea) = 0;
    const std::string files[] = {nodeDataText(s), headDataText(s), pipeDataText(s, false)};
    const size_t fields[] = {5, 9, 23};
    for (int f = 0; f < 3; ++f) {
        for (const std::string& line : test::crlfLines(files[f])) {
            EXPECT_EQ(test::split(line, ";").size(), fields[f]) << line;
            EXPECT_EQ(line.find(','), std::string::npos) << line;
        }
    }
    EXPECT_EQ(test::crlfLines(files[0])[1], "20;4;80.6;3.47;150");
    EXPECT_EQ(test::crlfLines(files[1])[2], "30;57;110.5;0;5;0;0.35;3.76;4");
    EXPECT_EQ(test::crlfLines(files[1])[3], "40;0; 139.5; ; ; ; ; 2; 3.5");
}

TEST_F(ReportExport, PipeFileHasOneRowOfTwentyThreeFieldsPerPipeWithFlow) {
    const std::vector<std::string> expected = {
        "N1,N2,E1,E2,KF,Q,q,NB,ID,FTGS,VALVES,Notes,L,F,T,MAT,CF,P1,Pe,Pf,Vel,PL,P2",
        "1,10,0,4,0.00,400,0,50,53.1, 1T 2E3V,AV,,4,2.25,6.25,M,120,2.5,0.4,0.5,3.01,80,2",
        "10,20,4,4,80.6,150,150,25,27.3,,,,3,.5,3.5,M,120,2.25,0,0.25,2.5,71.4285714285714,2",
        "10,30,4,4,57,110.5,110.5,25,27.3,,,,3,.5,3.5,M,120,2.25,0,0.25,2.5,71.4285714285714,2",
        "10,40,4,3.5,0,139.5,139.5,25,27.3,,,HYD,3,.5,3.5,M,120,2.25,0,0.25,2.5,71.4285714285714,2"};
    EXPECT_EQ(test::crlfLines(pipeDataText(s, false)), expected);

    // No flow: left out unless all pipes are asked for; flow against the
    // pipe's direction is written; no friction drop gives PL "0".
    s.net.PipeFloats(3, pf::PipeFlow) = 0;
    s.net.PipeFloats(2, pf::PipeFlow) = -150;
    s.net.PipeFloats(2, pf::FrictionDrop) = 0;
    std::vector<std::string> L = test::crlfLines(pipeDataText(s, false));
    ASSERT_EQ(L.size(), 4u);
    EXPECT_EQ(L[2], "10,20,4,4,80.6,-150,150,25,27.3,,,,3,.5,3.5,M,120,2.25,0,0,2.5,0,2");
    EXPECT_EQ(test::split(L[2], ",").size(), 23u);
    EXPECT_EQ(test::crlfLines(pipeDataText(s, true)).size(), 5u);
}

TEST_F(ReportExport, PipeFileKeepsThePointInEveryNumberButTheCFactor) {
    test::ScopedUserLocale de(test::CommaLocale);
    LoadCsvExportDelimiter(s, ";");
    s.pipeData.PipeMaterialTable[1][0] = 120.5;
    std::vector<std::string> row = test::split(test::crlfLines(pipeDataText(s, false))[1], ";");
    EXPECT_EQ(row[8], "53.1");
    EXPECT_EQ(row[16], "120,5");
    EXPECT_EQ(row[20], "3.01");
    // With the comma as delimiter the C factor keeps the row's fields.
    LoadCsvExportDelimiter(s, ",");
    row = test::split(test::crlfLines(pipeDataText(s, false))[1], ",");
    ASSERT_EQ(row.size(), 23u);
    EXPECT_EQ(row[16], "120.5");
}

// Every CSV the program writes (the three export files, the results log
// of "Log to CSV") keeps its fields whatever the delimiter and the decimal
// mark: a number field never holds the delimiter, it takes the other mark.
TEST_F(ReportExport, NoNumberFieldOfAnyCsvHoldsItsDelimiter) {
    struct Case {
        const char* locale;
        std::string delimiter;
        std::string logFlow, logPressure, cFactor, bore; // as written
    };
    const Case cases[] = {
        {"C", ",", "1463.6", "2.587", "120.5", "53.1"},
        {"C", ".", "1463,6", "2,587", "120,5", "53,1"},
        {"de_DE.UTF-8", ",", "1463.6", "2.587", "120.5", "53.1"},
        {"de_DE.UTF-8", ";", "1463,6", "2,587", "120,5", "53.1"},
        {"de_DE.UTF-8", ".", "1463,6", "2,587", "120,5", "53,1"},
        {"fr_FR.UTF-8", ",", "1463.6", "2.587", "120.5", "53.1"},
        {"ru_RU.UTF-8", ";", "1463,6", "2,587", "120,5", "53.1"},
        {"ar_EG.UTF-8", ",", "1463.6", "2.587", "120.5", "53.1"},
        {"fa_IR.UTF-8", ".", "1463,6", "2,587", "120,5", "53,1"},
    };
    s.pipeData.PipeMaterialTable[1][0] = 120.5;
    s.FloatVars[fv::SourceFlow] = 1463.58;
    s.FloatVars[fv::SourcePressure] = 2.587;
    qor::test::setHeader(s, hl::AreaReference, "Most Unfavourable");
    qor::test::setHeader(s, hl::Comments, "Branched system");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " [" + c.delimiter + "]");
        test::ScopedUserLocale user(c.locale);
        const std::string& d = c.delimiter;
        LoadCsvExportDelimiter(s, d);
        const std::string files[] = {nodeDataText(s), headDataText(s), pipeDataText(s, false)};
        const size_t fields[] = {5, 9, 23};
        for (int f = 0; f < 3; ++f)
            for (const std::string& line : test::crlfLines(files[f]))
                EXPECT_EQ(test::split(line, d).size(), fields[f]) << line;
        const std::vector<std::string> pipe = test::split(test::crlfLines(files[2])[1], d);
        ASSERT_EQ(pipe.size(), 23u);
        EXPECT_EQ(pipe[8], c.bore);
        EXPECT_EQ(pipe[16], c.cFactor);

        const std::vector<std::string> logLines = test::crlfLines(resultsCsvLine(s, d, false));
        ASSERT_EQ(logLines.size(), 1u);
        std::vector<std::string> log = test::split(logLines[0], d);
        ASSERT_EQ(log.size(), 4u);
        for (std::string& field : log) field = Trim(field);
        EXPECT_EQ(log, (std::vector<std::string>{"Most Unfavourable", c.logFlow, c.logPressure, "Branched system"}));
    }
}

TEST_F(ReportExport, PerPipeValues) {
    auto& n = s.net;
    // Fittings: tees, elbows, couplings.
    struct Fit {
        int tees, elbows, couplings;
        const char* text;
    };
    for (const Fit& f : {Fit{1, 2, 3, " 1T 2E3V"}, Fit{0, 2, 0, " 2E"}, Fit{0, 0, 3, "3V"}, Fit{0, 0, 0, ""}}) {
        n.PipeInts(2, pi::GeometryTees) = f.tees;
        n.PipeInts(2, pi::GeometryElbows) = f.elbows;
        n.PipeInts(2, pi::VjCouplings) = f.couplings;
        EXPECT_EQ(test::split(test::crlfLines(pipeDataText(s, false))[2], ",")[9], f.text);
    }
    // Codes of special pipes.
    struct Code {
        double hydrant, extraDrop, orificeK, abFlow;
        const char* code;
    };
    for (const Code& c : {Code{100, 0, 0, 0, "HYD"}, Code{100, 0.2, 0, 0, "DP"}, Code{100, 0, 80, 0, "HYDOP"},
                          Code{0, 0.2, 80, 50, "DPOPAB"}, Code{0, 0, 0, 50, "AB"}, Code{0, 0, 0, 0, ""}}) {
        n.PipeFloats(3, pf::HydrantFlow) = c.hydrant;
        n.PipeFloats(3, pf::ExtraDrop) = c.extraDrop;
        n.PipeFloats(3, pf::OrificeK) = c.orificeK;
        n.PipeFloats(3, pf::AbFlow) = c.abFlow;
        EXPECT_EQ(PipeTypeCode(s, 3), c.code);
    }
    // Static pressure: the rise in bar of the fluid, nothing within 0.001
    // bar, nothing without a fluid or metres per bar.
    struct Rise {
        double rise, sg, metresPerBar, bar;
    };
    for (const Rise& r : {Rise{4, 1, 10, 0.4}, Rise{-3, 1, 10, -0.3}, Rise{0.005, 1, 10.2, 0}, Rise{4, 1, 0, 0},
                          Rise{4, 0, 10, 0}, Rise{5, 1.2, 10, 0.6}}) {
        n.PipeFloats(1, pf::StaticHead) = r.rise;
        s.FloatVars[fv::FluidSg] = r.sg;
        s.FloatVars[fv::WaterMetresPerBar] = r.metresPerBar;
        EXPECT_NEAR(getStatic(s, 1), r.bar, 1e-6) << r.rise << " " << r.metresPerBar;
    }
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(ReportExport, ExportWritesTheFourFilesIntoTheReportFolderAndExitClearsThem) {
    qor::test::storeAsRead(s, hl::ProjectName, "Caf\xE9 extension");
    EXPECT_EQ(exportReportData(s, ""), 4);
    const fs::path rpt = config.dir / "QOR" / "rpt";
    EXPECT_EQ(fs::path(reportFolderPath()), rpt / "");
    EXPECT_EQ(test::readFile(rpt / "rptProjDat.txt"), projInfoText(s));
    EXPECT_EQ(test::readFile(rpt / "rptNodeData.csv"), nodeDataText(s));
    EXPECT_EQ(test::readFile(rpt / "rptPipeData.csv"), pipeDataText(s, false));
    EXPECT_EQ(test::readFile(rpt / "rptHeadData.csv"), headDataText(s));
    EXPECT_NE(test::readFile(rpt / "rptProjDat.txt").find("\r\nCaf\xE9 extension\r\n"), std::string::npos);
    EXPECT_TRUE(ui.host.messages.empty());

    fs::create_directory(rpt / "keep");
    ClearReportFolder(s);
    EXPECT_TRUE(fs::is_directory(rpt / "keep"));
    EXPECT_FALSE(fs::exists(rpt / "rptProjDat.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(rpt), fs::directory_iterator()), 1);
    fs::remove_all(rpt);
    ClearReportFolder(s); // a missing folder: nothing to do, nothing shown
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(ReportExport, AFileThatCannotBeWrittenIsReportedOnceAndTheOldOneStaysWhole) {
    ui.host.allowUnscripted = true;
    // A folder given that does not exist is not made: one box says so of
    // every file.
    const fs::path missing = config.dir / "nowhere";
    EXPECT_EQ(exportReportData(s, missing.string()), 0);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(ui.host.texts(), std::vector<std::string>{
                                   "The report files rptProjDat.txt, rptNodeData.csv, rptPipeData.csv and "
                                   "rptHeadData.csv could not be written to " +
                                   (missing / "").string() + ": Path not found\nin QOR.ReportFileExport.exportReportData at line 3"});

    // A full disk while the pipe file is written: that file keeps its old
    // content, the others are written.
    ui.host.clear();
    test::TempDir out;
    test::writeFile(out / "rptPipeData.csv", "old");
    s.hosts.fileFault = [](FileStep step, const std::string& path, std::size_t) {
        return step == FileStep::Write && path.find("rptPipeData") != std::string::npos ? ENOSPC : 0;
    };
    EXPECT_EQ(exportReportData(s, out.str()), 3);
    EXPECT_EQ(test::readFile(out / "rptPipeData.csv"), "old");
    EXPECT_EQ(test::readFile(out / "rptHeadData.csv"), headDataText(s));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The report file could not be written to " + (out / "rptPipeData.csv").string() +
                                            ": Disk full\nin QOR.ReportFileExport.exportPipeData at line 2");
}

// Files the export cannot write are told in one box, naming each file with
// its cause: on a full disk the four files in one sentence, and files
// refused for different causes in one sentence for each cause. The files
// written are whole and the others keep their old content.
TEST_F(ReportExport, TheFilesNotWrittenAreNamedInOneBoxWithTheirCauses) {
    ui.host.allowUnscripted = true;
    test::TempDir out;
    const std::string dir = out.str() + "/";
    const char* files[] = {"rptProjDat.txt", "rptNodeData.csv", "rptPipeData.csv", "rptHeadData.csv"};
    const struct {
        const char* what;
        std::map<std::string, int> refused; // file, errno value of its write
        std::string told;
    } cases[] = {
        {"a full disk",
         {{"rptProjDat.txt", ENOSPC}, {"rptNodeData.csv", ENOSPC}, {"rptPipeData.csv", ENOSPC}, {"rptHeadData.csv", ENOSPC}},
         "The report files rptProjDat.txt, rptNodeData.csv, rptPipeData.csv and rptHeadData.csv could not be written "
         "to " + dir + ": Disk full\nin QOR.ReportFileExport.exportReportData at line 3"},
        {"two causes",
         {{"rptProjDat.txt", ENOSPC}, {"rptPipeData.csv", EIO}, {"rptHeadData.csv", ENOSPC}},
         "The report files rptProjDat.txt and rptHeadData.csv could not be written to " + dir +
             ": Disk full\r\nThe report file rptPipeData.csv could not be written to " + dir +
             ": Device I/O error\nin QOR.ReportFileExport.exportReportData at line 3"},
        {"two files", {{"rptNodeData.csv", ENOSPC}, {"rptHeadData.csv", ENOSPC}},
         "The report files rptNodeData.csv and rptHeadData.csv could not be written to " + dir +
             ": Disk full\nin QOR.ReportFileExport.exportReportData at line 3"},
        {"one file", {{"rptHeadData.csv", ENOSPC}},
         "The report file could not be written to " + dir + "rptHeadData.csv: Disk full\nin "
         "QOR.ReportFileExport.exportHeadData at line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* f : files) test::writeFile(out / f, "old");
        s.hosts.fileFault = [&c](FileStep step, const std::string& path, std::size_t) {
            for (const auto& [name, error] : c.refused)
                if (step == FileStep::Write && path.find(name) != std::string::npos) return error;
            return 0;
        };
        ui.host.clear();
        EXPECT_EQ(exportReportData(s, out.str()), 4 - int(c.refused.size()));
        s.hosts.fileFault = nullptr;
        EXPECT_EQ(ui.host.texts(), std::vector<std::string>{c.told});
        for (const char* f : files)
            EXPECT_EQ(test::readFile(out / f) == "old", c.refused.count(f) == 1) << f;
    }
}

// A report folder that cannot be made stops the export there: none of the
// four files is written anywhere else (with no folder they would land in the
// current folder, over files of the same name), and the one message names
// the folder and the true cause.
TEST_F(ReportExport, AReportFolderThatCannotBeMadeStopsTheExportAndSaysWhy) {
    ui.host.allowUnscripted = true;
    const fs::path qor = config.dir / "QOR", rpt = qor / "rpt";
    const struct {
        const char* what;
        fs::path file; // a file where a folder should be
    } cases[] = {{"QOR a file", qor}, {"rpt a file", rpt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(qor);
        if (c.file == rpt) fs::create_directory(qor);
        test::writeFile(c.file, "not a folder");
        test::TempDir here;
        test::writeFile(here / "rptProjDat.txt", "kept");
        const fs::path was = fs::current_path();
        fs::current_path(here.path());
        ui.host.clear();
        s.logRun.reportedFiles.clear(); // said once a run: each case is a run of its own
        const int written = exportReportData(s, "");
        fs::current_path(was);

        EXPECT_EQ(written, 0);
        EXPECT_EQ(test::readFile(here / "rptProjDat.txt"), "kept");
        EXPECT_EQ(std::distance(fs::directory_iterator(here.path()), fs::directory_iterator()), 1)
            << "no report file in the current folder";
        EXPECT_EQ(test::readFile(c.file), "not a folder");
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& text = ui.host.messages[0].text;
        EXPECT_NE(text.find(": the report folder " + rpt.string() + " cannot be made: " + c.file.string() +
                            " is a file, not a folder; the report files are not written\nin "
                            "QOR.ReportFileExport.exportReportData at line 2"),
                  std::string::npos)
            << text;
    }
}

TEST_F(ReportExport, TheDelimiterComesFromTheCallerOrTheSettings) {
    // No settings file yet, or no value: the comma.
    LoadCsvExportDelimiter(s, "");
    EXPECT_EQ(s.CsvExportDelimiter, ",");
    fs::create_directories(config.dir / "qor");
    SaveIniSetting(s, "DataExportCSV", "Deliniter", "|");
    LoadCsvExportDelimiter(s, "");
    EXPECT_EQ(s.CsvExportDelimiter, "|");
    EXPECT_EQ(test::crlfLines(nodeDataText(s))[0], "Node|Elev|KF|P|q");
    LoadCsvExportDelimiter(s, ";");
    EXPECT_EQ(s.CsvExportDelimiter, ";");
    // Nothing loaded: the writers use the comma.
    s.CsvExportDelimiter.clear();
    EXPECT_EQ(test::crlfLines(headDataText(s))[0], "Node,KF,Flow,Area,Rqd,Act,MinP,ActP,Height");
}
