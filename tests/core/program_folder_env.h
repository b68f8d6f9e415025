// A fresh temporary program folder (and with it the logs, the backup folder
// and the installation files) for the sessions of one test.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "support/test_paths.h"

namespace qor::test {

class ScopedProgramFolder {
public:
    // Makes the folder the session's program folder (S is the session; a
    // template, so that this support needs no session header).
    template <class S>
    S& attach(S& s) {
        s.ProgramFolder = dir.str();
        return s;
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
