/*
 * Draws the fixed frame of each calculation printout page onto a PrintSurface and formats the date
 * and progress texts it uses. DrawPrintoutPage first writes the progress text into the session and
 * the optional progress box. It then draws the footer texts and mark, the title with the page
 * number and the border and band lines. While PrintRequested is set, it also draws the title band
 * and the two-column company and project block, shrinking that block's font until it ends above
 * the section band. Drawing errors are shown once, with the stage and line reached, and the pen is
 * then set back to width 1 in any case.
 */
#include "reports/page_frame.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "core/error_log.h"
#include "core/format.h"
#include "core/web_settings.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_wrap.h"
#include "platform/uihost.h"

namespace qor {

namespace {

const char* const Months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

PrintDate dateOf(std::time_t t) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0; both are turned into calendar values here.
    localtime_r(&t, &tm);
    return PrintDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// This is a character column: the right texts start (45 - 1) average character widths from the
// left edge.
constexpr int TabColumn = 45;        // the right texts of the header block
constexpr double ColumnLine = 9.1;   // between the left and the right texts
constexpr double FootColumn = 14.5;  // the line before "Program QOR" in the footer band

// The page's mark in the footer band: right-aligned before its column line,
// on the first of its two lines that leaves it room beside the text there,
// as large as it fits (10 points down to 6).
void drawFootMark(PrintSurface& p, const std::string& font, const std::string& mark,
                  const std::pair<double, double> (&lines)[2]) {
    // Each point size from 10 down to 6 is tried on the upper footer line, then on the lower one.
    // The first place where the text's end, a 0.3 gap and the mark's width stay within 0.15 of the
    // column line wins. With line ends at 8.0 and 6.5 and a mark 7 wide, 15.3 fails on the upper
    // line and 13.8 fits on the lower one at 10 points.
    const double right = FootColumn - 0.15, gap = 0.3;
    for (double points = 10; points >= 6; points -= 1) {
        p.setFont(font, points, true);
        for (const auto& [y, end] : lines)
            if (end + gap + p.textWidth(mark) <= right) {
                p.drawText(right, y, mark, TextAlign::Right);
                return;
            }
    }
    // When no size fits, the mark is still drawn on the upper line, at 6 points, the font left set
    // by the last pass.
    p.drawText(right, lines[0].first, mark, TextAlign::Right);
}

} // namespace

std::string printoutDateText(const PrintDate& date) {
    // A year of 0 means today by the system clock. A month outside 1..12 prints as January. The
    // year keeps two digits: 2026 gives "26", 2005 gives "05".
    const PrintDate d = date.year == 0 ? dateOf(std::time(nullptr)) : date;
    const int m = d.month >= 1 && d.month <= 12 ? d.month - 1 : 0;
    std::string yy = std::to_string(d.year % 100);
    if (yy.size() < 2) yy.insert(0, "0");
    return std::to_string(d.day) + "-" + Months[m] + "-" + yy;
}

std::string printoutProgressText(const Session& s) {
    return "Now on Page No" + numText((long long)s.IntVars[iv::PrintPageCounters]) + s.NewLine + "Copy No" +
           numText((long long)s.IntVars[iv::CurrentCopy]) + " of" + numText((long long)s.IntVars[iv::PrintCopies]);
}

void DrawPrintoutPage(Session& s, PrintSurface& p, PrintProgress* progress, PrintDate date, const std::string& mark) {
    // An unset date comes from now(s), the session's clock, rather than the system clock.
    if (date.year == 0) date = dateOf(now(s));
    std::string stage = "draw page";
    // stage and line name the part being drawn when an exception reaches the error box; line moves
    // from 1 to 10 as the parts are drawn.
    int line = 1;
    try {
        s.sd[sdv::ProgressMessage] = printoutProgressText(s);
        if (progress) progress->setMessage(s.sd[sdv::ProgressMessage]);
        // After the message is set, the UI host is given a turn through yield before any drawing
        // starts.
        ui(s).yield();

        line = 3;
        const double W = s.FloatVars[fv::PageWidth], H = s.FloatVars[fv::PageHeight];
        const std::string& reportFont = s.sd[sdv::ReportFont];
        const std::string& screenFont = s.sd[sdv::ScreenFont];
        p.setPenWidth(2);

        line = 4;
        p.setFont(reportFont, 10, false);
        const std::string version = "QOR - Hydraulic Analysis Software - Ver: " + s.VersionText;
        p.drawText(0.2, H - 0.97, version);
        const WebSettings web = webSettings(s);
        const std::string support = "Morvex  " + web.supportEmail + "  " + web.webHost;
        p.drawText(0.2, H - 0.4, support);
        if (!mark.empty()) {
            // Each footer line is paired with the x where its text ends in the 10-point report
            // font, so drawFootMark can keep the mark clear of it.
            const std::pair<double, double> lines[2] = {{H - 0.97, 0.2 + p.textWidth(version)},
                                                        {H - 0.4, 0.2 + p.textWidth(support)}};
            drawFootMark(p, screenFont, mark, lines);
        }

        line = 5;
        p.setFont(screenFont, 18, false);
        p.drawText(1.4, 0.36, "Full Hydraulic Calculations Computer Printout Page No " +
                                  fmtNum(s.IntVars[iv::PrintPageCounters], 3, 0));
        line = 6;
        p.drawText(14.7, H - 0.9, "Program QOR");

        line = 7;
        p.drawLine(0.03, 1.1, W, 1.1);
        p.drawLine(14.5, H - 1, 14.5, H);
        p.drawLine(0.03, 0.3, W, 0.3);
        // These three lines start from the surface's current position, so they depend on what was
        // drawn just before them; moving or inserting a drawing call above changes where they
        // begin.
        p.drawLine(p.currentX(), p.currentY(), W, H);
        p.drawLine(p.currentX(), p.currentY(), 0.03, H);
        p.drawLine(p.currentX(), p.currentY(), 0.03, 0.3);
        p.drawLine(0.03, H - 1, W, H - 1);

        if (s.IntVars[iv::PrintRequested] != 0) {
            stage = "title";
            line = 8;
            p.setFont(screenFont, 18, false);
            p.drawLine(0.03, 4.5, W, 4.5);
            p.drawLine(0.03, 5.5, W, 5.5);
            p.drawText(0.2, 4.6, s.sd[sdv::PrintHeaderTexts]);

            line = 9;
            p.setFont(reportFont, 10, true);
            const auto& L = s.ProjectLines;
            const auto& sd = s.sd;
            const std::string userLead = "Submitted by user number ";
            // Every right text starts with an 11-character label whose colon stands in the same
            // column; the left texts are the user's company details.
            const std::string rows[8][2] = {
                {userLead + sd[sdv::UserNumber], "  Project: " + L[1]},
                {sd[sdv::UserCompanyName], "  Address: " + L[2]},
                {sd[sdv::UserAddressLines], "   Number: " + L[3]},
                {sd[sdv::UserAddressLines + 1], " Area ref: " + L[11]},
                {sd[sdv::UserAddressLines + 2], "   Hazard: " + L[13]},
                {sd[sdv::UserAddressLines + 3], "Authority: " + L[5]},
                {sd[sdv::UserAddressLines + 4], "   Source: " + LTrim(fmtNum(s.FloatVars[fv::SourceFlow], 9, 1)) +
                                                    " l/min @ " + LTrim(fmtNum(s.FloatVars[fv::SourcePressure], 8, 3)) +
                                                    " bar"},
                {sd[sdv::UserPhoneFax], " Printout: " + printoutDateText(date) + " at " + sd[sdv::PrintHeaderTexts + 1]},
            };
            const double tab = (TabColumn - 1) * p.averageCharWidth();
            // Each text keeps to its own column: a left text goes on under
            // itself before the column line, a right text under itself after
            // its label and inside the page; a row takes the lines of its
            // longer text and the rows below move down. A line is as much
            // higher as the fonts that draw its letters reach beyond the
            // report font, its two texts on one base line. A block that then
            // passes the section band is set in a smaller size.
            const std::size_t labelled = 11;
            auto fitsLeft = [&](const std::string& t) { return 0.2 + p.textWidth(t) <= ColumnLine - 0.1; };
            auto fitsRight = [&](const std::string& t) { return tab + p.textWidth(t) <= W - 0.1; };
            std::vector<std::string> left[8], right[8];
            std::vector<double> lineTop[8], lineAbove[8];
            // The block is laid out at 10 points and again one point smaller, down to 5, until its
            // last line ends at or above 4.45, just above the section band at 4.5. The 5-point
            // layout is used even when it still passes the band.
            for (double points = 10; points >= 5; points -= 1) {
                p.setFont(reportFont, points, true);
                // The base line spacing scales with the size: 0.4 at 10 points, 0.2 at 5.
                const double pitch = 0.4 * points / 10;
                double y = 1.2, bottom = y;
                for (int r = 0; r < 8; ++r) {
                    // Only row 0 has a lead, "Submitted by user number ", which stays in front
                    // while the number wraps.
                    const std::size_t lead = r == 0 ? userLead.size() : 0;
                    left[r] = wrapInColumn(rows[r][0].substr(0, lead), rows[r][0].substr(lead), fitsLeft);
                    right[r] = wrapInColumn(rows[r][1].substr(0, labelled), rows[r][1].substr(labelled), fitsRight);
                    lineTop[r].clear();
                    lineAbove[r].clear();
                    for (std::size_t k = 0; k < std::max(left[r].size(), right[r].size()); ++k) {
                        TextReach reach;
                        for (const auto* side : {&left[r], &right[r]})
                            if (k < side->size()) {
                                const TextReach t = p.textReach((*side)[k]);
                                reach.above = std::max(reach.above, t.above);
                                reach.below = std::max(reach.below, t.below);
                            }
                        lineTop[r].push_back(y);
                        lineAbove[r].push_back(reach.above);
                        // bottom is the foot of the latest line. y moves on by the spacing plus
                        // that line's extra reach above and below, so taller letters push every
                        // later line down. With no extra reach at 10 points, the eight single-line
                        // rows start at 1.2, 1.6 and so on up to 4.0.
                        bottom = y + reach.above + p.lineHeight() + reach.below;
                        y += pitch + reach.above + reach.below;
                    }
                }
                if (bottom <= 4.45) break;
            }
            for (int r = 0; r < 8; ++r) {
                auto put = [&](double x, const std::vector<std::string>& pieces) {
                    for (std::size_t k = 0; k < pieces.size(); ++k)
                        p.drawText(x, lineTop[r][k] + lineAbove[r][k] - p.textReach(pieces[k]).above, pieces[k]);
                };
                put(0.2, left[r]);
                put(tab, right[r]);
            }
            line = 10;
            // This vertical line separates the columns, from the title line at 1.1 down to the
            // section band at 4.5.
            p.drawLine(ColumnLine, 1.1, ColumnLine, 4.5);
        }
    } catch (const std::exception& e) {
        msgBox(s, "Cannot print page outline", MsgButtons::OK, MsgIcon::Critical,
               "Error" + numText((long long)errorNumber(e)) + " at line" + numText((long long)line) + " in " + stage +
                   " part");
    }
    // This step runs whether or not the drawing failed, and its own errors are swallowed, so the
    // pen always ends at width 1.
    try {
        p.setPenWidth(1);
        ui(s).yield();
    } catch (const std::exception&) {
    }
}

} // namespace qor
