#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "checker/pipe_line.h"
#include "core/web_settings.h"
#include "number_box_table.h"
#include "platform/numbers.h"
#include "pipe_project.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "pipedialogs/ui/frm_edit_pipe.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "support/program_folder.h"
#include "support/project_lines_in.h"
#include "support/ui/clicks.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

QColor textColour(QWidget* w) { return w->palette().color(QPalette::Text); }
std::string text(QLineEdit* e) { return e->text().toStdString(); }

void shoot(QWidget& w, const char* name) {
    w.grab().save(qor::test::screenshotPath(QString("%1.png").arg(name)));
}

// Types into a field, then leaves it as the focus moving away would.
void typeAndLeave(frmAddPipe& f, int field, const char* keys) {
    QLineEdit* e = f.et[std::size_t(field)];
    e->clear();
    QTest::keyClicks(e, keys);
    bool cancel = false;
    f.et_Validate(field, cancel);
    if (!cancel) f.et_LostFocus(field);
}

class AddPipeDialog : public ::testing::Test {
protected:
    AddPipeDialog() { p.s().IntVars[iv::SelectedPipe] = 1; }
    PipeProject p;
};

// The dialog as the designer meets it: shown and active, the cursor in the
// length field.
void openActive(frmAddPipe& f) {
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
}
QWidget* focused() { return QApplication::focusWidget(); }
// The Tab key in the field that has the focus.
void tab() { QTest::keyClick(focused(), Qt::Key_Tab); }
// A click into a field, then the keys.
void clickAndType(QWidget* field, const char* keys) {
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(focused(), field);
    QTest::keyClicks(field, keys);
}
void clickTab(QTabWidget* tabs, int page) {
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
}

TEST_F(AddPipeDialog, OpensWithTheUpstreamPipesProposal) {
    frmAddPipe f(p.s());
    EXPECT_EQ(f.windowTitle(), "Adding a pipe - start node = 100");
    EXPECT_EQ(f.SSTab1->count(), 5);
    EXPECT_EQ(f.SSTab1->tabText(0), "&Pipe data");
    EXPECT_EQ(f.ec[ec::Direction]->currentText(), "E  - East         90 deg");
    EXPECT_EQ(f.ec[ec::Size]->currentText(), "80");
    EXPECT_EQ(f.ec[ec::PipeType]->currentText(), "Medium steel");
    EXPECT_EQ(f.ec[ec::HeadCode]->currentText(), NoHeadEntry);
    EXPECT_EQ(f.ec[ec::ValveType]->currentText(), NoValveEntry);
    EXPECT_EQ(text(f.et[et::AddedElbows]), "0");
    EXPECT_TRUE(f.Text1->toPlainText().startsWith("Pipe 1 to 100"));
    EXPECT_EQ(f.List1->count(), 1);
    EXPECT_EQ(f.cmdLockLength->text(), "LL");
    EXPECT_FALSE(f.ec[ec::HeadArea]->isEnabled());
    f.show();
    QApplication::processEvents();
    shoot(f, "frmAddPipe");
    f.SSTab1->setCurrentIndex(page::Head);
    shoot(f, "frmAddPipe_head");
    f.SSTab1->setCurrentIndex(page::Optional);
    shoot(f, "frmAddPipe_optional");
    f.cmdQuickDirection[3]->click();
    EXPECT_EQ(f.ec[ec::Direction]->currentText(), "SE - South East  135 deg");
}

TEST_F(AddPipeDialog, KeyFilterAndClampingColours) {
    frmAddPipe f(p.s());
    QLineEdit* len = f.et[et::Length];
    QTest::keyClicks(len, "2,5a/-");
    EXPECT_EQ(text(len), "2.5");
    typeAndLeave(f, et::Length, "1000");
    EXPECT_EQ(text(len), "999.900");
    EXPECT_EQ(textColour(len), QColor(255, 0, 0));
    typeAndLeave(f, et::Length, "12.3456");
    EXPECT_EQ(text(len), "12.346");
    EXPECT_EQ(textColour(len), QColor(0, 0, 0));
    typeAndLeave(f, et::AddedElbows, "30");
    EXPECT_EQ(text(f.et[et::AddedElbows]), "25");
    EXPECT_EQ(textColour(f.et[et::AddedElbows]), QColor(255, 0, 0));
    typeAndLeave(f, et::AddedTees, "-3");
    EXPECT_EQ(text(f.et[et::AddedTees]), "-3");
    f.et_GotFocus(et::Length);
    EXPECT_EQ(textColour(len), QColor(0, 0, 128));
    EXPECT_DOUBLE_EQ(p.s().LastPipeLength, double(float(12.346)));
}

TEST_F(AddPipeDialog, HydrantExcludesTheOutputDevice) {
    frmAddPipe f(p.s());
    typeAndLeave(f, et::DeviceFlow, "100");
    typeAndLeave(f, et::HydrantFlow, "150");
    // The device was given first: the hydrant field was set to 0 and disabled.
    EXPECT_EQ(text(f.et[et::HydrantFlow]), "0");
    EXPECT_FALSE(f.et[et::HydrantFlow]->isEnabled());
    // Without the device the hydrant takes over.
    typeAndLeave(f, et::DeviceFlow, "0");
    typeAndLeave(f, et::DevicePressure, "0");
    typeAndLeave(f, et::HydrantFlow, "150");
    EXPECT_EQ(text(f.et[et::HydrantFlow]), "150");
    for (int k : {et::DeviceFlow, et::DevicePressure, et::DeviceArea}) {
        EXPECT_EQ(text(f.et[std::size_t(k)]), "0");
        EXPECT_FALSE(f.et[std::size_t(k)]->isEnabled());
    }
    // An empty head-code field counts as a head: the hydrant is disabled, kept.
    f.ec[ec::HeadCode]->setCurrentIndex(-1);
    f.CheckAddedLength();
    EXPECT_FALSE(f.et[et::HydrantFlow]->isEnabled());
    EXPECT_TRUE(f.ec[ec::HeadArea]->isEnabled());
    f.cmdRemoveHead->click();
    EXPECT_TRUE(f.et[et::HydrantFlow]->isEnabled());
}

