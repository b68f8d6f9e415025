// The text form of a head-code record: where the path of the project that
// stored it stands, and what a project keeps of a library's record.
#include <gtest/gtest.h>

#include "core/head_code_record.h"

namespace qor::test {
namespace {

// The path starts in its column behind a short record, a full one and one
// already stamped, for codes below and from 100 on; the owner reads it back.
TEST(HeadCodeRecord, ThePathStampStandsInItsColumn) {
    struct Case {
        int code;
        std::string record;
    };
    const Case cases[] = {
        {1, "01 15.0  80.00   0.50 STD1"},
        {7, "07 15.0  80.00   0.50 ABCDEFGHIJ"},
        {12, "12 15.0  80.00   0.50 STD1        /jobs/old.QOR"},
        {100, "100 15.0  80.00   0.50 STD1"},
        {400, "400 15.0  80.00   0.50 ABCDEFGHIJ  /jobs/old.QOR"},
    };
    for (const Case& c : cases) {
        const std::string stamped = headCodeStamped(c.record, c.code, "/jobs/new.QOR");
        EXPECT_EQ(stamped.find("/jobs/new.QOR"), std::size_t(headCodePathColumn(c.code) - 1)) << stamped;
        EXPECT_EQ(stamped.substr(0, 22), c.record.substr(0, 22)) << stamped;
        EXPECT_EQ(headCodeOwner(stamped, c.code), "/jobs/new.QOR");
    }
    EXPECT_EQ(headCodeOwner("01 15.0  80.00   0.50 STD1", 1), "");
}

// A library's record is kept as a project file keeps it; a reference that
// loses characters is noted with the code, as it was and as it is kept.
TEST(HeadCodeRecord, AReferenceLongerThanTheFileKeepsIsCutAndNoted) {
    HeadCodeReferenceCuts cuts;
    EXPECT_EQ(cuts.keep("03 20.0 115.000 0.350 Std K115", 3), "03 20.0 115.000 0.350 Std K115");
    EXPECT_EQ(cuts.keep("01 15.0  80.00   0.50 STD1        /jobs/a.QOR", 1), "01 15.0  80.00   0.50 STD1    ");
    EXPECT_FALSE(cuts.any());
    EXPECT_EQ(cuts.keep("05 20.0 200.000 0.500 Storage 20 K200", 5), "05 20.0 200.000 0.500 Storage ");
    EXPECT_EQ(cuts.keep("100 20.0 242.000 0.500 Std 20 K242", 100), "100 20.0 242.000 0.500 Std 20 ");
    ASSERT_TRUE(cuts.any());
    const std::string m = cuts.message("/lib/user.hcl");
    EXPECT_NE(m.find("05  \"Storage 20 K200\" is kept as \"Storage\""), std::string::npos) << m;
    EXPECT_NE(m.find("100  \"Std 20 K242\" is kept as \"Std 20\""), std::string::npos) << m;
    EXPECT_NE(m.find("/lib/user.hcl"), std::string::npos) << m;
}

// A letter Windows-1252 has not ("\xC5\x81", L with a stroke) is kept as its
// two UTF-8 bytes. Where a record is cut at a column that falls between
// them, the letter is left out whole, never halved into two other letters; a
// field read from its columns takes a letter begun in its last column, and
// the next field starts after it.
TEST(HeadCodeRecord, ACutInsideALetterCutsAtAWholeLetter) {
    const std::string L = "\xC5\x81";
    const std::string record = "01 15.0  80.00   0.35 K80 Pen" + L; // the letter in columns 30 and 31
    ASSERT_EQ(record.size(), 31u);
    const std::string stamped = "01 15.0  80.00   0.35 K80 Penda" + L + " /jobs/a.QOR"; // columns 32 and 33
    HeadCodeReferenceCuts cuts;
    const struct {
        const char* cut;
        std::string made, expected;
    } cases[] = {
        {"as a project file reads it", headCodeRecordAsRead(record), "01 15.0  80.00   0.35 K80 Pen "},
        {"as a project keeps it", cuts.keep(record, 1), "01 15.0  80.00   0.35 K80 Pen"},
        {"its reference typed", makeHeadCodeRecord(1, 15, 80, 0.35, "Pendants " + L, ""),
         "01 15.0  80.00   0.35 Pendants  "},
        {"renumbered", headCodeRenumbered(5, "07 15.0  80.00   0.35 Pendants   " + L + "x"),
         "05 15.0  80.00   0.35 Pendants   "},
        {"stamped", headCodeStamped("01 15.0  80.00   0.35 K80 Penda" + L, 1, "/jobs/b.QOR"),
         "01 15.0  80.00   0.35 K80 Penda   /jobs/b.QOR"},
        {"its reference read", headCodeColumns(stamped, headCodeReferenceCols(1)), "K80 Penda" + L},
        {"its owner read", headCodeOwner(stamped, 1), "/jobs/a.QOR"},
        {"what a project file would not keep", headCodeReferenceBeyondKept(record), L},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.expected) << c.cut;
    ASSERT_TRUE(cuts.any());
    EXPECT_NE(cuts.message("").find("01  \"K80 Pen\xC5\x81\" is kept as \"K80 Pen\""), std::string::npos)
        << cuts.message("");
}

// A record is in its place when it is numbered with its code, leading
// blanks aside, or holds nothing. Only digits number a record: one edited by
// hand to begin with letters, or with a digit and a letter, is out of place
// (and never read as a number that is not there).
TEST(HeadCodeRecord, ARecordIsInPlaceOnlyWhenItsDigitsGiveItsCode) {
    const struct {
        std::string record;
        int code;
        bool inPlace;
    } cases[] = {
        {"01 15.0  80.00   0.35 K80 Pend", 1, true},
        {"02 15.0  57.00   0.35 K57 Pend", 1, false},
        {"   01 15.0  80.00   0.35 K80", 1, true},
        {"   02 15.0  57.00   0.35 K57", 1, false},
        {"Ab 15.0  80.00   0.35 K80 Pend", 1, false},
        {"K80 15.0  80.00   0.35", 80, false},
        {"1a 15.0  80.00   0.35 K80 Pend", 1, false},
        {"0x01 15.0  80.00   0.35 K80", 1, false},
        {"123 15.0 242.00   0.35 K242", 123, true},
        {"00001 15.0  80.00   0.35", 1, false},
        {"", 1, true},
        {std::string(30, ' '), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.record + "\"");
        EXPECT_EQ(headCodeInPlace(c.record, c.code), c.inPlace);
    }
}

} // namespace
} // namespace qor::test
