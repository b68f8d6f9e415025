// The pipe data table editor's file work: which file a list entry names, and
// reading and writing it as plain bytes. What it saves is read first by the
// pipe data reader's rules; a save of the file the open project's tables
// came from reads them again (takeSavedPipeData).
#pragma once
#include <string>

namespace qor {

struct Session;

// The full path of a listed entry in the pipe data folder. Empty when the
// entry is not a plain file name (empty, a separator, "." or ".."), so that
// typing in the list can never reach a file outside the folder.
std::string pdtEditorFile(const std::string& pdtFolder, const std::string& entry);

// Reads the whole file. On failure returns false with a message for the user.
bool loadPdtText(const std::string& path, std::string& bytes, std::string& error);

// Writes the bytes over the file through a temporary file beside it, so a full
// disk leaves the old file whole. Bytes the pipe data reader would refuse
// are not written. On failure returns false with a message for the user,
// which names the file and, for a refused text, the line and the value.
bool savePdtText(const Session& s, const std::string& path, const std::string& bytes, std::string& error);

// After a save at path: when the open project's pipe data tables came from
// that file, they are read again and the project checked again, as its
// opening reads and checks them, so that F12 calculates with what was saved.
// False, with nothing done, for any other file.
bool takeSavedPipeData(Session& s, const std::string& path);

} // namespace qor
