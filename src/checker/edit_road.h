// The one road of a change to the project. A command writes its tables and
// stored lines, then hands the rest to commitEdit: the undo label, the
// changed flag, the snapshot, the dialog's unload, the re-check in a named
// mode and the redraw, always in that order. Opening or starting a project
// records its first snapshots through recordProjectStart (undo_store.h),
// the road's entry for a snapshot without an edit. No other code sets the
// undo label or takes a snapshot.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "checker/checker.h"

namespace qor {

struct Session;

// Where a command marks the project changed. Most mark it before the
// snapshot, so that an autosave falling on this commit writes it; a few
// commands mark it only after.
enum class MarksChanged { No, BeforeSnapshot, AfterSnapshot };

struct EditCommit {
    std::string label;                               // the undo label
    MarksChanged changed = MarksChanged::BeforeSnapshot;
    bool clearsSaveWithoutPrompt = false;            // SaveWithoutPrompt = 0 after the snapshot
    std::optional<int> calcState;                    // CalcState after the snapshot
    std::function<void()> beforeCheck;               // the dialog's unload and the command's last own steps
    std::optional<CheckMode> check;                  // the re-check; none for commands that re-read nothing
    bool redrawWithoutCheck = false;                 // a redraw when there is no re-check
};

// Label, changed flag, snapshot, SaveWithoutPrompt and CalcState, then
// beforeCheck, the re-check and last the redraw. A re-check asks for the
// redraw only when it ran to its end (not when refused or stopped at the
// design authority), as a plain check does.
void commitEdit(Session& s, const EditCommit& c);

} // namespace qor
