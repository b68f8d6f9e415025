// The boxes of the program's windows that hold a value the user replaces:
// however a box takes the focus (as its window opens, by Tab, by a click
// anywhere along it), its whole text is selected, so that what is typed
// replaces the value and stands when the box is left.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include <QCheckBox>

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
#include "pipedialogs/pipe_fields.h"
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

// The box's name, or the name of the list box whose typing line it is.
QString boxName(const QLineEdit* line) {
    if (!line->objectName().isEmpty()) return line->objectName();
    if (auto* list = qobject_cast<QComboBox*>(line->parentWidget()); list && list->lineEdit() == line)
        return list->objectName();
    return {};
}

// The page of a tab control that holds the box, shown.
void bringIntoView(QWidget* box) {
    for (QWidget* w = box; w && !w->isWindow(); w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) pages->setCurrentWidget(w);
}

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
    // The project data window, opened as its command opens it (a head
    // code among its records), put into a mode by a click on a button of a
    // tab, the last supply of the list chosen.
    std::function<QWidget*()> projectData(int tab = QORF02::TabProject, QPushButton* QORF02::*button = nullptr) {
        return [this, tab, button] {
            if (s.IntVars[iv::HeadCodeCount] == 0) {
                s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
                s.IntVars[iv::HeadCodeCount] = 1;
            }
            auto* d = new QORF02(s, w.get());
            d->Form_Load();
            if (button) {
                d->SSTab1->setCurrentIndex(tab);
                d->lstPumpList->setCurrentRow(d->lstPumpList->count() - 1);
                (d->*button)->click();
            }
            return d;
        };
    }

    // The windows with boxes that filter what enters them, each opened as
    // its command opens it and put into each of its modes.
    std::vector<std::pair<const char*, std::function<QWidget*()>>> filteringWindows() {
        return {
            {"edit pipe", [this] { s.IntVars[iv::SelectedPipe] = 3; return new frmEditPipe(s, w.get()); }},
            // A pipe without a head opens the hydrant and device boxes.
            {"edit pipe, no head", [this] { s.IntVars[iv::SelectedPipe] = 2; return new frmEditPipe(s, w.get()); }},
            {"add pipe", [this] { s.IntVars[iv::SelectedPipe] = 2; return new frmAddPipe(s, w.get()); }},
            // A head chosen opens its density.
            {"add pipe, a head",
             [this] {
                 s.IntVars[iv::SelectedPipe] = 2;
                 auto* d = new frmAddPipe(s, w.get());
                 QComboBox* head = d->ec[ec::HeadCode];
                 for (int i = 0; i < head->count(); ++i)
                     if (!head->itemText(i).startsWith("NO", Qt::CaseInsensitive)) {
                         head->setCurrentIndex(i);
                         break;
                     }
                 d->CheckAddedLength();
                 return d;
             }},
            {"first pipe", [this] { return new frmStartNode(s, w.get()); }},
            {"break", [this] { s.IntVars[iv::SelectedPipe] = 2; return new frmBreakCommand(s, w.get()); }},
            {"move", [this] { s.IntVars[iv::SelectedPipe] = 4; return new QORF28(s, w.get()); }},
            {"repeat",
             [this] {
                 auto* d = new QORF31(s, w.get());
                 d->Text1->setText("10");
                 d->Text2->setText("30");
                 return d;
             }},
            {"type a pipe", [this] { s.IntVars[iv::SelectedPipe] = 2; return new QORF34(s, w.get()); }},
            {"calculation options",
             [this] {
                 auto* d = new frmCalc(s, w.get());
                 d->Form_Load();
                 return d;
             }},
            // The most remote head named by the user: its node box opens.
            {"calculation options, remote head named",
             [this] {
                 auto* d = new frmCalc(s, w.get());
                 d->Form_Load();
                 d->chkFind_MRH->setChecked(false);
                 d->chkNo_MRH->setChecked(false);
                 d->chkNo_MRH_Click();
                 return d;
             }},
            {"sizing", [this] { return new frmCalcAutoSize(s, w.get()); }},
            {"depth of view", [this] { return new QOR39(s, w.get()); }},
            {"locate node", [this]() -> QWidget* { return &showFindNode(s, std::make_unique<MainDrawingHost>(*w), w.get()); }},
            {"project data", projectData()},
            // The water supply boxes and the pump adjustment open to Add
            // and Edit, the head-code boxes to Add and Edit.
            {"project data, water supply Add", projectData(QORF02::TabSupply, &QORF02::cmdPumpAdd)},
            {"project data, water supply Edit", projectData(QORF02::TabSupply, &QORF02::cmbPumpEdit)},
            {"project data, head codes Add", projectData(QORF02::TabHeadCodes, &QORF02::cmdAddHeadCode)},
            {"project data, head codes Edit", projectData(QORF02::TabHeadCodes, &QORF02::cmdEdit)},
            // F2 and F4 of the pages: the replacement goes into them.
            {"find in the pages", [this] { return new QORF24(s, w.get()); }},
            {"replace in the pages", [this] { return new QORF25(s, w.get()); }},
            {"renumber node", [this] { s.IntVars[iv::SelectedPipe] = 3; return new frmRenumberNode(s, w.get()); }},
            {"resequence nodes", [this] { return new frmResequenceNodes(s, w.get()); }},
            {"Quick Grid", [this] { return new QORF13(s, w.get()); }},
            {"global changes", [this] { return new QORF19(s, w.get()); }},
            {"interactive edit", [this] { return new QORF36(s, w.get()); }},
            {"tree planter", [this] { return new QORF37(s, w.get()); }},
            {"pipe record form", [this] { return new QORF38(s, w.get()); }},
        };
    }

    // Each box of those windows that filters what enters it, enabled and
    // open to the user, its page shown, with its window and its place. Every
    // filtered box of every window is met in one of its modes, the typing
    // lines of list boxes among them.
    void forEachFilteredBox(const std::function<void(const std::string& where, QLineEdit* box)>& act) {
        int boxes = 0;
        std::map<std::string, std::set<std::string>> met, closed; // by window class
        for (const auto& [what, open] : filteringWindows()) {
            QPointer<QWidget> window = open();
            window->show();
            int filtered = 0;
            const std::string kind = window->metaObject()->className();
            for (QLineEdit* line : window->findChildren<QLineEdit*>()) {
                if (!winhelp::hasEntryFilter(line)) continue;
                const std::string name = boxName(line).toStdString();
                if (!line->isEnabled() || line->isReadOnly()) {
                    closed[kind].insert(name);
                    continue;
                }
                met[kind].insert(name);
                ++filtered;
                bringIntoView(line);
                act(std::string(what) + ", box " + name + " (" + std::to_string(filtered) + ")", line);
            }
            EXPECT_GT(filtered, 0) << what;
            boxes += filtered;
            delete window;
        }
        EXPECT_GT(boxes, 60);
        for (const auto& [kind, names] : closed)
            for (const std::string& name : names) EXPECT_TRUE(met[kind].count(name)) << kind << " " << name << " never open";
        // The 16 points of the water supply, the pump adjustment, the head
        // code's orifice, K factor and minimum pressure.
        for (int i : {0, 15, 18, 23, 24, 25})
            EXPECT_TRUE(met["qor::QORF02"].count("wtext(" + std::to_string(i) + ")")) << "project data, wtext(" << i << ")";
        // The typing lines of the list boxes: the 16 header fields, the
        // pipe dialogs' size, direction, slope and head area, the node of
        // Locate node and of Move.
        std::vector<std::pair<std::string, std::string>> lists{
            {"qor::QORF29", "Combo1"}, {"qor::QORF28", "cmbNodeNumbers"}};
        for (int i = 0; i < HeaderFieldCount; ++i) lists.emplace_back("qor::QORF02", "pcombo(" + std::to_string(i) + ")");
        for (const char* pipe : {"qor::frmAddPipe", "qor::frmEditPipe"})
            for (int i : {ec::Size, ec::Direction, ec::Slope, ec::HeadArea})
                lists.emplace_back(pipe, "ec_" + std::to_string(i));
        for (const auto& [kind, name] : lists) EXPECT_TRUE(met[kind].count(name)) << kind << " " << name << " never met";
    }
};

