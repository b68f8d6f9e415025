// The command modes of the main window's drawing driven by real mouse and key
// events: the designer's road through head choice and calculation, Esc, the
// right button and its pop-up, the rubber band of the head box, delete by
// mouse and the double click.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "checker/checker.h"
#include "core/error_log.h"
#include "platform/errors.h"
#include "platform/uihost.h"
#include "drawing/ui/drawing_area.h"
#include "drawing/view_commands.h"
#include "main_window_fixture.h"
#include "mainwindow/ui/main_drawing.h"
#include "pipedialogs/ui/frm_edit_pipe.h"
#include "projectfiles/project_reader.h"
#include "tools/ui/qorf36.h"
#include "support/ui/screenshots.h"
#include "support/header_lines_in.h"

using namespace qor;

namespace {

struct Point {
    double x, y;
};

// The small project with a third head: pipes 1 source-10, 2 10-20, 3 20-30
// (head), 4 20-40 (head), 5 10-50 (head).
struct DrawingModes : test::MainWindowCommandsFixture {
    void SetUp() override {
        test::MainWindowCommandsFixture::SetUp();
        std::string t = test::readFile(project("Job.QOR"));
        addPipeLine(t, "   10   50   25    3.000 S       1   0   1   12.000");
        const auto path = jobs / "Heads.QOR";
        test::writeFile(path, t);
        ui.host.allowUnscripted = true;
        ASSERT_TRUE(readin(s, path.string()));
        qor::test::setHeader(s, hl::WaterSupply, "None"); // no pump pre-run
        checkPrjData(s, CheckMode::Full);
        ASSERT_EQ(s.IntVars[iv::PipeCount], 5);
        ASSERT_EQ(s.IntVars[iv::HeadCount], 3);
        ui.host.clear();
        ui.host.allowUnscripted = false;
        installViewCommands(*w);
        w->show();
        w->resize(1280, 800);
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        w->drawView();
        setMainViewMode(*w);
    }
    DrawingArea& area() { return drawingArea(*w); }
    QPoint pixel(Point p) {
        return {int(std::lround(p.x * area().width() / 640)), int(std::lround(p.y * area().height() / 480))};
    }
    Point end(int p) { return {s.net.PipeScreenXY(p, sxy::EndX), s.net.PipeScreenXY(p, sxy::EndY)}; }
    Point mid(int p) {
        return {(s.net.PipeScreenXY(p, sxy::StartX) + end(p).x) / 2, (s.net.PipeScreenXY(p, sxy::StartY) + end(p).y) / 2};
    }
    int head(int p) { return s.net.PipeInts(p, pi::HeadRow); }
    int mode() { return s.IntVars[iv::CommandMode]; }
    void key(Qt::Key k) { QTest::keyClick(w.get(), k); }
    void click(Point p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(&area(), b, {}, pixel(p)); }
};

TEST_F(DrawingModes, F9TwoHeadsAndF12CalculatesWithThoseTwo) {
    key(Qt::Key_F9);
    ASSERT_EQ(mode(), 17);
    click(end(3));
    click(end(5));
    EXPECT_EQ(w->panel(1)->text(), " 2 heads =   24.000 m2: Select heads - press F12 to calculate");
    EXPECT_EQ(mode(), 17);

    ui.host.allowUnscripted = true;
    key(Qt::Key_F12);
    EXPECT_EQ(s.net.HeadSelected[head(3)], 1);
    EXPECT_EQ(s.net.HeadSelected[head(4)], 0);
    EXPECT_EQ(s.net.HeadSelected[head(5)], 1);
    EXPECT_GT(s.net.HeadFloats(head(3), hf::HeadFlow), 0);
    EXPECT_GT(s.net.HeadFloats(head(5), hf::HeadFlow), 0);
    EXPECT_EQ(s.net.HeadFloats(head(4), hf::HeadFlow), 0) << "the head not chosen does not flow";
    EXPECT_NEAR(s.FloatVars[fv::SourceFlow],
                s.net.HeadFloats(head(3), hf::HeadFlow) + s.net.HeadFloats(head(5), hf::HeadFlow), 0.5);
}

TEST_F(DrawingModes, EscInHeadChoiceReturnsToViewModeAndStaysThere) {
    key(Qt::Key_F9);
    click(end(3));
    ASSERT_EQ(s.IntVars[iv::OperatingHeadCount], 1);
    QTest::keyClick(&area(), Qt::Key_Escape);
    EXPECT_EQ(mode(), 7);
    EXPECT_EQ(w->panel(3)->text(), "VIEW");
    // A calculation that did not complete leaves the checked state behind;
    // the redraws of F2 must not bring the head choice back.
    s.IntVars[iv::CalcState] = 2;
    key(Qt::Key_F2);
    EXPECT_EQ(mode(), 7);
    click(end(5));
    EXPECT_EQ(s.IntVars[iv::OperatingHeadCount], 1) << "a click in view mode switches no head";

    // Esc reaches the drawing wherever the focus is in the main window.
    key(Qt::Key_F9);
    ASSERT_EQ(mode(), 17);
    key(Qt::Key_Escape);
    EXPECT_EQ(mode(), 7);
}

TEST_F(DrawingModes, RightPressOpensTheDisplayPopUp) {
    w->click("Dbreak");
    ASSERT_EQ(mode(), 2);
    QTest::mousePress(&area(), Qt::RightButton, {}, pixel(mid(2)));
    EXPECT_EQ(mode(), 7);
    EXPECT_EQ(w->panel(3)->text(), "BREAK") << "only the register changes";
    QMenu* menu = w->displayMenu();
    ASSERT_TRUE(menu->isVisible());
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    EXPECT_EQ(captions.size(), 17);
    EXPECT_EQ(captions.front(), "No Text");
    EXPECT_EQ(captions.back(), "Head Densities");
    // Centred on the pointer.
    const QPoint at = area().mapToGlobal(pixel(mid(2)));
    EXPECT_LE(std::abs(menu->geometry().center().x() - at.x()), 2);
    EXPECT_TRUE(menu->grab().save(qor::test::screenshotPath("display_popup.png")));
    QTest::mouseRelease(&area(), Qt::RightButton, {}, pixel(mid(2)));

    menu->actions().at(3)->trigger(); // "Pipe Length"
    EXPECT_EQ(s.IntVars[iv::PipeLabelItem], 3);
    menu->hide();
    EXPECT_TRUE(w->grab().save(qor::test::screenshotPath("drawing_pipe_lengths.png")));
}

TEST_F(DrawingModes, HeadBoxRubberBandAndRelease) {
    key(Qt::Key_F11);
    ASSERT_EQ(mode(), 18);
    // A box round the heads of pipes 3 and 4, dragged from bottom right.
    const Point e3 = end(3), e4 = end(4);
    const Point a{std::max(e3.x, e4.x) + 20, std::max(e3.y, e4.y) + 20};
    const Point b{std::min(e3.x, e4.x) - 20, std::min(e3.y, e4.y) - 20};
    const Point m{(a.x + b.x) / 2 + 7, (a.y + b.y) / 2 + 3};
    QTest::mousePress(&area(), Qt::LeftButton, {}, pixel(a));
    // The press has highlighted the pipe it picked; the band comes after.
    const QImage before = area().picture().copy();
    QTest::mouseMove(&area(), pixel(m));
    QTest::mouseMove(&area(), pixel(b));
    EXPECT_EQ(area().drawMode(), DrawMode::NotXorPen);
    const QImage band = area().picture().copy();
    EXPECT_TRUE(w->grab().save(qor::test::screenshotPath("head_box_band.png")));

    // Only the outline of the last box differs from the picture, in red: the
    // box to the middle point was taken off again.
    const QRect outline = QRect(pixel(b), pixel(a)).normalized();
    int red = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            if (band.pixel(x, y) == before.pixel(x, y)) continue;
            const bool onOutline = (std::abs(x - outline.left()) <= 1 || std::abs(x - outline.right()) <= 1 ||
                                    std::abs(y - outline.top()) <= 1 || std::abs(y - outline.bottom()) <= 1) &&
                                   outline.adjusted(-1, -1, 1, 1).contains(x, y);
            ASSERT_TRUE(onOutline) << x << "," << y;
            if (QColor(band.pixel(x, y)) == QColor(128, 0, 0)) ++red;
        }
    EXPECT_GT(red, outline.width()) << "the band is red on the white drawing";

