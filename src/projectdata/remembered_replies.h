// The remembered replies: the values the user has entered in the project
// data window's header fields, kept across projects and runs in the per-user
// file qorjobs.dat (one "KEY=value" entry a line) and offered again in each
// field's drop-down list.
#pragma once
#include <cstddef>
#include <string>

namespace qor {

struct Session;
struct FileFailure;

inline constexpr const char* RepliesFileName = "qorjobs.dat";
inline constexpr const char* RepliesFirstLine = "Started afresh";
inline constexpr int MaxRepliesRead = 450;
inline constexpr int MaxRepliesKept = 390;

// Far above any list of replies; a larger file is no list and is not read.
inline constexpr std::size_t MaxRepliesFileBytes = 16u << 20;

// True when the bytes read from the file at path are no whole list of
// replies (more than MaxRepliesFileBytes, binary data, or cut inside its last
// line); f then names the file and the fault. Such a file is neither used nor
// written over.
bool repliesFileDamage(const std::string& path, const std::string& bytes, bool tooLarge, FileFailure& f);

// The file in the per-user data folder; empty while that folder is unknown.
std::string repliesFilePath(const Session& s);

// Reads the file into RememberedReplies (lines of more than 2 characters, at
// most 450; the rest of a longer file is ignored), sets RememberedReplyCount
// and RememberedRepliesPath. A missing file is created holding only "Started
// afresh" first. A file failure is reported with the file-error dialogs and
// logged; the list then keeps what it held and the result is false.
bool readQORJobsFile(Session& s, const std::string& path);

// Writes entries 1..RememberedReplyCount (cut to 390 first) to
// RememberedRepliesPath, replacing the file only once the new one is whole.
// Failures are reported and logged as for the reader; false then.
bool SaveQORJobData(Session& s);

// True when the file keeps value as it is in its own encoding: a file kept
// in UTF-8 any letter, one in Windows-1252 only the letters it has.
bool repliesFileKeeps(const Session& s, const std::string& value);

// True when the list holds value under key: same key (in capitals over the
// first four characters) and the same value exactly, or, for the numeric
// keys "WELD", "DENS" and "AMAO", a numeric value of the same size.
bool replyRemembered(const Session& s, const std::string& key, const std::string& value);

} // namespace qor
