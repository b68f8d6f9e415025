// End of a complete interactive run: the duty text, CalcState 3, the undo
// step named after the duty, the report menus, the calculation summary
// window, the optional save of the operating heads and the redraw. Errors up
// to the save question are taken by the run's error report in
// RunHydraulicCalculation; the summary window is shown only after everything
// that can fail on the figures has been done.
#include "calculation/calc_results.h"
#include "core/app_services.h"
#include "core/format.h"
#include "projectfiles/undo_store.h"

namespace qor {

std::string dutyText(const CalcRun& run, bool notBalanced) {
    if (notBalanced) return "Calculation Incomplete";
    const auto& fv = run.s.FloatVars;
    return std::string(run.SupplyInUse == 1 ? "Supply Duty =" : "Source Duty =") + fmtNum(fv[fv::SourceFlow], 8, 1) +
           " L/min @" + fmtNum(fv[fv::SourcePressure], 8, 3) + " bar";
}

void endOfRun(CalcRun& run, ResultsState& st) {
    Session& s = run.s;
    const std::string duty = dutyText(run, st.NotBalanced);
    s.sd[sdv::CalcSummaryTitle] = duty;
    s.IntVars[iv::CalcState] = 3;
    s.sd[sdv::OperationLabel] = duty + " calculated";
    Revert(s);

    app(s).setMenuEnabled("Fdisp", true);
    app(s).setMenuEnabled("Fprint", true);
    app(s).setMenuEnabled("mnuCalcuationReport", true);

    // The run always shows its own summary, whatever kind a Reports command
    // chose last.
    s.IntVars[iv::SummaryKind] = 0;
    app(s).showSummaryWindow();

    if (s.PartSaveOn) calcResultsUi(run.s).saveOperatingHeads(run);

    s.IntVars[iv::ProjectDataApplied] = 0;
    s.IntVars[iv::ZoomStage] = 0;
    s.IntVars[iv::SizeColoursOn] = 0;
    s.IntVars[iv::RedrawRequest] = 0;
    app(s).setViewMode();
    app(s).drawView();
}

} // namespace qor
