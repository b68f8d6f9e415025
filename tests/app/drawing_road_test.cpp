#include <QDialog>
#include <QApplication>
// The drawing in the whole program as a designer uses it: F9, two heads
// clicked on the drawing, F12 calculates with those two operating; Esc leaves
// the head choice; a press in the add command keeps the node it picked.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "calculation/ui/calc_windows.h"
#include "drawing/ui/drawing_area.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/main_drawing.h"
#include "mainwindow/ui/qorf03.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "platform/paths.h"
#include "projectfiles/undo_store.h"
#include "support/ui/scripted_modal_host.h"
#include "support/scripted_uihost.h"
#include "support/program_folder.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

struct DrawingRoad : ::testing::Test {
    test::TempDir prog, config, docs;
    test::ScopedScriptedUi ui;
    test::WitnessedSession s;
    StartupResult r;

    void SetUp() override {
        test::copyShippedProgramFolder(prog.path());
        s.ProgramFolder = prog.str();
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
        ui.host.allowUnscripted = true;
        ui.attach(s);
        r = runStartup(s, {prog.str() + "/Examples/Example1.QOR", "/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        ASSERT_TRUE(r.projectOpened);
        r.mainWindow->resize(1280, 800);
        QApplication::setActiveWindow(r.mainWindow.get());
        QApplication::processEvents();
        r.mainWindow->drawView();
        ui.host.clear();
    }
    void TearDown() override {
        r.mainWindow.reset();
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    QORF03& w() { return *r.mainWindow; }
    DrawingArea& area() { return drawingArea(w()); }
    // The drawn end point of a pipe, in pixels of the drawing area.
    QPoint endOf(int p) {
        return {int(std::lround(s.net.PipeScreenXY(p, sxy::EndX) * area().width() / 640)),
                int(std::lround(s.net.PipeScreenXY(p, sxy::EndY) * area().height() / 480))};
    }
    QPoint midOf(int p) {
        const double x = (s.net.PipeScreenXY(p, sxy::StartX) + s.net.PipeScreenXY(p, sxy::EndX)) / 2;
        const double y = (s.net.PipeScreenXY(p, sxy::StartY) + s.net.PipeScreenXY(p, sxy::EndY)) / 2;
        return {int(std::lround(x * area().width() / 640)), int(std::lround(y * area().height() / 480))};
    }
    void key(Qt::Key k) { QTest::keyClick(&w(), k); }
};

TEST_F(DrawingRoad, F9TwoHeadsClickedAndF12CalculatesWithThoseTwo) {
    key(Qt::Key_F9);
    ASSERT_EQ(s.IntVars[iv::CommandMode], 17);
    const int a = 9, b = 14; // pipes ending at nodes 120 and 220, each with a head
    QTest::mouseClick(&area(), Qt::LeftButton, {}, endOf(a));
    QTest::mouseClick(&area(), Qt::LeftButton, {}, endOf(b));
    const int ha = s.net.PipeInts(a, pi::HeadRow), hb = s.net.PipeInts(b, pi::HeadRow);
    ASSERT_GT(ha, 0);
    ASSERT_GT(hb, 0);
    EXPECT_EQ(s.IntVars[iv::OperatingHeadCount], 2);
    EXPECT_EQ(w().panel(1)->text(), " 2 heads =   18.000 m2: Select heads - press F12 to calculate");

    std::vector<std::string> shown;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        shown.push_back(d.objectName().toStdString());
        if (auto* ok = d.findChild<QPushButton*>("cmbOK")) {
            ok->click();
            return;
        }
        d.reject();
    };
    key(Qt::Key_F12);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "frmCalcSummary"), shown.end());
    EXPECT_EQ(s.IntVars[iv::CalcState], 3);
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        const bool chosen = h == ha || h == hb;
        EXPECT_EQ(s.net.HeadSelected[h], chosen ? 1 : 0) << h;
        if (chosen)
            EXPECT_GT(s.net.HeadFloats(h, hf::HeadFlow), 0) << h;
        else
            EXPECT_EQ(s.net.HeadFloats(h, hf::HeadFlow), 0) << h;
    }
    EXPECT_NEAR(s.FloatVars[fv::SourceFlow], s.net.HeadFloats(ha, hf::HeadFlow) + s.net.HeadFloats(hb, hf::HeadFlow),
                0.01);
}

