#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "../../checker/example_projects.h"
#include "break_walk.h"
#include "number_box_table.h"
#include "pipe_project.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "support/ui/clicks.h"
#include "support/ui/screenshots.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

void shoot(QWidget& w, const char* name) {
    w.grab().save(qor::test::screenshotPath(QString("%1.png").arg(name)));
}

class BreakDialog : public ::testing::Test {
protected:
    BreakDialog()
        : p({"   1  100  80   3.000 E           1  0", " 100  110  50  12.000 N           1  0   1  9.000",
             " 110  120  50   0.800 E           1  0"}) {
        p.s().IntVars[iv::SelectedPipe] = 2;
    }
    PipeProject p;
};

TEST_F(BreakDialog, ShowsThePipeAndFillsTheLength) {
    frmBreakCommand f(p.s());
    EXPECT_EQ(f.windowTitle(), "Break pipe command");
    EXPECT_EQ(f.lblStartNode->text(), "100");
    EXPECT_EQ(f.lblEndNode->text(), " 110");
    EXPECT_EQ(f.lblPipeType->text(), " 50 mm of Medium steel");
    EXPECT_EQ(f.lblPipeInfo->text(), "Horizontal length = 12.000 m\nDirection =   0.0 deg from N  @    0.0 deg");
    EXPECT_EQ(f.tb[breaktb::NewNode]->text(), "130");
    EXPECT_TRUE(f.txtPipeLength->text().isEmpty());
    EXPECT_TRUE(f.cmbBreak->isDefault());
    f.show();
    QApplication::processEvents();
    shoot(f, "frmBreakCommand");
    f.cmdThirdPipeLength->click();
    EXPECT_EQ(f.txtPipeLength->text(), "4");
    f.cmbTwoThridsPipeLength->click();
    EXPECT_EQ(f.txtPipeLength->text(), "8");
    f.cmdhalfPipeLength->click();
    EXPECT_EQ(f.txtPipeLength->text(), "6");
    // Keys: a comma becomes a point, a minus and a slash are dropped.
    f.txtPipeLength->clear();
    QTest::keyClicks(f.txtPipeLength, "-5,5/");
    EXPECT_EQ(f.txtPipeLength->text(), "5.5");

    p.s().IntVars[iv::SelectedPipe] = 3;
    frmBreakCommand shortPipe(p.s());
    EXPECT_FALSE(shortPipe.cmdThirdPipeLength->isEnabled());
    EXPECT_FALSE(shortPipe.cmbTwoThridsPipeLength->isEnabled());
    EXPECT_TRUE(shortPipe.cmdhalfPipeLength->isEnabled());
}

TEST_F(BreakDialog, EnterWithTheWholeLengthIsRefusedAndTheBoxEmptied) {
    frmBreakCommand f(p.s());
    f.show();
    f.txtPipeLength->setFocus();
    f.txtPipeLength->setText("12");
    QTest::keyClick(f.txtPipeLength, Qt::Key_Return);
    EXPECT_EQ(f.lastOutcome(), BreakOutcome::LengthRefused);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.txtPipeLength->text().isEmpty());
    ASSERT_EQ(p.ui.host.messages.size(), 1u) << "one message, not one from the box and one from Break";
    EXPECT_EQ(p.ui.host.messages[0].text, "The break length cannot be longer that the pipe");
    EXPECT_EQ(p.s().IntVars[iv::PipeCount], 3);
}

TEST_F(BreakDialog, UsedNodeKeepsTheDialogOpenThenBreakCommits) {
    frmBreakCommand f(p.s());
    f.show();
    f.tb[breaktb::NewNode]->setFocus();
    f.tb[breaktb::NewNode]->setText("120");
    f.txtPipeLength->setText("5");
    f.cmbBreak->click();
    EXPECT_EQ(f.lastOutcome(), BreakOutcome::NodeUsed);
    EXPECT_TRUE(f.tb[breaktb::NewNode]->text().isEmpty());
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Node number 120 has already been used");
    // A node typed past the limit and committed by Enter is kept to 9999.
    f.tb[breaktb::NewNode]->setFocus();
    f.tb[breaktb::NewNode]->setText("12000");
    QTest::keyClick(f.tb[breaktb::NewNode], Qt::Key_Return);
    EXPECT_EQ(f.lastOutcome(), BreakOutcome::Broken);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(p.line(20), " 100 9999  50   5.000 N           1  0");
    EXPECT_EQ(p.line(21), "9999  110  50   7.000 N           1  0   1  9.000");
}

