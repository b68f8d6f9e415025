// Windows-1252 <-> UTF-8. File text is kept as the bytes stored; it becomes
// UTF-8 only at the Qt boundary.
#pragma once
#include <string>
#include <string_view>

namespace qor {

std::string cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string utf8ToCp1252(std::string_view utf8);

// The files a user edits by hand are read in the encoding they were saved
// in: UTF-8 (what a Linux editor writes) when the bytes are valid UTF-8 and
// hold more than ASCII, else Windows-1252 as always. Inside, the text is
// Windows-1252 either way; a character that Windows-1252 cannot hold reads
// as "?". Written back, the text keeps the file's encoding, so a file never
// becomes a mix of the two.
enum class FileEncoding { Cp1252, Utf8, Utf8WithMark };
FileEncoding fileEncodingOf(std::string_view bytes);
struct DecodedFile {
    std::string text; // Windows-1252, without a byte-order mark
    FileEncoding encoding = FileEncoding::Cp1252;
};
DecodedFile decodeFileText(std::string_view bytes);
// Windows-1252 text as the bytes of a file kept in encoding.
std::string encodeFileText(std::string_view cp1252, FileEncoding encoding);
// The encoding of the file at path, for a writer that replaces it; a file
// that is not there (or cannot be read) is written as Windows-1252.
FileEncoding keptFileEncoding(const std::string& path);

} // namespace qor
