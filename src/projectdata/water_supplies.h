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

// Edit of the supply at list position `selected` (from 0): the last row of
// that name is the one edited; row 1 never is. Returns the row in edit mode,
// 0 when nothing is to be edited.
int startSupplyEdit(Session& s, const ProjectDataForm& f, int selected);

// The first point (2..8) whose flow lies below the one before it, among the
// points used (up to the last one with a flow): a point left empty or 0
// before one that has a flow, or a flow lower than the point before. None
// when the flows keep their order; empty points after the last one used are
// no fault.
SupplyCurveFault supplyCurveOutOfOrder(const ProjectDataForm& f);

// Save: stores the boxes as a new supply (add mode) or into the edited row,
// each value within the range the last-state file keeps it in, makes it the
// project's supply (header line 10, the project marked changed) and ends the
// entry. A curve whose flows are out of order is refused with a message
// naming the point and the entry goes on: false, nothing stored.
bool saveSupply(Session& s, ProjectDataForm& f);

// Leaving box wtext(index) of the supply tab. Flows (even boxes 0..14) are
// clamped to 0..99999 and must not fall below the point before; pressures
// (odd boxes 1..15) are clamped to 0..300. `text` is the box's text, and the
// form's supplyPoints give the other boxes. Returns the text the box is to
// show. For the name box (16) an empty name is reported; nameMissing tells
// the caller to keep the focus there.
std::string leaveSupplyBox(const Session& s, const ProjectDataForm& f, int index, const std::string& text, bool* nameMissing = nullptr);

} // namespace qor
