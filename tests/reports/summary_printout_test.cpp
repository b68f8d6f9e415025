/*
 * Tests the summary printout and the project-data printout. summaryRow splits a line at its first
 * colon into a label, colon kept and leading blanks trimmed, and a value, everything after the
 * colon; lines that name a supply are left whole. summaryRows drops one trailing comma and turns
 * every line break into a row. PrintSummary and printQorData run on the ReportsTest session; each
 * document they show is kept by the recording print host, and the tests check where its texts
 * land, their fonts and their alignment. Errors reach the scripted UI host, whose replies answer
 * the box and whose messages are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "reports/summary_printout.h"
#include "reports_fixture.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

using Row = std::pair<std::string, std::string>;

// The label keeps any blanks before its colon but loses the leading ones, so "  Source pressure
// :" becomes "Source pressure  :"; the value keeps its blanks on both sides; a line with no colon
// gives an empty label; an empty line gives two empty parts.
TEST(SummaryRows, SplitAtTheFirstColon) {
    const std::vector<std::pair<std::string, Row>> cases = {
        {"Flow: 12", {"Flow:", " 12"}},
        {"a: b: c", {"a:", " b: c"}},
        {"xyz", {"", "xyz"}},
        {"  Source pressure  :  2.5 bar ", {"Source pressure  :", "  2.5 bar "}},
        {"", {"", ""}},
    };
    for (const auto& [line, row] : cases) EXPECT_EQ(summaryRow(line), row) << line;
}

// A line that names the supply is no label and value: the name may hold a
// colon, where such a line is not split; the other lines still are.
TEST(SummaryRows, TheLinesThatNameTheSupplyAreNeverSplit) {
    // The name holds both a comma and a colon, so splitting at the first colon would cut the
    // supply name in two.
    const std::string name = "Riverside Estate north ring main, Unit 4: town";
    // The last two cases are ordinary lines: they still split, and the blanks leading the second
    // label are trimmed as in the first test.
    const std::vector<std::pair<std::string, Row>> cases = {
        {"Supply " + name + " not found: demand only", {"", "Supply " + name + " not found: demand only"}},
        {"Supply " + name + " is not used: its first pressure is 0.5 bar or less: demand only",
         {"", "Supply " + name + " is not used: its first pressure is 0.5 bar or less: demand only"}},
        {"Supply " + name + " is not used: its name begins with Non: demand only",
         {"", "Supply " + name + " is not used: its name begins with Non: demand only"}},
        {"Balanced to " + name, {"", "Balanced to " + name}},
        {"Source Duty: 870.4 L/min 1.163 bar", {"Source Duty:", " 870.4 L/min 1.163 bar"}},
        {"         1000 L/min :     3.000 bars", {"1000 L/min :", "     3.000 bars"}},
    };
    for (const auto& [line, row] : cases) EXPECT_EQ(summaryRow(line), row) << line;
}

TEST(SummaryRows, OneTrailingCommaGoesAndEveryLineBreakMakesARow) {
    // Of "B: 2,," only the last comma goes, so the value stays " 2,"; the break between the lines
    // makes two rows.
    EXPECT_EQ(summaryRows("A: 1\r\nB: 2,,"), (std::vector<Row>{{"A:", " 1"}, {"B:", " 2,"}}));
    // A trailing break still makes a row, here an empty label and value.
    EXPECT_EQ(summaryRows("A: 1\r\n"), (std::vector<Row>{{"A:", " 1"}, {"", ""}}));
    EXPECT_EQ(summaryRows(""), std::vector<Row>{});
    // A lone comma loses that comma, leaving nothing, so no rows at all.
    EXPECT_EQ(summaryRows(","), std::vector<Row>{});
}

class SummaryPrintout : public ReportsTest {
protected:
    // EXPECT rather than ASSERT, so the test goes on to inspect the document after a wrong count.
    const PrintDocument& printed() {
        EXPECT_EQ(printer.shown.size(), 1u);
        return printer.shown.back();
    }
    // Returns the first text item on the page whose text matches exactly, or nullptr; the page
    // index must exist.
    static const PrintItem* find(const PrintDocument& d, const std::string& text, std::size_t page = 0) {
        for (const PrintItem& it : d.pages[page].items)
            if (it.kind == PrintItem::Kind::Text && it.text == text) return &it;
        return nullptr;
    }
    // The file line as printed, blanks left aside: its first piece and the
    // pieces that go on under it when the path is wider than the page.
    static std::string fileLine(const PrintDocument& d, std::size_t page) {
        const auto& items = d.pages[page].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // rfind with a start of 0 tests whether the text begins with "File:".
            if (items[i].kind != PrintItem::Kind::Text || items[i].text.rfind("File:", 0) != 0) continue;
            std::string line = items[i].text;
            // The following pieces are the texts straight after it at the same x, each lower than
            // the one before; the first item that breaks this ends the line.
            for (std::size_t j = i + 1; j < items.size() && items[j].kind == PrintItem::Kind::Text &&
                                        items[j].x == items[i].x && items[j].y > items[j - 1].y;
                 ++j)
                line += items[j].text;
            // Blanks are dropped so a path broken across pieces compares equal wherever the
            // printer broke it.
            return squeezed(line);
        }
        // A readable text, so a missing file line fails the comparison with a clear message.
        return "(no file line)";
    }
    static std::string squeezed(std::string t) {
        std::erase(t, ' ');
        return t;
    }
};

TEST_F(SummaryPrintout, TitleBlockTableAndFileLine) {
    s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR"; // one line, whatever the temporary folder
    PrintSummary(*s, "Source flow: 1234.5 L/min\r\nSource pressure: 3.250 bar\r\nHeads:12,", "Calculations summary for ",
                 "Mill Lane Warehouse Mill Lane, Leeds", "Area 2 racking", "Calculated with the pump");
    const PrintDocument& d = printed();
    ASSERT_EQ(d.pages.size(), 1u);
    const std::vector<std::string> t = d.texts(0);

    // Header, footer and page number.
    for (const char* want : {"Project: Mill Lane Warehouse", "Acme Sprinklers Ltd", "Area: Area 2 racking",
                             "QOR Ver: 2.4.1", "Page: 1"})
        EXPECT_NE(std::find(t.begin(), t.end(), want), t.end()) << want;

    // The title block, centred, in order down the page.
    const PrintItem* title = find(d, "Calculations summary for ");
    const PrintItem* sub = find(d, "Mill Lane Warehouse Mill Lane, Leeds");
    const PrintItem* area = find(d, "Area 2 racking");
    const PrintItem* note = find(d, "Calculated with the pump");
    ASSERT_TRUE(title && sub && area && note);
    // Alignment 2 is the centred one, as the title block's heading says.
    EXPECT_EQ(title->align, 2);
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->font.points, 12);
    EXPECT_FALSE(sub->font.bold);
    EXPECT_LT(title->y, sub->y);
    EXPECT_LT(sub->y, area->y);
    // The note is the only part placed at a fixed distance here; the others are only checked to go
    // down the page in order.
    EXPECT_EQ(note->y, area->y + 317 + 150); // a 12-point line at 110 % below the area line, then 150
    EXPECT_TRUE(note->font.bold);

    // The table: labels right-aligned at 3000 past the left edge, values
    // 200 further, in Courier New; the lone "Heads:12" keeps its value.
    const PrintItem* label = find(d, "Source pressure:");
    const PrintItem* value = find(d, " 3.250 bar");
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->align, 1);
    // The label is right-aligned, so its x is where it ends, 3000 past the left edge at 1134.
    EXPECT_EQ(label->x, 1134 + 3000);
    EXPECT_EQ(value->x, 1134 + 3200);
    EXPECT_EQ(value->y, label->y);
    EXPECT_EQ(value->font.name, "Courier New");
    EXPECT_FALSE(value->font.bold);
    // "Heads:12" splits into "Heads:" and "12" with no blank before the value, so finding "12"
    // exactly shows its comma was dropped.
    ASSERT_TRUE(find(d, "12")); // the trailing comma is gone
    // The table starts at least 200 below the note.
    EXPECT_GE(label->y, note->y + 200);

    // The file line is "File: " and the project path.
    const PrintItem* file = find(d, "File: " + s->sd[sdv::ProjectFilePath]);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->font.points, 8);
    EXPECT_GT(file->y, label->y);
}

TEST_F(SummaryPrintout, EmptyPartsPrintNothing) {
    s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR"; // one line, whatever the temporary folder
    // An empty summary and empty sub-title, area and note.
    PrintSummary(*s, "", "Check summary for ", "", "", "");
    const PrintDocument& d = printed();
    ASSERT_EQ(d.pages.size(), 1u);
    const PrintItem* title = find(d, "Check summary for ");
    const PrintItem* file = find(d, "File: " + s->sd[sdv::ProjectFilePath]);
    ASSERT_TRUE(title && file);
    // Title block then the file line: nothing else in the body.
    int bodyTexts = 0;
    // Only texts within the band between header and footer are counted.
    for (const PrintItem& it : d.pages[0].items)
        if (it.kind == PrintItem::Kind::Text && it.y >= 567 + 851 && it.y < 16838 - 567 - 851) ++bodyTexts;
    // Just the title and the file line: empty parts add no items.
    EXPECT_EQ(bodyTexts, 2);
    // With nothing between them, the file line follows the title by one 12-point line and then
    // 200.
    EXPECT_EQ(file->y, title->y + 317 + 200);
}

TEST_F(SummaryPrintout, ALongSummaryRunsOnWithHeaderAndFooterOnEachPage) {
    std::string text;
    // Eighty rows are more than one page holds, so the table must go on to a second page.
    for (int i = 1; i <= 80; ++i) text += "Pipe " + std::to_string(i) + ": ok\r\n";
    PrintSummary(*s, text, "Check summary for ", "x", "", "");
    const PrintDocument& d = printed();
    ASSERT_EQ(d.pages.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        const auto t = d.texts(p);
        EXPECT_NE(std::find(t.begin(), t.end(), "Project: Mill Lane Warehouse"), t.end());
        EXPECT_NE(std::find(t.begin(), t.end(), "Page: " + std::to_string(p + 1)), t.end());
    }
    // The last row lands on the second page.
    EXPECT_TRUE(find(d, "Pipe 80:", 1));
}

TEST_F(SummaryPrintout, AnEngineErrorIsReportedAndAbortShowsNothing) {
    qor::test::setHeader(*s, hl::ProjectName, "Mill");
    // The single reply answers the one error box.
    ui.host.replies = {MsgReply::Abort};
    // An output file of the printer is no trouble, but a print host that
    // fails to show is: the error box names PrintSummary.
    struct Failing final : PrintHost {
        // Throwing from showDocument is the failure PrintSummary has to catch and report.
        void showDocument(const PrintDocument&, int, bool) override { throw PrintEngineError("Preview failed"); }
    } failing;
    s->hosts.print = &failing;
    PrintSummary(*s, "A: 1", "Check summary for ", "", "", "");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Preview failed");
    // The text is the error, a line break, and where it was caught.
    EXPECT_EQ(ui.host.messages[0].text, "Preview failed\r\nin PrintSummary at line 6");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(ui.host.messages[0].defaultButton, 3);
}

// The project-data tests reuse the summary helpers: printed, find, fileLine and squeezed.
class ProjectDataPrintout : public SummaryPrintout {};

TEST_F(ProjectDataPrintout, EveryLineOfTheFileNumbered) {
    std::string file = "QOR3,U4711\r\nMill Lane Warehouse\r\n";
    for (int i = 3; i <= 130; ++i) file += "line " + std::to_string(i) + "\r\n";
    writeFile(s->sd[sdv::ProjectFilePath], file);
    qor::test::setHeader(*s, hl::ProjectName, "edited since the save"); // the header shows the session, the body the disk
    printQorData(*s);
    const PrintDocument& d = printed();
    ASSERT_GE(d.pages.size(), 2u);
    const PrintItem* title = find(d, "QOR Project Data");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.points, 14);
    EXPECT_EQ(title->align, 2);
    // Each file line is printed as its number padded to four digits, a colon, a blank and the
    // text.
    const PrintItem* first = find(d, "0001: QOR3,U4711");
    ASSERT_TRUE(first);
    // The body starts 400 plus 100 below the title.
    EXPECT_EQ(first->y, title->y + 400 + 100);
    EXPECT_EQ(first->x, 1134);
    EXPECT_EQ(first->font.name, "Courier New");
    EXPECT_EQ(first->font.points, 10);
    EXPECT_TRUE(find(d, "0002: Mill Lane Warehouse"));
    // The numbering goes on across the pages, nothing lost.
    std::vector<std::string> numbered;
    // A numbered line is told by a digit first and a colon at index 4.
    for (const auto& t : d.allTexts())
        if (t.size() > 6 && t[4] == ':' && std::isdigit(static_cast<unsigned char>(t[0]))) numbered.push_back(t);
    // Exactly 130: every line of the file is printed once, none doubled or dropped across a page
    // break.
    ASSERT_EQ(numbered.size(), 130u);
    EXPECT_EQ(numbered.back(), "0130: line 130");
    for (std::size_t p = 1; p < d.pages.size(); ++p) {
        // Pages after the first hold body lines in the same font.
        bool any = false;
        for (const PrintItem& it : d.pages[p].items)
            if (it.text.size() > 6 && it.text[4] == ':' && std::isdigit(static_cast<unsigned char>(it.text[0]))) {
                any = true;
                EXPECT_EQ(it.font.name, "Courier New");
                EXPECT_EQ(it.font.points, 10);
                // No body line reaches the footer band.
                EXPECT_LT(it.y, 16838 - 567 - 851);
            }
        EXPECT_TRUE(any);
    }
    // The file line closes the last page.
    EXPECT_EQ(fileLine(d, d.pages.size() - 1), squeezed("File: " + s->sd[sdv::ProjectFilePath]));
}

TEST_F(ProjectDataPrintout, ALongLineHangsAfterItsNumber) {
    std::string comment;
    while (comment.size() < 300) comment += "Issued for review with revision " + std::to_string(comment.size()) + " ";
    comment.pop_back();
    writeFile(s->sd[sdv::ProjectFilePath], "QOR3,U4711\r\n" + comment + "\r\nEND\r\n");
    printQorData(*s);
    const PrintDocument& d = printed();
    std::vector<const PrintItem*> pieces;
    for (const PrintPage& p : d.pages)
        for (const PrintItem& it : p.items) {
            // The break only leaves the items of this page.
            if (it.text.rfind("0003: ", 0) == 0) break;
            if (!pieces.empty() || it.text.rfind("0002: ", 0) == 0) pieces.push_back(&it);
        }
    ASSERT_GE(pieces.size(), 2u);
    // Each further piece starts under the first character after the number,
    // at the line's x; read on, they are the line.
    std::string read = pieces[0]->text.substr(6);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->x, pieces[0]->x);
        EXPECT_EQ(pieces[i]->text.substr(0, 6), std::string(6, ' '));
        EXPECT_NE(pieces[i]->text[6], ' ');
        // The wrap drops the blank it breaks at, so one blank goes back between pieces.
        read += " " + pieces[i]->text.substr(6);
    }
    EXPECT_EQ(read, comment);
}

TEST_F(ProjectDataPrintout, AnEmptyFilePrintsTitleAndFileLine) {
    writeFile(s->sd[sdv::ProjectFilePath], "");
    printQorData(*s);
    const PrintDocument& d = printed();
    EXPECT_TRUE(find(d, "QOR Project Data"));
    EXPECT_EQ(fileLine(d, 0), squeezed("File: " + s->sd[sdv::ProjectFilePath]));
    // An empty file gives no numbered line at all.
    for (const auto& t : d.allTexts()) EXPECT_NE(t.substr(0, 4), "0001");
}

TEST_F(ProjectDataPrintout, AnUntitledProjectIsReportedAndNothingPrinted) {
    // Ignore and Abort end alike: one box and no document.
    for (MsgReply answer : {MsgReply::Ignore, MsgReply::Abort}) {
        // clear empties the messages left by the earlier round.
        ui.host.clear();
        ui.host.replies = {answer};
        s->sd[sdv::ProjectFilePath] = "[Untitled]";
        printQorData(*s);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_NE(ui.host.messages[0].text.find("in printQorData at line 1"), std::string::npos);
        EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_TRUE(printer.shown.empty());
    }
}

} // namespace
} // namespace qor::test