// The stored line keeps a hydrant flow only above 1 l/min. One of 1 l/min
// typed into the hydrant box of the add or the edit dialog is told and set
// to 0 as the box is left, so what Apply stores is what the box shows; a
// flow the line keeps is stored as typed.
TEST(PipeDialogsHydrantFlow, AFlowTheStoredLineWouldLoseIsToldAndSetTo0) {
    const std::string told = "A hydrant flow of 1 l/min or less is not kept in the pipe line: the hydrant flow is "
                             "set to 0";
    const struct {
        const char* typed;
        bool told;
        const char* shown;
        const char* stored; // the end of the edited pipe's stored line
    } cases[] = {
        {"1", true, "0", " 100  101  50   2.000 N           1  0"},
        {"2", false, "2", " 100  101  50   2.000 N           1  0 HY     2"},
        {"0", false, "0", " 100  101  50   2.000 N           1  0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        {
            PipeProject p;
            p.s().IntVars[iv::SelectedPipe] = 1;
            frmAddPipe f(p.s());
            p.ui.host.clear();
            typeAndLeave(f, et::HydrantFlow, c.typed);
            EXPECT_EQ(p.ui.host.texts(), c.told ? std::vector<std::string>{told} : std::vector<std::string>{});
            EXPECT_EQ(text(f.et[et::HydrantFlow]), c.shown);
        }
        PipeProject p({"    1  100   80    3.000 E       1   0   0", "  100  101   50    2.000 N       1   0"});
        Session& s = p.s();
        s.IntVars[iv::SelectedPipe] = 2;
        s.IntVars[iv::CommandMode] = 5;
        frmEditPipe f(s);
        f.show();
        p.ui.host.clear();
        f.et[et::HydrantFlow]->setText(c.typed);
        bool cancel = false;
        f.et_Validate(et::HydrantFlow, cancel);
        EXPECT_FALSE(cancel);
        f.et_LostFocus(et::HydrantFlow);
        EXPECT_EQ(p.ui.host.texts(), c.told ? std::vector<std::string>{told} : std::vector<std::string>{});
        EXPECT_EQ(text(f.et[et::HydrantFlow]), c.shown);
        f.cmdApply->click();
        EXPECT_EQ(f.lastOutcome(), EditPipeOutcome::Applied);
        EXPECT_EQ(s.ProjectLines[std::size_t(s.net.PipeInts(2, pi::ProjectLineNo))], c.stored);
        EXPECT_EQ(s.net.PipeFloats(2, pf::HydrantFlow), Val(c.shown));
    }
}

TEST_F(AddPipeDialog, ChoosingATypeReplacesTheSize) {
    Session& s = p.s();
    s.pipeData.NominalSizes[1][1] = 32;
    s.pipeData.NominalSizes[2][1] = 50;
    frmAddPipe f(s);
    s.IntVars[iv::DialogPipeSize] = 41;
    p.ui.host.clear();
    f.ec[ec::PipeType]->setCurrentIndex(1);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Nearest applicable size of 50 mm will be used");
    EXPECT_EQ(f.ec[ec::Size]->currentText(), "50");
    EXPECT_EQ(s.IntVars[iv::DialogPipeSize], 50);
    // The list opened shows the type's sizes and the settled size.
    f.ec_DropDown(ec::Size);
    EXPECT_EQ(f.ec[ec::Size]->count(), 3);
    EXPECT_EQ(f.ec[ec::Size]->itemText(2), "50");
    f.ec[ec::Size]->setEditText("40");
    f.ec_LostFocus(ec::Size);
    EXPECT_EQ(f.ec[ec::Size]->currentText(), "32");
    EXPECT_EQ(textColour(f.ec[ec::Size]), QColor(255, 0, 0));
}

// A size the pipe type does not have, typed and left: the message names in
// its text both the size typed and the size taken, which the box then shows.
TEST_F(AddPipeDialog, ASizeTheTypeHasNotNamesTheSizeTakenInItsText) {
    frmAddPipe f(p.s());
    openActive(f);
    QComboBox* size = f.ec[ec::Size];
    clickAt(size, 10);
    ASSERT_EQ(focused(), size);
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size, "6");
    p.ui.host.clear();
    tab();
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    const std::string taken = size->currentText().toStdString();
    ASSERT_NE(taken, "6");
    EXPECT_EQ(p.ui.host.messages[0].title, "Nearest applicable size of " + taken + " mm will be used");
    EXPECT_EQ(p.ui.host.messages[0].text, " 6 mm pipe is not available for selected pipe type\r\n"
                                          "The nearest size of this pipe type, " + taken + " mm, will be used");
}

// Names from the pipe data file are Windows-1252 bytes: shown as such and
// matched back to their type when the pipe is added.
TEST_F(AddPipeDialog, ATypeNameBeyondAsciiIsShownAndCommittedAsItsType) {
    Session& s = p.s();
    s.pipeData.PipeTypeNames[2] = {"CP", "Rohr gesch\xE4lt"};
    s.IntVars[iv::CommandMode] = 1;
    s.AutoNodeOn = false;
    frmAddPipe f(s);
    f.show();
    EXPECT_EQ(f.ec[ec::PipeType]->itemText(1), QString::fromUtf8("Rohr gesch\xC3\xA4lt"));
    f.ec[ec::PipeType]->setCurrentIndex(1);
    EXPECT_EQ(s.IntVars[iv::DialogPipeType], 2);
    f.et[et::EndNode]->setText("110");
    f.et[et::Length]->setText("4");
    f.cmdAddPipe->click();
    ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
    EXPECT_EQ(s.net.PipeInts(2, pi::PipeType), 2);
}

TEST_F(AddPipeDialog, AddCommitsAndCloses) {
    Session& s = p.s();
    s.IntVars[iv::CommandMode] = 1;
    s.AutoNodeOn = false; // no end node proposed
    frmAddPipe f(s);
    f.show();
    // Refused first: no end node.
    f.cmdAddPipe->click();
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Missing pipe end node");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.SSTab1->currentIndex(), page::PipeData);
    f.et[et::EndNode]->setText("110");
    f.et[et::Length]->setText("4");
    f.cmdAddPipe->click();
    EXPECT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Added pipe 100 to 110");
    EXPECT_EQ(s.IntVars[iv::PipeCount], 2);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 1);
}

// What is typed into a box that takes typed text stays as typed: "S" is not
// completed to the list's "SE - South East" (135 deg), nor "2" to a size that
// starts with 2, and Add takes what was typed.
TEST_F(AddPipeDialog, TypedTextInTheListBoxesStaysAsTyped) {
    Session& s = p.s();
    s.IntVars[iv::CommandMode] = 1;
    s.AutoNodeOn = false;
    frmAddPipe f(s);
    openActive(f);
    ASSERT_GE(f.ec[ec::Size]->findText("25"), 0) << "the list offers 25";
    const struct {
        int field;
        const char* typed;
    } cases[] = {{ec::Direction, "S"}, {ec::Size, "2"}, {ec::Slope, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QComboBox* box = f.ec[std::size_t(c.field)];
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->currentText().toStdString(), c.typed);
    }
    // Direction S, size 25, slope 1.
    f.ec[ec::Size]->setFocus();
    QTest::keyClick(f.ec[ec::Size], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.ec[ec::Size], "25");
    EXPECT_EQ(f.ec[ec::Size]->currentText(), "25");
    f.et[et::EndNode]->setText("110");
    f.et[et::Length]->setText("4");
    f.cmdAddPipe_Click();
    ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
    EXPECT_EQ(s.net.PipeFloats(2, pf::Direction), 180);
    EXPECT_EQ(s.net.PipeInts(2, pi::NominalSize), 25);
    EXPECT_NEAR(s.net.PipeFloats(2, pf::Slope), 1, 1e-6);
}

