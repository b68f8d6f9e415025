#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "checker/node_places.h"
#include "checker/pipe_line.h"
#include "pipedialogs/kept_direction.h"
#include "pipe_project.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/pipe_proposals.h"
#include "pipedialogs/ui/frm_edit_pipe.h"
#include "number_box_table.h"
#include "support/ui/entry_roads.h"
#include "support/project_lines_in.h"
#include "platform/numbers.h"
#include "support/user_locale.h"
#include "support/ui/screenshots.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

void shoot(QWidget& w, const char* name) {
    w.grab().save(qor::test::screenshotPath(QString("%1.png").arg(name)));
}

std::string text(QLineEdit* e) { return e->text().toStdString(); }
std::string text(QComboBox* c) { return c->currentText().toStdString(); }
std::vector<std::string> items(QComboBox* c) {
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
    return out;
}

const std::vector<std::string> Network = {
    "    1  100   80    3.000 E          1   0",
    "  100  101   50    2.000 N@2.00     1   0",
    "  101  102   25    1.500 E@-1.50    1   0   1   9.000",
    "  101  103   25    1.500 W          1   0   2  12.000",
    "  100  104   25    1.000 S          1   0",
};

class EditPipeDialog : public ::testing::Test {
protected:
    EditPipeDialog() : p(Network) {}
    Session& s() { return p.s(); }
    std::string line(int pipe) { return s().ProjectLines[std::size_t(s().net.PipeInts(pipe, pi::ProjectLineNo))]; }
    // Types into a field and leaves it; true when the value was accepted.
    bool typeAndLeave(frmEditPipe& f, int field, const char* value) {
        f.et[std::size_t(field)]->setText(value);
        bool cancel = false;
        f.et_Validate(field, cancel);
        if (!cancel) f.et_LostFocus(field);
        return !cancel;
    }
    PipeProject p;
};

TEST_F(EditPipeDialog, ShowsThePipeAndCancelsWithEsc) {
    s().IntVars[iv::SelectedPipe] = 2;
    s().sd[sdv::ViewTitle] = "Plan";
    s().sd[sdv::StatusPrompt] = "Edit";
    frmEditPipe f(s());
    EXPECT_EQ(f.windowTitle(), "Edit data for pipe 100 to  101");
    EXPECT_EQ(p.app.status[1], "Click on 'Cancel' to leave pipe 100 to  101 as given");
    EXPECT_EQ(f.et[et::EndNode], nullptr);
    EXPECT_EQ(text(f.et[et::Length]), "2.000");
    EXPECT_EQ(text(f.ec[ec::Size]), "50");
    EXPECT_EQ(text(f.ec[ec::Direction]), "N");
    EXPECT_EQ(items(f.ec[ec::Direction]).front(), "N  = North       =  0 deg");
    EXPECT_EQ(text(f.ec[ec::Slope]), "2.00");
    EXPECT_EQ(items(f.ec[ec::Slope]), (std::vector<std::string>{"0.00", "-1.50", "0.00", "2.00"}));
    EXPECT_EQ(text(f.ec[ec::PipeType]), "Medium steel");
    EXPECT_EQ(text(f.ec[ec::ValveType]), NoValveEntry);
    EXPECT_EQ(text(f.ec[ec::HeadCode]), NoHeadEntry);
    EXPECT_EQ(text(f.ec[ec::HeadArea]), "0.000");
    EXPECT_FALSE(f.ec[ec::HeadArea]->isEnabled()); // the optional-item check ran
    EXPECT_EQ(f.cmdApply->toolTip(), "Apply Changes");
    std::vector<std::string> frames;
    for (QGroupBox* g : f.findChildren<QGroupBox*>()) frames.push_back(g->title().toStdString());
    EXPECT_EQ(frames, (std::vector<std::string>{"Pipe details", "Optional items"}));
    std::vector<std::string> captions;
    for (QLabel* l : f.findChildren<QLabel*>()) captions.push_back(l->text().toStdString());
    for (const char* c : {"DN/NB (mm)", "Direction or angle", "Slope - deg", "Head Area - m2", "PD - bars", "+AF  - l/min"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), c), captions.end()) << c;
    f.show();
    QApplication::processEvents();
    shoot(f, "frmEditPipe");

    // Enter applies nothing; Esc is Cancel: view mode, status restored.
    const auto lines = s().ProjectLines;
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    const int viewModes = p.app.viewModes;
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(p.app.viewModes, viewModes + 1);
    EXPECT_EQ(p.app.status[1], "Plan - Edit");
    EXPECT_EQ(s().ProjectLines, lines);
}

TEST_F(EditPipeDialog, RefusedValuesKeepTheFocusAndStopApply) {
    s().IntVars[iv::SelectedPipe] = 2;
    frmEditPipe f(s());
    const auto lines = s().ProjectLines;
    EXPECT_TRUE(typeAndLeave(f, et::AddedElbows, "30"));
    EXPECT_FALSE(typeAndLeave(f, et::AddedElbows, "100"));
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text, "Added elbows must be in the range of\r-5 and 99");
    EXPECT_EQ(p.ui.host.messages[0].title, "Data Input Error ");
    EXPECT_EQ(f.et[et::AddedElbows]->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(text(f.et[et::AddedElbows]), "100");
    f.cmdApply_Click();
    EXPECT_EQ(s().ProjectLines, lines); // the refused value is not applied
    // The length written back with its decimals even when refused.
    EXPECT_FALSE(typeAndLeave(f, et::Length, "1000"));
    EXPECT_EQ(text(f.et[et::Length]), "1000.000");
    EXPECT_TRUE(typeAndLeave(f, et::Length, "3"));
    EXPECT_TRUE(typeAndLeave(f, et::AddedElbows, "4"));
    EXPECT_EQ(f.et[et::AddedElbows]->palette().color(QPalette::Base), QColor(255, 255, 255));
    // A vertical pipe: two refusals of a negative added length in a row.
    f.ec[ec::Direction]->setEditText("U");
    f.et[et::Length]->setText("0.5");
    p.ui.host.clear();
    EXPECT_FALSE(typeAndLeave(f, et::AddedLength, "-1"));
    ASSERT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(p.ui.host.messages[0].text, "Added length must be > 0 for pipe going UP or DOWN");
    EXPECT_EQ(p.ui.host.messages[1].title, "Data Input Error ");
    EXPECT_TRUE(typeAndLeave(f, et::AddedLength, "2.5"));
    EXPECT_EQ(f.lblWarring->text().toStdString(),
              "Take care when using the \xE2\x80\x98" "Added length' with pipes going UP or DOWN");
}

