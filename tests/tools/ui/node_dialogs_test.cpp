// The node numbering dialogs: what they list and show, their field checks,
// and OK applying the numbering.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <sstream>

#include "node_fixture.h"
#include "../../checker/example_projects.h"
#include "../core/settings_test_env.h"
#include "core/app_settings.h"
#include "core/ini_file.h"
#include "platform/paths.h"
#include "projectfiles/undo_store.h"
#include "tools/node_numbering.h"
#include "tools/ui/node_dialogs.h"
#include "support/ui/on_screen.h"
#include "support/ui/real_message_boxes.h"

namespace qor::test {
namespace {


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

// A number too large for any node is told with the limit the window names
// ("Node number in the range of 1 to 9999"), whether the box is left or OK
// is pressed by Enter; nothing is renumbered and the window stays.
TEST_F(NodeToolsTest, ANumberTooLargeForAnyNodeIsToldWithTheWindowsLimit) {
    p.s().IntVars[iv::SelectedPipe] = 1; // ends at node 7
    const auto before = nodes();
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Enter");
        frmRenumberNode w(p.s());
        w.show();
        QApplication::setActiveWindow(&w);
        w.txtNewNodeNumber->setFocus();
        QTest::keyClicks(w.txtNewNodeNumber, QString(40, '9'));
        p.ui.host.clear();
        p.ui.host.replies = {MsgReply::OK};
        QTest::keyClick(w.txtNewNodeNumber, key);
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        const std::string& told = p.ui.host.messages[0].text;
        EXPECT_NE(told.find("(at most 9999)"), std::string::npos) << told;
        EXPECT_EQ(told.find("32767"), std::string::npos) << told;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.txtNewNodeNumber);
        EXPECT_EQ(nodes(), before);
    }
}

// Enter presses OK as a click on OK does: a number outside 1 to 9999 is told
// with the window's own message, whether typed in the user's digits or not,
// the box keeps it and the focus, and nothing is renumbered.
TEST_F(NodeToolsTest, EnterDoesWhatAClickOnOkDoes) {
    p.s().IntVars[iv::SelectedPipe] = 1; // ends at node 7
    const auto before = nodes();
    const char* numbers[] = {"12345", "10000", "32767", "0", "\u0661\u0662\u0663\u0664\u0665"};
    for (const char* number : numbers) {
        for (bool enter : {true, false}) {
            SCOPED_TRACE(std::string(number) + (enter ? ", Enter" : ", a click on OK"));
            frmRenumberNode w(p.s());
            w.show();
            QApplication::setActiveWindow(&w);
            QTest::mouseClick(w.txtNewNodeNumber, Qt::LeftButton);
            w.txtNewNodeNumber->setText(QString::fromUtf8(number));
            p.ui.host.clear();
            p.ui.host.replies = {MsgReply::OK};
            if (enter) QTest::keyClick(w.txtNewNodeNumber, Qt::Key_Return);
            else QTest::mouseClick(w.cmdReNoOk, Qt::LeftButton);
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].text, "The node number must be between 1 and 9999");
            EXPECT_EQ(p.ui.host.messages[0].title, "Error - Renumber Node ");
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), w.txtNewNodeNumber);
            EXPECT_EQ(w.txtNewNodeNumber->text(), QString::fromUtf8(number));
            EXPECT_EQ(nodes(), before);
        }
    }
}

// A refused number is told again each time the box is left after a key.
TEST_F(NodeToolsTest, ARefusedNumberTypedAgainIsToldAgain) {
    p.s().IntVars[iv::SelectedPipe] = 1;
    frmRenumberNode w(p.s());
    w.show();
    QApplication::setActiveWindow(&w);
    w.txtNewNodeNumber->setFocus();
    p.ui.host.replies = {MsgReply::OK, MsgReply::OK};
    QTest::keyClicks(w.txtNewNodeNumber, "99999");
    QTest::keyClick(w.txtNewNodeNumber, Qt::Key_Tab);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    ASSERT_EQ(QApplication::focusWidget(), w.txtNewNodeNumber);
    QTest::keyClick(w.txtNewNodeNumber, Qt::Key_Backspace);
    QTest::keyClicks(w.txtNewNodeNumber, "9");
    QTest::keyClick(w.txtNewNodeNumber, Qt::Key_Tab);
    ASSERT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(p.ui.host.messages[1].text, p.ui.host.messages[0].text);
    EXPECT_EQ(QApplication::focusWidget(), w.txtNewNodeNumber);
}