TEST_F(AddPipeDialog, AFieldStillBeingTypedIsCheckedAtAdd) {
    Session& s = p.s();
    frmAddPipe f(s);
    f.show();
    QApplication::processEvents();
    f.et[et::EndNode]->setText("110");
    f.et[et::Length]->setFocus();
    f.et[et::Length]->setText("1000");
    f.cmdAddPipe_Click();
    EXPECT_NEAR(s.net.PipeFloats(2, pf::HorizontalLength), 999.9, 1e-3);
}

// A length never given (the cursor starts there) or one that reads as no
// number is not made the shortest pipe when the field is left: Add asks for
// it. A number with a point first, a sign or a blank before it is a length.
TEST_F(AddPipeDialog, ALengthNeverGivenIsAskedForAtAdd) {
    Session& s = p.s();
    s.IntVars[iv::CommandMode] = 1;
    s.AutoNodeOn = false;
    // What the box holds once entered: a paste passes the key filter as typing does.
    struct Case { const char* entered; bool pasted; const char* held; const char* shown; float length; };
    const Case cases[] = {
        {"", false, "", "", 0},         {"xyz", true, "", "", 0},          {"x", true, "", "", 0},
        {"-", true, "", "", 0},         {".5", false, ".5", "0.500", 0.5f}, {"+2", true, "2", "2.000", 2.0f},
        {" 3", false, " 3", "3.000", 3.0f},
    };
    int endNode = 110;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.entered + "\"");
        frmAddPipe f(s);
        openActive(f);
        ASSERT_EQ(focused(), f.et[et::Length]);
        if (c.pasted) {
            QApplication::clipboard()->setText(c.entered);
            QTest::keyClick(f.et[et::Length], Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(f.et[et::Length], c.entered);
        }
        ASSERT_EQ(text(f.et[et::Length]), c.held);
        tab();
        ASSERT_NE(focused(), f.et[et::Length]);
        EXPECT_EQ(text(f.et[et::Length]), c.shown);
        clickAndType(f.et[et::EndNode], std::to_string(endNode).c_str());
        endNode += 10;
        tab();
        p.ui.host.clear();
        const int pipes = s.IntVars[iv::PipeCount];
        f.cmdAddPipe->click();
        if (c.length > 0) {
            EXPECT_TRUE(p.ui.host.messages.empty());
            ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
            EXPECT_EQ(s.net.PipeFloats(pipes + 1, pf::HorizontalLength), c.length);
            s.IntVars[iv::SelectedPipe] = 1;
            continue;
        }
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].title, "Missing pipe length");
        EXPECT_EQ(p.ui.host.messages[0].text, "You haven't entered the length of this pipe");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.lastResult().outcome, AddPipeOutcome::MissingLength);
        EXPECT_EQ(f.lastResult().pipe, 0);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
        // A length typed then is taken.
        clickAndType(f.et[et::Length], "4");
        f.cmdAddPipe->click();
        ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + 1);
        EXPECT_EQ(s.net.PipeFloats(pipes + 1, pf::HorizontalLength), 4.0f);
        s.IntVars[iv::SelectedPipe] = 1;
    }
}

// A head code clicked in its list opens the area and density and closes the
// hydrant and device fields while the focus is still in the list; keys and
// the program's own choice do the same.
TEST_F(AddPipeDialog, TheHeadFieldsFollowAHeadCodeClickedInItsList) {
    frmAddPipe f(p.s());
    openActive(f);
    clickTab(f.SSTab1, page::Head);
    PipeComboBox* code = f.ec[ec::HeadCode];
    ASSERT_EQ(focused(), code);
    auto headOpen = [&](bool open) {
        EXPECT_EQ(f.ec[ec::HeadArea]->isEnabled(), open);
        EXPECT_EQ(f.et[et::HeadDensity]->isEnabled(), open);
        EXPECT_EQ(f.et[et::HydrantFlow]->isEnabled(), !open);
        for (int k : {et::DeviceFlow, et::DevicePressure, et::DeviceArea})
            EXPECT_EQ(f.et[std::size_t(k)]->isEnabled(), !open) << k;
    };
    headOpen(false);
    code->showPopup();
    QAbstractItemView* list = code->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    ASSERT_EQ(code->currentIndex(), 2);
    EXPECT_EQ(focused(), code);
    headOpen(true);
    QTest::keyClick(code, Qt::Key_Up);
    ASSERT_EQ(code->currentIndex(), 1);
    headOpen(true);
    QTest::keyClick(code, Qt::Key_Up);
    ASSERT_EQ(code->currentIndex(), 0);
    headOpen(false);
    QTest::keyClick(code, Qt::Key_Down);
    headOpen(true);
    f.cmdRemoveHeadCode->click();
    headOpen(false);
    code->setCurrentIndex(3);
    headOpen(true);
}

// A box that the dialog fills as the focus comes to it (the area as the
// head code is left, the slope as the direction is left) and a box that
// takes the focus with its text selected: wherever the click into it lands,
// what is typed replaces the text.
TEST_F(AddPipeDialog, WhatIsTypedIntoAClickedBoxReplacesItsText) {
    struct Case {
        const char* what;
        int page;
        std::function<void(frmAddPipe&)> before; // the box left for it
        std::function<QWidget*(frmAddPipe&)> box;
        const char* filled; // the text as the click lands
    };
    const Case cases[] = {
        {"area, after a head code", page::Head,
         [](frmAddPipe& f) {
             ASSERT_EQ(focused(), f.ec[ec::HeadCode]);
             QTest::keyClick(f.ec[ec::HeadCode], Qt::Key_Down);
         },
         [](frmAddPipe& f) -> QWidget* { return f.ec[ec::HeadArea]; }, "0.000"},
        {"slope, after a direction", page::PipeData, [](frmAddPipe& f) { clickAt(f.ec[ec::Direction], 10); },
         [](frmAddPipe& f) -> QWidget* { return f.ec[ec::Slope]; }, nullptr},
        {"length", page::PipeData,
         [](frmAddPipe& f) {
             f.et[et::Length]->setText("3.000");
             clickAt(f.ec[ec::Size], 10);
         },
         [](frmAddPipe& f) -> QWidget* { return f.et[et::Length]; }, nullptr},
        {"hydrant flow", page::Head, [](frmAddPipe& f) { clickAt(f.et[et::DeviceFlow], 10); },
         [](frmAddPipe& f) -> QWidget* { return f.et[et::HydrantFlow]; }, nullptr},
    };
    for (const Case& c : cases) {
        frmAddPipe probe(p.s());
        for (int x : landingPoints(c.box(probe))) {
            SCOPED_TRACE(std::string(c.what) + " at x " + std::to_string(x));
            p.s().IntVars[iv::SelectedPipe] = 1;
            frmAddPipe f(p.s());
            openActive(f);
            if (c.page != f.SSTab1->currentIndex()) clickTab(f.SSTab1, c.page);
            c.before(f);
            QWidget* box = c.box(f);
            clickAt(box, x);
            ASSERT_EQ(focused(), box);
            if (c.filled) {
                EXPECT_EQ(boxText(box), c.filled);
            }
            QTest::keyClicks(focused(), "9");
            EXPECT_EQ(boxText(box), "9");
            tab();
            EXPECT_DOUBLE_EQ(boxText(box).toDouble(), 9) << boxText(box).toStdString();
        }
    }
}

