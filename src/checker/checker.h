// The network checker: turns ProjectLines into the network tables, corrects
// and reports what it finds, builds the check summary, sets the main
// window's menus and status bar and redraws. The one writer of the network
// tables from the text lines; every committed edit ends with a call through
// the edit road (checker/edit_road.h).
#pragma once

namespace qor {

struct Session;

// Modes of checkPrjData. Edit acts as Recheck. A bare number is no mode.
enum class CheckMode {
    Edit = 0,     // a few editing dialogs: the same as Recheck
    Recheck = 1,  // after an edit
    Full = 2,     // open, save as, calculate: good lines recomposed, bad ones marked "  ???"
    Quiet = 3,    // interactive editing: no warning dialog, no summary window
};

// Runs a complete check. A call made while a check is running (from an event
// handled at one of its yield points) is refused and returns false at once.
bool checkPrjData(Session& s, CheckMode mode);

// The same check for the edit road (checker/edit_road.h), which makes the
// redraw its own last step: the check's end sequence stops short of it.
// True when the check ran to its end and the redraw is due.
bool checkLeavingRedraw(Session& s, CheckMode mode);

// True while a check is running.
bool checkIsRunning(const Session& s);

// Compares the counts of the last check with the model-size limits, tells the
// user when one is exceeded and switches the seven dependent menu items; a
// pipe that its added length leaves shorter than 0 m is told too and keeps
// Calculate alone off.
void checkModelLimits(Session& s);

// The model of the last check beyond a model limit: a count beyond a
// model-size limit, or a pipe shorter than 0 m with its added length.
bool modelBeyondLimits(const Session& s);
// For the commands the menus cannot keep from such a model (F12 and the
// toolbar reach the calculation past its menu): tells each limit exceeded,
// as the check does, and gives true when one is.
bool refuseModelBeyondLimits(Session& s);

} // namespace qor
