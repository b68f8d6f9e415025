/*
 * Tests the shell helpers: percentEncode writes each byte outside letters, digits and "-._~" as
 * %XX in upper-case hex, one byte at a time (so UTF-8 "é" gives two escapes); mailtoUrl encodes
 * every field it is given and joins the non-empty ones after "?" with "&"; isAllowedUrl accepts
 * https and mailto addresses only; and the openers return false when they cannot open anything.
 */
#include <gtest/gtest.h>

#include "platform/shell.h"
#include "support/test_paths.h"

using namespace qor;

TEST(PercentEncode, EncodesEveryByteOutsideTheUnreservedSet) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a%20b"},
        {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
        {"50% + 1/2", "50%25%20%2B%201%2F2"},
        {"\r\n", "%0D%0A"},
        {"caf\u00E9", "caf%C3%A9"},
        {"\xFF", "%FF"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentEncode(c.text), c.encoded) << c.text;
}

TEST(Mailto, EncodesEveryFieldSoNoneCanAddAnother) {
    EXPECT_EQ(mailtoUrl("support@maker.example", "QOR 1.0 problem", "Line 1\r\nLine 2"),
              "mailto:support@maker.example?subject=QOR%201.0%20problem&body=Line%201%0D%0ALine%202");
    EXPECT_EQ(mailtoUrl("a@b.example", "", ""), "mailto:a@b.example");
    // The four-argument form takes the cc address third; an empty subject is left out, so cc
    // follows "?" directly.
    EXPECT_EQ(mailtoUrl("a@b.example", "", "c@d.example", "hi"), "mailto:a@b.example?cc=c@d.example&body=hi");
    EXPECT_EQ(mailtoUrl("a@b.example", "s", "c@d.example", ""), "mailto:a@b.example?subject=s&cc=c@d.example");
    // A subject or address carrying its own fields stays one field.
    EXPECT_EQ(mailtoUrl("a@b.example", "x&bcc=spy@evil.example", "y"),
              "mailto:a@b.example?subject=x%26bcc%3Dspy%40evil.example&body=y");
    // In the address, "?" and "=" are encoded while "@" is kept, so the address cannot start a
    // query of its own.
    EXPECT_EQ(mailtoUrl("a@b.example?bcc=spy@evil.example", "", ""),
              "mailto:a@b.example%3Fbcc%3Dspy@evil.example");
}

TEST(ShellUrls, OnlySecureWebAndMailAddressesAreOpened) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://www.maker.example/manual/", true},
        {"HTTPS://maker.example", true},
        {"mailto:support@maker.example?subject=x", true},
        {"http://maker.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https://maker.example/a b", false},
        {"https://maker.example/\nx", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAllowedUrl(c.url), c.allowed) << c.url;
        // Only refused URLs are handed to shellOpenUrl, so the test never opens a real one.
        if (!c.allowed) {
            EXPECT_FALSE(shellOpenUrl(c.url)) << c.url;
        }
    }
}

// Each target is missing or empty, so each call must return false.
TEST(ShellPrograms, MissingTargetsAreReportedAsFailures) {
    test::TempDir tmp;
    EXPECT_FALSE(shellOpenPath((tmp / "no such file.pdf").string()));
    EXPECT_FALSE(startProgram((tmp / "no-such-program").string(), {"x"}));
    EXPECT_FALSE(startProgram("", {}));
}
