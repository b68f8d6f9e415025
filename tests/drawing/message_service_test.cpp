// The window-message service: registrations, the order and the responses of
// the dispatch, and its errors, on a windowing layer of numbered windows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/errors.h"
#include "drawing/message_service.h"
#include "message_client.h"

using namespace qor;

namespace {

// A windowing layer of numbered windows; 7 belongs to another thread.
class FakeWindows : public MessageWindows {
public:
    // Any handle outside this set, such as 99, fails isWindow.
    std::set<WindowHandle> windows{1, 2, 7};
    // Each hooked window owns one book, made by subclass and dropped by unsubclass. A missing
    // entry means the window is not hooked.
    std::map<WindowHandle, std::unique_ptr<SubclassBook>> books;
    // With this set, subclass returns null, which AttachMessage reports as SubclassingFailed.
    bool refuseHook = false;
    int hooks = 0, unhooks = 0;

    bool isWindow(WindowHandle h) override { return windows.count(h) != 0; }
    bool isLocal(WindowHandle h) override { return h != 7; }
    SubclassBook* book(WindowHandle h) override {
        auto it = books.find(h);
        return it == books.end() ? nullptr : it->second.get();
    }
    SubclassBook* subclass(WindowHandle h) override {
        if (refuseHook) return nullptr;
        ++hooks;
        // Hooking a window replaces any book it had with a fresh one.
        return (books[h] = std::make_unique<SubclassBook>()).get();
    }
    void unsubclass(WindowHandle h) override {
        ++unhooks;
        books.erase(h);
    }
    // Delivers a message as the system would: through the window's book when it is hooked, and
    // straight to the window's own procedure otherwise. That procedure logs "old" and answers
    // oldResult.
    long send(WindowHandle h, int msg, std::vector<std::string>& log, long oldResult = 100) {
        auto old = [&log, oldResult](WindowHandle, int, MessageParam, MessageParam) -> long {
            log.push_back("old");
            return oldResult;
        };
        SubclassBook* b = book(h);
        return b ? b->dispatch(h, msg, 0, 0, old) : old(h, msg, 0, 0);
    }
};

using test::Client;
using test::errorOf;

using Log = std::vector<std::string>;

} // namespace

TEST(MessageService, ClientsAreCalledInAttachOrderAndResponsesPlaceTheWindowsOwnHandling) {
    struct Case {
        long firstResponse, lastResponse;
        Log order;
        long result;
    };
    // When clients consume the message, the last client's result (2) is returned. Only when the
    // window's own handling runs after them does its 100 replace it.
    const Case cases[] = {
        {msgResponse::Consume, msgResponse::Consume, {"a", "b"}, 2},
        {msgResponse::CallBefore, msgResponse::Consume, {"old", "a", "b"}, 2},
        {msgResponse::Consume, msgResponse::CallAfter, {"a", "b", "old"}, 100},
        // Only the first client's "before" and the last client's "after" count.
        {msgResponse::CallAfter, msgResponse::CallBefore, {"a", "b"}, 2},
        {msgResponse::CallBefore, msgResponse::CallAfter, {"old", "a", "b"}, 2},
    };
    for (const Case& c : cases) {
        FakeWindows w;
        Log log;
        Client a("a", log, c.firstResponse, 1), b("b", log, c.lastResponse, 2);
        AttachMessage(w, a, 1, 71);
        AttachMessage(w, b, 1, 71);
        // Both clients are registered for message 71 on window 1 in the order a then b, which
        // fixes the call order.
        const long result = w.send(1, 71, log);
        SCOPED_TRACE(testing::Message() << c.firstResponse << "/" << c.lastResponse);
        EXPECT_EQ(log, c.order);
        EXPECT_EQ(result, c.result);
    }
}

// A consuming client can call the window's procedure itself. Its result plus 1 gives 40 + 1 = 41,
// and MsgResponse is asked twice during the one message, each time seeing 78.
TEST(MessageService, AConsumingClientCanStillAskForTheWindowsHandling) {
    FakeWindows w;
    Log log;
    Client a("a", log);
    a.callOld = true;
    AttachMessage(w, a, 1, 78);
    EXPECT_EQ(w.send(1, 78, log, 40), 41);
    EXPECT_EQ(log, (Log{"a", "old"}));
    EXPECT_EQ(a.seenMessages, (std::vector<int>{78, 78}));
}

// Only the registered message on the hooked window reaches a client; message 78 on window 1 and
// message 71 on window 2 go only to "old".
TEST(MessageService, OtherMessagesAndOtherWindowsGoStraightToTheWindow) {
    FakeWindows w;
    Log log;
    Client a("a", log);
    AttachMessage(w, a, 1, 71);
    EXPECT_EQ(w.send(1, 78, log, 55), 55);
    EXPECT_EQ(w.send(2, 71, log, 56), 56);
    EXPECT_EQ(log, (Log{"old", "old"}));
}