TEST_F(EditPipeDialog, ApplyWritesThePipeAndCloses) {
    s().IntVars[iv::SelectedPipe] = 2;
    s().IntVars[iv::CommandMode] = 5;
    frmEditPipe f(s());
    f.show();
    f.ec[ec::Direction]->setEditText("UP");
    f.ec[ec::Slope]->setEditText("5");
    f.cmdPipeSizeUp->click();
    EXPECT_EQ(text(f.ec[ec::Size]), "65");
    f.cmdApply->click();
    EXPECT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(line(2), " 100  101  65   2.000 U           1  0");
    EXPECT_DOUBLE_EQ(s().net.PipeFloats(2, pf::Direction), 999);
    EXPECT_DOUBLE_EQ(s().net.PipeFloats(2, pf::Slope), 0);
    EXPECT_EQ(s().sd[sdv::OperationLabel], "Edited pipe 100 to  101");
    EXPECT_EQ(s().IntVars[iv::CommandMode], 5);
}

// The length as the dialog opens it, selected: 5, Shift+Left, Delete, an
// undo and a redo that empties the box, then 12.5 typed, by every road of
// the undo and the redo: Apply stores the 12.5 typed.
TEST_F(EditPipeDialog, KeysTypedAfterARedoThatEmptiesTheLengthAreStored) {
    for (UndoRoad road : UndoRoads) {
        SCOPED_TRACE(undoRoadName(road));
        PipeProject q(Network);
        q.s().IntVars[iv::SelectedPipe] = 2;
        frmEditPipe f(q.s());
        f.show();
        QApplication::setActiveWindow(&f);
        QLineEdit* length = f.et[et::Length];
        length->setFocus();
        length->selectAll();
        ASSERT_EQ(length->selectedText().toStdString(), "2.000");
        doAndExpect(length, "type:5=5|shift+left|delete=|undo=5|redo=|type:12.5=12.5", road);
        f.cmdApply->click();
        EXPECT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
        const std::string stored = q.s().ProjectLines[std::size_t(q.s().net.PipeInts(2, pi::ProjectLineNo))];
        EXPECT_NE(stored.find(" 12.500 "), std::string::npos) << stored;
    }
}

// A pipe without head or hydrant: Tab from the Victaulic joints lands in
// +AF holding 0, which means no output device; the designer tabs on and
// applies the joints typed.
TEST_F(EditPipeDialog, TabPastAnEmptyDeviceFlowAndApply) {
    s().IntVars[iv::SelectedPipe] = 2;
    s().IntVars[iv::CommandMode] = 5;
    frmEditPipe f(s());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto tab = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    QLineEdit* joints = f.et[et::VjCouplings];
    QTest::mouseClick(joints, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), joints);
    joints->selectAll();
    QTest::keyClicks(joints, "3");
    tab();
    ASSERT_EQ(QApplication::focusWidget(), f.et[et::DeviceFlow]);
    EXPECT_EQ(text(f.et[et::DeviceFlow]), "0");
    tab();
    EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages[0].text;
    EXPECT_EQ(QApplication::focusWidget(), f.et[et::DevicePressure]);
    EXPECT_EQ(f.et[et::DeviceFlow]->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(text(f.et[et::DeviceFlow]), "0.0");
    // Emptied by Zero, then left for Apply: still no device, and applied.
    QTest::mouseClick(f.cmdZeroAFAB, Qt::LeftButton);
    QTest::mouseClick(f.et[et::DeviceFlow], Qt::LeftButton);
    QTest::mouseClick(f.cmdApply, Qt::LeftButton);
    EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages[0].text;
    EXPECT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(line(2), " 100  101  50   2.000 N@2.00      1  0 VJ  3");
    // Between 0 and the device's least flow it is still refused.
    s().IntVars[iv::SelectedPipe] = 2;
    frmEditPipe g(s());
    g.show();
    QApplication::setActiveWindow(&g);
    QTest::mouseClick(g.et[et::DeviceFlow], Qt::LeftButton);
    g.et[et::DeviceFlow]->selectAll();
    QTest::keyClicks(g.et[et::DeviceFlow], "5");
    tab();
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text, "The added +AF flow must be between\r\n10 and 32000 l/min");
    EXPECT_EQ(QApplication::focusWidget(), g.et[et::DeviceFlow]);
}

