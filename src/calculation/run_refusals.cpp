// The words of a run that cannot go on: what the figures came to, and the
// value of the project that drove them there (a head's K factor, area or
// density, a hydrant's flow, a pipe's PD, AL, orifice plate or rise, the C
// factor of its pipe type, or its size, length and height).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "calculation/calc_internal.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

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
                shownFigure(head[hf::HeadFlow]) + " L/min, with a K factor of " + shownFigure(head[hf::KFactor]) +
                (code > 0 ? " (head code " + std::to_string(code) + ")" : "") +
                ", an area of " + shownFigure(head[hf::HeadArea]) + " m2 and a density of " +
                shownFigure(head[hf::HeadDensity]) + " mm/min.";
    }
    return text + s.NewLine + "Check the heads' K factors, areas and densities (DD), and the design density of the" +
           " project data.";
}

namespace {

// What drives the figures of a pass beyond what can be calculated: the
// largest term of any pressure, a head's own (its flow against its K
// factor) or a pipe's (its PD, its orifice plate, its rise, or its friction).
// A friction is the flow's through a pipe: it is put down to what asks for
// the flow (the heads, or a hydrant) or to what resists it (an added
// length, a C factor below any pipe's, or the pipe itself) by Friction's
// rules, never by how much of the pipe is fittings.
struct Cause {
    enum Kind { PipeItself, Rise, Friction, HeadFlows, Hydrant, ExtraDrop, AddedLength, OrificePlate, CFactor } kind =
        PipeItself;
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

// What the heads and hydrants ask for at the least, whatever the pipes: the
// sum, and the largest single demand (a hydrant's pipe, or 0 for a head).
struct LeastDemand {
    double total = 0;
    double largest = 0;
    int hydrantPipe = 0;
};

LeastDemand leastDemand(const CalcRun& run) {
    LeastDemand d;
    auto add = [&](double q, int hydrantPipe) {
        d.total += q;
        if (q > d.largest) {
            d.largest = q;
            d.hydrantPipe = hydrantPipe;
        }
    };
    for (const auto& oh : run.operatingHeads) add(leastHeadFlow(run, oh.head), 0);
    const int pipes = run.s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p)
        if (const double q = std::fabs(run.net.PipeFloats(p, pf::HydrantFlow)); q > 0) add(q, p);
    return d;
}

// True when the heads and hydrants ask, at the least, for more than the
// supply curve gives at its largest flow: no pipe can be blamed for the
// pressure that is missing.
bool demandOutrunsTheSupply(const CalcRun& run, const LeastDemand& demand) {
    if (run.SupplyInUse != 1) return false;
    const auto& curve = run.s.WaterSupplyPoints.at(std::size_t(run.SupplyRow));
    double most = 0;
    for (std::size_t i = 0; i + 1 < 16; i += 2) most = std::max(most, curve[i]);
    return !(demand.total <= most);
}

// The C factor pipe p is calculated with, below which no pipe of any
// material runs: the pipe data file's own warning starts there.
double pipeCFactor(const CalcRun& run, int p) {
    return run.s.pipeData.PipeMaterialTable.at(std::size_t(run.net.PipeInts(p, pi::PipeType))).at(pmt::HazenC);
}
constexpr double LowestUsualCFactor = 90;
// m/s: no pressure drives water faster through a pipe, whatever its size; a
// flow that would go faster through a pipe of its own bore is the flow's
// fault, not the size's.
constexpr double SpeedOfSoundInWater = 1480;

// Whose is the friction of pipe p, the largest term: the flow's, when the
// heads and hydrants ask for more than the supply gives; else what resists
// the flow beyond any pipe (an added length above the pipe's own, a C
// factor below any material's, a bore far under its size); else the flow's
// again when it is beyond what a pipe carries (faster than sound through
// it, or figures too large for a single to hold the pressure that failed);
// else the pipe's size, length and height.
Cause frictionCause(const CalcRun& run, int p, double largest, double failingPressure) {
    const auto& net = run.net;
    const LeastDemand demand = leastDemand(run);
    const Cause flows = demand.hydrantPipe != 0 ? Cause{Cause::Hydrant, demand.hydrantPipe} : Cause{Cause::HeadFlows};
    if (demandOutrunsTheSupply(run, demand)) return flows;
    const double own = net.PipeFloats(p, pf::PipeLength);
    const double added = net.PipeFloats(p, pf::AddedLength);
    const double fittings = net.PipeFloats(p, pf::TotalLength) - own - added;
    if (added > own && added > fittings) return {Cause::AddedLength, p};
    if (pipeCFactor(run, p) < LowestUsualCFactor) return {Cause::CFactor, p};
    const int nominal = net.PipeInts(p, pi::NominalSize);
    const double bore = pipeBore(run, p);
    if (nominal > 0 && bore < nominal / 2.0) return {Cause::PipeItself, p};
    const double failing = std::fabs(failingPressure);
    const bool beyondPrecision = !std::isnan(failing) && (failing > FLT_MAX || largest * FLT_EPSILON >= failing);
    const double velocity = std::fabs(net.PipeFloats(p, pf::PipeFlow)) / (0.04712 * bore * bore);
    return beyondPrecision || !(velocity <= SpeedOfSoundInWater) ? flows : Cause{Cause::PipeItself, p};
}

// The terms of the pressure that failed: at the end of the failing pipe,
// those of the pipes from the source to it (a pipe further on takes nothing
// from it); at the source (no failing pipe), the heads' own pressures and
// every pipe's.
Cause largestTerm(const CalcRun& run, int failingPipe, double failingPressure) {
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
    const double m = s.FloatVars[fv::FluidSg] > 0 ? s.FloatVars[fv::WaterMetresPerBar] / s.FloatVars[fv::FluidSg] : 0;
    auto considerPipe = [&](int p) {
        const double extra = std::fabs(net.PipeFloats(p, pf::ExtraDrop));
        const double orifice = std::fabs(net.PipeFloats(p, pf::OrificeDrop));
        consider(extra, Cause::ExtraDrop, p);
        consider(orifice, Cause::OrificePlate, p);
        if (m > 0) consider(net.PipeFloats(p, pf::StaticHead) / m, Cause::Rise, p); // a drop only gives pressure
        consider(std::fabs(net.PipeFloats(p, pf::FrictionDrop)) - extra - orifice, Cause::Friction, p);
    };
    const int pipes = s.IntVars[iv::PipeCount];
    if (failingPipe > 0 && failingPipe <= pipes) {
        // The steps are counted: a chain that never reaches the source ends.
        for (int p = failingPipe, steps = 0; p > 0 && p <= pipes && steps < pipes; ++steps) {
            considerPipe(p);
            p = net.PipeInts(p, pi::UpstreamPipe);
        }
    } else {
        for (const auto& oh : run.operatingHeads)
            consider(std::fabs(net.HeadFloats(oh.head, hf::HeadPressure)), Cause::HeadFlows, 0);
        for (int p = 1; p <= pipes; ++p) considerPipe(p);
    }
    return cause.kind == Cause::Friction ? frictionCause(run, cause.pipe, largest, failingPressure) : cause;
}

} // namespace

