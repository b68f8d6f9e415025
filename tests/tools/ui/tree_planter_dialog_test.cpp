// The tree planter's dialog: the end nodes it offers, its boxes and the
// commit from its OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <sstream>

#include "../../checker/example_projects.h"
#include "../../pipedialogs/project_state.h"
#include "tree_fixture.h"
#include "checker/project_end.h"
#include "core/head_code_record.h"
#include "tools/tree_planter.h"
#include "tools/ui/qorf37.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

TEST_F(TreeCommitTest, TheDialogOffersEndNodesAndClampsItsBoxes) {
    p.lines({" 90 100 50 3 E 1 0", " 100 105 50 3 E 1 0"});
    ASSERT_TRUE(p.check());
    QORF37 w(p.s());
    EXPECT_EQ(w.windowTitle(), "Tree planter - creates main / ranges array");
    ASSERT_EQ(w.cb1[treelist::MainStart]->count(), 2);
    EXPECT_EQ(w.cb1[treelist::MainStart]->currentText(), "105");
    EXPECT_EQ(w.cb1[treelist::RangeCount]->currentText(), "4");
    EXPECT_EQ(w.cb1[treelist::Side1Heads]->currentText(), "6");
    EXPECT_EQ(w.cb1[treelist::Side2Heads]->currentText(), "4");
    EXPECT_EQ(w.cb1[treelist::HeadCode]->currentText().left(2), "01");
    struct Case {
        int box;
        const char* typed;
        const char* shown;
        bool red;
    } cases[] = {{0, "150", "99.900", true}, {0, "12,3456", "12.346", false}, {1, "-5", "0", true},
                 {1, "370", "400", false},   {6, "50", "45.0", true},         {9, "-4", "-3.000", true}};
    for (const Case& c : cases) {
        w.tb1[std::size_t(c.box)]->setText(c.typed);
        w.tb1[std::size_t(c.box)]->setText(w.tb1[std::size_t(c.box)]->text().replace(',', '.'));
        w.tb1_LostFocus(c.box);
        EXPECT_EQ(w.tb1[std::size_t(c.box)]->text().toStdString(), c.shown) << c.typed;
        const QColor text = w.tb1[std::size_t(c.box)]->palette().color(QPalette::Text);
        EXPECT_EQ(text != QColor(Qt::black), c.red) << c.typed;
    }
    // A typed comma enters a point; letters never reach the box.
    w.show();
    EXPECT_TRUE(w.grab().save(qor::test::screenshotPath("tree_planter.png")));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tb1[treebox::MainLength]->setFocus();
    w.tb1[treebox::MainLength]->clear();
    QTest::keyClicks(w.tb1[treebox::MainLength], "2,5x");
    EXPECT_EQ(w.tb1[treebox::MainLength]->text(), "2.5");
    // Leaving the box for real: clamped and shown red.
    w.tb1[treebox::MainLength]->setText("150");
    w.tb1[treebox::MainDirection]->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.tb1[treebox::MainDirection]->hasFocus());
    EXPECT_EQ(w.tb1[treebox::MainLength]->text(), "99.900");
    EXPECT_NE(w.tb1[treebox::MainLength]->palette().color(QPalette::Text), QColor(Qt::black));
}

// The list offers only the end nodes a main may start from, and OK plants
// from each of them where a node is left for the main's end: the end node
// 9901, above the 9900 where the check takes a start node, is not offered;
// from 9900 OK says no node number is left and plants nothing.
TEST(TreePlannerDialog, EveryStartNodeOfferedIsTakenByOk) {
    // A network whose end nodes are 100, 9900 and 9901, and a tree of one head.
    auto open = [](CheckerProject& q) {
        q.ui.host.allowUnscripted = true;
        q.lines({" 90 100 50 3 E 1 0", " 100 9900 50 3 E 1 0", " 9900 9901 50 3 N 1 0"});
        ASSERT_TRUE(q.check());
        setTreeInputs(q.s());
        treeInput(q.s(), sdv::TreeRangeCount) = "1";
        treeInput(q.s(), sdv::TreeSide1Heads) = "1";
        treeInput(q.s(), sdv::TreeSide2Heads) = "0";
        treeInput(q.s(), sdv::TreeFirstNode) = "";
    };
    CheckerProject p;
    open(p);
    QStringList offered;
    {
        QORF37 w(p.s());
        for (int i = 0; i < w.cb1[treelist::MainStart]->count(); ++i) offered << w.cb1[treelist::MainStart]->itemText(i);
        EXPECT_EQ(w.cb1[treelist::MainStart]->currentText(), "9900");
    }
    EXPECT_EQ(offered, (QStringList{"100", "9900"}));
    for (const QString& start : offered) {
        SCOPED_TRACE(start.toStdString());
        CheckerProject q;
        open(q);
        q.ui.host.clear();
        const int last = q.s().IntVars[iv::LastProjectLine];
        QORF37 w(q.s());
        w.cb1[treelist::MainStart]->setCurrentText(start);
        w.Command1->click();
        for (const auto& m : q.ui.host.messages) EXPECT_EQ(m.text.find("cannot start"), std::string::npos) << m.text;
        if (start == "9900") {
            EXPECT_NE(w.result(), QDialog::Accepted);
            ASSERT_EQ(q.ui.host.messages.size(), 1u);
            EXPECT_NE(q.ui.host.messages[0].text.find("no node number is left"), std::string::npos);
            EXPECT_EQ(q.s().IntVars[iv::LastProjectLine], last);
            continue;
        }
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(pipeOf(q.line(last)).substr(0, std::size_t(start.size()) + 1), start.toStdString() + "-");
    }
}

