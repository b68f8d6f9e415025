// The "CSV Settings" dialog and the export commands as the main window runs
// them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include "calculation/calculate_command.h"
#include "calculation/summary_actions.h"
#include "checker/checker.h"
#include "core/ini_file.h"
#include "grids/model_export.h"
#include "grids/report_export.h"
#include "grids/ui/frm_calc_sum_csv_configer.h"
#include "mainwindow/report_commands.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/main_window_fixture.h"
#include "platform/text_encoding.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/project_reader.h"
#include "support/file_size_limit.h"
#include "support/ui/screenshots.h"
#include "support/header_lines_in.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct ExportWindows : test::MainWindowCommandsFixture {
    void SetUp() override {
        MainWindowCommandsFixture::SetUp();
        fs::create_directories(config / "qor");
        test::writeFile(config / "qor" / "qor.ini", "");
        s.sd[sdv::ProjectFilePath] = (jobs / "Site A.QOR").string();
    }
    std::string stored(const char* key) { return GetIniSetting(s, "CalcCSV", key, "(none)"); }
    // The project read, checked and calculated.
    void calculated() {
        s.hosts.warningDialog = [](Session& x) { x.IntVars[iv::WarningReply] = 0; };
        ui.host.allowUnscripted = true;
        ASSERT_TRUE(readin(s, project("Site A.QOR").string()));
        checkPrjData(s, CheckMode::Full);
        s.sd[sdv::ProjectFilePath] = (jobs / "Site A.QOR").string();
        for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) s.net.HeadSelected[h] = 1;
        RunHydraulicCalculation(s, calcmode::Silent);
        s.IntVars[iv::CalcState] = 3;
        ui.host.clear();
        ui.host.allowUnscripted = false;
    }
};

} // namespace

TEST_F(ExportWindows, TheDialogShowsTheStoredSettingsAndOkStoresThem) {
    SaveIniSetting(s, "CalcCSV", "Deliniter", "#");
    SaveIniSetting(s, "CalcCSV", "Quotes", "yes");
    test::writeFile(jobs / "Site A.CSV", "x\r\n");
    frmCalcSumCSVConfiger d(s, w.get());
    d.show();
    EXPECT_EQ(d.windowTitle(), "CSV Settings");
    EXPECT_EQ(d.Frame1->title(), "CSV settings");
    EXPECT_EQ(d.lblDelimiter->text(), "Delimiter");
    EXPECT_EQ(d.chkUseQuotes->text(), "Use Quotes");
    EXPECT_EQ(d.cmdDelCSV->text(), "Delete CSV file");
    for (QWidget* c : std::initializer_list<QWidget*>{d.ComDelimiter, d.chkUseQuotes, d.cmdDelCSV, d.cmdOK, d.cmdCancel})
        EXPECT_EQ(d.findChild<QWidget*>(c->objectName()), c);
    ASSERT_EQ(d.ComDelimiter->count(), 4);
    EXPECT_EQ(d.ComDelimiter->itemText(1), ";");
    EXPECT_EQ(d.ComDelimiter->itemText(3), " ");
    EXPECT_EQ(d.ComDelimiter->currentText(), "#");
    EXPECT_TRUE(d.chkUseQuotes->isChecked());
    EXPECT_TRUE(d.cmdDelCSV->isEnabled());
    EXPECT_TRUE(d.grab().save(qor::test::screenshotPath("frmCalcSumCSVConfiger.png")));

    // Cancel after changing both: nothing stored.
    d.ComDelimiter->setCurrentIndex(3);
    d.chkUseQuotes->setChecked(false);
    d.cmdCancel->click();
    EXPECT_EQ(stored("Deliniter"), "#");
    EXPECT_EQ(stored("Quotes"), "yes");

    // OK with the blank chosen and the box cleared; the results file is
    // then written with them.
    frmCalcSumCSVConfiger e(s, w.get());
    e.ComDelimiter->setCurrentIndex(3);
    e.chkUseQuotes->setChecked(false);
    e.cmdOK->click();
    EXPECT_EQ(readCalcCsvSettings(s).delimiter, " ");
    EXPECT_EQ(stored("Quotes"), "0");
    frmCalcSumCSVConfiger f(s, w.get());
    EXPECT_EQ(f.ComDelimiter->currentText(), " ");
    EXPECT_FALSE(f.chkUseQuotes->isChecked());
    // A typed delimiter.
    f.ComDelimiter->setEditText("~");
    f.cmdOK->click();
    EXPECT_EQ(stored("Deliniter"), "~");
    EXPECT_TRUE(ui.host.messages.empty());
}

