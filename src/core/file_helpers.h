// Small file, path, text-field and shell helpers that every subsystem calls
// (the modules Helper and HTML_Help). Paths may be written with "\" or "/";
// every test and open goes through the case-insensitive resolver, and what
// these helpers write uses the native separator.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/file_read.h"

namespace qor {

struct Session;

// True for an existing file: false for a folder, a missing or empty path and
// a path with wildcards.
bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
// Creates the folder (one level) when it is missing; errors are shown.
void MakeDir(Session& s, const std::string& folder);
// The path with the separator appended unless it already ends in one; an
// empty path gives the separator alone. "\" stands for the native separator.
std::string AddBackSlash(const std::string& path, const std::string& separator = "\\");
// The part after the last separator; the whole path when it holds none.
std::string ReturnFileName(const std::string& path);
// The part up to and with the last separator; empty when it holds none.
std::string ReturnFolder(const std::string& path);

// The path with its extension replaced. Only the file-name part is searched
// for the point; a name without one gets "." and the extension appended.
// With a prefix or a suffix the result is folder & prefix & name & suffix &
// "." & extension, and the non-const form replaces the caller's path by its
// file-name part.
std::string ChangeFileExt(std::string& path, const std::string& extension, const std::string& prefix = "",
                          const std::string& suffix = "");
std::string ChangeFileExt(const std::string& path, const std::string& extension, const std::string& prefix = "",
                          const std::string& suffix = "");

// Copies a regular file over another through a temporary file beside the
// target and a rename, so the old target stays whole until the copy is
// complete on disk (a full disk never destroys it). A read-only target, a
// folder or a special file is refused, as every writer refuses it. Throws
// std::system_error with the errno value. beforeRename, when given, runs
// once the copy is complete on disk, just before it takes the target's name.
void copyFileReplacing(const std::string& from, const std::string& to,
                       const std::function<void()>& beforeRename = {});

// Before a file is replaced: copies it into the program folder's "tmp"
// folder and beside itself with the backup extension. True when the file
// existed; false (without a message) when it is missing or a copy fails,
// among them a copy whose older backup is read-only: that one is kept. A
// backup whose name would be longer than its folder takes is not made, and
// said so once a run. The older copy in "tmp" goes to the trash only once
// the new one is written. notMade, when given, receives why a copy could
// not be written (the copy named, and the cause), or is emptied; an older
// backup kept because it is read-only is no such failure.
bool BackupFile(Session& s, const std::string& file, const std::string& backupExtension, bool ask,
                std::string* notMade = nullptr);
// Whether the backup beside a file holds exactly the file's bytes.
bool backupHoldsFile(const std::string& file, const std::string& backupExtension);
// The backup beside a file: its path up to and with the last point of its
// name, then the extension ("Warehouse.QO!").
std::string backupSibling(const std::string& file, const std::string& backupExtension);
// After a write that failed for want of room and left the file as it was:
// the backup beside it that holds exactly the file's bytes (the copy made
// just before the write) is removed, so that its room is free again for a
// retry; nothing is lost with it. True when it was removed.
bool dropBackupOfUnchangedFile(const std::string& file, const std::string& backupExtension);

// A path shortened for a caption: root, one "..\" per middle folder, the file
// name, when the path is at least length characters long. Paths without a
// drive and root (or, here, without a leading "/") come back unchanged.
std::string CompactPath(const std::string& path, int length, bool shortForm);

// Appends the names (without folder) of the folder's ordinary files that
// match the pattern; true when at least one was found.
bool FindFiles(Session& s, const std::string& folder, const std::string& pattern, std::vector<std::string>& list);

std::string CsvField(const std::string& value, const std::string& delimiter, bool quote, bool last);
// A text field: in double quotes, a quote inside doubled, where the line
// asks for quotes or where the text holds the delimiter or a quote or
// begins with a blank, which would otherwise read as more fields, lose a
// letter or run into the blanks before it.
std::string csvTextField(const std::string& value, const std::string& delimiter, bool quote, bool last);
// The fields of a CSV line as a spreadsheet reads them: a double quote as
// a field's first letter opens it, and it keeps its delimiters and "" is a
// quote; a quote anywhere else, and every blank, is a letter of the field.
std::vector<std::string> csvLineFields(const std::string& line, const std::string& delimiter);
std::string AddQuotes(const std::string& text);
// True when part occurs in text, letter case significant.
bool findStr(const std::string& text, const std::string& part);
// Screen pixels to twips (15 twips a pixel).
float PixelsToTwips(int pixels);
// Waits the given seconds, letting the window message loop run meanwhile.
void Pause(Session& s, int seconds);

// Opens a document, folder or https/mailto address with the desktop's
// handler. Returns the shell's result code: above 32 on success.
long StartDoc(Session& s, const std::string& document);
// Opens a file with the desktop's handler, or starts it as a program with
// the parameters (split at blanks, double quotes group) when there are any.
long OpenWithShell(Session& s, const std::string& file, const std::string& parameters, const std::string& folder);

} // namespace qor
