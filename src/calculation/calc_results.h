// The phases that turn a balanced interactive run into results: statistics
// and velocity bands, the most remote heads, the after-run checks, the
// summary text and the end of the run. Every interactive run that reaches its
// pressures goes on through them, windows or none; the values they share
// live in ResultsState for one run.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "calculation/calc_run.h"

namespace qor {

inline constexpr int MaxVelocityCap = 119; // top band of the velocity profile, m/s

struct ResultsState {
    // Entry b: pipes whose velocity, cut to whole m/s and limited to 119, is b.
    std::array<int, MaxVelocityCap + 1> VelocityBandCounts{};
    double VelocityLimitOfRun = 10.0; // m/s
    bool NotBalanced = false;         // set by a failed accuracy check
    std::string text;                 // the summary text while it is built
};

// What the result phases ask of the windows beyond CalcUi and AppServices.
// The default shows no list and asks no question.
class CalcResultsUi {
public:
    virtual ~CalcResultsUi() = default;
    // The limit lists and their list window (step 6 of the after-run checks).
    virtual void showLimitLists(CalcRun& run) {}
    // SaveOperatingHeads at the end of a run with Part Save on. Once its
    // Yes/No question has been answered it sets run.errorReportArmed = false,
    // so that later errors reach the run's caller.
    virtual void saveOperatingHeads(CalcRun& run) {}
};

// The session's hosts.calcResults, or the default.
CalcResultsUi& calcResultsUi(Session& s);

// Statistics, most remote heads, after-run checks, summary and end of the
// run, in that order (the phases min/max and summary of the run).
void runResultPhases(CalcRun& run);

// Phases, also called one by one by the tests.
void resultStatistics(CalcRun& run, ResultsState& st);       // min/max
void afterRunChecks(CalcRun& run, ResultsState& st);         // elapsed time, boxes A-E, flow balance
void summaryOpening(const CalcRun& run, ResultsState& st);   // duty, supply curve, tank lines
void summaryHeadsAndPipes(CalcRun& run, ResultsState& st);   // failing heads, fast pipes, verdicts
void summaryClosing(CalcRun& run, ResultsState& st);         // statistics, accuracy, closing line
void endOfRun(CalcRun& run, ResultsState& st);               // duty text, CalcState 3, summary window

// The pipe at whose end node head h sits (the stored real rounded), and the
// node number of the head: the end node of that pipe. The result lists and
// the export files name a head by this node.
int headPipeOf(const Session& s, int h);
int headNodeOf(const Session& s, int h);

// Whether the tables hold the results of a calculation of the network as it
// stands (CalcState 3). Otherwise their figures are no results, and a report
// that shows them says so across every page.
bool resultsExist(const Session& s);
inline constexpr const char* NotCalculatedMark = "NOT CALCULATED";
inline constexpr std::uint32_t NotCalculatedColour = 0x9090FFu; // light red (red in the low byte)

// The duty text of a finished run (IncompleteDuty when it did not balance).
std::string dutyText(const CalcRun& run, bool notBalanced);
inline constexpr const char* IncompleteDuty = "Calculation Incomplete";

// Whether the tables hold the figures of a run that did not balance: the
// duty of the last complete run says so. Its figures are not the network's
// balanced flows and pressures, and every printout and export of them
// carries IncompleteDuty as its mark.
bool resultsIncomplete(const Session& s);

} // namespace qor
