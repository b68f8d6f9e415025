// The small text helpers every layer shares: the runtime's trimming, and
// case folding and prefix tests on the bytes of stored text. Case folding is
// ASCII only (a-z, A-Z): the Windows-1252 letters of a name keep their case,
// whatever the locale the program runs in.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qor {

// Leading and trailing blanks removed (blanks only, not tabs).
inline std::string Trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}

// Leading blanks removed.
inline std::string LTrim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(t.substr(a));
}

// Trailing blanks removed.
inline std::string RTrim(std::string_view t) {
    const auto b = t.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(t.substr(0, b + 1));
}

// Blanks and tabs removed at both ends (settings files, pasted text).
inline std::string_view trimBlanksAndTabs(std::string_view t) {
    const auto a = t.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    return t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

// a-z made capitals; every other byte unchanged.
inline std::string upperAscii(std::string_view t) {
    std::string u(t);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// A-Z made small letters; every other byte unchanged.
inline std::string lowerAscii(std::string_view t) {
    std::string l(t);
    for (char& c : l)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return l;
}

// Equal apart from the case of a-z.
inline bool equalNoCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

inline bool startsWith(std::string_view t, std::string_view prefix) { return t.substr(0, prefix.size()) == prefix; }

// Whether a text (a name) holds a line break: a file of lines cannot keep it
// in one line.
inline bool holdsLineBreak(std::string_view t) { return t.find_first_of("\r\n") != std::string_view::npos; }

// A text for one line of a log or a record that nobody reads back: each line
// break (CR LF, CR or LF) shown as "⏎" (UTF-8), so one entry stays one line.
inline std::string lineBreaksShown(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r' && t[i] != '\n') {
            out += t[i];
            continue;
        }
        out += "\xE2\x8F\x8E";
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    }
    return out;
}

} // namespace qor
