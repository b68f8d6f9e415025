#include "calculation/calc_options.h"
#include "core/node_number_field.h"
#include "checker/pipe_line.h"

#include <algorithm>
#include <cmath>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/last_state.h"
#include "core/ini_file.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"
#include "platform/text.h"
#include "projectfiles/header_line.h"

namespace qor {

namespace {

std::string leftTrim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

double single(double v) { return double(float(v)); }

void trace(const Session& s, const char* text) {
    if (s.VerboseErrLog) WriteErrorLog(s, text, "frmCalc", 0, nullptr);
}

// The node number read from the box, rounded; 0 for one beyond any node.
int nodeNumber(double v) {
    if (!(std::fabs(v) <= remoteHeadNodeField().largest)) return 0;
    return int(roundHalfEven(v));
}

} // namespace

const NumberField& calcLimitField(int limit) {
    static const NumberField fields[3] = {{"the minimum velocity", kept::Unbounded},
                                          {"the maximum velocity", kept::Unbounded},
                                          {"the maximum pressure drop", kept::Unbounded}};
    return fields[std::clamp(limit, 0, 2)];
}

const NumberField& remoteHeadNodeField() {
    static const NumberField field = nodeNumberField("the node number");
    return field;
}

SupplyChoice chooseSupply(const Session& s, const std::string& name) {
    SupplyChoice c;
    c.row = storedSupplyRow(s, name);
    if (c.row == 0) {
        const std::string t = Trim(name);
        c.use = t.empty() || upperAscii(t) == "NONE" ? SupplyUse::NoneNamed : SupplyUse::NotFound;
        return c;
    }
    const auto row = std::size_t(c.row);
    if (upperAscii(s.WaterSupplyNames[row][0].substr(0, 3)) == "NON")
        c.use = upperAscii(Trim(name)) == "NONE" ? SupplyUse::NoneNamed : SupplyUse::NamedNon;
    else if (s.WaterSupplyPoints[row][1] > 0.5)
        c.use = SupplyUse::Used;
    else
        c.use = SupplyUse::LowFirstPressure;
    return c;
}

std::string supplyNotUsedNote(const Session& s, const std::string& name) {
    const std::string t = Trim(name);
    switch (chooseSupply(s, name).use) {
    case SupplyUse::NotFound: return "Supply " + t + " not found: demand only";
    case SupplyUse::LowFirstPressure:
        return "Supply " + t + " is not used: its first pressure is 0.5 bar or less: demand only";
    case SupplyUse::NamedNon: return "Supply " + t + " is not used: its name begins with Non: demand only";
    case SupplyUse::Used:
    case SupplyUse::NoneNamed: break;
    }
    return {};
}

std::string projectSupplyNote(const Session& s) { return supplyNotUsedNote(s, s.ProjectLines[hl::WaterSupply]); }

CalcOptionsView loadCalcOptions(Session& s) {
    trace(s, "Start Calc");
    CalcOptionsView v;

    const std::string& supplyLine = s.ProjectLines[hl::WaterSupply];
    const int count = std::min(s.IntVars[iv::WaterSupplyCount], int(s.WaterSupplyNames.size()) - 1);
    // Of rows named alike the run takes the last: an earlier one offered
    // would be picked by its name and calculated with the other's curve.
    for (int i = 1; i <= count; ++i) {
        const std::string& stored = s.WaterSupplyNames[std::size_t(i)][0];
        if (const int found = storedSupplyRow(s, stored); found == i) v.supplies.push_back(Trim(stored));
    }
    const int matched = projectSupplyRow(s);
    // A supply that no stored row holds is shown as the project names it, so
    // that OK keeps the project's own supply.
    v.supplyText = matched > 0 ? s.WaterSupplyNames[std::size_t(matched)][0] : supplyLine;
    v.supplyNote = supplyNotUsedNote(s, v.supplyText);

    app(s).setStatusText(1, "Click on 'OK' to begin the hydraulic balancing of your system");

    v.limits[0] = leftTrim(fmtNum(s.FloatVars[fv::MinVelocity], 6, 2));
    v.limits[1] = leftTrim(fmtNum(s.FloatVars[fv::MaxVelocity], 6, 2));
    v.limits[2] = leftTrim(fmtNum(s.FloatVars[fv::MaxPressureDrop], 6, 2));
    v.nodeText = s.sd[sdv::RemoteHeadNodeText];
    v.comment = Trim(s.ProjectLines[hl::Comments]);

    const double density = designDensityNumber(s.ProjectLines[hl::DesignDensity]);
    const double area = designAreaNumber(s.ProjectLines[hl::DesignArea]);
    const double headArea = s.FloatVars[fv::TotalHeadArea];
    v.label5 = fmtNum(density, 6, 2) + " mm/min over " + leftTrim(fmtNum(headArea, 9, 1)) + " m2";
    v.label6 = s.ProjectLines[hl::AreaReference];
    if (float(headArea) < float(area)) {
        v.labelsWarn = true;
        v.label6 = "But " + leftTrim(fmtNum(area, 9, 1)) + " m2 specified";
    }
    if (s.IntVars[iv::SelectedWaterSupply] > 0 && float(headArea) > float(area)) v.label6 = "Pump curve specified";
    if (s.IntVars[iv::HeadSelectionOn] == 1)
        v.label5 = fmtNum(density, 6, 2) + " mm/min over " + leftTrim(fmtNum(s.FloatVars[fv::OperatingHeadArea], 8, 3)) +
                   " m2";

    s.IntVars[iv::CancelRequested] = 1;

    // The node box holds what an earlier OK read from it, or nothing.
    if (readTypedNumber(v.nodeText, remoteHeadNodeField()).value > 0) {
        v.findTicked = false;
        v.noMrhTicked = false;
        v.nodeEnabled = true;
    }
    v.partSave = s.PartSaveOn;
    v.calcSource = s.CalcSourceOn;
    return v;
}

namespace {

// The three limits in the order of their boxes, with the ranges the
// last-state file keeps them in.
constexpr int LimitSlots[3] = {fv::MinVelocity, fv::MaxVelocity, fv::MaxPressureDrop};
constexpr const KeptRange* LimitRanges[3] = {&kept::MinVelocity, &kept::MaxVelocity, &kept::MaxPressureDrop};

// The corrections of OK: a minimum velocity above the maximum becomes 0, a
// maximum pressure drop below 0.1 bar becomes 0.1.
void correctLimits(double& minVelocity, double maxVelocity, double& maxDrop) {
    if (float(minVelocity) > float(maxVelocity)) minVelocity = 0;
    if (float(maxDrop) < 0.1f) maxDrop = single(0.1);
}

} // namespace

CalcOptionsResult acceptCalcOptions(Session& s, const CalcOptionsInput& in, int* refusedLimit) {
    trace(s, "Calc - OK");
    // A limit that the last-state file could not keep is refused before
    // anything is stored: the next start would refuse the whole file.
    double typed[3], stored[3];
    for (int i = 0; i < 3; ++i) typed[i] = stored[i] = in.limits[i];
    correctLimits(stored[0], stored[1], stored[2]);
    for (int i = 0; i < 3; ++i) {
        const std::string fault = keptValueFault(*LimitRanges[i], stored[i]);
        if (fault.empty()) continue;
        msgBox(s,
               "The " + std::string(LimitRanges[i]->what) + " " + utf8FromText(Trim(in.limitTexts[i])) + " " + fault +
                   " - please retype",
               MsgButtons::OK, MsgIcon::Information, "Incorrect limit for warning messages");
        if (refusedLimit) *refusedLimit = i;
        return CalcOptionsResult::LimitRefused;
    }
    // A text that finds the supply the line finds leaves the line as it is.
    if (!sameSupplyName(s.ProjectLines[hl::WaterSupply], in.supplyText)) {
        std::string refused;
        if (!setHeaderLine(s, hl::WaterSupply, in.supplyText, "Water Supply", &refused)) {
            msgBox(s, refused + s.NewLine + "Nothing has been changed.", MsgButtons::OK, MsgIcon::Exclamation,
                   "Calculate - Options");
            return CalcOptionsResult::SupplyRefused;
        }
        s.IntVars[iv::DataChanged] = 1;
    }
    s.IntVars[iv::SelectedWaterSupply] = 1;

    const char* keys[3] = {iniKeys::CalcOptions::minVel, iniKeys::CalcOptions::maxVel, iniKeys::CalcOptions::maxPD};
    for (int i = 0; i < 3; ++i) {
        s.FloatVars[std::size_t(LimitSlots[i])] = single(stored[i]);
        // The INI keys are only a record of what was typed, before the
        // corrections; a settings file that cannot be written must not stop
        // the calculation.
        try {
            SaveIniSetting(s, iniKeys::CalcOptions::Section, keys[i], strNum(typed[i]));
        } catch (const std::exception& e) {
            WriteErrorLog(s, errorDescription(e), "frmCalc.cmbOK_Click", 4, nullptr);
        }
    }
    s.sd[sdv::RemoteHeadNodeText] = in.nodeText;
    int node = nodeNumber(in.node);
    s.IntVars[iv::RemoteHeadGiven] = 0;
    if (node < s.IntVars[iv::LowestNodeNumber] || node > s.IntVars[iv::HighestNodeNumber]) node = 0;

    if (node >= 1) {
        const int heads = s.IntVars[iv::HeadCount];
        const int pipes = s.IntVars[iv::PipeCount];
        for (int h = 1; h <= heads; ++h) {
            const double stored = s.net.HeadFloats(h, hf::HeadPipe);
            if (!(std::fabs(stored) < 1.0e6)) continue;
            const long long p = roundHalfEven(stored);
            if (p < 0 || p > pipes) continue;
            if (s.net.PipeInts(int(p), pi::EndNode) == node) s.IntVars[iv::RemoteHeadGiven] = h;
        }
        if (s.IntVars[iv::RemoteHeadGiven] == 0) {
            msgBox(s, "The node number " + utf8FromText(s.sd[sdv::RemoteHeadNodeText]) +
                       " has not been specified - please retype",
                   MsgButtons::OK, MsgIcon::Information, "Incorrect most remotest head node number");
            return CalcOptionsResult::NodeWithoutHead;
        }
    }
    s.IntVars[iv::CancelRequested] = 0;
    return CalcOptionsResult::Accepted;
}

bool storeCalcComment(Session& s, const std::string& comment) {
    trace(s, "Calc - Unload");
    const bool changed = Trim(s.ProjectLines[hl::Comments]) != Trim(comment);
    if (!setHeaderLine(s, hl::Comments, comment, "Report Comment")) return false;
    // Blanks round the comment are not a change worth the save question.
    if (changed) s.IntVars[iv::DataChanged] = 1;
    return true;
}

void cancelCalcOptions(Session& s) {
    trace(s, "Calc - Cancel");
    app(s).setMenuEnabled("Fdisp", false);
    app(s).setMenuEnabled("mnuCalcuationReport", false);
    app(s).setMenuEnabled("Fprint", false);
    s.IntVars[iv::CancelRequested] = 1;
}

MrhBoxes clickFindMrh(MrhBoxes b) {
    if (b.findTicked) {
        b.nodeText.clear();
        b.nodeEnabled = false;
        b.noMrhTicked = false;
    }
    return b;
}

MrhBoxes clickNoMrh(MrhBoxes b) {
    if (!b.findTicked && !b.noMrhTicked) {
        b.nodeText.clear();
        b.nodeEnabled = true;
    } else {
        b.nodeText = "0";
        b.nodeEnabled = false;
    }
    if (b.noMrhTicked) b.findTicked = false;
    return b;
}

} // namespace qor