// A number in use: the dialog closes with the network as it was, and its
// message says so, not asking for a number it has no box left to take.
TEST_F(NodeToolsTest, ARenumberToANodeInUseSaysTheNodeWasNotRenumbered) {
    p.s().IntVars[iv::SelectedPipe] = 1; // ends at node 7
    const auto before = nodes();
    frmRenumberNode w(p.s());
    w.show();
    QTest::mouseClick(w.txtNewNodeNumber, Qt::LeftButton);
    QTest::keyClicks(w.txtNewNodeNumber, "12");
    p.ui.host.replies = {MsgReply::OK};
    QTest::mouseClick(w.cmdReNoOk, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible()) << "the dialog closes";
    EXPECT_EQ(nodes(), before);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Error - Renumber Node ");
    EXPECT_EQ(p.ui.host.messages[0].text,
              "Node number 12 is already taken\r\nNode 7 has not been renumbered. Renumber it again with a number in "
              "the range of 1 to 9999 that no pipe uses");
}

// Closed and opened again, the dialog stands where it stood: its stored
// place does not creep, whatever frame the desktop puts round it.
TEST_F(NodeToolsTest, TheRenumberDialogReopensWhereItWasClosed) {
    p.s().IntVars[iv::SelectedPipe] = 1;
    const auto stored = [&](const char* key) { return RuntimeSettingsStore::GetSetting(p.s(), "QOR", "FormPos", key); };
    RuntimeSettingsStore::SaveSetting(p.s(), "QOR", "FormPos", "frmRenumberNode_Left", " 8115");
    RuntimeSettingsStore::SaveSetting(p.s(), "QOR", "FormPos", "frmRenumberNode_Top", " 5190");
    const QPoint place(541, 346);
    for (int opening = 1; opening <= 4; ++opening) {
        SCOPED_TRACE(opening);
        frmRenumberNode w(p.s());
        w.show();
        ASSERT_TRUE(waitOnScreen(w));
        QPoint at;
        EXPECT_TRUE(settles([&] {
            at = w.windowHandle()->frameGeometry().topLeft();
            return at == place;
        })) << at.x() << "," << at.y();
        w.cmdCancel->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(stored("frmRenumberNode_Left"), " 8115");
        EXPECT_EQ(stored("frmRenumberNode_Top"), " 5190");
    }
}

TEST_F(NodeToolsTest, TheResequenceDialogRemembersAndStaysOpenOnARefusal) {
    SaveIniSetting(p.s(), "RenumberNodes", "StartNode", "9990");
    SaveIniSetting(p.s(), "RenumberNodes", "Increment", "5");
    frmResequenceNodes w(p.s());
    w.show();
    EXPECT_EQ(w.windowTitle(), "Resequencing all nodes");
    EXPECT_EQ(w.ot[reseq::StartNode]->text(), "9990");
    EXPECT_EQ(w.ot[reseq::Increment]->text(), "5");
    EXPECT_EQ(p.s().IntVars[iv::NodeNumberCount], 4);
    EXPECT_EQ(p.s().IntVars[iv::NodesInUseLowest], 5);
    EXPECT_EQ(p.s().IntVars[iv::NodesInUseHighest], 40);
    p.ui.host.replies = {MsgReply::OK};
    w.cmdOK->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(p.ui.host.messages.back().text.find("10005"), std::string::npos);

    w.ot[reseq::StartNode]->setText("100");
    w.ot[reseq::Increment]->setText("10");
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
    v.ot[reseq::Increment]->setText("-100");
    EXPECT_TRUE(v.ot_Validate(1));
}

// The step holds at 100 either way: 100 and -100 pass as the box is left,
// one more is told; OK steps the nodes by 100.
TEST_F(NodeToolsTest, TheResequenceStepHoldsAtOneHundred) {
    const struct {
        const char* step;
        bool told;
    } cases[] = {{"100", false}, {"-100", false}, {"101", true}, {"-101", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        frmResequenceNodes w(p.s());
        w.show();
        QApplication::setActiveWindow(&w);
        QLineEdit* step = w.ot[reseq::Increment];
        step->setFocus();
        step->clear();
        QTest::keyClicks(step, c.step);
        p.ui.host.clear();
        p.ui.host.replies = {MsgReply::OK};
        QTest::keyClick(step, Qt::Key_Tab);
        if (c.told) {
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].text, "The increment must be between -100 and 100");
            EXPECT_EQ(QApplication::focusWidget(), step);
        } else {
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
            EXPECT_NE(QApplication::focusWidget(), step);
        }
        w.cmdCancel->click();
    }
    frmResequenceNodes w(p.s());
    w.ot[reseq::StartNode]->setText("100");
    w.ot[reseq::Increment]->setText("100");
    w.cmdOK->click();
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{100, 200}, {200, 400}, {200, 300}}));
}

