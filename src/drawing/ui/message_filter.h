// The window-message service on Qt: a widget's events are its messages (the
// event type is the message number, the event itself rides in lParam), and a
// hooked widget carries an event filter of its own, a child that holds its
// registrations and goes with it.
#pragma once
#include <QObject>

#include "drawing/message_service.h"

class QEvent;

namespace qor {

WindowHandle windowHandle(const QObject* window);
// The widget of a handle; only valid while that widget's message is dispatched.
QObject* handleWindow(WindowHandle hwnd);
// The event of a message being dispatched.
QEvent* messageEvent(MessageParam lParam);

// The service for a widget. A null widget is not a window (18503); a widget
// of another thread is external (18504).
void AttachMessage(ISubclass& client, QObject* window, int msg);
void DetachMessage(ISubclass& client, QObject* window, int msg);
// True while the widget is hooked by the service.
bool isSubclassed(const QObject* window);

// The hook itself: the event filter installed on a hooked widget.
class MessageFilter : public QObject {
    Q_OBJECT
public:
    explicit MessageFilter(QObject* window);
    SubclassBook book;
    // Takes the hook off; the filter deletes itself once control returns.
    void retire();
    bool retired() const { return retired_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool retired_ = false;
};

} // namespace qor
