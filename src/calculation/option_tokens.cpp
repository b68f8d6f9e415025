// Calculation option tokens of the project header.
#include "calculation/option_tokens.h"

#include <cctype>
#include <exception>
#include <vector>

#include "core/error_log.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {

// Split at every single blank: consecutive blanks give empty tokens.
std::vector<std::string> splitAtBlanks(const std::string& text) {
    // Every blank ends a token: "A  B" gives "A", "" and "B", and an empty text gives one empty
    // token.
    std::vector<std::string> tokens;
    std::string::size_type start = 0;
    for (;;) {
        auto pos = text.find(' ', start);
        if (pos == std::string::npos) {
            tokens.push_back(text.substr(start));
            return tokens;
        }
        tokens.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// "0.5" and "1.5E-3" pass. ".", "1E", "1.2.3", "-1" and "" fail: a number needs at least one
// digit, at most one point and no sign before it.
bool isPlainDecimalNumber(const std::string& text) {
    std::size_t i = 0, n = text.size();
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (isDigit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i == n) return true;
    if (text[i] != 'E' && text[i] != 'e') return false;
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    int expDigits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++expDigits;
    return expDigits > 0 && i == n;
}

double CommentCommand(const Session& s, const std::string& key, const std::string& text, double defaultValue) {
    // A default of 0 or below becomes 0.
    double result = defaultValue > 0 ? defaultValue : 0.0;
    try {
        const std::string up = upperAscii(text);
        const std::string search = key + "=";
        // A text without the key and "=" returns at once, without splitting.
        if (up.find(search) == std::string::npos) return result;
        for (const std::string& token : splitAtBlanks(up)) {
            if (token.find(search) == std::string::npos) continue;
            // The "0" in front lets ".5" read as 0.5 and an empty value as 0. A negative value
            // such as "-1" becomes "0-1" and fails.
            const std::string value = "0" + token.substr(token.find('=') + 1);
            if (isPlainDecimalNumber(value)) result = Val(value);
            // Only the first token holding the key counts; when its value fails the test, the
            // default stands.
            break;
        }
    } catch (const std::exception& e) {
        // Any exception is reported, and the default, or the value already read, is returned.
        showErrorReport(s, e, "Calculation", "CommentCommand", 0);
    }
    return result;
}

// Without the "0" in front, an empty value after "=" gives 0, not the default. The first token
// containing the key returns, whatever its value.
double CommentCommandText(const std::string& text, const std::string& key, double defaultValue) {
    for (const std::string& token : splitAtBlanks(upperAscii(text))) {
        if (token.find(key) == std::string::npos) continue;
        const auto eq = token.find('=');
        const std::string value = eq == std::string::npos ? token : token.substr(eq + 1);
        return isPlainDecimalNumber(value) ? Val(value) : 0.0;
    }
    return defaultValue;
}

bool isDrySystem(const std::string& fluidLine) { return upperAscii(fluidLine).find("DRY") != std::string::npos; }

} // namespace qor
