// The example projects shipped with the program: each reads, checks in full
// mode without a single warning under either design-authority table, is
// already in the stored form the checker writes back, and reaches the
// program folder both as Examples.zip and as a plain Examples folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "checker/checker.h"
#include "checker/warning_presenter.h"
#include "core/error_log.h"
#include "core/session.h"
#include "platform/paths.h"
#include "platform/zip.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "projectfiles/header_line.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

const fs::path Source = QOR_SOURCE_DIR;
const fs::path Bin = QOR_BIN_DIR;

struct ExampleCase {
    const char* file;
    int pipes, heads, loops, hydrants;
    double headArea;
};
const ExampleCase Cases[] = {
    {"Example1.QOR", 22, 16, 0, 0, 144.0},
    {"Example2.QOR", 43, 24, 5, 0, 216.0},
    {"Example3.QOR", 15, 6, 0, 2, 88.0},
};

// Lines of a file ended by CR LF.
std::vector<std::string> fileLines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i; (i = bytes.find("\r\n", start)) != std::string::npos; start = i + 2)
        out.push_back(bytes.substr(start, i - start));
    EXPECT_EQ(start, bytes.size()) << "a line without CR LF at the end";
    return out;
}

std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Source / "data" / "examples"))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ExamplesTest : public ::testing::TestWithParam<ExampleCase> {
protected:
    void SetUp() override {
        fs::create_directories(tmp.path() / "prog");
        s.ProgramFolder = (tmp.path() / "prog").string();
        const char* cfg = std::getenv("XDG_CONFIG_HOME");
        hadConfig_ = cfg != nullptr;
        if (cfg) oldConfig_ = cfg;
        setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
        const char* data = std::getenv("XDG_DATA_HOME");
        hadData_ = data != nullptr;
        if (data) oldData_ = data;
        setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1); // the trash of replaced backups
        s.hosts.warningDialog = [this](Session& ss) {
            warnings.push_back(ss.sd[sdv::WarningProblem] + " at " + ss.sd[sdv::WarningLocation]);
            ss.IntVars[iv::WarningReply] = 0;
        };
        s.sd[sdv::ProductTitle] = "QOR";
        s.PdtFolder = (Source / "data" / "program" / "pipedata").string() + "/";
    }
    void TearDown() override {
        if (hadConfig_) setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (hadData_) setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

    // Reads a copy (the reader backs the file up beside itself) and checks
    // it in full mode.
    void readAndCheck(const std::string& name) {
        const fs::path copy = tmp.path() / name;
        fs::copy_file(Source / "data" / "examples" / name, copy);
        ASSERT_TRUE(readin(s, copy.string()));
        checkPrjData(s, CheckMode::Full);
    }

    TempDir tmp;
    WitnessedSession s;
    ScopedScriptedUi ui{s};
    std::vector<std::string> warnings;

private:
    std::string oldConfig_, oldData_;
    bool hadConfig_ = false, hadData_ = false;
};

TEST_P(ExamplesTest, ReadsAndChecksWithoutAWarning) {
    const ExampleCase& c = GetParam();
    for (const char* table : {"DesignAuth.csv", "ResDesignAuth.csv"}) {
        SCOPED_TRACE(std::string(c.file) + " with " + table);
        static_cast<SessionState&>(s) = SessionState();
        qor::test::noLinesAsRead(s); // the lines, through the reader's door
        s.sd[sdv::ProductTitle] = "QOR";
        s.PdtFolder = (Source / "data" / "program" / "pipedata").string() + "/";
        DesignAuth::loadCsvText(s, readFile(Source / "data" / "designauth" / table));
        warnings.clear();
        ui.host.clear();
        fs::remove(tmp.path() / c.file);
        readAndCheck(c.file);
        ASSERT_FALSE(HasFatalFailure());

        EXPECT_TRUE(warnings.empty()) << warnings.front();
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().title << ": " << ui.host.messages.front().text;
        EXPECT_EQ(s.IntVars[iv::CheckWarningCount], 0);
        EXPECT_EQ(s.sd[sdv::WarningsText], "");
        EXPECT_EQ(s.IntVars[iv::CalcState], 2);
        EXPECT_EQ(s.IntVars[iv::PipeCount], c.pipes);
        EXPECT_EQ(s.IntVars[iv::HeadCount], c.heads);
        EXPECT_EQ(s.IntVars[iv::LoopCount], c.loops);
        EXPECT_EQ(s.IntVars[iv::HydrantCount], c.hydrants);
        EXPECT_NEAR(s.FloatVars[fv::TotalHeadArea], c.headArea, 1e-3);
        EXPECT_EQ(s.IntVars[iv::UnsizedPipeCount], 0);
        // The full check writes every good line back in its stored form, and
        // the file holds the lines in that form already: saving the checked
        // project gives the file again. None is marked "???".
        const std::vector<std::string> after(s.ProjectLines.begin() + 1,
                                             s.ProjectLines.begin() + 1 + s.IntVars[iv::LastProjectLine]);
        std::vector<std::string> stored = fileLines(readFile(Source / "data" / "examples" / c.file));
        ASSERT_GT(stored.size(), after.size() + 4);
        stored = std::vector<std::string>(stored.begin() + 4, stored.begin() + 4 + long(after.size()));
        EXPECT_EQ(after, stored);
        for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p)
            EXPECT_EQ(s.net.PipeInts(p, pi::PipeMark), 0) << "pipe " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExamplesTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 8); });

TEST(ExamplesShipped, EveryExampleIsTestedAndTheRunCommandsOneIsThere) {
    std::vector<std::string> tested;
    for (const auto& c : Cases) tested.push_back(c.file);
    EXPECT_EQ(exampleNames(), tested);
}

TEST(ExamplesShipped, ProgramFolderHoldsTheArchiveAndThePlainCopy) {
    ASSERT_TRUE(fs::is_regular_file(Bin / "Examples.zip"));
    TempDir out;
    zipExtractAll((Bin / "Examples.zip").string(), out.str());
    for (const std::string& name : exampleNames()) {
        SCOPED_TRACE(name);
        const std::string shipped = readFile(Source / "data" / "examples" / name);
        EXPECT_EQ(readFile(out / name), shipped);
        // The plain copy is the user's once placed (a project saved there).
        EXPECT_TRUE(fs::is_regular_file(Bin / "Examples" / name));
    }
    std::vector<std::string> unpacked;
    for (const auto& e : fs::directory_iterator(out.path())) unpacked.push_back(e.path().filename().string());
    std::sort(unpacked.begin(), unpacked.end());
    EXPECT_EQ(unpacked, exampleNames());
}

} // namespace
} // namespace qor::test
