// The Qt boundary: stored Windows-1252 text, paths and the program's own
// UTF-8 texts show alike through one decoder, and each keeps its bytes on
// the way back.
#include <gtest/gtest.h>

#include "platform/ui/qt_text.h"

using namespace qor;

TEST(QtText, StoredTextIsWindows1252) {
    const std::string stored = "\x80 5 m\xB2 Caf\xE9";
    const QString shown = qtFromCp1252(stored);
    EXPECT_EQ(shown, QString::fromUtf8("\u20AC 5 m\u00B2 Caf\u00E9"));
    EXPECT_EQ(textFromQt(shown), stored);
    // No letter becomes "?": one Windows-1252 lacks keeps its UTF-8 bytes.
    EXPECT_EQ(textFromQt(QString::fromUtf8("\u6F22 ok")), "\xE6\xBC\xA2 ok");
}

TEST(QtText, ProgramTextIsUtf8) {
    const std::string own = "Caf\u00E9 \u2013 QOR";
    EXPECT_EQ(qtFromUtf8(own), QString::fromUtf8("Caf\u00E9 \u2013 QOR"));
    EXPECT_EQ(utf8FromQt(qtFromUtf8(own)), own);
    // One decoder: UTF-8 shows as UTF-8 whichever name is used, and a
    // message joining a project's Windows-1252 text with a UTF-8 path shows
    // both right.
    EXPECT_EQ(qtFromCp1252(own), qtFromUtf8(own));
    const std::string mixed = "Fl\xFC" "ssigkeit: /home/B\xC3\xBCro/\xE6\x97\xA5.QOR";
    EXPECT_EQ(qtFromUtf8(mixed), QString::fromUtf8("Fl\u00FCssigkeit: /home/B\u00FCro/\u65E5.QOR"));
    EXPECT_EQ(qtFromCp1252(mixed), qtFromUtf8(mixed));
}

// A path typed or chosen keeps its UTF-8; a text a box was filled with comes
// back as the bytes it was filled with, and a typed text keeps every letter.
TEST(QtText, PathsAndFilledTextsKeepTheirBytes) {
    EXPECT_EQ(pathFromQt(QString::fromUtf8("/home/\u8A2D/S\u00FC" "d\\x.QOR")), "/home/\xE8\xA8\xAD/S\xC3\xBC" "d\\x.QOR");
    const std::vector<std::string> filled = {"Hala \xC5\x81\xF3" "d\xC5\xBA", "Halle S\xFC" "d"};
    EXPECT_EQ(textFromQt(QString::fromUtf8("Hala \u0141\u00F3" "d\u017A"), filled), filled[0]);
    EXPECT_EQ(textFromQt(QString::fromUtf8("Halle S\u00FC" "d"), filled), filled[1]);
    EXPECT_EQ(textFromQt(QString::fromUtf8("Nowa \u0141\u00F3" "d\u017A"), filled), "Nowa \xC5\x81\xF3" "d\xC5\xBA");
    EXPECT_EQ(textFromQt(QString::fromUtf8("Nowa \u0141\u00F3" "d\u017A")), "Nowa \xC5\x81\xF3" "d\xC5\xBA");
}
