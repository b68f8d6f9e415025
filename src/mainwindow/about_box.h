// What the About box shows and does: the version line, the System
// Information tool and the licence agreement.
#pragma once
#include <string>

namespace qor {

struct Session;

// "QOR Ver " version ": Build " and the build number in three digits.
std::string aboutVersionLine(const std::string& versionText);

// The desktop's system information tool found on the program search path,
// or empty when there is none.
std::string systemInfoTool();
// Starts the tool without waiting for it; with no tool, or when it cannot
// be started, says "System Information Is Unavailable At This Time".
void startSysInfo(Session& s, const std::string& tool);

// Opens the licence agreement, or says that it cannot be found.
void aboutLicenceCommand(Session& s);

} // namespace qor
