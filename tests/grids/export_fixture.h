// A small solved network for the export tests, written straight into the
// tables, and CSV and line splitting.
#pragma once
#include <gtest/gtest.h>

#include <QLocale>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/settings_test_env.h"
#include "core/session.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/user_locale.h"
#include "support/witnessed_session.h"

namespace qor::test {

// Lines of a file whose every line ends in CR LF.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
        out.push_back(text.substr(start, i - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return out;
}

inline std::vector<std::string> split(const std::string& line, const std::string& d) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i; (i = line.find(d, start)) != std::string::npos; start = i + d.size())
        out.push_back(line.substr(start, i - start));
    out.push_back(line.substr(start));
    return out;
}

// Source 1 -> 10 (a 4 m riser with an alarm valve, 1 tee, 2 elbows and 3
// couplings) -> 20 (head 1) and 10 -> 30 (head 2), 10 -> 40 a hydrant of
// 139.5 L/min; pipe type 1 "M" (C 120, roughness 0.046 mm), bores 53.1 and
// 27.3 mm; water at 10 m per bar.
struct ExportNetwork : ::testing::Test {
    ScopedConfigHome config;
    ScopedScriptedUi ui;
    TempDir prog; // the session's program folder, where its error log goes
    WitnessedSession s;

    void SetUp() override {
        ui.attach(s);
        s.ProgramFolder = prog.str();
        auto& iv = s.IntVars;
        auto& fv = s.FloatVars;
        auto& pd = s.pipeData;
        pd.PipeTypeNames[1] = {"M", "Medium steel"};
        pd.PipeMaterialTable[1][0] = 120;
        pd.PipeMaterialTable[1][3] = 0.046;
        pd.BoreTable[1][1] = 27.3;
        pd.BoreTable[1][3] = 53.1;
        pd.FittingNames[0] = {"", "None"};
        pd.FittingNames[2] = {"AV", "Alarm valve"};
        fv[fv::FluidSg] = 1;
        fv[fv::WaterMetresPerBar] = 10;
        iv[iv::SourceNode] = 1;
        iv[iv::CalcState] = 3;

        pipe(1, 0, 1, 10, 3, 50, 0, 0, 4.0, 400.0);
        pipe(2, 1, 10, 20, 1, 25, 3, 0, 4.0, 150.0);
        pipe(3, 1, 10, 30, 1, 25, 6, 0, 4.0, 110.5);
        pipe(4, 1, 10, 40, 1, 25, 0, -3, 3.5, 139.5);
        auto& pf = s.net.PipeFloats;
        pf(1, pf::StartPressure) = 2.5;
        pf(1, pf::EndPressure) = 2.0;
        pf(1, pf::FrictionDrop) = 0.5;
        pf(1, pf::TotalLength) = 6.25;
        pf(1, pf::PipeLength) = 4.0;
        pf(1, pf::StaticHead) = 4.0;
        pf(1, pf::Velocity) = 3.01;
        s.net.PipeInts(1, pi::ValveType) = 2;
        s.net.PipeInts(1, pi::GeometryElbows) = 2;
        s.net.PipeInts(1, pi::GeometryTees) = 1;
        s.net.PipeInts(1, pi::VjCouplings) = 3;
        pf(4, pf::HydrantFlow) = 139.5;

        head(2, 1, 12, 5, 80.6, 0.5, 150.0, 3.47);
        head(3, 2, 9, 5, 57, 0.35, 110.5, 3.76);
        iv[iv::HeadCount] = 2;
        iv[iv::HydrantCount] = 1;
    }

    // Pipe p from `from` to `to`, of `size` (size index), its end node at
    // (x, y, z), with its flow: 3 m long, 3.5 m equivalent, 2.25 bar at its
    // start, 0.25 bar friction, 2 bar at its end, 2.5 m/s.
    void pipe(int p, int upstream, int from, int to, int sizeIndex, int size, double x, double y, double z,
              double flow) {
        auto& pi = s.net.PipeInts;
        auto& pf = s.net.PipeFloats;
        pi(p, pi::UpstreamPipe) = upstream;
        pi(p, pi::StartNode) = from;
        pi(p, pi::EndNode) = to;
        pi(p, pi::PipeType) = 1;
        pi(p, pi::SizeIndex) = sizeIndex;
        pi(p, pi::NominalSize) = size;
        pf(p, pf::EndNodeX) = x;
        pf(p, pf::EndNodeY) = y;
        pf(p, pf::EndNodeZ) = z;
        pf(p, pf::PipeFlow) = flow;
        pf(p, pf::PipeLength) = 3.0;
        pf(p, pf::TotalLength) = 3.5;
        pf(p, pf::StartPressure) = 2.25;
        pf(p, pf::FrictionDrop) = 0.25;
        pf(p, pf::EndPressure) = 2.0;
        pf(p, pf::Velocity) = 2.5;
        s.IntVars[iv::PipeCount] = std::max(s.IntVars[iv::PipeCount], p);
    }
    void head(int p, int h, double area, double density, double k, double minP, double flow, double pressure) {
        s.net.PipeInts(p, pi::HeadRow) = h;
        auto& hfl = s.net.HeadFloats;
        hfl(h, hf::HeadPipe) = p;
        hfl(h, hf::HeadArea) = area;
        hfl(h, hf::HeadDensity) = density;
        hfl(h, hf::KFactor) = k;
        hfl(h, hf::HeadMinPressure) = minP;
        hfl(h, hf::HeadFlow) = flow;
        hfl(h, hf::HeadPressure) = pressure;
        hfl(h, hf::HeadHeight) = s.net.PipeFloats(p, pf::EndNodeZ);
        s.net.HeadSelected[h] = 1;
    }
};

} // namespace qor::test
