/*
 * Prints the input data listing line by line, either on a surface passed in or on the program's
 * printer, which it opens when none is given. The Listing helper holds the session and the
 * surface. It supplies the report font, placement at column 10, wrapping to the page width and a
 * page test that repeats the company line, the data file and the column heading on each new page.
 * PrintInputData works through the header block, the 18 project items, the head-code table and the
 * pipe text, then logs an edit step and ends the document. The step counter records how far it
 * got, so a caught exception can be reported with that stage.
 */
#include "reports/input_listing.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "checker/edit_road.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/web_settings.h"
#include "platform/text_wrap.h"
#include "reports/pdf_settings.h"

namespace qor {

namespace {

// Indexed by item number 1..18, so slot 0 is an empty placeholder matching the unused slot 0 of
// InputDataTexts::items.
const char* const Labels[19] = {"",
                                " 1] Project name          : ",
                                " 2] Address / location    : ",
                                " 3] Project number        : ",
                                " 4] Designers reference   : ",
                                " 5] Design authority      : ",
                                " 6] Insurance company     : ",
                                " 7] Fluid                 : ",
                                " 8] Elbows are welded for : ",
                                " 9] Pipe types data file  : ",
                                "10] Water supply / pump   : ",
                                "11] Area reference        : ",
                                "12] Installation number   : ",
                                "13] Hazard classification : ",
                                "14] Density of coverage   : ",
                                "15] Design area           : ",
                                "16] Drawing number(s)     : ",
                                "17] Issue number / date   : ",
                                "18] Comments              : "};

const char* const HeadHeading = "Head Size k-fact   Min  Reference   File name";
const char* const HeadHeading2 = "code  mm           bars             last used";
const char* const PipeHeading = "Pipe Node Node  mm  Length Direction  PT VT HC  Area  Options";

class Listing {
public:
    // Only references are held: the session and the surface must outlive the Listing.
    Listing(Session& s, PrintSurface& p) : s_(s), p_(p) {}