// The +AB pressure may be typed before its +AF flow: it is kept, and stays
// once the flow is given; a flow given below 1 still rules it out.
TEST_F(AddPipeDialog, APressureTypedBeforeItsFlowIsKept) {
    Session& s = p.s();
    s.IntVars[iv::CommandMode] = 1;
    s.AutoNodeOn = false;
    frmAddPipe f(s);
    openActive(f);
    QTest::keyClicks(focused(), "4");
    clickAndType(f.et[et::EndNode], "110");
    clickTab(f.SSTab1, page::Head);
    QLineEdit* pressure = f.et[et::DevicePressure];
    clickAndType(pressure, "5");
    clickAndType(f.et[et::DeviceFlow], "100");
    EXPECT_EQ(text(pressure), "5.000");
    EXPECT_EQ(textColour(pressure), QColor(0, 0, 0));
    tab();
    EXPECT_EQ(text(f.et[et::DeviceFlow]), "100.0");
    ASSERT_EQ(focused(), pressure);
    tab();
    EXPECT_EQ(text(pressure), "5.000");
    EXPECT_EQ(textColour(pressure), QColor(0, 0, 0));
    clickAndType(f.et[et::DeviceArea], "12");
    f.cmdAddPipe->click();
    ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
    EXPECT_EQ(s.net.PipeFloats(2, pf::AbFlow), 100.0f);
    EXPECT_EQ(s.net.PipeFloats(2, pf::AbPressure), 5.0f);
    EXPECT_EQ(s.net.PipeFloats(2, pf::AbArea), 12.0f);

    // A flow below 1 given first: the pressure then becomes 0, in red.
    s.IntVars[iv::SelectedPipe] = 1;
    frmAddPipe g(s);
    openActive(g);
    clickTab(g.SSTab1, page::Head);
    clickAndType(g.et[et::DeviceFlow], ".5");
    tab();
    ASSERT_EQ(focused(), g.et[et::DevicePressure]);
    QTest::keyClicks(focused(), "5");
    tab();
    EXPECT_EQ(text(g.et[et::DevicePressure]), "0.000");
    EXPECT_EQ(textColour(g.et[et::DevicePressure]), QColor(255, 0, 0));
}

// The length lock reopens the length as the field showed it, for lengths
// that single precision holds exactly and for those it does not.
TEST_F(AddPipeDialog, TheLengthLockReopensTheLengthAsTyped) {
    Session& s = p.s();
    const std::pair<const char*, const char*> cases[] = {
        {"2.3", "2.3"}, {"2.5", "2.5"}, {"12.3456", "12.346"}, {"0.7", "0.7"}, {"999.9", "999.9"}, {"40", "40"}};
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        {
            frmAddPipe f(s);
            openActive(f);
            if (f.cmdLockLength->text() != "LL - ON") f.cmdLockLength->click();
            QTest::keyClicks(focused(), typed);
            tab();
            f.cmdCancel->click();
        }
        s.IntVars[iv::SelectedPipe] = 1;
        frmAddPipe g(s);
        EXPECT_EQ(g.cmdLockLength->text(), "LL - ON");
        EXPECT_EQ(text(g.et[et::Length]), shown);
    }
}

// The Help buttons open the manual at their topic; a desktop that fails
// shows the error box of the button that was clicked.
TEST_F(AddPipeDialog, HelpOpensTheManualAtItsTopicAndReportsAFailureAsItsOwn) {
    RecordingApp shellApp;
    Session& s = p.s();
    s.hosts.app = &shellApp;
    for (long code : {long(shellCode::Ok), 28L}) {
        shellApp.shellAnswer = code;
        frmAddPipe add(s);
        add.cmdHelp->click();
        s.IntVars[iv::SelectedPipe] = 1;
        frmEditPipe edit(s);
        edit.cmdHelp->click();
    }
    s.hosts.app = &p.app;
    const std::string manual = manualAddress(webSettings(s));
    std::vector<std::string> opened;
    for (const auto& r : shellApp.shell) opened.push_back(r.target);
    EXPECT_EQ(opened, (std::vector<std::string>{manual + "?context=240", manual + "?context=290",
                                                         manual + "?context=240", manual + "?context=290"}));
    ASSERT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(p.ui.host.messages[0].text, "DDE timeout\nin QOR.frmAddPipe.cmdHelp_Click at line 1");
    EXPECT_EQ(p.ui.host.messages[1].text, "DDE timeout\nin QOR.frmEditPipe.cmdHelp_Click at line 1");
}

// A slope told as the designer clicks into the end node box takes the focus
// back at once: the end node box never had it, and is not left on that
// account (an empty end node would become 0, "a new number").
TEST_F(AddPipeDialog, ABoxToldAsTheFocusGoesLeavesTheNextBoxAsItWas) {
    winhelp::LastTrapReports reports(p.s());
    p.s().AutoNodeOn = false;
    frmAddPipe f(p.s());
    openActive(f);
    QComboBox* slope = f.ec[ec::Slope];
    QLineEdit* endNode = f.et[et::EndNode];
    ASSERT_EQ(endNode->text(), "");
    slope->setFocus();
    slope->lineEdit()->selectAll();
    QTest::keyClicks(slope->lineEdit(), "1e400");
    QTest::mouseClick(endNode, Qt::LeftButton);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Number too large");
    EXPECT_EQ(focused(), slope);
    EXPECT_EQ(slope->currentText(), "1e400");
    EXPECT_EQ(endNode->text(), "");
    EXPECT_EQ(f.Label22->text(), "");
}

