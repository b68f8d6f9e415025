// The Qt boundary for text. What is stored (project lines, data files,
// settings) is Windows-1252 bytes, paths are the file system's bytes and the
// program's own texts are UTF-8; qtFromCp1252 shows any mix of them (see
// utf8FromText). What is typed comes back with every letter kept
// (textFromQt), as UTF-8 for a path or a name of the file system; nothing
// here puts "?" in a letter's place. A text bound for a Windows-1252 store
// passes core/ui/kept_letters.h first, which refuses a letter it lacks.
#pragma once
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

QString qtFromCp1252(std::string_view bytes);
QString qtFromUtf8(std::string_view text);
std::string utf8FromQt(const QString& text);
// What is typed, every letter kept: Windows-1252 where it has the letter,
// the UTF-8 bytes where not (a name that is a file's name too, a setting of
// a file kept in UTF-8, a text read for a number or a choice).
std::string textFromQt(const QString& text);
// A path typed or chosen in a dialog: the file system's bytes.
inline std::string pathFromQt(const QString& path) { return utf8FromQt(path); }
// What a box shows, back as the program's text: the bytes it was filled
// with while it shows them still (a reply or a name read from a file keeps
// every character it has); nothing once something else was typed.
std::optional<std::string> filledText(const QString& shown, const std::vector<std::string>& filledWith);
// That, else what was typed, every letter kept.
std::string textFromQt(const QString& shown, const std::vector<std::string>& filledWith);

} // namespace qor
