#include "core/ui/window_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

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

// On the screen, with the frame the window manager put round it.
const QWindow* exposedHandle(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return w->isVisible() && handle && handle->handle() && handle->isExposed() ? handle : nullptr;
}

} // namespace

QRect frameRect(const QWidget* w) {
    // The window's own handle hears of the frame from the window manager;
    // the widget keeps a copy that is not always brought up to date. Until
    // the window is on the screen, pos() is where its frame is to go.
    if (const QWindow* handle = exposedHandle(w)) return w->geometry().marginsAdded(handle->frameMargins());
    return QRect(w->pos(), w->frameGeometry().size());
}

namespace {

enum class Placing { None, Centre, CentreFitted, KeepOnScreen, At };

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

// Moves the window so that its frame's corner stands at the point: on the
// screen, by its client area and the frame it has there.
void frameTo(QWidget* w, QPoint at) {
    if (const QWindow* handle = exposedHandle(w)) {
        const QMargins m = handle->frameMargins();
        w->setGeometry(QRect(at + QPoint(m.left(), m.top()), w->size()));
    } else {
        w->move(at);
    }
}

const QScreen* screenOf(const QWidget* w, Placing how) {
    if (how == Placing::KeepOnScreen)
        if (const QScreen* s = QGuiApplication::screenAt(frameRect(w).center())) return s;
    return QGuiApplication::primaryScreen();
}

// The top left corner that keeps the outer size within the area; a window
// larger than the area keeps its caption on it.
QPoint inside(QPoint at, QSize outer, const QRect& area) {
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
    return at;
}

// The frame's share of the outer size (none while the window has no frame).
QSize frameExtra(const QWidget* w) { return frameRect(w).size() - w->size(); }

void place(QWidget* w, Placing how) {
    const QScreen* screen = screenOf(w, how);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (how == Placing::CentreFitted) {
        const QSize room = area.size() - frameExtra(w);
        if (w->width() > room.width() || w->height() > room.height())
            w->resize(w->size().boundedTo(room).expandedTo(w->minimumSize()));
    }
    const QRect frame = frameRect(w);
    QPoint at = frame.topLeft();
    if (how != Placing::KeepOnScreen)
        at = QPoint(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    frameTo(w, inside(at, frame.size(), area));
}

// Known only once the window is on the screen: a window manager adds its
// frame (caption, borders) after the window shows, and would put the frame
// around the place the window was given instead of at it.
bool frameKnown(const QWidget* w) { return exposedHandle(w) != nullptr; }

// Places the window once more as it first shows, when its size is final, and
// again when it is first on the screen, when its frame is known. A window
// moved by anyone else meanwhile is left where it was put.
class PendingPlace : public QObject {
public:
    static PendingPlace* of(QWidget* w) {
        for (QObject* child : w->children())
            if (auto* pending = dynamic_cast<PendingPlace*>(child)) return pending;
        return new PendingPlace(w);
    }
    void placed(Placing how) {
        how_ = how;
        placedAt_ = frameRect(w_).topLeft();
        clientAt_ = w_->geometry().topLeft();
    }
    void movedTo(QPoint at) {
        placed(Placing::At);
        at_ = at;
    }
    void sized(QSize outer) {
        outer_ = outer;
        placedAt_ = frameRect(w_).topLeft();
        clientAt_ = w_->geometry().topLeft();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == w_ && event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            if (frameRect(w_).topLeft() != placedAt_) {
                finish();
                return false;
            }
            if (how_ != Placing::At && how_ != Placing::None) {
                layOutNow(w_);
                place(w_, how_);
            }
            placed(how_);
            watchWindow();
        } else if (watched == w_ && event->type() == QEvent::Hide && shown_) {
            finish();
        } else if (window_ && watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            onScreen();
        }
        return false;
    }

private:
    explicit PendingPlace(QWidget* w)
        : QObject(w), w_(w), placedAt_(frameRect(w).topLeft()), clientAt_(w->geometry().topLeft()) {
        setObjectName("qor_place_on_show");
        w->installEventFilter(this);
        if (w->isVisible()) {
            shown_ = true; // already showing: only the frame is still to come
            watchWindow();
        }
    }
    void watchWindow() {
        window_ = w_->windowHandle();
        if (window_) window_->installEventFilter(this);
        else finish();
    }
    void onScreen() {
        // A frame that came around the window leaves its client area where
        // it was; anything else moved the window on purpose.
        const QPoint meant = how_ == Placing::At ? at_ : placedAt_;
        if (w_->geometry().topLeft() == clientAt_ || frameRect(w_).topLeft() == meant) {
            if (outer_) w_->resize(*outer_ - frameExtra(w_));
            if (how_ == Placing::At) {
                if (frameRect(w_).topLeft() != at_) frameTo(w_, at_);
            } else if (how_ != Placing::None) {
                place(w_, how_);
            }
        }
        finish();
    }
    void finish() {
        w_->removeEventFilter(this);
        if (window_) window_->removeEventFilter(this);
        window_ = nullptr;
        setParent(nullptr);
        deleteLater();
    }

    QWidget* w_;
    QPointer<QWindow> window_;
    bool shown_ = false;
    Placing how_ = Placing::None;
    QPoint at_;
    std::optional<QSize> outer_;
    QPoint placedAt_; // the frame's corner as placed
    QPoint clientAt_; // the client area's corner as placed
};

void placeNowAndWhenShown(QWidget* w, Placing how) {
    if (!w || !w->isWindow()) return;
    takeLayoutSize(w);
    place(w, how);
    if (frameKnown(w)) return;
    PendingPlace::of(w)->placed(how);
}

} // namespace

