// A small network for the pipe properties tests and the rows its pipe 2
// shows before and after a calculation.
#pragma once
#include <initializer_list>
#include <vector>

#include "drawing/pipe_properties.h"
#include "drawing_fixture.h"

namespace qor::test {

using Rows = std::vector<PropertyRow>;

// A riser and a 25 mm pipe east with a head: 2 elbows, 3 tees, a coupling
// and a gate valve, an equivalent length above its length.
struct PropertiesNet : Net {
    // Pipe 1 is a riser from 100 to 110 at 80 mm; pipe 2 runs east from 110 to 120, 3 m long at 25
    // mm. Type 1's short name "MS" and Hazen C 120 give "MS (120)". Size index 2 picks the 26.6
    // bore in "25.mm (26.60)". The total length of 4.5 m, above the 3 m length, gives "3.000
    // (4.500)".
    PropertiesNet() {
        pipe(100, 110, 999, 3, 80);
        pipe(110, 120, 90, 3, 25);
        Session& S = s();
        S.pipeData.PipeTypeNames[1] = {"MS", "Medium steel"};
        S.pipeData.PipeMaterialTable[1][pmt::HazenC] = 120;
        S.pipeData.BoreTable[1][2] = 26.6;
        n().PipeInts(2, pi::SizeIndex) = 2;
        n().PipeFloats(2, pf::TotalLength) = 4.5;
        n().PipeInts(2, pi::GeometryElbows) = 2;
        n().PipeInts(2, pi::GeometryTees) = 3;
        n().PipeInts(2, pi::VjCouplings) = 1;
        // Valve type 1 brings in the short name "GV" after the fittings counts in the "Pipe
        // Fittings" row.
        n().PipeInts(2, pi::ValveType) = 1;
        S.pipeData.FittingNames[1] = {"GV", "Gate valve"};
        const int h = head(2, 9, 5);
        n().HeadFloats(h, hf::HeadCodeRow) = 3;
        n().HeadFloats(h, hf::KFactor) = 80;
        n().HeadFloats(h, hf::HeadMinPressure) = 0.5;
        // Converts the static head: 1.02 m over 10.2 m per bar at a specific gravity of 1 gives
        // the 0.100 bar in ResultRows.
        S.FloatVars[fv::WaterMetresPerBar] = 10.2;
        S.FloatVars[fv::FluidSg] = 1;
    }
    // CalcState 3 brings in the results rows. 80.25 is shown as "80.3" and 0.0456 as "0.046".
    void calculate() {
        s().IntVars[iv::CalcState] = 3;
        n().PipeFloats(2, pf::FrictionDrop) = 0.0456;
        n().PipeFloats(2, pf::StartPressure) = 1.5;
        n().PipeFloats(2, pf::EndPressure) = 1.2;
        n().PipeFloats(2, pf::StaticHead) = 1.02;
        n().PipeFloats(2, pf::PipeFlow) = 80.25;
        n().PipeFloats(2, pf::Velocity) = 2.345;
        n().HeadFloats(1, hf::HeadPressure) = 0.75;
        n().HeadFloats(1, hf::HeadFlow) = 69.28;
        n().HeadFloats(1, hf::HeadHeight) = 3;
    }
};

// The rows for pipe 2 that appear in every case.
inline const Rows PipeRows = {
    {"Node No", " 110 -  120", ""},
    {"DN (ID)", "25.mm (26.60)", ""},
    {"Pipe Type", "MS (120)", ""},
    {"Pipe Length", "3.000 (4.500)", "m"},
    {"Pipe Fittings", "3T 2E1V GV", ""},
};
inline const Rows ResultRows = {
    {"Pressure Drop", "0.046", "bar"},
    {"Start Pressure", "1.500", "bar"},
    {"End Pressure", "1.200", "bar"},
    {"Static", "0.100", "bar"},
    {"Flow", "80.3", "L/min"},
    {"Velocity", "2.3", "m/s"},
};
// The empty row separates the pipe rows from the head rows.
inline const Rows HeadRows = {
    {"", "", ""},
    {"Head No.", "1", ""},
    {"Head Code", "3", ""},
    {"K-Factor", "80.00", ""},
};
inline const Rows HeadBefore = {
    {"Pressuer Min", "0.50", "bar"},
    {"Area", "9.00", "m2"},
    {"Reqd. dens", "5.00", "mm/min"},
};
// The actual density 7.7 is 69.28 L/min over 9 m2, which is 7.698. Each row pairs the actual value
// with the minimum or required one in brackets.
inline const Rows HeadAfter = {
    {"Pres - Atl (Min)", "0.75 - (0.50)", "bar"},
    {"Flow)", "69.28", "l/min"},
    {"Area", "9.00", "m2"},
    {"Height", "3.000", "m"},
    {"Atl dens - (Reqd. dens)", "7.7 - (5.0)", "mm/min"},
};

// Concatenates the groups in the given order, so the order of parts sets the expected row order.
inline Rows join(std::initializer_list<Rows> parts) {
    Rows out;
    for (const Rows& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace qor::test