// A text dragged from elsewhere and dropped onto a box that never had the
// focus.
void dropOnto(QLineEdit* box, const QString& text) { dropText(box, text, QPoint(box->width() - 4, box->height() / 2)); }

// In each pipe dialog a refused text typed again and left is told again,
// and every press of the commit button says why it commits nothing: no
// press meets silence. The edit dialog's refused box stays red throughout.
TEST(PipeDialogsRefusedText, TypedAgainIsToldAgainAndEveryCommitSaysWhy) {
    struct Opened {
        std::unique_ptr<QDialog> dialog;
        QLineEdit* box;
        QPushButton* commit;
    };
    const struct {
        const char* dialog;
        std::function<Opened(Session&)> open;
        std::string words;
        bool staysRed;
    } rows[] = {
        {"add", [](Session& s) {
             s.IntVars[iv::CommandMode] = 1;
             s.AutoNodeOn = false;
             auto f = std::make_unique<frmAddPipe>(s);
             f->et[et::EndNode]->setText("110");
             QLineEdit* box = f->et[et::Length];
             QPushButton* commit = f->cmdAddPipe;
             return Opened{std::move(f), box, commit};
         }, "the pipe length", false},
        {"edit", [](Session& s) {
             auto f = std::make_unique<frmEditPipe>(s);
             QLineEdit* box = f->et[et::Length];
             QPushButton* commit = f->cmdApply;
             return Opened{std::move(f), box, commit};
         }, "the pipe length", true},
        {"break", [](Session& s) {
             auto f = std::make_unique<frmBreakCommand>(s);
             f->tb[breaktb::NewNode]->setText("150");
             QLineEdit* box = f->txtPipeLength;
             QPushButton* commit = f->cmbBreak;
             return Opened{std::move(f), box, commit};
         }, "the break length", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialog);
        PipeProject p;
        Session& s = p.s();
        s.IntVars[iv::SelectedPipe] = 1;
        winhelp::LastTrapReports reports(s);
        const int trapped = untrapped();
        Opened o = row.open(s);
        o.dialog->show();
        QApplication::setActiveWindow(o.dialog.get());
        QApplication::processEvents();
        const auto lines = s.ProjectLines;
        auto toldAgain = [&](std::size_t times) {
            QApplication::processEvents();
            ASSERT_EQ(p.ui.host.messages.size(), times);
            EXPECT_EQ(p.ui.host.messages.back().title, "Not a number");
            EXPECT_TRUE(namesTheBox(p.ui.host.messages.back(), row.words, o.box->text()))
                << p.ui.host.messages.back().text;
            EXPECT_EQ(focused(), o.box);
            EXPECT_TRUE(o.dialog->isVisible());
            EXPECT_EQ(s.ProjectLines, lines);
            if (row.staysRed) { EXPECT_EQ(o.box->palette().color(QPalette::Base), QColor(255, 0, 0)); }
        };
        o.box->setFocus();
        for (std::size_t typed : {1u, 2u}) {
            o.box->selectAll();
            QTest::keyClicks(o.box, "1.234,5");
            QTest::keyClick(o.box, Qt::Key_Tab);
            toldAgain(typed);
        }
        for (std::size_t pressed : {3u, 4u}) {
            QTest::mouseClick(o.commit, Qt::LeftButton);
            toldAgain(pressed);
        }
        EXPECT_EQ(untrapped(), trapped);
    }
}

// A bad pressure drop, then a click on another page's tab: the message comes
// with the drop's page shown again and the focus in its box, not on a page
// that hides the box that tells.
TEST_F(AddPipeDialog, ABoxRefusedAsItsPageIsLeftIsShownAgainWithTheFocus) {
    frmAddPipe f(p.s());
    openActive(f);
    clickTab(f.SSTab1, page::Optional);
    QLineEdit* drop = f.et[et::ExtraDrop];
    QTest::mouseClick(drop, Qt::LeftButton);
    ASSERT_EQ(focused(), drop);
    drop->selectAll();
    QTest::keyClicks(drop, "1.234,8");
    clickTab(f.SSTab1, page::PipeData);
    QApplication::processEvents();
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Not a number");
    EXPECT_TRUE(namesTheBox(p.ui.host.messages[0], "the pressure drop", drop->text())) << p.ui.host.messages[0].text;
    EXPECT_EQ(f.SSTab1->currentIndex(), page::Optional);
    EXPECT_EQ(f.SSTab1->tabBar()->currentIndex(), page::Optional);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_EQ(focused(), drop);
}

// The commit reads every box, also one the designer never entered: a text
// dropped onto the end node, a text put into a box of a page not shown. It is
// told with its page shown and the focus in it, and nothing is committed.
TEST(PipeDialogsRefusedText, TheCommitReadsEveryBoxAlsoOneNeverEntered) {
    const struct {
        const char* what;
        bool add;
        int field;
        std::function<void(QLineEdit*)> put;
        int page;
        std::string words;
    } rows[] = {
        {"dropped onto the add dialog's end node", true, et::EndNode, [](QLineEdit* b) { dropOnto(b, "1.234,5"); },
         page::PipeData, "the end node number"},
        {"put into the add dialog's pressure drop", true, et::ExtraDrop, [](QLineEdit* b) { b->setText("1.234.8"); },
         page::Optional, "the pressure drop"},
        {"dropped onto the edit dialog's added tees", false, et::AddedTees, [](QLineEdit* b) { dropOnto(b, "1.234,5"); },
         page::None, "the added tees"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        PipeProject p;
        Session& s = p.s();
        s.IntVars[iv::SelectedPipe] = 1;
        s.IntVars[iv::CommandMode] = 1;
        s.AutoNodeOn = false;
        const auto lines = s.ProjectLines;
        std::unique_ptr<QDialog> dialog;
        QLineEdit* box = nullptr;
        QPushButton* commit = nullptr;
        QTabWidget* pages = nullptr;
        if (row.add) {
            auto f = std::make_unique<frmAddPipe>(s);
            if (row.field != et::EndNode) f->et[et::EndNode]->setText("110");
            f->et[et::Length]->setText("4");
            box = f->et[std::size_t(row.field)];
            commit = f->cmdAddPipe;
            pages = f->SSTab1;
            dialog = std::move(f);
        } else {
            auto f = std::make_unique<frmEditPipe>(s);
            box = f->et[std::size_t(row.field)];
            commit = f->cmdApply;
            dialog = std::move(f);
        }
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        ASSERT_NE(focused(), box);
        row.put(box);
        ASSERT_FALSE(box->text().isEmpty());
        QTest::mouseClick(commit, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].title, "Not a number");
        EXPECT_TRUE(namesTheBox(p.ui.host.messages[0], row.words, box->text())) << p.ui.host.messages[0].text;
        if (pages) { EXPECT_EQ(pages->currentIndex(), row.page); }
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(focused(), box);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(s.ProjectLines, lines);
    }
}

