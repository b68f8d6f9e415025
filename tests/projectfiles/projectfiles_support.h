// Shared set-up of the project-file tests: a session, a program folder and a
// configuration folder of their own, a scripted UI host, and small helpers
// to fill a project.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/session.h"
#include "platform/paths.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/project_file.h"
#include "projectfiles/save_request.h"
#include "support/recording_app.h"
#include "support/project_lines_in.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {

class ProjectFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(var);
            oldEnv_.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
        }
        std::filesystem::create_directories(tmp.path() / "prog");
        std::filesystem::create_directories(tmp.path() / "config");
        std::filesystem::create_directories(tmp.path() / "jobs");
        std::filesystem::create_directories(tmp.path() / "data");
        setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1); // the trash of replaced backups
        ui.attach(*s);
        s->ProgramFolder = (tmp.path() / "prog").string();
        s->sd[sdv::ProductTitle] = "QOR";
        s->sd[sdv::UserNumber] = "U4711";
        s->sd[sdv::ProjectFilePath] = UntitledProject;
    }
    void TearDown() override {
        for (const auto& [var, value] : oldEnv_) {
            if (value) setenv(var.c_str(), value->c_str(), 1);
            else unsetenv(var.c_str());
        }
    }

    // Header lines "H1".."H18", the pipe lines given, and LastProjectLine.
    void setProject(const std::vector<std::string>& pipes, bool withEnd = false) {
        for (int i = 1; i <= hl::Last; ++i) qor::test::setHeader(*s, i, "H" + std::to_string(i));
        int n = hl::Last;
        for (const auto& p : pipes) qor::test::setBodyLine(*s, ++n, p);
        if (withEnd) qor::test::setBodyLine(*s, ++n, "END");
        s->IntVars[iv::LastProjectLine] = n;
    }
    void setRecords(const std::vector<std::string>& records) {
        for (std::size_t k = 0; k < records.size(); ++k) s->HeadCodeTable[int(k) + 1] = records[k];
        s->IntVars[iv::HeadCodeCount] = int(records.size());
    }
    std::vector<std::string> projectLines() const {
        return {s->ProjectLines.begin() + 1, s->ProjectLines.begin() + 1 + s->IntVars[iv::LastProjectLine]};
    }
    std::vector<std::string> records() const {
        return {s->HeadCodeTable.begin() + 1, s->HeadCodeTable.begin() + 1 + s->IntVars[iv::HeadCodeCount]};
    }
    std::string path(const std::string& name) const { return (tmp.path() / "jobs" / name).string(); }
    std::string copyFixture(const std::string& name) {
        const std::string to = path(name);
        std::filesystem::copy_file(fixture("projects/" + name), to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    // Lines of a file split at CR LF (the last, empty piece dropped).
    static std::vector<std::string> fileLines(const std::string& bytes) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t i; (i = bytes.find("\r\n", start)) != std::string::npos; start = i + 2)
            out.push_back(bytes.substr(start, i - start));
        if (start < bytes.size()) out.push_back(bytes.substr(start));
        return out;
    }
    // Files in the jobs folder (to see that no temporary file is left).
    std::vector<std::string> jobFiles() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(tmp.path() / "jobs")) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    TempDir tmp;
    ScopedScriptedUi ui;
    std::unique_ptr<WitnessedSession> s = std::make_unique<WitnessedSession>();

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> oldEnv_;
};

// The recording main window of a session.
struct ScopedApp {
    explicit ScopedApp(Session& s) { s.hosts.app = &app; }
    RecordingApp app;
};

// A save dialog that answers from a queue and records what it was set to.
class ScriptedSaveDialog final : public SaveFileDialog {
public:
    std::vector<std::string> answers; // taken from the front; "" = Cancel
    std::vector<SaveDialogSettings> shown;
    std::string showSaveAs(const SaveDialogSettings& d) override {
        shown.push_back(d);
        if (answers.empty()) {
            ADD_FAILURE() << "Unscripted save dialog";
            return {};
        }
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

} // namespace qor::test
