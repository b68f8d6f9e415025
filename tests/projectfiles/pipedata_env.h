// Set-up of the pipe data file tests: a program folder with its pipedata
// folder, a session pointing at them, a warning presenter that records every
// warning and answers from a queue, and a builder for small pipe data files.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/paths.h"
#include "projectfiles/pipe_data.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {

// The five texts the session held in its warning fields when the dialog was called. They are
// copied at that moment, so a test can compare them after the read has returned.
struct ShownWarning {
    std::string number, location, problem, reason, correction;
};

// A small pipe data file, valid as built; tests change single values.
struct PdtBuilder {
    // One pipe-type record, written as one line with its seven values joined by commas in this
    // order.
    struct Type {
        std::string seq, c, factor, roughness, line, abbr, name;
    };
    std::string counts;             // empty: the real counts
    std::vector<Type> types = {{"1", "120", "1.000", "0.0460", "1", "MS", "Medium steel"},
                               {"2", "140", "1.330", "0.0015", "2", "CU", "Copper"}};
    // One row for each nominal-size line. Every row needs as many values as the size count. The
    // third row holds only zeros: a size line that a type can name but that holds no size.
    std::vector<std::vector<std::string>> sizes = {
        {"25", "32", "40", "50"}, {"28", "35", "42", "54"}, {"0", "0", "0", "0"}};
    // One row for each pipe type, one bore for each size position. For example, medium steel's
    // fourth bore is 53.1 against a nominal 50.
    std::vector<std::vector<std::string>> bores = {{"27.3", "36.0", "41.9", "53.1"},
                                                   {"26.2", "32.6", "39.6", "51.6"}};
    std::vector<std::pair<std::string, std::string>> fittings = {{"SE", "Elbow 90 deg screwed"},
                                                                 {"GV", "Gate valve"}};
    // One row for each fitting, one length for each size position. The feet block below has the
    // same shape.
    std::vector<std::vector<std::string>> metres = {{"0.77", "1.00", "1.20", "1.50"},
                                                    {"0.38", "0.38", "0.38", "0.38"}};
    std::vector<std::vector<std::string>> feet = {{"2", "3", "4", "5"}, {"1", "1", "1", "1"}};

    std::string text() const {
        std::ostringstream o;
        const char* nl = "\r\n";
        o << "10:15," << nl;
        // The size count comes from the first size row alone, so every other row must be kept the
        // same length.
        if (counts.empty())
            o << types.size() << "," << sizes[0].size() << "," << fittings.size() << nl;
        else
            o << counts << nl;
        for (const auto& t : types)
            o << t.seq << "," << t.c << "," << t.factor << "," << t.roughness << "," << t.line << "," << t.abbr << ","
              << t.name << nl;
        auto rows = [&](const std::vector<std::vector<std::string>>& r) {
            for (const auto& line : r) {
                for (size_t i = 0; i < line.size(); ++i) o << (i ? "," : "") << line[i];
                o << nl;
            }
        };
        rows(sizes);
        rows(bores);
        for (const auto& f : fittings) o << f.first << "," << f.second << nl;
        rows(metres);
        rows(feet);
        return o.str();
    }
};

class PipeDataTest : public ::testing::Test {
protected:
    // Makes prog/pipedata and jobs under the temporary folder and attaches the scripted UI before
    // the folders are set. PdtFolder is prog/pipedata/, so pdtPath() names the place the reader
    // looks first, and every read takes TEST.PDT unless a test changes the file name.
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(tmp.path() / "prog" / "pipedata");
        fs::create_directories(tmp.path() / "jobs");
        s = std::make_unique<WitnessedSession>();
        ui.attach(*s);
        s->ProgramFolder = prog();
        s->PdtFolder = prog() + "/pipedata/";
        s->sd[sdv::PipeDataFolder] = prog();
        s->sd[sdv::PipeDataHomeFolder] = prog();
        s->sd[sdv::PipeDataFileName] = "TEST.PDT";
        s->NewLine = "\r\n";
        // Records the shown texts, then takes the next queued reply into WarningReply, or 0 when
        // the queue is empty. Tests queue 3 to answer with Cancel.
        s->hosts.warningDialog = [this](Session& ss) {
            warnings.push_back({ss.sd[sdv::WarningNumber], ss.sd[sdv::WarningLocation], ss.sd[sdv::WarningProblem],
                                ss.sd[sdv::WarningReason], ss.sd[sdv::WarningCorrection]});
            int reply = 0;
            if (!replies.empty()) {
                reply = replies.front();
                replies.pop_front();
            }
            ss.IntVars[iv::WarningReply] = reply;
        };
    }
    void TearDown() override {
    }

    std::string prog() const { return (tmp.path() / "prog").string(); }
    std::string pdtPath(const std::string& name) const { return prog() + "/pipedata/" + name; }
    void writePdt(const std::string& name, const std::string& text) { writeFile(pdtPath(name), text); }
    void writePdt(const PdtBuilder& b) { writePdt("TEST.PDT", b.text()); }
    void read() { readPipeDataFile(*s); }
    // Writes the built file as TEST.PDT and reads it at once. The file name in the session must
    // still be TEST.PDT.
    void readBuilt(const PdtBuilder& b) {
        writePdt(b);
        read();
    }

    // Problems of the warnings shown so far.
    std::vector<std::string> problems() const {
        std::vector<std::string> out;
        for (const auto& w : warnings) out.push_back(w.problem);
        return out;
    }
    // Reads one IntVars entry, such as iv::PipeTypeCount.
    int counts(int which) const { return s->IntVars[which]; }

    // Members are destroyed in reverse order: the session first, then the UI it is attached to,
    // and the temporary folder last.
    TempDir tmp;
    ScopedScriptedUi ui;
    std::unique_ptr<WitnessedSession> s;
    std::vector<ShownWarning> warnings;
    std::deque<int> replies; // answers of the warning dialog; 0 when empty

private:
};

} // namespace qor::test