// Every box of the dialog that takes a number, and every entry designers
// type and paste: what the box cannot read whole (a number beyond any, more
// digits than its field keeps, a grouped number) is told in the box, which
// keeps it and the focus, and Add adds nothing; the rest is read whole (a
// row of cells by its first cell, blanks and the user's digits as the reader
// takes them, a comma as the point), then kept within the field's range and
// written back as the field shows it. The text boxes' own keys drop a
// letter: "1e400" enters them as 1400.
TEST(AddPipeDialogBoxes, WhatEntersANumberBoxIsReadWholeOrTold) {
    constexpr Outcome T = told;
    auto S = [](double v) { return stored(v); };
    auto textBox = [](int k) { return [k](frmAddPipe& f) -> QWidget* { return f.et[std::size_t(k)]; }; };
    auto listBox = [](int k) { return [k](frmAddPipe& f) -> QWidget* { return f.ec[std::size_t(k)]; }; };
    const struct {
        std::function<QWidget*(frmAddPipe&)> box;
        int page;
        std::string words;
        int upstream; // 2 ends without a head, 3 with a head of code 01
        std::function<double(Session&, int)> column;
        Outcomes outcomes;
        const char* deviceFlow = nullptr; // set first, for the device's pressure and area
    } rows[] = {
        {textBox(et::EndNode), page::None, "the end node number", 2, pipeInt(pi::EndNode), {S(1400), T, T, T, S(2), S(1234), S(1234), S(2), S(12)}},
        {textBox(et::Length), page::PipeData, "the pipe length", 2, pipeFloat(pf::HorizontalLength), {S(999.9), T, T, T, S(2.5), S(999.9), S(999.9), S(2.5), S(12)}},
        {textBox(et::HeadDensity), page::Head, "the head density", 3, headFloat(hf::HeadDensity), {S(100), T, T, T, S(2.5), S(100), S(100), S(2.5), S(12)}},
        {textBox(et::AddedLength), page::Optional, "the added length", 2, pipeFloat(pf::AddedLength), {S(996.9), T, T, T, S(2.5), S(996.9), S(996.9), S(2.5), S(12)}},
        {textBox(et::ExtraDrop), page::Optional, "the pressure drop", 2, pipeFloat(pf::ExtraDrop), {S(9.999), T, T, T, S(2.5), S(9.999), S(9.999), S(2.5), S(9.999)}},
        {textBox(et::AddedElbows), page::Optional, "the added elbows", 2, pipeInt(pi::AddedElbows), {S(25), T, T, T, S(3), S(25), S(25), S(3), S(12)}},
        {textBox(et::AddedTees), page::Optional, "the added tees", 2, pipeInt(pi::AddedTees), {S(25), T, T, T, S(3), S(25), S(25), S(3), S(12)}},
        {textBox(et::HydrantFlow), page::Head, "the hydrant flow", 2, pipeFloat(pf::HydrantFlow), {S(1400), T, T, T, S(3), S(1235), S(1235), S(3), S(12)}},
        {textBox(et::OrificeK), page::Optional, "the orifice plate 'k'", 2, pipeFloat(pf::OrificeK), {S(1400), T, T, T, S(3), S(1235), S(1235), S(3), S(12)}},
        {textBox(et::VjCouplings), page::Optional, "the Victaulic joints", 2, pipeInt(pi::VjCouplings), {S(99), T, T, T, S(3), S(99), S(99), S(3), S(12)}},
        // The check reads a device flow below 10 l/min as 10.
        {textBox(et::DeviceFlow), page::Head, "the +AF flow", 2, pipeFloat(pf::AbFlow), {S(1400), T, T, T, S(10), S(1235), S(1235), S(10), S(12)}},
        {textBox(et::DevicePressure), page::Head, "the +AB pressure", 2, pipeFloat(pf::AbPressure), {S(20), T, T, T, S(2.5), S(20), S(20), S(2.5), S(12)}, "100"},
        {textBox(et::DeviceArea), page::Head, "the +A area", 2, pipeFloat(pf::AbArea), {S(1000), T, T, T, S(2.5), S(1000), S(1000), S(2.5), S(12)}, "100"},
        {listBox(ec::Size), page::PipeData, "the pipe size", 2, storedSize, {T, T, T, T, S(20), S(150), S(150), S(20), S(20)}},
        {listBox(ec::Direction), page::PipeData, "the direction", 2, pipeFloat(pf::Direction), {T, T, T, T, S(2), S(359), S(359), S(2), S(12)}},
        {listBox(ec::Slope), page::PipeData, "the slope", 2, pipeFloat(pf::Slope), {T, T, T, T, S(2.5), S(89), S(89), S(2.5), S(12)}},
        {listBox(ec::HeadArea), page::Head, "the head area", 3, headFloat(hf::HeadArea), {T, T, T, T, S(2.5), S(50), S(50), S(2.5), S(12)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words);
        forEachEntry([&](const EntryCase& c) {
            PipeProject fresh({"    1  100   80    3.000 E          1   0", "  100  101   50    2.000 N@2.00     1   0",
                               "  101  102   25    1.500 E          1   0   1   9.000"});
            Session& s = fresh.s();
            fresh.ui.host.allowUnscripted = true; // the checker's questions, the nearest size
            winhelp::LastTrapReports reports(s);
            const int trapped = untrapped();
            s.IntVars[iv::SelectedPipe] = row.upstream;
            s.IntVars[iv::CommandMode] = 1;
            frmAddPipe f(s);
            openActive(f);
            f.et[et::EndNode]->setText("150");
            f.et[et::Length]->setText("3");
            if (row.deviceFlow) f.et[et::DeviceFlow]->setText(row.deviceFlow);
            if (row.page != page::None) f.SSTab1->setCurrentIndex(row.page);
            QWidget* box = row.box(f);
            enterByRoad(lineOf(box), c.entry.text, c.road);
            const QString shown = shownIn(box);
            QTest::keyClick(focused(), Qt::Key_Tab);
            const auto lines = s.ProjectLines;
            QTest::mouseClick(f.cmdAddPipe, Qt::LeftButton);
            expectOutcome(outcomeFor(row.outcomes, c, shown), fresh.ui.host, box, row.words, shown, s.ProjectLines == lines,
                          [&] { return row.column(s, s.IntVars[iv::PipeCount]); });
            EXPECT_EQ(untrapped(), trapped);
        });
    }
}

// A number with a comma or a grouping mark in Add pipe's length, typed,
// pasted and pasted over a selection: where the desktop groups thousands
// with a comma (ar_EG and fa_IR among them) "2,500" is told naming both
// readings and nothing is added; "٢٬٥" is told as no number, never 25;
// "١٬٥٠٠" is 1500, brought to the length's 999.9.
TEST(AddPipeDialogBoxes, TheLengthReadsACommaAndAGroupingMarkAsTheDesktopWritesOrTellsThem) {
    forEachCommaEntry([&](const CommaCase& c) {
        PipeProject fresh({"    1  100   80    3.000 E          1   0", "  100  101   50    2.000 N@2.00     1   0"});
        Session& s = fresh.s();
        fresh.ui.host.allowUnscripted = true;
        s.IntVars[iv::SelectedPipe] = 2;
        s.IntVars[iv::CommandMode] = 1;
        frmAddPipe f(s);
        openActive(f);
        f.et[et::EndNode]->setText("150");
        f.SSTab1->setCurrentIndex(page::PipeData);
        QLineEdit* box = f.et[et::Length];
        enterComma(box, c);
        const QString shown = box->text();
        QTest::keyClick(focused(), Qt::Key_Tab);
        const auto lines = s.ProjectLines;
        QTest::mouseClick(f.cmdAddPipe, Qt::LeftButton);
        const auto& said = fresh.ui.host.messages;
        if (c.reading.kind == CommaReading::Number) {
            for (const auto& m : said) EXPECT_TRUE(m.title != "Not a number" && m.title != "Thousands or decimals?") << m.text;
            ASSERT_NE(s.ProjectLines, lines);
            EXPECT_NEAR(s.net.PipeFloats(s.IntVars[iv::PipeCount], pf::HorizontalLength), std::min(c.value(), 999.9), 1e-3);
            return;
        }
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(s.ProjectLines, lines) << "nothing added";
        if (c.reading.kind == CommaReading::InDoubt) {
            EXPECT_EQ(shown, c.entry.text) << "the comma stays as typed";
            EXPECT_EQ(said[0].title, "Thousands or decimals?");
            EXPECT_EQ(said[0].text.rfind(commaInDoubtMessage(c, "the pipe length"), 0), 0u) << said[0].text;
        } else {
            EXPECT_EQ(said[0].title, "Not a number");
            if (c.entry.misgrouped) {
                EXPECT_EQ(shown.toStdString(), c.entry.misgrouped);
                EXPECT_EQ(said[0].text.rfind(misgroupedMessage(c, "the pipe length"), 0), 0u) << said[0].text;
            }
        }
    });
}

// The end node's column holds a whole number up to 32767: one above it is
// told as too large where it is typed, the box keeping it and the focus, and
// Add adds nothing; 32767 itself is no fault of the box, and the dialog
// brings it to its own highest node, 9999.
TEST(AddPipeDialogBoxes, AnEndNodeBeyondItsColumnIsToldAndNothingAdded) {
    const struct {
        const char* typed;
        bool told;
        int stored;
    } cases[] = {{"40000", true, 0}, {"32768", true, 0}, {"32767", false, 9999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PipeProject p;
        Session& s = p.s();
        p.ui.host.allowUnscripted = true; // the checker's questions
        winhelp::LastTrapReports reports(s);
        const int trapped = untrapped();
        s.IntVars[iv::SelectedPipe] = 1;
        s.IntVars[iv::CommandMode] = 1;
        s.AutoNodeOn = false;
        frmAddPipe f(s);
        openActive(f);
        f.et[et::Length]->setText("3");
        QLineEdit* endNode = f.et[et::EndNode];
        const auto lines = s.ProjectLines;
        const int pipes = s.IntVars[iv::PipeCount];
        enterByRoad(endNode, c.typed, Road::Typed);
        QTest::keyClick(endNode, Qt::Key_Tab);
        QApplication::processEvents();
        if (c.told) {
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].title, "Number too large");
            EXPECT_EQ(p.ui.host.messages[0].text,
                      typedNumberMessage(TypedFault::TooLarge, c.typed, textNumberField(et::EndNode), s.NewLine));
            EXPECT_EQ(focused(), endNode);
            EXPECT_EQ(endNode->text(), c.typed);
            p.ui.host.clear();
            QTest::mouseClick(f.cmdAddPipe, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_FALSE(p.ui.host.messages.empty());
            EXPECT_EQ(p.ui.host.messages[0].title, "Number too large");
            EXPECT_EQ(focused(), endNode);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
            EXPECT_EQ(s.ProjectLines, lines) << "nothing stored";
        } else {
            for (const auto& m : p.ui.host.messages)
                EXPECT_NE(m.title, "Number too large") << m.text;
            p.ui.host.clear();
            QTest::mouseClick(f.cmdAddPipe, Qt::LeftButton);
            for (const auto& m : p.ui.host.messages) ADD_FAILURE() << m.title << ": " << m.text;
            ASSERT_EQ(f.lastResult().outcome, AddPipeOutcome::Added);
            ASSERT_EQ(s.IntVars[iv::PipeCount], pipes + 1);
            EXPECT_EQ(endNode->text().toStdString(), std::to_string(c.stored));
            LineTokens added(s.ProjectLines[std::size_t(f.lastResult().line)]);
            added.next();
            EXPECT_EQ(added.next(), std::to_string(c.stored));
        }
        EXPECT_EQ(untrapped(), trapped);
    }
}

TEST(StartNodeDialog, NewProjectFirstPipeOnLine19) {
    PipeProject p(std::vector<std::string>{});
    Session& s = p.s();
    for (int i = 19; i < 30; ++i) qor::test::setBodyLine(s, i, "");
    s.IntVars[iv::LastProjectLine] = 18;
    s.IntVars[iv::PipeCount] = 0;
    s.IntVars[iv::CommandMode] = 1;
    s.sd[sdv::ProjectFilePath] = "C:\\JOBS\\NEW.QOR"; // named: no save dialog
    s.PdtFolder = shippedPipeDataFolder();
    s.sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
    auto* f = new frmStartNode(s);
    EXPECT_EQ(f->windowTitle(), "First pipe in system");
    EXPECT_EQ(f->txtStartNode->text(), "100");
    f->show();
    QApplication::processEvents();
    shoot(*f, "frmStartNode");
    // Typed after the offered number, which the box selects as it opens.
    QTest::keyClick(f->txtStartNode, Qt::Key_End);
    QTest::keyClicks(f->txtStartNode, "a.-5");
    EXPECT_EQ(f->txtStartNode->text(), "1005");
    f->txtStartNode->setText("0");
    bool cancel = false;
    f->txtStartNode_Validate(cancel);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text, "The start node must be between 1 and 9990");
    EXPECT_EQ(f->txtStartNode->palette().color(QPalette::Base), QColor(255, 0, 0));
    f->txtStartNode->setText("100");
    bool opened = false;
    f->showAddPipe = [&] {
        opened = true;
        EXPECT_EQ(s.IntVars[iv::SourceNode], 100);
        frmAddPipe a(s);
        EXPECT_EQ(a.windowTitle(), "Adding a pipe - start node = 100");
        EXPECT_EQ(a.Text1->toPlainText(), "No upstream pipe yet");
        a.et[et::EndNode]->setText("110");
        a.et[et::Length]->setText("3");
        a.cmdAddPipe_Click();
        EXPECT_EQ(a.lastResult().outcome, AddPipeOutcome::Added);
    };
    p.ui.host.allowUnscripted = true; // the checker's questions on a one-pipe network
    f->cmdOK_Click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(s.net.PipeInts(1, pi::StartNode), 100);
    EXPECT_EQ(s.net.PipeInts(1, pi::EndNode), 110);
    EXPECT_EQ(s.net.PipeInts(1, pi::ProjectLineNo), 19);
    EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 1], "END");
    EXPECT_EQ(p.app.status.count(1), 1u);
    QApplication::processEvents();
}

