#include "core/ui/entry_filter.h"

#include "core/ui/box_number.h"
#include "platform/typed_number.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>
#include <optional>
#include <utility>

namespace qor::winhelp {

namespace {

// A mark that only groups digits, as plainNumberChar gives it (a blank or
// an apostrophe).
bool isGroupingOnly(QChar c) { return onlyGroups(c.unicode()); }


// A line break of any kind, a tab among them: where a pasted cell ends.
bool endsACell(QChar c) {
    switch (c.unicode()) {
    case u'\t': case u'\n': case 0x0B: case 0x0C: case u'\r': case 0x85: case 0x2028: case 0x2029: return true;
    default: return false;
    }
}

// The first cell of a paste: up to its first tab or line break of any kind
// (a next-line, a line separator), line breaks at either end aside.
QString pastedCell(const QString& text) {
    QString lines = text;
    for (QChar& c : lines)
        if (c != u'\t' && endsACell(c)) c = u'\n';
    return firstCell(lines);
}

// The first row of a paste into a box that holds a line: its cells (a
// sheet's row) are the line's words, each tab a blank.
QString pastedRow(const QString& text) {
    QString lines = text;
    for (QChar& c : lines)
        if (c == u'\t') c = u' ';
        else if (endsACell(c)) c = u'\n';
    return firstCell(lines);
}

// A number written in the form a box's keys take: plain digits, a point, a
// leading minus, never an exponent; the shortest digits that are the number
// ("3.4e38" is 34 and 37 zeros).
QString plainForm(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, r.ptr);
    const bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    const auto e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const long point = 1L + exponent; // digits before the point
    std::string plain;
    if (point <= 0) plain = "0." + std::string(std::size_t(-point), '0') + digits;
    else if (point >= long(digits.size())) plain = digits + std::string(std::size_t(point) - digits.size(), '0');
    else plain = digits.substr(0, std::size_t(point)) + "." + digits.substr(std::size_t(point));
    return QString::fromLatin1((negative ? "-" : "") + plain);
}

// The digits of a number as read (its exponent aside), without the zeros
// that only place them: "0.0250e3" and "2.5" hold "25".
QString significantDigits(const QString& number) {
    QString digits;
    for (QChar c : number) {
        if (c == u'e' || c == u'E' || c == u'd' || c == u'D') break;
        if (c >= u'0' && c <= u'9' && (c != u'0' || !digits.isEmpty())) digits += c;
    }
    while (digits.endsWith(u'0')) digits.chop(1);
    return digits;
}

// Whether Qt's line box enters the key's text (as its own rule has it):
// a printable character, not a shortcut with Ctrl.
bool entersText(const QKeyEvent* k) {
    const QString t = k->text();
    if (t.isEmpty()) return false;
    const QChar c = t.at(0);
    if (c.category() == QChar::Other_Format) return true;
    if (k->modifiers() == Qt::ControlModifier || k->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && t.size() > 1 && t.at(1).isLowSurrogate());
}

// How a text came: a key (one character typed, or an input method's
// commit of one), or whole (pasted, dropped, an input method's word).
enum class Came { Key, Whole };

// What the box's key filter binds: every road, the number a box takes, or
// the keys alone; or every road of a box that holds a line of words.
enum class Rule { Text, Number, KeysOnly, Words };

// Every change to the box goes one of two ways. What the user brings (a
// key, a paste by any road, a drop, an input method's text) is filtered
// before it reaches the box, and what passes goes in as the box's own
// insertion, so that it is undone as any other and a refused one never
// touches the box or its history. An undo or a redo gives back a text the
// box held, as it held it. The validator is the box's last guard, for text
// that comes by a road not met here (the box's paste called by the
// program): it filters what such a change brought where the selection or
// the cursor stood. Text the program set is not the user's (the box is not
// modified then) and is taken as it stands.
class EntryFilter final : public QValidator {
public:
    EntryFilter(QLineEdit* box, KeyFilter filter, Rule rule, bool nearest = false, bool words = false)
        : QValidator(box), box_(box), boxObject_(box), filter_(std::move(filter)), rule_(rule), nearest_(nearest),
          words_(words),
          seen_(box->text()) {
        remember();
        connect(box, &QLineEdit::cursorPositionChanged, this, &EntryFilter::remember);
        connect(box, &QLineEdit::selectionChanged, this, &EntryFilter::remember);
        box->installEventFilter(this);
        // An editable list box takes the keys, input methods and context
        // menu of its line and hands them on.
        if (auto* list = qobject_cast<QComboBox*>(box->parentWidget()); list && list->lineEdit() == box)
            list->installEventFilter(this);
    }

