// The printed reports of the shipped examples, as a user makes them: the
// example opened and calculated, the summary printed from the summary
// window, the project data from the Reports menu, the input data listing
// and a frame of the calculation printout; each written as a PDF file and
// read back. With QOR_PRINT_SHOTS set the PDF files are kept in that folder.
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "calculation/ui/calc_windows.h"
#include "calculation/ui/frm_calc_summary.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/qt_print_surface.h"
#include "core/head_code_record.h"
#include "grids/ui/frm_head_rpt.h"
#include "grids/ui/frm_pipe_rpt.h"
#include "projectfiles/project_file.h"
#include "reports/calc_printout.h"
#include "reports/input_listing.h"
#include "reports/page_frame.h"
#include "support/ui/scripted_modal_host.h"
#include "support/recording_print_host.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "example_printing.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct PrintExamples : ::testing::TestWithParam<const char*>, test::ExampleFolders {
    PrintExamples() {
        ui.host.allowUnscripted = true;
        printer.measure = test::measuredAsPrinted;
    }
    test::ScopedScriptedUi ui;
    test::RecordingPrintHost printer;
    static QString pdfText(const std::string& pdf) { return test::pdfToText(pdf); }
};

struct SupplyNotePrintout : ::testing::Test, test::ExampleFolders {
    SupplyNotePrintout() {
        ui.host.allowUnscripted = true;
        printer.measure = test::measuredAsPrinted;
    }
    test::ScopedScriptedUi ui;
    test::RecordingPrintHost printer;
};

TEST_P(PrintExamples, SummaryProjectDataListingAndPageFrame) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string name = fs::path(GetParam()).stem().string();
    test::WitnessedSession s;
    StartupResult r = openExample(s, ui, printer, GetParam());
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);

    // Calculate, then the calculations summary of the Reports menu, whose
    // Print button prints it.
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = test::confirmOrClose;
    r.mainWindow->click("Ccall");
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    r.mainWindow->click("Dcalc");
    frmCalcSummary* summaryWindow = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<frmCalcSummary*>(w); f && f->isVisible()) summaryWindow = f;
    ASSERT_TRUE(summaryWindow);
    summaryWindow->cmdPrint->click();
    summaryWindow->close();
    ASSERT_EQ(printer.shown.size(), 1u);
    r.mainWindow->click("Fpinp");
    ASSERT_EQ(printer.shown.size(), 2u);

    auto writePdf = [&](const PrintDocument& d, const std::string& file) {
        QtPrintSurface pdf("", folder() + "/" + file);
        renderDocument(d, pdf);
        pdf.endDoc();
        return folder() + "/" + file;
    };
    const QString summary = pdfText(writePdf(printer.shown[0], name + "-summary.pdf"));
    EXPECT_TRUE(test::laidOutCleanly(folder() + "/" + name + "-summary.pdf"));
    EXPECT_TRUE(summary.contains("Calculations summary for")) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QString::fromStdString("Project: " + s.ProjectLines[hl::ProjectName])));
    EXPECT_TRUE(summary.contains("Source flow rate:"));
    EXPECT_TRUE(summary.contains("Page: 1"));
    // The file's path goes on under itself where the temporary folder makes it long.
    EXPECT_EQ(test::wholeCount(test::pdfWords(folder() + "/" + name + "-summary.pdf"),
                               "File: " + prog.str() + "/Examples/" + GetParam()),
              1);

    const QString data = pdfText(writePdf(printer.shown[1], name + "-projectdata.pdf"));
    EXPECT_TRUE(test::laidOutCleanly(folder() + "/" + name + "-projectdata.pdf"));
    EXPECT_TRUE(data.contains("QOR Project Data"));
    EXPECT_TRUE(data.contains(QString::fromStdString("0005: " + s.ProjectLines[hl::ProjectName]))); // after the file's own lines

    // The input data listing and the first page frame of the calculation
    // printout on the PDF printer.
    InputDataTexts t;
    for (int i = 1; i <= 18; ++i) t.items[std::size_t(i)] = s.ProjectLines[std::size_t(i)];
    for (int l = 19; l < s.IntVars[iv::LastProjectLine]; ++l) t.pipeText += s.ProjectLines[std::size_t(l)] + "\r\n";
    {
        QtPrintSurface pdf("", folder() + "/" + name + "-listing.pdf");
        ASSERT_TRUE(PrintInputData(s, t, &pdf));
    }
    const QString listing = pdfText(folder() + "/" + name + "-listing.pdf");
    EXPECT_TRUE(test::laidOutCleanly(folder() + "/" + name + "-listing.pdf"));
    // Long values run to the paper's edge: their starts are there.
    const std::string name20 = s.ProjectLines[hl::ProjectName].substr(0, 20);
    EXPECT_TRUE(listing.contains(QString::fromStdString("1] Project name          : " + name20)));
    EXPECT_TRUE(listing.contains("Input data checked by"));
    {
        QtPrintSurface pdf("", folder() + "/" + name + "-frame.pdf");
        s.IntVars[iv::PrintRequested] = 1;
        s.IntVars[iv::PrintPageCounters] = 1;
        s.IntVars[iv::CurrentCopy] = 1;
        s.IntVars[iv::PrintCopies] = 1;
        s.sd[sdv::PrintHeaderTexts] = std::string(25, ' ') + "Project Data and Design Parameters";
        s.sd[sdv::PrintHeaderTexts + 1] = "10:30";
        DrawPrintoutPage(s, pdf);
        pdf.endDoc();
    }
    const QString frame = pdfText(folder() + "/" + name + "-frame.pdf");
    EXPECT_TRUE(test::laidOutCleanly(folder() + "/" + name + "-frame.pdf"));
    EXPECT_TRUE(frame.contains("Full Hydraulic Calculations Computer Printout Page No"));
    EXPECT_TRUE(frame.contains(QString::fromStdString("Project: " + name20)));
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    r.mainWindow->close();
}

