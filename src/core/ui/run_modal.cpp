#include "core/ui/run_modal.h"

#include <QDialog>

#include "core/session.h"

namespace qor {

void runModal(const Session& s, QDialog& dialog) {
    if (s.hosts.modal) {
        s.hosts.modal(dialog);
        return;
    }
    dialog.exec();
}

} // namespace qor