    State validate(QString& input, int& pos) const override {
        if (input == seen_) return Acceptable;
        if (ours_ || !box_->isModified()) return taken(input, pos);
        // The program's paste into a box the user may not change: Qt undoes
        // nothing in a read-only box, so the text goes back as it stood.
        if (box_->isReadOnly()) {
            input = seen_;
            pos = int(std::clamp<qsizetype>(from_, 0, seen_.size()));
            return Acceptable;
        }
        qsizetype head = from_, tail = seen_.size() - to_;
        const bool atTheCursor = from_ <= to_ && to_ <= seen_.size() && input.size() >= head + tail &&
                                 input.startsWith(QStringView(seen_).left(head)) &&
                                 input.endsWith(QStringView(seen_).mid(to_));
        if (!atTheCursor) {
            // A deletion: nothing new but what the box held before.
            const qsizetype common = std::min(input.size(), seen_.size());
            head = 0;
            while (head < common && input[head] == seen_[head]) ++head;
            tail = 0;
            while (tail < common - head && input[input.size() - 1 - tail] == seen_[seen_.size() - 1 - tail]) ++tail;
        }
        const QString added = input.mid(head, input.size() - head - tail);
        if (added.isEmpty()) return taken(input, pos);
        const QString before = input.left(head), after = input.right(tail);
        // No typed key comes this way: what does was entered whole.
        const std::optional<QString> kept = entered(added, before, after, Came::Whole);
        // Nothing passes: the change is undone whole, as a refused key.
        if (!kept || kept->isEmpty()) return Invalid;
        if (*kept != added) {
            input = before + *kept + after;
            if (atTheCursor || pos >= head + added.size()) pos = int(head + kept->size());
            else if (pos > head) pos = int(head + std::min<qsizetype>(pos - head, kept->size()));
        }
        return taken(input, pos);
    }

    // What a paste of text enters where it replaces the whole text (as a
    // pick from the box's list does): empty where nothing of it enters.
    QString enteredOver(const QString& text) const {
        return entered(text, QString(), QString(), Came::Whole).value_or(QString());
    }

    // Text an assistive tool writes over [from, to) of the box's text: a
    // paste there, or where the text is empty a deletion as Delete makes it.
    // What enters nothing leaves the box, its cursor and selection as they
    // were.
    void enterFromAssistiveTool(int from, int to, const QString& text) {
        if (!usable()) return;
        const int size = int(box_->text().size());
        from = std::clamp(from, 0, size);
        to = std::clamp(to, from, size);
        const int at = box_->cursorPosition();
        const int selFrom = box_->hasSelectedText() ? box_->selectionStart() : at;
        const int selTo = box_->hasSelectedText() ? box_->selectionEnd() : at;
        Ours ours(this);
        box_->deselect();
        if (to > from) box_->setSelection(from, to - from);
        else box_->setCursorPosition(from);
        if (text.isEmpty() && to > from) {
            box_->del();
            return;
        }
        if (!text.isEmpty() && enter(text)) return;
        select(selFrom, selTo, at);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: case QEvent::InputMethod: case QEvent::Drop: case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease: break;
        default: return false;
        }
        if (!usable()) {
            // A read-only box takes no input method's text, whoever sends it.
            auto* im = event->type() == QEvent::InputMethod ? static_cast<QInputMethodEvent*>(event) : nullptr;
            return im && qobject_cast<QLineEdit*>(boxObject_) && box_->isReadOnly() &&
                   (!im->commitString().isEmpty() || im->replacementLength() > 0);
        }
        switch (event->type()) {
        case QEvent::KeyPress: return key(watched, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: return inputMethod(static_cast<QInputMethodEvent*>(event));
        case QEvent::Drop: return watched == box_ && drop(static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu: return contextMenu(watched, static_cast<QContextMenuEvent*>(event));
        case QEvent::MouseButtonRelease: return watched == box_ && middleClick(static_cast<QMouseEvent*>(event));
        default: return false;
        }
    }

private:
    // The box is being destroyed once it is no line box any more (its
    // window's closing still sends events): then it is left alone.
    bool usable() const {
        return qobject_cast<QLineEdit*>(boxObject_) && !box_->isReadOnly() && box_->isEnabled();
    }

    // A change the filter made or let through itself.
    struct Ours {
        explicit Ours(const EntryFilter* f) : f_(f), was_(f->ours_) { f_->ours_ = true; }
        ~Ours() { f_->ours_ = was_; }
        const EntryFilter* f_;
        bool was_;
    };

    void remember() {
        // An input method reports its cursor before its text is validated:
        // that is no state between two changes.
        if (box_->text() != seen_) return;
        if (box_->hasSelectedText()) {
            from_ = box_->selectionStart();
            to_ = box_->selectionEnd();
        } else {
            from_ = to_ = box_->cursorPosition();
        }
    }

    State taken(const QString& input, int pos) const {
        seen_ = input;
        from_ = to_ = std::clamp<qsizetype>(pos, 0, input.size());
        return Acceptable;
    }

    // The box's text split where the selection or the cursor stands.
    std::pair<QString, QString> aroundTheCursor() const {
        const QString text = box_->text();
        const qsizetype from = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
        const qsizetype to = box_->hasSelectedText() ? from + box_->selectedText().size() : from;
        return {text.left(from), text.mid(to)};
    }

    bool key(QObject* watched, QKeyEvent* k) {
        if (k->matches(QKeySequence::Paste)) {
            const bool selection = k->key() == Qt::Key_Insert && k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                   QGuiApplication::clipboard()->supportsSelection();
            paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
            return true;
        }
        if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo)) {
            undoOrRedo(k->matches(QKeySequence::Undo));
            return true;
        }
        if (!entersText(k)) return false;
        const auto [before, after] = aroundTheCursor();
        const QString typed = k->text();
        const std::optional<QString> kept = entered(typed, before, after, typed.size() == 1 ? Came::Key : Came::Whole);
        // A refused key never reaches the box.
        if (!kept || kept->isEmpty()) return true;
        Ours ours(this);
        if (*kept == typed) {
            static_cast<QObject*>(watched)->event(k);
        } else {
            const QChar c = kept->at(0);
            const int code = kept->size() == 1 && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
            QKeyEvent entering(QEvent::KeyPress, code, k->modifiers(), *kept, k->isAutoRepeat(), ushort(k->count()));
            static_cast<QObject*>(watched)->event(&entering);
            k->setAccepted(entering.isAccepted());
        }
        return true;
    }