TEST_F(BreakDialog, NodeBoxColoursWhenLeft) {
    frmBreakCommand f(p.s());
    f.tb[breaktb::NewNode]->setText("0");
    f.tb_LostFocus(0);
    EXPECT_EQ(f.tb[breaktb::NewNode]->text(), "1");
    EXPECT_EQ(f.tb[breaktb::NewNode]->palette().color(QPalette::Text), QColor(255, 0, 0));
    f.tb[breaktb::NewNode]->setText("250");
    f.tb_LostFocus(0);
    EXPECT_EQ(f.tb[breaktb::NewNode]->palette().color(QPalette::Text), QColor(0, 0, 0));
}

// The new node box takes the focus with its number selected: wherever the
// click into it lands, the number typed replaces the one offered.
TEST_F(BreakDialog, ANodeTypedIntoTheClickedNodeBoxReplacesTheOneOffered) {
    frmBreakCommand f(p.s());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QLineEdit* node = f.tb[breaktb::NewNode];
    for (int x : landingPoints(node)) {
        SCOPED_TRACE(x);
        node->clearFocus();
        node->setText("130");
        clickAt(node, x);
        ASSERT_EQ(QApplication::focusWidget(), node);
        QTest::keyClicks(node, "9");
        EXPECT_EQ(node->text(), "9");
    }
}

// A decimal pasted as the new node enters as it stands; leaving the box,
// or Enter in it, writes the node as the box shows numbers (halves up,
// "12.5" node 13), and Break takes that node: no whole part cut before.
TEST(BreakDialogNode, APastedDecimalIsTheNodeTheBoxShowsOnLeaving) {
    const struct {
        const char* pasted;
        const char* shown;
        int node;
    } cases[] = {{"12.5", "13", 13}, {"13.5", "14", 14}, {"129.9", "130", 130}, {"12.4", "12", 12}, {"12,7", "13", 13}};
    for (PasteRoad road : PasteRoads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(pasteRoadName(road) + ", " + c.pasted);
            PipeProject p({"   1  100  80   3.000 E           1  0", " 100  110  50  12.000 N           1  0   1  9.000"});
            p.s().IntVars[iv::SelectedPipe] = 2;
            frmBreakCommand f(p.s());
            f.show();
            QApplication::setActiveWindow(&f);
            f.txtPipeLength->setText("5");
            QLineEdit* node = f.tb[breaktb::NewNode];
            node->setFocus();
            node->selectAll();
            pasteByRoad(node, c.pasted, road);
            QTest::keyClick(node, Qt::Key_Return);
            EXPECT_EQ(node->text().toStdString(), c.shown);
            EXPECT_EQ(f.lastOutcome(), BreakOutcome::Broken);
            EXPECT_EQ(p.s().net.PipeInts(2, pi::EndNode), c.node);
        }
    }
}

