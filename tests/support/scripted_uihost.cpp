/*
 * Implements the scripted UI host's dialogs. Each call records its request, then answers from the
 * front of its own queue. Once that queue is empty it falls back to a default answer: the default
 * button's reply for a message box, or the default text for an input box. Outside allowUnscripted,
 * that fallback also fails the running test.
 */
#include "support/scripted_uihost.h"

#include <gtest/gtest.h>

namespace qor::test {

namespace {
// defaultButton counts from 1, and any value other than 1 or 2 picks the last button. For example,
// YesNoCancel with 3 (or 0) gives Cancel, and OKCancel with anything but 2 gives OK.
MsgReply defaultReply(const MessageRequest& r) {
    const int d = r.defaultButton;
    switch (r.buttons) {
    case MsgButtons::OK: return MsgReply::OK;
    case MsgButtons::OKCancel: return d == 2 ? MsgReply::Cancel : MsgReply::OK;
    case MsgButtons::AbortRetryIgnore: return d == 1 ? MsgReply::Abort : d == 2 ? MsgReply::Retry : MsgReply::Ignore;
    case MsgButtons::YesNoCancel: return d == 1 ? MsgReply::Yes : d == 2 ? MsgReply::No : MsgReply::Cancel;
    case MsgButtons::YesNo: return d == 2 ? MsgReply::No : MsgReply::Yes;
    case MsgButtons::RetryCancel: return d == 2 ? MsgReply::Cancel : MsgReply::Retry;
    }
    // Reached only for a buttons value outside the cases above.
    return MsgReply::OK;
}
} // namespace

MsgReply ScriptedUiHost::messageBox(const MessageRequest& request) {
    messages.push_back(request);
    if (!replies.empty()) {
        MsgReply r = replies.front();
        replies.pop_front();
        return r;
    }
    // A box with only OK is let through unscripted without failing, since it offers no choice.
    if (!allowUnscripted && request.buttons != MsgButtons::OK)
        ADD_FAILURE() << "Unscripted message box: [" << request.title << "] " << request.text;
    return defaultReply(request);
}

std::optional<std::string> ScriptedUiHost::inputBox(const std::string& prompt, const std::string&,
                                                    const std::string& defaultText) {
    prompts.push_back(prompt);
    if (!inputs.empty()) {
        auto r = inputs.front();
        inputs.pop_front();
        return r;
    }
    if (!allowUnscripted) ADD_FAILURE() << "Unscripted input box: " << prompt;
    return defaultText;
}

std::vector<std::string> ScriptedUiHost::texts() const {
    std::vector<std::string> out;
    for (auto& m : messages) out.push_back(m.text);
    return out;
}

void ScriptedUiHost::clear() {
    messages.clear();
    replies.clear();
    prompts.clear();
    inputs.clear();
}

} // namespace qor::test
