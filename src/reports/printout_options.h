// The printout options: what the Print and PDF buttons of the printout
// options window write before the calculation printout starts (print
// registers, view, copies, the comment and area reference header lines and
// an undo step), the PDF set-up, the printer choice and keeping the sizes
// the sizing gave the unsized pipes.
#pragma once
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

struct PrintoutOptions {
    bool projectData = true; // "Project data, heads and pipes"
    int view = 0;            // node drawing: 0 not required, 1 plan, 2..5 isometric SW, SE, NW, NE
    int copies = 1;          // 1..3
    std::string comment;     // header line 18
    std::string areaRef;     // header line 11, used only while heads are selected
};

// The check Apply makes first, for the window to make before it sets up a
// printer: true when the project file holds the comment (and, while heads
// are selected, the area reference) as header lines; else the box is named
// in a message and *refusedLine is the line refused.
bool printoutHeaderTextsTaken(const Session& s, const PrintoutOptions& o, int* refusedLine = nullptr);

// PrintView of a node-drawing choice: 0, 1, 4, 5, 6, 7.
int printViewOf(int viewOption);

// Applies the options in order: PrintRequested, PrintParts, PrintView (and
// ViewKind with a redraw), header line 18 (the comment and a blank), the
// copies, header line 11 while heads are selected, then the undo step
// "Printed out N copies of results". DataChanged is set when a header line
// changed. A comment or area reference the project file cannot hold there is
// told, naming its box, and nothing is applied: false, with *refusedLine the
// header line refused.
bool ApplyPrintoutOptions(Session& s, const PrintoutOptions& o, int* refusedLine = nullptr);

// True when header line 18 holds "HTML" (any case): the Print button then
// prints nothing.
bool printSuppressedByComment(const Session& s);

// "FR-" and the project's name with ".pdf", in the project's folder; for an
// untitled project "FR-[Untitled].pdf" in the projects folder ("My QOR/
// Projects" of the documents folder); without one, in the documents folder,
// else in the home folder.
std::string printoutPdfPath(const Session& s);
// The PDF set-up: the printer's values reset, then the output file, shown
// when written, without asking (an untitled project's file name is asked
// for).
void PreparePdfPrinter(Session& s);

// The program's printer becomes the named one when a printer of exactly
// that name is offered; false (nothing changed) otherwise.
bool SetPrinter(Session& s, const std::string& name);
// True when the PDF printer is among the printers offered.
bool haveMorvexPDF(Session& s);

// Every unsized pipe keeps its current size as its saved size and its line
// is rebuilt; undo step "All unsized pipes prefixed"; DataChanged.
void RememberUnsizedPipeSizes(Session& s);

} // namespace qor
