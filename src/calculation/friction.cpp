// Pipe friction: the drop of one pipe at its present flow, called after
// every change of a flow or of a pipe's constants.
#include "calculation/friction.h"

#include <cmath>

#include "calculation/calc_internal.h"

namespace qor {

// The searches in LookupFrictionFactor need row 0 (columns 1..8) and column 0 (rows 1..18) to rise
// in order, as they do here.
const float FrictionFactorTable[19][9] = {
    {0.0f, 1E-08f, 0.00001f, 0.00002f, 0.00004f, 0.00006f, 0.00008f, 0.0001f, 0.0002f},
    {4000.0f, 0.0400f, 0.0400f, 0.0400f, 0.0400f, 0.0400f, 0.0400f, 0.0400f, 0.0400f},
    {10000.0f, 0.0310f, 0.0310f, 0.0310f, 0.0310f, 0.0310f, 0.0310f, 0.0310f, 0.0310f},
    {20000.0f, 0.0258f, 0.0258f, 0.0258f, 0.0258f, 0.0258f, 0.0258f, 0.0260f, 0.0262f},
    {40000.0f, 0.0220f, 0.0220f, 0.0220f, 0.0220f, 0.0220f, 0.0224f, 0.0226f, 0.0226f},
    {60000.0f, 0.0200f, 0.0200f, 0.0200f, 0.0200f, 0.0200f, 0.0200f, 0.0200f, 0.0210f},
    {80000.0f, 0.0190f, 0.0190f, 0.0190f, 0.0190f, 0.0190f, 0.0190f, 0.0190f, 0.0200f},
    {100000.0f, 0.0180f, 0.0180f, 0.0182f, 0.0184f, 0.0186f, 0.0187f, 0.0188f, 0.0190f},
    {200000.0f, 0.0155f, 0.0155f, 0.0156f, 0.0157f, 0.0160f, 0.0163f, 0.0165f, 0.0172f},
    {400000.0f, 0.0137f, 0.0138f, 0.0140f, 0.0142f, 0.0144f, 0.0147f, 0.0149f, 0.0158f},
    {600000.0f, 0.0126f, 0.0127f, 0.0130f, 0.0133f, 0.0137f, 0.0140f, 0.0142f, 0.0153f},
    {800000.0f, 0.0121f, 0.0122f, 0.0124f, 0.0128f, 0.0132f, 0.0136f, 0.0138f, 0.0150f},
    {1E+06f, 0.0117f, 0.0118f, 0.0121f, 0.0126f, 0.0129f, 0.0133f, 0.0136f, 0.0147f},
    {2E+06f, 0.0104f, 0.0106f, 0.0110f, 0.0116f, 0.0121f, 0.0125f, 0.0128f, 0.0142f},
    {4E+06f, 0.0094f, 0.0098f, 0.0102f, 0.0110f, 0.0117f, 0.0120f, 0.0124f, 0.0140f},
    {6E+06f, 0.0087f, 0.0095f, 0.0098f, 0.0108f, 0.0114f, 0.0118f, 0.0123f, 0.0139f},
    {8E+06f, 0.0084f, 0.0092f, 0.0097f, 0.0106f, 0.0113f, 0.0117f, 0.0122f, 0.0138f},
    {1E+07f, 0.0081f, 0.0090f, 0.0096f, 0.0105f, 0.0112f, 0.0115f, 0.0120f, 0.0138f},
    {1E+08f, 0.0060f, 0.0080f, 0.0090f, 0.0099f, 0.0110f, 0.0115f, 0.0120f, 0.0138f},
};

// k grows in proportion to sg and total length, and falls with the C factor to the 1.85 power and
// with the bore to the 4.87 power.
double HazenWilliamsCoefficient(double sg, double totalLength, double cFactor, double bore) {
    return calc::divide(605000.0 * sg * totalLength, std::pow(cFactor, 1.85) * std::pow(bore, 4.87));
}

double DarcyFrictionFactor(double r, double re) {
    // -2 log10(x) written as a natural logarithm times -0.86858896; A, B and C
    // are kept in single precision, as the worked results expect.
    auto m2log10 = [](double x) {
        // Written as !(x > 0) so that a NaN argument throws just as zero and negatives do, instead
        // of passing a NaN factor on.
        if (!(x > 0)) throw QorError(err::InvalidProcedureCall, "QOR", "Invalid procedure call or argument");
        return -0.86858896 * std::log(x);
    };
    // Three estimates, each feeding the next: A starts from 12/re, and B and C use 2.51 times the
    // previous estimate over re.
    const float a = float(m2log10(r / 3.7 + calc::divide(12.0, re)));
    const float b = float(m2log10(r / 3.7 + calc::divide(2.51 * a, re)));
    const float c = float(m2log10(r / 3.7 + calc::divide(2.51 * b, re)));
    const double A = a, B = b, C = c;
    // Serghides' acceleration combines the three estimates, and the friction factor is the inverse
    // square of the result.
    const double inner = A - calc::divide((B - A) * (B - A), C - 2.0 * B + A);
    return calc::divide(1.0, inner * inner);
}

double LookupFrictionFactor(double r, double re) {
    const auto& T = FrictionFactorTable;
    // i becomes the first column whose roughness is at least r; a roughness above every column
    // keeps i at 8 and extrapolates past the last column.
    int i = 8;
    for (int c = 1; c <= 8; ++c) {
        if (T[0][c] >= r) {
            i = c;
            break;
        }
    }
    // Below the first column there is no column to the left: use the first
    // two columns (column 0 holds Reynolds numbers, not factors).
    if (i < 2) i = 2;
    // Reynolds numbers at or below 4100 are read as 4100, so row 1 (4000) never matches and j is
    // at least 2. With re 4100 and any r, f1 is 0.04, f2 is 0.031, and the result is 0.031 + 0.009
    // × 0.983 ≈ 0.0399.
    if (re <= 4100) re = 4100;
    int j = 18;
    for (int row = 1; row <= 18; ++row) {
        if (T[row][0] >= re) {
            j = row;
            break;
        }
    }
    if (j < 2) j = 2;
    // w is the fraction of the way from column i-1 to column i: r 0.00003 finds i 4 and gives w
    // 0.5.
    const double w = (r - T[0][i - 1]) / (double(T[0][i]) - T[0][i - 1]);
    const double f1 = T[j - 1][i - 1] + (double(T[j - 1][i]) - T[j - 1][i - 1]) * w;
    const double f2 = T[j][i - 1] + (double(T[j][i]) - T[j][i - 1]) * w;
    return f2 + (f1 - f2) * (re - T[j][0]) / (double(T[j - 1][0]) - T[j][0]);
}

double darcyWeisbachDrop(CalcRun& run, int p, double q, int rule) {
    const Session& s = run.s;
    auto& net = run.net;
    const int type = net.PipeInts(p, pi::PipeType);
    const double d = calc::pipeBore(run, p);
    const double rho = s.FloatVars[fv::FluidDensity];
    const double mu = s.FloatVars[fv::FluidViscosity];
    // Built from |q|, so flow in either direction gets the same friction factor.
    double re = calc::divide(21.22 * std::fabs(q) * rho, d * mu);
    const double eps = s.pipeData.PipeMaterialTable.at(type).at(pmt::Roughness);
    const double r = calc::divide(eps, d);
    double f;
    if (rule == 2) {
        // Rule 2 floors Reynolds at 40000 before Serghides; rule 1 passes the raw figure, and the
        // lookup floors it at 4100.
        if (re <= 40000) re = 40000;
        f = DarcyFrictionFactor(r, re);
    } else {
        f = LookupFrictionFactor(r, re);
    }
    // Because q is squared, the drop is never negative, whatever the direction of flow.
    return calc::divide(2.252 * f * net.PipeFloats(p, pf::TotalLength) * rho * q * q, std::pow(d, 5));
}

} // namespace qor
