#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cmath>
#include <cstdio>

#include "../../checker/example_projects.h"
#include "number_box_table.h"
#include "checker/node_places.h"
#include "pipe_project.h"
#include "project_state.h"
#include "pipedialogs/ui/qorf31.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

class RepeatDialog : public ::testing::Test {
protected:
    RepeatDialog()
        : p({"   1  100  50   3.000 N           1  0", " 100  110  50   3.000 N           1  0",
             " 110  111  50   3.000 E           1  0   1  9.000", " 111  112  50   3.000 E           1  0",
             " 112  115  50   3.000 N           1  0", " 100  210  50   3.000 E           1  0"}) {}
    PipeProject p;
};

TEST_F(RepeatDialog, TypedGroupShownThenCopiedOntoAnEndNode) {
    QORF31 f(p.s());
    f.show();
    EXPECT_EQ(f.windowTitle(), "Repeat a group of existing pipes with new node numbers");
    EXPECT_FALSE(f.Frame2->isVisible());
    EXPECT_FALSE(f.cmdCopy->isVisible());
    EXPECT_EQ(f.angles[0]->text(), "0");
    EXPECT_EQ(f.angles[0]->objectName(), "Text5");
    EXPECT_EQ(f.angles[5]->objectName(), "Text10");
    QTest::keyClicks(f.Text1, "110");
    EXPECT_FALSE(f.Frame2->isVisible());
    QTest::keyClicks(f.Text2, "115");
    EXPECT_TRUE(f.Frame2->isVisible());
    EXPECT_EQ(f.Text3->toPlainText(), " 110  111  50   3.000 E           1  0   1  9.000\n"
                                      " 111  112  50   3.000 E           1  0\n"
                                      " 112  115  50   3.000 N           1  0\n");
    EXPECT_FALSE(f.cmdCopy->isVisible());
    QTest::keyClicks(f.Text4, "210");
    EXPECT_TRUE(f.cmdCopy->isVisible());
    QApplication::processEvents();
    f.grab().save(qor::test::screenshotPath("QORF31.png"));
    const int viewModes = p.app.viewModes;
    f.cmdCopy->click();
    EXPECT_EQ(f.lastOutcome(), RepeatOutcome::Copied);
    EXPECT_FALSE(f.isVisible());
    EXPECT_GT(p.app.viewModes, viewModes);
    EXPECT_EQ(p.line(25), " 210  211  50   3.000 E           1  0   1  9.000");
    EXPECT_EQ(p.s().sd[sdv::OperationLabel], "Copied 110 to 115 again to 210");
}

TEST_F(RepeatDialog, NodeThatNoPipeEndsAtEmptiesTheBox) {
    QORF31 f(p.s());
    f.show();
    f.Text1->setText("110");
    f.Text2->setText("115");
    f.Text4->setText("300");
    f.cmdCopy->click();
    EXPECT_EQ(f.lastOutcome(), RepeatOutcome::NotEndNode);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Text4->text().isEmpty());
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Incorrect node number  300");
    const int viewModes = p.app.viewModes;
    f.Command2->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(p.app.viewModes, viewModes + 1);
}

// A copy that would lay a pipe over an existing one running the other way
// (212 -> 211 against the new 211 -> 212) is a clash like any other.
TEST(RepeatDialogReversed, CopyOntoAPipeRunningTheOtherWayIsRefused) {
    PipeProject p({"   1  100  50   3.000 N           1  0", " 100  110  50   3.000 N           1  0",
                   " 110  111  50   3.000 E           1  0", " 111  112  50   3.000 E           1  0",
                   " 112  115  50   3.000 N           1  0", " 100  210  50   3.000 E           1  0",
                   " 210  212  50   6.000 E           1  0", " 212  211  50   3.000 W           1  0"});
    ASSERT_EQ(p.s().IntVars[iv::PipeCount], 8);
    const auto lines = p.s().ProjectLines;
    QORF31 f(p.s());
    f.show();
    QTest::keyClicks(f.Text1, "110");
    QTest::keyClicks(f.Text2, "115");
    ASSERT_TRUE(f.Frame2->isVisible());
    QTest::keyClicks(f.Text4, "210");
    QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(f.lastOutcome(), RepeatOutcome::Clashes);
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(p.ui.host.messages[0].text,
              "This will create a new pipe 211 to  212 which already exists in the system as pipe number 8\r\n\r\n"
              "Click on 'OK' to continue checking");
    EXPECT_EQ(p.ui.host.messages[1].title, "Sorry - please retry the node numbers used");
    EXPECT_EQ(p.s().ProjectLines, lines);
    EXPECT_EQ(p.s().IntVars[iv::PipeCount], 8);
}


