// Reading a whole file from outside: only a regular file is read. A folder,
// a named pipe or a device is refused at once, so a reader never waits for a
// writer that will not come and never takes a folder for a file.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// What our temporary files carry in their names: "." & NAME & TempSavingMark
// & six random characters, beside the file NAME they are about to replace
// (NAME cut short where the whole would be too long a name).
inline constexpr const char* TempSavingMark = ".saving-";

enum class FileRead {
    Ok,
    Missing,   // no such file (error holds ENOENT or ENOTDIR)
    Folder,    // a folder stands under the name
    Special,   // a named pipe, socket or device
    TooLarge,  // more than maxBytes
    Failed,    // open or read failed; error holds the errno value
};

// Every reader of our text files splits and checks them alike: CR LF, LF or
// a lone CR ends a line, lines count from 1.

// The lines of a text file without their line breaks; a last line without
// one is a line too (checkText tells of it), and no empty line follows a
// final line break.
std::vector<std::string> splitFileLines(const std::string& bytes);

// A byte that no text file holds: a control character other than the tab
// and the line breaks, the sign of a binary or damaged file.
bool isBinaryByte(char c);
bool holdsBinaryByte(std::string_view line);

// The line of the first binary byte, 0 for text.
std::size_t lineOfBinaryByte(const std::string& bytes);

// The number of the last line when it has no line break at its end, else 0.
// Every writer of our text files ends each line, so such a file was cut
// inside its last line.
std::size_t unendedLastLine(const std::string& bytes);

// What keeps bytes from being a whole text file: the line of the first
// binary byte and the line the file ends inside (0 for none). Each reader
// tells of them in its own words; none takes a value from a cut line.
struct TextCheck {
    std::size_t binaryLine = 0;
    std::size_t unendedLine = 0;
    bool whole() const { return binaryLine == 0 && unendedLine == 0; }
};
TextCheck checkText(const std::string& bytes);

// Reads path (as given: resolve it first where letter case may differ) into
// bytes. On anything but Ok, bytes is empty.
FileRead readRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes, int& error);

} // namespace qor
