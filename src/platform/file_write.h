// The one safe way every writer replaces a file: the new content goes into a
// temporary file beside the target, is flushed to the disk, and only then
// takes the target's name. A full disk, a read-only file, a folder that has
// gone or a killed program never leave a half-written file in place of the
// old one. File errors are named by the runtime's numbers ("Disk full" 61).
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace qor {

// A failed file operation: the runtime error number and its description.
struct FileFailure {
    FileFailure() = default;
    FileFailure(int number, std::string text) : code(number), description(std::move(text)) {}
    int code = 0;
    std::string description;
    // Set when it was the folder that refused the new file (no write
    // permission, a read-only file system): the folder's path.
    std::string unwritableFolder;
    int error = 0; // the system's errno value, 0 when not known
};

// The runtime's description of a file error number ("Disk full" for 61).
std::string fileErrorDescription(int code);
// The description of a failure of code caused by errno value error: the
// runtime's, but for a cause it has no number of its own for ("File too
// large" for a write past the system's file-size limit).
std::string fileErrorDescription(int code, int error);

// Number of a failed system call: errno mapped to the runtime's file errors.
// writing selects 75 rather than 70 for access errors, as opening for output
// reported them. A write past the file-size limit is the device's refusal
// (57), not a full disk: there is room, and a retry finds none more.
int fileErrorFromErrno(int error, bool writing, bool parentMissing);

// The failure of errno value error on path (a missing folder is told apart).
FileFailure fileFailure(int error, bool writing, const std::string& path);

// A path short enough for a message box (shortForMessage).
std::string messagePath(const std::string& path);

// The failure of reading a file with errno value error: its description
// names the file as given (shown) and the cause ("Permission denied:
// /jobs/A.QOR may not be read with this user's permissions"; a link to
// nothing, a loop of links, a path or a name too long are told as such).
// path is where the file was looked for.
FileFailure fileReadFailure(int error, const std::string& shown, const std::string& path);

// A failed write whose description names the file as given (shown) and the
// cause ("Disk full: /jobs/A.QOR could not be written: the disk is full"),
// for the messages whose fixed text names no file. A description that
// already says more than the bare error is kept.
FileFailure fileWriteFailure(const FileFailure& f, const std::string& shown);

// What a writer tells the user when its file could not be written: the file
// and the cause ("The DXF file could not be written to /jobs/A.dxf: Disk
// full"; for a folder that takes no new file, "... the folder /jobs cannot be
// written"). what names the kind of file.
std::string notWrittenText(const std::string& what, const std::string& path, const FileFailure& f);

// Why a folder could not be made, error being the errno value of the
// attempt: the part of its path that is a file ("/home/x/.config is a file,
// not a folder"), a folder that takes no new folder ("the folder /jobs
// cannot be written"), or the system's own words.
std::string folderNotMadeCause(const std::string& folder, int error);

// Steps at which a test may make a file operation fail through the session's
// hosts.fileFault: it returns an errno value to fail the step with, 0 to let
// it run. For Write, bytesDone is what has been written of the file so far.
enum class FileStep { CreateTemp, Write, Sync, Rename, Open, Read };
using FileFaultHook = std::function<int(FileStep step, const std::string& path, std::size_t bytesDone)>;
// The errno value the hook (may be null or empty) fails the step with, or 0.
int injectedFault(const FileFaultHook* fault, FileStep step, const std::string& path, std::size_t bytesDone);

// The longest file name the folder takes (NAME_MAX where the system does not
// say).
std::size_t longestNameIn(const std::string& folder);

// The name of the temporary file that is to replace the file NAME: "." & NAME &
// TempSavingMark & "XXXXXX" (for the six random characters). A NAME too long
// for that is cut short, never inside a UTF-8 character, so that the whole
// stays within nameMax bytes and a legal name can always be saved.
std::string temporaryNameFor(const std::string& name, std::size_t nameMax);

// Whether an existing file may be replaced by a writer: the errno value to
// refuse it with (a folder or other special file, a read-only file), 0 when
// it may, or when there is no such file.
int refusedReplacement(const std::string& path);

// Runs a writer's beforeRename hook (when given); should it throw, the
// temporary file tmp is removed before the exception goes on.
void runBeforeRename(const std::function<void()>& beforeRename, const std::string& tmp);

// Writes bytes to path through a temporary file beside it and a rename. On
// failure the target is untouched, the temporary file is removed and the
// failure is returned in f. An existing read-only file is refused, as is a
// link whose file is not there (a share that is not mounted): the link
// stays. A new file gets the permissions of the file it replaces, or the
// usual ones under the umask. fault (may be null) lets a test fail a step.
// beforeRename, when given, runs once the new file is complete on disk, just
// before it takes the target's name (the target is still as it was).
bool writeFileAtomically(const FileFaultHook* fault, const std::string& path, const std::string& bytes,
                         FileFailure& f, const std::function<void()>& beforeRename = {});

} // namespace qor
