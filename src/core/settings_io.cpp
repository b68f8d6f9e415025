#include "core/settings_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "platform/file_read.h"
#include "platform/uihost.h"

namespace qor::settings_io {
namespace fs = std::filesystem;

ReadState readWholeFile(const std::string& path, std::string& bytes) {
    // A settings file is small; anything far larger is not one.
    constexpr std::size_t MaxSettingsBytes = 16u << 20;
    int error = 0;
    switch (readRegularFile(path, bytes, MaxSettingsBytes, error)) {
    case FileRead::Ok: return ReadState::Ok;
    case FileRead::Missing: return ReadState::Missing;
    default: return ReadState::Unreadable;
    }
}

bool folderOfExists(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty())
        parent = ".";
    return fs::is_directory(parent, ec);
}

bool writeFileAtomically(const std::string& given, const std::string& bytes) {
    // A settings file that is a link is replaced where it really lives, so the link stays.
    std::string path = given;
    std::error_code lec;
    if (fs::is_symlink(given, lec)) {
        const fs::path target = fs::weakly_canonical(given, lec);
        if (!lec)
            path = target.string();
    }
    if (!folderOfExists(path))
        return false;
    const auto slash = path.find_last_of('/');
    std::string tmpl = slash == std::string::npos
                           ? "." + path + TempSavingMark + "XXXXXX"
                           : path.substr(0, slash + 1) + "." + path.substr(slash + 1) + TempSavingMark + "XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    // Keep the permissions of the file being replaced.
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    // The rename itself must survive a crash too.
    fs::path parent = fs::path(path).parent_path();
    int dfd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

static unsigned char upper1252Char(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A; // s caron
    case 0x9C: return 0x8C; // oe
    case 0x9E: return 0x8E; // z caron
    case 0xFF: return 0x9F; // y diaeresis
    default: return c;
    }
}

std::string upper1252(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(upper1252Char(static_cast<unsigned char>(c)));
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper1252Char(static_cast<unsigned char>(a[i])) != upper1252Char(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void reportSettingsFileOnce(UiHost* host, const std::string& path, const std::string& description, const std::string& object,
                            const std::string& procedure) {
    static std::set<std::string> reported;
    if (!reported.insert(path).second)
        return;
    WriteErrorLog(description, "QOR." + object + "." + procedure, 0);
    if (host) msgBox(*host, errorReportText(description, object, procedure, 0), MsgButtons::OK);
}

std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t nl = bytes.find('\n', pos);
        std::string raw = bytes.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        lines.push_back(std::move(raw));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

} // namespace qor::settings_io