// A qor.ini that cannot be written does not hold the window open: OK closes
// it, the file is named once, and the next OK says nothing more.
TEST_F(ExportWindows, CsvSettingsOkClosesWhenTheSettingsFileIsReadOnly) {
    const fs::path ini = config / "qor" / "qor.ini";
    test::writeFile(ini, "[CalcCSV]\r\nDeliniter=#\r\n");
    fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ui.host.replies = {MsgReply::OK};
    for (const char* typed : {";", "|"}) {
        frmCalcSumCSVConfiger d(s, w.get());
        d.show();
        EXPECT_EQ(d.ComDelimiter->currentText(), "#");
        d.ComDelimiter->setEditText(typed);
        d.cmdOK->click();
        EXPECT_FALSE(d.isVisible()) << typed;
    }
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find(iniSettingsPath()), std::string::npos) << ui.host.messages[0].text;
    EXPECT_EQ(stored("Deliniter"), "#");
}

TEST_F(ExportWindows, DeleteRemovesTheResultsFileAndTurnsOffWhenItIsGone) {
    const fs::path csv = jobs / "Site A.CSV";
    frmCalcSumCSVConfiger none(s, w.get());
    EXPECT_FALSE(none.cmdDelCSV->isEnabled());

    test::writeFile(csv, "x\r\n");
    frmCalcSumCSVConfiger d(s, w.get());
    ui.host.replies = {MsgReply::No};
    d.cmdDelCSV->click();
    EXPECT_TRUE(fs::exists(csv));
    ui.host.replies = {MsgReply::Yes};
    d.cmdDelCSV->click();
    EXPECT_FALSE(fs::exists(csv));
    EXPECT_TRUE(d.cmdDelCSV->isEnabled());
    // A second Yes finds nothing: said so, and the button goes off.
    ui.host.replies = {MsgReply::Yes, MsgReply::OK};
    d.cmdDelCSV->click();
    EXPECT_FALSE(d.cmdDelCSV->isEnabled());
    ASSERT_EQ(ui.host.messages.size(), 4u);
    EXPECT_EQ(ui.host.messages[3].title, "Delete CSF file");
}

TEST_F(ExportWindows, TheSummaryWindowsButtonOpensTheDialogModally) {
    modal.allowUnexpected = false;
    modal.expect("frmCalcSumCSVConfiger", [](QDialog& d) {
        auto* box = d.findChild<QComboBox*>("ComDelimiter");
        box->setCurrentIndex(1);
        d.findChild<QPushButton*>("cmdOK")->click();
    });
    w->showCalcCsvSettings();
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmCalcSumCSVConfiger"});
    EXPECT_EQ(stored("Deliniter"), ";");
}

TEST_F(ExportWindows, MenuExportsWriteTheirFilesAndReportFailuresInTheCommandsBox) {
    calculated();
    // Export Report: the four files in the report folder, with the
    // delimiter the last summary window loaded.
    SaveIniSetting(s, "DataExportCSV", "Deliniter", ";");
    w->loadCsvExportDelimiter("");
    exportReportCommand(s);
    // The report folder is the one of qor.ini, whatever its letter case.
    const fs::path rpt = reportFolderPath();
    EXPECT_EQ(rpt, config / "qor" / "rpt" / "");
    for (const char* f : {"rptProjDat.txt", "rptNodeData.csv", "rptPipeData.csv", "rptHeadData.csv"})
        EXPECT_TRUE(fs::exists(rpt / f)) << f;
    EXPECT_EQ(test::readFile(rpt / "rptPipeData.csv"), pipeDataText(s, false));
    EXPECT_EQ(test::readFile(rpt / "rptPipeData.csv").substr(0, 6), "N1;N2;");

    // Export HAS File: beside the project, nothing said on success.
    exportHasFileCommand(s);
    EXPECT_TRUE(fs::exists(jobs / "Site A.HAS"));
    EXPECT_TRUE(ui.host.messages.empty());

    // A full disk: the command's error box, the old file whole.
    test::writeFile(jobs / "Site A.HAS", "old");
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Write ? ENOSPC : 0; };
    ui.host.replies = {MsgReply::OK};
    exportHasFileCommand(s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The HAS file could not be written to " + (jobs / "Site A.HAS").string() +
                                            ": Disk full\nin QOR.QORF03.munExport_Click at line 1");
    EXPECT_EQ(test::readFile(jobs / "Site A.HAS"), "old");
}

