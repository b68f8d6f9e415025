// The two small dialogs of the project data window as logic: the pressure-
// loss equation of the fluid text (header line 7) and the option tags of the
// installation line (header line 12). Each works on the text of its field.
#pragma once
#include <array>
#include <string>

namespace qor {

// ---- Fluid text -----------------------------------------------------------------

inline constexpr const char* HazenWilliams = "Hazen Williams";
inline constexpr const char* DarcyWeisbach = "Darcy-Weisbach";

struct WaterTemperatureRow {
    const char* temperature; // deg C, also the list item
    const char* density;     // kg/m3
    const char* viscosity;   // cP
    const char* accepted[2]; // density texts that select the row when opening
};
// The seven rows of the pressure-loss dialog, coolest first.
const std::array<WaterTemperatureRow, 7>& waterTemperatureRows();

// What the pressure-loss dialog shows.
struct PressureLossState {
    std::string equation;
    std::string temperature;
    bool temperatureEnabled = false;
    std::string density;
    std::string viscosity;
};

// The opening, from the field's text and the "DWTemp" preference.
PressureLossState openPressureLoss(const std::string& fluid, const std::string& preferredTemperature);
// An equation picked from the list.
void pickEquation(PressureLossState& st);
// A temperature picked from the list (a typed one changes nothing).
void pickTemperature(PressureLossState& st);
// OK: the new fluid text, "Water" or "DWF DENS=... VISC=...".
std::string confirmPressureLoss(const PressureLossState& st);

// ---- Installation option tags -------------------------------------------------------

// The five tags the options dialog offers, in the order of its boxes:
// stop checking fittings, extended coverage, pendent, heads on large pipes,
// no search for the four most remote heads.
enum InstallOption { OptStopChecking = 0, OptAllowExtended, OptDrawPendent, OptAllowHeads, OptNo4Mrh };
inline constexpr int InstallOptionCount = 5;
inline constexpr const char* InstallOptionTags[InstallOptionCount] = {"-FC", "-AC", "Pendent", "-SH", "-4MRH"};

// Which boxes open ticked: a tag anywhere in the text, in any letter case.
std::array<bool, InstallOptionCount> readInstallOptions(const std::string& text);
// Apply: the five tags removed from the text where they stand as whole
// words in their own letter case (blanks around them stay), then the ticked
// ones put in front, last box first.
std::string applyInstallOptions(const std::string& text, const std::array<bool, InstallOptionCount>& ticked);

} // namespace qor
