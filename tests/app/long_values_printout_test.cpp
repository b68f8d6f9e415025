// Every printout of a project whose fields are as long as designers make
// them: a design authority of 170 characters, a comment of 200, a project
// name of 100, three water supplies with long names, a hydrant and a project
// file under a path of 160 characters. The project is opened through the
// program's start-up, checked and calculated, then printed as a user prints
// it; each PDF is read back and every page must keep its words inside the
// printable area and apart from one another. So must the printouts of a
// project with 45 hydrants, the drawing pages of a ring main of 130, and
// those of offices whose company details are long. With QOR_PRINT_SHOTS set
// the PDF files are kept there.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "calculation/ui/frm_calc_summary.h"
#include "grids/ui/summary_grid_window.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/ui/qt_print_surface.h"
#include "projectfiles/project_file.h"
#include "reports/calc_printout.h"
#include "reports/input_listing.h"
#include "reports/ui/qorf12.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/ui/scripted_modal_host.h"
#include "example_printing.h"
#include "support/witnessed_session.h"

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

// The words of a page whose boxes lie within x0..x1 and y0..y1 (points from
// the paper's corner).
test::PdfPage wordsWithin(const test::PdfPage& page, double x0, double y0, double x1, double y1) {
    test::PdfPage out{page.width, page.height, {}};
    for (const test::PdfWord& w : page.words)
        if (w.xMin >= x0 && w.xMax <= x1 && w.yMin >= y0 && w.yMax <= y1) out.words.push_back(w);
    return out;
}

// A place on the calculation printout's page (cm from the corner of the
// printable area) in the PDF's points.
double printoutPoints(double cm) { return test::PdfMarginPoints + cm * 72 / 2.54; }

// How many words of the page lie below the given y (points).
std::size_t wordsBelow(const test::PdfPage& page, double y) {
    return std::size_t(std::count_if(page.words.begin(), page.words.end(), [&](const test::PdfWord& w) { return w.yMax > y; }));
}

struct LongValuesPrintouts : ::testing::Test, test::ExampleFolders {
    LongValuesPrintouts() { ui.host.allowUnscripted = true; }
    test::ScopedScriptedUi ui;
    test::PdfWritingPrintHost printer;

    // Starts the program, opens `path` with File > Open and calculates it as
    // the toolbar does, with no message on the way.
    void openAndCalculate(Session& s, StartupResult& r, const std::string& path) {
        r = startProgram(s, ui, printer);
        ASSERT_NE(r.mainWindow, nullptr);
        r.mainWindow->openFileDialog = [path](const SaveDialogSettings&) { return path; };
        r.mainWindow->click("Fopen");
        ASSERT_EQ(s.sd[sdv::ProjectFilePath], path);
        s.HavePrinter = true;
        r.mainWindow->click("Ccall");
        for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
        ASSERT_EQ(s.IntVars[iv::CalcState], 3);
        ui.host.clear();
    }
};

TEST_F(LongValuesPrintouts, EveryPrintoutKeepsItsWordsApartAndInsideThePage) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    // The project under a path of 160 bytes, or longer where the temporary
    // folder alone takes most of that, its folders named in Japanese, Arabic
    // and Greek too.
    const fs::path base =
        out.path() / ("Mill Lane warehouse extension " + test::JapaneseWords + " " + test::ArabicWords + " " + test::GreekWords);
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
    test::WitnessedSession s;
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

