// Every test executable keeps to folders of its own: HOME and the data
// folder, where the desktop trash takes the backups that saves and openings
// replace, point at a folder made for the run under the temporary folder
// and removed with all it holds when the run ends. The X display's key and
// the caches stay where HOME had them. The folder's name holds the id and
// start time of the run's process, so that a later run removes what a run
// killed outright left (a ctest timeout kills without a chance to clean
// up), and nothing of a run still going.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qor::test {

class RunHome {
public:
    RunHome() {
        const char* base = std::getenv("TMPDIR");
        const std::string parent = base && *base ? base : "/tmp";
        removeLeftovers(parent);
        std::string made = parent + "/" + prefix + std::to_string(::getpid()) + "-" + startTime(::getpid()) + "-XXXXXX";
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
    static constexpr const char* prefix = "qor-home-";

    // When the process started (clock ticks since boot), or "" once it has
    // ended (a zombie has).
    static std::string startTime(long pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat;
        std::getline(in, stat);
        const auto close = stat.rfind(')');
        if (close == std::string::npos) return {};
        std::istringstream fields(stat.substr(close + 1));
        std::string state, field;
        fields >> state;
        for (int i = 0; i < 19; ++i) fields >> field; // to the start time
        return !fields || state == "Z" ? std::string() : field;
    }

    static void removeLeftovers(const std::string& parent) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            long pid = 0;
            unsigned long long start = 0;
            char rest[2];
            if (std::sscanf(name.c_str() + std::char_traits<char>::length(prefix), "%ld-%llu-%1s", &pid, &start, rest) != 3)
                continue;
            if (startTime(pid) == std::to_string(start)) continue;
            std::error_code removed;
            std::filesystem::remove_all(it->path(), removed);
        }
    }

    std::string folder_;
};

} // namespace qor::test
