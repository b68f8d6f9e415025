// commitEdit: the steps every change takes, in order.
#include "checker/edit_road.h"

#include "core/app_services.h"
#include "core/session.h"
#include "projectfiles/undo_store.h"

namespace qor {

// Commits an edit in a fixed order: label, changed flag set before or after Revert as the commit
// asks, calculation state, the pre-check hook, then a check and a redraw.
void commitEdit(Session& s, const EditCommit& c) {
    s.sd[sdv::OperationLabel] = c.label;
    if (c.changed == MarksChanged::BeforeSnapshot) s.IntVars[iv::DataChanged] = 1;
    Revert(s);
    if (c.changed == MarksChanged::AfterSnapshot) s.IntVars[iv::DataChanged] = 1;
    if (c.clearsSaveWithoutPrompt) s.IntVars[iv::SaveWithoutPrompt] = 0;
    if (c.calcState) s.IntVars[iv::CalcState] = *c.calcState;
    if (c.beforeCheck) c.beforeCheck();
    // A check that is refused or stops at the design authority returns false, so no redraw follows
    // it.
    const bool redraw = c.check ? checkLeavingRedraw(s, *c.check) : c.redrawWithoutCheck;
    if (redraw) app(s).drawView();
}

} // namespace qor
