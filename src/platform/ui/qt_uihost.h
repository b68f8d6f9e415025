// The program's UI host: real Qt message boxes and input dialogs.
#pragma once
#include "platform/uihost.h"

namespace qor {

class QtUiHost final : public UiHost {
public:
    MsgReply messageBox(const MessageRequest& request) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    void yield() override;
    void setBusy(bool busy) override;
    // Title used when a request has none.
    std::string productTitle = "QOR";

private:
    int busyDepth_ = 0;
};

} // namespace qor
