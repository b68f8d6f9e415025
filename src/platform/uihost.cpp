/*
 * Supplies the silent host for sessions that show nothing, and msgBox, which packs its arguments
 * into a MessageRequest for any host.
 */
#include "platform/uihost.h"

namespace qor {
namespace {

class SilentHost final : public UiHost {
public:
    // Answers as if Enter were pressed: YesNoCancel with defaultButton 2 gives No. A number
    // outside the set takes the last branch, so OKCancel with 3 gives OK and YesNoCancel with 0
    // gives Cancel.
    MsgReply messageBox(const MessageRequest& r) override {
        switch (r.buttons) {
        case MsgButtons::OK: return MsgReply::OK;
        case MsgButtons::OKCancel: return r.defaultButton == 2 ? MsgReply::Cancel : MsgReply::OK;
        case MsgButtons::AbortRetryIgnore:
            return r.defaultButton == 1 ? MsgReply::Abort : r.defaultButton == 2 ? MsgReply::Retry : MsgReply::Ignore;
        case MsgButtons::YesNoCancel:
            return r.defaultButton == 1 ? MsgReply::Yes : r.defaultButton == 2 ? MsgReply::No : MsgReply::Cancel;
        case MsgButtons::YesNo: return r.defaultButton == 2 ? MsgReply::No : MsgReply::Yes;
        case MsgButtons::RetryCancel: return r.defaultButton == 2 ? MsgReply::Cancel : MsgReply::Retry;
        }
        // Reached only for a button value outside the enumerators.
        return MsgReply::OK;
    }
    // Always accepts and returns the default text; it never returns std::nullopt.
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string& d) override {
        return d;
    }
    void yield() override {}
    void setBusy(bool) override {}
};

} // namespace

UiHost& silentUiHost() {
    // One instance, built on the first call and shared by every caller.
    static SilentHost silent; // keeps no state
    return silent;
}

MsgReply msgBox(UiHost& host, const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                int defaultButton) {
    return host.messageBox(MessageRequest{text, title, buttons, icon, defaultButton});
}

} // namespace qor