    // Every line uses the 12-point, non-bold report font; pageTest sets it again after newPage so
    // continuation pages use the same face.
    void font() { p_.setFont(s_.sd[sdv::ReportFont], 12, false); }
    void line(const std::string& t) { p_.printLine(t); }
    // Print column 10.
    void col10(const std::string& t) {
        // Column 10 lies nine average character widths from the left edge, so it moves with the
        // font size rather than sitting at a fixed distance.
        p_.setCurrentX(9 * p_.averageCharWidth());
        p_.printLine(t);
    }
    // lead and value from the left edge or from column 10, on as many lines
    // as the page width needs: the value goes on under itself.
    void wrapped(const std::string& lead, const std::string& value, bool atCol10 = false) {
        // wrapInColumn is given a test of whether a piece fits between x and the page's right
        // edge; every returned piece is printed at the same x, so continuation lines line up under
        // the first one.
        const double x = atCol10 ? 9 * p_.averageCharWidth() : 0;
        const double right = p_.pageWidth();
        for (const std::string& piece :
             wrapInColumn(lead, value, [&](const std::string& t) { return x + p_.textWidth(t) <= right; })) {
            p_.setCurrentX(x);
            p_.printLine(piece);
        }
    }
    void pageTest(const std::string& heading) {
        // Nothing happens until the print position comes within 1.5 page units of the page height;
        // only then do the continuation note, the new page, the repeated header and the heading
        // follow.
        if (p_.currentY() <= s_.FloatVars[fv::PageHeight] - 1.5) return;
        line(" ");
        col10("Continued on the next page");
        p_.newPage();
        font();
        wrapped(s_.sd[sdv::UserNumber] + " = ", s_.sd[sdv::UserCompanyName], true);
        line(" ");
        wrapped("            Data file  ", s_.sd[sdv::ProjectFilePath]);
        line(" ");
        line(heading);
    }

private:
    Session& s_;
    PrintSurface& p_;
};

} // namespace

std::string listingSupplyName(const Session& s, int selectedEntry) {
    // The list's 0-based entry sits one row below its row in WaterSupplyNames: entry 2 reads row
    // 3, and an entry that falls outside the table reads row 0.
    const int row = selectedEntry + 1;
    if (row < 0 || row >= int(s.WaterSupplyNames.size())) return s.WaterSupplyNames[0][0];
    return s.WaterSupplyNames[std::size_t(row)][0];
}

bool PrintInputData(Session& s, const InputDataTexts& t, PrintSurface* given) {
    // owned keeps a printer opened here alive until the function returns; a printer passed in
    // stays the caller's.
    std::unique_ptr<PrintSurface> owned;
    PrintSurface* p = given;
    // Each stage sets this number first, so the error report can name the stage reached; for
    // example, 6 means the head-code table was being printed.
    int step = 1;
    try {
        if (!p) {
            owned = openProgramPrinter(s);
            if (!owned) return false; // no PDF file chosen
            p = owned.get();
        }
        Listing L(s, *p);
        step = 2;
        L.font();
        step = 3;
        L.wrapped(s.sd[sdv::UserNumber] + " = ", s.sd[sdv::UserCompanyName], true);
        L.line(" ");
        L.wrapped("     Data file ", s.sd[sdv::ProjectFilePath], true);
        L.line(" ");
        L.col10("    Created at " + s.sd[sdv::FileOwnerRef] + " on " + s.sd[sdv::FileCreated]);
        // Only the first five characters of the time text are printed; a non-empty ListingDate
        // replaces today's date.
        L.col10("Printed out at " + timeText(s).substr(0, 5) + " on " +
               (s.sd[sdv::ListingDate].empty() ? dateText(s) : s.sd[sdv::ListingDate]));
        L.line(" ");
        step = 4;
        // Items 8, 14 and 15 get their units appended, and a blank line after item 10 sets the
        // supply apart from the items below it.
        for (int i = 1; i <= 18; ++i) {
            std::string v = t.items[std::size_t(i)];
            if (i == 8) v += " mm and above";
            if (i == 14) v += " mm/min";
            if (i == 15) v += " sq.m";
            L.wrapped(Labels[i], v, true);
            if (i == 10) L.line("");
        }
        step = 5;
        L.line(" ");
        L.line(HeadHeading);
        L.line(HeadHeading2);
        step = 6;
        // The loop is bounded both by HeadCodeCount and by the table's size, so a count larger
        // than the table stops at its last row; row 0 is never printed.
        for (int h = 1; h <= s.IntVars[iv::HeadCodeCount] && h < int(s.HeadCodeTable.size()); ++h) {
            // The file name of a record goes on under itself.
            const std::string& record = s.HeadCodeTable[std::size_t(h)];
            // When headCodeOwner gives a text, the record is cut one character before
            // headCodePathColumn(h) and that text becomes the wrapped value; otherwise the whole
            // record is printed.
            const std::string owner = headCodeOwner(record, h);
            L.wrapped("  " + (owner.empty() ? record : headCodeCut(record, headCodePathColumn(h) - 1)), owner);
            L.pageTest(HeadHeading);
        }
        step = 7;
        L.line("");
        L.line(PipeHeading);
        step = 8;
        const std::string& text = t.pipeText;
        std::size_t pos = 0;
        int counter = 0;
        // The pipe text is split at each '\r', and the two characters of "\r\n" are skipped. Text
        // after the last '\r' is never printed, and pieces of two characters or fewer are dropped.
        for (;;) {
            const auto cr = text.find('\r', pos);
            if (cr == std::string::npos) break;
            L.pageTest(PipeHeading);
            const std::string piece = text.substr(pos, cr - pos);
            if (piece.size() > 2) {
                // Lines starting with an apostrophe are indented five spaces without a number, and
                // only the other lines advance counter. Pieces "1 2 3 50", "'note" and "2 4 5 50"
                // print as "   1 1 2 3 50", "     'note" and "   2 2 4 5 50".
                if (piece[0] != '\'') {
                    ++counter;
                    L.wrapped(fmtNum(counter, 4, 0) + " ", piece);
                } else {
                    L.wrapped("     ", piece);
                }
            }
            pos = cr + 2;
        }
        step = 9;
        L.line(" ");
        L.line("Input data checked by . . . . . . . . . . . . . . . . . . .");
        L.line(" ");
        L.line("Backup copy of data file kept at  . . . . . . . . . . . . .");
        L.line(" ");
        step = 10;
        // The printing is logged as an edit step with MarksChanged::No; the listing alters no
        // project data.
        EditCommit c;
        c.label = "Input data printed out";
        c.changed = MarksChanged::No;
        commitEdit(s, c);
        step = 11;
        L.line(s.sd[sdv::ProductTitle] + "  - hydraulic calculations by Morvex, " + webSettings(s).webHost);
        step = 12;
        p->endDoc();
        return true;
    } catch (const std::exception& e) {
        // What was printed goes out; the user hears why the rest did not.
        try {
            // This endDoc has its own try, so a second failure here cannot replace the error being
            // reported.
            if (p) p->endDoc();
        } catch (const std::exception&) {
        }
        showErrorReport(s, e, "QORF02", "cmdPrint_Click", step);
        return false;
    }
}

} // namespace qor
