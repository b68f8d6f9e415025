// Temporary files that a save, a backup or an unpacking leaves behind when
// the program is killed half-way. Only names of our own making are touched,
// only the user's own regular files, and only once they are old enough that
// no other running copy of the program can still be writing them.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace qor {

// The folder the examples are unpacked into before it becomes "Examples":
// this prefix and six random characters, in the user's "My QOR" folder.
inline constexpr const char* ExamplesUnpackingPrefix = ".Examples.saving-";

// How old a temporary file must be before it counts as left behind.
inline constexpr std::chrono::minutes StaleTemporaryAge{10};

// True for a file name that one of our writers makes for a temporary file:
// ".NAME.saving-XXXXXX" (project, pipe data and settings writers, backups;
// NAME cut short for a long name),
// "NAME.ini.XXXXXX" and "qorlast.txt.XXXXXX" (settings files of earlier
// builds), "NAME.qorpart~" (unpacking) and "NAME.bak.part" / "NAME.QO!.part"
// (backups of earlier builds), and the examples' unpacking folder.
bool isOurTemporaryName(const std::string& name);

// Removes the stale temporary files directly inside each folder (not in
// subfolders; the examples' unpacking folder goes with what it holds). Returns how many were removed. Errors are ignored: a file
// that cannot be removed stays.
int clearStaleTemporaries(const std::vector<std::string>& folders);

// The same for the folder a file lies in (a name without a folder lies in
// the current one), whether or not the file itself is there.
int clearStaleTemporariesBeside(const std::string& file);

} // namespace qor
