// Every test executable keeps to folders of its own: HOME and the data
// folder, where the desktop trash takes the backups that saves and openings
// replace, point at a folder made for the run under the temporary folder
// and removed with all it holds when the run ends. The X display's key and
// the caches stay where HOME had them.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qor::test {

class RunHome {
public:
    RunHome() {
        const char* base = std::getenv("TMPDIR");
        std::string made = std::string(base && *base ? base : "/tmp") + "/qor-home-XXXXXX";
        if (!::mkdtemp(made.data())) return;
        folder_ = made;
        if (const char* home = std::getenv("HOME"); home && *home) {
            const std::string key = std::string(home) + "/.Xauthority";
            if (!std::getenv("XAUTHORITY") && ::access(key.c_str(), R_OK) == 0) ::setenv("XAUTHORITY", key.c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 0);
        }
        ::setenv("HOME", folder_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ + "/.local/share").c_str(), 1);
    }
    ~RunHome() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    // Empty when no folder could be made.
    const std::string& folder() const { return folder_; }
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

private:
    std::string folder_;
};

} // namespace qor::test