// The +AB pressure of a pipe without a head: 0 to 20 bar, typed and left by
// Tab; one outside is refused and keeps the focus; Apply stores the taken one.
TEST_F(EditPipeDialog, DevicePressureWithinItsRangeWithoutAHead) {
    s().IntVars[iv::SelectedPipe] = 2;
    frmEditPipe f(s());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QLineEdit* pressure = f.et[et::DevicePressure];
    auto typeThenTab = [&](QLineEdit* e, const char* keys) {
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClicks(e, keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    typeThenTab(f.et[et::DeviceFlow], "100");
    ASSERT_TRUE(p.ui.host.messages.empty());
    struct Case { const char* typed; bool taken; const char* shown; };
    const Case cases[] = {
        {"25", false, "25.000"}, {"20.5", false, "20.500"}, {"5", true, "5.000"},
        {"0", true, "0.000"},    {"20", true, "20.000"},    {"-1", false, "-1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        p.ui.host.clear();
        typeThenTab(pressure, c.typed);
        EXPECT_EQ(text(pressure), c.shown);
        if (c.taken) {
            EXPECT_TRUE(p.ui.host.messages.empty());
            EXPECT_NE(QApplication::focusWidget(), pressure);
        } else {
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].title, "Data Input Error ");
            EXPECT_EQ(p.ui.host.messages[0].text, "The added +AB pressure must be between\r\n0 and 20 bar");
            EXPECT_EQ(QApplication::focusWidget(), pressure);
            EXPECT_EQ(pressure->palette().color(QPalette::Base), QColor(255, 0, 0));
        }
    }
    typeThenTab(pressure, "5");
    p.ui.host.clear();
    QTest::mouseClick(f.cmdApply, Qt::LeftButton);
    EXPECT_TRUE(p.ui.host.messages.empty());
    EXPECT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
    EXPECT_NEAR(s().net.PipeFloats(2, pf::AbPressure), 5.0, 1e-6);
    EXPECT_NE(line(2).find(" AB   100  5.000"), std::string::npos) << line(2);
}

TEST_F(EditPipeDialog, HeadChosenAndRemovedAndSmallButtons) {
    s().IntVars[iv::SelectedPipe] = 5;
    const int heads = s().IntVars[iv::HeadCount];
    {
        frmEditPipe f(s());
        f.ec[ec::HeadCode]->setCurrentIndex(3);
        f.ec_Click(ec::HeadCode);
        f.ec_LostFocus(ec::HeadCode);
        EXPECT_TRUE(f.ec[ec::HeadArea]->isEnabled());
        f.ec[ec::HeadArea]->setEditText("75");
        f.ec_LostFocus(ec::HeadArea); // typed: not limited
        EXPECT_EQ(text(f.ec[ec::HeadArea]), "75.000");
        f.ec[ec::HeadArea]->setCurrentIndex(2);
        f.ec_Click(ec::HeadArea);
        EXPECT_EQ(text(f.ec[ec::HeadArea]), "12.000");
        f.cmdApply_Click();
    }
    EXPECT_EQ(s().IntVars[iv::HeadCount], heads + 1);
    EXPECT_EQ(line(5), " 100  104  25   1.000 S           1  0   3 12.000");

    s().IntVars[iv::SelectedPipe] = 3;
    frmEditPipe f(s());
    EXPECT_EQ(text(f.ec[ec::HeadCode]).substr(0, 2), "01");
    EXPECT_EQ(text(f.et[et::HeadDensity]), "5.000");
    f.cmdRemoveSlope->click();
    EXPECT_EQ(text(f.ec[ec::Slope]), "0.00");
    f.et[et::AddedTees]->setText("2");
    f.cmdZeroAFAB->click();
    for (int k : {et::DeviceFlow, et::DevicePressure, et::DeviceArea}) EXPECT_EQ(text(f.et[std::size_t(k)]), "") << k;
    EXPECT_EQ(text(f.et[et::AddedTees]), "2");
    f.cmdRemoveHead->click();
    EXPECT_EQ(text(f.ec[ec::HeadCode]), NoHeadEntry);
    EXPECT_EQ(text(f.ec[ec::HeadArea]), "");
    f.cmdPipeSizeDown->click();
    EXPECT_EQ(text(f.ec[ec::Size]), "20");
    f.cmdPipeSizeDown->click(); // no "0" entry without unsized pipes
    EXPECT_EQ(text(f.ec[ec::Size]), "20");
    f.cmdApply_Click();
    EXPECT_EQ(line(3), " 101  102  20   1.500 E           1  0 AT  2");
}

// A head whose density is left at 0 takes the design density as the check
// and the calculation read header line 14: a line they read as 0 gives no
// density of its own, and the dialog writes no DD of its own into the line.
TEST_F(EditPipeDialog, AHeadLeftAtDensityZeroTakesTheDesignDensityAsTheCheckReadsIt) {
    for (const auto& [header, density] : std::vector<std::pair<std::string, double>>{
             {"3.5e38", 0}, {"1e-46", 0}, {"abc", 0}, {"7.5 mm/min", 7.5}, {"7,5", 7}}) {
        SCOPED_TRACE(header);
        PipeProject q(Network);
        Session& s = q.s();
        qor::test::storeAsRead(s, hl::DesignDensity, header);
        s.IntVars[iv::SelectedPipe] = 3;
        frmEditPipe f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        QLineEdit* box = f.et[et::HeadDensity];
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, "0");
        QTest::mouseClick(f.cmdApply, Qt::LeftButton);
        ASSERT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
        const int h = s.net.PipeInts(3, pi::HeadRow);
        ASSERT_GT(h, 0);
        EXPECT_NEAR(s.net.HeadFloats(h, hf::HeadDensity), density, 1e-6);
        const std::string stored = s.ProjectLines[std::size_t(s.net.PipeInts(3, pi::ProjectLineNo))];
        EXPECT_EQ(stored.find("DD"), std::string::npos) << stored;
    }
}

