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
// stored single ("1e-320"), which a field would keep as a wrong 0 (one below
// the smallest normal single, "1e-40", a single keeps). A number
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
// True when the text, blanks at either end aside, is a number written
// plainly, as a composed line or the project data writes one: digits with a
// sign, a point and an exponent "E" at most. "&H10", "1d2" and "5e" read as
// numbers but are no plain number.
bool plainNumberText(std::string_view text);

// Where a figure in the user's regional form goes: what the target can
// hold decides which of the locale's marks it gets.
enum class FigureTarget {
    Shown,      // a window, a printout or PDF, the clipboard: any letter shows
    Cp1252File, // a file in Windows-1252: a mark needs a byte there
};

// The marks of the regional form, as the program's text (Windows-1252 bytes,
// or UTF-8 bytes for a letter it has not). Digits are always ASCII, as the
// grids and the files write them, so a locale whose own digits are others
// (Arabic, Persian) has the marks of ASCII digits: "." and no grouping.
// Otherwise the locale's decimal mark where it is one letter with a
// Windows-1252 byte (it is read back, one byte, by the grids' sort and
// limits), else "."; the locale's grouping where the target holds it and it
// differs from the decimal mark, else none. Never "?".
struct RegionalMarks {
    char decimal = '.';
    std::string group; // empty: no grouping
};
RegionalMarks regionalMarks(FigureTarget target);

// A figure written with ASCII digits and "." (fixed or plain, as the
// formatting helpers give it) in the regional form: the decimal mark, and
// with grouped the grouping of its whole digits.
std::string regionalForm(std::string_view pointText, bool grouped, FigureTarget target);

// The regional decimal mark, the same for every target.
char userDecimalPoint();

// A figure as a field of a CSV file whose fields the delimiter parts: a
// number field never holds the delimiter unquoted. The figure (ASCII
// digits and "." as given by the formatting helpers) with the decimal mark
// wanted; where that holds the delimiter, with ".", then with ","; where
// every form does (a delimiter that is a digit or a sign), the first in
// double quotes.
std::string csvFigure(std::string_view pointText, char mark, const std::string& delimiter);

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
