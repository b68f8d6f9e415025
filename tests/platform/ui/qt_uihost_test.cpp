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

// A record quoted aligned is set in the fixed-pitch font, its blanks kept,
// every part of the text escaped; a text with no such part stays plain.
TEST(QtUiHost, AnAlignedRecordIsShownInTheFixedPitchFont) {
    const QString text = QString::fromUtf8(
        "<lib>.hcl holds \"01 8.5 57.00 0.35 & K57\" on its line 2.\r\nWith its figures so aligned that record reads "
        "\"01  8.5  57.00   0.35 & K57\": align it so. Tabs \"01\xE2\x86\x92" "15.0\".");
    const std::optional<QString> rich = fixedPitchRichText(text, "Liberation Mono");
    ASSERT_TRUE(rich.has_value());
    const QString span = "<span style=\"font-family:'Liberation Mono',monospace; white-space:pre\">";
    EXPECT_TRUE(rich->contains(span + "01&nbsp;&nbsp;8.5&nbsp;&nbsp;57.00&nbsp;&nbsp;&nbsp;0.35&nbsp;&amp;&nbsp;K57</span>"))
        << rich->toStdString();
    EXPECT_TRUE(rich->contains(span + QString::fromUtf8("01\xE2\x86\x92" "15.0</span>"))) << rich->toStdString();
    // The record as it stands, with single blanks, keeps the box's font.
    EXPECT_TRUE(rich->contains("&quot;01 8.5 57.00 0.35 &amp; K57&quot;")) << rich->toStdString();
    EXPECT_TRUE(rich->contains("&lt;lib&gt;.hcl")) << rich->toStdString();
    EXPECT_TRUE(rich->contains("line 2.<br>With")) << rich->toStdString();
    // An aligned record whose figures fill their fields has no two blanks
    // together: its columns are kept all the same.
    const std::optional<QString> full = fixedPitchRichText(
        "holds \"09 28.9 9821.5 18.191\". With its figures so aligned that record reads \"09 28.9 9821.5 18.191 X\": "
        "align it so.",
        "Liberation Mono");
    ASSERT_TRUE(full.has_value());
    EXPECT_TRUE(full->contains(span + "09&nbsp;28.9&nbsp;9821.5&nbsp;18.191&nbsp;X</span>")) << full->toStdString();
    EXPECT_TRUE(full->contains("&quot;09 28.9 9821.5 18.191&quot;")) << full->toStdString();
    EXPECT_FALSE(fixedPitchRichText("The file \"a b.QOR\" is not opened.", "Liberation Mono").has_value());
    EXPECT_FALSE(fixedPitchRichText("An unmatched \"quote  here", "Liberation Mono").has_value());
}
