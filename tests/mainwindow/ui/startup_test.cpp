#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <zip.h>

#include "core/app_settings.h"
#include "core/ini_file.h"
#include "mainwindow/startup.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "platform/zip.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// A program folder, a configuration folder and a documents folder of our own.
struct StartupFixture : ::testing::Test {
    test::TempDir prog, config, docs;
    test::ScopedScriptedUi ui;
    // The scripted UI and the fixture's program folder for a session of the test.
    Session& attach(Session& s) {
        ui.attach(s);
        s.ProgramFolder = prog.str();
        return s;
    }
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
    }
    void TearDown() override {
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
    // A name holding a backslash, a letter of names here.
    test::writeFile(docs / "a\\b.QOR", "x");
    const std::string backslashed = (docs / "a\\b.QOR").string();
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
        {{backslashed, "/DEV"}, true, backslashed, true},
        {{"\"" + backslashed + "\""}, false, backslashed, true},
        {{}, false, "", false},
        {{"/DEV"}, true, "", false},
        {{"/tmp/does-not-exist.qor"}, false, "/tmp/does-not-exist.qor", false},
    };
    test::WitnessedSession s;
    attach(s);
    for (const Case& c : cases) {
        const CommandLine r = ParseCommandLine(s, c.args);
        const std::string line = joinArguments(c.args);
        EXPECT_EQ(r.devMode, c.dev) << line;
        EXPECT_EQ(r.file, c.file) << line;
        EXPECT_EQ(r.fileOk, c.ok) << line;
    }
    // A name holding a backslash given without its folder is in the folder
    // the program was started in, taken as given.
    // The folder is named as the system names the working folder, which
    // may differ from the temporary folder's own name (one reached through
    // a link or a descriptor).
    const fs::path was = fs::current_path();
    fs::current_path(docs.path());
    const std::string inStartFolder = (fs::current_path() / "a\\b.QOR").string();
    std::vector<CommandLine> relative;
    for (const Args& args : {Args{"a\\b.QOR"}, Args{"./a\\b.QOR", "/DEV"}}) relative.push_back(ParseCommandLine(s, args));
    fs::current_path(was);
    for (const CommandLine& r : relative) {
        EXPECT_EQ(r.file, inStartFolder);
        EXPECT_TRUE(fs::equivalent(r.file, backslashed));
        EXPECT_TRUE(r.fileOk);
    }
    // The whole command line is kept before any switch is taken out.
    fs::create_directories(config / "QOR");
    ParseCommandLine(s, {job, "/DEV"});
    EXPECT_EQ(GetIniSetting(s, "Command", "Line", ""), test::iniReadBack(job + " /DEV"));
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
    test::WitnessedSession s;
    attach(s);
    MorvexSetup(s);
    EXPECT_TRUE(s.AutoSaveOn);
    EXPECT_EQ(GetIniSetting(s, "AutoSave", "AutoSave", ""), "True");
    // qor.ini lands beside the settings store, in the one "QOR" folder.
    EXPECT_TRUE(fs::is_regular_file(config / "QOR" / "qor.ini"));
    EXPECT_TRUE(fs::is_directory(docs / "My QOR" / "Projects"));
    EXPECT_TRUE(fs::is_regular_file(docs / "My QOR" / "Examples" / "Example1.QOR"));
    // A second run finds the folder and unpacks nothing again.
    fs::remove(docs / "My QOR" / "Examples" / "Example1.QOR");
    test::WitnessedSession again;
    attach(again);
    MorvexSetup(again);
    EXPECT_FALSE(fs::exists(docs / "My QOR" / "Examples" / "Example1.QOR"));
    // Autosave follows qor.ini once it exists: only "True" switches it on.
    SaveIniSetting(s, "AutoSave", "AutoSave", "true");
    test::WitnessedSession third;
    attach(third);
    MorvexSetup(third);
    EXPECT_FALSE(third.AutoSaveOn);
}