// With every box empty, Enter in the main's length box stores what a click
// on OK stores: OK reads the box holding the focus as leaving it reads it,
// held to its 0.5 m least (the length the window shows), before OK's own
// rule, which would make an empty length 0.2 m.
TEST(TreePlannerDialog, AnEmptyMainLengthIsHalfAMetreByEnterAndByAClick) {
    for (bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "a click on OK");
        CheckerProject p;
        p.ui.host.allowUnscripted = true;
        p.lines({" 90 100 50 3 E 1 0"});
        ASSERT_TRUE(p.check());
        setTreeInputs(p.s());
        for (int slot : {sdv::TreeMainLength, sdv::TreeMainDirection, sdv::TreeRangeSpacing, sdv::TreeFirstNode,
                         sdv::TreeRangeDirection, sdv::TreeHeadSpacing, sdv::TreeRangeSlope, sdv::TreeVerticalHeight,
                         sdv::TreeFirstPipe, sdv::TreeHeadRise})
            treeInput(p.s(), slot).clear();
        QORF37 w(p.s());
        w.show();
        QApplication::setActiveWindow(&w);
        QLineEdit* length = w.tb1[treebox::MainLength];
        QTest::mouseClick(length, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), length);
        if (enter) QTest::keyClick(length, Qt::Key_Return);
        else QTest::mouseClick(w.Command1, Qt::LeftButton);
        ASSERT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(p.n().PipeInts(2, pi::StartNode), 100);
        EXPECT_EQ(p.n().PipeInts(2, pi::EndNode), 110);
        EXPECT_FLOAT_EQ(float(p.n().PipeFloats(2, pf::HorizontalLength)), 0.5f);
        EXPECT_EQ(length->text(), "0.500");
    }
}

// Enter in a box stores what a click on OK stores, whichever box was typed in
// last: Example1 with the boxes as a project opens them, one box typed in.
// Each box is read first as leaving it reads it (held to its range), then by
// OK's rules; the figure stored is the one the window shows.
TEST(TreePlannerDialog, EnterInAnyBoxStoresWhatAClickOnOkStores) {
    // What the generation wrote: a field of one of its lines (the main is its
    // first pipe, the first range pipe its second, the riser its third), or
    // the area of its heads.
    enum class Stored { HeadArea, Length, Direction };
    const struct {
        int box;
        const char* typed;
        Stored what;
        int pipe; // of the generation, from 1
        double expected;
    } cases[] = {
        {treebox::RangeSpacing, "", Stored::HeadArea, 0, 6.0},
        {treebox::RangeSpacing, "99999", Stored::HeadArea, 0, 18.3},
        {treebox::HeadSpacing, "", Stored::HeadArea, 0, 6.0},
        {treebox::MainLength, "99999", Stored::Length, 1, 99.9},
        {treebox::MainLength, "", Stored::Length, 1, 0.5},
        {treebox::MainDirection, "4.5", Stored::Direction, 1, 5},
        {treebox::RangeDirection, "4.5", Stored::Direction, 2, 5},
        {treebox::FirstPipe, "4.5", Stored::Length, 2, 2.0},
        {treebox::HeadRise, "4.5", Stored::Length, 3, 3.0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> written[2];
        for (bool enter : {true, false}) {
            SCOPED_TRACE(std::string("box ") + std::to_string(c.box) + " \"" + c.typed + "\"" +
                         (enter ? ", Enter" : ", a click on OK"));
            CheckerProject p;
            p.ui.host.allowUnscripted = true;
            openStartingProject(p, StartingProject::Example1);
            Session& s = p.s();
            const int pipes = s.IntVars[iv::PipeCount], heads = s.IntVars[iv::HeadCount];
            QORF37 w(s);
            w.show();
            QApplication::setActiveWindow(&w);
            QLineEdit* box = w.tb1[std::size_t(c.box)];
            QTest::mouseClick(box, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), box);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, c.typed);
            ASSERT_EQ(box->text(), c.typed);
            if (enter) QTest::keyClick(box, Qt::Key_Return);
            else QTest::mouseClick(w.Command1, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(w.result(), QDialog::Accepted);
            const int row = pipes + c.pipe;
            ASSERT_GE(s.IntVars[iv::PipeCount], std::max(row, pipes + 2));
            switch (c.what) {
            case Stored::HeadArea:
                ASSERT_GT(s.IntVars[iv::HeadCount], heads);
                EXPECT_FLOAT_EQ(float(s.net.HeadFloats(s.IntVars[iv::HeadCount], hf::HeadArea)), float(c.expected));
                break;
            case Stored::Length:
                EXPECT_FLOAT_EQ(float(s.net.PipeFloats(row, pf::PipeLength)), float(c.expected));
                break;
            case Stored::Direction:
                EXPECT_FLOAT_EQ(float(s.net.PipeFloats(row, pf::Direction)), float(c.expected));
                break;
            }
            for (int i = pipes + 1; i <= s.IntVars[iv::PipeCount]; ++i)
                written[enter ? 0 : 1].push_back(s.ProjectLines[std::size_t(s.net.PipeInts(i, pi::ProjectLineNo))]);
        }
        EXPECT_EQ(written[0], written[1]) << "box " << c.box << " \"" << c.typed << "\"";
    }
}

