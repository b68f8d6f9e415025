// Reader and writer of qorjobs.dat, with the file-error dialogs that the
// project file uses.
#include "projectdata/remembered_replies.h"

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "core/settings_io.h"
#include "platform/file_read.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"
#include "projectdata/header_fields.h"
#include "projectfiles/file_errors.h"

namespace qor {

namespace {

constexpr std::size_t MaxRepliesFileBytes = 16u << 20;

std::string title(const Session& s) { return s.sd[sdv::ProductTitle].empty() ? "QOR" : s.sd[sdv::ProductTitle]; }

// The dialog of a failure; the reader words the last row of the table
// slightly differently from the writer. True when the user chose Retry.
bool askAfterFailure(const Session& s, const FileFailure& f, bool reader, int line) {
    if (!reader || isListedFileFailure(f.code)) return showFileFailure(s, f, title(s), line);
    msgBox(s, f.description + "\r\n" + std::to_string(f.code) + " QOR " + " at line " + std::to_string(line),
           MsgButtons::OK, MsgIcon::None, title(s));
    return false;
}

void logFailure(const Session& s, const FileFailure& f, const char* procedure, int line, const std::string& path) {
    WriteErrorLog(s, f.description + " :Err# " + std::to_string(f.code) + " at line: " + std::to_string(line),
                  procedure, line, nullptr);
    WriteErrorLog(s, "File: " + path, "", 0, nullptr);
}

// One file operation with Retry; false after Cancel or an OK-only failure,
// which is then logged. A failed write's box names the file below its fixed
// text; the log keeps the bare error with the file on a line of its own.
template <class Op>
bool withRetry(const Session& s, bool reader, int line, const std::string& path, bool writes, Op op) {
    const char* procedure = reader ? "FNC: readQORJobsFile FRM: QORF02" : "FNC: saveQORJobsFile FRM: QORF02";
    for (int tries = 0;; ++tries) {
        FileFailure f;
        if (op(f)) return true;
        if (!askAfterFailure(s, writes ? fileWriteFailure(f, path) : f, reader, line) || tries >= MaxFileRetries) {
            logFailure(s, f, procedure, line, path);
            return false;
        }
    }
}

} // namespace

std::string repliesFilePath(const Session& s) {
    if (s.gsUserINIfilePath.empty()) return {};
    return AddBackSlash(s.gsUserINIfilePath, "\\") + RepliesFileName;
}

bool readQORJobsFile(Session& s, const std::string& path) {
    if (path.empty()) return false; // no per-user folder known: nothing to remember
    if (!FileExists(path)) {
        const bool created = withRetry(s, true, 1, path, true, [&](FileFailure& f) {
            return writeFileAtomically(s, path, std::string(RepliesFirstLine) + "\r\n", f);
        });
        if (!created) return false;
    }
    std::string bytes;
    const bool read = withRetry(s, true, 2, path, false, [&](FileFailure& f) {
        bool tooLarge = false;
        if (readWholeFile(s, path, bytes, f, MaxRepliesFileBytes, tooLarge)) return true;
        if (tooLarge) f = {7, "Out of memory"};
        return false;
    });
    if (!read) return false;

    int n = 0;
    for (const std::string& line : splitFileLines(decodeFileText(bytes).text)) {
        if (line.size() <= 2) continue;
        if (n >= MaxRepliesRead) break;
        s.RememberedReplies[std::size_t(++n)] = line;
    }
    s.IntVars[iv::RememberedReplyCount] = n;
    s.sd[sdv::RememberedRepliesPath] = path;
    return true;
}

bool SaveQORJobData(Session& s) {
    const std::string path = s.sd[sdv::RememberedRepliesPath];
    if (path.empty()) return false;
    int& count = s.IntVars[iv::RememberedReplyCount];
    if (count > MaxRepliesKept) count = MaxRepliesKept;
    std::string text;
    for (int i = 1; i <= count; ++i) text += s.RememberedReplies[std::size_t(i)] + "\r\n";
    text = encodeFileText(text, keptFileEncoding(resolvePath(path)));
    return withRetry(s, false, 3, path, true, [&](FileFailure& f) { return writeFileAtomically(s, path, text, f); });
}

bool replyRemembered(const Session& s, const std::string& key, const std::string& value) {
    const bool numeric = key == "WELD" || key == "DENS" || key == "AMAO";
    const int count = s.IntVars[iv::RememberedReplyCount];
    for (int i = 1; i <= count && i < int(s.RememberedReplies.size()); ++i) {
        const std::string& r = s.RememberedReplies[std::size_t(i)];
        if (settings_io::upper1252(r.substr(0, 4)) != key) continue;
        const std::string v = r.size() > 5 ? r.substr(5) : std::string();
        if (numeric) {
            if (isNumericText(v) && Val(v) == Val(value)) return true;
        } else if (v == value) {
            return true;
        }
    }
    return false;
}

} // namespace qor
