// Add pipe on to a node already in use, a few millimetres from the pipe's
// start: a pipe between them is offered only where a pipe line can keep the
// two apart once the loop it closes is opened (0.01 m, as a stored length
// holds it). Nearer, the dialog says so and offers nothing; a closing pipe
// the user types there anyway closes the loop, and a Delete that would open
// it is refused, so no node ever moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "../../checker/example_projects.h"
#include "../../drawing/drawing_fixture.h"
#include "checker/node_places.h"
#include "drawing/edit_commands.h"
#include "pipe_project.h"
#include "pipedialogs/ui/frm_add_pipe.h"

namespace qor::test {
namespace {

enum class Apart { InPlan, InHeight };

// Nodes 20 and 30 each 3 m from node 10, 20 `mm` from 30: north of it,
// at one height, or above it.
std::vector<std::string> nodesApart(double mm, Apart way) {
    const double degree = std::numbers::pi / 180, apart = mm / 1000;
    char way20[40];
    if (way == Apart::InPlan) std::snprintf(way20, sizeof way20, "*%.6f", 90 - 2 * std::asin(apart / 6) / degree);
    else std::snprintf(way20, sizeof way20, "E@%.6f", std::atan(apart / 3) / degree);
    return {"1 10 80 2.000 N", std::string("10 20 50 3.000 ") + way20, "10 30 50 3.000 E", "10 40 50 2.000 S"};
}

int rowJoining(const Session& s, int start, int end) {
    for (int r = 1; r <= s.IntVars[iv::PipeCount]; ++r)
        if (s.net.PipeInts(r, pi::StartNode) == start && s.net.PipeInts(r, pi::EndNode) == end) return r;
    return 0;
}

std::string text(QLineEdit* e) { return e->text().toStdString(); }
std::string text(QComboBox* c) { return c->currentText().toStdString(); }

TEST(AddPipeNearNodes, APipeIsOfferedOnlyWhereALineKeepsTheNodesApart) {
    const struct {
        double mm;
        bool nearer;         // nearer than the shortest line reaches
        const char* offered; // the length offered
    } cases[] = {
        {0.5, true, ""},     {1, true, ""},         {5, true, ""},         {9, true, ""},
        {9.4, true, ""},     {9.6, false, "0.010"}, {9.9, false, "0.010"}, {10, false, "0.010"},
        {10.1, false, "0.010"}, {14, false, "0.014"},
    };
    const std::string tooClose = "Node 20 lies less than 0.01 m from node 30, nearer than any pipe line can keep them "
                                 "apart once a loop between them is opened, so no pipe is proposed.\r\n"
                                 "Please check the end node number.";
    const std::string wouldMove = "Pipe 30 to 20 closes a loop onto node 20, which lies less than 0.01 m from node "
                                  "30: with the loop opened, no pipe line is short enough to keep it where it is."
                                  "\r\nNothing has been changed.";
    for (const Apart way : {Apart::InPlan, Apart::InHeight})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.mm) + " mm " + (way == Apart::InPlan ? "in plan" : "in height"));
            PipeProject p(nodesApart(c.mm, way));
            Session& s = p.s();
            ASSERT_EQ(wordBeyond(p), "");
            const NodeAt at = nodesAt(s);
            const std::array<double, 3> n20 = at.at(20), n30 = at.at(30);
            ASSERT_NEAR(std::hypot(n20[0] - n30[0], n20[1] - n30[1], n20[2] - n30[2]), c.mm / 1000, 1e-6);
            s.AutoNodeOn = false;
            s.IntVars[iv::CommandMode] = 1;
            s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 30);
            p.ui.host.clear();
            p.ui.host.allowUnscripted = false;

            // End node 20 typed, and the field left with Tab.
            frmAddPipe f(s);
            f.show();
            QApplication::setActiveWindow(&f);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
            const std::string length = text(f.et[et::Length]), direction = text(f.ec[ec::Direction]),
                              slope = text(f.ec[ec::Slope]);
            f.et[et::EndNode]->setFocus();
            QTest::keyClick(f.et[et::EndNode], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f.et[et::EndNode], "20");
            p.ui.host.replies.push_back(c.nearer ? MsgReply::OK : MsgReply::Yes);
            QTest::keyClick(f.et[et::EndNode], Qt::Key_Tab);
            EXPECT_EQ(text(f.et[et::EndNode]), "20");
            EXPECT_EQ(f.Label22->text().toStdString(), "has already been used");
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            const MessageRequest m = p.ui.host.messages[0];
            if (c.nearer) {
                EXPECT_EQ(m.title, "Nodes too close together");
                EXPECT_EQ(m.text, tooClose);
                EXPECT_EQ(m.buttons, MsgButtons::OK);
                EXPECT_EQ(m.icon, MsgIcon::Information);
                // Nothing offered, nothing filled in: the user types the pipe.
                EXPECT_EQ(text(f.et[et::Length]), length);
                EXPECT_EQ(text(f.ec[ec::Direction]), direction);
                EXPECT_EQ(text(f.ec[ec::Slope]), slope);
                QTest::mouseClick(f.cmdQuickDirection[8], Qt::LeftButton);
                f.et[et::Length]->setFocus();
                QTest::keyClick(f.et[et::Length], Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(f.et[et::Length], "0.01");
            } else {
                const std::string figures = std::string("Pipe will be    ") + c.offered +
                                            " m long going vertically upwards";
                EXPECT_EQ(m.title, figures);
                EXPECT_EQ(m.text.rfind(figures + "\r\n\r\nClick on 'Yes' to use these details", 0), 0u) << m.text;
                EXPECT_EQ(m.buttons, MsgButtons::YesNo);
                EXPECT_EQ(text(f.et[et::Length]), c.offered);
                EXPECT_EQ(text(f.ec[ec::Direction]), "U");
            }

            // Added, the pipe closes the loop onto node 20 without a word.
            p.shown.clear();
            QTest::mouseClick(f.cmdAddPipe, Qt::LeftButton);
            ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
            const int closer = rowJoining(s, 30, 20);
            ASSERT_GT(closer, 0);
            EXPECT_NE(s.net.PipeInts(closer, pi::LoopPartner), 0);
            EXPECT_EQ(wordBeyond(p), "");
            EXPECT_EQ(p.ui.host.messages.size(), 1u) << p.ui.host.messages.back().text;
            const NodeAt closed = nodesAt(s);
            const std::vector<std::string> lines = pipeLines(s);

            // Draw > Delete Pipes on 10-20, Yes: the loop would open.
            s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 20);
            p.ui.host.clear();
            p.ui.host.replies = {MsgReply::Yes, MsgReply::OK};
            RecordingHost host;
            deleteDownstream(s, host);
            bool refused = false;
            for (const MessageRequest& told : p.ui.host.messages) refused = refused || told.text == wouldMove;
            EXPECT_EQ(refused, c.nearer);
            if (c.nearer) {
                EXPECT_EQ(pipeLines(s), lines);
                EXPECT_GT(rowJoining(s, 10, 20), 0);
                EXPECT_NE(s.net.PipeInts(rowJoining(s, 30, 20), pi::LoopPartner), 0);
            } else {
                EXPECT_EQ(rowJoining(s, 10, 20), 0) << "deleted";
                EXPECT_EQ(s.net.PipeInts(rowJoining(s, 30, 20), pi::LoopPartner), 0) << "opened";
            }
            EXPECT_EQ(movedNode(closed, nodesAt(s)), "");
        }
}

} // namespace
} // namespace qor::test