void setBoxText(QWidget* box, const char* text) {
    if (auto* c = qobject_cast<QComboBox*>(box)) c->setEditText(text);
    else static_cast<QLineEdit*>(box)->setText(text);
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
// same paste gives it emptied, by Ctrl+V, Shift+Insert, the context menu, an
// input method (also naming the selection as the range its text replaces)
// and the program's paste, whether the paste begins or ends as the replaced text
// does; a paste of which nothing enters leaves the box as it was.
TEST_F(WindowBoxes, APasteOverASelectionEntersWhatItEntersInTheEmptiedBox) {
    const struct {
        const char* seed;
        const char* pasted;
    } cases[] = {
        {"4.500", "2\t4.500"}, {"4.500", "1\n4.500"}, {"4.500", "4.5\t7"}, {"5", "2\t5"},
        {"5", "12.5"},         {"10", "2\t0"},        {"1", "2.5e-1"},     {"5", "1e400"},
        {"7", "\u22122,5"},    {"Stadt", "Stadt\tMitte"},
    };
    forEachFilteredBox([&](const std::string& where, QLineEdit* line) {
        for (const auto& c : cases) {
            const QString seed = QString::fromUtf8(c.seed), pasted = QString::fromUtf8(c.pasted);
            line->setText(QString());
            line->setFocus();
            pasteByRoad(line, pasted, PasteRoad::CtrlV);
            const QString alone = line->text();
            // Every road that replaces a selection (a drop replaces none).
            for (test::EntryRoad road : test::EntryRoads) {
                if (road == test::EntryRoad::Dropped) continue;
                SCOPED_TRACE(where + ", " + test::entryRoadName(road) + ", \"" + c.pasted + "\" over \"" + c.seed + "\"");
                line->setText(seed);
                line->setFocus();
                line->selectAll();
                test::enterAtTheCursor(line, pasted, road);
                EXPECT_EQ(line->text(), alone.isEmpty() ? seed : alone);
            }
        }
    });
}


// Every box of every window that takes a number: a paste that holds no
// number (blanks, no-break spaces, apostrophes, a lone sign, "-.", and
// each such character alone: a paste is a paste whatever its length)
// enters nothing, at the cursor (at the end, in front, among the digits) as
// over a selection, by Ctrl+V, the context menu, a drop and an input
// method's commit naming its range; a negative decimal enters as a negative number
// or, where the box takes a minus and no point, as its whole part, else
// nothing. The box's own text as the window wrote it, and digits.
TEST_F(WindowBoxes, APasteThatHoldsNoNumberEntersNothingInAnyNumberBox) {
    const char* noNumber[] = {"  ", "\u00a0\u00a0", "''", "- ", "-.", ".", ",", "\u066b", "\uff0e", " ", "\u00a0",
                              "\u2009", "\u202f", "-", "\u2212", "'", "+", "e", "\u200b", "\"", "\u2019"};
    const char* negative[] = {"-0.5", "-1e-5"};
    const test::EntryRoad roads[] = {test::EntryRoad::CtrlV, test::EntryRoad::ContextMenu, test::EntryRoad::Dropped,
                                     test::EntryRoad::Replacing};
    int numberBoxes = 0;
    forEachFilteredBox([&](const std::string& where, QLineEdit* box) {
        const QString own = box->text();
        box->setFocus();
        // A text box takes letters pasted; a number box, no number.
        box->setText(QString());
        pasteByRoad(box, "ab", PasteRoad::CtrlV);
        if (!box->text().isEmpty()) return;
        ++numberBoxes;
        for (const QString& seed : {own, QString("1750")}) {
            if (seed.trimmed().isEmpty()) continue;
            const struct {
                int from, to;
            } places[] = {{int(seed.size()), int(seed.size())}, {0, 0}, {2, 2}, {1, 3}};
            for (const auto& place : places)
                for (test::EntryRoad road : roads) {
                    if (road == test::EntryRoad::Dropped && place.from != place.to) continue;
                    auto pasteAtThePlace = [&](const QString& text) {
                        box->setText(seed);
                        box->setFocus();
                        box->setCursorPosition(place.from);
                        if (place.to > place.from) box->setSelection(place.from, place.to - place.from);
                        test::enterAtTheCursor(box, text, road);
                        return box->text();
                    };
                    const QString before = seed.left(place.from), after = seed.mid(place.to);
                    for (const char* text : noNumber) {
                        // An input method's commit of one character in place is a key.
                        if (road == test::EntryRoad::Replacing && std::min<int>(place.to, seed.size()) <= place.from &&
                            QString::fromUtf8(text).size() == 1)
                            continue;
                        SCOPED_TRACE(where + ", " + test::entryRoadName(road) + ", \"" + text + "\" into \"" +
                                     seed.toStdString() + "\" at " + std::to_string(place.from) + "-" +
                                     std::to_string(place.to));
                        EXPECT_EQ(pasteAtThePlace(QString::fromUtf8(text)).toStdString(), seed.toStdString());
                    }
                    for (const char* text : negative) {
                        SCOPED_TRACE(where + ", " + test::entryRoadName(road) + ", \"" + text + "\" into \"" +
                                     seed.toStdString() + "\" at " + std::to_string(place.from) + "-" +
                                     std::to_string(place.to));
                        const QString shown = pasteAtThePlace(QString::fromUtf8(text));
                        if (shown == seed) continue;
                        ASSERT_TRUE(shown.startsWith(before) && shown.endsWith(after)) << shown.toStdString();
                        const QString entered = shown.mid(before.size(), shown.size() - before.size() - after.size());
                        if (entered.startsWith(u'-')) continue;
                        // The whole part, 0, only where a minus is taken.
                        EXPECT_EQ(entered.toStdString(), "0");
                        pasteAtThePlace(QString());
                        QTest::keyClick(box, Qt::Key_Minus);
                        EXPECT_NE(box->text().toStdString(), seed.toStdString()) << "a box that takes no minus";
                    }
                }
        }
    });
    EXPECT_GT(numberBoxes, 60);
}

// Undo and redo in every filtered box of every window, from its text as the
// window wrote it and from the program's texts with leading blanks, after a
// deletion, a cut, a rewritten paste (undone as any other) and a key the
// box refuses after a redo: the box holds only texts it held or the user
// made, never a control character.
TEST_F(WindowBoxes, UndoAndRedoGiveBackOnlyTextsEveryBoxHeld) {
    const char* doings[] = {
        "end|type:5|home|shift+right*5|backspace|undo|undo|redo|redo|type:x|undo|redo",
        "home|shift+right*5|cut|undo|redo|undo|type:x",
        "all|paste:1'200|undo|redo|undo|type:x|redo",
        "end|paste:2,5|menu-undo|menu-redo|undo|redo",
        "all|type:12.5|shift+left|type:7|undo|redo|type:x|undo|redo|undo|undo|redo",
    };
    forEachFilteredBox([&](const std::string& where, QLineEdit* box) {
        const QString own = box->text();
        for (const QString& seed : {own, QString("   0.0"), QString(" 352.5005")})
            for (const char* doing : doings) {
                SCOPED_TRACE(where);
                box->setText(seed);
                box->setFocus();
                test::doAndCheck(box, doing);
            }
    });
}

// Every filtered box of every window in every mode, by every road of an
// undo and a redo: a redo that empties the box, then keys, enter as into
// the box emptied and typed fresh, from an empty box as from the window's
// own text selected (as the box is entered); Delete and Backspace alike.
TEST_F(WindowBoxes, KeysAfterARedoThatEmptiesTheBoxEnterAsTypedFresh) {
    int boxes = 0;
    forEachFilteredBox([&](const std::string& where, QLineEdit* box) {
        const QString own = box->text();
        box->setFocus();
        auto fresh = [box](const char* keys) {
            box->setText(QString());
            QTest::keyClicks(box, keys);
            return box->text().toStdString();
        };
        const std::string five = fresh("5"), twelve = fresh("12");
        if (five != "5" || twelve != "12") return;
        ++boxes;
        // Some windows keep Backspace for a rule of their own.
        QTest::keyClick(box, Qt::Key_Backspace);
        const bool backspace = box->text() == "1";
        for (const QString& seed : {QString(), own})
            for (const char* erase : {"delete", "backspace"})
                for (test::UndoRoad road : test::UndoRoads) {
                    if (!backspace && std::string(erase) == "backspace") continue;
                    SCOPED_TRACE(where + ", from \"" + seed.toStdString() + "\"");
                    box->setText(seed);
                    box->setFocus();
                    box->selectAll();
                    test::doAndExpect(box,
                                      std::string("type:5=5|shift+left|") + erase + "=|undo=5|redo=|type:1=1|type:2=12",
                                      road);
                }
    });
    EXPECT_GT(boxes, 60);
}

// A read-only box takes no paste by any road: the head code's K factor
// before Edit keeps the record's value.
TEST_F(WindowBoxes, AReadOnlyBoxTakesNoPaste) {
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
    s.IntVars[iv::HeadCodeCount] = 1;
    for (test::EntryRoad road : test::EntryRoads) {
        SCOPED_TRACE(test::entryRoadName(road));
        QORF02 d(s, w.get());
        d.Form_Load();
        d.SSTab1->setCurrentIndex(QORF02::TabHeadCodes);
        d.show();
        QLineEdit* k = d.wtext[wt::KFactor];
        ASSERT_TRUE(k->isReadOnly());
        ASSERT_EQ(k->text().toStdString(), "80.00");
        k->setFocus();
        k->end(false);
        test::enterAtTheCursor(k, "999", road);
        EXPECT_EQ(k->text().toStdString(), "80.00");
    }
}

// Every filtered box of every window in every mode, the typing lines of
// list boxes included, as an assistive tool (an on-screen keyboard, a
// screen reader) reaches it: what the tool writes (control characters,
// blanks padded past the end, signs and exponents the keys refuse, a text
// set whole, a deletion) enters as the same paste or deletion by the user
// enters, and Ctrl+Z takes it back; the tool reads the box's value.
TEST_F(WindowBoxes, TextFromAnAssistiveToolEntersAsAPasteInEveryFilteredBox) {
    enum Op { Insert, Replace, Delete, Value };
    constexpr int End = -1; // the end of the seed
    const struct {
        const char* seed; // null: the box's own text, or 1750 where it has none
        Op op;
        int from, to;
        QString text;
    } cases[] = {
        {nullptr, Insert, End, End, QString::fromUtf8("\u007f")},
        {nullptr, Insert, 1, 1, QString::fromUtf8("\u001b")},
        {nullptr, Insert, 0, 0, QString(QChar(0)) + "5"},
        {"25", Insert, 9, 9, "x"},
        {"25", Insert, 9, 9, "5"},
        {"1750", Insert, 2, 2, "+3"},
        {nullptr, Replace, 0, End, "-5"},
        {nullptr, Replace, 0, End, "-65"},
        {nullptr, Replace, 0, End, "1e3"},
        {nullptr, Value, 0, End, QString::fromUtf8("Ware\u007fhouse\u001b")},
        {nullptr, Value, 0, End, "12,5"},
        {"Stadt", Value, 0, End, "Mitte"},
        {nullptr, Delete, 0, 1, ""},
    };
    int boxes = 0;
    forEachFilteredBox([&](const std::string& where, QLineEdit* box) {
        ++boxes;
        const QString own = box->text().isEmpty() ? QString("1750") : box->text();
        QAccessibleInterface* access = test::reachedByATool(box);
        ASSERT_TRUE(access && access->editableTextInterface() && access->textInterface()) << where;
        for (const auto& c : cases) {
            const QString seed = c.seed ? QString(c.seed) : own;
            const int size = int(seed.size());
            const int from = c.from == End ? size : c.from, to = c.to == End ? size : c.to;
            SCOPED_TRACE(where + ", op " + std::to_string(c.op) + " " + testing::PrintToString(c.text.toStdString()) +
                         " at " + std::to_string(from) + "-" + std::to_string(to) + " of \"" + seed.toStdString() + "\"");
            // The user's own: the same text pasted over the same place (cut
            // to the text), or the place deleted.
            box->setText(seed);
            box->setFocus();
            const int place = std::min(from, size), upTo = std::min(to, size);
            if (upTo > place) box->setSelection(place, upTo - place);
            else box->setCursorPosition(place);
            if (c.text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
            else test::pasteByRoad(box, c.text, test::PasteRoad::CtrlV);
            const QString pasted = box->text();

            box->setText(seed);
            box->setFocus();
            box->end(false);
            switch (c.op) {
            case Insert: access->editableTextInterface()->insertText(from, c.text); break;
            case Replace: access->editableTextInterface()->replaceText(from, to, c.text); break;
            case Delete: access->editableTextInterface()->deleteText(from, to); break;
            case Value: access->setText(QAccessible::Value, c.text); break;
            }
            EXPECT_EQ(box->text().toStdString(), pasted.toStdString());
            EXPECT_EQ(access->text(QAccessible::Value).toStdString(), box->text().toStdString());
            if (box->text() == seed) continue;
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box->text().toStdString(), seed.toStdString()) << "undone";
        }
    });
    EXPECT_GT(boxes, 90);
}

// Project Data's header fields written by an assistive tool, then Apply:
// nothing the keys and a paste refuse is stored (a negative design density
// or welded elbows size, control characters in the project name), and a
// number in another form is stored as the same paste stores it ("1e3" as
// 1000).
TEST_F(WindowBoxes, ProjectDataAppliesOnlyWhatPassesTheFilterFromAnAssistiveTool) {
    const struct {
        int field;
        QString text;
    } entries[] = {{pf::DesignDensity, "-5"},
                   {pf::WeldedElbows, "-65"},
                   {pf::DesignArea, "1e3"},
                   {pf::ProjectName, QString::fromUtf8("Ware\u007fhouse\u001b")}};
    std::map<int, std::string> byPaste;
    for (bool tool : {false, true}) {
        SCOPED_TRACE(tool ? "by an assistive tool" : "pasted");
        ASSERT_TRUE(readin(s, project("Job.QOR").string()));
        checkPrjData(s, CheckMode::Full);
        QORF02 d(s, w.get());
        d.Form_Load();
        d.show();
        for (const auto& e : entries) {
            QLineEdit* line = d.pcombo[e.field]->lineEdit();
            bringIntoView(line);
            if (tool) {
                QAccessibleInterface* access = test::reachedByATool(line);
                ASSERT_TRUE(access);
                access->setText(QAccessible::Value, e.text);
            } else {
                line->setFocus();
                line->selectAll();
                test::pasteByRoad(line, e.text, test::PasteRoad::CtrlV);
            }
        }
        d.cmdApply->click();
        ASSERT_TRUE(d.applied());
        for (const auto& e : entries) {
            const std::string stored = s.ProjectLines[headerLineOfField(e.field)];
            SCOPED_TRACE(std::string(fieldCaption(e.field)) + ": \"" + stored + "\"");
            if (!tool) {
                byPaste[e.field] = stored;
                continue;
            }
            EXPECT_EQ(stored, byPaste[e.field]);
            EXPECT_EQ(stored.find_first_of(isNumberField(e.field) ? "\x7f\x1b-eE" : "\x7f\x1b"), std::string::npos);
        }
    }
}

// Every filtered box of every window in every mode: an input method's word
// committed, or a text dropped, after keys typed is undone on its own, as a
// paste is, and the keys typed after it one by one (Type a pipe: "9" typed,
// "32767" committed, Ctrl+Z leaves "9").
TEST_F(WindowBoxes, ACommitOrADropIsUndoneApartFromTheKeysBesideIt) {
    int boxes = 0;
    forEachFilteredBox([&](const std::string& where, QLineEdit* box) {
        box->setFocus();
        box->setText(QString());
        QTest::keyClicks(box, "9");
        test::pasteByRoad(box, "34", test::PasteRoad::CtrlV);
        if (box->text() != "934") return;
        ++boxes;
        for (const char* road : {"commit", "drop", "paste"}) {
            SCOPED_TRACE(where + ", " + road);
            box->setText(QString());
            box->setFocus();
            const std::string entry = std::string(road) + ":34";
            test::doAndExpect(box, "type:9=9|" + entry + "=934|undo=9|undo=|redo=9|redo=934", test::UndoRoad::CtrlShiftZ);
            box->setText(QString());
            test::doAndExpect(box, "type:9=9|" + entry + "=934|type:5=9345|undo=934|undo=9", test::UndoRoad::CtrlY);
        }
    });
    EXPECT_GT(boxes, 60);
}

// A node number beyond any node, typed into a node box of any window and the
// box left by Tab, is told at once, naming the one limit of a node; the box
// keeps it and the focus. The repeat's boxes, read by its Copy, tell there.
TEST_F(WindowBoxes, EveryNodeBoxTellsANumberBeyondAnyNodeByOneLimit) {
    auto selected = [this](int pipe) { s.IntVars[iv::SelectedPipe] = pipe; };
    const struct {
        const char* what;
        std::function<QWidget*()> open;
        std::function<QWidget*(QWidget*)> box;
        std::function<QWidget*(QWidget*)> commit = {}; // clicked in place of Tab
    } rows[] = {
        {"repeat, existing end node",
         [&] {
             auto* d = new QORF31(s, w.get());
             d->Text1->setText("10");
             d->Text2->setText("30");
             return d;
         },
         boxOf<QORF31>([](QORF31& d) -> QWidget* { return d.Text4; }),
         boxOf<QORF31>([](QORF31& d) -> QWidget* { return d.cmdCopy; })},
        {"renumber node", [&] { selected(3); return new frmRenumberNode(s, w.get()); },
         boxOf<frmRenumberNode>([](frmRenumberNode& d) -> QWidget* { return d.txtNewNodeNumber; })},
        {"resequence, start node", [&] { return new frmResequenceNodes(s, w.get()); },
         boxOf<frmResequenceNodes>([](frmResequenceNodes& d) -> QWidget* { return d.ot[reseq::StartNode]; })},
        {"break, new node", [&] { selected(2); return new frmBreakCommand(s, w.get()); },
         boxOf<frmBreakCommand>([](frmBreakCommand& d) -> QWidget* { return d.tb[breaktb::NewNode]; })},
        {"global changes, lowest node", [&] { return new QORF19(s, w.get()); },
         boxOf<QORF19>([](QORF19& d) -> QWidget* { return d.tb[gbox::LowNode]; })},
        {"global changes, highest node", [&] { return new QORF19(s, w.get()); },
         boxOf<QORF19>([](QORF19& d) -> QWidget* { return d.tb[gbox::HighNode]; })},
        {"move, node", [&] { selected(4); return new QORF28(s, w.get()); },
         boxOf<QORF28>([](QORF28& d) -> QWidget* { return d.cmbNodeNumbers; })},
        {"locate node", [&]() -> QWidget* { return &showFindNode(s, std::make_unique<MainDrawingHost>(*w), w.get()); },
         boxOf<QORF29>([](QORF29& d) -> QWidget* { return d.Combo1; })},
        {"tree planter, first node", [&] { return new QORF37(s, w.get()); },
         boxOf<QORF37>([](QORF37& d) -> QWidget* { return d.tb1[treebox::FirstNode]; })},
        {"pipe record form, start node", [&] { return new QORF38(s, w.get()); },
         boxOf<QORF38>([](QORF38& d) -> QWidget* { return d.et[rec::StartNode]; })},
        {"pipe record form, end node", [&] { return new QORF38(s, w.get()); },
         boxOf<QORF38>([](QORF38& d) -> QWidget* { return d.et[rec::EndNode]; })},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QPointer<QWidget> window = row.open();
        window->show();
        QApplication::setActiveWindow(window);
        QWidget* box = row.box(window);
        QLineEdit* line = qobject_cast<QLineEdit*>(test::clickTarget(box));
        ASSERT_TRUE(line);
        bringIntoView(box);
        QTest::mouseClick(line, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box);
        line->selectAll();
        QTest::keyClicks(line, "99999");
        ASSERT_EQ(line->text(), "99999");
        ui.host.clear();
        if (row.commit) QTest::mouseClick(row.commit(window), Qt::LeftButton);
        else QTest::keyClick(line, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(ui.host.messages.size(), 1u);
        const std::string told = ui.host.messages.empty() ? "" : ui.host.messages[0].text;
        EXPECT_NE(told.find("(at most 9999)"), std::string::npos) << told;
        EXPECT_EQ(told.find("32767"), std::string::npos) << told;
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(line->text(), "99999");
        delete window.data();
    }
}
