// The result phases of an interactive run in their order.
#include "calculation/calc_results.h"

#include "platform/numbers.h"

namespace qor {

CalcResultsUi& calcResultsUi(Session& s) {
    // A shared fallback used when the session has no results host; its methods do nothing, so one
    // instance serves every session.
    static CalcResultsUi none; // keeps no state
    return s.hosts.calcResults ? *s.hosts.calcResults : none;
}

// One ResultsState lives for the whole sequence, and each phase reads what the earlier ones left
// in it.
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

// HeadPipe is stored as a real and rounded half to even, so 2.5 becomes 2.
int headPipeOf(const Session& s, int h) { return int(roundHalfEven(s.net.HeadFloats(h, hf::HeadPipe))); }

int headNodeOf(const Session& s, int h) { return s.net.PipeInts(headPipeOf(s, h), pi::EndNode); }

bool resultsExist(const Session& s) { return s.IntVars[iv::CalcState] == 3; }

// This needs both CalcState 3 and a summary title equal to IncompleteDuty.
bool resultsIncomplete(const Session& s) { return resultsExist(s) && s.sd[sdv::CalcSummaryTitle] == IncompleteDuty; }

} // namespace qor
