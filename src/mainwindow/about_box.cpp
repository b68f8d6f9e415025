/*
 * Holds what the About box runs: its version line, finding and launching a system-information
 * tool, and opening the licence document. systemInfoTool searches PATH for two tool names in turn.
 * startSysInfo launches the path it returns through CShell and falls back to a message when the
 * path is empty or the launch throws.
 */
#include "mainwindow/about_box.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/app_services.h"
#include "core/file_helpers.h"
#include "core/version.h"
#include "mainwindow/help_commands.h"
#include "platform/cshell.h"
#include "platform/uihost.h"

namespace fs = std::filesystem;

namespace qor {

std::string aboutVersionLine(const std::string& versionText) {
    char build[8];
    // The build number is zero-padded to three digits. BuildNumber 7 with versionText "2.1" gives
    // "QOR Ver 2.1: Build 007".
    std::snprintf(build, sizeof build, "%03d", BuildNumber);
    return "QOR Ver " + versionText + ": Build " + build;
}

std::string systemInfoTool() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    const std::string dirs = path;
    // Each name is tried over the whole PATH, so hardinfo2 in any directory wins over hardinfo in
    // an earlier one.
    for (const char* tool : {"hardinfo2", "hardinfo"}) {
        size_t start = 0;
        while (start <= dirs.size()) {
            const size_t end = dirs.find(':', start);
            // Segments are split on ':'. "/usr/bin::/bin" gives "/usr/bin", "" and "/bin", and the
            // empty one is skipped.
            const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!dir.empty()) {
                std::error_code ec;
                const fs::path candidate = fs::path(dir) / tool;
                // The error_code form keeps an unreadable directory from throwing, and only a
                // regular file counts as found.
                if (fs::is_regular_file(candidate, ec)) return candidate.string();
            }
            // The last segment has no ':' after it, which ends the scan of this name.
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return {};
}

void startSysInfo(Session& s, const std::string& tool) {
    if (!tool.empty()) {
        try {
            CShell([&s](const ShellRequest& r) { return app(s).shellExecute(r); }).LaunchProgram(tool);
            // The return is reached only after a launch that did not throw; a std::exception falls
            // through to the message.
            return;
        } catch (const std::exception&) {
        }
    }
    msgBox(s, "System Information Is Unavailable At This Time", MsgButtons::OK, MsgIcon::None, "QOR");
}

void aboutLicenceCommand(Session& s) {
    const std::string path = licencePath(s);
    // When the licence file is missing, an information message is shown instead of the document.
    if (FileExists(path))
        StartDoc(s, path);
    else
        msgBox(s, "Sorry cannot find the correct file!", MsgButtons::OK, MsgIcon::Information, "QOR - Help file");
}

} // namespace qor
