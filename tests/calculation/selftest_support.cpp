/*
 * Builds a test session that looks like the program just after start-up. The constructor makes a
 * private program folder and documents folder under the temporary directory and points the XDG
 * configuration, data and documents variables there. It then attaches the scripted UI, loads the
 * design-authority CSV and sets the start-up sizing values. The warning-dialog hook records each
 * checker warning as "problem at location" instead of showing a box. openProject and
 * openShippedExample each copy the project into the temporary directory, set the pipe data folder,
 * read the copy and run the full check. The destructor puts the three environment variables back.
 */
#include "selftest_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "checker/checker.h"
#include "checker/warning_presenter.h"
#include "core/error_log.h"
#include "core/last_state.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "support/witnessed_session.h"

namespace qor::test {

namespace fs = std::filesystem;

fs::path selfTestSource() { return fs::path(QOR_SOURCE_DIR) / "data" / "selftest"; }

namespace {
// Saves whether the variable was set, and its value, so that restoreEnv can undo the change; the
// overwrite flag 1 replaces any value already there.
void setEnv(const char* name, const fs::path& value, std::string& old, bool& had) {
    const char* v = std::getenv(name);
    had = v != nullptr;
    if (v) old = v;
    setenv(name, value.c_str(), 1);
}
// A variable that had no value before is unset rather than set to an empty string, so the process
// environment ends as it began.
void restoreEnv(const char* name, const std::string& old, bool had) {
    if (had) setenv(name, old.c_str(), 1);
    else unsetenv(name);
}
} // namespace

SelfTestEnvironment::SelfTestEnvironment() : session(std::make_unique<WitnessedSession>()) {
    fs::create_directories(programDir());
    fs::create_directories(documentsDir());
    setEnv("XDG_CONFIG_HOME", tmp.path() / "config", oldConfig_, hadConfig_);
    setEnv("XDG_DATA_HOME", tmp.path() / "data", oldData_, hadData_);
    setEnv("XDG_DOCUMENTS_DIR", documentsDir(), oldDocs_, hadDocs_);
    ui.attach(s());
    s().ProgramFolder = programDir().string();
    // Setting WarningReply to 0 gives the checker its answer at once, so no test waits on a
    // dialog; each warning is kept as text in the warnings vector.
    s().hosts.warningDialog = [this](Session& ss) {
        warnings.push_back(ss.sd[sdv::WarningProblem] + " at " + ss.sd[sdv::WarningLocation]);
        ss.IntVars[iv::WarningReply] = 0;
    };
    s().sd[sdv::ProductTitle] = "QOR";
    s().VersionText = "1.0.0";
    DesignAuth::loadCsvText(s(), readFile(fs::path(QOR_SOURCE_DIR) / "data" / "designauth" / "DesignAuth.csv"));
    startUpValues();
}

SelfTestEnvironment::~SelfTestEnvironment() {
    restoreEnv("XDG_CONFIG_HOME", oldConfig_, hadConfig_);
    restoreEnv("XDG_DATA_HOME", oldData_, hadData_);
    restoreEnv("XDG_DOCUMENTS_DIR", oldDocs_, hadDocs_);
}

void SelfTestEnvironment::startUpValues() {
    Session& ss = s();
    ss.IntVars[iv::SizingCriterion] = 1;
    ss.FloatVars[fv::MinVelocity] = 0;
    ss.FloatVars[fv::MaxVelocity] = 6;
    ss.FloatVars[fv::MaxPressureDrop] = 1;
    ss.FloatVars[fv::SizingMaxLossPerMetre] = 50;
    ss.FloatVars[fv::SizingMaxLoss] = 5;
    ss.FloatVars[fv::SizingMinSize] = 25;
    ss.FloatVars[fv::HighVelocityLimit] = 10;
    ss.IntVars[iv::WaterSupplyCount] = 1;
    ss.WaterSupplyNames[1][0] = "None";
}

void SelfTestEnvironment::openProject(const fs::path& file) {
    const fs::path copy = tmp.path() / file.filename();
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    // The folder is stored with a trailing separator, as openShippedExample also does.
    s().PdtFolder = selfTestSource().string() + "/";
    // The read works on the copy, so the shipped case and the backup the reader leaves stay in the
    // temporary directory. A failed read throws, so the full check never runs on a half-read
    // session.
    if (!readin(s(), copy.string())) throw std::runtime_error("cannot read " + copy.string());
    checkPrjData(s(), CheckMode::Full);
}

void openShippedExample(SelfTestEnvironment& env, const ShippedExample& example) {
    const fs::path source = QOR_SOURCE_DIR;
    std::string text = readFile(source / "data" / "examples" / example.name);
    // Each change replaces only the first occurrence of its text. When a text is missing,
    // ASSERT_NE returns from this void function, so the example is never read.
    for (const auto& [from, to] : example.changes) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // The last-state file must be in the program folder before ReadInQORLast reads it. With no
    // text given, the shipped first-run qorlast.txt is copied there.
    if (example.lastState.empty())
        fs::copy_file(source / "data" / "firstrun" / "qorlast.txt", env.programDir() / "qorlast.txt");
    else writeFile(env.programDir() / "qorlast.txt", example.lastState);
    Session& s = env.s();
    ReadInQORLast(s);
    fs::path pipeData = source / "data" / "program" / "pipedata";
    // Pipe data text given for the example replaces the shipped folder with a folder in the
    // temporary directory that holds only STD_PIPE.PDT.
    if (!example.pipeData.empty()) {
        pipeData = env.tmp.path() / "pipedata";
        fs::create_directories(pipeData);
        writeFile(pipeData / "STD_PIPE.PDT", example.pipeData);
    }
    s.PdtFolder = pipeData.string() + "/";
    const fs::path copy = env.tmp.path() / example.name;
    writeFile(copy, text);
    ASSERT_TRUE(readin(s, copy.string()));
    checkPrjData(s, CheckMode::Full);
}

} // namespace qor::test
