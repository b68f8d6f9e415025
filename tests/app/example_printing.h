// What the tests that print the shipped examples share: the program folder
// copied from the build (the shipped examples and settings), settings and
// documents folders of the test's own, the text of a written PDF file, and
// the check that no rule runs through a text line (the word checks of a PDF
// are support/pdf_layout.h's).
#pragma once
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/print_engine.h"
#include "platform/print_surface.h"

#include "calculation/ui/calc_windows.h"
#include "calculation/ui/frm_calc_summary.h"
#include "grids/ui/summary_grid_window.h"
#include "mainwindow/ui/qorf03.h"
#include "core/session.h"
#include "mainwindow/ui/frm_startup.h"
#include "platform/print_host.h"
#include "platform/ui/qt_print_surface.h"
#include "support/pdf_layout.h"
#include "support/scripted_uihost.h"
#include "platform/paths.h"
#include "support/program_folder.h"
#include "support/test_paths.h"

namespace qor::test {

// pdftotext -layout of a PDF file.
inline QString pdfToText(const std::string& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A straight line drawn on a page, points from the paper's top-left corner.
struct PageRule {
    std::size_t page = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// No rule runs through or touches a word: a line across a word's box stays
// outside it, but for three quarters of a point at each side, where a rule
// meets the edge of a line set closer than the font's box (the tables' 90
// percent line spacing) or of the line it closes.
inline ::testing::AssertionResult rulesClearOfText(const std::vector<PdfPage>& pages, const std::vector<PageRule>& rules) {
    for (const PageRule& r : rules) {
        if (r.page >= pages.size()) continue;
        const bool across = std::abs(r.y1 - r.y2) < 0.01, down = std::abs(r.x1 - r.x2) < 0.01;
        if (!across && !down) continue;
        for (const PdfWord& w : pages[r.page].words) {
            const double dy = 0.75, dx = 0.75;
            const bool hit =
                across ? r.y1 > w.yMin + dy && r.y1 < w.yMax - dy && std::min(r.x1, r.x2) < w.xMax - dx &&
                             std::max(r.x1, r.x2) > w.xMin + dx
                       : r.x1 > w.xMin + dx && r.x1 < w.xMax - dx && std::min(r.y1, r.y2) < w.yMax - dy &&
                             std::max(r.y1, r.y2) > w.yMin + dy;
            if (hit)
                return ::testing::AssertionFailure() << "page " << r.page + 1 << ": the rule (" << r.x1 << ", " << r.y1
                                                     << ")-(" << r.x2 << ", " << r.y2 << ") runs through \""
                                                     << w.text.toStdString() << "\" at (" << w.xMin << ", " << w.yMin
                                                     << ")-(" << w.xMax << ", " << w.yMax << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The lines an engine document draws.
inline std::vector<PageRule> documentRules(const PrintDocument& d) {
    std::vector<PageRule> out;
    for (std::size_t i = 0; i < d.pages.size(); ++i)
        for (const PrintItem& it : d.pages[i].items)
            if (it.kind == PrintItem::Kind::Line)
                out.push_back({i, it.x / double(TwipsPerPoint), it.y / double(TwipsPerPoint), it.x2 / double(TwipsPerPoint),
                               it.y2 / double(TwipsPerPoint)});
    return out;
}

// A printer that keeps the lines drawn on the printer it passes them to.
class RuleKeepingSurface final : public ForwardingPrintSurface {
public:
    explicit RuleKeepingSurface(PrintSurface& to) : ForwardingPrintSurface(to), to_(to) {}
    std::vector<PageRule> rules;
    void drawLine(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) override {
        const double k = 72.0 / 2.54, ox = to_.originX(), oy = to_.originY();
        rules.push_back({page_, (x1 + ox) * k, (y1 + oy) * k, (x2 + ox) * k, (y2 + oy) * k});
        ForwardingPrintSurface::drawLine(x1, y1, x2, y2, colour);
    }
    void newPage() override {
        ++page_;
        ForwardingPrintSurface::newPage();
    }

private:
    PrintSurface& to_;
    std::size_t page_ = 0;
};

// Words in scripts that the report fonts lack or hold, as designers name
// their folders and offices their companies: Japanese (drawn in a fallback
// font that stands higher and lower than the report fonts), Arabic (in
// another fallback, right to left) and Greek.
inline const std::string JapaneseWords = "設計データ 倉庫";
inline const std::string ArabicWords = "مخطط الموقع";
inline const std::string GreekWords = "Σχέδια αποθήκης";

// A document's lines measured for the fonts that draw them, as the
// program's print host measures them: for a test host whose documents a
// test writes as PDF files.
inline TextReach measuredAsPrinted(const PrintFont& font, const std::string& text) { return textReachOf(font, text); }

// The printers of a desktop with one laser printer: the program's PDF
// printer writes real files, the reports' preview keeps the documents it is
// handed (laid out for the fonts that draw them, as the program's host does),
// and the file-name question is answered from a queue (none left:
// cancelled) and recorded.
class PdfWritingPrintHost final : public PrintHost {
public:
    std::vector<std::string> files;    // PDF files written, in order
    std::vector<std::string> opened;   // files opened in a viewer
    std::vector<std::string> asked;    // suggested PDF names asked about
    std::deque<std::optional<std::string>> answers;
    std::vector<PrintDocument> shown;  // documents handed to the preview
    std::vector<std::string> printers() override { return {"Office Laser"}; }
    std::string defaultPrinter() override { return "Office Laser"; }
    std::unique_ptr<PrintSurface> openPrinter(const std::string&, const std::string& pdf) override {
        if (pdf.empty()) throw PrintEngineError("Printer error: no paper");
        files.push_back(pdf);
        return std::make_unique<QtPrintSurface>(std::string(), pdf);
    }
    std::optional<std::string> askPdfFileName(const std::string& suggested) override {
        asked.push_back(suggested);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void openFile(const std::string& path) override { opened.push_back(path); }
    void showDocument(const PrintDocument& doc, int, bool) override { shown.push_back(doc); }
    // The documents are laid out for the fonts that draw them, as the
    // program's host lays them out.
    TextReach textReach(const PrintFont& font, const std::string& text) const override {
        return measuredAsPrinted(font, text);
    }
    double textWidth(const PrintFont& font, const std::string& text) const override { return textWidthOf(font, text); }
};

// The reports a calculated project prints through the preview, as a user
// prints them: the calculation summary's Print, Reports "Project Data" and
// "Calculation Report", and the Print of the head and pipe grids. Each
// document is written to the PDF file prefix + its kind and must keep its
// words inside the page, apart from each other and clear of the rules.
// shown: the documents the preview was handed, from the first of these on.
inline const char* const PreviewReportKinds[5] = {"summary", "projectdata", "fullreport", "headgrid", "pipegrid"};
inline std::vector<std::vector<PdfPage>> printPreviewReports(QORF03& main, const std::vector<PrintDocument>& shown,
                                                             const std::string& prefix) {
    const std::size_t first = shown.size();
    main.click("Dcalc");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<frmCalcSummary*>(w); f && f->isVisible()) {
            f->cmdPrint->click();
            f->close();
        }
    main.click("Fpinp");
    main.click("mnuCalcuationReport");
    for (const char* grid : {"Dheads", "Dpipes"}) {
        main.click(grid);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* g = dynamic_cast<SummaryGridWindow*>(w); g && g->isVisible()) {
                g->cmdPrint->click();
                g->close();
            }
    }
    std::vector<std::vector<PdfPage>> docs;
    EXPECT_EQ(shown.size() - first, 5u);
    if (shown.size() - first != 5u) return docs;
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(PreviewReportKinds[i]);
        const PrintDocument& d = shown[first + i];
        const std::string pdf = prefix + PreviewReportKinds[i] + ".pdf";
        {
            QtPrintSurface surface("", pdf);
            renderDocument(d, surface);
            surface.endDoc();
        }
        docs.push_back(pdfWords(pdf));
        EXPECT_TRUE(laidOutCleanly(docs.back()));
        EXPECT_TRUE(rulesClearOfText(docs.back(), documentRules(d)));
    }
    return docs;
}

// A modal window answered as a designer who only confirms: its OK button
// where it has one, else closed.
inline void confirmOrClose(QDialog& d) {
    if (auto* ok = d.findChild<QPushButton*>("cmbOK")) ok->click();
    else d.reject();
}

class ExampleFolders {
public:
    ExampleFolders() {
        copyShippedProgramFolder(prog.path());
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
    }
    ~ExampleFolders() {
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    ExampleFolders(const ExampleFolders&) = delete;
    ExampleFolders& operator=(const ExampleFolders&) = delete;

    // Where the written files go: the folder QOR_PRINT_SHOTS names, to keep
    // them for a look, else a folder of the test's own.
    std::string folder() const {
        const char* keep = std::getenv("QOR_PRINT_SHOTS");
        if (keep && *keep) {
            std::filesystem::create_directories(keep);
            return keep;
        }
        return out.str();
    }

    // Starts the program on the shipped example (a file of Examples) with the
    // test's message boxes and printer, as a user opening it.
    StartupResult openExample(Session& s, ScopedScriptedUi& ui, PrintHost& printer, const std::string& file) {
        return start(s, ui, printer, {prog.str() + "/Examples/" + file, "/DEV"});
    }
    // The program started without a project.
    StartupResult startProgram(Session& s, ScopedScriptedUi& ui, PrintHost& printer) {
        return start(s, ui, printer, {"/DEV"});
    }

    TempDir prog, config, docs, out;

private:
    StartupResult start(Session& s, ScopedScriptedUi& ui, PrintHost& printer, const std::vector<std::string>& args) {
        ui.attach(s);
        s.ProgramFolder = prog.str();
        s.hosts.print = &printer;
        return runStartup(s, args);
    }
};

} // namespace qor::test
