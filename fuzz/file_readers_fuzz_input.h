// One fuzz input through each reader of files from outside: the project
// file, the pipe data file, the last-state file, an INI file and the
// settings store. Each reader takes the bytes as a file (in a scratch folder
// of the process) or as text, and what it read is written back and read
// again where the program does so. Used by the fuzz targets and by the tests
// that replay what they found.
#pragma once
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "core/app_settings.h"
#include "platform/errors.h"
#include "core/ini_file.h"
#include "core/last_state.h"
#include "core/session.h"
#include "core/startup_defaults.h"
#include "platform/paths.h"
#include "projectfiles/header_line.h"
#include "projectfiles/pipe_data.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"
#include "support/header_lines_in.h"

namespace qor::fuzz {

// The fuzz targets keep their scratch folder in memory (/dev/shm, where the
// machine has it): the readers write and sync what they read back, and on a
// disk every sync costs more than the input itself. Called from each
// target's LLVMFuzzerInitialize; QOR_FUZZ_SCRATCH set by hand wins.
inline void scratchInMemory() {
    if (::access("/dev/shm", W_OK) == 0) ::setenv("QOR_FUZZ_SCRATCH", "/dev/shm", 0);
}

// An interrupted run (Ctrl+C, a kill) removes its scratch folder as well:
// libFuzzer ends such a run with _Exit, past the removal at exit. The
// handler goes before whatever handled the signal already (libFuzzer's,
// which reports the run, or the default that ends the process) and, as a
// signal handler must, uses system calls only.
namespace interrupted {

inline char folder[4096];
inline struct sigaction before[2]; // SIGINT, SIGTERM

struct DirEntry64 {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

inline void removeTree(int parent, const char* name, int depth) {
    if (::unlinkat(parent, name, 0) == 0 || (errno != EISDIR && errno != EPERM)) return;
    const int fd = depth < 32 ? ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (fd >= 0) {
        alignas(8) char entries[1024];
        long n;
        while ((n = ::syscall(SYS_getdents64, fd, entries, sizeof entries)) > 0) {
            for (long at = 0; at < n;) {
                const auto* e = reinterpret_cast<const DirEntry64*>(entries + at);
                at += e->length;
                if (std::strcmp(e->name, ".") != 0 && std::strcmp(e->name, "..") != 0) removeTree(fd, e->name, depth + 1);
            }
        }
        ::close(fd);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

inline void onSignal(int signal, siginfo_t* info, void* context) {
    if (folder[0]) removeTree(AT_FDCWD, folder, 0);
    const struct sigaction& previous = before[signal == SIGINT ? 0 : 1];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL) {
        previous.sa_handler(signal);
        return;
    }
    // The default ends the process once this handler returns.
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    ::sigaction(signal, &deflt, nullptr);
    ::raise(signal);
}

// The folder to remove, kept where the handler can read it.
inline void remember(const std::string& path) {
    folder[0] = '\0';
    if (path.size() < sizeof folder) std::memcpy(folder, path.c_str(), path.size() + 1);
}

// Once a run, after libFuzzer has set its handlers. A signal the process
// ignores is left ignored.
inline void install() {
    struct sigaction mine {};
    mine.sa_sigaction = onSignal;
    mine.sa_flags = SA_SIGINFO;
    sigemptyset(&mine.sa_mask);
    sigaddset(&mine.sa_mask, SIGINT);
    sigaddset(&mine.sa_mask, SIGTERM);
    const int signals[2] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; ++i) {
        if (::sigaction(signals[i], nullptr, &before[i]) != 0) continue;
        if (!(before[i].sa_flags & SA_SIGINFO) && before[i].sa_handler == SIG_IGN) continue;
        ::sigaction(signals[i], &mine, nullptr);
    }
}

} // namespace interrupted

// A finding ends the run past every handler: libFuzzer and the sanitizers
// end the process with _Exit on a crash, an abort, a sanitizer's report, a
// timeout or running out of memory, and nothing at all runs on a kill -9.
// So a watcher process removes the folder once the run has gone, however
// it went: it waits for the end of a pipe that only the run holds open.
// Forked from a process that may have threads, the watcher makes system
// calls only. It keeps what it inherited open until it is done, so whoever
// reads the run's output to its end finds the folder gone; it leaves the
// terminal's session, so the Ctrl+C that stops the run does not stop it.
namespace watcher {

inline void watch(const std::string& path) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::syscall(SYS_close, ends[1]);
        ::syscall(SYS_setsid);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signal, &ignore, nullptr);
        char byte;
        while (::syscall(SYS_read, ends[0], &byte, 1) != 0 && errno == EINTR) {
        }
        interrupted::removeTree(AT_FDCWD, path.c_str(), 0);
        ::syscall(SYS_exit_group, 0);
    }
    ::close(ends[0]);
    if (pid < 0) ::close(ends[1]);
}

} // namespace watcher

