/*
 * Lays out two printouts through the print engine: a summary text as a two-column table under a
 * title block, and the project file printed line by line with four-digit line numbers. Both share
 * summaryPageFrame for the page layout, header and footer. Each printout runs its steps through a
 * PrintTrap, numbered so that an error is reported against the procedure and step. A PrintAborted
 * caught around the steps ends the printout without further notice. The last step releases the
 * busy pointer and hands the document to the print host through ShowDocument.
 */
#include "reports/summary_printout.h"

#include <fstream>

#include "platform/errors.h"
#include "core/web_settings.h"
#include "platform/print_host.h"
#include "platform/text.h"
#include "platform/text_wrap.h"
#include "platform/uihost.h"
#include "core/format.h"
#include "reports/print_trap.h"

namespace qor {

namespace {

// One format per table cell, label column first and value column second, passed unchanged to
// AddTableRow for every summary row.
const std::vector<std::string> SummaryFormats = {"r 3000;200", "l 6000;200"};

// "0000": at least four digits.
std::string lineNumber(long n) {
    // Pads on the left only: 7 gives "0007", and 12345 stays "12345".
    std::string t = std::to_string(n);
    if (t.size() < 4) t.insert(0, 4 - t.size(), '0');
    return t;
}

} // namespace

bool wholeSummaryLine(const std::string& line) {
    // These lines name a supply, and the name may itself hold a colon, so summaryRow keeps them
    // whole as the value.
    return line.starts_with("Balanced to ") || (line.starts_with("Supply ") && line.ends_with(": demand only"));
}

std::pair<std::string, std::string> summaryRow(const std::string& line) {
    if (wholeSummaryLine(line)) return {std::string(), line};
    // Splits at the first colon only: "Flow: 12: x" gives the label "Flow:" and the value " 12:
    // x".
    const auto colon = line.find(':');
    if (colon == std::string::npos) return {std::string(), line};
    return {Trim(line.substr(0, colon + 1)), line.substr(colon + 1)};
}

std::vector<std::pair<std::string, std::string>> summaryRows(std::string text) {
    // Only one trailing comma goes, so a text of just "," gives no rows at all.
    if (!text.empty() && text.back() == ',') text.pop_back();
    std::vector<std::pair<std::string, std::string>> rows;
    if (text.empty()) return rows;
    std::size_t start = 0;
    for (;;) {
        // Only CR LF breaks a line; a lone LF stays inside its row. "a\r\n" gives a row for "a"
        // and then an empty row.
        const auto brk = text.find("\r\n", start);
        rows.push_back(summaryRow(text.substr(start, brk == std::string::npos ? std::string::npos : brk - start)));
        if (brk == std::string::npos) break;
        start = brk + 2;
    }
    return rows;
}

std::vector<std::string> MakeList(const std::vector<std::string>& items) { return items; }

void summaryPageFrame(Session& s, PrintEngine& e) {
    e.SetPageLayout("2.0 cm", "2.0 cm", "1.0 cm", "1.0 cm", "1.5 cm", "1.5 cm", 9);
    e.SetSwitchA(false);

    e.SelectSection("header");
    e.SetFontBold(true);
    e.SetFontSize(8);
    e.SetFontName("Arial");
    int y = e.GetCurrentY();
    // A long project name and the company name share the line without
    // running into each other.
    e.PrintLineParts(y, "Project: " + s.ProjectLines[hl::ProjectName], "", s.sd[sdv::UserCompanyName]);
    e.PrintText("<rr>Area: " + s.ProjectLines[hl::AreaReference], std::nullopt, e.GetCurrentY() + 100);
    y = e.GetCurrentY() + 230;
    e.DrawLine(e.GetCurrentX(), y, e.GetRightX(), y, 0);

    e.SelectSection("footer");
    e.SetFontBold(true);
    e.SetFontSize(8);
    e.SetFontName("Arial");
    e.DrawLine(e.GetCurrentX(), e.GetCurrentY(), e.GetRightX(), e.GetCurrentY(), 0);
    y = e.GetCurrentY() + 50;
    e.PrintLineParts(y, "QOR Ver: " + s.VersionText, "", longDateText(s));
    y = e.GetCurrentY() + 50;
    e.PrintLineParts(y, webSettings(s).webHost, "", std::string("Page: <pg>"));
}

void PrintSummary(Session& s, const std::string& summaryText, const std::string& title, const std::string& subtitle,
                  const std::string& areaLine, const std::string& note) {
    // The pointer stays busy while the layout runs and is released only in the last step, just
    // before the document is shown.
    BusyPointer busy(ui(s));
    PrintTrap trap(s, "PrintSummary");
    try {
        PrintEngine e(&printHostOr(s.hosts.print));
        trap(1, [&] { summaryPageFrame(s, e); });
        trap(2, [&] {
            e.SelectSection("inside");
            e.SetLineSpacingMode(1);
            e.SetLineSpacing(110);
            e.SetFontBold(true);
            e.SetFontSize(12);
            e.PrintText("<ce>" + title);
            e.SetFontBold(false);
            // The subtitle is placed at the current Y, while the area line goes at the engine's
            // next-line Y.
            if (!subtitle.empty()) e.PrintText("<ce>" + subtitle, std::nullopt, e.GetCurrentY());
            if (!areaLine.empty()) e.PrintText("<ce>" + areaLine, std::nullopt, e.GetNextLineY());
            if (!note.empty()) {
                e.SetFontBold(true);
                e.PrintText("<ce>" + note, std::nullopt, e.GetCurrentY() + 150);
            }
        });
        trap(3, [&] {
            e.SetLineSpacing(105);
            e.SetFontName("Courier New");
            e.SetFontBold(false);
            // Leaves a 200-unit gap between the title block and the table.
            e.SetCurrentY(e.GetCurrentY() + 200);
        });
        // Each row is trapped on its own, so an error is reported for that row rather than for the
        // whole table.
        for (const auto& row : summaryRows(summaryText))
            trap(4, [&] { e.AddTableRow(MakeList({row.first, row.second}), SummaryFormats, std::nullopt, false, 3, false); });
        trap(5, [&] {
            e.SetFontSize(8);
            e.SetFontName("Arial");
            e.PrintText("File: " + s.sd[sdv::ProjectFilePath], std::nullopt, e.GetCurrentY());
        });
        trap(6, [&] {
            e.SetFinishValueA(0);
            e.SetFinishValueB(32);
            e.SetFinishValueC(0);
            e.SetFinishValueD(0);
            // Released before ShowDocument, so the shown document is not left under a busy
            // pointer.
            busy.release();
            e.ShowDocument(2, true);
        });
    } catch (const PrintAborted&) {
    }
}

void printQorData(Session& s) {
    BusyPointer busy(ui(s));
    PrintTrap trap(s, "printQorData");
    // The path is read once from the session and used both to open the file and for the footer
    // line.
    const std::string& path = s.sd[sdv::ProjectFilePath];
    std::ifstream file;
    try {
        PrintEngine e(&printHostOr(s.hosts.print));
        // Without its file there is nothing to print: Ignore ends as Abort does.
        if (!trap(1, [&] {
                file = std::ifstream(path, std::ios::binary);
                // An empty path is refused along with a failed open.
                if (path.empty() || !file) throw QorError(err::FileNotFound, "QOR", "File not found: " + path);
            }))
            return;
        trap(2, [&] { summaryPageFrame(s, e); });
        trap(3, [&] {
            e.SelectSection("inside");
            const int titleY = e.GetCurrentY();
            e.SetLineSpacingMode(3);
            e.SetFontBold(true);
            e.SetFontName("Arial");
            e.SetFontSize(14);
            e.PrintText("<ce>QOR Project Data");
            // The body starts 400 below the title's top, whatever height the title itself took.
            e.SetCurrentY(titleY + 400);
        });
        // Kept as a lambda so the same body font can be set again after each NewPage.
        auto bodyFont = [&] {
            e.SetFontSize(10);
            e.SetFontName("Courier New");
            e.SetLineSpacingMode(1);
            e.SetLineSpacing(60);
            e.SetFontBold(false);
        };
        trap(4, bodyFont);
        long counter = 1;
        std::string line;
        while (std::getline(file, line)) {
            // The file is read in binary mode, so this strips the CR left by CR LF line ends.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // A line too long for the page goes on under itself, after its number.
            std::vector<std::string> pieces;
            trap(6, [&] {
                // The room is measured from the current X to the right edge; wrapInColumn keeps
                // each piece within it.
                const int room = e.GetRightX() - e.GetCurrentX();
                pieces = wrapInColumn(lineNumber(counter) + ": ", line,
                                      [&](const std::string& t) { return e.TextWidth(t) <= room; });
            });
            for (const std::string& piece : pieces) {
                trap(5, [&] {
                    // Checked before every piece, so a wrapped line can run onto a new page
                    // partway through. Within 500 of the page bottom a new page starts and the
                    // body font is set again.
                    if (e.GetCurrentY() >= e.GetPageBottom() - 500) {
                        e.NewPage("");
                        bodyFont();
                    }
                });
                trap(6, [&] { e.PrintTextAt(piece, std::nullopt, e.GetCurrentY() + 100, 0, 1); });
            }
            // Counts file lines, not printed pieces, so all pieces of one wrapped line share a
            // single number.
            ++counter;
        }
        file.close();
        trap(7, [&] {
            e.SetFontSize(8);
            e.SetFontName("Arial");
            // The footer line goes 300 below the last printed line, after the file has been
            // closed.
            e.PrintTextAt("File: " + path, std::nullopt, e.GetCurrentY() + 300, 0, 1);
        });
        trap(8, [&] {
            e.SetFinishValueA(0);
            e.SetFinishValueB(32);
            e.SetFinishValueC(0);
            e.SetFinishValueD(0);
            busy.release();
            e.ShowDocument(2, true);
        });
    } catch (const PrintAborted&) {
    }
}

} // namespace qor
