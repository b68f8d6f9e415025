// The mini calculator's three hand calculations, as the texts its labels
// show: Hazen-Williams friction loss and velocity of one pipe, density and
// pressure of a nozzle from its k factor, and the k factor and flow of a
// drilled hole. Values are single precision, as the sliders hold them.
#pragma once
#include <string>

namespace qor {

// The Hazen-Williams C a slider value stands for: multiples of 10 from 80 to
// 160 (the lowest band ends at 86).
int snapHazenC(int sliderValue);

struct FrictionTexts {
    std::string length, flow, bore, factor, result; // Label1..Label5
};
// c is the C used for the result; shownC the C the factor label shows.
FrictionTexts frictionTexts(int lengthM, int flowLpm, int boreMm, int c, int shownC);

struct NozzleTexts {
    std::string kValue, flow, area, result; // Label9, Label10, Label12, Label11
};
NozzleTexts nozzleTexts(int k, int flowLpm, int areaTenthsM2);

struct DrillHoleTexts {
    std::string diameter, pressure, result; // Label7, Label8, Label6
};
DrillHoleTexts drillHoleTexts(int diameterTenthsMm, int pressureTenthsBar);

} // namespace qor
