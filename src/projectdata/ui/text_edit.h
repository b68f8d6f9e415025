// CTextEdit: the standard edit commands sent to a text window named by its
// handle. The handle is a guarded pointer, so a window that has been
// destroyed is recognised and refused rather than reached. Plain and rich
// text windows (QPlainTextEdit, QTextEdit) and one-line boxes (QLineEdit)
// answer every command. The class keeps no state of its own.
#pragma once
#include <QPointer>
#include <QWidget>

namespace qor {

using TextWindowHandle = QPointer<QWidget>;

namespace textEditErr {
inline constexpr int InvalidHandle = 18341;     // "Invalid window handle"
inline constexpr int InvalidClipboard = 18342;  // "Invalid clipboard format"
inline constexpr int ComponentFailure = 18343;  // "CTextEdit component failure"
} // namespace textEditErr

// Errors are QorError with the numbers above and the source "QOR.CTextEdit".
class CTextEdit {
public:
    bool CanUndo(const TextWindowHandle& hwnd) const;
    bool IsDirty(const TextWindowHandle& hwnd) const;
    void Clear(const TextWindowHandle& hwnd) const;
    void ClearUndoBuffer(const TextWindowHandle& hwnd) const;
    void Copy(const TextWindowHandle& hwnd) const;
    void Cut(const TextWindowHandle& hwnd) const;
    // Refuses (18342) when the clipboard holds neither plain nor rich text.
    void Paste(const TextWindowHandle& hwnd) const;
    // Does nothing when there is nothing to undo.
    void Undo(const TextWindowHandle& hwnd) const;
};

// True when the clipboard holds plain text (what enables a Paste button).
bool clipboardHasPlainText();

} // namespace qor
