// The inputs of the file-reader fuzz targets, replayed in the ordinary
// build: their seeds and whatever the fuzzing found (tests/fixtures/fuzz/
// <reader>/), each run through its reader, written back and read again
// without an error escaping and without the fuzz input's own checks failing;
// and the targets' scratch folder, which goes however a run ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "../../fuzz/file_readers_fuzz_input.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

TEST(FileFuzzFindings, EverySeedAndFindingRunsThrough) {
    const auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1);
        else ::unsetenv(name);
    };
    const auto config = env("XDG_CONFIG_HOME"), data = env("XDG_DATA_HOME"), home = env("HOME");
    const char* oldTmp = std::getenv("TMPDIR");
    const std::optional<std::string> tmpdir = oldTmp ? std::optional<std::string>(oldTmp) : std::nullopt;
    TempDir scratchBase; // holds the inputs' scratch folder, removed with it
    ::setenv("TMPDIR", scratchBase.str().c_str(), 1);

    const std::pair<const char*, std::function<void(const uint8_t*, size_t)>> readers[] = {
        {"project_file", fuzz::runProjectFileInput}, {"pipe_data", fuzz::runPipeDataInput},
        {"last_state", fuzz::runLastStateInput},     {"ini", fuzz::runIniInput},
        {"settings_store", fuzz::runSettingsStoreInput},
    };
    for (const auto& [name, run] : readers) {
        int inputs = 0;
        for (const fs::path& folder : {fs::path(QOR_SOURCE_DIR) / "fuzz" / "corpus" / name, fixture("fuzz") / name}) {
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder)) {
                SCOPED_TRACE(entry.path().string());
                ScopedScriptedUi ui;
                ui.host.allowUnscripted = true;
                const std::string bytes = readFile(entry.path());
                EXPECT_NO_THROW(run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
                ++inputs;
            }
        }
        EXPECT_GT(inputs, 0) << name;
    }

    restore("XDG_CONFIG_HOME", config);
    restore("XDG_DATA_HOME", data);
    restore("HOME", home);
    if (tmpdir) ::setenv("TMPDIR", tmpdir->c_str(), 1);
    else ::unsetenv("TMPDIR");
}

// Reads the pipe until every process holding its writing end has gone, at
// most for a bound far past any run's end: false when something still holds
// it then.
bool allClosed(int fd, std::chrono::seconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        char byte;
        const ssize_t r = ::read(fd, &byte, 1);
        if (r == 0) return true;
        if (r < 0 && errno != EINTR) return false;
    }
}

// A fuzz target leaves no scratch folder behind, however its run ends:
// interrupted (Ctrl+C, a kill), killed outright, or ended by a finding, which
// libFuzzer and the sanitizers end with _Exit, past every handler. The run
// is a child of the test, ended while it waits; whatever the run left
// running to clear up after it holds the pipe "done" open until it is done.
TEST(FuzzScratch, GoesHoweverTheRunEnds) {
    struct Ending {
        const char* what;
        int signal; // sent to the run; 0: the run ends itself as a finding does
    };
    const Ending endings[] = {
        {"Ctrl+C", SIGINT}, {"a kill", SIGTERM}, {"kill -9", SIGKILL}, {"a finding", 0},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        TempDir base;
        int ready[2], go[2], done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t run = ::fork();
        ASSERT_GE(run, 0);
        if (run == 0) {
            ::close(done[0]);
            // The run starts as a terminal starts it: Ctrl+C and a kill reach
            // it even where the tests were started with them ignored or
            // blocked (a job a script sends to the background ignores Ctrl+C).
            for (int signal : {SIGINT, SIGTERM}) {
                struct sigaction now {};
                if (::sigaction(signal, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) {
                    now.sa_handler = SIG_DFL;
                    ::sigaction(signal, &now, nullptr);
                }
            }
            sigset_t endings;
            sigemptyset(&endings);
            sigaddset(&endings, SIGINT);
            sigaddset(&endings, SIGTERM);
            ::sigprocmask(SIG_UNBLOCK, &endings, nullptr);
            ::setenv("QOR_FUZZ_SCRATCH", base.str().c_str(), 1);
            fuzz::scratch();
            const char made = 1;
            if (::write(ready[1], &made, 1) != 1) ::_exit(1);
            if (e.signal == 0) {
                char end = 0;
                if (::read(go[0], &end, 1) != 1) ::_exit(1);
                ::_Exit(77);
            }
            for (;;) ::pause();
        }
        ::close(done[1]);
        char made = 0;
        ASSERT_EQ(::read(ready[0], &made, 1), 1);
        const fs::path folder = base / ("qor-fuzz-" + std::to_string(run));
        EXPECT_TRUE(fs::is_directory(folder / "prog" / "pipedata"));
        writeFile(folder / "prog" / "input.QOR", "an input");
        if (e.signal != 0) {
            ASSERT_EQ(::kill(run, e.signal), 0);
        } else {
            ASSERT_EQ(::write(go[1], &made, 1), 1);
        }
        for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
        // The run and whatever it left to clear up after it hold "done" open.
        const bool ended = allClosed(done[0], std::chrono::seconds(120));
        EXPECT_TRUE(ended) << "the run, or what it left running, is still there 120 s after " << e.what;
        if (!ended) ::kill(run, SIGKILL);
        ::close(done[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(run, &status, 0), run);
        if (e.signal != 0) EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == e.signal) << status;
        else EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 77) << status;
        EXPECT_FALSE(fs::exists(folder));
    }
}

} // namespace
} // namespace qor::test
