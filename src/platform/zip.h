// Zip archives, with or without a password (traditional PKWARE encryption,
// so ordinary unzip tools read our archives). Throws QorError on failure.
#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace qor {

// Error numbers of the zip layer (source "QOR.Zip"); a missing archive is the
// runtime's 53 "File not found".
namespace zipErr {
inline constexpr int CannotOpen = 31001;    // not a zip archive, or unreadable
inline constexpr int WrongPassword = 31002; // missing or wrong password
inline constexpr int UnsafeEntry = 31003;   // absolute path or ".." in an entry name
inline constexpr int ReadFailed = 31004;    // damaged entry
inline constexpr int WriteFailed = 31005;   // file or archive could not be written
inline constexpr int NoSuchEntry = 31006;   // zipReadEntry: no entry of that name
inline constexpr int NoSuchFile = 31007;    // zipAddFiles: a named file (no wildcard) is missing
inline constexpr int TooLarge = 31008;      // an entry, or an archive unpacked, larger than the caller allows
inline constexpr int NotEncrypted = 31009;  // an entry stored without the password its caller expects
} // namespace zipErr

// Extracts every entry into destFolder (created when missing). Entry names
// are checked before anything is written: one with an absolute path or ".."
// component refuses the whole archive, so nothing lands outside destFolder.
// A wrong password is an error naming the entry. An archive whose entries
// declare more than maxBytes together is refused (TooLarge) before anything
// is written, and one that inflates to more stops there; what it wrote is
// then the caller's to remove.
void zipExtractAll(const std::string& archive, const std::string& destFolder,
                   const std::string& password = std::string(),
                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
// Reads one entry into memory without writing it to disk (name compared
// without letter case). Throws when the entry is missing. An entry that
// declares more than maxBytes, or inflates to more, is refused (TooLarge)
// before more than maxBytes are read.
std::string zipReadEntry(const std::string& archive, const std::string& entryName,
                         const std::string& password = std::string(),
                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
// True when the entry (found as zipReadEntry finds it) is stored encrypted.
bool zipEntryEncrypted(const std::string& archive, const std::string& entryName);
// Names of the entries.
std::vector<std::string> zipList(const std::string& archive);
// Adds the files matched by patterns (one or more separated by " | ", each
// relative to baseFolder, "*" and "?" allowed in the file-name part) to the
// archive, creating it when missing; an entry of the same name is replaced.
// Entry names are the paths relative to baseFolder. A pattern with wildcards
// may match nothing; a plain file name that does not exist is an error. The
// archive is complete when the call returns.
void zipAddFiles(const std::string& archive, const std::string& patterns, const std::string& baseFolder,
                 const std::string& password = std::string());

} // namespace qor
