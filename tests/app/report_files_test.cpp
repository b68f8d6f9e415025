// Each printout keeps its own PDF file: the calculation printout written as
// PDF from the printout options window, then the input data listing printed
// from Edit > Project Data while the PDF printer is still the program's
// printer. The listing asks for a file of its own; the calculation
// printout's file is left as it was.
#include <QDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/print_host.h"
#include "platform/ui/qt_print_surface.h"
#include "projectdata/ui/qorf02.h"
#include "reports/ui/qorf12.h"
#include "support/ui/scripted_modal_host.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "example_printing.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct ReportFiles : ::testing::TestWithParam<bool>, test::ExampleFolders {
    ReportFiles() { ui.host.allowUnscripted = true; }
    test::ScopedScriptedUi ui;
    test::PdfWritingPrintHost printer;
};

// Parameter: whether the user names a file for the listing (else cancels).
TEST_P(ReportFiles, TheListingDoesNotReplaceTheCalculationPrintoutsPdf) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const bool named = GetParam();
    test::WitnessedSession s;
    StartupResult r = openExample(s, ui, printer, "Example1.QOR");
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);
    s.HavePrinter = true;

    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = test::confirmOrClose;
    modal.expect("QORF12", [](QDialog& d) { static_cast<QORF12&>(d).cmdPDF->click(); });
    r.mainWindow->click("Ccall");
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    r.mainWindow->click("Fprint");

    const std::string examples = prog.str() + "/Examples/";
    const std::string calcPdf = examples + "FR-Example1.pdf";
    ASSERT_EQ(printer.files, std::vector<std::string>{calcPdf});
    EXPECT_TRUE(printer.asked.empty());
    const std::string calcBytes = test::readFile(calcPdf);
    ASSERT_TRUE(test::pdfToText(calcPdf).contains("Hydraulically Significant Pipes"));

    // Edit > Project Data, its Print button, then Cancel.
    const std::string listingPdf = examples + "Example1 input.pdf";
    printer.answers = {named ? std::optional<std::string>(listingPdf) : std::nullopt};
    modal.expect("QORF02", [](QDialog& d) {
        auto& w = static_cast<QORF02&>(d);
        w.cmdPrint->click();
        w.cmdCancel->click();
    });
    r.mainWindow->click("Fedit");
    EXPECT_FALSE(modal.pending());

    EXPECT_TRUE(test::readFile(calcPdf) == calcBytes) << "the calculation printout's PDF was replaced";
    EXPECT_TRUE(test::pdfToText(calcPdf).contains("Hydraulically Significant Pipes"));
    EXPECT_EQ(printer.asked, std::vector<std::string>{examples}); // a name of its own, in the project's folder
    if (named) {
        ASSERT_EQ(printer.files, (std::vector<std::string>{calcPdf, listingPdf}));
        EXPECT_TRUE(test::pdfToText(listingPdf).contains("Input data checked by"));
    } else {
        EXPECT_EQ(printer.files, std::vector<std::string>{calcPdf});
        EXPECT_FALSE(fs::exists(listingPdf));
    }
}

INSTANTIATE_TEST_SUITE_P(NamedOrCancelled, ReportFiles, ::testing::Bool());

} // namespace