// Developer > Export HAS File before a calculation, or once the project has
// been checked again after one, would write every pipe with length 0 and a
// source of 0 L/min: refused with a word, the file as it was. Calculated,
// the file is written.
TEST_F(ExportWindows, TheHasFileOfAProjectNotCalculatedIsRefusedWithAWord) {
    s.hosts.warningDialog = [](Session& x) { x.IntVars[iv::WarningReply] = 0; };
    ui.host.allowUnscripted = true;
    ASSERT_TRUE(readin(s, project("Site A.QOR").string()));
    const fs::path has = jobs / "Site A.HAS";
    const struct {
        const char* what;
        std::function<void()> before;
        bool written;
    } cases[] = {
        {"read and checked", [&] { checkPrjData(s, CheckMode::Full); }, false},
        {"calculated", [&] { ASSERT_TRUE(calculateCommand(s).ran); }, true},
        {"checked again after an edit", [&] { checkPrjData(s, CheckMode::Recheck); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        test::writeFile(has, "old");
        ui.host.clear();
        w->munExport_Click();
        if (c.written) {
            ASSERT_EQ(s.IntVars[iv::CalcState], 3);
            EXPECT_TRUE(ui.host.messages.empty());
            const std::string text = test::readFile(has);
            EXPECT_EQ(text.rfind("'HAS file ver 3\r\n", 0), 0u) << text;
            EXPECT_EQ(text.find("'QOR Source Flow & Pressure: 0.00  L/min"), std::string::npos) << text;
            continue;
        }
        EXPECT_NE(s.IntVars[iv::CalcState], 3);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Export HAS File");
        EXPECT_EQ(ui.host.messages[0].text.rfind("This project has not been calculated since it was opened or last "
                                                 "changed, so there are no results to export.",
                                                 0),
                  0u)
            << ui.host.messages[0].text;
        EXPECT_EQ(test::readFile(has), "old");
    }
}

// Each export command of the menus whose file cannot be written names that
// file with the cause, as every other writer does, and leaves the old file
// whole: a full disk, a read-only file and the system's file-size limit
// (ulimit -f), which is no full disk.
TEST_F(ExportWindows, AnExportThatCannotWriteItsFileNamesTheFileAndTheCause) {
    calculated();
    const fs::path rpt = reportFolderPath();
    fs::create_directories(rpt);
    struct Command {
        const char* name;
        std::function<void()> click;
        fs::path file;
        const char* kind;
        const char* trap;
    };
    const Command commands[] = {
        {"Export to DXF", [&] { w->Rdxf_Click(); }, jobs / "Site A.dxf", "DXF file", "\nin QOR.QORF03.RDFX A=at line 4"},
        {"Export Report", [&] { w->mnuExportReport_Click(); }, rpt / "rptPipeData.csv", "report file",
         "\nin QOR.ReportFileExport.exportPipeData at line 2"},
        {"Export HAS File", [&] { w->munExport_Click(); }, jobs / "Site A.HAS", "HAS file",
         "\nin QOR.QORF03.munExport_Click at line 1"},
    };
    struct Fault {
        const char* name;
        const char* cause;
    };
    const Fault faults[] = {
        {"full disk", "Disk full"}, {"read-only file", "Path/File access error"}, {"file-size limit", "File too large"}};
    ui.host.allowUnscripted = true;
    for (const Command& c : commands) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(c.name) + ", " + f.name);
            test::writeFile(c.file, "old");
            const std::string name = c.file.filename().string();
            std::optional<test::FileSizeLimit> limit;
            if (f.cause == std::string("Disk full"))
                s.hosts.fileFault = [name](FileStep step, const std::string& path, std::size_t) {
                    return step == FileStep::Write && path.find(name) != std::string::npos ? ENOSPC : 0;
                };
            else if (f.cause == std::string("File too large"))
                ASSERT_TRUE(limit.emplace(16).set());
            else
                fs::permissions(c.file, fs::perms::owner_read);
            ui.host.clear();
            c.click();
            limit.reset();
            s.hosts.fileFault = nullptr;
            fs::permissions(c.file, fs::perms::owner_read | fs::perms::owner_write);
            std::string told = "The " + std::string(c.kind) + " could not be written to " + c.file.string() +
                               ": " + f.cause + c.trap;
            // The limit refuses every report file: one box names them all.
            if (f.cause == std::string("File too large") && c.kind == std::string("report file"))
                told = "The report files rptProjDat.txt, rptNodeData.csv, rptPipeData.csv and rptHeadData.csv could "
                       "not be written to " + rpt.string() + ": File too large\nin QOR.ReportFileExport.exportReportData at line 3";
            if (f.cause == std::string("File too large")) {
                // The limit refuses every file of the command, each named so.
                const auto texts = ui.host.texts();
                EXPECT_NE(std::find(texts.begin(), texts.end(), told), texts.end()) << texts.size();
                for (const std::string& t : texts)
                    EXPECT_NE(t.find(" could not be written to "), std::string::npos) << t;
                for (const std::string& t : texts) EXPECT_NE(t.find(": File too large\nin QOR."), std::string::npos) << t;
            } else {
                EXPECT_EQ(ui.host.texts(), std::vector<std::string>{told});
            }
            EXPECT_EQ(test::readFile(c.file), "old");
        }
    }
}

