// The global-changes window: caption and first tab at opening, each tab's
// lists when chosen, the choice rules, Apply through the window, OK and the
// close box.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "../../checker/checker_project.h"
#include "../../checker/example_projects.h"
#include "../../checker/node_places.h"
#include "../../drawing/drawing_fixture.h"
#include "drawing/dialog_commands.h"
#include "drawing/draw_surface.h"
#include "projectfiles/undo_store.h"
#include "tools/global_changes.h"
#include "tools/ui/qorf19.h"
#include "support/ui/entry_roads.h"
#include "support/user_locale.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

class GlobalChangesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        p.ui.host.allowUnscripted = true;
        p.lines({"100 110 50 3 E@6 1 0", "110 120 50 3 E@-6 1 0 1 9", "120 130 65 4 E@84 1 0 1 9",
                 "130 140 25 4 E 2 0"});
        ASSERT_TRUE(p.check());
        p.ui.host.clear();
        for (int i = 1; i <= 4; ++i) p.n().PipeInts(i, pi::GroupSelected) = 1;
        p.s().IntVars[iv::BoxPipeCount] = 4;
        p.s().IntVars[iv::BoxHeadCount] = 2;
    }
    static std::vector<std::string> items(QComboBox* c) {
        std::vector<std::string> out;
        for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
        return out;
    }
    CheckerProject p;
};

TEST_F(GlobalChangesWindow, OpensOnTheNodeTabAndFillsEachTabWhenChosen) {
    QORF19 w(p.s());
    EXPECT_EQ(w.windowTitle(), "Global changes on 4 pipes and 2 heads");
    EXPECT_EQ(p.app.status[1], "Make any amendments as required and click on 'OK' to proceed");
    EXPECT_EQ(w.tb[gbox::LowNode]->text(), "100");
    EXPECT_EQ(w.tb[gbox::HighNode]->text(), "140");
    EXPECT_EQ(w.tb[gbox::Increment]->text(), "0");
    EXPECT_EQ(w.cb[glist::OldSize]->count(), 0); // filled when its tab is chosen
    EXPECT_EQ(w.SSTab1->tabText(2), "&Lengths / slopes");

    w.show();
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(items(w.cb[glist::OldType]), (std::vector<std::string>{"Medium steel", "CPVC"}));
    EXPECT_EQ(items(w.cb[glist::OldSize]), (std::vector<std::string>{"50 mm", "65 mm"}));
    EXPECT_EQ(w.cb[glist::NewType]->currentText(), "Medium steel");
    EXPECT_EQ(w.cb[glist::NewSize]->currentText(), "50 mm");
    // Another new type keeps the size when it has it, else shows its first.
    w.cb[glist::NewType]->setCurrentIndex(1);
    EXPECT_EQ(items(w.cb[glist::NewSize]), (std::vector<std::string>{"25 mm", "35 mm"}));
    EXPECT_EQ(w.cb[glist::NewSize]->currentText(), "25 mm");

    w.SSTab1->setCurrentIndex(2);
    EXPECT_EQ(items(w.cb[glist::Length]), (std::vector<std::string>{"3.000m", "4.000m"}));
    EXPECT_EQ(items(w.cb[glist::Slope]), (std::vector<std::string>{"-6.0deg", "0.0deg", "6.0deg", "84.0deg"}));
    EXPECT_EQ(items(w.cb[glist::MatchingSlope]), (std::vector<std::string>{"0.0deg", "6.0deg"}));
    EXPECT_EQ(w.tb[gbox::NewSlope]->text(), "-6.0");

    w.SSTab1->setCurrentIndex(3);
    ASSERT_EQ(w.cb[glist::OldHeadCode]->count(), 2);
    EXPECT_EQ(w.cb[glist::OldHeadCode]->itemText(0), "No head or nozzle");
    EXPECT_EQ(w.cb[glist::NewHeadCode]->currentText(), "No head or nozzle");
    EXPECT_EQ(items(w.cb[glist::HeadArea]), std::vector<std::string>{"9.000 sq.m"});
    EXPECT_EQ(w.tb[gbox::NewHeadArea]->text(), "9.000");
    w.grab().save(qor::test::screenshotPath("QORF19_heads.png"));
    w.SSTab1->setCurrentIndex(2);
    w.grab().save(qor::test::screenshotPath("QORF19_slopes.png"));
}

