// The program's text and its encodings. Text inside is bytes: Windows-1252
// as projects hold it, file and folder names as the file system gives them
// (UTF-8 here, never re-encoded), and a character Windows-1252 cannot hold,
// read from a file saved as UTF-8, as its UTF-8 bytes. It becomes UTF-8 only
// where it is shown, printed or written into a UTF-8 file (utf8FromText).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qor {

std::string cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?" (what is typed into
// a project's fields).
std::string utf8ToCp1252(std::string_view utf8);

// The program's text as UTF-8: bytes that form a valid UTF-8 sequence beyond
// ASCII stay as they are (names from the file system, the program's own
// texts, characters kept from UTF-8 files), every other byte is read as
// Windows-1252. UTF-8 comes back unchanged, so a text converted twice is
// still right.
std::string utf8FromText(std::string_view text);
// UTF-8 as the program's text: a character Windows-1252 holds becomes its
// byte, any other keeps its UTF-8 bytes.
std::string textFromUtf8(std::string_view utf8);
// The letters of UTF-8 text that Windows-1252 bytes would not give back as
// they are: letters it has not ("Ω", "🔥"), and letters whose byte would
// read back with the next ones as another letter ("Ã" before "¼"). Each
// once, in the order found; none when Windows-1252 keeps the whole text.
std::vector<std::string> lettersCp1252Loses(std::string_view utf8);

// Where a text may be cut at most n bytes in without parting a UTF-8
// sequence: n, or the start of the sequence that n falls inside.
size_t textCut(std::string_view text, size_t n);
// A text short enough for a message box, as a message quotes a path or what
// was typed: whole up to 120 bytes, else its start and its end, each of
// whole letters (a UTF-8 letter is never parted), with "..." between.
std::string shortForMessage(const std::string& text);
// Where each letter of a text starts: a UTF-8 sequence is one letter, every
// other byte one (Windows-1252).
std::vector<size_t> letterStarts(std::string_view text);

// The files a user edits by hand are read in the encoding they were saved
// in: UTF-8 (what a Linux editor writes) when the bytes are valid UTF-8 and
// hold more than ASCII or start with a byte-order mark, else Windows-1252 as
// always. Inside, the text is the program's text either way (textFromUtf8),
// so nothing a UTF-8 file holds is lost. Written back, the text keeps the
// file's encoding, so a file never becomes a mix of the two.
enum class FileEncoding { Cp1252, Utf8, Utf8WithMark };
FileEncoding fileEncodingOf(std::string_view bytes);
struct DecodedFile {
    std::string text; // the program's text, without a byte-order mark
    FileEncoding encoding = FileEncoding::Cp1252;
};
DecodedFile decodeFileText(std::string_view bytes);
// The program's text as the bytes of a file kept in encoding.
std::string encodeFileText(std::string_view text, FileEncoding encoding);
// The bytes of a file the program writes for other programs to read (the
// report-data export, the HAS file, a line of the results log): Windows-1252
// while every letter of the text has a byte there, else the whole text as
// UTF-8 after a byte-order mark, so that a path the file system gives in
// UTF-8 never sits beside Windows-1252 letters in one file.
FileEncoding exportFileEncoding(std::string_view text);
std::string encodeExportText(std::string_view text, FileEncoding encoding);
// A whole such file: its text in the encoding it needs.
std::string exportFileBytes(std::string_view text);
// The encoding of the file at path, for a writer that replaces it; a file
// that is not there (or cannot be read) is written as Windows-1252.
FileEncoding keptFileEncoding(const std::string& path);

} // namespace qor
