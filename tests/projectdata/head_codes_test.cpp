// Head codes tab commands: the record layout, add, edit, library load and
// save; water supplies: add, edit, the 50-supply limit and the box rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/head_code_record.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "projectdata/head_codes.h"
#include "projectdata/water_supplies.h"
#include "projectdata_fixture.h"

namespace qor::test {
namespace {

using Fields = std::array<std::string, 4>;

struct HeadCodes : ProjectDataFixture {
    int add(const Fields& f) {
        EXPECT_TRUE(startHeadCodeAdd(s));
        return saveHeadCode(s, -1, f);
    }
    std::string rec(int row) { return s.HeadCodeTable[std::size_t(row)]; }
};

TEST_F(HeadCodes, AddInAnUntitledProjectStoresTheFullRecord) {
    EXPECT_EQ(add({"15", "80", "0.5", "STD1"}), 0);
    EXPECT_EQ(rec(1), "01 15.0  80.00   0.50 STD1        [Untitled]");
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);
    EXPECT_EQ(s.IntVars[iv::HeadCodeAddMode], 0);
    EXPECT_GE(s.IntVars[iv::ProjectDataEdits], 1);
    // The selection shows it back field by field, the reference as the
    // project file keeps it: a longer one is cut at Save, with a word.
    add({"15", "80", "0.5", "ABCDEFGH"});
    EXPECT_TRUE(ui.host.messages.empty());
    ui.host.replies = {MsgReply::OK};
    add({"8", "0.567", "", "ABCDEFGHIJKLM"});
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("03  \"ABCDEFGHIJKLM\" is kept as \"ABCDEFGH\""), std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_EQ(rec(2).substr(22, 10), "ABCDEFGH  ");
    EXPECT_EQ(rec(3).substr(0, 32), "03  8.0   0.57   0.00 ABCDEFGH  ");
    const auto shown = headCodeSelectionFields(rec(2), 1);
    EXPECT_EQ(shown, (std::array<std::string, 4>{"15.0", "80.00", "0.50", "ABCDEFGH  "}));
}

// A record is one line of a library: the path of a project whose name
// holds a line break does not go into it; the record is stamped as a
// project not yet saved would stamp it, and remains the project's own.
// A reference holds a letter Windows-1252 has not as its UTF-8 bytes (a
// library's "Ł"): cut to what a project file keeps, it loses that letter
// whole, never one of its bytes.
TEST_F(HeadCodes, AReferenceIsCutAtALetterNotInsideOne) {
    const struct {
        int code;
        const char* typed;
        const char* kept;
        bool told;
    } cases[] = {
        {1, "ABCDEFG\xC5\x81", "ABCDEFG", true},
        {1, "ABCDEF\xC5\x81", "ABCDEF\xC5\x81", false},
        {1, "\xC5\x81\xC5\x81\xC5\x81\xC5\x81x", "\xC5\x81\xC5\x81\xC5\x81\xC5\x81", true},
        {100, "ABCDEF\xC5\x81", "ABCDEF", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + utf8FromText(c.typed));
        ui.host.clear();
        for (int k = 1; k < c.code; ++k) s.HeadCodeTable[std::size_t(k)] = makeHeadCodeRecord(k, 10, 80, 0.5, "R", "");
        s.IntVars[iv::HeadCodeCount] = c.code - 1;
        ui.host.replies = {MsgReply::OK};
        EXPECT_EQ(add({"15", "80", "0.5", c.typed}), c.code - 1);
        const std::string front = makeHeadCodeRecord(c.code, 15, 80, 0.5, "", "").substr(0, 22 + std::size_t(headCodeShift(c.code)));
        EXPECT_EQ(rec(c.code).rfind(front + c.kept + " ", 0), 0u) << rec(c.code);
        if (!c.told) {
            EXPECT_TRUE(ui.host.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string told = "\"" + utf8FromText(c.typed) + "\" is kept as \"" + utf8FromText(c.kept) + "\"";
        EXPECT_NE(ui.host.messages[0].text.find(told), std::string::npos) << ui.host.messages[0].text;
    }
    // The same references from a library in UTF-8, loaded into that row.
    const auto lib = jobs / "letters.hcl";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("loaded ") + std::to_string(c.code) + " " + utf8FromText(c.typed));
        ui.host.clear();
        for (int k = 1; k < c.code; ++k) s.HeadCodeTable[std::size_t(k)] = makeHeadCodeRecord(k, 10, 80, 0.5, "R", "");
        s.IntVars[iv::HeadCodeCount] = c.code - 1;
        writeFile(lib, cp1252ToUtf8("01 15.0  80.00   0.50 ") + utf8FromText(c.typed) + "\r\n");
        ui.host.replies = {MsgReply::OK};
        ASSERT_EQ(loadHeadCodeLibrary(s, lib.string()), 1);
        const std::string front = makeHeadCodeRecord(c.code, 15, 80, 0.5, "", "").substr(0, 22 + std::size_t(headCodeShift(c.code)));
        EXPECT_EQ(RTrim(rec(c.code)), front + c.kept);
        if (!c.told) {
            EXPECT_TRUE(ui.host.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string told = "\"" + utf8FromText(c.typed) + "\" is kept as \"" + utf8FromText(c.kept) + "\"";
        EXPECT_NE(ui.host.messages[0].text.find(told), std::string::npos) << ui.host.messages[0].text;
    }
}

// Save refuses a supply box that holds no number, whatever brought the
// text in and whether the box was ever left: it says which box and what it
// holds, stores nothing and the entry goes on there.
TEST_F(HeadCodes, SaveRefusesASupplyBoxThatHoldsNoNumberWithAWord) {
    const struct {
        bool adding;
        int box;
        const char* text;
        const char* told;
    } cases[] = {
        {true, wt::PumpAdjustment, "7-3", "The text \"7-3\" in the pump adjustment is no number."},
        {true, wt::FirstPoint + 2, "1.234.5", "The text \"1.234.5\" in the flow of point 2 is no number."},
        {false, wt::FirstPoint + 5, ".", "The text \".\" in the pressure of point 3 is no number."},
        {false, wt::FirstPoint + 14, "5-2", "The text \"5-2\" in the flow of point 8 is no number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        project({});
        supplies({"None", "Town main", "Pump B"});
        ProjectDataForm f;
        openProjectData(s, f);
        const auto names = s.WaterSupplyNames;
        const auto points = s.WaterSupplyPoints;
        if (c.adding) {
            ASSERT_TRUE(startSupplyAdd(s, f));
            f.supplyName = "New pump";
            f.supplyPoints[0] = "0";
            f.supplyPoints[1] = "4.5";
        } else {
            ASSERT_EQ(startSupplyEdit(s, f, 2), 3);
        }
        (c.box == wt::PumpAdjustment ? f.pumpAdjustment : f.supplyPoints[std::size_t(c.box)]) = c.text;
        ui.host.clear();
        int goOnAt = -1;
        EXPECT_FALSE(saveSupply(s, f, &goOnAt));
        EXPECT_EQ(goOnAt, c.box);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Not a number");
        EXPECT_NE(ui.host.messages[0].text.find(c.told), std::string::npos) << ui.host.messages[0].text;
        EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 3);
        EXPECT_EQ(s.WaterSupplyNames, names);
        EXPECT_EQ(s.WaterSupplyPoints, points);
        EXPECT_EQ(s.IntVars[c.adding ? iv::SupplyAddMode : iv::SupplyEditMode], 1) << "the entry goes on";
    }
}

TEST_F(HeadCodes, APathWithALineBreakNeverEntersARecord) {
    s.sd[sdv::ProjectFilePath] = (jobs / "two\nlines.QOR").string();
    EXPECT_EQ(add({"15", "80", "0.5", "STD1"}), 0);
    EXPECT_EQ(rec(1), "01 15.0  80.00   0.50 STD1        [Untitled]");
    EXPECT_EQ(saveHeadCode(s, 0, {"15", "57", "0.5", "STD1"}), 0) << "still the project's own";
    const auto lib = jobs / "codes.hcl";
    ASSERT_TRUE(saveHeadCodeLibrary(s, lib.string()));
    EXPECT_EQ(readFile(lib), "01 15.0  57.00   0.50 STD1        [Untitled]\r\n");
}

TEST_F(HeadCodes, TenthCodeAndRowsFromOneHundredReadBackTheSameWay) {
    s.IntVars[iv::HeadCodeCount] = 9;
    add({"10", "57", "0.7", "R10"});
    EXPECT_EQ(rec(10).substr(0, 2), "10");
    s.IntVars[iv::HeadCodeCount] = 99;
    add({"12.5", "115", "0.75", "BIGONE"});
    EXPECT_EQ(rec(100), "100 12.5 115.00   0.75 BIGONE      [Untitled]");
    EXPECT_EQ(headCodeSelectionFields(rec(100), 99), (std::array<std::string, 4>{"12.5", "115.00", "0.75", "BIGONE    "}));
    EXPECT_TRUE(headCodeBelongsToProject(s, rec(100), 100));
}

TEST_F(HeadCodes, EditReplacesOnlyTheOpenProjectsRecords) {
    const auto job = titled();
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1        /elsewhere/other.QOR";
    s.HeadCodeTable[2] = "02 20.0 115.00   0.35 STD2"; // from a library: no owner
    s.HeadCodeTable[3] = "03 15.0  80.00   0.50 STD1        [Untitled]";
    s.IntVars[iv::HeadCodeCount] = 3;
    const std::string before = rec(1);
    EXPECT_EQ(saveHeadCode(s, 0, {"11", "57", "1", "NEW"}), -1);
    EXPECT_EQ(rec(1), before);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("/elsewhere/other.QOR"), std::string::npos);
    EXPECT_EQ(saveHeadCode(s, 1, {"11", "57", "1", "NEW"}), 1);
    EXPECT_EQ(rec(2), "02 11.0  57.00   1.00 NEW         " + job.string());
    EXPECT_EQ(saveHeadCode(s, 2, {"11", "57", "1", "NEW"}), 2);
    EXPECT_EQ(rec(3).substr(34), job.string());
    // The owner is matched without letter case over the open project's path.
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1        " + job.string() + "x";
    for (char& c : s.HeadCodeTable[1]) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(saveHeadCode(s, 0, {"9", "57", "1", "A"}), 0);
    EXPECT_EQ(ui.host.messages.size(), 1u);
}

TEST_F(HeadCodes, LoadAppendsRenumberedShortRecordsAndSkipsBlankLines) {
    for (int k = 1; k <= 5; ++k) s.HeadCodeTable[std::size_t(k)] = makeHeadCodeRecord(k, 15, 80, 0.5, "X", "");
    s.IntVars[iv::HeadCodeCount] = 5;
    const auto lib = jobs / "lib.hcl";
    writeFile(lib, "07 15.0  80.00   0.50 STD1        /jobs/a.QOR\r\n   \r\n"
                   "12  8.0  57.00   1.00 SMALLORIFICE\r\n\r\n33 20.0 115.00   0.35 LONGREF1234\r\n");
    EXPECT_EQ(loadHeadCodeLibrary(s, lib.string()), 3);
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 8);
    EXPECT_EQ(rec(6), "06 15.0  80.00   0.50 STD1    ");
    EXPECT_EQ(rec(7), "07  8.0  57.00   1.00 SMALLORI");
    EXPECT_EQ(rec(8), "08 20.0 115.00   0.35 LONGREF1");
    for (int k = 6; k <= 8; ++k) EXPECT_EQ(rec(k).size(), 30u);
    EXPECT_EQ(headCodeSelectionFields(rec(7), 6)[hcf::Orifice], "8.0");
    // The references cut are told once, by code, with the file; the path
    // after a reference that fits is no part of it.
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const std::string& told = ui.host.messages[0].text;
    EXPECT_EQ(ui.host.messages[0].title, "Head Codes");
    EXPECT_NE(told.find("07  \"SMALLORIFICE\" is kept as \"SMALLORI\""), std::string::npos) << told;
    EXPECT_NE(told.find("08  \"LONGREF1234\" is kept as \"LONGREF1\""), std::string::npos) << told;
    EXPECT_EQ(told.find("06  "), std::string::npos) << told;
    EXPECT_NE(told.find(lib.string()), std::string::npos) << told;
}

// Load reads each library line as File > New reads it, in the columns of
// the number it is written with: a line with a figure cut at the edge of its
// columns, or one that is no record, loads nothing, and the message names
// the library, the line and the figure, and asks for a record to be aligned.
// A library whose records land on codes 99 and 100, each keeping its
// columns, loads whole.
TEST_F(HeadCodes, LoadTakesALibraryWholeOrNothingOfIt) {
    const auto lib = jobs / "lib.hcl";
    const std::string good = "07 15.0  80.00   0.50 STD1\r\n";
    const auto aligned = [](const std::string& record) {
        return " A head-code record holds each figure in its own columns: the orifice in columns 4 to 7, the K "
               "factor in columns 9 to 15 and the minimum pressure in columns 16 to 21, each one column further right "
               "from code 100 on. With its figures so aligned that record reads \"" +
               record + "\": align it so in the library, and load it again.";
    };
    const struct {
        int count;          // records before the Load
        std::string library;
        std::string told;   // empty: loaded
    } cases[] = {
        {97, good + good + good, ""},
        {5, good + "\r\n08 11.0      115.2      0.50 K115\r\n" + good,
         " holds \"08 11.0      115.2      0.50 K115\" on its line 3: its K factor (columns 9 to 15) reads \"11\", cut "
         "from \"115.2\" written across its last column, so it is no head-code record.\r\n\r\nNo head code has been "
         "loaded." + aligned("08 11.0  115.2   0.50 K115")},
        {98, good + "09  11.5 57.00   0.50\r\n",
         " holds \"09  11.5 57.00   0.50\" on its line 2: its orifice (columns 4 to 7) reads \"11.\", cut from "
         "\"11.5\" written across its last column, so it is no head-code record.\r\n\r\nNo head code has been "
         "loaded." + aligned("09 11.5  57.00   0.50")},
        {5, good + "' sprinklers of level 2\r\n",
         " holds \"' sprinklers of level 2\" on its line 2: its orifice (columns 4 to 7) reads \"prin\", which is no "
         "number, so it is no head-code record.\r\n\r\nNo head code has been loaded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        for (int k = 1; k <= 400; ++k) s.HeadCodeTable[std::size_t(k)].clear();
        for (int k = 1; k <= c.count; ++k) s.HeadCodeTable[std::size_t(k)] = makeHeadCodeRecord(k, 15, 80, 0.5, "X", "");
        s.IntVars[iv::HeadCodeCount] = c.count;
        ui.host.clear();
        writeFile(lib, c.library);
        if (c.told.empty()) {
            EXPECT_EQ(loadHeadCodeLibrary(s, lib.string()), 3);
            EXPECT_TRUE(ui.host.messages.empty());
            EXPECT_EQ(rec(99), "99 15.0  80.00   0.50 STD1    ");
            EXPECT_EQ(rec(100), "100 15.0  80.00   0.50 STD1   ");
            EXPECT_EQ(headCodeSelectionFields(rec(100), 99)[hcf::KFactor], "80.00");
            continue;
        }
        EXPECT_EQ(loadHeadCodeLibrary(s, lib.string()), 0);
        EXPECT_EQ(s.IntVars[iv::HeadCodeCount], c.count);
        EXPECT_TRUE(rec(c.count + 1).empty());
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Head Codes");
        EXPECT_EQ(ui.host.messages[0].text, lib.string() + c.told);
    }
}

// Load judges each line as File > New does and loads the record it judged:
// a code alone is a record with every figure blank, a number of no code's
// width is refused, a line of blanks and tabs is passed over and takes no
// code, blanks before a record are no part of it, and a record whose
// figures stand a field too far right is refused naming the figure and
// where it stands, at two-digit codes and from 100 on. Nothing of a refused
// library is loaded.
TEST_F(HeadCodes, LoadReadsEachRecordAsWrittenOrRefusesNamingIt) {
    const auto lib = jobs / "lib.hcl";
    const auto aligned = [](const std::string& record) {
        return ".\r\n\r\nNo head code has been loaded. A head-code record holds each figure in its own columns: the "
               "orifice in columns 4 to 7, the K factor in columns 9 to 15 and the minimum pressure in columns 16 to "
               "21, each one column further right from code 100 on. With its figures so aligned that record reads \"" +
               record + "\": align it so in the library, and load it again.";
    };
    const std::string notLoaded = ".\r\n\r\nNo head code has been loaded.";
    using Figures = std::array<const char*, 3>;
    const struct {
        std::string library;
        std::vector<Figures> loaded; // each record's orifice, K factor and pressure as read
        std::string told = {};       // the refusal after the library's name
    } cases[] = {
        {"07\r\n", {{"", "", ""}}},
        {"5\r\n", {},
         " holds \"5\" on its line 1: it begins with \"5\", where a head-code record begins with its code in 2 "
         "digits, so it is no head-code record" + notLoaded},
        {"12.5\r\n", {},
         " holds \"12.5\" on its line 1: it begins with \"12.5\", where a head-code record begins with its code in "
         "2 digits, so it is no head-code record" + notLoaded},
        {"\t\r\n07 15.0  80.00   0.50 STD1\r\n \t \r\n\r\n08 20.0 115.00   0.35 K115\r\n",
         {{"15.0", "80.00", "0.50"}, {"20.0", "115.00", "0.35"}}},
        {"    01 15.0  80.00   0.50 STD1\r\n            02  8.0  57.00   1.00\r\n",
         {{"15.0", "80.00", "0.50"}, {"8.0", "57.00", "1.00"}}},
        {"100 12.9  74.80   0.35 Std\r\n", {{"12.9", "74.80", "0.35"}}},
        {"01      15.0    80.00   0.35 K80 Pend\r\n", {},
         " holds \"01      15.0    80.00   0.35 K80 Pend\" on its line 1: its orifice (columns 4 to 7) is blank, while "
         "\"15.0\" stands after it in columns 9 to 12, so it is no head-code record" +
             aligned("01 15.0  80.00   0.35 K80 Pend")},
        {"01 15.0  80.00   0.50\r\n01 15.0  80.00         1.00 K80\r\n", {},
         " holds \"01 15.0  80.00         1.00 K80\" on its line 2: its minimum pressure (columns 16 to 21) is blank, "
         "while \"1.00\" stands after it in columns 24 to 27, so it is no head-code record" +
             aligned("01 15.0  80.00   1.00 K80")},
        {"100 12.9   +74.8      3 Std\r\n", {},
         " holds \"100 12.9   +74.8      3 Std\" on its line 1: its minimum pressure (columns 17 to 22) is blank, "
         "while \"3\" stands after it in column 23, so it is no head-code record" +
             aligned("100 12.9  +74.8      3 Std")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        for (int k = 1; k <= 400; ++k) s.HeadCodeTable[std::size_t(k)].clear();
        s.IntVars[iv::HeadCodeCount] = 0;
        ui.host.clear();
        writeFile(lib, c.library);
        EXPECT_EQ(loadHeadCodeLibrary(s, lib.string()), int(c.loaded.size()));
        EXPECT_EQ(s.IntVars[iv::HeadCodeCount], int(c.loaded.size()));
        if (!c.told.empty()) {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].text, lib.string() + c.told);
            EXPECT_TRUE(rec(1).empty());
            continue;
        }
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
        for (std::size_t k = 0; k < c.loaded.size(); ++k) {
            const int code = int(k) + 1;
            EXPECT_EQ(rec(code).substr(0, 3), headCodeNumber(code) + " ");
            const HeadCodeFigures f = headCodeFigures(rec(code), code);
            EXPECT_EQ(f.orifice.text, c.loaded[k][0]);
            EXPECT_EQ(f.kFactor.text, c.loaded[k][1]);
            EXPECT_EQ(f.minPressure.text, c.loaded[k][2]);
            EXPECT_EQ(headCodeFigureCut(rec(code), code), "");
        }
    }
}

// A library saved as UTF-8 by a Linux editor reads as the same letters, in
// the same columns, as one saved as Windows-1252; saved over by the program
// it keeps the encoding it was found in.
TEST_F(HeadCodes, ALibraryInUtf8ReadsAsInWindows1252AndKeepsItsEncoding) {
    const std::string library = "01 15.0  80.00   0.50 S\xFC" "dK\xF6pf\r\n";
    const auto lib = jobs / "lib.hcl";
    for (bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "Windows-1252");
        writeFile(lib, utf8 ? cp1252ToUtf8(library) : library);
        s.IntVars[iv::HeadCodeCount] = 0;
        EXPECT_EQ(loadHeadCodeLibrary(s, lib.string()), 1);
        EXPECT_EQ(rec(1), "01 15.0  80.00   0.50 S\xFC" "dK\xF6pf ");
        ui.host.replies.push_back(MsgReply::Yes); // over the existing file
        EXPECT_TRUE(saveHeadCodeLibrary(s, lib.string()));
        const std::string saved = rec(1) + "\r\n";
        EXPECT_EQ(readFile(lib), utf8 ? cp1252ToUtf8(saved) : saved);
    }
}