void keepAboveSplash(QWidget* w) {
    if (!w || !w->isWindow()) return;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || other->windowType() != Qt::SplashScreen) continue;
        if (!(other->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        return;
    }
}

void makeTypable(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

void centre(QWidget* w) { placeNowAndWhenShown(w, Placing::Centre); }

void centreFitted(QWidget* w) { placeNowAndWhenShown(w, Placing::CentreFitted); }

void keepOnScreen(QWidget* w) { placeNowAndWhenShown(w, Placing::KeepOnScreen); }

void moveFrameTo(QWidget* w, QPoint at) {
    if (!w || !w->isWindow()) return;
    frameTo(w, at);
    if (frameKnown(w)) return;
    PendingPlace::of(w)->movedTo(at);
}

void resizeFrameTo(QWidget* w, QSize outer) {
    if (!w || !w->isWindow()) return;
    w->resize(outer - frameExtra(w));
    if (frameKnown(w)) return;
    PendingPlace::of(w)->sized(outer);
}

namespace {

// Watches the widget that takes the focus (the combo box itself for an
// editable one, whose line edit hands the focus on to it) and the line edit
// that takes the click.
class EntrySelection : public QObject {
public:
    EntrySelection(QWidget* focused, QLineEdit* edit) : QObject(edit), focused_(focused), edit_(edit) {
        setObjectName("qor_select_on_entry");
        focused->installEventFilter(this);
        if (edit != focused) edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched == focused_) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                // Back from its own list or menu the box keeps what it had.
                if (reason == Qt::PopupFocusReason) break;
                edit_->selectAll();
                clicked_ = reason == Qt::MouseFocusReason;
            }
            break;
        case QEvent::FocusOut:
            if (watched == focused_) clicked_ = false;
            break;
        case QEvent::MouseButtonPress:
            if (watched != edit_) clicked_ = false; // the combo box's arrow: its list
            break;
        case QEvent::MouseButtonRelease:
            if (clicked_) {
                clicked_ = false;
                if (watched == edit_ && !edit_->hasSelectedText()) edit_->selectAll();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    QWidget* focused_;
    QLineEdit* edit_;
    bool clicked_ = false; // the focus came with a click not yet ended
};

void colour(QLineEdit* box, int text) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, paletteColour(15));
    p.setColor(QPalette::Text, paletteColour(text));
    box->setPalette(p);
}

} // namespace

void selectOnEntry(QLineEdit* box) {
    if (box) new EntrySelection(box, box);
}

void selectOnEntry(QComboBox* box) {
    if (box && box->lineEdit()) new EntrySelection(box, box->lineEdit());
}

void NumberBoxBehaviour::attach(QLineEdit* box, KeyFilter filter, bool words) {
    if (words) filterNumberOrWordEntry(box, std::move(filter));
    else filterNumberEntry(box, std::move(filter));
    box->installEventFilter(this);
    selectOnEntry(box);
    colour(box, 0);
}

bool NumberBoxBehaviour::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
    case QEvent::FocusIn: colour(box, 1); break;
    case QEvent::FocusOut: colour(box, 0); break;
    default: break;
    }
    return false;
}

} // namespace qor::winhelp
