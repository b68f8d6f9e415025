// The tables of the pipe data file (*.PDT): per pipe type its Hazen-Williams
// C, C correction factor, roughness, nominal-size line and names; three lines
// of nominal sizes; the bores; the valve and fitting types and their
// equivalent lengths. The session holds them; projectfiles reads and writes
// them (projectfiles/pipe_data.h).
#pragma once
#include <array>
#include <string>

namespace qor {

inline constexpr int MaxPdtPipeTypes = 50;
inline constexpr int MaxPdtSizes = 30;
inline constexpr int MaxPdtValveTypes = 20;

// Columns of PipeMaterialTable.
namespace pmt {
inline constexpr int HazenC = 0;
inline constexpr int CFactor = 1;
inline constexpr int SizeLine = 2;  // 1..3, kept as a real
inline constexpr int Roughness = 3; // mm
} // namespace pmt

// Layers of EqLengthTable.
namespace eql {
inline constexpr int Used = 0;   // metres the calculation uses
inline constexpr int Metres = 1; // metric block as read
inline constexpr int Feet = 2;   // feet block as read
} // namespace eql

// Rows count from 1; row 0 is unused. Only the rows up to the counts in
// IntVars (PipeTypeCount, PipeSizeCount, ValveTypeCount) mean anything.
struct PipeDataTables {
    std::array<std::array<double, 4>, MaxPdtPipeTypes + 1> PipeMaterialTable{};   // (type, column)
    std::array<std::array<std::string, 2>, MaxPdtPipeTypes + 1> PipeTypeNames{};  // 0 abbreviation, 1 name
    std::array<std::array<int, 3>, MaxPdtSizes + 1> NominalSizes{};               // (position, line - 1), mm
    std::array<std::array<double, MaxPdtSizes + 1>, MaxPdtPipeTypes + 1> BoreTable{}; // (type, position), mm
    std::array<std::array<std::string, 2>, 31> FittingNames{};                    // 0 reference, 1 name
    // (layer, valve type, position); valve types beyond 20 are never filled.
    std::array<std::array<std::array<double, MaxPdtSizes + 1>, MaxPdtPipeTypes + 1>, 3> EqLengthTable{};

    // True while header line 18 of the project holds "-EP" (bore checks off).
    bool PdtOptionFlag = false;

    // Size line of a pipe type, rounded as the reader rounds it (1..3).
    int sizeLine(int type) const;
    // Nominal size (mm) of a pipe type at a size position.
    int nominalSizeOf(int type, int position) const;
};

} // namespace qor
