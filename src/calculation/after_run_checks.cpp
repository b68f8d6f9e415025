// After-run checks of an interactive run: the elapsed time on the monotonic
// clock, the warnings about a slow balance, an implausible duty, a flow
// beyond the supply curve, a short density over the most remote heads and
// pipes ending almost without pressure, the limit lists, and the overall flow
// balance error. None of them stops the run.
#include <chrono>
#include <cmath>
#include <string>

#include "calculation/calc_results.h"
#include "calculation/results_internal.h"
#include "core/format.h"
#include "core/supply_curve.h"
#include "platform/numbers.h"
#include "platform/uihost.h"

namespace qor {

using results::single;

namespace {

std::string remoteDensityPrompt(const Session& s) {
    const auto& fv = s.FloatVars;
    const std::string nl = "\r\n";
    std::string t = "Total area of head node numbers";
    for (int k = 0; k < 4; ++k)
        t += numText((long long)s.IntVars[iv::RemoteHeadNodeNumbers + k]);
    t += " divided by 4 only comes to" + fmtNum(fv[fv::RemoteMeanHeadArea], 7, 3) + " sq.m.";
    t += " but is actually " + fmtNum(fv[fv::RemoteHeadsArea], 7, 3) + " sq.m in plan view";
    t += " and so the density over the four most remotest heads is" + fmtNum(fv[fv::RemoteHeadsDensity], 6, 2) +
         " mm/min";
    t += " and not the" + fmtNum(fv[fv::RemoteDesignDensity], 6, 2) + " mm/min specified." + nl + nl;
    t += "Check you have the right lengths / directions of the pipes supplying these heads." + nl + nl;
    t += std::string("Then check you have the right head areas specified - the program cannot") +
         " calculate these as it does not know where the walls / partitions / obstructions etc" +
         " are and so relies on you to enter the correct values." + nl + nl;
    t += "You may need to adjust the density of " + s.ProjectLines[hl::DesignDensity] + " mm/min specified" +
         " to allow for the insufficient water over one or more" +
         " of these heads because they cover a smaller area than the rest. Try increasing" +
         " the density question (under 'Edit' 'Design Area') value by (say) 0.1 mm/min and then recalculating." + nl +
         nl;
    t += std::string("You will still get this warning message but should check that the actual density") + " of" +
         fmtNum(fv[fv::RemoteHeadsDensity], 6, 2) + " mm/min exceeds the density you really want.";
    return t;
}

} // namespace

void afterRunChecks(CalcRun& run, ResultsState& st) {
    Session& s = run.s;
    auto& fv = s.FloatVars;

    // Elapsed seconds of the computation, on a clock that midnight and clock
    // changes do not move.
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count();
    if (elapsed < 0.01) elapsed = 0.01;
    fv[fv::CalcStartTime] = single(elapsed);

    if (run.IterationCount > 88)
        msgBox(s, "QOR has not been able to hydraulic balancing this project", MsgButtons::OK, MsgIcon::Exclamation,
               "Calculation Error - 1");

    const float flow = float(fv[fv::SourceFlow]);
    const float pressure = float(fv[fv::SourcePressure]);
    if (flow > 32000.0f || pressure > 300.0f || float(fv[fv::HighestVelocity]) > 50.0f)
        msgBox(s, std::string("These seem a bit high!") + "\r\n\r\n" + "Perhaps wrong density or head 'k' factors" +
                   " or some pipes are far too small.",
               MsgButtons::OK, MsgIcon::Question,
               "Source duty =" + fmtNum(fv[fv::SourceFlow], 9, 0) + " L/min at" + fmtNum(fv[fv::SourcePressure], 9, 3) +
                   " bars" + " with max velocity =" + fmtNum(fv[fv::HighestVelocity], 6, 1) + " m/s");

    if (s.IntVars[iv::SupplyCurveExceeded] == 1) {
        // The point whose pressure the balance took: the curve's last, as
        // the balance reads it (a step of two points of one flow included).
        const auto& pts = s.WaterSupplyPoints.at(std::size_t(run.SupplyRow));
        const int last = supplyCurveLastPoint(supplyCurveFlows(pts));
        msgBox(s, "Your specified water supply / pump curve only goes up to" + fmtNum(pts[std::size_t(2 * (last - 1))], 9, 0) +
                   " L/min at" + fmtNum(pts[std::size_t(2 * (last - 1) + 1)], 9, 3) + " bars so this value" +
                   " has been taken as the source pressure",
               MsgButtons::OK, MsgIcon::Question,
               "Source flow =" + fmtNum(fv[fv::SourceFlow], 9, 0) + " L/min is off pump curve");
    }

    if (float(fv[fv::RemoteHeadsDensity]) < float(fv[fv::RemoteDesignDensity]) - 0.01f) {
        const std::string title =
            "Actual density of coverage is" + fmtNum(fv[fv::RemoteHeadsDensity], 7, 2) + " mm/min over 4 most remotest heads";
        const std::string prompt = remoteDensityPrompt(s);
        const int nfpa = s.IntVars[iv::PipeDataNfpaType];
        if (nfpa != 2 && nfpa != 3) msgBox(s, prompt, MsgButtons::OK, MsgIcon::Critical, title);
    }

    calcResultsUi(run.s).showLimitLists(run);

    // Flow balance. A zero source flow leaves the ratio undefined: with
    // heads flowing the balance is reported as wholly out (100 %), which the
    // accuracy check of the summary flags, instead of failing the run.
    const double outflow = fv[fv::ComputedOutflow];
    double balance;
    if (s.IntVars[iv::HeadCount] == 0) balance = 0;
    else if (fv[fv::SourceFlow] == 0) balance = outflow == 0 ? 0 : 100;
    else balance = std::fabs(100.0 - outflow * 100.0 / fv[fv::SourceFlow]);
    fv[fv::FlowBalanceError] = single(balance);

    int low = 0;
    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p)
        if (float(s.net.PipeFloats(p, pf::EndPressure)) < 0.1f) ++low;
    if (low > 0)
        msgBox(s, "There are" + numText((long long)low) + " pipes with end pressures less than 0.1 bar", MsgButtons::OK,
               MsgIcon::Critical, "Source duty is not high enough");
    (void)st;
}

} // namespace qor