// A pipe without a head: the head code chosen however a designer chooses it
// opens the area and density at once, while the focus is still in the
// list; a click into the area then takes what is typed, and Apply stores it.
TEST_F(EditPipeDialog, AHeadCodeChosenOpensTheAreaForWhatIsTyped) {
    const struct {
        const char* what;
        std::function<void(PipeComboBox*)> choose; // code 03, the focus in the list
    } cases[] = {
        {"clicked in its list",
         [](PipeComboBox* code) {
             code->showPopup();
             QAbstractItemView* list = code->view();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(3, 0)).center());
         }},
        {"by the arrow keys",
         [](PipeComboBox* code) {
             for (int k = 0; k < 3; ++k) QTest::keyClick(code, Qt::Key_Down);
         }},
        {"by its code typed", [](PipeComboBox* code) { QTest::keyClicks(code, "03"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PipeProject fresh(Network);
        Session& s = fresh.s();
        s.IntVars[iv::SelectedPipe] = 2;
        s.IntVars[iv::CommandMode] = 5;
        frmEditPipe f(s);
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        PipeComboBox* code = f.ec[ec::HeadCode];
        code->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(f.ec[ec::HeadArea]->isEnabled());
        c.choose(code);
        ASSERT_EQ(code->currentIndex(), 3);
        ASSERT_EQ(QApplication::focusWidget(), code);
        EXPECT_TRUE(f.ec[ec::HeadArea]->isEnabled());
        EXPECT_TRUE(f.et[et::HeadDensity]->isEnabled());
        EXPECT_FALSE(f.et[et::HydrantFlow]->isEnabled());

        QTest::mouseClick(f.ec[ec::HeadArea]->lineEdit(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), f.ec[ec::HeadArea]);
        QTest::keyClicks(QApplication::focusWidget(), "9");
        EXPECT_EQ(text(f.ec[ec::HeadArea]), "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(text(f.ec[ec::HeadArea]), "9.000");
        QTest::mouseClick(f.et[et::HeadDensity], Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), f.et[et::HeadDensity]);
        QTest::keyClicks(f.et[et::HeadDensity], "6.5");
        QTest::mouseClick(f.cmdApply, Qt::LeftButton);
        for (const auto& m : fresh.ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
        const std::string stored = s.ProjectLines[std::size_t(s.net.PipeInts(2, pi::ProjectLineNo))];
        EXPECT_EQ(stored, " 100  101  50   2.000 N@2.00      1  0   3  9.000 DD   6.50");
        const int head = s.net.PipeInts(2, pi::HeadRow);
        ASSERT_GT(head, 0);
        EXPECT_DOUBLE_EQ(s.net.HeadFloats(head, hf::HeadArea), 9.0) << "the head the check and the run take";
    }
}

TEST_F(EditPipeDialog, ModelessDialogStaysWithItsPipe) {
    QWidget window;
    s().IntVars[iv::SelectedPipe] = 3;
    showEditPipe(s(), &window, false);
    frmEditPipe* f = loadedEditPipe(&window);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isModal());
    // A second double-click elsewhere brings the same dialog forward.
    s().IntVars[iv::SelectedPipe] = 4;
    showEditPipe(s(), &window, false);
    EXPECT_EQ(loadedEditPipe(&window), f);
    EXPECT_EQ(f->windowTitle(), "Edit data for pipe 101 to  102");
    EXPECT_EQ(window.findChildren<frmEditPipe*>().size(), 1);

    // Meanwhile another command takes out pipe 2: row 3 is now 101 -> 103.
    qor::test::setBodyLine(s(), hl::FirstPipeLine + 1, "Z!Z!"); // pipe 2
    p.check();
    const auto lines = s().ProjectLines;
    f->ec[ec::Size]->setEditText("100");
    f->cmdApply->click();
    EXPECT_EQ(f->lastOutcome(), EditPipeOutcome::PipeChanged);
    EXPECT_EQ(s().ProjectLines, lines);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Pipe not changed");
    EXPECT_FALSE(f->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loadedEditPipe(&window), nullptr);
}

// Applies `change` to pipe `pipe` of `net` through the Edit pipe window:
// only that pipe's line changes, its way is written `way`, no warning comes
// and, when asked, none of its nodes moves; `more` looks at the rest.
void applyWayThroughTheWindow(const std::vector<std::string>& net, int pipe,
                              const std::function<void(frmEditPipe&)>& change, const char* way, bool nodesKept,
                              const std::function<void(Session&)>& more = {}) {
    PipeProject p(net);
    Session& s = p.s();
    s.ErrorsShown = 0;
    p.check();
    ASSERT_TRUE(p.shown.empty()) << p.shown.front().problem;
    const NodePlaces before = nodePlaces(s);
    const std::vector<std::string> lines = pipeLines(s);
    const int start = s.net.PipeInts(pipe, pi::StartNode), end = s.net.PipeInts(pipe, pi::EndNode);
    s.IntVars[iv::SelectedPipe] = pipe;
    frmEditPipe f(s);
    f.show();
    QApplication::setActiveWindow(&f);
    change(f);
    QTest::mouseClick(f.cmdApply, Qt::LeftButton);
    ASSERT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
    const std::vector<std::string> after = pipeLines(s);
    EXPECT_EQ(directionFieldOf(after[std::size_t(pipe - 1)]), way) << after[std::size_t(pipe - 1)];
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (int(l) != pipe - 1) {
            EXPECT_EQ(after[l], lines[l]);
        }
    }
    EXPECT_TRUE(p.shown.empty()) << p.shown.front().problem;
    if (nodesKept) {
        EXPECT_EQ(movedEnd(before, nodePlaces(s), start, end, start), "");
    }
    if (more) more(s);
}

