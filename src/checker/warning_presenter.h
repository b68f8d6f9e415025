// How the checker puts a numbered warning before the user. The caller writes
// WarningNumber .. WarningCorrection (sd 94..98); the presenter shows the
// warning dialog modally and leaves the answer in IntVars[WarningReply]
// (3 = Cancel, anything else = continue). The dialog is the session's
// hosts.warningDialog; with none the warning is only collected (reply 0) and
// the check goes on.
#pragma once

namespace qor {

struct Session;

void presentWarning(Session& s);

} // namespace qor