// A project of 45 hydrants, every third behind an orifice plate: the heads
// table's hydrant and orifice-plate lines fill more than a page. Every page
// of the calculation printout is framed and numbered, every page of the
// heads table carries its title and column heads, and no line runs into the
// footer. The full calculation report of the project keeps its words apart
// and inside the page, under its header on every page.
TEST_F(LongValuesPrintouts, ManyHydrantsGoOnToFramedPagesUnderTheColumnHeads) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string path = (out.path() / "Ring main.QOR").string();
    fs::copy_file(test::fixture("printouts/hydrants.QOR"), path);
    test::WitnessedSession s;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        if (auto* o = dynamic_cast<QORF12*>(&d)) {
            o->cmdPDF->click();
            return;
        }
        test::confirmOrClose(d);
    };
    StartupResult r;
    ASSERT_NO_FATAL_FAILURE(openAndCalculate(s, r, path));
    ASSERT_EQ(s.IntVars[iv::HydrantCount], 45);
    ASSERT_EQ(s.IntVars[iv::OrificePlateCount], 15);

    r.mainWindow->click("Fprint");
    ASSERT_EQ(printer.files.size(), 1u);
    if (const char* keep = std::getenv("QOR_PRINT_SHOTS"); keep && *keep)
        fs::copy_file(printer.files[0], fs::path(keep) / "hydrants-calc.pdf", fs::copy_options::overwrite_existing);
    const auto calc = test::pdfWords(printer.files[0]);
    EXPECT_TRUE(test::laidOutCleanly(calc));
    ASSERT_GE(calc.size(), 4u);
    // The footer band holds the frame's own texts alone on every page.
    const double footerTop = printoutPoints(s.FloatVars[fv::PageHeight] - 1.0);
    const std::size_t footerWords = wordsBelow(calc[0], footerTop);
    std::size_t headsPages = 0;
    for (std::size_t i = 0; i < calc.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_EQ(test::wholeCount(calc[i], "Computer Printout Page No " + std::to_string(i + 1)), 1);
        EXPECT_EQ(test::wholeCount(calc[i], "Program QOR"), 1);
        EXPECT_EQ(test::wholeCount(calc[i], "QOR - Hydraulic Analysis Software - Ver: " + s.VersionText), 1);
        EXPECT_EQ(wordsBelow(calc[i], footerTop), footerWords);
        if (test::wholeCount(calc[i], "Operating Sprinkler Heads, Nozzles and Hydrants") == 1) {
            ++headsPages;
            EXPECT_EQ(test::wholeCount(calc[i], headTableHeader()[0]), 1);
            EXPECT_EQ(test::wholeCount(calc[i], headTableHeader()[1]), 1);
        }
    }
    EXPECT_GE(headsPages, 2u);
    // Each hydrant and each orifice plate once, the closing line at the end.
    std::map<std::string, int> seen;
    for (const auto& page : calc)
        for (const test::PdfWord& w : page.words) ++seen[w.text.toStdString()];
    EXPECT_EQ(seen["Hydrant"], 45);
    EXPECT_EQ(seen["MJC"], 15);
    EXPECT_EQ(test::wholeCount(calc, "heads are under the required density / minimum pressures"), 1);
    for (auto& m : ui.host.messages)
        if (m.text != "QOR has finished your print job!\r\r") ADD_FAILURE() << "[" << m.title << "] " << m.text;

    // Reports > "Calculation Report": every page carries the report's header
    // and footer with its own number, the heads table opens with its title
    // and column heads, and each hydrant and orifice plate is there once.
    const std::size_t shownBefore = printer.shown.size();
    r.mainWindow->click("mnuCalcuationReport");
    ASSERT_EQ(printer.shown.size(), shownBefore + 1);
    const PrintDocument& report = printer.shown.back();
    const std::string reportPdf = folder() + "/hydrants-fullreport.pdf";
    {
        QtPrintSurface surface("", reportPdf);
        renderDocument(report, surface);
        surface.endDoc();
    }
    const auto full = test::pdfWords(reportPdf);
    EXPECT_TRUE(test::laidOutCleanly(full));
    EXPECT_TRUE(test::rulesClearOfText(full, test::documentRules(report)));
    ASSERT_GE(full.size(), 3u);
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE("full report page " + std::to_string(i + 1));
        EXPECT_EQ(test::wholeCount(full[i], "QOR - Hydraulic Calculation Report"), 1);
        EXPECT_EQ(test::wholeCount(full[i], "Project: " + s.ProjectLines[hl::ProjectName]), 1);
        EXPECT_EQ(test::wholeCount(full[i], "Morvex QOR Ver: " + s.VersionText), 1);
        EXPECT_EQ(test::wholeCount(full[i], "Page: " + std::to_string(i + 1)), 1);
    }
    const auto headsPage = std::find_if(full.begin(), full.end(), [](const test::PdfPage& p) {
        return test::wholeCount(p, "Operating Sprinkler Heads, Nozzles and Hydrants") == 1;
    });
    ASSERT_NE(headsPage, full.end());
    EXPECT_EQ(test::wholeCount(*headsPage, headTableHeader()[0]), 1);
    EXPECT_EQ(test::wholeCount(*headsPage, headTableHeader()[1]), 1);
    std::map<std::string, int> listed;
    for (const auto& page : full)
        for (const test::PdfWord& w : page.words) ++listed[w.text.toStdString()];
    EXPECT_EQ(listed["Hydrant"], 45);
    EXPECT_EQ(listed["MJC"], 15);
    EXPECT_EQ(test::wholeCount(full, "heads are under the required density / minimum pressures"), 1);
    EXPECT_EQ(test::wholeCount(full, "Overall head flow balance error :"), 1);
    r.mainWindow->close();
}

