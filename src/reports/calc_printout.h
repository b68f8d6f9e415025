// The calculation printout: drawn straight on the program's printer, per
// copy the project data page, the operating heads table, the significant
// pipes table with the balance errors and a drawing of the network with its
// node numbers, as the print registers choose. The line formats are here
// too, so what a page holds can be checked line by line.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/print_surface.h"
#include "reports/page_frame.h"

namespace qor {

// Section titles (leading blanks are part of them).
inline constexpr const char* ProjectPageTitle = "                         Project Data and Design Parameters";
inline constexpr const char* HeadsTableTitle = "                Operating Sprinkler Heads, Nozzles and Hydrants";
inline constexpr const char* PipesTableTitle = "                       Hydraulically Significant Pipes in System";

// The printout's progress box (QORF09): shown while the printout runs, with
// ProgressTexts as caption and message; its Cancel raises CancelRequested.
class CalcPrintoutWindows : public PrintProgress {
public:
    virtual void showProgress(Session& s) {}
    virtual void unloadProgress() {}
    void setMessage(const std::string& text) override {}
};

// Prints the calculation printout on the given printer, or on the program's
// printer when none is given, and ends the document. Cancel (CancelRequested
// seen at a yield) throws the document away; nothing is counted and no
// message is shown. A run-time error shows "Cannot complete printout"; what
// was printed until then goes out, but the printout is not counted and the
// completion message is not shown.
void PrintCalcReport(Session& s, CalcPrintoutWindows* windows = nullptr, PrintSurface* printer = nullptr);

// The main window's direct start: PrintRequested 1, then the printout with
// the print registers as the printout options last set them.
void PrintCalcReportDirect(Session& s, CalcPrintoutWindows* windows = nullptr, PrintSurface* printer = nullptr);

// Header line 18 starts with "ONEPAGE" (any case): the project page and the
// drawing only.
bool onePageForm(const Session& s);

// The project page's labelled lines, in order (lines 25 and 26 only when
// the four most remote heads were evaluated).
std::vector<std::string> projectPageLines(const Session& s);
// "Source duty =" with the source flow, pressure and node.
std::string sourceDutyText(const Session& s);
// The supply block: its title, the flow rates and the pressures (with the
// pump adjustment added); empty when the project has no supply.
std::vector<std::string> waterSupplyLines(const Session& s);
// What the printouts print under the source duty: the supply block, or for
// a supply the project names and the run left aside the same title with its
// note (projectSupplyNote); empty when neither.
std::vector<std::string> supplyBlockLines(const Session& s);

// Column headers of the tables.
const std::array<std::string, 2>& headTableHeader();
const std::array<std::string, 3>& pipeTableHeader();

// Table lines, 82 characters where the fields fit their widths.
std::string headTableLine(const Session& s, int h);
std::string hydrantTableLine(const Session& s, int p);
std::string orificePlateTableLine(const Session& s, int p);
// The hydrant and orifice-plate lines of every pipe, in pipe order (a pipe
// with both: hydrant first); none when the project counts neither.
std::vector<std::string> hydrantAndOrificeLines(const Session& s);
// The two lines of pipe p in the pipes table, for both printed reports. The
// static pressure closes the second line with its sign always shown (the
// calculation printout) or only when it is negative (the full report).
enum class StaticSign { Always, WhenNegative };
std::array<std::string, 2> pipeTableLines(const Session& s, int p, StaticSign sign = StaticSign::Always);
std::vector<std::string> balanceErrorLines(const Session& s);
// Operating heads short of their minimum pressure or their design density,
// each counted once.
int failingHeadCount(const Session& s);
// The closing line of the heads table: the failing heads and the text.
std::string failingHeadsText(const Session& s);

// A point of the drawing area (640 across, 480 down) on the printed page,
// turned a quarter turn.
struct PagePoint {
    double x = 0, y = 0;
};
PagePoint printoutPagePoint(const Session& s, double sx, double sy);
// A node number in seven-segment strokes, its first digit's reference corner
// at (x, y), each next digit 0.15 higher up the page.
void drawStrokeNumber(PrintSurface& p, int number, double x, double y);

} // namespace qor
