// Support for the tests of the result phases: a main window that records what the end of a run asks of it, a
// results UI that records the limit lists and the save question, and the
// session values the checker would add to a loaded test network (head codes,
// plan positions of the heads, head areas).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calculation/calc_results.h"
#include "core/session.h"
#include "support/recording_app.h"
#include "test_network.h"

namespace qor::test {

// The shared recording main window; a summary window shown here reads the
// session as the real window does when it opens.
class ResultsApp : public RecordingApp {
public:
    // Set as the main window of the session given (none: of no session yet;
    // the test sets it).
    explicit ResultsApp(Session* s = nullptr) : session(s) {
        if (s) s->hosts.app = this;
    }
    Session* session;
    int calcStateAtSummary = -1, summaryKindAtSummary = -1;
    std::string summaryTextAtSummary, titleAtSummary;

    // Menu states, summary windows, view mode and redraws, in order.
    std::vector<std::string> events() const { return logOf({"enable", "disable", "summaryWindow", "viewMode", "draw"}); }
    void showSummaryWindow() override {
        RecordingApp::showSummaryWindow();
        if (session) {
            calcStateAtSummary = session->IntVars[iv::CalcState];
            summaryKindAtSummary = session->IntVars[iv::SummaryKind];
            summaryTextAtSummary = session->sd[sdv::CalcSummaryText];
            titleAtSummary = session->sd[sdv::CalcSummaryTitle];
        }
    }
};

class RecordingResultsUi : public CalcResultsUi {
public:
    int limitLists = 0, saveQuestions = 0;
    std::function<void(CalcRun&)> onLimitLists;
    bool answerSave = true; // the question is asked and answered
    void showLimitLists(CalcRun& run) override {
        ++limitLists;
        if (onLimitLists) onLimitLists(run);
    }
    void saveOperatingHeads(CalcRun& run) override {
        ++saveQuestions;
        if (answerSave) run.errorReportArmed = false;
    }
};

// Plan position (x, y) of every node that carries a head, m.
using NodePlan = std::map<int, std::pair<double, double>>;

// What a check adds to a loaded test network for the result phases: every
// head coded (head-code row 1) at its node's plan position plus 0.001 m, its
// height, the total head area and the counts of the options.
void addHeadDetails(Session& s, const TNetwork& n, const NodePlan& plan);

// Splits a summary text into its lines (CR LF separated); the text must end
// with CR LF.
std::vector<std::string> summaryLines(const std::string& text);

// Every value a value line shows after its 22-character label, as a number.
double valueAfterLabel(const std::vector<std::string>& lines, const std::string& label, int occurrence = 1);

} // namespace qor::test
