// The project page of the full report and of the calculation printout, as
// PDF files read back word by word: a value too long for its line goes on
// under itself in its own column, whatever the letters its next line begins
// with, and keeps apart from the lines beside it.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <algorithm>
#include <functional>

#include "platform/print_engine.h"
#include "platform/ui/qt_print_surface.h"
#include "reports/calc_printout.h"
#include "reports/full_report.h"
#include "reports/input_listing.h"
#include "projectfiles/header_line.h"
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

// The full report's title in letters the report fonts lack and no font of
// the system draws, words apart by blanks: each letter is drawn as a box,
// and so is each blank among them, far wider than the fonts' tables give a
// blank. The title is broken where it is too wide as drawn, so the words at
// its ends stay on the page. Read back from the PDF word by word. (Where a
// font draws the letters they are narrower than the tables say, and the
// title fits either way.)
TEST_F(ValueColumns, ATitleDrawnWiderThanTheFontTablesSayIsBrokenToStayOnThePage) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string word = "\xE0\xA4\xA8" + std::string(6, ' '); // Devanagari NA
    std::string title = "Zeta ";
    for (int i = 0; i < 7; ++i) title += word;
    title += "Omega";
    // Laid out for what the fonts draw, as the program's print host lays out.
    printer.measure = [](const PrintFont& font, const std::string& text) { return textReachOf(font, text); };
    printer.measureWidth = [](const PrintFont& font, const std::string& text) { return textWidthOf(font, text); };
    s->IntVars[iv::CalcState] = 3;
    writeFile(tmp.path() / "prog" / "QOR_config.ini", "[Report]\r\nheader=" + title + "\r\nfooterLeft2=QOR\r\n");
    printer.shown.clear();
    fullReport(*s);
    ASSERT_EQ(printer.shown.size(), 1u);
    const std::string pdf = (tmp.path() / "jobs" / "title.pdf").string();
    {
        QtPrintSurface surface("", pdf);
        renderDocument(printer.shown.back(), surface);
        surface.endDoc();
    }
    const std::vector<PdfPage> pages = pdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    int ends = 0;
    for (const PdfWord& w : pages[0].words) ends += w.text == "Zeta" || w.text == "Omega";
    EXPECT_EQ(ends, 2) << "the title's end words on the first page";
    EXPECT_TRUE(laidOutCleanly(pages));
}

// A printer that keeps where each text went and how far it reaches as the
// printer draws it (its measures, tied to the ink by the print engine's
// tests), page by page.
class Placing final : public ForwardingPrintSurface {
public:
    explicit Placing(PrintSurface& to) : ForwardingPrintSurface(to) {}
    struct Placed {
        std::size_t page;
        double left, right, top, bottom;
        std::string text;
    };
    std::vector<Placed> placed;
    void drawText(double x, double y, const std::string& text, TextAlign align, std::uint32_t colour) override {
        const double w = textWidth(text);
        const double left = align == TextAlign::Right ? x - w : align == TextAlign::Centre ? x - w / 2 : x;
        if (!text.empty()) placed.push_back({page_, left, left + w, y, y + lineHeightOf(text), text});
        ForwardingPrintSurface::drawText(x, y, text, align, colour);
    }
    void printLine(const std::string& text) override {
        const double x = currentX(), y = currentY();
        if (text.find_first_not_of(' ') != std::string::npos)
            placed.push_back({page_, x, x + textWidth(text), y, y + lineHeightOf(text), text});
        ForwardingPrintSurface::printLine(text);
    }
    void newPage() override {
        ++page_;
        ForwardingPrintSurface::newPage();
    }

private:
    std::size_t page_ = 0;
};

