// The result phases of an interactive run in their order, and the hook that
// lets RunHydraulicCalculation reach them.
#include "calculation/calc_results.h"

namespace qor {

namespace {
CalcResultsUi g_defaultResultsUi;
CalcResultsUi* g_resultsUi = &g_defaultResultsUi;
} // namespace

CalcResultsUi& calcResultsUi() { return *g_resultsUi; }
void setCalcResultsUi(CalcResultsUi* ui) { g_resultsUi = ui ? ui : &g_defaultResultsUi; }

void runResultPhases(CalcRun& run) {
    ResultsState st;
    run.setPhase(8, "min/max");
    resultStatistics(run, st);
    run.setPhase(9, "summary");
    afterRunChecks(run, st);
    summaryOpening(run, st);
    summaryHeadsAndPipes(run, st);
    summaryClosing(run, st);
    run.setPhase(10, "end of run");
    endOfRun(run, st);
}

void installCalcResults() { setCalcResultPhases(&runResultPhases); }

} // namespace qor
