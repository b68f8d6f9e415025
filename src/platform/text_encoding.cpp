/*
 * Converts between Windows-1252 bytes, UTF-8 and the program's mixed internal text, and chooses
 * and applies file encodings. nextCodePoint is the shared strict UTF-8 decoder. It returns U+FFFD
 * and advances one byte on any failure, and that is how utf8FromText, textFromUtf8Noting and
 * fileEncodingOf tell a UTF-8 sequence from a lone Windows-1252 byte. kHigh and cp1252Byte map
 * bytes 0x80–0x9F to their code points and back, and appendUtf8 writes the results. fileEncodingOf
 * classifies file bytes, decodeFileText reads them, and encodeFileText or encodeExportText with
 * exportFileEncoding writes them.
 */
#include "platform/text_encoding.h"

#include <algorithm>
#include <cstdint>

#include "platform/file_read.h"

namespace qor {

namespace {

// 0x80..0x9F; the five bytes Windows-1252 leaves undefined map to the C1
// control of the same number, so every byte survives a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Chooses one to four bytes by range; e.g. 0xE9 is below 0x800, giving 0xC0|3 = 0xC3, then
// 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at i; a malformed sequence yields one replacement
// and advances by one byte.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    // The caller must keep i below s.size(); every loop here checks that before calling.
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Gives the six payload bits of the byte k places after i, or -1 past the end or when that
    // byte is not of the form 10xxxxxx.
    auto cont = [&](size_t k) -> int {
        if (i + k >= s.size())
            return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need = 0;
    uint32_t cp = 0, min = 0;
    // The lead byte sets how many continuation bytes follow, its payload bits, and the smallest
    // code point that length may carry.
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above is malformed.
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= need; ++k) {
        int c = cont(k);
        if (c < 0) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | static_cast<uint32_t>(c);
    }
    // Rejects overlong forms (0xC0 0x80 decodes to 0, below 0x80), values past 0x10FFFF and
    // surrogates; a failure advances one byte, so the next byte is decoded afresh.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += need + 1;
    return cp;
}

} // namespace

// 0xA0–0xFF are the code points of the same number and 0x80–0x9F go through kHigh, so 0xE9 becomes
// 0xC3 0xA9.
std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            appendUtf8(out, kHigh[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

namespace {
// The Windows-1252 byte of a code point, or -1 when it has none.
int cp1252Byte(uint32_t cp) {
    // The inverse of kHigh is a linear search over its 32 entries.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == cp) return 0x80 + k;
    return -1;
}
} // namespace

// A malformed sequence decodes to U+FFFD, which has no byte and so becomes "?".
std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const int b = cp1252Byte(nextCodePoint(utf8, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

// E.g. "\xE9t": 0xE9 leads a three-byte sequence but "t" is no continuation, so the decoder moves
// one byte and 0xE9 is written as 0xC3 0xA9.
std::string utf8FromText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += text[i++];
            continue;
        }
        size_t next = i;
        nextCodePoint(text, next);
        // A malformed sequence advances by one byte only.
        if (next - i > 1) {
            out.append(text.substr(i, next - i));
            i = next;
            continue;
        }
        // b is at least 0x80 here, so the kHigh index stays within 0–31.
        appendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : b);
        ++i;
    }
    return out;
}

// Steps whole sequences from the start and stops before one that would end past n; e.g. "aé" (61
// C3 A9) with n = 2 gives 1.
size_t textCut(std::string_view text, size_t n) {
    if (n >= text.size()) return n;
    size_t i = 0;
    while (i < n) {
        size_t next = i;
        nextCodePoint(text, next);
        if (next > n) return i;
        i = next;
    }
    return n;
}

std::string shortForMessage(const std::string& text) {
    if (text.size() <= 120) return text;
    // The tail starts at textCut of size − 60, moved back to a sequence start, so it may hold a
    // little more than 60 bytes.
    return text.substr(0, textCut(text, 40)) + "..." + text.substr(textCut(text, text.size() - 60));
}

std::vector<size_t> letterStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        nextCodePoint(text, i);
    }
    return starts;
}