TEST(StartNodeDialog, ZeroGivesNodeOne) {
    PipeProject p(std::vector<std::string>{});
    Session& s = p.s();
    s.IntVars[iv::PipeCount] = 0;
    s.sd[sdv::ProjectFilePath] = "C:\\JOBS\\NEW.QOR";
    auto* f = new frmStartNode(s);
    f->txtStartNode->setText("0");
    f->showAddPipe = [] {};
    f->cmdOK_Click();
    EXPECT_EQ(s.IntVars[iv::SourceNode], 1);
    EXPECT_EQ(s.net.PipeInts(0, pi::ProjectLineNo), 18);
    QApplication::processEvents();
}

// A named project with no pipes yet, its pipe data file at hand.
void startingANetwork(Session& s) {
    s.IntVars[iv::PipeCount] = 0;
    s.sd[sdv::ProjectFilePath] = "C:\\JOBS\\NEW.QOR"; // named: no save dialog
    s.PdtFolder = shippedPipeDataFolder();
    s.sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
}

// The start node box, and every entry designers type and paste: it takes
// digits and blanks, the user's digits as its own; a number beyond 9990,
// however many digits it has, is told by the box's own message and taken as
// 9990 by OK, never the end of the program. Typed, each mark is left out as
// its key is; pasted, a decimal number enters its whole part, and a grouped
// one, whose whole part that is not, or one beyond any, nothing: the box
// left empty is told and taken as node 1 by OK.
TEST(StartNodeDialog, WhatEntersTheStartNodeBoxIsReadWhole) {
    auto S = [](double v) { return stored(v); };
    // Typed, "1 234,5" is "1 2345" (its comma refused): no number, told as
    // outside the range, the node 1; never 12345 brought to 9990.
    const Outcomes typed{S(1400), S(9990), S(9990), S(9990), S(25), S(1), S(1), S(25), S(12)};
    const Outcomes pasted{S(1), S(9990), S(9990), S(1), S(2), S(1234), S(1234), S(2), S(12)};
    auto startWith = [](const QString& text, Road road, const std::function<void(Session&, ScriptedUiHost&)>& check) {
        PipeProject p(std::vector<std::string>{});
        Session& s = p.s();
        startingANetwork(s);
        winhelp::LastTrapReports reports(s);
        const int trapped = untrapped();
        auto* f = new frmStartNode(s);
        f->showAddPipe = [] {};
        f->show();
        QApplication::setActiveWindow(f);
        enterByRoad(f->txtStartNode, text, road);
        QTest::keyClick(f->txtStartNode, Qt::Key_Tab);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        check(s, p.ui.host);
        EXPECT_EQ(untrapped(), trapped);
        QApplication::processEvents();
    };
    // The box's own message when the focus leaves it with no node of 1 to
    // 9990: one beyond, or none at all.
    auto toldOutOfRange = [](const ScriptedUiHost& host, bool outside) {
        ASSERT_EQ(host.messages.size(), outside ? 1u : 0u);
        if (outside) {
            EXPECT_EQ(host.messages[0].text, "The start node must be between 1 and 9990");
        }
    };
    forEachEntry([&](const EntryCase& c) {
        const double node = (c.road == Road::Typed ? typed : pasted)[c.index].value;
        startWith(c.entry.text, c.road, [&](Session& s, ScriptedUiHost& host) {
            toldOutOfRange(host, node == 9990 || node == 1);
            EXPECT_EQ(s.IntVars[iv::SourceNode], node);
        });
    });
    // More digits than a double holds.
    startWith(QString(400, u'7'), Road::Pasted, [&](Session& s, ScriptedUiHost& host) {
        toldOutOfRange(host, true);
        EXPECT_EQ(s.IntVars[iv::SourceNode], 9990);
    });
}

