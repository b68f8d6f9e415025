// scripts/run: a project file given on its command line is the one opened;
// the shipped example only when no project is named. Without a display it
// says what is missing before it builds anything.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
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

// Started where the program cannot show a window, the script names what is
// missing and how to start it, and builds nothing; with a display, or a
// platform that needs none, it goes on to the build. The script runs from a
// copy of the scripts folder whose build only leaves a mark.
TEST(RunScript, WithoutADisplaySaysWhatIsMissingBeforeItBuilds) {
    namespace fs = std::filesystem;
    qor::test::TempDir tree;
    fs::create_directories(tree / "scripts");
    fs::copy_file(fs::path(QOR_SOURCE_DIR) / "scripts" / "run", tree / "scripts" / "run");
    fs::copy_file(fs::path(QOR_SOURCE_DIR) / "scripts" / "build_lock.bash", tree / "scripts" / "build_lock.bash");
    qor::test::writeFile(tree / "scripts" / "build", "#!/usr/bin/env bash\ntouch \"$(dirname \"$0\")/../built\"\n");
    fs::permissions(tree / "scripts" / "build", fs::perms::owner_all);
    struct Case {
        const char* what;
        std::string environment; // after every display variable is unset
        bool starts;
        const char* missing;
    } cases[] = {
        {"no display at all", "", false, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"X chosen, no DISPLAY", "QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-0", false, "DISPLAY is not set"},
        {"Wayland chosen, no WAYLAND_DISPLAY", "QT_QPA_PLATFORM=wayland DISPLAY=:99", false,
         "WAYLAND_DISPLAY is not set"},
        {"an X display", "DISPLAY=:99", true, nullptr},
        {"a Wayland display", "WAYLAND_DISPLAY=wayland-0", true, nullptr},
        {"the offscreen platform", "QT_QPA_PLATFORM=offscreen", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(tree / "built");
        const std::string cmd = "cd " + qor::test::shellQuoted(tree.str()) +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QOR_RUN_DRY " +
                                c.environment + " bash scripts/run 2>&1";
        std::string out;
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        for (int ch; (ch = std::fgetc(p)) != EOF;) out += char(ch);
        const int status = ::pclose(p);
        EXPECT_EQ(fs::exists(tree / "built"), c.starts) << out;
        if (c.starts) continue;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
        EXPECT_NE(out.find(c.missing), std::string::npos) << out;
        EXPECT_NE(out.find("xvfb-run"), std::string::npos) << out;
        EXPECT_EQ(out.find("Reinstalling"), std::string::npos) << out;
    }
}
