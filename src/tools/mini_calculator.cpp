/*
 * Turns the mini calculator's slider values into label texts for three hand calculations:
 * Hazen-Williams friction loss and velocity of a pipe, a nozzle's density and pressure from its k
 * factor, and a drilled hole's k factor and flow. Each function only computes and formats its own
 * inputs; none keeps state between calls.
 */
#include "tools/mini_calculator.h"

#include <cmath>

#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {
std::string trimmed(float value, int width, int decimals) { return Trim(fmtNum(value, width, decimals)); }
} // namespace

// Bands of ten round each multiple: 120 gives 100 + 10 * (25 / 10) = 120, 154 gives 150 and 155 or
// more gives 160; below 95 only 80 or 90 come back.
int snapHazenC(int c) {
    if (c < 86) return 80;
    if (c < 95) return 90;
    if (c >= 155) return 160;
    // 95..104 -> 100, 105..114 -> 110 ... 145..154 -> 150
    return 100 + 10 * ((c - 95) / 10);
}

FrictionTexts frictionTexts(int lengthM, int flowLpm, int boreMm, int c, int shownC) {
    const float L = float(lengthM), Q = float(flowLpm), d = float(boreMm), C = float(c);
    const float pf = 605000.0f * L * std::pow(Q, 1.85f) / std::pow(C, 1.85f) / std::pow(d, 4.87f);
    const float v = Q / (0.04712f * d * d);
    FrictionTexts t;
    t.length = numText(lengthM) + " m pipe length carrying";
    t.flow = numText(flowLpm) + " L/min flowing in a";
    t.bore = numText(boreMm) + " mm pipe bore with a";
    t.factor = "Hazen-Williams 'C' factor of" + numText(shownC);
    t.result = "has a pressure drop of " + trimmed(pf, 15, 3) + " bar and a" + " velocity of " + trimmed(v, 12, 1) +
               " m/s";
    return t;
}

NozzleTexts nozzleTexts(int k, int flowLpm, int areaTenthsM2) {
    const float K = float(k), Q = float(flowLpm), A = float(areaTenthsM2) / 10.0f;
    const float density = Q / A;
    // Inverts Q = K * sqrt(p): k 80 with 80 L/min gives 1.000 bar, and an area of 120 tenths (12.0
    // sq.m) gives a density of 6.67 mm/min.
    const float p = (Q / K) * (Q / K);
    NozzleTexts t;
    t.kValue = "'k' value of " + numText(k) + " with a";
    t.flow = "flow of " + numText(flowLpm) + " L/min";
    t.area = "covering an area of " + trimmed(A, 8, 1) + " sq.m";
    t.result = "gives a density of " + trimmed(density, 9, 2) + " mm/min and requires a" + " pressure of " +
               trimmed(p, 9, 3) + " bar";
    return t;
}

DrillHoleTexts drillHoleTexts(int diameterTenthsMm, int pressureTenthsBar) {
    const float h = float(diameterTenthsMm) / 10.0f, P = float(pressureTenthsBar) / 10.0f;
    const float f = h / 25.4f / 12.0f;
    const float a = f * 3.1415926f * f / 4.0f;
    const float q5 = a * 0.61f * std::sqrt(2.0f * 32.16f * 5.0f * 32.16f);
    // Dividing by sqrt(5) turns the flow worked out for the fixed 5 in q5 into a factor, so the
    // flow at any pressure is k * sqrt(P).
    const float k = q5 * 28.3168f * 60.0f / std::sqrt(5.0f);
    const float flow = k * std::sqrt(P);
    DrillHoleTexts t;
    t.diameter = fmtNum(h, 4, 1) + " mm drill hole diameter at";
    t.pressure = fmtNum(P, 4, 1) + " bar pressure";
    t.result = "gives a 'k' factor of " + trimmed(k, 9, 2) + " and a" + " flow rate of " + trimmed(flow, 9, 1) +
               " L/min";
    return t;
}

} // namespace qor
