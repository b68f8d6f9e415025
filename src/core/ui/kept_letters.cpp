/*
 * Checks, before a command stores text, that every letter typed into its boxes survives the
 * Windows-1252 code page. When a letter does not, it gives the focus back to the first box holding
 * one and selects that letter. shownText reads a box's text according to its widget type.
 * lettersKept gathers the boxes that count as typed and passes their captions and UTF-8 text to
 * refuseLettersNotKept. It then uses the index that call returns to find the box again.
 */
#include "core/ui/kept_letters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "core/kept_letters.h"
#include "core/ui/box_number.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor::winhelp {

// Line and combo boxes return before the separator replacement below, so only pages have their
// separators changed. A widget of any other type gives an empty text.
QString shownText(const QWidget* box) {
    if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
    QString t;
    if (auto* page = qobject_cast<const QPlainTextEdit*>(box)) t = page->toPlainText();
    else if (auto* rich = qobject_cast<const QTextEdit*>(box)) t = rich->toPlainText();
    // A line or paragraph separator (pasted from a word processor) ends a
    // line of a page as a line break does.
    t.replace(QChar(0x2028), QChar('\n'));
    t.replace(QChar(0x2029), QChar('\n'));
    return t;
}

namespace {

// Combo boxes and any other widgets count as writable.
bool readOnly(const QWidget* box) {
    if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->isReadOnly();
    if (auto* page = qobject_cast<const QPlainTextEdit*>(box)) return page->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(box)) return rich->isReadOnly();
    return false;
}

// A page of many lines shows the first letter refused, selected, rather
// than losing the place the user typed at.
void selectFirstLost(QWidget* box, const std::string& utf8) {
    const std::vector<std::string> lost = lettersCp1252Loses(utf8);
    const QString text = shownText(box);
    qsizetype at = -1;
    qsizetype length = 0;
    // Keeps the letter found earliest in the text. If two lost letters are found at 12 and 5, the
    // one at 5 is selected; its length counts UTF-16 units.
    for (const std::string& letter : lost) {
        const QString l = QString::fromStdString(letter);
        const qsizetype i = text.indexOf(l);
        if (i >= 0 && (at < 0 || i < at)) {
            at = i;
            length = l.size();
        }
    }
    // A lost letter that is not found in the shown text leaves the cursor where it was.
    if (at < 0) return;
    auto select = [&](auto* edit) {
        QTextCursor c = edit->textCursor();
        c.setPosition(int(at));
        c.setPosition(int(at + length), QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    };
    // Only pages get a selection here.
    if (auto* page = qobject_cast<QPlainTextEdit*>(box)) select(page);
    else if (auto* rich = qobject_cast<QTextEdit*>(box)) select(rich);
}

} // namespace

bool lettersKept(const Session& s, const std::vector<TypedBox>& boxes, const std::string& title,
                 const std::string& command, const std::string& holder) {
    std::vector<TypedText> typed;
    std::vector<QWidget*> of;
    for (const TypedBox& b : boxes) {
        // typed and of are filled in step, so the index returned below maps back to its widget.
        if (!b.box || b.box->isHidden() || readOnly(b.box)) continue;
        const QString shown = shownText(b.box);
        if (filledText(shown, b.filledWith)) continue;
        typed.push_back({b.caption, utf8FromQt(shown)});
        of.push_back(b.box);
    }
    const int first = refuseLettersNotKept(s, typed, title, command, holder);
    if (first < 0) return true;
    // The QPointer becomes null if the box has been deleted by now, and false then comes back
    // without touching the box.
    QPointer<QWidget> box(of[std::size_t(first)]);
    if (!box) return false;
    takeFocusBack(box);
    selectFirstLost(box, typed[std::size_t(first)].utf8);
    return false;
}

} // namespace qor::winhelp
