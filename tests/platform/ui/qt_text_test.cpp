// The Qt boundary: stored text goes through Windows-1252, the program's own
// texts through UTF-8, and each keeps its bytes on the way back.
#include <gtest/gtest.h>

#include "platform/ui/qt_text.h"

using namespace qor;

TEST(QtText, StoredTextIsWindows1252) {
    const std::string stored = "\x80 5 m\xB2 Caf\xE9";
    const QString shown = qtFromCp1252(stored);
    EXPECT_EQ(shown, QString::fromUtf8("\u20AC 5 m\u00B2 Caf\u00E9"));
    EXPECT_EQ(cp1252FromQt(shown), stored);
    EXPECT_EQ(cp1252FromQt(QString::fromUtf8("\u6F22 ok")), "? ok");
}

TEST(QtText, ProgramTextIsUtf8) {
    const std::string own = "Caf\u00E9 \u2013 QOR";
    EXPECT_EQ(qtFromUtf8(own), QString::fromUtf8("Caf\u00E9 \u2013 QOR"));
    EXPECT_EQ(utf8FromQt(qtFromUtf8(own)), own);
    // The same bytes read the other way are different characters.
    EXPECT_NE(qtFromCp1252(own), qtFromUtf8(own));
}
