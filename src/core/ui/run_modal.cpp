#include "core/ui/run_modal.h"

#include <QDialog>

#include "core/session.h"
#include "core/ui/window_helpers.h"

namespace qor {

void runModal(const Session& s, QDialog& dialog) {
    // A warning or a summary of the check that opens the command-line
    // project comes while the start-up splash is still up.
    winhelp::keepAboveSplash(&dialog);
    if (s.hosts.modal) {
        s.hosts.modal(dialog);
        return;
    }
    dialog.exec();
}

} // namespace qor
