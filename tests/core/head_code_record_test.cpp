// The text form of a head-code record: where the path of the project that
// stored it stands, and what a project keeps of a library's record.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>

#include "core/head_code_record.h"
#include "platform/text.h"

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

// A figure is read only whole. Each figure of a record written across the
// first or the last of its columns (a character joined to it just outside
// them), or beside another in them, or a figure alone in the column between
// the orifice and the K factor, makes the record no record, naming the
// figure, its columns and what they read; at codes of two digits and from
// 100 on, whose fields stand one column further right. The K factor is read
// into the blank before the pressure, so a pressure written into that blank
// is told as the K factor's. Records written as every writer writes them
// read whole, figure by figure.
TEST(HeadCodeRecord, AFigureRunningPastItsColumnsIsNamedAndNotRead) {
    const struct {
        std::string afterCode; // the record after its code
        const char* field;     // the figure named; nullptr: read whole
        std::string cut;       // what is said of it, columns of a two-digit code
        std::array<const char*, 3> read;
    } cases[] = {
        {"115.0  80.00   0.50 STD1", "orifice", "(columns 4 to 7) reads \"15.0\", cut from \"CC115.0\" written across its first column", {"15.0", "80.00", "0.50"}},
        {"  11.5 57.00   0.50", "orifice", "(columns 4 to 7) reads \"11.\", cut from \"11.5\" written across its last column", {"11.", "57.00", "0.50"}},
        {" 1 15  80.00   0.50", "orifice", "(columns 4 to 7) holds \"1 15\", more than one figure", {"1 15", "80.00", "0.50"}},
        {" 8.0 157.00    0.50 STD1", "K factor", "(columns 9 to 15) reads \"57.00\", cut from \"157.00\" written across its first column", {"8.0", "57.00", "0.50"}},
        {" 11.0      115.2      0.50", "K factor", "(columns 9 to 15) reads \"11\", cut from \"115.2\" written across its last column", {"11.0", "11", "5.2"}},
        {" 11.0 57 00   0.50", "K factor", "(columns 9 to 15) holds \"57 00\", more than one figure", {"11.0", "57 00", "0.50"}},
        {" 11.0       1000.50 STD1", "K factor", "(columns 9 to 15) reads \"1\", cut from \"1000.50\" written across its last column", {"11.0", "1", "000.50"}},
        {" 11.0  57.00     0.50", "minimum pressure", "(columns 16 to 21) reads \"0.\", cut from \"0.50\" written across its last column", {"11.0", "57.00", "0."}},
        {" 11.0  57.00     12.5", "minimum pressure", "(columns 16 to 21) reads \"12\", cut from \"12.5\" written across its last column", {"11.0", "57.00", "12"}},
                {" 11.0  57.00  1 0.5 STD1", "minimum pressure", "(columns 16 to 21) holds \"1 0.5\", more than one figure", {"11.0", "57.00", "1 0.5"}},
        {"     8   5.6   12.5", "orifice", "(columns 4 to 7) is followed by \"8\" alone in column G, where no figure is read", {"", "5.6", "12.5"}},
        {" 15.0  80.00   0.50 STD1", nullptr, "", {"15.0", "80.00", "0.50"}},
        {" 15.0  80.00   0.50STD1", "minimum pressure", "(columns 16 to 21) reads \"0.50\", cut from \"0.50STD1\" written across its last column", {"15.0", "80.00", "0.50"}},
        {" 10.0  57.000 0.500 K57", nullptr, "", {"10.0", "57.000", "0.500"}},
        {" 20.0 115.000 0.350 Std K115", nullptr, "", {"20.0", "115.000", "0.350"}},
        {"  8.0   0.57 100.00 ABCDEFGH", nullptr, "", {"8.0", "0.57", "100.00"}},
        {"", nullptr, "", {"", "", ""}},
    };
    for (const int code : {7, 99, 100, 400}) {
        const std::string cc = headCodeNumber(code);
        const int shift = headCodeShift(code);
        for (const auto& c : cases) {
            const std::string record = cc + c.afterCode;
            SCOPED_TRACE("\"" + record + "\"");
            const HeadCodeFigures f = headCodeFigures(record, code);
            EXPECT_EQ(f.orifice.text, c.read[0]);
            EXPECT_EQ(f.kFactor.text, c.read[1]);
            EXPECT_EQ(f.minPressure.text, c.read[2]);
            if (!c.field) {
                EXPECT_EQ(headCodeFigureCut(record, code), "");
                continue;
            }
            // The columns a two-digit code gives, moved for a longer one.
            std::string cut = c.cut;
            for (const char* n : {"(columns 4 to 7)", "(columns 9 to 15)", "(columns 16 to 21)"})
                if (const auto at = cut.find(n); at != std::string::npos) {
                    const int a = std::stoi(cut.substr(at + 9)), b = std::stoi(cut.substr(cut.find(" to ", at) + 4));
                    cut.replace(at, std::string(n).size(),
                                "(columns " + std::to_string(a + shift) + " to " + std::to_string(b + shift) + ")");
                }
            if (const auto at = cut.find("CC"); at != std::string::npos) cut.replace(at, 2, cc);
            if (const auto at = cut.find("column G"); at != std::string::npos)
                cut.replace(at + 7, 1, std::to_string(8 + shift));
            EXPECT_EQ(headCodeFigureCut(record, code), "its " + std::string(c.field) + " " + cut);
        }
    }
}