TEST_F(HeadCodes, LoadPastFourHundredIsRefusedBeforeAnythingChanges) {
    s.IntVars[iv::HeadCodeCount] = 398;
    const auto lib = jobs / "lib.hcl";
    writeFile(lib, "01 15.0  80.00   0.50 A\r\n02 15.0  80.00   0.50 B\r\n03 15.0  80.00   0.50 C\r\n");
    EXPECT_EQ(loadHeadCodeLibrary(s, lib.string()), 0);
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 398);
    EXPECT_TRUE(rec(399).empty());
    ASSERT_EQ(ui.host.messages.size(), 1u);
    s.IntVars[iv::HeadCodeCount] = 400;
    EXPECT_FALSE(startHeadCodeAdd(s));
    EXPECT_EQ(s.IntVars[iv::HeadCodeAddMode], 0);
    EXPECT_EQ(ui.host.messages.size(), 2u);
}

// A record Load would refuse (a figure written across its columns) is
// named and nothing is written: the library would not open again.
TEST_F(HeadCodes, LibrarySaveRefusesARecordLoadWouldRefuse) {
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
    s.HeadCodeTable[2] = "02 11.0      115.2      0.50";
    s.IntVars[iv::HeadCodeCount] = 2;
    const auto lib = jobs / "cut.hcl";
    EXPECT_FALSE(saveHeadCodeLibrary(s, lib.string()));
    EXPECT_FALSE(std::filesystem::exists(lib));
    ASSERT_FALSE(ui.host.messages.empty());
    const std::string& said = ui.host.messages.back().text;
    EXPECT_NE(said.find("is not written"), std::string::npos) << said;
    EXPECT_NE(said.find("its K factor"), std::string::npos) << said;
    EXPECT_NE(said.find("head code 2"), std::string::npos) << said;
}