    QTest::mouseRelease(&area(), Qt::LeftButton, {}, pixel(b));
    EXPECT_EQ(area().drawMode(), DrawMode::CopyPen);
    EXPECT_EQ(s.net.HeadSelected[head(3)], 1);
    EXPECT_EQ(s.net.HeadSelected[head(4)], 1);
    EXPECT_EQ(s.net.HeadSelected[head(5)], 0);
    EXPECT_EQ(w->panel(1)->text(), " 2 heads =   24.000 sq.m - draw another zoom box or press F12 to calculate");
    EXPECT_EQ(mode(), 18);
    EXPECT_EQ(s.IntVars[iv::HeadBoxStage], 1);
    EXPECT_TRUE(w->grab().save(qor::test::screenshotPath("head_box_done.png")));
}

TEST_F(DrawingModes, DeleteByMouseAsksAndDeletesTheBranch) {
    w->click("Ddel");
    EXPECT_EQ(w->panel(3)->text(), "DELETE");
    EXPECT_EQ(area().cursor().shape(), Qt::CrossCursor);
    ui.host.replies.push_back(MsgReply::Yes);
    click(mid(2));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("Do you really want to delete these 3 pipes shown in red?"),
              std::string::npos);
    EXPECT_EQ(s.IntVars[iv::PipeCount], 2);
    EXPECT_EQ(mode(), 7);
    EXPECT_EQ(w->panel(3)->text(), "VIEW");
}

