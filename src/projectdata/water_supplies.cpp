// Water supply tab: add, edit, save and the box corrections.
#include "projectdata/water_supplies.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "core/error_log.h"
#include "core/hosts.h"
#include "core/format.h"
#include "core/header_lines.h"
#include "core/last_state.h"
#include "core/session.h"
#include "core/settings_io.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "platform/typed_number.h"
#include "platform/uihost.h"
#include "projectdata/project_data.h"
#include "projectfiles/header_line.h"

namespace qor {

namespace {

constexpr int PumpAdjustmentColumn = 16;

int supplyCount(const Session& s) {
    return std::clamp(s.IntVars[iv::WaterSupplyCount], 0, int(s.WaterSupplyNames.size()) - 1);
}

// Flows stand in the even boxes, pressures in the odd ones.
const KeptRange& pointRange(int box) { return box % 2 == 0 ? kept::Flow : kept::Pressure; }

// The words for a supply box in a message: "the flow of point 3".
std::string boxWords(int index) {
    if (index == wt::PumpAdjustment) return "the pump adjustment";
    return std::string(index % 2 == 0 ? "the flow" : "the pressure") + " of point " + std::to_string(index / 2 + 1);
}

// A supply box's number, read as every box's is. A sign or a point with no
// digit is no value here either: the tab stores what was typed, and that
// was never one.
TypedNumber supplyBoxNumber(int index, const std::string& text) {
    TypedNumber n = readTypedNumber(text, NumberField{boxWords(index)});
    if (n && text.find_first_of("0123456789") == std::string::npos && !Trim(text).empty())
        n.fault = TypedFault::NoNumber;
    return n;
}

// The number typed, beyond any a single holds at the end of its sign; 0
// for a box without a number.
double typedBoxValue(int index, const std::string& text) {
    const TypedNumber n = supplyBoxNumber(index, text);
    if (n.fault != TypedFault::TooLarge) return n.value;
    const auto first = text.find_first_not_of(' ');
    return first != std::string::npos && text[first] == '-' ? -HUGE_VAL : HUGE_VAL;
}

// The value a box keeps: the number typed brought into the range the
// last-state file keeps it in, too small to be told from 0 as 0.
double keptBoxValue(const KeptRange& r, int index, const std::string& text) {
    const double v = std::clamp(typedBoxValue(index, text), r.low, r.high);
    return std::fabs(v) < FLT_MIN ? 0.0 : v;
}

void storeRow(Session& s, const ProjectDataForm& f, int row) {
    s.WaterSupplyNames[std::size_t(row)][0] = f.supplyName;
    s.WaterSupplyNames[std::size_t(row)][1] = s.sd[sdv::ProjectFilePath];
    auto& p = s.WaterSupplyPoints[std::size_t(row)];
    // Kept within the ranges the last-state file keeps them in, as leaving
    // each box keeps them; the pump adjustment has no range of its own.
    for (int i = 0; i < SupplyPointBoxes; ++i)
        p[std::size_t(i)] = keptBoxValue(pointRange(i), i, f.supplyPoints[std::size_t(i)]);
    p[PumpAdjustmentColumn] = keptBoxValue(kept::PumpAdjustment, wt::PumpAdjustment, f.pumpAdjustment);
}

std::array<double, SupplyCurvePoints> keptFlows(const ProjectDataForm& f) {
    std::array<double, SupplyCurvePoints> flows{};
    for (int k = 0; k < SupplyCurvePoints; ++k)
        flows[std::size_t(k)] = keptBoxValue(kept::Flow, 2 * k, f.supplyPoints[std::size_t(2 * k)]);
    return flows;
}

} // namespace

bool startSupplyAdd(Session& s, ProjectDataForm& f) {
    if (supplyCount(s) >= MaxWaterSupplies) {
        msgBox(s, "QOR keeps at most " + std::to_string(MaxWaterSupplies) +
                   " water supplies. Edit one of them to describe the new supply.",
               MsgButtons::OK, MsgIcon::Exclamation, "Water supplies");
        return false;
    }
    s.IntVars[iv::SupplyAddMode] = 1;
    s.IntVars[iv::SupplyEditMode] = 0;
    f.supplyPoints = {};
    f.supplyName.clear();
    f.pumpAdjustment.clear();
    return true;
}

int startSupplyEdit(Session& s, const ProjectDataForm& f, int selected) {
    // The list holds the rows in order: the row at the position selected is
    // the one shown and the one edited, whichever other row shares its name.
    const int row = selected + 1;
    if (selected < 0 || selected >= int(f.supplies.size()) || row > supplyCount(s)) return 0;
    if (s.WaterSupplyNames[std::size_t(row)][0] == "None") return 0; // no supply: never edited
    s.IntVars[iv::SupplyEditMode] = 1;
    s.IntVars[iv::SupplyEditRow] = row;
    return row;
}

int supplyNamedAlike(const Session& s, const std::string& name, int except) {
    for (int k = 1; k <= supplyCount(s); ++k)
        if (k != except && sameSupplyName(s.WaterSupplyNames[std::size_t(k)][0], name)) return k;
    return 0;
}

SupplyCurveFault supplyCurveOutOfOrder(const ProjectDataForm& f) { return supplyCurveFault(keptFlows(f)); }

int supplyPressureWithoutFlow(const ProjectDataForm& f) {
    for (int k = supplyCurveLastPoint(keptFlows(f)) + 1; k <= SupplyCurvePoints; ++k)
        if (keptBoxValue(kept::Pressure, 2 * k - 1, f.supplyPoints[std::size_t(2 * k - 1)]) > 0) return k;
    return 0;
}

namespace {

// A text that is no number, or whose comma is in doubt ("1,200": 1200 or
// 1.2?). A number too large is no such text: the box brings it to its end.
bool holdsANumber(int index, const std::string& text) {
    const TypedFault fault = supplyBoxNumber(index, text).fault;
    return fault != TypedFault::NoNumber && fault != TypedFault::CommaInDoubt;
}

void tellNoNumber(const Session& s, int index, const std::string& text) {
    TypedNumber n = supplyBoxNumber(index, text);
    if (n.fault != TypedFault::CommaInDoubt) n.fault = TypedFault::NoNumber;
    msgBox(s, typedNumberMessage(n, utf8FromText(text), NumberField{boxWords(index)}, s.NewLine), MsgButtons::OK,
           MsgIcon::Exclamation, typedNumberTitle(n.fault));
}

// The first supply box that holds no number: -1 when every one does.
int boxWithoutANumber(const ProjectDataForm& f) {
    for (int i = 0; i < SupplyPointBoxes; ++i)
        if (!holdsANumber(i, f.supplyPoints[std::size_t(i)])) return i;
    return holdsANumber(wt::PumpAdjustment, f.pumpAdjustment) ? -1 : wt::PumpAdjustment;
}

} // namespace

bool saveSupply(Session& s, ProjectDataForm& f, int* goOnAt) {
    auto& iv = s.IntVars;
    const bool adding = iv[iv::SupplyAddMode] == 1, editing = !adding && iv[iv::SupplyEditMode] == 1;
    auto refuse = [&](int box) {
        if (goOnAt) *goOnAt = box;
        return false;
    };
    if (adding || editing) {
        // The name becomes header line 10 at once: one the project file
        // cannot hold there is refused before anything is stored.
        if (const std::string refused = headerTextRefusal(s, hl::WaterSupply, "Water supply name", f.supplyName);
            !refused.empty()) {
            msgBox(s, refused + s.NewLine + "The supply has not been saved.", MsgButtons::OK, MsgIcon::Exclamation,
                   "Water supply / pump reference");
            return refuse(wt::SupplyName);
        }
        if (const int box = boxWithoutANumber(f); box >= 0) {
            tellNoNumber(s, box, box == wt::PumpAdjustment ? f.pumpAdjustment : f.supplyPoints[std::size_t(box)]);
            return refuse(box);
        }
        // A project names its supply by these letters alone: a second supply
        // named alike could never be reached. A supply edited under a name
        // that agrees with its own in them keeps it, as an older file may
        // hold two named alike, as long as it is the one the name finds (the
        // last): saved into an earlier one, the name would take the other's
        // curve.
        const int row = editing ? iv[iv::SupplyEditRow] : 0;
        const bool named = adding || row < 1 || row > supplyCount(s) ||
                           !sameSupplyName(s.WaterSupplyNames[std::size_t(row)][0], f.supplyName);
        const int found = named ? supplyNamedAlike(s, f.supplyName, row) : storedSupplyRow(s, f.supplyName);
        if (const int other = found != row ? found : 0) {
            msgBox(s, "The name \"" + utf8FromText(f.supplyName) + "\" agrees with the stored supply \"" +
                       utf8FromText(s.WaterSupplyNames[std::size_t(other)][0]) + "\" in its first " + std::to_string(SupplyNameMatch) +
                       " letters, which are all a project keeps to find its supply." + s.NewLine +
                       "Please give the supply a name of its own. The supply has not been saved.",
                   MsgButtons::OK, MsgIcon::Exclamation, "Water supply / pump reference");
            return refuse(wt::SupplyName);
        }
        if (const SupplyCurveFault fault = supplyCurveOutOfOrder(f)) {
            const std::string point = std::to_string(fault.point), before = std::to_string(fault.point - 1);
            const std::string text =
                fault.flow > 0
                    ? "Point " + point + " has a flow of " + strNumSingle(float(fault.flow)) + " L/min, less than the " +
                          strNumSingle(float(fault.previous)) + " L/min of point " + before +
                          ": the flows of a supply curve must never fall from one point to the next." + s.NewLine +
                          "Correct the flow of point " + before + " or of point " + point +
                          ". The supply has not been saved."
                    : "Point " + point + " has no flow, but a point after it has one: the calculation would end the "
                          "curve at point " + before + " and leave out the points after it." + s.NewLine +
                          "Enter the flow of point " + point +
                          ", or move the points after it up. The supply has not been saved.";
            msgBox(s, text, MsgButtons::OK, MsgIcon::Exclamation, "Flows must be in ascending order");
            // The entry goes on at the flow that is missing, or at the higher
            // flow before a lower one: leaving the lower one would set it to 0.
            return refuse(wt::FirstPoint + 2 * ((fault.flow > 0 ? fault.point - 1 : fault.point) - 1));
        }
        if (const int point = supplyPressureWithoutFlow(f)) {
            const std::string k = std::to_string(point);
            msgBox(s, "Point " + k + " has a pressure but no flow: the calculation ends the curve at point " +
                       std::to_string(supplyCurveLastPoint(keptFlows(f))) + " and would leave it out." + s.NewLine +
                       "Enter the flow of point " +
                       k + ", or empty its pressure. The supply has not been saved.",
                   MsgButtons::OK, MsgIcon::Exclamation, "A pressure without a flow");
            return refuse(wt::FirstPoint + 2 * (point - 1));
        }
    }
    if (adding) {
        iv[iv::SupplyAddMode] = 0;
        if (supplyCount(s) >= MaxWaterSupplies) return true; // Add refuses a full table
        const int row = supplyCount(s) + 1;
        iv[iv::WaterSupplyCount] = row;
        setHeaderLine(s, hl::WaterSupply, f.supplyName, "Water supply name");
        iv[iv::DataChanged] = 1; // line 10 and the project's curve change now
        ++iv[iv::ProjectDataEdits];
        storeRow(s, f, row);
        f.supplies.push_back(f.supplyName);
        selectSupply(s, f, row - 1);
    }
    if (editing) {
        iv[iv::SupplyEditMode] = 0;
        const int row = iv[iv::SupplyEditRow];
        if (row >= 1 && row <= supplyCount(s)) {
            storeRow(s, f, row);
            setHeaderLine(s, hl::WaterSupply, f.supplyName, "Water supply name");
            iv[iv::DataChanged] = 1;
            ++iv[iv::ProjectDataEdits];
            if (row - 1 < int(f.supplies.size())) f.supplies[std::size_t(row - 1)] = f.supplyName;
            f.selectedSupply = row - 1;
            showSupply(s, f, row);
        }
    }
    return true;
}

bool supplyBoxHoldsNoNumber(int index, const std::string& text) {
    const bool number = (index >= 0 && index < SupplyPointBoxes) || index == wt::PumpAdjustment;
    return number && !Trim(text).empty() && !holdsANumber(index, text);
}

std::string leaveSupplyBox(const Session& s, const ProjectDataForm& f, int index, const std::string& text, bool* keepFocus,
                           bool* told) {
    if (keepFocus) *keepFocus = false;
    if (told) *told = false;
    auto tell = [&](const std::string& message, MsgIcon icon, const std::string& title) {
        msgBox(s, message, MsgButtons::OK, icon, title);
        if (told) *told = true;
    };
    const bool point = index >= 0 && index < SupplyPointBoxes;
    if (point || index == wt::PumpAdjustment) {
        // A box left empty is no entry: a curve's unused points stay blank,
        // and a click through them is no flow "less than the previous".
        if (Trim(text).empty()) return text;
        if (supplyBoxHoldsNoNumber(index, text)) {
            tellNoNumber(s, index, text);
            if (told) *told = true;
            if (keepFocus) *keepFocus = true;
            return text;
        }
    }
    // A value beyond what the box keeps is brought to its end, and told.
    auto kept = [&](const KeptRange& r) {
        const double typed = typedBoxValue(index, text), v = keptBoxValue(r, index, text);
        if (typed < r.low || typed > r.high)
            tell("The value typed in " + boxWords(index) + " " + keptValueFault(r, typed) + ": it has been set to " +
                     strNum(v) + r.unit + ".",
                 MsgIcon::Exclamation, "Value out of range");
        return v;
    };
    if (point && index % 2 == 0) {
        double v = kept(kept::Flow);
        // A point after the last one the curve uses (its box 0, as Save
        // shows an unused point) is no flow out of order.
        std::array<double, SupplyCurvePoints> flows{};
        for (int k = 0; k < SupplyCurvePoints; ++k)
            flows[std::size_t(k)] = 2 * k == index ? v : keptBoxValue(kept::Flow, 2 * k, f.supplyPoints[std::size_t(2 * k)]);
        if (index >= 2 && index / 2 + 1 <= supplyCurveLastPoint(flows)) {
            const double previous = flows[std::size_t(index / 2 - 1)];
            if (previous > v) {
                tell("The flow just entered is less than the previous value of" + fmtNum(previous, 6, 0) + " L/min",
                     MsgIcon::None, "Flows must be in ascending order");
                v = 0;
            }
        }
        return fmtNum(v, 6, 0);
    }
    if (point) return fmtNum(kept(kept::Pressure), 7, 3);
    if (index == wt::PumpAdjustment) {
        const double typed = typedBoxValue(index, text), v = kept(kept::PumpAdjustment);
        return typed == v ? text : fmtNum(v, 6, 1);
    }
    if (index == wt::SupplyName && Trim(text).empty()) {
        tell("Please ensure you give some text as a reference", MsgIcon::Critical,
             "You have not given a water supply / pump reference!");
        if (keepFocus) *keepFocus = true;
    }
    return text;
}

} // namespace qor
