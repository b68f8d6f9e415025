// Points the program folder (and with it the logs, the backup folder and the
// installation files) at a fresh temporary folder for one test, and starts a
// new run of the logs.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "core/error_log.h"
#include "platform/paths.h"
#include "support/test_paths.h"

namespace qor::test {

class ScopedProgramFolder {
public:
    ScopedProgramFolder() {
        setProgramFolder(dir.str());
        resetLogSessions();
    }
    ~ScopedProgramFolder() {
        setProgramFolder("");
        resetLogSessions();
    }
    TempDir dir;
};

// Sends the desktop trash into a temporary folder for one test.
class ScopedDataHome {
public:
    ScopedDataHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        setenv("XDG_DATA_HOME", dir.str().c_str(), 1);
    }
    ~ScopedDataHome() {
        if (old_) setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    TempDir dir;

private:
    std::optional<std::string> old_;
};

} // namespace qor::test
