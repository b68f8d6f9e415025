// Every printout of a project whose fields are as long as designers make
// them: a design authority of 170 characters, a comment of 200, a project
// name of 100, three water supplies with long names, a hydrant and a project
// file under a path of 160 characters. The project is opened through the
// program's start-up, checked and calculated, then printed as a user prints
// it; each PDF is read back and every page must keep its words inside the
// printable area and apart from one another. With QOR_PRINT_SHOTS set the
// PDF files are kept there.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "calculation/ui/frm_calc_summary.h"
#include "grids/ui/summary_grid_window.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/ui/qt_print_surface.h"
#include "projectfiles/project_file.h"
#include "reports/input_listing.h"
#include "reports/ui/qorf12.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/ui/scripted_modal_host.h"
#include "example_printing.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// The fixture's header lines that are long.
std::vector<std::string> fixtureLines() {
    std::ifstream in(test::fixture("printouts/long_values.QOR"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

struct LongValuesPrintouts : ::testing::Test, test::ExampleFolders {
    LongValuesPrintouts() { ui.host.allowUnscripted = true; }
    test::ScopedScriptedUi ui;
    test::PdfWritingPrintHost printer;
};

TEST_F(LongValuesPrintouts, EveryPrintoutKeepsItsWordsApartAndInsideThePage) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    // The project under a path of 160 characters, or longer where the
    // temporary folder alone takes most of that.
    const fs::path base = out.path() / "Mill Lane warehouse extension";
    const std::string file = "Racking in-rack sprinklers issue C.QOR";
    const std::size_t length = std::max<std::size_t>(160, base.string().size() + file.size() + 2 + 20);
    const std::size_t room = length - base.string().size() - file.size() - 2;
    ASSERT_GE(room, 20u) << base;
    std::string sub = "Hydraulic calculations of the racking area and the mezzanine";
    sub.resize(room, '-');
    const fs::path dir = base / sub;
    fs::create_directories(dir);
    const std::string path = (dir / file).string();
    ASSERT_EQ(path.size(), length);
    fs::copy_file(test::fixture("printouts/long_values.QOR"), path);

    const std::vector<std::string> lines = fixtureLines();
    ASSERT_GE(lines.size(), 22u);
    const std::string name = lines[4], authority = lines[8], supply = lines[13], comment = lines[21];
    ASSERT_EQ(authority.size(), 170u);
    ASSERT_EQ(comment.size(), 201u);

    // The program started; the project's authority is one this office has
    // in its table (the first row's figures under the long name); then File >
    // Open with the project.
    Session s;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        if (auto* o = dynamic_cast<QORF12*>(&d)) {
            o->dopt[1]->setChecked(true); // with the plan view
            o->cmdPDF->click();
            return;
        }
        test::confirmOrClose(d);
    };
    StartupResult r = startProgram(s, ui, printer);
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_GE(s.designAuth.rows.size(), 2u);
    std::vector<std::string> listed = s.designAuth.rows[1];
    listed[0] = authority;
    s.designAuth.rows.push_back(listed);
    r.mainWindow->openFileDialog = [&](const SaveDialogSettings&) { return path; };
    r.mainWindow->click("Fopen");
    ASSERT_EQ(s.sd[sdv::ProjectFilePath], path);
    ASSERT_EQ(s.ProjectLines[hl::DesignAuthority], authority);
    s.HavePrinter = true;

    // The supplies this machine keeps: the project's own curve under its long
    // name between two more.
    const std::string curve = lines[2];
    std::vector<double> points;
    for (std::size_t at = curve.find('|'); at != std::string::npos; at = curve.find('|', at + 1))
        points.push_back(std::atof(curve.c_str() + at + 1));
    ASSERT_EQ(points.size(), 17u);
    const std::string names[3] = {"Northfield service reservoir, 300 mm trunk main via the estate ring main",
                                  supply, "Sprinkler tank and diesel pump set, 2 x 135 m3 with automatic suction"};
    int row = s.IntVars[iv::WaterSupplyCount];
    for (const std::string& n : names) {
        ++row;
        s.WaterSupplyNames[std::size_t(row)][0] = n;
        for (std::size_t k = 0; k < 17; ++k) s.WaterSupplyPoints[std::size_t(row)][k] = points[k] * (n == supply ? 1 : 0.9);
    }
    s.IntVars[iv::WaterSupplyCount] = row;

    r.mainWindow->click("Ccall");
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    ASSERT_EQ(s.IntVars[iv::SelectedWaterSupply], row - 1);
    ASSERT_EQ(s.IntVars[iv::HydrantCount], 1);
    ui.host.clear();

    // The reports of the Reports menu and the two result grids.
    const auto docs = test::printPreviewReports(*r.mainWindow, printer.shown, folder() + "/long-values-");
    ASSERT_EQ(docs.size(), 5u);
    // The project data printout wraps a long line of the file inside the
    // page: each line is there whole, after its number.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string number = std::to_string(i + 1);
        number.insert(0, 4 - number.size(), '0');
        EXPECT_EQ(test::wholeCount(docs[1], number + ": " + lines[i]), 1) << lines[i];
    }
    EXPECT_EQ(test::wholeCount(docs[1], "File: " + path), 1);
    // The grids name the project and its file at the left of every page's
    // header, in the room beside the title and the area.
    for (std::size_t g : {3u, 4u}) {
        SCOPED_TRACE(test::PreviewReportKinds[g]);
        for (const PrintPage& page : printer.shown[g].pages) {
            std::string left;
            for (const PrintItem& it : page.items) {
                if (it.kind == PrintItem::Kind::Line) break; // the rule under the header
                if (it.align == 0) left += it.text;
            }
            std::erase(left, ' ');
            for (std::string want : {name, file}) {
                std::erase(want, ' ');
                EXPECT_NE(left.find(want), std::string::npos) << left;
            }
        }
    }

    // The input data listing of the project data window.
    InputDataTexts t;
    for (int i = 1; i <= 18; ++i) t.items[std::size_t(i)] = s.ProjectLines[std::size_t(i)];
    for (int l = 19; l < s.IntVars[iv::LastProjectLine]; ++l) t.pipeText += s.ProjectLines[std::size_t(l)] + "\r\n";
    const std::string listing = folder() + "/long-values-listing.pdf";
    {
        QtPrintSurface pdf("", listing);
        ASSERT_TRUE(PrintInputData(s, t, &pdf));
    }
    EXPECT_TRUE(test::laidOutCleanly(listing));

    // The calculation printout of the Reports menu on the PDF printer.
    r.mainWindow->click("Fprint");
    ASSERT_EQ(printer.files.size(), 1u);
    if (const char* keep = std::getenv("QOR_PRINT_SHOTS"); keep && *keep)
        fs::copy_file(printer.files[0], fs::path(keep) / "long-values-calc.pdf", fs::copy_options::overwrite_existing);
    const auto calc = test::pdfWords(printer.files[0]);
    EXPECT_TRUE(test::laidOutCleanly(calc));
    // Every page of the file is a framed page with its own number.
    ASSERT_GE(calc.size(), 4u);
    for (std::size_t i = 0; i < calc.size(); ++i)
        EXPECT_EQ(test::wholeCount(calc[i], "Computer Printout Page No " + std::to_string(i + 1)), 1) << "page " << i + 1;
    EXPECT_EQ(test::wholeCount(calc, "Design authority : " + authority), 1);
    EXPECT_EQ(test::wholeCount(calc, "Comment : " + comment), 1);
    EXPECT_EQ(test::wholeCount(calc, "Water supply / pump curve : " + supply), 1);
    EXPECT_EQ(test::wholeCount(calc, "Project name : " + name), 1);
    for (auto& m : ui.host.messages)
        if (m.text != "QOR has finished your print job!\r\r") ADD_FAILURE() << "[" << m.title << "] " << m.text;
    r.mainWindow->close();
}

} // namespace