// Every box, and every entry designers type and paste: what a box cannot
// read whole (a number beyond any, more digits than the field keeps, a
// grouped number) leaves the group as it was while it is typed, and is told
// in its box at Copy, which copies nothing; the rest is read whole (a row of
// cells by its first cell, blanks and the user's digits as the reader takes
// them, a comma as the point, in the angles too). Node 2, 1234 and the
// angles 2.5 and 360 name no pipe of the group; node 12 and the angle 12 do.
TEST(RepeatDialogBoxes, WhatEntersANumberBoxIsReadWholeOrTold) {
    constexpr Outcome R = refused, T = told, N = nothing;
    auto S = [](double v) { return stored(v); };
    using Boxes = std::vector<std::pair<std::function<QLineEdit*(QORF31&)>, const char*>>;
    auto box = [](const char* name) { return [name](QORF31& f) { return f.findChild<QLineEdit*>(name); }; };
    auto lastEnd = [](Session& s) { return double(s.net.PipeInts(s.IntVars[iv::PipeCount], pi::EndNode)); };
    auto lastDirection = [](Session& s) { return s.net.PipeFloats(s.IntVars[iv::PipeCount], pf::Direction); };
    const Outcomes from{T, T, T, T, S(12), S(12), S(12), S(12), S(180)};
    const Outcomes to{T, T, T, T, S(2.5), S(0), S(0), S(2.5), S(12)}; // 1234.5 is kept to 360: north
    const struct {
        const char* box;
        std::string words;
        Boxes before, after; // set before the entry and after it
        std::function<double(Session&)> column;
        Outcomes outcomes;
    } rows[] = {
        {"Text1", "the start node number", {{box("Text2"), "15"}}, {{box("Text4"), "210"}}, lastEnd, {T, T, T, T, N, N, N, N, S(213)}},
        {"Text2", "the end node number", {{box("Text1"), "100"}}, {{box("Text4"), "210"}}, lastEnd, {T, T, T, T, N, N, N, N, S(122)}},
        {"Text4", "the existing end node number", {{box("Text1"), "13"}, {box("Text2"), "15"}}, {}, lastEnd, {T, T, T, T, R, R, R, R, S(14)}},
        {"Text5", "the angle", {{box("Text1"), "13"}, {box("Text2"), "15"}, {box("Text4"), "210"}, {box("Text6"), "180"}}, {}, lastDirection, from},
        {"Text6", "the angle", {{box("Text1"), "13"}, {box("Text2"), "15"}, {box("Text4"), "210"}, {box("Text5"), "12"}}, {}, lastDirection, to},
        {"Text7", "the angle", {{box("Text1"), "13"}, {box("Text2"), "15"}, {box("Text4"), "210"}, {box("Text8"), "180"}}, {}, lastDirection, from},
        {"Text8", "the angle", {{box("Text1"), "13"}, {box("Text2"), "15"}, {box("Text4"), "210"}, {box("Text7"), "12"}}, {}, lastDirection, to},
        {"Text9", "the angle", {{box("Text1"), "13"}, {box("Text2"), "15"}, {box("Text4"), "210"}, {box("Text10"), "180"}}, {}, lastDirection, from},
        {"Text10", "the angle", {{box("Text1"), "13"}, {box("Text2"), "15"}, {box("Text4"), "210"}, {box("Text9"), "12"}}, {}, lastDirection, to},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        forEachEntry([&](const EntryCase& c) {
            PipeProject p({"   1  100  50   3.000 N           1  0", " 100   12  50   3.000 N           1  0",
                           "  12   13  50   3.000 E           1  0", "  13   15  50   3.000 *12         1  0",
                           " 100  210  50   3.000 E           1  0"});
            Session& s = p.s();
            winhelp::LastTrapReports reports(s);
            const int trapped = untrapped();
            QORF31 f(s);
            f.show();
            QApplication::setActiveWindow(&f);
            for (const auto& [other, text] : row.before) other(f)->setText(text);
            QLineEdit* entered = box(row.box)(f);
            enterByRoad(entered, c.entry.text, c.road);
            const QString shown = entered->text();
            for (const auto& [other, text] : row.after) other(f)->setText(text);
            ASSERT_TRUE(f.cmdCopy->isVisible());
            const auto lines = s.ProjectLines;
            QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
            expectOutcome(outcomeFor(row.outcomes, c, shown), p.ui.host, entered, row.words, shown, s.ProjectLines == lines,
                          [&] { return row.column(s); });
            EXPECT_EQ(untrapped(), trapped);
        });
    }
}

