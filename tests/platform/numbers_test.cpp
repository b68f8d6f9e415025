/*
 * Tests the number helpers shared by the program. Val reads the leading number of a text. numText,
 * numTextSingle and strNum write figures. readPlainNumber reads point numbers for layouts and
 * settings, and csvFigure writes CSV fields. roundHalfEven and toInt16, toInt32 and checkInt16
 * round and check ranges. regionalForm and regionalMarks write regional figures. Overflow is a
 * QorError with number 6 and description "Overflow". ScopedUserLocale switches the C library
 * locale and Qt's regional form for one block and restores both when it ends.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/errors.h"
#include "platform/numbers.h"
#include "support/user_locale.h"

#include <cmath>
#include <limits>

using namespace qor;

namespace {

// A plain function pointer is taken, so only lambdas without captures can be passed. A call that
// returns normally is recorded as a failure, and other exception types are not caught.
void expectOverflow(void (*f)(), const char* what) {
    try {
        f();
        ADD_FAILURE() << what << ": no overflow";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), 6) << what;
        EXPECT_EQ(e.description(), "Overflow") << what;
    }
}

} // namespace

TEST(Val, ReadsTheLeadingNumberLikeTheRuntime) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks and tabs inside a number are skipped ("1 e 2" gives 100), and d or D marks an
    // exponent. Reading stops at a second point, a comma or a bad exponent. Hex with up to four
    // digits is a signed 16-bit value (&H8000 gives -32768), while &H10000 gives 65536 and
    // &HFFFFFFFF gives -1. "&17" is read as octal.
    const Case cases[] = {
        {"1 2", 12},        {" -3.5e2x", -350},  {"\t4\t2", 42},     {"- 5", -5},        {"+7", 7},
        {"1 e 2", 100},     {"1d2", 100},        {"1D-2", 0.01},     {"2.5E+3", 2500},   {".5", 0.5},
        {"-.5", -0.5},      {"1.2.3", 1.2},      {"1,5", 1},         {"12abc3", 12},     {"1e", 1},
        {"1e+", 1},         {"1ex", 1},          {"", 0},            {"   ", 0},         {"abc", 0},
        {"+", 0},           {"-", 0},            {".", 0},           {"--5", 0},         {"+-5", 0},
        {"&H1F", 31},       {"&h ff", 255},      {"&HFFFF", -1},     {"&H8000", -32768}, {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&O17", 15},        {"&17", 15},        {"&H", 0},          {"&HG", 0},
        {"0.000", 0},       {"007", 7},          {"1e-400", 0},      {"123456789012345678", 123456789012345678.0},
        {"3.14159265358979", 3.14159265358979},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, NeverDependsOnTheUsersLocaleAndNeverGivesInfinity) {
    {
        // Under a comma locale, Val still reads "2,75" only up to the comma, giving 2, and the
        // writers keep the point. userDecimalPoint reports ',' here and '.' once the scope ends.
        test::ScopedUserLocale de(test::CommaLocale);
        EXPECT_DOUBLE_EQ(Val("2.75"), 2.75);
        EXPECT_DOUBLE_EQ(Val("2,75"), 2);
        EXPECT_EQ(numText(2.75), " 2.75");
        EXPECT_EQ(strNum(-0.25), "-0.25");
        EXPECT_EQ(strNumSingle(1.163f), "1.163");
        EXPECT_EQ(userDecimalPoint(), ',');
    }
    EXPECT_EQ(userDecimalPoint(), '.');
    expectOverflow([] { Val("1E400"); }, "1E400");
    expectOverflow([] { Val("-1.5e309x"); }, "-1.5e309");
    // Nine hex digits are beyond 32 bits, so they overflow like 1E400 does instead of wrapping.
    expectOverflow([] { Val("&H1FFFFFFFF"); }, "&H1FFFFFFFF");
}

// The plain numbers of print layouts and settings: the point whatever the
// C library's locale, the rest of the text left to the caller.
TEST(ReadPlainNumber, ThePointUnderEveryLocale) {
    struct Case {
        const char* text;
        std::size_t taken;
        double value;
    };
    // taken counts the characters read. A leading blank, inf, nan, a doubled sign and 1e999 all
    // read nothing, and v is left at -99. "0x10" reads only the "0". "2,5cm" stops at the comma
    // under both locales.
    const Case cases[] = {
        {"2.5cm", 3, 2.5}, {"-1e3", 4, -1000}, {".5", 2, 0.5},  {"+7 mm", 2, 7},  {"2,5cm", 1, 2},
        {"0.125", 5, 0.125}, {"1.", 2, 1},    {"", 0, 0},       {" 2", 0, 0},    {"cm", 0, 0},
        {"inf", 0, 0},     {"nan", 0, 0},     {"-inf", 0, 0},   {"+-5", 0, 0},   {"--5", 0, 0},
        {"1e999", 0, 0},   {"-", 0, 0},       {".", 0, 0},      {"0x10", 1, 0},
    };
    for (const char* locale : {"C", test::CommaLocale}) {
        test::ScopedUserLocale user(locale);
        for (const Case& c : cases) {
            double v = -99;
            EXPECT_EQ(readPlainNumber(c.text, v), c.taken) << '"' << c.text << "\" under " << locale;
            if (c.taken > 0) EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << "\" under " << locale;
            else EXPECT_EQ(v, -99) << '"' << c.text << "\" left its value";
        }
    }
}

// A figure in a CSV field: its mark where that is no delimiter, else the
// point, else the comma; quoted only where every form holds the delimiter
// (a delimiter typed as a digit or a sign).
TEST(CsvFigure, KeepsTheDelimiterOutOfTheNumber) {
    struct Case {
        const char* point;
        char mark;
        const char* delimiter;
        const char* written;
    };
    // A delimiter equal to the mark switches to the other form: mark '.' with delimiter "." writes
    // "1463,6". Delimiter "4" is held by both forms, so the field is quoted. An empty delimiter
    // keeps the mark.
    const Case cases[] = {
        {"1463.6", ',', ";", "1463,6"},   {"1463.6", ',', ",", "1463.6"},     {"1463.6", '.', ".", "1463,6"},
        {"1463.6", '.', ",", "1463.6"},   {"120", ',', ",", "120"},           {"1463.6", ',', "4", "\"1463,6\""},
        {"-2.5", '.', "-", "\"-2.5\""}, {"1E+07", '.', "+", "\"1E+07\""}, {"2.587", ',', "", "2,587"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvFigure(c.point, c.mark, c.delimiter), c.written) << c.point << " [" << c.delimiter << "]";
}

TEST(NumText, WritesNumbersAsStrDoes) {
    struct Case {
        double value;
        const char* text;
    };
    // Non-negative values get a leading blank, and -0 is written " 0". A leading 0 before the
    // point is dropped. Up to 15 significant digits are kept. From 1e15 upward and below 1e-4 the
    // exponent form is used, with at least two exponent digits.
    const Case cases[] = {
        {0, " 0"},
        {-0.0, " 0"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {1, " 1"},
        {-1, "-1"},
        {100, " 100"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, " .3"}, // 15 digits hide the binary error
        {1.0 / 3, " .333333333333333"},
        {2.0 / 3, " .666666666666667"},
        {123456789012345.0, " 123456789012345"},
        {999999999999999.0, " 999999999999999"},
        {1e15, " 1E+15"},
        {1e16, " 1E+16"},
        {-1.5e20, "-1.5E+20"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {-0.000012345, "-1.2345E-05"},
        {1e-300, " 1E-300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numText(c.value), c.text) << c.value;
}

TEST(NumText, WholeNumbersSinglesAndStrNum) {
    EXPECT_EQ(numText(5LL), " 5");
    EXPECT_EQ(numText(0LL), " 0");
    EXPECT_EQ(numText(-32768LL), "-32768");

    // Singles keep 7 significant digits: 12345678 becomes " 1.234568E+07". strNum drops the
    // leading blank and keeps the 0 before the point.
    EXPECT_EQ(numTextSingle(0.1f), " .1");
    EXPECT_EQ(numTextSingle(1.0f / 3), " .3333333");
    EXPECT_EQ(numTextSingle(3.14159274f), " 3.141593");
    EXPECT_EQ(numTextSingle(1234567.0f), " 1234567");
    EXPECT_EQ(numTextSingle(12345678.0f), " 1.234568E+07");
    EXPECT_EQ(numTextSingle(-0.75f), "-.75");

    EXPECT_EQ(strNum(3), "3");
    EXPECT_EQ(strNum(0.5), "0.5");
    EXPECT_EQ(strNum(-0.5), "-0.5");
    EXPECT_EQ(strNum(1e16), "1E+16");
    EXPECT_EQ(strNum(0.1 + 0.2), "0.3");
}

TEST(RoundHalfEven, HalvesGoToTheEvenNumber) {
    struct Case {
        double value;
        long long whole;
    };
    // Exact halves go to the even neighbour (2.5 gives 2, -1.5 gives -2), while 2.5000001 gives 3.
    // NaN, infinity and 1e19, beyond the long long range, overflow.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},     {2.5, 2},       {3.5, 4},   {-0.5, 0},     {-1.5, -2},
        {-2.5, -2}, {2.4999, 2},  {2.5000001, 3}, {-2.6, -3}, {1e15 + 0.5, 1000000000000000LL},
        {0, 0},     {-0.49, 0},   {7, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.whole) << c.value;
    expectOverflow([] { roundHalfEven(std::numeric_limits<double>::quiet_NaN()); }, "NaN");
    expectOverflow([] { roundHalfEven(std::numeric_limits<double>::infinity()); }, "inf");
    expectOverflow([] { roundHalfEven(1e19); }, "1e19");
}

TEST(IntegerFields, ReportOverflowInsteadOfWrapping) {
    // Rounding comes before the range check: -32768.5 rounds to the even -32768 and is accepted.
    // 32767.5 rounds to 32768 and overflows. 65535 overflows rather than wrapping to -1.
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(-32768.5), -32768); // rounds to the even -32768
    EXPECT_EQ(toInt16(-1.5), -2);
    EXPECT_EQ(toInt16(32766.5), 32766);
    expectOverflow([] { toInt16(32767.5); }, "32767.5");
    expectOverflow([] { toInt16(-32768.6); }, "-32768.6");
    expectOverflow([] { toInt16(40000); }, "40000");
    expectOverflow([] { toInt16(65535); }, "65535");

    EXPECT_EQ(toInt32(2147483646.5), 2147483646);
    EXPECT_EQ(toInt32(-2147483648.5), std::numeric_limits<int32_t>::min());
    expectOverflow([] { toInt32(2147483647.5); }, "2147483647.5");
    expectOverflow([] { toInt32(-3e9); }, "-3e9");

    // checkInt16 takes a whole number and only checks that it lies in -32768 to 32767.
    EXPECT_EQ(checkInt16(32767), 32767);
    EXPECT_EQ(checkInt16(-32768), -32768);
    expectOverflow([] { checkInt16(32768); }, "32768");
    expectOverflow([] { checkInt16(-32769); }, "-32769");
}

// The regional form of a figure: the locale's decimal mark, and with
// grouping its group mark between the thousands of the whole digits, a
// minus sign before them. A locale with digits of its own writes ASCII
// digits with "." and no grouping, also where its marks are "." and ","
// (Bengali, Burmese); a group mark a Windows-1252 file cannot hold (the
// narrow no-break space) is left out there.
TEST(RegionalForm, MarksGroupingAndSignByLocaleAndTarget) {
    const std::string nnbsp = "\xE2\x80\xAF";
    const struct {
        const char* regional;
        const char* figure;
        FigureTarget target;
        std::string expected;
    } cases[] = {
        {"de_DE", "-1234567.5", FigureTarget::Shown, "-1.234.567,5"},
        {"de_DE", "1234567.5", FigureTarget::Cp1252File, "1.234.567,5"},
        {"de_DE", "-123.5", FigureTarget::Shown, "-123,5"},
        {"de_DE", "-1234", FigureTarget::Shown, "-1.234"},
        {"en_GB", "-1234567", FigureTarget::Shown, "-1,234,567"},
        {"fr_FR", "-1234567.5", FigureTarget::Shown, "-1" + nnbsp + "234" + nnbsp + "567,5"},
        {"fr_FR", "-1234567.5", FigureTarget::Cp1252File, "-1234567,5"},
        {"bn_BD", "-1234567.5", FigureTarget::Shown, "-1234567.5"},
        {"bn_BD", "1234567.5", FigureTarget::Cp1252File, "1234567.5"},
        {"my_MM", "-1234567.5", FigureTarget::Shown, "-1234567.5"},
        {"ar_EG", "-1234567.5", FigureTarget::Shown, "-1234567.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.regional) + " " + c.figure);
        const QLocale regional(QString::fromLatin1(c.regional));
        // The exact name is asserted first, so a locale Qt does not know fails the test instead of
        // silently testing another one.
        ASSERT_EQ(regional.name(), QString::fromLatin1(c.regional)) << "Qt knows the locale";
        // The C library locale stays C.UTF-8, so each expected text depends only on the regional
        // form. Every case passes true, and group marks appear wherever the locale has them.
        test::ScopedUserLocale user("C.UTF-8", regional);
        EXPECT_EQ(regionalForm(c.figure, true, c.target), c.expected);
    }
    for (const char* own : {"bn_BD", "my_MM", "ar_EG"}) {
        SCOPED_TRACE(own);
        test::ScopedUserLocale user("C.UTF-8", QLocale(QString::fromLatin1(own)));
        // Locales with digits of their own write '.' and no group mark, for both the screen and a
        // Windows-1252 file.
        for (const FigureTarget target : {FigureTarget::Shown, FigureTarget::Cp1252File}) {
            EXPECT_EQ(regionalMarks(target).decimal, '.');
            EXPECT_EQ(regionalMarks(target).group, "");
        }
    }
}
