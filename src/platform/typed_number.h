// What a user types into a box that takes a number, read one way for every
// box. A comma is the decimal point, but where the user's locale groups
// thousands with a comma and writes a point for decimals: there a comma
// before groups of three digits that a point follows, or before two or more
// such groups, groups thousands ("1,500.0", "1,000,000"), and one comma
// before a single group of three with no point ("2,500") is in doubt,
// refused naming both readings; blanks anywhere are skipped, as the
// runtime's Val skips them; what follows the number decides whether it is
// one: a second decimal mark ("1.234.5", a grouped number the box cannot
// tell from two) or, in a box that takes no words after the number, any
// other letter makes the text no number, never a number cut short. A number
// beyond what the field keeps is named as such, never an overflow. A control
// character (a NUL among them) makes the text no number, never its end.
#pragma once
#include <string>
#include <string_view>

namespace qor {

// The largest a whole-number field keeps: a 16-bit column (a node number,
// a count, a size or a code).
inline constexpr double LargestWholeNumber = 32767;

// The field a box fills.
struct NumberField {
    std::string words;               // how a message names the box: "the length"
    double largest = 3.402823466e38; // the largest size the field keeps (a stored single)
    bool wordsAfter = false;         // words may follow the number ("216 sq.m")
    // The most a refusal of a larger number names, where that is less than
    // what the field keeps (0: `largest`): a node number is read into a
    // 16-bit whole number, yet no node is numbered above 9999.
    double namedLargest = 0;
};

// CommaInDoubt: a comma that may group thousands or be the decimal mark.
enum class TypedFault { None, NoNumber, TooLarge, CommaInDoubt };

struct TypedNumber {
    TypedFault fault = TypedFault::None;
    double value = 0; // 0 for a box left empty, or holding only a sign or a point
    // The two readings of a comma in doubt: as the decimal mark, and as
    // grouping thousands.
    double commaAsPoint = 0, commaAsGroup = 0;
    explicit operator bool() const { return fault == TypedFault::None; }
};

// Whether the user's locale writes a point for decimals and groups
// thousands with a comma (en_US, en_GB, ja_JP; not the C locale): there
// "2,500" may be meant as 2500, where a designer used to a decimal comma
// means 2.5.
bool commaGroupsThousands();

// The text (ASCII, as the box's helpers give it: the user's digits as ASCII
// digits, every kind of blank a blank) read for the field.
TypedNumber readTypedNumber(std::string_view text, const NumberField& field);

// The number a text begins with, read as a box's text is read (a comma its
// point, blanks skipped) and never raising; 0 where it holds none a stored
// single keeps, or none whole. For text a window has read with its field
// already (or a box beside it that it compares with), and for list entries
// with words after their number ("50 mm", "30 deg").
double typedValue(std::string_view text);

// The message telling why the text typed is refused, and its title. A long
// text is quoted as a message quotes a long path (shortForMessage). A comma
// in doubt is told with the reading it gave.
std::string typedNumberMessage(const TypedNumber& reading, const std::string& typed, const NumberField& field,
                               const std::string& newLine);
std::string typedNumberMessage(TypedFault fault, const std::string& typed, const NumberField& field,
                               const std::string& newLine);
std::string typedNumberTitle(TypedFault fault);

} // namespace qor
