// Paths: stored paths may use "\" and any letter case; the file system here
// is case-sensitive, so every open, exists-test and glob goes through the
// resolver, which finds an existing file or folder whatever its case.
#pragma once
#include <string>
#include <vector>

namespace qor {

inline constexpr char PathSep = '/';

// "\" becomes "/"; nothing else changes.
std::string toNativePath(const std::string& path);
// Resolves an existing path whatever the letter case of each component
// (an exact match wins). A path that is there as given is taken as it is:
// "\" is a legal letter of a name here. A path that is not there is read
// as a stored Windows path, "\" parting its names, when it holds no "/" at
// all ("C:\Jobs\a.QOR"), or, for a name holding "\" in a folder of this
// system, when the folders that name names are there. Components that do
// not exist are kept as given, so a caller that creates a file gets the
// given name inside the folder that does exist.
std::string resolvePath(const std::string& path);
// The separator before the name of a path (npos when there is none): its
// last "/", or its last "\" in a Windows path and in a stored one that
// resolvePath reads so.
size_t lastPathSeparator(const std::string& path);
bool pathExistsAnyCase(const std::string& path);
bool isFileAnyCase(const std::string& path);
bool isDirAnyCase(const std::string& path);
// Files in a folder matching a pattern with "*" and "?" (letter case ignored),
// full paths sorted by name.
std::vector<std::string> globAnyCase(const std::string& folder, const std::string& pattern);
// Wildcard match ignoring letter case.
bool wildcardMatch(const std::string& pattern, const std::string& name);

// Folder of the running executable, no trailing separator.
std::string executableFolder();
// A program folder as a session keeps it: native separators, no trailing
// one; empty stands for the executable's folder.
std::string programFolderFrom(const std::string& folder);

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the entry of
// user-dirs.dirs, else ~/Documents. With a trailing separator.
std::string documentsFolder();
// The user's application-data (configuration) folder: $XDG_CONFIG_HOME or
// ~/.config. With a trailing separator.
std::string appDataFolder();
// The user's home folder, no trailing separator.
std::string homeFolder();

} // namespace qor
