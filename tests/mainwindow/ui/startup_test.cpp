#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/app_settings.h"
#include "core/ini_file.h"
#include "mainwindow/startup.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "platform/zip.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// A program folder, a configuration folder and a documents folder of our own.
struct StartupFixture : ::testing::Test {
    test::TempDir prog, config, docs;
    test::ScopedScriptedUi ui;
    std::string oldProgram;
    void SetUp() override {
        oldProgram = programFolder();
        setProgramFolder(prog.str());
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
    }
    void TearDown() override {
        setProgramFolder(oldProgram);
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    static bool emptyFolder(const fs::path& p) { return fs::is_empty(p); }
};

} // namespace

TEST_F(StartupFixture, CommandLineSwitchesAreWholeArgumentsInAnyOrder) {
    test::writeFile(docs / "job one.qor", "x");
    const std::string job = (docs / "job one.qor").string();
    // A folder whose name begins with the developer switch's letters.
    fs::create_directories(docs / "Development");
    test::writeFile(docs / "Development" / "Job.QOR", "x");
    const std::string devJob = (docs / "Development" / "Job.QOR").string();
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        bool dev;
        std::string file;
        bool ok;
    } cases[] = {
        {{job, "/DEV"}, true, job, true},
        {{"/dev", job}, true, job, true},
        {{"\"" + job + "\"", "/DEV"}, true, job, true},
        {{"/is_features", "a;b;", job}, false, job, true},
        {{"/IS_FEATURES", "x;", "/DEV", job}, true, job, true},
        {{job, "/is_features", "a;b;"}, false, job, true}, // the path first
        {{job, "/is_features", "a;", "b;", "/DEV"}, true, job, true},
        {{"/is_features:a;b;", job}, false, job, true},
        {{"/is_features", job}, false, job, true}, // no ";": no list to drop
        {{devJob}, false, devJob, true},
        {{"/DEV", devJob}, true, devJob, true},
        {{(docs / "job").string(), "one.qor"}, false, job, true}, // a blank in an unquoted path
        {{job}, false, job, true},
        {{}, false, "", false},
        {{"/DEV"}, true, "", false},
        {{"/tmp/does-not-exist.qor"}, false, "/tmp/does-not-exist.qor", false},
    };
    for (const Case& c : cases) {
        const CommandLine r = ParseCommandLine(c.args);
        const std::string line = joinArguments(c.args);
        EXPECT_EQ(r.devMode, c.dev) << line;
        EXPECT_EQ(r.file, c.file) << line;
        EXPECT_EQ(r.fileOk, c.ok) << line;
    }
    // The whole command line is kept before any switch is taken out.
    fs::create_directories(config / "QOR");
    ParseCommandLine({job, "/DEV"});
    EXPECT_EQ(GetIniSetting("Command", "Line", ""), job + " /DEV");
}

TEST(FindSwitch, AWholeArgumentWithOrWithoutAValue) {
    std::vector<std::string> args{"/mode:fast", "job.qor"};
    std::string value;
    EXPECT_TRUE(FindSwitch(args, "/MODE", value));
    EXPECT_EQ(value, "fast");
    EXPECT_EQ(args, std::vector<std::string>{"job.qor"});
    args = {"/home/Developer/job.qor", "/develop"};
    EXPECT_FALSE(FindSwitch(args, "/DEV", value));
    EXPECT_EQ(args.size(), 2u);
}

TEST_F(StartupFixture, FirstRunCreatesIniFoldersAndUnpacksExamplesOnce) {
    // An examples archive beside the program.
    test::TempDir src;
    test::writeFile(src / "Example1.QOR", "example");
    zipAddFiles(prog.str() + "/Examples.zip", "*.QOR", src.str());
    Session s;
    MorvexSetup(s);
    EXPECT_TRUE(s.AutoSaveOn);
    EXPECT_EQ(GetIniSetting("AutoSave", "AutoSave", ""), "True");
    // qor.ini lands beside the settings store, in the one "QOR" folder.
    EXPECT_TRUE(fs::is_regular_file(config / "QOR" / "qor.ini"));
    EXPECT_TRUE(fs::is_directory(docs / "My QOR" / "Projects"));
    EXPECT_TRUE(fs::is_regular_file(docs / "My QOR" / "Examples" / "Example1.QOR"));
    // A second run finds the folder and unpacks nothing again.
    fs::remove(docs / "My QOR" / "Examples" / "Example1.QOR");
    Session again;
    MorvexSetup(again);
    EXPECT_FALSE(fs::exists(docs / "My QOR" / "Examples" / "Example1.QOR"));
    // Autosave follows qor.ini once it exists: only "True" switches it on.
    SaveIniSetting("AutoSave", "AutoSave", "true");
    Session third;
    MorvexSetup(third);
    EXPECT_FALSE(third.AutoSaveOn);
}

TEST_F(StartupFixture, MissingDesignAuthorityArchiveEndsTheStartWithNothingWritten) {
    test::writeFile(prog / "DesignAuth_v2.dat", "not used");
    Session s;
    StartupResult r = runStartup(s, {"/DEV"});
    EXPECT_EQ(r.mainWindow, nullptr);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Missing File Error");
    EXPECT_EQ(ui.host.messages[0].text,
              "Sorry QOR cannot continue without the DesignAuth_v2.dat file or ResDesignAuth.dat files.");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(emptyFolder(config.path()));
    EXPECT_TRUE(emptyFolder(docs.path()));
}

TEST(StartupVersion, LabelShowsTheBuildWithThreeDigits) {
    EXPECT_NE(versionLabelText().find(" :  Build 019"), std::string::npos);
    EXPECT_EQ(versionLabelText().rfind("QOR Ver No: ", 0), 0u);
}

TEST_F(StartupFixture, DefaultFontAndPipeDataFolderFromTheSettings) {
    Session s;
    s.IniFolder = config.str() + "/qor/";
    EXPECT_EQ(getDefaultFontName(s), "Arial");
    MorvexSetup(s); // creates qor.ini
    saveDefaultFont(s, "Liberation Sans");
    EXPECT_EQ(getDefaultFontName(s), "Liberation Sans"); // "Font" and "FONT" are one section
    EXPECT_EQ(s.PdtFolder, prog.str() + "/pipedata/");
    RuntimeSettingsStore::SaveSetting(RuntimeAppName, "Options", "PDT_folder", "/data/pdt/");
    Session again;
    MorvexSetup(again);
    EXPECT_EQ(again.PdtFolder, "/data/pdt/");
}
