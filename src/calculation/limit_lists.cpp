/*
 * Builds and shows the warning lists of a finished calculation: three pipe lists tested against
 * the velocity and pressure-drop limits, then three head lists tested against pressure, density
 * and flow. Each list walks the pipe or head table from 1 and marks every entry it lists (PipeMark
 * set to 1, HeadOrifice stored as minus its absolute value). It formats one fixed-width line per
 * listed entry into a ListRun. showList publishes only a list that has at least one entry, then
 * calls show. LimitsListMode switches from 2 to 3 between the pipe and head lists, and
 * limitWindowCaption and limitWindowStatus choose their text by that mode.
 */
#include "calculation/limit_lists.h"

#include <cmath>

#include "calculation/calc_columns.h"
#include "calculation/results_internal.h"
#include "core/format.h"
#include "platform/numbers.h"

namespace qor {

namespace {

// Two-line column headers joined by CR LF; runLimitLists puts one in ProgressColumnHeader before
// the pipe lists and the other before the head lists.
constexpr const char* PipeHeader = " N o d e s   Size  F l o w   Vel   Eq.len  Pressure\r\n"
                                   "Start   End   mm    L/min    m/s      m    drop bars";
constexpr const char* HeadHeader = "Head  F l o w  Area  Density mm/min   Pressure bars\r\n"
                                   "node   L/min   sq.m  Reqd    Actual   Reqd   Actual";

// Strips leading blanks only; an empty or all-blank text gives an empty string. It drops the
// padding that fmtNum puts in front of the duty numbers.
std::string leftTrim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Values are compared as the single-precision tables hold them.
double f(double v) { return double(float(v)); }

// count counts every listed entry, even after text has stopped growing. A line is appended while
// text is at most LimitListTextMax long, so the last line can overrun it: at 59,990 characters a
// 50-character line is still added, giving 60,040, and nothing more is appended.
struct ListRun {
    int count = 0;
    std::string text;
    void add(const std::string& line) {
        ++count;
        if (text.size() <= LimitListTextMax) text += line;
    }
};

// An empty list sets no register and does not call show. Otherwise the count is written straight
// before the title, which starts with a blank, so the message reads like "3 pipes with velocities
// under ...".
void showList(Session& s, const ListRun& list, const std::string& title,
              const std::function<void(Session&)>& show) {
    if (list.count == 0) return;
    s.sd[sdv::ProgressMessage] = numText((long long)list.count) + title;
    s.sd[sdv::LimitListText] = list.text;
    if (show) show(s);
}

} // namespace

// Flow and friction drop are printed as absolute values. Velocity and equivalent length are
// printed as stored.
std::string pipeLimitLine(const Session& s, int p) {
    const auto& n = s.net;
    return fmtNum(n.PipeInts(p, pi::StartNode), 5, 0) + fmtNum(n.PipeInts(p, pi::EndNode), 6, 0) +
           fmtNum(n.PipeInts(p, pi::NominalSize), 5, 0) + fmtNum(std::fabs(n.PipeFloats(p, pf::PipeFlow)), 9, 1) +
           fmtNum(n.PipeFloats(p, pf::Velocity), 8, 2) + fmtNum(n.PipeFloats(p, pf::TotalLength), 8, 2) +
           fmtNum(std::fabs(n.PipeFloats(p, pf::FrictionDrop)), 9, 3) + "\r\n";
}

// When the area is not above 0.001 in single precision, both densities print as 0. Otherwise
// actual density is flow over area, for example 80 L/min over 12 sq.m gives 6.67 mm/min.
std::string headLimitLine(const Session& s, int h) {
    const auto& n = s.net;
    const double area = n.HeadFloats(h, hf::HeadArea);
    const double flow = n.HeadFloats(h, hf::HeadFlow);
    // The same single-precision test as the density list uses, so a head listed there shows a
    // non-zero required density.
    const bool hasArea = float(area) > 0.001f;
    const double required = hasArea ? n.HeadFloats(h, hf::HeadDensity) : 0.0;
    const double actual = hasArea ? flow / area : 0.0;
    return fmtNum(headNodeOf(s, h), 4, 0) + fmtNum(flow, 8, 1) + fmtNum(area, 7, 3) + fmtNum(required, 6, 1) +
           fmtNum(actual, 10, 2) + fmtNum(n.HeadFloats(h, hf::HeadMinPressure), 7, 2) +
           fmtNum(n.HeadFloats(h, hf::HeadPressure), 9, 3) + "\r\n";
}

void runLimitLists(Session& s, const std::function<void(Session&)>& show) {
    auto& net = s.net;
    const auto& fv = s.FloatVars;

    // Mode 2 is set before any pipe list is shown, so the window reads the pipe caption and
    // status.
    s.IntVars[iv::LimitsListMode] = 2;
    s.sd[sdv::ProgressCaption] = "Source duty = " + leftTrim(fmtNum(fv[fv::SourceFlow], 9, 0)) + " L/min at " +
                                 leftTrim(fmtNum(fv[fv::SourcePressure], 9, 3)) + " bars";
    s.sd[sdv::ProgressColumnHeader] = PipeHeader;

    const int pipes = s.IntVars[iv::PipeCount];
    // listed is a predicate on the pipe number; only pipes it accepts are marked and written.
    auto pipeList = [&](auto listed, const std::string& title) {
        ListRun list;
        for (int p = 1; p <= pipes; ++p) {
            if (!listed(p)) continue;
            net.PipeInts(p, pi::PipeMark) = 1;
            list.add(pipeLimitLine(s, p));
        }
        showList(s, list, title, show);
    };
    // The limits and the tested values are both rounded through float. A velocity equal to a limit
    // is listed, because the tests use <= and >=.
    const double minVelocity = f(fv[fv::MinVelocity]);
    const double maxVelocity = f(fv[fv::MaxVelocity]);
    const double maxDrop = f(fv[fv::MaxPressureDrop]);
    pipeList([&](int p) { return f(net.PipeFloats(p, pf::Velocity)) <= minVelocity; },
             " pipes with velocities under" + fmtNum(minVelocity, 6, 2) + " m/s");
    pipeList([&](int p) { return f(net.PipeFloats(p, pf::Velocity)) >= maxVelocity; },
             " pipes with velocities over" + fmtNum(maxVelocity, 6, 2) + " m/s");
    // Friction drop is compared unsigned, so a drop against the flow direction is tested by its
    // size.
    pipeList([&](int p) { return f(std::fabs(net.PipeFloats(p, pf::FrictionDrop))) >= maxDrop; },
             " pipes with pressure drops over" + fmtNum(maxDrop, 6, 2) + " bar");

    // The head header and mode 3 replace the pipe ones before any head list is shown.
    s.IntVars[iv::LimitsListMode] = 3;
    s.sd[sdv::ProgressColumnHeader] = HeadHeader;
    const int heads = s.IntVars[iv::HeadCount];
    auto headList = [&](auto listed, const std::string& title) {
        ListRun list;
        for (int h = 1; h <= heads; ++h) {
            // Heads that are not operating are never tested or marked.
            if (!results::operatingHead(s, h) || !listed(h)) continue;
            // Taking fabs first keeps the mark negative when a head appears in more than one list.
            net.HeadFloats(h, hf::HeadOrifice) = -std::fabs(net.HeadFloats(h, hf::HeadOrifice));
            list.add(headLimitLine(s, h));
        }
        showList(s, list, title, show);
    };
    // The 0.001 margins are taken in single precision, so that an area
    // stored as 0.001 counts as no area.
    headList(
        [&](int h) {
            // A head is listed only when it is more than 0.001 bar below its minimum pressure. A
            // shortfall of exactly 0.001 or less is not listed.
            return float(net.HeadFloats(h, hf::HeadPressure)) < float(net.HeadFloats(h, hf::HeadMinPressure)) - 0.001f;
        },
        " heads are under their minimum specified pressures");
    headList(
        [&](int h) {
            const float area = float(net.HeadFloats(h, hf::HeadArea));
            // Written as !(area > 0.001f), which also rejects a NaN area; such heads never appear
            // in the density list.
            if (!(area > 0.001f)) return false;
            return float(net.HeadFloats(h, hf::HeadFlow)) / area < float(net.HeadFloats(h, hf::HeadDensity)) - 0.001f;
        },
        " heads are under their minimum specified density");
    const double sg = fv[fv::FluidSg];
    headList(
        [&](int h) {
            // Required flow is K times the square root of design pressure over SG. With K 80, 1
            // bar and SG 1 it is 80 L/min, so the head is listed only above 240 L/min.
            const double required = f(net.HeadFloats(h, hf::KFactor)) *
                                    results::checkedSqrt(f(net.HeadFloats(h, hf::HeadDesignPressure)) / sg);
            return f(net.HeadFloats(h, hf::HeadFlow)) > 3 * required;
        },
        " heads are over 3 x required minimum flow");
}

// Modes other than 2 and 3 give an empty caption.
std::string limitWindowCaption(const Session& s) {
    switch (s.IntVars[iv::LimitsListMode]) {
    case 2: return "List of pipes beyond specified limits";
    case 3: return "List of under performing heads";
    default: return std::string();
    }
}

// Every mode other than 3 gets the pipe text. In mode 3, a SelectedWaterSupply above 1 replaces
// the k-factor text with the pump-curve text.
std::string limitWindowStatus(const Session& s) {
    std::string status = "These pipes may be undersized - click on 'OK' to proceed";
    if (s.IntVars[iv::LimitsListMode] == 3) {
        status = "Possible incorrect 'k' factors or areas - click on 'OK' to proceed";
        if (s.IntVars[iv::SelectedWaterSupply] > 1) status = "Possible inadequate pump curve specified";
    }
    return status;
}

} // namespace qor
