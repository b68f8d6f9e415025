/*
 * Builds the shared grid-test session and the grid helpers. The GridSession constructor points the
 * XDG configuration, data and documents folders at a private temporary tree, and the destructor
 * puts the old values back, so the session must not outlive the process environment it changed.
 * addPipe and addHead append result rows straight into the network tables. calculateExample runs a
 * shipped example through reading, a full check and a calculation. gridTexts and makeGrid turn a
 * FlexGrid into cell texts and build one from them.
 */
#include "grids_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "core/error_log.h"
#include "core/last_state.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "support/witnessed_session.h"

namespace qor::test {

namespace fs = std::filesystem;

GridSession::GridSession() : session(std::make_unique<WitnessedSession>()) {
    // Each variable's old value, or its absence, is saved before setenv overwrites it, so the
    // destructor can restore or unset it exactly.
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
        const char* v = std::getenv(var);
        oldEnv_.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
    }
    for (const char* d : {"prog", "config", "data", "docs", "jobs"}) fs::create_directories(tmp.path() / d);
    setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (tmp.path() / "docs").c_str(), 1);
    ui.attach(s());
    s().ProgramFolder = (tmp.path() / "prog").string();
    s().hosts.print = &printer;
    // Every warning's problem text is recorded, and the dialog answers with reply 0 without
    // blocking, so tests can inspect the warnings afterwards.
    s().hosts.warningDialog = [this](Session& ss) {
        warnings.push_back(ss.sd[sdv::WarningProblem]);
        ss.IntVars[iv::WarningReply] = 0;
    };
    s().sd[sdv::ProductTitle] = "QOR";
    s().VersionText = "2.4.1";
    s().IntVars[iv::CalcState] = 3; // the rows the tests write are a calculation's results
    s().sd[sdv::UserCompanyName] = "Acme Sprinklers Ltd";
    s().FloatVars[fv::MinVelocity] = 0;
    s().FloatVars[fv::MaxVelocity] = 6;
    s().FloatVars[fv::MaxPressureDrop] = 1;
    s().pipeData.PipeTypeNames[1] = {"STL", "Steel medium"};
    s().pipeData.PipeTypeNames[2] = {"CU", "Copper"};
    s().pipeData.PipeTypeNames[3] = {"CPVC", "Chlorinated PVC"};
}

// Variables that were unset before construction are unset again, not left pointing at the deleted
// temporary folders.
GridSession::~GridSession() {
    for (const auto& [var, value] : oldEnv_) {
        if (value) setenv(var.c_str(), value->c_str(), 1);
        else unsetenv(var.c_str());
    }
}

int GridSession::addPipe(const PipeRow& r) {
    Session& ss = s();
    // The count is raised before use, so from a count of 0 the first pipe lands in row 1 and
    // PipeCount always equals the last row written.
    const int p = ++ss.IntVars[iv::PipeCount];
    ss.net.PipeInts(p, pi::StartNode) = r.start;
    ss.net.PipeInts(p, pi::EndNode) = r.end;
    ss.net.PipeInts(p, pi::NominalSize) = r.size;
    ss.net.PipeInts(p, pi::PipeType) = r.type;
    ss.net.PipeFloats(p, pf::PipeFlow) = r.flow;
    ss.net.PipeFloats(p, pf::Velocity) = r.velocity;
    ss.net.PipeFloats(p, pf::TotalLength) = r.equiv;
    ss.net.PipeFloats(p, pf::FrictionDrop) = r.drop;
    ss.net.PipeFloats(p, pf::StaticHead) = r.stat;
    ss.net.PipeFloats(p, pf::StartPressure) = r.p1;
    ss.net.PipeFloats(p, pf::EndPressure) = r.p2;
    ss.net.PipeFloats(p, pf::HydrantFlow) = r.hydrant;
    ss.net.PipeFloats(p, pf::EndNodeZ) = r.z;
    return p;
}

int GridSession::addHead(const HeadRow& r) {
    Session& ss = s();
    // Rows follow the same rule as addPipe: HeadCount is raised first and is the new head's row.
    const int h = ++ss.IntVars[iv::HeadCount];
    ss.net.HeadFloats(h, hf::HeadPipe) = r.pipe;
    ss.net.HeadFloats(h, hf::HeadArea) = r.area;
    ss.net.HeadFloats(h, hf::HeadFlow) = r.flow;
    ss.net.HeadFloats(h, hf::HeadPressure) = r.pressure;
    ss.net.HeadFloats(h, hf::HeadHeight) = r.height;
    ss.net.HeadFloats(h, hf::KFactor) = r.k;
    ss.net.HeadFloats(h, hf::HeadMinPressure) = r.minPressure;
    ss.net.HeadFloats(h, hf::HeadOrifice) = r.size;
    ss.net.HeadFloats(h, hf::HeadDensity) = r.density;
    ss.net.HeadFloats(h, hf::HeadCodeRow) = r.code;
    ss.net.HeadSelected[h] = r.selected;
    return h;
}

void GridSession::calculateExample(const std::string& name) {
    Session& ss = s();
    const fs::path source = QOR_SOURCE_DIR;
    // The order matters: design-authority data and the last-state file must be loaded before the
    // project is read, checked and calculated.
    DesignAuth::loadCsvText(ss, readFile(source / "data" / "designauth" / "DesignAuth.csv"));
    fs::copy_file(source / "data" / "firstrun" / "qorlast.txt", tmp.path() / "prog" / "qorlast.txt",
                  fs::copy_options::overwrite_existing);
    ReadInQORLast(ss);
    const fs::path copy = tmp.path() / "jobs" / name;
    fs::copy_file(source / "data" / "examples" / name, copy, fs::copy_options::overwrite_existing);
    // The trailing slash is kept because the pipe-data folder path is used with a slash already on
    // its end.
    ss.PdtFolder = (source / "data" / "program" / "pipedata").string() + "/";
    // ASSERT_TRUE in a void function only returns from this function, so callers should check
    // HasFatalFailure if they go on.
    ASSERT_TRUE(readin(ss, copy.string()));
    checkPrjData(ss, CheckMode::Full);
    // Prompts the calculation raises without a script are allowed rather than failed.
    ui.host.allowUnscripted = true;
    const CalculateCommandResult r = calculateCommand(ss);
    ASSERT_TRUE(r.ran);
    ASSERT_EQ(ss.IntVars[iv::CalcState], 3);
}

std::vector<std::vector<std::string>> gridTexts(const FlexGrid& g) {
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < g.Rows(); ++r) {
        out.emplace_back();
        for (int c = 0; c < g.Cols(); ++c) out.back().push_back(g.TextMatrix(r, c));
    }
    return out;
}

FlexGrid makeGrid(const std::vector<std::vector<std::string>>& rows, int fixedRows) {
    FlexGrid g;
    // The column count comes from the first row. An empty list gives an empty grid, and rows
    // shorter than the first leave their trailing cells unset.
    g.setCols(rows.empty() ? 0 : int(rows[0].size()));
    g.setRows(int(rows.size()));
    g.setFixedRows(fixedRows);
    g.setFixedCols(0);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c) g.setTextMatrix(r, c, rows[std::size_t(r)][std::size_t(c)]);
    return g;
}

} // namespace qor::test
