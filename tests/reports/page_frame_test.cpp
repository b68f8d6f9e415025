/*
 * Tests for the drawing of one printout page: the outer border, the band and column lines, the
 * title, the two-column title block, the footer and the progress message, all drawn by
 * DrawPrintoutPage. Each test sets session values, draws onto a RecordingPrintSurface, then finds
 * the recorded texts and lines on page 0 by exact text or by drawing order. Widths are estimated
 * from character counts, with a character 0.6 of the font size, converted from points to
 * centimetres. Tests that draw more than once reset the surface first, so the lookups only see the
 * latest page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "calculation/calc_results.h"
#include "platform/text.h"
#include "projectfiles/header_line.h"
#include "reports/page_frame.h"
#include "reports_fixture.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

using Kind = RecordingPrintSurface::Kind;

// Keeps every progress message in the order it was set, so a test can compare the whole sequence
// and not just the last one.
struct Progress final : PrintProgress {
    std::vector<std::string> messages;
    void setMessage(const std::string& t) override { messages.push_back(t); }
};

// SetUp gives every test page counter 3 and copy 1 of 2. It also stores a header band text padded
// with 25 leading spaces, and a source flow and pressure; the "Source:" row prints the flow to one
// decimal and the pressure to three, so 1234.56 and 3.2504 become "1234.6 l/min @ 3.250 bar".
class PageFrame : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        s->IntVars[iv::PrintPageCounters] = 3;
        s->IntVars[iv::CurrentCopy] = 1;
        s->IntVars[iv::PrintCopies] = 2;
        s->sd[sdv::PrintHeaderTexts] = std::string(25, ' ') + "Project Data and Design Parameters";
        s->sd[sdv::PrintHeaderTexts + 1] = "14:05";
        s->FloatVars[fv::SourceFlow] = 1234.56;
        s->FloatVars[fv::SourcePressure] = 3.2504;
        s->sd[sdv::UserAddressLines] = "12 High Street";
        s->sd[sdv::UserPhoneFax] = "Tel 0113 000";
    }
    // Searches page 0 in drawing order for a Text item whose text matches exactly and returns the
    // first one, or nullptr so that ASSERT_TRUE can check presence; at(0) throws if no page was
    // recorded.
    const RecordingPrintSurface::Item* text(const std::string& t) const {
        for (const auto& it : surface.items.at(0))
            if (it.kind == Kind::Text && it.text == t) return &it;
        return nullptr;
    }
    RecordingPrintSurface surface;
    Progress progress;
    // A fixed date keeps the "Printout:" row and the footer the same on every run.
    const PrintDate date{2026, 12, 7};
};

TEST_F(PageFrame, ProgressTitleAndHeaderBlock) {
    s->IntVars[iv::PrintRequested] = 1;
    s->IntVars[iv::PrintPageCounters] = 1;
    DrawPrintoutPage(*s, surface, &progress, date);
    EXPECT_EQ(progress.messages, std::vector<std::string>{"Now on Page No 1\r\nCopy No 1 of 2"});
    EXPECT_EQ(s->sd[sdv::ProgressMessage], "Now on Page No 1\r\nCopy No 1 of 2");
    EXPECT_GE(ui.host.yields, 2);

    // The page number is padded, so page 1 appears after three spaces.
    const auto* title = text("Full Hydraulic Calculations Computer Printout Page No   1");
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->x, 1.4);
    EXPECT_DOUBLE_EQ(title->y, 0.36);
    EXPECT_EQ(title->font.name, "Arial");
    EXPECT_EQ(title->font.points, 18);
    const auto* version = text("QOR - Hydraulic Analysis Software - Ver: 2.4.1");
    ASSERT_TRUE(version);
    // The version line is placed 0.97 up from the bottom edge, taken here as 28.4; the page-size
    // test checks that the footer moves with the height.
    EXPECT_NEAR(version->y, 28.4 - 0.97, 1e-9);
    ASSERT_TRUE(text("Program QOR"));

    // Right texts in column 45 (44 character widths of 10-point Courier).
    const double tab = 44 * 10 * 0.6 / 72 * 2.54;
    // The rows step down by 0.4 cm, one line of 10-point text, from 1.2 to 4.0.
    const std::vector<std::pair<std::string, double>> right = {
        {"  Project: Mill Lane Warehouse", 1.2},   {"  Address: Mill Lane, Leeds", 1.6},
        {"   Number: J-1041", 2.0},                {" Area ref: Area 2 racking", 2.4},
        {"   Hazard: HHS3", 2.8},                  {"Authority: BS EN 12845", 3.2},
        {"   Source: 1234.6 l/min @ 3.250 bar", 3.6}, {" Printout: 7-December-26 at 14:05", 4.0}};
    for (const auto& [t, y] : right) {
        const auto* it = text(t);
        ASSERT_TRUE(it) << t;
        EXPECT_NEAR(it->x, tab, 1e-9) << t;
        EXPECT_NEAR(it->y, y, 1e-9) << t;
        EXPECT_TRUE(it->font.bold);
    }
    ASSERT_TRUE(text("Submitted by user number U4711"));
    ASSERT_TRUE(text("Acme Sprinklers Ltd"));
    // The band text is looked up by the stored string, leading spaces included, and sits just
    // under the band line at 4.5.
    const auto* band = text(s->sd[sdv::PrintHeaderTexts]);
    ASSERT_TRUE(band);
    EXPECT_DOUBLE_EQ(band->y, 4.6);

    // The border closes; bands at 1.1, 4.5, 5.5 and H - 1; the column line.
    const auto lines = surface.itemsOf(0, Kind::Line);
    // Lines are checked by index, so this relies on the order of drawing: border edges first and
    // the column line last.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_DOUBLE_EQ(lines[3].x, 19.7);
    EXPECT_DOUBLE_EQ(lines[3].y, 0.3); // the right edge goes on from the top edge
    EXPECT_DOUBLE_EQ(lines[5].x2, 0.03);
    EXPECT_DOUBLE_EQ(lines[5].y2, 0.3);
    EXPECT_DOUBLE_EQ(lines[9].x, 9.1);
    EXPECT_DOUBLE_EQ(lines[0].penWidth, 2);
    // The pen is left at width 1 after the border was drawn at width 2.
    EXPECT_DOUBLE_EQ(surface.penWidth, 1);
}

// Without a print request the progress message is still set, using the page counter 3 from SetUp;
// only the seven border and band lines and four texts are drawn, and no header band text.
TEST_F(PageFrame, WithoutTheRequestOnlyBorderAndBands) {
    s->IntVars[iv::PrintRequested] = 0;
    DrawPrintoutPage(*s, surface, &progress, date);
    EXPECT_EQ(progress.messages.back(), "Now on Page No 3\r\nCopy No 1 of 2");
    EXPECT_EQ(surface.itemsOf(0, Kind::Line).size(), 7u);
    EXPECT_EQ(surface.itemsOf(0, Kind::Text).size(), 4u);
    EXPECT_FALSE(text(s->sd[sdv::PrintHeaderTexts]));
}

// The cases grow until both the user number and the company name must wrap; the last one has an
// empty number and a 50-character name.
TEST_F(PageFrame, LongCompanyValuesGoOnUnderThemselvesBeforeTheColumnLine) {
    struct Case {
        std::string number, name;
    };
    const std::vector<Case> cases = {
        {"NFP-UK-2024-000417-LEEDS", "Northern Fire Protection Engineering Services"},
        {"NFP-UK-2024-000417-LEEDS-017", "Northern Fire Protection & Sprinkler Engineering Service Ltd"},
        {"NFP-UK-2024-000417-LEEDS-017",
         "Northern Fire Protection and Sprinkler Engineering Services Ltd (Yorkshire and North East Division)."},
        {"", std::string(50, 'A')},
    };
    s->IntVars[iv::PrintRequested] = 1;
    // Zero flow and pressure still print with their decimals, as "0.0 l/min @ 0.000 bar".
    s->FloatVars[fv::SourceFlow] = 0;
    s->FloatVars[fv::SourcePressure] = 0;
    const double W = s->FloatVars[fv::PageWidth];
    const double tab = 44 * 10 * 0.6 / 72 * 2.54;
    // Removing the spaces lets wrapped pieces be compared with the whole value however the blanks
    // were split or padded.
    auto squeezed = [](std::string t) {
        std::erase(t, ' ');
        return t;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh surface for each case, so text() and the loop below only see this case's page.
        surface = RecordingPrintSurface();
        s->sd[sdv::UserNumber] = c.number;
        s->sd[sdv::UserCompanyName] = c.name;
        DrawPrintoutPage(*s, surface, nullptr, date);
        // The block's texts: the left ones end before the column line, the
        // right ones start in column 45 and end inside the page; in each
        // column every text lies a line below the one before.
        std::vector<const RecordingPrintSurface::Item*> left, right;
        for (const auto& it : surface.items.at(0)) {
            // Only texts between the band lines at 1.1 and 4.5 belong to the title block.
            if (it.kind != Kind::Text || it.y < 1.1 || it.y > 4.5) continue;
            const double width = double(it.text.size()) * it.font.points * 0.6 / 72 * 2.54;
            // A 10-point line is 0.4 cm high, so a text's bottom is y + 0.4 and must not cross the
            // band at 4.5.
            EXPECT_LE(it.y + it.font.points * 0.4 / 10, 4.5) << it.text;
            if (it.x < 9.1) {
                EXPECT_LE(it.x + width, 9.1) << it.text;
                left.push_back(&it);
            } else {
                EXPECT_NEAR(it.x, tab, 1e-9) << it.text;
                EXPECT_LE(it.x + width, W) << it.text;
                right.push_back(&it);
            }
        }
        for (const auto* column : {&left, &right})
            for (std::size_t i = 1; i < column->size(); ++i)
                EXPECT_GE((*column)[i]->y - (*column)[i - 1]->y, (*column)[i]->font.points * 0.4 / 10 - 1e-9)
                    << (*column)[i]->text;
        // Read on, the left column gives the user number and the name whole,
        // and the project's address starts on the line where the name does.
        std::string read;
        const RecordingPrintSurface::Item* nameStart = nullptr;
        for (const auto* it : left) {
            // nameStart is the first piece read after the label and the whole number; with an
            // empty number it is the piece after the bare label.
            if (!nameStart && squeezed(read) == squeezed("Submitted by user number " + c.number)) nameStart = it;
            read += it->text;
        }
        // rfind(..., 0) == 0 checks that the read text starts with the label, number and name.
        EXPECT_EQ(squeezed(read).rfind(squeezed("Submitted by user number " + c.number + c.name), 0), 0u) << read;
        ASSERT_TRUE(nameStart);
        // A wrapped user number hangs after its label: its further lines
        // start in the value's column.
        const std::string label = "Submitted by user number ";
        // The number's continuation lines are indented by the label's 25 characters.
        for (std::size_t i = 1; i < left.size() && left[i] != nameStart; ++i)
            EXPECT_EQ(left[i]->text.find_first_not_of(' '), label.size()) << left[i]->text;
        const auto* address = text("  Address: Mill Lane, Leeds");
        ASSERT_TRUE(address);
        // The right column waits for the wrapped number, so the address row lines up with the
        // name's first line.
        EXPECT_DOUBLE_EQ(address->y, nameStart->y);
        EXPECT_DOUBLE_EQ(text("  Project: Mill Lane Warehouse")->y, 1.2);
        EXPECT_TRUE(text("   Source: 0.0 l/min @ 0.000 bar"));
    }
    // An empty user number prints the label alone.
    EXPECT_TRUE(text("Submitted by user number "));
}

TEST_F(PageFrame, ALongProjectTextGoesOnUnderItselfAndTheBlockStaysAboveTheSectionBand) {
    s->IntVars[iv::PrintRequested] = 1;
    const std::string authority =
        "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems - Design, installation and maintenance";
    qor::test::storeAsRead(*s, hl::DesignAuthority, authority);
    DrawPrintoutPage(*s, surface, nullptr, date);
    const double W = s->FloatVars[fv::PageWidth];
    std::vector<const RecordingPrintSurface::Item*> right;
    for (const auto& it : surface.items.at(0)) {
        if (it.kind != Kind::Text || it.y < 1.1 || it.y > 4.5) continue;
        const double width = double(it.text.size()) * it.font.points * 0.6 / 72 * 2.54;
        EXPECT_LE(it.x + width, W) << it.text;
        // Here a line is 1.2 times the font size: 10 pt gives 0.423 cm.
        EXPECT_LE(it.y + it.font.points * 1.2 / 72 * 2.54, 4.5) << it.text;
        if (it.x > 9.1) right.push_back(&it);
    }
    // The right texts in order down the column; the authority's pieces under
    // its label, whole when read on, and the source row below them.
    std::string column;
    // The right texts are joined with '|' in drawing order, and each one must lie lower than the
    // one before.
    for (std::size_t i = 0; i < right.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(right[i]->y, right[i - 1]->y) << right[i]->text;
        }
        column += right[i]->text + "|";
    }
    const std::size_t at = column.find("Authority: BS EN 12845");
    ASSERT_NE(at, std::string::npos) << column;
    std::string read;
    std::size_t pieces = 0;
    // Every piece from the authority row to the Source row starts with an 11-character prefix,
    // either "Authority: " or 11 blanks. The rest of each piece is trimmed and joined with single
    // spaces, and the result must give back the whole authority.
    for (std::size_t i = at; column.compare(i, 11, "   Source: ") != 0; ++pieces) {
        const std::size_t bar = column.find('|', i);
        read += (pieces ? " " : "") + Trim(column.substr(i + 11, bar - i - 11));
        EXPECT_EQ(column.substr(i, 11), pieces ? std::string(11, ' ') : "Authority: ");
        i = bar + 1;
    }
    EXPECT_EQ(read, authority);
    EXPECT_GE(pieces, 2u);
}

// Title-block rows whose fonts reach beyond the report font's line are as
// much higher: no row's letters run into the row below in either column.
TEST_F(PageFrame, TitleBlockRowsMakeRoomForWhatTheirFontsReach) {
    s->IntVars[iv::PrintRequested] = 1;
    s->sd[sdv::UserCompanyName] = "Tall Sprinklers Ltd";
    ASSERT_TRUE(setHeaderLine(*s, hl::ProjectNumber, "Tall J-1041", "Project number"));
    ReachingPrintSurface reaching(surface);
    DrawPrintoutPage(*s, reaching, &progress, date);
    // Keying the texts by x splits them into exactly two columns; texts larger than 10 pt are left
    // out.
    std::map<double, std::vector<RecordingPrintSurface::Item>> columns;
    for (const auto& it : surface.itemsOf(0, Kind::Text))
        if (it.y > 1.1 && it.y < 4.5 && it.font.points <= 10) columns[it.x].push_back(it);
    ASSERT_EQ(columns.size(), 2u);
    for (auto& [x, items] : columns) {
        ASSERT_GE(items.size(), 6u) << x;
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        for (std::size_t i = 1; i < items.size(); ++i)
            // Rows are set a hair closer than the recording font's line.
            EXPECT_GE(items[i].y, reaching.bottomOf(items[i - 1]) - 0.05)
                << items[i - 1].text << " runs into " << items[i].text;
        EXPECT_LE(reaching.bottomOf(items.back()), 4.5) << items.back().text;
    }
}

TEST_F(PageFrame, APageSizeMovesTheRightEdgeAndTheFooter) {
    // A 27 × 19 page: the top edge reaches x 27, the footer rule is at H − 1 = 18, "Program QOR"
    // is at 18.1, and the left edge stays at 0.03.
    s->FloatVars[fv::PageWidth] = 27.0;
    s->FloatVars[fv::PageHeight] = 19.0;
    DrawPrintoutPage(*s, surface, nullptr, date);
    const auto lines = surface.itemsOf(0, Kind::Line);
    EXPECT_DOUBLE_EQ(lines[0].x2, 27.0);
    EXPECT_DOUBLE_EQ(lines[1].y, 18.0);
    EXPECT_NEAR(text("Program QOR")->y, 18.1, 1e-9);
    EXPECT_DOUBLE_EQ(lines[2].x, 0.03);
}

TEST_F(PageFrame, APrinterFailureIsReportedAndTheFrameReturns) {
    struct Failing final : ForwardingPrintSurface {
        using ForwardingPrintSurface::ForwardingPrintSurface;
        // Every line drawing throws, so the first border line fails.
        void drawLine(double, double, double, double, std::uint32_t) override { throw std::runtime_error("Printer jammed"); }
    } failing(surface);
    s->IntVars[iv::PrintRequested] = 1;
    DrawPrintoutPage(*s, failing, nullptr, date);
    // The failure gives exactly one critical message, and the pen width is still set back to 1.
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Cannot print page outline");
    EXPECT_EQ(ui.host.messages[0].title, "Error 0 at line 7 in draw page part");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Critical);
    EXPECT_DOUBLE_EQ(surface.penWidth, 1);
}

// The mark of a run that did not balance stands in the footer band, below
// the footer's rule and before the line of "Program QOR", with a gap of at
// least 0.3 cm after the footer text on its line, however long that text.
TEST_F(PageFrame, TheIncompleteMarkKeepsItsGapInTheFooterBand) {
    const double H = s->FloatVars[fv::PageHeight];
    // The first footer line is 41 characters and the version; 44 end where the
    // mark at its full size would fit only without the gap.
    const char* versions[] = {"2.4.1", "2.4", "2.4.1 build 2026-12-07 for the long-named installation"};
    for (const char* version : versions) {
        SCOPED_TRACE(version);
        s->VersionText = version;
        surface = RecordingPrintSurface();
        DrawPrintoutPage(*s, surface, nullptr, date, IncompleteDuty);
        const auto* mark = text(IncompleteDuty);
        ASSERT_TRUE(mark);
        // The mark is right-aligned, so x is its right end and its left end is x minus its width.
        EXPECT_EQ(mark->align, TextAlign::Right);
        EXPECT_LE(mark->x, 14.5);
        EXPECT_GT(mark->y, H - 1) << "below the footer's rule";
        auto width = [](const RecordingPrintSurface::Item& it) {
            return double(it.text.size()) * it.font.points * 0.6 / 72 * 2.54;
        };
        const double markLeft = mark->x - width(*mark);
        int beside = 0;
        for (const auto& it : surface.items.at(0)) {
            // Counts the texts on the mark's line that start left of the mark; there must be
            // exactly one, the footer text, ending at least 0.3 cm before the mark.
            if (it.kind != Kind::Text || &it == mark || std::abs(it.y - mark->y) > 1e-9 || it.x > markLeft) continue;
            ++beside;
            EXPECT_GE(markLeft - (it.x + width(it)), 0.3 - 1e-9) << it.text;
        }
        EXPECT_EQ(beside, 1) << "the footer text of its line";
    }
}

// The day keeps no leading zero, the month is spelled out in full, and the year is cut to two
// digits with its leading zero kept; a default-constructed date still gives some text.
TEST(PrintoutDate, DayWithoutZeroFullMonthTwoDigitYear) {
    EXPECT_EQ(printoutDateText({2026, 12, 7}), "7-December-26");
    EXPECT_EQ(printoutDateText({2005, 1, 31}), "31-January-05");
    EXPECT_FALSE(printoutDateText({}).empty());
}

} // namespace
} // namespace qor::test
