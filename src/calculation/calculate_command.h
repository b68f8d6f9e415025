// The calculate command (F12 of the main window) as a program without
// windows calls it: every head operating unless a choice of heads is on, the
// silent pre-run without the named supply that finds the system's own demand
// (the source duty of the summary), then the interactive run with its result
// phases. Where pipes are unsized, or the supply is chosen in the options
// window, the run itself finds the duty once it has balanced the network.
#pragma once
#include "calculation/calc_run.h"

namespace qor {

struct CalculateCommandResult {
    // A choice of operating heads is on but none is chosen: nothing is run.
    bool noHeadsChosen = false;
    // No pipe data could be read: the check named the file, nothing is run.
    bool noPipeData = false;
    // The pre-run was made (header line 10 names a supply the run uses, and
    // every pipe has its size).
    bool preRun = false;
    CalcOutcome preRunOutcome;
    // The interactive run was started; its outcome.
    bool ran = false;
    CalcOutcome outcome;
};

// The run without the supply that finds the system's own demand: a silent
// run with header line 10 "None", put back exactly on every road. Its duty
// (flow to 1 decimal, pressure to 3) is kept in PrelimSourceFlow /
// PrelimSourcePressure only when it balanced to figures that round;
// PrelimSourceSought is set, PrelimSourceUnbalanced when no duty was kept.
// False when the run could not be made (an error, reported as the calculate
// command's own); outcome is the silent run's.
bool findSourceDuty(Session& s, CalcOutcome& outcome);

// Header line 10 is the same afterwards as before on every road, the pre-run
// cancelled or failing included. A cancelled pre-run ends the command. The
// pre-run's duty (flow to 1 decimal, pressure to 3) is kept in
// PrelimSourceFlow / PrelimSourcePressure only when it balanced to figures
// that round (a pre-run balanced near 1e30 bar keeps none). Errors are
// trapped and reported as the command's own ("QORF03", "Ccall_Click").
CalculateCommandResult calculateCommand(Session& s);

} // namespace qor
