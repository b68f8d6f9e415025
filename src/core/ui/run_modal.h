// Runs a modal window of the session: through the session's modal host when
// one is set (a test drives the window there and closes it), else exec().
// While the start-up splash is up the window stands above it.
#pragma once

class QDialog;

namespace qor {

struct Session;

void runModal(const Session& s, QDialog& dialog);

} // namespace qor
