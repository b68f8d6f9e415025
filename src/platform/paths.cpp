#include "platform/paths.h"
#include "platform/text.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qor {

namespace {

bool isAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool sameNameAnyCase(const std::string& a, const std::string& b) {
    if (isAscii(a) && isAscii(b)) {
        return equalNoCaseAscii(a, b);
    }
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// Order for listings: letter case ignored first, then bytes, so the result
// does not depend on the order the file system returns.
bool nameLess(const std::string& a, const std::string& b) {
    int c = QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool existsNoThrow(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The entry of folder whose name equals name without letter case; the first
// in name order when several differ only in case. Empty when none.
std::string findAnyCase(const std::string& folder, const std::string& name) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
    if (ec)
        return {};
    std::string best;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::string entry = it->path().filename().string();
        if (sameNameAnyCase(entry, name) && (best.empty() || nameLess(entry, best)))
            best = entry;
    }
    return best;
}

bool matchFolded(const QString& p, int pi, const QString& n, int ni) {
    // Iterative match with backtracking to the last "*".
    int starP = -1, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == u'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == u'*') {
            starP = pi++;
            starN = ni;
        } else if (starP >= 0) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

std::string withTrailingSep(std::string p) {
    if (p.empty() || p.back() != '/')
        p += '/';
    return p;
}

} // namespace

std::string toNativePath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

namespace {

// The entry of folder named comp: exactly, else whatever its letter case;
// empty when there is none.
std::string entryAnyCase(const std::string& folder, const std::string& comp) {
    const std::string exact = join(folder, comp);
    if (existsNoThrow(exact)) return exact;
    const std::string match = findAnyCase(folder, comp);
    return match.empty() ? std::string() : join(folder, match);
}

// A name holding "\" that is not there as a name: a stored Windows path,
// whose parts are found one by one. Taken so only when every part but the
// last is there (a file may be about to be made in that folder); empty
// otherwise, and the name is kept as given.
std::string windowsPartsUnder(const std::string& folder, const std::string& comp) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bs = comp.find('\\', start);
        parts.push_back(comp.substr(start, bs == std::string::npos ? std::string::npos : bs - start));
        if (bs == std::string::npos) break;
        start = bs + 1;
    }
    std::string result = folder;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty()) {
            if (i + 1 == parts.size() && i > 0 && (result.empty() || result.back() != '/')) result += '/';
            continue;
        }
        if (part == "." || part == "..") {
            result = join(result, part);
            continue;
        }
        const std::string found = entryAnyCase(result, part);
        if (!found.empty()) {
            result = found;
            continue;
        }
        if (i + 1 != parts.size()) return {};
        result = join(result, part);
    }
    return result;
}

} // namespace

std::string resolvePath(const std::string& path) {
    // A name the user gave is taken as it is, "\" and all.
    if (path.empty() || existsNoThrow(path))
        return path;
    // A Windows path ("C:\Jobs\a.QOR", no "/" at all): "\" parts its names.
    if (path.find('/') == std::string::npos && path.find('\\') != std::string::npos)
        return resolvePath(toNativePath(path));

    std::string result = path[0] == '/' ? "/" : "";
    bool found = true;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string comp = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (comp.empty())
            continue;
        if (found && comp != "." && comp != "..") {
            if (std::string entry = entryAnyCase(result, comp); !entry.empty()) {
                result = std::move(entry);
                continue;
            }
            if (comp.find('\\') != std::string::npos) {
                if (std::string parts = windowsPartsUnder(result, comp); !parts.empty()) {
                    found = existsNoThrow(parts);
                    result = std::move(parts);
                    continue;
                }
            }
            found = false;
        }
        result = join(result, comp);
    }
    if (path.size() > 1 && path.back() == '/' && result.back() != '/')
        result += '/';
    return result;
}

size_t lastPathSeparator(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t backslash = path.rfind('\\');
    if (backslash == std::string::npos || (slash != std::string::npos && slash > backslash)) return slash;
    if (slash == std::string::npos) return backslash; // a Windows path, or a bare name
    // A name with a "\" in a folder of this system: one of the file
    // system's names unless the resolver reads it as a stored Windows path.
    const std::string folder = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    const std::string where = resolvePath(folder);
    if (!entryAnyCase(where, name).empty() || windowsPartsUnder(where, name).empty()) return slash;
    return backslash;
}

bool pathExistsAnyCase(const std::string& path) { return existsNoThrow(resolvePath(path)); }

bool isFileAnyCase(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(resolvePath(path), ec);
}

bool isDirAnyCase(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(resolvePath(path), ec);
}

std::vector<std::string> globAnyCase(const std::string& folder, const std::string& pattern) {
    const std::string dir = resolvePath(folder);
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? std::string(".") : dir, ec);
    if (ec)
        return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code fec;
        if (!it->is_regular_file(fec))
            continue;
        std::string name = it->path().filename().string();
        if (wildcardMatch(pattern, name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), nameLess);
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const auto& n : names)
        out.push_back(join(dir, n));
    return out;
}

bool wildcardMatch(const std::string& pattern, const std::string& name) {
    const QString p = QString::fromUtf8(pattern).toCaseFolded();
    const QString n = QString::fromUtf8(name).toCaseFolded();
    if (matchFolded(p, 0, n, 0))
        return true;
    // As on Windows, a trailing ".*" also matches a name without extension.
    if (p.endsWith(QLatin1String(".*")) && !n.contains(u'.'))
        return matchFolded(p.left(p.size() - 2), 0, n, 0);
    return false;
}

std::string executableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string programFolderFrom(const std::string& folder) {
    std::string f = toNativePath(folder);
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    return f.empty() ? executableFolder() : f;
}

std::string homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h)
        return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

std::string appDataFolder() {
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && c[0] == '/')
        return withTrailingSep(c);
    return withTrailingSep(homeFolder() + "/.config");
}

std::string documentsFolder() {
    if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && d[0] == '/')
        return withTrailingSep(d);
    std::ifstream in(appDataFolder() + "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = homeFolder() + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return withTrailingSep(value);
    }
    return withTrailingSep(homeFolder() + "/Documents");
}

} // namespace qor
