// The pipe record form: lines split into fields and composed back, the field
// checks, stepping, adding, searching and the one commit of an opening.
#include <gtest/gtest.h>


#include "../checker/checker_project.h"
#include "checker/project_end.h"
#include "platform/numbers.h"
#include "tools/pipe_record.h"
#include "support/witnessed_session.h"

#include <string>

namespace qor::test {
namespace {

TEST(PipeRecordFields, LinesSplitIntoTheirFields) {
    PipeRecordFields f = recordFieldsOfLine(" 100 110 25 3.5 ne@10 1 0");
    EXPECT_EQ(f[0], "100");
    EXPECT_EQ(f[1], "110");
    EXPECT_EQ(f[2], "25");
    EXPECT_EQ(f[3], "3.500");
    EXPECT_EQ(f[4], "ne@10"); // shown as stored
    EXPECT_EQ(f[5], "1");
    EXPECT_EQ(f[6], "0");
    for (int i = 7; i < RecordFields; ++i) EXPECT_EQ(f[std::size_t(i)], "") << i;

    f = recordFieldsOfLine(" 100 110 25 3 N 1 0 AE 2 AL 1.5");
    EXPECT_EQ(f[7], "");
    EXPECT_EQ(f[8], "");
    EXPECT_EQ(f[9], "2");
    EXPECT_EQ(f[11], "1.5");

    f = recordFieldsOfLine(" 110 111 0 3 E 1 0 2 12.25 HY 500 AB1200 1.5 45");
    EXPECT_EQ(f[7], "2");
    EXPECT_EQ(f[8], "12.250");
    EXPECT_EQ(f[13], "500");
    EXPECT_EQ(f[17], "1200");
    EXPECT_EQ(f[18], "1.500");
    EXPECT_EQ(f[19], "45.000");
}

TEST(PipeRecordFields, FieldsComposeAStoredLine) {
    PipeRecordFields f{};
    f[0] = "100";
    f[1] = "110";
    f[2] = "0";
    f[3] = "3";
    f[4] = "ne@10-extra";
    f[5] = "1";
    f[6] = "0";
    f[7] = "150";
    f[8] = "9";
    f[9] = "0";  // no AE part
    f[13] = "1"; // HY of exactly 1: not written
    f[16] = "0.1";
    f[17] = "1000";
    f[18] = "1.5";
    f[19] = "1000";
    const std::string line = recordLine(f);
    // A direction longer than its ten characters is written whole, never cut.
    EXPECT_EQ(line, " 100  110   0   3.000 NE@10-EXTRA  1  0 150  9.000 AB  1000 1.500 1000.0");
    // Read back, the same fields come out.
    const PipeRecordFields back = recordFieldsOfLine(line);
    EXPECT_EQ(back[7], "150");
    EXPECT_EQ(back[17], "1000");

    f[4] = "n";
    f[7] = "";
    f[15] = "12"; // DD needs a head code
    f[11] = "0.9";
    EXPECT_EQ(recordLine(f), " 100  110   0   3.000 N           1  0 AL   0.9 AB  1000 1.500 1000.0");
}

// A value the form takes is written in a form the stored line's reader
// takes back as the same value: never fmtNum's "1E+30.000", which the next
// opening names as damaged.
TEST(PipeRecordFields, EveryValueTheFormWritesReadsBackAsTyped) {
    for (const char* value : {"1e30", "99999999", "12345679", "3.5e20"}) {
        SCOPED_TRACE(value);
        PipeRecordFields f{};
        f[0] = "100";
        f[1] = "110";
        f[2] = "0";
        f[4] = "n";
        f[5] = "1";
        f[6] = "0";
        f[7] = "150";
        const int numbers[] = {rec::Length, rec::HeadArea, rec::AddedLength, rec::OrificeK, rec::HeadDensity,
                               rec::ExtraDrop, rec::AbFlow, rec::AbPressure, rec::AbArea};
        for (int field : numbers) f[std::size_t(field)] = value;
        const std::string line = recordLine(f);
        const PipeRecordFields back = recordFieldsOfLine(line);
        const float typed = float(std::stod(value));
        for (int field : numbers) {
            SCOPED_TRACE(line + " field " + std::to_string(field));
            const std::string& t = back[std::size_t(field)];
            EXPECT_TRUE(isWholeNumber(t)) << t;
            EXPECT_EQ(float(Val(t)), typed);
        }
    }
}

TEST(PipeRecordFields, KeysAndRangeChecks) {
    EXPECT_EQ(recordKey(3, ','), '.');
    for (char c : {' ', '/', '\b'}) EXPECT_EQ(recordKey(4, c), 0) << int(c);
    EXPECT_EQ(recordKey(4, 'X'), 'X');
    EXPECT_EQ(recordKey(0, '.'), 0);
    EXPECT_EQ(recordKey(3, '.'), '.');
    EXPECT_EQ(recordKey(9, '-'), '-');
    EXPECT_EQ(recordKey(3, '-'), 0);
    EXPECT_EQ(recordKey(0, 'a'), 0);

    WitnessedSession s;
    s.IntVars[iv::PipeTypeCount] = 2;
    s.IntVars[iv::ValveTypeCount] = 4;
    s.IntVars[iv::HeadCodeCount] = 3;
    struct Case {
        int field;
        const char *text, *length, *shown;
        bool corrected;
    } cases[] = {{0, "0", "", "1", true},          {0, "12345", "", "9998", true},   {0, "120", "", "120", false},
                 {3, "1000", "", "999.990", true}, {5, "7", "", "2", true},         {7, "0", "", "", false},
                 {7, "9", "", "3", true},          {11, "5", "999", "0.900", true}, {11, "-5", "3", "-2.500", true},
                 {19, "45", "", "45.0", false},    {15, "12.5", "", "12.50", false}};
    for (const Case& c : cases) {
        bool corrected = false;
        EXPECT_EQ(recordFieldChecked(s, c.field, c.text, c.length, corrected), c.shown) << c.field << " " << c.text;
        EXPECT_EQ(corrected, c.corrected) << c.field << " " << c.text;
    }
}


// A direction that cannot stand in the pipe line as it is given (empty, or
// holding a blank that would end it there) is refused, saying why, and the
// line stays as it was; one longer than ten characters is written whole.
TEST(PipeRecordEditorDirections, ADirectionIsWrittenWholeOrRefused) {
    const struct {
        const char* direction;
        const char* line;    // written, or nullptr when refused
        const char* message; // the refusal's first line
    } cases[] = {
        {"*150.9@85.47", " 100  101  25   3.000 *150.9@85.47  1  0", nullptr},
        {"*123.45679@-0.004", " 100  101  25   3.000 *123.45679@-0.004  1  0", nullptr},
        {"", nullptr, "The direction is empty: the pipe line would read the pipe type in its place."},
        {"*150 @5", nullptr,
         "The direction \"*150 @5\" holds a blank: the pipe line would read it only up to the blank, and what "
         "follows as the fields after it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        CheckerProject p;
        p.lines({" 100 101 25 3 E 1 0", " 101 102 25 3 E 1 0"});
        ASSERT_TRUE(p.check());
        p.ui.host.allowUnscripted = true;
        const std::string before = p.line(hl::FirstPipeLine);
        PipeRecordEditor ed(p.s());
        PipeRecordFields f = ed.display();
        f[rec::Direction] = c.direction;
        EXPECT_EQ(ed.writeBack(f, true), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(p.line(hl::FirstPipeLine), c.line);
            EXPECT_TRUE(p.ui.host.messages.empty());
        } else {
            EXPECT_EQ(p.line(hl::FirstPipeLine), before);
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].text, std::string(c.message) + "\r\nNothing has been written.");
            EXPECT_EQ(p.s().IntVars[iv::ListAmended], 0);
        }
    }
}

} // namespace
} // namespace qor::test
