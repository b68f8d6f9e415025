/*
 * Shows the session's warning dialog if one is set; otherwise answers 0 so the check goes on.
 */
#include "checker/warning_presenter.h"

#include "core/session.h"

namespace qor {

void presentWarning(Session& s) {
    if (s.hosts.warningDialog)
        s.hosts.warningDialog(s);
    else
        s.IntVars[iv::WarningReply] = 0;
}

} // namespace qor
