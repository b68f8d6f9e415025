/*
 * Tests PrintInputData, which prints a text listing of the project's input data through a print
 * surface and returns false on failure. The fixture gives items 1 to 18 the values "v1" to "v18"
 * and sets two head codes, the dates, the owner reference and a short project path. Each test
 * fills the texts `t` and the state `s`, prints to a RecordingPrintSurface, and then reads back
 * its lines, pages, positions and fonts. Other cases cover wrapping of long values, page breaks, a
 * throwing surface, and printing through the fixture printer when no surface is passed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "reports/input_listing.h"
#include "reports_fixture.h"

namespace qor::test {
namespace {

class InputListing : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Each item gets a value like "v7", so a test can find an item's line from its number and
        // value alone.
        for (int i = 1; i <= 18; ++i) t.items[std::size_t(i)] = "v" + std::to_string(i);
        // The count matches the two table rows set below.
        s->IntVars[iv::HeadCodeCount] = 2;
        s->HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
        s->HeadCodeTable[2] = "02 20.0 115.00   0.50 ESFR";
        s->sd[sdv::ListingDate] = "7/12/2026";
        s->sd[sdv::FileOwnerRef] = "U4711";
        s->sd[sdv::FileCreated] = "01/02/2026 10:00";
        // A path of known length, whatever the temporary folder: the tests
        // count and index the lines, and a long path goes on under itself
        // (see the test of long values).
        s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
    }
    // Lines of every page, in print order.
    std::vector<std::string> lines() const { return surface.allLines(); }
    // Matches a whole line exactly, not a part of one.
    bool has(const std::string& l) const {
        const auto all = lines();
        return std::find(all.begin(), all.end(), l) != all.end();
    }
    InputDataTexts t;
    RecordingPrintSurface surface;
};

TEST_F(InputListing, HeaderItemsHeadCodesAndNumberedPipeLines) {
    t.items[10] = "Town main";
    // Lines are split at CRLF. The last piece has no CRLF, so it is never printed. "xy" is too
    // short and is skipped. The line starting with ' is a comment and takes no number.
    t.pipeText = "1 2 50 3.5 N 1 0\r\n'a comment\r\nxy\r\n2 3 40 2 E 1 0 1 9\r\n3 4 40 2 E 1 0";
    ASSERT_TRUE(PrintInputData(*s, t, &surface));
    const auto L = lines();
    ASSERT_GE(L.size(), 30u);
    EXPECT_EQ(L[0], "U4711 = Acme Sprinklers Ltd");
    EXPECT_EQ(L[1], " ");
    EXPECT_EQ(L[2], "     Data file " + s->sd[sdv::ProjectFilePath]);
    EXPECT_EQ(L[4], "    Created at U4711 on 01/02/2026 10:00");
    // The five characters between the label and " on " are not checked.
    EXPECT_EQ(L[5].substr(0, 15), "Printed out at ");
    EXPECT_EQ(L[5].substr(20), " on 7/12/2026");
    EXPECT_TRUE(has(" 1] Project name          : v1"));
    EXPECT_TRUE(has(" 8] Elbows are welded for : v8 mm and above"));
    EXPECT_TRUE(has("10] Water supply / pump   : Town main"));
    EXPECT_TRUE(has("14] Density of coverage   : v14 mm/min"));
    EXPECT_TRUE(has("15] Design area           : v15 sq.m"));
    EXPECT_TRUE(has("18] Comments              : v18"));
    // An empty line after item 10.
    const auto at10 = std::find(L.begin(), L.end(), "10] Water supply / pump   : Town main");
    // Dereferencing is valid only because the line was found above.
    EXPECT_EQ(*(at10 + 1), "");
    EXPECT_TRUE(has("  01 15.0  80.00   0.50 STD1"));
    EXPECT_TRUE(has("Pipe Node Node  mm  Length Direction  PT VT HC  Area  Options"));
    // Comments indented and not counted, short lines skipped, the last line
    // without a carriage return left out.
    EXPECT_TRUE(has("   1 1 2 50 3.5 N 1 0"));
    EXPECT_TRUE(has("     'a comment"));
    EXPECT_TRUE(has("   2 2 3 40 2 E 1 0 1 9"));
    EXPECT_FALSE(has("xy"));
    for (const auto& l : L) EXPECT_EQ(l.find("3 4 40"), std::string::npos);
    EXPECT_TRUE(has("Input data checked by . . . . . . . . . . . . . . . . . . ."));
    EXPECT_EQ(L.back().rfind("QOR", 0), 0u);
    EXPECT_EQ(surface.endDocCount, 1);
    EXPECT_EQ(s->sd[sdv::OperationLabel], "Input data printed out");
    // Items print from column 10.
    for (const auto& it : surface.items[0])
        if (it.text.rfind(" 1] Project", 0) == 0) {
            // Column 10 means nine Courier widths in. At 12 pt a width is 0.6 em, so 9 × 12 × 0.6
            // / 72 in = 1.08 in, or 2.7432 cm.
            EXPECT_NEAR(it.x, 9 * 12 * 0.6 / 72 * 2.54, 1e-9);
        }
    EXPECT_EQ(surface.font.name, "Courier New");
    EXPECT_EQ(surface.font.points, 12);
}

TEST_F(InputListing, LongValuesGoOnUnderThemselvesInsideThePage) {
    const std::string authority =
        "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems - Design, installation and maintenance";
    const std::string comment = "Issued for the insurer's review with the revised drawings of the mezzanine racking";
    const std::string library = "/home/designer/Projects/Mill Lane warehouse extension/Sprinkler heads/library.QOR";
    const std::string path = "/home/designer/Projects/Mill Lane warehouse extension/Hydraulic calculations/site.QOR";
    const std::string number = "NFP-UK-2024-000417-LEEDS-017";
    const std::string company =
        "Northern Fire Protection and Sprinkler Engineering Services Ltd (Yorkshire and North East Division).";
    s->sd[sdv::UserNumber] = number;
    s->sd[sdv::UserCompanyName] = company;
    t.items[5] = authority;
    t.items[18] = comment;
    s->HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1        " + library;
    s->sd[sdv::ProjectFilePath] = path;
    t.pipeText = "1 2 50 3.5 N 1 0 ' " + std::string(90, 'x') + "\r\n";
    ASSERT_TRUE(PrintInputData(*s, t, &surface));
    for (const auto& it : surface.itemsOf(0, RecordingPrintSurface::Kind::Text))
        EXPECT_LE(it.x + double(it.text.size()) * it.font.points * 0.6 / 72 * 2.54, surface.widthCm) << it.text;
    // A long value: its lead, then the pieces under it after the lead; read
    // on, blanks aside, it is the whole value.
    auto squeezed = [](std::string t) {
        // Squeezing out blanks makes the comparison independent of where the lines broke.
        std::erase(t, ' ');
        return t;
    };
    auto value = [&](const std::string& lead) {
        const auto L = lines();
        auto it = std::find_if(L.begin(), L.end(), [&](const std::string& l) { return l.rfind(lead, 0) == 0; });
        // If no line starts with the lead, this sentinel fails the comparison and shows which lead
        // was missing.
        if (it == L.end()) return std::string("(missing)");
        std::string v = it->substr(lead.size());
        // A following line counts as a continuation only if it is longer than the lead and starts
        // with as many blanks as the lead has characters.
        for (++it; it != L.end() && it->size() > lead.size() && it->rfind(std::string(lead.size(), ' '), 0) == 0; ++it)
            v += it->substr(lead.size());
        return squeezed(v);
    };
    EXPECT_EQ(value(number + " = "), squeezed(company));
    EXPECT_EQ(value(" 5] Design authority      : "), squeezed(authority));
    EXPECT_EQ(value("18] Comments              : "), squeezed(comment));
    EXPECT_EQ(value("     Data file "), squeezed(path));
    EXPECT_EQ(value("  01 15.0  80.00   0.50 STD1        "), squeezed(library));
    // The comment inside the pipe line is wrapped too, under the "   1 " number field.
    EXPECT_EQ(value("   1 "), squeezed("1 2 50 3.5 N 1 0 ' " + std::string(90, 'x')));
    // Short values next to wrapped ones still print on a single line.
    EXPECT_TRUE(has(" 6] Insurance company     : v6"));
}

TEST_F(InputListing, PageBreaksRepeatTheHeadingsAndNeverSplitTheItems) {
    // Taller lines fit fewer per page, so 120 pipe lines must spread over at least three pages.
    surface.lineHeightCm = 0.5;
    for (int i = 1; i <= 120; ++i) t.pipeText += std::to_string(i) + " " + std::to_string(i + 1) + " 25 3 N 1 0\r\n";
    ASSERT_TRUE(PrintInputData(*s, t, &surface));
    ASSERT_GE(surface.pages.size(), 3u);
    // All 18 items stay together on the first page.
    EXPECT_TRUE(std::find(surface.pages[0].begin(), surface.pages[0].end(), "18] Comments              : v18") !=
                surface.pages[0].end());
    for (std::size_t p = 1; p < surface.pages.size(); ++p) {
        const auto& page = surface.pages[p];
        EXPECT_EQ(page[0], "U4711 = Acme Sprinklers Ltd");
        // The heading on continuation pages pads the data file line differently from the first
        // page.
        EXPECT_EQ(page[2], "            Data file  " + s->sd[sdv::ProjectFilePath]);
        EXPECT_EQ(page[4], "Pipe Node Node  mm  Length Direction  PT VT HC  Area  Options");
        EXPECT_EQ(surface.pages[p - 1].back(), "Continued on the next page");
    }
    // Every pipe line printed once, numbered in order.
    int n = 0;
    for (const auto& l : lines())
        if (l.size() > 5 && l[4] == ' ' && l.find(" 25 3 N") != std::string::npos) {
            ++n;
            // Numbers run 1, 2, 3 … across the breaks, so no line is repeated or skipped.
            EXPECT_EQ(std::stoi(l.substr(0, 4)), n);
        }
    EXPECT_EQ(n, 120);
}

TEST_F(InputListing, AnErrorEndsTheDocumentWithAMessage) {
    // Passes lines through to `surface` until the twelfth, which throws. Only eleven lines are
    // recorded.
    struct Failing final : ForwardingPrintSurface {
        using ForwardingPrintSurface::ForwardingPrintSurface;
        int n = 0;
        void printLine(const std::string& text) override {
            if (++n == 12) throw std::runtime_error("Printer out of paper");
            ForwardingPrintSurface::printLine(text);
        }
    } failing(surface);
    EXPECT_FALSE(PrintInputData(*s, t, &failing));
    // The document is ended even after the throw.
    EXPECT_EQ(surface.endDocCount, 1);
    EXPECT_EQ(surface.allLines().size(), 11u);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("Printer out of paper"), std::string::npos);
    // The message also carries this label alongside the exception text.
    EXPECT_NE(ui.host.messages[0].text.find("QORF02.cmdPrint_Click"), std::string::npos);
    EXPECT_TRUE(s->sd[sdv::OperationLabel].empty()); // no undo step for a listing that failed
}

TEST_F(InputListing, ThePrinterOfTheProgramAndTheSupplyName) {
    // Names are indexed one above the argument: 2 reads row 3, and -1 reads row 0.
    s->WaterSupplyNames[0][0] = "none chosen";
    s->WaterSupplyNames[3][0] = "Pump B";
    EXPECT_EQ(listingSupplyName(*s, 2), "Pump B");
    EXPECT_EQ(listingSupplyName(*s, -1), "none chosen");
    s->PrinterName = "Plotter";
    // With no surface argument, the job goes to the fixture printer, using the state's printer
    // name.
    ASSERT_TRUE(PrintInputData(*s, t));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].printer, "Plotter");
    EXPECT_EQ(printer.lastJob().endDocCount, 1);
    // A failed open returns false and adds exactly one message. The successful print before it
    // added none.
    printer.failOpen = true;
    EXPECT_FALSE(PrintInputData(*s, t));
    EXPECT_EQ(ui.host.messages.size(), 1u);
}

} // namespace
} // namespace qor::test
