// The pipe data table editor's file work: which file a list entry names, and
// reading and writing it as plain bytes. The editor never parses the tables;
// an edited file takes effect the next time the pipe data file is read.
#pragma once
#include <string>

namespace qor {

// The full path of a listed entry in the pipe data folder. Empty when the
// entry is not a plain file name (empty, a separator, "." or ".."), so that
// typing in the list can never reach a file outside the folder.
std::string pdtEditorFile(const std::string& pdtFolder, const std::string& entry);

// Reads the whole file. On failure returns false with a message for the user.
bool loadPdtText(const std::string& path, std::string& bytes, std::string& error);

// Writes the bytes over the file through a temporary file beside it, so a full
// disk leaves the old file whole. On failure returns false with a message.
bool savePdtText(const std::string& path, const std::string& bytes, std::string& error);

} // namespace qor
