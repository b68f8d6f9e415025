// What the sections of the calculation printout share while it runs: the
// session, the printer, the part being printed, the row group count and the
// line, rule, yield and cancel steps.
#pragma once
#include <string>
#include <vector>

#include "calculation/calc_results.h"
#include "core/session.h"
#include "platform/print_surface.h"
#include "reports/calc_printout.h"

namespace qor::calcprint {

// Cancel seen at a yield point: the run throws the document away.
struct Cancelled {};

class Run {
public:
    Run(Session& s, PrintSurface& p, CalcPrintoutWindows* windows)
        : s(s), p(p), windows(windows), mark(resultsIncomplete(s) ? IncompleteDuty : "") {}

    Session& s;
    PrintSurface& p;
    CalcPrintoutWindows* windows;
    // Every page of figures from a run that did not balance says so.
    const std::string mark;
    std::string partLabel = "print setup";
    int rowGroupCount = 0;
    bool onePage = false;

    // The page frame (and, while PrintRequested is set, the title block).
    void frame();
    // Gives the message loop a turn; a raised CancelRequested cancels.
    void yieldAndTest();
    void testCancel() const;
    // y + 0.1, x = 0.1.
    void lineAdvance();
    // A rule just below the current line across the page; the row group
    // count starts again.
    void tableRule();
    // A text line from x.
    void printAt(double x, const std::string& text);
    // A text line from print column n (n - 1 character widths in).
    void printColumn(int n, const std::string& text);
    // lead and value as lines from x that stay inside the page border, the
    // value going on under itself.
    std::vector<std::string> wrapped(const std::string& lead, const std::string& value, double x = 0.1) const;

    double pageWidth() const { return s.FloatVars[fv::PageWidth]; }
    double pageHeight() const { return s.FloatVars[fv::PageHeight]; }
};

void projectPage(Run& r);
void headsTable(Run& r);
void pipesTable(Run& r);
void drawingPage(Run& r);

} // namespace qor::calcprint
