// The program's UI host: real Qt message boxes and input dialogs.
#pragma once
#include <QString>
#include <optional>

#include "platform/uihost.h"

namespace qor {

// A message's text as a box shows it where its columns matter: each quoted
// part ("...") whose blanks carry meaning (two in a row, or a tab shown as
// "\u2192"), and the aligned record after "that record reads ", is set in
// the fixed-pitch font, the rest
// as it stands (escaped; line breaks and blanks kept). std::nullopt where
// no part is so: the box shows the plain text.
std::optional<QString> fixedPitchRichText(const QString& text, const QString& fixedFamily);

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