// An examples archive that cannot be unpacked is reported, leaves no empty
// examples folder, and is tried again at the next start.
TEST_F(StartupFixture, RefusedExamplesArchiveIsReportedAndTriedAgain) {
    const fs::path zip = prog / "Examples.zip";
    test::TempDir src;
    test::writeFile(src / "Example1.QOR", "example");
    const struct {
        const char* what;
        std::function<void()> make;
    } refused[] = {
        {"not an archive", [&] { test::writeFile(zip, "this is no zip archive"); }},
        {"an entry outside the folder",
         [&] {
             fs::remove(zip);
             int code = 0;
             zip_t* z = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
             static const char data[] = "x";
             zip_file_add(z, "../outside.QOR", zip_source_buffer(z, data, 1, 0), ZIP_FL_ENC_RAW);
             zip_close(z);
         }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        r.make();
        ui.host.clear();
        test::WitnessedSession s;
        attach(s);
        MorvexSetup(s);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const auto& m = ui.host.messages[0];
        EXPECT_EQ(m.title, "Examples not unpacked");
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_NE(m.text.find(zip.string()), std::string::npos) << m.text;
        EXPECT_NE(m.text.find("QOR tries again at the next start."), std::string::npos) << m.text;
        EXPECT_FALSE(fs::exists(docs / "My QOR" / "Examples"));
        EXPECT_FALSE(fs::exists(docs / "My QOR" / "outside.QOR"));
        EXPECT_EQ(std::distance(fs::directory_iterator(docs / "My QOR"), fs::directory_iterator()), 1); // Projects
    }
    // With a good archive the next start unpacks it.
    fs::remove(zip);
    zipAddFiles(zip.string(), "*.QOR", src.str());
    ui.host.clear();
    test::WitnessedSession s;
    attach(s);
    MorvexSetup(s);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(test::readFile(docs / "My QOR" / "Examples" / "Example1.QOR"), "example");
}

// An archive that would unpack to more than any set of projects holds (a
// small archive of one huge entry) is refused before a byte is written, in
// one message that says why; no examples folder is left behind.
TEST_F(StartupFixture, ExamplesArchiveUnpackingTooMuchIsRefusedBeforeAnythingIsWritten) {
    const fs::path zip = prog / "Examples.zip";
    {
        int code = 0;
        zip_t* z = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(z, nullptr);
        static const std::string data(1000, ' ');
        ASSERT_GE(zip_file_add(z, "Example1.QOR", zip_source_buffer(z, data.data(), data.size(), 0), ZIP_FL_ENC_RAW), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    // Both headers declare 300 MB for the entry.
    ASSERT_TRUE(test::declareFirstEntrySize(zip, 300000000u));
    test::WitnessedSession s;
    attach(s);
    MorvexSetup(s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Examples not unpacked");
    EXPECT_NE(ui.host.messages[0].text.find("unpacks to more than 67108864 bytes"), std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_FALSE(fs::exists(docs / "My QOR" / "Examples"));
    EXPECT_EQ(std::distance(fs::directory_iterator(docs / "My QOR"), fs::directory_iterator()), 1); // Projects
}

// The examples folder is made as the user's umask says, like every other.
TEST_F(StartupFixture, ExamplesFolderFollowsTheUmask) {
    test::TempDir src;
    test::writeFile(src / "Example1.QOR", "example");
    zipAddFiles(prog.str() + "/Examples.zip", "*.QOR", src.str());
    for (const mode_t mask : {mode_t(077), mode_t(027), mode_t(002)}) {
        SCOPED_TRACE(mask);
        fs::remove_all(docs / "My QOR");
        const mode_t old = ::umask(mask);
        test::WitnessedSession s;
        attach(s);
        MorvexSetup(s);
        ::umask(old);
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_EQ(fs::status(docs / "My QOR" / "Examples").permissions(), fs::perms(0777 & ~mask));
        EXPECT_EQ(fs::status(docs / "My QOR" / "Projects").permissions(), fs::perms(0777 & ~mask));
    }
}

// Making the examples folder reads the umask by setting it; the process
// keeps the umask it had, or every later file would be made world-writable.
TEST_F(StartupFixture, TheUmaskIsTheSameAfterTheExamplesFolderIsMade) {
    test::TempDir src;
    test::writeFile(src / "Example1.QOR", "example");
    zipAddFiles(prog.str() + "/Examples.zip", "*.QOR", src.str());
    const mode_t old = ::umask(027);
    test::WitnessedSession s;
    attach(s);
    MorvexSetup(s);
    const mode_t after = ::umask(old);
    ASSERT_TRUE(fs::is_regular_file(docs / "My QOR" / "Examples" / "Example1.QOR"));
    EXPECT_EQ(after, mode_t(027));
}

// A configuration folder that cannot be made (a file stands where a folder
// on its path should be) is reported once at start-up, naming qor.ini; the
// run goes on with the default settings, and the settings read and written
// later give their defaults without a word more.
TEST_F(StartupFixture, ASettingsFolderThatCannotBeMadeIsReportedOnceAndTheRunGoesOn) {
    test::writeFile(config / "taken", "a file, not a folder");
    setenv("XDG_CONFIG_HOME", (config / "taken" / "cfg").c_str(), 1);
    test::WitnessedSession s;
    attach(s);
    MorvexSetup(s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const std::string& text = ui.host.messages[0].text;
    EXPECT_NE(text.find(iniSettingsPath()), std::string::npos) << text;
    EXPECT_EQ(text.find("filesystem error"), std::string::npos) << text;
    EXPECT_NE(text.find("\nin QOR.Setup.MorvexSetup at line 8"), std::string::npos) << text;
    EXPECT_TRUE(s.AutoSaveOn);
    EXPECT_TRUE(fs::is_directory(docs / "My QOR" / "Projects"));

    ParseCommandLine(s, {"/DEV"});
    EXPECT_EQ(getDefaultFontName(s), "Arial");
    saveDefaultFont(s, "Liberation Sans");
    EXPECT_EQ(getDefaultFontName(s), "Arial");
    EXPECT_EQ(ui.host.messages.size(), 1u);
    // The next run says it again: once a session, not once for ever.
    test::WitnessedSession again;
    attach(again);
    MorvexSetup(again);
    EXPECT_EQ(ui.host.messages.size(), 2u);
}

// Temporary files of a killed save are cleared at start-up once they are
// old; recent ones (another copy of the program may be saving), other
// people's names, links and folders stay.
TEST_F(StartupFixture, StaleTemporariesOfOurOwnNamingAreClearedAtStartUp) {
    test::WitnessedSession first;
    attach(first);
    MorvexSetup(first); // creates the folders and qor.ini
    const fs::path projects = docs / "My QOR" / "Projects";
    const fs::path ini = fs::path(first.IniFolder);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const std::vector<fs::path> stale = {projects / ".Job.QOR.saving-a1B2c3", prog / "qorlast.txt.Xy12Zw",
                                         ini / "qor.ini.Q9w8E7", ini / ".qor.ini.saving-zzzzzz",
                                         prog / "tmp" / "Job.QOR.part.bak.part", projects / "Job.bak.part",
                                         projects / "Job.QOR.qorpart~"};
    const std::vector<fs::path> kept = {projects / "Job.QOR", projects / ".Job.QOR.saving-toolong7",
                                        projects / "notes.txt.Ab12Cd", prog / "qorlast.txt",
                                        projects / "Job.part"};
    fs::create_directories(prog / "tmp");
    for (const auto& f : stale) test::writeFile(f, "left behind");
    for (const auto& f : kept) test::writeFile(f, "the user's");
    const fs::path recent = projects / ".Other.QOR.saving-q1w2e3";
    test::writeFile(recent, "being written now");
    fs::create_directories(projects / ".Dir.QOR.saving-d1r2d3");
    fs::create_symlink(projects / "Job.QOR", projects / ".Link.QOR.saving-l1n2k3");
    const fs::path unpacking = docs / "My QOR" / ".Examples.saving-u1n2p3";
    fs::create_directories(unpacking);
    test::writeFile(unpacking / "Example1.QOR", "half unpacked");
    for (const auto& f : stale) fs::last_write_time(f, old);
    for (const auto& f : kept) fs::last_write_time(f, old);
    fs::last_write_time(projects / ".Dir.QOR.saving-d1r2d3", old);
    fs::last_write_time(unpacking, old);

    test::WitnessedSession s;
    attach(s);
    MorvexSetup(s);

    for (const auto& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_TRUE(fs::is_directory(projects / ".Dir.QOR.saving-d1r2d3"));
    EXPECT_TRUE(fs::is_symlink(projects / ".Link.QOR.saving-l1n2k3"));
    EXPECT_FALSE(fs::exists(unpacking));
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(StartupFixture, MissingDesignAuthorityArchiveEndsTheStartWithNothingWritten) {
    test::writeFile(prog / "DesignAuth_v2.dat", "not used");
    test::WitnessedSession s;
    attach(s);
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
    test::WitnessedSession s;
    attach(s);
    s.IniFolder = config.str() + "/qor/";
    EXPECT_EQ(getDefaultFontName(s), "Arial");
    MorvexSetup(s); // creates qor.ini
    saveDefaultFont(s, "Liberation Sans");
    EXPECT_EQ(getDefaultFontName(s), "Liberation Sans"); // "Font" and "FONT" are one section
    EXPECT_EQ(s.PdtFolder, prog.str() + "/pipedata/");
    RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, "Options", "PDT_folder", "/data/pdt/");
    test::WitnessedSession again;
    attach(again);
    MorvexSetup(again);
    EXPECT_EQ(again.PdtFolder, "/data/pdt/");
}
