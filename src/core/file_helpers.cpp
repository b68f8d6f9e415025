/*
 * Gives string-path helpers for testing, making, copying and backing up files, plus CSV fields and
 * opening documents with the desktop's handler; paths go through resolvePath before any POSIX or
 * std::filesystem call. copyFileReplacing does every replacing write: it copies into a temporary
 * file in the target's folder, syncs it, then renames it over the target. BackupFile calls it
 * first for the copy in the program folder's "tmp" folder, with a hook that trashes the older
 * copy, then for the copy beside the file. backupHoldsFile and dropBackupOfUnchangedFile later
 * compare and remove that sibling copy. The helpers that take a Session run their work inside
 * trapStep under a module and procedure name.
 */
#include "core/file_helpers.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <filesystem>
#include <thread>

#include "core/cfile.h"
#include "core/error_log.h"
#include "platform/errors.h"
#include "platform/file_write.h"
#include "core/session.h"
#include "platform/paths.h"
#include "core/app_services.h"
#include "platform/uihost.h"

namespace fs = std::filesystem;

namespace qor {
namespace {

// Both separators count, so a path written with either one is recognised as ending in a separator.
bool isSep(char c) { return c == '\\' || c == '/'; }

size_t lastSep(const std::string& path) { return lastPathSeparator(path); }

bool hasWildcards(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// Position of the last point of the file-name part, or npos.
size_t nameDot(const std::string& path) {
    // Example: for "dir.v2/file" the last point (at 3) lies before the separator (at 6), so the
    // name has no point and npos is returned; "dir/file.txt" gives 8.
    const size_t sep = lastSep(path);
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string::npos;
    return dot;
}

void copyReplacing(const std::string& from, const std::string& to) { copyFileReplacing(from, to); }

// Quotes toggle grouping and are dropped; `any` lets a bare "" yield an empty argument, while runs
// of blanks yield none. Example: a "b c" "" gives three arguments: a, b c and an empty one.
std::vector<std::string> splitParameters(const std::string& text) {
    std::vector<std::string> args;
    std::string cur;
    bool inQuotes = false, any = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            any = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (any) args.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) args.push_back(cur);
    return args;
}

bool isAddress(const std::string& s) {
    // rfind from position 0 is a prefix test, so only a text starting with mailto: counts, while
    // "://" may appear anywhere.
    return s.find("://") != std::string::npos || s.rfind("mailto:", 0) == 0;
}

// Returned in place of a shell result when the resolved path does not exist, so the shell is never
// called for it.
constexpr long ShellFileNotFound = 2;

} // namespace

void copyFileReplacing(const std::string& from, const std::string& to, const std::function<void()>& beforeRename) {
    const std::string target = resolvePath(to);
    const std::string source = resolvePath(from);
    const auto fail = [](int e, const std::string& what) { throw std::system_error(e, std::generic_category(), what); };
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer before the S_ISREG test below
    // rejects it.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) fail(errno, source);
    struct stat st {};
    // Only a regular source is copied; when the file is not regular the error reported is EINVAL.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno ? errno : EINVAL;
        ::close(in);
        fail(S_ISREG(st.st_mode) ? e : EINVAL, source);
    }
    // A read-only copy is kept as every writer keeps a read-only file: the
    // rename below would replace it whatever its permissions.
    if (const int e = refusedReplacement(target)) {
        ::close(in);
        fail(e, target);
    }
    const auto slash = target.find_last_of('/');
    // Examples: "/x" gives the folder "/", "a/b" gives "a", and a bare "b" gives ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The temporary file sits in the target's own folder so the final rename stays on one file
    // system; mkstemp rewrites the trailing XXXXXX of tmp in place, so tmp then names the created
    // file.
    std::string tmp = folder + "/" + temporaryNameFor(name, longestNameIn(folder));
    const int out = ::mkstemp(tmp.data());
    if (out < 0) {
        const int e = errno;
        ::close(in);
        fail(e, target);
    }
    // Used for every failure once the temporary file exists: it closes both files and removes the
    // partial copy before throwing, so no half copy is left behind.
    auto abandon = [&](int e) {
        ::close(in);
        ::close(out);
        ::unlink(tmp.c_str());
        fail(e, target);
    };
    ::fchmod(out, st.st_mode & 0777);
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(in, buf, sizeof buf);
        if (r < 0) {
            // A read interrupted by a signal is retried rather than treated as a failure.
            if (errno == EINTR) continue;
            abandon(errno);
        }
        if (r == 0) break;
        // write may take fewer bytes than asked, so the loop writes on from buf + done until the
        // whole block is out.
        for (ssize_t done = 0; done < r;) {
            const ssize_t w = ::write(out, buf + done, std::size_t(r - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                abandon(errno);
            }
            done += w;
        }
    }
    // The data must be on disk before the name switches; otherwise a crash after the rename could
    // leave an empty or short target.
    if (::fsync(out) != 0) abandon(errno);
    ::close(in);
    // close can report a deferred write error, so its result decides whether the copy is kept.
    if (::close(out) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        fail(e, target);
    }
    // In BackupFile this is the point where the older copy in "tmp" goes to the trash, after the
    // new copy is complete.
    runBeforeRename(beforeRename, tmp);
    // rename swaps the new file in as one step; on failure only the temporary file is removed and
    // the old target stays as it was.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        fail(e, target);
    }
}

