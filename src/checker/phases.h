// The phases of one check run and the context they share. checkPrjData
// (checker.cpp) runs them in this order and skips the rest after a Cancel:
//
//   phaseInitialisation    "initialisation"     checker.cpp
//   phaseReadingInPipes    "reading in pipes"   phase_reading.cpp
//   phaseXyz               "xyz"                phase_reading.cpp
//   phaseDuplicateHeads    "duplicate heads"    phase_heads.cpp
//   phasePipeDetails       "pipe details"       phase_pipe_details.cpp
//   phaseHeadDetails       "head details"       phase_head_details.cpp
//   phaseNodeChecks        "node checks"        phase_node_checks.cpp
//   phaseLoopFinding       "loop finding"       phase_node_checks.cpp
//   phaseUpstreamPipes     "upstream pipes"     phase_upstream_pipes.cpp
//   phaseElbowsTees        "elbows/tees"        phase_elbows_tees.cpp
//   phaseExtras            "extras"             phase_elbows_tees.cpp
//   phaseTeeShapes         "tee shapes"         phase_tee_shapes.cpp
//   phaseDuplicateDirs     "duplicate dirs"     phase_tee_shapes.cpp
//   phaseHeadPipes         "head pipes"         phase_head_pipes.cpp
//   phaseSummary           "summary"            phase_summary.cpp
//
// The first four belong to the checker core; phasePipeDetails onwards are
// the analysis phases, each in its own file. Every phase sets run.phase
// before its work, reports findings with run.report() (or run.noteSilently()
// for silent findings), and ends its loop at once when run.cancelled().
// phaseSummary only builds run.summaryText; the frame stores and shows it.
#pragma once
#include <optional>
#include <string>

#include "checker/checker.h"
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "core/session.h"

namespace qor {

// NotKept: a value the composed line leaves out (a hydrant flow of 1 L/min
// or less), so that a save would lose it. BeyondWhole: a whole number
// outside the 16 bits its field keeps. Remains: a line that ends before its
// direction (isPipeLineRemains), read as no pipe. NotAPipe: a line that
// begins as the end line does but is not it (LineKind::NotAPipe), read
// neither as a pipe nor as the end.
enum class FieldFault { NotANumber, Negative, StrayText, NotKept, BeyondWhole, AboveLargest, Remains, NotAPipe, NotANode };

// The fault the check names a number field's text by, as keptFieldVal read
// it: a number beyond what the field keeps, or no number. None for an absent
// field (empty) or a keyword where a line's keyword fields begin.
std::optional<FieldFault> numberFault(const std::string& text, const KeptNumber& kept);

struct CheckRun {
    explicit CheckRun(Session& session, CheckMode checkMode);

    Session& s;
    NetworkTables& net;
    int mode;                          // as passed to checkPrjData

    // Working values of the run, reset at every call.
    std::string phase = "initialisation";      // named in the error message
    int findingNumber = 0;                     // findings through the reporter
    std::string summaryText;                   // built by phaseSummary
    int headCodeCount = 0;                     // HeadCodeCount taken at the start
    int replacementNode = 9910;                // end nodes replaced by [Error 4]
    int loopCount = 0;                         // loops recorded while reading
    int headsRead = 0;                         // head and device rows written
    double degToRad = CheckDegToRad;
    double largestHeadArea = 31.0;             // [Error 11] limit, rises with each report
    double bigValue = 1e20;                    // start of the range searches
    int lineIndex = hl::FirstPipeLine;
    int pipeIndex = 0;                         // pipes read so far
    // The header line whose value is being read (0: none): an error while it
    // is read names that line, not the pipe line read at the time.
    int headerLine = 0;
    template <class F>
    auto headerValue(int line, F&& read) {
        headerLine = line;
        auto v = read(s.ProjectLines[std::size_t(line)]);
        headerLine = 0;
        return v;
    }

    // Header line 12 upper-cased, for the option tags ("-LC", "-FC", ...).
    std::string optionTags;
    bool hasTag(const char* tag) const { return optionTags.find(tag) != std::string::npos; }

    bool fullCheck() const { return mode == 2; }
    bool quiet() const { return mode == 3; }
    bool cancelled() const { return s.IntVars[iv::WarningReply] == 3; }

    // " - this pipe will be shown in red on the drawing and ??? in your data."
    static const std::string& redSuffix();

    // The finding being reported.
    std::string summaryLine, location, problem, reason, correction;

    // Reports the finding held in the five texts above: numbers it, collects
    // its summary line in WarningsText, updates status panel 5 and, unless
    // warnings are switched off or the check is quiet, shows the warning
    // dialog. Test cancelled() afterwards.
    void report();
    // A field of pipe line `line` (row `pipe`) whose stored text is no
    // number: reported naming the line and the text as it stands, and what
    // the field is read as; the location of the line's other warnings stays. The caller gives the line NotANumberCode, so a
    // full check keeps the text for the designer to put right.
    void reportNotANumber(int line, int pipe, const std::string& field, const std::string& text, double readAs);
    static constexpr int NotANumberCode = 17;
    // The same road for a field whose text a composed line would not keep:
    // no number, a value no pipe can have, or text after the fields. A
    // header line (pipe 0) or a head-code record (headCode above 0) is named
    // alike, without a pipe to mark.
    // AboveLargest names the largest the field takes in `largest` ("999999 m2").
    void reportField(FieldFault fault, int line, int pipe, const std::string& field, const std::string& text,
                     double readAs, int headCode = 0, const std::string& largest = {});

    // A finding recorded without the reporter: the summary line goes to
    // WarningsText, CheckWarningCount rises by one, the pipe gets the mark.
    void noteSilently(const std::string& line, int pipe, int pipeMark);
};

void phaseInitialisation(CheckRun& run);  // leaves run.cancelled() set when the pipe data reading was cancelled
void phaseReadingInPipes(CheckRun& run);
void phaseXyz(CheckRun& run);
void phaseDuplicateHeads(CheckRun& run);
void phasePipeDetails(CheckRun& run);
void phaseHeadDetails(CheckRun& run);
void phaseNodeChecks(CheckRun& run);
void phaseLoopFinding(CheckRun& run);
void phaseUpstreamPipes(CheckRun& run);
void phaseElbowsTees(CheckRun& run);
void phaseExtras(CheckRun& run);
void phaseTeeShapes(CheckRun& run);
void phaseDuplicateDirs(CheckRun& run);
void phaseHeadPipes(CheckRun& run);
void phaseSummary(CheckRun& run);

} // namespace qor
