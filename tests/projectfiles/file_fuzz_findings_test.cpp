// The inputs of the file-reader fuzz targets, replayed in the ordinary
// build: their seeds and whatever the fuzzing found (tests/fixtures/fuzz/
// <reader>/), each run through its reader, written back and read again
// without an error escaping and without the fuzz input's own checks failing.
#include <gtest/gtest.h>

#include <cstdlib>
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

} // namespace
} // namespace qor::test