// A figure's columns blank while a figure stands after them (in a later
// figure's columns, in the blank column before the reference, or as the
// reference's first word) make the record no record, naming the blank
// figure and where the figure after it stands: as a record typed with tabs
// and saved by an editor that expands them, or a pressure typed a column or
// a field too far right. At code 100 every column is one further right. A
// record with every figure blank, or a blank figure with only words after
// it, reads as it always did.
TEST(HeadCodeRecord, AFigureWrittenAFieldTooFarRightIsNamed) {
    const struct {
        int code;
        std::string record;
        std::string cut; // empty: read as written
        std::array<const char*, 3> read;
    } cases[] = {
        {1, "01      15.0    80.00   0.35 K80 Pend",
         "its orifice (columns 4 to 7) is blank, while \"15.0\" stands after it in columns 9 to 12", {"", "15.0", "80.00"}},
        {1, "01 15.0  80.00       1 K80 Pend",
         "its minimum pressure (columns 16 to 21) is blank, while \"1\" stands after it in column 22",
         {"15.0", "80.00", ""}},
        {1, "01 15.0  80.00         1.00 K80",
         "its minimum pressure (columns 16 to 21) is blank, while \"1.00\" stands after it in columns 24 to 27",
         {"15.0", "80.00", ""}},
        {1, "01 15.0          0.50 STD",
         "its K factor (columns 9 to 15) is blank, while \"0.50\" stands after it in columns 18 to 21",
         {"15.0", "", "0.50"}},
        {1, "01        80.00",
         "its orifice (columns 4 to 7) is blank, while \"80.00\" stands after it in columns 11 to 15",
         {"", "80.00", ""}},
        {100, "100 12.9   +74.8      3 Std",
         "its minimum pressure (columns 17 to 22) is blank, while \"3\" stands after it in column 23",
         {"12.9", "+74.8", ""}},
        {100, "100      15.0    80.00   0.35 K80",
         "its orifice (columns 5 to 8) is blank, while \"15.0\" stands after it in columns 10 to 13",
         {"", "15.0", "80.00"}},
        // Read as they always were.
        {1, "01", "", {"", "", ""}},
        {1, "01                    80.00 K80", "", {"", "", ""}},
        {1, "01 15.0  80.00         K80 1.00", "", {"15.0", "80.00", ""}},
        {1, "01 15.0  80.00   0.50 1.00", "", {"15.0", "80.00", "0.50"}},
        {100, "100 15.0  80.00   0.50 2 heads", "", {"15.0", "80.00", "0.50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.record + "\"");
        const HeadCodeFigures f = headCodeFigures(c.record, c.code);
        EXPECT_EQ(f.orifice.text, c.read[0]);
        EXPECT_EQ(f.kFactor.text, c.read[1]);
        EXPECT_EQ(f.minPressure.text, c.read[2]);
        EXPECT_EQ(headCodeFigureCut(c.record, c.code), c.cut);
    }
}

// A record whose figures stand out of their columns is shown with them
// aligned as the program writes them, where its figures can be told apart
// (a code of two or three digits, then three plain numbers that fit their
// fields), its reference after them; otherwise nothing is shown.
TEST(HeadCodeRecord, ARecordIsShownAlignedWhereItsFiguresCanBeToldApart) {
    const struct {
        std::string record, aligned;
    } cases[] = {
        {"01 8.5 57.00     0.35", "01  8.5  57.00   0.35"},
        {"01      15.0    80.00   0.35 K80 Pend", "01 15.0  80.00   0.35 K80 Pend"},
        {"   07 15.0 80.00 0.5", "07 15.0  80.00    0.5"},
        {"100 12.9   +74.8      3 Std", "100 12.9  +74.8      3 Std"},
        {"02 11.0      115.2      0.50 K115   x", "02 11.0  115.2   0.50 K115   x"},
        {"01 15.0  80.00   0.50 STD1", "01 15.0  80.00   0.50 STD1"},
        {"01 8.557.00 0.35", ""},            // two figures joined
        {"01 15.0 80.00 K80", ""},           // two figures only
        {"01 115.0 80.00 0.35", ""},         // an orifice wider than its columns
        {"01 15.0 1150.000 0.35", ""},       // a K factor wider than its columns
        {"01 15.0 8O.00 0.35", ""},          // no number
        {"' sprinklers of level 2", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(headCodeAligned(c.record), c.aligned) << c.record;
    // In a place: the code as written in its place's width, or the place's
    // code where the record begins with a figure; tabs are gaps as blanks
    // are; a figure's columns holding parts of two figures, or a reference
    // begun a column early, are no bar.
    const struct {
        int code;
        std::string record, aligned;
    } placed[] = {
        {1, "01 8.5 57.00 0.35 Std K57", "01  8.5  57.00   0.35 Std K57"},
        {1, "01 15.0 80.00 0.35 K80", "01 15.0  80.00   0.35 K80"},
        {1, "01 15.0  80.00  0.35 K80 Pend", "01 15.0  80.00   0.35 K80 Pend"},
        {1, "01\t15.0\t80.00\t0.35\tK80", "01 15.0  80.00   0.35 K80"},
        {7, "7\t15.0 \t 80.00\t\t0.35", "07 15.0  80.00   0.35"},
        {5, "5  15.0  80.00   0.50", "05 15.0  80.00   0.50"},
        {1, "1 15.0 80.00 0.35", "01 15.0  80.00   0.35"},
        {7, "007 15.0 80.00 0.5 K80", "07 15.0  80.00    0.5 K80"},
        {4, "12.5 115.0 0.35 X", "04 12.5  115.0   0.35 X"},
        {101, "101  6.4      999.99  2", "101  6.4 999.99      2"},
        {101, "101\t6.4\t80\t1.25", "101  6.4     80   1.25"},
        {1, "100 15.0  80.00   0.50", ""},   // no two-digit code
        {100, "99 15.0  80.00   0.50 K", ""}, // no three-digit code
        {1, "+5   40  50   3.000 N  1 0", ""},
        {1, "01 -5.0 80.00 0.35", ""},       // below 0: no record, aligned or not
        {1, "12 notes on level 2", ""},
    };
    // A reference begun in the column before its own would lose its first
    // letter: no record is taken so (the figures themselves read whole).
    std::string why;
    EXPECT_FALSE(readsAsHeadCodeRecord("01 15.0  80.00  0.35 K80 Pend", 1, &why));
    EXPECT_EQ(why, "its minimum pressure (columns 16 to 21) is followed by \"K80\" from column 22, where no figure is "
                   "read and the reference (from column 23) would lose its first letter");
    EXPECT_FALSE(readsAsHeadCodeRecord("100 15.0  80.00  0.35 K80", 100, &why));
    EXPECT_EQ(why, "its minimum pressure (columns 17 to 22) is followed by \"K80\" from column 23, where no figure is "
                   "read and the reference (from column 24) would lose its first letter");
    EXPECT_EQ(headCodeFigureCut("01 15.0  80.00  0.35 K80 Pend", 1), "");
    for (const auto& c : placed) {
        SCOPED_TRACE("\"" + c.record + "\" as code " + std::to_string(c.code));
        const std::string aligned = headCodeAligned(c.record, c.code);
        EXPECT_EQ(aligned, c.aligned);
        if (aligned.empty()) continue;
        const int columns = aligned.size() > 2 && aligned[2] != ' ' ? 100 : 1;
        EXPECT_TRUE(readsAsHeadCodeRecord(aligned, columns));
    }
    EXPECT_EQ(headCodeAlignAdvice("01 8.5 57.00     0.35", "in the file, and open it again"),
              "A head-code record holds each figure in its own columns: the orifice in columns 4 to 7, the K factor in "
              "columns 9 to 15 and the minimum pressure in columns 16 to 21, each one column further right from code "
              "100 on. With its figures so aligned that record reads \"01  8.5  57.00   0.35\": align it so in the "
              "file, and open it again.");
    EXPECT_EQ(headCodeAlignAdvice("01 8.557.00 0.35", "in the file, and open it again"),
              headCodeFigureColumnsText() + " Align the figures of that record so in the file, and open it again.");
}

// What a line in a record's place is asked: wherever its figures stand
// apart, to be aligned, shown aligned as its place reads it (its own code
// where that reads there, else its place's; any code's width where Load
// renumbers it); where they stand apart but one fits no field, to be put
// right; nothing only where it holds no record's figures. No line that
// holds figures is left to be taken out, and a tab quoted is shown.
TEST(HeadCodeRecord, ALineHoldingFiguresApartIsAskedToBeAlignedInItsPlace) {
    const std::string where = "in the file, and open it again";
    const std::string putRight = headCodeFigureColumnsText() + " Put the figures of that record right " + where + ".";
    const struct {
        int code;
        bool renumbered;
        std::string line, aligned; // "" with putRight: put right; "" without: no advice
        bool putRight = false;
    } cases[] = {
        {100, false, "01 15.0 80.00 0.35 K80", "100 15.0  80.00   0.35 K80"},
        {150, false, "5  15.0  80.00   0.50", "150 15.0  80.00   0.50"},
        {150, false, "01\t15.0\t80.00\t0.35\tK80", "150 15.0  80.00   0.35 K80"},
        {150, false, "450 15.0 80.00 0.5", "150 15.0  80.00    0.5"},
        {100, false, "007 15.0 80.00 0.5 K80", "100 15.0  80.00    0.5 K80"},
        {1, false, "100 15.0  80.00   0.50", "01 15.0  80.00   0.50"},
        {7, true, "007 15.0 80.00 0.5 K80", "07 15.0  80.00    0.5 K80"},
        {48, true, "\t48 27.5   362.46 1.53 \tStd K57", "48 27.5 362.46   1.53 Std K57"},
        {91, true, "91\t 22.4 122.34   0.409\tK80", "91 22.4 122.34  0.409 K80"},
        {26, true, "    026  23.2\t \t 159.2   \t6", "26 23.2  159.2      6"},
        {150, true, "5  15.0  80.00   0.50", "05 15.0  80.00   0.50"},
        {1, false, "01 15.0 2420.000 0.5", "", true},
        {100, false, "5 15.0 242.000 0.5", "", true},
        {3, false, "12.5 242.000 0.5", "", true},
        {1, false, "\t3033.00 364.3  1.15   K80", "", true},
        {1, false, "' note", ""},
        {1, false, "+5   40  50   3.000 N  1 0", ""},
        {1, false, "heads on level 2 to follow", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.line + "\" as code " + std::to_string(c.code) + (c.renumbered ? ", renumbered" : ""));
        ASSERT_FALSE(headCodeLine(c.line, c.code, c.renumbered).why.empty());
        const std::string advice = headCodeRecordAdvice(c.line, c.code, c.renumbered, where);
        if (!c.aligned.empty()) {
            EXPECT_EQ(advice, headCodeFigureColumnsText() + " With its figures so aligned that record reads \"" +
                                  c.aligned + "\": align it so " + where + ".");
            // Typed in, it reads in that place with the figures of the line.
            const HeadCodeLine back = headCodeLine(c.aligned, c.code, c.renumbered);
            ASSERT_EQ(back.why, "");
            const HeadCodeFigures was = headCodeFigures(c.aligned, c.aligned[2] == ' ' ? 1 : 100);
            const HeadCodeFigures now = headCodeFigures(back.record, c.code);
            EXPECT_EQ(now.orifice.text, was.orifice.text);
            EXPECT_EQ(now.kFactor.text, was.kFactor.text);
            EXPECT_EQ(now.minPressure.text, was.minPressure.text);
        } else {
            EXPECT_EQ(advice, c.putRight ? putRight : "");
        }
    }
    // A tab in a figure's text, or in the run it is cut from, is shown.
    const struct {
        std::string record, why;
    } tabbed[] = {
        {"01 15.0  80.00   0.50\tK80",
         "its minimum pressure (columns 16 to 21) reads \"0.50\", cut from \"0.50\xE2\x86\x92K80\" written across its last "
         "column"},
        {"02 3  \t 5506.51  \t8", "its orifice (columns 4 to 7) holds \"3  \xE2\x86\x92\", more than one figure"},
        {"\t01 15.0  80.00   0.50 K", "it begins with \"\xE2\x86\x92" "01\", where a head-code record begins with its code in 2 digits"},
    };
    for (const auto& c : tabbed) {
        std::string why;
        EXPECT_FALSE(readsAsHeadCodeRecord(c.record, c.record[1] == '2' ? 2 : 1, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(why.find('\t'), std::string::npos);
    }
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// The figures of a record in the columns of its code, read here on their
// own from the record's layout (code in two digits: the orifice in columns 4
// to 7, the K factor 9 to 15, the pressure 16 to 21; one further right from
// code 100), not through the reader under test.
std::array<std::string, 3> columnsRead(const std::string& record, int code) {
    const std::size_t shift = code >= 100 ? 1 : 0;
    const auto cols = [&](std::size_t first, std::size_t last) {
        first += shift, last += shift;
        if (record.size() < first) return std::string();
        const std::string t = record.substr(first - 1, last - first + 1);
        const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    return {cols(4, 7), cols(9, 15), cols(16, 21)};
}

// Random records as a designer may type them: a code written in its width,
// one digit fewer or a zero more, or left out; three figures of every
// width that fits their fields; gaps of 1 to 8 blanks, a raw tab, or a tab
// expanded to every 8th column, or each figure in its columns; a reference
// or none. Each record is either
// taken with the figures it was typed with, read from its columns apart
// from the reader, or refused, and then shown aligned in a form that the
// same reading reads back with those figures; no record is ever read as
// other figures, and none of them is told to be taken out. The old
// layout's road of the last-state file reads each the same way.
TEST(HeadCodeRecord, RandomMisspacedRecordsAreReadAsTypedOrShownAligned) {
    const char* orifices[] = {"8", "8.0", "11.5", "15.0", "20", "5.6", "6.4", "12.5"};
    const char* kFactors[] = {"5.6", "57.00", "80", "115.2", "161.3", "0.75", "242.00", "57.000", "999.99", "115.0"};
    const char* pressures[] = {"0.5", "0.50", "1.25", "12.5", "5", "100.00", "0.350", "0.700", "2"};
    const char* references[] = {"", "K80", "Std K57", "K80 Pend", "X", "Pend"};
    std::mt19937 rng(20261217);
    const auto pick = [&rng](const auto& list) { return std::string(list[rng() % std::size(list)]); };
    int taken = 0, refused = 0, alignedBack = 0, headTaken = 0;
    for (int round = 0; round < 3000; ++round) {
        const int code = rng() % 3 == 0 ? 100 + int(rng() % 300) : 1 + int(rng() % 99);
        // blanks, blanks, a raw tab, a tab expanded, or each figure in its
        // columns as the writer writes it
        const int gapKind = int(rng() % 5);
        const auto gap = [&] {
            return gapKind >= 2 ? std::string("\t") : std::string(1 + rng() % 8, ' ');
        };
        std::string written = headCodeNumber(code);
        const int codeKind = int(rng() % 10);
        if (codeKind == 0 && code < 10) written = std::to_string(code);      // "5"
        if (codeKind == 1 && code < 10) written = "00" + std::to_string(code); // "007"
        const std::string figures[] = {pick(orifices), pick(kFactors), pick(pressures)};
        // Left out before an orifice with a point, which no code has.
        const bool noCode = codeKind == 2 && figures[0].find('.') != std::string::npos;
        const std::string reference = pick(references);
        std::string typed = (noCode ? "" : written + gap()) + figures[0] + gap() + figures[1] + gap() + figures[2];
        if (!reference.empty()) typed += gap() + reference;
        std::string record;
        if (gapKind == 4) {
            const auto right = [](const std::string& t, std::size_t w) { return std::string(w - t.size(), ' ') + t; };
            record = written + right(figures[0], 5) + right(figures[1], 7) + right(figures[2], 7) +
                     (reference.empty() ? "" : " " + reference);
            if (noCode) record = figures[0] + " " + figures[1] + " " + figures[2];
        } else if (gapKind == 3) {
            for (const char ch : typed)
                if (ch == '\t') record.append(8 - record.size() % 8, ' ');
                else record += ch;
        } else {
            record = typed;
        }
        SCOPED_TRACE("\"" + record + "\" as code " + std::to_string(code));
        const HeadCodeLine read = headCodeLine(record, code);
        if (read.why.empty()) {
            ++taken;
            const auto got = columnsRead(read.record, code);
            EXPECT_EQ(got[0], figures[0]);
            EXPECT_EQ(got[1], figures[1]);
            EXPECT_EQ(got[2], figures[2]);
            if (!reference.empty()) {
                EXPECT_EQ(Trim(headCodeColumns(read.record, {headCodeReferenceCols(code).first, 40})), reference);
            }
        } else {
            ++refused;
            const std::string aligned = headCodeAligned(record, code);
            EXPECT_FALSE(aligned.empty()) << read.why;
            EXPECT_TRUE(headCodeLine(aligned, code).why.empty()) << headCodeLine(aligned, code).why;
            const auto got = columnsRead(aligned, code);
            EXPECT_EQ(got[0], figures[0]);
            EXPECT_EQ(got[1], figures[1]);
            EXPECT_EQ(got[2], figures[2]);
            alignedBack += got[0] == figures[0] && got[1] == figures[1] && got[2] == figures[2];
            const std::string advice = headCodeRecordAdvice(record, code, false, "in the file, and open it again");
            EXPECT_NE(advice.find("that record reads \"" + headCodeQuoted(aligned) + "\""), std::string::npos) << advice;
        }
        // A last-state file's "HEAD" line: taken with the same figures, or
        // refused there too.
        const std::string head = headCodeOfHeadLine("HEAD " + record, code);
        if (headCodeLine(head, code).why.empty()) {
            ++headTaken;
            const auto got = columnsRead(head, code);
            EXPECT_EQ(got[0], figures[0]);
            EXPECT_EQ(got[1], figures[1]);
            EXPECT_EQ(got[2], figures[2]);
        }
    }
    std::printf("random records: %d taken as typed, %d refused, %d of them aligned and read back alike; "
                "%d taken from HEAD lines\n",
                taken, refused, alignedBack, headTaken);
    EXPECT_GT(taken, 400);
    EXPECT_GT(refused, 1000);
    EXPECT_EQ(alignedBack, refused);
}

} // namespace
} // namespace qor::test
