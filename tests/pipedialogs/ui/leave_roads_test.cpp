// Leaving a refused box of a pipe dialog, by every road a user takes, with the
// program's real message boxes: moving on in the dialog (another page, its
// commit) tells and shows the box with the focus; leaving the dialog (Cancel,
// Esc, the close box), another window activated or the box's own menu never
// tells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "core/ui/last_trap.h"
#include "number_box_table.h"
#include "pipe_project.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "pipedialogs/ui/frm_edit_pipe.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "support/program_folder.h"
#include "support/ui/real_message_boxes.h"

namespace qor::test {
namespace {

struct Opened {
    QPointer<QDialog> dialog;
    QLineEdit* box = nullptr;
    QPushButton* cancel = nullptr; // none: the window has no Cancel
    QTabWidget* tabs = nullptr;    // none: the window has no pages
    int otherPage = -1;
    bool enterCommits = false;
};

struct Window {
    const char* name;
    const char* refused; // typed into the box
    std::vector<std::string> pipeLines;
    std::function<Opened(Session&)> open;
    bool enterTried = true;
};

const std::string FortyNines(40, '9');

const std::vector<std::string> TwoPipes{"   1  100  80   3.000 E           1  0",
                                        " 100  110  50  12.000 N           1  0   1  9.000"};

TEST(PipeDialogsLeaving, ARefusedBoxTellsWhenTheUserMovesOnInTheWindowNeverWhenHeLeavesIt) {
    const Window windows[] = {
        {"Add pipe, the length", "1.2.3", TwoPipes, [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 1;
             s.IntVars[iv::CommandMode] = 1;
             s.AutoNodeOn = false;
             auto* f = new frmAddPipe(s);
             return Opened{f, f->et[et::Length], f->cmdCancel, f->SSTab1, page::Optional, false};
         }},
        {"Add pipe, the end node", FortyNines.c_str(), TwoPipes, [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 1;
             s.IntVars[iv::CommandMode] = 1;
             s.AutoNodeOn = false;
             auto* f = new frmAddPipe(s);
             return Opened{f, f->et[et::EndNode], f->cmdCancel, f->SSTab1, page::Head, false};
         }},
        {"Edit pipe, the length", "1.2.3", TwoPipes, [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 2;
             auto* f = new frmEditPipe(s);
             return Opened{f, f->et[et::Length], f->cmdCancel, nullptr, -1, false};
         }},
        {"Break, the new node number", "99999", TwoPipes, [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 2;
             s.IntVars[iv::CommandMode] = 2;
             auto* f = new frmBreakCommand(s);
             f->txtPipeLength->setText("4");
             return Opened{f, f->tb[breaktb::NewNode], f->cmbCancel, nullptr, -1, true};
         }},
        {"Break, the length", "1.2.3", TwoPipes, [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 2;
             s.IntVars[iv::CommandMode] = 2;
             auto* f = new frmBreakCommand(s);
             return Opened{f, f->txtPipeLength, f->cmbCancel, nullptr, -1, true};
         }},
        // OK takes any start node, clamped; the box tells only as it is left.
        {"First pipe in system, the start node", "99999", {}, [](Session& s) {
             s.IntVars[iv::PipeCount] = 0;
             auto* f = new frmStartNode(s);
             f->showAddPipe = [] {};
             return Opened{f, f->txtStartNode, nullptr, nullptr, -1, false};
         }, false},
    };
    const Leave roads[] = {Leave::Cancel,     Leave::Esc,      Leave::CloseBox, Leave::OtherWindow,
                           Leave::RightClick, Leave::TabClick, Leave::Enter};
    for (const Window& w : windows) {
        for (Leave road : roads) {
            for (auto answer : {RealMessageBoxes::Answer::Key, RealMessageBoxes::Answer::Click}) {
                SCOPED_TRACE(std::string(w.name) + ", " + leaveName(road) +
                             (answer == RealMessageBoxes::Answer::Key ? ", answered by a key" : ", answered by a click"));
                PipeProject p(w.pipeLines);
                Session& s = p.s();
                s.sd[sdv::ProjectFilePath] = "C:\\JOBS\\NEW.QOR";
                RealMessageBoxes boxes(s);
                boxes.answer = answer;
                winhelp::LastTrapReports reports(s);
                const int trapped = untrapped();
                Opened o = w.open(s);
                if ((road == Leave::Cancel && !o.cancel) || (road == Leave::TabClick && !o.tabs) ||
                    (road == Leave::Enter && !w.enterTried)) {
                    delete o.dialog;
                    continue;
                }
                const auto lines = s.ProjectLines;
                o.dialog->show();
                QApplication::setActiveWindow(o.dialog);
                QApplication::processEvents();
                boxes.click(o.box);
                ASSERT_EQ(QApplication::focusWidget(), o.box);
                o.box->selectAll();
                QTest::keyClicks(o.box, w.refused);
                ASSERT_EQ(o.box->text(), w.refused);
                ASSERT_TRUE(boxes.messages.empty());

                switch (road) {
                case Leave::Cancel: boxes.click(o.cancel); break;
                case Leave::Esc: QTest::keyClick(o.box, Qt::Key_Escape); break;
                case Leave::CloseBox: o.dialog->close(); break;
                case Leave::OtherWindow: activateAnotherWindow(*o.dialog); break;
                case Leave::RightClick: rightClick(o.box); break;
                case Leave::TabClick:
                    boxes.click(o.tabs->tabBar(), o.tabs->tabBar()->tabRect(o.otherPage).center());
                    break;
                case Leave::Enter: QTest::keyClick(o.box, Qt::Key_Return); break;
                }
                QApplication::processEvents();

                const bool leavesTheWindow = road == Leave::Cancel || road == Leave::Esc || road == Leave::CloseBox;
                const bool tells = road == Leave::TabClick || (road == Leave::Enter && o.enterCommits);
                EXPECT_EQ(boxes.messages.size(), tells ? 1u : 0u) << ::testing::PrintToString(boxes.titles());
                EXPECT_EQ(s.ProjectLines, lines);
                if (leavesTheWindow) {
                    EXPECT_TRUE(o.dialog.isNull() || !o.dialog->isVisible());
                } else {
                    ASSERT_FALSE(o.dialog.isNull());
                    EXPECT_TRUE(o.dialog->isVisible());
                    EXPECT_EQ(o.box->text(), w.refused);
                    EXPECT_TRUE(o.box->isVisible());
                    // The window's focus, which is the application's once the
                    // window is active again.
                    EXPECT_EQ(o.dialog->focusWidget(), o.box)
                        << (o.dialog->focusWidget() ? o.dialog->focusWidget()->objectName().toStdString() : "")
                        << (o.tabs ? " page " + std::to_string(o.tabs->currentIndex()) : "");
                }
                EXPECT_EQ(untrapped(), trapped);
                delete o.dialog;
                QApplication::processEvents();
            }
        }
    }
}

} // namespace
} // namespace qor::test
