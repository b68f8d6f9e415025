/*
 * Tests the settings store behind CAppSettings and RuntimeSettingsStore, which keeps values by
 * root key, company, application, section and key in one file at settingsStorePath() under a
 * temporary config home. Each test gets a fresh home and a witnessed session whose program folder
 * lies inside it. Stores built by mruStore() all name the same key, so one store reads what
 * another wrote. Failures arrive as QorError numbers, which errorOf turns into ints to compare
 * with appSetErr codes. A damaged, unreadable or pipe store is reported through the session's
 * scripted UI host, and the tests count those messages.
 */
#include "core/app_settings.h"
#include "core/session.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <functional>
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/paths.h"
#include "settings_test_env.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor {
namespace {
namespace fs = std::filesystem;

// Runs f and returns the number of the QorError it throws, or 0 when it returns normally; any
// other exception reaches gtest and fails the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QorError& e) {
        return e.number();
    }
    return 0;
}

// home is declared before session, so it is built first and destroyed last, and the session never
// outlives its folder.
class SettingsStoreTest : public ::testing::Test {
protected:
    test::ScopedConfigHome home;
    test::WitnessedSession session;
    // Puts the session's program folder inside the temporary home, so runtime store calls made
    // with the session stay within it.
    void SetUp() override { session.ProgramFolder = home.dir.str(); }

    // Stores made here all use root HKEY_CURRENT_USER_KEY, company "Morvex" and application "QOR",
    // so they name one key and share its values.
    static CAppSettings mruStore() {
        CAppSettings s;
        s.setRootKey(HKEY_CURRENT_USER_KEY);
        s.Init("Morvex", "QOR");
        return s;
    }
};

// Booleans come back as the strings "True" and "False", and doubles come back as int32 values.
TEST_F(SettingsStoreTest, ValuesKeepTheirType) {
    CAppSettings s = mruStore();
    s.SaveSetting("MRU Files", "Flag", true);
    s.SaveSetting("MRU Files", "Off", false);
    s.SaveSetting("MRU Files", "Half", 2.5);
    s.SaveSetting("MRU Files", "UpHalf", 3.5);
    s.SaveSetting("MRU Files", "Neg", -2.5);
    s.SaveSetting("MRU Files", "Count", 6);
    s.SaveSetting("MRU Files", "File001", "/home/u/My QOR/Projects/a.qor");
    const SettingValue none = std::string("none");
    EXPECT_EQ(s.GetSetting("MRU Files", "Flag", none), SettingValue(std::string("True")));
    EXPECT_EQ(s.GetSetting("MRU Files", "Off", none), SettingValue(std::string("False")));
    // Halves round to the even integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(s.GetSetting("MRU Files", "Half", none), SettingValue(std::int32_t{2}));
    EXPECT_EQ(s.GetSetting("MRU Files", "UpHalf", none), SettingValue(std::int32_t{4}));
    EXPECT_EQ(s.GetSetting("MRU Files", "Neg", none), SettingValue(std::int32_t{-2}));
    EXPECT_EQ(s.GetSetting("MRU Files", "Count", none), SettingValue(std::int32_t{6}));
    // Section and key names match without regard to case.
    EXPECT_EQ(s.GetSetting("mru files", "FILE001", none), SettingValue(std::string("/home/u/My QOR/Projects/a.qor")));
    EXPECT_EQ(s.GetSetting("MRU Files", "Missing", none), none);
    EXPECT_EQ(s.GetSetting("No Section", "Count", SettingValue(std::int32_t{7})), SettingValue(std::int32_t{7}));
    // 3e9 is above the int32 maximum of 2147483647, so the save fails with ComponentFailure.
    EXPECT_EQ(errorOf([&] { s.SaveSetting("MRU Files", "Big", 3e9); }), appSetErr::ComponentFailure);
}

