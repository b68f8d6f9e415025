// The second half of the calculation summary text: the totals of the four
// most remote heads, the extremes, the fluid constants, the hydraulic
// gradient, the duty in other units, the velocity profile, the accuracy
// figures with their limits, the friction method, the calculation time and
// the closing line. A failed accuracy check marks the run as not balanced.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include "calculation/calc_results.h"
#include "checker/pipe_line.h"
#include "calculation/results_internal.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/uihost.h"

namespace qor {

using results::single;

namespace {

const std::string Repeat = "                    : ";

void line(ResultsState& st, const std::string& text) {
    st.text += text;
    st.text += "\r\n";
}

// Label of 22 characters, the value, then the unit text with its own blanks.
void value(ResultsState& st, const std::string& label, double v, int width, int decimals, const std::string& unit) {
    line(st, label + fmtNum(single(v), width, decimals) + unit);
}

// Accuracy line with its limit: a value above the limit (both taken in single
// precision) adds the warning and marks the run as not balanced.
void checked(ResultsState& st, const std::string& label, double v, const std::string& unit, double limit,
             const std::string& warning) {
    value(st, label, v, 11, 5, unit);
    if (float(v) > float(limit)) {
        line(st, warning);
        st.NotBalanced = true;
    }
}

} // namespace

void summaryClosing(CalcRun& run, ResultsState& st) {
    Session& s = run.s;
    auto& fv = s.FloatVars;
    const auto& iv = s.IntVars;

    if (fv[fv::RemoteHeadsDensity] > 0) {
        value(st, " Total flow to heads: ", fv[fv::RemoteHeadsFlow], 9, 3, " L/min");
        value(st, "  Area between heads: ", fv[fv::RemoteHeadsArea], 9, 3, " sq.m");
        value(st, " Total 4 mrhs area/4: ", fv[fv::RemoteMeanHeadArea], 9, 3, " sq.m");
        value(st, " Density over 4 mrhs: ", fv[fv::RemoteHeadsDensity], 9, 3, " mm/min");
        value(st, "   Specified density: ", fv[fv::RemoteDesignDensity], 9, 3, " mm/min");
        value(st, " Density over 4 mrhs: ", fv[fv::RemoteHeadsDensity] / 40.746, 9, 3, " US.GPM/sq.ft");
        value(st, "   Specified density: ", fv[fv::RemoteDesignDensity] / 40.746, 9, 3, " US.GPM/sq.ft");
    }

    value(st, "   Min. head density: ", fv[fv::LowestHeadDensity], 9, 3, " mm/min");
    value(st, "   Max. head density: ", fv[fv::HighestHeadDensity], 9, 3, " mm/min");
    value(st, "      Min. head flow: ", fv[fv::LowestHeadFlow], 9, 3, " L/min");
    value(st, "      Max. head flow: ", fv[fv::HighestHeadFlow], 9, 3, " L/min");
    value(st, "  Min. head pressure: ", fv[fv::LowestHeadPressure], 9, 3, " bar");
    value(st, "  Max. head pressure: ", fv[fv::HighestHeadPressure], 9, 3, " bar");
    value(st, " Min. pipe flow rate: ", fv[fv::LowestPipeFlow], 9, 3, " L/min");
    value(st, " Max. pipe flow rate: ", fv[fv::HighestPipeFlow], 9, 3, " L/min");
    value(st, "       Min. velocity: ", fv[fv::LowestVelocity], 9, 3, " m/s");
    value(st, "       Max. velocity: ", fv[fv::HighestVelocity], 9, 3, " m/s");
    value(st, Repeat, fv[fv::HighestVelocity] * 3.2808, 9, 3, " ft/sec");
    value(st, "Max. vel thro valves: ", fv[fv::HighestValveVelocity], 9, 3, " m/s");
    value(st, "  Min. pipe pressure: ", fv[fv::LowestPipeDrop], 9, 3, " bar");
    value(st, "  Max. pipe pressure: ", fv[fv::HighestPipeDrop], 9, 3, " bar");
    value(st, "  Min. pressure drop: ", fv[fv::LowestLossPerMetre], 9, 3, " mb/m");
    value(st, "  Max. pressure drop: ", fv[fv::HighestLossPerMetre], 9, 3, " mb/m");
    value(st, "   Min. equiv length: ", fv[fv::ShortestEqLength], 9, 3, " m");
    value(st, "   Max. equiv length: ", fv[fv::LongestEqLength], 9, 3, " m");
    const int nfpa = iv[iv::PipeDataNfpaType];
    if (nfpa == 2 || nfpa == 3) line(st, "       NFPA/FM Rules: HW 'C's may be changed");
    value(st, "      Metres to bars: ", fv[fv::WaterMetresPerBar], 9, 3, "");
    value(st, "         SG of fluid: ", fv[fv::FluidSg], 9, 3, "");

    fv[fv::AreaCovered] = iv[iv::HeadSelectionOn] == 1 ? fv[fv::OperatingHeadArea] : fv[fv::TotalHeadArea];
    const double area = fv[fv::AreaCovered];
    const float designFlow = float(area * designDensityNumber(s.ProjectLines[hl::DesignDensity]));
    const double sprinklerFlow = fv[fv::SourceFlow] - fv[fv::TotalHydrantFlow];
    // A design flow so small (a density of 1e-38 mm/min) that the gradient
    // is beyond any figure has none to show, as a design flow of 0.
    if (designFlow > 0) {
        const double gradient = sprinklerFlow / designFlow * 100.0 - 100.0;
        if (std::fabs(gradient) <= FLT_MAX) value(st, "  Hydraulic gradient: ", gradient, 9, 3, " %");
    }

    value(st, "   Sum of head flows: ", fv[fv::ComputedOutflow], 9, 3, " L/min");
    value(st, "    Source flow rate: ", fv[fv::SourceFlow], 9, 3, " L/min");
    value(st, Repeat, fv[fv::SourceFlow] * 0.06, 9, 3, " m3/hr");
    value(st, Repeat, fv[fv::SourceFlow] * 0.219969, 9, 3, " gpm");
    value(st, Repeat, fv[fv::SourceFlow] / 3.785, 9, 3, " US.GPM");
    value(st, "     Source pressure: ", fv[fv::SourcePressure], 9, 3, " bar");
    value(st, Repeat, fv[fv::SourcePressure] * 100.0, 9, 3, " kPa");
    value(st, Repeat, fv[fv::SourcePressure] * 14.5038, 9, 3, " psi");
    value(st, "  Total area covered: ", area, 9, 3, " sq.m");
    value(st, Repeat, area * 10.7636, 9, 3, " sq.ft");
    if (float(area) > 1.0f) value(st, "     Average density: ", sprinklerFlow / area / 40.746, 9, 3, " US.GPM/sq.ft");

    // The profile stops at the top band; HighestVelocity itself keeps the
    // real figure for the reports.
    line(st, "    Velocity profile:   Pipes      Total no");
    const int top = int(std::floor(std::min(fv[fv::HighestVelocity], double(MaxVelocityCap))));
    for (int b = 0; b <= top; ++b) {
        int total = 0;
        for (int k = b; k <= top; ++k)
            total += st.VelocityBandCounts[std::size_t(k)];
        line(st, fmtNum(b, 9, 0) + " to" + fmtNum(b + 1, 3, 0) + " m/s : " +
                     fmtNum(st.VelocityBandCounts[std::size_t(b)], 5, 0) + fmtNum(total, 13, 0));
    }

    st.NotBalanced = false;
    value(st, "   No. of iterations: ", iv[iv::IterationsUsed], 5, 0, "");
    value(st, "   Relaxation factor: ", run.NozzleFactor, 11, 5, "");
    checked(st, "Max. node flow error: ", fv[fv::LastHeadFlowChange], " L/min", 0.1, "  WARNING   Must be <= 0.1 L/min");
    // The pipes' check uses the limit its warning names, the tolerance the
    // balance itself converges to.
    checked(st, " Pipes max. pd error: ", fv[fv::LastPressureMismatch], " bar", 0.001, "  WARNING   Must be < 0.001 bar");
    checked(st, " Heads max. pd error: ", fv[fv::HeadPressureMismatch], " bar", 0.001, "  WARNING   Must be < 0.001 bar");
    value(st, " Max. error in loops: ", fv[fv::LoopImbalance], 11, 5, " bar");
    checked(st, "Overall flow balance: ", fv[fv::FlowBalanceError], " %", 1.0, "  WARNING   Must be < 1%");

    if (st.NotBalanced) {
        msgBox(s, "The calculation has fail to balance please check the Calculation Summary", MsgButtons::OK,
               MsgIcon::Critical, "Calculation Error");
        st.text = "*** Warring this calculation has not balanced ***\r\n\r\n" + st.text;
    }

    if (iv[iv::Schedule40PipeType] > 0) line(st, "NFPA Eqn 6-4.3.1 used for non Sch 40 pipes");
    const int rule = iv[iv::PressureLossRule];
    if (rule > 0) {
        line(st, "");
        line(st, rule == 1 ? "Darcy Weisbach (Moody):" : "Darcy Weisbach:");
        value(st, "            Density : ", fv[fv::FluidDensity], 9, 3, "   kg/m3");
        value(st, "          Viscosity : ", fv[fv::FluidViscosity], 9, 3, "   centipoise");
        line(st, "");
    }
    value(st, "    Calculation time: ", fv[fv::CalcStartTime], 9, 3, "   secs");

    st.text += "\r\nEnd of summary for " + s.sd[sdv::ProjectFilePath] + "\r\n";
    s.sd[sdv::CalcSummaryText] = std::move(st.text);
    st.text.clear();
}

} // namespace qor
