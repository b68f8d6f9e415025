#include "core/ui/box_number.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include "core/session.h"
#include "platform/ui/qt_text.h"
#include "core/hosts.h"

namespace qor::winhelp {

namespace {

bool isCellEnd(QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; }

// The page of a stack that holds the widget, when the stack shows another.
QStackedWidget* hiddenBy(QWidget* page) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    return stack && stack->currentWidget() != page ? stack : nullptr;
}

// Every page that holds the box made the one shown, a tab page through its
// tab widget, so that its tab bar follows.
void bringIntoView(QWidget* box) {
    for (QWidget* w = box; w && !w->isWindow(); w = w->parentWidget()) {
        QStackedWidget* stack = hiddenBy(w);
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentIndex(tabs->indexOf(w));
        else stack->setCurrentWidget(w);
    }
}

void focusShown(QWidget* box) {
    bringIntoView(box);
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
}

} // namespace

// The box shown, with the focus and its text selected. A stack that is
// turning away from the box's page right now (the page still shows, another
// is current: the focus left the box as another page was opened) is turned
// back once it is done, which it cannot be from inside its own turn. A stack
// about to turn (it takes the focus off its page before it hides it, and a
// message box standing meanwhile leaves the window inactive) may still hide
// the box after it is shown: once the turn is done, it is shown again.
void takeFocusBack(QWidget* box) {
    bool turning = false;
    for (QWidget* w = box; w && !w->isWindow(); w = w->parentWidget()) turning |= hiddenBy(w) && w->isVisible();
    if (!turning) focusShown(box);
    QTimer::singleShot(0, box, [box] {
        if (box->window()->isVisible() && (!box->isVisible() || box->window()->focusWidget() != box)) focusShown(box);
    });
}

namespace {

std::optional<double> tellOrGive(const Session& s, QWidget* box, const QString& text, const NumberField& field) {
    const TypedNumber n = boxNumber(text, field);
    if (n) return n.value;
    QPointer<QWidget> focusBack(box);
    msgBox(s, typedNumberMessage(n, utf8FromQt(text), field, s.NewLine), MsgButtons::OK, MsgIcon::Exclamation,
           typedNumberTitle(n.fault));
    if (focusBack) takeFocusBack(focusBack);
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
    case 0x2019: // the typographic apostrophe, grouping as the plain one
        return u'\'';
    case 0x2212: // minus sign
    case 0xFF0D: // fullwidth hyphen-minus
        return u'-';
    case 0xFF0B: return u'+';
    default: break;
    }
    // A control character (a next-line among them) or a line separator is
    // no blank: it stays what it is, which no number holds.
    if (isControlChar(c)) return c;
    return c.isSpace() ? QChar(u' ') : c;
}

bool isControlChar(QChar c) {
    const auto cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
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
    const QString plain = plainNumberText(text);
    // A control character makes the text no number, even where words may
    // follow the number: it is neither a word nor the text's end.
    for (QChar c : plain)
        if (isControlChar(c) && c != u'\t') return {TypedFault::NoNumber, 0};
    return readTypedNumber(plain.toStdString(), field);
}

std::optional<double> readBoxNumber(const Session& s, QLineEdit* box, const NumberField& field) {
    return tellOrGive(s, box, box->text(), field);
}

std::optional<double> readBoxNumber(const Session& s, QComboBox* box, const NumberField& field) {
    return tellOrGive(s, box, box->currentText(), field);
}

namespace {
constexpr const char* ClosesWithoutReading = "qorClosesWithoutReading";
}

bool leavesTheBox(const QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason why = static_cast<const QFocusEvent*>(event)->reason();
    if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return false;
    // The focus is already where it goes.
    const QWidget* to = QApplication::focusWidget();
    return !(to && to->property(ClosesWithoutReading).toBool());
}

void closesWithoutReading(QWidget* control) { control->setProperty(ClosesWithoutReading, true); }

namespace {
// Takes the press and the release of the one click on a button that the
// program makes itself; the next click is the user's again.
class HeldClick : public QObject {
public:
    explicit HeldClick(QObject* button) : QObject(button) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (done_) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (pressTaken_) break;
            pressTaken_ = true;
            return true;
        case QEvent::MouseButtonRelease: done_ = true; return true;
        default: return false;
        }
        done_ = true;
        return false;
    }

private:
    bool pressTaken_ = false, done_ = false;
};
} // namespace

QAbstractButton* pressedButton(const QEvent* leaving) {
    if (leaving->type() != QEvent::FocusOut ||
        static_cast<const QFocusEvent*>(leaving)->reason() != Qt::MouseFocusReason)
        return nullptr;
    // The focus is already on the button pressed.
    return qobject_cast<QAbstractButton*>(QApplication::focusWidget());
}

void clickAfterTelling(QAbstractButton* pressed) {
    if (!pressed) return;
    // The press and the release still to come are the click made here.
    // Its release may never come: a message box took it.
    QPointer<HeldClick> held(new HeldClick(pressed));
    QTimer::singleShot(0, pressed, [held] { delete held.data(); });
    if (pressed->isEnabled() && pressed->isVisible()) pressed->click();
}

BoxReadings::BoxReadings(const Session& s, QObject* parent) : QObject(parent), s_(s) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

BoxReadings::~BoxReadings() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

std::optional<double> BoxReadings::read(QLineEdit* box, const NumberField& field) { return read(box, box->text(), field); }

std::optional<double> BoxReadings::read(QComboBox* box, const NumberField& field) {
    return read(box, box->currentText(), field);
}

std::optional<double> BoxReadings::read(QWidget* box, const QString& text, const NumberField& field) {
    if (told_ == box && toldText_ == text && toldAt_ == doings_ && !boxNumber(text, field)) {
        takeFocusBack(box);
        return std::nullopt;
    }
    const bool was = telling_;
    telling_ = true;
    const std::optional<double> v = tellOrGive(s_, box, text, field);
    telling_ = was;
    if (!v) {
        told_ = box;
        toldText_ = text;
        toldAt_ = doings_;
    } else if (told_ == box && toldText_ != text) {
        // A number the window itself told about (tell()) stays told while
        // the box holds it.
        told_ = nullptr;
    }
    return v;
}

void BoxReadings::tell(QWidget* box, const QString& text, const MessageRequest& message) {
    if (told_ == box && toldText_ == text && toldAt_ == doings_) {
        takeFocusBack(box);
        return;
    }
    QPointer<QWidget> focusBack(box);
    const bool was = telling_;
    telling_ = true;
    msgBox(s_, message.text, message.buttons, message.icon, message.title);
    telling_ = was;
    told_ = focusBack;
    toldText_ = text;
    toldAt_ = doings_;
    if (focusBack) takeFocusBack(focusBack);
}

bool BoxReadings::eventFilter(QObject* watched, QEvent* event) {
    // What the user does in the message box is part of the telling.
    if (telling_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut:
        // A click moves the focus before its press reaches the widget (the
        // window has had it first, or not at all): the leaving is the click,
        // and the press that follows is no new one. The style hears of the
        // same leaving after the box.
        if (watched->isWidgetType() && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
            !clickLeftTheBox_) {
            ++doings_;
            clickLeftTheBox_ = true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (clickLeftTheBox_) clickLeftTheBox_ = false;
        else ++doings_;
        break;
    case QEvent::KeyPress:
    case QEvent::Drop:
    case QEvent::InputMethod:
        clickLeftTheBox_ = false;
        ++doings_;
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qor::winhelp
