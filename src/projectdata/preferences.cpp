// Preferences: the qor.ini keys of new projects and of the drawing.
#include "projectdata/preferences.h"

#include <cmath>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "core/settings_io.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "projectdata/fluid_options.h"

namespace qor {

namespace {

// Returns the key's stored text, or def when iniSettingOr finds none.
std::string get(const Session& s, const char* section, const char* key, const std::string& def) {
    return iniSettingOr(s, section, key, def);
}

} // namespace

// Every key is read in its own trap step, so a read that fails is reported under its step number,
// the struct's default stays, and the remaining keys are still read.
Preferences readPreferences(const Session& s) {
    Preferences p;
    long line = 0;
    // line is incremented before each step, so the reads are numbered 1 to 11 in order. The
    // numeric reads pass the same number so their errors name that step.
    auto step = [&](auto&& fn) { trapStep(s, "frmOptions", "Form_Load", ++line, fn); };
    step([&] { p.pdt = get(s, "ProjData", "PDT", "STD_PIPE.PDT"); });
    step([&] { p.designAuthority = get(s, "ProjData", "DesignAth", ""); });
    step([&] { p.pressureLoss = get(s, "ProjData", "PLF", "Hazen Williams"); });
    step([&] { p.waterTemperature = get(s, "ProjData", "DWTemp", "21.1"); });
    step([&] { p.headCodeLibrary = get(s, "ProjData", "HCL", "user.hcl"); });
    // The stored number is rounded to the nearest whole value.
    step([&] { p.textColour = long(std::lround(iniNumber(s, "Text", "Colour", 12, {"frmOptions", "Form_Load", line}))); });
    step([&] { p.fontName = get(s, "Text", "FontName", "Arial"); });
    step([&] { p.fontBold = iniTruthValue(s, "Text", "FontBold", false, {"frmOptions", "Form_Load", line}); });
    step([&] { p.fontItalic = iniTruthValue(s, "Text", "FontItalic", false, {"frmOptions", "Form_Load", line}); });
    step([&] { p.fontSize = iniNumber(s, "Text", "FontSize", 8, {"frmOptions", "Form_Load", line}); });
    step([&] { p.background = get(s, "Display", "Background", "White"); });
    return p;
}

// The design authority names are the first cell of each row from index 2 on; empty rows are
// skipped.
PreferenceLists preferenceLists(Session& s) {
    PreferenceLists l;
    FindFiles(s, s.PdtFolder, "*.pdt", l.pdt);
    for (std::size_t r = 2; r < s.designAuth.rows.size(); ++r)
        if (!s.designAuth.rows[r].empty()) l.designAuthorities.push_back(s.designAuth.rows[r][0]);
    l.pressureLoss = {HazenWilliams, DarcyWeisbach};
    for (const auto& r : waterTemperatureRows()) l.waterTemperatures.push_back(r.temperature);
    FindFiles(s, s.LibraryFolder, "*.HCL", l.headCodeLibraries);
    l.backgrounds = {"White", "Light-Gray", "Gray"};
    return l;
}

std::string fontSizeText(double size) { return strNum(size); }

// Each write is its own trap step, numbered 1 to 11, so one failed write is reported and the later
// keys are still stored.
void savePreferences(const Session& s, const Preferences& p) {
    long line = 0;
    auto put = [&](const char* section, const char* key, const std::string& value) {
        trapStep(s, "frmOptions", "cmdSave_Click", ++line, [&] { storeIniSetting(s, section, key, value); });
    };
    put("ProjData", "PDT", p.pdt);
    put("ProjData", "DesignAth", p.designAuthority);
    put("ProjData", "PLF", p.pressureLoss);
    put("ProjData", "DWTemp", p.waterTemperature);
    put("ProjData", "HCL", p.headCodeLibrary);
    put("Text", "Colour", std::to_string(p.textColour));
    put("Text", "FontName", p.fontName);
    // The size and the two flags are stored as the text forms fontSizeText and boolText give
    // ("True" or "False").
    put("Text", "FontSize", fontSizeText(p.fontSize));
    put("Text", "FontBold", boolText(p.fontBold));
    put("Text", "FontItalic", boolText(p.fontItalic));
    put("Display", "Background", p.background);
}

} // namespace qor
