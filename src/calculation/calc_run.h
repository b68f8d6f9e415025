// One hydraulic calculation of the open project: set-up, the balancing loop
// (start flows, sizing, friction, loop balance, source pressure and nozzle
// balance, iteration control) and the pressure walk. All working values of a
// run live in CalcRun, never in globals, because the pipe-size optimiser runs
// calculations from inside another one.
#pragma once
#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

// Run modes.
namespace calcmode {
inline constexpr int Interactive = 1;
inline constexpr int Silent = 2;
} // namespace calcmode

// How a run ended.
enum class CalcEnd {
    AlreadyCalculated, // mode 1 while CalcState was 3: nothing done
    Refused,           // a set-up refusal (message shown, no results)
    Cancelled,         // the cancel exit
    Failed,            // an unexpected error, reported by the run's error report
    SilentDone,        // mode 2: source flow and pressure stored
    Complete,          // mode 1: the result phases ran to their end
};

// Why the balancing loop finished.
enum class BalanceFinish {
    NotReached,
    Converged,      // every operating head within FinalTolerance of the source
    PassLimit,      // IterationCount passed 200 without converging
    ToleranceFloor, // tolerance at its floor with heads still off
};

// What a caller learns besides the registers. A run that did not converge
// says so here even in silent mode, where no summary is made.
struct CalcOutcome {
    CalcEnd end = CalcEnd::Refused;
    BalanceFinish finish = BalanceFinish::NotReached;
    bool converged() const { return finish == BalanceFinish::Converged; }
    long passes = 0;      // balancing passes run, restarts included
    long restarts = 0;    // restarts of the balancing (either kind)
    long loopSweeps = 0;  // sweeps of the loop balance over all loops
};

// The run state: values of one run shared by its phases.
struct CalcRun {
    CalcRun(Session& session, int mode);

    Session& s;
    NetworkTables& net;
    int CalcMode;

    // Set-up.
    double CouplingEqLength = 0.3; // m per Victaulic coupling ("VJ")
    double FluidSg = 1.0;          // "SG"
    // Header options of the balancing, read once per run after the options
    // dialog has settled the comments: the design density (header line 14)
    // and the nozzle relaxation factor "RF" (0 when the comments give none).
    double DesignDensity = 0;
    double RelaxationOption = 0;
    int WetSystem = 1;             // 0: dry-system rules apply
    float LoopRelaxation = 1.0f;
    float BalanceTolerance = 0.01f;
    float FinalTolerance = 0.001f;
    int SupplyRow = 1;
    int SupplyInUse = 0;
    int WeldedElbowSize = 0;       // mm, header line 8
    double MinSearchStart = 1.0e20;

    // Iteration control.
    int IterationCount = 0;
    int BalanceStage = 0;          // 0 first stage, 2 second stage
    int DivergenceCount = 0;
    int HeadsOffFinal = 0;
    int HeadsOffCurrent = 0;
    float LargestFlowChange = 0.0f;
    float PreviousFlowChange = 0.0f;
    float NozzleFactor = 0.0f;

    // Balancing values.
    double FluidMetresPerBar = 10.0; // metres of fluid per bar
    double TotalDesignFlow = 0.0;    // sum of the start flows of the latest start
    double SourceFlowPass = 0.0;     // Q_s of the last pass
    double SourcePressurePass = 0.0; // P_s of the last pass
    double LargestMismatch = 0.0;    // largest |P_s - RequiredSourcePressure| of the last pass
    int HighestRequiredHead = 0;     // head of the highest required source pressure
    int ReferenceHead = 0;

    // The pipes from the source outwards, each after the pipe upstream of
    // it, so that one sweep either way replaces a walk to the source from
    // every head. Built at the start of the balancing; a pipe whose chain does
    // not reach the source cleanly is left out and walked one step at a time.
    std::vector<int> sourceOrder;
    std::vector<int> sourceUp;       // the pipe upstream of each pipe of sourceOrder
    std::vector<char> reachesSource; // by pipe row
    std::vector<double> pipeSums;    // scratch of the sweeps, by pipe row
    // |flow| of each pipe at its last Hazen-Williams friction and |flow|^1.85,
    // by pipe row (flow -1: none yet); see PipeFriction. Side by side, so
    // that one cache line holds both.
    struct FrictionPower {
        double flow = -1.0;
        double value = 0.0;
    };
    std::vector<FrictionPower> frictionPowers;

    // The operating heads in head order with the pipe each sits on, listed
    // by every start of the balancing (the selection, the heads' pipes and
    // the node heights do not change during a run: user input is kept away
    // while it runs). Pipe 0: the stored pipe row is not usable, and headPipe
    // raises its error where the head is reached.
    struct OperatingHead {
        int head;
        int pipe;
        double height; // of the pipe's end node above the source, m
    };
    std::vector<OperatingHead> operatingHeads;
    // headPipe(oh.head) of a listed head, by the list.
    int pipeOf(const OperatingHead& oh) const { return oh.pipe != 0 ? oh.pipe : headPipe(oh.head); }
    // headPipe(h) when it gives a row, else 0 (no error raised).
    int headPipeOrZero(int h) const;

    // Bookkeeping.
    CalcOutcome outcome;
    bool busy = false;               // the busy pointer is shown
    bool errorReportArmed = true;    // cleared once the part-save question is answered
    int phaseLine = 0;               // phase number, the "line" of the error report
    std::string phaseName = "setup";
    std::chrono::steady_clock::time_point started{};

    bool operating(int h) const;
    // Pipe row at whose end node head h sits.
    int headPipe(int h) const;
    void setPhase(int line, const char* name) {
        phaseLine = line;
        phaseName = name;
    }
};

// Runs a calculation in mode 1 (interactive) or 2 (silent).
CalcOutcome RunHydraulicCalculation(Session& s, int mode);

// The supply selection of set-up, also repeated after the options dialog.
void selectWaterSupply(CalcRun& run);

// The cancel exit: progress box closed, default pointer, SourceFlow and
// SourcePressure 0, CalcState 1, view mode.
void takeCancelExit(CalcRun& run);

// Thrown by a phase that finds CancelRequested set; RunHydraulicCalculation
// answers it with the cancel exit.
struct CalcCancelled {};

// Thrown by a phase that works out a value it cannot hold (no number, or a
// pressure beyond the mark of an unknown one): the run leaves by the cancel
// exit and then says why (text, under "Cannot calculate!"), so nothing of it
// counts as calculated.
struct CalcRefused {
    std::string text;
};

// Lets the window messages through and leaves by the cancel exit when
// CancelRequested is 1.
void yieldAndTestCancel(CalcRun& run);

} // namespace qor
