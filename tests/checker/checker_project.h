// A small open project for checker tests: header lines, a listed design
// authority, two pipe types, three head codes, a recording main window and
// a warning dialog that records each warning and answers from a queue.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "checker/checker.h"
#include "checker/phases.h"
#include "checker/warning_presenter.h"
#include "core/app_services.h"
#include "support/recording_app.h"
#include "support/project_lines_in.h"
#include "core/session.h"
#include "projectfiles/project_reader.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"
#include "support/composer_witness.h"
#include "support/witnessed_session.h"

namespace qor::test {

struct ShownWarning {
    std::string number, location, problem, reason, correction;
};

class CheckerProject {
public:
    CheckerProject() : session(std::make_unique<WitnessedSession>()) {
        session->hosts.app = &app;
        session->ProgramFolder = prog.str();
        ui.attach(*session);
        session->hosts.warningDialog = [this](Session& s) {
            shown.push_back({s.sd[sdv::WarningNumber], s.sd[sdv::WarningLocation], s.sd[sdv::WarningProblem],
                             s.sd[sdv::WarningReason], s.sd[sdv::WarningCorrection]});
            int reply = 0;
            if (!replies.empty()) {
                reply = replies.front();
                replies.pop_front();
            }
            s.IntVars[iv::WarningReply] = reply;
        };
        Session& s = *session;
        qor::test::setHeader(s, hl::ProjectName, "Test project");
        qor::test::setHeader(s, hl::DesignAuthority, "BS EN 12845");
        qor::test::setHeader(s, hl::WeldedElbowsFrom, "65");
        qor::test::setHeader(s, hl::PipeDataFile, "STD_PIPE.PDT");
        qor::test::setHeader(s, hl::DesignDensity, "5.0");
        s.sd[sdv::ProjectFilePath] = "[Untitled]";
        s.designAuth.rows = {{"Name", "MetresPerBar", "Show", "Default", "NFPA"},
                             {"BS EN 12845", "10P2", "1", "1", "0"}};
        pipeData();
        headCode(1, 15, 80, 0.5);
        headCode(2, 20, 242, 0.35);
        headCode(3, 10, 0, 0.5); // a K factor of 0
        s.IntVars[iv::HeadCodeCount] = 3;
    }
    CheckerProject(const CheckerProject&) = delete;
    CheckerProject& operator=(const CheckerProject&) = delete;

    Session& s() { return *session; }
    NetworkTables& n() { return session->net; }

    // Pipe lines from line 19 on, then "END".
    void lines(const std::vector<std::string>& pipeLines) {
        int i = 19;
        for (const auto& l : pipeLines) qor::test::setBodyLine(s(), i++, l);
        qor::test::setBodyLine(s(), i, "END");
        s().IntVars[iv::LastProjectLine] = i;
    }
    const std::string& line(int i) { return s().ProjectLines[std::size_t(i)]; }
    // Line i as a file holds it: a header line through the reader's door,
    // a pipe line through setLine.
    void putLine(int i, const std::string& text) {
        if (i <= hl::Last) qor::test::storeAsRead(s(), i, text);
        else qor::test::setBodyLine(s(), i, text);
    }

    bool check(CheckMode mode = CheckMode::Recheck) { return checkPrjData(s(), mode); }

    // Reads the project file at path as opening it does, and checks it in
    // full. The pipe data tables stay as set up here; the reader only asks
    // for a new read. False when the file does not read.
    bool reopen(const std::string& path) {
        ui.host.allowUnscripted = true;
        if (!readin(s(), path)) return false;
        s().IntVars[iv::PipeSizeCount] = 9;
        s().IntVars[iv::PipeTypeCount] = 2;
        check(CheckMode::Full);
        return true;
    }

    // Only the initialisation, the reading and phase "xyz": the tables as the
    // reading leaves them, before the later phases add their marks.
    void readOnly(CheckMode mode = CheckMode::Recheck) {
        CheckRun run(s(), mode);
        phaseInitialisation(run);
        if (!run.cancelled()) phaseReadingInPipes(run);
        if (!run.cancelled()) phaseXyz(run);
    }

    // Head-code record in the columns the checker reads for codes 1..100.
    void headCode(int code, double orifice, double k, double minPressure) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%02d %4.1f %7.1f%6.2f  test head", code, orifice, k, minPressure);
        // Written as a file holds it, with points, whatever the C library's
        // locale (the comma-locale entries run with a decimal comma).
        std::string record = buf;
        std::replace(record.begin(), record.end(), ',', '.');
        s().HeadCodeTable[std::size_t(code)] = record;
    }

    std::vector<std::string> problems() const {
        std::vector<std::string> out;
        for (auto& w : shown) out.push_back(w.problem);
        return out;
    }

    std::unique_ptr<WitnessedSession> session;
    RecordingApp app;
    ScopedScriptedUi ui;
    TempDir prog; // the session's program folder, where its logs go
    std::vector<ShownWarning> shown;
    std::deque<int> replies;

private:
    // Type 1 "Medium steel" on size line 1 with nine sizes; type 2 "CPVC" on
    // size line 2 offering only 25 and 35.
    void pipeData() {
        Session& s = *session;
        PipeDataTables& t = s.pipeData;
        const int line1[] = {20, 25, 32, 40, 50, 65, 80, 100, 150};
        const double bores[] = {21.6, 27.3, 36.0, 41.9, 53.0, 68.8, 80.8, 105.1, 155.4};
        for (int k = 1; k <= 9; ++k) {
            t.NominalSizes[std::size_t(k)][0] = line1[k - 1];
            t.BoreTable[1][std::size_t(k)] = bores[k - 1];
        }
        t.NominalSizes[1][1] = 25;
        t.NominalSizes[2][1] = 35;
        t.BoreTable[2][1] = 22.0;
        t.BoreTable[2][2] = 30.5;
        t.PipeMaterialTable[1] = {120, 1, 1, 0.046};
        t.PipeMaterialTable[2] = {150, 1, 2, 0.0015};
        t.PipeTypeNames[1] = {"MS", "Medium steel"};
        t.PipeTypeNames[2] = {"CP", "CPVC"};
        s.IntVars[iv::PipeTypeCount] = 2;
        s.IntVars[iv::PipeSizeCount] = 9;
        // Valve types 1..4 (elbow 1, tee 4) with equivalent lengths at every size.
        for (int v = 1; v <= 4; ++v)
            for (int k = 1; k <= 9; ++k) t.EqLengthTable[0][std::size_t(v)][std::size_t(k)] = 0.3 * v + 0.1 * k;
        t.FittingNames[1] = {"EL", "Elbow"};
        t.FittingNames[4] = {"TE", "Tee"};
        s.IntVars[iv::ValveTypeCount] = 4;
    }
};

} // namespace qor::test
