#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "../../checker/example_projects.h"
#include "number_box_table.h"
#include "pipe_project.h"
#include "pipedialogs/ui/qorf28.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

class MoveDialog : public ::testing::Test {
protected:
    MoveDialog()
        : p({" 100  101  50   3.000 N           1  0", " 101  102  50   3.000 E           1  0",
             " 101  103  50   3.000 W           1  0"}) {
        p.s().IntVars[iv::SelectedPipe] = 3;
    }
    PipeProject p;
};

TEST_F(MoveDialog, ListsTheFreeEndsAndMovesInPlace) {
    QORF28 f(p.s());
    EXPECT_EQ(f.windowTitle(), "Move pipe 3");
    EXPECT_EQ(f.Label1->text(), "Current Start Node = 101");
    EXPECT_EQ(f.Label2->text(), "Select a new node number");
    ASSERT_EQ(f.cmbNodeNumbers->count(), 2);
    EXPECT_EQ(f.cmbNodeNumbers->itemText(0), "102");
    EXPECT_EQ(f.cmbNodeNumbers->itemText(1), "103");
    EXPECT_EQ(f.cmbNodeNumbers->currentText(), "103");
    f.show();
    QApplication::processEvents();
    f.grab().save(qor::test::screenshotPath("QORF28.png"));
    // Its own end node: refused, the dialog stays.
    f.cmdOk->click();
    EXPECT_EQ(f.lastOutcome(), MoveOutcome::Refused);
    EXPECT_TRUE(f.isVisible());
    f.cmbNodeNumbers->setCurrentIndex(0);
    QTest::keyClick(f.cmbNodeNumbers, Qt::Key_Return);
    EXPECT_EQ(f.lastOutcome(), MoveOutcome::Moved);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(p.line(21), " 102  103  50   3.000 W           1  0");
}

// The box offers 102 and 103. A typed node stays as typed: "10" is not
// completed to 102, so Enter does not move the pipe onto a node nobody chose.
TEST_F(MoveDialog, ATypedNodeStaysAsTyped) {
    const auto lines = p.s().ProjectLines;
    QORF28 f(p.s());
    f.show();
    QApplication::setActiveWindow(&f);
    f.cmbNodeNumbers->setFocus();
    QTest::keyClick(f.cmbNodeNumbers, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.cmbNodeNumbers, "10");
    EXPECT_EQ(f.cmbNodeNumbers->currentText(), "10");
    p.ui.host.replies.push_back(MsgReply::OK);
    QTest::keyClick(f.cmbNodeNumbers, Qt::Key_Return);
    EXPECT_EQ(f.lastOutcome(), MoveOutcome::Refused);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text.rfind("No pipe ends at node 10.", 0), 0u) << p.ui.host.messages[0].text;
    EXPECT_EQ(p.s().ProjectLines, lines);
    EXPECT_EQ(f.cmbNodeNumbers->currentText(), "10");
    EXPECT_EQ(f.cmbNodeNumbers->count(), 2) << "nothing typed joins the list";

    // Typed in full, a listed node is taken.
    QTest::keyClick(f.cmbNodeNumbers, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.cmbNodeNumbers, "102");
    QTest::keyClick(f.cmbNodeNumbers, Qt::Key_Return);
    EXPECT_EQ(f.lastOutcome(), MoveOutcome::Moved);
    EXPECT_EQ(p.line(21), " 102  103  50   3.000 W           1  0");
}

