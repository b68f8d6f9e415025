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

// A name typed into the input box (Rename in the project manager: "Süd.QOR")
// comes back as the file system's bytes, UTF-8, so the file takes the name
// as typed; never Windows-1252.
TEST(QtUiHost, ANameTypedIntoTheInputBoxIsUtf8) {
    QtUiHost host;
    const struct {
        const char* typed;
        std::string bytes;
    } cases[] = {{"Süd.QOR", "S\xC3\xBC" "d.QOR"}, {"Έργο Αθήνα.QOR", "\xCE\x88\xCF\x81\xCE\xB3\xCE\xBF \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1.QOR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bool seen = false;
        const QString typed = QString::fromUtf8(c.typed);
        QTimer::singleShot(0, [&] {
            if (auto* in = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                in->setTextValue(typed);
                in->accept();
            }
        });
        EXPECT_EQ(host.inputBox("New name?", "Rename", "Job.QOR"), std::optional<std::string>(c.bytes));
        EXPECT_TRUE(seen);
    }
}
