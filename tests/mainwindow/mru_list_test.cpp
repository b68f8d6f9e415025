#include <gtest/gtest.h>

#include <cstdlib>

#include "core/app_settings.h"
#include "platform/errors.h"
#include "mainwindow/mru_list.h"
#include "support/test_paths.h"

using namespace qor;

namespace {

struct MruFixture : ::testing::Test {
    test::TempDir config;
    CAppSettings store;
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        store.setRootKey(HKEY_CURRENT_USER_KEY);
        store.Init("Morvex", "QOR");
    }
};

} // namespace

TEST_F(MruFixture, AddingMovesAnExistingPathToTheTopInItsNewCase) {
    CMruList m;
    m.Init(&store, true);
    for (const char* p : {"/jobs/c.qor", "/JOBS/A.QOR", "/jobs/b.qor", "/jobs/d.qor"}) m.AddEntry(p);
    // Now d, b, A, c: "/JOBS/A.QOR" sits at position 3.
    EXPECT_EQ(m.item(3), "/JOBS/A.QOR");
    m.AddEntry("/jobs/a.qor");
    EXPECT_EQ(m.count(), 4);
    EXPECT_EQ(m.item(1), "/jobs/a.qor");
    EXPECT_EQ(m.VisibleCaption(1), "&1 /jobs/a.qor");
    EXPECT_EQ(m.item(2), "/jobs/d.qor");
}

TEST_F(MruFixture, ASeventhPathDropsTheOldestAndTheListSurvivesARestart) {
    {
        CMruList m;
        m.Init(&store, true);
        for (int i = 1; i <= 7; ++i) m.AddEntry("/jobs/p" + std::to_string(i) + ".qor");
        EXPECT_EQ(m.count(), 6);
        EXPECT_EQ(m.item(6), "/jobs/p2.qor");
        m.SaveToRegistry();
    }
    CAppSettings again;
    again.setRootKey(HKEY_CURRENT_USER_KEY);
    again.Init("Morvex", "QOR");
    EXPECT_EQ(std::get<std::string>(again.GetSetting("MRU Files", "Count", std::string())), "6");
    EXPECT_EQ(std::get<std::string>(again.GetSetting("MRU Files", "File001", std::string())), "/jobs/p7.qor");
    CMruList m;
    m.Init(&again, true);
    m.LoadFromRegistry();
    ASSERT_EQ(m.count(), 6);
    EXPECT_EQ(m.item(1), "/jobs/p7.qor");
    // Menu elements: separator, six entries, separator.
    ASSERT_EQ(m.menus().size(), 9u);
    EXPECT_EQ(m.menus()[0].caption, "-");
    EXPECT_EQ(m.menus()[1].caption, "&1 /jobs/p7.qor");
    EXPECT_EQ(m.menus()[7].caption, "-");
    EXPECT_FALSE(m.menus()[8].visible);
    EXPECT_EQ(m.Caption(1), "/jobs/p7.qor");
    EXPECT_EQ(m.Caption(7), "");
}

TEST_F(MruFixture, LoadingCapsTheCountAndSkipsBlankValues) {
    store.SaveSetting("MRU Files", "Count", "9");
    for (int k = 1; k <= 9; ++k) {
        char key[16];
        std::snprintf(key, sizeof key, "File%03d", k);
        store.SaveSetting("MRU Files", key, k == 4 ? std::string("   ") : "/j/" + std::to_string(k) + ".qor");
    }
    CMruList m;
    m.Init(&store, false);
    m.LoadFromRegistry();
    EXPECT_EQ(m.count(), 5); // six read, the blank one skipped
    EXPECT_EQ(m.item(4), "/j/5.qor");
}

TEST_F(MruFixture, ErrorsAndEmptyListMenu) {
    CMruList m;
    EXPECT_THROW(m.Init(nullptr, true), QorError);
    m.Init(&store, true);
    try {
        m.AddEntry("   ");
        FAIL();
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), mruErr::InvalidCaption);
    }
    try {
        m.RemoveEntry("/not/there.qor");
        FAIL();
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), mruErr::EntryNotFound);
    }
    m.AddEntry("/a.qor");
    m.RemoveEntry("/A.QOR");
    EXPECT_EQ(m.count(), 0);
    for (const auto& e : m.menus()) EXPECT_FALSE(e.visible);
}

TEST(MruCaption, LongPathsAreShortenedFromTheLeft) {
    EXPECT_EQ(shortenMenuPath("C:\\Projects\\Hospital extension\\Level 2\\Wing B.qor", 40),
              "...\\Hospital extension\\Level 2\\Wing B.qor");
    const std::string forty(40, 'x');
    EXPECT_EQ(shortenMenuPath(forty, 40), forty);
    // Every separator close: shown whole though longer.
    const std::string root = "C:\\" + std::string(38, 'y');
    EXPECT_EQ(shortenMenuPath(root, 40), root);
    // A file name alone longer than the limit: from the first separator on.
    const std::string longName = "/a/b/" + std::string(45, 'z');
    EXPECT_EQ(shortenMenuPath(longName, 40), ".../a/b/" + std::string(45, 'z'));
}