TEST_F(MoveDialog, CancelAndEscReturnToViewModeOnce) {
    const auto lines = p.s().ProjectLines;
    const int before = p.app.viewModes;
    {
        QORF28 f(p.s());
        f.show();
        f.cmdCancel->click();
    }
    {
        QORF28 f(p.s());
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    {
        QORF28 f(p.s());
        f.show();
        f.cmbNodeNumbers->setEditText("");
        f.cmdOk->click();
        EXPECT_EQ(f.lastOutcome(), MoveOutcome::Cancelled);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(p.app.viewModes, before + 3);
    EXPECT_EQ(p.s().ProjectLines, lines);
}


// The node box, and every entry designers type and paste: what it cannot
// read whole (a number beyond any, more digits than a node number holds, a
// grouped number) is told in the box, which keeps it and the focus, and OK
// moves nothing; the rest is read whole (a row of cells by its first cell,
// blanks and the user's digits as the reader takes them, a comma as the
// point) and taken as the nearest whole node: pipe 3 then starts there.
// A decimal pasted as the new start node enters as it stands, and OK takes
// the nearest node, halves to even: no whole part cut before.
TEST(MoveDialogBox, APastedDecimalIsTheNearestNodeHalvesToEven) {
    const struct {
        const char* pasted;
        const char* shown;
        int node;
    } cases[] = {{"12.5", "12.5", 12}, {"11.5", "11.5", 12}, {"2.5", "2.5", 2}, {"1.5", "1.5", 2},
                 {"1233,7", "1233.7", 1234}};
    for (PasteRoad road : PasteRoads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(pasteRoadName(road) + ", " + c.pasted);
            PipeProject p({" 100  101  50   3.000 N           1  0", " 101  102  50   3.000 E           1  0",
                           " 101  103  50   3.000 W           1  0", " 100    2  50   3.000 S           1  0",
                           " 100   12  50   3.000 E           1  0", " 100 1234  50   3.000 W           1  0"});
            Session& s = p.s();
            s.IntVars[iv::SelectedPipe] = 3;
            QORF28 f(s);
            f.show();
            QApplication::setActiveWindow(&f);
            QLineEdit* box = lineOf(f.cmbNodeNumbers);
            box->setFocus();
            box->selectAll();
            pasteByRoad(box, c.pasted, road);
            EXPECT_EQ(f.cmbNodeNumbers->currentText().toStdString(), c.shown);
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            EXPECT_EQ(f.lastOutcome(), MoveOutcome::Moved);
            int start = -1;
            for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i)
                if (s.net.PipeInts(i, pi::EndNode) == 103) start = s.net.PipeInts(i, pi::StartNode);
            EXPECT_EQ(start, c.node);
        }
    }
}

TEST(MoveDialogBox, WhatEntersTheNodeBoxIsReadWholeOrTold) {
    constexpr Outcome T = told;
    auto S = [](double v) { return stored(v); };
    const Outcomes outcomes{T, T, T, T, S(2), S(1234), S(1234), S(2), S(12)};
    forEachEntry([&](const EntryCase& c) {
        PipeProject p({" 100  101  50   3.000 N           1  0", " 101  102  50   3.000 E           1  0",
                       " 101  103  50   3.000 W           1  0", " 100    2  50   3.000 S           1  0",
                       " 100   12  50   3.000 E           1  0", " 100 1234  50   3.000 W           1  0"});
        Session& s = p.s();
        s.IntVars[iv::SelectedPipe] = 3;
        winhelp::LastTrapReports reports(s);
        const int trapped = untrapped();
        QORF28 f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        enterByRoad(lineOf(f.cmbNodeNumbers), c.entry.text, c.road);
        const QString shown = shownIn(f.cmbNodeNumbers);
        const auto lines = s.ProjectLines;
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        expectOutcome(outcomeFor(outcomes, c, shown), p.ui.host, f.cmbNodeNumbers, "the new start node number", shown,
                      s.ProjectLines == lines, [&] {
                          for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i)
                              if (s.net.PipeInts(i, pi::EndNode) == 103) return double(s.net.PipeInts(i, pi::StartNode));
                          return -1.0;
                      });
        EXPECT_EQ(untrapped(), trapped);
    });
}