bool FileExists(const std::string& path) {
    try {
        // Any exception from the case-insensitive lookup is turned into false, so callers never
        // see one from a mere test.
        if (path.empty() || hasWildcards(path)) return false;
        return isFileAnyCase(path);
    } catch (...) {
        return false;
    }
}

bool DirExists(const std::string& path) {
    try {
        if (path.empty() || hasWildcards(path)) return false;
        return isDirAnyCase(path);
    } catch (...) {
        return false;
    }
}

void MakeDir(Session& s, const std::string& folder) {
    trapStep(s, "Helper", "MakeDir", __LINE__, [&] {
        if (DirExists(folder)) return;
        // Trailing slashes are stripped, keeping a lone "/", so the path names the folder itself
        // and has_parent_path sees the real parent.
        std::string target = resolvePath(folder);
        while (target.size() > 1 && target.back() == '/') target.pop_back();
        const fs::path p(target);
        std::error_code ec;
        // Only one level is made: a missing parent is reported as PathNotFound rather than
        // created.
        if (p.has_parent_path() && !fs::is_directory(p.parent_path(), ec))
            throw QorError(err::PathNotFound, "QOR", "Path not found");
        // create_directory returns false when the name already exists; is_directory then separates
        // a folder that appeared meanwhile, which is accepted, from a file of that name.
        if (!fs::create_directory(p, ec) && !fs::is_directory(p))
            throw QorError(err::PathFileAccess, "QOR", "Path/File access error");
    });
}

// "\" or "/" stand for PathSep and either slash counts as an ending; any other separator is
// matched as a whole string. Examples: ("a, ", ", ") is returned unchanged and ("a", ", ") gives
// "a, ".
std::string AddBackSlash(const std::string& path, const std::string& separator) {
    const bool pathSep = separator == "\\" || separator == "/";
    const std::string sep = pathSep ? std::string(1, PathSep) : separator;
    if (path.empty()) return sep;
    if (pathSep ? isSep(path.back()) : (path.size() >= sep.size() &&
                                         path.compare(path.size() - sep.size(), sep.size(), sep) == 0))
        return path;
    return path + sep;
}

