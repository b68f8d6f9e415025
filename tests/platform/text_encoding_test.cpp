#include <gtest/gtest.h>

#include "platform/text_encoding.h"

#include <QString>

using namespace qor;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_EQ(utf8ToCp1252(utf8), all);
    // Each byte is its own character: no two bytes share a code point.
    EXPECT_EQ(QString::fromUtf8(utf8).size(), 256);
}

TEST(Cp1252, SpecialCharactersMapToTheirCodePoints) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0x80, "\u20AC"}, {0x82, "\u201A"}, {0x85, "\u2026"}, {0x8A, "\u0160"}, {0x8C, "\u0152"},
        {0x8E, "\u017D"}, {0x91, "\u2018"}, {0x93, "\u201C"}, {0x96, "\u2013"}, {0x97, "\u2014"},
        {0x99, "\u2122"}, {0x9C, "\u0153"}, {0x9F, "\u0178"}, {0xA0, "\u00A0"}, {0xFF, "\u00FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
        EXPECT_EQ(utf8ToCp1252(c.utf8), std::string(1, static_cast<char>(c.byte))) << int(c.byte);
    }
    EXPECT_EQ(cp1252ToUtf8("\xB2 m\xB3 \xB0"
                           "C \xE9t\xE9"),
              "\u00B2 m\u00B3 \u00B0C \u00E9t\u00E9");
    // The five undefined bytes stand for the C1 controls of the same number.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const std::string u = cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        ASSERT_EQ(u.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(u[0]), 0xC2);
        EXPECT_EQ(static_cast<unsigned char>(u[1]), b);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("a\u6F22b"), "a?b");
    EXPECT_EQ(utf8ToCp1252("\U0001F600"), "?");
    EXPECT_EQ(utf8ToCp1252("\u0080"), "?"); // a C1 control that 0x80 does not stand for
    EXPECT_EQ(utf8ToCp1252("x\xFFy"), "x?y");        // not UTF-8 at all
    EXPECT_EQ(utf8ToCp1252("\xE2\x82"), "??");       // cut short
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");       // over-long "/"
    EXPECT_EQ(utf8ToCp1252("\xED\xA0\x80"), "???"); // surrogate
    EXPECT_EQ(utf8ToCp1252("caf\u00E9 \u20AC5"), "caf\xE9 \x80"
                                                 "5");
}

