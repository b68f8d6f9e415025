// The window-message service on real widgets: Qt event filters carry the
// registrations, a consuming client keeps the event from the widget, and the
// last detach gives the widget its own handling back.
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/errors.h"
#include "drawing/message_service.h"
#include "message_client.h"
#include "drawing/ui/message_filter.h"

using namespace qor;

namespace {

using Log = std::vector<std::string>;

using test::Client;
using test::errorOf;



// Counts the resize events that reach the widget's own handler and logs "widget" for each, so a
// test can see whether a client held the event back.
class Counting : public QWidget {
public:
    int resizes = 0;
    Log* log = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        ++resizes;
        if (log) log->push_back("widget");
    }
};

// sendEvent delivers the event at once, so the filters and the widget's handler have all run
// before this returns. The new size of 120x80 is arbitrary.
void sendResize(QWidget& w) {
    QResizeEvent e(QSize(120, 80), w.size());
    QCoreApplication::sendEvent(&w, &e);
}

const int Resize = QEvent::Resize;

} // namespace

// The log shows a, then b, then the widget's own handler. Here b is attached with CallAfter.
TEST(MessageFilter, ClientsSeeTheWidgetsEventsInOrder) {
    Counting widget;
    Log log;
    widget.log = &log;
    Client a("a", log), b("b", log, msgResponse::CallAfter);
    AttachMessage(a, &widget, Resize);
    AttachMessage(b, &widget, Resize);
    EXPECT_TRUE(isSubclassed(&widget));
    sendResize(widget);
    EXPECT_EQ(log, (Log{"a", "b", "widget"}));
}

TEST(MessageFilter, AConsumingClientKeepsTheEventFromTheWidget) {
    Counting widget;
    Log log;
    Client a("a", log);
    AttachMessage(a, &widget, Resize);
    sendResize(widget);
    EXPECT_EQ(widget.resizes, 0);
    EXPECT_EQ(log, (Log{"a"}));
}

// Detaching a leaves b's Move registration, so the widget stays hooked. Only the last detach
// unhooks it, after which resizes reach the widget and nothing is logged.
TEST(MessageFilter, TheLastDetachRestoresTheWidgetsOwnHandling) {
    Counting widget;
    Log log;
    Client a("a", log), b("b", log);
    AttachMessage(a, &widget, Resize);
    AttachMessage(b, &widget, QEvent::Move);
    DetachMessage(a, &widget, Resize);
    EXPECT_TRUE(isSubclassed(&widget));
    DetachMessage(b, &widget, QEvent::Move);
    EXPECT_FALSE(isSubclassed(&widget));
    sendResize(widget);
    EXPECT_EQ(widget.resizes, 1);
    EXPECT_TRUE(log.empty());
    // Hooked again later, the clients see it again.
    AttachMessage(a, &widget, Resize);
    sendResize(widget);
    // After a is attached again its consuming response returns, so the count stays at 1.
    EXPECT_EQ(widget.resizes, 1);
    EXPECT_EQ(log, (Log{"a"}));
}

// The thread is never started. moveToThread only changes which thread the object belongs to, and
// that alone is enough for the attach to be refused with ExternalWindow.
TEST(MessageFilter, NoWidgetOrAnotherThreadsIsRefused) {
    Log log;
    Client a("a", log);
    EXPECT_EQ(errorOf([&] { AttachMessage(a, nullptr, Resize); }), subclassErr::InvalidWindow);
    QThread other;
    QObject foreign;
    foreign.moveToThread(&other);
    EXPECT_EQ(errorOf([&] { AttachMessage(a, &foreign, Resize); }), subclassErr::ExternalWindow);
    EXPECT_FALSE(isSubclassed(&foreign));
}

// Destroying a client unhooks the widget. Detaching from a widget that is already destroyed,
// passed as the null that ref.data() now gives, does not throw.
TEST(MessageFilter, ADestroyedClientOrWidgetLeavesNothingBehind) {
    Counting widget;
    Log log;
    auto a = std::make_unique<Client>("a", log);
    AttachMessage(*a, &widget, Resize);
    a.reset();
    sendResize(widget);
    EXPECT_EQ(widget.resizes, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(isSubclassed(&widget));

    Client b("b", log);
    auto gone = std::make_unique<Counting>();
    QPointer<QWidget> ref = gone.get();
    AttachMessage(b, gone.get(), Resize);
    gone.reset();
    EXPECT_NO_THROW(DetachMessage(b, ref.data(), Resize));
}
