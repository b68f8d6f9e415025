// Shared by the phases of a run: short table accessors, the guarded
// division that raises the runtime's error 11 instead of producing infinities,
// and the phase entry points in the order the balancing loop calls them.
#pragma once
#include <cmath>
#include <string>

#include "calculation/calc_columns.h"
#include "calculation/calc_run.h"
#include "calculation/friction.h"
#include "calculation/pipe_constants.h"
#include "platform/errors.h"

namespace qor::calc {

// A division that cannot give a number: a zero divisor (or a
// result that is not finite) raises error 11, which the run's error report
// takes, so no infinity or NaN ever reaches the tables.
// The raising paths stay out of line, so that the tests inline into the
// loops that call them per pipe and head.
[[noreturn, gnu::cold, gnu::noinline]] inline void raiseDivisionByZero() {
    throw QorError(err::DivisionByZero, "QOR", "Division by zero");
}
[[noreturn, gnu::cold, gnu::noinline]] inline void raiseOverflow() { throw QorError(err::Overflow, "QOR", "Overflow"); }

inline double divide(double a, double b) {
    if (b == 0.0) raiseDivisionByZero();
    double q = a / b;
    if (!std::isfinite(q)) raiseOverflow();
    return q;
}

// Raises error 6 when a computed value is not finite.
inline double finite(double v) {
    if (!std::isfinite(v)) raiseOverflow();
    return v;
}

inline double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// One column of the pipe table as an array by pipe row, for the sweeps over
// rows already known to be in the table (the source order): one range check
// for the column instead of one per element.
struct PipeColumn {
    double* base;
    double& operator[](int p) const { return base[std::size_t(p) * std::size_t(PipeFloatCols)]; }
};
inline PipeColumn pipeColumn(NetworkTables& net, int col) { return {&net.PipeFloats(0, col)}; }

// |q|^1.85, most of a balancing pass; cached per pipe by PipeFriction.
inline double frictionPower(double absFlow) { return std::pow(absFlow, 1.85); }

} // namespace qor::calc

namespace qor {

// The friction of one pipe after another, as the balancing sweeps need it:
// what stays the same from pipe to pipe is read once.
class PipeFriction {
public:
    explicit PipeFriction(CalcRun& run)
        : run_(run), rule_(run.s.IntVars[iv::PressureLossRule]), sg_(run.s.FloatVars[fv::FluidSg]),
          rows_(unsigned(run.net.PipeFloats.rowsTop()) + 1), cols_(std::size_t(run.net.PipeFloats.cols())),
          table_(run.net.PipeFloats.data()) {
        if (run.frictionPowers.size() < rows_) run.frictionPowers.assign(rows_, {});
        powers_ = run.frictionPowers.data();
    }

    // OrificeDrop and FrictionDrop of pipe p at its present PipeFlow. Needs
    // the pipe's TotalLength and coefficient (held in StartPressure) for its
    // size.
    [[gnu::always_inline]] void operator()(int p) const {
        if (unsigned(p) >= rows_) tableIndexError();
        double* row = table_ + std::size_t(p) * cols_;
        const double q = row[pf::PipeFlow];
        double hf;
        if (rule_ == 1 || rule_ == 2) {
            hf = darcyWeisbachDrop(run_, p, q, rule_);
        } else {
            // The power is most of a balancing pass; a pipe whose flow has
            // not changed since its last friction takes the power it had.
            const double aq = std::fabs(q);
            CalcRun::FrictionPower& power = powers_[p];
            if (power.flow != aq) {
                power.flow = aq;
                power.value = calc::frictionPower(aq);
            }
            hf = row[pf::StartPressure] * power.value; // the coefficient during the balancing
        }
        const double orificeK = row[pf::OrificeK];
        const double orificeDrop = orificeK > 1 ? sg_ * q * q / (orificeK * orificeK) : 0.0;
        row[pf::OrificeDrop] = orificeDrop;
        row[pf::FrictionDrop] = calc::finite((hf + row[pf::ExtraDrop] + orificeDrop) * calc::sign(q));
    }

private:
    CalcRun& run_;
    int rule_;
    double sg_;
    unsigned rows_;
    std::size_t cols_;
    double* table_;
    CalcRun::FrictionPower* powers_;
};

// OrificeDrop and FrictionDrop of pipe p at its present PipeFlow.
inline void CalcPipeFriction(CalcRun& run, int p) { PipeFriction{run}(p); }

} // namespace qor

