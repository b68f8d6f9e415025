// The interactive-edit chooser's logic: ranges of each field, the refusal
// message, and the drawing's mode and label item afterwards.
#include <gtest/gtest.h>

#include "../checker/checker_project.h"
#include "tools/edit_value_chooser.h"

namespace qor::test {
namespace {

TEST(EditValueChooser, EachFieldHasItsRangeAndLabel) {
    CheckerProject p;
    // Set once for every case below; the field 6 cases ("0" taken, "3" refused) sit on either side
    // of it.
    p.s().IntVars[iv::HeadCodesUsed] = 2;
    // One typed value for one field: whether it is taken, the unit stored when it is, and the
    // label item expected afterwards either way.
    struct Case {
        int field;
        const char* value;
        bool accepted;
        const char* unit;
        int label;
    } cases[] = {{1, "0.1", true, "m", 3},     {1, "999.9", true, "m", 3},  {1, "0.09", false, "m", 3},
                 {1, "1000", false, "m", 3},   {0, "300", true, "mm", 2},   {3, "-89", true, "deg", 5},
                 {3, "-90", false, "deg", 5},  {4, "2", true, "", 6},       {4, "3", false, "", 6},
                 {5, "4", true, "", 7},        {6, "0", true, "", 10},      {6, "3", false, "", 10},
                 {7, "21", true, "sq.m", 11},  {8, "0.5", false, "mm/min", 16}};
    for (const Case& c : cases) {
        // Each case starts from an empty host that accepts unscripted message boxes, so a
        // refusal's box needs no scripted reply, and from command mode 7.
        p.ui.host.clear();
        p.ui.host.allowUnscripted = true;
        p.s().IntVars[iv::CommandMode] = 7;
        EXPECT_EQ(chooseEditValue(p.s(), c.field, c.value), c.accepted) << c.field << " " << c.value;
        EXPECT_EQ(p.s().IntVars[iv::EditField], c.field);
        EXPECT_EQ(p.s().IntVars[iv::PipeLabelItem], c.label);
        // Acceptance moves to mode 20; a refusal leaves mode 7 as it was.
        EXPECT_EQ(p.s().IntVars[iv::CommandMode], c.accepted ? 20 : 7);
        // A refusal shows exactly one message, and acceptance shows none.
        EXPECT_EQ(p.ui.host.messages.size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_EQ(p.s().sd[sdv::EditUnits], c.unit);
            EXPECT_EQ(p.s().sd[sdv::EditValueText], c.value);
            EXPECT_EQ(p.app.status[1], "Now click mouse near centre of pipe(s) to change");
        }
    }
}

TEST(EditValueChooser, TheRefusalNamesTheRange) {
    CheckerProject p;
    p.s().sd[sdv::EditValueText] = "3";
    p.ui.host.replies = {MsgReply::OK};
    EXPECT_FALSE(chooseEditValue(p.s(), 1, "0.09"));
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    // The chooser writes 0.09 as " .09" and 0.1 as " .1", with a leading blank and no leading
    // zero.
    EXPECT_EQ(p.ui.host.messages[0].text, "The new data value of  .09 should be in the range of\r\n .1 to 999.9 m");
    EXPECT_EQ(p.ui.host.messages[0].title, "New value is not acceptable");
    EXPECT_EQ(p.s().sd[sdv::EditValueText], "3"); // kept from the last accepted choice
    // No pipe data: no pipe type is acceptable.
    p.s().IntVars[iv::PipeTypeCount] = 0;
    p.ui.host.replies = {MsgReply::OK};
    EXPECT_FALSE(chooseEditValue(p.s(), 4, "1"));
}

TEST(EditValueChooser, CancelReturnsToViewModeKeepingTheChoice) {
    CheckerProject p;
    p.s().IntVars[iv::EditField] = 7;
    p.s().sd[sdv::EditValueText] = "12";
    p.s().IntVars[iv::CommandMode] = 20;
    const int viewModes = p.app.viewModes;
    // Cancel sets mode 7 and counts one more view-mode switch, but keeps the field and the value
    // text for the next edit.
    cancelEditValue(p.s());
    EXPECT_EQ(p.s().IntVars[iv::CommandMode], 7);
    EXPECT_EQ(p.app.viewModes, viewModes + 1);
    EXPECT_EQ(p.s().IntVars[iv::EditField], 7);
    EXPECT_EQ(p.s().sd[sdv::EditValueText], "12");
}

} // namespace
} // namespace qor::test
