/*
 * Builds the web settings from shipped defaults, overlaid with the non-empty [Web] keys of
 * QOR_install.ini in the program folder. It then strips the two host names to bare hosts and turns
 * the result into the manual's https address, which openManual hands to the shell.
 */
#include "core/web_settings.h"

#include "core/app_services.h"
#include "core/file_helpers.h"
#include "core/hosts.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "platform/cshell.h"
#include "platform/paths.h"

namespace qor {

namespace {

// A configured host may be written with its scheme or a trailing "/".
std::string bareHost(std::string host) {
    for (const char* scheme : {"https://", "http://"})
        if (host.rfind(scheme, 0) == 0) host.erase(0, std::string(scheme).size());
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

} // namespace

WebSettings defaultWebSettings() {
    return {"www.morvex.example", "support.morvex.example", "QORhlp$2A7x9Q", "support@morvex.example"};
}

WebSettings webSettings(const Session& s) {
    WebSettings w = defaultWebSettings();
    const std::string path = AddBackSlash(s.ProgramFolder, "\\") + "QOR_install.ini";
    // Without the ini file, the shipped defaults are returned as they stand.
    if (!FileExists(path)) return w;
    CIniFile ini(s);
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
    // A context of 0 or below opens the index without a topic; 700 appends "?context=700".
    if (context > 0) a += "?context=" + std::to_string(context);
    return a;
}

void openManual(Session& s, int context) {
    CShell([&s](const ShellRequest& r) { return app(s).shellExecute(r); }).OpenUrl(manualAddress(webSettings(s), context));
}

} // namespace qor
