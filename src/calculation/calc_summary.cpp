// The first half of the calculation summary text: the duty of the run
// without its supply curve, the design efficiency, the supply curve, the
// tank lines, then the failing heads, the counts, the fast pipes, the
// remotest head, the gridded-system verdict and the four most remote heads.
// Every line ends with CR LF; numbers come from fmtNum at fixed widths,
// all in its form (a point, ASCII digits) in every locale.
#include <cmath>
#include <initializer_list>
#include <string>

#include "calculation/calc_internal.h"
#include "calculation/calc_options.h"
#include "calculation/calc_results.h"
#include "calculation/results_internal.h"
#include "core/format.h"
#include "platform/numbers.h"

namespace qor {

using results::single;

namespace {

void line(ResultsState& st, const std::string& text) {
    st.text += text;
    st.text += "\r\n";
}

// The summary is one fixed-layout text in fmtNum's form, whatever the
// locale: the duty and the efficiency take its point and its plain digits
// too, so that no figure of the window reads in another form than the next.
// Shortest decimal form, 15 significant digits.
std::string generalText(double v) { return strNum(v); }

// Whole number, no grouping (a grouping mark would read as a decimal point
// beside the other figures in some locale).
std::string wholeText(double v) { return std::to_string(std::llround(v)); }

std::string F(double v, int width, int decimals) { return fmtNum(v, width, decimals); }

// A table row of fixed-width figures, appended figure by figure: each figure
// fits a string's own buffer, the whole row would not.
struct Figure {
    double value;
    int width;
    int decimals;
};
void row(ResultsState& st, std::initializer_list<Figure> figures) {
    for (const Figure& f : figures) st.text += fmtNum(f.value, f.width, f.decimals);
    st.text += "\r\n";
}

} // namespace

void summaryOpening(const CalcRun& run, ResultsState& st) {
    const Session& s = run.s;
    const auto& fv = s.FloatVars;
    st.text.clear();
    const bool supply = run.SupplyInUse == 1;
    const auto& pts = s.WaterSupplyPoints.at(std::size_t(run.SupplyRow));

    // The designer must not take a demand-only result for a balance to the
    // supply the project names.
    const std::string note = projectSupplyNote(s);
    if (!note.empty()) line(st, note);
    // A duty the run without the supply never reached is not shown as one.
    if (supply && s.PrelimSourceUnbalanced)
        line(st, "Source Duty: not found, the calculation without the supply did not balance");
    else if (supply)
        line(st, "Source Duty: " + generalText(s.PrelimSourceFlow) + " L/min " + generalText(s.PrelimSourcePressure) +
                     " bar");

    // A zero source flow delivers none of the design flow.
    const float sourceFlow = float(fv[fv::SourceFlow]);
    const float efficiency = sourceFlow == 0.0f ? 0.0f : float(run.TotalDesignFlow) / sourceFlow * 100.0f;
    line(st, "   Design Efficiency:    " + wholeText(efficiency) + " %");

    if (!supply) return;
    line(st, "Balanced to " + s.WaterSupplyNames.at(std::size_t(run.SupplyRow))[0]);
    for (int k = 0; k < 8; ++k)
        line(st, F(pts[std::size_t(2 * k)], 13, 0) + " L/min : " + F(pts[std::size_t(2 * k + 1)], 9, 3) + " bars");
    if (s.IntVars[iv::SupplyCurveExceeded] == 1) {
        line(st, "WARNING! Flow is beyond pump curve");
        line(st, "         so highest pressure taken");
    }
    if (s.IntVars[iv::PipeDataNfpaType] == 1) {
        const std::string word = results::remoteAreaReference(s) ? "qcap" : "Qmax";
        line(st, "Flow rate = " + word + " as tank ht of" + F(pts[16], 6, 1) + " m included");
        line(st, "For 30 mins duration: " + F(single(fv[fv::SourceFlow] * 0.03), 9, 3) + " cu.m tank");
        line(st, "For 60 mins duration: " + F(single(fv[fv::SourceFlow] * 0.06), 9, 3) + " cu.m tank");
        line(st, "For 90 mins duration: " + F(single(fv[fv::SourceFlow] * 0.09), 9, 3) + " cu.m tank");
    }
}

void summaryHeadsAndPipes(CalcRun& run, ResultsState& st) {
    Session& s = run.s;
    auto& net = s.net;
    auto& fv = s.FloatVars;
    const auto& iv = s.IntVars;
    const int heads = iv[iv::HeadCount];
    const int pipes = iv[iv::PipeCount];
    auto mark = [&](int h) { net.HeadFloats(h, hf::HeadOrifice) = -std::fabs(net.HeadFloats(h, hf::HeadOrifice)); };

    // Room for the rows of the three lists at once, rather than a copy of
    // the text at every doubling.
    const long listed = long(iv[iv::HeadsUnderPressure]) + iv[iv::HeadsUnderDensity] + iv[iv::FastPipeCount];
    if (listed > 0) st.text.reserve(st.text.size() + std::size_t(40 * listed + 1024));

    line(st, "Heads under pressure: " + F(iv[iv::HeadsUnderPressure], 5, 0));
    if (iv[iv::HeadsUnderPressure] > 0) {
        bool header = false;
        for (int h = 1; h <= heads; ++h) {
            if (!results::operatingHead(s, h)) continue;
            const float minLess = float(net.HeadFloats(h, hf::HeadMinPressure)) - 0.001f;
            if (!(float(net.HeadFloats(h, hf::HeadPressure)) < minLess)) continue;
            if (!header) {
                line(st, "Head    Flow   Area    Pressure bar");
                line(st, "node   L/min   sq.m     Act     Min");
                header = true;
            }
            row(st, {{double(headNodeOf(s, h)), 4, 0},
                     {net.HeadFloats(h, hf::HeadFlow), 8, 2},
                     {net.HeadFloats(h, hf::HeadArea), 7, 3},
                     {net.HeadFloats(h, hf::HeadPressure), 8, 3},
                     {net.HeadFloats(h, hf::HeadMinPressure), 8, 3}});
            mark(h);
        }
    }

    line(st, " Heads under density: " + F(iv[iv::HeadsUnderDensity], 5, 0));
    if (iv[iv::HeadsUnderDensity] > 0) {
        bool header = false;
        for (int h = 1; h <= heads; ++h) {
            if (!results::operatingHead(s, h)) continue;
            const double area = net.HeadFloats(h, hf::HeadArea);
            if (!(area > 0)) continue;
            const float actual = float(net.HeadFloats(h, hf::HeadFlow) / area);
            if (!(actual < float(net.HeadFloats(h, hf::HeadDensity)))) continue;
            if (!header) {
                line(st, "Head    Flow   Area   Density mm/min");
                line(st, "node   L/min   sq.m   Req.d   Actual");
                header = true;
            }
            row(st, {{double(headNodeOf(s, h)), 4, 0},
                     {net.HeadFloats(h, hf::HeadFlow), 8, 2},
                     {area, 7, 3},
                     {net.HeadFloats(h, hf::HeadDensity), 8, 2},
                     {actual, 9, 2}});
            mark(h);
        }
    }

    line(st, "   Heads above 2 bar: " + F(iv[iv::HeadsAbove2Bar], 5, 0));
    line(st, "  Pipes with no flow: " + F(iv[iv::PipesWithoutFlow], 5, 0));
    if (iv[iv::UnsizedPipeCount] > 0) {
        line(st, "   No of pipes sized: " + F(iv[iv::UnsizedPipeCount], 5, 0));
        line(st, "         Pipe volume: " + F(fv[fv::PipeVolume], 9, 3) + " cu.m");
    }

    line(st, "    Pipes >" + F(st.VelocityLimitOfRun, 5, 1) + " m/s: " + F(iv[iv::FastPipeCount], 5, 0));
    if (iv[iv::FastPipeCount] > 0) {
        bool header = false;
        const float limit = float(st.VelocityLimitOfRun);
        for (int p = 1; p <= pipes; ++p) {
            if (!(float(net.PipeFloats(p, pf::Velocity)) > limit)) continue;
            if (!header) {
                line(st, " P i p e     Size     Flow  Velocity");
                line(st, "Start  End    mm     L/min    m/s");
                header = true;
            }
            row(st, {{double(net.PipeInts(p, pi::StartNode)), 5, 0},
                     {double(net.PipeInts(p, pi::EndNode)), 5, 0},
                     {double(net.PipeInts(p, pi::NominalSize)), 6, 0},
                     {net.PipeFloats(p, pf::PipeFlow), 10, 2},
                     {net.PipeFloats(p, pf::Velocity), 8, 2}});
        }
    }

    line(st, "  Remotest head node: " + F(iv[iv::ReferenceHeadNode], 5, 0));

    const double feed = fv[fv::RangeFeedFlow], otherEnd = fv[fv::RangeOtherEndFlow];
    if (feed > 0 && otherEnd > 0 && results::remoteAreaReference(s)) {
        line(st, "If this is a GRIDDED system, then");
        line(st, " From start of range: " + F(feed, 9, 3) + " L/min");
        line(st, "  and from other end: " + F(otherEnd, 9, 3) + " L/min");
        fv[fv::RangeFlowDifference] = single(std::fabs(feed - otherEnd));
        const double q = net.HeadFloats(iv[iv::ReferenceHead], hf::HeadFlow);
        const float difference = float(fv[fv::RangeFlowDifference]);
        // A difference of exactly 0.6 q gets the last verdict.
        if (difference <= float(0.3 * q)) line(st, "This is certainly the correct AMAO");
        else if (difference < float(0.6 * q)) line(st, "This may not be the right AMAO - try moving heads");
        else line(st, "Unlikely to be the right AMAO - try moving heads");
    }

    if (fv[fv::RemoteHeadsDensity] > 0) {
        line(st, "Head   Node     Flow    Area    Density");
        line(st, " no     no     L/min    sq.m     mm/min");
        for (int k = 0; k < 4; ++k) {
            const int hr = iv[iv::RemoteHeadRows + k];
            const double flow = net.HeadFloats(hr, hf::HeadFlow);
            const double area = net.HeadFloats(hr, hf::HeadArea);
            line(st, F(hr, 4, 0) + F(headNodeOf(s, hr), 7, 0) + F(flow, 9, 2) + F(area, 9, 3) +
                         F(single(calc::divide(flow, area)), 10, 3));
        }
    }
}

} // namespace qor
