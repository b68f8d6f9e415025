// The input data listing: the Print button of the project data window
// prints the input as the window holds it (edits not yet applied included)
// on the program's printer in the report font, with its own page breaks,
// and records an undo step.
#pragma once
#include <array>
#include <string>

#include "core/session.h"
#include "platform/print_surface.h"

namespace qor {

struct InputDataTexts {
    // Items 1..18 as the window holds them (slot 0 unused): the project
    // boxes, item 10 the chosen supply's name, item 18 the comments.
    std::array<std::string, 19> items;
    // The window's four pipe text pages, each without its trailing blanks,
    // joined in order.
    std::string pipeText;
};

// Item 10 of the listing: the name of the supply chosen in the list (its
// 0-based entry; -1 for none, which gives row 0).
std::string listingSupplyName(const Session& s, int selectedEntry);

// Prints the listing on the given printer, or on the program's printer when
// none is given, and ends the document. An error ends the document at once
// (what was printed goes out) and is shown in the standard error box naming
// QORF02.cmdPrint_Click; the result is then false.
bool PrintInputData(Session& s, const InputDataTexts& texts, PrintSurface* printer = nullptr);

} // namespace qor
