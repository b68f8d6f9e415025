/*
 * Maps one of three special-folder numbers to its path, returns it with a trailing separator, and
 * rethrows every failure under this component's source.
 */
#include "core/shell_folders.h"

#include <QStandardPaths>

#include "platform/errors.h"
#include "platform/paths.h"

namespace qor {

std::string CSpecialFolders::GetPath(long folderNumber) const {
    const char* const source = "QOR.CSpecialFolders";
    std::string path;
    try {
        switch (folderNumber) {
        case specialFolder::Documents: path = documentsFolder(); break;
        case specialFolder::AppData: path = appDataFolder(); break;
        case specialFolder::Desktop:
            path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
            break;
        default: throw QorError(specialFoldersErr::CannotGetPath, source, "Cannot get path");
        }
    } catch (const QorError& e) {
        // The unknown-number error thrown above carries this source and passes through unchanged.
        // A QorError from a helper with any other source, like any other exception, becomes a
        // component failure.
        if (e.source() == source) throw;
        throw QorError(specialFoldersErr::ComponentFailure, source, "CSpecialFolders component failure");
    } catch (...) {
        throw QorError(specialFoldersErr::ComponentFailure, source, "CSpecialFolders component failure");
    }
    // An empty result stays empty instead of becoming a lone separator.
    if (path.empty()) return path;
    if (path.back() != PathSep) path += PathSep;
    return path;
}

} // namespace qor
