// File-system failures of the project writer and reader: the dialogs of
// each class of failure, and the reading and writing with the session's seam
// where tests make a step fail.
//
// Writing goes to a temporary file beside the target, which replaces the
// target only when it is complete on disk, so a full disk or a killed program
// never leaves a half-written project behind.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/file_write.h"

namespace qor {

struct Session;

// Shows the dialog of the failure table. Returns true when the user chose
// Retry. title is the application's title for the last row of the table;
// step is the position of the failing operation shown there.
bool showFileFailure(const Session& s, const FileFailure& f, const std::string& appTitle, int step);

// True when the failure is one of the named file failures (every row of the
// table but the last).
bool isListedFileFailure(int code);

// How often one operation is retried before a Retry is taken as Cancel, so
// that a host that always answers Retry cannot hold the program in the loop.
inline constexpr int MaxFileRetries = 10;

// writeFileAtomically of platform/file_write.h with the session's test
// faults. After a write, temporary files that a killed save left in the
// same folder are cleared once they are old enough to be no one's.
bool writeFileAtomically(const Session& s, const std::string& path, const std::string& bytes, FileFailure& f,
                         const std::function<void()>& beforeRename = {});
bool writeFileAtomically(const std::string& path, const std::string& bytes, FileFailure& f); // no test faults

// Reads a whole file of at most maxBytes. A larger file is not read: the
// result is false with tooLarge set and f left empty. With the session, a
// read clears the folder's temporaries as a write does.
bool readWholeFile(const std::string& path, std::string& bytes, FileFailure& f, std::size_t maxBytes, bool& tooLarge);
bool readWholeFile(const Session& s, const std::string& path, std::string& bytes, FileFailure& f, std::size_t maxBytes,
                   bool& tooLarge);

} // namespace qor