// The group 20 to 40 holds 20-30 and 10-40, which hangs from node 10,
// outside it: hung from node 57 its copy would hang from node 47, which no
// pipe reaches. Refused, naming both, nothing changed and the window open;
// the group 20 to 30 is then copied onto node 57 without a word.
TEST(RepeatDialogOutside, AGroupWithAPipeHangingFromOutsideItIsRefused) {
    PipeProject p({"1 10 100 2.000 N", "10 20 50 2.000 E", "20 30 50 1.000 N", "10 40 50 2.000 W 1 0 1 9.000",
                   "30 57 50 1.000 N 1 0 1 9.000"});
    Session& s = p.s();
    s.ErrorsShown = 0;
    p.check(CheckMode::Full);
    ASSERT_EQ(wordBeyond(p), "");
    recordProjectStart(s, "Opened");
    const ProjectState state = projectState(s);
    const NodeAt before = nodesAt(s);
    QORF31 f(s);
    f.show();
    QApplication::setActiveWindow(&f);
    QTest::keyClicks(f.Text1, "20");
    QTest::keyClicks(f.Text2, "40");
    ASSERT_TRUE(f.Frame2->isVisible());
    QTest::keyClicks(f.Text4, "57");
    QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(f.lastOutcome(), RepeatOutcome::HangsOutside);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text,
              "Hung from node 57 the repeated pipes would hang from node 47, which no pipe reaches: pipe 10 to 40 of "
              "the group hangs from node 10, outside the group.\r\nNothing has been copied.");
    EXPECT_EQ(p.ui.host.messages[0].title, "Incorrect node number  57");
    EXPECT_EQ(p.ui.host.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(f.isVisible()) << "the window stays for another group";
    EXPECT_EQ(stateChange(state, projectState(s)), "");

    p.ui.host.clear();
    f.Text2->selectAll();
    QTest::keyClicks(f.Text2, "30");
    QTest::keyClicks(f.Text4, "57");
    QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(f.lastOutcome(), RepeatOutcome::Copied);
    EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
    EXPECT_EQ(wordBeyond(p), "");
    EXPECT_EQ(s.IntVars[iv::PipeCount], state.pipes + 1);
    EXPECT_EQ(movedNode(before, nodesAt(s)), "");
    EXPECT_TRUE(checksWithoutAWord(p));
}

