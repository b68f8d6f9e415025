// fmtNum works in single precision step by step: every intermediate is
// stored in a float, because the stored files and the worked results depend
// on that rounding to the last character.
#include "core/format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/hosts.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"

namespace qor {
namespace {

[[noreturn, gnu::cold, gnu::noinline]] void raiseOverflow() { throw QorError(err::Overflow, "QOR", "Overflow"); }

float toSingle(double v) {
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) raiseOverflow();
    return static_cast<float>(v);
}

int sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// 10^n, the value pow gives: exact up to 10^22.
double powerOfTen(int n) {
    static constexpr double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n >= 0 && n <= 22 ? table[n] : std::pow(10.0, n);
}

// "d.ddd...e+XX" with the given digits after the point, as "%.*e" gives it
// in the C locale: never in the user's, whose decimal comma would be taken
// for digits.
std::string scientific(double v, int digits) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits);
    return std::string(buf, r.ptr);
}

// A whole number held in a single written as the runtime wrote singles:
// plain digits below 10^7, else one digit, the rest of 7 significant digits
// without trailing zeros, "E+" and two exponent digits.
std::string singleWholeText(float whole) {
    if (whole < 1e7f) return std::to_string(static_cast<long long>(whole));
    const std::string s = scientific(static_cast<double>(whole), 6);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    std::string expo = s.substr(e + 1); // "+07"
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
    return mant + "E" + expo;
}

// A double written with `places` decimals after rounding half away from zero
// on its 15-significant-digit decimal form, as the runtime's Format did.
std::string decimalFixed(double v, int places, char point) {
    const std::string s = scientific(v, 14);
    bool neg = false;
    size_t i = 0;
    if (s[0] == '-') {
        neg = true;
        i = 1;
    }
    std::string digits;
    for (; i < s.size() && s[i] != 'e'; ++i)
        if (s[i] != '.') digits += s[i];
    int expo = 0;
    const std::size_t e = s.find('e') + 1;
    std::from_chars(s.data() + e + (s[e] == '+' ? 1 : 0), s.data() + s.size(), expo);
    int scale = 14 - expo; // digits after the point in `digits`
    if (scale < places) {
        digits.append(size_t(places - scale), '0');
        scale = places;
    }
    const int cut = scale - places;
    if (cut > 0) {
        if (int(digits.size()) <= cut) digits.insert(0, size_t(cut - int(digits.size()) + 1), '0');
        const bool up = digits[digits.size() - size_t(cut)] >= '5';
        digits.resize(digits.size() - size_t(cut));
        if (up) {
            int k = int(digits.size()) - 1;
            while (k >= 0 && digits[size_t(k)] == '9') digits[size_t(k--)] = '0';
            if (k < 0) digits = "1" + digits;
            else ++digits[size_t(k)];
        }
    }
    // digits now holds the value times 10^places.
    if (int(digits.size()) <= places) digits.insert(0, size_t(places - int(digits.size()) + 1), '0');
    std::string whole = digits.substr(0, digits.size() - size_t(places));
    while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
    std::string frac = digits.substr(digits.size() - size_t(places));
    bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    std::string out = (neg && !zero) ? "-" : "";
    out += whole;
    if (places > 0) out += point + frac;
    return out;
}

} // namespace

std::string fmtNumRef(double value, int width, int& decimals) {
    char sign = ' ';
    if (decimals < 0) {
        sign = '+';
        decimals = -decimals;
    }
    const int dec = decimals;
    const int wholeWidth = dec == 0 ? width : width - dec - 1;
    if (wholeWidth < 0) throw QorError(err::InvalidProcedureCall, "QOR", "Invalid procedure call or argument");

    float v = toSingle(value);
    switch (dec) {
    case 0: v = toSingle(double(v) + sgn(v) * 0.5); break;
    case 1:
    case 2:
    case 3: v = toSingle(double(v) + sgn(v) * 5.0 / powerOfTen(dec + 1)); break;
    case 4: v = toSingle(double(v) + std::fabs(double(v)) * 0.00005); break;
    case 5: v = toSingle(double(v) + std::fabs(double(v)) * 0.000005); break;
    default: break;
    }
    if (v < 0) {
        sign = '-';
        v = -v;
    }
    const float whole = std::floor(v);

    // Built in place: this runs for every figure of a summary or a stored
    // line, and the pieces fit the string's own buffer.
    std::string out;
    if (!(wholeWidth == 0 && dec > 0)) {
        // The blank sign is padding; a real sign and every digit must show,
        // so a value too wide for its field widens the field.
        char digits[40];
        std::size_t length;
        if (whole < 1e7f) {
            length = std::size_t(std::to_chars(digits, digits + sizeof digits, static_cast<long long>(whole)).ptr - digits);
        } else {
            const std::string text = singleWholeText(whole);
            length = text.copy(digits, sizeof digits);
        }
        const int shown = int(length) + (sign == ' ' ? 0 : 1);
        const int pad = wholeWidth - shown;
        out.reserve(std::size_t(std::max(pad, 0) + shown + (dec > 0 ? dec + 1 : 0)));
        if (pad > 0) out.append(std::size_t(pad), ' ');
        if (sign != ' ') out += sign;
        out.append(digits, length);
    }
    // A field with no room for the whole part holds the decimals alone.
    if (dec == 0) return out;

    out += '.';
    const float f = v - whole;
    if (f >= -0.0001 && f <= 0.0001) {
        out.append(std::size_t(dec), '0');
    } else {
        const float f1 = f + 1.0f;
        const double k = std::floor(powerOfTen(dec) * double(f1));
        char digits[40];
        const auto length = std::size_t(std::to_chars(digits, digits + sizeof digits, static_cast<long long>(k)).ptr - digits);
        if (length < std::size_t(dec)) throw std::out_of_range("fmtNum");
        out.append(digits + length - std::size_t(dec), std::size_t(dec));
    }
    return out;
}