TEST_F(GlobalChangesWindow, ApplyThenOkIsOneEditAndTheCloseBoxUndoesApply) {
    const std::vector<std::string> before(p.s().ProjectLines.begin() + hl::FirstPipeLine, p.s().ProjectLines.begin() + hl::FirstPipeLine + 4);
    {
        QORF19 w(p.s());
        w.show();
        w.SSTab1->setCurrentIndex(2);
        w.cb[glist::MatchingSlope]->setCurrentIndex(1); // 6.0deg
        w.tb[gbox::NewMatchingSlope]->setText("7");
        w.Command2->click();
        EXPECT_EQ(p.ui.host.messages.back().text, " 3 pipes revised");
        EXPECT_EQ(items(w.cb[glist::MatchingSlope]), (std::vector<std::string>{"0.0deg", "7.0deg"})); // refilled
        w.close();
    }
    const std::vector<std::string> afterClose(p.s().ProjectLines.begin() + hl::FirstPipeLine, p.s().ProjectLines.begin() + hl::FirstPipeLine + 4);
    EXPECT_EQ(afterClose, before);
    EXPECT_EQ(p.n().PipeFloats(1, pf::Slope), 6);

    for (int i = 1; i <= 4; ++i) p.n().PipeInts(i, pi::GroupSelected) = 1;
    QORF19 w(p.s());
    w.show();
    w.tb[gbox::LowNode]->setText("100");
    w.tb[gbox::HighNode]->setText("140");
    w.tb[gbox::Increment]->setText("1000");
    w.Command2->click();
    EXPECT_EQ(w.tb[gbox::LowNode]->text(), "1100");
    w.Command1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(p.s().ProjectLines[hl::FirstPipeLine].substr(0, 9), "1100 1110");
    EXPECT_EQ(p.n().PipeInts(1, pi::StartNode), 1100);
    EXPECT_EQ(p.n().PipeInts(1, pi::GroupSelected), 0);
}

// Apply reads the increment from its box as it stands, not left, rounded to
// a whole step: "2.6" moves the nodes by 3, never 2; Enter then commits.
TEST_F(GlobalChangesWindow, AnIncrementAppliedFromItsBoxIsAWholeStep) {
    const struct {
        const char* typed;
        int start; // pipe 1's start node after the commit
    } cases[] = {{"2.6", 103}, {"2,6", 103}, {"2.4", 102}, {"-2.6", 97}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CheckerProject q;
        q.ui.host.allowUnscripted = true;
        q.lines({"100 110 50 3 E@6 1 0", "110 120 50 3 E@-6 1 0 1 9", "120 130 65 4 E@84 1 0 1 9",
                 "130 140 25 4 E 2 0"});
        ASSERT_TRUE(q.check());
        for (int i = 1; i <= 4; ++i) q.n().PipeInts(i, pi::GroupSelected) = 1;
        QORF19 w(q.s());
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QLineEdit* step = w.tb[gbox::Increment];
        step->setFocus();
        step->selectAll();
        QTest::keyClicks(step, c.typed);
        w.Command2->click(); // Apply, the box not left
        ASSERT_EQ(QApplication::focusWidget(), step);
        EXPECT_EQ(q.n().PipeInts(1, pi::StartNode), c.start);
        QTest::keyClick(step, Qt::Key_Return);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(q.n().PipeInts(1, pi::StartNode), c.start); // as the check read the stored line
        EXPECT_EQ(q.n().PipeInts(4, pi::EndNode), 140 + c.start - 100);
    }
}

