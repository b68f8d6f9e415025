// The checks every reader of our text files shares.
#include <gtest/gtest.h>

#include "platform/file_read.h"

using namespace qor;

// A tab is text (hand-edited data files are full of them); a control
// character is binary data, named by its line.
TEST(FileRead, ATabIsTextAndAControlCharacterIsBinaryData) {
    const struct {
        const char* what;
        std::string bytes;
        std::size_t binaryLine;
    } cases[] = {
        {"tabs between values", "11,\t14,\t3\r\n\tSteel\t\r\n", 0},
        {"a tab alone on a line", "a\r\n\t\r\nb\r\n", 0},
        {"a control character after a tab", "a\r\n\tb\x01\r\n", 2},
        {"a NUL", std::string("a\r\nb\r\nc\0d\r\n", 10), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkText(c.bytes).binaryLine, c.binaryLine);
    }
    EXPECT_EQ(splitFileLines("11,\t14\r\n"), std::vector<std::string>{"11,\t14"});
}
