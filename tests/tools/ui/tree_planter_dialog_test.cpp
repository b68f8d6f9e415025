// The tree planter's dialog: the end nodes it offers, its boxes and the
// commit from its OK.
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
    QDir().mkpath("screenshots");
    EXPECT_TRUE(w.grab().save("screenshots/tree_planter.png"));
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

} // namespace
} // namespace qor::test
