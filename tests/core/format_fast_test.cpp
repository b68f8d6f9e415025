// fmtNum is built in place for speed; the straightforward string-building
// form it replaced is kept here as the reference, and both must give the same
// characters (or the same error) for every value, width and decimals.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/format.h"
#include "platform/errors.h"

using namespace qor;

namespace {

// NaN, infinities and values beyond float range raise Overflow, so 4.0e39 throws; other values are
// narrowed to float.
float toSingleRef(double v) {
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) throw QorError(err::Overflow, "QOR", "Overflow");
    return static_cast<float>(v);
}

int sgnRef(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Whole parts below 1e7 print as plain integers. Larger ones get a six-digit mantissa with
// trailing zeros and the point dropped, so 12345678 gives "1.234568E+07" and 1e7 gives "1E+07".
std::string singleWholeTextRef(float whole) {
    if (whole < 1e7f) return std::to_string(static_cast<long long>(whole));
    // "%.6E" as the C locale gives it, whatever the run's.
    char buf[32];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, static_cast<double>(whole), std::chars_format::scientific, 6).ptr);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    std::string expo = s.substr(e + 1);
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
    return mant + "E" + expo;
}

// A negative decimals asks for a "+" sign and is handed back positive. The whole part gets width -
// dec - 1 characters, so width 9 with 3 decimals leaves 5.
std::string referenceFmtNum(double value, int width, int& decimals) {
    char sign = ' ';
    if (decimals < 0) {
        sign = '+';
        decimals = -decimals;
    }
    const int dec = decimals;
    const int wholeWidth = dec == 0 ? width : width - dec - 1;
    if (wholeWidth < 0) throw QorError(err::InvalidProcedureCall, "QOR", "Invalid procedure call or argument");

    float v = toSingleRef(value);
    // Rounds before truncating. Decimals 0 to 3 add half a unit of the last place with the value's
    // sign; 4 and 5 add a fraction of |v|, moving negatives towards zero; 6 and up add nothing.
    // For 3.14159 with 3 decimals, adding 0.0005 gives 3.14209, shown as 3.142.
    switch (dec) {
    case 0: v = toSingleRef(double(v) + sgnRef(v) * 0.5); break;
    case 1:
    case 2:
    case 3: v = toSingleRef(double(v) + sgnRef(v) * 5.0 / std::pow(10.0, dec + 1)); break;
    case 4: v = toSingleRef(double(v) + std::fabs(double(v)) * 0.00005); break;
    case 5: v = toSingleRef(double(v) + std::fabs(double(v)) * 0.000005); break;
    default: break;
    }
    if (v < 0) {
        sign = '-';
        v = -v;
    }
    const float whole = std::floor(v);
    const std::string digits = singleWholeTextRef(whole);

    std::string field;
    // With no room for a whole part but some decimals, only the point and fraction are returned,
    // as in ".500".
    if (!(wholeWidth == 0 && dec > 0)) {
        const std::string shown = (sign == ' ' ? std::string() : std::string(1, sign)) + digits;
        const int pad = wholeWidth - int(shown.size());
        field = (pad > 0 ? std::string(size_t(pad), ' ') : std::string()) + shown;
    }
    if (dec == 0) return field;

    float f = v - whole;
    std::string frac;
    // A fraction within 0.0001 of zero is written as zeros.
    if (f >= -0.0001 && f <= 0.0001) {
        frac.assign(size_t(dec), '0');
    } else {
        // Adding 1 keeps leading zeros: fraction 0.05 at 2 decimals gives 1.05 × 100 = 105, whose
        // last two digits are "05".
        const float f1 = f + 1.0f;
        const double k = std::floor(std::pow(10.0, dec) * double(f1));
        frac = std::to_string(static_cast<long long>(k));
        frac = frac.substr(frac.size() - size_t(dec));
    }
    return field + "." + frac;
}

// The text, or the error number, and the decimals handed back.
std::string outcome(std::string (*f)(double, int, int&), double v, int width, int decimals) {
    // decimals is a copy, so each form starts from the same argument; the text and the decimals
    // handed back are both compared.
    try {
        std::string t = f(v, width, decimals);
        return t + "|" + std::to_string(decimals);
    } catch (const QorError& e) {
        return "error " + std::to_string(e.number());
    }
}

std::vector<double> sampleValues() {
    std::vector<double> v = {0.0,        -0.0,       0.5,       -0.5,       1.5,         2.5,        0.05,
                             0.005,      0.0005,     0.00005,   0.000005,   0.125,       1.005,      2.345,
                             99.996,     -99.996,    0.99995,   9.9999995,  999999.5,    9999999.0,  10000000.0,
                             12345678.0, 1.0e9,      -3.5e12,   3.0e38,     -3.0e38,     1.0e-30,    0.1234567,
                             1.00004,    123.456,    -123.456,  4.0e39,     NAN,         INFINITY,   -0.004};
    // Halves and near-halves at every number of decimals.
    for (int d = 0; d <= 6; ++d) {
        const double step = std::pow(10.0, -d);
        for (int k = -40; k <= 40; ++k) {
            // The exact half, its double neighbours on each side and the half rounded to float.
            const double half = (k + 0.5) * step;
            v.push_back(half);
            v.push_back(std::nextafter(half, 1e300));
            v.push_back(std::nextafter(half, -1e300));
            v.push_back(float(half));
        }
    }
    // A spread over many magnitudes, both signs.
    double x = 1.0e-7;
    for (int i = 0; i < 200; ++i, x *= 1.29) {
        v.push_back(x);
        v.push_back(-x * 0.731);
    }
    // Multiples of 1/64, all exact in binary.
    for (int i = -3000; i <= 3000; i += 37) v.push_back(i / 64.0);
    return v;
}

} // namespace

TEST(FmtNum, BuiltInPlaceGivesTheSameTextAsStringBuilding) {
    const std::vector<double> values = sampleValues();
    // 15 decimals × 4 widths for each value; ASSERT stops at the first mismatch.
    for (double v : values)
        for (int decimals = -7; decimals <= 7; ++decimals)
            for (int width : {0, 3, 9, 16})
                ASSERT_EQ(outcome(fmtNumRef, v, width, decimals), outcome(referenceFmtNum, v, width, decimals))
                    << "value " << v << " width " << width << " decimals " << decimals;
}
