#include "platform/numbers.h"

#include "platform/errors.h"
#include "platform/text_encoding.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qor {

namespace {

[[noreturn]] void overflow() { throw QorError(err::Overflow, "QOR", "Overflow"); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDigitIn(char c, int base) {
    if (base == 16)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (base == 8)
        return c >= '0' && c <= '7';
    return c >= '0' && c <= '9';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// Reads the non-blank characters one by one, as Val skips blanks anywhere.
class BlankSkipper {
public:
    explicit BlankSkipper(std::string_view t) : t_(t) {}
    char peek() {
        while (i_ < t_.size() && isBlank(t_[i_]))
            ++i_;
        return i_ < t_.size() ? t_[i_] : '\0';
    }
    void next() { ++i_; }

private:
    std::string_view t_;
    size_t i_ = 0;
};

// "&H" and "&O" literals: up to 16 bits they are a signed Integer, up to 32
// bits a signed Long, as the runtime gives them ("&HFFFF" = -1).
double radixValue(BlankSkipper& in, int base) {
    double v = 0;
    int digits = 0;
    while (isDigitIn(in.peek(), base)) {
        v = v * base + digitValue(in.peek());
        ++digits;
        in.next();
    }
    if (digits == 0)
        return 0;
    if (v <= 65535.0 && (base != 8 || v <= 0177777)) {
        if (v > 32767.0)
            v -= 65536.0;
        return v;
    }
    if (v <= 4294967295.0) {
        if (v > 2147483647.0)
            v -= 4294967296.0;
        return v;
    }
    overflow();
}

// Text of a double as %.<digits>G gives it (but never in the user's locale),
// then put into the runtime's shape: no leading zero before the point,
// exponent as "E+15" / "E-05".
std::string formatG(double value, int digits, bool leadingZero) {
    if (value == 0)
        return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string s(buf, ec == std::errc() ? end : buf);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    if (!leadingZero) {
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        else if (s.rfind("-0.", 0) == 0)
            s.erase(1, 1);
    }
    return s;
}

// For a number text from_chars found out of range: true when it is too
// large (an overflow), false when it is too small (it reads as 0).
bool tooLarge(const std::string& num) {
    long exp10 = 0;
    const size_t e = num.find('e');
    if (e != std::string::npos)
        exp10 = std::clamp(std::strtol(num.c_str() + e + 1, nullptr, 10), -1000000000L, 1000000000L);
    const std::string mant = num.substr(0, e);
    const size_t point = mant.find('.');
    const std::string intPart = mant.substr(0, point);
    const size_t firstInt = intPart.find_first_not_of("-0");
    if (firstInt != std::string::npos)
        return exp10 + static_cast<long>(intPart.size() - firstInt) > 0;
    if (point == std::string::npos)
        return false;
    const size_t firstFrac = mant.find_first_not_of('0', point + 1);
    return firstFrac != std::string::npos && exp10 - static_cast<long>(firstFrac - point - 1) > 0;
}

} // namespace

double Val(std::string_view text) {
    BlankSkipper in(text);
    char c = in.peek();
    if (c == '&') {
        in.next();
        char r = in.peek();
        if (r == 'H' || r == 'h') {
            in.next();
            return radixValue(in, 16);
        }
        if (r == 'O' || r == 'o') {
            in.next();
            return radixValue(in, 8);
        }
        return radixValue(in, 8);
    }

    std::string num;
    if (c == '+' || c == '-') {
        if (c == '-')
            num += '-';
        in.next();
    }
    bool anyDigit = false;
    while (isDigitIn(in.peek(), 10)) {
        num += in.peek();
        anyDigit = true;
        in.next();
    }
    if (in.peek() == '.') {
        num += '.';
        in.next();
        while (isDigitIn(in.peek(), 10)) {
            num += in.peek();
            anyDigit = true;
            in.next();
        }
    }
    if (!anyDigit)
        return 0;
    c = in.peek();
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        in.next();
        std::string ex = "e";
        char s = in.peek();
        if (s == '+' || s == '-') {
            ex += s;
            in.next();
        }
        bool expDigit = false;
        while (isDigitIn(in.peek(), 10)) {
            ex += in.peek();
            expDigit = true;
            in.next();
        }
        if (expDigit)
            num += ex;
    }

    double v = 0;
    const char* first = num.data();
    const char* last = num.data() + num.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        // Too small reads as 0; too large is an overflow, never infinity.
        if (tooLarge(num))
            overflow();
        return 0.0;
    }
    if (ec != std::errc() || std::isinf(v))
        overflow();
    return v == 0 ? 0.0 : v;
}

bool isWholeNumber(std::string_view text) {
    std::size_t i = 0, end = text.size();
    while (i < end && isBlank(text[i])) ++i;
    while (end > i && isBlank(text[end - 1])) --end;
    const std::string_view t = text.substr(i, end - i);
    std::size_t k = 0;
    auto digits = [&](int base) {
        std::size_t from = k;
        while (k < t.size() && isDigitIn(t[k], base)) ++k;
        return k - from;
    };
    if (!t.empty() && t[0] == '&') {
        k = 1;
        int base = 8;
        if (k < t.size() && (t[k] == 'H' || t[k] == 'h')) {
            base = 16;
            ++k;
        } else if (k < t.size() && (t[k] == 'O' || t[k] == 'o')) {
            ++k;
        }
        return digits(base) > 0 && k == t.size();
    }
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    const std::size_t mantissa = k;
    std::size_t n = digits(10);
    if (k < t.size() && t[k] == '.') {
        ++k;
        n += digits(10);
    }
    if (n == 0) return false;
    const bool nonZero = t.substr(mantissa, k - mantissa).find_first_of("123456789") != std::string_view::npos;
    bool exponent = false;
    if (k < t.size() && (t[k] == 'E' || t[k] == 'e' || t[k] == 'D' || t[k] == 'd')) {
        exponent = true;
        ++k;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        if (digits(10) == 0) return false;
    }
    if (k != t.size()) return false;
    // Without an exponent, a nonzero number of so few digits is at least
    // 1E-37, above the smallest single, and far from overflowing: the
    // checker takes this road for every field of every line.
    if (!exponent && n <= 37) return true;
    double v = 0;
    try {
        v = Val(t);
    } catch (const QorError&) {
        return true;
    }
    // Below the smallest normal single a single still keeps it (1E-40), down
    // to where it rounds to 0.
    return !nonZero || float(v) != 0;
}

