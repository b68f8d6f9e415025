/*
 * Wraps libzip for listing, reading, extracting and adding entries, and turns every libzip or
 * file-system failure into a QorError with source QOR.Zip. Archives and entries are held by
 * unique_ptr closers; the archive closer discards, so only zipAddFiles writes anything, through
 * zip_close. Reads go through openEntry and readEntry, which map password and data errors.
 * Extraction checks every name and every declared size first, then walks folders with openat
 * without following links, and writes each file under a temporary name that is renamed at the end.
 * Both the read and the extraction limit the bytes inflated to maxBytes.
 */
#include "platform/zip.h"

#include "platform/errors.h"
#include "platform/file_read.h"
#include "platform/file_write.h"
#include "platform/paths.h"

#include <zip.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace qor {

namespace {

const char* const kSource = "QOR.Zip";

// Never returns; every error in this file leaves through here.
[[noreturn]] void fail(int number, const std::string& description) {
    throw QorError(number, kSource, description);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// zip_discard drops any change held in memory, so an archive released by an error is left on disk
// as it was.
struct ArchiveCloser {
    void operator()(zip_t* z) const {
        if (z)
            zip_discard(z);
    }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* f) const {
        if (f)
            zip_fclose(f);
    }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// Without ZIP_CREATE, a missing path or one that is not a regular file is reported as FileNotFound
// before libzip opens it. A libzip open error is turned into its message text.
Archive openArchive(const std::string& archive, int flags) {
    const std::string path = resolvePath(archive);
    if (!(flags & ZIP_CREATE) && !fs::is_regular_file(path))
        fail(err::FileNotFound, "File not found: " + quoted(archive));
    int code = 0;
    zip_t* z = zip_open(path.c_str(), flags, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        fail(zipErr::CannotOpen, "Cannot open the zip archive " + quoted(archive) + ": " + why);
    }
    return Archive(z);
}

// Never returns; it chooses between "password needed", "wrong password" and a plain read failure.
[[noreturn]] void failEntry(int code, const std::string& what, bool encrypted, const std::string& entry,
                            const std::string& archive) {
    if (code == ZIP_ER_NOPASSWD)
        fail(zipErr::WrongPassword, "A password is needed for " + quoted(entry) + " in " + quoted(archive));
    // With the wrong password the check byte matches once in 256 tries; the
    // data then fail their CRC or do not inflate, which means the same.
    if (code == ZIP_ER_WRONGPASSWD ||
        (encrypted && (code == ZIP_ER_CRC || code == ZIP_ER_COMPRESSED_DATA || code == ZIP_ER_ZLIB)))
        fail(zipErr::WrongPassword, "Wrong password for " + quoted(entry) + " in " + quoted(archive));
    fail(zipErr::ReadFailed, "Cannot read " + quoted(entry) + " in " + quoted(archive) + ": " + what);
}

// Gives false when the stat fails or does not report a method, so an entry of unknown encryption
// counts as not encrypted.
bool entryEncrypted(zip_t* z, zip_uint64_t index) {
    zip_stat_t st;
    zip_stat_init(&st);
    return zip_stat_index(z, index, 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
           st.encryption_method != ZIP_EM_NONE;
}

// Opens entry index for reading, decrypting with password when it is
// encrypted.
Entry openEntry(zip_t* z, zip_uint64_t index, const std::string& password, const std::string& name,
                const std::string& archive, bool& encrypted) {
    encrypted = entryEncrypted(z, index);
    // With an empty password the entry is opened plainly, and an encrypted entry then fails
    // through failEntry.
    zip_file_t* f = password.empty() ? zip_fopen_index(z, index, 0)
                                     : zip_fopen_index_encrypted(z, index, 0, password.c_str());
    if (!f) {
        zip_error_t* e = zip_get_error(z);
        failEntry(zip_error_code_zip(e), zip_error_strerror(e), encrypted, name, archive);
    }
    return Entry(f);
}

// Calls sink with each block of the entry's data.
template <typename Sink>
void readEntry(zip_t* z, zip_uint64_t index, const std::string& password, const std::string& name,
               const std::string& archive, Sink sink) {
    bool encrypted = false;
    Entry f = openEntry(z, index, password, name, archive, encrypted);
    // Each sink call gets at most this 64 KiB block.
    char buf[65536];
    for (;;) {
        zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
        if (n < 0) {
            zip_error_t* e = zip_file_get_error(f.get());
            failEntry(zip_error_code_zip(e), zip_error_strerror(e), encrypted, name, archive);
        }
        // A zero-length read ends the entry's data.
        if (n == 0)
            break;
        sink(buf, static_cast<size_t>(n));
    }
}

// The relative path an entry name stands for, or empty when the name could
// lead outside the destination (absolute, drive letter, "..").
std::string safeRelativeName(const std::string& raw) {
    // For example, "a/./b//c" gives "a/b/c", "dir/" gives "dir/", and "a/../b", "/x" and "C:x"
    // give empty.
    std::string name = toNativePath(raw);
    if (name.empty() || name[0] == '/')
        return {};
    if (name.size() >= 2 && name[1] == ':')
        return {};
    std::string out;
    size_t pos = 0;
    // Uses <= so that the component after the last slash is read too.
    while (pos <= name.size()) {
        size_t slash = name.find('/', pos);
        if (slash == std::string::npos)
            slash = name.size();
        std::string comp = name.substr(pos, slash - pos);
        pos = slash + 1;
        if (comp == "..")
            return {};
        if (comp.empty() || comp == ".")
            continue;
        if (!out.empty())
            out += '/';
        out += comp;
    }
    if (!name.empty() && name.back() == '/' && !out.empty())
        out += '/';
    return out;
}

// A file descriptor closed with its scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd >= 0)
                ::close(fd);
            fd = o.fd;
            o.fd = -1;
        }
        return *this;
    }
    Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Splits on "|" and trims blanks and tabs: "*.txt | a.doc ||" gives "*.txt" and "a.doc", and blank
// pieces are dropped.
std::vector<std::string> splitPatterns(const std::string& patterns) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= patterns.size()) {
        size_t bar = patterns.find('|', pos);
        if (bar == std::string::npos)
            bar = patterns.size();
        std::string p = patterns.substr(pos, bar - pos);
        pos = bar + 1;
        size_t a = p.find_first_not_of(" \t");
        size_t b = p.find_last_not_of(" \t");
        if (a != std::string::npos)
            out.push_back(p.substr(a, b - a + 1));
    }
    return out;
}

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