TEST_F(DrawingRoad, EscLeavesTheHeadChoiceAndAPressKeepsItsPick) {
    key(Qt::Key_F9);
    ASSERT_EQ(s.IntVars[iv::CommandMode], 17);
    key(Qt::Key_Escape);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_EQ(w().panel(3)->text(), "VIEW");
    key(Qt::Key_F2);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);

    // Whatever else a press feeds, the add command keeps the node it picked:
    // the end of pipe 3 (node 30), where pipe 7 starts and is nearer by its
    // midpoint.
    w().click("Dadd");
    ASSERT_EQ(s.IntVars[iv::CommandMode], 1);
    QTest::mousePress(&area(), Qt::LeftButton, {}, endOf(3));
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 3);
    // The release opens the add-pipe dialog from that node.
    bool opened = false;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.expect("frmAddPipe", [&](QDialog& shown) {
        auto* d = &shown;
        opened = d->objectName() == "frmAddPipe";
        EXPECT_EQ(d->windowTitle(), "Adding a pipe - start node = 30");
        d->reject();
    });
    QTest::mouseRelease(&area(), Qt::LeftButton, {}, endOf(3));
    EXPECT_TRUE(opened);
}

// The add dialog over the drawing: the network stays drawn as it was while
// the dialog is open, and Esc ends the add command as Cancel does, with the
// view-mode prompt.
TEST_F(DrawingRoad, TheAddDialogKeepsTheDrawingAndEscReturnsToViewMode) {
    w().click("Dadd");
    ASSERT_EQ(s.IntVars[iv::CommandMode], 1);
    QTest::mousePress(&area(), Qt::LeftButton, {}, endOf(3));
    QApplication::processEvents();
    const QImage before = area().picture().copy();
    const std::vector<unsigned char> drawn = s.drawing.PipeDrawn;
    bool opened = false;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.expect("frmAddPipe", [&](QDialog& shown) {
        auto* d = &shown;
        opened = d->objectName() == "frmAddPipe";
        QApplication::processEvents();
        EXPECT_TRUE(area().picture() == before) << "the drawing changed while the dialog is open";
        EXPECT_EQ(s.drawing.PipeDrawn, drawn);
        EXPECT_EQ(w().panel(1)->text(), "Plan - Enter details of this new pipe");
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
    });
    QTest::mouseRelease(&area(), Qt::LeftButton, {}, endOf(3));
    ASSERT_TRUE(opened);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_EQ(w().panel(3)->text(), "VIEW");
    EXPECT_EQ(w().panel(1)->text(), "Plan - click mouse near centre of a pipe to review its information");
}

TEST_F(DrawingRoad, BreakMoveAndTypeOpenTheirDialogsFromTheDrawing) {
    const int pipes = s.IntVars[iv::PipeCount];
    const int entries = s.undo.HistoryCurrent;
    s.IntVars[iv::DataChanged] = 0;
    // Break: the press on a pipe's middle opens the break dialog; "1/2" and Break.
    w().click("Dbreak");
    ASSERT_EQ(s.IntVars[iv::CommandMode], 2);
    std::string opened;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.expect("frmBreakCommand", [&](QDialog& shown) {
        auto* d = &shown;
        opened = d->objectName().toStdString();
        d->findChild<QPushButton*>("cmdhalfPipeLength")->click();
        d->findChild<QPushButton*>("cmbBreak")->click();
    });
    QTest::mouseClick(&area(), Qt::LeftButton, {}, midOf(3));
    EXPECT_EQ(opened, "frmBreakCommand");
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + 1);
    EXPECT_NE(s.sd[sdv::OperationLabel].find("broken in two"), std::string::npos);
    // The edit's road: one undo entry holding the broken network under its
    // label, the project changed, and re-checked (the checker counted the
    // new pipe from the lines).
    ASSERT_EQ(s.undo.HistoryCurrent, entries + 1);
    EXPECT_EQ(undoEntriesOffered(s.undo).front(), entries + 1);
    EXPECT_EQ(undoEntryLabel(s.undo, entries + 1).rfind(s.sd[sdv::OperationLabel] + " at ", 0), 0u)
        << undoEntryLabel(s.undo, entries + 1);
    const int slot = s.undo.UndoHistory[std::size_t(entries + 1)][0];
    ASSERT_EQ(s.undo.UndoHistory[std::size_t(entries + 1)][1], s.IntVars[iv::LastProjectLine]);
    for (int i = 1; i <= s.IntVars[iv::LastProjectLine]; ++i)
        EXPECT_EQ(s.undo.UndoSnapshots[std::size_t(slot)][std::size_t(i)], s.ProjectLines[std::size_t(i)]) << i;
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7) << "the break ends in view mode";
    w().drawView();

    // Move: the move dialog opens for the picked pipe; Cancel leaves it.
    w().click("Dmove");
    opened.clear();
    modal.expect("QORF28", [&](QDialog& shown) {
        auto* d = &shown;
        opened = d->objectName().toStdString();
        d->findChild<QPushButton*>("cmdCancel")->click();
    });
    QTest::mouseClick(&area(), Qt::LeftButton, {}, midOf(2));
    EXPECT_EQ(opened, "QORF28");
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);

    // Type a pipe: the dialog opens at the picked node and takes the line.
    w().click("Tpipe");
    ASSERT_EQ(s.IntVars[iv::AddByTyping], 1);
    opened.clear();
    modal.expect("QORF34", [&](QDialog& shown) {
        auto* d = &shown;
        opened = d->windowTitle().toStdString();
        d->findChild<QLineEdit*>("Text1")->setText("7001 25 2.5 N 1 0");
        d->findChild<QPushButton*>("Command1")->click();
    });
    QTest::mouseClick(&area(), Qt::LeftButton, {}, endOf(2));
    const int start = s.IntVars[iv::NewPipeStartNode];
    EXPECT_EQ(opened, "Add a pipe at node " + std::to_string(start) + " ");
    EXPECT_EQ(s.net.PipeInts(pipes + 2, pi::StartNode), start);
    EXPECT_EQ(s.net.PipeInts(pipes + 2, pi::EndNode), 7001);
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + 2);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 1) << "adding goes on";
}

