// Start-up clean-up of temporary files left by a killed save.
#include "core/stale_temporaries.h"

#include <cctype>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_helpers.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace qor {

namespace {

bool endsWith(const std::string& t, const std::string& tail) {
    return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
}

// The six characters mkstemp puts in place of XXXXXX.
bool randomTail(const std::string& t) {
    // Exactly six letters or digits. A shorter, longer or punctuated tail is no temporary name.
    if (t.size() != 6) return false;
    for (unsigned char c : t)
        if (!std::isalnum(c)) return false;
    return true;
}

} // namespace

bool isOurTemporaryName(const std::string& name) {
    const std::string mark = TempSavingMark;
    // Whatever follows the prefix must be the whole random tail, so ".Examples.saving-a1B2c3"
    // matches and ".Examples.saving-a1B2c3x" does not.
    if (name.rfind(ExamplesUnpackingPrefix, 0) == 0) return randomTail(name.substr(std::string(ExamplesUnpackingPrefix).size()));
    if (name.size() > 1 && name[0] == '.') {
        const auto at = name.rfind(mark);
        // "at > 1" asks for at least one name character between the leading dot and the mark.
        // Nothing may follow the six random characters.
        if (at != std::string::npos && at > 1 && randomTail(name.substr(at + mark.size()))) return true;
    }
    const std::string l = lowerAscii(name);
    // Lower-cased so ".INI" matches too. For "Proj.INI.aB3dE9" the dot sits seven from the end,
    // the tail "aB3dE9" is random and the base "proj.ini" ends with ".ini", so the name counts.
    if (l.size() > 7 && l[l.size() - 7] == '.' && randomTail(name.substr(name.size() - 6))) {
        const std::string base = l.substr(0, l.size() - 7);
        if (endsWith(base, ".ini") || base == "qorlast.txt") return true;
    }
    // Each suffix here is nine characters long, so "> 9" asks for at least one character of NAME
    // before it.
    if (endsWith(l, ".qorpart~") && l.size() > 9) return true;
    if ((endsWith(l, ".bak.part") && l.size() > 9) || (endsWith(l, ".qo!.part") && l.size() > 9)) return true;
    return false;
}

int clearStaleTemporaries(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    // Taken once, so every file is measured against the same instant.
    const auto now = fs::file_time_type::clock::now();
    std::set<std::string> seen;
    int removed = 0;
    for (const std::string& given : folders) {
        if (given.empty()) continue;
        std::error_code ec;
        const fs::path folder = resolvePath(given);
        const fs::path canon = fs::weakly_canonical(folder, ec);
        // Folders given twice under different spellings are scanned once. A folder whose canonical
        // form cannot be worked out is skipped.
        if (ec || !seen.insert(canon.string()).second) continue;
        fs::directory_iterator it(folder, ec), end;
        // increment(ec) ends the loop on a read error instead of throwing.
        for (; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!isOurTemporaryName(name)) continue;
            // Only the user's own plain files (and the unpacking folder of
            // the examples): never a link.
            struct stat st {};
            // lstat does not follow a link, so a link is neither regular nor a folder and is
            // passed over below.
            if (::lstat(it->path().c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
            const bool unpacking = S_ISDIR(st.st_mode) && name.rfind(ExamplesUnpackingPrefix, 0) == 0;
            if (!S_ISREG(st.st_mode) && !unpacking) continue;
            std::error_code tec;
            const auto written = fs::last_write_time(it->path(), tec);
            // Younger than StaleTemporaryAge (10 minutes) means another running copy may still
            // write it. A file written 4 minutes ago stays.
            if (tec || now - written < StaleTemporaryAge) continue;
            if (unpacking) {
                // The whole unpacking folder counts as one removal.
                if (fs::remove_all(it->path(), tec) > 0 && !tec) ++removed;
            } else if (::unlink(it->path().c_str()) == 0) {
                ++removed;
            }
        }
    }
    return removed;
}

int clearStaleTemporariesBeside(const std::string& file) {
    if (file.empty()) return 0;
    try {
        std::error_code ec;
        // A bare file name resolves against the current folder, and parent_path gives that folder.
        const std::filesystem::path full = std::filesystem::absolute(resolvePath(file), ec);
        if (ec) return 0;
        return clearStaleTemporaries({full.parent_path().string()});
    } catch (...) {
        // Any exception means nothing was removed.
        return 0;
    }
}

} // namespace qor