// A window is hooked once however many registrations it has. The count is one per client and
// message pair (3 here), and the book stays until the last pair is detached.
TEST(MessageService, AWindowIsHookedOnceAndGivenBackAtItsLastDetach) {
    FakeWindows w;
    Log log;
    Client a("a", log), b("b", log);
    AttachMessage(w, a, 1, 71);
    AttachMessage(w, a, 1, 78);
    AttachMessage(w, b, 1, 71);
    EXPECT_EQ(w.hooks, 1);
    EXPECT_EQ(w.book(1)->attachments(), 3);
    EXPECT_EQ(w.book(1)->clients(71), 2);

    // Detaching the first client of a message moves the second up.
    DetachMessage(w, a, 1, 71);
    w.send(1, 71, log);
    EXPECT_EQ(log, (Log{"b"}));
    DetachMessage(w, b, 1, 71);
    ASSERT_NE(w.book(1), nullptr);
    EXPECT_EQ(w.unhooks, 0);
    DetachMessage(w, a, 1, 78);
    EXPECT_EQ(w.book(1), nullptr);
    EXPECT_EQ(w.unhooks, 1);
}

// Each of these detaches matches no registration, including one for a handle that is no window at
// all. None of them is an error or changes the count.
TEST(MessageService, DetachingWhatIsNotAttachedChangesNothing) {
    FakeWindows w;
    Log log;
    Client a("a", log), b("b", log);
    AttachMessage(w, a, 1, 71);
    DetachMessage(w, b, 1, 71);     // another client
    DetachMessage(w, a, 1, 78);     // another message
    DetachMessage(w, a, 2, 71);     // a window never hooked
    DetachMessage(w, a, 99, 71);    // no window at all
    ASSERT_NE(w.book(1), nullptr);
    EXPECT_EQ(w.book(1)->attachments(), 1);
    EXPECT_EQ(w.unhooks, 0);
    w.send(1, 71, log);
    EXPECT_EQ(log, (Log{"a"}));
}

// Refusals come as QorError numbers with the source AttachMessage: an unknown window, a window of
// another thread, a failed hook, and the same client, window and message registered twice.
TEST(MessageService, RefusedAttachmentsChangeNothing) {
    FakeWindows w;
    Log log;
    Client a("a", log);
    EXPECT_EQ(errorOf([&] { AttachMessage(w, a, 99, 71); }), subclassErr::InvalidWindow);
    EXPECT_EQ(errorOf([&] { AttachMessage(w, a, 7, 71); }), subclassErr::ExternalWindow);
    EXPECT_EQ(w.hooks, 0);
    w.refuseHook = true;
    EXPECT_EQ(errorOf([&] { AttachMessage(w, a, 1, 71); }), subclassErr::SubclassingFailed);
    EXPECT_EQ(w.book(1), nullptr);
    w.refuseHook = false;

    AttachMessage(w, a, 1, 71);
    EXPECT_EQ(errorOf([&] { AttachMessage(w, a, 1, 71); }), subclassErr::AlreadyHandled);
    // The refused second registration left no count behind: one detach
    // gives the window back.
    EXPECT_EQ(w.book(1)->attachments(), 1);
    DetachMessage(w, a, 1, 71);
    EXPECT_EQ(w.book(1), nullptr);
}

// After the destroyed client b is skipped, the book counts only a's registration.
TEST(MessageService, ADestroyedClientIsNeverCalled) {
    FakeWindows w;
    Log log;
    Client a("a", log);
    auto b = std::make_unique<Client>("b", log);
    AttachMessage(w, a, 1, 71);
    AttachMessage(w, *b, 1, 71);
    b.reset();
    w.send(1, 71, log);
    EXPECT_EQ(log, (Log{"a"}));
    EXPECT_EQ(w.book(1)->attachments(), 1);

    // The last client gone: the window's own handling answers alone.
    auto c = std::make_unique<Client>("c", log);
    AttachMessage(w, *c, 2, 71);
    c.reset();
    log.clear();
    EXPECT_EQ(w.send(2, 71, log, 9), 9);
    EXPECT_EQ(log, (Log{"old"}));
}

// Client a destroys b during its own call. b is skipped, so b's CallAfter never takes effect, and
// the result stays a's 3 without "old".
TEST(MessageService, AClientDestroyedByAnEarlierOneIsSkipped) {
    FakeWindows w;
    Log log;
    auto b = std::make_unique<Client>("b", log, msgResponse::CallAfter);
    Client a("a", log, msgResponse::Consume, 3);
    a.onCall = [&] { b.reset(); };
    AttachMessage(w, a, 1, 71);
    AttachMessage(w, *b, 1, 71);
    EXPECT_EQ(w.send(1, 71, log), 3);
    EXPECT_EQ(log, (Log{"a"}));
}

// Client a throws, yet b still runs, and b's CallAfter makes the window's procedure answer with
// 12.
TEST(MessageService, AFailingClientDoesNotStopTheMessage) {
    FakeWindows w;
    Log log;
    Client a("a", log), b("b", log, msgResponse::CallAfter);
    a.fail = true;
    AttachMessage(w, a, 1, 71);
    AttachMessage(w, b, 1, 71);
    EXPECT_EQ(w.send(1, 71, log, 12), 12);
    EXPECT_EQ(log, (Log{"a", "b", "old"}));
}

