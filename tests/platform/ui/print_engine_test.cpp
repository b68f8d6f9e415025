#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cmath>
#include <cerrno>
#include <filesystem>
#include <map>

#include "platform/errors.h"
#include "platform/file_write.h"
#include "platform/print_engine.h"
#include "platform/print_surface.h"
#include "platform/ui/qt_print_surface.h"
#include "support/pdf_layout.h"
#include "support/test_paths.h"
#include "support/user_locale.h"

using namespace qor;

namespace {

// The page frame of the summary printout: 2 cm sides, 1 cm top and bottom,
// 1.5 cm header and footer bands.
void summaryFrame(PrintEngine& e) {
    e.SetPageLayout("2.0 cm", "2.0 cm", "1.0 cm", "1.0 cm", "1.5 cm", "1.5 cm", 9);
    e.SelectSection("header");
    e.SetFontBold(true);
    e.SetFontSize(8);
    e.SetFontName("Arial");
    const int y = e.GetCurrentY();
    e.PrintText("<rr>Project: Mill", std::nullopt, y);
    e.PrintText("<rl>Acme Ltd", std::nullopt, y);
    e.DrawLine(e.GetCurrentX(), e.GetCurrentY() + 230, e.GetRightX(), e.GetCurrentY() + 230, 0);
    e.SelectSection("footer");
    e.DrawLine(e.GetCurrentX(), e.GetCurrentY(), e.GetRightX(), e.GetCurrentY(), 0);
    const int fy = e.GetCurrentY() + 50;
    e.PrintText("<rr>QOR Ver: 1.0.0", std::nullopt, fy);
    e.PrintText("<rl>Page: <pg>", std::nullopt, fy);
    e.SelectSection("inside");
}

std::vector<std::string> textsOfPage(const PrintDocument& d, std::size_t p) { return d.texts(p); }

bool has(const std::vector<std::string>& v, const std::string& t) {
    return std::find(v.begin(), v.end(), t) != v.end();
}

TEST(PrintEngine, MeasuresAndThePageTheyLeave) {
    EXPECT_EQ(PrintEngine::ParseMeasure("2.0 cm"), 1134);
    EXPECT_EQ(PrintEngine::ParseMeasure("15 mm"), 851);
    EXPECT_EQ(PrintEngine::ParseMeasure("1 in"), 1440);
    EXPECT_EQ(PrintEngine::ParseMeasure("1 pt"), 20);
    EXPECT_EQ(PrintEngine::ParseMeasure("300"), 300);
    for (const char* bad : {"", "cm", "two cm", "2 furlongs", "-1 cm"})
        EXPECT_THROW(PrintEngine::ParseMeasure(bad), PrintEngineError) << bad;

    PrintEngine e;
    summaryFrame(e);
    EXPECT_EQ(e.GetPageWidth(), 11906 - 2 * 1134);
    EXPECT_EQ(e.GetRightX(), 11906 - 1134);
    EXPECT_EQ(e.GetPageBottom(), 16838 - 567 - 851);
    EXPECT_EQ(e.GetCurrentX(), 1134);
    EXPECT_EQ(e.GetCurrentY(), 567 + 851); // the body starts below the header band
    EXPECT_EQ(e.ToEngineUnits(6, 100), 5670);
    EXPECT_THROW(e.SelectSection("middle"), PrintEngineError);
}

// Measures and column formats with decimals read the point whatever the C
// library's locale, as the toolkit sets it from the desktop's.
TEST(PrintEngine, MeasuresAndColumnFormatsReadThePointUnderEveryLocale) {
    for (const char* locale : {"C", test::CommaLocale}) {
        test::ScopedUserLocale user(locale);
        EXPECT_EQ(PrintEngine::ParseMeasure("2.5cm"), 1418) << locale;
        EXPECT_EQ(PrintEngine::ParseMeasure("12.5 mm"), 709) << locale;
        EXPECT_EQ(PrintEngine::ParseMeasure("0.5 in"), 720) << locale;
        EXPECT_EQ(PrintEngine::ParseMeasure("1.5e1 pt"), 300) << locale;
        EXPECT_THROW(PrintEngine::ParseMeasure("2,5cm"), PrintEngineError) << locale;

        PrintEngine e;
        summaryFrame(e);
        e.AddTableRow({"label", "value"}, {"r 2999.6;200.4", "l 1000.5;0;color=255.2"});
        EXPECT_THROW(e.AddTableRow({"x"}, {"r 2999,6"}), PrintEngineError) << locale;
        const PrintDocument d = e.Take();
        std::map<std::string, const PrintItem*> cell;
        for (const PrintItem& it : d.pages.at(0).items) cell[it.text] = &it;
        ASSERT_TRUE(cell["label"] && cell["value"]) << locale;
        EXPECT_EQ(cell["label"]->x, 1134 + 3000) << locale;
        EXPECT_EQ(cell["value"]->x, 1134 + 3000 + 200) << locale;
        EXPECT_EQ(cell["value"]->colour, 255u) << locale;
    }
}

TEST(PrintEngine, HeaderAndFooterOnEveryPageWithTheirPageNumbers) {
    PrintEngine e;
    summaryFrame(e);
    e.SetFontName("Courier New");
    e.SetFontSize(12);
    for (int i = 1; i <= 120; ++i) e.PrintText("line " + std::to_string(i));
    e.NewPage();
    e.PrintText("last page");
    const PrintDocument d = e.Take();
    ASSERT_GE(d.pages.size(), 4u);
    for (std::size_t p = 0; p < d.pages.size(); ++p) {
        const auto t = textsOfPage(d, p);
        EXPECT_TRUE(has(t, "Project: Mill")) << p;
        EXPECT_TRUE(has(t, "Acme Ltd")) << p;
        EXPECT_TRUE(has(t, "QOR Ver: 1.0.0")) << p;
        EXPECT_TRUE(has(t, "Page: " + std::to_string(p + 1))) << p;
        EXPECT_EQ(d.pages[p].number, int(p) + 1);
        // Each page has the header rule and the footer rule.
        int lines = 0;
        for (const PrintItem& it : d.pages[p].items) lines += it.kind == PrintItem::Kind::Line;
        EXPECT_EQ(lines, 2) << p;
    }
    // Body text stays between the bands and goes on in order.
    std::vector<std::string> body;
    for (std::size_t p = 0; p < d.pages.size(); ++p)
        for (const PrintItem& it : d.pages[p].items)
            if (it.kind == PrintItem::Kind::Text && it.text.rfind("line ", 0) == 0) {
                body.push_back(it.text);
                EXPECT_GE(it.y, 567 + 851);
                EXPECT_LE(it.y + 288, 16838 - 567 - 851);
            }
    ASSERT_EQ(body.size(), 120u);
    EXPECT_EQ(body.front(), "line 1");
    EXPECT_EQ(body.back(), "line 120");
    EXPECT_EQ(textsOfPage(d, d.pages.size() - 1).back(), "last page");
}

TEST(PrintEngine, TaggedPartsShareOneLine) {
    PrintEngine e;
    summaryFrame(e);
    const int y = e.GetCurrentY();
    e.PrintText("<rr>left part", std::nullopt, y);
    e.PrintText("<rl>right part", std::nullopt, y);
    e.PrintText("<ce>middle");
    const PrintDocument d = e.Take();
    const auto row = d.itemsAt(0, y);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0]->text, "left part");
    EXPECT_EQ(row[0]->x, 1134);
    EXPECT_EQ(row[0]->align, 0);
    EXPECT_EQ(row[1]->text, "right part");
    EXPECT_EQ(row[1]->x, 11906 - 1134);
    EXPECT_EQ(row[1]->align, 1);
    const auto next = d.itemsAt(0, y + 192); // one line of the 8-point font below
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->text, "middle");
    EXPECT_EQ(next[0]->x, 11906 / 2);
    EXPECT_EQ(next[0]->align, 2);

    // A line that does not fit goes over to the next page with both parts.
    PrintEngine e2;
    summaryFrame(e2);
    const int low = e2.GetPageBottom() - 50;
    e2.PrintText("<rr>left", std::nullopt, low);
    e2.PrintText("<rl>right", std::nullopt, low);
    e2.PrintText("<rr>below");
    const PrintDocument d2 = e2.Take();
    ASSERT_EQ(d2.pages.size(), 2u);
    const auto top = d2.itemsAt(1, 567 + 851);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->text, "left");
    EXPECT_EQ(top[1]->text, "right");
    EXPECT_EQ(d2.itemsAt(1, 567 + 851 + 192).size(), 1u);
}

