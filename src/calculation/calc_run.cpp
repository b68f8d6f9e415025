// RunHydraulicCalculation: set-up (options of the project header, fluid,
// water supply, refusals and warnings), the start of the computation, the
// balancing loop and the pressures, then the result phases of an interactive
// run, which always follow. Every unexpected error ends in the run's error report and the cancel
// exit, so a failed run never leaves a source duty behind.
#include "calculation/calc_run.h"
#include "checker/pipe_line.h"

#include <array>
#include <cmath>
#include <ctime>
#include <memory>

#include "calculation/calc_internal.h"
#include "calculation/calc_options.h"
#include "calculation/calc_results.h"
#include "calculation/calc_ui.h"
#include "calculation/calculate_command.h"
#include "calculation/option_tokens.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/pipe_data_tables.h"
#include "core/supply_curve.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"
#include "platform/text.h"

namespace qor {

namespace {

bool containsNoCase(const std::string& text, const std::string& part) {
    return upperAscii(text).find(upperAscii(part)) != std::string::npos;
}

// The number after the first occurrence of tag in the upper-cased text, or
// nothing when the tag is absent.
bool numberAfter(const std::string& upper, const std::string& tag, double& value) {
    const auto pos = upper.find(tag);
    if (pos == std::string::npos) return false;
    value = Val(upper.substr(pos + tag.size()));
    return true;
}

void defaultPointer(CalcRun& run) {
    if (run.busy) {
        ui(run.s).setBusy(false);
        run.busy = false;
    }
}

void refuse(CalcRun& run, const std::string& title, const std::string& text, MsgIcon icon) {
    if (run.CalcMode == calcmode::Interactive) msgBox(run.s, text, MsgButtons::OK, icon, title);
    defaultPointer(run);
    run.outcome.end = CalcEnd::Refused;
}

double secondsSinceMidnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

// A density below 0, which the check names, gives a head no flow: the head
// law squares its sign away, so the run would calculate another density
// than the one the check read and the summary shows. It is named, not run.
bool densitiesAtOrAboveZero(CalcRun& run) {
    Session& s = run.s;
    const double design = designDensityNumber(s.ProjectLines[hl::DesignDensity]);
    if (design < 0) {
        refuse(run, "Cannot calculate!",
               "The design density of the project data is " + calc::shownFigure(design) +
                   " mm/min, below 0, so the flows of the heads cannot be calculated." + s.NewLine +
                   "Check the design density of the project data.",
               MsgIcon::Critical);
        return false;
    }
    const int heads = std::min(s.IntVars[iv::HeadCount], HeadRowsTop);
    for (int h = 1; h <= heads; ++h) {
        const double density = run.net.HeadFloats(h, hf::HeadDensity);
        if (!run.operating(h) || !(density < 0)) continue;
        refuse(run, "Cannot calculate!",
               "The head at " + calc::headPlace(run, h) + " has a density (DD) of " + calc::shownFigure(density) +
                   " mm/min, below 0, so its flow cannot be calculated." + s.NewLine + "Check the DD of its line.",
               MsgIcon::Critical);
        return false;
    }
    return true;
}

// A C factor of a pipe type in use that no friction can be calculated with
// (0, below 0, no number, or one whose power no figure holds) would end the
// run in its error report, which names nothing: it is named by its pipe
// type, in every mode, so that F12 tells it once.
bool cFactorsCalculable(CalcRun& run) {
    Session& s = run.s;
    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        const int type = run.net.PipeInts(p, pi::PipeType);
        const double c = s.pipeData.PipeMaterialTable.at(std::size_t(type)).at(pmt::HazenC);
        const double power = std::pow(c, 1.85);
        if (power > 0 && std::isfinite(power)) continue;
        refuse(run, "Cannot calculate!",
               "The Hazen Williams 'C' factor of " + calc::pipeTypePlace(s, type) + " in " +
                   calc::pipeDataFilePlace(s) + " is " + calc::shownFigure(c) +
                   ", so the friction of its pipes cannot be calculated (the first is " + calc::pipePlace(run, p) +
                   ")." + s.NewLine + "Give the pipe type a C factor above 0 in the pipe data file (usually 90 to" +
                   " 150), then calculate again.",
               MsgIcon::Critical);
        return false;
    }
    return true;
}

} // namespace

