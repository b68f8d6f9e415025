// The words of a run that cannot go on: what the figures came to, and the
// value of the project that drove them there (a head's K factor, area or
// density, a pipe's PD, AL or orifice plate, or its size, length and height).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "calculation/calc_internal.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor::calc {

std::string shownFigure(double v) {
    if (!std::isfinite(v)) return "no number";
    if (std::fabs(v) <= FLT_MAX) return strNumSingle(float(v));
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", v);
    return text;
}

std::string pipePlace(const CalcRun& run, int p) {
    return "Pipe " + std::to_string(p) + " (node " + std::to_string(run.net.PipeInts(p, pi::StartNode)) +
           " to node " + std::to_string(run.net.PipeInts(p, pi::EndNode)) + ")";
}

std::string headPlace(const CalcRun& run, int h) {
    const int p = run.headPipeOrZero(h);
    return p > 0 ? "node " + std::to_string(run.net.PipeInts(p, pi::EndNode)) + " (pipe " + std::to_string(p) + ")"
                 : "row " + std::to_string(h);
}

std::string largestHeadFlowText(const CalcRun& run) {
    const Session& s = run.s;
    const auto& net = run.net;
    int largest = 0;
    for (const auto& oh : run.operatingHeads) {
        const double q = net.HeadFloats(oh.head, hf::HeadFlow);
        if (largest == 0 || !(std::fabs(q) <= std::fabs(net.HeadFloats(largest, hf::HeadFlow)))) largest = oh.head;
    }
    std::string text;
    if (largest > 0) {
        const double* head = &net.HeadFloats(largest, 0);
        const long long code = std::isfinite(head[hf::HeadCodeRow]) ? std::llround(head[hf::HeadCodeRow]) : 0;
        text += s.NewLine + "The largest is that of the head at " + headPlace(run, largest) + ": " +
                shownFigure(head[hf::HeadFlow]) + " L/min, with a K factor of " + shownFigure(head[hf::KFactor]) + (code > 0 ? " (head code " + std::to_string(code) + ")" : "") +
                ", an area of " + shownFigure(head[hf::HeadArea]) + " m2 and a density of " +
                shownFigure(head[hf::HeadDensity]) + " mm/min.";
    }
    return text + s.NewLine + "Check the heads' K factors, areas and densities (DD), and the design density of the" +
           " project data.";
}

