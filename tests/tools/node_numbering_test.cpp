// Node renumbering and resequencing on a small checked network: the lines
// written, the undo label, the refusals and their messages, and the dialogs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <sstream>

#include "../checker/checker_project.h"
#include "../core/settings_test_env.h"
#include "core/ini_file.h"
#include "projectfiles/undo_store.h"
#include "tools/node_numbering.h"
#include "tools/ui/node_dialogs.h"

namespace qor::test {
namespace {

// 5 -> 7 -> 40 with a head at 40, and a branch 7 -> 12.
class NodeToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start-up makes qor.ini; the settings read here need it.
        std::filesystem::create_directories(config.dir / "qor");
        SaveIniSetting("RenumberNodes", "Seen", "1");
        p.lines({" 5 7 50 3 E 1 0", " 7 40 25 2 N 1 0 1 9", " 7 12 25 2 S 1 0 1 9"});
        ASSERT_TRUE(p.check());
        p.ui.host.allowUnscripted = false;
    }
    std::vector<std::pair<int, int>> nodes() {
        std::vector<std::pair<int, int>> v;
        for (int i = 1; i <= p.s().IntVars[iv::PipeCount]; ++i)
            v.push_back({p.n().PipeInts(i, pi::StartNode), p.n().PipeInts(i, pi::EndNode)});
        return v;
    }
    // The leading node tokens of the stored pipe lines.
    std::vector<std::string> lineNodes() {
        std::vector<std::string> v;
        for (int l = 19; l < p.s().IntVars[iv::LastProjectLine]; ++l) {
            const std::string& t = p.line(l);
            std::istringstream in(t);
            std::string a, b;
            in >> a >> b;
            v.push_back(a + "-" + b);
        }
        return v;
    }
    ScopedConfigHome config;
    CheckerProject p;
};

TEST_F(NodeToolsTest, RenumberingANodeRewritesEveryPipeThatMeetsIt) {
    EXPECT_EQ(pipesAtNodeText(p.s(), 7), "End   node for    5 to    7\r\nStart node for    7 to   40\r\n"
                                         "Start node for    7 to   12\r\n");
    const int serialBefore = p.s().undo.SnapshotSerial;
    EXPECT_EQ(renumberNode(p.s(), 7, 130), NodeRenumber::Renumbered);
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{5, 130}, {130, 40}, {130, 12}}));
    EXPECT_EQ(lineNodes(), (std::vector<std::string>{"5-130", "130-40", "130-12"}));
    EXPECT_EQ(p.s().sd[sdv::OperationLabel], "Node 7 renumbered to 130");
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 1);
    EXPECT_EQ(p.s().IntVars[iv::RedrawRequest], 1);
    EXPECT_EQ(p.s().undo.SnapshotSerial, serialBefore + 1);
    // The head stays on its pipe; the re-check reads the lines as written.
    ASSERT_TRUE(p.check());
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{5, 130}, {130, 40}, {130, 12}}));
}

TEST_F(NodeToolsTest, RenumberingRefusesTakenNumbersAndIgnoresNonChanges) {
    const auto before = nodes();
    const std::vector<std::string> linesBefore = lineNodes();
    p.ui.host.replies = {MsgReply::OK};
    EXPECT_EQ(renumberNode(p.s(), 40, 12), NodeRenumber::Taken); // an end node elsewhere
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text.rfind("Node number 12 is already taken\r\n", 0), 0u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Error - Renumber Node ");
    p.ui.host.replies = {MsgReply::OK};
    EXPECT_EQ(renumberNode(p.s(), 40, 5), NodeRenumber::Taken); // a start node
    for (int n : {0, 10000, 40})
        EXPECT_EQ(renumberNode(p.s(), 40, n), NodeRenumber::Unchanged) << n;
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(lineNodes(), linesBefore);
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
        SetUp();
        EXPECT_EQ(resequenceNodes(p.s(), c.start, c.step), Resequence::Done);
        EXPECT_EQ(nodes(), c.expected) << c.start << " " << c.step;
        EXPECT_EQ(p.s().sd[sdv::OperationLabel],
                  std::string("All nodes renumbered from ") + c.start + " in steps of " + c.step);
        EXPECT_EQ(GetIniSetting("RenumberNodes", "StartNode", ""), c.start);
        EXPECT_EQ(GetIniSetting("RenumberNodes", "Increment", ""), c.step);
        EXPECT_EQ(p.s().IntVars[iv::NodeNumberCount], 4);
    }
}

