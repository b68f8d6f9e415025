/*
 * Holds the rows of editable fields and turns a chosen field and a typed value into the session's
 * interactive edit state. Each field has a row with a caption, a range, a unit and the
 * PipeLabelItem that shows it on the drawing. editFieldRange takes the count rows' upper bounds
 * from the project. chooseEditValue validates the value against that range before switching the
 * command mode. cancelEditValue undoes only the mode.
 */
#include "tools/edit_value_chooser.h"

#include <algorithm>

#include "core/app_services.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/typed_number.h"
#include "platform/uihost.h"

namespace qor {

namespace {
// Values written to IntVars[iv::CommandMode]: the view mode, and the mode in which clicks on pipes
// apply the value.
constexpr int ViewMode = 7;
constexpr int InteractiveEditMode = 20;

// Indexed by field 0 to 8. In the pipe type, valve type and head code rows (4 to 6), the maximum
// of 0 is replaced by editFieldRange.
const EditFieldRow Rows[EditFieldCount] = {
    {"Pipe size in mm", 0, 300, "mm", 2},
    {"Horiz length in m", 0.1f, 999.9f, "m", 3},
    {"Direction in degrees", 0, 360, "deg", 4},
    {"Slope + or - in degrees", -89, 89, "deg", 5},
    {"Pipe type number", 1, 0, "", 6},
    {"Valve type number", 0, 0, "", 7},
    {"Head code number", 0, 0, "", 10},
    {"Head area in sq.m", 0, 21, "sq.m", 11},
    {"Head density in mm/min", 1, 50, "mm/min", 16},
};
} // namespace

// An out-of-range field is clamped, so -1 reads row 0 and 12 reads row 8.
const EditFieldRow& editFieldRow(int field) { return Rows[std::clamp(field, 0, EditFieldCount - 1)]; }

void editFieldRange(const Session& s, int field, float& minimum, float& maximum) {
    const EditFieldRow& r = editFieldRow(field);
    minimum = r.minimum;
    maximum = r.maximum;
    // For example, with 4 pipe types the pipe type number accepts 1 to 4.
    if (field == 4) maximum = float(s.IntVars[iv::PipeTypeCount]);
    if (field == 5) maximum = float(s.IntVars[iv::ValveTypeCount]);
    if (field == 6) maximum = float(s.IntVars[iv::HeadCodesUsed]);
}

bool chooseEditValue(Session& s, int field, const std::string& valueText) {
    s.IntVars[iv::CommandMode] = ViewMode;
    s.IntVars[iv::PipeLabelItem] = 0;
    // An invalid field leaves the stored EditField in place, so the last chosen field is used
    // again.
    if (field >= 0 && field < EditFieldCount) s.IntVars[iv::EditField] = field;
    field = std::clamp(s.IntVars[iv::EditField], 0, EditFieldCount - 1);
    const EditFieldRow& r = editFieldRow(field);
    s.IntVars[iv::PipeLabelItem] = r.labelItem;
    float minimum = 0, maximum = 0;
    editFieldRange(s, field, minimum, maximum);
    const float value = float(typedValue(valueText));
    // The value is stored before the range check, so a refused value still stays in EditValue.
    s.FloatVars[fv::EditValue] = value;
    // For example, field 0 with "400" is out of range because 400 > 300. It is refused with a
    // message, returns false, and leaves the command mode in view.
    if (value < minimum || value > maximum) {
        msgBox(s, "The new data value of " + numTextSingle(value) + " should be in the range of" + s.NewLine +
                   numTextSingle(minimum) + " to" + numTextSingle(maximum) + " " + r.unit,
               MsgButtons::OK, MsgIcon::Critical, "New value is not acceptable");
        return false;
    }
    // Reached only by an in-range value. The unit and the typed text are kept with the mode, and
    // the status line asks for clicks on pipes.
    s.IntVars[iv::CommandMode] = InteractiveEditMode;
    s.sd[sdv::EditUnits] = r.unit;
    s.sd[sdv::EditValueText] = valueText;
    app(s).setStatusText(1, "Now click mouse near centre of pipe(s) to change");
    return true;
}

// EditField and EditValue are not touched, so they stay for the next opening.
void cancelEditValue(Session& s) {
    s.IntVars[iv::CommandMode] = ViewMode;
    app(s).setViewMode();
}

} // namespace qor
