/*
 * Carries out the Help menu commands. Each one hands its action to shellCommand, which runs it
 * under trapStep with this file's object name, the handler name and step 1, so a failure reaches
 * the error box naming that handler. Web pages and mail go through a CShell whose requests call
 * AppServices::shellExecute. Addresses come from the session's web settings, and the mail subject
 * comes from the user's stored company name and number.
 */
#include "mainwindow/help_commands.h"

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "platform/cshell.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace qor {

namespace {

constexpr const char* Object = "QORF03";

// Every request of these commands reaches the desktop through AppServices.
CShell shell(Session& s) {
    return CShell([&s](const ShellRequest& r) { return app(s).shellExecute(r); });
}

template <class F>
void shellCommand(Session& s, const char* handler, F&& f) {
    trapStep(s, Object, handler, 1, std::forward<F>(f));
}

} // namespace

std::string updateNewsAddress(const WebSettings& w) {
    return "https://" + w.webHost + "/view-article/10-what-is-the-current-version-of-qor.html";
}

std::string webSiteAddress(const WebSettings& w) { return "https://" + w.webHost; }

std::string supportSubject(const Session& s) {
    return "QOR Support Request for user: " + s.sd[sdv::UserCompanyName] + ", " + s.sd[sdv::UserNumber];
}

std::string licencePath(const Session& s) {
    // AddBackSlash makes sure exactly one separator joins the program folder and "Manual".
    return AddBackSlash(s.ProgramFolder, "\\") + "Manual\\QOR - Software Licence Agreement.pdf";
}

void helpManualCommand(Session& s, int context) {
    shellCommand(s, "mnuHelp_Click", [&] { openManual(s, context); });
}

void helpEmailCommand(Session& s) {
    shellCommand(s, "mnuEmail_Click",
                 [&] {
                     // Mail fields are encoded from UTF-8; the company details are stored bytes.
                     shell(s).CreateNewMailMessage(webSettings(s).supportEmail, "", utf8FromText(supportSubject(s)), "");
                 });
}

void helpUpdateNewsCommand(Session& s) {
    shellCommand(s, "mnuUpdateNews_Click", [&] { shell(s).OpenUrl(updateNewsAddress(webSettings(s))); });
}

void helpLicenceCommand(Session& s) {
    // A missing document, or no handler for it, shows nothing.
    shellCommand(s, "munLicence_Click", [&] { StartDoc(s, licencePath(s)); });
}

void helpWebSiteCommand(Session& s) {
    shellCommand(s, "mnuWebSite_Click", [&] { shell(s).OpenUrl(webSiteAddress(webSettings(s))); });
}

} // namespace qor
