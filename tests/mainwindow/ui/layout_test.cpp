// The main window as it stands on screen: the drawing area between the
// toolbar bands and the status bar, the pan buttons on its edges and the
// status panels side by side, at the usual and at the smallest size.
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "core/ui/form_positions.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/ui/qorf03.h"
#include "support/scripted_uihost.h"
#include "support/ui/screenshots.h"
#include "support/witnessed_session.h"

using namespace qor;

namespace {

QRect inWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

void expectLaidOut(QORF03& w, const std::string& size) {
    SCOPED_TRACE(size);
    const QRect area = inWindow(w.pic1(), &w);
    const QRect bands = inWindow(w.coolBar(), &w);
    const QRect status = inWindow(w.statusBar(), &w);
    ASSERT_GT(area.height(), 0);
    // Below the bands, above the status bar, inside the window.
    EXPECT_GE(area.top(), bands.bottom() + 1);
    EXPECT_LE(area.bottom(), status.top() - 1);
    EXPECT_GE(area.left(), 0);
    EXPECT_LE(area.right(), w.width() - 1);
    // Every pan button, the S, SE and SW ones included, lies on the drawing area.
    for (int i = 0; i < 8; ++i) {
        const QRect b = inWindow(w.pan(i), &w);
        EXPECT_TRUE(area.contains(b)) << w.pan(i)->text().toStdString();
    }
    // The seven panels side by side within the status bar, none over another.
    for (int i = 1; i <= 7; ++i) {
        const QRect p = inWindow(w.panel(i), &w);
        EXPECT_GT(p.width(), 0) << "panel " << i;
        EXPECT_GE(p.left(), status.left()) << "panel " << i;
        EXPECT_LE(p.right(), status.right()) << "panel " << i;
        if (i > 1) {
            EXPECT_GT(p.left(), inWindow(w.panel(i - 1), &w).right()) << "panel " << i;
        }
    }
}

} // namespace

TEST(MainWindowLayout, DrawingAreaBetweenBandsAndStatusBarAtUsualAndSmallestSize) {
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    s.sd[sdv::ProductTitle] = "QOR";
    QORF03 w(s);
    w.Form_Load();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized); // as it opens
    // Restored, it fits the screen (the offscreen screen is smaller than the usual size).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w.width(), screen.width());
    EXPECT_LE(w.height(), screen.height());
    w.showNormal();
    w.resize(1280, 800);
    // Texts as long as a real project writes them.
    w.setStatusText(1, "Plan - click mouse near centre of a pipe to review its information");
    w.setStatusText(2, "P:22 L:0 H:16 A:144.0m2");
    w.setStatusText(3, "VIEW");
    w.setStatusText(4, "Plan");
    w.setStatusText(6, "1 : 430");
    for (int i = 0; i < 8; ++i) w.pan(i)->show(); // as a zoomed plan shows them
    expectLaidOut(w, "1280 x 800");
    w.grab().save(qor::test::screenshotPath("mainwindow_layout_1280x800.png"));
    EXPECT_EQ(w.panel(2)->width(), w.panel(2)->sizeHint().width()); // room for the whole text
    w.resize(100, 50);
    EXPECT_LT(w.widthTwips(), MainMinWidth + 10 * TwipsPerPixel); // near the smallest size
    EXPECT_LT(w.heightTwips(), MainMinHeight + 10 * TwipsPerPixel);
    expectLaidOut(w, "smallest");
    w.grab().save(qor::test::screenshotPath("mainwindow_layout_smallest.png"));
    // The counts keep room for their whole text; only the prompt is cut.
    EXPECT_EQ(w.panel(2)->text(), "P:22 L:0 H:16 A:144.0m2");
    EXPECT_GE(w.panel(2)->width(), w.panel(2)->fontMetrics().horizontalAdvance(w.panel(2)->text()));
}