// File New on an open project, Apply in the project data window: the status
// bar shows the empty project, and once the main window is active again the
// first-pipe dialog opens for the source node.
TEST_F(DrawingRoad, FileNewAndApplyOpenTheFirstPipeDialog) {
    const std::string before = w().panel(2)->text().toStdString();
    ASSERT_EQ(before.rfind("P:", 0), 0u) << before;
    ASSERT_NE(before.rfind("P:0 ", 0), 0u) << before;
    std::string opened, size, errors;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        if (d.objectName() != "QORF02") { // the summary of any check
            d.reject();
            return;
        }
        opened = d.objectName().toStdString();
        size = w().panel(2)->text().toStdString();
        errors = w().panel(5)->text().toStdString();
        d.show();
        QTest::mouseClick(d.findChild<QPushButton*>("cmdApply"), Qt::LeftButton);
    };
    w().menuItem("Fnew")->trigger();
    EXPECT_EQ(opened, "QORF02");
    EXPECT_EQ(size, "P:0 L:0 H:0 A:0.0m2");
    EXPECT_EQ(errors, "[ON]");
    // The project data window has gone: the main window is active again.
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    QApplication::processEvents();
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmStartNode" && top->isVisible()) {
            ++shown;
            EXPECT_FALSE(top->isModal());
        }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 1);
    EXPECT_EQ(w().panel(3)->text().toStdString(), "ADD");
    EXPECT_EQ(w().panel(1)->text().toStdString(), "Plan - No pipes yet specified");
    EXPECT_EQ(w().panel(2)->text().toStdString(), "P:0 L:0 H:0 A:0.0m2");
    EXPECT_EQ(s.IntVars[iv::NewProjectPending], 0);
    // Once only.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&w());
    QApplication::processEvents();
    shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        shown += top->objectName() == "frmStartNode" && top->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    closeStartNode();
    QApplication::processEvents();
}

// An undo brings back the project as it was; the status bar counts that
// project, not the one the undo left.
TEST_F(DrawingRoad, UndoShowsTheFiguresOfTheProjectItRestores) {
    const std::string size = w().panel(2)->text().toStdString();
    QTest::mouseClick(w().panel(5), Qt::LeftButton); // error reporting off
    ASSERT_EQ(w().panel(5)->text().toStdString(), "[OFF]");
    // A typed pipe of a pipe type the project has not: the checker counts it
    // (its summary window is closed as it comes).
    std::vector<std::string> summaries;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        summaries.push_back(d.objectName().toStdString());
        d.reject();
    };
    w().menuItem("Tpipe")->trigger();
    modal.expect("QORF34", [&](QDialog& shown) {
        auto* d = &shown;
        QTest::keyClicks(d->findChild<QLineEdit*>("Text1"), "7001 25 2.5 N 99 0");
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    QTest::mouseClick(&area(), Qt::LeftButton, {}, endOf(2));
    const std::string errors = w().panel(5)->text().toStdString();
    ASSERT_EQ(errors.rfind("Err #: ", 0), 0u) << errors;
    EXPECT_EQ(summaries, std::vector<std::string>{"frmCalcSummary"});
    EXPECT_NE(w().panel(2)->text().toStdString(), size);
    QTest::keyClick(&w(), Qt::Key_Escape);
    w().menuItem("FundoOneStep")->trigger();
    EXPECT_EQ(w().panel(2)->text().toStdString(), size);
    EXPECT_EQ(w().panel(5)->text().toStdString(), "[OFF]");
}

} // namespace