TEST_F(SettingsStoreTest, ValuesSurviveANewStoreOnTheSameFile) {
    {
        CAppSettings s = mruStore();
        s.SaveSetting("MRU Files", "Count", 2);
        // The value holds '=', ';', "%20", brackets, CR LF and a tab, and the next key starts with
        // '=', so the file format must keep characters that look like separators, headers or line
        // ends.
        s.SaveSetting("MRU Files", "File001", "a=b;%20 [x]\r\nsecond line\t");
        s.SaveSetting("MRU Files", "=odd;name[", "v");
    }
    // The block above has already destroyed its store, so this one sees only what reached the
    // file.
    CAppSettings again = mruStore();
    const SettingValue none = std::string();
    EXPECT_EQ(again.GetSetting("MRU Files", "Count", none), SettingValue(std::int32_t{2}));
    EXPECT_EQ(again.GetSetting("MRU Files", "File001", none), SettingValue(std::string("a=b;%20 [x]\r\nsecond line\t")));
    EXPECT_EQ(again.GetSetting("MRU Files", "=odd;name[", none), SettingValue(std::string("v")));
    EXPECT_TRUE(fs::exists(settingsStorePath()));
    // The store file sits in a folder named after the application.
    EXPECT_EQ(fs::path(settingsStorePath()).parent_path().filename(), "QOR");
}

TEST_F(SettingsStoreTest, StoresAreKeptApartByRootCompanyAndApplication) {
    CAppSettings program;
    program.setRootKey(HKEY_CURRENT_USER_KEY);
    program.Init("Morvex LLP", "QOR");
    CAppSettings mru = mruStore();
    CAppSettings machine;
    // With no root key set, this store uses the default HKEY_LOCAL_MACHINE_KEY, so it differs from
    // mru by root alone and from program by company too.
    machine.Init("Morvex", "QOR");
    program.SaveSetting("MRU Files", "Count", 1);
    mru.SaveSetting("MRU Files", "Count", 2);
    machine.SaveSetting("MRU Files", "Count", 3);
    const SettingValue none = std::string();
    EXPECT_EQ(program.GetSetting("MRU Files", "Count", none), SettingValue(std::int32_t{1}));
    EXPECT_EQ(mru.GetSetting("MRU Files", "Count", none), SettingValue(std::int32_t{2}));
    EXPECT_EQ(machine.GetSetting("MRU Files", "Count", none), SettingValue(std::int32_t{3}));
    // The same application under another main branch is another key.
    mru.setMainBranch("Other");
    EXPECT_EQ(mru.GetSetting("MRU Files", "Count", none), none);
}

TEST_F(SettingsStoreTest, PropertyErrors) {
    CAppSettings s;
    EXPECT_EQ(s.RootKey(), HKEY_LOCAL_MACHINE_KEY);
    EXPECT_EQ(s.MainBranch(), "Software");
    // A rejected setter throws and keeps the old value, as the next check shows.
    EXPECT_EQ(errorOf([&] { s.setRootKey(HKEY_CLASSES_ROOT_KEY); }), appSetErr::InvalidRootKey);
    EXPECT_EQ(s.RootKey(), HKEY_LOCAL_MACHINE_KEY);
    EXPECT_EQ(errorOf([&] { s.setMainBranch(""); }), appSetErr::InvalidMainBranch);
    EXPECT_EQ(s.MainBranch(), "Software");
    // Company first: it is set when the application name then fails.
    EXPECT_EQ(errorOf([&] { s.Init("", ""); }), appSetErr::InvalidCompanyName);
    EXPECT_EQ(errorOf([&] { s.Init("Morvex", ""); }), appSetErr::InvalidAppName);
    EXPECT_EQ(s.CompanyName(), "Morvex");
    // The application name stays at its default because the failed Init set only the company.
    EXPECT_EQ(s.AppName(), "MyApplication");
    try {
        s.setRootKey(0);
        FAIL();
    } catch (const QorError& e) {
        // The error carries a fixed description and the source "QOR.CAppSettings".
        EXPECT_EQ(e.description(), "Invalid root key value");
        EXPECT_EQ(e.source(), "QOR.CAppSettings");
    }
}

