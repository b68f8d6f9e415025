// The last-state file's tests: a session on a program folder and a
// configuration folder of the test's own, its messages recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/last_state.h"
#include "core/startup_defaults.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {

struct LastStateFixture : ::testing::Test {
    TempDir prog, config;
    ScopedScriptedUi ui;
    WitnessedSession s;
    void SetUp() override {
        ui.attach(s);
        s.ProgramFolder = prog.str();
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    }
    std::string head() {
        std::string t = "a,b,10:00,\r\n/jobs/last.qor\r\n01/02/2026\r\n7\r\n";
        for (int i = 0; i < 23; ++i) t += "kept" + std::to_string(i) + "\r\n";
        return t;
    }
    // Starts a new session on the program folder's last-state file: true
    // where it took the file; the messages of the start are cleared.
    [[nodiscard]] bool startedOnFile(Session& r) {
        ui.attach(r);
        r.ProgramFolder = prog.str();
        StartUpfrm(r);
        const bool taken = ReadInQORLast(r);
        ui.host.clear();
        return taken;
    }
    // Starts a new session on the program folder's last-state file and
    // gives the text of the one message that names the file as unusable.
    std::string startingMessage(Session& r) {
        ui.attach(r);
        r.ProgramFolder = prog.str();
        ui.host.clear();
        StartUpfrm(r);
        EXPECT_FALSE(ReadInQORLast(r)) << "a file that cannot be used is not taken";
        if (ui.host.messages.size() != 1u) {
            ADD_FAILURE() << ui.host.messages.size() << " messages at the start, not one";
            return {};
        }
        const auto& m = ui.host.messages[0];
        EXPECT_EQ(m.title, "Last-State File Error");
        const std::string named = "The last-state file " + (prog / "qorlast.txt").string() + " cannot be used: ";
        EXPECT_NE(m.text.find(named), std::string::npos) << m.text;
        return m.text;
    }
    // The program folder's last-state file written with bytes, then a new
    // session started on it: the one message names fault, and none of the
    // file is taken (no supply, the default limits).
    void expectRefused(Session& r, const std::string& bytes, const std::string& fault) {
        writeFile(prog / "qorlast.txt", bytes);
        const std::string text = startingMessage(r);
        EXPECT_NE(text.find(fault), std::string::npos) << text;
        EXPECT_EQ(r.IntVars[iv::WaterSupplyCount], 0);
        EXPECT_DOUBLE_EQ(r.FloatVars[fv::MaxVelocity], 6.0);
    }
    static std::string pump(const std::string& name, int i) {
        return "PUMP=" + name + "\r\n" + std::to_string(100 * i) + ",200,300,0,0,0,0,0\r\n" +
               "5.000,4.5,4,0,0,0,0,0\r\n 1.250\r\n/jobs/p" + std::to_string(i) + ".qor\r\n";
    }
};

} // namespace qor::test
