// The window-message service: any number of client objects register for
// single messages of single windows and see each such message before, after
// or instead of the window's own handling. A window is hooked once, at its
// first registration, and given back its own handling when the last one
// goes. The windowing layer supplies the hooks (src/drawing/ui); this part
// keeps the registrations and runs the dispatch, so it works on any window
// the layer can name.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qor {

// One window of this program, as the windowing layer names it.
using WindowHandle = std::uintptr_t;
// Message arguments; the windowing layer may pass a pointer in either.
using MessageParam = std::intptr_t;

namespace subclassErr {
inline constexpr int SubclassingFailed = 18501;
inline constexpr int AlreadyHandled = 18502;
inline constexpr int InvalidWindow = 18503;
inline constexpr int ExternalWindow = 18504;
} // namespace subclassErr
inline constexpr const char* SubclassSource = "AttachMessage";

// What a client answers for the message being dispatched.
namespace msgResponse {
inline constexpr long Consume = 0;    // the window's own handling never sees it
inline constexpr long CallBefore = 1; // the window handles it before the clients
inline constexpr long CallAfter = 2;  // the window handles it after the clients, its result counts
} // namespace msgResponse

class SubclassBook;
class MessageWindows;

// A client of the service. Clients are held without ownership: one that is
// destroyed while still registered is never called again and its
// registrations lapse.
class ISubclass {
public:
    ISubclass();
    virtual ~ISubclass();
    ISubclass(const ISubclass&) = delete;
    ISubclass& operator=(const ISubclass&) = delete;

    virtual long MsgResponse() { return 0; }
    virtual void setMsgResponse(long response) {}
    virtual long WindowProc(WindowHandle hwnd, int msg, MessageParam wParam, MessageParam lParam) { return 0; }

protected:
    // The message being dispatched to this client.
    int CurrentMessageResponse() const;
    // The window's own handling of the message being dispatched; its result.
    long CallOldWindowProc(WindowHandle hwnd, int msg, MessageParam wParam, MessageParam lParam);

private:
    friend class SubclassBook;
    struct Current {
        int msg = 0;
        std::function<long(WindowHandle, int, MessageParam, MessageParam)> old;
    };
    Current current_;
    std::shared_ptr<ISubclass*> alive_;
};

// The registrations of one hooked window: how many in all, and per message
// the clients in the order they registered.
class SubclassBook {
public:
    using OldProc = std::function<long(WindowHandle, int, MessageParam, MessageParam)>;

    // Registrations of clients still alive.
    int attachments() const;
    int clients(int msg) const;
    bool holds(const ISubclass& client, int msg) const;

    // Runs the message through its clients (the hooked window procedure).
    // Without a live client the window's own handling answers alone.
    long dispatch(WindowHandle hwnd, int msg, MessageParam wParam, MessageParam lParam, const OldProc& old);

private:
    friend void AttachMessage(MessageWindows&, ISubclass&, WindowHandle, int);
    friend void DetachMessage(MessageWindows&, ISubclass&, WindowHandle, int);
    struct Entry {
        int msg;
        ISubclass* client;
        std::weak_ptr<ISubclass*> alive;
    };
    // Registrations of destroyed clients are dropped.
    void prune();
    void add(ISubclass& client, int msg);
    // False when the client is not registered for the message.
    bool remove(const ISubclass& client, int msg);
    std::vector<Entry> entries_; // in registration order
};

// What the service needs of the windowing layer.
class MessageWindows {
public:
    virtual ~MessageWindows() = default;
    virtual bool isWindow(WindowHandle hwnd) = 0;
    // True when the window belongs to this program's window thread.
    virtual bool isLocal(WindowHandle hwnd) = 0;
    // The window's registrations while it is hooked, else nullptr.
    virtual SubclassBook* book(WindowHandle hwnd) = 0;
    // Hooks the window and gives it an empty book; nullptr when that fails.
    virtual SubclassBook* subclass(WindowHandle hwnd) = 0;
    // Gives the window its own handling back and drops its book.
    virtual void unsubclass(WindowHandle hwnd) = 0;
};

// Registers the client for one message of the window. Errors (QorError,
// source "AttachMessage"): 18503 "Invalid window", 18504 "Can't modify
// external window", 18501 "Subclassing failed", 18502 "Message already
// handled by another class". A refused registration changes nothing.
void AttachMessage(MessageWindows& windows, ISubclass& client, WindowHandle hwnd, int msg);
// Removes the client's registration; the window's last one unhooks it. A
// client that is not registered, or a window that is gone, changes nothing.
void DetachMessage(MessageWindows& windows, ISubclass& client, WindowHandle hwnd, int msg);

} // namespace qor
