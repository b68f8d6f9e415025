// Every test executable keeps to folders of its own: HOME and the data
// folder, where the desktop trash takes the backups that saves and openings
// replace, point at a folder made for the run under the temporary folder
// and removed with all it holds when the run ends. The X display's key and
// the caches stay where HOME had them. The folder's name holds the id and
// start time of the run's process, so that a later run removes what a run
// killed outright left (a ctest timeout kills without a chance to clean
// up), and nothing of a run still going; the temporary folders of the tests
// (TempDir, "qortest-…") alike.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qor::test {

// When the process started (clock ticks since boot), or "" once it has
// ended (a zombie has).
inline std::string processStartTime(long pid) {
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

// Removes the folder and all it holds, the read-only folders that tests
// leave on purpose too.
inline void removeFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::remove_all(folder, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ec);
}

class RunHome {
public:
    RunHome() {
        const char* base = std::getenv("TMPDIR");
        const std::string parent = base && *base ? base : "/tmp";
        removeLeftovers(parent);
        std::string made = parent + "/" + prefix + std::to_string(::getpid()) + "-" + processStartTime(::getpid()) + "-XXXXXX";
        if (!::mkdtemp(made.data())) return;
        folder_ = made;
        ofThisRun() = made;
        if (const char* home = std::getenv("HOME"); home && *home) {
            const std::string key = std::string(home) + "/.Xauthority";
            if (!std::getenv("XAUTHORITY") && ::access(key.c_str(), R_OK) == 0) ::setenv("XAUTHORITY", key.c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 0);
        }
        ::setenv("HOME", folder_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ + "/.local/share").c_str(), 1);
        // Without a runtime folder of the session's, Qt makes one in the
        // temporary folder ("runtime-" and the user's name) and leaves it.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
            const std::string own = folder_ + "/runtime";
            if (::mkdir(own.c_str(), 0700) == 0) ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
        }
    }
    ~RunHome() {
        if (!folder_.empty()) removeFolder(folder_);
    }
    // Empty when no folder could be made.
    const std::string& folder() const { return folder_; }
    // The home of this process's run, as folder(), for the helpers that the
    // tests call (a test may point HOME elsewhere meanwhile).
    static const std::string& current() { return ofThisRun(); }
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

private:
    static std::string& ofThisRun() {
        static std::string folder;
        return folder;
    }
    static constexpr const char* prefix = "qor-home-";
    static constexpr const char* tempPrefix = "qortest-";

    // The folders named for a process and its start time, "qor-home-" and
    // "qortest-" and then the id, the start time and more, whose process
    // has gone; and the temporary folders of tests built before their names
    // held the start time ("qortest-", the id and a number) whose process
    // has gone.
    static void removeLeftovers(const std::string& parent) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const bool temp = name.rfind(tempPrefix, 0) == 0;
            if (!temp && name.rfind(prefix, 0) != 0) continue;
            const char* marks = name.c_str() + std::char_traits<char>::length(temp ? tempPrefix : prefix);
            long pid = 0;
            unsigned long long start = 0;
            char rest[2];
            const int read = std::sscanf(marks, "%ld-%llu-%1s", &pid, &start, rest);
            if (read == 3 ? processStartTime(pid) == std::to_string(start)
                          : !(temp && read == 2 && processStartTime(pid).empty()))
                continue;
            std::error_code own;
            if (!it->is_directory(own) || it->is_symlink(own)) continue;
            removeFolder(it->path());
        }
    }

    std::string folder_;
};

} // namespace qor::test
