// The header fields: line map, keys, key filter, number forms, Issue proposal.
#include <gtest/gtest.h>

#include "core/session.h"
#include "projectdata/header_fields.h"

namespace qor {
namespace {

TEST(HeaderFields, FieldsMapToTheirHeaderLinesAndKeys) {
    const int lines[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17};
    // The fifth field's key is empty, so that field has no reply key.
    const char* keys[] = {"PROJ", "ADDR", "PNUM", "DESI", "",     "INSC", "FLUI", "WELD",
                          "PIPE", "AREF", "INST", "HAZC", "DENS", "AMAO", "DRGN", "ISSU"};
    for (int i = 0; i < HeaderFieldCount; ++i) {
        EXPECT_EQ(headerLineOfField(i), lines[i]) << i;
        EXPECT_STREQ(replyKeyOfField(i), keys[i]) << i;
    }
    // Matching reads the key before the '=' whatever its case, so "proj" finds field 0 just as
    // "PROJ" would.
    EXPECT_EQ(fieldOfReplyKey("proj=Site A"), 0);
    EXPECT_EQ(fieldOfReplyKey("ISSU=Issue 1"), 15);
    // PIPE is field 8's key, yet a PIPE reply maps to no field, so pipe data file replies never
    // come back as a field's reply.
    EXPECT_EQ(fieldOfReplyKey("PIPE=STD_PIPE.PDT"), -1);
    EXPECT_EQ(fieldOfReplyKey("XXXX="), -1);
    // A line with no key and '=', such as the file's first line "Started afresh", maps to no
    // field.
    EXPECT_EQ(fieldOfReplyKey("Started afresh"), -1);
}

// A case gives the field, the key pressed and what the box enters, where 0 means the key is
// swallowed. Field 7 takes digits, '.', space and backspace (8) but no letter or '/'. Fields 0 and
// 12 turn ',' into '.'. Field 13 refuses '-'.
TEST(HeaderFields, KeyFilter) {
    struct Case {
        int field;
        char key, entered;
    } cases[] = {
        {0, ',', '.'},  {0, 'a', 'a'},  {5, '/', '/'},  {7, '6', '6'},  {7, 'a', 0},   {7, '/', 0},
        {7, '.', '.'},  {7, ',', '.'},  {7, ' ', ' '},  {7, 8, 8},      {12, ',', '.'}, {12, '.', '.'},
        {12, 'x', 0},   {12, '5', '5'}, {13, '.', '.'}, {13, '9', '9'}, {13, 'm', 0},   {13, '-', 0},
    };
    for (const Case& c : cases) EXPECT_EQ(filterFieldKey(c.field, c.key), c.entered) << c.field << " " << c.key;
}

// Fields 7 and 13 show whole numbers, with a half rounding up (65.5 gives 66, 1 234.5 gives 1235
// once the space between digit groups is dropped), and trailing words such as "sq.m" are left out.
// Field 12 shows two decimals. A blank becomes 0 or 0.00. Text fields 0 and 11 keep what was
// typed, spaces and leading zero included.
TEST(HeaderFields, NumberFormsOnLeavingAField) {
    struct Case {
        int field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {7, "065", "65"},    {7, "", "0"},          {12, "12.5", "12.50"}, {12, "5", "5.00"},
        {12, "", "0.00"},    {13, "216", "216"},    {13, "", "0"},         {13, "216 sq.m", "216"},
        {7, "65.5", "66"},   {13, "1 234.5", "1235"},
        {0, "065", "065"},   {11, " OH3 ", " OH3 "},
        // What the field cannot take stays for the window to tell: never a
        // number cut short, nor one beyond what its form writes.
        {12, "abc", "abc"},  {12, "1.234.5", "1.234.5"}, {12, "1000", "1000"}, {7, "12345", "12345"},
        {13, "1000000", "1000000"}, {12, "999.99", "999.99"}, {13, "999999", "999999"}, {7, "9999", "9999"},
    };
    for (const Case& c : cases) EXPECT_EQ(reformatField(c.field, c.typed), c.shown) << c.field << " " << c.typed;
}

// A number after "Issue" is raised by one and paired with the date given, with leading spaces and
// "12:" both read. A blank or "---" starts at Issue 1. Other text, a letter for a number, or a
// small "issue" proposes nothing.
TEST(HeaderFields, IssueProposal) {
    struct Case {
        const char* field;
        bool propose;
        const char* text;
    } cases[] = {
        {"Issue 3 : 1 March 2024", true, "Issue 4 : TODAY"},
        {"  Issue 12: x", true, "Issue 13 : TODAY"},
        {"---", true, "Issue 1 : TODAY"},
        {"", true, "Issue 1 : TODAY"},
        {"Rev B", false, ""},
        {"Issue B : 1 March", false, ""},
        {"issue 3 : x", false, ""},
    };
    for (const Case& c : cases) {
        const IssueProposal p = proposeIssue(c.field, "TODAY");
        EXPECT_EQ(p.propose, c.propose) << c.field;
        EXPECT_EQ(p.text, c.text) << c.field;
        EXPECT_FALSE(p.malformed) << c.field;
    }
    // An issue number the next cannot follow is named, and nothing proposed.
    for (const char* number : {"32767", "1e400", "99999999999999999999"}) {
        // Since 32766 still gives 32767 below, the next number must fit in 32767. The fault keeps
        // the number exactly as it stood in the field, so the window can name it.
        const IssueProposal beyond = proposeIssue(std::string("Issue ") + number + " : x", "TODAY");
        EXPECT_FALSE(beyond.propose) << number;
        EXPECT_EQ(beyond.fault, TypedFault::TooLarge) << number;
        EXPECT_EQ(beyond.number, number);
    }
    EXPECT_EQ(proposeIssue("Issue 32766 : x", "TODAY").text, "Issue 32767 : TODAY");
    // With no " : " and date after the number, the field is flagged malformed rather than merely
    // not proposed, as "Rev B" is.
    const IssueProposal bad = proposeIssue("Issue 3", "TODAY");
    EXPECT_TRUE(bad.malformed);
    EXPECT_FALSE(bad.propose);
    // The question is compared whole, so any change to its wording or spacing before the blank
    // line and the field's text fails here.
    EXPECT_EQ(issueQuestion("Issue 1 : x"), "Do you with to use the Issue number and Date?   \r\n\r\nIssue 1 : x");
}

} // namespace
} // namespace qor