// Every move the window offers, on Example1 and on a generated network: the
// moved pipe and the pipes hanging from it stand where the check reads them
// in order, and the check says nothing about the lines the move wrote.
// Example1's pipe 40-50 moved to node 130 hangs 50-60 and range 50-330 from
// node 130 with it. The check may only speak of what the user chose: a large
// pipe hung from a small one, a turn that makes no tee, a loop the move has
// opened.
TEST(MoveDialogWalk, EveryMoveItOffersPassesTheCheck) {
    const std::vector<std::string> chosen = {"[Error 14]", "[Error 15]", "[Error 9]"};
    int moves = 0;
    for (StartingProject kind : {StartingProject::Example1, StartingProject::Generated, StartingProject::WithoutEnd}) {
        CheckerProject first;
        openStartingProject(first, kind);
        const int pipes = first.s().IntVars[iv::PipeCount];
        for (int pipe = 2; pipe <= pipes; ++pipe) {
            std::vector<QString> offered;
            {
                first.s().IntVars[iv::SelectedPipe] = pipe;
                QORF28 f(first.s());
                for (int i = 0; i < f.cmbNodeNumbers->count(); ++i) offered.push_back(f.cmbNodeNumbers->itemText(i));
            }
            for (const QString& node : offered) {
                CheckerProject p;
                openStartingProject(p, kind);
                Session& s = p.s();
                startUndoHistory(s.undo);
                const std::string moved = std::to_string(s.net.PipeInts(pipe, pi::StartNode)) + "-" +
                                          std::to_string(s.net.PipeInts(pipe, pi::EndNode));
                SCOPED_TRACE(std::string(startingProjectName(kind)) + ": pipe " + moved + " to node " +
                             node.toStdString());
                s.IntVars[iv::SelectedPipe] = pipe;
                p.ui.host.allowUnscripted = true; // a node along its own branch is told
                QORF28 f(s);
                f.show();
                f.cmbNodeNumbers->setCurrentIndex(f.cmbNodeNumbers->findText(node));
                QTest::mouseClick(f.cmdOk, Qt::LeftButton);
                const MoveOutcome outcome = f.lastOutcome();
                if (outcome == MoveOutcome::Refused) continue; // its own branch: told, nothing moved
                ASSERT_EQ(outcome, MoveOutcome::Moved);
                EXPECT_EQ(wordBeyond(p, chosen), "");
                EXPECT_TRUE(checksWithoutAWord(p, chosen));
                ++moves;
                EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
                int at = 0;
                for (int i = 1; i <= pipes; ++i)
                    if (s.net.PipeInts(i, pi::StartNode) == node.toInt() &&
                        s.net.PipeInts(i, pi::EndNode) == std::stoi(moved.substr(moved.find('-') + 1)))
                        at = i;
                EXPECT_GT(at, 0) << "the moved pipe hangs from the node chosen";
            }
        }
    }
    EXPECT_GT(moves, 120);
}

// Moves one after another on Example1, each over the lines the one before
// left (its deleted line, the branch it took along): the check says nothing
// of them after each, beyond the sizes and turns the user chose.
TEST(MoveDialogWalk, MovesOneAfterAnotherPassTheCheck) {
    const std::vector<std::string> chosen = {"[Error 14]", "[Error 15]"};
    const std::vector<std::vector<std::pair<std::pair<int, int>, int>>> sequences = {
        {{{40, 50}, 130}, {{50, 60}, 230}},           // the branch moved, then part of it again
        {{{40, 50}, 130}, {{130, 50}, 230}},          // the moved pipe moved again
        {{{30, 100}, 330}, {{40, 200}, 130}, {{100, 110}, 430}},
        {{{60, 400}, 130}, {{50, 300}, 430}, {{40, 50}, 330}},
    };
    for (const auto& moves : sequences) {
        CheckerProject p;
        openStartingProject(p, StartingProject::Example1);
        Session& s = p.s();
        startUndoHistory(s.undo);
        std::string done;
        for (const auto& [pipeNodes, node] : moves) {
            done += " " + std::to_string(pipeNodes.first) + "-" + std::to_string(pipeNodes.second) + " to " +
                    std::to_string(node) + ";";
            SCOPED_TRACE(done);
            int pipe = 0;
            for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i)
                if (s.net.PipeInts(i, pi::StartNode) == pipeNodes.first &&
                    s.net.PipeInts(i, pi::EndNode) == pipeNodes.second)
                    pipe = i;
            ASSERT_GT(pipe, 0);
            s.IntVars[iv::SelectedPipe] = pipe;
            QORF28 f(s);
            f.show();
            const int entry = f.cmbNodeNumbers->findText(QString::number(node));
            ASSERT_GE(entry, 0) << "offered";
            f.cmbNodeNumbers->setCurrentIndex(entry);
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            ASSERT_EQ(f.lastOutcome(), MoveOutcome::Moved);
            EXPECT_EQ(wordBeyond(p, chosen), "");
            p.shown.clear();
        }
        EXPECT_TRUE(checksWithoutAWord(p, chosen));
        EXPECT_EQ(s.IntVars[iv::PipeCount], 22);
        EXPECT_EQ(s.IntVars[iv::HeadCount], 16);
    }
}

} // namespace
} // namespace qor::test
