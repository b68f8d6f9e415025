#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

#include "core/ui/form_positions.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/ui/qorf03.h"
#include "support/scripted_uihost.h"
#include "support/ui/screenshots.h"
#include "support/witnessed_session.h"

using namespace qor;

// Saves pictures of the main window for a look by eye; checks only that the
// window painted something of the size asked for.
TEST(MainWindowScreenshot, SavesTheWindowAtTwoSizes) {
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    s.sd[sdv::ProductTitle] = "QOR";
    QORF03 w(s);
    w.Form_Load();
    w.show();
    w.resize(1280, 800);
    w.Form_Activate();
    QPixmap big = w.grab();
    EXPECT_EQ(big.width(), 1280);
    EXPECT_TRUE(big.save(qor::test::screenshotPath("mainwindow_1280x800.png")));
    w.resize(MainMinWidth / TwipsPerPixel, MainMinHeight / TwipsPerPixel);
    QPixmap small = w.grab();
    EXPECT_GE(small.width() * TwipsPerPixel, MainMinWidth);
    EXPECT_TRUE(small.save(qor::test::screenshotPath("mainwindow_minimum.png")));
}
