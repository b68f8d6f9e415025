// The archive passwords of the build: only in the owner-only installation
// settings, never in the build's cache or its command lines; chosen once
// through the environment or by editing those settings, and kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "platform/zip.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"

// The test's own environment, copied into the packer's by Packer::run.
extern char** environ;

namespace qor::test {
namespace {

namespace fs = std::filesystem;

struct Passwords {
    std::string designAuth, resDesignAuth, selfTest;
};

// Reads the three passwords from the DesignAuth and SelfTest sections of the given settings file.
Passwords passwordsIn(const fs::path& ini) {
    CIniFile f;
    f.Init(ini.string());
    return {f.GetStringValue("DesignAuth", "Password"), f.GetStringValue("DesignAuth", "ResPassword"),
            f.GetStringValue("SelfTest", "Password")};
}

// The permission bits of the file's mode, or 0 when stat fails, so a missing file fails any 0600
// check.
unsigned permissionsOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// True only when the entry can be read with that password; any std::exception from zipReadEntry
// counts as not opening.
bool opens(const fs::path& archive, const std::string& entry, const std::string& password) {
    try {
        zipReadEntry(archive.string(), entry, password);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Checks the real build tree: the settings beside the binaries, and the cache and ninja file in
// the folder above them.
TEST(BuildSecrets, TheCacheAndTheBuildCommandsHoldNoPassword) {
    const fs::path bin = QOR_BIN_DIR;
    const fs::path build = bin.parent_path();
    const Passwords p = passwordsIn(bin / "QOR_install.ini");
    // These lengths match the shapes the packer gives random passwords, checked in the last test.
    ASSERT_EQ(p.designAuth.size(), 7u);
    ASSERT_EQ(p.resDesignAuth.size(), 10u);
    ASSERT_EQ(p.selfTest.size(), 19u);
    EXPECT_EQ(permissionsOf(bin / "QOR_install.ini"), 0600u);

    const std::string cache = readFile(build / "CMakeCache.txt");
    // The cache is searched for the word itself as well as for each password value.
    EXPECT_EQ(cache.find("PASSWORD"), std::string::npos);
    const std::string commands = readFile(build / "build.ninja");
    for (const std::string& secret : {p.designAuth, p.resDesignAuth, p.selfTest}) {
        EXPECT_EQ(cache.find(secret), std::string::npos);
        EXPECT_EQ(commands.find(secret), std::string::npos);
    }
    // No separate settings script may be left in the build folder.
    EXPECT_FALSE(fs::exists(build / "install_settings.cmake"));
    // The archives open with the passwords of the settings.
    EXPECT_TRUE(opens(bin / "DesignAuth_v2.dat", "DesignAuth.csv", p.designAuth));
    EXPECT_TRUE(opens(bin / "ResDesignAuth.dat", "DesignAuth.csv", p.resDesignAuth));
    EXPECT_TRUE(opens(bin / "QOR_TEST_DATA_V2.dat", "qortest.ini", p.selfTest));
}

// The packer run as the build runs it, in a program folder of its own.
class Packer : public ::testing::Test {
protected:
    // Copies the source data files into a private data tree laid out as the packer reads it.
    void SetUp() override {
        const fs::path source = fs::path(QOR_SOURCE_DIR) / "data";
        fs::create_directories(data / "designauth");
        fs::create_directories(data / "selftest");
        fs::create_directories(data / "examples");
        for (const char* f : {"DesignAuth.csv", "ResDesignAuth.csv"})
            fs::copy_file(source / "designauth" / f, data / "designauth" / f);
        for (const char* f : {"qortest.ini", "CASE01.QOR", "QORTEST.PDT"})
            fs::copy_file(source / "selftest" / f, data / "selftest" / f);
        fs::copy_file(source / "examples" / "Example1.QOR", data / "examples" / "Example1.QOR");
        // Lets the scripted host take calls that have no script.
        ui.host.allowUnscripted = true;
    }

    // Runs the packer with the given environment additions; the arguments
    // are folders only. Returns its exit code and keeps what it printed.
    int run(const std::vector<std::string>& env = {}) {
        // Every QOR_ variable of the test's environment is dropped, so a password set in the shell
        // running the tests cannot reach the packer; the given additions follow.
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("QOR_", 0) != 0) envText.push_back(v);
        }
        for (const auto& v : env) envText.push_back(v);
        std::vector<char*> envp;
        // The pointers point into envText and args, which are not changed again before
        // posix_spawn.
        for (auto& v : envText) envp.push_back(v.data());
        envp.push_back(nullptr);
        // The packer gets its program folder, data folder and a work folder under tmp.
        std::vector<std::string> args = {QOR_PACK_TOOL, program.string(), data.string(), (tmp / "work").string(), "0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path out = tmp / "out.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output goes to out.txt, created owner-only, and standard error is made a copy
        // of it, so both streams end in printed.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        // posix_spawn returns its error number directly instead of setting errno.
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            printed = std::string("the packer could not be started: ") + std::strerror(rc);
            return -1;
        }
        // Its end, not a signal that came meanwhile: what it printed and
        // packed is read only once it has gone.
        int status = 0;
        pid_t ended;
        // Retried while a signal interrupts the wait.
        while ((ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        printed = readFile(out);
        // waitpid failed for a reason other than an interruption, so errno still holds that
        // reason.
        if (ended != pid) {
            printed += std::string("\nthe packer's end was not seen: ") + std::strerror(errno);
            return -1;
        }
        if (WIFSIGNALED(status)) printed += "\nthe packer was ended by signal " + std::to_string(WTERMSIG(status));
        // The exit code when the packer exited normally; -1 when a signal ended it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Declared first, as program and data are built from tmp and members are set up in declaration
    // order.
    TempDir tmp;
    fs::path program = tmp / "bin";
    fs::path data = tmp / "data";
    ScopedScriptedUi ui;
    std::string printed;
};

// The first run takes its passwords from the three QOR_ variables. The settings must hold them,
// printed must hold none of them, and each archive must open with its own.
TEST_F(Packer, ChosenPasswordsAreTakenOnceKeptInTheOwnerOnlySettingsAndNeverPrinted) {
    const std::vector<std::string> chosen = {"QOR_DESIGNAUTH_PASSWORD=QX417ZB", "QOR_RESDESIGNAUTH_PASSWORD=RESIDENT42",
                                             "QOR_SELFTEST_PASSWORD=Abcdefghjk23456789z"};
    ASSERT_EQ(run(chosen), 0) << printed;
    const fs::path ini = program / "QOR_install.ini";
    EXPECT_EQ(permissionsOf(ini), 0600u);
    Passwords p = passwordsIn(ini);
    EXPECT_EQ(p.designAuth, "QX417ZB");
    EXPECT_EQ(p.resDesignAuth, "RESIDENT42");
    EXPECT_EQ(p.selfTest, "Abcdefghjk23456789z");
    for (const std::string& secret : {p.designAuth, p.resDesignAuth, p.selfTest})
        EXPECT_EQ(printed.find(secret), std::string::npos);
    EXPECT_TRUE(opens(program / "DesignAuth_v2.dat", "DesignAuth.csv", "QX417ZB"));
    EXPECT_FALSE(opens(program / "DesignAuth_v2.dat", "DesignAuth.csv", ""));
    EXPECT_EQ(zipReadEntry((program / "ResDesignAuth.dat").string(), "DesignAuth.csv", "RESIDENT42"),
              readFile(data / "designauth" / "ResDesignAuth.csv"));
    EXPECT_EQ(zipReadEntry((program / "QOR_TEST_DATA_V2.dat").string(), "CASE01.QOR", "Abcdefghjk23456789z"),
              readFile(data / "selftest" / "CASE01.QOR"));
    // The examples archive is read with no password argument.
    EXPECT_EQ(zipReadEntry((program / "Examples.zip").string(), "Example1.QOR"),
              readFile(data / "examples" / "Example1.QOR"));

    // The next build, without the variables, keeps them and packs nothing.
    ASSERT_EQ(run(), 0) << printed;
    // An unchanged second run prints nothing, so nothing was repacked.
    EXPECT_EQ(printed, "");
    EXPECT_EQ(passwordsIn(ini).selfTest, "Abcdefghjk23456789z");

    // The owner may choose another password in the settings themselves.
    {
        // Edited in a scope of its own, so the file object is gone before the packer runs again.
        CIniFile f;
        f.Init(ini.string());
        f.SaveStringValue("DesignAuth", "Password", "ZZ999AA");
    }
    ASSERT_EQ(run(), 0) << printed;
    // Only the archive whose password changed is repacked.
    EXPECT_EQ(printed, "Packed DesignAuth_v2.dat\n");
    EXPECT_TRUE(opens(program / "DesignAuth_v2.dat", "DesignAuth.csv", "ZZ999AA"));
    EXPECT_FALSE(opens(program / "DesignAuth_v2.dat", "DesignAuth.csv", "QX417ZB"));

    // A changed table is packed again.
    writeFile(data / "designauth" / "DesignAuth.csv", readFile(data / "designauth" / "DesignAuth.csv") + "X,10P2,0,0,0\r\n");
    // The changed table is repacked under the password now in the settings.
    ASSERT_EQ(run(), 0) << printed;
    EXPECT_EQ(zipReadEntry((program / "DesignAuth_v2.dat").string(), "DesignAuth.csv", "ZZ999AA"),
              readFile(data / "designauth" / "DesignAuth.csv"));
}

// With no variables given, the packer chooses the passwords itself.
TEST_F(Packer, WithoutAChoiceThePasswordsAreRandomAndOfTheirShapes) {
    ASSERT_EQ(run(), 0) << printed;
    const Passwords p = passwordsIn(program / "QOR_install.ini");
    // In a shape, A needs an upper-case letter, 9 a digit and x a letter or digit, and the lengths
    // must be equal.
    auto shaped = [](const std::string& pw, const std::string& shape) {
        if (pw.size() != shape.size()) return false;
        for (std::size_t i = 0; i < pw.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(pw[i]);
            if (shape[i] == 'A' && !std::isupper(c)) return false;
            if (shape[i] == '9' && !std::isdigit(c)) return false;
            if (shape[i] == 'x' && !std::isalnum(c)) return false;
        }
        return true;
    };
    // On failure the length is printed, not the password.
    EXPECT_TRUE(shaped(p.designAuth, "AA999AA")) << p.designAuth.size();
    EXPECT_TRUE(shaped(p.resDesignAuth, "AAAAAAAA99"));
    EXPECT_TRUE(shaped(p.selfTest, std::string(19, 'x')));
    EXPECT_TRUE(opens(program / "QOR_TEST_DATA_V2.dat", "qortest.ini", p.selfTest));

    // Another folder gets other passwords.
    program = tmp / "bin2";
    // A new program folder has no settings yet, so the packer chooses fresh passwords for it.
    ASSERT_EQ(run(), 0) << printed;
    EXPECT_NE(passwordsIn(program / "QOR_install.ini").selfTest, p.selfTest);
}

} // namespace
} // namespace qor::test
