// A calculation that has not balanced: its figures go on paper marked as
// the summary marks them, on every page of every printout, and a balanced
// calculation of the same project prints no such mark. The pages are
// written as PDF files and read back word by word.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <filesystem>
#include <functional>

#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "core/last_state.h"
#include "grids/summary_grids.h"
#include "platform/print_engine.h"
#include "platform/ui/qt_print_surface.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "reports/calc_printout.h"
#include "reports/full_report.h"
#include "reports_fixture.h"
#include "support/pdf_layout.h"
#include "support/program_folder.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// The shipped Example 1 on its town main, whose curve the test sets.
struct UnbalancedResults : ReportsTest {
    void SetUp() override {
        ReportsTest::SetUp();
        s->PdtFolder = ownPipeDataFolder(tmp.path() / "prog");
        s->sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
        DesignAuth::loadCsvText(*s, readFile(fs::path(QOR_SOURCE_DIR) / "data/designauth/DesignAuth.csv"));
        fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data/firstrun/qorlast.txt", tmp.path() / "prog" / "qorlast.txt");
        fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data/examples/Example1.QOR", job);
    }
    // Opens the project afresh, gives its supply the curve and calculates.
    void calculate(const std::vector<double>& curve) {
        ReadInQORLast(*s);
        ASSERT_TRUE(readin(*s, job.string()));
        checkPrjData(*s, CheckMode::Full);
        const int supply = s->IntVars[iv::SelectedWaterSupply];
        ASSERT_EQ(s->WaterSupplyNames[std::size_t(supply)][0], "Town main - Riverside");
        for (std::size_t i = 0; i < curve.size(); ++i) s->WaterSupplyPoints[std::size_t(supply)][i] = curve[i];
        ui.host.clear();
        ASSERT_TRUE(calculateCommand(*s).ran);
        ASSERT_EQ(s->IntVars[iv::CalcState], 3);
    }
    // Each printout of the results written as a PDF file and read back.
    std::vector<std::pair<std::string, std::vector<PdfPage>>> printouts() {
        std::vector<std::pair<std::string, std::vector<PdfPage>>> out;
        auto shown = [&](const std::string& name, const std::function<void()>& print) {
            printer.shown.clear();
            print();
            EXPECT_EQ(printer.shown.size(), 1u) << name;
            if (printer.shown.empty()) return;
            const std::string pdf = (tmp.path() / "jobs" / (name + ".pdf")).string();
            {
                QtPrintSurface surface("", pdf);
                renderDocument(printer.shown.back(), surface);
                surface.endDoc();
            }
            out.emplace_back(name, pdfWords(pdf));
        };
        shown("full report", [&] { fullReport(*s); });
        shown("head grid", [&] { printSummaryGrid(*s, headSummaryGrid(*s), HeadGridPrint, "example.com"); });
        shown("pipe grid", [&] { printSummaryGrid(*s, pipeSummaryGrid(*s), PipeGridPrint, "example.com"); });
        // The calculation printout, every part and the drawing, on a PDF printer.
        s->IntVars[iv::PrintParts] = 1;
        s->IntVars[iv::PrintView] = 1;
        s->IntVars[iv::PrintCopies] = 1;
        const std::string pdf = (tmp.path() / "jobs" / "calculation printout.pdf").string();
        {
            QtPrintSurface surface("", pdf);
            PrintCalcReport(*s, nullptr, &surface);
            columnLine = (14.5 + surface.originX()) * 72 / 2.54;
        }
        out.emplace_back("calculation printout", pdfWords(pdf));
        return out;
    }
    const fs::path job = tmp.path() / "jobs" / "Example1.QOR";
    double columnLine = 0; // the calculation printout's line before "Program QOR", points
};

// The town main's curve, and the same with two equal flows (1450 L/min) where
// the duty falls: the balance cannot settle on the step between them.
const std::vector<double> TownMain = {0, 4.6, 250, 4.5, 500, 4.3, 750, 4.0, 1000, 3.6, 1250, 3.1, 1500, 2.5, 1750, 1.8};
const std::vector<double> StepAtTheDuty = {0, 4.6, 250, 4.5, 500, 4.3, 750, 4.0, 1000, 3.6, 1250, 3.1, 1450, 2.9, 1450, 2.2};

// The words of the mark on a page, left to right on one line.
std::vector<PdfWord> markWords(const PdfPage& page) {
    for (std::size_t i = 0; i + 1 < page.words.size(); ++i) {
        const PdfWord& a = page.words[i];
        const PdfWord& b = page.words[i + 1];
        if (a.text == "Calculation" && b.text == "Incomplete" && std::abs(a.yMin - b.yMin) < 1) return {a, b};
    }
    return {};
}

TEST_F(UnbalancedResults, EveryPageOfEveryPrintoutOfAnUnbalancedRunIsMarkedClearOfItsText) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    calculate(StepAtTheDuty);
    // As the summary told the user.
    ASSERT_EQ(s->sd[sdv::CalcSummaryTitle], "Calculation Incomplete");
    for (const auto& [name, pages] : printouts()) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(pages.empty());
        EXPECT_TRUE(laidOutCleanly(pages)); // inside the page, over no other text
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            EXPECT_EQ(wholeCount(pages[i], "Calculation Incomplete"), 1);
            const std::vector<PdfWord> mark = markWords(pages[i]);
            if (mark.size() != 2u) {
                ADD_FAILURE() << "no mark";
                continue;
            }
            // In the foot of the page, below everything else on it.
            for (const PdfWord& w : pages[i].words)
                if (w.yMin < mark[0].yMin - 1) continue;
                else EXPECT_GT(w.yMin, pages[i].height * 0.9) << w.text.toStdString();
            if (name == "calculation printout") { EXPECT_LT(mark[1].xMax, columnLine) << "clear of the column line"; }
        }
    }
}

TEST_F(UnbalancedResults, BalancedOrNoResultsPrintNoIncompleteMark) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        const char* what;
        std::vector<double> curve;
        int stateAfter; // 0: as the run left it
    } cases[] = {
        {"balanced on the town main", TownMain, 0},
        {"not balanced, then changed and checked: no results", StepAtTheDuty, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calculate(c.curve);
        EXPECT_EQ(s->sd[sdv::CalcSummaryTitle] == "Calculation Incomplete", c.stateAfter != 0);
        if (c.stateAfter) s->IntVars[iv::CalcState] = c.stateAfter;
        for (const auto& [name, pages] : printouts()) {
            SCOPED_TRACE(name);
            ASSERT_FALSE(pages.empty());
            for (const PdfPage& page : pages) EXPECT_EQ(wholeCount(page, "Calculation Incomplete"), 0);
        }
    }
}

} // namespace
} // namespace qor::test