// The all-pipes command selects every pipe and counts them for the caption.
class OpeningHost : public DrawingHost {
public:
    explicit OpeningHost(Session& s) : s_(s) {}
    DrawSurface& pic1() override { return surface_; }
    bool showGlobalChanges() override {
        caption = globalChangesCaption(s_);
        for (int i = 1; i <= s_.IntVars[iv::PipeCount]; ++i) selected += s_.net.PipeInts(i, pi::GroupSelected);
        return true;
    }
    void setStatusText(int panel, const std::string& text) override { status[panel] = text; }
    std::string caption;
    int selected = 0;
    std::map<int, std::string> status;

private:
    Session& s_;
    RecordingSurface surface_;
};

TEST_F(GlobalChangesWindow, AllPipesCommandSelectsEveryPipe) {
    for (int i = 1; i <= 4; ++i) p.n().PipeInts(i, pi::GroupSelected) = 0;
    OpeningHost host(p.s());
    globalChangesOnAllPipes(p.s(), host);
    EXPECT_EQ(host.selected, 4);
    EXPECT_EQ(host.caption, "Global changes on 4 pipes and 2 heads");
    EXPECT_EQ(host.status[3], "GLOBAL");
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// Slopes changed through the window leave vertical pipes alone: a vertical
// pipe's slope of 0 is no slope to change, in either row.
TEST(GlobalChangesSlopes, VerticalPipesAreNeitherCountedNorChanged) {
    CheckerProject p;
    p.ui.host.allowUnscripted = true;
    p.lines({"100 110 50 3 E 1 0", "110 120 50 3 U 1 0", "120 130 50 3 E 1 0", "130 140 50 3 D 1 0",
             "140 150 50 3 E@10 1 0"});
    ASSERT_TRUE(p.check());
    for (int row : {0, 1}) {
        SCOPED_TRACE(row == 0 ? "single slopes" : "matching slopes");
        p.ui.host.clear();
        for (int i = 1; i <= 5; ++i) p.n().PipeInts(i, pi::GroupSelected) = 1;
        p.s().IntVars[iv::BoxPipeCount] = 5;
        p.s().IntVars[iv::BoxHeadCount] = 0;
        QORF19 w(p.s());
        w.show();
        w.SSTab1->setCurrentIndex(2);
        QComboBox* old = w.cb[row == 0 ? 5 : 6];
        QLineEdit* box = w.tb[row == 0 ? 4 : 5];
        old->setCurrentIndex(old->findText("0.0deg"));
        ASSERT_EQ(old->currentText(), "0.0deg");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "5");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        ASSERT_FALSE(p.ui.host.messages.empty());
        EXPECT_EQ(p.ui.host.messages.back().text, " 2 pipes revised");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        const auto& lines = p.s().ProjectLines;
        EXPECT_NE(lines[hl::FirstPipeLine + 1].find(" U "), std::string::npos) << lines[hl::FirstPipeLine + 1];
        EXPECT_NE(lines[hl::FirstPipeLine + 3].find(" D "), std::string::npos) << lines[hl::FirstPipeLine + 3];
        EXPECT_EQ(p.n().PipeFloats(2, pf::Direction), dir::Up);
        EXPECT_EQ(p.n().PipeFloats(4, pf::Direction), dir::Down);
        EXPECT_EQ(p.n().PipeFloats(1, pf::Slope), 5);
        EXPECT_EQ(p.n().PipeFloats(3, pf::Slope), 5);
        // Back to level for the next row.
        p.lines({"100 110 50 3 E 1 0", "110 120 50 3 U 1 0", "120 130 50 3 E 1 0", "130 140 50 3 D 1 0",
                 "140 150 50 3 E@10 1 0"});
        ASSERT_TRUE(p.check());
    }
}

