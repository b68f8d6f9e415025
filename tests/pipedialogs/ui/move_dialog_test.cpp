#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "pipe_project.h"
#include "pipedialogs/ui/qorf28.h"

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
    QDir().mkpath("/tmp/shots");
    f.grab().save("/tmp/shots/QORF28.png");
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

} // namespace
} // namespace qor::test
