// The boxes of the program's windows that hold a value the user replaces:
// however a box takes the focus (as its window opens, by Tab, by a click
// anywhere along it), its whole text is selected, so that what is typed
// replaces the value and stands when the box is left.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calculation/ui/frm_calc.h"
#include "checker/checker.h"
#include "drawing/ui/qor39.h"
#include "drawing/ui/qorf29.h"
#include "grids/ui/frm_calc_sum_csv_configer.h"
#include "main_window_fixture.h"
#include "mainwindow/ui/main_drawing.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "pipedialogs/ui/frm_edit_pipe.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "pipedialogs/ui/qorf28.h"
#include "pipedialogs/ui/qorf31.h"
#include "pipedialogs/ui/qorf34.h"
#include "projectdata/header_fields.h"
#include "projectdata/project_data.h"
#include "projectdata/ui/fluid_dialogs.h"
#include "projectdata/ui/frm_edit_text.h"
#include "projectdata/ui/preferences_dialogs.h"
#include "projectdata/ui/qorf02.h"
#include "projectfiles/project_reader.h"
#include "reports/ui/qorf12.h"
#include "support/ui/clicks.h"
#include "calculation/ui/frm_calc_auto_size.h"
#include "core/ui/entry_filter.h"
#include "support/ui/entry_roads.h"
#include "tools/ui/node_dialogs.h"
#include "tools/ui/qorf13.h"
#include "tools/ui/qorf19.h"
#include "tools/ui/qorf36.h"
#include "tools/ui/qorf37.h"
#include "tools/ui/qorf38.h"

using namespace qor;
using test::boxText;
using test::clickAt;
using test::landingPoints;
using test::PasteRoad;
using test::PasteRoads;
using test::pasteByRoad;
using test::pasteRoadName;

namespace {

// The small project: pipes 1 source-10, 2 10-20, 3 20-30 (head), 4 20-40
// (head), beside the main window.
struct WindowBoxes : test::MainWindowCommandsFixture {
    std::string fluid; // what the pressure-loss window edits
    void SetUp() override {
        test::MainWindowCommandsFixture::SetUp();
        ui.host.allowUnscripted = true;
        ASSERT_TRUE(readin(s, project("Job.QOR").string()));
        checkPrjData(s, CheckMode::Full);
        ASSERT_GE(s.IntVars[iv::PipeCount], 4);
        fluid = s.ProjectLines[hl::FluidText];
        w->show();
        QApplication::setActiveWindow(w.get());
    }
};

void setBoxText(QWidget* box, const char* text) {
    if (auto* c = qobject_cast<QComboBox*>(box)) c->setEditText(text);
    else static_cast<QLineEdit*>(box)->setText(text);
}

// The page of a tab control that holds the box, shown.
void bringIntoView(QWidget* box) {
    for (QWidget* w = box; w && !w->isWindow(); w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) pages->setCurrentWidget(w);
}

struct Row {
    const char* what;
    std::function<QWidget*(WindowBoxes&)> open; // the window, loaded as its command loads it
    std::function<QWidget*(QWidget*)> box;
    bool opensInIt;   // the focus is in the box as the window opens
    const char* seed; // put in the box before it is entered; null: the window's own value
    const char* typed;
    const char* left; // the text once the box is left; null: as typed
};

template <class W>
std::function<QWidget*(QWidget*)> boxOf(std::function<QWidget*(W&)> pick) {
    return [pick](QWidget* w) { return pick(*static_cast<W*>(w)); };
}

} // namespace

