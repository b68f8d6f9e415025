#include "core/ui/entry_filter.h"

#include "core/ui/box_number.h"
#include "platform/typed_number.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <limits>
#include <optional>
#include <utility>

namespace qor::winhelp {

namespace {

// Characters a sheet writes inside a number that do not change it: blanks of
// every kind (as plainNumberChar gives them) and a grouping apostrophe.
bool isGroupingOnly(QChar c) { return c == u' ' || c == u'\'' || c == QChar(0x2019); }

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

// A validator that filters what a change brings into the box. A line box
// hands every change to its validator: a typed key, a paste, a drop and an
// input method's text alike. What was brought is what stands where the
// selection or the cursor stood before the change, which the box reports
// after each change; never guessed from the two texts, which a paste that
// begins or ends as the replaced text does would join. Text the program set
// is not the user's (the box is not modified then) and is taken as it
// stands.
class EntryFilter final : public QValidator {
public:
    EntryFilter(QLineEdit* box, KeyFilter filter, bool number)
        : QValidator(box), box_(box), filter_(std::move(filter)), number_(number), seen_(box->text()) {
        remember();
        connect(box, &QLineEdit::cursorPositionChanged, this, &EntryFilter::remember);
        connect(box, &QLineEdit::selectionChanged, this, &EntryFilter::remember);
    }

    State validate(QString& input, int& pos) const override {
        if (input == seen_) return Acceptable;
        if (!box_->isModified()) return taken(input, pos);
        qsizetype head = from_, tail = seen_.size() - to_;
        const bool atTheCursor = from_ <= to_ && to_ <= seen_.size() && input.size() >= head + tail &&
                                 input.startsWith(QStringView(seen_).left(head)) &&
                                 input.endsWith(QStringView(seen_).mid(to_));
        if (!atTheCursor) {
            // A deletion, an undo or a redo: no entry at the cursor, and
            // nothing new but what the box held before.
            const qsizetype common = std::min(input.size(), seen_.size());
            head = 0;
            while (head < common && input[head] == seen_[head]) ++head;
            tail = 0;
            while (tail < common - head && input[input.size() - 1 - tail] == seen_[seen_.size() - 1 - tail]) ++tail;
        }
        const QString added = input.mid(head, input.size() - head - tail);
        if (added.isEmpty()) return taken(input, pos);
        const QString before = input.left(head), after = input.right(tail);
        // A paste from a sheet's row or column enters its first cell: a tab
        // or a line break never stands inside a box's value, nor joins two
        // cells into one number.
        const std::optional<QString> kept = entered(firstCell(added), before, after);
        // Nothing passes: the change is undone whole, as a refused key.
        if (!kept || kept->isEmpty()) return Invalid;
        if (*kept != added) {
            input = before + *kept + after;
            if (atTheCursor || pos >= head + added.size()) pos = int(head + kept->size());
            else if (pos > head) pos = int(head + std::min<qsizetype>(pos - head, kept->size()));
        }
        return taken(input, pos);
    }

private:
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

    // One character through the box's key filter, as it would stand with
    // what is before and after it; 0 where the box refuses it.
    QChar key(QChar c, const QString& before, const QString& after) const {
        const int code = c.unicode() < 128 ? c.unicode() : 255;
        const int entered = filter_(code, before + c + after);
        return entered == 0 ? QChar() : entered == code ? c : QChar(char16_t(entered));
    }

    // The text through the filter, character by character; none where a
    // character is refused.
    std::optional<QString> whole(const QString& text, const QString& before, const QString& after) const {
        QString kept;
        for (QChar c : text) {
            const QChar k = key(c, before + kept, after);
            if (k.isNull()) return std::nullopt;
            kept += k;
        }
        return kept;
    }

    // What a cell brings into the box. A text box drops what its keys
    // refuse. A number box takes a key as its keys do; a longer text (a
    // paste, a drop, an input method's word) enters as it stands where its
    // keys take every character, else as the number it holds, written as
    // the box writes numbers ("5e1" as 50, a decimal in a box of whole
    // numbers as its whole part), or not at all: dropping what the keys
    // refuse would run the rest together into another number ("2.5e-1" as
    // 2.51, "-5" as 5).
    std::optional<QString> entered(const QString& cell, const QString& before, const QString& after) const {
        QString text;
        for (QChar c : cell) {
            // A box that takes a number takes the user's digits as its own;
            // every box takes a typographic minus as "-".
            const QChar p = number_ ? plainNumberChar(c) : c.unicode() == 0x2212 ? QChar(u'-') : c;
            if (p.unicode() >= 32) text += p;
        }
        if (!number_) {
            QString kept;
            for (QChar c : text) {
                const QChar k = key(c, before + kept, after);
                if (!k.isNull()) kept += k;
            }
            return kept;
        }
        if (text.size() <= 1) return whole(text, before, after);
        if (auto asItStands = whole(text, before, after)) return asItStands;
        QString plain;
        for (QChar c : text)
            if (!isGroupingOnly(c)) plain += c;
        static const NumberField anyNumber{"", std::numeric_limits<double>::max(), false};
        const TypedNumber n = readTypedNumber(plain.toStdString(), anyNumber);
        if (!n) return std::nullopt;
        QString form = plainForm(n.value);
        if (const auto written = whole(form, before, after)) return written;
        // A box that takes no decimal mark takes the number's whole part,
        // as it reads a number.
        const qsizetype point = form.indexOf(u'.');
        if (point < 0 || !key(u'.', before + form.left(point), after).isNull()) return std::nullopt;
        form.truncate(point);
        if (form == QLatin1String("-0")) form = QStringLiteral("0");
        return whole(form, before, after);
    }

    QLineEdit* box_;
    KeyFilter filter_;
    bool number_;
    // The text, and the selection or the cursor ([from_, to_)), as the last
    // change left them.
    mutable QString seen_;
    mutable qsizetype from_ = 0, to_ = 0;
};

} // namespace

KeyFilter charFilter(std::function<char(char key)> filter) {
    return [filter = std::move(filter)](int key, const QString&) {
        return int(static_cast<unsigned char>(filter(char(key))));
    };
}

int commaToPoint(int key, const QString&) { return key == ',' ? '.' : key; }

void filterEntry(QLineEdit* box, KeyFilter filter) {
    if (box) box->setValidator(new EntryFilter(box, std::move(filter), false));
}

void filterEntry(QComboBox* box, KeyFilter filter) {
    if (box && box->lineEdit()) filterEntry(box->lineEdit(), std::move(filter));
}

void filterNumberEntry(QLineEdit* box, KeyFilter filter) {
    if (box) box->setValidator(new EntryFilter(box, std::move(filter), true));
}

void filterNumberEntry(QComboBox* box, KeyFilter filter) {
    if (box && box->lineEdit()) filterNumberEntry(box->lineEdit(), std::move(filter));
}

bool hasEntryFilter(const QLineEdit* box) { return box && dynamic_cast<const EntryFilter*>(box->validator()); }

} // namespace qor::winhelp
