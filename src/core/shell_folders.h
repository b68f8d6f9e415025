// CSpecialFolders: the paths of the user's special folders by the numbers the
// program uses (5 documents, 16 desktop, 26 application data), always with a
// trailing separator. Errors: QorError 18161 "Cannot get path" for a number
// it does not know, 18162 for any other failure; source "QOR.CSpecialFolders".
#pragma once
#include <string>

namespace qor {

namespace specialFolder {
inline constexpr long Documents = 5;
inline constexpr long Desktop = 16;
inline constexpr long AppData = 26;
} // namespace specialFolder

namespace specialFoldersErr {
inline constexpr int CannotGetPath = 18161;
inline constexpr int ComponentFailure = 18162;
} // namespace specialFoldersErr

class CSpecialFolders {
public:
    std::string GetPath(long folderNumber) const;
};

} // namespace qor