std::string ReturnFileName(const std::string& path) {
    const size_t sep = lastSep(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string ReturnFolder(const std::string& path) {
    const size_t sep = lastSep(path);
    // The separator is kept: "a/b/c.txt" gives "a/b/", which ReturnFileName's "c.txt" completes.
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string ChangeFileExt(const std::string& path, const std::string& extension, const std::string& prefix,
                          const std::string& suffix) {
    // Works on a copy, so the caller's path is never cut down to its name.
    std::string copy = path;
    return ChangeFileExt(copy, extension, prefix, suffix);
}

std::string ChangeFileExt(std::string& path, const std::string& extension, const std::string& prefix,
                          const std::string& suffix) {
    // Example without prefix or suffix: "d/x.txt" with "bak" gives "d/x.bak".
    if (prefix.empty() && suffix.empty()) {
        const size_t dot = nameDot(path);
        if (dot == std::string::npos) return path + "." + extension;
        return path.substr(0, dot + 1) + extension;
    }
    // Example with prefix "old_" and suffix "_1": "d/x.txt" gives "d/old_x_1.bak", and path is
    // left holding "x.txt".
    const std::string folder = ReturnFolder(path);
    path = ReturnFileName(path);
    const size_t dot = path.rfind('.');
    const std::string name = dot == std::string::npos ? path : path.substr(0, dot);
    return folder + prefix + name + suffix + "." + extension;
}

bool BackupFile(Session& s, const std::string& file, const std::string& backupExtension, bool ask,
                std::string* notMade) {
    if (notMade) notMade->clear();
    // Names the copy being written, so the catch below knows which target failed; it is empty
    // between the two copies.
    std::string copying; // the copy being written
    try {
        const std::string backupFolder = AddBackSlash(s.ProgramFolder, "\\") + "tmp";
        // The "tmp" folder is made before the file's existence is checked, so it is made even for
        // a missing file.
        MakeDir(s, backupFolder);
        const std::string backupCopy = AddBackSlash(backupFolder, "\\") + ReturnFileName(file);
        if (!FileExists(file)) return false;

        const std::string sibling = backupSibling(file, backupExtension);
        // Answering No returns true without making either copy, not even the one in "tmp".
        if (ask && FileExists(sibling) &&
            msgBox(s, "The backup file already exist, shall I replace it? ", MsgButtons::YesNo, MsgIcon::Question,
                   "Backup existing file") == MsgReply::No)
            return true;
        // The older copy goes to the trash only when the new one is there
        // to take its place: a copy that cannot be written leaves it.
        copying = backupCopy;
        copyFileReplacing(file, backupCopy, [&] {
            if (FileExists(backupCopy)) DeleteToRecycleBin(s, backupCopy, 0, 0);
        });
        copying.clear();
        // A name the folder cannot take is not cut to fit: a cut name could
        // be the backup of another project. The user is told once a run.
        const std::string siblingName = ReturnFileName(sibling);
        // The name limit is taken from the file's own folder, or from "." when the path holds no
        // folder.
        const std::size_t nameMax = longestNameIn(resolvePath(ReturnFolder(file).empty() ? "." : ReturnFolder(file)));
        if (siblingName.size() > nameMax) {
            // insert reports true only the first time a sibling is added, so each over-long name
            // is reported once a run.
            if (s.logRun.reportedFiles.insert(sibling).second)
                msgBox(s,
                       "No backup copy was made beside " + file + ": its name with the extension " +
                           backupExtension + " would be " + std::to_string(siblingName.size()) +
                           " bytes long; the system takes names of at most " + std::to_string(nameMax) +
                           " bytes. The backup copy is kept in " + backupCopy + ".",
                       MsgButtons::OK, MsgIcon::Exclamation, "Backup File");
            // False here although the copy in "tmp" has already been written.
            return false;
        }
        copying = sibling;
        copyReplacing(file, sibling);
        return true;
    } catch (const std::system_error& e) {
        // A read-only older backup is kept as the user protected it.
        const std::string target = copying.empty() ? std::string() : resolvePath(copying);
        struct stat st {};
        const bool keptReadOnly = !target.empty() && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                                  refusedReplacement(target) != 0;
        if (notMade && !target.empty() && !keptReadOnly)
            *notMade = fileWriteFailure(fileFailure(e.code().value(), true, target), copying).description;
        return false;
    } catch (...) {
        return false;
    }
}

std::string backupSibling(const std::string& file, const std::string& backupExtension) {
    const size_t dot = nameDot(file);
    // Examples with "QO!": "a/b.txt" gives "a/b.QO!", and "a/b" gives "a/b.QO!" too.
    return (dot == std::string::npos ? file + "." : file.substr(0, dot + 1)) + backupExtension;
}

bool backupHoldsFile(const std::string& file, const std::string& backupExtension) {
    const std::string backup = resolvePath(backupSibling(file, backupExtension));
    // Only a plain file: a link there is the user's own.
    struct stat st {};
    // lstat does not follow a link, so a link at the sibling's name makes the answer false.
    if (::lstat(backup.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Each file is read whole, up to 1 GiB; a failed or refused read of either gives false.
    constexpr std::size_t Largest = std::size_t(1) << 30;
    std::string kept, original;
    int error = 0;
    if (readRegularFile(backup, kept, Largest, error) != FileRead::Ok) return false;
    if (readRegularFile(resolvePath(file), original, Largest, error) != FileRead::Ok) return false;
    return kept == original;
}

bool dropBackupOfUnchangedFile(const std::string& file, const std::string& backupExtension) {
    // The sibling is unlinked only after its bytes proved equal; && skips the unlink otherwise.
    return backupHoldsFile(file, backupExtension) &&
           ::unlink(resolvePath(backupSibling(file, backupExtension)).c_str()) == 0;
}

std::string CompactPath(const std::string& path, int length, bool shortForm) {
    char sep;
    // The separator comes from the form: a drive "X:\" picks backslash, a single leading "/" picks
    // slash, and anything else, "//" included, comes back unchanged.
    if (path.find(":\\") != std::string::npos) sep = '\\';
    else if (!path.empty() && path[0] == '/' && (path.size() < 2 || path[1] != '/')) sep = '/';
    else return path;

    if (shortForm) {
        try {
            CFile f;
            f.Init(path);
            // Any exception from CFile returns the path as given.
            return f.ShortFileName();
        } catch (...) {
            return path;
        }
    }
    if (int(path.size()) < length) return path;
    // Example: "/home/u/docs/a.txt" splits into "", home, u, docs, a.txt, and gives
    // "/../../../a.txt"; "C:\a\b.txt" gives "C:\..\b.txt".
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t p = path.find(sep, start);
        pieces.push_back(path.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    std::string out = pieces.front() + sep;
    for (size_t i = 1; i + 1 < pieces.size(); ++i) out += std::string("..") + sep;
    if (pieces.size() > 1) out += pieces.back();
    return out;
}

bool FindFiles(Session& s, const std::string& folder, const std::string& pattern, std::vector<std::string>& list) {
    // The list is appended to, never cleared; found is set only when a name was added.
    bool found = false;
    trapStep(s, "Helper", "FindFiles", __LINE__, [&] {
        const std::string dir = AddBackSlash(folder, "\\");
        for (const std::string& full : globAnyCase(dir, pattern)) {
            const std::string name = ReturnFileName(full);
            // Names starting with a point are skipped.
            if (name.empty() || name[0] == '.') continue; // hidden
            list.push_back(name);
            found = true;
        }
    });
    return found;
}

std::string AddQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string CsvField(const std::string& value, const std::string& delimiter, bool quote, bool last) {
    // The last field of a line gets no delimiter after it.
    return (quote ? AddQuotes(value) : value) + (last ? std::string() : delimiter);
}

std::string csvTextField(const std::string& value, const std::string& delimiter, bool quote, bool last) {
    // A leading blank is quoted too: blanks that pad the line before a field
    // would run into it.
    const bool needs = quote || value.find('"') != std::string::npos || (!value.empty() && value.front() == ' ') ||
                       (!delimiter.empty() && value.find(delimiter) != std::string::npos);
    if (!needs) return CsvField(value, delimiter, false, last);
    std::string quoted;
    // Each quote is doubled: a"b becomes "a""b" once CsvField adds the outer quotes.
    for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return CsvField(quoted, delimiter, true, last);
}

// An empty line gives one empty field, a trailing delimiter gives a trailing empty field, and an
// empty delimiter gives the whole line as one field.
std::vector<std::string> csvLineFields(const std::string& line, const std::string& delimiter) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        std::string field;
        // A quote opens a field only as its first letter; anywhere else it
        // is a letter of the field, as are blanks.
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // Example: a doubled quote inside a quoted field adds one quote to it and
                    // steps over both.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        const std::size_t next = delimiter.empty() ? std::string::npos : line.find(delimiter, i);
        // Text after the closing quote is kept up to the delimiter: "a"b,c gives ab and c. An
        // unclosed quote takes the rest of the line.
        field += line.substr(i, next == std::string::npos ? std::string::npos : next - i);
        fields.push_back(field);
        if (next == std::string::npos) return fields;
        i = next + delimiter.size();
    }
}

bool findStr(const std::string& text, const std::string& part) {
    // An empty part is always found, since find of an empty string returns 0.
    if (part.size() > text.size()) return false;
    return text.find(part) != std::string::npos;
}

float PixelsToTwips(int pixels) { return float(pixels) * 15.0f; }

void Pause(Session& s, int seconds) {
    // A steady clock, so a wait across midnight still ends on time; the short
    // sleep keeps the wait from holding a processor core at full load.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // A zero or negative count returns at once.
    while (std::chrono::steady_clock::now() < end) {
        ui(s).yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

long StartDoc(Session& s, const std::string& document) {
    long result = 0;
    trapStep(s, "HTML_Help", "StartDoc", __LINE__, [&] {
        // An address goes to the shell as written; only a file path is resolved and checked.
        if (isAddress(document)) {
            result = app(s).shellExecute({"open", document, {}, {}, false});
            return;
        }
        const std::string real = resolvePath(document);
        if (!pathExistsAnyCase(real)) {
            // A missing file returns this code without calling the shell.
            result = ShellFileNotFound;
            return;
        }
        result = app(s).shellExecute({"open", real, {}, {}, false});
    });
    return result;
}

long OpenWithShell(Session& s, const std::string& file, const std::string& parameters, const std::string& folder) {
    // An address ignores parameters and folder; a path with no parameters opens like StartDoc, and
    // with parameters it is started through "launch" with the split arguments and the folder.
    if (isAddress(file)) return app(s).shellExecute({"open", file, {}, {}, false});
    const std::string real = resolvePath(file);
    if (!pathExistsAnyCase(real)) return ShellFileNotFound;
    if (parameters.empty()) return app(s).shellExecute({"open", real, {}, {}, false});
    return app(s).shellExecute({"launch", real, splitParameters(parameters), folder, false});
}

} // namespace qor
