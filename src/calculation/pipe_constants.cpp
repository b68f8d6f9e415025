// Pipe constants and automatic sizing. Run in the first two passes of the
// first stage; the constants made then hold for the rest of the run.
#include "calculation/pipe_constants.h"

#include <algorithm>
#include <cmath>

#include "calculation/calc_internal.h"
#include "platform/numbers.h"

namespace qor {

namespace calc {

// at() throws out_of_range for a type or size index outside the bore table.
double boreOf(const Session& s, int type, int sizeIndex) {
    return s.pipeData.BoreTable.at(std::size_t(type)).at(std::size_t(sizeIndex));
}

double pipeBore(const CalcRun& run, int p) {
    return boreOf(run.s, run.net.PipeInts(p, pi::PipeType), run.net.PipeInts(p, pi::SizeIndex));
}

} // namespace calc

namespace {

double eqLength(const Session& s, int row, int sizeIndex) {
    return s.pipeData.EqLengthTable.at(eql::Used).at(std::size_t(row)).at(std::size_t(sizeIndex));
}

// Nominal-size line (0..2) of a pipe type.
int sizeLineIndex(const Session& s, int type) {
    return int(roundHalfEven(s.pipeData.PipeMaterialTable.at(std::size_t(type)).at(pmt::SizeLine))) - 1;
}

} // namespace

// A type has sizes when any size index has a bore above 1 mm.
bool pipeTypeHasSizes(const CalcRun& run, int type) {
    const int sizes = run.s.IntVars[iv::PipeSizeCount];
    for (int s = 1; s <= sizes; ++s)
        if (calc::boreOf(run.s, type, s) > 1) return true;
    return false;
}

// Works out the pipe's total equivalent length into TotalLength. It stores the Hazen-Williams
// coefficient for that length, C and bore in the StartPressure column. The bore is the one of the
// given type and size index, not necessarily the pipe's present ones.
void CalcPipeConstants(CalcRun& run, int p, int type, int sizeIndex) {
    const Session& s = run.s;
    auto& net = run.net;
    const auto& material = s.pipeData.PipeMaterialTable.at(std::size_t(type));
    double c = material[pmt::HazenC];
    double factor = material[pmt::CFactor];

    // Dry part of a dry system: C 120 pipes are taken at C 100.
    if (run.WetSystem == 0 && p >= s.IntVars[iv::FirstDryPipe] && c > 119 && c < 121) {
        c = 100;
        factor = 0.714;
    }

    const int nominal = net.PipeInts(p, pi::NominalSize);
    // Elbows use row 1 below WeldedElbowSize and row 2 from it up. Tees use row 4, and a valve
    // uses the row of its valve type.
    const int elbowRow = nominal < run.WeldedElbowSize ? 1 : 2;
    double elbow = eqLength(s, elbowRow, sizeIndex);
    double tee = eqLength(s, 4, sizeIndex);
    // Above 301 mm with the NFPA table, fitting lengths grow with nominal size: 350 mm gives 4.69
    // m per elbow and 21 m per tee.
    if (nominal > 301 && s.IntVars[iv::PipeDataNfpaType] == 1) {
        elbow = 0.0134 * nominal;
        tee = 0.06 * nominal;
    }
    double fittings = net.PipeInts(p, pi::GeometryElbows) * elbow + net.PipeInts(p, pi::GeometryTees) * tee;
    const int valve = net.PipeInts(p, pi::ValveType);
    if (valve > 0) fittings += eqLength(s, valve, sizeIndex);

    const double bore = calc::boreOf(s, type, sizeIndex);
    double g = 1.0;
    const int s40 = s.IntVars[iv::Schedule40PipeType];
    if (s40 > 0 && type != s40) {
        const double s40Bore = calc::boreOf(s, s40, sizeIndex);
        // Fittings are scaled by the bore ratio to the Schedule 40 type raised to 4.87, held to
        // 0.7..1.3. A 54.8 mm bore against 52.5 mm gives about 1.23.
        if (s40Bore > 1) g = std::clamp(std::pow(bore / s40Bore, 4.87), 0.7, 1.3);
    }

    // Only the fittings are scaled by g and the C factor; pipe length, couplings and added length
    // are not.
    const double total = net.PipeFloats(p, pf::PipeLength) + net.PipeInts(p, pi::VjCouplings) * run.CouplingEqLength +
                         net.PipeFloats(p, pf::AddedLength) + fittings * g * factor;
    // Rounded through float before the coefficient is taken from it.
    net.PipeFloats(p, pf::TotalLength) = double(float(total));
    net.PipeFloats(p, pf::StartPressure) =
        HazenWilliamsCoefficient(s.FloatVars[fv::FluidSg], net.PipeFloats(p, pf::TotalLength), c, bore);
}

namespace {

// Picks the smallest size with a bore, no smaller than the minimum size, that meets the criterion
// at 80% of its limit. Failing that, it takes the largest size with a bore.
void sizeSearch(CalcRun& run, int p) {
    const Session& s = run.s;
    auto& net = run.net;
    const int type = net.PipeInts(p, pi::PipeType);
    const int line = sizeLineIndex(s, type);
    const int criterion = s.IntVars[iv::SizingCriterion];
    const double maxVelocity = s.FloatVars[fv::MaxVelocity];
    const double minSize = s.FloatVars[fv::SizingMinSize];
    int chosen = 0, fallback = 0;

    for (int size = 1; size <= s.IntVars[iv::PipeSizeCount]; ++size) {
        const int nominal = s.pipeData.NominalSizes.at(std::size_t(size)).at(std::size_t(line));
        const double d = calc::boreOf(s, type, size);
        if (d > 1) fallback = size;
        if (d <= 1 || nominal < minSize || chosen != 0) continue;
        if (criterion == 1) {
            // Velocity in m/s from L/min and mm: 600 L/min in a 54 mm bore gives 600 / (0.04712 ×
            // 2916), about 4.37 m/s.
            const double v = std::fabs(net.PipeFloats(p, pf::PipeFlow)) / (0.04712 * d * d);
            if (v <= 0.8 * maxVelocity) chosen = size;
        } else if (criterion == 2 || criterion == 3) {
            // Trial constants and friction are written into the pipe's own columns; the branch
            // after the loop recomputes the constants for the size kept.
            CalcPipeConstants(run, p, type, size);
            CalcPipeFriction(run, p);
            // The added 0.001 keeps a zero total length from dividing by zero.
            const double loss = std::fabs(net.PipeFloats(p, pf::FrictionDrop)) * 1000.0 /
                                (net.PipeFloats(p, pf::TotalLength) + 0.001);
            const double limit = criterion == 2 ? s.FloatVars[fv::SizingMaxLossPerMetre]
                                                : s.FloatVars[fv::SizingLossPerMetre];
            if (loss <= 0.8 * limit) chosen = size;
        }
    }
    if (chosen == 0) chosen = fallback;

    // Sizes only grow, unless the present size has no bore in this type.
    const int present = net.PipeInts(p, pi::SizeIndex);
    const bool presentUsable = present >= 1 && calc::boreOf(s, type, present) > 1;
    // A smaller result is ignored while the present size has a bore, so repeated sizing never
    // shrinks a pipe.
    if (chosen > present || (chosen >= 1 && !presentUsable)) {
        net.PipeInts(p, pi::SizeIndex) = chosen;
        net.PipeInts(p, pi::NominalSize) = s.pipeData.NominalSizes.at(std::size_t(chosen)).at(std::size_t(line));
        CalcPipeConstants(run, p, type, chosen);
    } else if (presentUsable) {
        CalcPipeConstants(run, p, type, present);
    } else {
        // Set-up refuses such a network; never leave a pipe without a bore.
        throw QorError(err::InvalidProcedureCall, "QOR",
                       "Pipe " + std::to_string(p) + " cannot be sized: its pipe type has no sizes");
    }
}

} // namespace

// Pipes with Unsized 1 are searched; every other pipe gets its constants at its present type and
// size index.
void sizingStep(CalcRun& run) {
    const int pipes = run.s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        if (run.net.PipeInts(p, pi::Unsized) == 1)
            sizeSearch(run, p);
        else
            CalcPipeConstants(run, p, run.net.PipeInts(p, pi::PipeType), run.net.PipeInts(p, pi::SizeIndex));
    }
}

} // namespace qor
