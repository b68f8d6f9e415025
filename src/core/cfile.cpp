/*
 * Implements CFile over std::filesystem, plus the wildcard lookup it relies on. Each member first
 * calls requireBound, so an empty path gives 17421 before anything else. Most members then call
 * requireExists, so a missing target gives 17423. Only after these checks does the member run its
 * work inside guarded. There, the class's own QorErrors pass through unchanged and any other
 * exception becomes 17427. The object holds nothing but path_ and keeps no file open between
 * calls.
 */
#include "core/cfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace qor {
namespace {

const char* const Source = "QOR.CFile";

// Throws every time and never returns, so the code after a failed check does not run.
[[noreturn]] void fail(int code, const char* text) { throw QorError(code, Source, text); }

// Runs an operation; the class's own errors pass, anything else becomes the
// component failure.
template <class F>
auto guarded(F&& f) -> decltype(f()) {
    return classOperation(Source, cfileErr::ComponentFailure, "CFile component failure", std::forward<F>(f));
}

size_t lastSep(const std::string& p) { return lastPathSeparator(p); }

// Returns the text after the last separator, or the whole path when it has no separator.
std::string namePart(const std::string& p) {
    const size_t s = lastSep(p);
    return s == std::string::npos ? p : p.substr(s + 1);
}

} // namespace

std::string findFirstEntry(const std::string& path) {
    // An empty path never names an entry.
    if (path.empty()) return {};
    // Only the last part is searched for "*" and "?"; a path with no wildcard there is tested as a
    // literal path.
    if (namePart(path).find_first_of("*?") == std::string::npos) {
        const std::string real = resolvePath(path);
        std::error_code ec;
        // The error-code overload of status gives a not-found or none status on failure, so a
        // missing or unreadable entry returns empty instead of throwing.
        return fs::exists(fs::status(real, ec)) ? real : std::string();
    }
    const std::string native = toNativePath(path);
    const size_t sep = native.rfind('/');
    const std::string name = sep == std::string::npos ? native : native.substr(sep + 1);
    // A bare pattern is searched in "."; otherwise the folder keeps its trailing '/'.
    std::string folder = sep == std::string::npos ? std::string(".") : native.substr(0, sep + 1);
    // Wildcards in a folder part are not expanded, so such a path matches nothing.
    if (folder.find_first_of("*?") != std::string::npos) return {};
    folder = resolvePath(folder);
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder cannot be opened or read, the loop ends quietly with whatever names it has
    // gathered so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (wildcardMatch(name, n)) names.push_back(n);
    }
    if (names.empty()) return {};
    // Sorting by bytes makes the result independent of directory order; for "b.txt", "a.txt" and
    // "A.txt" it returns "A.txt".
    std::sort(names.begin(), names.end());
    return (fs::path(folder) / names.front()).string();
}

void CFile::Init(const std::string& path) {
    // The bound path_ stays unchanged when the new path is rejected.
    if (path.empty()) fail(cfileErr::InvalidFileName, "Invalid file name");
    path_ = path;
}

void CFile::requireBound() const {
    if (path_.empty())
        fail(cfileErr::NotInitialized,
             "Object not properly initialized. Set the PathFileName property to a non-empty value first");
}

void CFile::requireExists() const {
    // Goes through Exists, so an existing folder or a pattern with a match also passes.
    if (!Exists()) fail(cfileErr::FileNotFound, "File not found");
}

// Builds DOS-style bits from POSIX status: 16 for a folder or 32 otherwise, plus 1 without owner
// write and 2 for a leading dot. A read-only ".cfg" file gives 32 | 1 | 2 = 35.
int32_t CFile::Attributes() const {
    requireBound();
    return guarded([&] {
        const std::string entry = findFirstEntry(path_);
        if (entry.empty()) fail(cfileErr::FileNotFound, "File not found");
        // This overload throws on failure, and guarded turns that into 17427.
        const fs::file_status st = fs::status(entry);
        int32_t bits = 0;
        if (fs::is_directory(st)) bits |= fileAttr::Directory;
        else bits |= fileAttr::Archive;
        if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) bits |= fileAttr::ReadOnly;
        const std::string n = fs::path(entry).filename().string();
        if (!n.empty() && n[0] == '.') bits |= fileAttr::Hidden;
        return bits;
    });
}

void CFile::setContents(const std::string& text) const {
    requireBound();
    guarded([&] {
        // The file is truncated, so text already in it is lost even if the write below fails.
        std::ofstream out(resolvePath(path_), std::ios::binary | std::ios::trunc);
        if (!out) fail(cfileErr::ComponentFailure, "CFile component failure");
        out << text << "\r\n";
        out.close();
        // Closing flushes the buffer, so a write error that only shows at flush is still reported.
        if (!out) fail(cfileErr::ComponentFailure, "CFile component failure");
    });
}

// Reads in binary with no line-end conversion, so after setContents("x") this returns "x\r\n".
std::string CFile::Contents() const {
    requireBound();
    requireExists();
    return guarded([&] {
        std::ifstream in(resolvePath(path_), std::ios::binary);
        if (!in) fail(cfileErr::ComponentFailure, "CFile component failure");
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    });
}

std::string CFile::fileName() const {
    requireBound();
    const std::string n = namePart(path_);
    // Only the last dot is cut: "a.b.txt" gives "a.b", and ".cfg" gives an empty name.
    const size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(0, dot);
}

