// A main window over a private program folder and settings folder, with the
// shipped design authorities and pipe data, for tests of its commands.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QDialog>

#include "calculation/ui/calc_windows.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "support/scripted_uihost.h"
#include "support/ui/scripted_modal_host.h"
#include "support/program_folder.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {

struct MainWindowCommandsFixture : ::testing::Test {
    TempDir prog, config, jobs;
    WitnessedSession s;
    ScopedScriptedUi ui{s};
    std::unique_ptr<QORF03> w;
    // The modal windows shown, each closed at once unless a test queues a
    // driver for it.
    ScriptedModalHost modal;
    std::vector<std::string>& modalShown = modal.shown;

    void SetUp() override {
        modal.allowUnexpected = true;
        modal.attach(s);
        s.ProgramFolder = prog.str();
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        s.sd[sdv::ProductTitle] = "QOR";
        s.LibraryFolder = prog.str() + "/Library";
        s.PdtFolder = ownPipeDataFolder(prog.path());
        DesignAuth::loadCsvText(s, readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/designauth/DesignAuth.csv"));
        w = std::make_unique<QORF03>(s);
        s.hosts.app = w.get();
        w->Form_Load();
    }
    void TearDown() override {
        w.reset();
    }
    // A copy of the small fixture project naming an authority of the shipped list.
    std::filesystem::path project(const std::string& name) {
        std::string t = readFile(fixture("projects/v3_small.QOR"));
        const std::string from = "LPC Rules for Automatic Sprinkler Installations";
        t.replace(t.find(from), from.size(), "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems");
        const std::filesystem::path p = jobs / name;
        writeFile(p, t);
        return p;
    }
    // A pipe line added before "END" of a project file's text, with the
    // count of its lines on line 1 raised to match.
    static void addPipeLine(std::string& t, const std::string& line) {
        t.insert(t.find("END\r\n"), line + "\r\n");
        const std::size_t counts = t.find(',', t.find(',') + 1) + 1;
        const int lines = std::stoi(t.substr(counts + 6, 5)) + 1;
        t.replace(counts + 6, 5, std::string(5 - std::to_string(lines).size(), '0') + std::to_string(lines));
    }
};

} // namespace qor::test