// Every printout of the example with long values in its fields, saved in
// folders named in Japanese, Arabic and Greek: each word of each page inside
// the printable area and apart from the others, each long value printed
// whole, and no rule through a line of text.
TEST_P(PrintExamples, EveryPrintoutKeepsLongValuesWholeInsideThePage) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string name = fs::path(GetParam()).stem().string();
    test::WitnessedSession s;
    StartupResult r = openExample(s, ui, printer, GetParam());
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);

    const std::string authority =
        "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems - Design, installation and maintenance";
    const std::string comment = "Issued for the insurer's review together with the revised drawings of the "
                                "mezzanine racking and the second water supply test";
    const std::string supply = "Town main at Mill Lane hydrant, flow test of 12 March with the booster set running";
    const std::string headCodeFile = "/home/designer/Projects/Mill Lane warehouse extension/"
                                     "Sprinkler heads/Library of the heads used on site.QOR";
    // Folders named in Japanese, Arabic and Greek too: the lines of the path
    // drawn in fallback fonts keep apart from the lines beside them.
    const fs::path folderPath = fs::path(folder()) /
                                ("Mill Lane warehouse extension, " + test::JapaneseWords + ", second phase, racking") /
                                ("Hydraulic calculations " + test::ArabicWords + " " + test::GreekWords +
                                 " of the racking area");
    fs::create_directories(folderPath);
    const std::string path = (folderPath / (name + " racking in-rack sprinklers issue B.QOR")).string();
    qor::test::storeAsRead(s, hl::DesignAuthority, authority);
    qor::test::storeAsRead(s, hl::Comments, comment + " ");
    // The example's own supply curve (line 3 of its file) stored under a long name.
    std::ifstream in(prog.str() + "/Examples/" + GetParam());
    std::string curve;
    for (int i = 0; i < 3; ++i) std::getline(in, curve);
    std::vector<double> points;
    for (std::size_t at = curve.find('|'); at != std::string::npos; at = curve.find('|', at + 1))
        points.push_back(std::atof(curve.c_str() + at + 1));
    ASSERT_EQ(points.size(), 17u) << curve;
    const int row = s.IntVars[iv::WaterSupplyCount] + 1;
    s.IntVars[iv::WaterSupplyCount] = row;
    s.WaterSupplyNames[std::size_t(row)][0] = supply;
    for (std::size_t k = 0; k < 17; ++k) s.WaterSupplyPoints[std::size_t(row)][k] = points[k];
    qor::test::storeAsRead(s, hl::WaterSupply, supply);
    ASSERT_GE(s.IntVars[iv::HeadCodeCount], 1);
    s.HeadCodeTable[1] = s.HeadCodeTable[1].substr(0, std::size_t(headCodePathColumn(1) - 3)) + "  " + headCodeFile;
    // Saved under a long path, as with the program's save as.
    s.sd[sdv::ProjectFilePath] = path;
    ASSERT_TRUE(saveQorProj(s, savemode::WithSupply, path));

    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = test::confirmOrClose;
    r.mainWindow->click("Ccall");
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    ASSERT_EQ(s.IntVars[iv::SelectedWaterSupply], row);
    printer.shown.clear();

    // The engine printouts: the summary, the project data, the full report
    // and the two result grids.
    const auto docs = test::printPreviewReports(*r.mainWindow, printer.shown, folder() + "/" + name + "-long-");
    ASSERT_EQ(docs.size(), 5u);
    // The summary ends with "End of summary for" and the path; the file name
    // line follows it.
    EXPECT_GE(test::wholeCount(docs[0], "End of summary for " + path), 1);
    EXPECT_GE(test::wholeCount(docs[0], "File: " + path), 1);
    // The project data: the supply curve line of the file.
    EXPECT_GE(test::wholeCount(docs[1], waterSupplyCurveLine(s)), 1) << waterSupplyCurveLine(s);
    EXPECT_GE(test::wholeCount(docs[1], "File: " + path), 1);
    // The full report's first page.
    ASSERT_FALSE(docs[2].empty());
    EXPECT_EQ(test::wholeCount(docs[2][0], "Design authority : " + authority), 1);
    EXPECT_EQ(test::wholeCount(docs[2][0], "Comment : " + comment), 1);
    EXPECT_EQ(test::wholeCount(docs[2], "Water supply / pump curve : " + supply), 1);

    // The input data listing, as the project data window prints it.
    InputDataTexts t;
    for (int i = 1; i <= 18; ++i) t.items[std::size_t(i)] = s.ProjectLines[std::size_t(i)];
    for (int l = 19; l < s.IntVars[iv::LastProjectLine]; ++l) t.pipeText += s.ProjectLines[std::size_t(l)] + "\r\n";
    const std::string listingPdf = folder() + "/" + name + "-long-listing.pdf";
    std::vector<test::PageRule> listingRules;
    {
        QtPrintSurface pdf("", listingPdf);
        test::RuleKeepingSurface keep(pdf);
        ASSERT_TRUE(PrintInputData(s, t, &keep));
        listingRules = keep.rules;
    }
    const auto listing = test::pdfWords(listingPdf);
    EXPECT_TRUE(test::laidOutCleanly(listing));
    EXPECT_TRUE(test::rulesClearOfText(listing, listingRules));
    EXPECT_GE(test::wholeCount(listing, "5] Design authority : " + authority), 1);
    EXPECT_GE(test::wholeCount(listing, "18] Comments : " + comment), 1);
    EXPECT_GE(test::wholeCount(listing, "Data file " + path), 1);
    EXPECT_GE(test::wholeCount(listing, headCodeFile), 1);

    // The calculation printout with its plan drawing.
    s.IntVars[iv::PrintParts] = 1;
    s.IntVars[iv::PrintView] = 1;
    s.IntVars[iv::PrintCopies] = 1;
    const std::string calcPdf = folder() + "/" + name + "-long-calc.pdf";
    std::vector<test::PageRule> calcRules;
    {
        QtPrintSurface pdf("", calcPdf);
        test::RuleKeepingSurface keep(pdf);
        PrintCalcReportDirect(s, nullptr, &keep);
        calcRules = keep.rules;
    }
    auto calc = test::pdfWords(calcPdf);
    ASSERT_GE(calc.size(), 4u);
    EXPECT_TRUE(test::laidOutCleanly(calc));
    // The drawing page draws pipes across its node numbers: the text pages only.
    std::erase_if(calcRules, [&](const test::PageRule& rule) { return rule.page + 1 >= calc.size(); });
    EXPECT_TRUE(test::rulesClearOfText(calc, calcRules));
    // The project page: the authority in the page header and in its line.
    EXPECT_EQ(test::wholeCount(calc[0], "Authority: " + authority), 1);
    EXPECT_EQ(test::wholeCount(calc[0], "Design authority : " + authority), 1);
    EXPECT_EQ(test::wholeCount(calc[0], "Comment : " + comment), 1);
    EXPECT_EQ(test::wholeCount(calc[0], "Water supply / pump curve : " + supply), 1);
    EXPECT_EQ(test::wholeCount(calc[1], "Authority: " + authority), 1); // every page header
    r.mainWindow->close();
}

