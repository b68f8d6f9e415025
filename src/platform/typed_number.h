// What a user types into a box that takes a number, read one way for every
// box. A point is the decimal mark, as the program writes every figure. A
// comma is the decimal mark too, but where the desktop (the C library's
// locale, which the toolkit takes from it) writes a point for decimals and
// groups thousands with a comma: there a comma before groups of three
// digits that a point follows, or before two or more such groups, groups
// thousands ("1,500.0", "1,000,000"), and one comma before a single group
// of three with no point ("2,500") is in doubt, refused naming both
// readings. A mark that only ever groups (a blank of any kind, an
// apostrophe, the Arabic thousands mark, each as the box's helpers give it:
// a blank or an apostrophe) groups digits only before exactly three of
// them ("1 500", "1'500", "١٬٥٠٠" are 1500); before any other count of
// digits ("2 5", "٢٬٥") the text is no number, never the digits run
// together. Blanks elsewhere are skipped, as the runtime's Val skips them;
// what follows the number decides whether it is one: a second decimal mark
// ("1.234.5", a grouped number the box cannot tell from two) or, in a box
// that takes no words after the number, any other letter makes the text no
// number, never a number cut short. A number beyond what the field keeps is
// named as such, never an overflow. A control character (a NUL among them)
// makes the text no number, never its end.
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
    // NoNumber: a grouping mark stands between digits before more or fewer
    // than three of them.
    bool misgrouped = false;
    explicit operator bool() const { return fault == TypedFault::None; }
};

// The one decision of what a typed comma is: whether the desktop writes a
// point for decimals and groups thousands with a comma, as the C library's
// locale (the desktop's, which the toolkit sets at start-up) writes numbers:
// en_US, en_GB, ja_JP, hi_IN, ar_EG and fa_IR (whose C library writes
// ASCII digits so, whatever the toolkit's own Arabic marks); not de_DE,
// fr_FR, ru_RU, nor the C locale. There "2,500" may be meant as 2500, where
// a designer used to a decimal comma means 2.5. The entry filter, the reader
// and the message all ask this, so that they never disagree.
bool commaGroupsThousands();

// A mark that only ever groups digits, never the decimal mark: a blank of
// any kind (the no-break and narrow no-break spaces of a French or Russian
// sheet, the thin space), an apostrophe (Swiss; the typographic one too) and
// the Arabic thousands mark. A box that takes a number takes each as typed
// so that the reader sees where it stands.
bool onlyGroups(char32_t c);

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
