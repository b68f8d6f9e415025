// A command refused because its new pipe would move a node of the user's:
// told, the window open, and the tables, the lines and the undo list as they
// were; the user then gives a pipe that moves nothing, and it is added to
// the tables and the lines alike, with one undo step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "../../checker/example_projects.h"
#include "checker/node_places.h"
#include "pipe_project.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/qorf31.h"
#include "pipedialogs/ui/qorf34.h"
#include "project_state.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// Under "+WR" a drop read after the rise 10-30 moves the rise's end, and
// the rise is as long as a pipe can be: no length keeps node 30.
const std::vector<std::string> kDropAfterALongRise = {"    1   10  100    2.000 N       1   0",
                                                      "   10   20   50    2.000 W@-68.00 1   0",
                                                      "   10   30   50  999.500 E@22.00 1   0   1   9.000"};

struct Window {
    const char* name;
    // Opens the window and drives it to a pipe from node 20 dropping west at
    // 68 degrees; gives the window.
    std::function<QDialog*(Session&)> open;
    std::function<void(QDialog*)> commit;
    std::function<bool(QDialog*)> refused; // the window's outcome is the refusal
    std::function<void(QDialog*)> again;   // the pipe given again going north, then committed
    std::function<bool(QDialog*)> done;    // the window's outcome is the change
    const char* label;                     // the undo label of the change
};

TEST(RefusalGoesOn, ANewPipeThatWouldMoveANodeIsRefusedAndTheNextOneAdded) {
    const Window windows[] = {
        {"Add pipe",
         [](Session& s) -> QDialog* {
             s.IntVars[iv::SelectedPipe] = 2;
             s.IntVars[iv::CommandMode] = 1;
             s.AutoNodeOn = false;
             auto* f = new frmAddPipe(s);
             f->show();
             QApplication::setActiveWindow(f);
             f->et[et::EndNode]->setText("8502");
             f->et[et::Length]->setText("2");
             f->ec[ec::Size]->setEditText("50");
             f->ec[ec::Direction]->setEditText("W");
             f->ec[ec::Slope]->setEditText("-68.00");
             return f;
         },
         [](QDialog* d) { QTest::mouseClick(static_cast<frmAddPipe*>(d)->cmdAddPipe, Qt::LeftButton); },
         [](QDialog* d) { return static_cast<frmAddPipe*>(d)->lastResult().outcome == AddPipeOutcome::WouldMoveNodes; },
         [](QDialog* d) {
             auto* f = static_cast<frmAddPipe*>(d);
             f->ec[ec::Direction]->setEditText("N");
             f->ec[ec::Slope]->setEditText("0");
             QTest::mouseClick(f->cmdAddPipe, Qt::LeftButton);
         },
         [](QDialog* d) { return static_cast<frmAddPipe*>(d)->lastResult().outcome == AddPipeOutcome::Added; },
         "Added pipe 20 to 8502"},
        {"Type a pipe",
         [](Session& s) -> QDialog* {
             s.IntVars[iv::SelectedPipe] = 2;
             auto* f = new QORF34(s);
             f->show();
             QApplication::setActiveWindow(f);
             QTest::keyClicks(f->Text1, "8502 50 2.000 W@-68.00 1 0");
             return f;
         },
         [](QDialog* d) { QTest::mouseClick(static_cast<QORF34*>(d)->Command1, Qt::LeftButton); },
         [](QDialog* d) { return static_cast<QORF34*>(d)->lastOutcome() == TypePipeOutcome::WouldMoveNodes; },
         [](QDialog* d) {
             auto* f = static_cast<QORF34*>(d);
             f->Text1->selectAll();
             QTest::keyClicks(f->Text1, "8502 50 2.000 N 1 0");
             QTest::mouseClick(f->Command1, Qt::LeftButton);
         },
         [](QDialog* d) { return static_cast<QORF34*>(d)->lastOutcome() == TypePipeOutcome::Added; },
         "Pipe 20 8502 50 2.000 N 1 0 typed in"},
        {"Repeat",
         [](Session& s) -> QDialog* {
             auto* f = new QORF31(s);
             f->show();
             QApplication::setActiveWindow(f);
             QTest::keyClicks(f->Text1, "10");
             QTest::keyClicks(f->Text2, "20");
             QTest::keyClicks(f->Text4, "30");
             return f;
         },
         [](QDialog* d) { QTest::mouseClick(static_cast<QORF31*>(d)->cmdCopy, Qt::LeftButton); },
         [](QDialog* d) { return static_cast<QORF31*>(d)->lastOutcome() == RepeatOutcome::WouldMoveNodes; },
         [](QDialog* d) {
             // West turned north.
             auto* f = static_cast<QORF31*>(d);
             f->angles[0]->setText("270");
             f->angles[1]->setText("0");
             QTest::mouseClick(f->cmdCopy, Qt::LeftButton);
         },
         [](QDialog* d) { return static_cast<QORF31*>(d)->lastOutcome() == RepeatOutcome::Copied; },
         "Copied 10 to 20 again to 30"},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        PipeProject p(kDropAfterALongRise);
        Session& s = p.s();
        qor::test::setHeader(s, hl::InstallationNumbers, "+WR");
        s.ErrorsShown = 0;
        p.check(CheckMode::Full);
        ASSERT_EQ(wordBeyond(p), "");
        recordProjectStart(s, "Opened");
        const NodeAt before = nodesAt(s);
        const ProjectState state = projectState(s);
        p.ui.host.clear();
        QDialog* d = w.open(s);
        w.commit(d);
        EXPECT_TRUE(w.refused(d));
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].text.rfind("Pipe 10 to 30 would be read at another place", 0), 0u)
            << p.ui.host.messages[0].text;
        EXPECT_TRUE(d->isVisible()) << "the window stays for another pipe";
        EXPECT_EQ(stateChange(state, projectState(s)), "");

        p.ui.host.clear();
        w.again(d);
        EXPECT_TRUE(w.done(d));
        EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        EXPECT_EQ(wordBeyond(p), "");
        EXPECT_EQ(s.IntVars[iv::PipeCount], state.pipes + 1);
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], state.lastLine + 1);
        const std::vector<int> entries = undoEntriesOffered(s.undo);
        ASSERT_EQ(entries.size(), state.undo.size() + 1);
        EXPECT_EQ(undoEntryLabel(s.undo, entries.front()).rfind(w.label, 0), 0u) << undoEntryLabel(s.undo, entries.front());
        EXPECT_EQ(movedNode(before, nodesAt(s)), "");
        delete d;
    }
}

} // namespace
} // namespace qor::test