// The parts of a line never run into each other; each keeps to its room.
TEST(PrintEngine, LinePartsKeepApart) {
    const std::string name = "Mill Lane distribution warehouse extension, second phase: racking and in-rack sprinklers";
    const std::string path = "/home/designer/Projects/Mill Lane warehouse extension/Hydraulic calculations/site.QOR";
    struct Case {
        PrintLinePart left;
        std::string centre;
        PrintLinePart right;
    };
    const Case cases[] = {
        {name, "Heads, Nozzles and Hydrant Data", std::string("Acme Fire Protection Ltd")},
        {{"File : " + path, 7}, "Area: Racking bays 1 to 6", std::string()},
        {name, "", name},
        {std::string("short"), "", std::string("Page: <pg>")},
        {name, std::string(150, 'x'), std::string("right")}, // no room beside the centre
    };
    for (const Case& c : cases) {
        PrintEngine e;
        e.SetPageLayout("1.5 cm", "1 cm", "1 cm", "1 cm", "1 cm", "1 cm", 9);
        e.SelectSection("header");
        e.SetFontBold(true);
        e.SetFontSize(8);
        e.SetFontName("Arial");
        const int y = e.GetCurrentY();
        const int bottom = e.PrintLineParts(y, c.left, c.centre, c.right);
        EXPECT_EQ(e.GetCurrentY(), bottom);
        e.SelectSection("inside");
        e.PrintText("body");
        const PrintDocument d = e.Take();
        std::vector<std::array<int, 4>> boxes; // x1, y1, x2, y2 of each header text
        std::string left;
        for (const PrintItem& it : d.pages[0].items) {
            if (it.kind != PrintItem::Kind::Text || it.text == "body") continue;
            PrintEngine m;
            m.SetFontBold(true);
            m.SetFontSize(8);
            const int w = m.TextWidth(it.text);
            const int x1 = it.align == 0 ? it.x : it.align == 1 ? it.x - w : it.x - w / 2;
            EXPECT_GE(x1, 850) << it.text;
            EXPECT_LE(x1 + w, 11906 - 567) << it.text;
            EXPECT_LE(it.y + 192, bottom) << it.text;
            boxes.push_back({x1, it.y, x1 + w, it.y + 192});
            if (it.align == 0) left += it.text;
        }
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a][0] < boxes[b][2] && boxes[b][0] < boxes[a][2] && boxes[a][1] < boxes[b][3] &&
                             boxes[b][1] < boxes[a][3])
                    << "parts " << a << " and " << b << " of " << c.left.text;
        if (c.left.pathFrom == std::string::npos) {
            std::string want = c.left.text;
            std::erase(want, ' ');
            std::erase(left, ' ');
            EXPECT_EQ(left, want);
        } else {
            EXPECT_NE(left.find("\x85/site.QOR"), std::string::npos) << left;
            EXPECT_EQ(left.rfind("File : /home/", 0), 0u) << left;
        }
    }
}