TEST_F(WindowBoxes, WhatIsTypedReplacesTheTextHoweverTheBoxIsEntered) {
    auto selected = [this](int pipe) { s.IntVars[iv::SelectedPipe] = pipe; };
    const Row rows[] = {
        {"edit pipe, length", [&](WindowBoxes& f) { selected(3); return new frmEditPipe(f.s, f.w.get()); },
         boxOf<frmEditPipe>([](frmEditPipe& d) -> QWidget* { return d.et[et::Length]; }), true, nullptr, "12",
         "12.000"},
        {"edit pipe, added length", [&](WindowBoxes& f) { selected(3); return new frmEditPipe(f.s, f.w.get()); },
         boxOf<frmEditPipe>([](frmEditPipe& d) -> QWidget* { return d.et[et::AddedLength]; }), false, nullptr, "1.5",
         "1.5"},
        {"edit pipe, size", [&](WindowBoxes& f) { selected(3); return new frmEditPipe(f.s, f.w.get()); },
         boxOf<frmEditPipe>([](frmEditPipe& d) -> QWidget* { return d.ec[ec::Size]; }), false, nullptr, "25", nullptr},
        {"edit pipe, slope", [&](WindowBoxes& f) { selected(3); return new frmEditPipe(f.s, f.w.get()); },
         boxOf<frmEditPipe>([](frmEditPipe& d) -> QWidget* { return d.ec[ec::Slope]; }), false, nullptr, "5", nullptr},
        {"edit pipe, head area", [&](WindowBoxes& f) { selected(3); return new frmEditPipe(f.s, f.w.get()); },
         boxOf<frmEditPipe>([](frmEditPipe& d) -> QWidget* { return d.ec[ec::HeadArea]; }), false, nullptr, "12",
         "12.000"},
        {"add pipe, size", [&](WindowBoxes& f) { selected(2); return new frmAddPipe(f.s, f.w.get()); },
         boxOf<frmAddPipe>([](frmAddPipe& d) -> QWidget* { return d.ec[ec::Size]; }), false, nullptr, "25", nullptr},
        {"add pipe, direction", [&](WindowBoxes& f) { selected(2); return new frmAddPipe(f.s, f.w.get()); },
         boxOf<frmAddPipe>([](frmAddPipe& d) -> QWidget* { return d.ec[ec::Direction]; }), false, nullptr, "45",
         nullptr},
        {"first pipe, start node", [](WindowBoxes& f) { return new frmStartNode(f.s, f.w.get()); },
         boxOf<frmStartNode>([](frmStartNode& d) -> QWidget* { return d.txtStartNode; }), true, nullptr, "250",
         nullptr},
        {"break, length", [&](WindowBoxes& f) { selected(2); return new frmBreakCommand(f.s, f.w.get()); },
         boxOf<frmBreakCommand>([](frmBreakCommand& d) -> QWidget* { return d.txtPipeLength; }), false, "0.5", "1",
         nullptr},
        {"move, node", [&](WindowBoxes& f) { selected(4); return new QORF28(f.s, f.w.get()); },
         boxOf<QORF28>([](QORF28& d) -> QWidget* { return d.cmbNodeNumbers; }), true, nullptr, "10", nullptr},
        {"repeat, start node", [](WindowBoxes& f) { return new QORF31(f.s, f.w.get()); },
         boxOf<QORF31>([](QORF31& d) -> QWidget* { return d.Text1; }), false, "10", "20", nullptr},
        {"repeat, angle",
         [](WindowBoxes& f) {
             auto* d = new QORF31(f.s, f.w.get());
             d->Text1->setText("10");
             d->Text2->setText("30");
             return d;
         },
         boxOf<QORF31>([](QORF31& d) -> QWidget* { return d.angles.front(); }), false, nullptr, "90", nullptr},
        {"type a pipe", [&](WindowBoxes& f) { selected(2); return new QORF34(f.s, f.w.get()); },
         boxOf<QORF34>([](QORF34& d) -> QWidget* { return d.Text1; }), false, "25 3 E", "40 2 N", nullptr},
        {"calculation options, water supply",
         [](WindowBoxes& f) {
             auto* d = new frmCalc(f.s, f.w.get());
             d->Form_Load();
             return d;
         },
         boxOf<frmCalc>([](frmCalc& d) -> QWidget* { return d.ComWaterSupply; }), false, nullptr, "Town main",
         nullptr},
        {"calculation options, comment",
         [](WindowBoxes& f) {
             auto* d = new frmCalc(f.s, f.w.get());
             d->Form_Load();
             return d;
         },
         boxOf<frmCalc>([](frmCalc& d) -> QWidget* { return d.txtComment; }), false, "Issue A", "Issue B", nullptr},
        {"depth of view, minimum", [](WindowBoxes& f) { return new QOR39(f.s, f.w.get()); },
         boxOf<QOR39>([](QOR39& d) -> QWidget* { return d.Text1; }), true, nullptr, "2.5", nullptr},
        {"depth of view, maximum", [](WindowBoxes& f) { return new QOR39(f.s, f.w.get()); },
         boxOf<QOR39>([](QOR39& d) -> QWidget* { return d.Text2; }), false, nullptr, "7.5", nullptr},
        {"locate node",
         [](WindowBoxes& f) -> QWidget* {
             return &showFindNode(f.s, std::make_unique<MainDrawingHost>(*f.w), f.w.get());
         },
         boxOf<QORF29>([](QORF29& d) -> QWidget* { return d.Combo1; }), true, nullptr, "20", nullptr},
        {"CSV settings, delimiter", [](WindowBoxes& f) { return new frmCalcSumCSVConfiger(f.s, f.w.get()); },
         boxOf<frmCalcSumCSVConfiger>([](frmCalcSumCSVConfiger& d) -> QWidget* { return d.ComDelimiter; }), true,
         nullptr, ";", nullptr},
        {"pressure loss, equation", [](WindowBoxes& f) { return new frmPLF(f.s, f.fluid, f.w.get()); },
         boxOf<frmPLF>([](frmPLF& d) -> QWidget* { return d.ComPLE; }), true, nullptr, "Darcy", nullptr},
        {"preferences, pipe data table", [](WindowBoxes& f) { return new frmOptions(f.s, f.w.get()); },
         boxOf<frmOptions>([](frmOptions& d) -> QWidget* { return d.ComPDT; }), false, nullptr, "Other.pdt", nullptr},
        {"pipe data editor, file", [](WindowBoxes& f) { return new frmEditText(f.s, f.w.get()); },
         boxOf<frmEditText>([](frmEditText& d) -> QWidget* { return d.ComFileList; }), false, nullptr, "zz.pdt",
         nullptr},
        {"project data, project name",
         [](WindowBoxes& f) {
             auto* d = new QORF02(f.s, f.w.get());
             d->Form_Load();
             return d;
         },
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.pcombo[pf::ProjectName]; }), false, nullptr, "Warehouse",
         nullptr},
        {"project data, comments",
         [](WindowBoxes& f) {
             auto* d = new QORF02(f.s, f.w.get());
             d->Form_Load();
             return d;
         },
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.wtext[wt::Comments]; }), false, "As built", "Revised",
         nullptr},
        {"find", [](WindowBoxes& f) { return new QORF24(f.s, f.w.get()); },
         boxOf<QORF24>([](QORF24& d) -> QWidget* { return d.Text1; }), false, "100", "200", nullptr},
        {"search and replace, search", [](WindowBoxes& f) { return new QORF25(f.s, f.w.get()); },
         boxOf<QORF25>([](QORF25& d) -> QWidget* { return d.Text1; }), false, "100", "200", nullptr},
        {"search and replace, replacement", [](WindowBoxes& f) { return new QORF25(f.s, f.w.get()); },
         boxOf<QORF25>([](QORF25& d) -> QWidget* { return d.Text2; }), false, "300", "400", nullptr},
        {"printout options, area reference",
         [](WindowBoxes& f) {
             f.s.IntVars[iv::HeadSelectionOn] = 1;
             return new QORF12(f.s, {}, f.w.get());
         },
         boxOf<QORF12>([](QORF12& d) -> QWidget* { return d.txtAreaRef; }), false, "Area 1", "Area 2", nullptr},
        {"printout options, printer", [](WindowBoxes& f) { return new QORF12(f.s, {}, f.w.get()); },
         boxOf<QORF12>([](QORF12& d) -> QWidget* { return d.ComPrinters; }), false, "Printer 1", "Printer 2",
         nullptr},
        {"renumber node", [&](WindowBoxes& f) { selected(3); return new frmRenumberNode(f.s, f.w.get()); },
         boxOf<frmRenumberNode>([](frmRenumberNode& d) -> QWidget* { return d.txtNewNodeNumber; }), false, "35", "36",
         nullptr},
    };

    enum class Way { Opening, Tab, Click };
    for (const Row& row : rows) {
        std::vector<std::pair<Way, int>> ways;
        if (row.opensInIt) ways.emplace_back(Way::Opening, 0);
        ways.emplace_back(Way::Tab, 0);
        {
            QPointer<QWidget> probe = row.open(*this);
            for (int x : landingPoints(row.box(probe))) ways.emplace_back(Way::Click, x);
            delete probe;
        }
        for (const auto& [way, x] : ways) {
            SCOPED_TRACE(std::string(row.what) + (way == Way::Opening ? ", as the window opens"
                                                  : way == Way::Tab ? ", by Tab"
                                                                    : ", clicked at x " + std::to_string(x)));
            QPointer<QWidget> window = row.open(*this);
            QWidget* box = row.box(window);
            bringIntoView(box);
            window->show();
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            if (way == Way::Opening) {
                ASSERT_EQ(QApplication::focusWidget(), box);
                ASSERT_FALSE(boxText(box).isEmpty()) << "a value to replace";
            } else {
                // By Tab from the box before it (by Shift+Tab from the one
                // after it where the one before is a text that takes Tab);
                // clicked from wherever the focus is, not in the box.
                Qt::Key back = Qt::Key_Tab;
                if (way == Way::Tab) {
                    box->setFocus();
                    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
                    if (qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) {
                        box->setFocus();
                        QTest::keyClick(box, Qt::Key_Tab);
                        back = Qt::Key_Backtab;
                    }
                } else if (QApplication::focusWidget() == box) {
                    QTest::keyClick(box, Qt::Key_Tab);
                }
                ASSERT_NE(QApplication::focusWidget(), box);
                if (row.seed) setBoxText(box, row.seed);
                ASSERT_FALSE(boxText(box).isEmpty()) << "a value to replace";
                if (way == Way::Tab)
                    QTest::keyClick(QApplication::focusWidget(), back,
                                    back == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                else
                    clickAt(box, x);
                ASSERT_EQ(QApplication::focusWidget(), box);
            }
            QTest::keyClicks(QApplication::focusWidget(), row.typed);
            EXPECT_EQ(boxText(box).toStdString(), row.typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(boxText(box).toStdString(), row.left ? row.left : row.typed);
            delete window;
        }
    }
}

// Every box of every window that filters what enters it: a paste over its
// selected text (as Tab or a click leaves it) gives the box exactly what the
// same paste gives it emptied, by Ctrl+V, Shift+Insert, the context menu and
// an input method, whether the paste begins or ends as the replaced text
// does; a paste of which nothing enters leaves the box as it was.
TEST_F(WindowBoxes, APasteOverASelectionEntersWhatItEntersInTheEmptiedBox) {
    auto selected = [this](int pipe) { s.IntVars[iv::SelectedPipe] = pipe; };
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"edit pipe", [&] { selected(3); return new frmEditPipe(s, w.get()); }},
        {"add pipe", [&] { selected(2); return new frmAddPipe(s, w.get()); }},
        {"first pipe", [&] { return new frmStartNode(s, w.get()); }},
        {"break", [&] { selected(2); return new frmBreakCommand(s, w.get()); }},
        {"move", [&] { selected(4); return new QORF28(s, w.get()); }},
        {"repeat",
         [&] {
             auto* d = new QORF31(s, w.get());
             d->Text1->setText("10");
             d->Text2->setText("30");
             return d;
         }},
        {"type a pipe", [&] { selected(2); return new QORF34(s, w.get()); }},
        {"calculation options",
         [&] {
             auto* d = new frmCalc(s, w.get());
             d->Form_Load();
             return d;
         }},
        {"sizing", [&] { return new frmCalcAutoSize(s, w.get()); }},
        {"depth of view", [&] { return new QOR39(s, w.get()); }},
        {"locate node", [&]() -> QWidget* { return &showFindNode(s, std::make_unique<MainDrawingHost>(*w), w.get()); }},
        {"project data",
         [&] {
             auto* d = new QORF02(s, w.get());
             d->Form_Load();
             return d;
         }},
        {"renumber node", [&] { selected(3); return new frmRenumberNode(s, w.get()); }},
        {"resequence nodes", [&] { return new frmResequenceNodes(s, w.get()); }},
        {"Quick Grid", [&] { return new QORF13(s, w.get()); }},
        {"global changes", [&] { return new QORF19(s, w.get()); }},
        {"interactive edit", [&] { return new QORF36(s, w.get()); }},
        {"tree planter", [&] { return new QORF37(s, w.get()); }},
        {"pipe record form", [&] { return new QORF38(s, w.get()); }},
    };
    const struct {
        const char* seed;
        const char* pasted;
    } cases[] = {
        {"4.500", "2\t4.500"}, {"4.500", "1\n4.500"}, {"4.500", "4.5\t7"}, {"5", "2\t5"},
        {"5", "12.5"},         {"10", "2\t0"},        {"1", "2.5e-1"},     {"5", "1e400"},
        {"7", "\u22122,5"},    {"Stadt", "Stadt\tMitte"},
    };
    int boxes = 0;
    for (const auto& [what, open] : windows) {
        QPointer<QWidget> window = open();
        window->show();
        int filtered = 0;
        for (QLineEdit* line : window->findChildren<QLineEdit*>()) {
            if (!winhelp::hasEntryFilter(line) || !line->isEnabled() || line->isReadOnly()) continue;
            ++filtered;
            bringIntoView(line);
            for (const auto& c : cases) {
                const QString seed = QString::fromUtf8(c.seed), pasted = QString::fromUtf8(c.pasted);
                line->setText(QString());
                line->setFocus();
                pasteByRoad(line, pasted, PasteRoad::CtrlV);
                const QString alone = line->text();
                for (PasteRoad road : PasteRoads) {
                    SCOPED_TRACE(std::string(what) + ", box " + line->objectName().toStdString() + " (" +
                                 std::to_string(filtered) + "), " + pasteRoadName(road) + ", \"" + c.pasted +
                                 "\" over \"" + c.seed + "\"");
                    line->setText(seed);
                    line->setFocus();
                    line->selectAll();
                    pasteByRoad(line, pasted, road);
                    EXPECT_EQ(line->text(), alone.isEmpty() ? seed : alone);
                }
            }
        }
        EXPECT_GT(filtered, 0) << what;
        boxes += filtered;
        delete window;
    }
    EXPECT_GT(boxes, 60);
}

