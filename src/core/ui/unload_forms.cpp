#include "core/ui/unload_forms.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "core/error_log.h"
#include "core/session.h"

namespace qor {

void UnloadAllForms(const Session& s, const std::string& keepName) {
    // Copy first: closing a window may delete it and change the list.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.push_back(w);
    for (const QPointer<QWidget>& w : windows) {
        if (!w || w->objectName().toStdString() == keepName) continue;
        try {
            w->close();
        } catch (const std::exception& e) {
            WriteErrorLog(s, errorDescription(e), "QOR.Helper.UnloadAllForms", 0, nullptr);
        }
    }
}

} // namespace qor