TEST(PrintEngine, LineSpacingAndExplicitPositions) {
    PrintEngine e;
    summaryFrame(e);
    e.SetFontSize(10);
    e.SetLineSpacingMode(1);
    e.SetLineSpacing(60);
    const int y0 = e.GetCurrentY();
    e.PrintTextAt("0001: a", std::nullopt, e.GetCurrentY() + 100, 0, 1);
    e.PrintTextAt("0002: b", std::nullopt, e.GetCurrentY() + 100, 0, 1);
    EXPECT_EQ(e.GetCurrentY(), y0 + 2 * (100 + 144));
    e.SetCurrentX(5670);
    e.PrintTextAt("Project:", std::nullopt, std::nullopt, 1, 1);
    e.PrintTextAt("Area Ref:", std::nullopt, std::nullopt, 1, 1);
    // A text that goes on over more lines keeps them a font's height apart
    // even at 60 percent spacing.
    e.SetCurrentX(1134);
    e.SetFontName("Arial");
    e.SetFontSize(8);
    const int fileY = e.GetCurrentY() + 300;
    e.PrintTextAt("File: " + std::string(60, 'a') + " " + std::string(60, 'b'), std::nullopt, fileY, 0, 1);
    const PrintDocument d = e.Take();
    const auto t = d.pages[0].items;
    EXPECT_EQ(t[t.size() - 2].y, fileY);
    EXPECT_EQ(t[t.size() - 1].y, fileY + 192);
    const PrintItem& label = t[t.size() - 3];
    EXPECT_EQ(label.text, "Area Ref:");
    EXPECT_EQ(label.x, 5670); // x stays where it was set
    EXPECT_EQ(label.align, 1);
}

TEST(PrintEngine, TablesRunOnToNewPagesWithTheirHeaderRows) {
    PrintEngine e;
    summaryFrame(e);
    e.SetFontName("Arial");
    e.SetFontSize(8);
    const std::vector<std::string> fmt = {"r 3000;200", "l 6000;200;color=255"};
    e.AddTableRow({"Head", "Flow"}, fmt, std::nullopt, true, 4, true);
    e.SetFontName("Courier New");
    e.SetFontSize(10);
    for (int i = 1; i <= 100; ++i) e.AddTableRow({std::to_string(i) + ":", " " + std::to_string(i * 10)}, fmt);
    const PrintDocument d = e.Take();
    ASSERT_GE(d.pages.size(), 2u);
    int rows = 0;
    for (std::size_t p = 0; p < d.pages.size(); ++p) {
        // The header row is the first row of the body on every page.
        const PrintItem* first = nullptr;
        for (const PrintItem& it : d.pages[p].items)
            if (it.kind == PrintItem::Kind::Text && it.y >= 567 + 851 && it.y < 16838 - 567 - 851) {
                if (!first || it.y < first->y) first = &it;
                if (it.text.back() == ':') ++rows;
            }
        ASSERT_TRUE(first) << p;
        EXPECT_EQ(first->text, "Head") << p;
        EXPECT_TRUE(first->font.bold);
        EXPECT_EQ(first->font.name, "Arial"); // in the font it was added in
        EXPECT_EQ(first->font.points, 8);
    }
    EXPECT_EQ(rows, 100);
    // Cells by their formats: labels end at 3000 from the line start, values
    // start 200 after, in the format's colour.
    const auto row = d.itemsAt(0, 567 + 851 + 192); // below the 8-point header row
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0]->text, "1:");
    EXPECT_EQ(row[0]->x, 1134 + 3000);
    EXPECT_EQ(row[0]->align, 1);
    EXPECT_EQ(row[1]->x, 1134 + 3200);
    EXPECT_EQ(row[1]->colour, 255u);
    EXPECT_FALSE(row[1]->font.bold);

    PrintEngine bad;
    EXPECT_THROW(bad.AddTableRow({"a"}, {"r wide;2"}), PrintEngineError);
    EXPECT_EQ(bad.Take().allTexts().size(), 0u);
}

