// scripts/run: a project file given on its command line is the one opened;
// the shipped example only when no project is named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace {

using qor::test::shellQuoted;

// The program command the script would run, one argument a line.
std::vector<std::string> runCommand(const std::string& folder, const std::vector<std::string>& args) {
    std::string cmd = "cd " + shellQuoted(folder) + " && QOR_RUN_DRY=1 bash " +
                      shellQuoted(std::string(QOR_SOURCE_DIR) + "/scripts/run");
    for (const std::string& a : args) cmd += " " + shellQuoted(a);
    std::vector<std::string> lines;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return lines;
    std::string line;
    for (int c; (c = std::fgetc(p)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += char(c);
        }
    }
    ::pclose(p);
    return lines;
}

} // namespace

TEST(RunScript, OpensTheNamedProjectOrElseTheExample) {
    qor::test::TempDir here;
    const std::string example = "build/bin/Examples/Example1.QOR";
    using V = std::vector<std::string>;
    EXPECT_EQ(runCommand(here.str(), {}), (V{"build/bin/qor", example}));
    EXPECT_EQ(runCommand(here.str(), {"/DEV"}), (V{"build/bin/qor", example, "/DEV"}));
    EXPECT_EQ(runCommand(here.str(), {"/tmp/Job 1.QOR"}), (V{"build/bin/qor", "/tmp/Job 1.QOR"}));
    EXPECT_EQ(runCommand(here.str(), {"/dev", "/tmp/Job.QOR"}), (V{"build/bin/qor", "/dev", "/tmp/Job.QOR"}));
    // A relative path is the caller's, not the repository's.
    EXPECT_EQ(runCommand(here.str(), {"Job.QOR", "/DEV"}), (V{"build/bin/qor", here.str() + "/Job.QOR", "/DEV"}));
    // A feature list is no project.
    EXPECT_EQ(runCommand(here.str(), {"/is_features", "a;", "b;"}),
              (V{"build/bin/qor", example, "/is_features", "a;", "b;"}));
    EXPECT_EQ(runCommand(here.str(), {"/is_features", "a;b;", "/tmp/Job.QOR"}),
              (V{"build/bin/qor", "/is_features", "a;b;", "/tmp/Job.QOR"}));
}
