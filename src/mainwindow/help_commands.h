// The Help menu: the online manual, the maker's web pages, the support
// e-mail and the licence agreement, from the installation's web settings
// (core/web_settings.h); every mail address leaves with its fields
// percent-encoded.
#pragma once
#include <string>

#include "core/session.h"
#include "core/web_settings.h"

namespace qor {

std::string updateNewsAddress(const WebSettings& w);
std::string webSiteAddress(const WebSettings& w);
// "QOR Support Request for user: " name ", " number.
std::string supportSubject(const Session& s);
// Program folder, "Manual", "QOR - Software Licence Agreement.pdf".
std::string licencePath(const Session& s);

// The menu's commands. Shell failures are shown in the standard error box
// naming the handler; nothing else changes.
void helpManualCommand(Session& s, int context = 0);
void helpEmailCommand(Session& s);
void helpUpdateNewsCommand(Session& s);
void helpLicenceCommand(Session& s);
void helpWebSiteCommand(Session& s);

} // namespace qor