TEST_F(BreakDialog, CancelAndEscReturnToViewMode) {
    const auto lines = p.s().ProjectLines;
    const int before = p.app.viewModes;
    {
        frmBreakCommand f(p.s());
        f.show();
        f.cmbCancel->click();
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(p.app.viewModes, before + 1);
    {
        frmBreakCommand f(p.s());
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(p.app.viewModes, before + 2);
    EXPECT_EQ(p.s().ProjectLines, lines);
}


// Both boxes, and every entry designers type and paste: what a box cannot
// read whole (a number beyond any, more digits than the field keeps, a
// grouped number) is told in the box, which keeps it and the focus, and
// Break breaks nothing; the rest is read whole (a row of cells by its first
// cell, blanks and the user's digits as the reader takes them, a comma as
// the point). The node is written back whole; the length box's keys drop a
// letter ("1e400" enters as 1400), and a length not shorter than the pipe's
// 12 m is refused.
TEST_F(BreakDialog, WhatEntersANumberBoxIsReadWholeOrTold) {
    constexpr Outcome R = refused, T = told;
    auto S = [](double v) { return stored(v); };
    const struct {
        std::function<QLineEdit*(frmBreakCommand&)> box;
        std::string words;
        std::function<double(Session&)> column; // of the picked pipe, the first part
        Outcomes outcomes;
    } rows[] = {
        {[](frmBreakCommand& f) { return f.tb[breaktb::NewNode]; }, "the new node number",
         [](Session& s) { return double(s.net.PipeInts(2, pi::EndNode)); }, {T, T, T, T, S(3), S(1235), S(1235), S(3), S(12)}},
        {[](frmBreakCommand& f) { return f.txtPipeLength; }, "the break length",
         [](Session& s) { return s.net.PipeFloats(2, pf::HorizontalLength); }, {R, T, T, T, S(2.5), R, R, S(2.5), R}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words);
        forEachEntry([&](const EntryCase& c) {
            PipeProject fresh({"   1  100  80   3.000 E           1  0", " 100  110  50  12.000 N           1  0   1  9.000",
                               " 110  120  50   0.800 E           1  0"});
            Session& s = fresh.s();
            s.IntVars[iv::SelectedPipe] = 2;
            winhelp::LastTrapReports reports(s);
            const int trapped = untrapped();
            frmBreakCommand f(s);
            f.show();
            QApplication::setActiveWindow(&f);
            f.txtPipeLength->setText("5");
            QLineEdit* box = row.box(f);
            enterByRoad(box, c.entry.text, c.road);
            const QString shown = box->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const auto lines = s.ProjectLines;
            QTest::mouseClick(f.cmbBreak, Qt::LeftButton);
            expectOutcome(outcomeFor(row.outcomes, c, shown), fresh.ui.host, box, row.words, shown, s.ProjectLines == lines,
                          [&] { return row.column(s); });
            EXPECT_EQ(untrapped(), trapped);
        });
    }
}

// Every pipe of Example1, of a generated network and of networks of steep
// pipes (also under "+WR") broken at the fraction buttons and at lengths
// typed, at the node the window offers: the check says nothing of the lines
// the break wrote, and the end of every pipe stays where it was.
TEST(BreakDialogWalk, EveryBreakPassesTheCheckAndMovesNoNode) {
    int halves = 0, breaks = 0;
    for (const BreakPoint& at : EveryBreakPoint)
        onEveryPipeOfEach({StartingProject::Example1, StartingProject::Generated, StartingProject::WithoutEnd,
                           StartingProject::Steep, StartingProject::SteepMovingBefore},
                          [&](StartingProject kind, CheckerProject& p, int pipe) {
                              startUndoHistory(p.s().undo);
                              SCOPED_TRACE(startingProjectName(kind));
                              if (!breakKeepsEveryNode(p, pipe, at)) return;
                              ++breaks;
                              if (at.button && std::string_view(at.button) == "1/2") ++halves;
                          });
    EXPECT_EQ(halves, 22 + 18 + 22 + 12 + 10);
    EXPECT_GT(breaks, 4 * halves);
}

// A loop's closing pipe at 44.6 degrees broken at the buttons: its parts
// close the loop as it did, at the node it closed on, and the check says no
// more than it said before (the closing pipe makes no tee it knows, which is
// the user's to mend).
TEST(BreakDialogLoop, TheClosingPipesPartsCloseTheLoopAsItDid) {
    for (const BreakPoint& at : {BreakPoint{"1/3"}, BreakPoint{"1/2"}, BreakPoint{"2/3"}}) {
        CheckerProject p;
        p.lines({"1 10 100 2.000 N", "10 20 50 3.000 E", "20 30 50 3.042 N 1 0 1 9.000", "10 30 25 4.273 *44.6"});
        p.check();
        ASSERT_EQ(wordBeyond(p, {"[Error 15]"}), "");
        p.shown.clear();
        EXPECT_TRUE(breakKeepsEveryNode(p, 4, at, {"[Error 15]"}));
    }
}

// Where keeping every node would take a line no pipe can have (a part
// shorter than 0.01 m among them), or a part of a loop's closing pipe the
// check takes as upright, Break says why and changes nothing; the dialog
// stays, the length selected for another.
TEST(BreakDialogRefusal, ABreakThatWouldMoveANodeIsToldAndChangesNothing) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::function<void(CheckerProject&)> open;
        int pipe;
        const char* typed; // or the "1/2" button
        const char* words;
    } cases[] = {
        {"under +WR, a fall too short to be moved back by the first part of a drop",
         [](CheckerProject& p) {
             p.lines({"1 10 100 2.000 N", "10 20 50 4.750 W@68.00", "20 30 50 0.050 E@22.00",
                      "30 40 50 2.000 W@-68.00 1 0 1 9.000"});
             qor::test::storeAsRead(p.s(), hl::InstallationNumbers, "\"+WR\"");
         },
         4, nullptr, "this pipe would move the node 30: to keep it where it is, pipe 20 to 30 before it would need a length of"},
        // The closing pipe is 4.330 m long and its nodes 4.243 m apart:
        // broken at 4.300 m, its second part would start beyond the node it
        // closes on and be read back the other way, leaving the loop open.
        {"a loop's closing pipe broken beyond the node it closes on",
         [](CheckerProject& p) {
             p.lines({"1 10 100 2.000 N", "10 20 50 3.000 E", "20 30 50 3.000 N", "10 30 25 4.330 *45"});
         },
         4, "4.3",
         "the rest of this pipe, from the new node to node 30, would be read at another way than this pipe and would "
         "no longer close the loop as it does."},
        // Broken at 0.512 m the climb gives the pipe turning back after it
        // 0.207 m less run: it would need 1000.007 m.
        {"a pipe turning back 999.8 m long after the climb broken",
         [](CheckerProject& p) {
             p.lines({"1 10 80 2.000 E", "10 20 50 1.023 W@68.00", "20 30 50 999.800 E@22.00 1 0 1 9.000"});
         },
         2, "0.512",
         "this pipe would move the node 30: to keep it where it is, pipe 20 to 30 after it would need a length of"},
        // The check reads a part shorter than 0.01 m as 0.01 m long: every
        // node after it would move.
        {"a drop 50 mm long broken 5 mm down",
         [](CheckerProject& p) { p.lines({"1 10 80 2 N", "10 20 50 0.050 D", "20 30 50 3 E"}); }, 2, "0.005",
         "Broken at 0.005 m, the first part of this pipe, from node 10 to the new node, would be 0.005 m long, and a "
         "pipe is 0.01 m to 999.9 m long."},
        {"a level pipe 50 mm long broken 9 mm along",
         [](CheckerProject& p) { p.lines({"1 10 80 2 N", "10 20 50 0.050 E", "20 30 50 3 E"}); }, 2, "0.009",
         "the first part of this pipe, from node 10 to the new node, would be 0.009 m long"},
        {"a drop 50 mm long broken 5 mm short of its end",
         [](CheckerProject& p) { p.lines({"1 10 80 2 N", "10 20 50 0.050 D", "20 30 50 3 E"}); }, 2, "0.045",
         "Broken at 0.045 m, the rest of this pipe, from the new node to node 20 would need a length of 0.005 m, and "
         "a pipe is 0.01 m to 999.9 m long."},
        {"Example2, its closing pipe 44-140 broken 15 mm short of its end",
         [](CheckerProject& p) {
             Session& s = p.s();
             s.PdtFolder = shippedPipeDataFolder();
             const fs::path file = fs::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example2.QOR";
             ProjectFileImage image;
             ASSERT_TRUE(loadProjectFile(s, file.string(), image));
             takeInProjectFile(s, file.string(), image, false);
             readPipeDataFile(s);
             s.designAuth.rows.push_back({s.ProjectLines[hl::DesignAuthority], "10P2", "1", "1", "0"});
         },
         0, "1.485", "would be read as upright"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckerProject p;
        c.open(p);
        p.check();
        Session& s = p.s();
        int pipe = c.pipe;
        for (int i = 1; pipe == 0 && i <= s.IntVars[iv::PipeCount]; ++i)
            if (s.net.PipeInts(i, pi::StartNode) == 44 && s.net.PipeInts(i, pi::EndNode) == 140) pipe = i;
        ASSERT_GT(pipe, 0);
        p.ui.host.clear();
        const auto lines = s.ProjectLines;
        const NodePlaces before = nodePlaces(s);
        s.IntVars[iv::SelectedPipe] = pipe;
        frmBreakCommand f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        if (c.typed) {
            f.txtPipeLength->setFocus();
            QTest::keyClicks(f.txtPipeLength, c.typed);
        } else {
            QTest::mouseClick(f.cmdhalfPipeLength, Qt::LeftButton);
        }
        const QString length = f.txtPipeLength->text();
        QTest::mouseClick(f.cmbBreak, Qt::LeftButton);
        EXPECT_EQ(f.lastOutcome(), BreakOutcome::MovesANode);
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].title, "Pipe not broken");
        EXPECT_NE(p.ui.host.messages[0].text.find(c.words), std::string::npos) << p.ui.host.messages[0].text;
        EXPECT_NE(p.ui.host.messages[0].text.find("Nothing has been changed"), std::string::npos);
        EXPECT_EQ(p.ui.host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtPipeLength->text(), length);
        EXPECT_EQ(QApplication::focusWidget(), f.txtPipeLength);
        EXPECT_EQ(s.ProjectLines, lines);
        EXPECT_EQ(s.IntVars[iv::PipeCount], int(before.size()));
        EXPECT_EQ(movedEnd(before, nodePlaces(s), 0, 0, 0), "");
    }
}