// The matching row offers the slopes from 0 to 45 degrees, its edge
// included: a pipe at 45 is offered and changed with its mirror at -45,
// one at 46 is not offered and keeps its slope.
TEST(GlobalChangesSlopes, ASlopeOf45IsOfferedAsAMatchingSlope) {
    CheckerProject p;
    p.ui.host.allowUnscripted = true;
    p.lines({"100 110 50 3 E@45 1 0", "110 120 50 3 E@-45 1 0", "120 130 50 3 E@46 1 0"});
    ASSERT_TRUE(p.check());
    p.ui.host.clear();
    for (int i = 1; i <= 3; ++i) p.n().PipeInts(i, pi::GroupSelected) = 1;
    p.s().IntVars[iv::BoxPipeCount] = 3;
    p.s().IntVars[iv::BoxHeadCount] = 0;
    QORF19 w(p.s());
    w.show();
    w.SSTab1->setCurrentIndex(2);
    QComboBox* matching = w.cb[glist::MatchingSlope];
    ASSERT_EQ(matching->count(), 1);
    EXPECT_EQ(matching->itemText(0), "45.0deg");
    EXPECT_TRUE(matching->isVisibleTo(&w));
    EXPECT_EQ(w.tb[gbox::NewMatchingSlope]->text(), "45.0");
    QLineEdit* box = w.tb[gbox::NewMatchingSlope];
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "30");
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    ASSERT_FALSE(p.ui.host.messages.empty());
    EXPECT_EQ(p.ui.host.messages.back().text, " 2 pipes revised");
    EXPECT_EQ(p.n().PipeFloats(1, pf::Slope), 30);
    EXPECT_EQ(p.n().PipeFloats(2, pf::Slope), -30);
    EXPECT_EQ(p.n().PipeFloats(3, pf::Slope), 46);
}

// A number typed, pasted, dropped or committed by an input method passes the
// boxes' key filter: a comma is a point, the typographic minus a minus where a
// minus is allowed; what the box shows is what Apply changes, in every locale.
TEST(GlobalChangesEntry, ANumberEnteredByAnyRoadIsWhatApplyChanges) {
    // A case for every road, for keys only, or for the roads that bring a
    // text whole (paste, drop, input method).
    enum { AnyRoad, KeysOnly, WholeOnly };
    const struct {
        int tab;
        int box;
        const char* entered;
        const char* shown;
        const char* says;
        std::function<void(CheckerProject&)> changed;
        int roads = AnyRoad;
    } cases[] = {
        {3, gbox::NewHeadArea, "12,5", "12.5", " 2 heads revised",
         [](CheckerProject& p) {
             for (int pipe : {2, 3}) EXPECT_FLOAT_EQ(float(p.n().HeadFloats(p.n().PipeInts(pipe, pi::HeadRow), hf::HeadArea)), 12.5f);
         }},
        {0, gbox::Increment, "\u221250", "-50", "",
         [](CheckerProject& p) { EXPECT_EQ(p.n().PipeInts(1, pi::StartNode), 50); }},
        {0, gbox::Increment, "1e2", "12", "",
         [](CheckerProject& p) { EXPECT_EQ(p.n().PipeInts(1, pi::StartNode), 112); }, KeysOnly},
        // Pasted whole, it is the number it holds.
        {0, gbox::Increment, "1e2", "100", "",
         [](CheckerProject& p) { EXPECT_EQ(p.n().PipeInts(1, pi::StartNode), 200); }, WholeOnly},
    };
    for (const char* locale : TableLocales) {
        ScopedUserLocale user(locale);
        for (Road road : Roads) {
            for (const auto& c : cases) {
                if (c.roads != AnyRoad && (c.roads == KeysOnly) != (road == Road::Typed)) continue;
                SCOPED_TRACE(std::string(locale) + ", " + roadName(road) + " \"" + c.entered + "\"");
                CheckerProject p;
                p.ui.host.allowUnscripted = true;
                p.lines({"100 110 50 3 E@6 1 0", "110 120 50 3 E@-6 1 0 1 9", "120 130 65 4 E@84 1 0 1 9",
                         "130 140 25 4 E 2 0"});
                ASSERT_TRUE(p.check());
                p.ui.host.clear();
                for (int i = 1; i <= 4; ++i) p.n().PipeInts(i, pi::GroupSelected) = 1;
                p.s().IntVars[iv::BoxPipeCount] = 4;
                p.s().IntVars[iv::BoxHeadCount] = 2;
                QORF19 w(p.s());
                w.show();
                QApplication::setActiveWindow(&w);
                w.SSTab1->setCurrentIndex(c.tab);
                QLineEdit* box = w.tb[std::size_t(c.box)];
                enterByRoad(box, QString::fromUtf8(c.entered), road);
                // Where the desktop groups thousands with a comma (ar_EG,
                // fa_IR) the comma stays for the reader.
                std::string shown = c.shown;
                const std::string l = locale;
                if ((l.rfind("ar_", 0) == 0 || l.rfind("fa_", 0) == 0) && std::string(c.entered).find(',') != std::string::npos)
                    std::replace(shown.begin(), shown.end(), '.', ',');
                EXPECT_EQ(box->text().toStdString(), shown);
                w.Command2->click();
                if (*c.says) {
                    ASSERT_FALSE(p.ui.host.messages.empty());
                    EXPECT_EQ(p.ui.host.messages.back().text, c.says);
                }
                c.changed(p);
                w.close();
            }
        }
    }
}