// Steps 1 to 19 of set-up. False when the run ends here.
bool calc::setUp(CalcRun& run) {
    Session& s = run.s;
    auto& net = run.net;
    const std::string& fluidLine = s.ProjectLines[hl::FluidText];

    run.CouplingEqLength = CommentCommand(s, "VJ", s.ProjectLines[hl::Comments], 0.3);
    run.FluidSg = CommentCommand(s, "SG", fluidLine, 1.0);

    if (run.CalcMode == calcmode::Interactive && s.IntVars[iv::CalcState] == 3) {
        run.outcome.end = CalcEnd::AlreadyCalculated;
        return false;
    }
    defaultPointer(run);

    run.IterationCount = 0;
    run.BalanceStage = 0;
    run.DivergenceCount = 0;
    run.BalanceTolerance = 0.01f;
    run.FinalTolerance = 0.001f;
    run.MinSearchStart = 1.0e20;
    for (int i = fv::SourceFlow; i <= fv::HeadPressureMismatch; ++i)
        s.FloatVars[i] = 0;

    run.WetSystem = 1;
    run.LoopRelaxation = float(s.IntVars[iv::LoopCount] * 0.03 + 1);
    s.IntVars[iv::CancelRequested] = 0;
    run.HighestRequiredHead = 0;
    run.ReferenceHead = 0;
    run.PreviousFlowChange = 0;
    s.IntVars[iv::CalcState] = 2;
    run.SupplyInUse = 0;

    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        net.PipeInts(p, pi::PipeMark) = 0;
        net.PipeInts(p, pi::GroupSelected) = 0;
    }
    run.SupplyRow = 1;
    s.IntVars[iv::SelectedWaterSupply] = 0;
    if (run.LoopRelaxation > 1.7f) run.LoopRelaxation = 1.7f;

    // Pressure-loss rule.
    int rule = 0;
    if (containsNoCase(fluidLine, "750")) rule = 1;
    if (containsNoCase(fluidLine, "DWF")) rule = 2;
    s.IntVars[iv::PressureLossRule] = rule;

    const std::string upperFluid = upperAscii(fluidLine);
    if (rule == 1 || rule == 2) {
        s.FloatVars[fv::FluidDensity] = 998.0;
        s.FloatVars[fv::FluidViscosity] = 0.95;
        double v;
        if (numberAfter(upperFluid, "DENS=", v)) s.FloatVars[fv::FluidDensity] = v;
        if (numberAfter(upperFluid, "VISC=", v)) s.FloatVars[fv::FluidViscosity] = v;
    }

    selectWaterSupply(run);

    if (isDrySystem(fluidLine)) run.WetSystem = 0;
    s.IntVars[iv::FirstDryPipe] = 0;
    double dryPipe;
    if (numberAfter(fluidLine, "#", dryPipe)) s.IntVars[iv::FirstDryPipe] = int(roundHalfEven(dryPipe));

    if (run.SupplyInUse == 1) {
        const double firstFlow = s.WaterSupplyPoints.at(std::size_t(run.SupplyRow))[0];
        if (firstFlow > 10)
            msgBox(s, "Your first flow value is" + numTextSingle(float(firstFlow)) + " l/min and should" +
                       " be zero so you may not get the right answers for this system",
                   MsgButtons::OK, MsgIcon::None, "Perhaps incorrect pump curve");
    }

    run.WeldedElbowSize = headerWholeNumber(s.ProjectLines[hl::WeldedElbowsFrom]);
    s.FloatVars[fv::FluidSg] = double(float(run.FluidSg));

    // A fluid without weight or viscosity has no friction or head law: refuse
    // it rather than divide by zero in the first pass.
    if (run.FluidSg <= 0) {
        refuse(run, "Cannot calculate!",
               "The specific gravity of the fluid must be above 0: correct the SG= value of the fluid text",
               MsgIcon::Critical);
        return false;
    }
    if (rule == 1 || rule == 2) {
        if (s.FloatVars[fv::FluidDensity] <= 0) {
            refuse(run, "Cannot calculate!",
                   "The density of the fluid must be above 0: correct the DENS= value of the fluid text",
                   MsgIcon::Critical);
            return false;
        }
        if (s.FloatVars[fv::FluidViscosity] <= 0) {
            refuse(run, "Cannot calculate!",
                   "The viscosity of the fluid must be above 0: correct the VISC= value of the fluid text",
                   MsgIcon::Critical);
            return false;
        }
    }
    // An unsized pipe whose type has no size at all could not be given a bore.
    for (int p = 1; p <= pipes; ++p) {
        if (net.PipeInts(p, pi::Unsized) == 1 && !pipeTypeHasSizes(run, net.PipeInts(p, pi::PipeType))) {
            refuse(run, "Cannot calculate!",
                   "Pipe " + std::to_string(p) + " has no size and its pipe type has no sizes in the pipe data" +
                       " file, so it cannot be sized",
                   MsgIcon::Critical);
            return false;
        }
        // A size the check found no bore for ("-5", "1", or a type with no
        // sizes) is named and kept for the designer to see; the pipe has no
        // bore to be calculated with.
        if (net.PipeInts(p, pi::Unsized) == 0 && net.PipeInts(p, pi::SizeIndex) == 0) {
            refuse(run, "Cannot calculate!",
                   "Pipe " + std::to_string(p) + " (node " + std::to_string(net.PipeInts(p, pi::StartNode)) +
                       " to node " + std::to_string(net.PipeInts(p, pi::EndNode)) + ") has a size of " +
                       std::to_string(net.PipeInts(p, pi::NominalSize)) + " mm, for which its pipe type has no" +
                       " bore in the pipe data file " + s.sd[sdv::PipeDataFileName] + ", so it cannot be" +
                       " calculated: give it one of its type's sizes, or 0 to have it sized",
                   MsgIcon::Critical);
            return false;
        }
    }

    if (!cFactorsCalculable(run)) return false;
    if (!densitiesAtOrAboveZero(run)) return false;

    if (run.CalcMode == calcmode::Silent) return true;

    const int heads = s.IntVars[iv::HeadCount];
    const int hydrants = s.IntVars[iv::HydrantCount];
    if (pipes < 2 || heads + hydrants == 0) {
        refuse(run, "Cannot calculate!", "There are no operating sprinkler heads so flow = 0", MsgIcon::Critical);
        return false;
    }
    if (heads == 0 && run.SupplyInUse == 0 && hydrants > 0) {
        refuse(run, "You must specify a pump curve if you have hydrant(s) and no heads",
               std::string("Hydrants have a constant flow rate so you should") +
                   " change the hydrant to a 'big' sprinkler head" +
                   " with the correct 'k' factor based on the required pressure OR" +
                   " change the furthest hydrant to an 'added building' where you" +
                   " can specify the same flow rate but at a given pressure",
               MsgIcon::Question);
        return false;
    }

    const double highest = s.FloatVars[fv::HighestHeadLevel];
    if (highest < -100)
        msgBox(s, "Are you sure you have the right pipe slopes or Up/Down directions?", MsgButtons::OK, MsgIcon::Critical,
               "Highest head is" + fmtNum(-highest, 9, 3) + " m below the source node!");
    if (highest > 100)
        msgBox(s, "Are you sure you have the right pipe slopes or Up/Down directions?", MsgButtons::OK, MsgIcon::Critical,
               "Highest head is" + fmtNum(highest, 9, 3) + " m above the source node!");
    if (designDensityNumber(s.ProjectLines[hl::DesignDensity]) > 100)
        msgBox(s, "Density specified =" + s.ProjectLines[hl::DesignDensity] + " mm/min means that your source" +
                   " flow and pressure will be quite high.",
               MsgButtons::OK, MsgIcon::Question, "Is density of coverage right?");
    return true;
}

