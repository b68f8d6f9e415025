/*
 * Hands out names of new, empty temporary files. Init or the setters fix a folder and a prefix.
 * GetTempFile joins the folder, the first three prefix characters, six random characters from
 * mkstemps and ".TMP", creating the file so the name cannot be taken. A blank path falls back to
 * the system's temporary folder through GetTempPath.
 */
#include "core/temp_file.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/cfile.h"
#include "platform/errors.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace qor {
namespace {

const char* const Source = "QOR.CTempFile";

[[noreturn]] void fail(int code, const char* text) { throw QorError(code, Source, text); }

template <class F>
auto guarded(F&& f) -> decltype(f()) {
    return classOperation(Source, tempFileErr::ComponentFailure, "CTempFile component failure", std::forward<F>(f));
}

// True for an empty string as well as for one of spaces alone.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

} // namespace

CTempFile::CTempFile() {
    try {
        // A failure here leaves path_ empty until Init or setPath sets it.
        path_ = GetTempPath();
    } catch (...) {
    }
}

void CTempFile::Init(const std::string& prefix, const std::string& path) {
    // Checked outside guarded, so the caller receives InvalidPrefix itself.
    if (prefix.empty()) fail(tempFileErr::InvalidPrefix, "Invalid prefix. Use a 3 characters string");
    guarded([&] {
        std::string newPath;
        if (blank(path)) newPath = GetTempPath();
        else if (!findFirstEntry(path).empty()) newPath = path;
        else fail(tempFileErr::InvalidPath, "Invalid path");
        // Both fields change only after the path is accepted, so a failing Init leaves the object
        // as it was.
        prefix_ = prefix;
        path_ = newPath;
    });
}

void CTempFile::setPath(const std::string& path) {
    guarded([&] {
        if (blank(path)) path_ = GetTempPath();
        else if (!findFirstEntry(path).empty()) path_ = path;
        else fail(tempFileErr::InvalidPath, "Invalid path");
    });
}

void CTempFile::setPrefix(const std::string& prefix) {
    if (prefix.empty()) fail(tempFileErr::InvalidPrefix, "Invalid prefix. Use a 3 characters string");
    prefix_ = prefix;
}

std::string CTempFile::GetTempFile() const {
    return guarded([&] {
        // A prefix shorter than three characters is used whole.
        const std::string head = prefix_.substr(0, 3);
        // Characters a Windows file name cannot hold make the system call
        // fail there; refuse them here too, so names stay portable.
        if (head.find_first_of("\\/:*?\"<>|") != std::string::npos)
            fail(tempFileErr::CannotGetFileName, "Cannot get temporary file name");
        std::string folder = resolvePath(path_);
        if (!folder.empty() && folder.back() != '/') folder += '/';
        std::string name = folder + head + "XXXXXX.TMP";
        // mkstemps keeps the 4-character ".TMP" suffix and replaces XXXXXX. With prefix "report"
        // in "/tmp" the template is "/tmp/repXXXXXX.TMP".
        const int fd = ::mkstemps(name.data(), 4);
        if (fd < 0) fail(tempFileErr::CannotGetFileName, "Cannot get temporary file name");
        ::close(fd);
        return name;
    });
}

std::string CTempFile::GetTempPath() const {
    return guarded([&] {
        std::error_code ec;
        std::string p = fs::temp_directory_path(ec).string();
        if (ec || p.empty()) fail(tempFileErr::CannotGetTempPath, "Cannot get temporary directory name");
        if (p.back() != '/') p += '/';
        return p;
    });
}

} // namespace qor