// Onto node 1, where a pipe starts and none ends: refused as any node no
// pipe ends at, nothing changed.
TEST(RepeatDialogOutside, OntoANodeWherePipesOnlyStartIsRefused) {
    PipeProject p({"1 10 100 2.000 N", "10 20 50 2.000 E", "20 30 50 1.000 N 1 0 1 9.000"});
    Session& s = p.s();
    recordProjectStart(s, "Opened");
    const ProjectState state = projectState(s);
    QORF31 f(s);
    f.show();
    QApplication::setActiveWindow(&f);
    QTest::keyClicks(f.Text1, "20");
    QTest::keyClicks(f.Text2, "30");
    QTest::keyClicks(f.Text4, "1");
    QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(f.lastOutcome(), RepeatOutcome::NotEndNode);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Incorrect node number  1");
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Text4->text().isEmpty());
    EXPECT_EQ(stateChange(state, projectState(s)), "");
}

// A node number beyond what its column holds is told naming 9999, the
// largest node number, in each of the three node boxes, as every node box
// of the program names it; nothing is copied.
TEST(RepeatDialogBoxes, ANodeBeyondItsColumnIsToldNamingTheLargestNode) {
    const struct {
        const char* box;
        const char* words;
    } boxes[] = {{"Text1", "the start node number"},
                 {"Text2", "the end node number"},
                 {"Text4", "the existing end node number"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        PipeProject p({"1 10 100 2.000 N", "10 20 50 2.000 E", "20 30 50 1.000 N 1 0 1 9.000"});
        Session& s = p.s();
        const auto lines = s.ProjectLines;
        QORF31 f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::keyClicks(f.Text1, "20");
        QTest::keyClicks(f.Text2, "30");
        QTest::keyClicks(f.Text4, "30");
        auto* box = f.findChild<QLineEdit*>(b.box);
        box->selectAll();
        QTest::keyClicks(box, "40000");
        QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
        ASSERT_FALSE(p.ui.host.messages.empty());
        EXPECT_EQ(p.ui.host.messages[0].title, "Number too large");
        EXPECT_EQ(p.ui.host.messages[0].text, std::string("The number \"40000\" in ") + b.words + " is larger than " +
                                                  b.words + " can take (at most 9999).\r\nPlease type a smaller value.");
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(s.ProjectLines, lines);
    }
}

// Groups of Example1 and of a generated network repeated onto an end node
// through the window: the copies read back without a word from the check.
TEST(RepeatDialogWalk, EveryGroupRepeatedPassesTheCheck) {
    const struct {
        StartingProject kind;
        const char *from, *to, *onto;
        int pipes, heads; // the group's
    } cases[] = {
        {StartingProject::Example1, "110", "130", "430", 2, 2}, // the end of a range onto another range's end
        {StartingProject::Example1, "200", "230", "60", 3, 3},  // a range onto the end of the cross main
        {StartingProject::Example1, "10", "60", "230", 5, 0},   // the riser and the cross main
        {StartingProject::WithoutEnd, "110", "130", "430", 2, 2},
        {StartingProject::Generated, "20", "24", "10", 4, 2},   // a range with risers onto the main
        {StartingProject::Generated, "30", "33", "10", 3, 2},   // a vertical pipe and a sloping range
        {StartingProject::Generated, "41", "44", "10", 3, 2},   // an end-fed range with drops
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(startingProjectName(c.kind)) + ": " + c.from + " to " + c.to + " onto " + c.onto);
        CheckerProject p;
        openStartingProject(p, c.kind);
        Session& s = p.s();
        startUndoHistory(s.undo);
        const int pipes = s.IntVars[iv::PipeCount], heads = s.IntVars[iv::HeadCount];
        QORF31 f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::keyClicks(f.Text1, c.from);
        QTest::keyClicks(f.Text2, c.to);
        QTest::keyClicks(f.Text4, c.onto);
        QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
        ASSERT_EQ(f.lastOutcome(), RepeatOutcome::Copied);
        EXPECT_EQ(wordBeyond(p), "");
        EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        EXPECT_TRUE(checksWithoutAWord(p));
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + c.pipes);
        EXPECT_EQ(s.IntVars[iv::HeadCount], heads + c.heads);
    }
}