    // The text the box held before, or after, as it held it. Qt's line box
    // leaves after a redo the selection of the text before it (hidden while
    // the text is empty, shown again by the next key, which then enters
    // over it), and can leave the cursor past the end, where the next key
    // pads the text with blanks; an undo after either gives back a text
    // never held, a NUL in it. So a redo leaves the cursor alone, within
    // the text, and an undo keeps only a selection it gave back whole.
    void undoOrRedo(bool undo) {
        // Nothing to give back: the selection the user made stays.
        if (undo ? !box_->isUndoAvailable() : !box_->isRedoAvailable()) return;
        Ours ours(this);
        if (undo) box_->undo();
        else box_->redo();
        const int size = int(box_->text().size());
        const int at = std::clamp(box_->cursorPosition(), 0, size);
        const bool keep = undo && box_->hasSelectedText() && box_->selectionStart() >= 0 && box_->selectionEnd() <= size;
        select(keep ? box_->selectionStart() : at, keep ? box_->selectionEnd() : at, at);
    }

    // [from, to) selected with the cursor at the end it stands at, or the
    // cursor alone; whatever Qt kept of another selection gone.
    void select(int from, int to, int cursor) {
        box_->deselect();
        if (to > from) box_->setSelection(cursor == from ? to : from, cursor == from ? from - to : to - from);
        else box_->setCursorPosition(cursor);
    }

    // Qt's line box runs a paste and the typing or the deletion beside it
    // together in one undo step, where its own paste stands apart: a move of
    // the cursor parts them, and in an empty box a clearing of it, which
    // changes nothing else.
    void standApart() {
        if (box_->hasSelectedText()) return;
        const int at = box_->cursorPosition();
        if (at > 0) box_->setCursorPosition(at - 1);
        else if (!box_->text().isEmpty()) box_->setCursorPosition(at + 1);
        else return box_->clear();
        box_->setCursorPosition(at);
    }

    // Text entered over the selection or at the cursor as the box's own
    // insertion, or nothing where nothing passes (false).
    bool enter(const QString& text) {
        const auto [before, after] = aroundTheCursor();
        const std::optional<QString> kept = entered(text, before, after, Came::Whole);
        if (!kept || kept->isEmpty()) return false;
        Ours ours(this);
        standApart();
        box_->insert(*kept);
        standApart();
        return true;
    }

    void paste(QClipboard::Mode mode) { enter(QGuiApplication::clipboard()->text(mode)); }

    bool middleClick(QMouseEvent* m) {
        if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        box_->deselect();
        paste(QClipboard::Selection);
        return true;
    }