namespace {
// textFromUtf8, noting each letter kept as its UTF-8 bytes (each once).
std::string textFromUtf8Noting(std::string_view utf8, std::vector<std::string>* kept) {
    std::string out;
    out.reserve(utf8.size());
    // Appends the letter's original bytes and, when a list is given, records it unless it is
    // already there, so each letter appears once in the order first met.
    auto keep = [&](size_t start, size_t end) {
        const std::string_view letter = utf8.substr(start, end - start);
        out.append(letter);
        if (kept && std::find(kept->begin(), kept->end(), letter) == kept->end()) kept->emplace_back(letter);
    };
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const uint32_t cp = nextCodePoint(utf8, i);
        // A real U+FFFD takes three bytes, so a one-byte step with U+FFFD means a lone byte.
        if (i - start == 1 && cp == 0xFFFD) {
            // Not UTF-8: the byte as it stands.
            out += utf8[start];
            continue;
        }
        const int b = cp1252Byte(cp);
        if (b < 0) {
            keep(start, i);
            continue;
        }
        // These are the bytes that can lead a UTF-8 sequence: the byte is joined with up to three
        // following letters whose bytes are 0x80–0xBF, stopping at any other, and the result is
        // decoded to see whether it would read back as one letter.
        if (b >= 0xC2 && b <= 0xF4) {
            // A letter whose byte would start a UTF-8 sequence with the
            // bytes of the letters after it ("Ã" before "¼" reads back as
            // "ü") keeps its UTF-8 bytes, so what is written back is what
            // was read.
            std::string ahead(1, char(b));
            for (size_t j = i; j < utf8.size() && ahead.size() < 4;) {
                const int next = cp1252Byte(nextCodePoint(utf8, j));
                if (next < 0x80 || next > 0xBF) break;
                ahead += char(next);
            }
            size_t at = 0;
            nextCodePoint(ahead, at);
            if (at > 1) {
                keep(start, i);
                continue;
            }
        }
        out += char(b);
    }
    return out;
}
} // namespace

std::string textFromUtf8(std::string_view utf8) { return textFromUtf8Noting(utf8, nullptr); }

std::vector<std::string> lettersCp1252Loses(std::string_view utf8) {
    std::vector<std::string> kept;
    textFromUtf8Noting(utf8, &kept);
    return kept;
}

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
}

// An ASCII file without a mark is Cp1252, and so is any file with a single malformed sequence,
// even after a mark; the mark's own bytes decode as valid UTF-8.
FileEncoding fileEncodingOf(std::string_view bytes) {
    const bool marked = bytes.substr(0, 3) == ByteOrderMark;
    bool beyondAscii = marked;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        if (nextCodePoint(bytes, i) == 0xFFFD) return FileEncoding::Cp1252;
    }
    if (!beyondAscii) return FileEncoding::Cp1252;
    return marked ? FileEncoding::Utf8WithMark : FileEncoding::Utf8;
}

// Windows-1252 bytes already are the program's text, so only the UTF-8 cases are converted, with
// the mark cut off first.
DecodedFile decodeFileText(std::string_view bytes) {
    DecodedFile d;
    d.encoding = fileEncodingOf(bytes);
    switch (d.encoding) {
    case FileEncoding::Cp1252: d.text = std::string(bytes); break;
    case FileEncoding::Utf8: d.text = textFromUtf8(bytes); break;
    case FileEncoding::Utf8WithMark: d.text = textFromUtf8(bytes.substr(ByteOrderMark.size())); break;
    }
    return d;
}

FileEncoding keptFileEncoding(const std::string& path) {
    std::string bytes;
    int error = 0;
    // The limit is 64 << 20 = 67,108,864 bytes; any outcome other than Ok falls back to Cp1252.
    if (readRegularFile(path, bytes, std::size_t(64) << 20, error) != FileRead::Ok) return FileEncoding::Cp1252;
    return fileEncodingOf(bytes);
}

std::string encodeFileText(std::string_view text, FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Utf8: return utf8FromText(text);
    case FileEncoding::Utf8WithMark: return std::string(ByteOrderMark) + utf8FromText(text);
    case FileEncoding::Cp1252: break;
    }
    return std::string(text);
}

FileEncoding exportFileEncoding(std::string_view text) {
    // The text goes to UTF-8 first so that mixed input is judged letter by letter; Cp1252 only
    // when no letter would be lost.
    return lettersCp1252Loses(utf8FromText(text)).empty() ? FileEncoding::Cp1252 : FileEncoding::Utf8WithMark;
}

std::string encodeExportText(std::string_view text, FileEncoding encoding) {
    // Every branch starts from UTF-8, so Windows-1252 bytes and kept UTF-8 letters in the input
    // come out in one encoding.
    const std::string utf8 = utf8FromText(text);
    switch (encoding) {
    case FileEncoding::Utf8: return utf8;
    case FileEncoding::Utf8WithMark: return std::string(ByteOrderMark) + utf8;
    case FileEncoding::Cp1252: break;
    }
    // A file-system name's "ü" comes as its two UTF-8 bytes: its one byte here.
    return textFromUtf8(utf8);
}

std::string exportFileBytes(std::string_view text) { return encodeExportText(text, exportFileEncoding(text)); }

} // namespace qor
