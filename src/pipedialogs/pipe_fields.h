// The fields both pipe dialogs (add and edit) share: the thirteen number
// fields et(0..12) and the seven list fields ec(0..6), what each is bound to,
// how a typed key is filtered, the range each dialog keeps (the add dialog
// clamps, the edit dialog refuses with a message), the head / hydrant /
// output-device exclusivity, the size list of a pipe type and the nearest
// offered size, and the normalising of typed directions, slopes and areas.
// No windows here: the dialogs call these and show what they return.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/typed_number.h"
#include "platform/uihost.h"

namespace qor {

struct Session;

namespace et {
inline constexpr int Length = 0;
inline constexpr int HeadDensity = 1;
inline constexpr int AddedLength = 2;
inline constexpr int ExtraDrop = 3;
inline constexpr int AddedElbows = 4;
inline constexpr int AddedTees = 5;
inline constexpr int HydrantFlow = 6;
inline constexpr int OrificeK = 7;
inline constexpr int VjCouplings = 8;
inline constexpr int DeviceFlow = 9;
inline constexpr int DevicePressure = 10;
inline constexpr int DeviceArea = 11;
inline constexpr int EndNode = 12;
inline constexpr int Count = 13;
} // namespace et

namespace ec {
inline constexpr int Size = 0;
inline constexpr int Direction = 1;
inline constexpr int Slope = 2;
inline constexpr int PipeType = 3;
inline constexpr int ValveType = 4;
inline constexpr int HeadCode = 5;
inline constexpr int HeadArea = 6;
inline constexpr int Count = 7;
} // namespace ec

// Tab pages of the add dialog.
namespace page {
inline constexpr int PipeData = 0;
inline constexpr int Head = 1;
inline constexpr int Optional = 2;
inline constexpr int Upstream = 3;
inline constexpr int CopyAnother = 4;
inline constexpr int None = -1; // above the pages
} // namespace page

struct TextFieldSpec {
    int index;
    int page;
    const char* frame;
    const char* caption;
    const char* toolTip;
    int decimals;         // of the written-back text
    bool minusAllowed;    // the key filter lets "-" through
    double addMin, addMax;   // the add dialog clamps into this
    double editMin, editMax; // the edit dialog refuses outside this
    const char* editCaption = ""; // the edit dialog's label and tooltip
    const char* editToolTip = "";
};
// et(0..12) in index order.
const std::array<TextFieldSpec, et::Count>& textFields();

struct ListFieldSpec {
    int index;
    int page;
    const char* frame;
    const char* caption;
    const char* toolTip;
    bool typable; // also takes typed text
    const char* editCaption = ""; // the edit dialog's label and tooltip
    const char* editToolTip = "";
};
// ec(0..6) in index order (captions of the add dialog).
const std::array<ListFieldSpec, ec::Count>& listFields();

// Fixed list entries.
inline constexpr const char* NoHeadEntry = "No head or nozzle at the end of this pipe";
inline constexpr const char* NoValveEntry = "No special valve type in this pipe";
// Direction entries of the add dialog, N NE E SE S SW W NW U D.
const std::array<std::string, 10>& addDirectionEntries();
// Direction entries of the edit dialog, in the same order.
const std::array<std::string, 10>& editDirectionEntries();
// The word a stored direction shows as ("N" for 0 or 360 ... "U" 999, "D"
// -999), or the whole degrees as plain text.
std::string directionWord(int direction);
// List position of a direction code (0 or 360 north ... 999 up, -999 down);
// an angle that is no compass point gives north.
int directionEntryIndex(double direction);

// ---- Reading and writing field texts.
// How a message names a number box of the pipe dialogs, and the largest
// number it takes: a node number what its 16-bit column holds, told as
// every node box tells it (nodeNumberField), every other field what its
// single keeps (the dialogs' own ranges then apply).
NumberField textNumberField(int index); // et(0..12)
NumberField listNumberField(int index); // ec(0), ec(1), ec(2), ec(6)
// A field's number (typedValue) as a single-precision value.
double fieldValue(std::string_view text);
// True when the text begins with a number (blanks skipped): "", "xyz" and
// "-" give none, which fieldValue reads as 0.
bool beginsWithNumber(std::string_view text);
// Whole number of a field for a 16-bit column: half to even, kept in range.
int fieldWhole(std::string_view text);
// A direction typed as a number, in whole degrees: 360 is north, as 0 is;
// a number beyond either end is taken to that end.
int wholeDirection(long long degrees);
// fmtNum(value, 9, decimals) without its leading blanks.
std::string fieldText(double value, int decimals);
// An integer as plain text ("25").
std::string plainInt(long long value);
// A real as plain text: shortest single-precision form, no leading zero
// (".5", "-.25", "12", "2.5").
std::string plainNumber(double value);
// The distinct values of a list (the first one, then each value not within
// the tolerance of one taken already, at most 30), sorted ascending; the
// session's value list is the working space.
std::vector<double> collectDistinctValues(Session& s, double first, double tolerance, const std::vector<double>& values);

// ---- The key filter of the number fields: the character to enter, 0 to drop it.
int filterFieldKey(int index, int keyAscii);
// The list fields only turn a comma into a point.
int filterListKey(int keyAscii);

// ---- The three recurring tests.
// A head: the head-code text's first two characters (filled with blanks)
// are not "NO" in capitals; an empty field counts as a head.
bool headChosen(std::string_view headCodeText);
// The edit dialog's "no head": those two characters are "NO", or a "0"
// followed by a blank (or nothing).
bool editNoHead(std::string_view headCodeText);
// Up or down: the direction text begins with a capital "U" or "D".
bool isVerticalText(std::string_view directionText);

// ---- The add dialog's clamping when a number field is left.
struct FieldContext {
    double length = 0;      // value of et(0)
    double deviceFlow = 0;  // value of et(9)
    bool head = false;      // head test on ec(5)
};
struct ClampResult {
    double value = 0;
    bool changed = false;   // a bound replaced the value: shown in light red
    std::optional<MessageRequest> warning; // the hydrant / +AF warning
};
ClampResult clampAddField(int index, double value, const FieldContext& context);
// Validation of the add dialog's added length: the refusal for a negative
// added length on a vertical pipe, or nothing.
std::optional<MessageRequest> addedLengthRefusal(double addedLength, bool vertical);

// ---- The edit dialog's range checks when a number field is left. The
// value may be clamped (hydrant flow, covered area); every refusal is one
// message, in the order shown. Refused when the list is not empty.
struct EditCheck {
    double value = 0;
    std::vector<MessageRequest> messages;
    std::optional<MessageRequest> warning; // the hydrant warning (not a refusal)
    bool refused() const { return !messages.empty(); }
};
EditCheck checkEditField(int index, double value, const FieldContext& context, bool vertical);

// ---- Head, hydrant and output device: which fields are enabled, which
// become "0", and the added-length warning.
struct OptionalInputs {
    std::string headCode;    // text of ec(5)
    double hydrantFlow = 0;  // et(6)
    double deviceFlow = 0, devicePressure = 0, deviceArea = 0; // et(9..11)
    std::string direction;   // text of ec(1)
    double addedLength = 0;  // et(2)
};
struct OptionalItems {
    bool hydrantEnabled = true;
    bool deviceEnabled = true;  // et(9), et(10), et(11)
    bool headEnabled = false;   // ec(6), et(1)
    bool zeroHydrant = false;   // et(6) becomes "0"
    bool zeroDevice = false;    // et(9..11) become "0"
    std::optional<bool> addedLengthEnabled; // set only when the pipe is not vertical
    std::string warning;        // caption of lblWarring
};
OptionalItems checkOptionalItems(const OptionalInputs& in);

// ---- Pipe types and sizes.
// Nominal sizes a type offers (bore above 1 mm), ascending; with minSize the
// slots below it are left out.
std::vector<int> offeredSizes(const Session& s, int type, int minSize = 1);
bool sizeOffered(const Session& s, int type, int size);
// The offered size nearest the size; of two at the same distance the larger;
// 0 when the type offers none.
int nearestSize(const Session& s, int type, int size);
// The message when a size is replaced by the nearest offered one.
MessageRequest nearestSizeMessage(int size, int nearest);
// Type row whose name equals the text exactly (the last such row), 1 when none.
int pipeTypeOf(const Session& s, std::string_view name);
// A pipe type chosen in the add or edit dialog: DialogPipeType becomes the
// type named; a size of 2 or more that the type does not offer becomes the
// nearest offered one in DialogPipeSize, after the message saying so.
// Returns the size for the dialog to show, none when the size stays.
std::optional<int> choosePipeType(Session& s, std::string_view typeName);

// ---- The add dialog's list fields when left.
struct SizeLeave {
    int size = 0;        // the size settled in DialogPipeSize
    bool replaced = false; // the text becomes the size in red, with the message
};
SizeLeave leaveSizeField(const Session& s, int type, std::string_view text);

struct DirectionLeave {
    std::string text;    // the field's new text ("NE", "U ", "22")
    int direction = 0;   // 0..359, 999 up, -999 down
    bool limited = false; // red
    std::string slopeText; // the slope field rewritten
};
DirectionLeave leaveDirectionField(std::string_view text, std::string_view slopeText);

struct NumberLeave {
    double value = 0;
    std::string text;
    bool limited = false;
};
// Slope: -89..89, 0 while the pipe goes up or down.
NumberLeave leaveSlopeField(std::string_view text, int dialogDirection);
// Head area: 0..50, three decimals.
NumberLeave leaveAreaField(std::string_view text);

} // namespace qor