    // The box's own menu, its Paste filtered as Ctrl+V is and its Undo and
    // Redo giving back what the box held.
    bool contextMenu(QObject* watched, QContextMenuEvent* e) {
        if (static_cast<QWidget*>(watched)->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
        QMenu* menu = box_->createStandardContextMenu();
        if (!menu) return false;
        // The entries known by their name or, where the toolkit names them
        // not, by their text before the shortcut, translated as it is.
        auto is = [](const QAction* a, const char* name, const char* text) {
            return a->objectName() == QLatin1String(name) || a->text().section(u'\t', 0, 0) == QLineEdit::tr(text);
        };
        for (QAction* a : menu->actions()) {
            std::function<void()> instead;
            if (is(a, "edit-paste", "&Paste")) instead = [this] { paste(QClipboard::Clipboard); };
            else if (is(a, "edit-undo", "&Undo")) instead = [this] { undoOrRedo(true); };
            else if (is(a, "edit-redo", "&Redo")) instead = [this] { undoOrRedo(false); };
            if (!instead) continue;
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, instead);
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        e->accept();
        return true;
    }

    bool drop(QDropEvent* e) {
        if (!e->mimeData()->hasText()) return false;
        const QString text = box_->text();
        const int at = std::clamp<int>(box_->cursorPositionAt(e->position().toPoint()), 0, int(text.size()));
        const QString dragged = e->mimeData()->text();
        // The box's own text moved along it is the user's own.
        const std::optional<QString> kept =
            e->source() == box_ ? std::optional<QString>(dragged) : entered(dragged, text.left(at), text.mid(at), Came::Whole);
        if (!kept || kept->isEmpty()) {
            e->ignore();
            return true;
        }
        QMimeData data;
        data.setText(*kept);
        QDropEvent dropping(e->position(), e->possibleActions(), &data, e->buttons(), e->modifiers(), e->type());
        dropping.setDropAction(e->dropAction());
        {
            Ours ours(this);
            standApart();
            static_cast<QObject*>(box_)->event(&dropping);
            standApart();
        }
        e->setDropAction(dropping.dropAction());
        e->setAccepted(dropping.isAccepted());
        return true;
    }

    // An input method's text replaces the range it names, known as the
    // selection is; a preedit shows over the selection it takes away, and a
    // commit that enters nothing gives that selection back.
    bool inputMethod(QInputMethodEvent* e) {
        const QString text = box_->text();
        const QString commit = e->commitString();
        if (!composing_ && !e->preeditString().isEmpty()) {
            composing_ = true;
            composedOver_ = {text, box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition(),
                             box_->hasSelectedText() ? box_->selectedText() : QString()};
        }
        // The range, counted from the cursor once the selection is gone (as
        // Qt counts it), cut to the text: Qt pads a start past the end with
        // blanks and moves a start before the text's start to it, length and
        // all.
        auto [before, after] = aroundTheCursor();
        const qsizetype cursor = before.size();
        const QString rest = before + after;
        const qsizetype start = cursor + e->replacementStart();
        const qsizetype from = std::clamp<qsizetype>(start, 0, rest.size());
        const qsizetype to = std::clamp<qsizetype>(start + std::max(e->replacementLength(), 0), from, rest.size());
        std::optional<QString> kept = commit;
        // One character committed in place is a key typed.
        const bool key = commit.size() == 1 && e->replacementLength() == 0 && e->replacementStart() == 0;
        if (!commit.isEmpty()) {
            kept = entered(commit, rest.left(from), rest.mid(to), key ? Came::Key : Came::Whole);
        }
        const bool refused = !commit.isEmpty() && (!kept || kept->isEmpty());
        // A text committed whole stands apart in the undo history, as a
        // paste: its preedit goes first, which a move of the cursor would
        // otherwise commit.
        const bool whole = !refused && !commit.isEmpty() && !key;
        QInputMethodEvent entering(refused ? QString() : e->preeditString(),
                                   refused ? QList<QInputMethodEvent::Attribute>() : e->attributes());
        if (!refused) entering.setCommitString(*kept, int(from - cursor), int(to - from));
        {
            Ours ours(this);
            if (whole) {
                if (composing_) {
                    QInputMethodEvent noPreedit;
                    static_cast<QObject*>(box_)->event(&noPreedit);
                }
                if (e->preeditString().isEmpty() || !box_->text().isEmpty()) standApart();
            }
            static_cast<QObject*>(box_)->event(&entering);
            if (whole && e->preeditString().isEmpty()) standApart();
            if (refused && composing_ && !composedOver_.selected.isEmpty()) {
                QString without = composedOver_.text;
                without.remove(composedOver_.at, composedOver_.selected.size());
                if (box_->text() == without) {
                    box_->setCursorPosition(int(composedOver_.at));
                    box_->insert(composedOver_.selected);
                    box_->setSelection(int(composedOver_.at), int(composedOver_.selected.size()));
                }
            }
        }
        if (!commit.isEmpty() || e->preeditString().isEmpty()) composing_ = false;
        e->setAccepted(entering.isAccepted());
        return true;
    }

    // The text as it would stand with each character in turn, kept in one
    // buffer so that a long paste costs its length, not its length squared.
    class Placing {
    public:
        // keepMarks: a grouping mark enters whatever the box's keys take.
        Placing(const EntryFilter& f, const QString& before, const QString& after, bool keepMarks = false)
            : f_(f), work_(before + after), at_(before.size()), keepMarks_(keepMarks) {}
        // One character through the box's key filter; null where refused.
        QChar key(QChar c) {
            const int code = c.unicode() < 128 ? c.unicode() : 255;
            work_.insert(at_, c);
            // A grouping mark typed enters a number box whatever its keys
            // take: dropped, it would join the digits either side into
            // another number ("2٬5" as 25), where the reader tells it.
            if (keepMarks_ && isGroupingOnly(c)) {
                ++at_;
                return c;
            }
            const int entered = f_.filter_(code, work_);
            if (entered == 0) {
                work_.remove(at_, 1);
                return {};
            }
            // Where the locale groups thousands with a comma, a comma the
            // keys take as a decimal mark stays what it is: the reader tells
            // "2,500" (2500 or 2.5?) only from the comma.
            const bool keptComma = f_.rule_ == Rule::Number && c == u',' && entered == '.' && commaGroupsThousands();
            const QChar k = entered == code || keptComma ? c : QChar(char16_t(entered));
            work_[at_++] = k;
            return k;
        }

    private:
        const EntryFilter& f_;
        QString work_;
        qsizetype at_;
        bool keepMarks_;
    };

    // The text through the filter, character by character; none where a
    // character is refused.
    std::optional<QString> whole(const QString& text, const QString& before, const QString& after,
                                 bool keepMarks = false) const {
        Placing place(*this, before, after, keepMarks);
        QString kept;
        for (QChar c : text) {
            const QChar k = place.key(c);
            if (k.isNull()) return std::nullopt;
            kept += k;
        }
        return kept;
    }

    // What a text brings into the box, typed by a key or entered whole.
    // Only its first cell enters: a tab or a line break never stands inside
    // a box's value, nor joins two cells into one. A text box drops what
    // its keys refuse (a box whose rule binds the keys alone takes a whole
    // text as it stands). A number box takes a key as its keys do; a whole
    // text enters as it stands where its keys take every character, else as
    // the number it holds, written as the box writes numbers ("5e1" as 50, a
    // decimal in a box of whole numbers as its whole part), or not at all:
    // dropping what the keys refuse would run the rest together into
    // another number ("2.5e-1" as 2.51, "-5" as 5), and a text that holds
    // no number (blanks, apostrophes, signs and points alone) or a number
    // the box cannot take, sign and all, enters nothing, nor one longer than
    // the room the box has left, which Qt would cut short, nor one that
    // would enter only rounded. A text box takes what fits, and its filter
    // reads no further.
    std::optional<QString> entered(const QString& brought, const QString& before, const QString& after,
                                   Came came) const {
        const QString cell = rule_ == Rule::Words ? pastedRow(brought) : pastedCell(brought);
        QString text;
        for (QChar c : cell) {
            // A control character is no part of a value: left out, it would
            // join what stands either side of it.
            if (isControlChar(c)) return std::nullopt;
            // A box that takes a number takes the user's digits as its own;
            // every box takes a typographic minus as "-".
            text += rule_ == Rule::Number ? plainNumberChar(c) : c.unicode() == 0x2212 ? QChar(u'-') : c;
        }
        const qsizetype room = std::max<qsizetype>(box_->maxLength() - before.size() - after.size(), 0);
        if (rule_ == Rule::KeysOnly && came == Came::Whole) return text.left(room);
        if (rule_ != Rule::Number) {
            Placing place(*this, before, after);
            QString kept;
            for (qsizetype i = 0; i < text.size() && kept.size() < room; ++i)
                if (const QChar k = place.key(text[i]); !k.isNull()) kept += k;
            return kept;
        }
        if (came == Came::Key) return whole(text, before, after, true);
        const std::optional<QString> n = number(text, before, after, room);
        if (n && n->size() > room) return std::nullopt;
        return n;
    }

    // A text entered whole into a number box, as above; one longer than the
    // room left is read only as the number it holds, and must be that
    // number exactly.
    std::optional<QString> number(const QString& text, const QString& before, const QString& after,
                                  qsizetype room) const {
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            // A word, where the box takes one, enters as its keys enter it.
            if (!words_ || text.size() > room || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
                return std::nullopt;
            return whole(text, before, after);
        }
        if (text.size() <= room)
            if (auto asItStands = whole(text, before, after)) return asItStands;
        static const NumberField anyNumber{"", std::numeric_limits<double>::max(), false};
        const TypedNumber n = readTypedNumber(text.toStdString(), anyNumber);
        // A grouping mark before other than three digits enters as it
        // stands, whatever the box's keys take, to be told when the box is
        // read: never its digits run together ("2٬5" as 25).
        if (n.misgrouped) return text.size() <= room ? whole(text, before, after, true) : std::nullopt;
        // Read as a double, a number with more digits than it keeps, or too
        // small to be told from 0, would enter as another number.
        if (!n || significantDigits(text) != significantDigits(plainForm(n.value))) return std::nullopt;
        QString form = plainForm(n.value);
        if (const auto written = whole(form, before, after)) return written;
        // A box that takes no decimal mark takes the number's whole part, or
        // the nearest whole number (halves to even), as it reads a number; a
        // negative one only where it takes a minus.
        const qsizetype point = form.indexOf(u'.');
        if (point < 0 || whole(form.left(point + 1), before, after)) return std::nullopt;
        if (nearest_) form = plainForm(std::nearbyint(n.value));
        else form.truncate(point);
        if (form == QLatin1String("-0")) {
            if (!whole(form, before, after)) return std::nullopt;
            form = QStringLiteral("0");
        }
        return whole(form, before, after);
    }

    QLineEdit* box_;
    QObject* boxObject_;
    KeyFilter filter_;
    Rule rule_;
    bool nearest_;
    bool words_;
    // The text, and the selection or the cursor ([from_, to_)), as the last
    // change left them.
    mutable QString seen_;
    mutable qsizetype from_ = 0, to_ = 0;
    mutable bool ours_ = false;
    // The text an input method's preedit began over, and the selection it
    // took away.
    struct Composed {
        QString text;
        qsizetype at = 0;
        QString selected;
    };
    bool composing_ = false;
    Composed composedOver_;
};

// The text an assistive tool reads of a box or page, by offsets; -2 is the
// cursor's place.
class CursorTextAccess : public QAccessibleTextInterface {
public:
    virtual QString wholeText() const = 0;
    QString text(int from, int to) const override {
        return from > to ? QString() : wholeText().mid(from, to - from);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* from, int* to) const override {
        return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, type, from, to);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* from, int* to) const override {
        return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, type, from, to);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* from, int* to) const override {
        return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, type, from, to);
    }
    int characterCount() const override { return int(wholeText().size()); }
};

