// The wrapped text printout: a text register printed under a short heading,
// long lines cut at blanks, a new page after every 64 text lines.
#pragma once

namespace qor {

struct Session;
class PrintSurface;

// Prints UserCompanyName (on as many lines as the page width needs), a line
// holding one blank, PrintTextBuffer and an empty line, then every line of sd(slot) that ends in a carriage return, in
// the form -1 (wrapped at 78 characters), 0 (ten blanks first) or 1 (page
// line number first); empties sd(slot) and prints one empty line. Leaves the
// document open: the caller chose the font and ends it. Printer errors pass
// to the caller and leave the register as it was.
void PrintWrappedText(Session& s, PrintSurface& printer, int slot, int form);

} // namespace qor