std::string CFile::FileExt() const {
    requireBound();
    const std::string n = namePart(path_);
    const size_t dot = n.rfind('.');
    // "a.b.txt" gives "txt"; a name with no dot gives an empty text.
    return dot == std::string::npos ? std::string() : n.substr(dot + 1);
}

std::string CFile::FilePath() const {
    requireBound();
    const size_t s = lastSep(path_);
    // Keeps the separator: a path with no separator gives an empty text.
    return s == std::string::npos ? std::string() : path_.substr(0, s + 1);
}

// Goes through Attributes, so the same 17421 and 17423 errors apply.
bool CFile::ReadOnly() const { return (Attributes() & fileAttr::ReadOnly) != 0; }

std::string CFile::ShortFileName() const {
    requireBound();
    requireExists();
    return guarded([&] { return resolvePath(path_); });
}

int32_t CFile::Size() const {
    requireBound();
    requireExists();
    return guarded([&] {
        const auto n = fs::file_size(resolvePath(path_));
        // Anything above 2147483647 bytes fails with 17427 instead of being truncated.
        if (n > uintmax_t(std::numeric_limits<int32_t>::max())) fail(cfileErr::ComponentFailure, "CFile component failure");
        return int32_t(n);
    });
}

void CFile::Copy(const std::string& destination) const {
    requireBound();
    // The blank check runs before the existence check, so a blank destination gives 17422 even
    // when the source is missing.
    const std::string dest = Trim(destination);
    if (dest.empty()) fail(cfileErr::InvalidFileName, "Invalid file name");
    requireExists();
    guarded([&] {
        std::error_code ec;
        // An existing destination is replaced; any copy error becomes 17424.
        fs::copy_file(resolvePath(Trim(path_)), resolvePath(dest), fs::copy_options::overwrite_existing, ec);
        if (ec) fail(cfileErr::CopyFailed, "File copy failed");
    });
}

void CFile::Delete() const {
    requireBound();
    requireExists();
    guarded([&] {
        const std::string real = resolvePath(Trim(path_));
        std::error_code ec;
        // Folders and other special entries are refused with 17426 rather than removed.
        if (!fs::is_regular_file(real, ec) && !fs::is_symlink(fs::symlink_status(real, ec)))
            fail(cfileErr::DeleteFailed, "File delete failed");
        // For a symbolic link, remove deletes the link itself and not its target.
        if (!fs::remove(real, ec) || ec) fail(cfileErr::DeleteFailed, "File delete failed");
    });
}

bool CFile::Exists() const {
    requireBound();
    return guarded([&] { return !findFirstEntry(path_).empty(); });
}

bool CFile::IdenticalWith(const std::string& other) const {
    requireBound();
    // The checks run in this order: bound, non-empty other, this path exists, the other exists.
    if (other.empty()) fail(cfileErr::InvalidFileName, "Invalid file name");
    requireExists();
    if (findFirstEntry(other).empty()) fail(cfileErr::FileNotFound, "File not found");
    return guarded([&] {
        const std::string a = resolvePath(path_);
        const std::string b = resolvePath(other);
        // The same file spelled in other capitals needs no reading; two
        // files that differ only in capitals are compared like any others.
        std::error_code ec;
        if (a == b || fs::equivalent(a, b, ec)) return true;
        std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
        if (!fa || !fb) fail(cfileErr::ComponentFailure, "CFile component failure");
        fa.seekg(0, std::ios::end);
        fb.seekg(0, std::ios::end);
        // Both streams are at their end here, so tellg gives each length; different lengths answer
        // false without reading.
        const auto la = fa.tellg(), lb = fb.tellg();
        if (la != lb) return false;
        fa.seekg(0);
        fb.seekg(0);
        constexpr std::streamsize Block = 16384;
        std::string ba(size_t(Block), '\0'), bb(size_t(Block), '\0');
        std::streamoff left = la;
        while (left > 0) {
            // The files are compared 16 KiB at a time; the last block takes only what is left.
            const std::streamsize n = std::min<std::streamoff>(left, Block);
            fa.read(ba.data(), n);
            fb.read(bb.data(), n);
            // A short read while comparing is a 17427 failure, not an answer of "different".
            if (fa.gcount() != n || fb.gcount() != n) fail(cfileErr::ComponentFailure, "CFile component failure");
            if (ba.compare(0, size_t(n), bb, 0, size_t(n)) != 0) return false;
            left -= n;
        }
        return true;
    });
}

void CFile::Move(const std::string& destination) const {
    requireBound();
    const std::string dest = Trim(destination);
    if (dest.empty()) fail(cfileErr::InvalidFileName, "Invalid file name");
    requireExists();
    guarded([&] {
        const std::string from = resolvePath(Trim(path_));
        const std::string to = resolvePath(dest);
        std::error_code ec;
        // If from and to are the same file, the check lets it through; this lets a rename that
        // only changes letter case proceed.
        if (fs::exists(fs::symlink_status(to, ec)) && !fs::equivalent(from, to, ec))
            fail(cfileErr::MoveFailed, "File move failed"); // the system's move never replaces
        fs::rename(from, to, ec);
        // When rename cannot cross file systems, the file is copied and then the source removed.
        // Any error in either step ends in 17425.
        if (ec == std::errc::cross_device_link) {
            ec.clear();
            fs::copy_file(from, to, ec);
            if (!ec) fs::remove(from, ec);
        }
        if (ec) fail(cfileErr::MoveFailed, "File move failed");
    });
}

} // namespace qor
