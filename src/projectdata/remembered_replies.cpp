// Reader and writer of qorjobs.dat, with the file-error dialogs that the
// project file uses.
#include "projectdata/remembered_replies.h"

#include <cfloat>
#include <cmath>
#include <optional>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "core/settings_io.h"
#include "platform/errors.h"
#include "platform/file_read.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"
#include "projectdata/header_fields.h"
#include "projectfiles/file_errors.h"

namespace qor {

namespace {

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

bool isNumericReplyKey(const std::string& key) { return key == "WELD" || key == "DENS" || key == "AMAO"; }

// The value of a reply of a numeric key; nothing when it holds no number, or
// one beyond what a field keeps (a single).
std::optional<double> numericReply(const std::string& v) {
    if (!isNumericText(v)) return std::nullopt;
    try {
        const double d = Val(v);
        if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return d;
    } catch (const QorError&) {
    }
    return std::nullopt;
}

} // namespace

bool repliesFileDamage(const std::string& path, const std::string& bytes, bool tooLarge, FileFailure& f) {
    const TextCheck text = checkText(bytes);
    if (tooLarge)
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + path + " is larger than " +
                                   std::to_string(MaxRepliesFileBytes) + " bytes, far more than the remembered replies hold"};
    else if (text.binaryLine != 0)
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + path + " holds binary data in its line " +
                                   std::to_string(text.binaryLine) + ", not the text of the remembered replies"};
    else if (text.unendedLine != 0)
        f = {err::InputPastEnd, fileErrorDescription(err::InputPastEnd) + ": " + path + " ends inside its line " +
                                    std::to_string(text.unendedLine) + ", which has no line break; the file has been cut off"};
    else
        return false;
    return true;
}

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
    bool damaged = false;
    const bool read = withRetry(s, true, 2, path, false, [&](FileFailure& f) {
        bool tooLarge = false;
        const bool whole = readWholeFile(s, path, bytes, f, MaxRepliesFileBytes, tooLarge);
        if (!whole && !tooLarge) return false;
        if (!repliesFileDamage(path, bytes, tooLarge, f)) return true;
        // Damage is told once; the file is left as it is for the user to mend.
        f.description += ". It is not used and is left as it is.";
        damaged = true;
        return false;
    });
    if (damaged) {
        // Nothing of it is offered, and Apply does not write over it.
        s.IntVars[iv::RememberedReplyCount] = 0;
        s.sd[sdv::RememberedRepliesPath].clear();
    }
    if (!read) return false;

    int n = 0;
    std::string notNumbers;
    std::size_t lineNo = 0;
    for (const std::string& line : splitFileLines(decodeFileText(bytes).text)) {
        ++lineNo;
        if (line.size() <= 2) continue;
        if (n >= MaxRepliesRead) break;
        // A number no field can hold would stop Apply's comparison; such a
        // reply is not offered and not written back.
        const std::string key = settings_io::upper1252(line.substr(0, 4));
        if (isNumericReplyKey(key) && !numericReply(line.size() > 5 ? line.substr(5) : std::string())) {
            const std::string value = line.size() > 5 ? line.substr(5) : std::string();
            notNumbers += "\r\nline " + std::to_string(lineNo) + ": " + key + "=" +
                          (value.size() > 24 ? value.substr(0, 24) + "..." : value);
            continue;
        }
        s.RememberedReplies[std::size_t(++n)] = line;
    }
    s.IntVars[iv::RememberedReplyCount] = n;
    s.sd[sdv::RememberedRepliesPath] = path;
    if (!notNumbers.empty())
        msgBox(s,
               "These remembered replies in " + path +
                   " hold no number a field can take; they are left out and the fields keep their own values "
                   "(the next Apply writes the file without them):" +
                   notNumbers,
               MsgButtons::OK, MsgIcon::Exclamation, title(s));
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

bool repliesFileKeeps(const Session& s, const std::string& value) {
    const std::string& path = s.sd[sdv::RememberedRepliesPath];
    if (lettersCp1252Loses(utf8FromText(value)).empty()) return true;
    return !path.empty() && keptFileEncoding(resolvePath(path)) != FileEncoding::Cp1252;
}

bool replyRemembered(const Session& s, const std::string& key, const std::string& value) {
    const bool numeric = isNumericReplyKey(key);
    const int count = s.IntVars[iv::RememberedReplyCount];
    for (int i = 1; i <= count && i < int(s.RememberedReplies.size()); ++i) {
        const std::string& r = s.RememberedReplies[std::size_t(i)];
        if (settings_io::upper1252(r.substr(0, 4)) != key) continue;
        const std::string v = r.size() > 5 ? r.substr(5) : std::string();
        if (numeric) {
            const auto a = numericReply(v), b = numericReply(value);
            if (a && b && *a == *b) return true;
        } else if (v == value) {
            return true;
        }
    }
    return false;
}

} // namespace qor