// Enter in a box of Resequence all Nodes does what a click on OK does, with
// the program's real message boxes on Example1: the same words, the dialog
// left open or closed alike, and every node of every pipe the same after.
TEST(ResequenceEnter, EnterInEachBoxDoesWhatAClickOnOkDoes) {
    ScopedConfigHome config;
    std::filesystem::create_directories(config.dir / "qor");
    const char* const stepRange = "The increment must be between -100 and 100";
    const char* const startRange = "The start node number must be between 1 and 9999";
    // Example1 uses 23 node numbers.
    const struct {
        int box; // the box typed in, which Enter is pressed in and a click leaves
        const char *start, *step;
        std::string told; // empty: nothing told
        bool renumbered, closes;
    } cases[] = {
        {reseq::Increment, "100", "150", stepRange, false, false},
        {reseq::Increment, "100", "999", stepRange, false, false},
        {reseq::Increment, "100", "-101", stepRange, false, false},
        {reseq::Increment, "100", "", "You must enter a number", false, false},
        {reseq::StartNode, "0", "10", startRange, false, false},
        {reseq::StartNode, "10000", "10", startRange, false, false},
        {reseq::StartNode, "", "10", "You must enter a number", false, false},
        {reseq::StartNode, "9990", "5",
         "You cannot have node numbers greater than 9999 and your highest node number will be 10100", false, false},
        {reseq::Increment, "50", "-100",
         "You cannot have node numbers under 1 and your lowest node number will be-2150", false, false},
        {reseq::Increment, "100", "0", "", false, true},
        {reseq::Increment, "100", "100", "", true, true},
        {reseq::StartNode, "3000", "-10", "", true, true},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<int>> after;
        for (bool enter : {true, false}) {
            SCOPED_TRACE(std::string("from ") + c.start + " in steps of " + c.step + (enter ? ", Enter" : ", a click on OK"));
            CheckerProject p;
            openStartingProject(p, StartingProject::Example1);
            Session& s = p.s();
            startUndoHistory(s.undo);
            std::vector<int> before;
            for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i)
                before.insert(before.end(), {s.net.PipeInts(i, pi::StartNode), s.net.PipeInts(i, pi::EndNode)});
            RealMessageBoxes boxes(s);
            frmResequenceNodes w(s);
            w.show();
            QApplication::setActiveWindow(&w);
            w.ot[reseq::StartNode]->setText(c.start);
            w.ot[reseq::Increment]->setText(c.step);
            QLineEdit* box = w.ot[std::size_t(c.box)];
            boxes.click(box);
            box->clear();
            QTest::keyClicks(box, c.box == reseq::StartNode ? c.start : c.step);
            ASSERT_TRUE(boxes.messages.empty()) << boxes.messages.front().text;
            if (enter) QTest::keyClick(box, Qt::Key_Return);
            else boxes.click(w.cmdOK);
            QApplication::processEvents();
            if (c.told.empty()) {
                EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front().text;
            } else {
                EXPECT_EQ(boxes.messages.size(), 1u);
                EXPECT_EQ(boxes.messages.empty() ? "" : boxes.messages[0].text, c.told);
            }
            EXPECT_EQ(w.isVisible(), !c.closes);
            std::vector<int> nodes;
            for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i)
                nodes.insert(nodes.end(), {s.net.PipeInts(i, pi::StartNode), s.net.PipeInts(i, pi::EndNode)});
            EXPECT_EQ(nodes != before, c.renumbered);
            after.push_back(nodes);
        }
        EXPECT_EQ(after[0], after[1]) << "from " << c.start << " in steps of " << c.step;
    }
}