// A decimal pasted into the start node box reads as OK reads a number: the
// nearest node, halves to even ("12.5" node 12, "13.5" node 14), never its
// whole part alone.
TEST(StartNodeDialog, APastedDecimalIsTheNearestNodeHalvesToEven) {
    const struct {
        const char* pasted;
        const char* shown;
        int node;
    } cases[] = {{"12.5", "12", 12}, {"13.5", "14", 14}, {"99.9", "100", 100}, {"12.7", "13", 13},
                 {"12,4", "12", 12},  {"9990.5", "9990", 9990}, {"2.5e1", "25", 25}};
    for (PasteRoad road : PasteRoads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(pasteRoadName(road) + ", " + c.pasted);
            PipeProject p(std::vector<std::string>{});
            Session& s = p.s();
            startingANetwork(s);
            auto* f = new frmStartNode(s);
            f->showAddPipe = [] {};
            f->show();
            QApplication::setActiveWindow(f);
            f->txtStartNode->setFocus();
            f->txtStartNode->selectAll();
            pasteByRoad(f->txtStartNode, c.pasted, road);
            EXPECT_EQ(f->txtStartNode->text().toStdString(), c.shown);
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
            EXPECT_TRUE(p.ui.host.messages.empty());
            EXPECT_EQ(s.IntVars[iv::SourceNode], c.node);
            QApplication::processEvents();
        }
    }
}

TEST(StartNodeDialog, ClosedByOpeningAProject) {
    PipeProject p(std::vector<std::string>{});
    showStartNode(p.s(), nullptr, false);
    QApplication::processEvents();
    bool found = false;
    for (QWidget* w : QApplication::topLevelWidgets()) found |= w->objectName() == "frmStartNode" && w->isVisible();
    EXPECT_TRUE(found);
    closeStartNode();
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "frmStartNode" && w->isVisible());
}

} // namespace
} // namespace qor::test
