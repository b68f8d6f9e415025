#include "core/ui/entry_filter.h"

#include "core/ui/box_number.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace qor::winhelp {

namespace {

bool isMark(QChar c) { return c == u'.' || c == u','; }

// A validator that filters what was added since the text it saw last. A line
// box hands every change to its validator: a typed key, a paste, a drop and an
// input method's text alike. Text the program set is not the user's (the box
// is not modified then) and is taken as it stands.
class EntryFilter final : public QValidator {
public:
    EntryFilter(QLineEdit* box, KeyFilter filter, bool number)
        : QValidator(box), box_(box), filter_(std::move(filter)), number_(number), seen_(box->text()) {}

    State validate(QString& input, int& pos) const override {
        if (!box_->isModified()) {
            seen_ = input;
            return Acceptable;
        }
        const qsizetype common = std::min(input.size(), seen_.size());
        qsizetype head = 0;
        while (head < common && input[head] == seen_[head]) ++head;
        qsizetype tail = 0;
        while (tail < common - head && input[input.size() - 1 - tail] == seen_[seen_.size() - 1 - tail]) ++tail;
        const QString added = input.mid(head, input.size() - head - tail);
        // A paste from a sheet's row or column enters its first cell: a tab
        // or a line break never stands inside a box's value, nor joins two
        // cells into one number.
        const QString cell = firstCell(added);
        if (added.isEmpty()) {
            seen_ = input;
            return Acceptable;
        }
        const QString before = input.left(head), after = input.right(tail);
        QString kept;
        for (qsizetype i = 0; i < cell.size(); ++i) {
            // A box that takes a number takes the user's digits as its own;
            // every box takes a typographic minus as "-".
            QChar c = number_ ? plainNumberChar(cell[i]) : cell[i].unicode() == 0x2212 ? QChar(u'-') : cell[i];
            if (c.unicode() < 32) continue;
            const int code = c.unicode() < 128 ? c.unicode() : 255;
            const int entered = filter_(code, before + kept + c + after);
            if (entered == 0) {
                // A decimal mark inside a pasted number that the box does
                // not take: left out, "12.5" would enter a box of whole
                // numbers as 125, ten times the number pasted. Its whole part
                // enters, as the box reads a number; a number holding two
                // marks ("1.234,5", grouped, or a second point where the box
                // takes one), whose whole part that is not, is refused whole.
                if (number_ && cell.size() > 1 && isMark(c) && i > 0 && i + 1 < cell.size() &&
                    plainNumberChar(cell[i - 1]).isDigit() && plainNumberChar(cell[i + 1]).isDigit()) {
                    for (qsizetype k = 0; k < cell.size(); ++k)
                        if (k != i && isMark(plainNumberChar(cell[k]))) return Invalid;
                    break;
                }
                continue;
            }
            kept += entered == code ? c : QChar(char16_t(entered));
        }
        // Nothing passes: the change is undone whole, as a refused key.
        if (kept.isEmpty()) return Invalid;
        if (kept != added) {
            input = before + kept + after;
            if (pos >= head + added.size()) pos += kept.size() - added.size();
            else if (pos > head) pos = head + std::min(pos - head, kept.size());
        }
        seen_ = input;
        return Acceptable;
    }

private:
    QLineEdit* box_;
    KeyFilter filter_;
    bool number_;
    mutable QString seen_; // the text as the last change left it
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

} // namespace qor::winhelp
