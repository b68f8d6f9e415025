// The user-interface host: message boxes, input boxes, yielding to the event
// loop and the busy pointer. Logic reaches it through the session's hosts; the
// program sets the Qt host there, tests a scripted host that records every
// message and answers from a queue, so no modal box can block a test.
#pragma once
#include <optional>
#include <string>

namespace qor {

// Button sets and replies keep the classic message-box numbering, because
// stored and compared replies (3 = Cancel of the warning dialog etc.) use it.
enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgReply { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    // The program's text (utf8FromText shows it): its own UTF-8 words, a
    // project's Windows-1252 text and paths as the file system's bytes.
    std::string text;
    std::string title;     // as text; empty means the product title
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1; // 1..3, the button that Enter presses
};

class UiHost {
public:
    virtual ~UiHost() = default;
    virtual MsgReply messageBox(const MessageRequest& request) = 0;
    // The text typed, as UTF-8; std::nullopt when the user cancelled.
    virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                                 const std::string& defaultText) = 0;
    // Lets the event loop run once (repaints, Cancel buttons).
    virtual void yield() = 0;
    virtual void setBusy(bool busy) = 0;
};

// The host of a session that has none: answers OK / the default button to
// everything and shows nothing, so logic runs in tools and tests unchanged.
UiHost& silentUiHost();

// Shows the busy pointer for a scope; release() ends it early.
class BusyPointer {
public:
    explicit BusyPointer(UiHost& host) : host_(host) { host_.setBusy(true); }
    ~BusyPointer() { release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    void release() {
        if (on_) host_.setBusy(false);
        on_ = false;
    }

private:
    UiHost& host_;
    bool on_ = true;
};

MsgReply msgBox(UiHost& host, const std::string& text, MsgButtons buttons = MsgButtons::OK,
                MsgIcon icon = MsgIcon::None, const std::string& title = std::string(), int defaultButton = 1);

} // namespace qor