// Global changes on every pipe of Example1 and of a generated network,
// through the window's tabs, Apply and OK: the check says nothing of the lines they
// wrote, beyond a loop the user's new lengths no longer close.
TEST(GlobalChangesWalk, EveryChangePassesTheCheck) {
    auto choose = [](QComboBox* c, const char* entry) {
        const int i = c->findText(entry);
        ASSERT_GE(i, 0) << entry;
        c->setCurrentIndex(i);
    };
    auto type = [](QLineEdit* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    const struct Case {
        const char* what;
        std::function<void(QORF19&)> change;
        std::vector<std::string> chosen;
    } cases[] = {
        {"every node moved by 1000", [&](QORF19& w) { type(w.tb[gbox::Increment], "1000"); }, {}},
        {"the nodes 20 to 26 moved by 5000",
         [&](QORF19& w) {
             type(w.tb[gbox::LowNode], "20");
             type(w.tb[gbox::HighNode], "26");
             type(w.tb[gbox::Increment], "5000");
         },
         {}},
        {"25 mm pipes made 32 mm",
         [&](QORF19& w) {
             w.SSTab1->setCurrentIndex(1);
             choose(w.cb[glist::OldSize], "25 mm");
             choose(w.cb[glist::NewSize], "32 mm");
         },
         {}},
        {"3 m pipes made 2.5 m",
         [&](QORF19& w) {
             w.SSTab1->setCurrentIndex(2);
             choose(w.cb[glist::Length], "3.000m");
             type(w.tb[gbox::NewLength], "2.5");
         },
         {"[Error 9]"}},
        {"heads of 9 sq.m made 12",
         [&](QORF19& w) {
             w.SSTab1->setCurrentIndex(3);
             choose(w.cb[glist::HeadArea], "9.000 sq.m");
             type(w.tb[gbox::NewHeadArea], "12");
         },
         {}},
    };
    for (StartingProject kind : {StartingProject::Example1, StartingProject::Generated, StartingProject::WithoutEnd})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(startingProjectName(kind)) + ": " + c.what);
            CheckerProject p;
            openStartingProject(p, kind);
            Session& s = p.s();
            p.ui.host.allowUnscripted = true; // the count of pipes revised
            const int pipes = s.IntVars[iv::PipeCount], heads = s.IntVars[iv::HeadCount];
            for (int i = 1; i <= pipes; ++i) s.net.PipeInts(i, pi::GroupSelected) = 1;
            s.IntVars[iv::BoxPipeCount] = pipes;
            s.IntVars[iv::BoxHeadCount] = heads;
            const auto before = s.ProjectLines;
            QORF19 w(s);
            w.show();
            QApplication::setActiveWindow(&w);
            c.change(w);
            QTest::mouseClick(w.Command2, Qt::LeftButton); // Apply
            QTest::mouseClick(w.Command1, Qt::LeftButton); // OK
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_NE(s.ProjectLines, before) << "nothing changed";
            EXPECT_EQ(wordBeyond(p, c.chosen), "");
            EXPECT_TRUE(checksWithoutAWord(p, c.chosen));
            EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
            EXPECT_EQ(s.IntVars[iv::HeadCount], heads);
        }
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// A renumbering through the node tab, Apply then OK: one that would leave a
// pipe outside the selection hanging from a node that no longer exists, or
// join a node to one in use, is refused, naming the node and the pipe, and
// leaves the lines, the tables and the undo list as they were; one that
// stays whole renames the nodes and keeps each where it was.
TEST(GlobalChangesRenumbering, EveryNodeKeepsANumberOfItsOwnOrNothingChanges) {
    const std::vector<std::string> shared{"1 10 100 2.000 N 1 0", "10 20 50 3.000 E 1 0", "10 50 50 1.000 W 1 0",
                                          "20 30 50 2.000 N 1 0 1 9.000"};
    const std::vector<std::string> inUse{"1 10 100 2.000 N 1 0", "10 20 50 3.000 E 1 0",
                                         "20 30 50 2.000 N 1 0 1 9.000", "10 40 50 2.000 W 1 0"};
    const struct Case {
        const char* what;
        const std::vector<std::string>& lines;
        std::vector<int> chosen;
        const char *low, *high, *step;
        std::string refusal;             // empty: the renumbering is made
        std::map<int, int> renamed;      // when made
    } cases[] = {
        {"a node shared with a pipe outside the selection", shared, {2}, "20", "20", "1000",
         "Node 20 would become 1020 in the selected pipes, while pipe 20 to 30, which is not selected, keeps node 20:"
         " the network would be cut in two at node 20.\r\nNothing has been changed.", {}},
        {"onto a node in use", inUse, {1, 2, 3, 4}, "20", "20", "20",
         "Node 20 would become 40, the number of a node already in use by pipe 10 to 40: the two nodes would be"
         " joined into one.\r\nNothing has been changed.", {}},
        {"onto a node of a pipe outside the selection", inUse, {2, 3}, "20", "30", "20",
         "Node 20 would become 40, the number of a node of a pipe that is not selected, pipe 10 to 40: the two"
         " nodes would be joined into one.\r\nNothing has been changed.", {}},
        {"the selection's own nodes moved on", shared, {2, 4}, "20", "30", "1000", "", {{20, 1020}, {30, 1030}}},
        {"onto nodes renumbered in the same change", inUse, {1, 2, 3, 4}, "20", "40", "20", "",
         {{20, 40}, {30, 50}, {40, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckerProject p;
        p.lines(c.lines);
        ASSERT_TRUE(p.check());
        Session& s = p.s();
        startUndoHistory(s.undo);
        recordProjectStart(s, "Opened");
        p.ui.host.clear();
        for (int i : c.chosen) s.net.PipeInts(i, pi::GroupSelected) = 1;
        s.IntVars[iv::BoxPipeCount] = int(c.chosen.size());
        const std::vector<std::string> lines = pipeLines(s);
        const NodePlaces ends = nodePlaces(s);
        const NodeAt places = nodesAt(s);
        const int history = s.undo.HistoryCurrent;

        QORF19 w(s);
        w.show();
        QApplication::setActiveWindow(&w);
        for (auto [box, text] : {std::pair{gbox::LowNode, c.low}, {gbox::HighNode, c.high}, {gbox::Increment, c.step}}) {
            QLineEdit* b = w.tb[std::size_t(box)];
            b->setFocus();
            b->selectAll();
            QTest::keyClicks(b, text);
        }
        if (!c.refusal.empty()) {
            p.ui.host.replies.push_back(MsgReply::OK);
            QTest::mouseClick(w.Command2, Qt::LeftButton); // Apply
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].text, c.refusal);
            EXPECT_EQ(p.ui.host.messages[0].title, "No changes made");
            EXPECT_EQ(nodePlaces(s), ends) << "the tables";
            for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i) EXPECT_EQ(s.net.PipeInts(i, pi::GlobalRevised), 0);
            QTest::mouseClick(w.Command1, Qt::LeftButton); // OK
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_EQ(pipeLines(s), lines);
            EXPECT_EQ(nodePlaces(s), ends) << "the tables";
            EXPECT_EQ(s.undo.HistoryCurrent, history) << "the undo list";
            continue;
        }
        p.ui.host.allowUnscripted = true;
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_NE(pipeLines(s), lines);
        EXPECT_EQ(s.undo.HistoryCurrent, history + 1);
        NodeAt expected;
        for (const auto& [node, at] : places) expected[c.renamed.count(node) ? c.renamed.at(node) : node] = at;
        EXPECT_EQ(movedNode(expected, nodesAt(s)), "");
        EXPECT_EQ(nodesAt(s).size(), expected.size());
    }
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// A new length for a climb alone: the pipe read after it on another branch
// is measured from the climb's foot, and no length of its line would keep
// its node where it is. OK reads the lines back and refuses, naming the
// pipe and the node: the lines, the tables and the undo list stay as they
// were.
TEST(GlobalChangesReadBack, ALengthThatWouldMoveANodeOfAnotherBranchIsRefused) {
    CheckerProject p;
    p.lines({"1 10 100 2.000 N 1 0", "10 20 50 2.500 W@68.00 1 0", "10 30 50 1.023 W@22.00 1 0 1 9.000",
             "30 40 50 1.000 N 1 0"});
    ASSERT_TRUE(p.check());
    Session& s = p.s();
    startUndoHistory(s.undo);
    recordProjectStart(s, "Opened");
    p.ui.host.clear();
    p.ui.host.allowUnscripted = true;
    s.net.PipeInts(2, pi::GroupSelected) = 1;
    s.IntVars[iv::BoxPipeCount] = 1;
    const std::vector<std::string> lines = pipeLines(s);
    const NodePlaces ends = nodePlaces(s);
    const int history = s.undo.HistoryCurrent;

    QORF19 w(s);
    w.show();
    QApplication::setActiveWindow(&w);
    w.SSTab1->setCurrentIndex(2);
    QComboBox* length = w.cb[glist::Length];
    ASSERT_EQ(length->currentText(), "2.500m");
    QLineEdit* box = w.tb[gbox::NewLength];
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "10");
    QTest::mouseClick(w.Command2, Qt::LeftButton); // Apply
    ASSERT_FALSE(p.ui.host.messages.empty());
    EXPECT_EQ(p.ui.host.messages.back().text, " 1 pipes revised");
    QTest::mouseClick(w.Command1, Qt::LeftButton); // OK
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(p.ui.host.messages[1].text,
              "Pipe 10 to 30 would be read at another place: the slope rules measure it with the pipe line before or"
              " after it, which this change alters, and no length of its line keeps node 30 where it is.\r\n"
              "Nothing has been changed.");
    EXPECT_EQ(p.ui.host.messages[1].title, "No changes made");
    EXPECT_EQ(pipeLines(s), lines);
    EXPECT_EQ(nodePlaces(s), ends) << "the tables";
    EXPECT_EQ(s.net.PipeFloats(2, pf::HorizontalLength), 2.5);
    EXPECT_EQ(s.undo.HistoryCurrent, history) << "the undo list";
    EXPECT_EQ(s.net.PipeInts(2, pi::GroupSelected), 0);
}

} // namespace
} // namespace qor::test
