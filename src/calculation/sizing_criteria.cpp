/*
 * Works out the pipe sizing criteria and the facts they rest on. findHeadDistances walks each
 * head's chain of upstream pipes and stores the furthest and nearest path lengths and their nodes;
 * sizingInformationText reports those registers, and setLossPerMetreFromTotal divides by the
 * furthest distance. acceptSizingCriteria stores the typed limits, holding each within its range.
 * zeroAllPipeSizes clears every pipe's size and commits the change as one edit. Stored values pass
 * through single so the last-state file accepts them.
 */
#include "calculation/sizing_criteria.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "core/format.h"
#include "core/last_state.h"
#include "platform/numbers.h"

namespace qor {

namespace {

// A register the last-state file keeps as a single: a number too small to
// be told from 0 is kept as 0, or the next start would refuse the file.
double single(double v) {
    // Rounds to single precision; a magnitude below FLT_MIN, such as 1e-40, becomes exactly 0.
    const float f = float(v);
    return std::fabs(f) < FLT_MIN ? 0.0 : double(f);
}

} // namespace

const NumberField& sizingField(int box) {
    static const NumberField fields[4] = {{"the maximum velocity", kept::Unbounded},
                                          {"the maximum pressure drop per metre", kept::Unbounded},
                                          {"the maximum pressure drop to the furthest head", kept::Unbounded},
                                          {"the minimum pipe size", kept::Unbounded}};
    // A box outside 0..3 takes the nearest end: -1 gives the velocity field, 7 the minimum size.
    return fields[std::clamp(box, 0, 3)];
}

void findHeadDistances(Session& s) {
    auto& fv = s.FloatVars;
    auto& iv = s.IntVars;
    // nearest starts at 10,000,000 so any real path is shorter; with no usable head it stays there
    // and both nodes stay 0.
    float furthest = 0, nearest = 10000000.0f;
    int furthestNode = 0, nearestNode = 0;
    const int pipes = iv[iv::PipeCount];
    // Heads beyond the rows HeadFloats holds are never read.
    const int heads = std::min(iv[iv::HeadCount], s.net.HeadFloats.rowsTop());
    for (int h = 1; h <= heads; ++h) {
        const double stored = s.net.HeadFloats(h, hf::HeadPipe);
        // The negated test also skips NaN, and magnitudes of 1e6 or more, before rounding to a
        // pipe number.
        if (!(std::fabs(stored) < 1.0e6)) continue;
        const long long first = roundHalfEven(stored);
        if (first < 1 || first > pipes) continue; // a head record without a pipe has no path
        const int node = s.net.PipeInts(int(first), pi::EndNode);
        float distance = 0;
        int p = int(first);
        // A chain that does not reach the source within PipeCount pipes is
        // left where it stops rather than walked for ever.
        for (int steps = 0; p > 0 && p <= pipes && steps < pipes; ++steps) {
            // Sums lengths from the head's pipe toward the source: lengths 3 then 4, with the
            // second's upstream pipe 0, give 7.
            distance += float(s.net.PipeFloats(p, pf::PipeLength));
            p = s.net.PipeInts(p, pi::UpstreamPipe);
        }
        // Strict comparisons keep the first head found when distances tie.
        if (distance > furthest) {
            furthest = distance;
            furthestNode = node;
        }
        if (distance < nearest) {
            nearest = distance;
            nearestNode = node;
        }
    }
    fv[fv::FurthestHeadDistance] = furthest;
    fv[fv::NearestHeadDistance] = nearest;
    iv[iv::FurthestHeadNode] = furthestNode;
    iv[iv::NearestHeadNode] = nearestNode;
}

std::string sizingInformationText(const Session& s) {
    const auto& iv = s.IntVars;
    const auto& fv = s.FloatVars;
    const std::string& nl = s.NewLine;
    std::string t;
    t += "Number of unsized pipes   =" + fmtNum(iv[iv::UnsizedPipeCount], 6, 0) + nl;
    t += "   Number of sized pipes   =" + fmtNum(iv[iv::PipeCount] - iv[iv::UnsizedPipeCount], 6, 0) + nl;
    t += "Furthest head node =" + fmtNum(iv[iv::FurthestHeadNode], 5, 0) + " = " +
         fmtNum(fv[fv::FurthestHeadDistance], 8, 2) + " m" + nl;
    t += "  Nearest head node =" + fmtNum(iv[iv::NearestHeadNode], 5, 0) + " = " +
         fmtNum(fv[fv::NearestHeadDistance], 8, 2) + " m" + nl;
    t += "Highest head above source = " + fmtNum(fv[fv::HighestHeadLevel], 8, 2) + " m" + nl;
    return t;
}

void setLossPerMetreFromTotal(Session& s) {
    auto& fv = s.FloatVars;
    const float distance = float(fv[fv::FurthestHeadDistance]);
    // The negated test leaves the per-metre limit unchanged for a zero, negative or NaN distance.
    if (!(distance > 0)) return;
    // For example, a total loss of 5 over 250 m of distance stores 5 × 1000 / 250 = 20.
    fv[fv::SizingLossPerMetre] = single(fv[fv::SizingMaxLoss] * 1000.0 / distance);
}

void acceptSizingCriteria(Session& s, const SizingInput& in) {
    auto& fv = s.FloatVars;
    auto& iv = s.IntVars;
    // The limits of the criteria not chosen are stored as typed, within the
    // ranges the last-state file keeps them in: a number beyond is taken at
    // the end of its range.
    const auto inRange = [](const KeptRange& r, double v) { return single(std::clamp(v, r.low, r.high)); };
    fv[fv::MaxVelocity] = inRange(kept::MaxVelocity, in.velocity);
    fv[fv::SizingMaxLossPerMetre] = inRange(kept::MaxLossPerMetre, in.lossPerMetre);
    fv[fv::SizingMaxLoss] = inRange(kept::MaxTotalLoss, in.totalLoss);
    fv[fv::SizingMinSize] = single(in.minSize);
    // A criterion outside 1..3 keeps the stored one, and the switch below then clamps nothing.
    if (in.criterion >= 1 && in.criterion <= 3) iv[iv::SizingCriterion] = in.criterion;

    auto clamp = [&](int slot, double low, double high) {
        // Compared in single precision, so a value that rounds equal to a bound is not rewritten.
        if (float(fv[std::size_t(slot)]) < float(low)) fv[std::size_t(slot)] = single(low);
        if (float(fv[std::size_t(slot)]) > float(high)) fv[std::size_t(slot)] = single(high);
    };
    switch (in.criterion) {
    case 1: clamp(fv::MaxVelocity, 0.5, 50); break;
    case 2: clamp(fv::SizingMaxLossPerMetre, 1, 1000); break;
    case 3: clamp(fv::SizingMaxLoss, 0.5, 50); break;
    default: break;
    }
    // Sizes below 1 become 0: 0.5 is stored as 0.
    if (float(fv[fv::SizingMinSize]) < 1.0f) fv[fv::SizingMinSize] = 0;
    if (float(fv[fv::SizingMinSize]) > 300.0f) fv[fv::SizingMinSize] = 300;

    // Uses the stored criterion, so the per-metre limit is recomputed even when the input
    // criterion was out of range.
    if (iv[iv::SizingCriterion] == 3) setLossPerMetreFromTotal(s);
    iv[iv::CancelRequested] = 0;
}

void zeroAllPipeSizes(Session& s, const std::string& label, std::optional<CheckMode> check) {
    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        s.net.PipeInts(p, pi::SizeIndex) = 0;
        s.net.PipeInts(p, pi::NominalSize) = 0;
        // Each pipe's line is rebuilt after its sizes change; the single commit afterwards records
        // all pipes under one label and check mode.
        makePipeLine(s, p);
    }
    EditCommit c;
    c.label = label;
    c.check = check;
    commitEdit(s, c);
}

} // namespace qor