// Without a usable qor.ini the dialog neither stops nor loses the
// renumbering: with no settings folder (one that could not be made) it
// opens with the default start and step; a qor.ini that refuses the texts
// is reported once, naming it, and every OK still renumbers.
TEST_F(NodeToolsTest, TheResequenceDialogGoesOnWithoutAUsableSettingsFile) {
    namespace fs = std::filesystem;
    fs::remove_all(config.dir / "qor");
    writeFile(config.dir / "qor", "a file where the settings folder should be");
    {
        frmResequenceNodes w(p.s());
        w.show();
        EXPECT_EQ(w.ot[reseq::StartNode]->text(), "100");
        EXPECT_EQ(w.ot[reseq::Increment]->text(), "10");
        w.cmdOK->click();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{100, 110}, {110, 130}, {110, 120}}));
    EXPECT_TRUE(p.ui.host.messages.empty());

    fs::remove(config.dir / "qor");
    fs::create_directories(config.dir / "qor");
    const fs::path ini = config.dir / "qor" / "qor.ini";
    writeFile(ini, "[RenumberNodes]\r\nStartNode=200\r\nIncrement=5\r\n");
    fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    p.ui.host.replies = {MsgReply::OK};
    for (const char* start : {"200", "300"}) {
        frmResequenceNodes w(p.s());
        w.show();
        EXPECT_EQ(w.ot[reseq::StartNode]->text(), "200");
        w.ot[reseq::StartNode]->setText(start);
        w.cmdOK->click();
        EXPECT_FALSE(w.isVisible()) << start;
    }
    EXPECT_EQ(nodes(), (std::vector<std::pair<int, int>>{{300, 305}, {305, 315}, {305, 310}}));
    EXPECT_EQ(p.s().sd[sdv::OperationLabel], "All nodes renumbered from 300 in steps of 5");
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_NE(p.ui.host.messages[0].text.find(resolvePath(ini.string())), std::string::npos)
        << p.ui.host.messages[0].text;
    EXPECT_NE(p.ui.host.messages[0].text.find("cannot be written"), std::string::npos);
    EXPECT_EQ(readFile(ini), "[RenumberNodes]\r\nStartNode=200\r\nIncrement=5\r\n");
}

// Every node a pipe ends at renumbered, and every network resequenced,
// through the windows on Example1, a generated network and a project without
// a pipe: the check run after each says nothing of the lines they wrote.
TEST(NodeToolsWalk, EveryRenumberingPassesTheCheck) {
    ScopedConfigHome config;
    std::filesystem::create_directories(config.dir / "qor");
    int renumbered = 0;
    onEveryPipeOfEach({StartingProject::Example1, StartingProject::Generated, StartingProject::WithoutEnd},
                      [&](StartingProject kind, CheckerProject& p, int pipe) {
        Session& s = p.s();
        startUndoHistory(s.undo);
        const int node = s.net.PipeInts(pipe, pi::EndNode), to = 5000 + pipe;
        SCOPED_TRACE(std::string(startingProjectName(kind)) + ": node " + std::to_string(node) + " to " +
                     std::to_string(to));
        s.IntVars[iv::SelectedPipe] = pipe;
        frmRenumberNode w(s);
        w.show();
        QApplication::setActiveWindow(&w);
        w.txtNewNodeNumber->setFocus();
        QTest::keyClicks(w.txtNewNodeNumber, QString::number(to));
        QTest::keyClick(w.txtNewNodeNumber, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        EXPECT_TRUE(checksWithoutAWord(p));
        EXPECT_EQ(s.net.PipeInts(pipe, pi::EndNode), to);
        ++renumbered;
    });
    EXPECT_EQ(renumbered, 22 + 18 + 22);

    const struct {
        const char *start, *step;
    } schemes[] = {{"1", "1"}, {"100", "10"}, {"9000", "-5"}, {"2", "3"}, {"500", "-1"}, {"9800", "4"}};
    for (StartingProject kind : {StartingProject::Example1, StartingProject::Generated, StartingProject::NoPipes,
                                     StartingProject::WithoutEnd})
        for (const auto& c : schemes) {
            SCOPED_TRACE(std::string(startingProjectName(kind)) + ": from " + c.start + " in steps of " + c.step);
            CheckerProject p;
            openStartingProject(p, kind);
            Session& s = p.s();
            startUndoHistory(s.undo);
            const int pipes = s.IntVars[iv::PipeCount], heads = s.IntVars[iv::HeadCount];
            frmResequenceNodes w(s);
            w.show();
            QApplication::setActiveWindow(&w);
            for (int box : {reseq::StartNode, reseq::Increment}) {
                w.ot[std::size_t(box)]->setFocus();
                w.ot[std::size_t(box)]->selectAll();
                QTest::keyClicks(w.ot[std::size_t(box)], box == reseq::StartNode ? c.start : c.step);
            }
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(wordBeyond(p), "");
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
            EXPECT_TRUE(checksWithoutAWord(p));
            EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
            EXPECT_EQ(s.IntVars[iv::HeadCount], heads);
            if (pipes > 0) {
                EXPECT_EQ(s.IntVars[iv::SourceNode], atoi(c.start));
            }
        }
}

} // namespace
} // namespace qor::test
