// What the calculation asks of the windows: the options and sizing dialogs,
// the progress box and the status text. The windows layer's implementation is
// the session's hosts.calc; without one a run is silent (dialogs accepted as
// they stand, no progress box) and works end to end. Message boxes go through
// the session's UI host.
#pragma once
#include <string>

namespace qor {

struct CalcRun;
struct Session;

class CalcUi {
public:
    virtual ~CalcUi() = default;
    // frmCalc, modal. Raises CancelRequested when it opens and lowers it only
    // on OK; may rewrite header line 10 and the limits.
    virtual void showOptionsDialog(CalcRun& run) {}
    // frmCalcAutoSize, modal. Stores the sizing criteria; Cancel raises
    // CancelRequested.
    virtual void showSizingDialog(CalcRun& run) {}
    // QORF09, modeless; its Cancel raises CancelRequested.
    virtual void showProgress(CalcRun& run) {}
    // Unloads QORF09 when it is open.
    virtual void closeProgress() {}
    // Panel 1 of the main window's status bar; the default passes it to the
    // session's main window.
    virtual void statusText(Session& s, const std::string& text);
    // A run (of either mode, nested runs included) starts and ends. Between
    // the two the windows keep user input away from the windows that were
    // open before, except for the progress box's Cancel.
    virtual void runStarted(CalcRun& run) {}
    virtual void runEnded(CalcRun& run) {}
};

// The session's calculation windows, or the silent ones.
CalcUi& calcUi(Session& s);

} // namespace qor
