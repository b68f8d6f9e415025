// How the checker puts a numbered warning before the user. The caller writes
// WarningNumber .. WarningCorrection (sd 94..98); the presenter shows the
// warning dialog modally and leaves the answer in IntVars[WarningReply]
// (3 = Cancel, anything else = continue). The window layer installs the
// dialog; with none installed the warning is only collected and the check
// goes on.
#pragma once
#include <functional>

namespace qor {

struct Session;

using WarningPresenter = std::function<void(Session&)>;

// An empty presenter restores the default (no dialog, reply 0).
void setWarningPresenter(WarningPresenter presenter);
void presentWarning(Session& s);

} // namespace qor
