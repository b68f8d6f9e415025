// Support archives in the program folder: QOR_prj_err_dat.zip collects a
// dated copy of the open project after every recorded change while tracing;
// QOR_error_data.zip gathers the logs, data files, those copies and the
// user's settings folder for support and is copied to the desktop. Every
// step traps its own errors (logged, then shown) and the next step runs.
#pragma once
#include <string>

#include "core/session.h"

namespace qor {

inline constexpr const char* ProjectCopiesArchive = "QOR_prj_err_dat.zip";
inline constexpr const char* SupportArchive = "QOR_error_data.zip";

// Writes the open project to path in save mode 3 without changing the
// session: the project file's writeProjectCopy, which sits above this layer.
using ProjectCopyWriter = void (*)(Session& s, const std::string& path);

// The date without its "/" followed by the time without its ":".
std::string supportStamp();

// Adds <stamp>.qor, a copy of the open project, to QOR_prj_err_dat.zip and
// removes the temporary file. Without a writer no copy is made and the
// failure is reported.
void savePrjDataToZIP(Session& s, ProjectCopyWriter writeCopy);

// Tells the user what the support archive will hold (it includes the user's
// settings folder) and builds it only when the user agrees; then copies it to
// the desktop. True when the user agreed and the archive was built.
bool QOR_error_dat(Session& s);

// Deletes QOR_prj_err_dat.zip, QOR_error_data.zip and QOR_error.log from the
// program folder; the copy on the desktop stays.
void delErrorLogFiles(Session& s);

} // namespace qor