TEST_F(SettingsStoreTest, DeleteAndListTheSection) {
    CAppSettings s = mruStore();
    // An empty key name means the whole section; on a fresh store that section does not exist, so
    // the delete fails.
    EXPECT_EQ(errorOf([&] { s.DeleteSetting("MRU Files", ""); }), appSetErr::DeleteFailed);
    std::vector<std::string> names{"stale"};
    // names starts non-empty so the test can show that a failed listing still clears it.
    EXPECT_EQ(errorOf([&] { s.GetAllKeys("MRU Files", names); }), appSetErr::GetAllKeysFailed);
    EXPECT_TRUE(names.empty());

    s.SaveSetting("MRU Files", "Count", 2);
    s.SaveSetting("MRU Files", "File001", "a");
    s.SaveSetting("MRU Files", "File002", "b");
    s.SaveSetting("MRU Files", "count", 3); // replaces, keeps its place
    s.GetAllKeys("MRU Files", names);
    // Saving "count" replaced the value of "Count" but kept the first spelling and its place in
    // the list.
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "File001", "File002"}));
    s.DeleteSetting("MRU Files", "File001");
    EXPECT_EQ(errorOf([&] { s.DeleteSetting("MRU Files", "File001"); }), appSetErr::DeleteFailed);
    // An empty key removes the whole section, found here by a lower-case name.
    s.DeleteSetting("mru files", "");
    EXPECT_EQ(s.GetSetting("MRU Files", "File002", SettingValue(std::string("gone"))),
              SettingValue(std::string("gone")));
    EXPECT_EQ(errorOf([&] { s.DeleteSetting("MRU Files", ""); }), appSetErr::DeleteFailed);
}

// A whole section replaced at once (the recent-files list): its values are
// the ones given, in their order, written in one write of the store; its
// damaged lines and the other sections stay as they were.
TEST_F(SettingsStoreTest, ASectionIsReplacedWholeInOneWrite) {
    fs::create_directories(fs::path(settingsStorePath()).parent_path());
    // The seeded section holds a stale Count=7, a File007 and a line with no '=', followed by a
    // section of another application.
    test::writeFile(settingsStorePath(), "[HKEY_CURRENT_USER\\Software\\Morvex\\QOR\\MRU Files]\n"
                                         "Count=sz:7\nFile007=sz:/p/old.qor\ngarbage without a sign\n"
                                         "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QOR\\FormPos]\n"
                                         "frmAddPipe_Top=sz: 1440\n");
    CAppSettings s = mruStore();
    int writes = 0;
    // The hook is asked at each file step and a return of 0 lets the step go on; counting
    // CreateTemp steps counts whole writes of the store.
    const FileFaultHook count = [&](FileStep step, const std::string&, std::size_t) {
        writes += step == FileStep::CreateTemp;
        return 0;
    };
    s.faults = &count;
    // "mru files" matches the seeded section, and since the section is replaced whole, File007 is
    // gone.
    s.SaveSection("mru files", {{"Count", "2"}, {"File001", "/p/b.qor"}, {"File002", "/p/a.qor"}});
    EXPECT_EQ(writes, 1);
    std::vector<std::string> names;
    s.GetAllKeys("MRU Files", names);
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "File001", "File002"}));
    EXPECT_EQ(s.GetSetting("MRU Files", "File002", std::string()), SettingValue(std::string("/p/a.qor")));
    const std::string now = test::readFile(settingsStorePath());
    // The damaged line now follows the last new value and still ends the section before the next
    // header.
    EXPECT_NE(now.find("File002=sz:/p/a.qor\ngarbage without a sign\n[HKEY_CURRENT_USER"), std::string::npos) << now;
    EXPECT_NE(now.find("frmAddPipe_Top=sz: 1440\n"), std::string::npos) << now;
    // A write that fails leaves the section as it stood.
    const FileFaultHook full = [](FileStep step, const std::string&, std::size_t) {
        return step == FileStep::Write ? ENOSPC : 0;
    };
    s.faults = &full;
    // The Write step fails with ENOSPC, so SaveSection reports SaveFailed and the file stays byte
    // for byte as it was.
    EXPECT_EQ(errorOf([&] { s.SaveSection("MRU Files", {{"Count", "0"}}); }), appSetErr::SaveFailed);
    EXPECT_EQ(test::readFile(settingsStorePath()), now);
}