TEST_F(DrawingModes, PipeEditCommandOpensTheDialogModalAndStays) {
    w->click("Dedit");
    ASSERT_EQ(mode(), 5);
    std::string title;
    bool modal = false;
    this->modal.expect("frmEditPipe", [&](QDialog& d) {
        auto* f = qobject_cast<frmEditPipe*>(&d);
        ASSERT_NE(f, nullptr);
        title = f->windowTitle().toStdString();
        modal = f->isModal();
        f->et[et::Length]->setText("4.5");
        f->cmdApply_Click();
        if (f->isVisible()) f->cmdCancel_Click();
    });
    click(mid(3));
    EXPECT_EQ(title, "Edit data for pipe 20 to  30");
    EXPECT_TRUE(modal);
    EXPECT_NEAR(s.net.PipeFloats(3, pf::HorizontalLength), 4.5, 1e-6);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Edited pipe 20 to  30");
    EXPECT_EQ(mode(), 5); // the next click edits the next pipe
}

TEST_F(DrawingModes, DoubleClickOpensTheEditWindowBesideTheDrawing) {
    // As the window system delivers a double click: press, release, press,
    // double click, release.
    QTest::mouseClick(&area(), Qt::LeftButton, {}, pixel(mid(3)));
    QTest::mousePress(&area(), Qt::LeftButton, {}, pixel(mid(3)));
    QTest::mouseDClick(&area(), Qt::LeftButton, {}, pixel(mid(3)));
    QTest::mouseRelease(&area(), Qt::LeftButton, {}, pixel(mid(3)));
    EXPECT_TRUE(ui.host.texts().empty());
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 3);
    frmEditPipe* f = loadedEditPipe(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->windowTitle(), "Edit data for pipe 20 to  30");
    // The drawing keeps taking clicks; the dialog keeps its pipe.
    QTest::mouseClick(&area(), Qt::LeftButton, {}, pixel(mid(2)));
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 2);
    EXPECT_EQ(f->pipe().row, 3);
    f->cmdCancel_Click();
}

// Opened beside the drawing by a double-click or in the edit command by
// Ctrl+E and a click, the edit dialog takes the focus in the length with its
// text selected: what is typed replaces the length.
TEST_F(DrawingModes, WhatIsTypedIntoTheEditDialogAsItOpensReplacesTheLength) {
    auto typeTheLength = [&](frmEditPipe& f, int pipe) {
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_EQ(QApplication::focusWidget(), f.et[et::Length]);
        const QString shown = QString::number(s.net.PipeFloats(pipe, pf::HorizontalLength), 'f', 3);
        EXPECT_EQ(f.et[et::Length]->text().toStdString(), shown.toStdString());
        QTest::keyClicks(QApplication::focusWidget(), "12");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(f.et[et::Length]->text().toStdString(), "12.000");
        f.cmdApply_Click();
        EXPECT_FALSE(f.isVisible());
    };
    QTest::mouseClick(&area(), Qt::LeftButton, {}, pixel(mid(3)));
    QTest::mousePress(&area(), Qt::LeftButton, {}, pixel(mid(3)));
    QTest::mouseDClick(&area(), Qt::LeftButton, {}, pixel(mid(3)));
    QTest::mouseRelease(&area(), Qt::LeftButton, {}, pixel(mid(3)));
    frmEditPipe* modeless = loadedEditPipe(w.get());
    ASSERT_NE(modeless, nullptr);
    typeTheLength(*modeless, 3);
    EXPECT_NEAR(s.net.PipeFloats(3, pf::HorizontalLength), 12, 1e-6);

    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(mode(), 5);
    bool shown = false;
    this->modal.expect("frmEditPipe", [&](QDialog& d) {
        shown = true;
        typeTheLength(*qobject_cast<frmEditPipe*>(&d), 4);
    });
    click(mid(4));
    EXPECT_TRUE(shown);
    EXPECT_NEAR(s.net.PipeFloats(4, pf::HorizontalLength), 12, 1e-6);
}

