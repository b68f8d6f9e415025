// cPrintFlexGrid: the layout it takes from the grid, the PDF name beside the
// project, header rows on every page, orientation by width, the page frame
// lines, and its errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/format.h"
#include "grids/flex_grid_helper.h"
#include "grids/print_flex_grid.h"
#include "grids_fixture.h"
#include "platform/errors.h"
#include "platform/print_engine.h"

namespace qor::test {
namespace {

// Matches whole text items only, so a cell holding "1,5" does not count as "1"; the decimal-comma
// check below relies on this.
bool hasText(const PrintDocument& d, std::size_t page, const std::string& t) {
    const auto texts = d.texts(page);
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// The y of the first item with that text on the page; -1 when none.
int yOf(const PrintDocument& d, std::size_t page, const std::string& t) {
    for (const PrintItem& it : d.pages[page].items)
        if (it.kind == PrintItem::Kind::Text && it.text == t) return it.y;
    return -1;
}

// Builds a grid whose first two rows are "Head" and "unit" in every column, followed by dataRows
// rows of cells named "r<row>c<col>". Every column gets the same width, so the total width the
// tests reason about is columns × width.
FlexGrid numbers(int dataRows, int columns, int width) {
    std::vector<std::vector<std::string>> rows = {std::vector<std::string>(std::size_t(columns), "Head"),
                                                  std::vector<std::string>(std::size_t(columns), "unit")};
    for (int r = 0; r < dataRows; ++r) {
        rows.emplace_back();
        for (int c = 0; c < columns; ++c) rows.back().push_back("r" + std::to_string(r) + "c" + std::to_string(c));
    }
    FlexGrid g = makeGrid(rows, 2);
    for (int c = 0; c < columns; ++c) g.setColWidth(c, width);
    return g;
}

// Each column's alignment code maps to a letter in the expected formats: 0, 9 and 2 give "l", 7
// gives "r", and 4 gives "c".
TEST(PrintFlexGrid, FormatPartsComeFromAlignmentWidthAndCellColour) {
    GridSession env;
    FlexGrid g = makeGrid({{"a", "b", "c", "d", "e"}, {"1", "2", "3", "4", "5"}}, 1);
    const int codes[] = {0, 7, 9, 4, 2};
    for (int c = 0; c < 5; ++c) {
        g.setColWidth(c, 1000);
        g.setColAlignment(c, codes[c]);
    }
    // The last column is made 5 wider so the width part of its format can be traced. 1005 becomes
    // 1105 in the format and 1205 in PrintWidth, as 1000 becomes 1100 and then 1200.
    g.setColWidth(4, 1005);
    // Only row 1 gets cell colours, so row 0's formats stay at colour 0. Red is expected as 255
    // and blue as 16711680, so the red byte is the lowest.
    g.setForeColor(1, 1, RgbRed);
    g.setForeColor(1, 3, RgbBlue);
    cPrintFlexGrid p(env.s());
    p.Init(g, 0.1, 100);
    EXPECT_EQ(p.RowFormats()[0], (std::vector<std::string>{"l 1100;100;color=0", "r 1100;100;color=0",
                                                            "l 1100;100;color=0", "c 1100;100;color=0",
                                                            "l 1105;100;color=0"}));
    EXPECT_EQ(p.RowFormats()[1], (std::vector<std::string>{"l 1100;100;color=0", "r 1100;100;color=255",
                                                            "l 1100;100;color=0", "c 1100;100;color=16711680",
                                                            "l 1105;100;color=0"}));
    EXPECT_EQ(p.PrintWidth(), 4 * 1200 + 1205);
}

TEST(PrintFlexGrid, PdfNameBesideTheProjectAndTheProjectPathKept) {
    GridSession env;
    Session& s = env.s();
    FlexGrid g = numbers(1, 2, 1000);
    struct Case {
        std::string project, prefix, suffix, pdf;
    };
    // The prefix goes before the project file's base name and the suffix after it. The ".QOR"
    // extension becomes ".pdf" in the same folder, and spaces in the name are kept.
    for (const Case& k : {Case{"/jobs/Site A.QOR", "PD-", "", "/jobs/PD-Site A.pdf"},
                          Case{"/Work/Mill.QOR", "HR-", "", "/Work/HR-Mill.pdf"},
                          Case{"/Work/Mill.QOR", "", "", "/Work/Mill.pdf"},
                          Case{"/Work/Mill.QOR", "", "-b", "/Work/Mill-b.pdf"}}) {
        s.sd[sdv::ProjectFilePath] = k.project;
        // Cleared on each pass so that the size check counts only this case's print.
        env.printer.shown.clear();
        cPrintFlexGrid p(s);
        p.Init(g, 0.1, 100);
        p.PrintGrid(k.prefix, k.suffix);
        ASSERT_EQ(env.printer.shown.size(), 1u);
        EXPECT_EQ(env.printer.shown[0].outputFile, k.pdf);
        // PrintGrid must leave the session's project path as it found it.
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], k.project);
    }
    EXPECT_TRUE(env.ui.host.messages.empty());
}

TEST(PrintFlexGrid, HeaderRowsOnEveryPageAndTheFrameLines) {
    GridSession env;
    Session& s = env.s();
    s.sd[sdv::ProjectFilePath] = "/jobs/Site A.QOR";
    // 150 data rows are enough to run onto at least three pages. At three columns of 1000 the grid
    // also stays narrow enough for portrait.
    FlexGrid g = numbers(150, 3, 1000);
    // Row 2 is the first data row, after the two header rows.
    g.setTextMatrix(2, 1, "1,5"); // a decimal comma stays in its cell
    cPrintFlexGrid p(s);
    p.Init(g, 0.1, 100);
    p.Header(1, "Mill Lane", "Pipe Data", "Acme");
    p.Header(0, "File : x", "Area: 2", "");
    p.Footer(-3, "QOR Ver: 2.4.1", "", "today");
    p.PrintGrid("PD-", "");
    ASSERT_EQ(env.printer.shown.size(), 1u);
    const PrintDocument& d = env.printer.shown[0];
    ASSERT_GE(d.pages.size(), 3u);
    for (std::size_t page = 0; page < d.pages.size(); ++page) {
        EXPECT_FALSE(d.pages[page].landscape);
        for (const char* t : {"Mill Lane", "Pipe Data", "Acme", "File : x", "Area: 2", "QOR Ver: 2.4.1", "today"})
            EXPECT_TRUE(hasText(d, page, t)) << t << " page " << page;
        // Footer line 2 as created: the long date and the page number.
        EXPECT_TRUE(hasText(d, page, longDateText(s))) << page;
        EXPECT_TRUE(hasText(d, page, "Page: " + std::to_string(page + 1))) << page;
        // Both header rows, bold Arial 8, above the page's first data row.
        const auto texts = d.texts(page);
        // yOf returns -1 when the text is missing, so a positive y also proves that both header
        // rows are on this page.
        const int head = yOf(d, page, "Head"), unit = yOf(d, page, "unit");
        ASSERT_GT(head, 0) << page;
        EXPECT_LT(head, unit);
        for (const PrintItem& it : d.pages[page].items)
            if (it.text == "Head" || it.text == "unit") {
                EXPECT_TRUE(it.font.bold);
                EXPECT_EQ(it.font.name, "Arial");
                EXPECT_EQ(it.font.points, 8);
            } else if (it.text.rfind("r", 0) == 0 && it.text.find('c') != std::string::npos) {
                EXPECT_FALSE(it.font.bold);
                EXPECT_EQ(it.font.name, "Courier New");
                EXPECT_GT(it.y, unit);
            }
    }
    // Every data row printed once, in order.
    int seen = 0;
    for (std::size_t page = 0; page < d.pages.size(); ++page)
        for (const std::string& t : d.texts(page))
            if (t.size() > 2 && t[0] == 'r' && t.substr(t.size() - 2) == "c0") {
                EXPECT_EQ(t, "r" + std::to_string(seen) + "c0");
                ++seen;
            }
    EXPECT_EQ(seen, 150);
    EXPECT_TRUE(hasText(d, 0, "1,5"));
    EXPECT_FALSE(hasText(d, 0, "1"));
    EXPECT_TRUE(d.watermark.empty());
    // Two rules: under the header lines and above the footer lines.
    int lines = 0;
    // The second page is checked, so the frame lines are seen on a page that is not the first.
    for (const PrintItem& it : d.pages[1].items)
        if (it.kind == PrintItem::Kind::Line) ++lines;
    EXPECT_EQ(lines, 2);
}

TEST(PrintFlexGrid, WideGridsPrintLandscapeAndNarrowOnesPortrait) {
    GridSession env;
    Session& s = env.s();
    s.sd[sdv::ProjectFilePath] = "/jobs/Site A.QOR";
    // The body's width on the page the printout sets up.
    PrintEngine probe;
    probe.SetPageLayout("1.5 cm", "1 cm", "1 cm", "1 cm", "1 cm", "1 cm", 9, "");
    const int body = probe.GetPageWidth();
    // A grid exactly as wide as the page body must stay portrait, and one unit wider must turn
    // landscape.
    for (auto [width, landscape] : {std::pair{body, false}, std::pair{body + 1, true}}) {
        // The two columns get width/2 and width − width/2, so together they add up to width even
        // when width is odd.
        FlexGrid g = numbers(2, 2, width / 2);
        g.setColWidth(1, width - width / 2);
        cPrintFlexGrid p(s);
        // With zeros passed to Init, PrintWidth equals the plain sum of the column widths, as the
        // next assertion requires.
        p.Init(g, 0, 0);
        ASSERT_EQ(p.PrintWidth(), width);
        p.setWaterMake("DRAFT");
        p.PrintGrid("HR-", "");
        const PrintDocument& d = env.printer.shown.back();
        EXPECT_EQ(d.pages[0].landscape, landscape) << width;
        EXPECT_EQ(d.watermark, "DRAFT");
        // The watermark text and its light grey colour are both carried into the shown document.
        EXPECT_EQ(d.watermarkColour, 0xE5E5E5u);
    }
}

TEST(PrintFlexGrid, HeaderOnlyGridAndErrors) {
    GridSession env;
    Session& s = env.s();
    s.sd[sdv::ProjectFilePath] = "/jobs/Site A.QOR";
    FlexGrid g = makeGrid({{"Only", "Header"}}, 1);
    cPrintFlexGrid p(s);
    EXPECT_EQ(p.waterMake(), "");
    EXPECT_EQ(p.LeftMargin(), 0);
    // A left margin of 2 reads back as 1134, that is 567 per unit. The header cell's x below must
    // start at that margin.
    p.setLeftMargin(2);
    EXPECT_EQ(p.LeftMargin(), 1134);
    p.Init(g, 0.1, 100);
    p.Header(1, "Left one", "", "");
    EXPECT_EQ(p.headerLine1_left(), "Left one");
    p.PrintGrid("", "");
    const PrintDocument& d = env.printer.shown.back();
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_TRUE(hasText(d, 0, "Only"));
    EXPECT_TRUE(hasText(d, 0, "Left one"));
    for (const PrintItem& it : d.pages[0].items)
        if (it.text == "Only") {
            EXPECT_EQ(it.x, 1134);
        }

    // A print width beyond 16 bits fails Init with the class's error.
    FlexGrid wide = numbers(1, 12, 3000);
    cPrintFlexGrid q(s);
    try {
        q.Init(wide, 0.1, 100);
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), static_cast<int>(0x80040064u));
        EXPECT_EQ(e.source(), "QOR.cPrintFlexGrid.Init");
        EXPECT_EQ(e.description(), "cPrintFlexGrid component failure");
    }

    // A failing step of PrintGrid asks Abort, Retry or Ignore; Abort ends it
    // and nothing is shown.
    env.printer.shown.clear();
    cPrintFlexGrid r(s);
    r.setLeftMargin(30); // beyond the paper
    r.Init(g, 0.1, 100);
    // Replies are queued before the call, and the scripted host answers the next message with
    // them.
    env.ui.host.replies.push_back(MsgReply::Abort);
    r.PrintGrid("HR-", "");
    ASSERT_EQ(env.ui.host.messages.size(), 1u);
    const MessageRequest& m = env.ui.host.messages[0];
    EXPECT_EQ(m.buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(m.defaultButton, 3);
    // The message body repeats its title and then names the failing method.
    EXPECT_EQ(m.text, m.title + "\nin PrintGrid at line 4");
    EXPECT_TRUE(env.printer.shown.empty());
    // A busy depth of zero shows that the busy state is undone even when Abort ends the print
    // early.
    EXPECT_EQ(env.ui.host.busyDepth, 0);
    // Ignore goes on: the document is shown with the page's own margin.
    cPrintFlexGrid r2(s);
    r2.setLeftMargin(30);
    r2.Init(g, 0.1, 100);
    env.ui.host.replies.push_back(MsgReply::Ignore);
    // Ignore lets printing go on, so exactly one document is shown despite the margin beyond the
    // paper.
    r2.PrintGrid("HR-", "");
    EXPECT_EQ(env.printer.shown.size(), 1u);
    EXPECT_EQ(env.ui.host.busyDepth, 0);
}

} // namespace
} // namespace qor::test