// On a full disk every opening of a summary window and every Export Report
// tells the report files it could not write in one box, naming each file
// with the cause; the files written before stay whole.
TEST_F(ExportWindows, OnAFullDiskTheReportFilesAreToldInOneBox) {
    calculated();
    const fs::path rpt = reportFolderPath();
    fs::create_directories(rpt);
    const char* files[] = {"rptProjDat.txt", "rptNodeData.csv", "rptPipeData.csv", "rptHeadData.csv"};
    for (const char* f : files) test::writeFile(rpt / f, "old");
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Write ? ENOSPC : 0; };
    const std::string told = "The report files rptProjDat.txt, rptNodeData.csv, rptPipeData.csv and rptHeadData.csv "
                             "could not be written to " + rpt.string() + ": Disk full\nin "
                             "QOR.ReportFileExport.exportReportData at line 3";
    const struct {
        const char* what;
        std::function<void()> run;
    } roads[] = {
        {"the check summary", [&] {
             s.IntVars[iv::SummaryKind] = 1;
             ASSERT_TRUE(w->showSummaryModeless());
         }},
        {"the calculation summary", [&] {
             s.IntVars[iv::SummaryKind] = 2;
             ASSERT_TRUE(w->showSummaryModeless());
         }},
        {"Export Report", [&] { w->mnuExportReport_Click(); }},
    };
    ui.host.allowUnscripted = true;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        ui.host.clear();
        road.run();
        EXPECT_EQ(ui.host.texts(), std::vector<std::string>{told});
        for (const char* f : files) EXPECT_EQ(test::readFile(rpt / f), "old") << f;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmCalcSummary") top->close();
    }
    s.hosts.fileFault = nullptr;
}

TEST_F(ExportWindows, EverySummaryWindowWritesTheReportFilesAndExitAloneClearsThem) {
    calculated();
    const fs::path rpt = reportFolderPath();
    fs::remove_all(rpt);
    SaveIniSetting(s, "DataExportCSV", "Deliniter", "|");
    s.IntVars[iv::SummaryKind] = 2;
    ASSERT_TRUE(w->showSummaryModeless());
    EXPECT_EQ(test::readFile(rpt / "rptHeadData.csv"), headDataText(s));
    EXPECT_EQ(test::readFile(rpt / "rptHeadData.csv").substr(0, 8), "Node|KF|");
    EXPECT_EQ(test::readFile(rpt / "rptProjDat.txt"), exportFileBytes(projInfoText(s)));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmCalcSummary") top->close();

    // The close box leaves the files; Exit empties the folder first (its
    // save failing here keeps the window, as a refused save does).
    connectShutdown(s, *w);
    w->closedown = [] { return false; };
    w->show();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(fs::exists(rpt / "rptPipeData.csv"));
    w->Fexit_Click();
    EXPECT_TRUE(fs::is_directory(rpt));
    EXPECT_TRUE(fs::is_empty(rpt));
}

