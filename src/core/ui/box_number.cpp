#include "core/ui/box_number.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "core/session.h"
#include "platform/ui/qt_text.h"
#include "core/hosts.h"

namespace qor::winhelp {

namespace {

bool isCellEnd(QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; }

std::optional<double> tellOrGive(const Session& s, QWidget* box, const QString& text, const NumberField& field) {
    const TypedNumber n = boxNumber(text, field);
    if (n) return n.value;
    QPointer<QWidget> focusBack(box);
    msgBox(s, typedNumberMessage(n.fault, utf8FromQt(text), field, s.NewLine), MsgButtons::OK, MsgIcon::Exclamation,
           typedNumberTitle(n.fault));
    if (focusBack) {
        focusBack->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(focusBack.data())) line->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(focusBack.data()); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }
    return std::nullopt;
}

} // namespace

QChar plainNumberChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128) return c;
    if (c.isDigit() && c.digitValue() >= 0) return QChar(char16_t(u'0' + c.digitValue()));
    switch (u) {
    case 0x066B: // Arabic decimal separator
    case 0xFF0E: // fullwidth full stop
        return u'.';
    case 0xFF0C: // fullwidth comma
    case 0x060C: // Arabic comma
        return u',';
    case 0x066C: // Arabic thousands separator
        return u' ';
    case 0x2212: // minus sign
    case 0xFF0D: // fullwidth hyphen-minus
        return u'-';
    case 0xFF0B: return u'+';
    default: break;
    }
    return c.isSpace() ? QChar(u' ') : c;
}

QString firstCell(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && (text[from] == u'\r' || text[from] == u'\n')) ++from;
    while (to > from && (text[to - 1] == u'\r' || text[to - 1] == u'\n')) --to;
    qsizetype end = from;
    while (end < to && !isCellEnd(text[end])) ++end;
    return text.mid(from, end - from);
}

QString plainNumberText(const QString& text) {
    QString plain = firstCell(text);
    for (QChar& c : plain) c = plainNumberChar(c);
    return plain;
}

TypedNumber boxNumber(const QString& text, const NumberField& field) {
    return readTypedNumber(plainNumberText(text).toStdString(), field);
}

std::optional<double> readBoxNumber(const Session& s, QLineEdit* box, const NumberField& field) {
    return tellOrGive(s, box, box->text(), field);
}

std::optional<double> readBoxNumber(const Session& s, QComboBox* box, const NumberField& field) {
    return tellOrGive(s, box, box->currentText(), field);
}

} // namespace qor::winhelp
