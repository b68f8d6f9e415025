/*
 * Resolves a session's host slots for the logic: an empty UI or app slot yields a host that shows
 * nothing, and an empty clock yields the system's time, so no caller tests a slot first.
 */
#include "core/hosts.h"

#include "core/app_services.h"
#include "core/session.h"

namespace qor {

UiHost& ui(const Session& s) { return s.hosts.ui ? *s.hosts.ui : silentUiHost(); }

AppServices& app(const Session& s) {
    static AppServices none; // every method does nothing
    return s.hosts.app ? *s.hosts.app : none;
}

std::time_t now(const Session& s) { return s.hosts.clock ? s.hosts.clock() : std::time(nullptr); }

MsgReply msgBox(const Session& s, const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                int defaultButton) {
    return msgBox(ui(s), text, buttons, icon, title, defaultButton);
}

} // namespace qor