namespace {

// A supply curve whose flows are out of order is refused once the supply is
// settled: the pressure read off it would be far from the curve as meant,
// and nothing would show it. Whatever stored the curve (the last-state file
// read at start-up, an older program), the run does not use it.
bool supplyCurveInOrder(CalcRun& run) {
    if (run.SupplyInUse != 1) return true;
    Session& s = run.s;
    const SupplyCurveFault fault = supplyCurveFault(s.WaterSupplyPoints.at(std::size_t(run.SupplyRow)));
    if (!fault) return true;
    const std::string point = std::to_string(fault.point), before = std::to_string(fault.point - 1);
    const std::string what =
        fault.flow > 0 ? "point " + point + " has a flow of " + strNumSingle(float(fault.flow)) + " L/min, less than the " +
                             strNumSingle(float(fault.previous)) + " L/min of point " + before
                       : "point " + point + " has no flow, but a point after it has one";
    refuse(run, "Cannot calculate!",
           "The flows of the water supply \"" + cp1252ToUtf8(s.WaterSupplyNames.at(std::size_t(run.SupplyRow))[0]) +
               "\" are not in ascending order: " + what + ", so the pressure read from the curve would be wrong." +
               s.NewLine + "Correct the supply on the Water supply tab of the project data, then calculate again.",
           MsgIcon::Critical);
    return false;
}

// The run without the supply that gives the summary's source duty, made
// once the network is balanced when the calculate command has not made it
// before the run (a supply chosen in the options window, or unsized pipes,
// which only this run sizes as its sizing window says): the same network,
// every unsized pipe at the size this run gave it, without the supply. All
// that run leaves in the tables and registers is put back.
void findDutyOfBalancedNetwork(CalcRun& run) {
    Session& s = run.s;
    if (run.SupplyInUse != 1 || !s.CalcSourceOn || s.PrelimSourceSought) return;
    struct Kept {
        NetworkTables net;
        std::array<int, RegisterSlots> IntVars;
        std::array<double, RegisterSlots> FloatVars;
        std::array<std::string, RegisterSlots> sd;
    };
    const auto kept = std::make_unique<Kept>(Kept{s.net, s.IntVars, s.FloatVars, s.sd});
    struct PutBack {
        Session& s;
        const Kept& k;
        ~PutBack() {
            s.net = k.net;
            s.IntVars = k.IntVars;
            s.FloatVars = k.FloatVars;
            s.sd = k.sd;
        }
    };
    CalcOutcome silent;
    {
        PutBack putBack{s, *kept};
        const int pipes = s.IntVars[iv::PipeCount];
        for (int p = 1; p <= pipes; ++p) s.net.PipeInts(p, pi::Unsized) = 0;
        findSourceDuty(s, silent);
    }
    if (silent.end == CalcEnd::Cancelled) throw CalcCancelled{};
}

// Phase show box (mode 1) and the start of the computation. False when the
// run is refused here.
bool showBoxAndStart(CalcRun& run) {
    Session& s = run.s;
    run.setPhase(2, "show box");
    if (run.CalcMode == calcmode::Interactive) {
        if (s.IntVars[iv::UnsizedPipeCount] == 0) {
            calcUi(run.s).showOptionsDialog(run);
            selectWaterSupply(run);
        }
        if (s.IntVars[iv::UnsizedPipeCount] > 0) calcUi(run.s).showSizingDialog(run);
        yieldAndTestCancel(run);
    }
    if (!supplyCurveInOrder(run)) return false;
    if (run.CalcMode == calcmode::Interactive)
        calcUi(run.s).statusText(s, "Started on calculations for " + s.sd[sdv::ProjectFilePath] + " ...");

    s.FloatVars[fv::CalcStartTime] = secondsSinceMidnight();
    run.started = std::chrono::steady_clock::now();
    if (!run.busy) {
        ui(s).setBusy(true);
        run.busy = true;
    }
    s.IntVars[iv::ProjectDataApplied] = 0;
    s.sd[sdv::ProgressCaption] = "Calculations in progress";
    s.sd[sdv::ProgressMessage] = "One moment please ...";
    if (run.CalcMode == calcmode::Interactive && s.IntVars[iv::HeadCount] > 10) calcUi(run.s).showProgress(run);
    yieldAndTestCancel(run);
    return true;
}

// The run's error report: one box, one log entry, then the cancel exit.
void reportRunError(CalcRun& run, const std::exception& e) {
    msgBox(run.s, "QOR has not been able to complete the calculation please try selecting a new set of heads / nozzles",
           MsgButtons::OK, MsgIcon::Exclamation, "Calculation Error");
    std::string source = "QOR";
    if (auto* q = dynamic_cast<const QorError*>(&e)) source = q->source();
    WriteErrorLog(run.s, errorDescription(e), std::to_string(errorNumber(e)) + " : " + source, run.phaseLine, nullptr);
    takeCancelExit(run);
    run.outcome.end = CalcEnd::Failed;
}

} // namespace

