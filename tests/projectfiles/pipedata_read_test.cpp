/*
 * Runs readPipeDataFile against files made by PdtBuilder, copied fixtures and the shipped
 * STD_PIPE.PDT, and checks four things: the tables in s->pipeData, the counts in IntVars, the
 * warnings recorded by the fixture's dialog and the messages collected by the scripted UI host.
 * The cases cover the value checks at their limits ([Error 20] to [Error 29]), the NFPA
 * conversions, the search for the file and the fallback to STD_PIPE.PDT, and Cancel leaving the
 * session as it was. They also cover files that fail the read outright with a message naming the
 * line at fault. Within one test the session carries over from read to read, so tests clear
 * warnings and ui.host, and often PipeSizeCount, before they read again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "pipedata_env.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// Passes when part occurs in text, and shows the whole text when it fails.
#define EXPECT_CONTAINS(text, part) EXPECT_NE(std::string(text).find(part), std::string::npos) << (text)

// SMALL.PDT holds the values of a default PdtBuilder. Every table counts from 1:
// PipeMaterialTable[type], PipeTypeNames[type][0 abbreviation, 1 name],
// NominalSizes[position][size line - 1], BoreTable[type][position] and
// EqLengthTable[layer][fitting][position].
TEST_F(PipeDataTest, ReadsEveryValueOfAFileIntoTheTables) {
    std::filesystem::copy_file(fixture("pipedata/SMALL.PDT"), pdtPath("TEST.PDT"));
    read();
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(s->IntVars[iv::WarningReply], 0);
    EXPECT_EQ(counts(iv::PipeTypeCount), 2);
    EXPECT_EQ(counts(iv::PipeSizeCount), 4);
    EXPECT_EQ(counts(iv::ValveTypeCount), 2);
    EXPECT_EQ(s->sd[sdv::PipeDataFilePath], pdtPath("TEST.PDT"));
    const PipeDataTables& d = s->pipeData;
    EXPECT_DOUBLE_EQ(d.PipeMaterialTable[2][pmt::HazenC], 140);
    EXPECT_DOUBLE_EQ(d.PipeMaterialTable[2][pmt::CFactor], 1.33);
    EXPECT_DOUBLE_EQ(d.PipeMaterialTable[2][pmt::Roughness], 0.0015);
    EXPECT_DOUBLE_EQ(d.PipeMaterialTable[2][pmt::SizeLine], 2);
    EXPECT_EQ(d.PipeTypeNames[1][0], "MS"); // the writer's padding blank is not part of it
    EXPECT_EQ(d.PipeTypeNames[2][1], "Copper");
    EXPECT_EQ(d.NominalSizes[4][0], 50);
    EXPECT_EQ(d.NominalSizes[4][1], 54);
    // Type 2's size line is 2, so position 4 reads NominalSizes[4][1], which is 54.
    EXPECT_EQ(d.nominalSizeOf(2, 4), 54);
    EXPECT_DOUBLE_EQ(d.BoreTable[1][3], 41.9);
    EXPECT_DOUBLE_EQ(d.BoreTable[2][4], 51.6);
    EXPECT_EQ(d.FittingNames[2][0], "GV");
    EXPECT_EQ(d.FittingNames[2][1], "Gate valve");
    EXPECT_DOUBLE_EQ(d.EqLengthTable[eql::Metres][1][4], 1.5);
    EXPECT_DOUBLE_EQ(d.EqLengthTable[eql::Feet][1][4], 5);
    // Under the LPC rules the calculation takes the metric block.
    EXPECT_DOUBLE_EQ(d.EqLengthTable[eql::Used][1][4], 1.5);
}

// Names written on a Windows system carry its letters (\xE9 is "e" acute,
// \xB0 the degree sign, \xB2 "squared"): text, never binary data.
TEST_F(PipeDataTest, WindowsLettersInNamesReadAsText) {
    PdtBuilder b;
    b.types[0].name = "Acier galvanis\xE9 \xB0" "C";
    b.fittings[1].second = "Vanne 90\xB0 DN\xB2";
    readBuilt(b);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s->IntVars[iv::WarningReply], 0);
    EXPECT_EQ(s->pipeData.PipeTypeNames[1][1], "Acier galvanis\xE9 \xB0" "C");
    EXPECT_EQ(s->pipeData.FittingNames[2][1], "Vanne 90\xB0 DN\xB2");
}

// 50 types, 30 sizes and 20 valve types are the limits; a count above them is reported and cut
// down to them.
TEST_F(PipeDataTest, CountsAboveTheTablesAreReportedAndCut) {
    // A file with 50 types, 30 sizes and 20 valves whose count line claims one more of each.
    PdtBuilder b;
    b.types.clear();
    for (int t = 1; t <= 50; ++t) b.types.push_back({std::to_string(t), "120", "1", "0.046", "1", "MS", "Steel"});
    for (auto& line : b.sizes) {
        line.clear();
        for (int i = 1; i <= 30; ++i) line.push_back(std::to_string(10 * i));
    }
    b.bores.assign(50, std::vector<std::string>(30, "0"));
    b.fittings.assign(20, {"SE", "Elbow"});
    b.metres.assign(20, std::vector<std::string>(30, "1"));
    b.feet.assign(20, std::vector<std::string>(30, "3"));

    // Each count is one above its limit. The file holds exactly the values for 50, 30 and 20, so
    // after the cut the values still fall in their places. One Error 20 warning names all three
    // counts.
    b.counts = "51,31,21";
    readBuilt(b);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].location, "First line of file is incorrect");
    EXPECT_EQ(warnings[0].problem, "[Error 20] It should have 3 numbers separated by commas");
    EXPECT_CONTAINS(warnings[0].reason, " 51");
    EXPECT_CONTAINS(warnings[0].reason, " 31");
    EXPECT_CONTAINS(warnings[0].reason, " 21");
    EXPECT_EQ(counts(iv::PipeTypeCount), 50);
    EXPECT_EQ(counts(iv::PipeSizeCount), 30);
    EXPECT_EQ(counts(iv::ValveTypeCount), 20);
    // The values after the cut counts are read in their places.
    EXPECT_DOUBLE_EQ(s->pipeData.EqLengthTable[eql::Feet][20][30], 3);

    // With counts that match, the same file reads without a word.
    warnings.clear();
    b.counts = "50,30,20";
    readBuilt(b);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(counts(iv::PipeSizeCount), 30);
}

// Blanks around a zero count are ignored as well. The builder is cut to one type, one size on each
// line and one fitting, so the file holds exactly the values for the counts 1, 1 and 1.
TEST_F(PipeDataTest, CountsOfZeroAreReadAsOne) {
    for (const char* line : {"0,0,0", " 0 , 0 , 0 "}) {
        SCOPED_TRACE(line);
        PdtBuilder b;
        b.counts = line;
        b.types.resize(1);
        for (auto& l : b.sizes) l.resize(1);
        b.bores = {{"27.3"}};
        b.fittings.resize(1);
        b.metres = {{"0.77"}};
        b.feet = {{"2"}};
        warnings.clear();
        readBuilt(b);
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(counts(iv::PipeTypeCount), 1);
        EXPECT_EQ(counts(iv::PipeSizeCount), 1);
        EXPECT_EQ(counts(iv::ValveTypeCount), 1);
    }
}

// A pointer to a member of PdtBuilder::Type, so one table of cases can change any of the seven
// values of the first record.
struct TypeCase {
    const char* what;
    std::string PdtBuilder::Type::*field;
    const char* value;
    const char* problem; // nullptr: no warning
};

// The limits as the cases show them: C from 90 to 150, factor up to 1.6, roughness above 0, a size
// line of 1 to 3, an abbreviation of 2 or 3 characters, and a sequence number equal to the
// record's position. A 255-character name is read whole.
TEST_F(PipeDataTest, TypeRecordChecksAtTheirLimits) {
    using T = PdtBuilder::Type;
    const std::string name255(255, 'n');
    const TypeCase cases[] = {
        {"C 90", &T::c, "90", nullptr},
        {"C 150", &T::c, "150", nullptr},
        {"C 89.9", &T::c, "89.9", "[Error 22] Hazen Williams 'C' factor is 89.9"},
        {"C 150.1", &T::c, "150.1", "[Error 22] Hazen Williams 'C' factor is 150.1"},
        {"factor 0.4", &T::factor, "0.4", nullptr},
        {"factor 1.6", &T::factor, "1.6", nullptr},
        {"factor 1.61", &T::factor, "1.61", "[Error 23] Correction factor for Hazen Williams 'C' factor of 120 is 1.61"},
        {"roughness 0.0001", &T::roughness, "0.0001", nullptr},
        {"roughness 0.99", &T::roughness, "0.99", nullptr},
        {"roughness 0", &T::roughness, "0", "[Error 24] Roughness =  0.00000 mm"},
        {"size line 4", &T::line, "4", "[Error 24] Nominal sizes line = 4"},
        {"abbreviation A", &T::abbr, "A", "[Error 25] The abbreviated reference is A"},
        {"abbreviation ABCD", &T::abbr, "ABCD", "[Error 25] The abbreviated reference is ABCD"},
        {"sequence 7", &T::seq, "7", "[Error 21] Sequence number is 7 and not the correct number of 1"},
        {"a name of 255 characters", &T::name, name255.c_str(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PdtBuilder b;
        b.types[0].*c.field = c.value;
        // Both the warnings and the host's messages are cleared, so each case counts only its own.
        warnings.clear();
        ui.host.clear();
        readBuilt(b);
        if (!c.problem) {
            EXPECT_TRUE(warnings.empty());
            EXPECT_TRUE(ui.host.messages.empty());
            EXPECT_EQ(s->pipeData.PipeTypeNames[1][1], b.types[0].name);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].problem, c.problem);
        // The location gives the record's number, the count and the record's name, whichever of
        // its values was wrong.
        EXPECT_EQ(warnings[0].location, "Pipe type 1 of 2 = Medium steel");
    }
}

// Both faults are in type 2. They are reported in record order, roughness first, and the
// replacement values are what the tables then hold.
TEST_F(PipeDataTest, RoughnessZeroIsStoredAs0046AndABadSizeLineAs1) {
    PdtBuilder b;
    b.types[1].roughness = "0";
    b.types[1].line = "4";
    readBuilt(b);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].correction, "It has been changed to 0.046 to permit you to proceed.");
    EXPECT_EQ(warnings[1].correction, "It has been changed to 1 to permit you to proceed.");
    EXPECT_DOUBLE_EQ(s->pipeData.PipeMaterialTable[2][pmt::Roughness], 0.046);
    EXPECT_DOUBLE_EQ(s->pipeData.PipeMaterialTable[2][pmt::SizeLine], 1);
}

TEST_F(PipeDataTest, WarningTextsCarryTheRunningNumberAndTheDefaultCorrection) {
    PdtBuilder b;
    b.types[0].c = "80";
    readBuilt(b);
    // The same file read twice gives warnings 1 and 2, so the running number lasts across reads in
    // the session and does not start again with each file.
    readBuilt(b); // numbers go on across reads
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].number, "1 in Pipe / Fittings Data File TEST.PDT");
    EXPECT_EQ(warnings[1].number, "2 in Pipe / Fittings Data File TEST.PDT");
    EXPECT_EQ(warnings[0].correction, "Refer to listing of file or the user manual");
    EXPECT_EQ(warnings[0].reason,
              "This number is usually in the range of 90 to 150 but the entered value will be used in the "
              "calculations if this pipe type is given in your current project.");
}

// The window is 70 to 130 percent of nominal 50: 35 and 65 pass, 34.9 and 65.1 are reported. A
// bore of 0 marks a size not made and is never checked.
TEST_F(PipeDataTest, BoreOutsideSeventyToHundredThirtyPercentOfTheNominalSize) {
    struct Case {
        const char* bore;
        bool warned;
    };
    // Position 4 of medium steel is nominal 50.
    const Case cases[] = {{"35", false}, {"65", false}, {"34.9", true}, {"65.1", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bore);
        PdtBuilder b;
        b.bores[0][3] = c.bore;
        warnings.clear();
        readBuilt(b);
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(warnings[0].problem, std::string("[Error 27] Actual internal diameter (or bore) = ") + c.bore + " mm");
            EXPECT_EQ(warnings[0].reason, "This does not appear to match the corresponding nominal diameter of 50 mm");
        }
    }
}

TEST_F(PipeDataTest, ABoreWhereTheSizeLineHasNoSizeIsAlwaysReported) {
    PdtBuilder b;
    // All four copper bores are non-zero and none has a nominal size to match, so each one is
    // reported: 4 warnings.
    b.types[1].line = "3"; // line 3 holds only zeros
    readBuilt(b);
    EXPECT_EQ(warnings.size(), 4u);
}

// The -ep tag in the Comments header line sets PdtOptionFlag and skips only the bore check. The C
// of 80 is still reported; without the tag, both faults are.
TEST_F(PipeDataTest, EpTagInTheCommentLineSuppressesOnlyTheBoreCheck) {
    PdtBuilder b;
    b.bores[0][3] = "34.9";
    b.types[1].c = "80";
    qor::test::setHeader(*s, hl::Comments, "checked by JS -ep");
    readBuilt(b);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_CONTAINS(warnings[0].problem, "[Error 22]");
    EXPECT_TRUE(s->pipeData.PdtOptionFlag);

    qor::test::setHeader(*s, hl::Comments, "no tag");
    warnings.clear();
    readBuilt(b);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_FALSE(s->pipeData.PdtOptionFlag);
}

// Zeros after a rising run are allowed, but a size below the one before it is reported against the
// size line's number.
TEST_F(PipeDataTest, NominalSizesMustAscendExceptForZeros) {
    PdtBuilder b;
    b.sizes[2] = {"15", "20", "0", "0"};
    readBuilt(b);
    EXPECT_TRUE(warnings.empty());

    b.sizes[2] = {"25", "20", "0", "0"};
    warnings.clear();
    readBuilt(b);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].location, "Nominal pipe sizes line number 3 of 3");
    EXPECT_EQ(warnings[0].problem, "[Error 26] The size of 20 is smaller than the previous size of 25 mm");
}

// Lambdas that capture nothing convert to the plain function pointer change. The cases show the
// limits: a reference of exactly 2 characters, and a length from 0 to 200 in metres or feet. A
// length written with a minus sign is refused even when its value is 0.
TEST_F(PipeDataTest, ValveReferencesAndEquivalentLengths) {
    struct Case {
        const char* what;
        void (*change)(PdtBuilder&);
        const char* problem;
    };
    const Case cases[] = {
        {"one-character reference", [](PdtBuilder& b) { b.fittings[1].first = "G"; },
         "[Error 28] This should be 2 characters long to fit the column on the printout"},
        {"three-character reference", [](PdtBuilder& b) { b.fittings[1].first = "GVX"; },
         "[Error 28] This should be 2 characters long to fit the column on the printout"},
        {"200 m", [](PdtBuilder& b) { b.metres[1][0] = "200"; }, nullptr},
        {"200.5 m", [](PdtBuilder& b) { b.metres[1][0] = "200.5"; },
         "[Error 29] Equivalent length = 200.5 m for 25 mm in the LPC Rules"},
        {"-1 m", [](PdtBuilder& b) { b.metres[1][0] = "-1"; },
         "[Error 29] Equivalent length =-1 m for 25 mm in the LPC Rules"},
        // A 0 written with a minus sign (the writer's form of a length just
        // below 0) is below 0 as written, not a 0 to pass without a word.
        {"0 m", [](PdtBuilder& b) { b.metres[1][0] = "0"; }, nullptr},
        {"-0.00 m", [](PdtBuilder& b) { b.metres[1][0] = "-0.00"; },
         "[Error 29] Equivalent length =-0 m for 25 mm in the LPC Rules"},
        {"-0 ft", [](PdtBuilder& b) { b.feet[0][2] = "  -0  "; },
         "[Error 29] Equivalent length =-0 ft for 40 mm in the NFPA / FM Rules"},
        {"201 ft", [](PdtBuilder& b) { b.feet[0][2] = "201"; },
         "[Error 29] Equivalent length = 201 ft for 40 mm in the NFPA / FM Rules"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PdtBuilder b;
        c.change(b);
        warnings.clear();
        readBuilt(b);
        if (!c.problem) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].problem, c.problem);
    }
}

// Reply 3 is Cancel. The bad file's first bore, 30.0 against a nominal 15, is 200 percent and
// raises the first warning. Cancel there must leave the session with nothing of this read: its
// counts, bores and sizes stay those of the good file.
TEST_F(PipeDataTest, CancelStopsReadingAndLeavesCountsAndTablesAsTheyWere) {
    PdtBuilder good;
    readBuilt(good);
    ASSERT_EQ(counts(iv::PipeTypeCount), 2);
    const double oldBore = s->pipeData.BoreTable[1][1];

    // A third type and new sizes are read before the first warning (a bore
    // that does not match its size); Cancel there must keep none of it.
    PdtBuilder bad;
    bad.types.push_back({"3", "120", "1", "0.046", "1", "XX", "Odd"});
    bad.bores.push_back({"27", "36", "42", "53"});
    bad.sizes[0] = {"15", "20", "25", "32"};
    bad.bores[0] = {"30.0", "99", "27.3", "36.0"}; // position 2 would be a second warning
    replies = {3};
    readBuilt(bad);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(s->IntVars[iv::WarningReply], 3);
    EXPECT_EQ(counts(iv::PipeTypeCount), 2);
    EXPECT_EQ(counts(iv::PipeSizeCount), 4);
    EXPECT_EQ(counts(iv::ValveTypeCount), 2);
    EXPECT_DOUBLE_EQ(s->pipeData.BoreTable[1][1], oldBore);
    // The good file's first size was 25; the bad file would have made it 15.
    EXPECT_EQ(s->pipeData.NominalSizes[1][0], 25);
}

// With no earlier file, Cancel at the first warning leaves the counts at 0.
TEST_F(PipeDataTest, CancelBeforeTheFirstLoadLeavesNoPipeData) {
    PdtBuilder b;
    b.types[0].c = "80";
    replies = {3};
    readBuilt(b);
    EXPECT_EQ(s->IntVars[iv::WarningReply], 3);
    EXPECT_EQ(counts(iv::PipeSizeCount), 0);
    EXPECT_EQ(counts(iv::PipeTypeCount), 0);
}

class PipeDataNfpaTest : public PipeDataTest {
protected:
    PdtBuilder nfpaFile() {
        PdtBuilder b;
        b.types = {{"1", "110", "0.850", "0.25", "1", "DI", "Ductile iron"},
                   {"2", "120", "1.000", "0.25", "1", "DI2", "  ductile IRON heavy"},
                   {"3", "120", "1.000", "0.046", "1", "S40", "Steel sch 40"},
                   {"4", "140", "1.330", "0.0015", "1", "CPV", "CPVC"},
                   {"5", "140", "1.330", "0.007", "1", "PE", "PE plastic"},
                   {"6", "130", "1.160", "0.1", "1", "DCL", "Cement lined iron"},
                   {"7", "140", "1.330", "0.0015", "2", "CU", "Copper"},
                   {"8", "120", "1.000", "0.046", "1", "SCH", "Steel Schedule 40 A795"}};
        b.bores.assign(8, {"27.3", "36.0", "41.9", "53.1"});
        b.bores[6] = {"26.2", "32.6", "39.6", "51.6"};
        return b;
    }
};

// Under NFPA type 2, the used layer takes the feet block converted to metres. Fitting 1's feet
// row, 2 to 5, gives (i + 1) × 0.3048, while the metres layer keeps the file's metric values.
TEST_F(PipeDataNfpaTest, Type2TakesTheFeetBlockAndChangesTheNamedMaterials) {
    s->IntVars[iv::PipeDataNfpaType] = 2;
    readBuilt(nfpaFile());
    EXPECT_TRUE(warnings.empty());
    const PipeDataTables& d = s->pipeData;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(d.EqLengthTable[eql::Used][1][i], (i + 1) * 0.3048, 1e-6);
        EXPECT_DOUBLE_EQ(d.EqLengthTable[eql::Metres][1][i], std::stod(PdtBuilder().metres[0][i - 1]));
    }
    struct Expect {
        int type;
        double c, factor;
    };
    // What each type becomes under type 2, for example ductile iron's C going from 110 to 100 with
    // factor 0.714, and PVC, PE plastic and copper going to 150.
    const Expect expected[] = {{1, 100, 0.714}, {2, 120, 1.0}, {3, 120, 1.0},  {4, 150, 1.49},
                               {5, 150, 1.49},  {6, 140, 1.33}, {7, 150, 1.49}, {8, 120, 1.0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.type);
        EXPECT_DOUBLE_EQ(d.PipeMaterialTable[e.type][pmt::HazenC], e.c);
        EXPECT_DOUBLE_EQ(d.PipeMaterialTable[e.type][pmt::CFactor], e.factor);
    }
    // "S40" names type 3, the name "SCHEDULE 40" of type 8 comes later and wins.
    EXPECT_EQ(s->IntVars[iv::Schedule40PipeType], 8);
}

// With type 8 renamed "Steel", type 3's abbreviation S40 alone marks schedule 40. Under type 3, no
// schedule 40 type is found, yet the feet block and the material changes still apply: fitting 2's
// 1 ft is 0.3048 m and ductile iron's C is 100.
TEST_F(PipeDataNfpaTest, Schedule40IsOnlyRecognisedUnderType2) {
    PdtBuilder b = nfpaFile();
    b.types[7].name = "Steel";
    s->IntVars[iv::PipeDataNfpaType] = 2;
    readBuilt(b);
    EXPECT_EQ(s->IntVars[iv::Schedule40PipeType], 3);

    s->IntVars[iv::PipeDataNfpaType] = 3;
    readBuilt(b);
    EXPECT_EQ(s->IntVars[iv::Schedule40PipeType], 0);
    EXPECT_NEAR(s->pipeData.EqLengthTable[eql::Used][2][1], 0.3048, 1e-6);
    EXPECT_DOUBLE_EQ(s->pipeData.PipeMaterialTable[1][pmt::HazenC], 100);
}

// Type 1 uses the metric block as written and leaves every material as the file gives it.
TEST_F(PipeDataNfpaTest, Type1KeepsTheMetricBlockAndTheMaterials) {
    s->IntVars[iv::PipeDataNfpaType] = 1;
    readBuilt(nfpaFile());
    EXPECT_DOUBLE_EQ(s->pipeData.EqLengthTable[eql::Used][1][4], 1.5);
    EXPECT_DOUBLE_EQ(s->pipeData.PipeMaterialTable[1][pmt::HazenC], 110);
    EXPECT_EQ(s->IntVars[iv::Schedule40PipeType], 0);
}

// The missing file is named in the message title. The session's file name then becomes
// STD_PIPE.PDT, which is read in its place.
TEST_F(PipeDataTest, AMissingFileFallsBackToStdPipe) {
    std::filesystem::copy_file(fixture("pipedata/SMALL.PDT"), pdtPath("STD_PIPE.PDT"));
    s->sd[sdv::PipeDataFileName] = "OTHER.PDT";
    read();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The program will have to continue with STD_PIPE.PDT");
    EXPECT_EQ(ui.host.messages[0].title, "Cannot read in " + pdtPath("OTHER.PDT"));
    EXPECT_EQ(s->sd[sdv::PipeDataFileName], "STD_PIPE.PDT");
    EXPECT_EQ(s->sd[sdv::PipeDataFilePath], pdtPath("STD_PIPE.PDT"));
    EXPECT_EQ(counts(iv::PipeSizeCount), 4);
}

// With the standard file itself missing, there is nothing to fall back to. The message is
// critical, WarningReply is set to 3 and no counts are loaded.
TEST_F(PipeDataTest, AMissingStdPipeIsMissingOrCorrupt) {
    s->sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
    read();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "This file is missing or corrupt");
    EXPECT_EQ(ui.host.messages[0].title, "Error in reading " + pdtPath("STD_PIPE.PDT"));
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(s->IntVars[iv::WarningReply], 3);
    EXPECT_EQ(counts(iv::PipeSizeCount), 0);
}

// The pipe data folder points at jobs, but the file is found in the program folder without a
// message.
TEST_F(PipeDataTest, AProjectElsewhereTriesTheProgramFolderFirst) {
    s->sd[sdv::PipeDataFolder] = (tmp.path() / "jobs").string();
    std::filesystem::copy_file(fixture("pipedata/SMALL.PDT"), prog() + "/PROJ.PDT");
    s->sd[sdv::PipeDataFileName] = "PROJ.PDT";
    read();
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s->sd[sdv::PipeDataFilePath], prog() + "/PROJ.PDT");
    EXPECT_EQ(counts(iv::PipeTypeCount), 2);
}

// A name that matches in another letter case is found, and the path keeps the spelling on disk.
TEST_F(PipeDataTest, TheFileNameIsFoundWhateverItsLetterCase) {
    std::filesystem::copy_file(fixture("pipedata/SMALL.PDT"), pdtPath("Site.pdt"));
    s->sd[sdv::PipeDataFileName] = "SITE.PDT";
    read();
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s->sd[sdv::PipeDataFilePath], pdtPath("Site.pdt"));
}

// secret.PDT sits at tmp/secret.PDT, the place that prog/pipedata/../../secret.PDT names, and
// holds a valid file. Since every name must end with STD_PIPE.PDT's path, that file was never
// read. The TRUNCATED and BINARY fixtures are copied in when they exist.
TEST_F(PipeDataTest, TruncatedBinaryOrOutsideFilesFallBackWithoutHarm) {
    std::filesystem::copy_file(fixture("pipedata/SMALL.PDT"), pdtPath("STD_PIPE.PDT"));
    writeFile(tmp.path() / "secret.PDT", PdtBuilder().text());
    for (const char* name : {"TRUNCATED.PDT", "BINARY.PDT", "../../secret.PDT", "..", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        const std::string fix = fixture(std::string("pipedata/") + name).string();
        if (std::filesystem::is_regular_file(fix))
            std::filesystem::copy_file(fix, pdtPath(name), std::filesystem::copy_options::overwrite_existing);
        ui.host.clear();
        // Reset to 0, so that a count of 4 afterwards shows this read loaded STD_PIPE.PDT.
        s->IntVars[iv::PipeSizeCount] = 0;
        s->sd[sdv::PipeDataFileName] = name;
        read();
        ASSERT_FALSE(ui.host.messages.empty());
        EXPECT_EQ(ui.host.messages.back().text.rfind("The program will have to continue with STD_PIPE.PDT", 0), 0u);
        EXPECT_EQ(s->sd[sdv::PipeDataFilePath], pdtPath("STD_PIPE.PDT"));
        EXPECT_EQ(counts(iv::PipeSizeCount), 4);
    }
}

// A number beyond the range of the single the tables hold (the writer
// could never write it back, and the calculation would take it) fails the
// read, and so does a control character (the project reader refuses them
// too) or a file cut short: the message names the line that holds the fault,
// for the file that falls back to STD_PIPE.PDT and for STD_PIPE.PDT itself.
TEST_F(PipeDataTest, AFileThatFailsTheReadIsNamedWithTheLineOfItsFault) {
    PdtBuilder nul;
    nul.fittings[1].second = std::string("Gate") + '\0' + "valve"; // line 11
    PdtBuilder size16;
    size16.sizes[1][2] = "40000"; // line 6: a 16-bit field
    const std::string whole = PdtBuilder().text();
    const auto shippedWithCounts = [](const std::string& counts) {
        std::string t = readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT");
        const std::size_t from = t.find("\r\n") + 2;
        return t.replace(from, t.find("\r\n", from) - from, counts);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    } cases[] = {
        {"1E+300", [] { PdtBuilder b; b.bores[0][1] = "1E+300"; return b.text(); }(),
         "Line 8 holds the number 1E+300, beyond the range of the pipe data tables."},
        {"-4E+38", [] { PdtBuilder b; b.feet[1][3] = "-4E+38"; return b.text(); }(),
         "Line 15 holds the number -4E+38, beyond the range"},
        {"blanks in an exponent", [] { PdtBuilder b; b.types[1].c = "27 e 300"; return b.text(); }(),
         "Line 4 holds the number 27 e 300, beyond the range"},
        {"a 16-bit size", size16.text(), "Line 6 holds the number 40000, beyond the range"},
        // Beyond any double as well: named like any number beyond the tables.
        {"1e999 as a bore", [] { PdtBuilder b; b.bores[0][1] = "1e999"; return b.text(); }(),
         "Line 8 holds the number 1e999, beyond the range of the pipe data tables."},
        {"-1e999 as a length in feet", [] { PdtBuilder b; b.feet[1][3] = "-1e999"; return b.text(); }(),
         "Line 15 holds the number -1e999, beyond the range of the pipe data tables."},
        {"1e999 as a C factor", [] { PdtBuilder b; b.types[1].c = "1e999"; return b.text(); }(),
         "Line 4 holds the number 1e999, beyond the range of the pipe data tables."},
        {"1e999 as a nominal size", [] { PdtBuilder b; b.sizes[2][0] = "1e999"; return b.text(); }(),
         "Line 7 holds the number 1e999, beyond the range of the pipe data tables."},
        {"1e999 as the size count", [] { PdtBuilder b; b.counts = "2,1e999,2"; return b.text(); }(),
         "Line 2 holds the number 1e999, beyond the range of the pipe data tables."},
        {"a NUL byte", nul.text(), "Line 11 holds binary data (a control character), not text."},
        {"cut short", whole.substr(0, whole.find("0.38")), "The file ends on line 12 before all its values are read"},
        // Cut inside the last value, the file still holds as many values: only
        // the missing line break tells (the shipped file's last value 21 of
        // the butterfly valve read as 2).
        {"cut inside its last value", whole.substr(0, whole.size() - 3),
         "The file ends inside its line 15, which has no line break: it has been cut short."},
        {"the shipped file cut inside its last value",
         [] {
             const std::string t = readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT");
             return t.substr(0, t.size() - 3);
         }(),
         "The file ends inside its line 48, which has no line break: it has been cut short."},
        {"a bore below 0", [] { PdtBuilder b; b.bores[0][1] = "-1"; return b.text(); }(),
         "Line 8 holds the bore -1, which cannot be below 0."},
        {"a pipe-type count below 0", [] { PdtBuilder b; b.counts = "-1,4,2"; return b.text(); }(),
         "Line 2 holds the pipe-type count -1, which cannot be below 0."},
        {"a valve-type count below 0", [] { PdtBuilder b; b.counts = "2,4,-3"; return b.text(); }(),
         "Line 2 holds the valve-type count -3, which cannot be below 0."},
        {"a nominal size below 0", [] { PdtBuilder b; b.sizes[1][0] = "-28"; return b.text(); }(),
         "Line 6 holds the nominal size -28, which cannot be below 0."},
        // A count is where every later value is read from: one that is no
        // number, or that does not match the values the file holds, is named
        // in one message rather than read as 1 or in the wrong places.
        {"a valve-type count of NaN", [] { PdtBuilder b; b.counts = "2,4, NaN"; return b.text(); }(),
         "Line 2 holds the valve-type count \"NaN\", which is not a number."},
        {"a pipe-type count of 3.p00", [] { PdtBuilder b; b.counts = "3.p00,4,2"; return b.text(); }(),
         "Line 2 holds the pipe-type count \"3.p00\", which is not a number."},
        {"a size count of 0x10", [] { PdtBuilder b; b.counts = "2,0x10,2"; return b.text(); }(),
         "Line 2 holds the pipe-size count \"0x10\", which is not a number."},
        {"a valve-type count of inf", [] { PdtBuilder b; b.counts = "2,4,inf"; return b.text(); }(),
         "Line 2 holds the valve-type count \"inf\", which is not a number."},
        {"an empty size count", [] { PdtBuilder b; b.counts = "2,,2"; return b.text(); }(),
         "Line 2 holds the pipe-size count \"\", which is not a number."},
        {"99 pipe types in the shipped file", shippedWithCounts("99,14, 7"),
         "The file ends on line 48 before all its values are read: the counts of line 2 (pipe types 99, sizes 14,"
         " valve types 7; read as 50, 14 and 7) call for"},
        {"40 sizes in the shipped file", shippedWithCounts("11,40, 7"),
         "The file ends on line 48 before all its values are read: the counts of line 2 (pipe types 11, sizes 40,"
         " valve types 7; read as 11, 30 and 7) call for"},
        {"99 pipe types", [] { PdtBuilder b; b.counts = "99,4,2"; return b.text(); }(),
         "The file ends on line 15 before all its values are read: the counts of line 2 (pipe types 99, sizes 4,"
         " valve types 2; read as 50, 4 and 2) call for 582 values after line 2, and it holds 54."
         " The counts are wrong or the file has been cut short."},
        {"40 sizes", [] { PdtBuilder b; b.counts = "2,40,2"; return b.text(); }(),
         "The file ends on line 15 before all its values are read: the counts of line 2 (pipe types 2, sizes 40,"
         " valve types 2; read as 2, 30 and 2) call for 288 values after line 2, and it holds 54."},
        // One value too many anywhere would read every later value one place
        // late: the value left over at the end is named.
        {"a bore line one value long", [] { PdtBuilder b; b.bores[0].push_back("60.0"); return b.text(); }(),
         "Line 15 holds values beyond the 54 that the counts of line 2 (pipe types 2, sizes 4, valve types 2)"
         " call for: the counts and the rest of the file are out of step."},
        {"one valve type fewer than the file holds", [] { PdtBuilder b; b.counts = "2,4,1"; return b.text(); }(),
         "Line 13 holds values beyond the 44 that the counts of line 2 (pipe types 2, sizes 4, valve types 1)"
         " call for: the counts and the rest of the file are out of step."},
        {"a type record one value short", [] {
             std::string t = PdtBuilder().text();
             return t.replace(t.find(",Medium steel"), 13, "");
         }(),
         "The file ends on line 15 before all its values are read: the counts of line 2 (pipe types 2, sizes 4,"
         " valve types 2) call for 54 values after line 2, and it holds 53."},
        // An equivalent length that is no number was read as 0 (the fitting
        // then added nothing to the pipe), and one with a blank inside as
        // its digits joined.
        {"a length in metres of NaN", [] { PdtBuilder b; b.metres[0][1] = "NaN"; return b.text(); }(),
         "Line 12 holds the equivalent length in metres \"NaN\", which is not a number."},
        {"a length in metres of inf", [] { PdtBuilder b; b.metres[1][3] = "inf"; return b.text(); }(),
         "Line 13 holds the equivalent length in metres \"inf\", which is not a number."},
        {"a length in feet of -inf", [] { PdtBuilder b; b.feet[0][0] = "-inf"; return b.text(); }(),
         "Line 14 holds the equivalent length in feet \"-inf\", which is not a number."},
        {"a length in feet of 0x10", [] { PdtBuilder b; b.feet[1][2] = "0x10"; return b.text(); }(),
         "Line 15 holds the equivalent length in feet \"0x10\", which is not a number."},
        {"a length in metres of blanks", [] { PdtBuilder b; b.metres[0][2] = "    "; return b.text(); }(),
         "Line 12 holds the equivalent length in metres \"\", which is not a number."},
        {"a length in feet with a blank inside", [] { PdtBuilder b; b.feet[0][3] = "1 2"; return b.text(); }(),
         "Line 14 holds the equivalent length in feet \"1 2\", which is not a number."},
        {"a length in metres of abc", [] { PdtBuilder b; b.metres[0][1] = "abc"; return b.text(); }(),
         "Line 12 holds the equivalent length in metres \"abc\", which is not a number."},
        {"a value of 256 characters", [] { PdtBuilder b; b.fittings[1].second = std::string(256, 'v'); return b.text(); }(),
         "Line 11 holds a value of 256 characters, far more than any value of a pipe data file."},
        {"a megabyte of text run into a fittings line",
         [] { PdtBuilder b; b.fittings[1].second += std::string(1 << 20, 'x'); return b.text(); }(),
         "Line 11 holds a value of 1048586 characters, far more than any value of a pipe data file."},
    };
    // Each text is read twice: first as TEST.PDT with a good STD_PIPE.PDT to fall back to, then as
    // STD_PIPE.PDT itself. No warning dialog may be shown either time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Falling back from another file.
        writePdt("STD_PIPE.PDT", PdtBuilder().text());
        writePdt("TEST.PDT", c.text);
        ui.host.clear();
        warnings.clear();
        s->IntVars[iv::PipeSizeCount] = 0;
        s->sd[sdv::PipeDataFileName] = "TEST.PDT";
        read();
        EXPECT_TRUE(warnings.empty());
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Cannot read in " + pdtPath("TEST.PDT"));
        const std::string& text = ui.host.messages[0].text;
        EXPECT_EQ(text.rfind("The program will have to continue with STD_PIPE.PDT\r\n\r\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_EQ(s->sd[sdv::PipeDataFilePath], pdtPath("STD_PIPE.PDT"));
        // The fallback's tables hold no value from the faulty file: no huge bore, and the good
        // file's fitting name.
        EXPECT_LT(s->pipeData.BoreTable[1][2], 1000);
        EXPECT_EQ(s->pipeData.FittingNames[2][1], "Gate valve");

        // The standard file itself.
        writePdt("STD_PIPE.PDT", c.text);
        ui.host.clear();
        s->IntVars[iv::PipeSizeCount] = 0;
        read();
        EXPECT_TRUE(warnings.empty());
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Error in reading " + pdtPath("STD_PIPE.PDT"));
        EXPECT_EQ(ui.host.messages[0].text.rfind("This file is missing or corrupt\r\n\r\n", 0), 0u);
        EXPECT_NE(ui.host.messages[0].text.find(c.why), std::string::npos) << ui.host.messages[0].text;
        EXPECT_EQ(s->IntVars[iv::WarningReply], 3);
        EXPECT_EQ(counts(iv::PipeSizeCount), 0);
    }
}

// However its lines are ended (CR LF, LF or a lone CR, in one place or all
// through), the shipped file reads into the same tables without a word; a
// bore of 0, the file's mark for a size not made, stays 0.
TEST_F(PipeDataTest, EveryKindOfLineBreakReadsTheSameTables) {
    // Each variant is compared with the tables the unchanged shipped file gives, table by table.
    const std::string shipped = readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT");
    s->sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
    auto readText = [&](const std::string& text) {
        writePdt("STD_PIPE.PDT", text);
        s->IntVars[iv::PipeSizeCount] = 0;
        // The tables are emptied before each read, so every compared value comes from this read
        // alone.
        s->pipeData = PipeDataTables{};
        read();
        return s->pipeData;
    };
    const PipeDataTables want = readText(shipped);
    ASSERT_EQ(counts(iv::PipeSizeCount), 14);
    // At least one bore of 0 must be present, or the comparison would never test that such a bore
    // stays 0.
    bool aSizeNotMade = false;
    for (int t = 1; t <= counts(iv::PipeTypeCount); ++t)
        for (int i = 1; i <= 14; ++i) aSizeNotMade = aSizeNotMade || want.BoreTable[t][i] == 0;
    EXPECT_TRUE(aSizeNotMade);
    auto replaced = [&](const std::string& from, const std::string& to, std::size_t only) {
        std::string out;
        std::size_t n = 0;
        for (std::size_t i = 0; i < shipped.size();) {
            if (shipped.compare(i, from.size(), from) == 0 && (only == std::string::npos || n++ == only)) {
                out += to;
                i += from.size();
            } else {
                out += shipped[i++];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> variants = {{"LF throughout", replaced("\r\n", "\n", std::string::npos)},
                                                                 {"CR throughout", replaced("\r\n", "\r", std::string::npos)}};
    // The shipped file has 48 lines, so k from 0 to 47 gives each line's break a turn as a lone
    // CR.
    for (std::size_t k = 0; k < 48; ++k) variants.push_back({"a lone CR at line " + std::to_string(k + 1), replaced("\r\n", "\r", k)});
    for (const auto& [what, text] : variants) {
        SCOPED_TRACE(what);
        // A variant equal to the shipped file would test nothing.
        ASSERT_NE(text, shipped);
        const PipeDataTables got = readText(text);
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(counts(iv::PipeSizeCount), 14);
        EXPECT_EQ(got.PipeMaterialTable, want.PipeMaterialTable);
        EXPECT_EQ(got.PipeTypeNames, want.PipeTypeNames);
        EXPECT_EQ(got.NominalSizes, want.NominalSizes);
        EXPECT_EQ(got.BoreTable, want.BoreTable);
        EXPECT_EQ(got.FittingNames, want.FittingNames);
        EXPECT_EQ(got.EqLengthTable, want.EqLengthTable);
    }
}

// The calculation reads the elbow and tee rows (1, 2 and 4) whatever the
// valve-type count: a file of fewer types leaves them empty, never holding
// the figures of the file read before.
TEST_F(PipeDataTest, RowsBeyondTheCountsKeepNothingOfTheFileReadBefore) {
    // The default file fills fitting row 2 in every layer, so the later check can see it emptied.
    readBuilt(PdtBuilder{});
    ASSERT_GT(s->pipeData.EqLengthTable[eql::Used][2][1], 0);
    PdtBuilder one;
    one.counts = "1,4,1";
    one.types.resize(1);
    one.bores.resize(1);
    one.fittings.resize(1);
    one.metres.resize(1);
    one.feet.resize(1);
    // Reset to 0, so the read starts with no size count carried over from the file before.
    s->IntVars[iv::PipeSizeCount] = 0;
    readBuilt(one);
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(counts(iv::ValveTypeCount), 1);
    for (int layer : {eql::Used, eql::Metres, eql::Feet})
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(s->pipeData.EqLengthTable[layer][2][i], 0) << layer << " " << i;
    EXPECT_EQ(s->pipeData.FittingNames[2][1], "");
    EXPECT_EQ(s->pipeData.BoreTable[2][1], 0);
}

// Commas after the last value (one, or blank values between them) hold no
// value: the file reads as it does without them.
TEST_F(PipeDataTest, CommasAfterTheLastValueReadAsTheFileWithoutThem) {
    readBuilt(PdtBuilder{});
    ASSERT_TRUE(ui.host.messages.empty());
    const PipeDataTables want = s->pipeData;
    // Each tail goes between the last value 1 and the final CR LF. The last tail adds two lines
    // that hold only a comma.
    for (const char* tail : {",", ", ,  ,", ",\r\n,\r\n"}) {
        SCOPED_TRACE(tail);
        std::string text = PdtBuilder().text();
        // Confirms that the insert point sits after the last value.
        ASSERT_EQ(text.substr(text.size() - 4), ",1\r\n");
        text.insert(text.size() - 2, tail);
        writePdt("TEST.PDT", text);
        s->IntVars[iv::PipeSizeCount] = 0;
        s->pipeData = PipeDataTables{};
        read();
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(counts(iv::PipeSizeCount), 4);
        EXPECT_EQ(s->sd[sdv::PipeDataFilePath], pdtPath("TEST.PDT"));
        EXPECT_EQ(s->pipeData.EqLengthTable, want.EqLengthTable);
        EXPECT_EQ(s->pipeData.BoreTable, want.BoreTable);
        EXPECT_DOUBLE_EQ(s->pipeData.EqLengthTable[eql::Feet][2][4], 1);
    }
}

// Outside the counts and the equivalent lengths a value is read as the
// runtime reads it: no number is 0, blanks inside are skipped.
TEST_F(PipeDataTest, ValuesThatAreNotNumbersReadAsZero) {
    // " 1 2 0 " reads as 120 with its blanks dropped. "abc" reads as a bore of 0, which is never
    // checked, so neither value raises a word.
    PdtBuilder b;
    b.bores[0][1] = "abc";
    b.types[0].c = " 1 2 0 ";
    readBuilt(b);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_DOUBLE_EQ(s->pipeData.BoreTable[1][2], 0);
    EXPECT_DOUBLE_EQ(s->pipeData.PipeMaterialTable[1][pmt::HazenC], 120);
}

TEST_F(PipeDataTest, ALineOneValueShortShiftsTheRestAndIsReported) {
    PdtBuilder b;
    b.types[0].name.clear();
    std::string text = b.text();
    // Dropping type 1's empty name moves every later value one place earlier. Type 2's C, 140,
    // then lands in its sequence number.
    const std::string cut = ",MS,\r\n";
    text.replace(text.find(cut), cut.size(), ",MS\r\n"); // the name is missing
    // The extra 9 brings the file back to 54 values, so the count check passes and the shift
    // reaches the value checks.
    text += "9\r\n"; // and a value too many at the end: the file holds as many values as its counts call for
    writePdt("TEST.PDT", text);
    read();
    ASSERT_FALSE(warnings.empty());
    EXPECT_CONTAINS(warnings[0].problem, "[Error 21] Sequence number is 140");
}

TEST_F(PipeDataTest, TheShippedStandardFileReadsWithoutAWarning) {
    const auto shipped = std::filesystem::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT";
    std::filesystem::copy_file(shipped, pdtPath("STD_PIPE.PDT"));
    s->sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
    // The same file is read under each NFPA type in turn, with the session carried over between
    // reads.
    for (int nfpa : {1, 2, 3}) {
        SCOPED_TRACE(nfpa);
        s->IntVars[iv::PipeDataNfpaType] = nfpa;
        read();
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(s->IntVars[iv::WarningReply], 0);
        const PipeDataTables& d = s->pipeData;
        const int S = counts(iv::PipeSizeCount);
        // The shipped file has 14 sizes; at least 11 keeps the checks below meaningful.
        ASSERT_GE(S, 11);
        // Every type has at least one bore; the fittings rows the calculation
        // uses (elbows 1 and 2, tee 4) have a length at every size.
        for (int t = 1; t <= counts(iv::PipeTypeCount); ++t) {
            double most = 0;
            for (int i = 1; i <= S; ++i) most = std::max(most, d.BoreTable[t][i]);
            EXPECT_GT(most, 10) << d.PipeTypeNames[t][1];
        }
        for (int v : {1, 2, 4})
            for (int i = 1; i <= S; ++i) EXPECT_GT(d.EqLengthTable[eql::Used][v][i], 0.01) << v << " " << i;
        if (nfpa == 2) {
            EXPECT_GT(s->IntVars[iv::Schedule40PipeType], 0);
        }
    }
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// With the pipe data folder and home folder empty, the search falls to the program folder and
// finds TEST.PDT in its pipedata folder.
TEST_F(PipeDataTest, FoldersNotYetSetMeanTheProgramFolder) {
    std::filesystem::copy_file(fixture("pipedata/SMALL.PDT"), pdtPath("TEST.PDT"));
    s->PdtFolder.clear();
    s->sd[sdv::PipeDataHomeFolder].clear();
    read();
    EXPECT_EQ(s->sd[sdv::PipeDataFilePath], pdtPath("TEST.PDT"));
    EXPECT_EQ(counts(iv::PipeTypeCount), 2);
}

} // namespace
} // namespace qor::test
