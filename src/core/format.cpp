// fmtNum works in single precision step by step: every intermediate is
// stored in a float, because the stored files and the worked results depend
// on that rounding to the last character.
#include "core/format.h"

#include <QLocale>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/errors.h"

namespace qor {
namespace {

float toSingle(double v) {
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) throw QorError(err::Overflow, "QOR", "Overflow");
    return static_cast<float>(v);
}

int sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A whole number held in a single written as the runtime wrote singles:
// plain digits below 10^7, else one digit, the rest of 7 significant digits
// without trailing zeros, "E+" and two exponent digits.
std::string singleWholeText(float whole) {
    if (whole < 1e7f) return std::to_string(static_cast<long long>(whole));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6E", static_cast<double>(whole));
    std::string s(buf);
    const auto e = s.find('E');
    std::string mant = s.substr(0, e);
    std::string expo = s.substr(e + 1); // "+07"
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
    return mant + "E" + expo;
}

// A double written with `places` decimals after rounding half away from zero
// on its 15-significant-digit decimal form, as the runtime's Format did.
std::string decimalFixed(double v, int places, char point) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    std::string s(buf);
    bool neg = false;
    size_t i = 0;
    if (s[0] == '-') {
        neg = true;
        i = 1;
    }
    std::string digits;
    for (; i < s.size() && s[i] != 'e'; ++i)
        if (s[i] != '.') digits += s[i];
    const int expo = std::atoi(s.c_str() + s.find('e') + 1);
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

char localeDecimalPoint() {
    const QString p = QLocale().decimalPoint();
    if (p.size() == 1 && p[0].unicode() < 128) return char(p[0].unicode());
    return '.';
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
    case 3: v = toSingle(double(v) + sgn(v) * 5.0 / std::pow(10.0, dec + 1)); break;
    case 4: v = toSingle(double(v) + std::fabs(double(v)) * 0.00005); break;
    case 5: v = toSingle(double(v) + std::fabs(double(v)) * 0.000005); break;
    default: break;
    }
    if (v < 0) {
        sign = '-';
        v = -v;
    }
    const float whole = std::floor(v);
    const std::string digits = singleWholeText(whole);

    std::string field;
    if (wholeWidth == 0 && dec > 0) {
        // A field with no room for the whole part holds the decimals alone.
    } else {
        // The blank sign is padding; a real sign and every digit must show,
        // so a value too wide for its field widens the field.
        const std::string shown = (sign == ' ' ? std::string() : std::string(1, sign)) + digits;
        const int pad = wholeWidth - int(shown.size());
        field = (pad > 0 ? std::string(size_t(pad), ' ') : std::string()) + shown;
    }
    if (dec == 0) return field;

    float f = v - whole;
    std::string frac;
    if (f >= -0.0001 && f <= 0.0001) {
        frac.assign(size_t(dec), '0');
    } else {
        const float f1 = f + 1.0f;
        const double k = std::floor(std::pow(10.0, dec) * double(f1));
        frac = std::to_string(static_cast<long long>(k));
        frac = frac.substr(frac.size() - size_t(dec));
    }
    return field + "." + frac;
}

std::string fmtNum(double value, int width, int decimals) { return fmtNumRef(value, width, decimals); }

double RoundTo(double value, double decimals) {
    const double p = std::pow(10.0, decimals);
    const double s = value * p + 0.5;
    if (!std::isfinite(s) || std::fabs(s) >= 7.9228162514264337593543950335e28)
        throw QorError(err::Overflow, "QOR", "Overflow");
    // To a decimal of 15 significant digits first, as the runtime's Decimal
    // conversion did; the floor of that decimal equals the floor of its
    // nearest double, since 15 digits are far coarser than a double's step.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", s);
    const double d = std::strtod(buf, nullptr);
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

std::string formatLocalFixed(double value, int places) { return decimalFixed(value, places, localeDecimalPoint()); }
std::string FormatPressure(double value) { return decimalFixed(value, 3, localeDecimalPoint()); }
std::string FormatFlow(double value) { return decimalFixed(value, 2, localeDecimalPoint()); }
std::string PressureUnitLabel() { return "bar"; }
std::string FlowUnitLabel() { return "L/min"; }

} // namespace qor
