// Numbers in the text forms the project files, data files and messages hold
// them. Used by every reader, writer and message that turns text into numbers
// or numbers into text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// Value of the leading number of a text: blanks (and tabs) anywhere are
// skipped, reading stops at the first character that cannot continue the
// number, no number gives 0. "1 2" = 12, " -3.5e2x" = -350, "&H1F" = 31.
double Val(std::string_view text);

// True when the text, blanks at either end aside, is one number that Val
// reads to its last character: digits (with a point, an exponent or as an
// "&H" / "&O" literal) and nothing before, inside or after them. "NaN",
// "-inf", "q", "3.p00" and "0x7f" are not; nor is a number too small for a
// stored single ("1e-320"), which a field would keep as a wrong 0. A number
// too large for its field is one: reading it is the overflow it is.
bool isWholeNumber(std::string_view text);

// Number to text as joined into messages: one leading blank when 0 or
// positive, "-" when negative, no leading zero before the point (".5"),
// at most 15 significant digits for doubles (7 for singles), no trailing zeros.
std::string numText(double value);
std::string numText(long long value);
inline std::string numText(int value) { return numText(static_cast<long long>(value)); }
std::string numTextSingle(float value);

// Number to text without the leading blank (the runtime's CStr / Format$).
std::string strNum(double value);
// The same for a single: the shortest text that reads back as it (7 digits).
std::string strNumSingle(float value);

// Reads the plain decimal number at the start of text ("2.5", "-1e3", ".5",
// "+7"), never in the C library's locale: the point is the decimal separator
// whatever the user's. Nothing is skipped before it; "inf", "nan" and
// hexadecimal are no number. Gives how many characters it took, 0 when no
// number starts there or it is beyond a double.
std::size_t readPlainNumber(std::string_view text, double& value);

// The user's decimal separator (QLocale's), "." where it is not one ASCII
// character. For the figures shown in the regional form.
char userDecimalPoint();

// Rounds to the nearest whole number, halves to the even one (CInt, CLng).
long long roundHalfEven(double value);

// Whole-number conversion for a 16-bit field; throws QorError 6 "Overflow"
// outside -32768..32767 instead of wrapping.
int16_t toInt16(double value);
// The same for 32-bit fields.
int32_t toInt32(double value);
// Checks that an integer fits a 16-bit field; throws QorError 6 "Overflow".
int checkInt16(long long value);

} // namespace qor
