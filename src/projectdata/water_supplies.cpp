// Water supply tab: add, edit, save and the box corrections.
#include "projectdata/water_supplies.h"

#include <algorithm>

#include "core/error_log.h"
#include "core/hosts.h"
#include "core/format.h"
#include "core/header_lines.h"
#include "core/last_state.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/uihost.h"
#include "projectdata/project_data.h"

namespace qor {

namespace {

constexpr int PumpAdjustmentColumn = 16;

int supplyCount(const Session& s) {
    return std::clamp(s.IntVars[iv::WaterSupplyCount], 0, int(s.WaterSupplyNames.size()) - 1);
}

// Flows stand in the even boxes, pressures in the odd ones.
const KeptRange& pointRange(int box) { return box % 2 == 0 ? kept::Flow : kept::Pressure; }

void storeRow(Session& s, const ProjectDataForm& f, int row) {
    s.WaterSupplyNames[std::size_t(row)][0] = f.supplyName;
    s.WaterSupplyNames[std::size_t(row)][1] = s.sd[sdv::ProjectFilePath];
    auto& p = s.WaterSupplyPoints[std::size_t(row)];
    // Kept within the ranges the last-state file keeps them in, as leaving
    // each box keeps them; the pump adjustment has no range of its own.
    for (int i = 0; i < SupplyPointBoxes; ++i)
        p[std::size_t(i)] = keptTypedValue(pointRange(i), f.supplyPoints[std::size_t(i)]);
    p[PumpAdjustmentColumn] = keptTypedValue(kept::PumpAdjustment, f.pumpAdjustment);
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
    if (selected < 0 || selected >= int(f.supplies.size())) return 0;
    const std::string& name = f.supplies[std::size_t(selected)];
    int row = 0;
    for (int k = 1; k <= supplyCount(s); ++k)
        if (s.WaterSupplyNames[std::size_t(k)][0] == name) row = k;
    if (row <= 1) return 0; // the first supply ("None") is never edited
    s.IntVars[iv::SupplyEditMode] = 1;
    s.IntVars[iv::SupplyEditRow] = row;
    return row;
}

SupplyCurveFault supplyCurveOutOfOrder(const ProjectDataForm& f) {
    std::array<double, SupplyCurvePoints> flows{};
    for (int k = 0; k < SupplyCurvePoints; ++k)
        flows[std::size_t(k)] = keptTypedValue(kept::Flow, f.supplyPoints[std::size_t(2 * k)]);
    return supplyCurveFault(flows);
}

bool saveSupply(Session& s, ProjectDataForm& f) {
    auto& iv = s.IntVars;
    if (iv[iv::SupplyAddMode] == 1 || iv[iv::SupplyEditMode] == 1) {
        if (const SupplyCurveFault fault = supplyCurveOutOfOrder(f)) {
            const std::string point = std::to_string(fault.point), before = std::to_string(fault.point - 1);
            const std::string text =
                fault.flow > 0
                    ? "Point " + point + " has a flow of " + strNumSingle(float(fault.flow)) + " L/min, less than the " +
                          strNumSingle(float(fault.previous)) + " L/min of point " + before +
                          ": the flows of a supply curve must rise from point to point." + s.NewLine +
                          "Correct the flow of point " + before + " or of point " + point +
                          ". The supply has not been saved."
                    : "Point " + point + " has no flow, but a point after it has one: the calculation would end the "
                          "curve at point " + before + " and leave out the points after it." + s.NewLine +
                          "Enter the flow of point " + point +
                          ", or move the points after it up. The supply has not been saved.";
            msgBox(s, text, MsgButtons::OK, MsgIcon::Exclamation, "Flows must be in ascending order");
            return false;
        }
    }
    if (iv[iv::SupplyAddMode] == 1) {
        iv[iv::SupplyAddMode] = 0;
        if (supplyCount(s) >= MaxWaterSupplies) return true; // Add refuses a full table
        const int row = supplyCount(s) + 1;
        iv[iv::WaterSupplyCount] = row;
        s.ProjectLines[hl::WaterSupply] = f.supplyName;
        iv[iv::DataChanged] = 1; // line 10 and the project's curve change now
        ++iv[iv::ProjectDataEdits];
        storeRow(s, f, row);
        f.supplies.push_back(f.supplyName);
        selectSupply(s, f, row - 1);
    }
    if (iv[iv::SupplyEditMode] == 1) {
        iv[iv::SupplyEditMode] = 0;
        const int row = iv[iv::SupplyEditRow];
        if (row >= 2 && row <= supplyCount(s)) {
            storeRow(s, f, row);
            s.ProjectLines[hl::WaterSupply] = f.supplyName;
            iv[iv::DataChanged] = 1;
            ++iv[iv::ProjectDataEdits];
            if (row - 1 < int(f.supplies.size())) f.supplies[std::size_t(row - 1)] = f.supplyName;
            f.selectedSupply = row - 1;
            showSupply(s, f, row);
        }
    }
    return true;
}

std::string leaveSupplyBox(const Session& s, const ProjectDataForm& f, int index, const std::string& text, bool* nameMissing) {
    if (nameMissing) *nameMissing = false;
    if (index >= 0 && index < SupplyPointBoxes && index % 2 == 0) {
        // A flow box left empty is no entry: a curve's unused points stay
        // blank, and a click through them is no flow "less than the previous".
        if (Trim(text).empty()) return text;
        double v = keptTypedValue(kept::Flow, text);
        if (index >= 2) {
            const double previous = keptTypedValue(kept::Flow, f.supplyPoints[std::size_t(index - 2)]);
            if (previous > v) {
                msgBox(s, "The flow just entered is less than the previous value of" + fmtNum(previous, 6, 0) + " L/min",
                       MsgButtons::OK, MsgIcon::None, "Flows must be in ascending order");
                v = 0;
            }
        }
        return fmtNum(v, 6, 0);
    }
    if (index >= 1 && index < SupplyPointBoxes) return fmtNum(keptTypedValue(kept::Pressure, text), 7, 3);
    if (index == wt::SupplyName && Trim(text).empty()) {
        msgBox(s, "Please ensure you give some text as a reference", MsgButtons::OK, MsgIcon::Critical,
               "You have not given a water supply / pump reference!");
        if (nameMissing) *nameMissing = true;
    }
    return text;
}

} // namespace qor
