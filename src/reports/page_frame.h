// The frame of every page of the calculation printout on the printer: the
// border, the title band with the page number, the footer band and, while
// PrintRequested is not 0, the company and project block with the section
// band. It also shows the page and copy in the printout's progress box.
#pragma once
#include <string>

#include "core/session.h"
#include "platform/print_surface.h"

namespace qor {

// The printout's progress box (QORF09 in the program): its message label.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void setMessage(const std::string& text) = 0;
};

struct PrintDate {
    int year = 0, month = 0, day = 0; // 0: today
};

// "d-mmmm-yy": 7 December 2026 gives "7-December-26".
std::string printoutDateText(const PrintDate& date);
// "Now on Page No 3" CR LF "Copy No 1 of 2" from the print registers.
std::string printoutProgressText(const Session& s);

// Draws the frame of the printer's current page (the caller has begun it)
// from the registers: PrintPageCounters, CurrentCopy, PrintCopies,
// PrintRequested, PrintHeaderTexts, the page size, the fonts, the company
// details and the project's header lines. Writes the progress text into
// sd(106) and shows it. Its own errors are reported ("Cannot print page
// outline") and the frame returns with the pen back at width 1. A mark (the
// printout's, not empty) stands in the footer band, clear of its texts. No
// date is the session's today.
void DrawPrintoutPage(Session& s, PrintSurface& printer, PrintProgress* progress = nullptr, PrintDate today = {},
                      const std::string& mark = std::string());

} // namespace qor