// Opening a project remembers head code "3" whatever codes the project has:
// the list opens on a code it has, the first when it lacks the remembered one.
TEST(TreePlannerDialog, TheHeadCodeListOpensOnACodeTheProjectHas) {
    const struct {
        int codes;
        const char* remembered;
        int shown; // the entry shown, -1 for none
    } cases[] = {{1, "3", 0}, {3, "3", 2}, {3, "02 20.0 242.00", 1}, {2, "", 0}, {2, "00", 0}, {0, "3", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.codes) + " codes, \"" + c.remembered + "\"");
        CheckerProject p;
        setTreeInputs(p.s());
        p.s().IntVars[iv::HeadCodeCount] = c.codes;
        treeInput(p.s(), sdv::TreeHeadCode) = c.remembered;
        QORF37 w(p.s());
        EXPECT_EQ(w.cb1[treelist::HeadCode]->count(), c.codes);
        EXPECT_EQ(w.cb1[treelist::HeadCode]->currentIndex(), c.shown);
    }
}

// Every tree the window plants is taken by the check without a word: no
// warning, no line marked, every head counted; on a small network, on
// Example1, on a generated network and on a project without a pipe, where the
// main starts the network from the node the list offers.
TEST(TreePlannerDialog, EveryTreeItPlantsPassesTheCheckWithoutAWord) {
    const struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> inputs; // over the four centre-fed ranges of 6 + 4 heads
        int codes;                                       // head codes of the small network
        int heads;
        std::vector<std::string> chosen = {};            // what the user's choice may earn
    } cases[] = {
        {"heads on one side", {{sdv::TreeRangeCount, "2"}, {sdv::TreeSide1Heads, "3"}, {sdv::TreeSide2Heads, "0"}}, 3, 6},
        {"centre-fed", {}, 3, 40},
        {"a rise to every head", {{sdv::TreeHeadRise, "0.3"}}, 3, 40},
        {"a drop to every head of a sloping range", {{sdv::TreeHeadRise, "-0.3"}, {sdv::TreeRangeSlope, "10"}}, 3, 40},
        {"a vertical pipe ending in the first head", {{sdv::TreeVerticalHeight, "1.2"}, {sdv::TreeFirstPipe, "0"}}, 3, 40},
        {"racks", {{sdv::TreeMainDirection, "400"}, {sdv::TreeSide2Heads, "0"}}, 3, 24},
        {"the remembered head code beyond the project's", {{sdv::TreeHeadCode, "3"}}, 1, 40},
        {"no head code remembered", {{sdv::TreeHeadCode, ""}}, 3, 40},
        {"the boxes as a project opens, first node 100",
         {{sdv::TreeMainStart, ""}, {sdv::TreeMainDirection, ""}, {sdv::TreeMainLength, ""}, {sdv::TreeRangeCount, "1"},
          {sdv::TreeRangeSpacing, ""}, {sdv::TreeFirstNode, "100"}, {sdv::TreeSide1Heads, "1"},
          {sdv::TreeRangeDirection, ""}, {sdv::TreeHeadCode, "3"}, {sdv::TreeHeadSpacing, ""}, {sdv::TreeFirstPipe, ""},
          {sdv::TreeSide2Heads, "0"}},
         1, 1, {"[Error 15]"}}, // a main due north off Example1's range running east
    };
    const std::optional<StartingProject> projects[] = {std::nullopt, StartingProject::Example1,
                                                       StartingProject::Generated, StartingProject::NoPipes,
                                                       StartingProject::WithoutEnd};
    for (const auto& kind : projects)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind ? startingProjectName(*kind) : "a network of one pipe") + ", " + c.what);
            CheckerProject p;
            p.ui.host.allowUnscripted = true;
            if (kind) {
                openStartingProject(p, *kind);
            } else {
                p.s().IntVars[iv::HeadCodeCount] = c.codes;
                p.lines({" 90 100 50 3 E 1 0"});
                ASSERT_TRUE(p.check());
            }
            setTreeInputs(p.s());
            for (const auto& [slot, text] : c.inputs) treeInput(p.s(), slot) = text;
            const int pipes = p.s().IntVars[iv::PipeCount], heads = p.s().IntVars[iv::HeadCount];
            p.ui.host.clear();
            p.shown.clear();
            QORF37 w(p.s());
            EXPECT_GT(w.cb1[treelist::MainStart]->count(), 0);
            w.Command1->click();
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_EQ(wordBeyond(p, c.chosen), "");
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
            EXPECT_TRUE(checksWithoutAWord(p, c.chosen));
            const int last = p.s().IntVars[iv::LastProjectLine];
            EXPECT_GT(p.s().IntVars[iv::PipeCount], pipes + 1);
            EXPECT_EQ(p.s().IntVars[iv::HeadCount], heads + c.heads);
            EXPECT_EQ(p.s().IntVars[iv::PipeCount], last - hl::FirstPipeLine);
        }
}

