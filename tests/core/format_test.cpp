#include <gtest/gtest.h>

#include <QLocale>
#include <regex>

#include "platform/errors.h"
#include "core/format.h"
#include "core/session.h"
#include "support/user_locale.h"
#include "support/witnessed_session.h"

using namespace qor;

namespace {

struct Row {
    double value;
    int width;
    int decimals;
    const char* expected;
};


} // namespace

// Every row of the worked table; the row 12345 / 4 / 0 is the mended one.
TEST(FmtNum, WorkedTable) {
    const Row rows[] = {
        {3.14159, 9, 3, "    3.142"},
        {-3.14159, 9, 3, "   -3.142"},
        {2.5, 5, 0, "    3"},
        {-2.5, 5, 0, "   -3"},
        {1234.5, 7, 1, " 1234.5"},
        {0, 6, 2, "  0.00"},
        {5, 6, -2, " +5.00"},
        {1.23456, 9, 4, "   1.2346"},
        {-1.23456, 9, 4, "  -1.2344"},
        {12.3456, 9, 5, " 12.34566"},
        {12345, 4, 0, "12345"},
        {-123.456, 6, 1, "-123.5"},
        {0.125, 6, 2, "  0.12"},
        {1.005, 6, 2, "  1.00"},
        {2.345, 6, 2, "  2.35"},
        {99.996, 7, 2, " 100.00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(fmtNum(r.value, r.width, r.decimals), r.expected)
            << r.value << ", " << r.width << ", " << r.decimals;
}

TEST(FmtNum, PlusSignAndTheCallersDecimalsComeBackPositive) {
    int dec = -2;
    EXPECT_EQ(fmtNumRef(5, 6, dec), " +5.00");
    EXPECT_EQ(dec, 2);
    dec = -1;
    // A negative value shows "-" even when "+" was asked for.
    EXPECT_EQ(fmtNumRef(-5, 6, dec), "  -5.0");
    EXPECT_EQ(dec, 1);
}

TEST(FmtNum, EdgeCases) {
    const Row rows[] = {
        {-0.004, 6, 2, " -0.00"}, // a negative value rounding to zero keeps its sign
        {2.5, 4, 3, ".500"},      // no room at all for a whole part
        {0, 7, 3, "  0.000"},
        {42, 4, 0, "  42"},
        {0.5, 4, 0, "   1"},
        {-0.5, 4, 0, "  -1"},
        {7, 1, 0, "7"},
        {1.00004, 9, 4, "   1.0000"}, // fraction within 0.0001 reads as 0
        {0.1234567, 9, 6, " 0.123456"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(fmtNum(r.value, r.width, r.decimals), r.expected)
            << r.value << ", " << r.width << ", " << r.decimals;
}

TEST(FmtNum, TooWideKeepsEveryDigitAndTheSign) {
    const Row rows[] = {
        {123456, 4, 0, "123456"},
        {-12345, 4, 0, "-12345"},
        {-123, 3, 0, "-123"},       // digits fit, the sign did not
        {1234.5, 5, 1, "1234.5"},   // whole width 3
        {-99.996, 6, 2, "-100.00"}, // rounding carries into a new digit
    };
    for (const Row& r : rows)
        EXPECT_EQ(fmtNum(r.value, r.width, r.decimals), r.expected)
            << r.value << ", " << r.width << ", " << r.decimals;
    int dec = -1;
    EXPECT_EQ(fmtNumRef(12345, 5, dec), "+12345.0");
}

TEST(FmtNum, ExactWidthWhenTheWholePartFits) {
    for (double v : {0.0, 1.5, -1.5, 99.0, -99.0, 1234.567})
        for (int dec = 0; dec <= 6; ++dec) {
            const int width = 12;
            EXPECT_EQ(fmtNum(v, width, dec).size(), size_t(width)) << v << " " << dec;
        }
}

TEST(FmtNum, LargeWholePartsInExponentForm) {
    EXPECT_EQ(fmtNum(999999, 8, 0), "  999999");
    EXPECT_EQ(fmtNum(12345678, 14, 0), "  1.234568E+07");
    EXPECT_EQ(fmtNum(10000000, 9, 0), "    1E+07");
}

TEST(FmtNum, WidthTooSmallForTheDecimalsIsAnInvalidArgument) {
    try {
        fmtNum(1.0, 2, 2);
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), err::InvalidProcedureCall);
    }
}

// Under a decimal-comma locale, as the toolkit sets the C library's from the
// desktop's: the point forms keep the point, the regional forms carry the
// one comma, and nothing else of the figure changes.
TEST(FmtNum, PointWhateverTheLocale) {
    struct Case {
        const char* what;
        std::string (*form)();
        const char* expected;
    };
    const Case cases[] = {
        {"fmtNum", [] { return fmtNum(3.14159, 9, 3); }, "    3.142"},
        {"fmtNum, exponent form", [] { return fmtNum(12345678, 14, 0); }, "  1.234568E+07"},
        {"formatFixed", [] { return formatFixed(870.4, 2); }, "870.40"},
        {"formatFixed, half up", [] { return formatFixed(-1.0005, 3); }, "-1.001"},
        {"formatLocalFixed", [] { return formatLocalFixed(870.4, 2); }, "870,40"},
        {"formatLocalFixed, three", [] { return formatLocalFixed(3.5, 3); }, "3,500"},
        {"FormatFlow", [] { return FormatFlow(62.95); }, "62,95"},
        {"FormatFlow, whole", [] { return FormatFlow(9); }, "9,00"},
        {"FormatPressure", [] { return FormatPressure(1.163); }, "1,163"},
        {"FormatPressure, small", [] { return FormatPressure(0.0625); }, "0,063"},
        {"RoundTo", [] { return formatFixed(RoundTo(1.005, 2), 2); }, "1.01"},
        {"RoundTo, many digits", [] { return formatFixed(RoundTo(123.456, 1), 1); }, "123.5"},
    };
    test::ScopedUserLocale de(test::CommaLocale);
    for (const Case& c : cases) EXPECT_EQ(c.form(), c.expected) << c.what;
}

TEST(RoundTo, HalvesGoUp) {
    EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(RoundTo(-2.5, 0), -2);
    EXPECT_DOUBLE_EQ(RoundTo(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(RoundTo(1.004, 2), 1.0);
    EXPECT_DOUBLE_EQ(RoundTo(-1.006, 2), -1.01);
    EXPECT_DOUBLE_EQ(RoundTo(123.456, 1), 123.5);
    EXPECT_DOUBLE_EQ(RoundTo(0.3 * 3, 1), 0.9);
}

TEST(SortFloatList, OrdersTheValueListOnly) {
    test::WitnessedSession s;
    const int v = fv::ValueList;
    s.FloatVars[v - 1] = 99;
    s.FloatVars[v] = 5;
    s.FloatVars[v + 1] = 2;
    s.FloatVars[v + 2] = 5;
    s.FloatVars[v + 3] = -1;
    s.FloatVars[v + 4] = 50;
    sortFloatList(s, v + 3);
    EXPECT_EQ(s.FloatVars[v - 1], 99);
    EXPECT_EQ(s.FloatVars[v], -1);
    EXPECT_EQ(s.FloatVars[v + 1], 2);
    EXPECT_EQ(s.FloatVars[v + 2], 5);
    EXPECT_EQ(s.FloatVars[v + 3], 5);
    EXPECT_EQ(s.FloatVars[v + 4], 50);
}

TEST(SortFloatList, PairAndSingleEntry) {
    test::WitnessedSession s;
    const int v = fv::ValueList;
    s.FloatVars[v] = 3;
    s.FloatVars[v + 1] = 1;
    sortFloatList(s, v);
    EXPECT_EQ(s.FloatVars[v], 3);
    sortFloatList(s, v + 1);
    EXPECT_EQ(s.FloatVars[v], 1);
    EXPECT_EQ(s.FloatVars[v + 1], 3);
}

TEST(Units, FormattersAndLabels) {
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FormatPressure(2.0005), "2.001"); // half away from zero on the decimal value
    EXPECT_EQ(FormatPressure(0.5), "0.500");
    EXPECT_EQ(FormatPressure(-1.2344), "-1.234");
    EXPECT_EQ(FormatPressure(-0.0001), "0.000");
    EXPECT_EQ(FormatFlow(1234.565), "1234.57");
    EXPECT_EQ(FormatFlow(99.995), "100.00");
    EXPECT_EQ(FormatFlow(0), "0.00");
    EXPECT_EQ(PressureUnitLabel(), "bar");
    EXPECT_EQ(FlowUnitLabel(), "L/min");
    QLocale::setDefault(saved);
}

// The time forms of the user's desktop: the model export's stamp takes the
// long form without its zone, and no bracket that stood round the zone
// ("H:mm:ss (t)" in Spanish, Catalan and Croatian), while a quoted literal
// of the pattern stays as written ("'Klock' H.mm:ss (t)"); a form with a
// letter Windows-1252 has not gives way to the plain one. The full report's
// header keeps the short form: hours and minutes, every letter kept.
TEST(TimeForms, TheStampDropsTheZoneAndItsBracketsAndTheHeaderStaysShort) {
    const struct {
        const char* regional;
        const char* stamp;  // longTimeFileText, as a pattern
        const char* header; // shortTimeText, as a pattern
    } cases[] = {
        {"es_ES", R"(\d{1,2}:\d\d:\d\d)", R"(\d{1,2}:\d\d)"},
        {"ca_ES", R"(\d{1,2}:\d\d:\d\d)", R"(\d{1,2}:\d\d)"},
        {"hr_HR", R"(\d\d:\d\d:\d\d)", R"(\d\d:\d\d)"},
        {"eu_ES", R"(\d\d:\d\d:\d\d)", R"(\d\d:\d\d)"},
        {"nds_DE", R"(Klock \d{1,2}\.\d\d:\d\d)", R"(Kl\. \d{1,2}\.\d\d)"},
        {"fr_CA", R"(\d\d h \d\d min \d\d s)", R"(\d\d h \d\d)"},
        {"bg_BG", R"(\d\d:\d\d:\d\d)", "\\d{1,2}:\\d\\d \xD1\x87\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regional);
        const QLocale regional(QString::fromLatin1(c.regional));
        ASSERT_EQ(regional.name(), QString::fromLatin1(c.regional)) << "Qt knows the locale";
        test::ScopedUserLocale user("C.UTF-8", regional);
        const test::WitnessedSession s;
        const std::string stamp = longTimeFileText(), header = shortTimeText(s);
        EXPECT_TRUE(std::regex_match(stamp, std::regex(c.stamp))) << stamp;
        EXPECT_EQ(stamp.find_first_of("()"), std::string::npos) << stamp;
        EXPECT_TRUE(std::regex_match(header, std::regex(c.header))) << header;
    }
}
