// The shared text helpers: blanks only where the runtime trims blanks, case
// folding of a-z only, so stored Windows-1252 letters never change.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "platform/text_wrap.h"

using namespace qor;

TEST(TextHelpers, TrimmingTakesBlanksOnlyUnlessTabsAreAsked) {
    struct Case {
        const char* in;
        const char* trim;
        const char* left;
        const char* right;
        const char* blanksAndTabs;
    };
    const Case cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b", "a b"},
        {"\t a \t", "\t a \t", "\t a \t", "\t a \t", "a"},
        {"    ", "", "", "", ""},
        {"", "", "", "", ""},
        {"x", "x", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.in), c.trim) << '"' << c.in << '"';
        EXPECT_EQ(LTrim(c.in), c.left) << '"' << c.in << '"';
        EXPECT_EQ(RTrim(c.in), c.right) << '"' << c.in << '"';
        EXPECT_EQ(trimBlanksAndTabs(c.in), c.blanksAndTabs) << '"' << c.in << '"';
    }
}

TEST(TextHelpers, CaseFoldingTouchesAsciiLettersOnly) {
    // "Café Ärø" in Windows-1252: the accented letters keep their case.
    const std::string name = "Caf\xE9 \xC4r\xF8 -ep 12";
    EXPECT_EQ(upperAscii(name), "CAF\xE9 \xC4R\xF8 -EP 12");
    EXPECT_EQ(lowerAscii(name), "caf\xE9 \xC4r\xF8 -ep 12");
    EXPECT_TRUE(equalNoCaseAscii("True", "tRUE"));
    EXPECT_FALSE(equalNoCaseAscii("\xE9t\xE9", "\xC9T\xC9"));
    EXPECT_FALSE(equalNoCaseAscii("True", "Tru"));
    EXPECT_TRUE(startsWith("Z!Z! pipe", "Z!Z!"));
    EXPECT_FALSE(startsWith("Z!", "Z!Z!"));
    EXPECT_TRUE(startsWith("anything", ""));
}

TEST(TextHelpers, WholeNumbersAsMessagesJoinThem) {
    // The runtime's Str: a leading blank for 0 and positive numbers.
    EXPECT_EQ(numText(12), " 12");
    EXPECT_EQ(numText(0), " 0");
    EXPECT_EQ(numText(-7), "-7");
    EXPECT_EQ(numText(32767), numText(32767LL));
}

TEST(TextHelpers, AValueTooLongForItsColumnGoesOnUnderItself) {
    // Lines of at most 20 characters.
    auto fits = [](const std::string& t) { return t.size() <= 20; };
    struct Case {
        const char* lead;
        const char* value;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Name : ", "short", {"Name : short"}},
        {"Name : ", "", {"Name : "}},
        // Broken at the last blank that fits; the blank goes.
        {"Name : ", "BS EN 12845 Fixed firefighting", {"Name : BS EN 12845", "       Fixed", "       firefighting"}},
        // A path without blanks after its last separator that fits.
        {"File ", "/home/jobs/mill/site.QOR", {"File /home/jobs/", "     mill/site.QOR"}},
        // A word with neither blank nor separator between its characters.
        {"K ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"K ABCDEFGHIJKLMNOPQR", "  STUVWXYZ"}},
        // A lead that leaves no room still gives every character.
        {"A lead of twenty ch: ", "xy", {"A lead of twenty ch: x", "                     y"}},
        // A letter of several bytes (a path's UTF-8) is never parted.
        {"K ", "ABCDEFGHIJKLMNOPQ\xC5\x81\xC5\x81", {"K ABCDEFGHIJKLMNOPQ", "  \xC5\x81\xC5\x81"}},
        {"K ", "\xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD",
         {"K \xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD\xE8\xA8\xAD", "  \xE8\xA8\xAD"}},
        // Windows-1252 letters are one byte each, as ever.
        {"K ", "ABCDEFGHIJKLMNOPQ\xC5\xC5\xC5", {"K ABCDEFGHIJKLMNOPQ\xC5", "  \xC5\xC5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapInColumn(c.lead, c.value, fits), c.lines) << c.value;
}

// A column with room for one byte: a letter of two bytes still makes its
// line, so the wrap goes on to the end (a column that took no letter would
// print for ever). fits gives up after far more calls than the wrap needs,
// so that a wrap that stops making progress fails here instead of hanging.
TEST(TextHelpers, AColumnNarrowerThanOneLetterStillEndsTheWrap) {
    int calls = 0;
    auto fits = [&calls](const std::string& t) {
        if (++calls > 10000) throw std::runtime_error("the wrap makes no progress");
        return t.size() <= 1;
    };
    const std::string value = "\xC3\x89vry \xC3\xA9t\xC3\xA9"; // "Évry été" as a path's UTF-8
    std::vector<std::string> lines;
    ASSERT_NO_THROW(lines = wrapInColumn("", value, fits));
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_FALSE(l.empty());
        EXPECT_EQ(utf8FromText(l), l) << "no letter parted";
        for (char c : l)
            if (c != ' ') joined += c;
    }
    EXPECT_EQ(joined, "\xC3\x89vry\xC3\xA9t\xC3\xA9") << "every letter once, in order";
    EXPECT_EQ(lines.front(), "\xC3\x89") << "the first letter whole";
}

TEST(TextHelpers, APathTooLongForItsRoomKeepsItsStartAndItsFileName) {
    // Lines of at most 30 characters.
    auto fits = [](const std::string& t) { return t.size() <= 30; };
    struct Case {
        const char* lead;
        const char* path;
        std::string shown;
    };
    const Case cases[] = {
        {"File : ", "/home/jobs/mill.QOR", "File : /home/jobs/mill.QOR"},
        // As much of the start as fits, "…" for the folders left out.
        {"File : ", "/home/designer/jobs/2024/mill.QOR", "File : /home/designe\x85/mill.QOR"},
        {"File : ", "C:\\Jobs\\Mill Lane\\Issue B\\site.QOR", "File : C:\\Jobs\\Mill \x85\\site.QOR"},
        // Not even the file name fits: the first folder stays before "…", for
        // the caller to wrap; with no folder between them, the path whole.
        {"File : ", "/home/jobs/a-very-long-file-name-indeed.QOR", "File : /home\x85/a-very-long-file-name-indeed.QOR"},
        {"File : ", "C:\\Jobs\\Mill Lane\\a-very-long-file-name.QOR", "File : C:\\Jobs\x85\\a-very-long-file-name.QOR"},
        {"File : ", "/home/a-very-long-file-name-indeed.QOR", "File : /home/a-very-long-file-name-indeed.QOR"},
        // No folder to leave out.
        {"File : ", "a-name-without-any-folder-at-all.QOR", "File : a-name-without-any-folder-at-all.QOR"},
        // The start ends before a letter of several bytes, never inside it.
        {"File : ", "/home/design\xC5\x81/jobs/mill.QOR", "File : /home/design\x85/mill.QOR"},
    };
    for (const Case& c : cases) EXPECT_EQ(shortenedPath(c.lead, c.path, fits), c.shown) << c.path;
}
