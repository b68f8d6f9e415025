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

struct Window {
    const char* name;
    const char* refused; // typed into the box
    std::vector<std::string> pipeLines;
    std::function<LeavingWindow(Session&)> open;
};

const std::string FortyNines(40, '9');

const std::vector<std::string> TwoPipes{"   1  100  80   3.000 E           1  0",
                                        " 100  110  50  12.000 N           1  0   1  9.000"};

// The add dialog at the end of pipe 1, its end node typed.
frmAddPipe* addingFromPipe1(Session& s) {
    s.IntVars[iv::SelectedPipe] = 1;
    s.IntVars[iv::CommandMode] = 1;
    s.AutoNodeOn = false;
    return new frmAddPipe(s);
}

// The edit dialog on pipe 2, which ends in a head.
frmEditPipe* editingPipe2(Session& s) {
    s.IntVars[iv::SelectedPipe] = 2;
    return new frmEditPipe(s);
}

TEST(PipeDialogsRefusedText, ARefusedBoxTellsWhenTheUserMovesOnInTheWindowNeverWhenHeLeavesIt) {
    const Window windows[] = {
        {"Add pipe, the length", "1.2.3", TwoPipes, [](Session& s) {
             auto* f = addingFromPipe1(s);
             return LeavingWindow{f, f->et[et::Length], f->cmdCancel, f->SSTab1, page::Optional, false};
         }},
        {"Add pipe, the end node", FortyNines.c_str(), TwoPipes, [](Session& s) {
             auto* f = addingFromPipe1(s);
             return LeavingWindow{f, f->et[et::EndNode], f->cmdCancel, f->SSTab1, page::Head, false};
         }},
        // The lists that take a typed number are read as they are left too.
        {"Add pipe, the size list", "1.2.3", TwoPipes, [](Session& s) {
             auto* f = addingFromPipe1(s);
             return LeavingWindow{f, f->ec[ec::Size], f->cmdCancel, f->SSTab1, page::Optional, false};
         }},
        {"Add pipe, the slope list", "1.2.3", TwoPipes, [](Session& s) {
             auto* f = addingFromPipe1(s);
             return LeavingWindow{f, f->ec[ec::Slope], f->cmdCancel, f->SSTab1, page::Head, false};
         }},
        {"Edit pipe, the size list", "1.2.3", TwoPipes, [](Session& s) {
             auto* f = editingPipe2(s);
             return LeavingWindow{f, f->ec[ec::Size], f->cmdCancel, nullptr, -1, false};
         }},
        {"Edit pipe, the head area list", "1.2.3", TwoPipes, [](Session& s) {
             auto* f = editingPipe2(s);
             return LeavingWindow{f, f->ec[ec::HeadArea], f->cmdCancel, nullptr, -1, false};
         }},
        {"Edit pipe, the length", "1.2.3", TwoPipes, [](Session& s) {
             auto* f = editingPipe2(s);
             return LeavingWindow{f, f->et[et::Length], f->cmdCancel, nullptr, -1, false};
         }},
        {"Break, the new node number", "99999", TwoPipes, [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 2;
             s.IntVars[iv::CommandMode] = 2;
             auto* f = new frmBreakCommand(s);
             f->txtPipeLength->setText("4");
             return LeavingWindow{f, f->tb[breaktb::NewNode], f->cmbCancel, nullptr, -1, true};
         }},
        {"Break, the length", "1.2.3", TwoPipes, [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 2;
             s.IntVars[iv::CommandMode] = 2;
             auto* f = new frmBreakCommand(s);
             return LeavingWindow{f, f->txtPipeLength, f->cmbCancel, nullptr, -1, true};
         }},
        // OK takes any start node, clamped; the box tells only as it is left.
        {"First pipe in system, the start node", "99999", {}, [](Session& s) {
             s.IntVars[iv::PipeCount] = 0;
             auto* f = new frmStartNode(s);
             f->showAddPipe = [] {};
             return LeavingWindow{f, f->txtStartNode, nullptr, nullptr, -1, false, false};
         }},
    };
    for (const Window& w : windows) {
        for (Leave road : EveryLeave) {
            for (auto answer : EveryAnswer) {
                SCOPED_TRACE(roadTrace(w.name, road, answer));
                PipeProject p(w.pipeLines);
                Session& s = p.s();
                s.sd[sdv::ProjectFilePath] = "C:\\JOBS\\NEW.QOR";
                RealMessageBoxes boxes(s);
                boxes.answer = answer;
                winhelp::LastTrapReports reports(s);
                const int trapped = untrapped();
                const LeavingWindow o = w.open(s);
                if (takes(o, road)) {
                    const auto lines = s.ProjectLines;
                    leaveByRoad(boxes, o, road, w.refused);
                    EXPECT_EQ(s.ProjectLines, lines);
                    EXPECT_EQ(untrapped(), trapped);
                }
                delete o.dialog;
                QApplication::processEvents();
            }
        }
    }
}

} // namespace
} // namespace qor::test
