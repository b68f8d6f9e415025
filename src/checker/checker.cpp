// The checker's frame: the design-authority test, the initialisation, the
// phases in order, the reporter, the end of the summary and the end
// sequence with the error trap. The phases themselves are in phase_*.cpp.
#include "checker/checker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "checker/phases.h"
#include "checker/pipe_line.h"
#include "checker/reference_data.h"
#include "checker/warning_presenter.h"
#include "core/head_code_record.h"
#include "core/app_services.h"
#include "platform/errors.h"
#include "core/format.h"
#include "core/session.h"
#include "core/status_panels.h"
#include "platform/numbers.h"
#include "platform/uihost.h"
#include "platform/text.h"

namespace qor {

namespace {

// Clears the running flag however the run ends.
struct RunningGuard {
    Session& s;
    explicit RunningGuard(Session& session) : s(session) { s.CheckRunning = true; }
    ~RunningGuard() { s.CheckRunning = false; }
};

// The project file's size in kB for the status text, " ???" when it has none.
std::string projectSizeText(const std::string& path) {
    if (path == "[Untitled]") return " ???";
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(std::filesystem::path(path), ec);
    if (ec) return " ???";
    return numText(static_cast<long long>(bytes / 1024));
}

void yieldOnce(Session& s) { ui(s).yield(); }

} // namespace

static void namedHeaderValues(CheckRun& run);

void phaseInitialisation(CheckRun& run) {
    Session& s = run.s;
    NetworkTables& n = run.net;
    run.phase = "initialisation";

    run.headCodeCount = std::clamp(s.IntVars[iv::HeadCodeCount], 0, HeadCodeRowsTop);
    s.sd[sdv::WarningsText].clear();
    s.IntVars[iv::WeldedElbowSize] =
        run.headerValue(hl::WeldedElbowsFrom, [](const std::string& t) { return headerWholeNumber(t); });
    s.IntVars[iv::HighKHeadClass] = 0;
    s.IntVars[iv::CalcState] = 1;
    s.IntVars[iv::SummaryKind] = 0;

    n.PipeFloats(0, pf::EndNodeX) = 0;
    n.PipeFloats(0, pf::EndNodeY) = 0;
    n.PipeFloats(0, pf::EndNodeZ) = 0;

    // The counts and results a check forms: IntVars 7..40, FloatVars 12..28 and 43..78.
    for (int i = iv::PipeCount; i <= iv::HeadsUnderPressure; ++i) s.IntVars[i] = 0;
    for (int i = fv::MinPipeLength; i <= fv::MaxHeadDensity; ++i) s.FloatVars[i] = 0;
    for (int i = fv::MinX; i <= fv::LongestEqLength; ++i) s.FloatVars[i] = 0;

    for (int p = 1; p <= PipeRowsTop; ++p) {
        n.PipeInts(p, pi::StartNode) = 0;
        n.PipeInts(p, pi::EndNode) = 0;
        n.PipeScreenXY(p, sxy::StartX) = 0;
        n.PipeScreenXY(p, sxy::StartY) = 0;
    }

    for (int k = 1; k <= run.headCodeCount; ++k) {
        const HeadCodeFigures figures = headCodeFigures(refdata::headCodeRecord(s, k), k);
        const auto figure = [](const HeadCodeFigure& f) {
            bool beyond = false;
            return headCodeColumnNumber(f.text, beyond);
        };
        n.HeadCodeStats(k, hcs::Orifice) = figure(figures.orifice);
        n.HeadCodeStats(k, hcs::KFactor) = figure(figures.kFactor);
        n.HeadCodeStats(k, hcs::MinPressure) = figure(figures.minPressure);
        n.HeadCodeStats(k, hcs::HeadCount) = 0;
        n.HeadCodeStats(k, hcs::SmallestArea) = 9999.9;
        n.HeadCodeStats(k, hcs::LargestArea) = 0;
    }

    run.optionTags = upperAscii(s.ProjectLines[hl::InstallationNumbers]);
    s.IntVars[iv::PendTag] = run.hasTag("PEND") ? 2 : 1;

    const std::string& authority = s.ProjectLines[hl::DesignAuthority];
    s.IntVars[iv::NfpaType] = 0;
    s.IntVars[iv::PipeDataNfpaType] = 0;
    yieldOnce(s);
    s.IntVars[iv::NfpaType] = refdata::designAuthNfpaType(s, authority);
    s.IntVars[iv::PipeDataNfpaType] = s.IntVars[iv::NfpaType];
    double perBar = refdata::designAuthStaticValue(s, authority);
    s.FloatVars[fv::WaterMetresPerBar] = (perBar >= 9.7 && perBar <= 10.3) ? perBar : 10.0;

    std::string pdt = upperAscii(Trim(s.ProjectLines[hl::PipeDataFile]));
    if (pdt.find('.') == std::string::npos) pdt += ".TXT";
    s.sd[sdv::PipeDataFileName] = pdt;

    if (s.IntVars[iv::PipeSizeCount] == 0) {
        refdata::readPipeData(s);
        if (run.cancelled()) return;
    }

    const std::string& path = s.sd[sdv::ProjectFilePath];
    app(s).setStatusText(1, "Reading in and checking " + path + " Size =" + projectSizeText(path) + "kB");
    app(s).setMenuEnabled("Fcalc", false);
    app(s).setMenuEnabled("Fdisp", false);
    app(s).setMenuEnabled("Fprint", false);
    s.IntVars[iv::WarningReply] = 0;
    yieldOnce(s);

    n.NodeUse.fill(0);
    s.IntVars[iv::LowestHeadCodeUsed] = 999;
    s.IntVars[iv::HighestHeadCodeUsed] = 0;
    run.lineIndex = hl::FirstPipeLine;
    run.pipeIndex = 0;
    namedHeaderValues(run);
}

// The design area begins with a number written plainly (plainNumberText),
// ended by the text or, where words follow ("216 sq.m"), by a mark or a
// blank: not by a letter, a digit, a point, "&" or a letter beyond ASCII,
// which would make "5..", "216&" or "1d2" a number read otherwise.
static bool beginsPlainNumberBeforeWords(const std::string& text) {
    double v = 0;
    const std::size_t n = readPlainNumber(text, v);
    if (n == 0) return false;
    if (n == text.size()) return true;
    const unsigned char next = static_cast<unsigned char>(text[n]);
    const unsigned char lower = next | 0x20;
    const bool joins = (next >= '0' && next <= '9') || (lower >= 'a' && lower <= 'z') || next == '.' ||
                       next == '&' || next >= 0x80;
    return !joins;
}

// A header value or a head-code column beyond any number, or beyond what
// the tables keep it as, is read as 0 (see keptFieldVal); one typed as a
// plain number that holds none ("NaN", "1,5", "0x10"), or one below 0 that
// nothing can have, is read as it stands, and so is a design area whose
// number a comma cuts. Each is named once, as a pipe field is, and the check
// goes on. A blank is 0 and says nothing.
static std::optional<FieldFault> valueFault(const std::string& text, const KeptNumber& kept, bool plain,
                                            bool belowZero) {
    if (kept.outside) return FieldFault::BeyondWhole;
    if (kept.beyond) return FieldFault::NotANumber;
    if (!plain || text.empty()) return std::nullopt;
    if (!plainNumberText(text)) return FieldFault::NotANumber;
    if (belowZero && kept.value < 0) return FieldFault::Negative;
    return std::nullopt;
}

// A leading number that a comma and a digit continue ("2,5", "1,500 sq.m"):
// a decimal comma or a thousands mark, where the number read stops short.
static bool numberCutAtComma(const std::string& text) {
    double v = 0;
    const std::size_t n = readPlainNumber(text, v);
    return n > 0 && n + 1 < text.size() && text[n] == ',' && text[n + 1] >= '0' && text[n + 1] <= '9';
}

// The design area may carry words after its number ("216 sq.m", "216, rev
// B"), but it begins with a number a design area can be: not "NaN", "inf",
// "0x90" or "1e-46" (read as 0 although their first word holds a digit
// other than 0), not below 0 and not above the largest the project data
// takes.
static std::optional<FieldFault> designAreaFault(const std::string& text, const KeptNumber& kept) {
    if (text.empty()) return std::nullopt;
    if (!beginsPlainNumberBeforeWords(text)) return FieldFault::NotANumber;
    const std::string firstWord = text.substr(0, text.find(' '));
    if (headerSingleNumber(text) == 0 && firstWord.find_first_of("123456789") != std::string::npos)
        return FieldFault::NotANumber;
    if (kept.value < 0) return FieldFault::Negative;
    if (kept.value > LargestDesignArea) return FieldFault::AboveLargest;
    return std::nullopt;
}

static void namedHeaderValues(CheckRun& run) {
    Session& s = run.s;
    const struct {
        int line;
        const char* field;
        bool plain; // typed as a plain number, never below 0
    } header[] = {{hl::WeldedElbowsFrom, "welded elbows size", true},
                  {hl::DesignDensity, "design density", true},
                  {hl::DesignArea, "design area", false}};
    for (const auto& h : header) {
        const std::string text = Trim(s.ProjectLines[std::size_t(h.line)]);
        // Line 8 is kept as a whole number, the density and the area as singles.
        const bool whole = h.line == hl::WeldedElbowsFrom;
        const KeptNumber kept = keptFieldVal(text, whole ? FieldKind::Whole : FieldKind::Single);
        const double readAs = whole ? double(s.IntVars[iv::WeldedElbowSize]) : kept.value;
        // The design area may carry words after its number ("216 sq.m"),
        // but not a number the comma cuts short.
        if (const auto fault = valueFault(text, kept, h.plain, h.plain))
            run.reportField(*fault, h.line, 0, h.field, text, readAs);
        else if (!h.plain && numberCutAtComma(text))
            run.reportField(FieldFault::NotANumber, h.line, 0, h.field, text, readAs);
        else if (!h.plain)
            if (const auto fault = designAreaFault(text, kept))
                run.reportField(*fault, h.line, 0, h.field, text, designAreaNumber(text), 0,
                                strNum(LargestDesignArea) + " m2");
        if (run.cancelled()) return;
    }
    // A K factor below 0.01 is named with each head that uses it.
    for (int k = 1; k <= run.headCodeCount; ++k) {
        const HeadCodeFigures figures = headCodeFigures(refdata::headCodeRecord(s, k), k);
        const std::pair<const HeadCodeFigure&, int> stats[] = {
            {figures.orifice, hcs::Orifice}, {figures.kFactor, hcs::KFactor}, {figures.minPressure, hcs::MinPressure}};
        for (const auto& [f, stat] : stats) {
            // The reader takes a line after "END" as a record by this same reading.
            const HeadColumnFault fault = headCodeFigureFault(f);
            if (fault != HeadColumnFault::None)
                run.reportField(fault == HeadColumnFault::Negative ? FieldFault::Negative : FieldFault::NotANumber, 0,
                                0, f.field, f.text, run.net.HeadCodeStats(k, stat), k);
            if (run.cancelled()) return;
        }
    }
}

namespace {

void endOfSummary(CheckRun& run) {
    Session& s = run.s;
    const std::string& path = s.sd[sdv::ProjectFilePath];
    s.sd[sdv::CheckSummaryText] =
        run.summaryText + "       " + s.NewLine + "End of summary for " + path + s.NewLine;
    s.sd[sdv::CheckSummaryTitle] = s.ProjectLines[hl::ProjectName];
    run.summaryText.clear();
    s.IntVars[iv::CalcState] = 2;
    NetworkTables& n = run.net;
    const int pipes = std::min(s.IntVars[iv::PipeCount], PipeRowsTop);
    for (int p = 1; p <= pipes; ++p) {
        n.PipeInts(p, pi::SavedSizeIndex) = n.PipeInts(p, pi::SizeIndex);
        n.PipeInts(p, pi::SavedNominalSize) = n.PipeInts(p, pi::NominalSize);
    }
    yieldOnce(s);
    app(s).setStatusText(1, "End of checking " + path);
    if (s.IntVars[iv::CheckWarningCount] > 0 && run.mode < 3) app(s).showSummaryWindow();
}

// The redraw that follows is the caller's (checkPrjData, or the edit road).
void endSequence(CheckRun& run) {
    Session& s = run.s;
    for (const char* item : {"Fedit", "Fdraw", "Fcalc", "Fview"}) app(s).setMenuEnabled(item, true);

    showNetworkSize(s, s.IntVars[iv::PipeCount], s.IntVars[iv::LoopCount], s.IntVars[iv::HeadCount],
                    s.FloatVars[fv::TotalHeadArea]);

    checkModelLimits(s);
    app(s).setDrawingBusy(false);
    if (run.cancelled()) {
        s.IntVars[iv::CalcState] = 1;
        app(s).showProjectDataWindow();
    }
    const int cm = s.IntVars[iv::CommandMode];
    if (!(cm == 1 || cm == 5 || cm == 6 || cm >= 19)) app(s).setViewMode();
}

void reportTrappedError(const CheckRun& run, int number) {
    // The line named is the project line at fault (a header line whose value
    // failed, or the pipe line being read), so the user can find it in the data.
    const int line = run.headerLine != 0 ? run.headerLine : run.phase == "reading in pipes" ? run.lineIndex : 0;
    msgBox(run.s, "Cannot check your job data - try getting a printout from EDIT", MsgButtons::OK, MsgIcon::Critical,
           "Error" + numText(number) + " at line" + numText(line) + " in " + run.phase + " part");
}

using Phase = void (*)(CheckRun&);

} // namespace

CheckRun::CheckRun(Session& session, CheckMode checkMode)
    : s(session), net(session.net),
      mode(checkMode == CheckMode::Full || checkMode == CheckMode::Quiet ? static_cast<int>(checkMode) : 1) {}

const std::string& CheckRun::redSuffix() {
    static const std::string text = " - this pipe will be shown in red on the drawing and ??? in your data.";
    return text;
}

void CheckRun::report() {
    ++findingNumber;
    const std::string n = numText(findingNumber);
    s.sd[sdv::WarningNumber] = LTrim(n + " in " + s.sd[sdv::ProjectFilePath]);
    if (correction.empty()) correction = "You will need to investigate this problem.";
    s.sd[sdv::WarningLocation] = location;
    s.sd[sdv::WarningProblem] = problem;
    s.sd[sdv::WarningReason] = reason;
    s.sd[sdv::WarningCorrection] = correction;
    s.sd[sdv::WarningsText] += summaryLine + s.NewLine;
    app(s).setStatusText(5, "Err #: " + n + (s.ErrorsShown != 0 ? " [OFF]" : " [ON]"));
    app(s).setStatusTip(5, n + " Errors found on last check ");
    if (s.ErrorsShown == 0 && mode != 3) {
        yieldOnce(s);
        presentWarning(s);
    }
    correction.clear();
}

void CheckRun::reportNotANumber(int line, int pipe, const std::string& field, const std::string& text, double readAs) {
    reportField(FieldFault::NotANumber, line, pipe, field, text, readAs);
}

void CheckRun::reportField(FieldFault fault, int line, int pipe, const std::string& field, const std::string& text,
                           double readAs, int headCode, const std::string& largest) {
    // A damaged line can hold a field of any length: the message shows its start.
    const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    const std::string where = headCode > 0 ? "head code" + numText(headCode) : "line" + numText(line);
    const std::string place = headCode > 0 ? "Head code" + numText(headCode) : "Line" + numText(line);
    const std::string red = pipe > 0 ? redSuffix() : std::string();
    std::string what = "which is not a number";
    summaryLine = place + " " + field + " is not a number: " + shown;
    reason = pipe > 0 ? "This field of a pipe line must hold a number; the text may have been damaged or mistyped"
                      : "This value must be a number; the text may have been damaged or mistyped";
    // As a single, the form the tables keep it in ("1e-320" is 0 there).
    correction = "It has been read as" + numTextSingle(float(readAs)) + red;
    if (fault == FieldFault::Negative) {
        what = pipe > 0 ? "which no pipe can have" : headCode > 0 ? "which no head can have" : "which is below 0";
        summaryLine = place + " " + field + " is below 0: " + shown;
        reason = pipe > 0 ? "This field of a pipe line cannot be below 0; the text may have been damaged or mistyped"
                          : "This value cannot be below 0; the text may have been damaged or mistyped";
    } else if (fault == FieldFault::NotKept) {
        what = "which a saved pipe line leaves out";
        summaryLine = place + " " + field + " is too small to be saved: " + shown;
        reason = "A " + field + " of 1 L/min or less is not written when the pipe line is stored; the text may have "
                 "been mistyped";
    } else if (fault == FieldFault::BeyondWhole) {
        what = "which is beyond the whole numbers this field holds, -32768 to 32767";
        summaryLine = place + " " + field + " is beyond its range: " + shown;
        reason = std::string(pipe > 0 ? "This field of a pipe line" : "This value") +
                 " holds a whole number from -32768 to 32767; the text may have been damaged or mistyped";
    } else if (fault == FieldFault::AboveLargest) {
        what = "which is above " + largest + ", the largest " + field;
        summaryLine = place + " " + field + " is above " + largest + ": " + shown;
        reason = "This value is at most " + largest + "; the text may have been damaged or mistyped";
    } else if (fault == FieldFault::StrayText) {
        what = "which is no field of a pipe line";
        summaryLine = place + " holds text after its fields: " + shown;
        reason = "A pipe line holds its fields and keyword fields only; the text may have been damaged or mistyped";
        correction = "It is not read, and stays in your data" + red;
    } else if (fault == FieldFault::Remains) {
        what = "which ends before its direction: the remains of a pipe line";
        summaryLine = place + " holds the remains of a pipe line: " + shown;
        reason = "A pipe line gives its start node, end node, size, length and direction; the line may have been cut "
                 "or damaged";
        correction = "It has not been read as a pipe, and stays in your data for you to put right";
    } else if (fault == FieldFault::NotANode) {
        what = "which is no node number";
        summaryLine = place + " " + field + " is no node number: " + shown;
        reason = "A node is numbered with digits alone, without a point, a sign or an exponent; the text may have "
                 "been damaged or mistyped, or be a head-code record's";
    } else if (fault == FieldFault::NotAPipe) {
        what = "which is neither a pipe line, a comment nor the end line";
        summaryLine = place + " is not a pipe line: " + shown;
        reason = "Only \"END\", in capitals and alone on its line, ends the pipe lines; a note is written as a "
                 "comment line, which begins with an apostrophe (')";
        correction = "It has been read neither as a pipe nor as the end: the pipe lines after it are read, and it "
                     "stays in your data for you to put right";
    }
    // The later warnings of the line name it as before.
    const std::string lineLocation = location;
    location = pipe > 0 ? "Pipe" + numText(pipe) + " at line" + numText(line) : place;
    problem = "[Error 17] The " + field + " " + (headCode > 0 ? "of " : "at ") + where + " is given as \"" + shown +
              "\", " + what;
    report();
    location = lineLocation;
    // Also a field read after the row was written: the text says it shows red.
    if (pipe > 0) net.PipeInts(pipe, pi::PipeMark) = NotANumberCode;
}

std::optional<FieldFault> numberFault(const std::string& text, const KeptNumber& kept) {
    if (text.empty() || isKeywordToken(text)) return std::nullopt;
    if (kept.outside) return FieldFault::BeyondWhole;
    if (kept.beyond || !plainNumberText(text)) return FieldFault::NotANumber;
    return std::nullopt;
}

void CheckRun::noteSilently(const std::string& line, int pipe, int pipeMark) {
    s.sd[sdv::WarningsText] += line + s.NewLine;
    ++s.IntVars[iv::CheckWarningCount];
    if (pipe > 0) net.PipeInts(pipe, pi::PipeMark) = pipeMark;
}

bool checkIsRunning(const Session& s) { return s.CheckRunning; }

namespace {
enum class CheckEnd { Refused, NoAuthority, Ended };

CheckEnd runCheck(Session& s, CheckMode mode) {
    if (s.CheckRunning) return CheckEnd::Refused;
    RunningGuard guard(s);

    const std::string authority = s.ProjectLines[hl::DesignAuthority];
    if (!refdata::designAuthListed(s, authority)) {
        app(s).toolbarOn(0);
        msgBox(s, "Sorry the projects Design Authority is not supported in this version of QOR.", MsgButtons::OK,
               MsgIcon::Exclamation, "Error with design authority");
        app(s).setMenuEnabled("munEdit", false);
        app(s).setMenuEnabled("mnuTools", false);
        return CheckEnd::NoAuthority;
    }
    app(s).toolbarOn(-1);
    app(s).setMenuEnabled("munEdit", true);
    app(s).setMenuEnabled("mnuTools", true);
    // The count shown is that of this read: an earlier project's stays no longer.
    showErrorSwitch(s);

    CheckRun run(s, mode);
    app(s).setDrawingBusy(true);
    try {
        phaseInitialisation(run);
        if (!run.cancelled()) {
            static const Phase phases[] = {
                phaseReadingInPipes, phaseXyz,          phaseDuplicateHeads, phasePipeDetails,
                phaseHeadDetails,    phaseNodeChecks,   phaseLoopFinding,    phaseUpstreamPipes,
                phaseElbowsTees,     phaseExtras,       phaseTeeShapes,      phaseDuplicateDirs,
                phaseHeadPipes,      phaseSummary,
            };
            bool cancelled = false;
            for (Phase phase : phases) {
                // A Cancel in a warning ends the run's phases; the reading phase
                // itself stops at its own tests.
                if (run.cancelled()) {
                    cancelled = true;
                    break;
                }
                phase(run);
            }
            if (!cancelled && !run.cancelled()) endOfSummary(run);
        }
    } catch (const QorError& e) {
        reportTrappedError(run, e.number());
    } catch (const std::bad_alloc&) {
        reportTrappedError(run, 7);
    } catch (const std::exception&) {
        reportTrappedError(run, 5);
    }
    endSequence(run);
    return CheckEnd::Ended;
}
} // namespace

bool checkPrjData(Session& s, CheckMode mode) {
    const CheckEnd end = runCheck(s, mode);
    if (end == CheckEnd::Ended) app(s).drawView();
    return end != CheckEnd::Refused;
}

bool checkLeavingRedraw(Session& s, CheckMode mode) { return runCheck(s, mode) == CheckEnd::Ended; }

} // namespace qor
