// The pipe data file (*.PDT) and the tables it fills: per pipe type its
// Hazen-Williams C, C correction factor, roughness, nominal-size line and
// names; three lines of nominal sizes; the bores; the valve and fitting
// types and their equivalent lengths in metres and in feet.
#pragma once
#include <array>
#include <functional>
#include <string>

namespace qor {

struct Session;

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

// Reads PdtFolder & PipeDataFileName into the tables, shows a numbered
// warning ("[Error 20]" .. "[Error 29]") for every doubtful value, applies
// the design-authority rules for PipeDataNfpaType 2 and 3 and, unless the
// user cancelled or no file could be read, sets the three counts. Falls back
// to the program folder and then to "STD_PIPE.PDT". WarningReply is 3 on
// return when the read was cancelled or failed, else 0.
void readPipeDataFile(Session& s);

// Writes the tables to PipeDataFilePath after copying the old file to
// PipeDataBackupPath (the same name with the extension "BAK"), then tells
// the user. Needs a completed read. Throws QorError when the tables cannot be
// written without loss (a type name or reference holding a comma or a line
// break) or the file cannot be written; nothing is changed on disk then.
void writePipeDataFile(Session& s);

// Shows the warning in sd 94..98 (the warning dialog, modally) and leaves the
// reply in IntVars[WarningReply]. The window layer installs it; with none
// installed warnings are not shown and the read goes on.
using PipeDataWarningPresenter = std::function<void(Session&)>;
void setPipeDataWarningPresenter(PipeDataWarningPresenter presenter); // empty restores the default

} // namespace qor