// A folder of this process for the files the readers open, with the program
// folder, the configuration folder and the home and data folders (where the
// trash takes the backups that are replaced) inside it, all set for every
// input: under QOR_FUZZ_SCRATCH, else TMPDIR, else /tmp, and removed when
// the process ends, however it ends. Made again when the base changes or
// the folder has gone (a test run of several passes removes it with its own
// temporary folder).
// The trash is emptied now and then, as each new name in it is looked for
// past all the names it holds; the error log less often, so that a long run
// does not fill the disk.
inline const std::string& scratch() {
    static std::string folder;
    const char* base = std::getenv("QOR_FUZZ_SCRATCH");
    if (!base || !*base) base = std::getenv("TMPDIR");
    const std::string wanted = std::string(base && *base ? base : "/tmp") + "/qor-fuzz-" + std::to_string(::getpid());
    std::error_code ec;
    if (folder != wanted || !std::filesystem::is_directory(folder + "/prog/pipedata", ec)) {
        folder = wanted;
        interrupted::remember(folder);
        std::filesystem::create_directories(folder + "/prog/pipedata");
        std::filesystem::create_directories(folder + "/config/QOR");
        static std::string watched;
        if (watched != folder) {
            watcher::watch(folder);
            watched = folder;
        }
    }
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        interrupted::install();
        return true;
    }();
    (void)removedAtExit;
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    // The trash of the home's disk: this folder's, wherever it lies.
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    static int runs = 0;
    if (++runs % 100 == 0) std::filesystem::remove_all(folder + "/data/Trash", ec);
    if (runs % 2000 == 0)
        for (const auto& e : std::filesystem::directory_iterator(folder + "/prog", ec))
            if (e.path().extension() == ".log") std::filesystem::remove(e.path(), ec);
    return folder;
}

// A session whose program folder (and with it its logs) is the scratch one:
// one of two made once for the run and emptied for each input. A session's
// tables are megabytes, and making them anew for every input cost more than
// any reader's work. Emptied is what the readers fill: the registers, the
// project lines and records, the supplies, the pipe data and the files
// reported in this run.
inline Session& fuzzSession(std::size_t which) {
    static std::unique_ptr<Session> sessions[2];
    auto& s = sessions[which];
    if (!s) s = std::make_unique<Session>();
    s->ProgramFolder = scratch() + "/prog";
    s->IntVars.fill(0);
    s->FloatVars.fill(0);
    for (auto& t : s->sd) t.clear();
    qor::test::noLinesAsRead(*s);
    for (auto& r : s->HeadCodeTable) r.clear();
    s->WaterSupplyPoints = {};
    s->WaterSupplyNames = {};
    s->ProjectSupplyLine.clear();
    s->pipeData = PipeDataTables{};
    s->PdtFolder.clear();
    s->logRun = {};
    s->hosts.warningDialog = nullptr;
    return *s;
}

inline void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Anything but the program's own QorError escaping a reader is a finding.
template <class F>
void trapped(F&& f) {
    try {
        f();
    } catch (const QorError&) {
    }
}

// The project file: taken apart, then read as the Open command reads it;
// a file that reads is saved and read back, which must succeed.
inline void runProjectFileInput(const uint8_t* data, size_t size) {
    const std::string dir = scratch();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ProjectFileImage img;
    const ReadProblem p = parseProjectFile(bytes, img);
    if (p == ReadProblem::None) {
        if (img.lines.size() > std::size_t(MaxProjectLines) || img.records.size() > 400 || img.headCodeCount < 0 || img.headCodeCount > 400)
            std::abort();
    }
    const std::string file = dir + "/fuzz.QOR";
    writeBytes(file, data, size);
    Session* s = &fuzzSession(0);
    s->sd[sdv::ProductTitle] = "QOR";
    const bool read = readin(*s, file, false);
    if (read != (p == ReadProblem::None) && img.version != 0) std::abort();
    if (!read) return;
    const std::string again = dir + "/again.QOR";
    if (!saveQorProj(*s, savemode::Version3, again)) std::abort();
    Session* t = &fuzzSession(1);
    if (!readin(*t, again, false)) std::abort();
    // Everything up to the first "END" (all the checker reads) comes back;
    // "END" lines in a row are read with the line after them.
    const std::size_t last = std::size_t(std::max(0, s->IntVars[iv::LastProjectLine]));
    for (std::size_t i = 1; i <= 18 && i <= last; ++i) {
        if (t->ProjectLines[i] != s->ProjectLines[i]) std::abort();
        if (s->ProjectLines[i] == "END") break;
    }
}

