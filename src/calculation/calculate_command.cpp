#include "calculation/calculate_command.h"

#include "calculation/calc_options.h"

#include "checker/checker.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/format.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "projectfiles/header_line.h"

namespace qor {

namespace {
// The command's error reports keep the names of the main window's handler.
constexpr const char* Object = "QORF03";
constexpr const char* Procedure = "Ccall_Click";
} // namespace

bool findSourceDuty(Session& s, CalcOutcome& outcome) {
    s.PrelimSourceSought = true;
    s.PrelimSourceFlow = 0;
    s.PrelimSourcePressure = 0;
    bool ran = false;
    {
        const HeaderLineStandIn noSupply(s, hl::WaterSupply, "None", "Water supply");
        ran = trapStep(s, Object, Procedure, 6, [&] { outcome = RunHydraulicCalculation(s, calcmode::Silent); });
    }
    bool dutyKept = false;
    if (ran && outcome.end == CalcEnd::SilentDone && outcome.converged()) {
        // A fitting thousands of kilometres long balances near 1e30 bar,
        // beyond what rounds: no duty is kept, and the run that follows
        // refuses the network, naming the pipe.
        try {
            const double pressure = RoundTo(s.FloatVars[fv::SourcePressure], 3);
            const double flow = RoundTo(s.FloatVars[fv::SourceFlow], 1);
            s.PrelimSourcePressure = pressure;
            s.PrelimSourceFlow = flow;
            dutyKept = true;
        } catch (const QorError&) {
        }
    }
    s.PrelimSourceUnbalanced = !dutyKept;
    return ran;
}

CalculateCommandResult calculateCommand(Session& s) {
    CalculateCommandResult r;
    if (s.VerboseErrLog) WriteErrorLog(s, "Calc F12", Object, 0, nullptr);
    // The check leaves the Calculate menu off for a model beyond the limits;
    // F12 and the toolbar's button reach here past it.
    if (refuseModelBeyondLimits(s)) return r;
    s.CalcSourceOn = true;
    s.PrelimSourcePressure = 0;
    s.PrelimSourceFlow = 0;
    s.PrelimSourceUnbalanced = false;
    s.PrelimSourceSought = false;
    const bool supplyNamed = chooseSupply(s, s.ProjectLines[hl::WaterSupply]).use == SupplyUse::Used;
    if (s.IntVars[iv::HeadSelectionOn] == 1 && s.IntVars[iv::OperatingHeadCount] >= 1) {
        s.IntVars[iv::CalcState] = 2;
        s.IntVars[iv::RecheckNeeded] = 0;
        app(s).setStatusText(3, "CALCULATE");
    } else {
        trapStep(s, Object, Procedure, 5, [&] {
            if (s.IntVars[iv::PipeSizeCount] == 0) checkPrjData(s, CheckMode::Recheck);
        });
        if (modelBeyondLimits(s)) return r; // the check has just told
        // A pipe data file that cannot be read leaves none loaded, and the
        // check has just named it: there is nothing to calculate with.
        if (s.IntVars[iv::PipeSizeCount] == 0) {
            r.noPipeData = true;
            return r;
        }
        s.IntVars[iv::CalcState] = 2;
        s.IntVars[iv::RecheckNeeded] = 0;
        if (s.IntVars[iv::HeadSelectionOn] != 0) { // a choice without heads: nothing to calculate
            r.noHeadsChosen = true;
            return r;
        }
        app(s).setStatusText(3, "CALCULATE");
        app(s).setStatusText(1, "Started on calculations for " + s.sd[sdv::ProjectFilePath]);
        s.IntVars[iv::HeadSelectionOn] = 0;
        s.IntVars[iv::OperatingHeadCount] = 0;
        for (int h = 1; h <= HeadRowsTop; ++h) s.net.HeadSelected[h] = 1;
        app(s).drawView();
    }
    // Unsized pipes take their sizes in the run, as its sizing window says:
    // the run finds their duty itself, on the network it balances.
    if (supplyNamed && s.CalcSourceOn && s.IntVars[iv::UnsizedPipeCount] == 0) {
        r.preRun = true;
        const bool ran = findSourceDuty(s, r.preRunOutcome);
        if (!ran || r.preRunOutcome.end == CalcEnd::Cancelled) return r; // a cancelled pre-run ends the command
    }
    r.ran = true;
    trapStep(s, Object, Procedure, 7, [&] { r.outcome = RunHydraulicCalculation(s, calcmode::Interactive); });
    return r;
}

} // namespace qor
