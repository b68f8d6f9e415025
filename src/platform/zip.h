// Zip archives, with or without a password (traditional PKWARE encryption,
// so ordinary unzip tools read our archives). Throws QorError on failure.
#pragma once
#include <string>
#include <vector>

namespace qor {

// Extracts every entry into destFolder (created when missing). Entries with
// absolute paths or ".." components are refused: nothing is written outside
// destFolder. A wrong password is an error naming the entry.
void zipExtractAll(const std::string& archive, const std::string& destFolder,
                   const std::string& password = std::string());
// Reads one entry into memory without writing it to disk (name compared
// without letter case). Throws when the entry is missing.
std::string zipReadEntry(const std::string& archive, const std::string& entryName,
                         const std::string& password = std::string());
// Names of the entries.
std::vector<std::string> zipList(const std::string& archive);
// Adds the files matched by patterns (one or more separated by " | ", each
// relative to baseFolder, "*" and "?" allowed) to the archive, creating it
// when missing; an entry of the same name is replaced. The archive is
// complete when the call returns.
void zipAddFiles(const std::string& archive, const std::string& patterns, const std::string& baseFolder,
                 const std::string& password = std::string());

} // namespace qor
