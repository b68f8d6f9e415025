/*
 * Drives two dialogs by keyboard and mouse and checks what they write into the project: QORF34
 * adds one typed pipe at the end of the selected pipe, and frmUndo lists recorded changes and
 * restores the one picked. Each test builds a PipeProject or CheckerProject, opens the dialog on
 * its session, and reads the result from lastOutcome, the written project lines, the session
 * counters and the host's recorded messages. The walk test types a pipe at the end of every pipe
 * of three starting projects, then runs the full check on each result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/ui/last_trap.h"
#include "../../checker/example_projects.h"
#include "pipe_project.h"
#include "pipedialogs/ui/frm_undo.h"
#include "pipedialogs/ui/qorf34.h"
#include "support/ui/entry_roads.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

// Saves the widget's rendered image under the screenshot folder as "<name>.png".
void shoot(QWidget& w, const char* name) {
    w.grab().save(qor::test::screenshotPath(QString("%1.png").arg(name)));
}

class TypeDialog : public ::testing::Test {
protected:
    TypeDialog() : p({"   1  100  50   3.000 N           1  0", " 100  120  50   3.000 E           1  0"}) {
        // Pipe 2 runs 100 to 120, so the dialog adds at node 120: its title names 120, and the
        // written line starts "120" before the typed words.
        p.s().IntVars[iv::SelectedPipe] = 2;
    }
    PipeProject p;
};

TEST_F(TypeDialog, TypedLineWithACommaIsAdded) {
    QORF34 f(p.s());
    f.show();
    EXPECT_EQ(f.windowTitle(), "Add a pipe at node 120 ");
    EXPECT_EQ(f.Label1->text(), "End mm Length Dir@deg PT VT HC Area   Options");
    EXPECT_TRUE(f.Command1->isDefault());
    QTest::keyClicks(f.Text1, "130 50 2,5 N 1 0");
    // The comma is turned into a point as it is typed, so "2,5" shows as "2.5".
    EXPECT_EQ(f.Text1->text(), "130 50 2.5 N 1 0");
    QApplication::processEvents();
    shoot(f, "QORF34");
    QTest::keyClick(f.Text1, Qt::Key_Return);
    EXPECT_EQ(f.lastOutcome(), TypePipeOutcome::Added);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(p.line(21), "120 130 50 2.5 N 1 0");
}

TEST_F(TypeDialog, EmptyOkKeepsTheCommandAndCancelEndsIt) {
    const int viewModes = p.app.viewModes;
    {
        QORF34 f(p.s());
        f.show();
        f.Command1->click();
        EXPECT_EQ(f.lastOutcome(), TypePipeOutcome::Closed);
        EXPECT_FALSE(f.isVisible());
    }
    // OK on an empty box closes the window with viewModes unchanged, while Escape below raises it
    // by one.
    EXPECT_EQ(p.app.viewModes, viewModes);
    {
        QORF34 f(p.s());
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(p.app.viewModes, viewModes + 1);
}

// The box holds the rest of a pipe line: a sheet's row pasted by any road
// enters as that line, its cells its words, as the same row with blanks
// does; a second row stays out. A control character inside a pasted text
// never joins what stands either side of it ("3<DEL>5" is no 35 m pipe):
// such a paste enters nothing.
TEST_F(TypeDialog, APastedRowEntersItsCellsAsWordsAndAControlCharacterNeverJoinsThem) {
    // DEL sits between "3" and "5", so if the paste joined them it would read as a 35 m pipe.
    const QString del = QString("460 25 3") + QChar(0x7f) + "5 E";
    const QString nul = QString("460 25 3") + QChar(0) + "5 E";
    const struct {
        const char* what;
        QString pasted;
        const char* entered; // nullptr: the box keeps "1"
    } cases[] = {
        {"a row of cells", "150\t25\t2,0\tE\t1\t0\t8\t9", "1150 25 2.0 E 1 0 8 9"},
        {"the same row with blanks", "150 25 2,0 E 1 0 8 9", "1150 25 2.0 E 1 0 8 9"},
        {"a row and the next", "150\t25\t2,0\tE\r\n160\t25\t3\tN\r\n", "1150 25 2.0 E"},
        {"a cell left empty", "150\t\t2\tE", "1150  2 E"},
        {"DEL inside", del, nullptr},
        {"NUL inside", nul, nullptr},
        {"ESC inside", QString("40") + QChar(0x1b) + "2", nullptr},
        {"a next-line inside", QString("460 25 3") + QChar(0x85) + "5 E", "1460 25 3"},
    };
    // Every case is entered by every entry road, each time into a fresh window.
    for (EntryRoad road : EntryRoads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(entryRoadName(road) + ", " + c.what);
            QORF34 f(p.s());
            f.show();
            QApplication::setActiveWindow(&f);
            f.Text1->setFocus();
            // The box holds "1" before the paste, so an entered row such as "150 25 ..." reads
            // "1150 25 ..." and a refused paste leaves just "1".
            QTest::keyClicks(f.Text1, "1");
            enterAtTheCursor(f.Text1, c.pasted, road);
            EXPECT_EQ(f.Text1->text().toStdString(), c.entered ? c.entered : "1");
        }
    }
    // What the box shows is the line stored.
    QORF34 f(p.s());
    f.show();
    QApplication::setActiveWindow(&f);
    f.Text1->setFocus();
    // The tab-separated row pasted with Ctrl+V and then Return writes "2,0" as "2.0", the same
    // text the box showed.
    pasteByRoad(f.Text1, "130\t25\t2,0\tE\t1\t0", PasteRoad::CtrlV);
    QTest::keyClick(f.Text1, Qt::Key_Return);
    EXPECT_EQ(f.lastOutcome(), TypePipeOutcome::Added);
    EXPECT_EQ(p.line(21), "120 130 25 2.0 E 1 0");
}

class UndoDialog : public ::testing::Test {
protected:
    UndoDialog() {
        for (int k = 1; k <= 3; ++k) {
            p.putLine(19, "    1  100   80    " + std::to_string(k) + ".000 E       1   0   0");
            p.s().sd[sdv::OperationLabel] = "Change " + std::to_string(k);
            Revert(p.s());
        }
    }
    PipeProject p;
};

TEST_F(UndoDialog, ListsTheChangesAndRestoresTheChosenOne) {
    frmUndo f(p.s());
    f.show();
    ASSERT_EQ(f.List1->count(), 3);
    EXPECT_TRUE(f.List1->item(0)->text().startsWith("Change 1 at "));
    EXPECT_EQ(f.List1->currentRow(), 2) << "the present state is selected";
    EXPECT_FALSE(f.cmbUndo->isEnabled()) << "until the user picks an entry";
    EXPECT_EQ(f.windowTitle(), "History log for [Untitled]");
    QApplication::processEvents();
    shoot(f, "frmUndo");
    QListWidgetItem* first = f.List1->item(0);
    // The click selects the first entry, and only then is Undo enabled.
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, f.List1->visualItemRect(first).center());
    EXPECT_TRUE(f.cmbUndo->isEnabled());
    f.cmbUndo->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(p.line(19), "    1  100   80    1.000 E       1   0   0");
    // Restoring the first entry brings back length 1.000 and sets HistoryCurrent to 1.
    EXPECT_EQ(p.s().undo.HistoryCurrent, 1);
}

TEST_F(UndoDialog, DoubleClickRestoresAndCancelChangesNothing) {
    // DataChanged starts at 0 so that Cancel, which leaves it at 0, can be told apart from a
    // restore, which sets it to 1.
    p.s().IntVars[iv::DataChanged] = 0;
    {
        frmUndo f(p.s());
        f.show();
        f.cmbCancel->click();
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 0);
    frmUndo f(p.s());
    f.show();
    QListWidgetItem* second = f.List1->item(1);
    const QPoint at = f.List1->visualItemRect(second).center();
    // A single click selects the second entry, and the double click then restores it (length
    // 2.000) and closes the window.
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(p.line(19), "    1  100   80    2.000 E       1   0   0");
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 1);
}

TEST(UndoDialogEmpty, NothingToChoose) {
    PipeProject p;
    frmUndo f(p.s());
    EXPECT_EQ(f.List1->count(), 0);
    EXPECT_FALSE(f.List1->isEnabled());
    EXPECT_FALSE(f.cmbUndo->isEnabled());
    const auto lines = p.s().ProjectLines;
    // With no history the list and Undo are disabled, and even a direct double-click call leaves
    // the lines unchanged.
    f.List1_DblClick();
    EXPECT_EQ(p.s().ProjectLines, lines);
}


// A head code beyond any number in the typed line: the line is added as
// typed and the check names the code, rather than the count of heads ending
// the program.
TEST_F(TypeDialog, AHeadCodeBeyondAnyNumberIsAddedForTheCheckToName) {
    winhelp::LastTrapReports reports(p.s());
    // The untrapped count is taken first, so the test can show that reading 1e400 raises no new
    // trap.
    const int trapped = QorApplication::instance()->untrapped();
    p.ui.host.allowUnscripted = true;
    QORF34 f(p.s());
    f.show();
    QTest::keyClicks(f.Text1, "130 50 2.5 N 1 0 1e400 9");
    QTest::keyClick(f.Text1, Qt::Key_Return);
    EXPECT_EQ(f.lastOutcome(), TypePipeOutcome::Added);
    EXPECT_EQ(p.line(21), "120 130 50 2.5 N 1 0 1e400 9");
    EXPECT_EQ(QorApplication::instance()->untrapped(), trapped);
    // Whatever the check reports about the code, no message speaks of an overflow.
    for (const auto& m : p.ui.host.messages) EXPECT_EQ(m.text.find("Overflow"), std::string::npos) << m.text;
}

// A pipe typed at the end of every pipe of Example1 and of a generated
// network: the line the window writes reads back without a word, beyond the
// turn the user typed (a pipe running east off one running north may make
// no tee).
TEST(TypeDialogWalk, EveryTypedPipePassesTheCheck) {
    int typed = 0;
    // The new end node is 9000 plus the pipe number, e.g. "9005 25 2.5 E 1 0" at pipe 5, so it
    // differs for every pipe of a project.
    for (const char* tail : {" 25 2.5 E 1 0", " 25 2,5 U 1 0 1 9", " 20 1 D 1 0 1 9 AE1"})
        onEveryPipeOfEach({StartingProject::Example1, StartingProject::Generated, StartingProject::WithoutEnd},
                          [&](StartingProject kind, CheckerProject& p, int pipe) {
        Session& s = p.s();
        startUndoHistory(s.undo);
        const std::string text = std::to_string(9000 + pipe) + tail;
        SCOPED_TRACE(std::string(startingProjectName(kind)) + ": at the end of pipe " +
                     std::to_string(s.net.PipeInts(pipe, pi::StartNode)) + "-" +
                     std::to_string(s.net.PipeInts(pipe, pi::EndNode)) + ", " + text);
        const int pipes = s.IntVars[iv::PipeCount];
        s.IntVars[iv::SelectedPipe] = pipe;
        QORF34 f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::keyClicks(f.Text1, QString::fromStdString(text));
        QTest::keyClick(f.Text1, Qt::Key_Return);
        ASSERT_EQ(f.lastOutcome(), TypePipeOutcome::Added);
        // "[Error 15]" is let through in both checks, since the typed turn off the pipe may make
        // no tee.
        EXPECT_EQ(wordBeyond(p, {"[Error 15]"}), "");
        EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        EXPECT_TRUE(checksWithoutAWord(p, {"[Error 15]"}));
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + 1);
        ++typed;
    });
    // The three projects hold 22, 18 and 22 pipes, each typed at once per tail: 3 × 62 = 186 adds.
    EXPECT_EQ(typed, 3 * (22 + 18 + 22));
}

} // namespace
} // namespace qor::test
