// The limit lists of an interactive run: slow, fast and high-loss pipes
// against the warning limits of the options dialog, then heads under their
// minimum pressure, under their design density and over three times their
// required flow. Listed pipes and heads are marked for the drawing; each
// non-empty list is put in the registers and handed to the list window.
#pragma once
#include <functional>
#include <string>

#include "core/session.h"

namespace qor {

// Lines past this many characters are counted and marked but not written.
inline constexpr std::size_t LimitListTextMax = 60000;

// One pipe line (50 characters when every value fits) and one head line
// (51 characters), each ended by CR LF.
std::string pipeLimitLine(const Session& s, int p);
std::string headLimitLine(const Session& s, int h);

// Runs the six lists. For each non-empty list the registers LimitsListMode,
// ProgressTexts (duty, title, column header) and LimitListText are set and
// show is called; it returns when the list window has closed.
void runLimitLists(Session& s, const std::function<void(Session&)>& show);

// What QORF11 shows for the list in the registers: its caption and the
// status text for the main window.
std::string limitWindowCaption(const Session& s);
std::string limitWindowStatus(const Session& s);

} // namespace qor
