/*
 * Exercises the most-recently-used file list against a settings store kept in a temporary config
 * folder for each test. It covers adding and reordering paths, the cap of six, and saving and
 * reloading. It also checks the menu elements built from the list, the error numbers for bad
 * input, and how long paths are shortened into captions of about forty letters. The list reads and
 * writes the store's "MRU Files" section as a "Count" value plus "File001"-style keys, newest
 * first.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/app_settings.h"
#include "platform/errors.h"
#include "mainwindow/mru_list.h"
#include "platform/text_encoding.h"
#include "support/test_paths.h"

using namespace qor;

namespace {

// Each test gets its own temporary config folder and a store rooted in it, so no settings carry
// over between tests.
struct MruFixture : ::testing::Test {
    test::TempDir config;
    CAppSettings store;
    void SetUp() override {
        // Set before the store is initialised so that the settings file lands in this test's
        // temporary folder.
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        store.setRootKey(HKEY_CURRENT_USER_KEY);
        store.Init("Morvex", "QOR");
    }
};

} // namespace

// Paths match case-insensitively, so re-adding a known path moves it rather than duplicating it,
// and it keeps the case it was added in last. Items are numbered from 1, newest first.
TEST_F(MruFixture, AddingMovesAnExistingPathToTheTopInItsNewCase) {
    CMruList m;
    m.Init(&store, true);
    for (const char* p : {"/jobs/c.qor", "/JOBS/A.QOR", "/jobs/b.qor", "/jobs/d.qor"}) m.AddEntry(p);
    // Now d, b, A, c: "/JOBS/A.QOR" sits at position 3.
    EXPECT_EQ(m.item(3), "/JOBS/A.QOR");
    // "/jobs/a.qor" matches "/JOBS/A.QOR", so that entry leaves position 3 and the new spelling
    // goes on top, giving a, d, b, c with the count still 4.
    m.AddEntry("/jobs/a.qor");
    EXPECT_EQ(m.count(), 4);
    EXPECT_EQ(m.item(1), "/jobs/a.qor");
    // The visible caption puts an ampersand accelerator with the position before the path.
    EXPECT_EQ(m.VisibleCaption(1), "&1 /jobs/a.qor");
    EXPECT_EQ(m.item(2), "/jobs/d.qor");
}

// Adding p1 to p7 leaves p7 down to p2, because p1 is dropped when the seventh comes in.
TEST_F(MruFixture, ASeventhPathDropsTheOldestAndTheListSurvivesARestart) {
    {
        CMruList m;
        m.Init(&store, true);
        for (int i = 1; i <= 7; ++i) m.AddEntry("/jobs/p" + std::to_string(i) + ".qor");
        EXPECT_EQ(m.count(), 6);
        EXPECT_EQ(m.item(6), "/jobs/p2.qor");
        m.SaveToRegistry();
    }
    // A second store opened on the same root and names reads back what the first one saved.
    CAppSettings again;
    again.setRootKey(HKEY_CURRENT_USER_KEY);
    again.Init("Morvex", "QOR");
    // The count is stored as text, and File001 holds the newest entry.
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
    // Caption gives the bare path without the accelerator. A position past the count gives an
    // empty string.
    EXPECT_EQ(m.Caption(1), "/jobs/p7.qor");
    EXPECT_EQ(m.Caption(7), "");
}

// The stored count of 9 is capped, so only File001 to File006 are read. File004 holds only spaces
// and is skipped, which leaves 1, 2, 3, 5, 6.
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

// Init rejects a null store, a whitespace-only path is an invalid caption, and removing an absent
// path reports EntryNotFound.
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
    // Removal matches case-insensitively, as adding does.
    m.RemoveEntry("/A.QOR");
    EXPECT_EQ(m.count(), 0);
    // With the list empty, every menu element is hidden, separators included.
    for (const auto& e : m.menus()) EXPECT_FALSE(e.visible);
}

// With a limit of 40, whole leading folders give way to "...". Here the kept tail "\Hospital
// extension\Level 2\Wing B.qor" is 38 letters, and taking "\Projects" too would make 47, so the
// caption is 41 letters.
TEST(MruCaption, LongPathsAreShortenedFromTheLeft) {
    EXPECT_EQ(shortenMenuPath("C:\\Projects\\Hospital extension\\Level 2\\Wing B.qor", 40),
              "...\\Hospital extension\\Level 2\\Wing B.qor");
    const std::string forty(40, 'x');
    EXPECT_EQ(shortenMenuPath(forty, 40), forty);
    // Every separator close: shown whole though longer.
    const std::string root = "C:\\" + std::string(38, 'y');
    // This is 41 letters, but the only separator is the drive root's, so there is nothing to cut
    // at.
    EXPECT_EQ(shortenMenuPath(root, 40), root);
}

// A caption never runs wider than the limit (and a drive root) allows: what
// the rule above leaves longer is shortened further, a long file name in its
// middle, keeping its start and its end; lengths count letters, never
// parting a UTF-8 sequence.
TEST(MruCaption, NoCaptionRunsPastTheLimitAndLettersAreCountedWhole) {
    const std::string greek = "\xCE\x88\xCF\x81\xCE\xB3\xCE\xBF"; // "Έργο", 4 letters in 8 bytes
    std::string greekName; // 60 letters
    for (int i = 0; i < 15; ++i) greekName += greek;
    // Each expected caption is at most 43 letters: the limit plus the "..." put in front. Where
    // the last name is longer than the limit, it is cut in its middle with a second "...".
    const struct {
        const char* what;
        std::string path;
        std::string shown;
    } cases[] = {
        {"a file name alone longer than the limit", "/a/b/" + std::string(45, 'z'),
         ".../" + std::string(26, 'z') + "..." + std::string(10, 'z')},
        {"a first folder longer than the limit", std::string(300, 'f') + "/site.QOR", ".../site.QOR"},
        {"a name without a folder", std::string(300, 'n') + ".QOR",
         "..." + std::string(27, 'n') + "..." + std::string(6, 'n') + ".QOR"},
        {"forty-five letters in eighty-one bytes", "/" + greek + greek + greek + greek + greek + greek + greek + greek +
                                                      greek + "/abc.QOR",
         ".../abc.QOR"},
        {"a Greek file name, cut between letters", "/home/" + greekName + ".QOR",
         ".../" + greekName.substr(0, 26 * 2) + "..." + greekName.substr(greekName.size() - 6 * 2) + ".QOR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = shortenMenuPath(c.path, 40);
        EXPECT_EQ(shown, c.shown);
        // letterStarts gives one entry per letter, so this counts letters rather than bytes.
        EXPECT_LE(letterStarts(shown).size(), 43u);
        // utf8FromText must hand the caption back unchanged, which holds only if no multi-byte
        // sequence was cut.
        EXPECT_EQ(utf8FromText(shown), shown) << "no letter parted";
    }
    const std::string cyrillic = "/\xD0\x94\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBD\xD0\xB0\xD1\x8F/a.QOR"; // 15 letters
    EXPECT_EQ(shortenMenuPath(cyrillic, 20), cyrillic) << "short in letters, though not in bytes";
}

// A path as long as the caption allows, or whose name after a separator is,
// shows in the menu whole: nothing is cut from it to make room for "...".
TEST_F(MruFixture, APathExactlyAtTheCaptionLimitIsShownWhole) {
    std::string cyrillic; // 40 letters in 80 bytes
    for (int i = 0; i < 40; ++i) cyrillic += "\xD0\x94";
    // Each path is exactly at the limit: "/jobs/site/" is 11 letters plus 29, or a root followed
    // by a 40-letter name.
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"forty letters with folders", "/jobs/site/" + std::string(29, 'a')},
        {"a root and a name of forty letters", "/" + std::string(40, 'n')},
        {"a drive root and a name of forty letters", "C:\\" + std::string(40, 'w')},
        {"a name of forty letters in eighty bytes after the root", "/" + cyrillic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMruList m;
        m.Init(&store, true);
        // A list initialised this way has a caption limit of 40, which the cases are built around.
        ASSERT_EQ(m.MaxCaptionLength(), 40);
        m.AddEntry(c.path);
        EXPECT_EQ(m.VisibleCaption(1), "&1 " + c.path);
    }
}
