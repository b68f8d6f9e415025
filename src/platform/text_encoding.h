// Windows-1252 <-> UTF-8. File text is kept as the bytes stored; it becomes
// UTF-8 only at the Qt boundary.
#pragma once
#include <string>
#include <string_view>

namespace qor {

std::string cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string utf8ToCp1252(std::string_view utf8);

} // namespace qor
