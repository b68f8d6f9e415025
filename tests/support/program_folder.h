// A test's own program folder, as the build ships it. build/bin is the
// user's program folder too: the company details and other values added to
// its QOR_install.ini, a QOR_config.ini, a library or pipe data file edited
// there, the last state of a session, its logs and copies. None of that
// reaches a test: the folder gets the build's archives and the passwords of
// its installation settings, and the shipped data files from the source.
#pragma once
#include <filesystem>
#include <string>

namespace qor::test {

// From the build's program folder and the source tree, the build's own by
// default.
void copyShippedProgramFolder(const std::filesystem::path& to, const std::filesystem::path& bin = QOR_BIN_DIR,
                              const std::filesystem::path& source = QOR_SOURCE_DIR);

// The shipped pipe data folder, with its trailing separator, for tests that
// only read it.
inline std::string shippedPipeDataFolder() { return std::string(QOR_SOURCE_DIR) + "/data/program/pipedata/"; }
// A copy of it in the folder given, with its trailing separator, for a
// session whose commands may write there (the pipe data editor's backup):
// nothing of a test lands in the source tree.
std::string ownPipeDataFolder(const std::filesystem::path& under);

} // namespace qor::test
