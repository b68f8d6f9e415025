/*
 * Names the letters that Windows-1252 cannot keep, and refuses typed texts that hold them.
 * lettersNotKeptNamed lists what lettersCp1252Loses finds, naming format characters by their code
 * through namedLetter. refuseLettersNotKept puts every offending text into one message box and
 * returns the index of the first.
 */
#include "core/kept_letters.h"

#include "core/hosts.h"
#include "core/session.h"
#include "platform/text_encoding.h"

#include <cstdint>
#include <cstdio>

namespace qor {

namespace {
// A letter as a message names it: a format character, which shows nothing
// and may turn the text after it around (U+202E), by its code.
std::string namedLetter(const std::string& letter) {
    // Each byte is read as unsigned, so a byte of 0x80 or more is not sign-extended into the code
    // point.
    const auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(letter[i])); };
    std::uint32_t cp = 0;
    // The code point is decoded from the letter's byte count: for example E2 80 AE gives 0x2 << 12
    // | 0x00 << 6 | 0x2E = 0x202E. A one-byte letter leaves cp at 0, which lies in no range below.
    if (letter.size() == 2) cp = (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    else if (letter.size() == 3) cp = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    else if (letter.size() == 4) cp = (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    static constexpr std::uint32_t formats[][2] = {
        {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x180E, 0x180E},
        {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF},
        {0xFFF9, 0xFFFB}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}};
    for (const auto& r : formats)
        if (cp >= r[0] && cp <= r[1]) {
            char code[16];
            // %04X pads to at least four digits, so 0x202E gives "U+202E" and 0xE0001 gives
            // "U+E0001".
            std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
            return code;
        }
    return letter;
}
} // namespace

std::string lettersNotKeptNamed(const std::string& utf8) {
    std::string named;
    // Each name is preceded by a blank, so a non-empty result starts with " ".
    for (const std::string& letter : lettersCp1252Loses(utf8)) named += " " + namedLetter(letter);
    return named;
}

int refuseLettersNotKept(const Session& s, const std::vector<TypedText>& typed, const std::string& title,
                         const std::string& command, const std::string& holder) {
    int first = -1;
    std::string list;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const std::vector<std::string> lost = lettersCp1252Loses(typed[i].utf8);
        if (lost.empty()) continue;
        // Only the first index is kept, but the loop goes on so the message lists every text at
        // once.
        if (first < 0) first = int(i);
        list += s.NewLine + typed[i].caption + ":" + lettersNotKeptNamed(typed[i].utf8);
    }
    if (first < 0) return -1;
    msgBox(s,
           holder + " holds Windows-1252 text, which cannot keep these letters as typed:" + s.NewLine + list +
               s.NewLine + s.NewLine + "Nothing has been changed: please replace them before you " + command + ".",
           MsgButtons::OK, MsgIcon::Exclamation, title);
    return first;
}

} // namespace qor
