#include "mainwindow/startup.h"

#include <algorithm>
#include <filesystem>

#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "core/version.h"
#include "platform/paths.h"
#include "platform/zip.h"
#include "platform/text.h"

namespace qor {

namespace {

std::string upper(std::string t) {
    for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

void removeAll(std::string& text, const std::string& part) {
    if (part.empty()) return;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p)) text.erase(p, part.size());
}

template <class F>
void ignoreErrors(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

bool FindSwitch(std::string& command, const std::string& sw, std::string& switchValue) {
    switchValue.clear();
    const std::string u = upper(command);
    const size_t p = u.find(upper(sw));
    if (p == std::string::npos) return false;
    size_t after = p + sw.size();
    if (after < command.size() && command[after] == ':') {
        size_t end = command.find(' ', after + 1);
        switchValue = command.substr(after + 1, end == std::string::npos ? std::string::npos : end - after - 1);
    }
    // A switch typed in another case is recognised; remove that spelling too,
    // so it is never taken for part of the project path.
    const std::string typed = command.substr(p, sw.size());
    if (!switchValue.empty()) {
        removeAll(command, sw + ":" + switchValue);
        removeAll(command, typed + ":" + switchValue);
    } else {
        removeAll(command, sw);
        removeAll(command, typed);
    }
    return true;
}

std::string joinArguments(const std::vector<std::string>& args) {
    std::string t;
    for (const std::string& a : args) {
        if (!t.empty()) t += ' ';
        t += a;
    }
    return t;
}

CommandLine ParseCommandLine(const std::string& command) {
    CommandLine c;
    c.text = command;
    ignoreErrors([&] { SaveIniSetting("Command", "Line", command); });
    std::string value;
    if (FindSwitch(c.text, "/is_features", value)) {
        const size_t semi = c.text.rfind(';');
        if (semi != std::string::npos) c.text = Trim(c.text.substr(semi + 1));
    }
    if (FindSwitch(c.text, "/DEV", value)) c.devMode = true;
    c.switchValue = value;
    c.file = Trim(c.text);
    if (c.file.size() >= 2 && c.file.front() == '"' && c.file.back() == '"') c.file = c.file.substr(1, c.file.size() - 2);
    c.fileOk = !c.file.empty() && FileExists(c.file);
    return c;
}

void SetupFolders(Session& s) {
    const std::string prog = programFolder();
    ignoreErrors([&] {
        s.PdtFolder = RuntimeSettingsStore::GetSetting(RuntimeAppName, "Options", "PDT_folder", prog + "/pipedata/");
    });
    ignoreErrors([&] { s.LastFilePath = GetIniSetting("FileLocation", "qorlast", prog + "/qorlast.txt"); });
    ignoreErrors([&] { s.LibraryFolder = prog + "/Library"; });
    ignoreErrors([&] {
        s.UserDocFolder = resolvePath(documentsFolder() + "My QOR");
        std::filesystem::create_directories(s.UserDocFolder);
    });
    ignoreErrors([&] {
        const std::string projects = resolvePath(s.UserDocFolder + "/Projects");
        if (!DirExists(projects)) MakeDir(projects);
        s.ProjectFolder = GetIniSetting("FileLocation", "ProjFolder", projects);
    });
    ignoreErrors([&] {
        const std::string examples = resolvePath(s.UserDocFolder + "/Examples");
        if (!DirExists(examples)) {
            MakeDir(examples);
            const std::string zip = resolvePath(prog + "/Examples.zip");
            if (FileExists(zip)) zipExtractAll(zip, examples);
        }
    });
    ignoreErrors([&] {
        s.gsUserINIfilePath = resolvePath(appDataFolder() + "QOR");
        std::filesystem::create_directories(s.gsUserINIfilePath);
    });
}

void MorvexSetup(Session& s) {
    trapStep("Setup", "MorvexSetup", 2, [&] {
        s.ProgramSettings.setRootKey(HKEY_CURRENT_USER_KEY);
        s.ProgramSettings.Init("Morvex LLP", "QOR");
    });
    s.VersionText = versionText();
    s.SaveMode = 3;
    SetPressureUnit(1);
    SetFlowUnit(1);
    SetupFolders(s);
    s.IniFolder = resolvePath(appDataFolder() + "qor") + "/";
    trapStep("Setup", "MorvexSetup", 8, [&] {
        const std::string ini = resolvePath(s.IniFolder + "qor.ini");
        if (FileExists(ini)) {
            s.AutoSaveOn = GetIniSetting("AutoSave", "AutoSave", "") == "True";
        } else {
            // A new account may lack the whole configuration folder.
            std::filesystem::create_directories(s.IniFolder);
            SaveIniSetting("AutoSave", "AutoSave", "True");
            s.AutoSaveOn = true;
        }
    });
}

std::string getDefaultFontName(Session& s) {
    std::string name;
    trapStep("Setup", "getDefaultFontName", 1, [&] {
        const std::string ini = resolvePath(s.IniFolder + "qor.ini");
        if (FileExists(ini)) name = GetIniSetting("FONT", "Name", "");
    });
    return name.empty() ? std::string("Arial") : name;
}

void saveDefaultFont(Session& s, const std::string& name) {
    trapStep("Setup", "saveDefaultFont", 1, [&] { SaveIniSetting("Font", "Name", name); });
}

bool designAuthArchivesPresent() {
    const std::string prog = programFolder();
    return isFileAnyCase(prog + "/DesignAuth_v2.dat") && isFileAnyCase(prog + "/ResDesignAuth.dat");
}

std::string versionLabelText() {
    char build[8];
    std::snprintf(build, sizeof build, "%03d", BuildNumber);
    return "QOR Ver No: " + versionText() + " :  Build " + build;
}

} // namespace qor