// The pipe data file as the checker reads it, with every warning answered
// by continuing, then written back and read again.
inline void runPipeDataInput(const uint8_t* data, size_t size) {
    const std::string dir = scratch();
    writeBytes(dir + "/prog/pipedata/FUZZ.PDT", data, size);
    Session* s = &fuzzSession(0);
    s->PdtFolder = dir + "/prog/pipedata/";
    s->sd[sdv::PipeDataFolder] = dir + "/prog";
    s->sd[sdv::PipeDataHomeFolder] = dir + "/prog";
    s->sd[sdv::PipeDataFileName] = "FUZZ.PDT";
    s->IntVars[iv::PipeDataNfpaType] = size > 0 ? 1 + data[0] % 3 : 1;
    s->hosts.warningDialog = [](Session& ss) { ss.IntVars[iv::WarningReply] = 0; };
    readPipeDataFile(*s);
    if (s->IntVars[iv::PipeSizeCount] > 0 && s->sd[sdv::PipeDataFileName] == "FUZZ.PDT") {
        // What was read can be written back; only a name the file cannot
        // hold (a comma or line break in it) is refused.
        try {
            writePipeDataFile(*s);
        } catch (const QorError& e) {
            if (e.number() != err::InvalidProcedureCall) std::abort();
        }
        readPipeDataFile(*s);
    }
}

// A session at the start-up defaults the last-state file is read over (the
// limits a file without a "CALC=" block leaves as they are).
inline Session& lastStateSession(std::size_t which) {
    static const auto defaults = [] {
        Session d;
        StartUpfrm(d);
        return std::make_tuple(d.IntVars, d.FloatVars, d.sd);
    }();
    Session& s = fuzzSession(which);
    std::tie(s.IntVars, s.FloatVars, s.sd) = defaults;
    return s;
}

// The last-state file's text into a session, written as the program writes
// it at the end of a run, and read again.
inline void runLastStateInput(const uint8_t* data, size_t size) {
    scratch();
    Session* s = &lastStateSession(0);
    const std::string fault = readLastStateText(*s, std::string(reinterpret_cast<const char*>(data), size));
    const std::string text = lastStateText(*s, "10:00", "01/01/2026");
    Session* t = &lastStateSession(1);
    // A file that was read is written so that it reads again, whole.
    if (!readLastStateText(*t, text).empty() && fault.empty()) std::abort();
    if (t->IntVars[iv::WaterSupplyCount] != s->IntVars[iv::WaterSupplyCount]) std::abort();
}

// An INI file: every section and key listed and read, one value written and
// read back.
inline void runIniInput(const uint8_t* data, size_t size) {
    const std::string dir = scratch();
    const std::string file = dir + "/fuzz.ini";
    writeBytes(file, data, size);
    trapped([&] {
        CIniFile ini(fuzzSession(0));
        ini.Init(file);
        std::vector<std::string> sections;
        ini.EnumerateAllSections(sections);
        for (const auto& sec : sections) {
            std::vector<std::string> keys;
            trapped([&] { ini.EnumerateAllKeys(sec, keys); });
            for (const auto& k : keys) {
                trapped([&] { (void)ini.GetStringValue(sec, k); });
                trapped([&] { (void)ini.GetNumericValue(sec, k); });
            }
        }
        ini.SaveStringValue("Fuzz", "Key", "value");
        if (ini.GetStringValue("Fuzz", "Key") != "value") {
            // Only a file the writer must leave alone may refuse the value.
            std::string now;
            std::ifstream in(file, std::ios::binary);
            now.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (now != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
        }
    });
}

// The settings store file: values of the program's own keys read, listed,
// written and read back.
inline void runSettingsStoreInput(const uint8_t* data, size_t size) {
    scratch();
    const std::string file = settingsStorePath();
    writeBytes(file, data, size);
    trapped([&] {
        CAppSettings st;
        st.setRootKey(HKEY_CURRENT_USER_KEY);
        st.Init("Morvex LLP", "QOR");
        (void)st.GetSetting("MRU Files", "Count", SettingValue(std::int32_t{0}));
        (void)st.GetSetting("FormPos", "QORF03", SettingValue(std::string()));
        std::vector<std::string> keys;
        trapped([&] { st.GetAllKeys("MRU Files", keys); });
        for (const auto& k : keys) (void)st.GetSetting("MRU Files", k, SettingValue(std::string()));
        st.SaveSetting("Fuzz", "Number", 42);
        (void)st.GetSetting("Fuzz", "Number", SettingValue(std::int32_t{0}));
        (void)RuntimeSettingsStore::GetSetting(fuzzSession(0), "QOR", "Options", "PDT_folder", "/def/");
    });
}

} // namespace qor::fuzz
