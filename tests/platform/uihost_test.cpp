/*
 * Checks that the scripted host records each box and answers questions from its queue, that an
 * unscripted question becomes a test failure rather than a wait, and that the silent host returns
 * the default button.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "support/scripted_uihost.h"

using namespace qor;

TEST(ScriptedUiHost, RecordsMessagesAndAnswersFromQueue) {
    test::ScopedScriptedUi s;
    s.host.replies = {MsgReply::No, MsgReply::Retry};
    EXPECT_EQ(msgBox(s.host, "Save?", MsgButtons::YesNoCancel, MsgIcon::Question), MsgReply::No);
    EXPECT_EQ(msgBox(s.host, "Disk", MsgButtons::RetryCancel), MsgReply::Retry);
    EXPECT_EQ(msgBox(s.host, "Done"), MsgReply::OK); // plain OK boxes need no script
    ASSERT_EQ(s.host.messages.size(), 3u);
    EXPECT_EQ(s.host.messages[0].text, "Save?");
    EXPECT_EQ(s.host.messages[0].icon, MsgIcon::Question);
}

TEST(ScriptedUiHost, UnscriptedQuestionFailsTheTestInsteadOfHanging) {
    test::ScopedScriptedUi s;
    // The failure must be non-fatal and quote the box's text, so the test that forgot to script it
    // can be found.
    EXPECT_NONFATAL_FAILURE(msgBox(s.host, "Overwrite file?", MsgButtons::YesNo, MsgIcon::Question, "", 2),
                            "Overwrite file?");
}

TEST(ScriptedUiHost, SilentHostAnswersTheDefaultButton) {
    // The last argument counts buttons from one: 3 of Yes, No, Cancel gives Cancel, and 1 of Yes,
    // No gives Yes.
    EXPECT_EQ(msgBox(silentUiHost(), "x", MsgButtons::YesNoCancel, MsgIcon::None, "", 3), MsgReply::Cancel);
    EXPECT_EQ(msgBox(silentUiHost(), "x", MsgButtons::YesNo, MsgIcon::None, "", 1), MsgReply::Yes);
}
