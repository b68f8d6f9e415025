#include <gtest/gtest.h>

#include "calculation/option_tokens.h"
#include "core/session.h"
#include "support/witnessed_session.h"

namespace qor {
namespace {

struct TokenCase {
    const char* key;
    const char* text;
    double defaultValue;
    double expected;
};

TEST(CommentCommand, ReadsTheFirstMatchingToken) {
    const TokenCase cases[] = {
        {"SG", "WATER SG=1.2", 1.0, 1.2},
        {"SG", "water sg=1.2", 1.0, 1.2},       // the text is upper-cased
        {"SG", "WATER", 1.0, 1.0},
        {"SG", "WATER", 0.0, 0.0},              // a default not above 0 gives 0
        {"SG", "WATER", -2.0, 0.0},
        {"VJ", "VJ=.5", 0.3, 0.5},              // "0" in front makes ".5" a number
        {"VJ", "VJ=", 0.3, 0.0},                // empty value reads as 0
        {"VJ", "VJ=ABC", 0.3, 0.3},
        {"VJ", "VJ=-1", 0.3, 0.3},              // a sign is not a plain number
        {"SG", "SG=ABC SG=1.1", 1.0, 1.0},      // only the first matching token counts
        {"SG", "XSG=2", 1.0, 2.0},              // the key may sit inside a token
        {"SG", "SG = 1.2", 1.0, 1.0},           // blanks round "=" break the token
        {"RF", "run RF=0.7  VJ=0.4", 0.0, 0.7}, // double blanks give empty tokens
        {"VJ", "run RF=0.7  VJ=0.4", 0.3, 0.4},
        {"SG", "SG=1.2E1", 1.0, 12.0},
        {"SG", "SG=1.2E-1", 1.0, 0.12},
        {"SG", "SG=1.2E", 1.0, 1.0},
        {"SG", "SG=1.2.3", 1.0, 1.0},
        {"SG", "SG=1.2,", 1.0, 1.0},
    };
    const test::WitnessedSession s;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in \"" + c.text + "\"");
        EXPECT_DOUBLE_EQ(CommentCommand(s, c.key, c.text, c.defaultValue), c.expected);
    }
}

TEST(CommentCommandText, AbsenceGivesTheDefaultAndABadValueZero) {
    EXPECT_DOUBLE_EQ(CommentCommandText("DWF DENS=1000", "DENS", 999.9), 1000.0);
    EXPECT_DOUBLE_EQ(CommentCommandText("dwf dens=1000", "DENS", 999.9), 1000.0);
    EXPECT_DOUBLE_EQ(CommentCommandText("DWF", "DENS", 999.9), 999.9);
    EXPECT_DOUBLE_EQ(CommentCommandText("DENS=X", "DENS", 999.9), 0.0);
    EXPECT_DOUBLE_EQ(CommentCommandText("DENS=", "DENS", 999.9), 0.0);
    EXPECT_DOUBLE_EQ(CommentCommandText("DENS=.5", "DENS", 999.9), 0.5);
    EXPECT_DOUBLE_EQ(CommentCommandText("DENS=X DENS=1000", "DENS", 999.9), 0.0);
}

TEST(CommentCommand, LeavesTheTextAsItWas) {
    const std::string line = "water sg=1.2 dens=1000";
    const std::string copy = line;
    const test::WitnessedSession s;
    CommentCommand(s, "SG", line, 1.0);
    CommentCommandText(line, "DENS", 999.9);
    EXPECT_EQ(line, copy);
}

} // namespace
} // namespace qor