// Save reads what it would write as Load reads it: a record Load would take
// otherwise, or a library Load would refuse whole, is said, and nothing is
// written.
TEST_F(HeadCodes, LibrarySaveReadsItsBytesBackAsLoadDoes) {
    struct Case {
        std::string second;
        std::string said;
    };
    for (const Case& c : {Case{"02 20.0 115.00   0.35 ST\x01" "D2", "binary data"},
                          Case{"02 20.0 115.00   0.35 ST\fD2", "binary data"},
                          Case{"          ", "head code 2's record is blank, and Load would take the next record in its place"},
                          // The same text, read in other columns by the
                          // project than by Load.
                          Case{"   02 20.0 115.00   0.35 STD2",
                               "head code 2's record \"   02 20.0 115.00   0.35 STD2\" would read back as another: "
                               "loaded, its orifice would read \"20.0\" where it reads \"02 2\" in the project"},
                          Case{"02 20.0 115.00   0.35 STD2\r\n03 11.0  57.00   0.50", "would not read back"}}) {
        ui.host.messages.clear();
        s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
        s.HeadCodeTable[2] = c.second;
        s.IntVars[iv::HeadCodeCount] = 2;
        const auto lib = jobs / "back.hcl";
        EXPECT_FALSE(saveHeadCodeLibrary(s, lib.string())) << c.said;
        EXPECT_FALSE(std::filesystem::exists(lib)) << c.said;
        ASSERT_FALSE(ui.host.messages.empty()) << c.said;
        const std::string& said = ui.host.messages.back().text;
        EXPECT_NE(said.find("is not written"), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

TEST_F(HeadCodes, LibrarySaveWritesEveryRecordAndAsksBeforeReplacing) {
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1        [Untitled]";
    s.HeadCodeTable[2] = "02 20.0 115.00   0.35 STD2";
    s.IntVars[iv::HeadCodeCount] = 2;
    const auto lib = jobs / "out.hcl";
    EXPECT_TRUE(saveHeadCodeLibrary(s, lib.string()));
    EXPECT_EQ(readFile(lib), "01 15.0  80.00   0.50 STD1        [Untitled]\r\n02 20.0 115.00   0.35 STD2\r\n");
    s.IntVars[iv::HeadCodeCount] = 1;
    ui.host.replies.push_back(MsgReply::No);
    EXPECT_FALSE(saveHeadCodeLibrary(s, lib.string()));
    EXPECT_EQ(ui.host.messages.back().text, "Do you wish to overwrite the existing file?  ");
    EXPECT_NE(readFile(lib).find("STD2"), std::string::npos) << "No writes nothing";
    // Saved and loaded again, the table doubles with new codes.
    s.IntVars[iv::HeadCodeCount] = 2;
    ui.host.replies.push_back(MsgReply::Yes);
    EXPECT_TRUE(saveHeadCodeLibrary(s, lib.string()));
    EXPECT_EQ(loadHeadCodeLibrary(s, lib.string()), 2);
    EXPECT_EQ(rec(3), "03 15.0  80.00   0.50 STD1    ");
    EXPECT_EQ(rec(4), "04 20.0 115.00   0.35 STD2    ");
}

// ---- Water supplies -----------------------------------------------------------

TEST_F(HeadCodes, SupplyBoxRules) {
    ProjectDataForm f;
    f.supplyPoints[0] = "     0";
    f.supplyPoints[2] = "   500";
    EXPECT_EQ(leaveSupplyBox(s, f, 4, "400"), "     0");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Flows must be in ascending order");
    EXPECT_EQ(ui.host.messages[0].text, "The flow just entered is less than the previous value of   500 L/min");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::OK);
    // A value clamped to the box's range is told; a box left with no number
    // is told and keeps the focus, whatever brought the text in.
    const struct { int index; const char* text; const char* shown; const char* told; bool keepFocus; } cases[] = {
        {4, "500", "   500", "", false},
        {0, "123456", " 99999", "The value typed in the flow of point 1 lies outside 0 to 99999 L/min: it has been set to 99999 L/min.", false},
        {1, "350", "300.000", "The value typed in the pressure of point 1 lies outside 0 to 300 bar: it has been set to 300 bar.", false},
        {3, "4", "  4.000", "", false},
        {0, "", "", "", false},
        {4, "  ", "  ", "", false},
        {18, "2.5", "2.5", "", false},
        {18, "  -   2.5", "  -   2.5", "", false},
        {18, "12345678", "9999999.0", "The value typed in the pump adjustment lies outside -9999999 to 9999999 m: it has been set to 9999999 m.", false},
        {18, "7-3", "7-3", "The text \"7-3\" in the pump adjustment is no number.", true},
        {18, "?5.5", "?5.5", "The text \"?5.5\" in the pump adjustment is no number.", true},
        {2, "1.234,5", "1.234,5", "The text \"1.234,5\" in the flow of point 2 is no number.", true},
        {5, ".", ".", "The text \".\" in the pressure of point 3 is no number.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.text);
        ui.host.clear();
        bool keepFocus = !c.keepFocus;
        EXPECT_EQ(leaveSupplyBox(s, f, c.index, c.text, &keepFocus), c.shown);
        EXPECT_EQ(keepFocus, c.keepFocus);
        if (*c.told == 0) {
            EXPECT_TRUE(ui.host.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text.rfind(c.told, 0), 0u) << ui.host.messages[0].text;
    }
    bool missing = false;
    leaveSupplyBox(s, f, 16, "   ", &missing);
    EXPECT_TRUE(missing);
    EXPECT_EQ(ui.host.messages.back().title, "You have not given a water supply / pump reference!");
    EXPECT_EQ(ui.host.messages.back().icon, MsgIcon::Critical);
}

TEST_F(HeadCodes, SupplyAddEditAndTheFiftySupplyLimit) {
    project({});
    supplies({"None", "Town main", "Pump B"});
    ProjectDataForm f;
    openProjectData(s, f);
    ASSERT_TRUE(startSupplyAdd(s, f));
    f.supplyName = "New pump";
    f.supplyPoints[0] = "100";
    f.supplyPoints[1] = "4.5";
    f.pumpAdjustment = "1.5";
    saveSupply(s, f);
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
    EXPECT_EQ(s.WaterSupplyNames[4][0], "New pump");
    EXPECT_EQ(s.WaterSupplyNames[4][1], "[Untitled]");
    EXPECT_EQ(s.WaterSupplyPoints[4][0], 100);
    EXPECT_EQ(s.WaterSupplyPoints[4][1], 4.5);
    EXPECT_EQ(s.WaterSupplyPoints[4][16], 1.5);
    EXPECT_EQ(line(hl::WaterSupply), "New pump");
    EXPECT_EQ(f.supplies.back(), "New pump");
    EXPECT_EQ(f.selectedSupply, 3);
    EXPECT_EQ(f.supplyLabel, " ");

    // Edit supply 2, then add: supply 2 stays as edited.
    EXPECT_EQ(startSupplyEdit(s, f, 0), 0) << "the first supply is never edited";
    ASSERT_EQ(startSupplyEdit(s, f, 1), 2);
    f.supplyName = "Town main 2";
    f.supplyPoints[0] = "300";
    saveSupply(s, f);
    EXPECT_EQ(s.WaterSupplyNames[2][0], "Town main 2");
    EXPECT_EQ(f.supplies[1], "Town main 2");
    EXPECT_EQ(line(hl::WaterSupply), "Town main 2");
    ASSERT_TRUE(startSupplyAdd(s, f));
    f.supplyName = "Fifth";
    saveSupply(s, f);
    EXPECT_EQ(s.WaterSupplyNames[2][0], "Town main 2");
    EXPECT_EQ(s.WaterSupplyPoints[2][0], 300);
    EXPECT_EQ(s.WaterSupplyNames[5][0], "Fifth");

    s.IntVars[iv::WaterSupplyCount] = 50;
    EXPECT_FALSE(startSupplyAdd(s, f));
    EXPECT_EQ(s.IntVars[iv::SupplyAddMode], 0);
    EXPECT_EQ(ui.host.messages.size(), 1u);
}

// What the head-code and supply tabs store takes effect at once and stays
// after a Cancel, so each such change marks the project changed; a command
// that changes nothing leaves the mark alone.
TEST_F(HeadCodes, EveryChangeTheTabsStoreMarksTheProjectChanged) {
    project({"1   10   25    3.000 E       1   0   1   12.000"});
    supplies({"None", "Town main", "Pump B"});
    s.HeadCodeTable[1] = makeHeadCodeRecord(1, 15, 80, 0.5, "A", "");
    s.HeadCodeTable[2] = makeHeadCodeRecord(2, 20, 115, 0.35, "B", "");
    s.IntVars[iv::HeadCodeCount] = 2;
    s.IntVars[iv::HeadCount] = 1;
    s.net.HeadFloats(1, hf::HeadCodeRow) = 2;
    const auto lib = jobs / "lib.hcl";
    writeFile(lib, "07 25.0 160.00   0.50 C\r\n");

    struct Step {
        const char* name;
        std::function<void(ProjectDataForm&)> run;
        int marked;
    } steps[] = {
        {"the supply already chosen", [&](ProjectDataForm& f) { selectSupply(s, f, 1); }, 0},
        {"another supply chosen", [&](ProjectDataForm& f) { selectSupply(s, f, 2); }, 1},
        {"a supply added", [&](ProjectDataForm& f) {
             ASSERT_TRUE(startSupplyAdd(s, f));
             f.supplyName = "Fire pump";
             saveSupply(s, f);
         }, 1},
        {"the project's supply edited", [&](ProjectDataForm& f) {
             ASSERT_EQ(startSupplyEdit(s, f, 3), 4);
             f.supplyPoints[0] = "50";
             saveSupply(s, f);
         }, 1},
        {"a head code added", [&](ProjectDataForm&) { add({"15", "57", "1", "N"}); }, 1},
        {"a head code edited", [&](ProjectDataForm&) { EXPECT_EQ(saveHeadCode(s, 0, {"9", "57", "1", "E"}), 0); }, 1},
        {"a library loaded", [&](ProjectDataForm&) { EXPECT_EQ(loadHeadCodeLibrary(s, lib.string()), 1); }, 1},
        {"compact declined", [&](ProjectDataForm&) {
             ui.host.replies = {MsgReply::No};
             compactHeadCodes(s);
         }, 0},
        {"compact", [&](ProjectDataForm&) {
             ui.host.replies = {MsgReply::Yes};
             compactHeadCodes(s);
             EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);
         }, 1},
    };
    for (const Step& step : steps) {
        ProjectDataForm f;
        openProjectData(s, f);
        s.IntVars[iv::DataChanged] = 0;
        step.run(f);
        cancelProjectData(s);
        EXPECT_EQ(s.IntVars[iv::DataChanged], step.marked) << step.name;
    }
    EXPECT_EQ(line(hl::WaterSupply), "Fire pump");
    EXPECT_EQ(s.WaterSupplyPoints[4][0], 50);
}

} // namespace
} // namespace qor::test