namespace {

// What drives the figures of a pass beyond what can be calculated: the
// largest term of any pressure, a head's own (its flow against its K
// factor) or a pipe's (its PD, its orifice plate, its rise, or its friction,
// which its added length, its fittings or a bore far under its size make;
// else the flow through it, or the pipe itself).
struct Cause {
    enum Kind { PipeItself, HeadFlows, ExtraDrop, AddedLength, OrificePlate } kind = PipeItself;
    int pipe = 0; // 0: the pipes at large
};

// The flow a head takes at the least it may have: its design flow, or its
// flow at its minimum pressure when that is more.
double leastHeadFlow(const CalcRun& run, int h) {
    const double* head = &run.net.HeadFloats(h, 0);
    const double sg = run.s.FloatVars[fv::FluidSg];
    const double atMinimum = sg > 0 && head[hf::HeadMinPressure] > 0
                                 ? std::fabs(head[hf::KFactor]) * std::sqrt(head[hf::HeadMinPressure] / sg)
                                 : 0.0;
    return std::max(std::fabs(head[hf::HeadDensity] * head[hf::HeadArea]), atMinimum);
}

// True when a head alone asks for more than the supply curve gives at its
// largest flow: no pipe can be blamed for the pressure that is missing.
bool aHeadOutrunsTheSupply(const CalcRun& run) {
    if (run.SupplyInUse != 1) return false;
    const auto& curve = run.s.WaterSupplyPoints.at(std::size_t(run.SupplyRow));
    double most = 0;
    for (std::size_t i = 0; i + 1 < 16; i += 2) most = std::max(most, curve[i]);
    for (const auto& oh : run.operatingHeads)
        if (leastHeadFlow(run, oh.head) > most) return true;
    return false;
}

Cause largestTerm(const CalcRun& run, double failingPressure) {
    const Session& s = run.s;
    const auto& net = run.net;
    Cause cause;
    double largest = 0;
    auto consider = [&](double term, Cause::Kind kind, int p) {
        if (term > largest) {
            largest = term;
            cause = {kind, p};
        }
    };
    for (const auto& oh : run.operatingHeads)
        consider(std::fabs(net.HeadFloats(oh.head, hf::HeadPressure)), Cause::HeadFlows, 0);
    const double m = s.FloatVars[fv::FluidSg] > 0 ? s.FloatVars[fv::WaterMetresPerBar] / s.FloatVars[fv::FluidSg] : 0;
    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        const double extra = std::fabs(net.PipeFloats(p, pf::ExtraDrop));
        const double orifice = std::fabs(net.PipeFloats(p, pf::OrificeDrop));
        consider(extra, Cause::ExtraDrop, p);
        consider(orifice, Cause::OrificePlate, p);
        if (m > 0) consider(std::fabs(net.PipeFloats(p, pf::StaticHead)) / m, Cause::PipeItself, p);
        const double friction = std::fabs(net.PipeFloats(p, pf::FrictionDrop)) - extra - orifice;
        const double own = net.PipeFloats(p, pf::PipeLength);
        const double added = net.PipeFloats(p, pf::AddedLength);
        const double fittings = net.PipeFloats(p, pf::TotalLength) - own - added;
        const int nominal = net.PipeInts(p, pi::NominalSize);
        if (added > own && added > fittings) consider(friction, Cause::AddedLength, p);
        else if (fittings > own || (nominal > 0 && pipeBore(run, p) < nominal / 2.0))
            consider(friction, Cause::PipeItself, p);
        else consider(friction, Cause::HeadFlows, p);
    }
    // A pipe of its own length and bore whose friction is the largest: the
    // flow through it is to blame when the figures are too large for a
    // single to hold the pressure that failed, or a head alone asks for more
    // than the supply gives; else the pipe is (a bore too small for it).
    if (cause.kind == Cause::HeadFlows && cause.pipe != 0) {
        const double failing = std::fabs(failingPressure);
        const bool beyondPrecision = !std::isnan(failing) && (failing > FLT_MAX || largest * FLT_EPSILON >= failing);
        if (!beyondPrecision && !aHeadOutrunsTheSupply(run)) cause.kind = Cause::PipeItself;
    }
    return cause;
}

} // namespace

std::string causeText(const CalcRun& run, int failingPipe, double failingPressure) {
    const Session& s = run.s;
    const auto& net = run.net;
    const Cause cause = largestTerm(run, failingPressure);
    const int q = cause.pipe;
    const std::string file = Trim(s.ProjectLines[hl::PipeDataFile]);
    const std::string inFile = " in the pipe data file" + (file.empty() ? "" : " " + file) + ".";
    switch (cause.kind) {
    case Cause::HeadFlows:
        return "The flows of the heads add up to " + shownFigure(run.SourceFlowPass) + " L/min at the source." +
               largestHeadFlowText(run);
    case Cause::ExtraDrop:
        return pipePlace(run, q) + " has a pressure drop (PD) of " + shownFigure(net.PipeFloats(q, pf::ExtraDrop)) +
               " bar: check the PD of its line.";
    case Cause::AddedLength:
        return pipePlace(run, q) + " has an added length (AL) of " + shownFigure(net.PipeFloats(q, pf::AddedLength)) +
               " m: check the AL of its line.";
    case Cause::OrificePlate:
        return pipePlace(run, q) + " has an orifice plate (OP) of K " + shownFigure(net.PipeFloats(q, pf::OrificeK)) +
               ", a drop of " + shownFigure(net.PipeFloats(q, pf::OrificeDrop)) + " bar: check the OP of its line.";
    case Cause::PipeItself:
        break;
    }
    const int p = q != 0 ? q : failingPipe;
    if (p == 0) return "Check the sizes, lengths and heights of the pipes, and the bores of their pipe types" + inFile;
    if (p == failingPipe) return "Check the pipe's size, length and height, and the bores of its pipe type" + inFile;
    return "Check the size, length and height of " + pipePlace(run, p) + ", and the bores of its pipe type" + inFile;
}

} // namespace qor::calc
