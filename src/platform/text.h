// Text functions of the runtime the stored files were written by.
#pragma once
#include <string>
#include <string_view>

namespace qor {

// Leading and trailing blanks removed (blanks only, not tabs).
inline std::string Trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}

} // namespace qor