std::string fmtNum(double value, int width, int decimals) { return fmtNumRef(value, width, decimals); }

std::string fmtNumKept(double value, int width, int decimals) {
    std::string text = fmtNum(value, width, decimals);
    if (text.find('E') == std::string::npos) return text;
    char digits[40];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, toSingle(value), std::chars_format::scientific).ptr;
    text.assign(digits, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    if (static_cast<int>(text.size()) < width) text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

double RoundTo(double value, double decimals) {
    const double p = std::pow(10.0, decimals);
    const double s = value * p + 0.5;
    if (!std::isfinite(s) || std::fabs(s) >= 7.9228162514264337593543950335e28)
        throw QorError(err::Overflow, "QOR", "Overflow");
    // To a decimal of 15 significant digits first, as the runtime's Decimal
    // conversion did; the floor of that decimal equals the floor of its
    // nearest double, since 15 digits are far coarser than a double's step.
    const std::string text = scientific(s, 14);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return std::floor(d) / p;
}

void sortFloatList(Session& s, int last) {
    if (last <= fv::ValueList) return;
    if (last >= RegisterSlots) last = RegisterSlots - 1;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = fv::ValueList; i <= last - 1; ++i) {
            if (s.FloatVars[size_t(i)] > s.FloatVars[size_t(i + 1)]) {
                std::swap(s.FloatVars[size_t(i)], s.FloatVars[size_t(i + 1)]);
                exchanged = true;
            }
        }
    }
}


std::string formatFixed(double value, int places) { return decimalFixed(value, places, '.'); }

std::string formatLocalFixed(double value, int places) { return decimalFixed(value, places, userDecimalPoint()); }
std::string FormatPressure(double value) { return decimalFixed(value, 3, userDecimalPoint()); }
std::string FormatFlow(double value) { return decimalFixed(value, 2, userDecimalPoint()); }
std::string PressureUnitLabel() { return "bar"; }
std::string FlowUnitLabel() { return "L/min"; }

namespace {

std::string programText(const QString& t) { return textFromUtf8(t.toStdString()); }

// The form's text when a Windows-1252 file holds it, else the plain one.
std::string fileText(const QString& regional, const QString& plain) {
    const std::string utf8 = regional.toStdString();
    return utf8ToCp1252(lettersCp1252Loses(utf8).empty() ? utf8 : plain.toStdString());
}

// A time pattern without its zone ("t" to "tttt"), and without the
// brackets or blanks that stood round it ("H:mm:ss (t)" gives "H:mm:ss").
QString withoutZone(const QString& pattern) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            continue;
        }
        while (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('t')) ++i;
        if (out.endsWith(QLatin1Char('(')) && i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char(')')) {
            out.chop(1);
            ++i;
        }
    }
    return out.trimmed();
}

} // namespace

// The user's forms are those of QLocale's default, which the program leaves
// as the system's.
std::string longDateText(const Session& s) {
    return programText(QLocale().toString(QDateTime::fromSecsSinceEpoch(now(s)).date(), QLocale::LongFormat));
}

std::string shortTimeText(const Session& s) {
    return programText(QLocale().toString(QDateTime::fromSecsSinceEpoch(now(s)).time(), QLocale::ShortFormat));
}

std::string longDateFileText() {
    const QDate today = QDate::currentDate();
    return fileText(QLocale().toString(today, QLocale::LongFormat), QLocale::c().toString(today, QLocale::LongFormat));
}

std::string shortDateFileText() {
    const QDate today = QDate::currentDate();
    return fileText(QLocale().toString(today, QLocale::ShortFormat), QLocale::c().toString(today, QLocale::ShortFormat));
}

std::string longTimeFileText() {
    const QTime now = QTime::currentTime();
    const QLocale user;
    return fileText(user.toString(now, withoutZone(user.timeFormat(QLocale::LongFormat))),
                    QLocale::c().toString(now, withoutZone(QLocale::c().timeFormat(QLocale::LongFormat))));
}

} // namespace qor
