// A small checked network for the node tools: 5 -> 7 -> 40 with a head at
// 40, and a branch 7 -> 12.
#pragma once
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../checker/checker_project.h"
#include "../core/settings_test_env.h"
#include "core/ini_file.h"

namespace qor::test {

class NodeToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start-up makes qor.ini; the settings read here need it.
        std::filesystem::create_directories(config.dir / "qor");
        SaveIniSetting(p.s(), "RenumberNodes", "Seen", "1");
        p.lines({" 5 7 50 3 E 1 0", " 7 40 25 2 N 1 0 1 9", " 7 12 25 2 S 1 0 1 9"});
        ASSERT_TRUE(p.check());
        p.ui.host.allowUnscripted = false;
    }
    std::vector<std::pair<int, int>> nodes() {
        std::vector<std::pair<int, int>> v;
        for (int i = 1; i <= p.s().IntVars[iv::PipeCount]; ++i)
            v.push_back({p.n().PipeInts(i, pi::StartNode), p.n().PipeInts(i, pi::EndNode)});
        return v;
    }
    // The leading node tokens of the stored pipe lines.
    std::vector<std::string> lineNodes() {
        std::vector<std::string> v;
        for (int l = 19; l < p.s().IntVars[iv::LastProjectLine]; ++l) {
            const std::string& t = p.line(l);
            std::istringstream in(t);
            std::string a, b;
            in >> a >> b;
            v.push_back(a + "-" + b);
        }
        return v;
    }
    ScopedConfigHome config;
    CheckerProject p;
};

} // namespace qor::test
