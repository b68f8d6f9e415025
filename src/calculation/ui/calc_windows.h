// The calculation's windows put behind the calculation's UI interfaces: the
// options and sizing dialogs, the progress box, the limit lists and the save
// of the operating heads; and the summary window for the main window. While
// a run goes on, user input reaches only the windows the run opened and the
// progress box's Cancel: the main window and every other window that was
// open when the run started take none.
#pragma once
#include <functional>

#include "calculation/calc_results.h"
#include "calculation/calc_ui.h"

class QDialog;
class QWidget;

namespace qor {

struct Session;
class QORF09;
class RunInputGuard;

class CalcWindows final : public CalcUi, public CalcResultsUi {
public:
    CalcWindows();
    ~CalcWindows() override;

    void showOptionsDialog(CalcRun& run) override;
    void showSizingDialog(CalcRun& run) override;
    void showProgress(CalcRun& run) override;
    void closeProgress() override;
    void runStarted(CalcRun& run) override;
    void runEnded(CalcRun& run) override;

    void showLimitLists(CalcRun& run) override;
    void saveOperatingHeads(CalcRun& run) override;

    // The progress box while it is open.
    QORF09* progressBox() const;

    // Makes these windows the session's hosts.calc and hosts.calcResults;
    // detach clears them again where they are these.
    void attach(Session& s);
    void detach(Session& s);

private:
    struct Impl;
    Impl* d_;
};

// The session's calculation windows when they are these, or nullptr.
CalcWindows* calcWindows(Session& s);

// Shows frmCalcSummary: modally for the checker and the run (the main
// window's showSummaryWindow), modelessly for the Reports commands. A window
// still open is brought to the front by a modeless request and replaced by a
// modal one.
void showCalcSummary(Session& s, QWidget* parent, bool modal = true);

} // namespace qor