std::string pipeTypePlace(const Session& s, int type) {
    std::string name;
    if (type >= 0 && std::size_t(type) < s.pipeData.PipeTypeNames.size())
        name = Trim(cp1252ToUtf8(s.pipeData.PipeTypeNames[std::size_t(type)][1]));
    return "pipe type " + std::to_string(type) + (name.empty() ? "" : " (" + name + ")");
}

std::string pipeDataFilePlace(const Session& s) {
    const std::string file = Trim(s.ProjectLines[hl::PipeDataFile]);
    return "the pipe data file" + (file.empty() ? "" : " " + file);
}

std::string causeText(const CalcRun& run, int failingPipe, double failingPressure) {
    const Session& s = run.s;
    const auto& net = run.net;
    const Cause cause = largestTerm(run, failingPipe, failingPressure);
    const int q = cause.pipe;
    const std::string theFile = pipeDataFilePlace(s);
    const std::string inFile = " in " + theFile + ".";
    switch (cause.kind) {
    case Cause::HeadFlows:
        return "The flows of the heads add up to " + shownFigure(run.SourceFlowPass) + " L/min at the source." +
               largestHeadFlowText(run);
    case Cause::Hydrant:
        return pipePlace(run, q) + " has a hydrant flow (HY) of " + shownFigure(net.PipeFloats(q, pf::HydrantFlow)) +
               " L/min: check the HY of its line.";
    case Cause::ExtraDrop:
        return pipePlace(run, q) + " has a pressure drop (PD) of " + shownFigure(net.PipeFloats(q, pf::ExtraDrop)) +
               " bar: check the PD of its line.";
    case Cause::AddedLength:
        return pipePlace(run, q) + " has an added length (AL) of " + shownFigure(net.PipeFloats(q, pf::AddedLength)) +
               " m: check the AL of its line.";
    case Cause::OrificePlate:
        return pipePlace(run, q) + " has an orifice plate (OP) of K " + shownFigure(net.PipeFloats(q, pf::OrificeK)) +
               ", a drop of " + shownFigure(net.PipeFloats(q, pf::OrificeDrop)) + " bar: check the OP of its line.";
    case Cause::CFactor:
        return pipePlace(run, q) + " is of " + pipeTypePlace(s, net.PipeInts(q, pi::PipeType)) +
               ", whose Hazen Williams 'C' factor in " + theFile + " is " + shownFigure(pipeCFactor(run, q)) +
               ": check the C factor of its pipe type.";
    case Cause::Rise:
        return pipePlace(run, q) + " rises " + shownFigure(net.PipeFloats(q, pf::StaticHead)) +
               " m: check the length and direction of its line.";
    case Cause::PipeItself:
    case Cause::Friction:
        break;
    }
    const int p = q != 0 ? q : failingPipe;
    if (p == 0) return "Check the sizes, lengths and heights of the pipes, and the bores of their pipe types" + inFile;
    if (p == failingPipe) return "Check the pipe's size, length and height, and the bores of its pipe type" + inFile;
    return "Check the size, length and height of " + pipePlace(run, p) + ", and the bores of its pipe type" + inFile;
}

} // namespace qor::calc