// A value of another type ("binary") or a malformed dword ("12x") gives the default, while
// "dword:-7" reads as -7.
TEST_F(SettingsStoreTest, ValueOfAnotherTypeGivesTheDefault) {
    fs::create_directories(fs::path(settingsStorePath()).parent_path());
    test::writeFile(settingsStorePath(), "[HKEY_CURRENT_USER\\Software\\Morvex\\QOR\\MRU Files]\n"
                                         "Blob=binary:00ff\nBad=dword:12x\nGood=dword:-7\n");
    CAppSettings s = mruStore();
    const SettingValue def = std::string("def");
    EXPECT_EQ(s.GetSetting("MRU Files", "Blob", def), def);
    EXPECT_EQ(s.GetSetting("MRU Files", "Bad", def), def);
    EXPECT_EQ(s.GetSetting("MRU Files", "Good", def), SettingValue(std::int32_t{-7}));
}

TEST_F(SettingsStoreTest, DamagedStoreIsReportedOnceAndLosesNothing) {
    test::ScopedScriptedUi ui(session);
    // The host takes messages without a script, and the test only counts them at the end.
    ui.host.allowUnscripted = true;
    fs::create_directories(fs::path(settingsStorePath()).parent_path());
    // The damage is a line with no '=' and a line of 16 NUL bytes.
    const std::string damaged = "[HKEY_CURRENT_USER\\Software\\Morvex\\QOR\\MRU Files]\n"
                                "File001=sz:/p/a.qor\n"
                                "garbage without a sign\n" +
                                std::string(16, '\0') + "\n" +
                                "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QOR\\FormPos]\n"
                                "frmAddPipe_Top=sz: 1440\n";
    test::writeFile(settingsStorePath(), damaged);
    CAppSettings s = mruStore();
    s.reportTo = {&session, true};
    const SettingValue none = std::string();
    EXPECT_EQ(s.GetSetting("MRU Files", "File001", none), SettingValue(std::string("/p/a.qor")));
    // The runtime store reads the same file; its FormPos section lies under the "VB and VBA
    // Program Settings" branch, and the value keeps its leading space.
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(session, "QOR", "FormPos", "frmAddPipe_Top"), " 1440");
    s.SaveSetting("MRU Files", "Count", 1);
    // Two reads and a save gave exactly one message, so the damage is reported once.
    EXPECT_EQ(ui.host.messages.size(), 1u);
    const std::string now = test::readFile(settingsStorePath());
    // The save kept the damaged lines, NUL bytes included, and the other application's section.
    EXPECT_NE(now.find("garbage without a sign\n" + std::string(16, '\0') + "\n"), std::string::npos);
    EXPECT_NE(now.find("frmAddPipe_Top=sz: 1440\n"), std::string::npos);
    EXPECT_EQ(s.GetSetting("MRU Files", "Count", none), SettingValue(std::int32_t{1}));
}

// A store whose lines end in lone CRs reads as one with line feeds; its last
// line cut inside (a count of 12 read as 1) gives no value: the store is
// named once with the line, and a write keeps the line last and unended.
TEST_F(SettingsStoreTest, LinesEndAlikeAndACutLastLineGivesNoValue) {
    test::ScopedScriptedUi ui(session);
    ui.host.allowUnscripted = true;
    fs::create_directories(fs::path(settingsStorePath()).parent_path());
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Morvex\\QOR\\MRU Files]";
    const SettingValue none = std::string();
    CAppSettings s = mruStore();
    s.reportTo = {&session, true};

    // Each line ends in a lone CR, and all values still read, with no message.
    test::writeFile(settingsStorePath(), key + "\rFile001=sz:/p/a.qor\rCount=dword:12\r");
    EXPECT_EQ(s.GetSetting("MRU Files", "File001", none), SettingValue(std::string("/p/a.qor")));
    EXPECT_EQ(s.GetSetting("MRU Files", "Count", none), SettingValue(std::int32_t{12}));
    EXPECT_TRUE(ui.host.messages.empty());

    // The last line has no line break, so Count gives the default even though File001 still reads.
    test::writeFile(settingsStorePath(), key + "\nFile001=sz:/p/a.qor\nCount=dword:1");
    EXPECT_EQ(s.GetSetting("MRU Files", "Count", none), none);
    EXPECT_EQ(s.GetSetting("MRU Files", "File001", none), SettingValue(std::string("/p/a.qor")));
    s.SaveSetting("MRU Files", "File002", std::string("/p/b.qor"));
    // The new key goes before the cut line, which stays last with no line break added.
    EXPECT_EQ(test::readFile(settingsStorePath()),
              key + "\nFile001=sz:/p/a.qor\nFile002=sz:/p/b.qor\nCount=dword:1");
    EXPECT_EQ(s.GetSetting("MRU Files", "Count", none), none);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("The settings store " + settingsStorePath() +
                                            " ends inside its line 3, which has no line break"),
              std::string::npos)
        << ui.host.messages[0].text;
}

