// The safe replacement of a file shared by every writer of the program.
#include "platform/file_write.h"

#include "platform/text_encoding.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/file_read.h"
#include "platform/paths.h"

namespace qor {

namespace {

// "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The process mask can only be read by setting it, so it is set to 0, put back at once, and the
// old value returned.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

// The superuser may write anything, so for it a file without any write
// permission counts as read-only, as the read-only attribute does.
int refusedReplacement(const std::string& path) {
    struct stat st {};
    // A path that stat cannot reach counts as no file and is allowed.
    if (::stat(path.c_str(), &st) != 0) return 0; // a new file
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    // Permission checks do not hold back the superuser, so access() would report every file
    // writable. The mode bits are read instead, and only a file with no write bit at all, such as
    // mode 0444, is refused.
    if (::geteuid() == 0) return (st.st_mode & 0222) == 0 ? EACCES : 0;
    // EROFS is kept apart from other refusals so the message can blame the disk rather than the
    // file.
    if (::access(path.c_str(), W_OK) != 0) return errno == EROFS ? EROFS : EACCES;
    return 0;
}

std::size_t longestNameIn(const std::string& folder) {
    const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when the folder sets no limit or cannot be asked.
    return n > 0 ? std::size_t(n) : std::size_t(NAME_MAX);
}

std::string temporaryNameFor(const std::string& name, std::size_t nameMax) {
    const std::string mark = TempSavingMark;
    // The bytes added around the name: the leading dot, the mark and the six characters mkostemp
    // fills in.
    const std::size_t around = 1 + mark.size() + 6;
    std::string stem = name;
    // The stem is cut only when the whole would pass nameMax. With nameMax 255 and around 15, a
    // 300-byte name keeps 240 bytes.
    if (nameMax > around && stem.size() > nameMax - around) {
        std::size_t cut = nameMax - around;
        while (cut > 1 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    return "." + stem + mark + "XXXXXX";
}

int injectedFault(const FileFaultHook* fault, FileStep step, const std::string& path, std::size_t done) {
    return fault && *fault ? (*fault)(step, path, done) : 0;
}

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

// After a throw the finished temporary file is removed and the exception goes on; f and the target
// are left as they were.
void runBeforeRename(const std::function<void()>& beforeRename, const std::string& tmp) {
    if (!beforeRename) return;
    try {
        beforeRename();
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
}

std::string fileErrorDescription(int code, int error) {
    // The runtime has no number of its own for a file beyond the size the
    // system allows (a file-size limit, the largest file of the disk): it is
    // told as what it is, never as a full disk.
    if (error == EFBIG) return "File too large";
    return fileErrorDescription(code);
}

int fileErrorFromErrno(int error, bool writing, bool parentMissing) {
    switch (error) {
    case ENOENT:
    // A missing parent folder always gives 76. Otherwise a write gives 76 and a read gives 53, so
    // reading a missing file from an existing folder says "File not found".
    case ENOTDIR: return parentMissing ? 76 : (writing ? 76 : 53);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return writing ? 75 : 70;
    case ENOSPC:
    case EDQUOT: return 61;
    case EMFILE:
    case ENFILE: return 67;
    case ENOMEDIUM: return 71;
    case ENODEV:
    case ENXIO: return 68;
    case ENAMETOOLONG:
    case ELOOP: // links that lead round in a circle: the name leads nowhere
    case EINVAL:
    case EILSEQ: return 52;
    case EBUSY:
    case ETXTBSY: return 70;
    default: return 57; // EIO and the rest: the device failed
    }
}

FileFailure fileFailure(int error, bool writing, const std::string& path) {
    std::error_code ec;
    FileFailure f;
    // With an error_code, is_directory does not throw; a folder that cannot be checked counts as
    // missing.
    f.code = fileErrorFromErrno(error, writing, !std::filesystem::is_directory(folderOf(path), ec));
    f.description = fileErrorDescription(f.code, error);
    f.error = error;
    return f;
}

std::string messagePath(const std::string& path) { return shortForMessage(path); }

namespace {

std::string bytesText(std::size_t n) { return std::to_string(n) + " bytes"; }

} // namespace

FileFailure fileReadFailure(int error, const std::string& shown, const std::string& path) {
    FileFailure f = fileFailure(error, false, path);
    struct stat st {};
    // lstat looks at the name itself, so a link whose file is gone is told apart from a plain
    // missing file.
    const bool link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    std::string cause;
    switch (error) {
    case ENOENT:
        cause = link ? " is a link to a file that is not there"
                     : f.code == 76 ? " cannot be found: its folder is not there" : " is not there";
        break;
    case ENOTDIR: cause = " cannot be reached: a part of its path is a file, not a folder"; break;
    case EACCES:
    case EPERM: cause = " may not be read with this user's permissions"; break;
    case ELOOP: cause = " cannot be reached: the links in its path lead round in a loop"; break;
    case ENAMETOOLONG: {
        if (path.size() >= std::size_t(PATH_MAX)) {
            cause = " has a path of " + bytesText(path.size()) + "; the system takes paths shorter than " +
                    bytesText(std::size_t(PATH_MAX));
            break;
        }
        // The parts between slashes are measured: for "/ab/cde" they are "", "ab" and "cde", so
        // longest is 3. The loop ends when start passes size().
        std::size_t start = 0, longest = 0;
        while (start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            longest = std::max(longest, slash - start);
            start = slash + 1;
        }
        cause = " cannot be reached: a name in its path is " + bytesText(longest) +
                " long; the system takes names of at most " +
                bytesText(std::size_t(NAME_MAX));
        break;
    }
    default: cause = " could not be read (" + std::string(std::strerror(error)) + ")"; break;
    }
    f.description += ": " + messagePath(shown) + cause;
    return f;
}

FileFailure fileWriteFailure(const FileFailure& f, const std::string& shown) {
    // A description that differs from the bare error text has already been given a file and cause,
    // so it is returned as it is and nothing is added twice.
    if (f.description != fileErrorDescription(f.code, f.error)) return f;
    std::string cause;
    switch (f.error) {
    case ENOSPC: cause = " could not be written: the disk is full"; break;
    case EDQUOT: cause = " could not be written: this user's disk quota is used up"; break;
    case EFBIG: cause = " could not be written: it would be larger than the system allows"; break;
    case EROFS: cause = " could not be written: its disk may only be read"; break;
    case EACCES:
    case EPERM:
        if (!f.unwritableFolder.empty())
            cause = " cannot be written: the folder " + f.unwritableFolder + " cannot be written";
        else
            cause = refusedReplacement(resolvePath(shown)) ? " is read-only"
                                                           : " may not be written with this user's permissions";
        break;
    case EISDIR: cause = " is a folder, not a file"; break;
    case EINVAL: cause = " is not a plain file"; break;
    case ENOENT:
    case ENOTDIR: cause = " cannot be written: its folder is not there"; break;
    case 0: cause = " could not be written"; break;
    default: cause = " could not be written (" + std::string(std::strerror(f.error)) + ")"; break;
    }
    FileFailure named = f;
    named.description += ": " + messagePath(shown) + cause;
    return named;
}

std::string notWrittenText(const std::string& what, const std::string& path, const FileFailure& f) {
    const std::string cause =
        f.unwritableFolder.empty() ? f.description : "the folder " + f.unwritableFolder + " cannot be written";
    return "The " + what + " could not be written to " + path + ": " + cause;
}

std::string folderNotMadeCause(const std::string& folder, int error) {
    std::string at = folder;
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    // The nearest part of the path that is there tells why.
    for (bool first = true;; first = false) {
        // The loop walks up to the nearest part of the path that exists. For "/home/x/.config/app"
        // where .config is a file, stat on the full path fails, the path is cut to
        // "/home/x/.config", and that file is named.
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (S_ISREG(st.st_mode)) return at + " is a file, not a folder";
            if (!S_ISDIR(st.st_mode)) return at + " is not a folder";
            // When the folder itself already exists, no parent explains the failure, so the
            // system's own text is given.
            if (first) return std::strerror(error);
            break;
        }
        const auto slash = at.find_last_of('/');
        // The walk stops at a relative name with no slash or at a path directly below "/".
        if (slash == std::string::npos || slash == 0) break;
        at.resize(slash);
    }
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return "the folder " + at + " cannot be written";
    case ENOSPC: return "the disk is full";
    default: return std::strerror(error);
    }
}

bool writeFileAtomically(const FileFaultHook* fault, const std::string& target, const std::string& bytes,
                         FileFailure& f, const std::function<void()>& beforeRename) {
    std::string path = resolvePath(target);
    // A link stays a link: the file it points at is the one replaced. A link
    // to nothing (a share not mounted) is not replaced by a local file.
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        // canonical fails when the chain of links ends at a missing file or goes round in a loop;
        // the link is then left alone and nothing is written.
        const auto real = std::filesystem::canonical(path, ec);
        if (ec) {
            if (ec.value() == ELOOP) f = fileReadFailure(ELOOP, target, path);
            else f = {76, fileErrorDescription(76) + ": " + target + " is a link to a file that is not there"};
            return false;
        }
        // From here on, path is the file the link leads to, so the rename replaces that file and
        // the link stays a link.
        path = real.string();
    }
    const std::string folder = folderOf(path);
    const std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system, where it replaces the target in a single step.
    const std::string tmpl = folder + "/" + temporaryNameFor(name, longestNameIn(folder));

    // The new file is made in the folder: a refusal there is the folder's.
    auto folderRefused = [&](int e) {
        f = fileFailure(e, true, path);
        if (e == EACCES || e == EPERM || e == EROFS) f.unwritableFolder = folder;
        return false;
    };
    if (int e = injectedFault(fault, FileStep::CreateTemp, path, 0)) return folderRefused(e);
    // A path that ends in '/' names a folder, not a file.
    if (name.empty()) {
        f = fileFailure(EISDIR, true, path);
        return false;
    }
    // The rename below needs only the folder's permission: the target's own
    // read-only state is checked here, or it would be replaced silently.
    if (int e = refusedReplacement(path)) {
        f = fileFailure(e, true, path);
        return false;
    }
    // mkostemp rewrites the trailing XXXXXX in place, so it needs a writable copy ending in NUL;
    // tmp then reads back the name it chose.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return folderRefused(errno);
    const std::string tmp(buf.data());
    // Each failure before close must release the descriptor and also remove the partly written
    // temporary file.
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(tmp.c_str());
        f = fileFailure(e, true, path);
        return false;
    };

