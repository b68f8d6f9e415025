// The fluid text of the pressure-loss dialog and the installation option tags.
#include <gtest/gtest.h>

#include "projectdata/fluid_options.h"

namespace qor {
namespace {

// openPressureLoss takes a fluid text and a temperature; for Hazen Williams texts the second
// argument is shown, with temperature disabled.
TEST(FluidText, OpeningChoosesEquationAndRow) {
    const struct {
        const char* fluid;
        const char* equation;
        const char* temperature;
        bool enabled;
        const char* density;
        const char* viscosity;
    } cases[] = {
        {"Water", "Hazen Williams", "26.7", false, "", ""},
        {"NFPA 750", "Darcy-Weisbach", "4.4", true, "999.9", "1.5"},
        {"dwf dens=998.0 visc=0.95", "Darcy-Weisbach", "21.1", true, "998.0", "0.95"},
        {"DWF DENS=995.4 VISC=0.76", "Darcy-Weisbach", "32.2", true, "995.4", "0.74"},
        {"DWF DENS=1000", "Darcy-Weisbach", "15.6", true, "999.8", "1.1"},
        // No row has 998.8: the text's own viscosity stays.
        {"DWF DENS=998.8 VISC=1.1", "Darcy-Weisbach", "", false, "998.8", "1.1"},
        {"DWF DENS=1020", "Darcy-Weisbach", "", false, "1020", "0.95"},
        {"750 DRY", "Hazen Williams", "26.7", false, "", ""},
    };
    for (const auto& c : cases) {
        const PressureLossState st = openPressureLoss(c.fluid, "26.7");
        EXPECT_EQ(st.equation, c.equation) << c.fluid;
        EXPECT_EQ(st.temperature, c.temperature) << c.fluid;
        EXPECT_EQ(st.temperatureEnabled, c.enabled) << c.fluid;
        EXPECT_EQ(st.density, c.density) << c.fluid;
        EXPECT_EQ(st.viscosity, c.viscosity) << c.fluid;
    }
    // When no row matched, confirming returns the text unchanged; an NFPA 750 text with extras
    // becomes a plain DWF text using its row's values.
    EXPECT_EQ(confirmPressureLoss(openPressureLoss("DWF DENS=998.8 VISC=1.1", "21.1")), "DWF DENS=998.8 VISC=1.1");
    EXPECT_EQ(confirmPressureLoss(openPressureLoss("NFPA 750 SG=1.2 #4", "21.1")), "DWF DENS=999.9 VISC=1.5");
    EXPECT_EQ(confirmPressureLoss(openPressureLoss("Water", "21.1")), "Water");
}

TEST(FluidText, PickingEquationAndTemperature) {
    PressureLossState st = openPressureLoss("Water", "");
    // With the temperature cleared, picking Darcy-Weisbach enables the box and fills in 21.1 and
    // its row.
    st.temperature.clear();
    st.equation = "Darcy-Weisbach";
    pickEquation(st);
    EXPECT_TRUE(st.temperatureEnabled);
    EXPECT_EQ(st.temperature, "21.1");
    EXPECT_EQ(confirmPressureLoss(st), "DWF DENS=998.0 VISC=0.95");
    st.temperature = "20"; // typed: nothing changes
    pickTemperature(st);
    EXPECT_EQ(st.density, "998.0");
    st.temperature = "37.8";
    // Picking 37.8 from the list loads its row, while a typed temperature does not.
    pickTemperature(st);
    EXPECT_EQ(confirmPressureLoss(st), "DWF DENS=993.6 VISC=0.66");
    st.equation = "Hazen Williams";
    // Going back to Hazen Williams disables the temperature box, and confirming then gives
    // "Water".
    pickEquation(st);
    EXPECT_FALSE(st.temperatureEnabled);
    EXPECT_EQ(st.density, "993.6") << "kept on screen";
    EXPECT_EQ(confirmPressureLoss(st), "Water");
    // The equation name is compared with its case, so a lowercase name confirms as Water.
    st.equation = "darcy-weisbach";
    EXPECT_EQ(confirmPressureLoss(st), "Water");
}

TEST(InstallOptions, TicksAndTags) {
    using T = std::array<bool, InstallOptionCount>;
    const T all{true, true, true, true, true}, none{};
    // Ticked tags are placed in front of the text in a fixed order, each followed by a blank.
    EXPECT_EQ(applyInstallOptions("1", all), "-4MRH -SH Pendent -AC -FC 1");
    EXPECT_EQ(readInstallOptions("-FC 1"), (T{true, false, false, false, false}));
    EXPECT_EQ(applyInstallOptions("-FC 1", none), "1");
    // Taking out a whole tag leaves the blanks on either side of it, hence two spaces.
    EXPECT_EQ(applyInstallOptions("1 -FC 2", none), "1  2");
    EXPECT_EQ(readInstallOptions("-lc 1 +WR"), none);
    // Ticking only the second option puts "-AC " in front and keeps the rest as typed.
    EXPECT_EQ(applyInstallOptions("-lc 1 +WR", T{false, true, false, false, false}), "-AC -lc 1 +WR");
    EXPECT_EQ(applyInstallOptions("", none), "");
}

// Detection finds a tag anywhere in any letter case; removal takes out only
// whole tags in their own case, so the designer's words stay as typed.
TEST(InstallOptions, OnlyWholeTagsAreRemoved) {
    using T = std::array<bool, InstallOptionCount>;
    const T none{}, pendent{false, false, true, false, false}, stop{true, false, false, false, false};
    EXPECT_EQ(readInstallOptions("PENDENT 1"), pendent);
    // "Independent" contains "pendent", so detection ticks Pendent for it.
    EXPECT_EQ(readInstallOptions("Independent 1"), pendent);
    struct Case {
        const char* text;
        T ticked;
        const char* result;
    } cases[] = {
        {"Independent 1", none, "Independent 1"},
        {"Independent 1", pendent, "Pendent Independent 1"},
        {"Pendent Independent 1", none, "Independent 1"},
        {"Pendents 1 Pendent", none, "Pendents 1"},
        {"PENDENT 1", none, "PENDENT 1"},
        {"PENDENT 1", pendent, "Pendent PENDENT 1"},
        {"-fcX -4mrh", none, "-fcX -4mrh"},
        {"-FCX", stop, "-FC -FCX"},
        {"Zone-AC2 -AC 3", none, "Zone-AC2  3"},
        {"-SH -SH 1 -4MRH", none, "1"},
    };
    // Each text is rebuilt from its ticks; an untouched lookalike and a tag in another case are
    // both kept.
    for (const Case& c : cases) EXPECT_EQ(applyInstallOptions(c.text, c.ticked), c.result) << c.text;
}

} // namespace
} // namespace qor
