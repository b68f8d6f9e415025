// The program's own message boxes: they stand above the start-up splash.
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/qt_uihost.h"

using namespace qor;

namespace {

// Answers the box that opens next and records whether it stays on top.
struct BoxWatcher {
    bool seen = false;
    bool onTop = false;
    void arm() {
        QTimer::singleShot(0, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m) return;
            seen = true;
            onTop = bool(m->windowFlags() & Qt::WindowStaysOnTopHint);
            if (auto* box = qobject_cast<QMessageBox*>(m)) box->button(QMessageBox::Ok)->click();
            if (auto* in = qobject_cast<QInputDialog*>(m)) {
                in->setTextValue("typed");
                in->accept();
            }
        });
    }
};

} // namespace

TEST(QtUiHost, BoxesStandAboveAStayOnTopSplash) {
    QtUiHost host;
    {
        // No splash: a box is an ordinary window.
        BoxWatcher w;
        w.arm();
        EXPECT_EQ(host.messageBox({"No splash", "QOR", MsgButtons::OK, MsgIcon::None, 1}), MsgReply::OK);
        ASSERT_TRUE(w.seen);
        EXPECT_FALSE(w.onTop);
    }
    QWidget splash(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    splash.resize(200, 100);
    splash.show();
    {
        BoxWatcher w;
        w.arm();
        EXPECT_EQ(host.messageBox({"Cannot read the file", "QOR", MsgButtons::OK, MsgIcon::Critical, 1}), MsgReply::OK);
        ASSERT_TRUE(w.seen);
        EXPECT_TRUE(w.onTop);
    }
    {
        BoxWatcher w;
        w.arm();
        EXPECT_EQ(host.inputBox("Name?", "QOR", "x"), std::optional<std::string>("typed"));
        ASSERT_TRUE(w.seen);
        EXPECT_TRUE(w.onTop);
    }
    splash.close();
}