CalcRun::CalcRun(Session& session, int mode) : s(session), net(session.net), CalcMode(mode) {}

bool CalcRun::operating(int h) const {
    return s.IntVars[iv::HeadSelectionOn] != 1 || net.HeadSelected[h] != 0;
}

int CalcRun::headPipe(int h) const {
    const long long p = roundHalfEven(net.HeadFloats(h, hf::HeadPipe));
    if (p < 1 || p > s.IntVars[iv::PipeCount]) tableIndexError();
    return int(p);
}

int CalcRun::headPipeOrZero(int h) const {
    const double v = net.HeadFloats(h, hf::HeadPipe);
    if (!std::isfinite(v)) return 0;
    const double r = std::nearbyint(v); // halves to even, as roundHalfEven
    if (r < 1 || r > s.IntVars[iv::PipeCount]) return 0;
    return int(r);
}

void selectWaterSupply(CalcRun& run) {
    Session& s = run.s;
    // Every selection starts afresh, so a repeated one never keeps a supply
    // that no longer applies.
    run.SupplyRow = 1;
    run.SupplyInUse = 0;
    s.IntVars[iv::SelectedWaterSupply] = 0;

    // A supply curve is used only when the project names a stored supply.
    const SupplyChoice choice = chooseSupply(s, s.ProjectLines[hl::WaterSupply]);
    if (choice.row == 0) return;
    run.SupplyRow = choice.row;
    if (choice.use == SupplyUse::Used) {
        run.SupplyInUse = 1;
        s.IntVars[iv::SelectedWaterSupply] = run.SupplyRow;
    }
}

