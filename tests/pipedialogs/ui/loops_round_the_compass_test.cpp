// Loops closed at a hair either side of each point of the compass, level and
// sloping: the closing pipe, whose way each check works out from the nodes
// it joins, closes on them after the opening and after every tool that
// checks again (Edit pipe applied with nothing changed, Add pipe, Break, a
// save and a reopening), without a word, without a line marked and without
// a node moved. Just west of north and just east of it are one to the check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "../../checker/example_projects.h"
#include "break_walk.h"
#include "checker/node_places.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_edit_pipe.h"

namespace qor::test {
namespace {

const double Rad = 3.14159265358979 / 180;
const char* const Codes[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// A loop closing on node 20: 1-10 and 10-20 run `point` (10-20 of `length`
// at `slope`), 10-30 goes `aside` metres square to the right of it (to the
// left when negative), and 30-20 closes the loop, written with the length,
// direction and slope between its nodes.
struct Loop {
    int point = 0; // 0 N, 1 NE ... 7 NW
    double length = 50, aside = 0, slope = 0;

    double direction() const { return 45.0 * point; }
    // The way from node 30 to node 20, as the geometry gives it.
    double closingDirection() const {
        double d = direction() + std::atan2(-aside, length) / Rad;
        if (d < 0) d += 360;
        return d;
    }
    double closingRun() const { return std::hypot(length, aside); }
    double rise() const { return length * std::tan(slope * Rad); }

    std::vector<std::string> lines() const {
        char partner[80], side[80], closer[80];
        const std::string way = Codes[point];
        if (slope == 0)
            std::snprintf(partner, sizeof partner, "10 20 50 %.3f %s", length, way.c_str());
        else
            std::snprintf(partner, sizeof partner, "10 20 50 %.3f %s@%.2f", length, way.c_str(), slope);
        std::snprintf(side, sizeof side, "10 30 50 %.3f %s", std::fabs(aside), Codes[(point + (aside > 0 ? 2 : 6)) % 8]);
        const double closingSlope = std::atan(rise() / closingRun()) / Rad;
        std::snprintf(closer, sizeof closer, "30 20 50 %.4f *%.4f@%.4f", closingRun(), closingDirection(),
                      closingSlope);
        return {"1 10 80 2.000 " + way, partner, side, closer};
    }
    std::string name() const {
        double off = closingDirection() - direction();
        if (off > 180) off -= 360;
        char text[120];
        std::snprintf(text, sizeof text, "closed at %.4f deg (%s%+.4f) over %.3f m, slope %.2f", closingDirection(),
                      Codes[point], off, length, slope);
        return text;
    }
};

int rowOf(const Session& s, int start, int end) {
    for (int r = 1; r <= s.IntVars[iv::PipeCount]; ++r)
        if (s.net.PipeInts(r, pi::StartNode) == start && s.net.PipeInts(r, pi::EndNode) == end) return r;
    return 0;
}

// Nodes 20 and 30 where the loop puts them from node 10, read independently
// of the check.
void expectNodesOfTheLoop(const Session& s, const Loop& loop) {
    const NodeAt at = nodesAt(s);
    const auto& n10 = at.at(10);
    const auto& n20 = at.at(20);
    const auto& n30 = at.at(30);
    const double d = loop.direction() * Rad, side = (loop.direction() + 90) * Rad;
    EXPECT_NEAR(n20[0] - n10[0], loop.length * std::sin(d), 1e-4);
    EXPECT_NEAR(n20[1] - n10[1], loop.length * std::cos(d), 1e-4);
    EXPECT_NEAR(n20[2] - n10[2], loop.rise(), 1e-4);
    EXPECT_NEAR(n30[0] - n10[0], loop.aside * std::sin(side), 1e-4);
    EXPECT_NEAR(n30[1] - n10[1], loop.aside * std::cos(side), 1e-4);
    EXPECT_NEAR(n30[2] - n10[2], 0, 1e-6);
}

// Opened, then taken through each tool in turn: every step is checked again
// in full, saved and reopened.
void closesThroughEveryTool(const Loop& loop) {
    SCOPED_TRACE(loop.name());
    CheckerProject p;
    openStartingProject(p, StartingProject::NoPipes);
    Session& s = p.s();
    p.lines(loop.lines());
    p.check(CheckMode::Full);
    ASSERT_EQ(wordBeyond(p), "") << "opened";
    ASSERT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
    expectNodesOfTheLoop(s, loop);
    const NodePlaces opened = nodePlaces(s);
    EXPECT_TRUE(checksWithoutAWord(p)) << "opened";
    EXPECT_EQ(movedEnd(opened, nodePlaces(s), 0, 0, 0), "") << "saved and reopened";

    {
        p.shown.clear();
        s.IntVars[iv::SelectedPipe] = rowOf(s, 1, 10);
        frmEditPipe f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::mouseClick(f.cmdApply, Qt::LeftButton);
        ASSERT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
        EXPECT_EQ(wordBeyond(p), "") << "Edit pipe 1-10 applied";
        EXPECT_EQ(movedEnd(opened, nodePlaces(s), 0, 0, 0), "") << "Edit pipe 1-10 applied";
        EXPECT_TRUE(checksWithoutAWord(p)) << "Edit pipe 1-10 applied";
    }
    {
        p.shown.clear();
        s.IntVars[iv::SelectedPipe] = rowOf(s, 10, 20);
        s.IntVars[iv::CommandMode] = 1;
        s.AutoNodeOn = false;
        frmAddPipe f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        f.et[et::EndNode]->setText("40");
        f.et[et::Length]->setText("2");
        QTest::mouseClick(f.cmdAddPipe, Qt::LeftButton);
        ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
        EXPECT_EQ(wordBeyond(p), "") << "pipe 20-40 added";
        EXPECT_EQ(movedEnd(opened, nodePlaces(s), 0, 0, 0), "") << "pipe 20-40 added";
        EXPECT_TRUE(checksWithoutAWord(p)) << "pipe 20-40 added";
    }
    p.shown.clear();
    p.ui.host.clear();
    const int closer = rowOf(s, 30, 20);
    ASSERT_GT(closer, 0);
    EXPECT_TRUE(breakKeepsEveryNode(p, closer, {"1/2"})) << "the closing pipe broken";
    expectNodesOfTheLoop(s, loop);
}

TEST(LoopsRoundTheCompass, ClosedWithinHalfADegreeOfEveryPointTheyStayClosed) {
    // 50 m on, 0.436 m aside is 0.4996 degrees off.
    const double asides[] = {0.436, 0.25, 0.05, -0.05, -0.25, -0.436};
    int loops = 0;
    for (int point = 0; point < 8; ++point)
        for (const double aside : asides)
            for (const double slope : {0.0, 3.0}) {
                Loop loop;
                loop.point = point;
                loop.aside = aside;
                loop.slope = slope;
                closesThroughEveryTool(loop);
                ++loops;
            }
    EXPECT_EQ(loops, 8 * 6 * 2);
}

// As a user wrote it: 10 m north, 5 cm east, the closer at *359.714 and at
// *0.286 from the other side.
TEST(LoopsRoundTheCompass, TheLoopJustWestOfNorthAsTyped) {
    for (const double aside : {0.05, -0.05}) {
        Loop loop;
        loop.length = 10;
        loop.aside = aside;
        closesThroughEveryTool(loop);
    }
}

} // namespace
} // namespace qor::test
