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
#include "platform/file_read.h"
#include "core/session.h"
#include "platform/paths.h"
#include "platform/uihost.h"

namespace qor {

namespace {
using FaultHook = std::function<int(FileStep, const std::string&, std::size_t)>;

int injected(const FaultHook* fault, FileStep step, const std::string& path, std::size_t done) {
    return fault && *fault ? (*fault)(step, path, done) : 0;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool folderExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(folderOf(path), ec);
}

// An existing target that must not be replaced: a folder or other special
// file, or a read-only file. The superuser may write anything, so for it a
// file without any write permission counts as read-only, as the read-only
// attribute does.
int refusedTarget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0; // a new file
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (::geteuid() == 0) return (st.st_mode & 0222) == 0 ? EACCES : 0;
    if (::access(path.c_str(), W_OK) != 0) return errno == EROFS ? EROFS : EACCES;
    return 0;
}

FileFailure failure(int error, bool writing, const std::string& path) {
    FileFailure f;
    f.code = fileErrorFromErrno(error, writing, !folderExists(path));
    f.description = fileErrorDescription(f.code);
    return f;
}
} // namespace

std::string fileErrorDescription(int code) {
    switch (code) {
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 59: return "Bad record length";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 63: return "Bad record number";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    default: return "Application-defined or object-defined error";
    }
}

int fileErrorFromErrno(int error, bool writing, bool parentMissing) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return parentMissing ? 76 : (writing ? 76 : 53);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return writing ? 75 : 70;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;
    case EMFILE:
    case ENFILE: return 67;
    case ENOMEDIUM: return 71;
    case ENODEV:
    case ENXIO: return 68;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return 52;
    case EBUSY:
    case ETXTBSY: return 70;
    default: return 57; // EIO and the rest: the device failed
    }
}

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
    switch (f.code) {
    case 71:
        return msgBox(s, "The file cannot be saved at this time as" + nl + "the disk drive is not ready!" + nl,
                      MsgButtons::RetryCancel, MsgIcon::Exclamation, drive) == MsgReply::Retry;
    case 75:
        return msgBox(s, "File or path error occurred it might be" + nl + "that the file is read only!  " + nl,
                      MsgButtons::RetryCancel, MsgIcon::Exclamation, drive) == MsgReply::Retry;
    case 76:
        return msgBox(s, "The file path could not be found it could be" + nl +
                          "that a removable device (flash driver) or" + nl +
                          "network drive has become disconnected!  " + nl,
                      MsgButtons::RetryCancel, MsgIcon::None, drive, 2) == MsgReply::Retry;
    case 61:
        return msgBox(s, "Disk or device is full! " + nl, MsgButtons::RetryCancel, MsgIcon::None, drive) ==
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
bool writeWithFaults(const FaultHook* fault, const std::string& target, const std::string& bytes, FileFailure& f) {
    std::string path = resolvePath(target);
    // A link stays a link: the file it points at is the one replaced.
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto real = std::filesystem::weakly_canonical(path, ec);
        if (!ec) path = real.string();
    }
    const std::string folder = folderOf(path);
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    std::string tmpl = folder + "/." + name + TempSavingMark + "XXXXXX";

    if (int e = injected(fault, FileStep::CreateTemp, path, 0)) {
        f = failure(e, true, path);
        return false;
    }
    if (name.empty()) {
        f = failure(EISDIR, true, path);
        return false;
    }
    // The rename below needs only the folder's permission: the target's own
    // read-only state is checked here, or it would be replaced silently.
    if (int e = refusedTarget(path)) {
        f = failure(e, true, path);
        return false;
    }
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0) {
        f = failure(errno, true, path);
        return false;
    }
    const std::string tmp(buf.data());
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(tmp.c_str());
        f = failure(e, true, path);
        return false;
    };

    // The new file keeps the permissions of the one it replaces.
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    constexpr std::size_t Chunk = 512;
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (int e = injected(fault, FileStep::Write, path, done)) return fail(e);
        const std::size_t n = std::min(Chunk, bytes.size() - done);
        const ssize_t w = ::write(fd, bytes.data() + done, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += std::size_t(w);
    }
    if (int e = injected(fault, FileStep::Sync, path, done)) return fail(e);
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        f = failure(e, true, path);
        return false;
    }
    if (int e = injected(fault, FileStep::Rename, path, done)) {
        ::unlink(tmp.c_str());
        f = failure(e, true, path);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        f = failure(e, true, path);
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool readWithFaults(const FaultHook* fault, const std::string& target, std::string& bytes, FileFailure& f,
                    std::size_t maxBytes, bool& tooLarge) {
    const std::string path = resolvePath(target);
    bytes.clear();
    tooLarge = false;
    if (int e = injected(fault, FileStep::Open, path, 0)) {
        f = failure(e, false, path);
        return false;
    }
    if (int e = injected(fault, FileStep::Read, path, 0)) {
        f = failure(e, false, path);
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
    f = failure(e, false, path);
    return false;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, FileFailure& f) {
    return writeWithFaults(nullptr, path, bytes, f);
}

bool writeFileAtomically(const Session& s, const std::string& path, const std::string& bytes, FileFailure& f) {
    return writeWithFaults(&s.hosts.fileFault, path, bytes, f);
}

bool readWholeFile(const std::string& path, std::string& bytes, FileFailure& f, std::size_t maxBytes, bool& tooLarge) {
    return readWithFaults(nullptr, path, bytes, f, maxBytes, tooLarge);
}

bool readWholeFile(const Session& s, const std::string& path, std::string& bytes, FileFailure& f, std::size_t maxBytes,
                   bool& tooLarge) {
    return readWithFaults(&s.hosts.fileFault, path, bytes, f, maxBytes, tooLarge);
}

} // namespace qor
