#include "drawing/picture.h"

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "platform/errors.h"
#include "platform/file_write.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/project_file.h"

namespace qor {

std::string picturePath(const Session& s) { return ChangeFileExt(s.sd[sdv::ProjectFilePath], "bmp"); }

bool savePicture(Session& s, DrawingHost& host) {
    const std::string& project = s.sd[sdv::ProjectFilePath];
    // Without a file the picture would land in whatever folder is current.
    if (project.empty() || project == UntitledProject) {
        msgBox(s, "Please save the project first: the picture is written beside the project file.", MsgButtons::OK,
               MsgIcon::Exclamation, PictureTitle);
        return false;
    }
    bool written = false;
    trapStep(s, "QORF03", "Vsave_Click", 20, [&] {
        const std::string path = picturePath(s);
        std::string bytes;
        if (!host.pic1().bitmapBytes(bytes))
            throw QorError(err::PathFileAccess, "QOR", "The picture could not be made for " + path);
        // Whole or not at all: a full disk leaves the older picture in place.
        FileFailure f;
        if (!writeFileAtomically(s, path, bytes, f))
            throw QorError(f.code, "QOR", notWrittenText("picture", path, f));
        written = true;
    });
    if (written) msgBox(s, PictureSavedText, MsgButtons::OK, MsgIcon::None, PictureTitle);
    return written;
}

} // namespace qor
