// File errors, their dialogs and the safe file writing shared by the project
// writer and reader.
#include "projectfiles/file_errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/file_helpers.h"
#include "core/stale_temporaries.h"
#include "platform/file_read.h"
#include "core/session.h"
#include "platform/paths.h"
#include "platform/uihost.h"

namespace qor {

bool isListedFileFailure(int code) {
    switch (code) {
    case 71: case 75: case 76: case 61:
    case 52: case 53: case 54: case 55: case 57: case 58: case 59:
    case 62: case 63: case 67: case 68: case 70:
        return true;
    default:
        return false;
    }
}

bool showFileFailure(const Session& s, const FileFailure& f, const std::string& appTitle, int step) {
    const std::string nl = "\r\n";
    const std::string drive = "Drive File Error";
    // The fixed texts name no file: a failure that knows its file and cause
    // says them on a line of their own below.
    const std::string detail =
        f.description != fileErrorDescription(f.code, f.error) ? f.description + nl : std::string();
    switch (f.code) {
    case 71:
        return msgBox(s, "The file cannot be saved at this time as" + nl + "the disk drive is not ready!" + nl + detail,
                      MsgButtons::RetryCancel, MsgIcon::Exclamation, drive) == MsgReply::Retry;
    case 75:
        return msgBox(s, "File or path error occurred it might be" + nl + "that the file is read only!  " + nl + detail,
                      MsgButtons::RetryCancel, MsgIcon::Exclamation, drive) == MsgReply::Retry;
    case 76:
        return msgBox(s, "The file path could not be found it could be" + nl +
                          "that a removable device (flash driver) or" + nl +
                          "network drive has become disconnected!  " + nl + detail,
                      MsgButtons::RetryCancel, MsgIcon::None, drive, 2) == MsgReply::Retry;
    case 61:
        return msgBox(s, "Disk or device is full! " + nl + detail, MsgButtons::RetryCancel, MsgIcon::None, drive) ==
               MsgReply::Retry;
    default:
        break;
    }
    if (isListedFileFailure(f.code)) {
        msgBox(s, f.description, MsgButtons::OK, MsgIcon::Exclamation, "Disk File Error");
        return false;
    }
    msgBox(s, f.description + nl + std::to_string(f.code) + "QOR " + "at line " + std::to_string(step),
           MsgButtons::OK, MsgIcon::None, appTitle);
    return false;
}

namespace {

bool readWithFaults(const FileFaultHook* fault, const std::string& target, std::string& bytes, FileFailure& f,
                    std::size_t maxBytes, bool& tooLarge) {
    const std::string path = resolvePath(target);
    bytes.clear();
    tooLarge = false;
    if (int e = injectedFault(fault, FileStep::Open, path, 0)) {
        f = fileReadFailure(e, target, path);
        return false;
    }
    if (int e = injectedFault(fault, FileStep::Read, path, 0)) {
        f = fileReadFailure(e, target, path);
        return false;
    }
    int e = 0;
    switch (readRegularFile(path, bytes, maxBytes, e)) {
    case FileRead::Ok: return true;
    case FileRead::TooLarge: tooLarge = true; return false;
    // Only a file can be a project: a folder or a named pipe is a wrong
    // name, not a matter of permissions, and a pipe is never waited on.
    case FileRead::Folder:
        f = {52, fileErrorDescription(52) + ": " + target + " is a folder, not a file"};
        return false;
    case FileRead::Special:
        f = {52, fileErrorDescription(52) + ": " + target + " is not an ordinary file"};
        return false;
    case FileRead::Missing:
    case FileRead::Failed: break;
    }
    f = fileReadFailure(e, target, path);
    return false;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, FileFailure& f) {
    return writeFileAtomically(nullptr, path, bytes, f);
}

bool writeFileAtomically(const Session& s, const std::string& path, const std::string& bytes, FileFailure& f,
                         const std::function<void()>& beforeRename) {
    if (!writeFileAtomically(&s.hosts.fileFault, path, bytes, f, beforeRename)) return false;
    // The start-up clears only the folders it knows; a save elsewhere clears
    // what an earlier, killed save left there.
    clearStaleTemporariesBeside(path);
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes, FileFailure& f, std::size_t maxBytes, bool& tooLarge) {
    return readWithFaults(nullptr, path, bytes, f, maxBytes, tooLarge);
}

bool readWholeFile(const Session& s, const std::string& path, std::string& bytes, FileFailure& f, std::size_t maxBytes,
                   bool& tooLarge) {
    if (!readWithFaults(&s.hosts.fileFault, path, bytes, f, maxBytes, tooLarge)) return false;
    clearStaleTemporariesBeside(path);
    return true;
}

} // namespace qor
