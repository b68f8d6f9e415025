// Fluid text and installation option tags.
#include "projectdata/fluid_options.h"

#include "calculation/option_tokens.h"
#include "core/settings_io.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {

bool containsNoCase(const std::string& text, const std::string& part) {
    // Both sides are upper-cased first, so the test ignores letter case.
    return settings_io::upper1252(text).find(settings_io::upper1252(part)) != std::string::npos;
}

const WaterTemperatureRow* rowOfTemperature(const std::string& t) {
    // The comparison is exact text, so "21.10" matches no row and is treated as a typed
    // temperature.
    for (const auto& r : waterTemperatureRows())
        if (t == r.temperature) return &r;
    return nullptr;
}

// A number in its shortest form with a point for decimals (998 for 998.0).
std::string shortNumber(double v) {
    std::string t = strNum(v);
    // Any comma strNum writes becomes a point, so the density compares with the rows' texts such
    // as "998.0".
    for (char& c : t)
        if (c == ',') c = '.';
    return t;
}

} // namespace

const std::array<WaterTemperatureRow, 7>& waterTemperatureRows() {
    static const std::array<WaterTemperatureRow, 7> rows = {{
        {"4.4", "999.9", "1.5", {"999.9", "999"}},
        {"10.0", "999.7", "1.3", {"999.7", nullptr}},
        {"15.6", "999.8", "1.1", {"999.8", "1000"}},
        {"21.1", "998.0", "0.95", {"998.0", "998"}},
        {"26.7", "996.6", "0.85", {"996.6", "997"}},
        {"32.2", "995.4", "0.74", {"995.4", "995"}},
        {"37.8", "993.6", "0.66", {"993.6", "994"}},
    }};
    return rows;
}

PressureLossState openPressureLoss(const std::string& fluid, const std::string& preferredTemperature) {
    PressureLossState st;
    // Either tag selects Darcy-Weisbach, in any letter case and anywhere in the text.
    if (containsNoCase(fluid, "NFPA 750") || containsNoCase(fluid, "DWF")) {
        st.equation = DarcyWeisbach;
        // When the text names no density, 999.9 is used. For "DWF DENS=998", d is "998", which
        // selects the 21.1 row through its second accepted text.
        const std::string d = shortNumber(CommentCommandText(fluid, "DENS", 999.9));
        for (const auto& r : waterTemperatureRows()) {
            for (const char* a : r.accepted) {
                // The 10.0 row accepts only one text, so its empty second slot is skipped.
                if (a && d == a) {
                    st.temperature = r.temperature;
                    st.temperatureEnabled = true;
                    st.density = r.density;
                    st.viscosity = r.viscosity;
                    return st;
                }
            }
        }
        // No row has this density: keep the text's own viscosity (the
        // calculation's 0.95 when it names none), so OK never writes an
        // empty "VISC=".
        st.temperature.clear();
        st.temperatureEnabled = false;
        // The density is the text's own, even though no row has it.
        st.density = d;
        st.viscosity = shortNumber(CommentCommandText(fluid, "VISC", 0.95));
        return st;
    }
    st.equation = HazenWilliams;
    st.temperatureEnabled = false;
    // The temperature preference is kept, though disabled, so that choosing Darcy-Weisbach later
    // starts from it.
    st.temperature = preferredTemperature;
    return st;
}

void pickEquation(PressureLossState& st) {
    if (st.equation == DarcyWeisbach) {
        st.temperatureEnabled = true;
        // With no temperature yet, the 21.1 row supplies the density (998.0) and the viscosity
        // (0.95).
        if (st.temperature.empty()) st.temperature = "21.1";
        pickTemperature(st);
    } else {
        st.temperatureEnabled = false;
    }
}

void pickTemperature(PressureLossState& st) {
    // A temperature that matches no row leaves the density and viscosity as they were.
    if (const WaterTemperatureRow* r = rowOfTemperature(st.temperature)) {
        st.density = r->density;
        st.viscosity = r->viscosity;
    }
}

std::string confirmPressureLoss(const PressureLossState& st) {
    if (st.equation == DarcyWeisbach) return "DWF DENS=" + st.density + " VISC=" + st.viscosity;
    return "Water";
}

std::array<bool, InstallOptionCount> readInstallOptions(const std::string& text) {
    std::array<bool, InstallOptionCount> r{};
    // The test is by substring, so "Independent" ticks the Pendent box, because "INDEPENDENT"
    // contains "PENDENT".
    for (int i = 0; i < InstallOptionCount; ++i) r[std::size_t(i)] = containsNoCase(text, InstallOptionTags[i]);
    return r;
}

std::string applyInstallOptions(const std::string& text, const std::array<bool, InstallOptionCount>& ticked) {
    std::string s = text;
    // Only a whole tag, in the dialog's own letter case, is taken out: the
    // same letters inside a word of the designer's ("Independent") stay.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (const char* tag : InstallOptionTags) {
        const std::string key = tag;
        // After an erase the search resumes at the same position, since the text after it has
        // shifted left.
        for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at)) {
            const std::size_t end = at + key.size();
            // Only the tag is erased, so "A -FC B" becomes "A  B" with both blanks kept.
            if ((at == 0 || blank(s[at - 1])) && (end == s.size() || blank(s[end]))) s.erase(at, key.size());
            else at = end;
        }
    }
    // The text is trimmed before the tags go in front, so the leading blanks left by erasing do
    // not separate the tags from the rest.
    s = Trim(s);
    for (int i = 0; i < InstallOptionCount; ++i)
        if (ticked[std::size_t(i)]) s = std::string(InstallOptionTags[i]) + " " + s;
    // The final trim removes the blank left after the last tag when the rest of the text is empty.
    return Trim(s);
}

} // namespace qor
