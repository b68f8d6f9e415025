// A loop closed by an upright pipe: 10-40 rises 3 m, 40-50 runs east, and
// 20-50 rises 3 m from 20 onto 50. The check takes the closer's way and
// length from the nodes it joins; broken or re-read after a move, it still
// rises onto node 50, and nothing is said of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "../../checker/example_projects.h"
#include "break_walk.h"
#include "checker/node_places.h"
#include "drawing/edit_commands.h"
#include "pipe_project.h"
#include "pipedialogs/ui/qorf28.h"
#include "project_state.h"

namespace qor::test {
namespace {

const std::vector<std::string> kUprightLoop = {"1 10 50 2.000 N", "10 20 50 2.000 E", "10 40 50 3.000 U",
                                               "40 50 50 2.000 E", "20 50 50 3.000 U"};

// With two branches off it, 50-60 and 10-70, so that a move has free ends
// to choose from.
std::vector<std::string> withBranches() {
    std::vector<std::string> lines = kUprightLoop;
    lines.insert(lines.end(), {"50 60 50 1.000 N 1 0 1 9.000", "10 70 50 1.000 W 1 0 1 9.000"});
    return lines;
}

int rowOf(const Session& s, int start, int end) {
    for (int r = 1; r <= s.IntVars[iv::PipeCount]; ++r)
        if (s.net.PipeInts(r, pi::StartNode) == start && s.net.PipeInts(r, pi::EndNode) == end) return r;
    return 0;
}

// Opened and checked: nothing said, and the closer rises onto node 50.
void openLoop(CheckerProject& p, const std::vector<std::string>& lines) {
    p.lines(lines);
    p.s().ErrorsShown = 0;
    p.check(CheckMode::Full);
    ASSERT_EQ(wordBeyond(p), "");
    const Session& s = p.s();
    const int closer = rowOf(s, 20, 50);
    ASSERT_GT(closer, 0);
    EXPECT_EQ(s.net.PipeFloats(closer, pf::Direction), dir::Up);
    EXPECT_NEAR(s.net.PipeFloats(closer, pf::StaticHead), 3.0, 1e-6) << "the riser rises";
    EXPECT_NEAR(s.net.PipeFloats(closer, pf::PipeLength), 3.0, 1e-6);
    const NodeAt at = nodesAt(s);
    EXPECT_NEAR(at.at(50)[2] - at.at(20)[2], 3.0, 1e-6);
    p.shown.clear();
}

TEST(UprightLoop, EveryPipeBrokenThroughTheWindowKeepsEveryNode) {
    int breaks = 0;
    for (int pipe = 1; pipe <= int(kUprightLoop.size()); ++pipe)
        for (const BreakPoint& at : EveryBreakPoint) {
            CheckerProject p;
            openLoop(p, kUprightLoop);
            startUndoHistory(p.s().undo);
            if (breakKeepsEveryNode(p, pipe, at)) ++breaks;
        }
    EXPECT_EQ(breaks, 5 * 5);
}

// Every pipe moved to every free end the window offers: a move is made or
// refused with a word; made, every node outside the moved branch stays where
// it was and the loop, its nodes untouched, still closes without a word
// beyond the tees and sizes the user chose; refused, nothing changes.
TEST(UprightLoop, EveryMoveTheWindowOffersKeepsTheLoop) {
    const std::vector<std::string> chosen = {"[Error 14]", "[Error 15]"};
    int moves = 0;
    CheckerProject first;
    openLoop(first, withBranches());
    const int pipes = first.s().IntVars[iv::PipeCount];
    for (int pipe = 1; pipe <= pipes; ++pipe) {
        std::vector<QString> offered;
        {
            first.s().IntVars[iv::SelectedPipe] = pipe;
            QORF28 f(first.s());
            for (int i = 0; i < f.cmbNodeNumbers->count(); ++i) offered.push_back(f.cmbNodeNumbers->itemText(i));
        }
        for (const QString& node : offered) {
            CheckerProject p;
            openLoop(p, withBranches());
            Session& s = p.s();
            startUndoHistory(s.undo);
            SCOPED_TRACE(std::to_string(s.net.PipeInts(pipe, pi::StartNode)) + "-" +
                         std::to_string(s.net.PipeInts(pipe, pi::EndNode)) + " moved to " + node.toStdString());
            std::vector<int> branch;
            for (int r = 1; r <= pipes; ++r)
                if (liesDownstream(s, r, pipe)) branch.push_back(s.net.PipeInts(r, pi::EndNode));
            const bool loopMoved = std::any_of(branch.begin(), branch.end(), [](int n) {
                return n == 20 || n == 40 || n == 50;
            });
            const NodeAt before = nodesAt(s);
            const ProjectState state = projectState(s);
            p.ui.host.allowUnscripted = true;
            s.IntVars[iv::SelectedPipe] = pipe;
            QORF28 f(s);
            f.show();
            f.cmbNodeNumbers->setCurrentIndex(f.cmbNodeNumbers->findText(node));
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            if (f.lastOutcome() == MoveOutcome::Refused) {
                EXPECT_FALSE(p.ui.host.messages.empty());
                EXPECT_EQ(stateChange(state, projectState(s)), "");
                continue;
            }
            ASSERT_EQ(f.lastOutcome(), MoveOutcome::Moved);
            ++moves;
            EXPECT_EQ(movedNode(before, nodesAt(s), branch), "");
            if (loopMoved) continue; // the user moved a node of the loop
            EXPECT_EQ(wordBeyond(p, chosen), "");
            const int closer = rowOf(s, 20, 50);
            ASSERT_GT(closer, 0);
            EXPECT_NEAR(s.net.PipeFloats(closer, pf::StaticHead), 3.0, 1e-6);
            EXPECT_TRUE(checksWithoutAWord(p, chosen));
        }
    }
    EXPECT_GT(moves, 1);
}

} // namespace
} // namespace qor::test
