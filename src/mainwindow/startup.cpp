#include "mainwindow/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdlib.h>
#include <filesystem>
#include <sys/stat.h>

#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "core/last_state.h"
#include "core/stale_temporaries.h"
#include "core/version.h"
#include "platform/paths.h"
#include "platform/uihost.h"
#include "platform/zip.h"
#include "platform/text.h"
#include "projectfiles/project_reader.h"

namespace qor {

namespace {

template <class F>
void ignoreErrors(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Folders are made as the user's umask says. The umask is read only by
// setting it, so it is set back at once.
std::filesystem::perms userFolderPerms() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return std::filesystem::perms(0777 & ~mask);
}

// The examples folder on a user's first run. The archive is unpacked into a
// folder of its own first, which becomes "Examples" only when every project
// is out: an archive that cannot be unpacked (damaged, an entry outside the
// folder, more unpacked than any set of projects) is reported in one message,
// and with no examples folder left behind the next start tries again.
void unpackExamples(Session& s, const std::string& userDocFolder, const std::string& prog) {
    namespace fs = std::filesystem;
    const std::string examples = resolvePath(userDocFolder + "/Examples");
    if (DirExists(examples)) return;
    const std::string zip = resolvePath(prog + "/Examples.zip");
    if (!FileExists(zip)) {
        MakeDir(s, examples);
        return;
    }
    std::string stage = resolvePath(userDocFolder) + "/" + ExamplesUnpackingPrefix + "XXXXXX";
    std::string why;
    if (!::mkdtemp(stage.data())) {
        why = std::strerror(errno);
    } else {
        try {
            zipExtractAll(zip, stage, "", MaxProjectArchiveBytes);
            // mkdtemp makes the folder for its owner alone.
            fs::permissions(stage, userFolderPerms());
            fs::rename(stage, examples);
            return;
        } catch (const std::exception& e) {
            why = errorDescription(e);
            // The folder of its own is the program's business: the user is
            // told of the examples folder the file was to be in.
            for (std::size_t at; (at = why.find(stage)) != std::string::npos;) why.replace(at, stage.size(), examples);
        }
        std::error_code ec;
        fs::remove_all(stage, ec);
    }
    msgBox(s, "The example projects could not be unpacked from" + std::string("\r\n") + zip + "\r\n" + why +
               "\r\n\r\nQOR tries again at the next start.",
           MsgButtons::OK, MsgIcon::Exclamation, "Examples not unpacked");
}

} // namespace

bool FindSwitch(std::vector<std::string>& args, const std::string& sw, std::string& switchValue) {
    switchValue.clear();
    for (auto it = args.begin(); it != args.end(); ++it) {
        // The switch is a whole argument, or the switch, ":" and a value.
        const std::string& a = *it;
        const bool bare = equalNoCaseAscii(a, sw);
        const bool withValue = a.size() > sw.size() && a[sw.size()] == ':' && equalNoCaseAscii(a.substr(0, sw.size()), sw);
        if (!bare && !withValue) continue;
        if (withValue) switchValue = a.substr(sw.size() + 1);
        args.erase(it);
        return true;
    }
    return false;
}

std::string joinArguments(const std::vector<std::string>& args) {
    std::string t;
    for (const std::string& a : args) {
        if (!t.empty()) t += ' ';
        t += a;
    }
    return t;
}

CommandLine ParseCommandLine(const Session& s, const std::vector<std::string>& arguments) {
    CommandLine c;
    // A record nobody reads back: a name's line break is shown, not left out.
    ignoreErrors([&] { SaveIniSetting(s, "Command", "Line", lineBreaksShown(joinArguments(arguments))); });
    std::vector<std::string> args = arguments;
    std::string value;
    // The feature list follows its switch and ends with the last argument
    // after it that ends in ";"; without one there is no list to drop.
    for (size_t i = 0; i < args.size(); ++i) {
        std::vector<std::string> one{args[i]};
        if (!FindSwitch(one, "/is_features", value)) continue;
        size_t end = i;
        for (size_t j = i + 1; j < args.size(); ++j)
            if (!args[j].empty() && args[j].back() == ';') end = j;
        args.erase(args.begin() + long(i), args.begin() + long(end) + 1);
        break;
    }
    if (FindSwitch(args, "/DEV", value)) c.devMode = true;
    c.switchValue = value;
    c.text = joinArguments(args);
    c.file = Trim(c.text);
    if (c.file.size() >= 2 && c.file.front() == '"' && c.file.back() == '"') c.file = c.file.substr(1, c.file.size() - 2);
    // A name without its folder is in the folder the program was started in;
    // made whole here, the project's folder is known wherever it is used.
    // The name is taken as given: "\" is a letter of a name here.
    if (!c.file.empty()) {
        std::string p = c.file;
        while (p.rfind("./", 0) == 0) p.erase(0, 2);
        std::error_code ec;
        if (!p.empty() && p.front() != '/') {
            const std::filesystem::path whole = std::filesystem::absolute(p, ec);
            if (!ec) c.file = whole.string();
        }
    }
    c.fileOk = !c.file.empty() && FileExists(c.file);
    return c;
}

void SetupFolders(Session& s) {
    const std::string prog = s.ProgramFolder;
    ignoreErrors([&] {
        s.PdtFolder = RuntimeSettingsStore::GetSetting(s, RuntimeAppName, "Options", "PDT_folder", prog + "/pipedata/");
    });
    ignoreErrors([&] { s.LastFilePath = GetIniSetting(s, "FileLocation", "qorlast", prog + "/qorlast.txt"); });
    ignoreErrors([&] { s.LibraryFolder = prog + "/Library"; });
    ignoreErrors([&] {
        s.UserDocFolder = resolvePath(documentsFolder() + "My QOR");
        std::filesystem::create_directories(s.UserDocFolder);
    });
    ignoreErrors([&] {
        const std::string projects = resolvePath(s.UserDocFolder + "/Projects");
        if (!DirExists(projects)) MakeDir(s, projects);
        s.ProjectFolder = GetIniSetting(s, "FileLocation", "ProjFolder", projects);
    });
    ignoreErrors([&] { unpackExamples(s, s.UserDocFolder, prog); });
    ignoreErrors([&] {
        s.gsUserINIfilePath = resolvePath(appDataFolder() + "QOR");
        std::filesystem::create_directories(s.gsUserINIfilePath);
    });
}

void MorvexSetup(Session& s) {
    trapStep(s, "Setup", "MorvexSetup", 2, [&] {
        s.ProgramSettings.setRootKey(HKEY_CURRENT_USER_KEY);
        s.ProgramSettings.Init("Morvex LLP", "QOR");
    });
    s.VersionText = versionText();
    s.SaveMode = 3;
    s.PressureUnit = 1;
    s.FlowUnit = 1;
    SetupFolders(s);
    s.IniFolder = resolvePath(appDataFolder() + "qor") + "/";
    trapStep(s, "Setup", "MorvexSetup", 8, [&] {
        const std::string ini = resolvePath(s.IniFolder + "qor.ini");
        if (FileExists(ini)) {
            s.AutoSaveOn = iniSettingOr(s, "AutoSave", "AutoSave", "") == "True";
            return;
        }
        s.AutoSaveOn = true;
        // A new account may lack the whole configuration folder. One that
        // cannot be made is reported once, naming the file; the run goes on
        // with the default settings and later reads and writes stay silent.
        std::error_code ec;
        std::filesystem::create_directories(s.IniFolder, ec);
        if (!DirExists(s.IniFolder)) {
            const std::string why = ec ? ec.message() : std::string("it is not a folder");
            settings_io::reportSettingsFileOnce({&s, true}, ini,
                                                "The settings file " + ini + " cannot be made: the folder " +
                                                    s.IniFolder + " cannot be made (" + why +
                                                    "); QOR goes on with its default settings and keeps none of them",
                                                "Setup", "MorvexSetup", 8);
            return;
        }
        storeIniSetting(s, "AutoSave", "AutoSave", "True");
    });
    clearLeftTemporaries(s);
}

void clearLeftTemporaries(const Session& s) {
    const std::string prog = s.ProgramFolder;
    std::vector<std::string> folders = {prog,
                                        prog + "/tmp",
                                        s.PdtFolder,
                                        s.IniFolder,
                                        s.gsUserINIfilePath,
                                        ReturnFolder(settingsStorePath()),
                                        ReturnFolder(s.LastFilePath.empty() ? lastStateFilePath(s) : s.LastFilePath),
                                        s.ProjectFolder,
                                        s.UserDocFolder,
                                        s.UserDocFolder + "/Projects",
                                        s.UserDocFolder + "/Examples"};
    ignoreErrors([&] { clearStaleTemporaries(folders); });
}

std::string getDefaultFontName(Session& s) {
    std::string name;
    trapStep(s, "Setup", "getDefaultFontName", 1, [&] {
        const std::string ini = resolvePath(s.IniFolder + "qor.ini");
        if (FileExists(ini)) name = GetIniSetting(s, "FONT", "Name", "");
    });
    return name.empty() ? std::string("Arial") : name;
}

void saveDefaultFont(Session& s, const std::string& name) {
    trapStep(s, "Setup", "saveDefaultFont", 1, [&] { storeIniSetting(s, "Font", "Name", name); });
}

bool designAuthArchivesPresent(const Session& s) {
    const std::string prog = s.ProgramFolder;
    return isFileAnyCase(prog + "/DesignAuth_v2.dat") && isFileAnyCase(prog + "/ResDesignAuth.dat");
}

std::string versionLabelText() {
    char build[8];
    std::snprintf(build, sizeof build, "%03d", BuildNumber);
    return "QOR Ver No: " + versionText() + " :  Build " + build;
}

} // namespace qor