// A file a user edits by hand is read as UTF-8 only when it is valid UTF-8
// holding more than ASCII; anything else is Windows-1252, as it always was.
TEST(FileText, UTF8IsReadAsUtf8AndAnythingElseAsWindows1252) {
    const struct {
        const char* what;
        std::string bytes;
        FileEncoding encoding;
        std::string text;
    } cases[] = {
        {"ASCII", "Name=Acme\r\n", FileEncoding::Cp1252, "Name=Acme\r\n"},
        {"UTF-8", "S\xC3\xBC" "d \xE2\x80\x93 \xC3\x85\r\n", FileEncoding::Utf8, "S\xFC" "d \x96 \xC5\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFS\xC3\xBC" "d", FileEncoding::Utf8WithMark, "S\xFC" "d"},
        // kept as its UTF-8 bytes, so that nothing the file holds is lost
        {"a letter Windows-1252 has not", "\xE6\xBC\xA2 S\xC3\xBC" "d", FileEncoding::Utf8, "\xE6\xBC\xA2 S\xFC" "d"},
        {"ASCII with the mark", "\xEF\xBB\xBFName=Acme\r\n", FileEncoding::Utf8WithMark, "Name=Acme\r\n"},
        {"Windows-1252", "S\xFC" "d \x96 \xC5\r\n", FileEncoding::Cp1252, "S\xFC" "d \x96 \xC5\r\n"},
        {"Windows-1252 that starts like UTF-8", "\xC3" "d", FileEncoding::Cp1252, "\xC3" "d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedFile d = decodeFileText(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding);
        EXPECT_EQ(d.text, c.text);
        if (c.encoding != FileEncoding::Cp1252) {
            EXPECT_EQ(encodeFileText(d.text, d.encoding), c.bytes);
        }
    }
}

// The one decoder of what is shown or printed: a text may join Windows-1252
// bytes of a project, a path of the file system and the program's own
// words; every valid UTF-8 sequence reads as UTF-8, every other byte as
// Windows-1252.
TEST(ShownText, UTF8SequencesAsUtf8EveryOtherByteAsWindows1252) {
    const struct {
        const char* what;
        std::string text;
        const char* shown;
    } cases[] = {
        {"ASCII", "Job.QOR", "Job.QOR"},
        {"Windows-1252", "Halle S\xFC" "d \x96 5 m\xB3", "Halle S\u00FC" "d \u2013 5 m\u00B3"},
        {"a UTF-8 path", "/home/B\xC3\xBCro M\xC3\xBCller/\xE8\xA8\xAD.QOR", "/home/B\u00FCro M\u00FCller/\u8A2D.QOR"},
        {"both in one message", "Fl\xFC" "ssigkeit in /home/\xC5\x81\xC3\xB3" "d\xC5\xBA/Job.QOR",
         "Fl\u00FC" "ssigkeit in /home/\u0141\u00F3" "d\u017A/Job.QOR"},
        {"a cut sequence", "S\xC3", "S\u00C3"},
        {"a lone continuation byte", "\x80" "5", "\u20AC" "5"},
        {"an over-long form", "\xC0\xAF", "\u00C0\u00AF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8FromText(c.text), c.shown);
        EXPECT_EQ(utf8FromText(utf8FromText(c.text)), c.shown) << "UTF-8 comes back unchanged";
    }
}

// UTF-8 as the program keeps it: what Windows-1252 holds as its byte, what
// it has not as the UTF-8 bytes, which show again as the same letters.
TEST(ShownText, UTF8TextKeepsTheLettersWindows1252HasNot) {
    const std::string utf8 = "Hala \xC5\x81\xC3\xB3" "d\xC5\xBA \xE2\x80\x93 S\xC3\xBC" "d \xE8\xA8\xAD";
    const std::string text = textFromUtf8(utf8);
    EXPECT_EQ(text, "Hala \xC5\x81\xF3" "d\xC5\xBA \x96 S\xFC" "d \xE8\xA8\xAD");
    EXPECT_EQ(utf8FromText(text), utf8);
    // Letters whose Windows-1252 bytes would read as one UTF-8 letter keep
    // their own: what is written back is what was read.
    for (const std::string& tricky : {std::string("\xC3\x83\xC2\xBC"), std::string("S\xC3\x83\xC2\xBC" "d"),
                                      std::string("\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2"), std::string("\xC3\x83 \xC2\xBC")}) {
        SCOPED_TRACE(tricky);
        EXPECT_EQ(utf8FromText(textFromUtf8(tricky)), tricky);
    }
}

// The code page's edges, "Ÿ" (0x9F, the last of its own letters below 0xA0)
// and "ÿ" (0xFF), read as their bytes wherever typed text becomes the
// program's text, and show again as the same letters; letters of four bytes
// and Windows-1252 letters that only look like UTF-8 keep what they are.
TEST(ShownText, TheCodePagesEdgesFourByteLettersAndLookAlikesReadAsWhatTheyAre) {
    const struct {
        const char* what;
        std::string typed; // UTF-8, as a box gives it
        std::string text;  // the program's text
        std::vector<std::string> lost; // what Windows-1252 bytes would not give back
    } cases[] = {
        {"the last of 0x80-0x9F", "\xC5\xB8", "\x9F", {}},
        {"the last byte", "\xC3\xBF", "\xFF", {}},
        {"both in a name", "\xC5\xB8" "ber \xC3\xBF" "s", "\x9F" "ber \xFF" "s", {}},
        {"a letter of four bytes", "Site \xF0\x9F\x98\x80", "Site \xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
        // "ðŸ˜€" as four Windows-1252 letters: their bytes would read as one.
        {"a four-byte look-alike", "\xC3\xB0\xC5\xB8\xCB\x9C\xE2\x82\xAC", "\xC3\xB0\x9F\x98\x80", {"\xC3\xB0"}},
        // "Ã¿": its bytes would read as "ÿ".
        {"a two-byte look-alike", "\xC3\x83\xC2\xBF", "\xC3\x83\xBF", {"\xC3\x83"}},
        {"Greek and Cyrillic, each letter once", "\xCE\xB1\xCE\xB2\xCE\xB1 \xD0\xB0",
         "\xCE\xB1\xCE\xB2\xCE\xB1 \xD0\xB0", {"\xCE\xB1", "\xCE\xB2", "\xD0\xB0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textFromUtf8(c.typed), c.text);
        EXPECT_EQ(utf8FromText(c.text), c.typed) << "shown as typed";
        EXPECT_EQ(lettersCp1252Loses(c.typed), c.lost);
        if (c.lost.empty()) { EXPECT_EQ(utf8ToCp1252(c.typed), c.text); }
    }
}
