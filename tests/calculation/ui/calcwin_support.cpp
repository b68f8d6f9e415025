/*
 * Provides the test support that needs code: a UI host whose yield first runs the test's hook and
 * then lets Qt deliver pending events, a scoped per-user settings folder, and a small branching
 * network.
 */
#include "calcwin_support.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace qor::test {

// The hook runs before processEvents, so a test's action is in place before Qt delivers what it
// queued.
void YieldingUiHost::yield() {
    ++yields;
    if (onYield) onYield();
    QApplication::processEvents();
}

// Saves any previous XDG_CONFIG_HOME and creates the qor subfolder before pointing the variable at
// the fresh folder.
ScopedSettingsFolder::ScopedSettingsFolder() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        old_ = old;
        hadOld_ = true;
    }
    std::filesystem::create_directories(dir / "qor");
    setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
}

// Unsets the variable when none was there before.
ScopedSettingsFolder::~ScopedSettingsFolder() {
    if (hadOld_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

std::string ScopedSettingsFolder::iniText() const {
    const auto p = dir / "qor" / "qor.ini";
    return std::filesystem::exists(p) ? readFile(p) : std::string();
}

TNetwork headsOnBranches(int heads) {
    TNetwork n;
    TPipe main;
    main.from = 1;
    main.to = 2;
    main.bore = 80.8;
    main.length = 10;
    n.pipes.push_back(main);
    for (int i = 0; i < heads; ++i) {
        TPipe branch;
        branch.from = 2;
        branch.to = 3 + i;
        // The first six branches get the 53.1 bore and any further ones 36.0.
        branch.bore = i < 6 ? 53.1 : 36.0;
        branch.length = 3;
        n.pipes.push_back(branch);
        n.heads.push_back(THead{2 + i, 80, 12, 5, 0});
    }
    return n;
}

} // namespace qor::test
