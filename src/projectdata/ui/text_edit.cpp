/*
 * Carries out the CTextEdit edit commands on whichever of three Qt text widgets a handle points
 * to. Each command runs its body through op, which hands it to classOperation along with this
 * file's source name and the component-failure number. Inside the body, target resolves the handle
 * to the live widget or throws InvalidHandle, and the command then branches on the kind it found.
 * Plain and rich editors keep undo and modified state in their QTextDocument, while a line box
 * keeps its own.
 */
#include "projectdata/ui/text_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include "core/ui/entry_filter.h"
#include "platform/errors.h"

namespace qor {

namespace {
constexpr const char* Source = "QOR.CTextEdit";

// The one text widget a handle stands for; the three kinds share no base
// with these commands, so each call is dispatched to the live one.
struct Target {
    QPlainTextEdit* plain = nullptr;
    QTextEdit* rich = nullptr;
    QLineEdit* line = nullptr;
};

// A null or destroyed handle gives a null data(). A widget of any other class leaves all three
// pointers null. Both cases end in InvalidHandle, so callers can rely on at least one pointer
// being set.
Target target(const TextWindowHandle& hwnd) {
    Target t;
    QWidget* w = hwnd.data();
    if (w) {
        t.plain = qobject_cast<QPlainTextEdit*>(w);
        t.rich = qobject_cast<QTextEdit*>(w);
        t.line = qobject_cast<QLineEdit*>(w);
    }
    if (!t.plain && !t.rich && !t.line) throw QorError(textEditErr::InvalidHandle, Source, "Invalid window handle");
    return t;
}

template <class F>
auto op(F&& f) {
    return classOperation(Source, textEditErr::ComponentFailure, "CTextEdit component failure", std::forward<F>(f));
}

QTextDocument* document(const Target& t) {
    // Null for a line box, so every caller tests t.line first and reaches document only for the
    // other two kinds.
    return t.plain ? t.plain->document() : t.rich ? t.rich->document() : nullptr;
}

// Rich text is accepted when any of these three MIME types is offered, even with no plain text
// beside it.
bool richTextOnClipboard(const QMimeData* m) {
    if (!m) return false;
    for (const char* f : {"text/rtf", "text/richtext", "application/rtf"})
        if (m->hasFormat(QString::fromLatin1(f))) return true;
    return false;
}
} // namespace

bool clipboardHasPlainText() {
    const QMimeData* m = QApplication::clipboard()->mimeData();
    return m && m->hasText();
}

bool CTextEdit::CanUndo(const TextWindowHandle& hwnd) const {
    return op([&] {
        const Target t = target(hwnd);
        if (t.line) return t.line->isUndoAvailable();
        return document(t)->isUndoAvailable();
    });
}

bool CTextEdit::IsDirty(const TextWindowHandle& hwnd) const {
    return op([&] {
        const Target t = target(hwnd);
        if (t.line) return t.line->isModified();
        return document(t)->isModified();
    });
}

void CTextEdit::Clear(const TextWindowHandle& hwnd) const {
    op([&] {
        const Target t = target(hwnd);
        // Removes only the selection, not the whole text. For a line box with nothing selected,
        // del removes the character after the cursor.
        if (t.line) t.line->del();
        else if (t.plain) t.plain->textCursor().removeSelectedText();
        else t.rich->textCursor().removeSelectedText();
    });
}

void CTextEdit::ClearUndoBuffer(const TextWindowHandle& hwnd) const {
    op([&] {
        const Target t = target(hwnd);
        if (t.line) {
            // A line box keeps its history with its text: setting the same
            // text again drops the history and keeps the modified flag.
            const bool modified = t.line->isModified();
            const int pos = t.line->cursorPosition();
            // setText also moves the cursor to the end and resets the modified flag, so both are
            // saved before and restored after.
            t.line->setText(t.line->text());
            t.line->setCursorPosition(pos);
            t.line->setModified(modified);
        } else {
            document(t)->clearUndoRedoStacks();
        }
    });
}

void CTextEdit::Copy(const TextWindowHandle& hwnd) const {
    op([&] {
        const Target t = target(hwnd);
        if (t.line) t.line->copy();
        else if (t.plain) t.plain->copy();
        else t.rich->copy();
    });
}

void CTextEdit::Cut(const TextWindowHandle& hwnd) const {
    op([&] {
        const Target t = target(hwnd);
        if (t.line) t.line->cut();
        else if (t.plain) t.plain->cut();
        else t.rich->cut();
    });
}

void CTextEdit::Paste(const TextWindowHandle& hwnd) const {
    op([&] {
        const Target t = target(hwnd);
        const QMimeData* m = QApplication::clipboard()->mimeData();
        // An empty clipboard, or one holding neither plain nor rich text, raises InvalidClipboard
        // before any widget is touched.
        if (!(m && m->hasText()) && !richTextOnClipboard(m))
            throw QorError(textEditErr::InvalidClipboard, Source, "Invalid clipboard format");
        if (t.line) t.line->paste();
        else if (t.plain) winhelp::pastePage(t.plain);
        else t.rich->paste();
    });
}

void CTextEdit::Undo(const TextWindowHandle& hwnd) const {
    op([&] {
        // CanUndo runs its own op and target check, so an invalid handle already throws there.
        // When there is nothing to undo, the command returns without error.
        if (!CanUndo(hwnd)) return;
        const Target t = target(hwnd);
        if (t.line) t.line->undo();
        else if (t.plain) t.plain->undo();
        else t.rich->undo();
    });
}

} // namespace qor
