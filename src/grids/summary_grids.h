// The head and pipe summary grids as data: their rows and columns built
// from the tables the last check and calculation left, their highlighting,
// and their printout. The windows frmHeadRpt and frmPipeRpt show these
// grids; a program without windows builds and prints them the same way.
// Nothing here changes the project.
#pragma once
#include <string>
#include <vector>

#include "grids/flex_grid_helper.h"
#include "platform/flex_grid.h"

namespace qor {

struct Session;

// Header rows of the two grids.
inline constexpr int SummaryHeaderRows = 2;
inline constexpr int HeadGridColumns = 11;
inline constexpr int PipeGridColumns = 12;
inline constexpr int HeadGridAlignment = 4; // centred
inline constexpr int PipeGridAlignment = 6; // right, top

// Columns of the head grid (the table of its columns, with their header
// rows and the cells of head and hydrant rows, is in summary_grids.cpp and
// follows these names).
namespace hg {
inline constexpr int Node = 0, Code = 1, Size = 2, KFactor = 3, Flow = 4, Area = 5, ReqdDensity = 6,
                     ActualDensity = 7, MinPressure = 8, ActualPressure = 9, Height = 10;
}
// Columns of the pipe grid (the table of its columns, with their header
// rows and cells, is in summary_grids.cpp and follows these names).
namespace pg {
inline constexpr int StartNode = 0, EndNode = 1, Size = 2, PipeType = 3, Flow = 4, Velocity = 5, EquivLength = 6,
                     PressureDrop = 7, Static = 8, StartPressure = 9, EndPressure = 10, TotalDrop = 11;
}

// One hydrant of the network: a pipe whose hydrant flow is above 1.0 L/min.
struct HydrantEntry {
    int node = 0;          // the pipe's end node
    double flow = 0;       // L/min
    double pressure = 0;   // bar, the pipe's end pressure
    double height = 0;     // m, z of the end node
};

// The network's hydrants in pipe order.
std::vector<HydrantEntry> findHyd(const Session& s);
// The heads the calculation takes: those marked operating while head
// selection is on, else every head.
int operatingHeadCount(const Session& s);
bool headListed(const Session& s, int head);

// The two header rows of each grid, column by column.
std::vector<std::vector<std::string>> headGridHeader();
std::vector<std::vector<std::string>> pipeGridHeader();
// The data rows, one vector of cell texts per row (Windows-1252).
std::vector<std::vector<std::string>> headGridRows(const Session& s);
std::vector<std::vector<std::string>> pipeGridRows(const Session& s);

// Shape, header rows, data rows and column alignment of the grid. The head
// grid reports a failing cell in the standard error box (frmHeadRpt,
// Form_Load) and fills the rest; the pipe grid's failures are raised.
void fillHeadGrid(const Session& s, FlexGrid& grid);
void fillPipeGrid(const Session& s, FlexGrid& grid);
// The colours of each grid: densities and pressures below what is required
// in red (head grid); velocities below the minimum in blue, above the
// maximum in red, pressure drops above the limit in red (pipe grid), the
// limits read now.
void highlightHeadGrid(cFlexGridHelper& helper);
void highlightPipeGrid(const Session& s, cFlexGridHelper& helper);

// Whole grids as their windows show them on opening: filled, shaded and
// highlighted, rows in table order.
FlexGrid headSummaryGrid(const Session& s);
FlexGrid pipeSummaryGrid(const Session& s);

// What tells the two grids' printouts apart.
struct SummaryGridPrint {
    std::string title;  // centre of header line 1
    std::string prefix; // of the PDF file name
};
inline const SummaryGridPrint HeadGridPrint{"Heads, Nozzles and Hydrant Data", "HR-"};
inline const SummaryGridPrint PipeGridPrint{"Pipe Data", "PD-"};

// The print command of a summary grid: header line 1 project name, title,
// company name; line 2 the project file (its short form beyond 30
// characters) and the area reference; footer line 1 the version and today's
// date, line 2 the maker's web address and the page number; then the grid
// through cPrintFlexGrid, marked "NOT CALCULATED" across every page while the
// project is not calculated as it stands. Raises what Init, Header or Footer raise.
void printSummaryGrid(Session& s, const FlexGrid& grid, const SummaryGridPrint& kind, const std::string& webAddress);
// The texts of header line 2.
std::string gridPrintFileText(const Session& s);
std::string gridPrintAreaText(const Session& s);

} // namespace qor
