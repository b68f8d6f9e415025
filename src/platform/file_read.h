// Reading a whole file from outside: only a regular file is read. A folder,
// a named pipe or a device is refused at once, so a reader never waits for a
// writer that will not come and never takes a folder for a file.
#pragma once
#include <cstddef>
#include <string>

namespace qor {

// What our temporary files carry in their names: "." & NAME & TempSavingMark
// & six random characters, beside the file NAME they are about to replace.
inline constexpr const char* TempSavingMark = ".saving-";

enum class FileRead {
    Ok,
    Missing,   // no such file (error holds ENOENT or ENOTDIR)
    Folder,    // a folder stands under the name
    Special,   // a named pipe, socket or device
    TooLarge,  // more than maxBytes
    Failed,    // open or read failed; error holds the errno value
};

// The line (counted from 1; CR LF, LF or a lone CR ends a line) of the first
// byte that no text file holds: a control character other than the tab and
// the line breaks, the sign of a binary or damaged file. 0 for text.
std::size_t lineOfBinaryByte(const std::string& bytes);

// The number of the last line when it has no line break at its end, else 0.
// Every writer of our text files ends each line, so such a file was cut
// inside its last line.
std::size_t unendedLastLine(const std::string& bytes);

// Reads path (as given: resolve it first where letter case may differ) into
// bytes. On anything but Ok, bytes is empty.
FileRead readRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes, int& error);

} // namespace qor
