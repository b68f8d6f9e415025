// End of a complete interactive run: the duty text, CalcState 3, the undo
// step named after the duty, the report menus, the calculation summary
// window, the optional save of the operating heads and the redraw. Errors up
// to the save question are taken by the run's error report in
// RunHydraulicCalculation; the summary window is shown only after everything
// that can fail on the figures has been done.
#include "calculation/calc_results.h"
#include "checker/edit_road.h"
#include "core/app_services.h"
#include "core/format.h"

namespace qor {

std::string dutyText(const CalcRun& run, bool notBalanced) {
    if (notBalanced) return IncompleteDuty;
    const auto& fv = run.s.FloatVars;
    return std::string(run.SupplyInUse == 1 ? "Supply Duty =" : "Source Duty =") + fmtNum(fv[fv::SourceFlow], 8, 1) +
           " L/min @" + fmtNum(fv[fv::SourcePressure], 8, 3) + " bar";
}

void endOfRun(CalcRun& run, ResultsState& st) {
    Session& s = run.s;
    const std::string duty = dutyText(run, st.NotBalanced);
    s.sd[sdv::CalcSummaryTitle] = duty;
    // A calculation changes no line: the undo step marks where the results
    // came from, and the project keeps its changed flag.
    EditCommit c;
    c.label = duty + " calculated";
    c.changed = MarksChanged::No;
    c.calcState = 3;
    c.beforeCheck = [&] {
        app(s).setMenuEnabled("Fdisp", true);
        app(s).setMenuEnabled("Fprint", true);
        app(s).setMenuEnabled("mnuCalcuationReport", true);

        // The run always shows its own summary, whatever kind a Reports
        // command chose last.
        s.IntVars[iv::SummaryKind] = 0;
        app(s).showSummaryWindow();

        if (s.PartSaveOn) calcResultsUi(run.s).saveOperatingHeads(run);

        s.IntVars[iv::ProjectDataApplied] = 0;
        s.IntVars[iv::ZoomStage] = 0;
        s.IntVars[iv::SizeColoursOn] = 0;
        s.IntVars[iv::RedrawRequest] = 0;
        app(s).setViewMode();
    };
    c.redrawWithoutCheck = true;
    commitEdit(s, c);
}

} // namespace qor