// Every printout keeps each line inside its frame and off the lines beside
// it in every script, whether a font of the system draws it or none does (a
// box for each letter): an address and a folder in Devanagari, Thai, Arabic,
// Japanese or Latin letters, on the calculation printout, the full report
// and the input listing.
TEST_F(ValueColumns, EveryPrintoutKeepsALineInsideItsFrameInEveryScript) {
    struct Case {
        const char* what;
        std::string words;
    };
    const Case cases[] = {
        {"Devanagari", "\xE0\xA4\xA8\xE0\xA4\x88 \xE0\xA4\xA6\xE0\xA4\xBF\xE0\xA4\xB2\xE0\xA5\x8D\xE0\xA4\xB2\xE0\xA5\x80 "
                       "\xE0\xA4\xAE\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\x97 \xE0\xA4\x97\xE0\xA5\x8B\xE0\xA4\xA6"
                       "\xE0\xA4\xBE\xE0\xA4\xAE \xE0\xA4\xB5\xE0\xA4\xBF\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA4\xBE"
                       "\xE0\xA4\xB0"},
        {"Thai", "\xE0\xB8\x96\xE0\xB8\x99\xE0\xB8\x99\xE0\xB8\xAA\xE0\xB8\xB8\xE0\xB8\x82\xE0\xB8\xB8\xE0\xB8\xA1"
                 "\xE0\xB8\xA7\xE0\xB8\xB4\xE0\xB8\x97\xE0\xB8\x81\xE0\xB8\xA3\xE0\xB8\xB8\xE0\xB8\x87\xE0\xB9\x80"
                 "\xE0\xB8\x97\xE0\xB8\x9E\xE0\xB8\xA1\xE0\xB8\xAB\xE0\xB8\xB2\xE0\xB8\x99\xE0\xB8\x84\xE0\xB8\xA3"},
        {"Arabic", "\xD9\x85\xD8\xB3\xD8\xAA\xD9\x88\xD8\xAF\xD8\xB9 \xD8\xA7\xD9\x84\xD8\xB1\xD9\x81\xD9\x88\xD9\x81 "
                   "\xD8\xA7\xD9\x84\xD8\xAC\xD8\xAF\xD9\x8A\xD8\xAF \xD8\xA7\xD9\x84\xD9\x85\xD8\xB1\xD8\xAD\xD9\x84\xD8\xA9"},
        {"Japanese", "設計データ倉庫第二期ラック式スプリンクラー設備"},
        {"Latin", "Racking and in-rack sprinklers of the second phase"},
    };
    // Laid out for what the fonts draw, as the program's print host lays out.
    printer.measure = [](const PrintFont& font, const std::string& text) { return textReachOf(font, text); };
    printer.measureWidth = [](const PrintFont& font, const std::string& text) { return textWidthOf(font, text); };
    s->IntVars[iv::CalcState] = 3;
    const std::string pdf = (tmp.path() / "jobs" / "frame.pdf").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The words thrice without a blank between them: a folder's name.
        const std::string folder = c.words + c.words + c.words;
        s->sd[sdv::ProjectFilePath] = (tmp.path() / "jobs" / folder / ("Mill " + c.words + ".QOR")).string();
        qor::test::storeAsRead(*s, hl::Address, c.words + " " + c.words);
        const auto inside = [&](const char* printout, const Placing& p, double right, double bottom) {
            SCOPED_TRACE(printout);
            ASSERT_FALSE(p.placed.empty());
            for (const Placing::Placed& a : p.placed) {
                EXPECT_GE(a.left, -0.01) << a.text;
                EXPECT_LE(a.right, right + 0.01) << a.text << " on page " << a.page + 1;
                EXPECT_LE(a.bottom, bottom + 0.01) << a.text << " on page " << a.page + 1;
            }
            // No text runs over another beside it.
            for (std::size_t i = 0; i < p.placed.size(); ++i)
                for (std::size_t k = i + 1; k < p.placed.size(); ++k) {
                    const Placing::Placed &a = p.placed[i], &b = p.placed[k];
                    if (a.page != b.page) continue;
                    const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
                    const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                    EXPECT_FALSE(across > 0.03 && down > 0.03) << a.text << " runs over " << b.text << " on page "
                                                               << a.page + 1;
                }
        };
        {
            s->IntVars[iv::PrintParts] = 1;
            s->IntVars[iv::PrintView] = 0;
            s->IntVars[iv::PrintCopies] = 1;
            ASSERT_TRUE(setHeaderLine(*s, hl::Comments, "onepage", "Comments"));
            QtPrintSurface surface("", pdf);
            Placing placing(surface);
            PrintCalcReport(*s, nullptr, &placing);
            inside("calculation printout", placing, s->FloatVars[fv::PageWidth], s->FloatVars[fv::PageHeight]);
        }
        {
            printer.shown.clear();
            fullReport(*s);
            ASSERT_EQ(printer.shown.size(), 1u);
            QtPrintSurface surface("", pdf);
            Placing placing(surface);
            renderDocument(printer.shown.back(), placing);
            surface.endDoc();
            inside("full report", placing, surface.pageWidth(), surface.pageHeight());
        }
        {
            InputDataTexts t;
            for (int i = 1; i <= 18; ++i) t.items[std::size_t(i)] = s->ProjectLines[std::size_t(i)];
            t.items[9] = folder;
            t.pipeText = "1 2 50 3.5 N 1 0\r\n2 3 40 2 E 1 0 1 9\r\n";
            QtPrintSurface surface("", pdf);
            Placing placing(surface);
            ASSERT_TRUE(PrintInputData(*s, t, &placing));
            inside("input listing", placing, surface.pageWidth(), surface.pageHeight());
        }
    }
}

} // namespace
} // namespace qor::test
