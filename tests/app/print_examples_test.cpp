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

#include "calculation/ui/calc_windows.h"
#include "calculation/ui/frm_calc_summary.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "platform/ui/qt_print_surface.h"
#include "reports/input_listing.h"
#include "reports/page_frame.h"
#include "support/recording_print_host.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "example_printing.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct PrintExamples : ::testing::TestWithParam<const char*>, test::ExampleFolders {
    PrintExamples() { ui.host.allowUnscripted = true; }
    test::ScopedScriptedUi ui;
    test::RecordingPrintHost printer;
    static QString pdfText(const std::string& pdf) { return test::pdfToText(pdf); }
};

TEST_P(PrintExamples, SummaryProjectDataListingAndPageFrame) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string name = fs::path(GetParam()).stem().string();
    Session s;
    StartupResult r = openExample(s, ui, printer, GetParam());
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);

    // Calculate, then the calculations summary of the Reports menu, whose
    // Print button prints it.
    setModalRunner([&](QDialog& d) {
        if (auto* ok = d.findChild<QPushButton*>("cmbOK")) {
            ok->click();
            return;
        }
        d.reject();
    });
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
    EXPECT_TRUE(summary.contains("Calculations summary for")) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QString::fromStdString("Project: " + s.ProjectLines[hl::ProjectName])));
    EXPECT_TRUE(summary.contains("Source flow rate:"));
    EXPECT_TRUE(summary.contains("Page: 1"));
    EXPECT_TRUE(summary.contains(QString::fromStdString("File: " + prog.str() + "/Examples/" + GetParam())));

    const QString data = pdfText(writePdf(printer.shown[1], name + "-projectdata.pdf"));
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
    EXPECT_TRUE(frame.contains("Full Hydraulic Calculations Computer Printout Page No"));
    EXPECT_TRUE(frame.contains(QString::fromStdString("Project: " + name20)));
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    r.mainWindow->close();
}

INSTANTIATE_TEST_SUITE_P(Shipped, PrintExamples, ::testing::Values("Example1.QOR", "Example2.QOR", "Example3.QOR"));

} // namespace