// A ring main of 130 hydrants round an estate, a hydrant off every node of
// the ring, fed from the south-west corner: the drawing page of the
// calculation printout keeps every node number inside the drawing's frame,
// clear of the footer and of every other text, in the plan view as in the
// isometric views and the elevations, and numbers each node once where the
// numbers are text.
TEST_F(LongValuesPrintouts, RingMainNodeNumbersStayInsideTheDrawingFrame) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string path = (out.path() / "Estate ring main.QOR").string();
    fs::copy_file(test::fixture("printouts/ring_main.QOR"), path);
    test::WitnessedSession s;
    test::ScriptedModalHost modal;
    modal.attach(s);
    int view = qorf12::dopt::Plan;
    bool projectPart = true;
    modal.otherwise = [&](QDialog& d) {
        if (auto* o = dynamic_cast<QORF12*>(&d)) {
            o->Check1->setChecked(projectPart);
            o->dopt[view]->setChecked(true);
            o->cmdPDF->click();
            return;
        }
        test::confirmOrClose(d);
    };
    StartupResult r;
    ASSERT_NO_FATAL_FAILURE(openAndCalculate(s, r, path));
    ASSERT_EQ(s.IntVars[iv::HydrantCount], 130);

    std::vector<int> nodes = {1, 10, 20, 40, 50, 60, 70, 80, 90};
    for (int k = 0; k < 130; ++k) {
        nodes.push_back(100 + 10 * k);
        nodes.push_back(105 + 10 * k);
    }
    const double W = s.FloatVars[fv::PageWidth], H = s.FloatVars[fv::PageHeight];
    const double left = printoutPoints(0.03), right = printoutPoints(W), top = printoutPoints(1.1),
                 footerTop = printoutPoints(H - 1.0);
    auto wordsAbove = [](const test::PdfPage& page, double y) {
        return std::size_t(std::count_if(page.words.begin(), page.words.end(), [&](const test::PdfWord& w) { return w.yMin < y; }));
    };
    // The frame's own texts: those of the project page's title and footer
    // bands, less the title block.
    std::size_t titleWords = 0, footerWords = 0;
    auto drawingPage = [&](const std::string& tag, const std::vector<test::PdfPage>& pages, bool numbersAsText) {
        SCOPED_TRACE(tag);
        if (const char* keep = std::getenv("QOR_PRINT_SHOTS"); keep && *keep)
            fs::copy_file(printer.files.back(), fs::path(keep) / ("ring-main-" + tag + ".pdf"),
                          fs::copy_options::overwrite_existing);
        EXPECT_TRUE(test::laidOutCleanly(pages));
        ASSERT_FALSE(pages.empty());
        const test::PdfPage& page = pages.back();
        EXPECT_EQ(wordsAbove(page, top), titleWords);
        EXPECT_EQ(wordsBelow(page, footerTop), footerWords);
        std::map<std::string, int> seen;
        for (const test::PdfWord& w : page.words) {
            if (w.yMin < top || w.yMax > footerTop) continue;
            ++seen[w.text.toStdString()];
            EXPECT_TRUE(w.xMin >= left && w.xMax <= right)
                << "\"" << w.text.toStdString() << "\" at (" << w.xMin << ", " << w.yMin << ")-(" << w.xMax << ", "
                << w.yMax << ") outside " << left << ".." << right;
        }
        if (numbersAsText) {
            for (int n : nodes) EXPECT_EQ(seen[std::to_string(n)], 1) << "node " << n;
        }
    };

    // The whole printout with the plan view, as a designer prints it.
    r.mainWindow->click("Fprint");
    ASSERT_EQ(printer.files.size(), 1u);
    {
        const auto pages = test::pdfWords(printer.files.back());
        ASSERT_GE(pages.size(), 4u);
        titleWords = wordsAbove(pages[0], top);
        footerWords = wordsBelow(pages[0], footerTop);
        drawingPage("plan", pages, true);
    }
    // The isometric views, drawing only: numbers in strokes, texts for the
    // rest.
    projectPart = false;
    for (int v : {qorf12::dopt::IsometricSW, qorf12::dopt::IsometricSE, qorf12::dopt::IsometricNW,
                  qorf12::dopt::IsometricNE}) {
        view = v;
        r.mainWindow->click("Fprint");
        ASSERT_EQ(printer.files.size(), std::size_t(v));
        drawingPage("isometric-" + std::to_string(v - 1), test::pdfWords(printer.files.back()), false);
    }
    // The elevations, drawn by the main window and printed as the main
    // window starts the printout: the view as it stands.
    for (const char* elevation : {"Vfront", "Vside"}) {
        r.mainWindow->click(elevation);
        const std::string pdf = (out.path() / (std::string(elevation) + ".pdf")).string();
        {
            QtPrintSurface surface("", pdf);
            PrintCalcReportDirect(s, nullptr, &surface);
        }
        printer.files.push_back(pdf);
        drawingPage(elevation, test::pdfWords(pdf), true);
    }
    for (auto& m : ui.host.messages)
        if (m.text != "QOR has finished your print job!\r\r") ADD_FAILURE() << "[" << m.title << "] " << m.text;
    r.mainWindow->close();
}