// The main from an end node near 9900: a tree whose nodes the check takes
// (its last head at the end node 9901) is planted without a word; one that
// would need node 9902 or more is told, naming the box to change, and the
// window stays with the focus there, nothing planted.
TEST(TreePlannerDialog, ATreeIsPlantedOnlyOnNodesTheCheckTakes) {
    const struct {
        const char* from;
        const char* side2;     // heads on side 2 of the one range
        const char* ranges;
        const char* needed;    // the highest node told, or nullptr when planted
    } cases[] = {
        {"9880", "5", "1", nullptr},   // 9890, 9891-9896, 9897-9901
        {"9880", "6", "1", "9902"},
        {"9890", "0", "1", "9906"},    // the first node 9900, the heads after it
        {"9890", "4", "4", "9943"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("from ") + c.from + ", " + c.ranges + " ranges, side 2 " + c.side2);
        CheckerProject p;
        p.ui.host.allowUnscripted = true;
        setTreeInputs(p.s());
        p.lines({std::string(" 90 ") + c.from + " 50 3 E 1 0"});
        ASSERT_TRUE(p.check());
        startUndoHistory(p.s().undo);
        recordProjectStart(p.s(), "Opened");
        treeInput(p.s(), sdv::TreeRangeCount) = c.ranges;
        treeInput(p.s(), sdv::TreeSide2Heads) = c.side2;
        const ProjectState state = projectState(p.s());
        p.ui.host.clear();
        p.shown.clear();
        QORF37 w(p.s());
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_EQ(w.cb1[treelist::MainStart]->currentText().toStdString(), c.from);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        if (!c.needed) {
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
            EXPECT_EQ(wordBeyond(p), "");
            EXPECT_TRUE(checksWithoutAWord(p));
            EXPECT_EQ(p.s().IntVars[iv::HighestNodeNumber], 9901);
            continue;
        }
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].text,
                  std::string("The tree would need node numbers up to ") + c.needed +
                      ", and a pipe starts at node 9900 and ends at node 9901 at most: no node number is left for it "
                      "after node " + c.from + ".\r\nNothing has been planted: choose a lower \"First node no\", or "
                      "fewer ranges or heads.");
        EXPECT_EQ(p.ui.host.messages[0].title, "Tree planter");
        EXPECT_TRUE(w.isVisible());
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::focusWidget(), w.tb1[treebox::FirstNode]);
        EXPECT_EQ(stateChange(state, projectState(p.s())), "");
    }
}

