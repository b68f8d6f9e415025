// The Help menu: the online manual, the maker's web pages, the support
// e-mail and the licence agreement. Host names, the manual's folder and the
// support address are installation values (QOR_install.ini [Web]); every web
// address leaves the program as an https:// address, every mail address with
// its fields percent-encoded.
#pragma once
#include <string>

#include "core/session.h"

namespace qor {

struct WebSettings {
    std::string webHost;      // the maker's web site, host name alone
    std::string supportHost;  // the support site that holds the online manual
    std::string manualFolder; // the manual's folder on the support site
    std::string supportEmail;
};

// QOR_install.ini [Web] WebSite, SupportSite, ManualFolder, SupportEmail;
// a missing or empty key takes the shipped default.
WebSettings webSettings();
WebSettings defaultWebSettings();

// "https://" support host "/" folder "/index.htm", with "?context=" and the
// topic number when context is above 0 (700 project data, 290 edit pipe,
// 240 add pipe).
std::string manualAddress(const WebSettings& w, int context = 0);
std::string updateNewsAddress(const WebSettings& w);
std::string webSiteAddress(const WebSettings& w);
// "QOR Support Request for user: " name ", " number.
std::string supportSubject(const Session& s);
// Program folder, "Manual", "QOR - Software Licence Agreement.pdf".
std::string licencePath();

// The menu's commands. Shell failures are shown in the standard error box
// naming the handler; nothing else changes.
void helpManualCommand(Session& s, int context = 0);
void helpEmailCommand(Session& s);
void helpUpdateNewsCommand(Session& s);
void helpLicenceCommand(Session& s);
void helpWebSiteCommand(Session& s);

} // namespace qor
