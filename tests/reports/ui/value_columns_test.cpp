// The project page of the full report and of the calculation printout, as
// PDF files read back word by word: a value too long for its line goes on
// under itself in its own column, whatever the letters its next line begins
// with, and keeps apart from the lines beside it.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <functional>

#include "platform/print_engine.h"
#include "platform/ui/qt_print_surface.h"
#include "reports/calc_printout.h"
#include "reports/full_report.h"
#include "reports_fixture.h"
#include "support/pdf_layout.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

using ValueColumns = ReportsTest;

// The words of the page from the line of the first word that is `label` on,
// down to the line of `next`.
struct Rows {
    double valueX = -1;             // where the value of the first line starts
    std::vector<PdfWord> following; // the words of the lines under it
};
Rows valueRows(const PdfPage& page, const QString& label, const QString& next) {
    Rows out;
    const PdfWord* at = nullptr;
    const PdfWord* stop = nullptr;
    for (const PdfWord& w : page.words) {
        if (!at && w.text == label) at = &w;
        if (at && !stop && w.text == next && w.yMin > at->yMax) stop = &w;
    }
    if (!at || !stop) return out;
    // The value begins after the colon that ends its label.
    for (const PdfWord& w : page.words)
        if (std::abs(w.yMin - at->yMin) < 1 && w.xMin > at->xMax && w.text == ":") {
            for (const PdfWord& v : page.words)
                if (std::abs(v.yMin - at->yMin) < 1 && v.xMin > w.xMax && (out.valueX < 0 || v.xMin < out.valueX))
                    out.valueX = v.xMin;
            break;
        }
    for (const PdfWord& w : page.words)
        if (w.yMin > at->yMax - 1 && w.yMax < stop->yMin + 1) out.following.push_back(w);
    return out;
}

TEST_F(ValueColumns, AFileNameGoesOnUnderItselfInItsColumnWhateverTheScriptOfItsNextLine) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        const char* what;
        std::string rest; // what the name's next line begins with
    };
    const Case cases[] = {
        {"Arabic", "\xD9\x85\xD8\xB3\xD8\xAA\xD9\x88\xD8\xAF\xD8\xB9 \xD8\xA7\xD9\x84\xD8\xB1\xD9\x81\xD9\x88\xD9\x81 "
                   "\xD8\xA7\xD9\x84\xD8\xAC\xD8\xAF\xD9\x8A\xD8\xAF \xD8\xA7\xD9\x84\xD9\x85\xD8\xB1\xD8\xAD\xD9\x84\xD8\xA9"},
        {"Hebrew", "\xD7\x9E\xD7\x97\xD7\xA1\xD7\x9F \xD7\x94\xD7\x9E\xD7\x93\xD7\xA4\xD7\x99\xD7\x9D "
                   "\xD7\x94\xD7\x97\xD7\x93\xD7\xA9 \xD7\xA9\xD7\x9C\xD7\x91 \xD7\x91"},
        {"digits, then Arabic", "2024 \xD9\x85\xD8\xB3\xD8\xAA\xD9\x88\xD8\xAF\xD8\xB9 \xD8\xA7\xD9\x84\xD8\xB1\xD9\x81"
                                "\xD9\x88\xD9\x81 \xD8\xA7\xD9\x84\xD8\xAC\xD8\xAF\xD9\x8A\xD8\xAF"},
        {"Latin", "Racking and in-rack sprinklers of the second phase"},
        {"Japanese", "設計データ 倉庫 第二期 ラック式スプリンクラー"},
        {"Greek", "Σχέδια αποθήκης δεύτερη φάση"},
    };
    // The engine's document laid out for the fonts that draw it, as the
    // program's print host lays it out.
    printer.measure = [](const PrintFont& font, const std::string& text) { return textReachOf(font, text); };
    const std::pair<const char*, std::function<std::vector<PdfPage>(const std::string&)>> printouts[] = {
        {"full report",
         [&](const std::string& pdf) {
             printer.shown.clear();
             fullReport(*s);
             EXPECT_EQ(printer.shown.size(), 1u);
             if (printer.shown.empty()) return std::vector<PdfPage>();
             QtPrintSurface surface("", pdf);
             renderDocument(printer.shown.back(), surface);
             surface.endDoc();
             return pdfWords(pdf);
         }},
        {"calculation printout",
         [&](const std::string& pdf) {
             s->IntVars[iv::PrintParts] = 1;
             s->IntVars[iv::PrintView] = 0;
             s->IntVars[iv::PrintCopies] = 1;
             qor::test::setHeader(*s, hl::Comments, "onepage"); // the project page alone
             {
                 QtPrintSurface surface("", pdf);
                 PrintCalcReport(*s, nullptr, &surface);
             }
             return pdfWords(pdf);
         }},
    };
    s->IntVars[iv::CalcState] = 3; // no mark across the page
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!printedLetters(c.rest).contains(QString::fromStdString(c.rest).remove(' ')))
            GTEST_SKIP() << "no font of this system draws the letters";
        // A name whose first line ends before `rest`.
        const std::string name = "Mill Lane warehouse extension " + c.rest + ".QOR";
        for (const auto& [what, print] : printouts) {
            SCOPED_TRACE(what);
            s->sd[sdv::ProjectFilePath] = (tmp.path() / "jobs" / name).string();
            const std::vector<PdfPage> pages = print((tmp.path() / "jobs" / "columns.pdf").string());
            ASSERT_FALSE(pages.empty());
            EXPECT_TRUE(laidOutCleanly(pages));
            const Rows rows = valueRows(pages[0], "File", "Hazard");
            ASSERT_GT(rows.valueX, 0);
            ASSERT_FALSE(rows.following.empty()) << "the name goes on over the next line";
            for (const PdfWord& w : rows.following)
                EXPECT_GE(w.xMin, rows.valueX - 0.5) << w.text.toStdString() << " left of the value's column at "
                                                     << rows.valueX;
        }
    }
}

} // namespace
} // namespace qor::test
