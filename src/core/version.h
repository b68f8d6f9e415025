// The program's version: shown in captions, the error log header and the
// start-up window.
#pragma once
#include <string>

namespace qor {

inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 0;
inline constexpr int VersionRevision = 0;
inline constexpr int BuildNumber = 19;

// major "." minor "." revision
inline std::string versionText() {
    return std::to_string(VersionMajor) + "." + std::to_string(VersionMinor) + "." + std::to_string(VersionRevision);
}

} // namespace qor
