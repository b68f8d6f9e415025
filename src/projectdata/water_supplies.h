// The water supply tab's commands as logic: add, edit and save a supply, and
// the corrections made when the user leaves one of the tab's boxes. The form
// (ProjectDataForm) carries the boxes' texts and the list.
#pragma once
#include <string>

#include "core/supply_curve.h"

namespace qor {

struct Session;
struct ProjectDataForm;

inline constexpr int MaxWaterSupplies = 50;

// Add: refused with a message when the table holds 50 supplies; otherwise
// add mode, with the boxes emptied.
bool startSupplyAdd(Session& s, ProjectDataForm& f);

// Edit of the supply at list position `selected` (from 0), the row the list
// shows there; "None" never is. Returns the row in edit mode, 0 when nothing
// is to be edited.
int startSupplyEdit(Session& s, const ProjectDataForm& f, int selected);

// The stored supply other than row `except` whose name agrees with `name` in
// the letters a project finds its supply by (supplyNameKey), 0 when there is
// none.
int supplyNamedAlike(const Session& s, const std::string& name, int except);

// The first point (2..8) whose flow lies below the one before it, among the
// points used (up to the last one with a flow): a point left empty or 0
// before one that has a flow, or a flow lower than the point before. None
// when the flows keep their order; empty points after the last one used are
// no fault.
SupplyCurveFault supplyCurveOutOfOrder(const ProjectDataForm& f);

// The first point after the last one the curve uses (2..8) that holds a
// pressure above 0 with no flow: the calculation would leave it out. 0 when
// there is none.
int supplyPressureWithoutFlow(const ProjectDataForm& f);

// Save: stores the boxes as a new supply (add mode) or into the edited row,
// each value within the range the last-state file keeps it in, makes it the
// project's supply (header line 10, the project marked changed) and ends the
// entry. Each box is read as every number box is (platform/typed_number.h),
// a sign or a point alone being no number. Refused with a message, nothing
// stored and the entry going on at box *goOnAt: a box that holds no number,
// a name that agrees with another stored supply's in the letters that count
// (an edited supply may keep a name that agrees with its own when no later
// row shares it: the finder takes the last), a curve whose flows fall, a pressure at a point the curve does not reach.
bool saveSupply(Session& s, ProjectDataForm& f, int* goOnAt = nullptr);

// Leaving box wtext(index) of the supply tab. Flows (even boxes 0..14) are
// clamped to 0..99999 and must not fall below the point before; pressures
// (odd boxes 1..15) are clamped to 0..300; the pump adjustment (18) to what
// the last-state file keeps; a value clamped is told. `text` is the box's
// text, and the form's supplyPoints give the other boxes. Returns the text
// the box is to show. A box holding no number, and an empty name (16), are
// told and *keepFocus asks the caller to keep the focus there. *told says
// whether anything was told.
std::string leaveSupplyBox(const Session& s, const ProjectDataForm& f, int index, const std::string& text,
                           bool* keepFocus = nullptr, bool* told = nullptr);
// Whether the text of box wtext(index) holds no number, as leaving the box
// and Save tell it (an empty box is no entry, and no fault).
bool supplyBoxHoldsNoNumber(int index, const std::string& text);

} // namespace qor
