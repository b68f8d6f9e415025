// The tree planter: the pipes it writes for end- and centre-fed ranges, with
// risers, vertical pipes and racks; where the lines go; the commit; and the
// dialog's boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sstream>

#include "tree_fixture.h"
#include "checker/project_end.h"
#include "tools/tree_planter.h"
#include "tools/ui/qorf37.h"

namespace qor::test {
namespace {

TreePlan plan(int ranges, int side1, int side2, float firstPipe, float rise = 0, float vertical = 0,
              float slope = 0) {
    TreePlan p;
    p.mainStart = 100;
    p.firstNode = 110;
    p.mainLength = 5;
    p.mainDirection = 90;
    p.rangeCount = ranges;
    p.rangeSpacing = 3;
    p.headSpacing = 3;
    p.side1Heads = side1;
    p.side2Heads = side2;
    p.rangeDirection = 0;
    p.headCode = 1;
    p.firstPipe = firstPipe;
    p.headRise = rise;
    p.verticalHeight = vertical;
    p.rangeSlope = slope;
    p.headArea = 9;
    return p;
}

// "start-end" of each line, with "+h" when it carries a head.
std::vector<std::string> pipes(const TreeLines& t) {
    std::vector<std::string> out;
    for (const std::string& l : t.lines) {
        std::istringstream in(l);
        std::vector<std::string> tok;
        for (std::string x; in >> x;) tok.push_back(x);
        out.push_back(tok[0] + "-" + tok[1] + (tok.size() > 7 ? "+h" : ""));
    }
    return out;
}

TEST_F(TreeCommitTest, TheDialogOffersEndNodesAndClampsItsBoxes) {
    p.lines({" 90 100 50 3 E 1 0", " 100 105 50 3 E 1 0"});
    ASSERT_TRUE(p.check());
    QORF37 w(p.s());
    EXPECT_EQ(w.windowTitle(), "Tree planter - creates main / ranges array");
    ASSERT_EQ(w.cb1[0]->count(), 2);
    EXPECT_EQ(w.cb1[0]->currentText(), "105");
    EXPECT_EQ(w.cb1[1]->currentText(), "4");
    EXPECT_EQ(w.cb1[2]->currentText(), "6");
    EXPECT_EQ(w.cb1[4]->currentText(), "4");
    EXPECT_EQ(w.cb1[3]->currentText().left(2), "01");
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
    QDir().mkpath("screenshots");
    EXPECT_TRUE(w.grab().save("screenshots/tree_planter.png"));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tb1[0]->setFocus();
    w.tb1[0]->clear();
    QTest::keyClicks(w.tb1[0], "2,5x");
    EXPECT_EQ(w.tb1[0]->text(), "2.5");
    // Leaving the box for real: clamped and shown red.
    w.tb1[0]->setText("150");
    w.tb1[1]->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.tb1[1]->hasFocus());
    EXPECT_EQ(w.tb1[0]->text(), "99.900");
    EXPECT_NE(w.tb1[0]->palette().color(QPalette::Text), QColor(Qt::black));
}

} // namespace
} // namespace qor::test
