// The preferences and the stored-references viewer, opened from the Tools
// and Developer menus.
#include "mainwindow/ui/qorf03.h"
#include "core/ui/run_modal.h"
#include "projectdata/ui/preferences_dialogs.h"

namespace qor {

bool QORF03::showPreferences(bool modal) {
    if (modal) {
        frmOptions dlg(s_, this);
        runModal(s_, dlg);
        return true;
    }
    auto* dlg = new frmOptions(s_, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
    return true;
}

bool QORF03::showStoredListsReset() {
    QORF18 dlg(s_, this);
    runModal(s_, dlg);
    return true;
}

} // namespace qor