void takeCancelExit(CalcRun& run) {
    Session& s = run.s;
    calcUi(run.s).closeProgress();
    defaultPointer(run);
    s.FloatVars[fv::SourceFlow] = 0;
    s.FloatVars[fv::SourcePressure] = 0;
    s.IntVars[iv::CalcState] = 1;
    app(s).setViewMode();
    run.outcome.end = CalcEnd::Cancelled;
}

void yieldAndTestCancel(CalcRun& run) {
    ui(run.s).yield();
    if (run.s.IntVars[iv::CancelRequested] == 1) throw CalcCancelled{};
}

CalcOutcome RunHydraulicCalculation(Session& s, int mode) {
    CalcRun run(s, mode);
    struct RunScope {
        CalcRun& r;
        explicit RunScope(CalcRun& run) : r(run) { calcUi(r.s).runStarted(r); }
        ~RunScope() { calcUi(r.s).runEnded(r); }
    } scope(run);
    try {
        run.setPhase(1, "setup");
        if (!calc::setUp(run)) return run.outcome;
        if (!showBoxAndStart(run)) return run.outcome;
        calc::runBalancingLoop(run);
        run.setPhase(7, "pressures");
        if (!calc::pressuresStep(run)) {
            run.outcome.end = CalcEnd::SilentDone;
            return run.outcome;
        }
        findDutyOfBalancedNetwork(run);
        runResultPhases(run);
        run.outcome.end = CalcEnd::Complete;
    } catch (const CalcCancelled&) {
        takeCancelExit(run);
    } catch (const CalcRefused& r) {
        takeCancelExit(run);
        refuse(run, "Cannot calculate!", r.text, MsgIcon::Critical);
    } catch (const std::exception& e) {
        if (!run.errorReportArmed) {
            defaultPointer(run);
            throw;
        }
        reportRunError(run, e);
    }
    return run.outcome;
}

} // namespace qor