std::string numText(double value) {
    if (std::isnan(value))
        return " NaN";
    std::string s = formatG(value, 15, false);
    return s[0] == '-' ? s : " " + s;
}

std::string numText(long long value) {
    std::string s = std::to_string(value);
    return value < 0 ? s : " " + s;
}

std::string numTextSingle(float value) {
    if (std::isnan(value))
        return " NaN";
    std::string s = formatG(static_cast<double>(value), 7, false);
    return s[0] == '-' ? s : " " + s;
}

std::string strNum(double value) {
    if (std::isnan(value))
        return "NaN";
    return formatG(value, 15, true);
}

std::string strNumSingle(float value) {
    if (std::isnan(value))
        return "NaN";
    return formatG(static_cast<double>(value), 7, true);
}

std::size_t readPlainNumber(std::string_view text, double& value) {
    // from_chars reads digits, a point and an exponent as C does, whatever
    // the locale; the sign "+" and "inf"/"nan" it leaves to us.
    std::size_t sign = 0;
    if (!text.empty() && text[0] == '+') sign = 1;
    const std::string_view t = text.substr(sign);
    if (t.empty() || !(isDigitIn(t[0], 10) || t[0] == '.' || (t[0] == '-' && sign == 0))) return 0;
    const std::size_t digit = t[0] == '-' ? 1 : 0;
    if (digit >= t.size() || !(isDigitIn(t[digit], 10) || t[digit] == '.')) return 0;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(v)) return 0;
    value = v;
    return sign + std::size_t(ptr - t.data());
}

bool plainNumberText(std::string_view text) {
    // The blanks Val passes over (a tab among them) change no value.
    const std::size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return false;
    const std::string_view t = text.substr(a, text.find_last_not_of(" \t\r\n") - a + 1);
    double v = 0;
    return readPlainNumber(t, v) == t.size() && isWholeNumber(t);
}

namespace {

// A mark as the program's text when it is one letter: its Windows-1252 byte,
// or its UTF-8 bytes where Windows-1252 has none; empty for none.
std::string markText(const QString& mark) {
    if (mark.size() != 1) return {};
    const QChar c = mark[0];
    if (c.isDigit() || c == u'-' || c == u'+' || c == u'e' || c == u'E' || c.isNull()) return {};
    return textFromUtf8(mark.toStdString());
}

bool oneByte(const std::string& mark) { return mark.size() == 1; }

} // namespace

RegionalMarks regionalMarks(FigureTarget target) {
    const QLocale locale;
    RegionalMarks m;
    if (locale.zeroDigit() != QStringLiteral("0")) return m;
    const std::string decimal = markText(locale.decimalPoint());
    if (oneByte(decimal) && decimal[0] != ' ') m.decimal = decimal[0];
    if (locale.numberOptions() & QLocale::OmitGroupSeparator) return m;
    const std::string group = markText(locale.groupSeparator());
    const bool held = target == FigureTarget::Shown ? !group.empty() : oneByte(group);
    if (held && group != std::string(1, m.decimal)) m.group = group;
    return m;
}

std::string regionalForm(std::string_view pointText, bool grouped, FigureTarget target) {
    const RegionalMarks m = regionalMarks(target);
    std::string out(pointText);
    const std::size_t point = out.find('.');
    if (point != std::string::npos) out[point] = m.decimal;
    if (!grouped || m.group.empty()) return out;
    std::size_t first = (!out.empty() && (out[0] == '-' || out[0] == '+')) ? 1 : 0;
    std::size_t end = first;
    while (end < out.size() && isDigitIn(out[end], 10)) ++end;
    // An exponent form keeps its digits as they are.
    if (end < out.size() && out[end] != m.decimal) return out;
    for (std::size_t at = end; at > first + 3;) {
        at -= 3;
        out.insert(at, m.group);
    }
    return out;
}

char userDecimalPoint() { return regionalMarks(FigureTarget::Cp1252File).decimal; }

std::string csvFigure(std::string_view pointText, char mark, const std::string& delimiter) {
    auto with = [&](char c) {
        std::string t(pointText);
        if (const std::size_t point = t.find('.'); point != std::string::npos) t[point] = c;
        return t;
    };
    for (const char c : {mark, '.', ','}) {
        std::string t = with(c);
        if (delimiter.empty() || t.find(delimiter) == std::string::npos) return t;
    }
    return "\"" + with(mark) + "\"";
}

long long roundHalfEven(double value) {
    if (!std::isfinite(value))
        overflow();
    // The default rounding mode rounds halves to even.
    double r = std::nearbyint(value);
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        overflow();
    return static_cast<long long>(r);
}

int16_t toInt16(double value) {
    return static_cast<int16_t>(checkInt16(roundHalfEven(value)));
}

int32_t toInt32(double value) {
    long long r = roundHalfEven(value);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        overflow();
    return static_cast<int32_t>(r);
}

int checkInt16(long long value) {
    if (value < -32768 || value > 32767)
        overflow();
    return static_cast<int>(value);
}

} // namespace qor
