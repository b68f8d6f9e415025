// The most remote heads. Four search points sit diagonally round the
// reference head; at each the four nearest suitable heads are ordered round
// the point, the plan area of their quadrilateral measured and the density
// that a quarter of each head's flow gives over it compared. The group of the
// lowest density is kept. In a gridded system the flow feeding the reference
// head's range and the largest flow of the same size beyond it follow.
#include "calculation/remote_heads.h"

#include <cmath>
#include <exception>
#include <string>

#include "calculation/calc_ui.h"
#include "calculation/results_internal.h"
#include "platform/uihost.h"

namespace qor {

using results::single;

namespace {

constexpr int ColDistance = hf::Work16;
constexpr int ColAngle = hf::Work17;
constexpr int ColOrder = hf::Work18;
constexpr int ColHead = hf::Work19;

void showNoGroup(Session& s) {
    msgBox(s, "Cannot determine 4 remotest heads", MsgButtons::OK, MsgIcon::Information,
           "MRHEADS - Remote Head Calculation ");
}

bool skipSearch(const Session& s, int r) {
    if (s.ProjectLines[hl::DesignAuthority].find("BS 9251") != std::string::npos) return true;
    if (s.ProjectLines[hl::InstallationNumbers].find("-4MRH") != std::string::npos) return true;
    if (s.IntVars[iv::HeadCount] < 4) return true;
    const int nfpa = s.IntVars[iv::PipeDataNfpaType];
    if (nfpa == 2 || nfpa == 3) return true;
    if (s.IntVars[iv::HeadSelectionOn] == 1 && s.IntVars[iv::OperatingHeadCount] < 4) return true;
    if (s.net.HeadFloats(r, hf::HeadCodeRow) < 0) return true;
    return s.sd[sdv::RemoteHeadNodeText] == "0";
}

// Compass bearing of (dx, dy) from the search point, clockwise from +y.
double bearing(double dx, double dy, double headX, double x0) {
    // Within 0.009 m of the point's y the head lies due east or west.
    if (std::fabs(dy) < 0.009) return headX > x0 ? 90.0 : 270.0;
    double a = std::atan(dx / dy) * 180.0 / 3.1415926;
    if (dy < 0) a += 180.0;
    if (dy > 0 && dx < 0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a;
}

void swapRows(Session& s, int a, int b) {
    for (int c : {ColDistance, ColAngle, ColOrder, ColHead})
        std::swap(s.net.HeadFloats(a, c), s.net.HeadFloats(b, c));
}

// Neighbour swaps over entries 1..n by a column, until a sweep swaps nothing;
// equal values keep their order.
void sortEntries(Session& s, int n, int column) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < n; ++i) {
            if (float(s.net.HeadFloats(i + 1, column)) < float(s.net.HeadFloats(i, column))) {
                swapRows(s, i, i + 1);
                swapped = true;
            }
        }
    }
}

int upstreamOf(const Session& s, int p) { return s.net.PipeInts(p, pi::UpstreamPipe); }

// A walk up the upstream pipes longer than the pipe count has met a closed
// chain; it fails the search instead of running for ever.
void chainGuard(int& steps, int pipes) {
    if (++steps > pipes + 1) throw QorError(err::InvalidProcedureCall, "QOR", "Upstream pipes form a closed chain");
}

bool pipeOnALoop(const Session& s, int p0) {
    const int loops = s.IntVars[iv::LoopCount];
    for (int l = 1; l <= loops; ++l) {
        const int first = s.net.LoopPipes(l, lp::FirstPos);
        const int last = s.net.LoopPipes(l, lp::LastPos);
        for (int i = first; i <= last; ++i)
            if (std::abs(s.net.LoopPipeList[i]) == p0) return true;
    }
    return false;
}

void rangeFeed(Session& s, int r) {
    auto& net = s.net;
    auto& fv = s.FloatVars;
    const int pipes = s.IntVars[iv::PipeCount];
    const int p0 = headPipeOf(s, r);
    const double q = net.HeadFloats(r, hf::HeadFlow);

    int feed = p0;
    int steps = 0;
    while (std::fabs(net.PipeFloats(feed, pf::PipeFlow) - q) < 0.1 && upstreamOf(s, feed) != 0) {
        chainGuard(steps, pipes);
        feed = upstreamOf(s, feed);
    }
    if (!pipeOnALoop(s, p0)) return;

    const int size = net.PipeInts(feed, pi::NominalSize);
    int top = feed;
    steps = 0;
    while (upstreamOf(s, top) != 0 && net.PipeInts(upstreamOf(s, top), pi::NominalSize) == size) {
        chainGuard(steps, pipes);
        top = upstreamOf(s, top);
    }
    fv[fv::RangeFeedFlow] = single(net.PipeFloats(top, pf::PipeFlow));
    fv[fv::RangeOtherEndFlow] = 0;

    for (int p = pipes; p >= 1; --p) {
        if (net.PipeInts(p, pi::NominalSize) != size) continue;
        bool beyondFeed = false;
        int up = upstreamOf(s, p);
        steps = 0;
        while (up != 0) {
            chainGuard(steps, pipes);
            if (up == feed) {
                beyondFeed = true;
                break;
            }
            up = upstreamOf(s, up);
        }
        const double flow = std::fabs(net.PipeFloats(p, pf::PipeFlow));
        if (beyondFeed && float(flow) > float(fv[fv::RangeOtherEndFlow])) fv[fv::RangeOtherEndFlow] = single(flow);
    }
}