TEST_F(SettingsStoreTest, UnreadableStoreGivesDefaultsAndIsNotReplaced) {
    test::ScopedScriptedUi ui(session);
    ui.host.allowUnscripted = true;
    // A folder stands at the store's path, so the file cannot be opened.
    fs::create_directories(settingsStorePath()); // a folder where the file should be
    CAppSettings s = mruStore();
    s.reportTo = {&session, true};
    EXPECT_EQ(s.GetSetting("MRU Files", "Count", SettingValue(std::int32_t{0})), SettingValue(std::int32_t{0}));
    // CAppSettings reports the failed save as SaveFailed, while the runtime store's save reports
    // InvalidProcedureCall.
    EXPECT_EQ(errorOf([&] { s.SaveSetting("MRU Files", "Count", 1); }), appSetErr::SaveFailed);
    EXPECT_EQ(errorOf([&] { RuntimeSettingsStore::SaveSetting(session, "QOR", "FormPos", "x", "1"); }),
              err::InvalidProcedureCall);
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(session, "QOR", "Options", "PDT_folder", "/def/"), "/def/");
    EXPECT_EQ(ui.host.messages.size(), 1u);
    // Only one message came from all these calls, and the folder was left in place.
    EXPECT_TRUE(fs::is_directory(settingsStorePath()));
}

TEST_F(SettingsStoreTest, NamedPipeGivesDefaultsAtOnceAndIsNotReplaced) {
    test::ScopedScriptedUi ui(session);
    ui.host.allowUnscripted = true;
    fs::create_directories(fs::path(settingsStorePath()).parent_path());
    // A named pipe stands at the store's path; opening it to read would wait for a writer, so the
    // test ends only if the store gives defaults without blocking.
    ASSERT_EQ(::mkfifo(settingsStorePath().c_str(), 0644), 0);
    CAppSettings s = mruStore();
    s.reportTo = {&session, true};
    EXPECT_EQ(s.GetSetting("MRU Files", "Count", SettingValue(std::int32_t{0})), SettingValue(std::int32_t{0}));
    EXPECT_EQ(errorOf([&] { s.SaveSetting("MRU Files", "Count", 1); }), appSetErr::SaveFailed);
    EXPECT_EQ(ui.host.messages.size(), 1u);
    // The failed save left the pipe in place.
    EXPECT_TRUE(fs::is_fifo(settingsStorePath()));
}

TEST_F(SettingsStoreTest, RuntimeStoreByApplicationSectionAndKey) {
    // A key that is missing gives the default passed in.
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(session, "QOR", "Options", "PDT_folder", "/prog/pipedata/"),
              "/prog/pipedata/");
    RuntimeSettingsStore::SaveSetting(session, "QOR", "FormPos", "frmAddPipe_Top", " 1440");
    RuntimeSettingsStore::SaveSetting(session, "QOR", "Settings", "Col1", "900");
    // The same section under another application holds its own value.
    RuntimeSettingsStore::SaveSetting(session, "Other", "FormPos", "frmAddPipe_Top", " 15");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(session, "qor", "formpos", "FRMADDPIPE_TOP"), " 1440");
    // Deleting a section returns true when it existed and false once it is gone, and leaves the
    // application's other sections alone.
    EXPECT_TRUE(RuntimeSettingsStore::DeleteSetting(session, "QOR", "FormPos"));
    EXPECT_FALSE(RuntimeSettingsStore::DeleteSetting(session, "QOR", "FormPos"));
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(session, "QOR", "FormPos", "frmAddPipe_Top", "none"), "none");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(session, "QOR", "Settings", "Col1"), "900");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(session, "Other", "FormPos", "frmAddPipe_Top"), " 15");
}

} // namespace
} // namespace qor
