// What the self-test and optimiser tests share: a session as the program
// has it after start-up (design-authority table loaded, a private program
// folder and configuration), the checker's warnings recorded instead of
// shown, and reading and checking a project as the Open command does.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {

// The shipped self-test cases.
std::filesystem::path selfTestSource();

class SelfTestEnvironment {
public:
    SelfTestEnvironment();
    ~SelfTestEnvironment();

    // Reads a copy of the file (the reader leaves a backup beside it) and
    // checks it in full mode with the case's own pipe data file.
    void openProject(const std::filesystem::path& file);
    // The session's start-up values (stored supplies as the shipped
    // last-state file has them, start-up sizing criteria).
    void startUpValues();

    TempDir tmp;
    ScopedScriptedUi ui;
    std::unique_ptr<WitnessedSession> session;
    Session& s() { return *session; }
    std::vector<std::string> warnings;
    std::filesystem::path programDir() const { return tmp.path() / "prog"; }
    std::filesystem::path documentsDir() const { return tmp.path() / "docs"; }

private:
    std::string oldConfig_, oldData_, oldDocs_;
    bool hadConfig_ = false, hadData_ = false, hadDocs_ = false;
};

// A shipped example (data/examples) opened as Open does: read and checked
// in full, its texts replaced first as given, after start-up has read the
// shipped last-state file with its stored supplies (or the last-state text
// given), with the shipped pipe data file (or the text given for it, written
// into a pipe data folder of the test's own).
struct ShippedExample {
    std::string name;
    std::vector<std::pair<std::string, std::string>> changes = {};
    std::string lastState = {};
    std::string pipeData = {};
};
void openShippedExample(SelfTestEnvironment& env, const ShippedExample& example);

} // namespace qor::test
