#include "core/ui/window_helpers.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor::winhelp {

QString shownText(const std::string& cp1252) {
    QString t = qtFromCp1252(cp1252);
    t.replace("\r\n", "\n");
    return t;
}

QColor paletteColour(int index) {
    static const QColor colours[16] = {
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    return colours[index & 15];
}

namespace {

enum class Placing { Centre, KeepOnScreen };

// A window is laid out when it shows: before that its size is Qt's default.
// Lay it out now, as showing it would, so that it is measured at its size.
void takeLayoutSize(QWidget* w) {
    if (w->isVisible()) return;
    w->ensurePolished();
    if (QLayout* l = w->layout()) l->activate();
    if (!w->testAttribute(Qt::WA_Resized)) w->adjustSize();
}

// Lists measure their entries as they first show, and the new sizes would
// reach the window's layout, frame by frame, only after the window shows:
// the inner layouts first, then the window's, take them now.
void layOutNow(QWidget* w) {
    const QList<QWidget*> inner = w->findChildren<QWidget*>();
    for (auto it = inner.crbegin(); it != inner.crend(); ++it)
        if (QLayout* l = (*it)->layout(); l && (*it)->window() == w) l->activate();
    if (QLayout* l = w->layout()) l->activate();
}

const QScreen* screenOf(const QWidget* w, Placing how) {
    if (how == Placing::KeepOnScreen)
        if (const QScreen* s = QGuiApplication::screenAt(QRect(w->pos(), w->frameGeometry().size()).center()))
            return s;
    return QGuiApplication::primaryScreen();
}

// The top left corner that keeps the outer size within the area; a window
// larger than the area keeps its caption on it.
QPoint inside(QPoint at, QSize outer, const QRect& area) {
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
    return at;
}

void place(QWidget* w, Placing how) {
    const QScreen* screen = screenOf(w, how);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize outer = w->frameGeometry().size();
    // pos() is the frame's corner also while a move waits for the frame.
    QPoint at = w->pos();
    if (how == Placing::Centre)
        at = QPoint(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    w->move(inside(at, outer, area));
}

// Places the window once more as it first shows: only then are its size and
// its frame final. A window moved after it was placed is left where it is.
class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget* w, Placing how) : QObject(w), how_(how), placedAt_(w->pos()) {
        setObjectName("qor_place_on_show");
        w->installEventFilter(this);
    }
    void placedAgain(QWidget* w, Placing how) {
        how_ = how;
        placedAt_ = w->pos();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* w = static_cast<QWidget*>(watched);
            w->removeEventFilter(this);
            setParent(nullptr);
            if (w->pos() == placedAt_) {
                layOutNow(w);
                place(w, how_);
            }
            deleteLater();
        }
        return false;
    }

private:
    Placing how_;
    QPoint placedAt_;
};

void placeNowAndWhenShown(QWidget* w, Placing how) {
    if (!w || !w->isWindow()) return;
    takeLayoutSize(w);
    place(w, how);
    if (w->isVisible()) return;
    for (QObject* child : w->children())
        if (auto* pending = dynamic_cast<PlaceOnShow*>(child)) {
            pending->placedAgain(w, how);
            return;
        }
    new PlaceOnShow(w, how);
}

} // namespace

void makeTypable(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

void centre(QWidget* w) { placeNowAndWhenShown(w, Placing::Centre); }

void keepOnScreen(QWidget* w) { placeNowAndWhenShown(w, Placing::KeepOnScreen); }

namespace {

void colour(QLineEdit* box, int text) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, paletteColour(15));
    p.setColor(QPalette::Text, paletteColour(text));
    box->setPalette(p);
}

} // namespace

void NumberBoxBehaviour::attach(QLineEdit* box) {
    box->installEventFilter(this);
    colour(box, 0);
}

bool NumberBoxBehaviour::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        colour(box, 1);
        box->selectAll();
        break;
    case QEvent::FocusOut: colour(box, 0); break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == ",") {
            box->insert(".");
            return true;
        }
        break;
    }
    default: break;
    }
    return false;
}

} // namespace qor::winhelp
