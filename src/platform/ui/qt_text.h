// The Qt boundary for text. What is stored (project lines, data files,
// settings) is Windows-1252 bytes; the program's own texts are UTF-8. Each
// direction has its own name, so a window says which kind it shows.
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace qor {

QString qtFromCp1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string cp1252FromQt(const QString& text);
QString qtFromUtf8(std::string_view text);
std::string utf8FromQt(const QString& text);

} // namespace qor