    // The new file keeps the permissions of the one it replaces.
    struct stat st {};
    // An existing target passes on its permission bits, including setuid, setgid and sticky
    // (07777). A new file gets 0666 under the umask, so umask 022 gives 0644.
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    ::fchmod(fd, mode);

    // Writing in 512-byte chunks gives the Write fault hook a chance before each chunk; done
    // counts the bytes already written.
    constexpr std::size_t Chunk = 512;
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (int e = injectedFault(fault, FileStep::Write, path, done)) return fail(e);
        const std::size_t n = std::min(Chunk, bytes.size() - done);
        const ssize_t w = ::write(fd, bytes.data() + done, n);
        if (w < 0) {
            // A write interrupted by a signal is tried again; a short write simply moves done
            // forward.
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += std::size_t(w);
    }
    if (int e = injectedFault(fault, FileStep::Sync, path, done)) return fail(e);
    // The data must reach the disk before the file takes the target's name, or a crash after the
    // rename could leave a partial file in its place.
    if (::fsync(fd) != 0) return fail(errno);
    // After a failed close the descriptor is already released, so fail(), which would close it
    // again, is not used.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        f = fileFailure(e, true, path);
        return false;
    }
    auto undo = [&](int e) {
        ::unlink(tmp.c_str());
        f = fileFailure(e, true, path);
        return false;
    };
    runBeforeRename(beforeRename, tmp);
    if (int e = injectedFault(fault, FileStep::Rename, path, done)) return undo(e);
    // rename replaces the target in one step, so a reader sees either the old content or the new,
    // never a mix.
    if (::rename(tmp.c_str(), path.c_str()) != 0) return undo(errno);
    // Make the rename itself durable.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace qor