TEST_F(NodeToolsTest, ResequencingThatWouldLeaveTheRangeIsRefused) {
    const auto before = nodes();
    p.ui.host.replies = {MsgReply::OK, MsgReply::OK};
    EXPECT_EQ(resequenceNodes(p.s(), "9990", "4"), Resequence::Refused); // 9990 + 3 x 4 = 10002
    EXPECT_EQ(resequenceNodes(p.s(), "20", "-10"), Resequence::Refused); // 20 - 30 = -10
    ASSERT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(p.ui.host.messages[0].text,
              "You cannot have node numbers greater than 9999 and your highest node number will be 10002");
    EXPECT_EQ(p.ui.host.messages[0].title, "Start node or increment is too large");
    EXPECT_EQ(p.ui.host.messages[1].text,
              "You cannot have node numbers under 1 and your lowest node number will be-10");
    EXPECT_EQ(p.ui.host.messages[1].title, "Negative increment is too large");
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(GetIniSetting("RenumberNodes", "StartNode", "none"), "none");
}

TEST_F(NodeToolsTest, AStepOfZeroRenumbersNothingButRechecks) {
    const auto before = nodes();
    p.s().IntVars[iv::DataChanged] = 0;
    EXPECT_EQ(resequenceNodes(p.s(), "100", "0"), Resequence::Done);
    EXPECT_EQ(resequenceNodes(p.s(), "0", "10"), Resequence::Done);
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 1);
    EXPECT_EQ(GetIniSetting("RenumberNodes", "StartNode", "none"), "none");
}

TEST_F(NodeToolsTest, TheRenumberDialogListsThePipesAndAppliesOk) {
    p.s().IntVars[iv::SelectedPipe] = 1; // ends at node 7
    const int viewModes = p.app.viewModes;
    frmRenumberNode w(p.s());
    EXPECT_EQ(w.windowTitle(), "Renumber existing node");
    EXPECT_EQ(w.Label1->text(), "Node number 7");
    EXPECT_EQ(w.Label2->text().count('\n'), 2);
    EXPECT_EQ(p.app.status[1], "Mouse was nearest to node number  7");
    // Letters never reach the box.
    w.txtNewNodeNumber->setText("");
    QTest::keyClicks(w.txtNewNodeNumber, "1a3-0");
    EXPECT_EQ(w.txtNewNodeNumber->text(), "130");
    w.cmdReNoOk->click();
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{5, 130}, {130, 40}, {130, 12}}));
    EXPECT_EQ(p.app.viewModes, viewModes + 1);
    EXPECT_GE(p.app.draws, 1);

    // Out of range on leaving the box: the message and a red box.
    frmRenumberNode v(p.s());
    v.txtNewNodeNumber->setText("12345");
    p.ui.host.replies = {MsgReply::OK};
    EXPECT_FALSE(v.txtNewNodeNumber_Validate());
    EXPECT_EQ(p.ui.host.messages.back().text, "The node number must be between 1 and 9999");
    v.txtNewNodeNumber->setText("");
    EXPECT_TRUE(v.txtNewNodeNumber_Validate());
}

TEST_F(NodeToolsTest, TheResequenceDialogRemembersAndStaysOpenOnARefusal) {
    SaveIniSetting("RenumberNodes", "StartNode", "9990");
    SaveIniSetting("RenumberNodes", "Increment", "5");
    frmResequenceNodes w(p.s());
    w.show();
    EXPECT_EQ(w.windowTitle(), "Resequencing all nodes");
    EXPECT_EQ(w.ot[0]->text(), "9990");
    EXPECT_EQ(w.ot[1]->text(), "5");
    EXPECT_EQ(p.s().IntVars[iv::NodeNumberCount], 4);
    EXPECT_EQ(p.s().IntVars[iv::NodesInUseLowest], 5);
    EXPECT_EQ(p.s().IntVars[iv::NodesInUseHighest], 40);
    p.ui.host.replies = {MsgReply::OK};
    w.cmdOK->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(p.ui.host.messages.back().text.find("10005"), std::string::npos);

    w.ot[0]->setText("100");
    w.ot[1]->setText("10");
    w.cmdOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{100, 110}, {110, 130}, {110, 120}}));

    // Field checks on leaving a box.
    frmResequenceNodes v(p.s());
    struct Case {
        int box;
        const char* text;
        const char* message;
    } cases[] = {{0, "", "You must enter a number"},
                 {0, "0", "The start node number must be between 1 and 9999"},
                 {1, "101", "The increment must be between -100 and 100"}};
    for (const Case& c : cases) {
        v.ot[c.box]->setText(c.text);
        p.ui.host.replies = {MsgReply::OK};
        EXPECT_FALSE(v.ot_Validate(c.box));
        EXPECT_EQ(p.ui.host.messages.back().text, c.message);
    }
    v.ot[1]->setText("-100");
    EXPECT_TRUE(v.ot_Validate(1));
}

} // namespace
} // namespace qor::test
