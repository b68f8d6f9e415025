// Reports > "Save Picture (bmp)": the drawing as shown, written as a Windows
// bitmap beside the project file and named after it.
#pragma once
#include <string>

#include "core/session.h"
#include "drawing/draw_surface.h"

namespace qor {

// The bitmap's path: the project's path with the extension "bmp".
std::string picturePath(const Session& s);

// Writes the picture; says that it was saved only once the file is written.
// A project without a file yet is refused with a message, and a write that
// fails is reported in the standard error box. True when written.
bool savePicture(Session& s, DrawingHost& host);

inline constexpr const char* PictureSavedText = "The image has now been saved. ";
inline constexpr const char* PictureTitle = "Save Image ";

} // namespace qor