// The direction box shows whole degrees and the slope box two decimals: an
// Apply that leaves them as shown keeps the pipe's way as its line gives it,
// to the last decimal, whatever else it changes, and moves no node; a way
// the user types is taken as the boxes read it. Through the window, every
// node compared.
TEST(EditPipeWay, AWayLeftAsShownKeepsEveryDecimalAndEveryNode) {
    const std::vector<std::string> net = {"1 10 100 2.000 N", "10 20 50 4.750 *123.4@10.00",
                                          "20 30 50 2.000 *44.6", "30 40 50 1.023 U@68.00",
                                          "40 50 50 2.000 N 1 0 1 9.000"};
    using Change = std::function<void(frmEditPipe&)>;
    const Change nothing = [](frmEditPipe&) {};
    const struct {
        const char* name;
        int pipe;
        Change change;
        const char* way;
        bool nodesKept;
    } cases[] = {
        {"nothing changed", 2, nothing, "*123.4@10.00", true},
        {"the size nudged up and the length typed as shown", 2,
         [](frmEditPipe& f) {
             f.cmdPipeSizeUp->click();
             f.et[et::Length]->setFocus();
             f.et[et::Length]->selectAll();
             QTest::keyClicks(f.et[et::Length], "4.75");
         },
         "*123.4@10.00", true},
        {"the direction picked again as shown and the slope typed as shown", 2,
         [](frmEditPipe& f) {
             f.ec[ec::Direction]->setEditText("123");
             f.ec[ec::Slope]->setEditText("10");
         },
         "*123.4@10.00", true},
        {"a pipe at 44.6 degrees, which the box shows as NE", 3, nothing, "*44.6", true},
        {"an upright pipe given at 68 degrees", 4, nothing, "U@68.00", true},
        {"the slope typed", 2, [](frmEditPipe& f) { f.ec[ec::Slope]->setEditText("12.5"); }, "*123.4@12.50", false},
        {"the direction typed", 2, [](frmEditPipe& f) { f.ec[ec::Direction]->setEditText("124"); }, "*124.0@10.00",
         false},
        {"the direction typed upright", 2, [](frmEditPipe& f) { f.ec[ec::Direction]->setEditText("U"); }, "U", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        applyWayThroughTheWindow(net, c.pipe, c.change, c.way, c.nodesKept);
    }
}

// A way the user wrote in words of their own ("west@22", "Down@70", "DOWN",
// "D", "e@22.004") and left as the boxes show it is written back in those
// words whatever else Apply changes, "DOWN" and "D" each as it was; a
// downward pipe whose slope is typed 0 is written "D", which reads back
// as down. Through the window, every node compared.
TEST(EditPipeWay, AWayLeftAsShownKeepsTheUsersOwnWords) {
    const std::vector<std::string> net = {"1 10 100 2.000 N",     "10 20 50 2.000 west@22", "20 30 50 2.000 Down@70",
                                          "30 40 50 2.000 DOWN",  "40 50 50 2.000 D",
                                          "50 60 50 2.000 e@22.004 1 0 1 9.000"};
    using Change = std::function<void(frmEditPipe&)>;
    const Change nothing = [](frmEditPipe&) {};
    const Change sizeUp = [](frmEditPipe& f) { f.cmdPipeSizeUp->click(); };
    const Change lengthRetyped = [](frmEditPipe& f) {
        f.et[et::Length]->setFocus();
        f.et[et::Length]->selectAll();
        QTest::keyClicks(f.et[et::Length], "2");
    };
    const struct {
        int pipe;
        const char* name;
        Change change;
        const char* way;
        bool nodesKept;
    } cases[] = {
        {2, "west@22, nothing changed", nothing, "west@22", true},
        {2, "west@22, the size nudged up", sizeUp, "west@22", true},
        {3, "Down@70, the length typed as shown", lengthRetyped, "Down@70", true},
        {4, "DOWN, the length typed as shown", lengthRetyped, "DOWN", true},
        {5, "D, nothing changed", nothing, "D", true},
        {6, "e@22.004, the length typed as shown", lengthRetyped, "e@22.004", true},
        {3, "Down@70, the slope typed 0", [](frmEditPipe& f) { f.ec[ec::Slope]->setEditText("0"); }, "D", false},
        {4, "DOWN, the slope typed 5", [](frmEditPipe& f) { f.ec[ec::Slope]->setEditText("5"); }, "D", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        applyWayThroughTheWindow(net, c.pipe, c.change, c.way, c.nodesKept, [&](Session& s) {
            EXPECT_EQ(s.net.PipeFloats(c.pipe, pf::Direction), c.pipe == 2 ? 270 : c.pipe == 6 ? 90 : dir::Down)
                << "read back";
        });
    }
}

// ---- The add dialog's end node and copy page.

class AddPipeEndNode : public ::testing::Test {
protected:
    AddPipeEndNode()
        : p({"    1  100   80    3.000 E          1   0", "  100  120   50   10.000 N@1.00     1   0",
             "  120  130   25    2.000 E          2   0   2   9.000 AE  2"}) {
        p.s().IntVars[iv::SelectedPipe] = 1;
        p.s().NodeStep = 10;
    }
    PipeProject p;
};

TEST_F(AddPipeEndNode, AutoNumberAndProposalToAnExistingNode) {
    Session& s = p.s();
    s.AutoNodeOn = true;
    frmAddPipe f(s);
    EXPECT_EQ(text(f.et[et::EndNode]), "140"); // highest node 130 + 10
    f.cmdAutoNumber->click();
    EXPECT_EQ(text(f.et[et::EndNode]), "140"); // only on an empty or zero field
    f.et[et::EndNode]->setText("0");
    f.cmdAutoNumber->click();
    EXPECT_EQ(text(f.et[et::EndNode]), "140");

    // The start node itself is refused; the field is emptied.
    f.et[et::EndNode]->setText("100");
    f.et_LostFocus(et::EndNode);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Ohh - you are awful!");
    EXPECT_EQ(text(f.et[et::EndNode]), "");

    // An existing node: Yes takes the proposal.
    p.ui.host.clear();
    p.ui.host.replies.push_back(MsgReply::Yes);
    f.et[et::EndNode]->setText("129.6");
    f.et_LostFocus(et::EndNode);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Pipe will be   10.198 m long at  11.3 deg from N  @   1.0 deg slope");
    EXPECT_EQ(text(f.et[et::EndNode]), "130");
    EXPECT_EQ(f.Label22->text().toStdString(), "has already been used");
    EXPECT_EQ(text(f.et[et::Length]), "10.198");
    EXPECT_EQ(text(f.ec[ec::Direction]), "11.3");
    EXPECT_EQ(text(f.ec[ec::Slope]), "1.0"); // 120 lies higher than 100
    EXPECT_EQ(text(f.ec[ec::HeadCode]), NoHeadPermittedEntry);
    EXPECT_EQ(text(f.ec[ec::HeadArea]), "0.000");
    EXPECT_NEAR(s.LastPipeLength, 10.198, 1e-6);

    // While the end node is in use no earlier pipe is copied.
    f.SSTab1->setCurrentIndex(page::CopyAnother);
    f.List1->setCurrentRow(2);
    f.List1_DblClick();
    EXPECT_EQ(p.ui.host.messages.back().title, "You can't copy a previous pipe!");
    EXPECT_EQ(f.SSTab1->currentIndex(), page::PipeData);
    EXPECT_EQ(text(f.et[et::Length]), "10.198");
}

// The proposal's title is cut to the box's width: its figures open the text
// as well, where they are read whole.
TEST_F(AddPipeEndNode, TheProposalCarriesItsFiguresInItsText) {
    Session& s = p.s();
    s.AutoNodeOn = false;
    frmAddPipe f(s);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.SSTab1->setCurrentIndex(page::PipeData);
    f.et[et::EndNode]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f.et[et::EndNode]);
    QTest::keyClick(f.et[et::EndNode], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.et[et::EndNode], "130");
    p.ui.host.replies.push_back(MsgReply::No);
    QTest::keyClick(f.et[et::EndNode], Qt::Key_Tab);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    const MessageRequest& m = p.ui.host.messages[0];
    const std::string figures = "Pipe will be   10.198 m long at  11.3 deg from N  @   1.0 deg slope";
    EXPECT_EQ(m.title, figures);
    EXPECT_EQ(m.text, figures + "\r\n\r\nThis pipe will connect to an existing sprinkler head.\r\n\r\n"
                                "Click on 'Yes' to use these details or\r\n\r\n"
                                "Click on 'No' to type in your own data or to change end node number");
    EXPECT_EQ(m.buttons, MsgButtons::YesNo);
    EXPECT_EQ(m.icon, MsgIcon::Information);
}

TEST_F(AddPipeEndNode, CopyAnotherFillsTheFields) {
    Session& s = p.s();
    s.AutoNodeOn = false;
    frmAddPipe f(s);
    f.et[et::EndNode]->setText("150");
    f.et_LostFocus(et::EndNode);
    EXPECT_EQ(f.Label22->text().toStdString(), "is a new number");
    f.show();
    f.SSTab1->setCurrentIndex(page::CopyAnother);
    QApplication::processEvents();
    shoot(f, "frmAddPipe_copy");
    ASSERT_EQ(f.List1->count(), 3);
    QListWidgetItem* item = f.List1->item(2);
    f.List1->setCurrentItem(item);
    emit f.List1->itemDoubleClicked(item);
    EXPECT_EQ(f.SSTab1->currentIndex(), page::PipeData);
    EXPECT_EQ(text(f.et[et::Length]), "2");
    EXPECT_EQ(text(f.ec[ec::PipeType]), "CPVC");
    EXPECT_EQ(text(f.ec[ec::Size]), "25");
    EXPECT_EQ(items(f.ec[ec::Size]), (std::vector<std::string>{"0", "25", "35"}));
    EXPECT_EQ(text(f.ec[ec::Direction]), "E");
    EXPECT_EQ(text(f.ec[ec::HeadCode]).substr(0, 2), "02");
    EXPECT_EQ(text(f.ec[ec::HeadArea]), "9.000");
    EXPECT_EQ(text(f.et[et::AddedElbows]), "2");
    EXPECT_EQ(text(f.et[et::EndNode]), "150");
    EXPECT_EQ(s.IntVars[iv::DialogPipeType], 2);
    // Added as copied.
    f.cmdAddPipe_Click();
    ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
    EXPECT_EQ(s.ProjectLines[std::size_t(f.lastResult().line)], " 100  150  25   2.000 E           2  0   2  9.000 AE  2");
}

// A number typed, pasted, dropped or committed by an input method is entered
// by the one key filter: a comma is a point (a comma where the desktop
// groups thousands with one), the typographic minus a minus where a minus is
// allowed; what the box shows is what Apply stores, in every locale.
TEST_F(EditPipeDialog, WhatEntersANumberBoxByAnyRoadIsWhatApplyStores) {
    const std::string before = " 100  101  50   2.000 N@2.00      1  0";
    const struct {
        int field;
        const char* entered;
        const char* shown;
        std::string stored;
        std::optional<bool> typedOnly = {}; // typed only, or every other road only
    } cases[] = {
        {et::Length, "2,5", "2.5", " 100  101  50   2.500 N@2.00      1  0"},
        {et::AddedLength, "1,5", "1.5", before + " AL   1.5"},
        {et::AddedLength, "\u22120,5", "-0.5", before + " AL  -0.5"},
        {et::ExtraDrop, "0,3", "0.3", before + " PD 0.300"},
        {et::ExtraDrop, "\u22120,3", "0.3", before + " PD 0.300", true}, // no minus key here
        // Pasted whole, a number below 0 enters nothing where no minus may
        // be typed: the sign is never lost.
        {et::ExtraDrop, "\u22120,3", "", before, false},
    };
    for (const char* locale : TableLocales) {
        ScopedUserLocale user(locale);
        for (Road road : Roads) {
            for (const auto& c : cases) {
                if (c.typedOnly.has_value() && *c.typedOnly != (road == Road::Typed)) continue;
                SCOPED_TRACE(std::string(locale) + ", " + roadName(road) + " \"" + c.entered + "\" in field " +
                             std::to_string(c.field));
                PipeProject fresh(Network);
                Session& s = fresh.s();
                s.IntVars[iv::SelectedPipe] = 2;
                s.IntVars[iv::CommandMode] = 5;
                frmEditPipe f(s);
                f.show();
                QApplication::setActiveWindow(&f);
                enterByRoad(f.et[std::size_t(c.field)], QString::fromUtf8(c.entered), road);
                // Where the desktop groups thousands with a comma (ar_EG,
                // fa_IR) the comma stays for the reader.
                std::string shown = c.shown;
                if (commaGroupsIn(locale)) std::replace(shown.begin(), shown.end(), '.', ',');
                EXPECT_EQ(text(f.et[std::size_t(c.field)]), shown);
                f.cmdApply->click();
                ASSERT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
                EXPECT_EQ(s.ProjectLines[std::size_t(s.net.PipeInts(2, pi::ProjectLineNo))], c.stored);
            }
        }
    }
}


// Every box of the dialog that takes a number, and every entry designers
// type and paste: what the box cannot read whole (a number beyond any, more
// digits than a single keeps, a grouped number) is told in the box, which
// keeps it and the focus, and Apply stores nothing; the rest is read whole
// (a row of cells by its first cell, blanks and the user's digits as the
// reader takes them, a comma as the point) and then meets the dialog's own
// range check; a whole number is written back rounded, as the field shows
// it. The text boxes' own keys drop a letter: "1e400" enters them as 1400.
TEST_F(EditPipeDialog, WhatEntersANumberBoxIsReadWholeOrTold) {
    constexpr Outcome R = refused, T = told;
    auto S = [](double v) { return stored(v); };
    auto textBox = [](int k) { return [k](frmEditPipe& f) -> QWidget* { return f.et[std::size_t(k)]; }; };
    auto listBox = [](int k) { return [k](frmEditPipe& f) -> QWidget* { return f.ec[std::size_t(k)]; }; };
    const struct {
        std::function<QWidget*(frmEditPipe&)> box;
        std::string words;
        int pipe; // 2 has no head, 3 a head with code 01
        std::function<double(Session&, int)> column;
        Outcomes outcomes;
        const char* deviceFlow = nullptr; // set first, for the device's pressure and area
    } rows[] = {
        {textBox(et::Length), "the pipe length", 2, pipeFloat(pf::HorizontalLength), {R, T, T, T, S(2.5), R, R, S(2.5), S(12)}},
        {textBox(et::HeadDensity), "the head density", 3, headFloat(hf::HeadDensity), {R, T, T, T, S(2.5), R, R, S(2.5), S(12)}},
        {textBox(et::AddedLength), "the added length", 2, pipeFloat(pf::AddedLength), {R, T, T, T, S(2.5), R, R, S(2.5), S(12)}},
        {textBox(et::ExtraDrop), "the pressure drop", 2, pipeFloat(pf::ExtraDrop), {R, T, T, T, S(2.5), R, R, S(2.5), R}},
        {textBox(et::AddedElbows), "the added elbows", 2, pipeInt(pi::AddedElbows), {R, T, T, T, S(3), R, R, S(3), S(12)}},
        {textBox(et::AddedTees), "the added tees", 2, pipeInt(pi::AddedTees), {R, T, T, T, S(3), R, R, S(3), S(12)}},
        {textBox(et::HydrantFlow), "the hydrant flow", 2, pipeFloat(pf::HydrantFlow), {S(1400), T, T, T, S(3), S(1235), S(1235), S(3), S(12)}},
        {textBox(et::OrificeK), "the orifice plate 'k'", 2, pipeFloat(pf::OrificeK), {S(1400), T, T, T, S(3), S(1235), S(1235), S(3), S(12)}},
        {textBox(et::VjCouplings), "the Victaulic joints", 2, pipeInt(pi::VjCouplings), {R, T, T, T, S(3), R, R, S(3), S(12)}},
        {textBox(et::DeviceFlow), "the +AF flow", 2, pipeFloat(pf::AbFlow), {S(1400), T, T, T, R, S(1235), S(1235), R, S(12)}},
        {textBox(et::DevicePressure), "the +AB pressure", 2, pipeFloat(pf::AbPressure), {R, T, T, T, S(2.5), R, R, S(2.5), S(12)}, "100"},
        {textBox(et::DeviceArea), "the +A area", 2, pipeFloat(pf::AbArea), {S(1000), T, T, T, S(2.5), S(1000), S(1000), S(2.5), S(12)}, "100"},
        {listBox(ec::Size), "the pipe size", 2, storedSize, {T, T, T, T, S(2), S(1000), S(1000), S(2), S(12)}},
        {listBox(ec::Direction), "the direction", 2, pipeFloat(pf::Direction), {T, T, T, T, S(2), S(359), S(359), S(2), S(12)}},
        {listBox(ec::Slope), "the slope", 2, pipeFloat(pf::Slope), {T, T, T, T, S(2.5), S(89), S(89), S(2.5), S(12)}},
        {listBox(ec::HeadArea), "the head area", 3, headFloat(hf::HeadArea), {T, T, T, T, S(2.5), S(1234.5), S(1234.5), S(2.5), S(12)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words);
        forEachEntry([&](const EntryCase& c) {
            PipeProject fresh(Network);
            Session& s = fresh.s();
            winhelp::LastTrapReports reports(s);
            const int trapped = untrapped();
            s.IntVars[iv::SelectedPipe] = row.pipe;
            s.IntVars[iv::CommandMode] = 5;
            frmEditPipe f(s);
            f.show();
            QApplication::setActiveWindow(&f);
            if (row.deviceFlow) f.et[et::DeviceFlow]->setText(row.deviceFlow);
            QWidget* box = row.box(f);
            enterByRoad(lineOf(box), c.entry.text, c.road);
            const QString shown = shownIn(box);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const auto lines = s.ProjectLines;
            QTest::mouseClick(f.cmdApply, Qt::LeftButton);
            expectOutcome(outcomeFor(row.outcomes, c, shown), fresh.ui.host, box, row.words, shown, s.ProjectLines == lines,
                          [&] { return row.column(s, row.pipe); });
            EXPECT_EQ(untrapped(), trapped);
        });
    }
}

// A number with a comma in a box of the dialog: where the locale groups
// thousands with a comma, one comma before three digits and no point
// ("2,500") is told in the box naming both readings, the box keeping it and
// the focus, and Apply stores nothing; a grouped number with its point
// ("1,500.0") is read as grouped. Where the comma is the decimal mark it is
// read so. A second decimal mark ("1.234,5") is no number anywhere. Never a
// value 1,000 times smaller in silence.
TEST_F(EditPipeDialog, ACommaIsReadAsTheLocaleWritesNumbersOrToldInDoubt) {
    auto textBox = [](int k) { return [k](frmEditPipe& f) -> QWidget* { return f.et[std::size_t(k)]; }; };
    auto listBox = [](int k) { return [k](frmEditPipe& f) -> QWidget* { return f.ec[std::size_t(k)]; }; };
    const struct {
        std::function<QWidget*(frmEditPipe&)> box;
        std::string words;
        int pipe; // 2 has no head, 3 a head with code 01
        std::function<double(Session&, int)> column;
        // What the box stores of a number read (nothing: refused by the
        // dialog's own range).
        std::function<std::optional<double>(double)> stores;
    } rows[] = {
        {textBox(et::HydrantFlow), "the hydrant flow", 2, pipeFloat(pf::HydrantFlow),
         [](double v) -> std::optional<double> { return v <= 1 ? 0 : std::floor(v + 0.5); }},
        {textBox(et::Length), "the pipe length", 2, pipeFloat(pf::HorizontalLength),
         [](double v) -> std::optional<double> { if (v > 999.9) return std::nullopt; return v; }},
        {listBox(ec::HeadArea), "the head area", 3, headFloat(hf::HeadArea),
         [](double v) -> std::optional<double> { return v; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words);
        forEachCommaEntry([&](const CommaCase& c) {
            PipeProject fresh(Network);
            Session& s = fresh.s();
            s.IntVars[iv::SelectedPipe] = row.pipe;
            s.IntVars[iv::CommandMode] = 5;
            frmEditPipe f(s);
            f.show();
            QApplication::setActiveWindow(&f);
            QWidget* box = row.box(f);
            enterComma(lineOf(box), c);
            const QString shown = shownIn(box);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const auto lines = s.ProjectLines;
            QTest::mouseClick(f.cmdApply, Qt::LeftButton);
            const auto& host = fresh.ui.host;
            switch (c.reading.kind) {
            case CommaReading::InDoubt:
                ASSERT_FALSE(host.messages.empty());
                EXPECT_EQ(shown, c.entry.text) << "the comma stays as typed";
                EXPECT_EQ(host.messages[0].title, "Thousands or decimals?");
                EXPECT_EQ(host.messages[0].text.rfind(commaInDoubtMessage(c, row.words), 0), 0u) << host.messages[0].text;
                EXPECT_TRUE(QApplication::focusWidget() == box || box->isAncestorOf(QApplication::focusWidget()));
                EXPECT_EQ(s.ProjectLines, lines) << "nothing stored";
                break;
            case CommaReading::NoNumber:
                ASSERT_FALSE(host.messages.empty());
                EXPECT_EQ(host.messages[0].title, "Not a number");
                if (c.entry.misgrouped) {
                    EXPECT_EQ(host.messages[0].text.rfind(misgroupedMessage(c, row.words), 0), 0u) << host.messages[0].text;
                }
                EXPECT_EQ(s.ProjectLines, lines) << "nothing stored";
                break;
            case CommaReading::Number: {
                const std::optional<double> kept = row.stores(c.value());
                if (!kept) {
                    ASSERT_FALSE(host.messages.empty());
                    EXPECT_EQ(s.ProjectLines, lines);
                    break;
                }
                for (const auto& m : host.messages)
                    EXPECT_TRUE(m.title != "Not a number" && m.title != "Thousands or decimals?") << m.text;
                EXPECT_NEAR(row.column(s, row.pipe), *kept, 1e-4);
                break;
            }
            }
        });
    }
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// What is typed into a box of the add and of the edit dialog, left with Tab
// and committed, stored as its number: an added elbow below 0 keeps its
// minus, a direction with its unit after it is its angle, and a list box
// (which has no key rule of its own, so its letters stay) reads "1d2" as
// the exponent form 1 x 10^2.
TEST(PipeDialogsTypedValues, WhatIsTypedIsStoredAsItsNumberInBothDialogs) {
    const struct {
        const char* what;
        bool list;
        int field;
        int page;      // of the add dialog
        bool head;     // on a pipe whose end has a head
        const char* typed;
        PipeReading column;
        double stored;
    } rows[] = {
        {"added elbows below 0", false, et::AddedElbows, page::Optional, false, "-2", pipeInt(pi::AddedElbows), -2},
        {"a direction with its unit", true, ec::Direction, page::PipeData, false, "30 deg", pipeFloat(pf::Direction), 30},
        {"a direction in exponent form", true, ec::Direction, page::PipeData, false, "1d2", pipeFloat(pf::Direction), 100},
        {"a slope in exponent form", true, ec::Slope, page::PipeData, false, "1d1", pipeFloat(pf::Slope), 10},
        {"a head area in exponent form", true, ec::HeadArea, page::Head, true, "1d1", headFloat(hf::HeadArea), 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " \"" + row.typed + "\"");
        {
            SCOPED_TRACE("add");
            PipeProject p({"    1  100   80    3.000 E          1   0", "  100  101   50    2.000 N          1   0",
                           "  101  102   25    1.500 E          1   0   1   9.000"});
            Session& s = p.s();
            p.ui.host.allowUnscripted = true; // the checker's questions
            s.IntVars[iv::SelectedPipe] = row.head ? 3 : 2;
            s.IntVars[iv::CommandMode] = 1;
            frmAddPipe f(s);
            f.show();
            QApplication::setActiveWindow(&f);
            f.et[et::EndNode]->setText("150");
            f.et[et::Length]->setText("3");
            f.SSTab1->setCurrentIndex(row.page);
            QLineEdit* box = row.list ? f.ec[std::size_t(row.field)]->lineEdit() : f.et[std::size_t(row.field)];
            enterByRoad(box, row.typed, Road::Typed);
            EXPECT_EQ(text(box), row.typed) << "every key entered";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(f.cmdAddPipe, Qt::LeftButton);
            ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
            const int pipe = s.IntVars[iv::PipeCount];
            EXPECT_EQ(s.net.PipeInts(pipe, pi::EndNode), 150);
            EXPECT_NEAR(row.column(s, pipe), row.stored, 1e-4);
            if (row.field == et::AddedElbows && !row.list) {
                EXPECT_NE(s.ProjectLines[std::size_t(f.lastResult().line)].find(" AE -2"), std::string::npos)
                    << s.ProjectLines[std::size_t(f.lastResult().line)];
            }
        }
        {
            SCOPED_TRACE("edit");
            PipeProject p(Network);
            Session& s = p.s();
            const int pipe = row.head ? 3 : 2;
            s.IntVars[iv::SelectedPipe] = pipe;
            s.IntVars[iv::CommandMode] = 5;
            frmEditPipe f(s);
            f.show();
            QApplication::setActiveWindow(&f);
            QLineEdit* box = row.list ? f.ec[std::size_t(row.field)]->lineEdit() : f.et[std::size_t(row.field)];
            enterByRoad(box, row.typed, Road::Typed);
            EXPECT_EQ(text(box), row.typed) << "every key entered";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(f.cmdApply, Qt::LeftButton);
            for (const auto& m : p.ui.host.messages) ADD_FAILURE() << m.text;
            ASSERT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
            EXPECT_NEAR(row.column(s, pipe), row.stored, 1e-4);
            if (row.field == et::AddedElbows && !row.list) {
                EXPECT_NE(s.ProjectLines[std::size_t(s.net.PipeInts(pipe, pi::ProjectLineNo))].find(" AE -2"),
                          std::string::npos);
            }
        }
    }
}

} // namespace
} // namespace qor::test
