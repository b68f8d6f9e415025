#include "mainwindow/help_commands.h"

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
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

// A configured host may be written with its scheme or a trailing "/".
std::string bareHost(std::string host) {
    for (const char* scheme : {"https://", "http://"})
        if (host.rfind(scheme, 0) == 0) host.erase(0, std::string(scheme).size());
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

template <class F>
void shellCommand(Session& s, const char* handler, F&& f) {
    trapStep(s, Object, handler, 1, std::forward<F>(f));
}

} // namespace

WebSettings defaultWebSettings() {
    return {"www.morvex.example", "support.morvex.example", "QORhlp$2A7x9Q", "support@morvex.example"};
}

WebSettings webSettings() {
    WebSettings w = defaultWebSettings();
    const std::string path = AddBackSlash(programFolder(), "\\") + "QOR_install.ini";
    if (!FileExists(path)) return w;
    CIniFile ini;
    ini.Init(path);
    auto take = [&](const char* key, std::string& value) {
        const std::string v = ini.GetStringValue("Web", key);
        if (!v.empty()) value = v;
    };
    take("WebSite", w.webHost);
    take("SupportSite", w.supportHost);
    take("ManualFolder", w.manualFolder);
    take("SupportEmail", w.supportEmail);
    w.webHost = bareHost(w.webHost);
    w.supportHost = bareHost(w.supportHost);
    return w;
}

std::string manualAddress(const WebSettings& w, int context) {
    std::string a = "https://" + w.supportHost + "/" + w.manualFolder + "/index.htm";
    if (context > 0) a += "?context=" + std::to_string(context);
    return a;
}

std::string updateNewsAddress(const WebSettings& w) {
    return "https://" + w.webHost + "/view-article/10-what-is-the-current-version-of-qor.html";
}

std::string webSiteAddress(const WebSettings& w) { return "https://" + w.webHost; }

std::string supportSubject(const Session& s) {
    return "QOR Support Request for user: " + s.sd[sdv::UserCompanyName] + ", " + s.sd[sdv::UserNumber];
}

std::string licencePath() {
    return AddBackSlash(programFolder(), "\\") + "Manual\\QOR - Software Licence Agreement.pdf";
}

void helpManualCommand(Session& s, int context) {
    shellCommand(s, "mnuHelp_Click", [&] { shell(s).OpenUrl(manualAddress(webSettings(), context)); });
}

void helpEmailCommand(Session& s) {
    shellCommand(s, "mnuEmail_Click",
                 [&] {
                     // Mail fields are encoded from UTF-8; the company details are stored bytes.
                     shell(s).CreateNewMailMessage(webSettings().supportEmail, "", cp1252ToUtf8(supportSubject(s)), "");
                 });
}

void helpUpdateNewsCommand(Session& s) {
    shellCommand(s, "mnuUpdateNews_Click", [&] { shell(s).OpenUrl(updateNewsAddress(webSettings())); });
}

void helpLicenceCommand(Session& s) {
    // A missing document, or no handler for it, shows nothing.
    shellCommand(s, "munLicence_Click", [&] { StartDoc(s, licencePath()); });
}

void helpWebSiteCommand(Session& s) {
    shellCommand(s, "mnuWebSite_Click", [&] { shell(s).OpenUrl(webSiteAddress(webSettings())); });
}

} // namespace qor