struct FileToAdd {
    std::string path;  // on disk
    std::string entry; // inside the archive
};

} // namespace

// Names come in index order; an entry for which libzip gives no name is skipped.
std::vector<std::string> zipList(const std::string& archive) {
    Archive z = openArchive(archive, ZIP_RDONLY);
    std::vector<std::string> names;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
        if (name)
            names.emplace_back(name);
    }
    return names;
}

namespace {

// Tries the exact name, then the name in any case, then, if the name holds a backslash, its native
// form in any case.
zip_uint64_t locateEntry(zip_t* z, const std::string& entryName, const std::string& archive) {
    zip_int64_t index = zip_name_locate(z, entryName.c_str(), 0);
    if (index < 0)
        index = zip_name_locate(z, entryName.c_str(), ZIP_FL_NOCASE);
    if (index < 0 && entryName.find('\\') != std::string::npos)
        index = zip_name_locate(z, toNativePath(entryName).c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        fail(zipErr::NoSuchEntry, "No entry " + quoted(entryName) + " in " + quoted(archive));
    return static_cast<zip_uint64_t>(index);
}

} // namespace

std::string zipReadEntry(const std::string& archive, const std::string& entryName, const std::string& password,
                         std::size_t maxBytes) {
    Archive z = openArchive(archive, ZIP_RDONLY);
    const zip_uint64_t index = locateEntry(z.get(), entryName, archive);
    const auto tooLarge = [&] {
        fail(zipErr::TooLarge, "The entry " + quoted(entryName) + " of " + quoted(archive) + " is larger than " +
                                   std::to_string(maxBytes) + " bytes");
    };
    // The declared size refuses a bomb before anything inflates; the count
    // below refuses one whose declared size is false.
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > maxBytes)
        tooLarge();
    std::string data;
    readEntry(z.get(), index, password, entryName, archive, [&](const char* p, size_t n) {
        // Compared as n > maxBytes - size so the sum cannot overflow; size never exceeds maxBytes
        // here. With a limit of 100, 90 held and a block of 20, 20 > 10 fails.
        if (n > maxBytes - data.size())
            tooLarge();
        data.append(p, n);
    });
    return data;
}

// Opens the archive only to stat the one entry; a missing entry throws NoSuchEntry.
bool zipEntryEncrypted(const std::string& archive, const std::string& entryName) {
    Archive z = openArchive(archive, ZIP_RDONLY);
    return entryEncrypted(z.get(), locateEntry(z.get(), entryName, archive));
}