// A pipe pointing within 0.2 degrees either side of every angle the angle
// boxes can hold (the compass points, 360, and angles typed into them),
// level and sloping, 999 m long so that a hundredth of a degree is 0.17 m,
// repeated onto node 30 through the window: with the boxes as shown (0 to 0
// three times) its copy points as it did; with a pair from that angle, its
// copy is turned by exactly the pair's turn, and the pair after it turns it
// again. Where the copied pipe points is worked out here from its angle,
// slope and length, and node 40 must lie there within the rounding the check
// allows, after a full check of the lines written.
TEST(RepeatDialogDirections, EveryCopiedNodeLiesWhereTheCopiedPipePoints) {
    constexpr double Length = 999, Rad = 3.14159265358979 / 180;
    constexpr double Within = KeptPlace + 0.0002; // the rounding the check allows, and a single's at 1 km
    const double angles[] = {0, 45, 90, 135, 180, 225, 270, 315, 360, 22.5, 10.3, 123.4, 359.9};
    // 0.1 itself is left out: there the single the angle is read as decides.
    const double offsets[] = {0, 0.01, -0.01, 0.05, -0.05, 0.09, -0.09, 0.11, -0.11, 0.2, -0.2};
    const double slopes[] = {0, 5.55};
    auto text = [](double v, int decimals) {
        char b[32];
        std::snprintf(b, sizeof b, "%.*f", decimals, v);
        return std::string(b);
    };
    auto round360 = [](double a) { return std::fmod(std::fmod(a, 360) + 360, 360); };
    int copies = 0, turned = 0;
    for (const double angle : angles)
        for (const double off : offsets)
            for (const double slope : slopes)
                for (const bool turning : {false, true}) {
                    const double way = round360(angle + off);
                    // The pairs: angle -> 90 degrees on, then that -> 45 degrees on.
                    const double to = round360(angle + 90), then = round360(angle + 135);
                    const std::array<std::string, 6> boxes =
                        turning ? std::array<std::string, 6>{text(angle, 2), text(to, 2), text(to, 2), text(then, 2), "0", "0"}
                                : std::array<std::string, 6>{"0", "0", "0", "0", "0", "0"};
                    const std::string written = "*" + text(way, 2) + (slope != 0 ? "@" + text(slope, 2) : "");
                    SCOPED_TRACE("10 20 999.000 " + written + (turning ? ", turned " + boxes[0] + " -> " + boxes[1] +
                                                                             " -> " + boxes[3]
                                                                       : ", the boxes as shown"));
                    PipeProject p({"1 10 80 2.000 N", "10 20 50 999.000 " + written, "10 30 50 3.000 E"});
                    Session& s = p.s();
                    ASSERT_EQ(wordBeyond(p), "");
                    QORF31 f(s);
                    f.show();
                    QApplication::setActiveWindow(&f);
                    QTest::keyClicks(f.Text1, "10");
                    QTest::keyClicks(f.Text2, "20");
                    ASSERT_TRUE(f.Frame2->isVisible());
                    QTest::keyClicks(f.Text4, "30");
                    for (int k = 0; k < 6; ++k) {
                        f.angles[std::size_t(k)]->selectAll();
                        QTest::keyClicks(f.angles[std::size_t(k)], QString::fromStdString(boxes[std::size_t(k)]));
                    }
                    QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
                    ASSERT_EQ(f.lastOutcome(), RepeatOutcome::Copied);
                    EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
                    EXPECT_TRUE(checksWithoutAWord(p));
                    // The way as the check reads "*a": a single.
                    double expected = double(float(way));
                    if (turning && std::fabs(off) < 0.1) {
                        expected = round360(then + (double(float(way)) - angle));
                        ++turned;
                    }
                    const NodePlaces at = nodePlaces(s);
                    ASSERT_EQ(at.count({30, 40}), 1u) << "the copy 30 to 40";
                    const auto& from = at.at({10, 30});
                    const auto& end = at.at({30, 40});
                    const double dx = Length * std::sin(expected * Rad), dy = Length * std::cos(expected * Rad),
                                 dz = Length * std::tan(double(float(slope)) * Rad);
                    EXPECT_NEAR(end[0] - from[0], dx, Within) << "east of node 30, the copy written " << p.line(22);
                    EXPECT_NEAR(end[1] - from[1], dy, Within) << "north of node 30, the copy written " << p.line(22);
                    EXPECT_NEAR(end[2] - from[2], dz, Within) << "above node 30, the copy written " << p.line(22);
                    ++copies;
                }
    EXPECT_EQ(copies, 13 * 11 * 2 * 2);
    EXPECT_EQ(turned, 13 * 7 * 2);
}