TEST(PrintEngine, TextsAndCellsTooWideGoOnOverTheNextLinesInsideTheEdges) {
    PrintEngine e;
    summaryFrame(e);
    e.SetFontName("Courier New");
    e.SetFontSize(10); // 120 twips a character: 80 characters between the edges
    const int top = e.GetCurrentY();
    const std::string words = "Design authority : BS EN 12845 Fixed firefighting systems - Automatic sprinkler "
                              "systems - Design, installation and maintenance";
    e.PrintTextAt(words, 1134 + 1200, std::nullopt, 0, 1);
    e.PrintText("<ce>" + words);
    e.PrintText("File: /home/designer/Projects/Mill Lane warehouse extension/Hydraulic calculations/site.QOR");
    const std::vector<std::string> fmt = {"r 3000;200", "l 6000;200"};
    e.AddTableRow({"", "End of summary for /home/designer/Projects/Mill Lane warehouse/site.QOR"}, fmt);
    const int rowTop = e.GetCurrentY();
    e.AddTableRow({"Next:", " row"}, fmt);
    const PrintDocument d = e.Take();
    ASSERT_EQ(d.pages.size(), 1u);
    std::string all;
    for (const PrintItem& it : d.pages[0].items) {
        if (it.kind != PrintItem::Kind::Text || it.y < top || it.y >= 16838 - 567 - 851) continue; // the body
        all += it.text + "|";
        const int width = int(it.text.size()) * 120;
        const int left = it.align == 0 ? it.x : it.align == 1 ? it.x - width : it.x - width / 2;
        EXPECT_GE(left, 1134) << it.text;
        EXPECT_LE(left + width, 11906 - 1134) << it.text;
    }
    // Left-aligned text goes on at its own x, centred text centred, cells in
    // their cell; the next row follows the tallest cell.
    EXPECT_EQ(all, "Design authority : BS EN 12845 Fixed firefighting systems - Automatic|"
                   "sprinkler systems - Design, installation and maintenance|"
                   "Design authority : BS EN 12845 Fixed firefighting systems - Automatic sprinkler|"
                   "systems - Design, installation and maintenance|"
                   "File: /home/designer/Projects/Mill Lane warehouse extension/Hydraulic|"
                   "calculations/site.QOR|"
                   "|End of summary for /home/designer/Projects/Mill|Lane warehouse/site.QOR|"
                   "Next:| row|");
    const auto second = d.itemsAt(0, rowTop);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->text, "Next:");
    const auto carried = d.itemsAt(0, rowTop - 240);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0]->text, "Lane warehouse/site.QOR");
    EXPECT_EQ(carried[0]->x, 1134 + 3200);
}

TEST(PrintEngine, TheBodyStartsBelowAHeaderThatHoldsMoreThanItsBand) {
    // The grid printout's frame: a 1 cm header band holding two lines and a
    // rule 200 below them.
    PrintEngine e;
    e.SetPageLayout("1.5 cm", "1 cm", "1 cm", "1 cm", "1 cm", "1 cm", 9);
    e.SelectSection("header");
    e.SetFontBold(true);
    e.SetFontSize(8);
    e.SetFontName("Arial");
    e.PrintText("<rr>Head Summary Report", std::nullopt, e.GetCurrentY());
    e.PrintText("<rr>Mill Lane", std::nullopt, e.GetCurrentY() + 100);
    const int rule = e.GetCurrentY() + 200;
    e.DrawLine(e.GetLeftX(), rule, e.GetRightX(), rule, 0);
    ASSERT_GT(rule, 567 + 567); // past the band
    e.SelectSection("inside");
    EXPECT_GT(e.GetCurrentY(), rule);
    e.AddTableRow({"Head", "Node"}, {"l 1000;100"}, std::nullopt, true, 4, true);
    for (int i = 0; i < 200; ++i) e.AddTableRow({std::to_string(i), "1"}, {"l 1000;100"});
    const PrintDocument d = e.Take();
    ASSERT_GE(d.pages.size(), 2u);
    for (std::size_t p = 0; p < d.pages.size(); ++p)
        for (const PrintItem& it : d.pages[p].items)
            if (it.kind == PrintItem::Kind::Text && it.text == "Head") {
                EXPECT_GT(it.y, rule) << p;
            }
}