// The body of the search; false when no group of four was found.
bool search(Session& s) {
    auto& net = s.net;
    auto& fv = s.FloatVars;
    auto& iv = s.IntVars;

    int r = iv[iv::ReferenceHead];
    const double largestArea = fv[fv::LargestHeadArea];
    const double o = single(results::checkedSqrt(largestArea) * 0.4);
    double best = 9999.9;

    if (iv[iv::RemoteHeadGiven] > 0) {
        r = iv[iv::RemoteHeadGiven];
        iv[iv::ReferenceHead] = r;
    }
    for (int i = iv::LowestDensityRemoteHead; i <= iv::RemoteHeadRows + 3; ++i)
        iv[i] = 0;
    for (int i = fv::RemoteHeadsFlow; i <= fv::RemoteMeanHeadArea; ++i)
        fv[i] = 0;
    for (int k = 0; k < 4; ++k)
        iv[iv::RemoteHeadNodeNumbers + k] = 0;
    fv[fv::RangeFlowDifference] = 0;

    if (skipSearch(s, r)) return true;
    calcUi(s).statusText(s, "Searching for 4 most remote heads");

    const int heads = iv[iv::HeadCount];
    const double radius = single(results::checkedSqrt(2.0 * largestArea) + o);
    static constexpr int sx[4] = {1, 1, -1, -1};
    static constexpr int sy[4] = {1, -1, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const double x0 = net.HeadFloats(r, hf::HeadPlanX) + sx[k] * o;
        const double y0 = net.HeadFloats(r, hf::HeadPlanY) + sy[k] * o;
        int n = 0;
        ui(s).yield();

        for (int h = 1; h <= heads; ++h) {
            if (!results::operatingHead(s, h)) continue;
            const double dx = net.HeadFloats(h, hf::HeadPlanX) - x0;
            const double dy = net.HeadFloats(h, hf::HeadPlanY) - y0;
            double distance = std::sqrt(dx * dx + dy * dy);
            if (net.HeadFloats(h, hf::HeadCodeRow) < 0) distance = 99.9;
            if (!(float(net.HeadFloats(h, hf::HeadArea)) >= 0.5f && float(distance) <= float(radius))) continue;
            ++n;
            net.HeadFloats(n, ColDistance) = single(distance);
            net.HeadFloats(n, ColAngle) = single(bearing(dx, dy, net.HeadFloats(h, hf::HeadPlanX), x0));
            net.HeadFloats(n, ColOrder) = n;
            net.HeadFloats(n, ColHead) = h;
        }
        if (n < 4) continue;

        sortEntries(s, n, ColDistance);
        sortEntries(s, 4, ColAngle);
        int ring[5];
        for (int i = 0; i < 4; ++i)
            ring[i] = int(net.HeadFloats(i + 1, ColHead));
        ring[4] = ring[0];
        double twice = 0, flow = 0, design = 0;
        for (int i = 0; i < 4; ++i) {
            const double xi = net.HeadFloats(ring[i], hf::HeadPlanX), yi = net.HeadFloats(ring[i], hf::HeadPlanY);
            const double xj = net.HeadFloats(ring[i + 1], hf::HeadPlanX), yj = net.HeadFloats(ring[i + 1], hf::HeadPlanY);
            twice += (xi + xj) * (yi - yj);
            flow += net.HeadFloats(ring[i], hf::HeadFlow);
            design += net.HeadFloats(ring[i], hf::HeadDensity);
        }
        const double area = single(std::fabs(twice) * 0.5);
        const double density = area > 1.0 ? single(flow / area / 4.0) : 9999.9;
        if (float(density) < float(best)) {
            best = density;
            for (int i = 0; i < 4; ++i)
                iv[iv::RemoteHeadRows + i] = ring[i];
            fv[fv::RemoteHeadsFlow] = single(flow);
            fv[fv::RemoteHeadsArea] = area;
            fv[fv::RemoteHeadsDensity] = density;
            fv[fv::RemoteDesignDensity] = single(design / 4.0);
        }
    }

    // The head of the group with the lowest own density becomes the reference.
    double lowest = 1.0e20;
    for (int k = 0; k < 4; ++k) {
        const int hr = iv[iv::RemoteHeadRows + k];
        double area = net.HeadFloats(hr, hf::HeadArea);
        if (area < 0.001) area = 0.001;
        const double own = single(net.HeadFloats(hr, hf::HeadFlow) / area);
        if (own < lowest) {
            lowest = own;
            iv[iv::LowestDensityRemoteHead] = hr;
            iv[iv::ReferenceHead] = hr;
        }
    }
    double areaSum = 0;
    for (int k = 0; k < 4; ++k) {
        const int hr = iv[iv::RemoteHeadRows + k];
        if (hr <= 0) continue;
        areaSum += net.HeadFloats(hr, hf::HeadArea);
        iv[iv::RemoteHeadNodeNumbers + k] = headNodeOf(s, hr);
    }
    fv[fv::RemoteMeanHeadArea] = single(areaSum / 4.0);

    if (iv[iv::LoopCount] >= 4) rangeFeed(s, r);
    fv[fv::RangeFeedFlow] = std::fabs(fv[fv::RangeFeedFlow]);
    fv[fv::RangeOtherEndFlow] = std::fabs(fv[fv::RangeOtherEndFlow]);

    return RemoteHeadsDensity(s);
}

} // namespace

bool RemoteHeadsDensity(const Session& s) {
    double areas = 0;
    for (int k = 0; k < 4; ++k)
        areas += s.net.HeadFloats(s.IntVars[iv::RemoteHeadRows + k], hf::HeadArea);
    return areas != 0;
}

void FindRemoteHeads(Session& s) {
    bool found = false;
    try {
        found = search(s);
    } catch (const std::exception&) {
        found = false;
    }
    if (!found) showNoGroup(s);
}

} // namespace qor
