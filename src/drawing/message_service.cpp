/*
 * Keeps each hooked window's registrations and runs a message through them. Every client owns a
 * shared pointer to itself, and each registration holds only a weak pointer to it. A destroyed
 * client's registrations therefore expire by themselves, and prune drops them. AttachMessage and
 * DetachMessage use MessageWindows to hook a window at its first registration and unhook it when
 * no live registration is left; dispatch is the hooked procedure.
 */
#include "drawing/message_service.h"

#include <algorithm>

#include "platform/errors.h"

namespace qor {

namespace {
[[noreturn]] void fail(int number, const char* text) { throw QorError(number, SubclassSource, text); }
} // namespace

// alive_ exists only for the books' weak pointers, which expire when the client is destroyed.
ISubclass::ISubclass() : alive_(std::make_shared<ISubclass*>(this)) {}
ISubclass::~ISubclass() = default;

// Returns the message number that dispatch saved, not a response.
int ISubclass::CurrentMessageResponse() const { return current_.msg; }

long ISubclass::CallOldWindowProc(WindowHandle hwnd, int msg, MessageParam wParam, MessageParam lParam) {
    return current_.old ? current_.old(hwnd, msg, wParam, lParam) : 0;
}

int SubclassBook::attachments() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive.expired(); }));
}

int SubclassBook::clients(int msg) const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [&](const Entry& e) { return e.msg == msg && !e.alive.expired(); }));
}

bool SubclassBook::holds(const ISubclass& client, int msg) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.msg == msg && e.client == &client && !e.alive.expired();
    });
}

void SubclassBook::prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.alive.expired(); });
}

void SubclassBook::add(ISubclass& client, int msg) { entries_.push_back({msg, &client, client.alive_}); }

bool SubclassBook::remove(const ISubclass& client, int msg) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.msg == msg && e.client == &client; });
    if (it == entries_.end()) return false;
    entries_.erase(it); // later clients move up one place
    return true;
}

long SubclassBook::dispatch(WindowHandle hwnd, int msg, MessageParam wParam, MessageParam lParam, const OldProc& old) {
    prune();
    // The clients as they stand now: one that registers during the dispatch
    // waits for the next message.
    std::vector<Entry> clients;
    for (const Entry& e : entries_)
        if (e.msg == msg) clients.push_back(e);
    // With no client for the message, the window's own handling answers alone.
    if (clients.empty()) return old(hwnd, msg, wParam, lParam);

    long result = 0;
    bool called = false;
    const std::size_t n = clients.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = clients[i];
        // An earlier client may have destroyed this one.
        auto live = [&] { return !e.alive.expired(); };
        if (!live()) continue;
        ISubclass* client = e.client;
        try {
            // Saved so that CallOldWindowProc and CurrentMessageResponse work inside WindowProc.
            client->current_ = {msg, old};
            // The window's handling is called before the clients only when the first client
            // answers CallBefore, and after them only when the last client answers CallAfter; in
            // that case its result replaces the clients'. Otherwise the last client's WindowProc
            // gives the result. Example: two clients answering CallBefore and then Consume call
            // the old handling once, before the first, and return the second client's result.
            if (i == 0 && !called && client->MsgResponse() == msgResponse::CallBefore) {
                result = old(hwnd, msg, wParam, lParam);
                called = true;
            }
            if (!live()) continue;
            result = client->WindowProc(hwnd, msg, wParam, lParam);
            if (i + 1 == n && !called && live() && client->MsgResponse() == msgResponse::CallAfter) {
                result = old(hwnd, msg, wParam, lParam);
                called = true;
            }
        } catch (...) {
            // A client's failure does not stop the message.
        }
    }
    return result;
}

void AttachMessage(MessageWindows& windows, ISubclass& client, WindowHandle hwnd, int msg) {
    if (!windows.isWindow(hwnd)) fail(subclassErr::InvalidWindow, "Invalid window");
    if (!windows.isLocal(hwnd)) fail(subclassErr::ExternalWindow, "Can't modify external window");
    SubclassBook* book = windows.book(hwnd);
    if (book) {
        book->prune();
        // Pruned first, so a destroyed client's registration does not block a new client at the
        // same address.
        if (book->holds(client, msg)) fail(subclassErr::AlreadyHandled, "Message already handled by another class");
    } else {
        book = windows.subclass(hwnd);
        if (!book) fail(subclassErr::SubclassingFailed, "Subclassing failed");
    }
    book->add(client, msg);
}

void DetachMessage(MessageWindows& windows, ISubclass& client, WindowHandle hwnd, int msg) {
    if (!windows.isWindow(hwnd)) return;
    SubclassBook* book = windows.book(hwnd);
    if (!book) return;
    book->prune();
    book->remove(client, msg);
    // The window is unhooked once no live registration is left, even when this client was not
    // registered.
    if (book->attachments() == 0) windows.unsubclass(hwnd);
}

} // namespace qor
