// Runs a modal window of the session: through the session's modal host when
// one is set (a test drives the window there and closes it), else exec().
#pragma once

class QDialog;

namespace qor {

struct Session;

void runModal(const Session& s, QDialog& dialog);

} // namespace qor
