// One reading of what is typed into a box that takes a number: a number is
// read whole or refused with its cause, never cut short, whatever the C
// library's locale.
#include <gtest/gtest.h>

#include "platform/typed_number.h"
#include "support/user_locale.h"

#include <clocale>
#include <optional>
#include <string>

namespace qor {
namespace {

TEST(TypedNumber, ReadsTheWholeTextOrNamesWhyNot) {
    const NumberField plain{"the length", 1e6, false};
    const NumberField area{"the design area", 3.402823466e38, true};
    const struct Case {
        const char* text;
        const NumberField* field;
        TypedFault fault;
        double value;
    } cases[] = {
        {"2.5", &plain, TypedFault::None, 2.5},
        {"2,5", &plain, TypedFault::None, 2.5},
        {" 12 ", &plain, TypedFault::None, 12},
        {"1 234.5", &plain, TypedFault::None, 1234.5}, // blanks skipped, as Val skips them
        {"-.5", &plain, TypedFault::None, -0.5},
        {"+7", &plain, TypedFault::None, 7},
        {"1e3", &plain, TypedFault::None, 1000},
        {"1E-400", &plain, TypedFault::None, 0},        // too small to keep is 0
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000001",
         &plain, TypedFault::None, 0},
        {"", &plain, TypedFault::None, 0},
        {"-", &plain, TypedFault::None, 0},
        {".", &plain, TypedFault::None, 0},
        // Never a number cut short.
        {"1.234.5", &plain, TypedFault::NoNumber, 0},
        {"1.234,5", &plain, TypedFault::NoNumber, 0},
        {"1,234.5", &plain, TypedFault::NoNumber, 0},
        {"12abc", &plain, TypedFault::NoNumber, 0},
        {"abc", &plain, TypedFault::NoNumber, 0},
        {"1e", &plain, TypedFault::NoNumber, 0},
        {"1e+", &plain, TypedFault::NoNumber, 0},
        {"--5", &plain, TypedFault::NoNumber, 0},
        {"1'234.5", &plain, TypedFault::None, 1234.5}, // a Swiss grouping
        {"&H1F", &plain, TypedFault::NoNumber, 0},
        {"inf", &plain, TypedFault::NoNumber, 0},
        {"NaN", &plain, TypedFault::NoNumber, 0},
        // Beyond what the field keeps.
        {"1e400", &plain, TypedFault::TooLarge, 0},
        {"-1e400", &plain, TypedFault::TooLarge, 0},
        {"1000001", &plain, TypedFault::TooLarge, 0},
        {"1234567890123456789012345678901234567890", &area, TypedFault::TooLarge, 0},
        {"1e99999999999999999999", &area, TypedFault::TooLarge, 0},
        // Words may follow a number only where the field takes them.
        {"216 sq.m", &area, TypedFault::None, 216},
        {"216,5 sq.m", &area, TypedFault::None, 216.5},
        {"see drawing", &area, TypedFault::None, 0},
        {"1.500,5 sq.m", &area, TypedFault::NoNumber, 0},
        {"1e308", &area, TypedFault::TooLarge, 0},
    };
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        ASSERT_TRUE(std::setlocale(LC_ALL, locale)) << locale;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " \"" + c.text + "\"");
            const TypedNumber n = readTypedNumber(c.text, *c.field);
            EXPECT_EQ(int(n.fault), int(c.fault));
            EXPECT_DOUBLE_EQ(n.value, c.value);
            EXPECT_EQ(bool(n), c.fault == TypedFault::None);
        }
    }
    std::setlocale(LC_ALL, "C");
    // A control character (a NUL, DEL, ESC) is no part of a number, nor its
    // end, nor a word after it.
    const std::string controlled[] = {std::string("112\0.", 5), std::string("5\0", 2), std::string("\0" "5", 2),
                                      "5\x7f", std::string("1\x1b") + "2", std::string("216\0 sq.m", 10)};
    for (const std::string& text : controlled)
        for (const NumberField* field : {&plain, &area}) {
            SCOPED_TRACE(testing::PrintToString(text) + " in " + field->words);
            const TypedNumber n = readTypedNumber(text, *field);
            EXPECT_EQ(int(n.fault), int(TypedFault::NoNumber));
        }
}

