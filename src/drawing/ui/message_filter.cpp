/*
 * Adapts the message service to Qt widgets. WidgetWindows answers the service's questions about
 * one widget. Its subclass step installs a MessageFilter child whose book holds the registrations.
 * The filter dispatches each event that has clients through the book, with the widget's own
 * event() as the original handler. Once the book holds no attachments, the filter retires. A
 * handle is just the object's address.
 */
#include "drawing/ui/message_filter.h"

#include <QEvent>
#include <QThread>

namespace qor {

namespace {

MessageFilter* filterOf(const QObject* window) {
    if (!window) return nullptr;
    // A retired filter stays a child until deleteLater runs, so it is skipped here; a new one can
    // be installed in the meantime.
    for (QObject* child : window->children())
        if (auto* f = qobject_cast<MessageFilter*>(child); f && !f->retired()) return f;
    return nullptr;
}

// The service's view of one widget.
class WidgetWindows : public MessageWindows {
public:
    explicit WidgetWindows(QObject* window) : w_(window) {}
    bool isWindow(WindowHandle hwnd) override { return w_ && hwnd == windowHandle(w_); }
    bool isLocal(WindowHandle) override { return w_->thread() == QThread::currentThread(); }
    SubclassBook* book(WindowHandle) override {
        MessageFilter* f = filterOf(w_);
        return f ? &f->book : nullptr;
    }
    SubclassBook* subclass(WindowHandle) override {
        // The filter is a child of the widget, so it is destroyed with it.
        auto* f = new MessageFilter(w_);
        w_->installEventFilter(f);
        return &f->book;
    }
    void unsubclass(WindowHandle) override {
        if (MessageFilter* f = filterOf(w_)) f->retire();
    }

private:
    QObject* w_;
};

} // namespace

WindowHandle windowHandle(const QObject* window) { return reinterpret_cast<WindowHandle>(window); }
QObject* handleWindow(WindowHandle hwnd) { return reinterpret_cast<QObject*>(hwnd); }
QEvent* messageEvent(MessageParam lParam) { return reinterpret_cast<QEvent*>(lParam); }

void AttachMessage(ISubclass& client, QObject* window, int msg) {
    WidgetWindows windows(window);
    AttachMessage(windows, client, windowHandle(window), msg);
}

void DetachMessage(ISubclass& client, QObject* window, int msg) {
    WidgetWindows windows(window);
    DetachMessage(windows, client, windowHandle(window), msg);
}

bool isSubclassed(const QObject* window) { return filterOf(window) != nullptr; }

MessageFilter::MessageFilter(QObject* window) : QObject(window) {}

void MessageFilter::retire() {
    // A second call does nothing, so deleteLater is queued only once.
    if (retired_) return;
    retired_ = true;
    parent()->removeEventFilter(this);
    // Not at once: the retiring call may come from inside this filter's dispatch.
    deleteLater();
}

bool MessageFilter::eventFilter(QObject* watched, QEvent* e) {
    if (retired_ || watched != parent()) return false;
    const int msg = int(e->type());
    if (book.clients(msg) == 0) {
        // Its clients all gone: the widget gets its own handling back.
        if (book.attachments() == 0) retire();
        return false;
    }
    // The window's own handling, bypassing this filter.
    auto old = [watched, e](WindowHandle, int, MessageParam, MessageParam) -> long {
        // Calling event() directly does not go through event filters, so this handler cannot
        // re-enter the filter.
        return watched->event(e) ? 1 : 0;
    };
    book.dispatch(windowHandle(watched), msg, 0, reinterpret_cast<MessageParam>(e), old);
    if (book.attachments() == 0) retire();
    // Returning true stops Qt from delivering the event itself; the widget handles it only if
    // dispatch calls old.
    return true;
}

} // namespace qor