// What assistive tools (screen readers, on-screen keyboards) meet in a
// filtered box: the box as Qt's own line box shows it to them, but what they
// write enters through the box's filter as a paste does, where Qt's would
// set the text as the program does.
class FilteredBoxAccess final : public QAccessibleWidget,
                                public CursorTextAccess,
                                public QAccessibleEditableTextInterface {
public:
    explicit FilteredBoxAccess(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        QString text = t == QAccessible::Value ? box()->text() : QString();
        if (text.isEmpty()) text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description) text = box()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) replaceText(0, characterCount(), text);
        else QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* from, int* to) const override {
        *from = *to = 0;
        if (index != 0 || !box()->hasSelectedText()) return;
        *from = box()->selectionStart();
        *to = box()->selectionEnd();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int from, int to) override { setSelection(0, from, to); }
    void removeSelection(int index) override {
        if (index == 0) box()->deselect();
    }
    void setSelection(int index, int from, int to) override {
        if (index == 0) box()->setSelection(from, to - from);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString wholeText() const override { return box()->text(); }
    // Measured from the cursor, whose place the box gives.
    QRect characterRect(int offset) const override {
        const QString text = box()->text();
        if (offset < 0 || offset >= text.size()) return {};
        const QFontMetrics metrics(box()->font());
        const int width = metrics.horizontalAdvance(text.mid(offset, 1));
        if (width == 0) return {};
        const QRect cursor = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = cursor.x() + metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(box()->cursorPosition()));
        return QRect(box()->mapToGlobal(QPoint(x, cursor.y())), QSize(width, metrics.height()));
    }
    int offsetAtPoint(const QPoint& point) const override { return box()->cursorPositionAt(box()->mapFromGlobal(point)); }
    void scrollToSubstring(int from, int to) override {
        box()->setCursorPosition(to);
        box()->setCursorPosition(from);
    }
    QString attributes(int offset, int* from, int* to) const override {
        *from = *to = offset;
        return {};
    }

    void deleteText(int from, int to) override { replaceText(from, to, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int from, int to, const QString& text) override {
        // The box's filter is its child; the box hands it out const.
        for (QValidator* v : box()->findChildren<QValidator*>(Qt::FindDirectChildrenOnly))
            if (v == box()->validator())
                if (auto* filter = dynamic_cast<EntryFilter*>(v)) filter->enterFromAssistiveTool(from, to, text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

// What a text brings into a page of many lines: each line break of any
// kind a line break of the page (CR LF one), each tab a blank, a
// typographic minus a minus; none where it holds any other control
// character, which would stand in the line stored.
std::optional<QString> pageText(const QString& brought) {
    QString text;
    text.reserve(brought.size());
    for (qsizetype i = 0; i < brought.size(); ++i) {
        QChar c = brought[i];
        if (c == u'\r' && i + 1 < brought.size() && brought[i + 1] == u'\n') continue;
        if (c == u'\t') c = u' ';
        else if (endsACell(c)) c = u'\n';
        else if (isControlChar(c)) return std::nullopt;
        else if (c.unicode() == 0x2212) c = u'-';
        text += c;
    }
    return text;
}

constexpr const char* PageFilterName = "qor page entry filter";

// A page's filter: what the user brings by any road (a key, a paste by its
// keys, its menu or the middle button, a drop, an input method's text, an
// assistive tool) enters as pageText gives it, the page's own insertion,
// undone as any other; what enters nothing leaves the page and its history
// untouched.
class PageFilter final : public QObject {
public:
    PageFilter(QPlainTextEdit* page, KeyFilter filter) : QObject(page), page_(page), filter_(std::move(filter)) {
        setObjectName(PageFilterName);
        page->installEventFilter(this);
        page->viewport()->installEventFilter(this);
    }

    // Text an assistive tool writes over [from, to): a paste there, or a
    // deletion where the text is empty.
    void enterFromAssistiveTool(int from, int to, const QString& text) {
        if (!usable()) return;
        const int size = int(page_->toPlainText().size());
        from = std::clamp(from, 0, size);
        to = std::clamp(to, from, size);
        const std::optional<QString> kept = pageText(text);
        if (!kept || (kept->isEmpty() && to == from)) return;
        QTextCursor c = page_->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        if (kept->isEmpty()) c.removeSelectedText();
        else c.insertText(*kept);
        page_->setTextCursor(c);
    }

    void paste(QClipboard::Mode mode) {
        if (usable()) enter(QGuiApplication::clipboard()->text(mode));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A page being taken down still sends events (its hiding) after it
        // is no longer a page: look at it only for the roads text takes.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease: break;
        default: return false;
        }
        if (ours_ || !usable()) return false;
        switch (event->type()) {
        case QEvent::KeyPress: return watched == page_ && key(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: return inputMethod(watched, static_cast<QInputMethodEvent*>(event));
        case QEvent::Drop: return drop(watched, static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu: return contextMenu(static_cast<QContextMenuEvent*>(event));
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (watched != page_->viewport() || m->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            page_->setTextCursor(page_->cursorForPosition(m->position().toPoint()));
            paste(QClipboard::Selection);
            return true;
        }
        default: return false;
        }
    }

private:
    bool usable() const { return !page_->isReadOnly() && page_->isEnabled(); }

    struct Ours {
        explicit Ours(PageFilter* f) : f_(f), was_(f->ours_) { f_->ours_ = true; }
        ~Ours() { f_->ours_ = was_; }
        PageFilter* f_;
        bool was_;
    };

    // A text typed (through the page's key filter, each character as the
    // line it enters would stand with it) or entered whole.
    std::optional<QString> entered(const QString& brought, Came came) const {
        std::optional<QString> text = pageText(brought);
        if (!text || came == Came::Whole) return text;
        const QTextCursor at = page_->textCursor();
        QString line = at.block().text();
        qsizetype place = at.selectionStart() - at.block().position();
        place = std::clamp<qsizetype>(place, 0, line.size());
        QString kept;
        for (QChar c : *text) {
            const int code = c.unicode() < 128 ? c.unicode() : 255;
            line.insert(place, c);
            const int k = filter_(code, line);
            if (k == 0) return std::nullopt;
            const QChar typed = k == code ? c : QChar(char16_t(k));
            line[place++] = typed;
            kept += typed;
        }
        return kept;
    }

    bool enter(const QString& text) {
        const std::optional<QString> kept = entered(text, Came::Whole);
        if (!kept || kept->isEmpty()) return false;
        Ours ours(this);
        page_->insertPlainText(*kept);
        return true;
    }

    // What Qt's page enters of a key: a printable character or a tab, a
    // shortcut with Ctrl aside.
    bool key(QKeyEvent* k) {
        if (k->matches(QKeySequence::Paste)) {
            paste(QClipboard::Clipboard);
            return true;
        }
        const QString typed = k->text();
        const bool ctrl = k->modifiers() == Qt::ControlModifier ||
                          k->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier);
        const bool tab = !typed.isEmpty() && typed.at(0) == u'\t' && !ctrl && k->key() != Qt::Key_Backtab;
        if (!entersText(k) && !tab) return false;
        const std::optional<QString> kept = entered(typed, typed.size() == 1 ? Came::Key : Came::Whole);
        // A refused key never reaches the page.
        if (!kept || kept->isEmpty()) return true;
        if (*kept == typed) return false;
        const QChar c = kept->at(0);
        const int code = kept->size() == 1 && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent entering(QEvent::KeyPress, code, k->modifiers(), *kept, k->isAutoRepeat(), ushort(k->count()));
        Ours ours(this);
        QCoreApplication::sendEvent(page_, &entering);
        k->setAccepted(entering.isAccepted());
        return true;
    }

    bool inputMethod(QObject* watched, QInputMethodEvent* e) {
        const QString commit = e->commitString();
        if (commit.isEmpty()) return false;
        // One character committed in place is a key typed.
        const bool key = commit.size() == 1 && e->replacementLength() == 0 && e->replacementStart() == 0;
        const std::optional<QString> kept = entered(commit, key ? Came::Key : Came::Whole);
        const bool refused = !kept || kept->isEmpty();
        if (!refused && *kept == commit) return false;
        QInputMethodEvent entering(refused ? QString() : e->preeditString(),
                                   refused ? QList<QInputMethodEvent::Attribute>() : e->attributes());
        if (!refused) entering.setCommitString(*kept, e->replacementStart(), e->replacementLength());
        Ours ours(this);
        QCoreApplication::sendEvent(watched, &entering);
        e->setAccepted(entering.isAccepted());
        return true;
    }

    bool drop(QObject* watched, QDropEvent* e) {
        if (!e->mimeData()->hasText()) return false;
        // The page's own text moved along it is the user's own.
        if (e->source() == page_ || e->source() == page_->viewport()) return false;
        const QString dragged = e->mimeData()->text();
        const std::optional<QString> kept = entered(dragged, Came::Whole);
        if (!kept || kept->isEmpty()) {
            e->ignore();
            return true;
        }
        if (*kept == dragged && !e->mimeData()->hasHtml()) return false;
        QMimeData data;
        data.setText(*kept);
        QDropEvent dropping(e->position(), e->possibleActions(), &data, e->buttons(), e->modifiers(), e->type());
        dropping.setDropAction(e->dropAction());
        Ours ours(this);
        QCoreApplication::sendEvent(watched, &dropping);
        e->setDropAction(dropping.dropAction());
        e->setAccepted(dropping.isAccepted());
        return true;
    }

    // The page's own menu, its Paste filtered as Ctrl+V is.
    bool contextMenu(QContextMenuEvent* e) {
        if (page_->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
        // A plain page holds no link for the menu to offer at the point.
        QMenu* menu = page_->createStandardContextMenu();
        if (!menu) return false;
        for (QAction* a : menu->actions()) {
            if (a->objectName() != QLatin1String("edit-paste") &&
                a->text().section(u'\t', 0, 0) != QPlainTextEdit::tr("&Paste"))
                continue;
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        e->accept();
        return true;
    }

    QPlainTextEdit* page_;
    KeyFilter filter_;
    bool ours_ = false;
};

PageFilter* pageFilterOf(const QPlainTextEdit* page) {
    return page ? dynamic_cast<PageFilter*>(page->findChild<QObject*>(PageFilterName, Qt::FindDirectChildrenOnly))
                : nullptr;
}

// What assistive tools meet in a filtered page: its text as Qt's page shows
// it, but what they write enters through the page's filter as a paste.
class FilteredPageAccess final : public QAccessibleWidget,
                                 public CursorTextAccess,
                                 public QAccessibleEditableTextInterface {
public:
    explicit FilteredPageAccess(QPlainTextEdit* page) : QAccessibleWidget(page, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? page()->toPlainText() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) replaceText(0, characterCount(), text);
        else QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !page()->isReadOnly();
        state.readOnly = page()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* from, int* to) const override {
        *from = *to = 0;
        const QTextCursor c = page()->textCursor();
        if (index != 0 || !c.hasSelection()) return;
        *from = c.selectionStart();
        *to = c.selectionEnd();
    }
    int selectionCount() const override { return page()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int from, int to) override { setSelection(0, from, to); }
    void removeSelection(int index) override {
        if (index != 0) return;
        QTextCursor c = page()->textCursor();
        c.clearSelection();
        page()->setTextCursor(c);
    }
    void setSelection(int index, int from, int to) override {
        if (index != 0) return;
        QTextCursor c = page()->textCursor();
        c.setPosition(within(from));
        c.setPosition(within(to), QTextCursor::KeepAnchor);
        page()->setTextCursor(c);
    }
    int cursorPosition() const override { return page()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor c = page()->textCursor();
        c.setPosition(within(position));
        page()->setTextCursor(c);
    }
    QString wholeText() const override { return page()->toPlainText(); }
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return {};
        QTextCursor c(page()->document());
        c.setPosition(offset);
        const QRect at = page()->cursorRect(c);
        const int width = QFontMetrics(page()->font()).horizontalAdvance(page()->toPlainText().mid(offset, 1));
        return QRect(page()->viewport()->mapToGlobal(at.topLeft()), QSize(width, at.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return page()->cursorForPosition(page()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int from, int) override {
        setCursorPosition(from);
        page()->ensureCursorVisible();
    }
    QString attributes(int offset, int* from, int* to) const override {
        *from = *to = offset;
        return {};
    }

    void deleteText(int from, int to) override { replaceText(from, to, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int from, int to, const QString& text) override {
        if (PageFilter* filter = pageFilterOf(page())) filter->enterFromAssistiveTool(from, to, text);
    }

private:
    QPlainTextEdit* page() const { return static_cast<QPlainTextEdit*>(widget()); }
    int within(int position) const { return std::clamp(position, 0, characterCount()); }
};

QAccessibleInterface* filteredBoxAccess(const QString& key, QObject* object) {
    if (key == QLatin1String("QPlainTextEdit")) {
        auto* page = qobject_cast<QPlainTextEdit*>(object);
        return page && pageFilterOf(page) ? new FilteredPageAccess(page) : nullptr;
    }
    if (key != QLatin1String("QLineEdit")) return nullptr;
    auto* box = qobject_cast<QLineEdit*>(object);
    return box && hasEntryFilter(box) ? new FilteredBoxAccess(box) : nullptr;
}

// The box gets its filter, and assistive tools reach it through it. Qt asks
// the factory only for a box it has no interface of yet, and an editable
// list box has it make one for its line as it makes the line (so may any
// box shown to a tool before): that one goes, the tools told that it went
// and that the box's own came, so that none keeps writing through it.
template <class Access>
void reachedThroughFilter(QWidget* box) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box);
    if (!made || dynamic_cast<Access*>(made)) return;
    QAccessibleEvent gone(made, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QAccessibleEvent came(box, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&came);
}

void installAccess() {
    static const bool accessible = (QAccessible::installFactory(filteredBoxAccess), true);
    (void)accessible;
}

void putFilter(QLineEdit* box, KeyFilter filter, Rule rule, bool nearest = false, bool words = false) {
    installAccess();
    box->setValidator(new EntryFilter(box, std::move(filter), rule, nearest, words));
    reachedThroughFilter<FilteredBoxAccess>(box);
}

} // namespace

KeyFilter charFilter(std::function<char(char key)> filter) {
    return [filter = std::move(filter)](int key, const QString&) {
        return int(static_cast<unsigned char>(filter(char(key))));
    };
}

int commaToPoint(int key, const QString&) { return key == ',' ? '.' : key; }

int anyKey(int key, const QString&) { return key; }

void filterEntry(QLineEdit* box, KeyFilter filter) {
    if (box) putFilter(box, std::move(filter), Rule::Text);
}

void filterEntry(QComboBox* box, KeyFilter filter) {
    if (box && box->lineEdit()) filterEntry(box->lineEdit(), std::move(filter));
}

void filterLineEntry(QLineEdit* box, KeyFilter filter) {
    if (box) putFilter(box, std::move(filter), Rule::Words);
}

void filterTypedKeys(QLineEdit* box, KeyFilter filter) {
    if (box) putFilter(box, std::move(filter), Rule::KeysOnly);
}

void filterTypedKeys(QComboBox* box, KeyFilter filter) {
    if (box && box->lineEdit()) filterTypedKeys(box->lineEdit(), std::move(filter));
}

void filterNumberEntry(QLineEdit* box, KeyFilter filter) {
    if (box) putFilter(box, std::move(filter), Rule::Number);
}

void filterNumberOrWordEntry(QLineEdit* box, KeyFilter filter) {
    if (box) putFilter(box, std::move(filter), Rule::Number, false, true);
}

void filterNumberOrWordEntry(QComboBox* box, KeyFilter filter) {
    if (box && box->lineEdit()) filterNumberOrWordEntry(box->lineEdit(), std::move(filter));
}

void filterNearestNumberEntry(QLineEdit* box, KeyFilter filter) {
    if (box) putFilter(box, std::move(filter), Rule::Number, true);
}

void filterNumberEntry(QComboBox* box, KeyFilter filter) {
    if (box && box->lineEdit()) filterNumberEntry(box->lineEdit(), std::move(filter));
}

void filterPageEntry(QPlainTextEdit* page, KeyFilter filter) {
    if (!page || pageFilterOf(page)) return;
    installAccess();
    new PageFilter(page, std::move(filter));
    reachedThroughFilter<FilteredPageAccess>(page);
}

void pastePage(QPlainTextEdit* page) {
    if (PageFilter* filter = pageFilterOf(page)) filter->paste(QClipboard::Clipboard);
    else if (page) page->paste();
}

QString pastedOver(const QComboBox* box, const QString& text) {
    const auto* filter = box && box->lineEdit() ? dynamic_cast<const EntryFilter*>(box->lineEdit()->validator()) : nullptr;
    return filter ? filter->enteredOver(text) : text;
}

bool hasEntryFilter(const QLineEdit* box) { return box && dynamic_cast<const EntryFilter*>(box->validator()); }

bool hasEntryFilter(const QPlainTextEdit* page) { return pageFilterOf(page) != nullptr; }

} // namespace qor::winhelp