TEST(TypedNumber, TheMessageNamesTheBoxTheTextAndTheCause) {
    const NumberField length{"the length", 1e6, false};
    EXPECT_EQ(typedNumberMessage(TypedFault::NoNumber, "1.234.5", length, "\r\n"),
              "The text \"1.234.5\" in the length is no number.\r\nPlease type the value again in digits, with a "
              "point or a comma for decimals and no grouping.");
    EXPECT_EQ(typedNumberMessage(TypedFault::TooLarge, "1e400", length, "\r\n"),
              "The number \"1e400\" in the length is larger than the length can take (at most 1000000).\r\nPlease "
              "type a smaller value.");
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8"));
    EXPECT_NE(typedNumberMessage(TypedFault::TooLarge, "1e400", NumberField{"the density", 999.99, false}, "\r\n")
                  .find("(at most 999.99)"),
              std::string::npos);
    EXPECT_NE(typedNumberMessage(TypedFault::TooLarge, "1e400", NumberField{"the area"}, "\r\n").find("(at most 3.402823E+38)"),
              std::string::npos);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(typedNumberTitle(TypedFault::TooLarge), "Number too large");
    EXPECT_EQ(typedNumberTitle(TypedFault::NoNumber), "Not a number");
}

// A long refused text is quoted as a message quotes a long path: whole up to
// 120 bytes, else its first 40 and last 60 bytes, each of whole letters,
// with "..." between; 300 digits no longer run past the box's edge.
TEST(TypedNumber, TheMessageQuotesALongTextByItsStartAndItsEnd) {
    const NumberField length{"the length", 1e6, false};
    std::string digits;
    for (int k = 0; k < 30; ++k) digits += "1234567890";
    const std::string u = "\xC3\xBC"; // a letter of two bytes, across either cut
    const std::string letters = std::string(39, 'x') + u + std::string(100, 'y') + u + std::string(59, 'z');
    const struct {
        const char* what;
        TypedFault fault;
        std::string text, quoted;
    } cases[] = {
        {"120 digits, whole", TypedFault::TooLarge, digits.substr(0, 120), digits.substr(0, 120)},
        {"121 digits", TypedFault::TooLarge, digits.substr(0, 121), digits.substr(0, 40) + "..." + digits.substr(61, 60)},
        {"300 digits", TypedFault::TooLarge, digits, digits.substr(0, 40) + "..." + digits.substr(240)},
        {"no number, letters at both cuts", TypedFault::NoNumber, letters,
         std::string(39, 'x') + "..." + u + std::string(59, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string said = typedNumberMessage(c.fault, c.text, length, "\r\n");
        const std::string opening =
            (c.fault == TypedFault::TooLarge ? "The number \"" : "The text \"") + c.quoted + "\" in the length is ";
        EXPECT_EQ(said.rfind(opening, 0), 0u) << said;
    }
}

// Where the locale groups thousands with a comma and writes a point for
// decimals, a comma before a single group of three digits with no point is
// in doubt, both readings kept for the message; groups that a point
// follows, or more than one group, are grouping; every other comma is the
// decimal mark, as in the C locale and where the comma is the decimal mark.
TEST(TypedNumber, ACommaReadsAsTheLocaleGroupsOrIsInDoubt) {
    const NumberField plain{"the length", 1e6, false};
    const NumberField area{"the design area", 999999, true};
    constexpr TypedFault N = TypedFault::None, X = TypedFault::NoNumber, D = TypedFault::CommaInDoubt,
                         L = TypedFault::TooLarge;
    const struct Case {
        const char* text;
        const NumberField* field;
        TypedFault grouping; // en_US, en_GB, ja_JP, hi_IN, ar_EG, fa_IR
        double value, asPoint; // a doubt: the comma grouping, the comma a decimal mark
        TypedFault decimal;    // C, de_DE, fr_FR
        double decimalValue;
    } cases[] = {
        {"1,000", &plain, D, 1000, 1, N, 1},
        {"2,500", &plain, D, 2500, 2.5, N, 2.5},
        {"12,345", &plain, D, 12345, 12.345, N, 12.345},
        {"-999,999", &plain, D, -999999, -999.999, N, -999.999},
        {" 2 , 500 ", &plain, D, 2500, 2.5, N, 2.5}, // blanks skipped
        {"1,000 sq.m", &area, D, 1000, 1, N, 1},      // the words' point is none of the number's
        {"999,999,999", &area, L, 0, 0, X, 0},        // grouping beyond the field
        {"2,5", &plain, N, 2.5, 0, N, 2.5},
        {"2,50", &plain, N, 2.5, 0, N, 2.5},
        {"2,5000", &plain, N, 2.5, 0, N, 2.5},
        {"0,500", &plain, N, 0.5, 0, N, 0.5}, // no group begins with 0
        {",500", &plain, N, 0.5, 0, N, 0.5},
        {"1234,567", &plain, N, 1234.567, 0, N, 1234.567},
        {"1,500.0", &plain, N, 1500, 0, X, 0},
        {"12,345.67", &plain, N, 12345.67, 0, X, 0},
        {"1,000.", &plain, N, 1000, 0, X, 0},
        {"1,000,000", &plain, N, 1000000, 0, X, 0},
        {"1,234,567.5 sq.m", &area, L, 0, 0, X, 0},
        {"1,500.0 sq.m", &area, N, 1500, 0, X, 0},
        {"1.234,5", &plain, X, 0, 0, X, 0},
        {"1,23.4", &plain, X, 0, 0, X, 0},
        {"1,000,5", &plain, X, 0, 0, X, 0},
        {"1,000.5.5", &plain, X, 0, 0, X, 0},
        {"1,000abc", &plain, X, 0, 0, X, 0},
    };
    for (const char* locale : {"en_US.UTF-8", "en_GB.UTF-8", "ja_JP.UTF-8", "hi_IN.UTF-8", "ar_EG.UTF-8", "fa_IR.UTF-8",
                               "C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        test::ScopedUserLocale user(locale);
        const std::string l = locale;
        const bool grouping = l.rfind("C.", 0) != 0 && l.rfind("de_", 0) != 0 && l.rfind("fr_", 0) != 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " \"" + c.text + "\"");
            const TypedNumber n = readTypedNumber(c.text, *c.field);
            EXPECT_EQ(n.fault, grouping ? c.grouping : c.decimal);
            if (n.fault == TypedFault::CommaInDoubt) {
                EXPECT_EQ(n.value, 0);
                EXPECT_DOUBLE_EQ(n.commaAsGroup, c.value);
                EXPECT_DOUBLE_EQ(n.commaAsPoint, c.asPoint);
            } else if (n) {
                EXPECT_DOUBLE_EQ(n.value, grouping ? c.value : c.decimalValue);
            }
        }
    }
}

// The comma's role is what the desktop writes (the C library's locale),
// whatever the toolkit's table says: ar_EG and fa_IR write "1,500.5" with
// ASCII digits, though the toolkit names the Arabic marks for them; with
// the toolkit's form C the C library alone decides.
TEST(TypedNumber, TheCommaIsDecidedByWhatTheDesktopWrites) {
    const struct {
        const char* locale;
        bool groups;
    } cases[] = {{"en_US.UTF-8", true}, {"hi_IN.UTF-8", true}, {"ar_EG.UTF-8", true}, {"fa_IR.UTF-8", true},
                 {"de_DE.UTF-8", false}, {"fr_FR.UTF-8", false}, {"ru_RU.UTF-8", false}, {"C.UTF-8", false}};
    for (const auto& c : cases)
        for (const QLocale& regional : {QLocale(QString::fromLatin1(c.locale).left(5)), QLocale::c()}) {
            SCOPED_TRACE(std::string(c.locale) + ", the toolkit's form " + regional.name().toStdString());
            test::ScopedUserLocale user(c.locale, regional);
            EXPECT_EQ(commaGroupsThousands(), c.groups);
            const TypedNumber n = readTypedNumber("2,500", NumberField{"the flow"});
            EXPECT_EQ(n.fault, c.groups ? TypedFault::CommaInDoubt : TypedFault::None);
            if (!c.groups) { EXPECT_DOUBLE_EQ(n.value, 2.5); }
        }
}

// A mark that only groups (a blank, an apostrophe, as the box's helpers
// give the no-break spaces, the Arabic thousands mark and the typographic
// apostrophe) groups digits before exactly three of them, in every locale;
// before any other count the text is no number, told so, never the digits
// run together. Blanks that part no digits are skipped as ever.
TEST(TypedNumber, AGroupingMarkStandsBeforeExactlyThreeDigitsOrTheTextIsNoNumber) {
    const NumberField plain{"the pump adjustment", 1e9, false};
    const NumberField area{"the design area", 1e9, true};
    const struct {
        const char* text;
        const NumberField* field;
        std::optional<double> value; // none: no number, its grouping told
    } cases[] = {
        {"1 500", &plain, 1500},          {"1'500", &plain, 1500},       {"12 345.5", &plain, 12345.5},
        {"1 000 000", &plain, 1000000},   {"-1 500", &plain, -1500},     {"1  500", &plain, 1500},
        {" 12 ", &plain, 12},             {"216 sq.m", &area, 216},      {"1 500 sq.m", &area, 1500},
        {"2 5", &plain, std::nullopt},              {"2'5", &plain, std::nullopt},           {"1 5000", &plain, std::nullopt},
        {"1 50", &plain, std::nullopt},             {"1 500 00", &plain, std::nullopt},      {"2.5 5", &plain, std::nullopt},
        {"12 5 sq.m", &area, std::nullopt},         {"1\t5", &plain, std::nullopt},
    };
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "ar_EG.UTF-8", "fa_IR.UTF-8", "hi_IN.UTF-8"}) {
        test::ScopedUserLocale user(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " \"" + c.text + "\"");
            const TypedNumber n = readTypedNumber(c.text, *c.field);
            if (!c.value) {
                EXPECT_EQ(n.fault, TypedFault::NoNumber);
                EXPECT_TRUE(n.misgrouped);
                EXPECT_EQ(typedNumberMessage(n, c.text, *c.field, "\r\n"),
                          std::string("The text \"") + c.text + "\" in " + c.field->words +
                              " is no number: a mark grouping thousands stands between its digits before more or "
                              "fewer than three.\r\nPlease type the value again in digits, with a point or a comma "
                              "for decimals and no grouping" + (c.field->wordsAfter ? ", before any words." : "."));
                EXPECT_EQ(typedNumberTitle(n.fault), "Not a number");
            } else {
                EXPECT_EQ(n.fault, TypedFault::None);
                EXPECT_DOUBLE_EQ(n.value, *c.value);
            }
        }
    }
    for (const char32_t c : {U' ', U'\'', char32_t(0xA0), char32_t(0x202F), char32_t(0x2009), char32_t(0x066C), char32_t(0x2019)})
        EXPECT_TRUE(onlyGroups(c)) << std::hex << unsigned(c);
    for (const char32_t c : {U',', U'.', char32_t(0x066B), U'5', U'-'}) EXPECT_FALSE(onlyGroups(c)) << std::hex << unsigned(c);
}

// The message of a comma in doubt names the box, the text and both
// readings, and asks for the one meant.
TEST(TypedNumber, ACommaInDoubtIsToldWithBothReadings) {
    test::ScopedUserLocale user("en_US.UTF-8");
    const NumberField flow{"the hydrant flow", 99999, false};
    const TypedNumber n = readTypedNumber("2,500", flow);
    ASSERT_EQ(n.fault, TypedFault::CommaInDoubt);
    EXPECT_EQ(typedNumberMessage(n, "2,500", flow, "\r\n"),
              "The number \"2,500\" in the hydrant flow reads as 2500 where the comma groups thousands, or as 2.5 "
              "where the comma is the decimal mark.\r\nPlease type the number meant without the comma: 2500 or 2.5.");
    EXPECT_EQ(typedNumberTitle(n.fault), "Thousands or decimals?");
}

} // namespace
} // namespace qor
