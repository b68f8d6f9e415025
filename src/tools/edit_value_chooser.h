// The choice of interactive edit: which field of the pipes (or of the heads
// at their ends) the next clicks on the drawing change, and to what value.
#pragma once
#include <string>

namespace qor {

struct Session;

inline constexpr int EditFieldCount = 9;

struct EditFieldRow {
    const char* option;  // the option's caption
    float minimum, maximum; // the counts' rows (4 to 6) take their bound from the project
    const char* unit;
    int labelItem;       // PipeLabelItem that shows the field on the drawing
};
const EditFieldRow& editFieldRow(int field);

// The accepted range of the field as the project stands (single precision).
void editFieldRange(const Session& s, int field, float& minimum, float& maximum);

// Takes the field and the value typed (read as every box is; the window
// refuses a text that is no number before): the drawing shows the field's values;
// an out-of-range value is refused with a message (false, view mode kept);
// an accepted one puts the drawing into interactive edit (command mode 20).
bool chooseEditValue(Session& s, int field, const std::string& valueText);

// Cancel: back to view mode; the field and value stay for the next opening.
void cancelEditValue(Session& s);

} // namespace qor