TEST(PrintEngine, ANewLayoutAndHeaderServeTheFollowingPagesOnly) {
    PrintEngine e;
    e.SetPageLayout("1 cm", "1 cm", "0.5 cm", "1.0 cm", "3.8 cm", "1.0 cm", 9);
    e.SelectSection("header");
    e.PrintText("<ce>big header");
    e.SelectSection("inside");
    e.PrintText("project data");
    e.NewPageLayout("0.8 cm", "0.8 cm", "0.5 cm", "0.5 cm", "2.3 cm", "1.0 cm", 9);
    e.SelectSection("header");
    e.PrintText("<ce>small header");
    e.SelectSection("inside");
    e.PrintText("still page 1");
    e.NewPage();
    e.PrintText("heads");
    const PrintDocument d = e.Take();
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_TRUE(has(d.texts(0), "big header"));
    EXPECT_FALSE(has(d.texts(0), "small header"));
    EXPECT_TRUE(has(d.texts(1), "small header"));
    EXPECT_FALSE(has(d.texts(1), "big header"));
    for (const PrintItem& it : d.pages[1].items) {
        if (it.text == "heads") {
            // The top margin of 0.5 cm is taken as the quarter inch printers leave.
            EXPECT_EQ(it.y, 360 + PrintEngine::ParseMeasure("2.3 cm"));
        }
    }
}

TEST(PrintEngine, OrientationAndWatermark) {
    PrintEngine e;
    e.SetPageLayout("1.5 cm", "1 cm", "1 cm", "1 cm", "1 cm", "1 cm", 9);
    const int portrait = e.GetPageWidth();
    e.SetOrientation(2);
    EXPECT_EQ(e.GetPageWidth(), 16838 - 851 - 567);
    EXPECT_GT(e.GetPageWidth(), portrait);
    e.SetWatermark("DRAFT", 0xE5E5E5);
    e.PrintText("wide");
    const PrintDocument d = e.Take();
    EXPECT_TRUE(d.pages[0].landscape);
    EXPECT_EQ(d.pages[0].width, 16838);
    EXPECT_EQ(d.watermark, "DRAFT");

    RecordingPrintSurface surface;
    renderDocument(d, surface);
    ASSERT_EQ(surface.pages.size(), 1u);
    EXPECT_TRUE(surface.landscape[0]);
    EXPECT_EQ(surface.itemsOf(0, RecordingPrintSurface::Kind::Watermark).size(), 1u);
}

