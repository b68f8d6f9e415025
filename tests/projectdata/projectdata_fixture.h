// An open project for the project data window's tests: private program,
// settings and user folders, the shipped design authorities, a recording
// main window and a scripted UI host.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/app_services.h"
#include "core/header_lines.h"
#include "core/session.h"
#include "platform/paths.h"
#include "projectdata/project_data.h"
#include "projectdata/remembered_replies.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/file_errors.h"
#include "support/recording_app.h"
#include "support/project_lines_in.h"
#include "support/scripted_uihost.h"
#include "support/program_folder.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"
#include "support/composer_witness.h"
#include "support/witnessed_session.h"

namespace qor::test {

using RecordingServices = RecordingApp;

struct ProjectDataFixture : ::testing::Test {
    TempDir prog, config, user, jobs;
    ScopedScriptedUi ui;
    RecordingServices services;
    std::string oldConfig;
    WitnessedSession s;

    void SetUp() override {
        if (const char* c = std::getenv("XDG_CONFIG_HOME")) oldConfig = c;
        s.ProgramFolder = prog.str();
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        std::filesystem::create_directories(config / "qor");
        writeFile(config / "qor" / "qor.ini", "");
        ui.attach(s);
        s.hosts.app = &services;
        s.sd[sdv::ProductTitle] = "QOR";
        s.sd[sdv::ProjectFilePath] = "[Untitled]";
        s.sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
        s.gsUserINIfilePath = user.str();
        s.PdtFolder = ownPipeDataFolder(prog.path());
        DesignAuth::loadCsvText(s, readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/designauth/DesignAuth.csv"));
    }
    void TearDown() override {
        if (oldConfig.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    }

    const std::string& line(int n) { return s.ProjectLines[std::size_t(n)]; }
    // Line n as a file holds it: a header line through the reader's door,
    // a pipe line through setLine.
    void putLine(int n, const std::string& text) {
        if (n <= hl::Last) qor::test::storeAsRead(s, n, text);
        else qor::test::setBodyLine(s, n, text);
    }
    std::filesystem::path repliesFile() const { return user / "qorjobs.dat"; }

    // Header lines 1..18 of a small project, pipe lines from 19 and "END".
    void project(const std::vector<std::string>& pipes) {
        const char* header[] = {"Riverside Warehouse", "12 Quay Road, Hull", "P-1042", "JW/7",
                                "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems",
                                "Northern Mutual", "Water", "65", "STD_PIPE.PDT", "Town main", "Area A", "1", "OH3",
                                "5.00", "216", "DRG 101 rev B", "Issue 2 : 1 March 2024", "Checked"};
        for (int i = 0; i < 18; ++i) putLine(i + 1, header[i]);
        int n = hl::Last;
        for (const auto& p : pipes) putLine(++n, p);
        putLine(++n, "END");
        s.IntVars[iv::LastProjectLine] = n;
    }
    // The project saved as a file in the jobs folder and named as the open one.
    std::filesystem::path titled(const std::string& name = "job.QOR") {
        const auto p = jobs / name;
        writeFile(p, "old contents\r\n");
        s.sd[sdv::ProjectFilePath] = p.string();
        return p;
    }
    // Every reply the fields of the small project would add.
    void rememberAll() {
        std::string t = "Started afresh\r\n";
        ProjectDataForm f;
        for (int i = 0; i < HeaderFieldCount; ++i) {
            const std::string key = replyKeyOfField(i);
            if (!key.empty()) t += key + "=" + line(headerLineOfField(i)) + "\r\n";
        }
        writeFile(repliesFile(), t);
    }
    void supplies(const std::vector<std::string>& names) {
        int k = 0;
        for (const auto& n : names) {
            ++k;
            s.WaterSupplyNames[std::size_t(k)] = {n, "/jobs/a.QOR"};
            for (int i = 0; i < 16; ++i) s.WaterSupplyPoints[std::size_t(k)][std::size_t(i)] = 100.0 * k + i;
            s.WaterSupplyPoints[std::size_t(k)][16] = 1.5;
        }
        s.IntVars[iv::WaterSupplyCount] = k;
    }
};

} // namespace qor::test