// Company details as offices have them: a user number of 24 or 28
// characters and a company name of 45, 60 or 100, or both in Japanese,
// Greek and Arabic letters. Every printout keeps each
// company value in its own column, whole, apart from the project's texts
// and inside the page.
struct CompanyValues {
    const char* number;
    const char* name;
};

struct CompanyValuesPrintouts : ::testing::TestWithParam<CompanyValues>, test::ExampleFolders {
    CompanyValuesPrintouts() { ui.host.allowUnscripted = true; }
    test::ScopedScriptedUi ui;
    test::PdfWritingPrintHost printer;
};

TEST_P(CompanyValuesPrintouts, EachValueKeepsToItsColumn) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string number = GetParam().number, name = GetParam().name;
    const std::string tag = std::to_string(number.size()) + "-" + std::to_string(name.size());
    {
        std::ofstream ini(prog.path() / "QOR_install.ini", std::ios::app | std::ios::binary);
        ini << "[Company]\r\nName=" << name << "\r\nAddress1=Unit 4, Mill Lane Trading Estate\r\nAddress2=Northfield"
            << "\r\nTelephone=0113 496 0000\r\nFax=0113 496 0001\r\nUserNumber=" << number << "\r\n";
    }
    test::WitnessedSession s;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        if (auto* o = dynamic_cast<QORF12*>(&d)) {
            o->dopt[1]->setChecked(true);
            o->cmdPDF->click();
            return;
        }
        test::confirmOrClose(d);
    };
    StartupResult r = openExample(s, ui, printer, "Example3.QOR");
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);
    ASSERT_EQ(s.sd[sdv::UserCompanyName], name);
    ASSERT_EQ(s.sd[sdv::UserNumber], number);
    s.HavePrinter = true;
    r.mainWindow->click("Ccall");
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);

    // The reports of the Reports menu and the grids.
    const std::size_t first = printer.shown.size();
    const auto docs = test::printPreviewReports(*r.mainWindow, printer.shown, folder() + "/company-" + tag + "-");
    ASSERT_EQ(docs.size(), 5u);
    // The full report: on every page the company block, left of the
    // project's labels, holds the user number and the name whole.
    const PrintDocument& full = printer.shown[first + 2];
    for (std::size_t i = 0; i < full.pages.size(); ++i) {
        SCOPED_TRACE("full report page " + std::to_string(i + 1));
        const auto& items = full.pages[i].items;
        const auto label = std::find_if(items.begin(), items.end(),
                                        [](const PrintItem& it) { return it.text == "Project:" && it.align == 1; });
        ASSERT_NE(label, items.end());
        std::string block;
        int lines = 0;
        for (const PrintItem& it : items) {
            if (it.kind == PrintItem::Kind::Line && ++lines == 2) break; // the footer's rule
            if (it.kind == PrintItem::Kind::Text && it.align == 0 && it.x < label->x) block += it.text;
        }
        std::erase(block, ' ');
        for (std::string want : {"user number: " + number, name}) {
            std::erase(want, ' ');
            EXPECT_NE(block.find(want), std::string::npos) << block;
        }
    }

    // The input data listing begins with the user number and the name.
    InputDataTexts t;
    for (int i = 1; i <= 18; ++i) t.items[std::size_t(i)] = s.ProjectLines[std::size_t(i)];
    for (int l = 19; l < s.IntVars[iv::LastProjectLine]; ++l) t.pipeText += s.ProjectLines[std::size_t(l)] + "\r\n";
    const std::string listing = folder() + "/company-" + tag + "-listing.pdf";
    {
        QtPrintSurface pdf("", listing);
        ASSERT_TRUE(PrintInputData(s, t, &pdf));
    }
    const auto listed = test::pdfWords(listing);
    EXPECT_TRUE(test::laidOutCleanly(listed));
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(test::wholeCount(listed[0], number + " = " + name), 1);

    // The calculation printout: on every page with the title block the left
    // column holds the user number and the name whole, the right column the
    // project's texts, each before the column line or after it.
    ui.host.clear();
    r.mainWindow->click("Fprint");
    ASSERT_EQ(printer.files.size(), 1u);
    if (const char* keep = std::getenv("QOR_PRINT_SHOTS"); keep && *keep)
        fs::copy_file(printer.files[0], fs::path(keep) / ("company-" + tag + "-calc.pdf"), fs::copy_options::overwrite_existing);
    const auto calc = test::pdfWords(printer.files[0]);
    EXPECT_TRUE(test::laidOutCleanly(calc));
    const double column = printoutPoints(9.1), top = printoutPoints(1.1), band = printoutPoints(4.5);
    std::size_t blocks = 0;
    for (std::size_t i = 0; i < calc.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_EQ(test::wholeCount(calc[i], "Computer Printout Page No " + std::to_string(i + 1)), 1);
        const test::PdfPage left = wordsWithin(calc[i], 0, top, column, band);
        if (test::wholeCount(left, "Submitted by user number") == 0) continue; // the drawing page
        ++blocks;
        EXPECT_EQ(test::wholeCount(left, "Submitted by user number " + number), 1);
        EXPECT_EQ(test::wholeCount(left, name), 1);
        const test::PdfPage right = wordsWithin(calc[i], column, top, calc[i].width, band);
        EXPECT_EQ(test::wholeCount(right, "Project: " + s.ProjectLines[hl::ProjectName]), 1);
        EXPECT_EQ(test::wholeCount(right, "Address: " + s.ProjectLines[hl::Address]), 1);
        EXPECT_EQ(test::wholeCount(right, "Number: " + s.ProjectLines[hl::ProjectNumber]), 1);
    }
    EXPECT_GE(blocks, 3u);
    r.mainWindow->close();
}

INSTANTIATE_TEST_SUITE_P(
    Offices, CompanyValuesPrintouts,
    ::testing::Values(CompanyValues{"NFP-UK-2024-000417-LEEDS", "Northern Fire Protection Engineering Services"},
                      CompanyValues{"NFP-UK-2024-000417-LEEDS-017",
                                    "Northern Fire Protection & Sprinkler Engineering Service Ltd"},
                      CompanyValues{"NFP-UK-2024-000417-LEEDS-017",
                                    "Northern Fire Protection and Sprinkler Engineering Services Ltd (Yorkshire and "
                                    "North East Division)."},
                      // In letters the report fonts lack, drawn in fallback
                      // fonts that stand higher and lower.
                      CompanyValues{"JP-東京-0417-Αθήνα-القاهرة",
                                    "北日本防災設備株式会社 - Πυροπροστασία Βορρά - شركة الحماية من الحريق"}),
    [](const ::testing::TestParamInfo<CompanyValues>& i) {
        return "Number" + std::to_string(std::string(i.param.number).size()) + "Name" +
               std::to_string(std::string(i.param.name).size());
    });

} // namespace
