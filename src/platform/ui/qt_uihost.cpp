/*
 * Shows the program's message boxes and input boxes as Qt dialogs. Each dialog is parented to the
 * active window and raised above any visible stay-on-top window. messageBox sets the text as rich
 * text when fixedPitchRichText finds a quoted part whose columns matter, and as plain text
 * otherwise. It maps the request's icon and button set to Qt's, then maps the Qt button that was
 * pressed back to the classic reply. setBusy counts nested calls, so the wait cursor is set by the
 * first call and restored by the last.
 */
#include "platform/ui/qt_uihost.h"

#include <QApplication>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/qt_text.h"

namespace qor {

namespace {

// The start-up splash stays on top of every window. A box shown while it is
// up must stand above it, or the program looks hung behind the splash.
void keepAboveStayOnTopWindows(QWidget& box) {
    // Only a visible top-level window with the stay-on-top flag counts, and the first one found is
    // enough to lift the box.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &box && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}

} // namespace

// Walks the quote pairs from left to right. Text up to and including each opening quote is escaped
// as it stands, the quoted part is set fixed or plain, and the closing quote is written back. For
// example, in say "a  b" now the pair is found at 4 and 9, and "a  b" holds two blanks, so it goes
// into the span.
std::optional<QString> fixedPitchRichText(const QString& text, const QString& fixedFamily) {
    const auto escaped = [](const QString& part) {
        QString t = part.toHtmlEscaped();
        // "\r\n" is replaced first so that a CRLF gives one <br>, not two.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        t.replace(QChar('\n'), QStringLiteral("<br>"));
        t.replace(QChar('\r'), QStringLiteral("<br>"));
        return t;
    };
    QString rich;
    bool fixed = false;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QChar('"'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QChar('"'), open + 1);
        // No complete pair is left, so a lone opening quote stays in the tail as plain text.
        if (close < 0) break;
        const QString quoted = text.mid(open + 1, close - open - 1);
        rich += escaped(text.mid(from, open + 1 - from));
        // An aligned record keeps its columns in the fixed-pitch font, also
        // where no two blanks stand together in it.
        const bool record = text.left(open).endsWith(QStringLiteral("that record reads "));
        if (record || quoted.contains(QStringLiteral("  ")) || quoted.contains(QChar(0x2192))) {
            fixed = true;
            // Non-breaking blanks: a line broken inside the record would
            // undo its columns.
            rich += QStringLiteral("<span style=\"font-family:'%1',monospace; white-space:pre\">")
                        .arg(fixedFamily.toHtmlEscaped()) +
                    escaped(quoted).replace(QChar(' '), QStringLiteral("&nbsp;")) + QStringLiteral("</span>");
        } else {
            rich += escaped(quoted);
        }
        // The closing quote was left out of the quoted part, so it is added here, escaped.
        rich += QStringLiteral("&quot;");
        from = close + 1;
    }
    // The tail after the last pair is only needed for the rich form; the caller shows the original
    // plain text.
    if (!fixed) return std::nullopt;
    rich += escaped(text.mid(from));
    // pre-wrap keeps blanks and line breaks in the plain parts while still letting long lines
    // wrap.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + rich + QStringLiteral("</p>");
}

MsgReply QtUiHost::messageBox(const MessageRequest& r) {
    QMessageBox box(QApplication::activeWindow());
    keepAboveStayOnTopWindows(box);
    box.setWindowTitle(qtFromUtf8(r.title.empty() ? productTitle : r.title));
    const QString text = qtFromUtf8(r.text);
    if (const auto rich = fixedPitchRichText(text, QFontDatabase::systemFont(QFontDatabase::FixedFont).family())) {
        box.setTextFormat(Qt::RichText);
        box.setText(*rich);
    } else {
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
    }
    switch (r.icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
    }
    // The order of the set is the 1-based numbering that defaultButton counts in.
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
    // A default outside the set is clamped: 0 gives the first button, and 5 with YesNo gives No.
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
    // Closing or cancelling gives std::nullopt; accepted text comes back through utf8FromQt as
    // UTF-8.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return utf8FromQt(box.textValue());
}

void QtUiHost::yield() { QApplication::processEvents(); }

// Nested calls only count depth. For example, true, true, false keeps the wait cursor, and a
// second false restores it. A false at depth 0 is ignored.
void QtUiHost::setBusy(bool busy) {
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace qor