// The heads take the record of the entry chosen, by its row, as Add pipe
// takes it: code 100 is planted as code 100, and the window opened again
// offers it again, whose OK plants it again; of two records written with
// the same number, the second entry plants the second record's K factor.
TEST(TreePlannerDialog, TheHeadsTakeTheRecordOfTheEntryChosen) {
    // The K factor of every head planted after the first `heads` heads.
    const auto plantedK = [](CheckerProject& p, int heads) {
        std::vector<double> k;
        for (int h = heads + 1; h <= p.s().IntVars[iv::HeadCount]; ++h) k.push_back(p.n().HeadFloats(h, hf::KFactor));
        return k;
    };
    const struct {
        const char* what;
        std::vector<std::string> records;
        int chosen;  // the entry, from 0
        double k;    // the K factor the heads take
    } cases[] = {
        {"code 100", {}, 99, 115},
        {"two records numbered 01", {"01 15.0  80.00   0.50 K80", "01 20.0 115.00   0.35 K115"}, 1, 115},
        {"two records numbered 01, the first chosen", {"01 15.0  80.00   0.50 K80", "01 20.0 115.00   0.35 K115"}, 0,
         80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckerProject p;
        p.ui.host.allowUnscripted = true; // the check names a record numbered otherwise than its place
        std::vector<std::string> records = c.records;
        if (records.empty()) {
            for (int code = 1; code < 100; ++code) records.push_back(makeHeadCodeRecord(code, 15, 80, 0.5, "K80", ""));
            records.push_back("100 20.0 115.00   0.35 K115");
        }
        for (std::size_t k = 0; k < records.size(); ++k) p.s().HeadCodeTable[k + 1] = records[k];
        p.s().IntVars[iv::HeadCodeCount] = int(records.size());
        p.lines({" 90 100 50 3 E 1 0"});
        ASSERT_TRUE(p.check());
        setTreeInputs(p.s());
        treeInput(p.s(), sdv::TreeRangeCount) = "1";
        treeInput(p.s(), sdv::TreeSide2Heads) = "0";
        for (int opened = 1; opened <= 2; ++opened) {
            SCOPED_TRACE("opened " + std::to_string(opened) + " times");
            const int heads = p.s().IntVars[iv::HeadCount];
            QORF37 w(p.s());
            if (opened == 1) w.cb1[treelist::HeadCode]->setCurrentIndex(c.chosen);
            EXPECT_EQ(w.cb1[treelist::HeadCode]->currentIndex(), c.chosen);
            w.Command1->click();
            ASSERT_EQ(w.result(), QDialog::Accepted);
            const std::vector<double> k = plantedK(p, heads);
            EXPECT_EQ(k, std::vector<double>(6, c.k));
            for (int h = heads + 1; h <= p.s().IntVars[iv::HeadCount]; ++h)
                EXPECT_EQ(p.n().HeadFloats(h, hf::HeadCodeRow), c.chosen + 1);
        }
    }
}

// With no head code to choose, OK tells so, naming the list, and the window
// stays with the list to choose from; the tables, the lines and the undo
// list are as they were.
TEST(TreePlannerDialog, OkWithoutAHeadCodeNamesTheList) {
    CheckerProject p;
    p.ui.host.allowUnscripted = true;
    setTreeInputs(p.s());
    p.s().IntVars[iv::HeadCodeCount] = 0;
    p.lines({" 90 100 50 3 E 1 0"});
    ASSERT_TRUE(p.check());
    startUndoHistory(p.s().undo);
    recordProjectStart(p.s(), "Opened");
    const ProjectState state = projectState(p.s());
    p.ui.host.clear();
    QORF37 w(p.s());
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_NE(p.ui.host.messages[0].text.find("head code"), std::string::npos);
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(), w.cb1[treelist::HeadCode]);
    EXPECT_EQ(p.s().IntVars[iv::PipeCount], 1);
    EXPECT_EQ(p.line(20), "END");
    EXPECT_EQ(stateChange(state, projectState(p.s())), "");
}

// A project that cannot hold the tree: OK tells so and the window closes,
// the network as it was.
TEST(TreePlannerDialog, TheWindowClosesWhenTheProjectCannotHoldTheTree) {
    CheckerProject p;
    setTreeInputs(p.s());
    p.lines({" 90 100 50 3 E 1 0"});
    ASSERT_TRUE(p.check());
    p.s().net.MaxHeads = 30;
    const auto lines = p.s().ProjectLines;
    p.ui.host.clear();
    p.ui.host.replies = {MsgReply::OK};
    QORF37 w(p.s());
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_NE(p.ui.host.messages[0].text.find(" 30 heads"), std::string::npos) << p.ui.host.messages[0].text;
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(p.s().ProjectLines, lines);
}

} // namespace
} // namespace qor::test