// A part exactly as short as a pipe may be is a pipe: 10-20 (3 m east)
// broken 0.01 m from either end is broken, into 0.010 m and 2.990 m,
// every node where it was and the new one that far along.
TEST(BreakDialogLimits, APartOfTheShortestLengthIsBroken) {
    const struct {
        const char *typed, *first, *second;
    } cases[] = {
        {"0.01", "  10   30  50   0.010 E           1  0", "  30   20  50   2.990 E           1  0"},
        {"2.99", "  10   30  50   2.990 E           1  0", "  30   20  50   0.010 E           1  0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PipeProject p({"1 10 80 2 N", "10 20 50 3 E"});
        Session& s = p.s();
        ASSERT_EQ(wordBeyond(p), "");
        const NodePlaces before = nodePlaces(s);
        s.IntVars[iv::SelectedPipe] = 2;
        frmBreakCommand f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        f.tb[breaktb::NewNode]->setText("30");
        f.txtPipeLength->setFocus();
        f.txtPipeLength->selectAll();
        QTest::keyClicks(f.txtPipeLength, c.typed);
        QTest::mouseClick(f.cmbBreak, Qt::LeftButton);
        ASSERT_EQ(f.lastOutcome(), BreakOutcome::Broken)
            << (p.ui.host.messages.empty() ? std::string() : p.ui.host.messages.back().text);
        EXPECT_TRUE(p.ui.host.messages.empty());
        EXPECT_EQ(p.line(20), c.first);
        EXPECT_EQ(p.line(21), c.second);
        EXPECT_EQ(wordBeyond(p), "");
        EXPECT_EQ(movedEnd(before, nodePlaces(s), 10, 20, 30), "");
        EXPECT_NEAR(nodesAt(s).at(30)[0] - nodesAt(s).at(10)[0], Val(c.typed), 1e-9);
    }
}

} // namespace
} // namespace qor::test