TEST_F(DrawingModes, InteractiveEditFromItsChooserToTheClickedPipes) {
    w->click("iedit");
    QORF36* chooser = w->findChild<QORF36*>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isVisible());
    chooser->oopt[1]->setChecked(true); // length
    chooser->Text1->setText("4.5");
    chooser->Command1->click();
    ASSERT_EQ(mode(), 20);
    click(mid(3));
    EXPECT_EQ(w->panel(1)->text().toStdString(),
              "Pipe number 3 length changed from  3 to  4.5" + s.sd[sdv::EditUnits]);
    EXPECT_DOUBLE_EQ(s.net.PipeFloats(3, pf::HorizontalLength), 4.5);
    click(mid(5));
    EXPECT_DOUBLE_EQ(s.net.PipeFloats(5, pf::HorizontalLength), 4.5);
    EXPECT_EQ(mode(), 20);
    key(Qt::Key_Escape);
    EXPECT_EQ(mode(), 7);
    delete chooser;
}

// Every modal window a command of the main window opens runs through the
// session's modal host, so that a test answers it as a user would and a
// window never waits in an event loop of its own.
TEST_F(DrawingModes, EveryModalWindowOfACommandRunsThroughTheModalHost) {
    struct Case {
        const char* window;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"frmEditText", [&] { w->click("mnuPdtEdit"); }},
        {"frmRenumberNode",
         [&] {
             w->click("Drenum");
             click(end(3));
         }},
        {"frmResequenceNodes", [&] { w->click("Drenode"); }},
        {"QORF37", [&] { w->click("treest"); }},
        {"QORF42", [&] { w->click("minicalc"); }},
        {"QOR39", [&] { w->click("Zinspec"); }},
        {"frmCalcSumCSVConfiger", [&] { w->showCalcCsvSettings(); }},
    };
    ui.host.allowUnscripted = true;
    installZoomCommands(*w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        bool driven = false;
        modal.expect(c.window, [&](QDialog& d) {
            driven = d.isVisible();
            d.reject();
        });
        c.command();
        EXPECT_TRUE(driven);
        EXPECT_FALSE(modal.pending());
        setMainViewMode(*w);
    }
}

// The UI host while the display has gone away for a moment: a turn of the
// message loop fails, and so do its first boxes; the boxes after them show
// (the scripted host records them).
class DisplayGoneUi final : public UiHost {
public:
    DisplayGoneUi(test::ScriptedUiHost& then, int failingBoxes) : then_(then), boxes_(failingBoxes) {}
    MsgReply messageBox(const MessageRequest& request) override {
        if (boxes_ > 0) {
            --boxes_;
            throw gone();
        }
        return then_.messageBox(request);
    }
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override {
        return then_.inputBox(prompt, title, defaultText);
    }
    void yield() override { throw gone(); }
    void setBusy(bool busy) override { then_.setBusy(busy); }

private:
    static QorError gone() { return QorError(err::PermissionDenied, "QOR", "The display cannot be reached"); }
    test::ScriptedUiHost& then_;
    int boxes_;
};

// The redraw after a Display item fails, and so do the redraw's own box and
// the item's report of it: no step of the item is left to trap the error.
// The item's last trap reports it in the standard form, and the window goes
// on taking the next item.
TEST_F(DrawingModes, AnErrorNoStepOfADisplayItemTrapsIsReportedAtItsRootAndTheProgramGoesOn) {
    QAction* item = w->displayMenu()->actions()[4];
    DisplayGoneUi gone(ui.host, 2);
    s.hosts.ui = &gone;
    EXPECT_NO_THROW(item->trigger());
    s.hosts.ui = &ui.host;
    EXPECT_EQ(ui.host.texts(),
              std::vector<std::string>{"The display cannot be reached\nin QOR.QORF03.munDisplayItem_Click at line 0"});
    EXPECT_EQ(s.IntVars[iv::PipeLabelItem], 4);

    ui.host.clear();
    w->displayMenu()->actions()[2]->trigger();
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.IntVars[iv::PipeLabelItem], 2);
}

// An error in a press, here the copy selection's redraw whose own box fails,
// is written to the error log and not shown; the press goes on, and so does
// the window.
TEST_F(DrawingModes, AnErrorInAPressIsLoggedNotShownAndTheWindowGoesOn) {
    w->click("dcsel");
    ASSERT_EQ(mode(), 22);
    DisplayGoneUi gone(ui.host, 1);
    s.hosts.ui = &gone;
    EXPECT_NO_THROW(QTest::mousePress(&area(), Qt::LeftButton, {}, pixel(mid(2))));
    s.hosts.ui = &ui.host;
    EXPECT_TRUE(ui.host.messages.empty());
    const std::string log = test::readFile(errorLogPath(s));
    EXPECT_NE(log.find("The display cannot be reached --- in QOR.QORF03.pic1_MouseDown /  12"), std::string::npos)
        << log;
    QTest::mouseRelease(&area(), Qt::LeftButton, {}, pixel(mid(2)));
    key(Qt::Key_Escape);
    EXPECT_EQ(mode(), 7);
    EXPECT_TRUE(ui.host.messages.empty());
}

} // namespace
