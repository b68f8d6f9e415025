// File-system failures of the project writer and reader: the runtime file
// error numbers, the dialogs of each class of failure, and the low-level
// reading and writing with a seam where tests make a step fail.
//
// Writing goes to a temporary file beside the target, which replaces the
// target only when it is complete on disk, so a full disk or a killed program
// never leaves a half-written project behind.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace qor {

struct Session;

// A failed file operation: the runtime error number and its description.
struct FileFailure {
    int code = 0;
    std::string description;
};

// The runtime's description of a file error number ("Disk full" for 61).
std::string fileErrorDescription(int code);

// Number of a failed system call: errno mapped to the runtime's file errors.
// writing selects 75 rather than 70 for access errors, as opening for output
// reported them.
int fileErrorFromErrno(int error, bool writing, bool parentMissing);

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

// Steps at which a test may make a file operation fail through the session's
// hosts.fileFault: it returns an errno value to fail the step with, 0 to let
// it run. For Write, bytesDone is what has been written of the file so far.
enum class FileStep { CreateTemp, Write, Sync, Rename, Open, Read };

// Writes bytes to path through a temporary file beside it and a rename. On
// failure the target is untouched, the temporary file is removed and the
// failure is returned in f. A new file gets the permissions of the file it
// replaces (or the usual ones under the umask).
bool writeFileAtomically(const Session& s, const std::string& path, const std::string& bytes, FileFailure& f);
bool writeFileAtomically(const std::string& path, const std::string& bytes, FileFailure& f); // no test faults

// Reads a whole file of at most maxBytes. A larger file is not read: the
// result is false with tooLarge set and f left empty.
bool readWholeFile(const std::string& path, std::string& bytes, FileFailure& f, std::size_t maxBytes, bool& tooLarge);
bool readWholeFile(const Session& s, const std::string& path, std::string& bytes, FileFailure& f, std::size_t maxBytes,
                   bool& tooLarge);

} // namespace qor
