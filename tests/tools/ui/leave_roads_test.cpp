// Leaving a refused box of a tool's window, by every road a user takes, with
// the program's real message boxes: another page or the window's commit tells
// and shows the box with the focus; Cancel, Esc, the close box, another window
// activated or the box's own menu never tell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/ui/last_trap.h"
#include "node_fixture.h"
#include "quick_grid_fixture.h"
#include "support/ui/real_message_boxes.h"
#include "tools/ui/node_dialogs.h"
#include "tools/ui/qorf19.h"
#include "tools/ui/qorf37.h"
#include "tree_fixture.h"

namespace qor::test {
namespace {

TEST_F(NodeToolsTest, ARefusedBoxTellsWhenTheUserMovesOnInTheWindowNeverWhenHeLeavesIt) {
    const struct {
        const char* name;
        const char* refused;
        std::function<LeavingWindow(Session&)> open;
    } windows[] = {
        // Back on its page, the increment keeps what it holds: the page is
        // turned back to it, not chosen, and so not filled afresh.
        {"Global changes, the increment", "99999", [](Session& s) {
             for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i) s.net.PipeInts(i, pi::GroupSelected) = 1;
             auto* w = new QORF19(s);
             return LeavingWindow{w, w->tb[gbox::Increment], nullptr, w->SSTab1, 1, true};
         }},
        {"Global changes, the new length", "1.2.3", [](Session& s) {
             for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i) s.net.PipeInts(i, pi::GroupSelected) = 1;
             auto* w = new QORF19(s);
             w->SSTab1->setCurrentIndex(2);
             return LeavingWindow{w, w->tb[gbox::NewLength], nullptr, w->SSTab1, 3, true};
         }},
        {"Renumber Node, the new node number", "12345", [](Session& s) {
             s.IntVars[iv::SelectedPipe] = 1;
             auto* w = new frmRenumberNode(s);
             return LeavingWindow{w, w->txtNewNodeNumber, w->cmdCancel, nullptr, -1, true};
         }},
        {"Resequence nodes, the start node", "99999", [](Session& s) {
             auto* w = new frmResequenceNodes(s);
             return LeavingWindow{w, w->ot[reseq::StartNode], w->cmdCancel, nullptr, -1, true};
         }},
        {"Tree planter, the main length", "1.2.3", [](Session& s) {
             setTreeInputs(s);
             auto* w = new QORF37(s);
             return LeavingWindow{w, w->tb1[treebox::MainLength], w->Command2, nullptr, -1, true};
         }},
    };
    for (const auto& w : windows) {
        for (Leave road : EveryLeave) {
            for (auto answer : EveryAnswer) {
                SCOPED_TRACE(roadTrace(w.name, road, answer));
                Session& s = p.s();
                RealMessageBoxes boxes(s);
                boxes.answer = answer;
                winhelp::LastTrapReports reports(s);
                const auto before = nodes();
                const auto lines = s.ProjectLines;
                const LeavingWindow o = w.open(s);
                if (takes(o, road)) {
                    leaveByRoad(boxes, o, road, w.refused);
                    EXPECT_EQ(nodes(), before);
                    EXPECT_EQ(s.ProjectLines, lines);
                }
                delete o.dialog;
                QApplication::processEvents();
                p.ui.attach(s);
            }
        }
    }
}

// The same roads out of a refused box of Quick Grid.
TEST_F(QuickGridWindow, ARefusedBoxTellsWhenTheUserMovesOnInTheWindowNeverWhenHeLeavesIt) {
    for (Leave road : EveryLeave) {
        for (auto answer : EveryAnswer) {
            SCOPED_TRACE(roadTrace("Quick Grid, the design density", road, answer));
            RealMessageBoxes boxes(s);
            boxes.answer = answer;
            winhelp::LastTrapReports reports(s);
            auto* w = new QORF13(s);
            const LeavingWindow o{w, w->tq[qg::Density], w->Command2, nullptr, -1, true};
            if (takes(o, road)) leaveByRoad(boxes, o, road, "1.2.3");
            delete o.dialog;
            QApplication::processEvents();
            ui.attach(s);
        }
    }
}

} // namespace
} // namespace qor::test
