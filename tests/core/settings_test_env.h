// Points the user's configuration folder (and with it qor.ini and the
// settings store) at a fresh temporary folder for one test.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "support/test_paths.h"

namespace qor::test {

class ScopedConfigHome {
public:
    ScopedConfigHome() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            old_ = old;
        setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
    }
    ~ScopedConfigHome() {
        if (old_)
            setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    TempDir dir;

private:
    std::optional<std::string> old_;
};

} // namespace qor::test
