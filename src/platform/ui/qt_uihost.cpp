#include "platform/ui/qt_uihost.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/qt_text.h"

namespace qor {

namespace {

// The start-up splash stays on top of every window. A box shown while it is
// up must stand above it, or the program looks hung behind the splash.
void keepAboveStayOnTopWindows(QWidget& box) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &box && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}

} // namespace

MsgReply QtUiHost::messageBox(const MessageRequest& r) {
    QMessageBox box(QApplication::activeWindow());
    keepAboveStayOnTopWindows(box);
    box.setWindowTitle(qtFromUtf8(r.title.empty() ? productTitle : r.title));
    box.setText(qtFromUtf8(r.text));
    switch (r.icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
    }
    struct B { QMessageBox::StandardButton b; MsgReply r; };
    std::vector<B> set;
    switch (r.buttons) {
    case MsgButtons::OK: set = {{QMessageBox::Ok, MsgReply::OK}}; break;
    case MsgButtons::OKCancel: set = {{QMessageBox::Ok, MsgReply::OK}, {QMessageBox::Cancel, MsgReply::Cancel}}; break;
    case MsgButtons::AbortRetryIgnore:
        set = {{QMessageBox::Abort, MsgReply::Abort}, {QMessageBox::Retry, MsgReply::Retry}, {QMessageBox::Ignore, MsgReply::Ignore}};
        break;
    case MsgButtons::YesNoCancel:
        set = {{QMessageBox::Yes, MsgReply::Yes}, {QMessageBox::No, MsgReply::No}, {QMessageBox::Cancel, MsgReply::Cancel}};
        break;
    case MsgButtons::YesNo: set = {{QMessageBox::Yes, MsgReply::Yes}, {QMessageBox::No, MsgReply::No}}; break;
    case MsgButtons::RetryCancel: set = {{QMessageBox::Retry, MsgReply::Retry}, {QMessageBox::Cancel, MsgReply::Cancel}}; break;
    }
    QMessageBox::StandardButtons all;
    for (auto& b : set) all |= b.b;
    box.setStandardButtons(all);
    int idx = std::clamp(r.defaultButton, 1, int(set.size())) - 1;
    box.setDefaultButton(set[size_t(idx)].b);
    // A box that has Cancel closes with Escape as Cancel; one with only OK as OK.
    const int res = box.exec();
    for (auto& b : set)
        if (res == b.b) return b.r;
    return set.size() == 1 ? set[0].r : MsgReply::Cancel;
}

std::optional<std::string> QtUiHost::inputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) {
    QInputDialog box(QApplication::activeWindow());
    keepAboveStayOnTopWindows(box);
    box.setWindowTitle(qtFromUtf8(title.empty() ? productTitle : title));
    box.setLabelText(qtFromUtf8(prompt));
    box.setTextValue(qtFromUtf8(defaultText));
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return utf8FromQt(box.textValue());
}

void QtUiHost::yield() { QApplication::processEvents(); }

void QtUiHost::setBusy(bool busy) {
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace qor