namespace qor::calc {

// Bore of pipe type t at size index s, mm.
double boreOf(const Session& s, int type, int sizeIndex);
// Bore of pipe p at its present size.
double pipeBore(const CalcRun& run, int p);

// Pipe p and every pipe upstream of it to the source; raises an error when
// the chain does not reach the source within PipeCount steps.
template <class F>
void forEachToSource(const CalcRun& run, int p, F&& f) {
    const int pipeCount = run.s.IntVars[iv::PipeCount];
    int steps = 0;
    while (p != 0) {
        if (++steps > pipeCount)
            throw QorError(err::InvalidProcedureCall, "QOR", "Pipe " + std::to_string(p) + " has no path to the source");
        f(p);
        p = run.net.PipeInts(p, pi::UpstreamPipe);
    }
}

// source_order.cpp
// Orders the pipes from the source outwards (CalcRun::sourceOrder).
void buildSourceOrder(CalcRun& run);
// Adds the amount gathered in run.pipeSums[p] to the flow of p and of every
// pipe upstream of it, in one sweep towards the source; pipeSums is left 0.
void addFlowsTowardsSource(CalcRun& run);
// Adds amount to pipe p and every pipe upstream of it: gathered for the
// sweep when p reaches the source cleanly, walked at once otherwise (the walk
// raises the error of a broken chain).
// Adds amount to the flow of p and of every pipe upstream of it at once.
void walkTowardsSource(CalcRun& run, int p, double amount);
inline void gatherTowardsSource(CalcRun& run, int p, double amount) {
    if (p > 0 && std::size_t(p) < run.reachesSource.size() && run.reachesSource[std::size_t(p)]) {
        run.pipeSums[std::size_t(p)] += amount;
        return;
    }
    walkTowardsSource(run, p, amount);
}

// calc_run.cpp
// Set-up of a run: options, fluid, supply, refusals and warnings. False when
// the run ends there (CalcOutcome::end says how).
bool setUp(CalcRun& run);

// loop_balance.cpp
void startBalancing(CalcRun& run);
void passFirstSteps(CalcRun& run);
void loopBalance(CalcRun& run);

// source_pressure.cpp
// Source pressure, required source pressures, nozzle balance and the
// reference head of one pass.
void headBalance(CalcRun& run);
// Water-supply curve: pressure at flow q for supply row w (without the pump
// adjustment); sets exceeded when q lies beyond the curve or the line gives
// less than 0.1 bar.
double supplyCurvePressure(const Session& s, int w, double q, bool& exceeded);

// iteration.cpp
// End of a pass: the divergence rules, then the pass count, the yield and the
// progress text. Restart means the balancing starts again from its start.
enum class PassEnd { Normal, Restart };
PassEnd endOfPass(CalcRun& run);
// The phase next iter after a pass that ended normally.
enum class NextStep { NextPass, Finish };
NextStep decideNext(CalcRun& run);
// The header options the balancing passes use, parsed once before the first.
void readBalanceOptions(CalcRun& run);
void runBalancingLoop(CalcRun& run);

// run_refusals.cpp
// A figure as a refusal shows it, to a single's seven digits; beyond a
// single in the same form.
std::string shownFigure(double v);
// "Pipe 3 (node 20 to node 30)".
std::string pipePlace(const CalcRun& run, int p);
// Where head h is: "node 30 (pipe 3)", or its row when no pipe carries it.
std::string headPlace(const CalcRun& run, int h);
// "pipe type 3 (Steel heavy EN 10255 H)", the name as the pipe data file
// gives it.
std::string pipeTypePlace(const Session& s, int type);
// "the pipe data file STD_PIPE.PDT", as the project names it.
std::string pipeDataFilePlace(const Session& s);
// The head of the largest flow, its K factor, area and density, and what to
// check; each line after a NewLine.
std::string largestHeadFlowText(const CalcRun& run);
// What drove the figures of the pass beyond what can be calculated, named
// with what to check: the heads' flows, a hydrant's flow, a pipe's PD, AL,
// orifice plate or rise, the C factor of its pipe type, or a pipe's size,
// length and height (the failing pipe's when nothing else stands out; the
// pipes at large when it is 0). The failing pressure is the figure that
// could not be held.
std::string causeText(const CalcRun& run, int failingPipe, double failingPressure);

// pressures.cpp
// Velocities, source values and, in mode 1, the pressure walk and the
// hand-over of results. Returns false when the run ends here (mode 2).
bool pressuresStep(CalcRun& run);

} // namespace qor::calc
