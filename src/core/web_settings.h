// The maker's web addresses as installation values (QOR_install.ini [Web]):
// the web site that the printouts and the main window name, the online
// manual that the Help buttons of the windows open, and the support e-mail.
// Every web address leaves the program as an https:// address.
#pragma once
#include <string>

namespace qor {

struct Session;

struct WebSettings {
    std::string webHost;      // the maker's web site, host name alone
    std::string supportHost;  // the support site that holds the online manual
    std::string manualFolder; // the manual's folder on the support site
    std::string supportEmail;
};

// QOR_install.ini [Web] WebSite, SupportSite, ManualFolder, SupportEmail;
// a missing or empty key takes the shipped default.
WebSettings webSettings(const Session& s);
WebSettings defaultWebSettings();

// "https://" support host "/" folder "/index.htm", with "?context=" and the
// topic number when context is above 0 (700 project data, 290 edit pipe,
// 240 add pipe).
std::string manualAddress(const WebSettings& w, int context = 0);

// Opens the online manual at the topic through the desktop. A shell failure
// is thrown; each Help handler reports it in its own error box.
void openManual(Session& s, int context = 0);

} // namespace qor
