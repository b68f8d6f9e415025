// A UI host for tests: records every message box and input box and answers
// from queues. A message box with no scripted answer fails the running test
// with the message's text and answers the default button, so nothing hangs.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/uihost.h"

namespace qor::test {

class ScriptedUiHost final : public UiHost {
public:
    std::vector<MessageRequest> messages;         // every message box shown, in order
    std::deque<MsgReply> replies;                 // answers for the next boxes
    std::vector<std::string> prompts;             // every input box prompt
    std::deque<std::optional<std::string>> inputs;// answers for input boxes (nullopt = Cancel)
    bool allowUnscripted = false;                 // answer the default button without failing
    int yields = 0;
    int busyDepth = 0;

    MsgReply messageBox(const MessageRequest& request) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    void yield() override { ++yields; }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    // Texts of the messages shown so far.
    std::vector<std::string> texts() const;
    void clear();
};

// A fresh scripted host for one test, made the UI host of each session it
// is attached to. It must outlive the sessions' use of it: declare it before
// a session that is used after it, or attach it to a session made earlier.
// (A template, so that this support stays at the platform layer; S is the
// session.)
class ScopedScriptedUi {
public:
    ScopedScriptedUi() = default;
    template <class S>
    explicit ScopedScriptedUi(S& s) {
        attach(s);
    }
    template <class S>
    S& attach(S& s) {
        s.hosts.ui = &host;
        return s;
    }
    ScriptedUiHost host;
};

} // namespace qor::test