// A project in a folder whose name Windows-1252 holds or lacks, with a
// designer's reference and comments in Windows-1252 and an area reference
// holding letters it lacks (kept from a UTF-8 file): each export file reads
// back whole in the one encoding it is written in, Windows-1252 with no mark
// or UTF-8 after one, its path and its texts as they are.
TEST_F(ExportWindows, EveryExportFileReadsBackWholeInItsOneEncoding) {
    const struct {
        const char* folder;
        const char* file;
        const char* area; // the program's text
        bool projUtf8;    // rptProjDat.txt holds the path and the area reference
        bool logUtf8;     // the results log the area reference
    } cases[] = {
        {"plain", "Site A.QOR", "Zone 1", false, false},
        {"B\xC3\xBCro M\xC3\xBCller", "Site \xC3\xBC.QOR", "Zone \xFC", false, false},
        {"\xE8\xA8\xAD\xE8\xA8\x88\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF", "Site A.QOR", "Zone 1", true, false},
        {"plain", "Site A.QOR", "Zone \xE8\xA8\xAD", true, true},
    };
    const std::string mark = "\xEF\xBB\xBF";
    // A temporary folder named in letters beyond Latin-1 (as the suite's is)
    // puts the path of every case beyond Windows-1252.
    const QString jobsPath = QString::fromStdString(jobs.str());
    const bool jobsBeyond = std::any_of(jobsPath.begin(), jobsPath.end(), [](QChar ch) { return ch.unicode() > 0xFF; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + std::string(" ") + c.area);
        const fs::path folder = jobs / c.folder;
        fs::create_directories(folder);
        const fs::path file = folder / c.file;
        fs::copy_file(project("Site A.QOR"), file, fs::copy_options::overwrite_existing);
        s.hosts.warningDialog = [](Session& x) { x.IntVars[iv::WarningReply] = 0; };
        ui.host.allowUnscripted = true;
        ASSERT_TRUE(readin(s, file.string()));
        qor::test::storeAsRead(s, hl::DesignerReference, "T\xF4ky\xF4");
        qor::test::storeAsRead(s, hl::Comments, "Caf\xE9");
        qor::test::storeAsRead(s, hl::AreaReference, c.area);
        qor::test::setHeader(s, hl::WaterSupply, "None");
        checkPrjData(s, CheckMode::Full);
        ASSERT_TRUE(calculateCommand(s).ran);
        ASSERT_EQ(s.IntVars[iv::CalcState], 3);
        // A line logged before, in Windows-1252.
        test::writeFile(folder / (file.stem().string() + ".CSV"), "Caf\xE9 earlier,1\r\n");
        exportReportCommand(s);
        exportHasFileCommand(s);
        ASSERT_TRUE(appendResultsCsv(s));

        const fs::path rpt = reportFolderPath();
        const std::string hasName = file.stem().string() + ".HAS", logName = file.stem().string() + ".CSV";
        // Each file checked on its own: one that fails stops only its own checks.
        const auto check = [&](const fs::path& f) {
            SCOPED_TRACE(f.filename().string());
            const std::string bytes = test::readFile(f);
            // The HAS file names the project file, not its folder; the files
            // of figures are plain ASCII.
            const bool utf8 = f.filename() == "rptProjDat.txt" ? c.projUtf8 || jobsBeyond
                              : f.filename().string() == logName ? c.logUtf8
                                                                 : false;
            std::string text;
            if (utf8) {
                ASSERT_EQ(bytes.substr(0, 3), mark);
                ASSERT_EQ(fileEncodingOf(bytes), FileEncoding::Utf8WithMark);
                text = bytes.substr(3);
            } else {
                ASSERT_NE(bytes.substr(0, 3), mark);
                text = cp1252ToUtf8(bytes);
            }
            const std::vector<std::string> lines = test::crlfLines(text);
            if (f.filename() == "rptProjDat.txt") {
                ASSERT_EQ(lines.size(), 46u);
                // Header line n is the file's line 12 + n; the path its line 43.
                EXPECT_EQ(lines[11 + hl::DesignerReference], "T\xC3\xB4ky\xC3\xB4");
                EXPECT_EQ(lines[11 + hl::AreaReference], utf8FromText(c.area));
                EXPECT_EQ(lines[42], file.string());
            } else if (f.extension() == ".HAS") {
                EXPECT_EQ(lines[3], "'File: " + std::string(c.file));
            } else if (f.filename().string() == logName) {
                ASSERT_EQ(lines.size(), 2u);
                EXPECT_EQ(lines[0], "Caf\xC3\xA9 earlier,1");
                EXPECT_EQ(lines[1].rfind(utf8FromText(c.area), 0), 0u) << lines[1];
                EXPECT_EQ(lines[1].substr(lines[1].size() - 5), "Caf\xC3\xA9") << lines[1];
            } else {
                for (unsigned char ch : bytes) EXPECT_LT(ch, 0x80);
            }
        };
        for (const fs::path& f : {rpt / "rptProjDat.txt", rpt / "rptNodeData.csv", rpt / "rptPipeData.csv",
                                  rpt / "rptHeadData.csv", folder / hasName, folder / logName})
            check(f);
    }
}