// A supply named with a colon and stored nowhere: the run balances the
// demand only, and its note saying so, printed from the summary window,
// reads whole on the page.
TEST_F(SupplyNotePrintout, TheNoteOfASupplyLeftAsidePrintsWhole) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    test::WitnessedSession s;
    StartupResult r = openExample(s, ui, printer, "Example1.QOR");
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);
    qor::test::setHeader(s, hl::WaterSupply, "Riverside Estate north ring main, Unit 4: town");
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = test::confirmOrClose;
    r.mainWindow->click("Ccall");
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    const std::string note = "Supply Riverside Estate north ring main, Unit 4: town not found: demand only";
    ASSERT_NE(s.sd[sdv::CalcSummaryText].find(note), std::string::npos) << s.sd[sdv::CalcSummaryText];
    r.mainWindow->click("Dcalc");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<frmCalcSummary*>(w); f && f->isVisible()) {
            f->cmdPrint->click();
            f->close();
        }
    ASSERT_EQ(printer.shown.size(), 1u);
    const std::string pdf = folder() + "/supply-note-summary.pdf";
    {
        QtPrintSurface surface("", pdf);
        renderDocument(printer.shown[0], surface);
        surface.endDoc();
    }
    const auto pages = test::pdfWords(pdf);
    EXPECT_TRUE(test::laidOutCleanly(pages));
    EXPECT_EQ(test::wholeCount(pages, note), 1);
    r.mainWindow->close();
}

INSTANTIATE_TEST_SUITE_P(Shipped, PrintExamples, ::testing::Values("Example1.QOR", "Example2.QOR", "Example3.QOR"));

} // namespace