// The document written as a PDF file holds its texts, page by page.
TEST(PrintEngine, APdfOfTheDocumentHoldsItsText) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    PrintEngine e;
    summaryFrame(e);
    e.SetFontName("Courier New");
    e.SetFontSize(12);
    e.AddTableRow({"Flow:", " 1234.5"}, {"r 3000;200", "l 6000;200"});
    for (int i = 0; i < 60; ++i) e.PrintText("filler");
    e.PrintText("K\xFChler Fluss"); // Windows-1252 bytes reach the PDF as text
    const PrintDocument d = e.Take();

    test::TempDir dir;
    const std::string pdf = (dir / "doc.pdf").string();
    {
        QtPrintSurface surface("", pdf);
        renderDocument(d, surface);
        surface.endDoc();
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    QProcess p;
    p.start(pdftotext, {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Project: Mill"));
    EXPECT_TRUE(text.contains("Page: 1"));
    EXPECT_TRUE(text.contains("Page: 2"));
    EXPECT_TRUE(text.contains(QRegularExpression("Flow:\\s+1234\\.5")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Kühler Fluss")));
    EXPECT_EQ(text.count(QChar('\f')), int(d.pages.size()));
}


// Lines in Japanese and Arabic are drawn in fallback fonts that stand higher
// and lower than the fonts the reports name; Greek in those fonts.
const std::string OtherScripts[] = {"設計データ/倉庫/Mill Lane.QOR", "مخطط الموقع Mill Lane", "Σχέδια αποθήκης Mill",
                                    "File: /home/設計/مخطط/Σχέδια/Mill.QOR"};

// The program's print host lays documents out for the fonts that draw them.
class MeasuringPresenter final : public DocumentPresenter {
public:
    void showDocument(const PrintDocument&, int, bool) override {}
    TextReach textReach(const PrintFont& font, const std::string& text) const override {
        return textReachOf(font, text);
    }
};

// However lines are set (single, at 110 or 60 percent, as table rows, as
// the parts of a header line), a line in any script keeps apart from the
// lines above and below it on the written page.
TEST(PrintEngine, LinesInEveryScriptKeepApart) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    MeasuringPresenter measure;
    PrintEngine e(&measure);
    e.SetPageLayout("2.0 cm", "2.0 cm", "1.0 cm", "1.0 cm", "1.5 cm", "1.5 cm", 9);
    e.SelectSection("header");
    e.SetFontBold(true);
    e.SetFontSize(8);
    e.SetFontName("Arial");
    e.PrintLineParts(e.GetCurrentY(), {"Project: " + OtherScripts[0], 9}, "", OtherScripts[1]);
    e.PrintText("<rr>Area: " + OtherScripts[2], std::nullopt, e.GetCurrentY() + 100);
    e.SelectSection("footer");
    e.PrintLineParts(e.GetCurrentY() + 50, std::string("QOR Ver: 2.4.1"), "", OtherScripts[2]);
    e.PrintLineParts(e.GetCurrentY() + 50, OtherScripts[3], "", std::string("Page: <pg>"));
    e.SelectSection("inside");
    const struct {
        const char* font;
        double points;
        int spacing; // percent; 0 single
        int gap;     // twips put between two lines by the report
    } settings[] = {{"Arial", 8, 0, 0}, {"Courier New", 12, 110, 0}, {"Courier New", 10, 60, 100}, {"Arial", 16, 130, 0}};
    for (const auto& set : settings) {
        e.SetFontName(set.font);
        e.SetFontSize(set.points);
        e.SetLineSpacingMode(set.spacing ? 1 : 0);
        if (set.spacing) e.SetLineSpacing(set.spacing);
        for (const std::string& text : OtherScripts) {
            e.PrintTextAt("End of summary for", std::nullopt, e.GetCurrentY() + set.gap, 0, 1);
            e.PrintTextAt(text, std::nullopt, e.GetCurrentY() + set.gap, 0, 1);
        }
        if (set.gap) continue; // rows set closer than the font's height overlap in any script
        for (const std::string& text : OtherScripts) {
            e.AddTableRow({"Source flow:", text}, {"r 3000;200", "l 6000;200"});
            e.AddTableRow({text, " 870.4 L/min"}, {"r 3000;200", "l 6000;200"});
        }
    }
    const PrintDocument d = e.Take();
    ASSERT_GE(d.pages.size(), 2u);
    test::TempDir dir;
    const std::string pdf = (dir / "scripts.pdf").string();
    {
        QtPrintSurface surface("", pdf);
        renderDocument(d, surface);
        surface.endDoc();
    }
    const auto pages = test::pdfWords(pdf);
    EXPECT_TRUE(test::laidOutCleanly(pages));
    // The letters the fonts draw are all there.
    EXPECT_GE(test::wholeCount(pages, "Project: " + OtherScripts[0]), 1);
    for (const std::string& text : OtherScripts) EXPECT_GE(test::wholeCount(pages, text), 3) << text;
}

// A printer's lines printed one below the other, as the input listing and
// the calculation printout print them, keep apart in every script too.
TEST(PrintEngine, PrinterLinesInEveryScriptKeepApart) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    test::TempDir dir;
    const std::string pdf = (dir / "lines.pdf").string();
    {
        QtPrintSurface surface("", pdf);
        bool first = true;
        for (const auto& [font, points] : {std::pair{"Courier New", 12.0}, {"Arial", 8.0}, {"Courier New", 18.0}})
            for (bool bold : {false, true}) {
                if (!first) surface.newPage(); // a page for each font
                first = false;
                surface.setFont(font, points, bold);
                for (const std::string& text : OtherScripts) {
                    surface.printLine("End of summary for");
                    surface.printLine(text);
                }
                // Texts placed one line height apart.
                double y = surface.currentY();
                for (const std::string& text : OtherScripts) {
                    surface.drawText(0.5, y, "Data file");
                    y += surface.lineHeightOf("Data file");
                    surface.drawText(0.5, y, text);
                    y += surface.lineHeightOf(text);
                }
                surface.setCurrentY(y);
            }
        surface.endDoc();
    }
    EXPECT_TRUE(test::laidOutCleanly(pdf));
}

// Lines in every script, those that no font of the system draws (a box for
// each letter) among them, as addresses and folder names hold them.
const std::string AnyScript[] = {
    "Mill Lane 4, Leeds",
    "\xE0\xA4\xA8\xE0\xA4\x88 \xE0\xA4\xA6\xE0\xA4\xBF\xE0\xA4\xB2\xE0\xA5\x8D\xE0\xA4\xB2\xE0\xA5\x80 "
    "\xE0\xA4\xAE\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\x97 12",            // Devanagari
    "\xE0\xB8\x96\xE0\xB8\x99\xE0\xB8\x99\xE0\xB8\xAA\xE0\xB8\xB8\xE0\xB8\x82\xE0\xB8\xB8\xE0\xB8\xA1"
    "\xE0\xB8\xA7\xE0\xB8\xB4\xE0\xB8\x97 21",                                      // Thai
    "\xD9\x85\xD8\xAE\xD8\xB7\xD8\xB7 \xD8\xA7\xD9\x84\xD9\x85\xD9\x88\xD9\x82\xD8\xB9 7", // Arabic
    "\xE8\xA8\xAD\xE8\xA8\x88\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF \xE5\x80\x89\xE5\xBA\xAB", // Japanese
    // A value's next line, indented to its column by blanks.
    "                    \xE0\xA4\xA8\xE0\xA4\x88 \xE0\xA4\xA6\xE0\xA4\xBF\xE0\xA4\xB2\xE0\xA5\x8D\xE0\xA4\xB2\xE0\xA5\x80",
    "                    \xE0\xB8\x96\xE0\xB8\x99\xE0\xB8\x99\xE0\xB8\xAA\xE0\xB8\xB8\xE0\xB8\x82",
};

// What a line's letters cover on the page is what the surface measures for
// it, in every script and report font, whether a font draws its letters or
// none does: from its x to its measured width (to its x when flush right),
// from its top down its measured height.
TEST(PrintEngine, APlacedLineCoversWhatItsMeasuresSayInEveryScript) {
    const struct {
        const char* font;
        double points;
        bool bold;
    } fonts[] = {{"Arial", 10, false}, {"Courier New", 11, true}, {"Fixedsys", 10, false}, {"Arial", 18, false}};
    constexpr double Dpi = 200, Pitch = 1.4; // cm between the lines' tops
    for (const auto& f : fonts) {
        SCOPED_TRACE(std::string(f.font) + " " + std::to_string(f.points) + (f.bold ? " bold" : ""));
        QtImageSurface page(Dpi);
        page.setFont(f.font, f.points, f.bold);
        struct Placed {
            std::string text;
            TextAlign align;
            double x, y, w, h;
            double blanks; // the width of the blanks it begins with
        };
        std::vector<Placed> placed;
        for (const std::string& text : AnyScript)
            for (const TextAlign align : {TextAlign::Left, TextAlign::Right}) {
                const double x = align == TextAlign::Right ? 15.0 : 1.0, y = 1.0 + Pitch * double(placed.size());
                page.drawText(x, y, text, align);
                placed.push_back({text, align, x, y, page.textWidth(text), page.lineHeightOf(text),
                                  page.textWidth(text.substr(0, text.find_first_not_of(' ')))});
            }
        page.endDoc();
        ASSERT_EQ(page.pages.size(), 1u);
        const QImage& img = page.pages[0];
        const double ppcm = Dpi / 2.54, ox = page.originX(), oy = page.originY();
        for (const Placed& p : placed) {
            SCOPED_TRACE(p.text + (p.align == TextAlign::Right ? " flush right" : ""));
            ASSERT_LT(p.h, Pitch);
            // The ink in the band of this line alone.
            const int from = int((oy + p.y - 0.2) * ppcm), to = int((oy + p.y + Pitch - 0.2) * ppcm);
            int x1 = img.width(), x2 = -1, y1 = img.height(), y2 = -1;
            for (int py = std::max(0, from); py < std::min(img.height(), to); ++py) {
                const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(py));
                for (int px = 0; px < img.width(); ++px)
                    if (qGray(row[px]) < 200) {
                        x1 = std::min(x1, px), x2 = std::max(x2, px);
                        y1 = std::min(y1, py), y2 = std::max(y2, py);
                    }
            }
            ASSERT_GE(x2, 0) << "nothing drawn";
            const double left = p.align == TextAlign::Right ? p.x - p.w : p.x;
            // A pixel either side for the anti-aliased edge.
            // Nothing is drawn for the blanks a line begins with.
            EXPECT_GE(x1, (ox + left + p.blanks) * ppcm - 1.5);
            EXPECT_LE(x2, (ox + left + p.w) * ppcm + 1.5) << "measured " << p.w << " cm wide";
            EXPECT_GE(y1, (oy + p.y) * ppcm - 1.5);
            EXPECT_LE(y2, (oy + p.y + p.h) * ppcm + 1.5) << "measured " << p.h << " cm high";
        }
    }
}

// A presenter whose fonts draw some letters higher and lower than the
// named font's line, as a fallback font draws Japanese: a text holding
// "Tall" reaches 6 points above the line and 4 below it.
class TallPresenter final : public DocumentPresenter {
public:
    void showDocument(const PrintDocument&, int, bool) override {}
    TextReach textReach(const PrintFont&, const std::string& text) const override {
        return text.find("Tall") != std::string::npos ? TextReach{6, 4} : TextReach{};
    }
};

// The twips a placed text's letters take down the page: its line in its
// font and what its fonts reach beyond it.
std::pair<int, int> inkOf(const PrintItem& it) {
    const int reach = it.text.find("Tall") != std::string::npos ? 200 : 0;
    return {it.y, it.y + int(std::lround(it.font.points * TwipsPerPoint * 1.2)) + reach};
}

// Table rows, the parts of header and footer lines, and the page break
// before a row make room for what the fonts of their texts reach: no two
// lines of one column run into each other, the body starts below the
// header's letters and no row reaches into the footer band.
TEST(PrintEngine, RowsAndLinePartsMakeRoomForWhatTheirFontsReach) {
    // Rows in other sizes fall at other places down the page.
    for (const double rowPoints : {9.0, 9.5, 10.0, 10.5, 11.0, 11.5, 12.0, 12.5}) {
        SCOPED_TRACE(rowPoints);
        TallPresenter tall;
        PrintEngine e(&tall);
        e.SetPageLayout("2.0 cm", "2.0 cm", "1.0 cm", "1.0 cm", "1.5 cm", "1.5 cm", 9);
        e.SetFontName("Arial");
        e.SetFontSize(10);
        e.SelectSection("header");
        int y = e.PrintLineParts(e.GetCurrentY(), std::string("Tall project name"), "", std::string());
        y = e.PrintLineParts(y, std::string("Tall area"), "", std::string());
        e.PrintLineParts(y, std::string("Tall designer"), "", std::string());
        e.SelectSection("footer");
        y = e.PrintLineParts(e.GetCurrentY(), std::string("Tall version"), "", std::string());
        e.PrintLineParts(y, std::string("Page <pg>"), "", std::string());
        e.SelectSection("inside");
        e.SetFontSize(rowPoints);
        for (int i = 0; i < 60; ++i)
            e.AddTableRow({i % 3 ? "row " + std::to_string(i) : "Tall row " + std::to_string(i)}, {"l 6000;200"});
        const int bottom = e.GetPageBottom();
        const PrintDocument d = e.Take();
        ASSERT_GE(d.pages.size(), 2u);
        for (std::size_t p = 0; p < d.pages.size(); ++p) {
            std::vector<std::pair<std::pair<int, int>, std::string>> header, body, footer;
            for (const PrintItem& it : d.pages[p].items) {
                if (it.kind != PrintItem::Kind::Text) continue;
                const bool inFooter = it.text == "Tall version" || it.text.rfind("Page ", 0) == 0;
                auto& part = it.text.find("row") != std::string::npos ? body : inFooter ? footer : header;
                part.push_back({inkOf(it), it.text});
            }
            ASSERT_EQ(header.size(), 3u) << p;
            ASSERT_EQ(footer.size(), 2u) << p;
            for (auto* part : {&header, &body, &footer}) {
                std::sort(part->begin(), part->end());
                for (std::size_t i = 1; i < part->size(); ++i)
                    EXPECT_GE((*part)[i].first.first, (*part)[i - 1].first.second)
                        << "page " << p + 1 << ": " << (*part)[i - 1].second << " runs into " << (*part)[i].second;
            }
            ASSERT_FALSE(body.empty());
            EXPECT_GE(body.front().first.first, header.back().first.second) << "page " << p + 1;
            EXPECT_LE(body.back().first.second, bottom) << "page " << p + 1 << ": " << body.back().second;
        }
    }
}

// A PDF report is written whole or not at all: a full disk half-way through
// (or past the file-size limit) leaves the older report as it was and is
// reported as what it is at the end
// of the document; an abandoned document writes nothing.
TEST(PrintEngine, APdfIsWrittenWholeOrNotAtAll) {
    PrintEngine e;
    summaryFrame(e);
    for (int i = 0; i < 60; ++i) e.PrintText("filler");
    const PrintDocument d = e.Take();
    test::TempDir dir;
    const auto pdf = dir / "FR-job.pdf";
    test::writeFile(pdf, "older report");
    auto names = [&] {
        std::vector<std::string> n;
        for (const auto& f : std::filesystem::directory_iterator(dir.path())) n.push_back(f.path().filename().string());
        return n;
    };

    // A full disk, and the system's file-size limit, which is no full disk.
    const struct {
        int error, number;
        const char* cause;
    } faults[] = {{ENOSPC, 61, "Disk full"}, {EFBIG, 57, "File too large"}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.cause);
        const FileFaultHook full = [&](FileStep step, const std::string&, std::size_t done) {
            return step == FileStep::Write && done >= 2048 ? fault.error : 0;
        };
        {
            QtPrintSurface surface("", pdf.string(), &full);
            renderDocument(d, surface);
            try {
                surface.endDoc();
                ADD_FAILURE() << "a failed write passed for a written report";
            } catch (const QorError& err) {
                EXPECT_EQ(err.number(), fault.number);
                EXPECT_EQ(err.description(),
                          "The PDF file could not be written to " + pdf.string() + ": " + fault.cause);
            }
        }
        EXPECT_EQ(test::readFile(pdf), "older report");
        EXPECT_EQ(names(), std::vector<std::string>{"FR-job.pdf"});
    }

    {
        QtPrintSurface surface("", pdf.string());
        renderDocument(d, surface);
        surface.abortDoc();
        surface.endDoc();
    }
    EXPECT_EQ(test::readFile(pdf), "older report");

    {
        QtPrintSurface surface("", pdf.string());
        renderDocument(d, surface);
        surface.endDoc();
    }
    EXPECT_EQ(test::readFile(pdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(names(), std::vector<std::string>{"FR-job.pdf"});
}

} // namespace