void zipExtractAll(const std::string& archive, const std::string& destFolder, const std::string& password,
                   std::size_t maxBytes) {
    Archive z = openArchive(archive, ZIP_RDONLY);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    const auto tooLarge = [&] {
        fail(zipErr::TooLarge, "The zip archive " + quoted(archive) + " unpacks to more than " +
                                   std::to_string(maxBytes) + " bytes, far more than its files can hold");
    };

    // Every name is checked before the first byte is written.
    std::vector<std::pair<zip_uint64_t, std::string>> entries;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
        const std::string name = raw ? raw : "";
        const std::string rel = safeRelativeName(name);
        if (rel.empty())
            fail(zipErr::UnsafeEntry, "The zip archive " + quoted(archive) + " holds the entry " + quoted(name) +
                                          ", which would be written outside the destination folder; nothing was extracted");
        entries.emplace_back(static_cast<zip_uint64_t>(i), rel);
    }
    // The declared sizes refuse a bomb before anything is written; the count
    // while writing refuses one whose declared sizes are false.
    std::size_t declared = 0;
    for (const auto& entry : entries) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), entry.first, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            // The running total is compared the same overflow-free way, and entries without a
            // declared size add nothing.
            if (st.size > maxBytes - declared) tooLarge();
            declared += static_cast<std::size_t>(st.size);
        }
    }
    std::size_t unpacked = 0;

    const fs::path dest = resolvePath(destFolder);
    std::error_code ec;
    // The error is ignored here; the open below reports a folder that cannot be made or opened.
    fs::create_directories(dest, ec);
    const int destFd = ::open(dest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (destFd < 0)
        fail(zipErr::WriteFailed, "Cannot create the folder " + quoted(destFolder));
    const Fd destGuard(destFd);

    for (const auto& [index, rel] : entries) {
        // Every folder below the destination is entered without following
        // a link: a link that already stands there (to a folder anywhere
        // else) stops the extraction instead of sending files through it.
        std::vector<std::string> parts;
        // "a/b/c.txt" gives a, b, c.txt with two folders; "a/b/" gives a, b with both as folders.
        // rel is never empty, because empty names failed above.
        for (size_t pos = 0; pos < rel.size();) {
            size_t slash = rel.find('/', pos);
            if (slash == std::string::npos)
                slash = rel.size();
            parts.push_back(rel.substr(pos, slash - pos));
            pos = slash + 1;
        }
        const bool folderEntry = rel.back() == '/';
        const size_t folders = folderEntry ? parts.size() : parts.size() - 1;
        // A duplicate, so that replacing dir while walking never closes destFd.
        Fd dir(::dup(destFd));
        std::string walked;
        for (size_t k = 0; k < folders; ++k) {
            walked += (walked.empty() ? "" : "/") + parts[k];
            // An existing entry is accepted here; the O_NOFOLLOW open then refuses it if it is a
            // link or a file.
            if (::mkdirat(dir.fd, parts[k].c_str(), 0777) != 0 && errno != EEXIST)
                fail(zipErr::WriteFailed, "Cannot create the folder " + quoted((dest / walked).string()));
            const int sub = ::openat(dir.fd, parts[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                fail(zipErr::UnsafeEntry, "The entry " + quoted(rel) + " of " + quoted(archive) + " would be written through " +
                                              quoted((dest / walked).string()) +
                                              ", which is a link or a file, not a folder; nothing was written there");
            dir = Fd(sub);
        }
        if (folderEntry)
            continue;
        const std::string& leaf = parts.back();
        const std::string target = (dest / rel).string();
        // Written under a temporary name first, so a failed entry (a wrong
        // password, damaged data) never leaves a half file under its name;
        // the new name is created, never opened through a link.
        std::string part;
        int out = -1;
        std::random_device rd;
        // Only a name clash (EEXIST) tries again, up to 100 times; any other error stops at once.
        for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
            static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
            const long nameMax = ::fpathconf(dir.fd, _PC_NAME_MAX);
            part = temporaryNameFor(leaf, nameMax > 0 ? size_t(nameMax) : size_t(NAME_MAX));
            // The last six characters of the temporary name are overwritten with random letters
            // and digits.
            for (size_t c = part.size() - 6; c < part.size(); ++c)
                part[c] = letters[rd() % (sizeof letters - 1)];
            out = ::openat(dir.fd, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (out < 0 && errno != EEXIST)
                break;
        }
        // The cause is named as every writer names it ("Disk full", "File
        // too large").
        const auto cannotWrite = [&](int error) {
            fail(zipErr::WriteFailed, "Cannot write " + quoted(target) + ": " + fileFailure(error, true, target).description);
        };
        if (out < 0)
            cannotWrite(errno);
        Fd outGuard(out);
        // Removes the temporary file relative to its folder, never through the path.
        auto discard = [&] { ::unlinkat(dir.fd, part.c_str(), 0); };
        bool written = true;
        int writeError = 0;
        try {
            readEntry(z.get(), index, password, rel, archive, [&](const char* p, size_t len) {
                // unpacked counts every entry so far, so the limit holds for the whole archive.
                if (len > maxBytes - unpacked) tooLarge();
                unpacked += len;
                while (written && len > 0) {
                    // Partial writes advance p and len, and EINTR retries. Any other error is kept
                    // for after the read, because the sink cannot throw it as a write failure
                    // itself.
                    const ssize_t w = ::write(out, p, len);
                    if (w < 0) {
                        if (errno == EINTR)
                            continue;
                        writeError = errno;
                        written = false;
                        break;
                    }
                    p += w;
                    len -= static_cast<size_t>(w);
                }
            });
        } catch (...) {
            discard();
            throw;
        }
        // A failed close counts as a failed write; errno comes from close when the writes
        // themselves succeeded.
        if (!written || ::close(outGuard.release()) != 0) {
            const int error = written ? errno : writeError;
            discard();
            cannotWrite(error);
        }
        // Renaming within one folder puts the complete file under its name, replacing a file
        // already there.
        if (::renameat(dir.fd, part.c_str(), dir.fd, leaf.c_str()) != 0) {
            const int error = errno;
            discard();
            cannotWrite(error);
        }
    }
}

void zipAddFiles(const std::string& archive, const std::string& patterns, const std::string& baseFolder,
                 const std::string& password) {
    const std::string base = resolvePath(baseFolder);
    const std::string archivePath = resolvePath(archive);
    std::vector<FileToAdd> files;
    std::set<std::string> seen;
    for (const std::string& pattern : splitPatterns(patterns)) {
        const std::string p = toNativePath(pattern);
        const size_t slash = p.rfind('/');
        const std::string sub = slash == std::string::npos ? "" : p.substr(0, slash);
        const std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
        const bool absolute = !p.empty() && p[0] == '/';
        const std::string folder = absolute ? (sub.empty() ? "/" : sub) : (sub.empty() ? base : base + "/" + sub);
        // Entry names keep the folder part of a relative pattern; an absolute
        // pattern gives the bare file name.
        const std::string prefix = absolute || sub.empty() ? "" : safeRelativeName(sub + "/");

        std::vector<std::string> matched;
        if (hasWildcard(mask)) {
            matched = globAnyCase(folder, mask);
        } else {
            const std::string one = resolvePath(folder + "/" + mask);
            if (!fs::is_regular_file(one))
                fail(zipErr::NoSuchFile, "File not found: " + quoted(folder + "/" + mask));
            matched.push_back(one);
        }
        for (const std::string& path : matched) {
            std::error_code ec;
            // Skips the archive itself when a pattern matches it.
            if (fs::exists(archivePath, ec) && fs::equivalent(path, archivePath, ec))
                continue; // never pack the archive into itself
            const std::string entry = prefix + fs::path(path).filename().string();
            // The first file to claim an entry name keeps it; later files with the same entry name
            // are dropped.
            if (seen.insert(entry).second)
                files.push_back({path, entry});
        }
    }

    Archive z = openArchive(archive, ZIP_CREATE);
    for (const FileToAdd& f : files) {
        zip_source_t* src = zip_source_file(z.get(), f.path.c_str(), 0, -1);
        if (!src)
            fail(zipErr::WriteFailed, "Cannot read " + quoted(f.path) + ": " + zip_strerror(z.get()));
        // An entry of the same name already in the archive is replaced.
        const zip_int64_t index = zip_file_add(z.get(), f.entry.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // The source is freed here only because the add failed; once an add succeeds, the
            // archive owns the source.
            zip_source_free(src);
            fail(zipErr::WriteFailed, "Cannot add " + quoted(f.path) + " to " + quoted(archive) + ": " +
                                          zip_strerror(z.get()));
        }
        if (!password.empty() &&
            zip_file_set_encryption(z.get(), static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE, password.c_str()) < 0)
            fail(zipErr::WriteFailed, "Cannot encrypt " + quoted(f.entry) + ": " + zip_strerror(z.get()));
    }
    // libzip writes a temporary file and renames it over the archive, so the
    // archive is either the old one or the complete new one.
    if (zip_close(z.get()) < 0)
        fail(zipErr::WriteFailed, "Cannot write the zip archive " + quoted(archive) + ": " + zip_strerror(z.get()));
    // The handle is released only after a successful close, so the closer does not discard an
    // archive that is already closed.
    z.release();
}

} // namespace qor
