// The node numbers the pipe windows offer or work out for new nodes near the
// top of what the check takes (a pipe starts at node 9900 and ends at node
// 9901 at most): what they offer the check takes without a word, and where
// no number is left they say so and change nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../../checker/example_projects.h"
#include "pipe_project.h"
#include "project_state.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "pipedialogs/ui/qorf31.h"

namespace qor::test {
namespace {

const std::string NoNumberLeft = "No node number left";

// Break offers the highest node in use plus the node step, or the number
// after the highest where that passes 9900; with 9900 in use it says no
// number is left and offers none, and a free number typed breaks the pipe.
TEST(OfferedNodes, BreakOffersANodeTheCheckTakes) {
    const struct {
        std::vector<std::string> lines;
        const char* offered; // "" when none is left
        const char* typed;   // the node typed where none is offered
    } cases[] = {
        {{"1 9880 80 2.000 N", "9880 9890 50 3.000 E"}, "9900", nullptr},
        {{"1 9895 80 2.000 N", "9895 9899 50 3.000 E"}, "9900", nullptr},
        {{"1 9890 80 2.000 N", "9890 9895 50 3.000 E"}, "9896", nullptr},
        {{"1 9895 80 2.000 N", "9895 9900 50 3.000 E"}, "", "9897"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[1]);
        PipeProject p(c.lines);
        Session& s = p.s();
        ASSERT_EQ(wordBeyond(p), "");
        s.IntVars[iv::SelectedPipe] = 2;
        frmBreakCommand f(s);
        EXPECT_EQ(f.tb[breaktb::NewNode]->text().toStdString(), c.offered);
        if (*c.offered) {
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        } else {
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].title, NoNumberLeft);
            EXPECT_EQ(p.ui.host.messages[0].text, "No node number is left after 9900: a pipe may start at node 9900 at "
                                                  "most.\r\nPlease type in the new node number.");
            p.ui.host.clear();
        }
        f.show();
        QApplication::setActiveWindow(&f);
        if (c.typed) {
            f.tb[breaktb::NewNode]->setFocus();
            QTest::keyClicks(f.tb[breaktb::NewNode], c.typed);
        }
        QTest::mouseClick(f.cmdhalfPipeLength, Qt::LeftButton);
        QTest::mouseClick(f.cmbBreak, Qt::LeftButton);
        EXPECT_EQ(f.lastOutcome(), BreakOutcome::Broken);
        EXPECT_EQ(wordBeyond(p), "");
        EXPECT_TRUE(checksWithoutAWord(p));
        EXPECT_EQ(s.IntVars[iv::PipeCount], 3);
    }
}

// Add pipe with automatic numbering offers an end node the check takes, from
// which the next pipe may start too; with 9900 in use it says no number is
// left as it opens and at "Auto", and the end node stays to be typed.
TEST(OfferedNodes, AddPipeOffersAnEndNodeTheCheckTakes) {
    const struct {
        std::vector<std::string> lines;
        const char* offered;
    } cases[] = {
        {{"1 9880 80 2.000 N", "9880 9899 50 3.000 E"}, "9900"},
        {{"1 9880 80 2.000 N", "9880 9894 50 3.000 E"}, "9895"},
        {{"1 9880 80 2.000 N", "9880 9889 50 3.000 E"}, "9899"},
        {{"1 9880 80 2.000 N", "9880 9900 50 3.000 E"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[1]);
        PipeProject p(c.lines);
        Session& s = p.s();
        ASSERT_EQ(wordBeyond(p), "");
        s.AutoNodeOn = true;
        s.NodeStep = 10;
        s.IntVars[iv::SelectedPipe] = 2;
        s.IntVars[iv::CommandMode] = 1;
        frmAddPipe f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        if (!c.offered) {
            EXPECT_EQ(f.et[et::EndNode]->text(), "0");
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].title, NoNumberLeft);
            EXPECT_EQ(p.ui.host.messages[0].text, "No node number is left after 9900: a pipe may start at node 9900 at "
                                                  "most.\r\nPlease type in the end node number.");
            QTest::mouseClick(f.cmdAutoNumber, Qt::LeftButton);
            ASSERT_EQ(p.ui.host.messages.size(), 2u);
            EXPECT_EQ(p.ui.host.messages[1].title, NoNumberLeft);
            EXPECT_EQ(f.et[et::EndNode]->text(), "0");
            EXPECT_EQ(s.IntVars[iv::PipeCount], 2);
            continue;
        }
        EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        EXPECT_EQ(f.et[et::EndNode]->text().toStdString(), c.offered);
        f.et[et::Length]->setText("4");
        QTest::mouseClick(f.cmdAddPipe, Qt::LeftButton);
        ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
        EXPECT_EQ(wordBeyond(p), "");
        EXPECT_TRUE(checksWithoutAWord(p));
        EXPECT_EQ(s.net.PipeInts(3, pi::EndNode), std::stoi(c.offered));
    }
}

// Repeat shifts every node of the group by one offset: a copy whose nodes
// the check takes (from the end node 2 up to 9901) is made without a word;
// one that would need node 9902, or end node 1, is told, naming the number,
// and nothing is copied.
TEST(OfferedNodes, RepeatCopiesOnlyToNodesTheCheckTakes) {
    const std::vector<std::string> high = {"1 9890 80 2.000 N", "9890 9895 50 3.000 E", "9890 9896 50 3.000 N",
                                           "9890 9897 50 3.000 W"};
    const std::vector<std::string> low = {"1 10 80 2.000 N", "10 9 50 3.000 E", "10 2 50 3.000 W"};
    const struct {
        const std::vector<std::string>* lines;
        const char *first, *last, *onto, *needed; // no need: copied
        int copiedEnd;
    } cases[] = {
        {&high, "9890", "9895", "9896", nullptr, 9901},
        {&high, "9890", "9895", "9897", "numbers up to 9902", 0},
        {&low, "10", "9", "2", "numbers down to 1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " to " + c.last + " onto " + c.onto);
        PipeProject p(*c.lines);
        Session& s = p.s();
        ASSERT_EQ(wordBeyond(p), "");
        recordProjectStart(s, "Opened");
        const ProjectState state = projectState(s);
        const int pipes = s.IntVars[iv::PipeCount];
        QORF31 f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::keyClicks(f.Text1, c.first);
        QTest::keyClicks(f.Text2, c.last);
        ASSERT_TRUE(f.Frame2->isVisible());
        QTest::keyClicks(f.Text4, c.onto);
        QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
        if (!c.needed) {
            EXPECT_EQ(f.lastOutcome(), RepeatOutcome::Copied);
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
            EXPECT_EQ(wordBeyond(p), "");
            EXPECT_TRUE(checksWithoutAWord(p));
            EXPECT_EQ(s.net.PipeInts(pipes + 1, pi::EndNode), c.copiedEnd);
            continue;
        }
        EXPECT_EQ(f.lastOutcome(), RepeatOutcome::OutOfRange);
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].text,
                  std::string("Hung from node ") + c.onto + " the repeated pipes would need node " + c.needed +
                      ", and a pipe starts at node 1 to 9900 and ends at node 2 to 9901: no node number is left for "
                      "them.\r\nNothing has been copied.");
        EXPECT_EQ(p.ui.host.messages[0].title, std::string("Incorrect node number  ") + c.onto);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(stateChange(state, projectState(s)), "");
    }
}

} // namespace
} // namespace qor::test
