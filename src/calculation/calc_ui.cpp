/*
 * Status text goes to panel 1 of the main window, and runs without a windows host use a stateless
 * silent CalcUi.
 */
#include "calculation/calc_ui.h"

#include "core/app_services.h"
#include "core/session.h"

namespace qor {

void CalcUi::statusText(Session& s, const std::string& text) { app(s).setStatusText(1, text); }

CalcUi& calcUi(Session& s) {
    static CalcUi silent; // keeps no state
    return s.hosts.calc ? *s.hosts.calc : silent;
}

} // namespace qor
