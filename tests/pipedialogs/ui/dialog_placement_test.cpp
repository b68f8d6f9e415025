// Where the pipe dialogs open: each is opened through the function its
// command calls and must stand whole within the screen's free area, centred
// there, or (the type-a-pipe dialog) beside the click that opened it. The
// test runs on whatever screen the platform gives; ctest runs it also on
// 1600 x 1000 and 1366 x 768 screens (QOR_TEST_SCREEN names the size).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <optional>

#include "pipe_project.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "pipedialogs/ui/frm_edit_pipe.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "pipedialogs/ui/frm_undo.h"
#include "pipedialogs/ui/qorf28.h"
#include "pipedialogs/ui/qorf31.h"
#include "pipedialogs/ui/qorf34.h"
#include "projectfiles/undo_store.h"
#include "support/ui/scripted_modal_host.h"

namespace qor::test {
namespace {

const std::vector<std::string> Network = {
    "   1  100  50   3.000 N           1  0",         " 100  110  50   3.000 N           1  0",
    " 110  111  50   3.000 E           1  0   1  9.000", " 111  112  50   3.000 E           1  0",
    " 112  115  50   3.000 N           1  0",         " 100  210  50   3.000 E           1  0"};

QRect freeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The main window as the dialogs see it: over the whole free area, its
// drawing area filling it.
struct MainWindowStandIn {
    QWidget window;
    QWidget* area = new QWidget(&window);
    MainWindowStandIn() {
        window.setGeometry(freeArea());
        area->setGeometry(0, 0, window.width(), window.height());
        window.show();
        QApplication::processEvents();
    }
};

class DialogsOnScreen : public ::testing::Test {
protected:
    DialogsOnScreen() : p(Network) {
        host.attach(p.s());
        p.s().sd[sdv::ViewTitle] = "Plan";
        // Two recorded changes for the undo list.
        for (int k = 1; k <= 2; ++k) {
            p.s().sd[sdv::OperationLabel] = "Change " + std::to_string(k);
            Revert(p.s());
        }
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    }
    PipeProject p;
    ScriptedModalHost host;
    MainWindowStandIn main;
};

TEST_F(DialogsOnScreen, TheScreenIsTheOneAskedFor) {
    const char* want = std::getenv("QOR_TEST_SCREEN");
    if (!want) GTEST_SKIP() << "no screen size asked for";
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString(), want);
}

// Each dialog opened as the user meets it; the frame measured as it shows.
TEST_F(DialogsOnScreen, EveryDialogOpensWholeAndCentred) {
    Session& s = p.s();
    struct Case {
        const char* name;   // object name of the dialog
        bool modal;         // opened through the modal host, else left open
        std::function<void()> open;
        std::function<void(QDialog&)> thenDo; // what the user does next, may grow it
    };
    QWidget* window = &main.window;
    const Case cases[] = {
        {"frmAddPipe", true, [&] { s.IntVars[iv::SelectedPipe] = 2; showAddPipe(s, window); }, {}},
        {"frmEditPipe", true, [&] { s.IntVars[iv::SelectedPipe] = 3; showEditPipe(s, window, true); }, {}},
        {"frmEditPipe", false, [&] { s.IntVars[iv::SelectedPipe] = 3; showEditPipe(s, window, false); }, {}},
        {"frmBreakCommand", true, [&] { s.IntVars[iv::SelectedPipe] = 2; showBreakPipe(s, window); }, {}},
        {"QORF28", true, [&] { s.IntVars[iv::SelectedPipe] = 4; showMovePipe(s, window); }, {}},
        {"QORF31", true, [&] { showRepeatGroup(s, window); },
         [](QDialog& d) {
             // The group found shows the lower frame; the copy button follows.
             QTest::keyClicks(d.findChild<QLineEdit*>("Text1"), "110");
             QTest::keyClicks(d.findChild<QLineEdit*>("Text2"), "115");
             QTest::keyClicks(d.findChild<QLineEdit*>("Text4"), "210");
         }},
        {"frmUndo", true, [&] { showUndoList(s, window); }, {}},
        {"frmStartNode", true, [&] { showStartNode(s, window, true); }, {}},
        {"frmStartNode", false, [&] { showStartNode(s, window, false); }, {}},
        {"QORF34", true, [&] { showTypePipe(s, window, nullptr); }, {}},
    };
    const QRect free = freeArea();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.modal ? " modal" : " modeless"));
        std::optional<QRect> shown, after;
        auto measure = [&](QDialog& d) {
            QApplication::processEvents();
            shown = d.frameGeometry();
            if (c.thenDo) {
                c.thenDo(d);
                QApplication::processEvents();
                after = d.frameGeometry();
            }
            d.reject();
        };
        if (c.modal) host.expect(c.name, measure);
        c.open();
        if (!c.modal) {
            QDialog* d = nullptr;
            for (QDialog* w : window->findChildren<QDialog*>())
                if (w->isVisible() && w->objectName() == c.name) d = w;
            ASSERT_NE(d, nullptr);
            measure(*d);
        }
        ASSERT_TRUE(shown.has_value());
        const QRect f = *shown;
        EXPECT_TRUE(free.contains(f)) << "frame " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height()
                                      << " on " << free.width() << "x" << free.height();
        // Top = (screen height - form height) / 2, Left likewise, the form
        // measured with its frame.
        EXPECT_NEAR(f.left() - free.left(), (free.width() - f.width()) / 2.0, 1.0);
        EXPECT_NEAR(f.top() - free.top(), (free.height() - f.height()) / 2.0, 1.0);
        if (after) {
            EXPECT_TRUE(free.contains(*after)) << "after the next step";
            EXPECT_EQ(after->size(), f.size()) << "the dialog keeps its size";
        }
    }
}

// The type-a-pipe dialog opens beside the click, and near the drawing
// area's edges on the click's other side, always whole on the screen.
TEST_F(DialogsOnScreen, TheTypedPipeDialogOpensBesideTheClick) {
    Session& s = p.s();
    s.IntVars[iv::SelectedPipe] = 2;
    constexpr double TwipsPx = 15;
    s.FloatVars[fv::ViewTransform] = main.area->width() * TwipsPx;
    s.FloatVars[fv::ViewTransform + 1] = main.area->height() * TwipsPx;
    s.FloatVars[fv::DrawingAreaPos] = 0;
    s.FloatVars[fv::DrawingAreaPos + 1] = 0;
    const QRect free = freeArea();
    struct Click { double x, y; bool beside; };
    for (const Click c : {Click{320, 240, true}, Click{639, 240, false}, Click{320, 479, false}, Click{639, 479, false},
                          Click{0, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        s.FloatVars[fv::ClickPointX] = c.x;
        s.FloatVars[fv::ClickPointY] = c.y;
        std::optional<QRect> shown;
        host.expect("QORF34", [&](QDialog& d) {
            QApplication::processEvents();
            shown = d.frameGeometry();
            d.reject();
        });
        showTypePipe(s, &main.window, main.area);
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(free.contains(*shown)) << shown->x() << "," << shown->y() << " " << shown->width() << "x"
                                           << shown->height();
        if (c.beside) {
            // 50 twips right of and below the click.
            const QPoint click = main.area->mapToGlobal(
                QPoint(int(c.x / 640 * main.area->width()), int(c.y / 480 * main.area->height())));
            EXPECT_NEAR(shown->left(), click.x() + 50 / TwipsPx, 1.0);
            EXPECT_NEAR(shown->top(), click.y() + 50 / TwipsPx, 1.0);
        }
    }
}

} // namespace
} // namespace qor::test
