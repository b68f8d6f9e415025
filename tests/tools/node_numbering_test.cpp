// Node renumbering and resequencing on a small checked network: the lines
// written, the undo label, the refusals and their messages, and the dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "node_fixture.h"
#include "../core/settings_test_env.h"
#include "core/ini_file.h"
#include "projectfiles/undo_store.h"
#include "tools/node_numbering.h"

namespace qor::test {
namespace {


TEST_F(NodeToolsTest, RenumberingANodeRewritesEveryPipeThatMeetsIt) {
    // Each pipe that meets node 7 is listed as start or end node, with numbers right-aligned in
    // width 5 and a CRLF after each line.
    EXPECT_EQ(pipesAtNodeText(p.s(), 7), "End   node for    5 to    7\r\nStart node for    7 to   40\r\n"
                                         "Start node for    7 to   12\r\n");
    const int serialBefore = p.s().undo.SnapshotSerial;
    // Node 7 is pipe 1's end and pipe 2's and pipe 3's start, so all three pipes and their stored
    // lines change.
    EXPECT_EQ(renumberNode(p.s(), 7, 130), NodeRenumber::Renumbered);
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{5, 130}, {130, 40}, {130, 12}}));
    EXPECT_EQ(lineNodes(), (std::vector<std::string>{"5-130", "130-40", "130-12"}));
    EXPECT_EQ(p.s().sd[sdv::OperationLabel], "Node 7 renumbered to 130");
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 1);
    EXPECT_EQ(p.s().IntVars[iv::RedrawRequest], 1);
    // The renumbering takes exactly one undo snapshot.
    EXPECT_EQ(p.s().undo.SnapshotSerial, serialBefore + 1);
    // The head stays on its pipe; the re-check reads the lines as written.
    ASSERT_TRUE(p.check());
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{5, 130}, {130, 40}, {130, 12}}));
}

TEST_F(NodeToolsTest, RenumberingRefusesTakenNumbersAndIgnoresNonChanges) {
    const auto before = nodes();
    const std::vector<std::string> linesBefore = lineNodes();
    p.ui.host.replies = {MsgReply::OK};
    // Node 12 is pipe 3's end and node 5 is pipe 1's start; either one blocks the new number, and
    // one OK reply is scripted for each refusal box.
    EXPECT_EQ(renumberNode(p.s(), 40, 12), NodeRenumber::Taken); // an end node elsewhere
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text.rfind("Node number 12 is already taken\r\n", 0), 0u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Error - Renumber Node ");
    p.ui.host.replies = {MsgReply::OK};
    EXPECT_EQ(renumberNode(p.s(), 40, 5), NodeRenumber::Taken); // a start node
    // 0 and 10000 lie outside 1 to 9999, and 40 is the node's own number; each returns Unchanged
    // and changes nothing.
    for (int n : {0, 10000, 40})
        EXPECT_EQ(renumberNode(p.s(), 40, n), NodeRenumber::Unchanged) << n;
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(lineNodes(), linesBefore);
    // Neither refused nor unchanged renumbering requests a redraw.
    EXPECT_EQ(p.s().IntVars[iv::RedrawRequest], 0);
}

TEST_F(NodeToolsTest, ResequencingFollowsTheOrderOfTheOldNumbers) {
    struct Case {
        const char *start, *step;
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        // nodes 5, 7, 12, 40 in that order
        {"100", "10", {{100, 110}, {110, 130}, {110, 120}}},
        {"500", "-10", {{500, 490}, {490, 470}, {490, 480}}},
        {"9000", "3", {{9000, 9003}, {9003, 9009}, {9003, 9006}}},
    };
    for (const Case& c : cases) {
        // SetUp runs again so each case starts from the original network, not from the previous
        // case's numbers.
        SetUp();
        EXPECT_EQ(resequenceNodes(p.s(), c.start, c.step), Resequence::Done);
        EXPECT_EQ(nodes(), c.expected) << c.start << " " << c.step;
        EXPECT_EQ(p.s().sd[sdv::OperationLabel],
                  std::string("All nodes renumbered from ") + c.start + " in steps of " + c.step);
        // A resequence that is done stores the start and increment as typed, in the RenumberNodes
        // settings.
        EXPECT_EQ(GetIniSetting(p.s(), "RenumberNodes", "StartNode", ""), c.start);
        EXPECT_EQ(GetIniSetting(p.s(), "RenumberNodes", "Increment", ""), c.step);
        EXPECT_EQ(p.s().IntVars[iv::NodeNumberCount], 4);
    }
}

TEST_F(NodeToolsTest, ResequencingThatWouldLeaveTheRangeIsRefused) {
    const auto before = nodes();
    p.ui.host.replies = {MsgReply::OK, MsgReply::OK};
    EXPECT_EQ(resequenceNodes(p.s(), "9990", "4"), Resequence::Refused); // 9990 + 3 x 4 = 10002
    // Both refusals leave every node as it was and store no settings.
    EXPECT_EQ(resequenceNodes(p.s(), "20", "-10"), Resequence::Refused); // 20 - 30 = -10
    ASSERT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(p.ui.host.messages[0].text,
              "You cannot have node numbers greater than 9999 and your highest node number will be 10002");
    EXPECT_EQ(p.ui.host.messages[0].title, "Start node or increment is too large");
    EXPECT_EQ(p.ui.host.messages[1].text,
              "You cannot have node numbers under 1 and your lowest node number will be-10");
    EXPECT_EQ(p.ui.host.messages[1].title, "Negative increment is too large");
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(GetIniSetting(p.s(), "RenumberNodes", "StartNode", "none"), "none");
}

TEST_F(NodeToolsTest, AStepOfZeroRenumbersNothingButRechecks) {
    const auto before = nodes();
    p.s().IntVars[iv::DataChanged] = 0;
    // A step of 0 or a start of 0 returns Done without renumbering. It still marks the data
    // changed, from the re-check, but stores no settings.
    EXPECT_EQ(resequenceNodes(p.s(), "100", "0"), Resequence::Done);
    EXPECT_EQ(resequenceNodes(p.s(), "0", "10"), Resequence::Done);
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 1);
    EXPECT_EQ(GetIniSetting(p.s(), "RenumberNodes", "StartNode", "none"), "none");
}

} // namespace
} // namespace qor::test