// A loop's closing pipe copied where its copy closes no loop: the copy
// points the way the check found between the nodes the pipe joins (3 m west
// over 999 m north), not that way rounded to a tenth of a degree, which
// would put node 50 half a metre off.
TEST(RepeatDialogDirections, AClosingPipeCopiedWhereItClosesNoLoopPointsAsItDid) {
    constexpr double Rad = 3.14159265358979 / 180;
    PipeProject p({"1 10 100 2.000 N", "10 20 50 3.000 E", "10 30 50 999.000 N", "20 30 50 999.005 *359.83",
                   "30 40 50 2.000 N 1 0 1 9.000"});
    Session& s = p.s();
    ASSERT_EQ(wordBeyond(p), "");
    ASSERT_NE(s.net.PipeInts(4, pi::LoopPartner), 0) << "20 to 30 closes a loop";
    QORF31 f(s);
    f.show();
    QApplication::setActiveWindow(&f);
    QTest::keyClicks(f.Text1, "20");
    QTest::keyClicks(f.Text2, "30");
    ASSERT_TRUE(f.Frame2->isVisible());
    QTest::keyClicks(f.Text4, "40");
    QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
    ASSERT_EQ(f.lastOutcome(), RepeatOutcome::Copied);
    EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
    EXPECT_TRUE(checksWithoutAWord(p));
    const NodePlaces at = nodePlaces(s);
    const auto& from = at.at({30, 40});
    const auto& end = at.at({40, 50});
    const double way = std::atan2(-3.0, 999.0) / Rad;
    EXPECT_NEAR(end[0] - from[0], 999.005 * std::sin(way * Rad), KeptPlace + 0.0002) << p.line(24);
    EXPECT_NEAR(end[1] - from[1], 999.005 * std::cos(way * Rad), KeptPlace + 0.0002) << p.line(24);
}

// A closing pipe whose nodes lie 15 mm across east over 999 m, which the
// check reads as going east: its copy goes the way its nodes lie, node 35
// 15 mm north of east from node 40, not due east.
TEST(RepeatDialogDirections, AClosingPipeReadAsEastIsCopiedTheWayItsNodesLie) {
    PipeProject p({"1 10 100 2.000 E", "10 25 50 999.000 E", "10 30 50 0.015 N", "30 25 50 999.000 *90.001",
                   "25 40 50 2.000 E 1 0 1 9.000"});
    Session& s = p.s();
    ASSERT_EQ(wordBeyond(p), "");
    ASSERT_NE(s.net.PipeInts(4, pi::LoopPartner), 0) << "30 to 25 closes a loop";
    EXPECT_EQ(s.net.PipeFloats(4, pf::Direction), 90) << "read as east";
    QORF31 f(s);
    f.show();
    QApplication::setActiveWindow(&f);
    QTest::keyClicks(f.Text1, "30");
    QTest::keyClicks(f.Text2, "25");
    ASSERT_TRUE(f.Frame2->isVisible());
    QTest::keyClicks(f.Text4, "40");
    QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
    ASSERT_EQ(f.lastOutcome(), RepeatOutcome::Copied);
    EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
    EXPECT_TRUE(checksWithoutAWord(p));
    const NodeAt at = nodesAt(s);
    EXPECT_NEAR(at.at(35)[0] - at.at(40)[0], at.at(25)[0] - at.at(30)[0], KeptPlace);
    EXPECT_NEAR(at.at(35)[1] - at.at(40)[1], at.at(25)[1] - at.at(30)[1], KeptPlace);
}

} // namespace
} // namespace qor::test
