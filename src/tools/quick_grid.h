// The gridded-layout estimator ("Quick Grid"): from a rectangular building,
// its roof, the riser and the mains, a whole gridded installation is laid
// out (ranges across the width, a front and a back track down the length),
// the heads of the design area chosen, the pipes written as a project file in
// the old layout under the Quick Grid folder, and that file opened.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/registers.h"

namespace qor {

struct Session;

// The window's seventeen boxes tq(0..16): the project name, then numbers.
namespace qg {
inline constexpr int ProjectName = 0;
inline constexpr int Density = 1;      // mm/min
inline constexpr int DesignArea = 2;   // AMAO, m2
inline constexpr int RangeCount = 3;   // top to bottom
inline constexpr int HeadsPerRange = 4;
inline constexpr int Length = 5;       // of the building, top to bottom
inline constexpr int Width = 6;        // left to right
inline constexpr int EavesHeight = 7;
inline constexpr int ApexHeight = 8;
inline constexpr int RiserDistance = 9; // from the top; at most the length
inline constexpr int FirstHeadDistance = 10;
inline constexpr int MainsInside = 11;
inline constexpr int MainsUnderRoof = 12;
inline constexpr int RiserSize = 13;
inline constexpr int RangeSize = 14;
inline constexpr int FrontTrackSize = 15;
inline constexpr int BackTrackSize = 16;
inline constexpr int Count = 17;
} // namespace qg
// The remembered inputs: box i in sd(QuickGridBox + i), then the four option
// states ("True"/"False") and the chosen head-code number.
inline constexpr int QuickGridBox = sdv::LastStateLines;
inline constexpr int QuickGridOptions = sdv::LastStateLines + qg::Count;
inline constexpr int QuickGridHeadCode = sdv::LastStateLines + 22;

// Limits of the number boxes 1..16; the upper limit of the riser distance
// is the building length, given separately.
struct QuickGridLimit {
    double lower, upper;
    int decimals;
};
QuickGridLimit quickGridLimit(int box, double riserUpper);

// A box left: the number at the start of the text kept within its limits and
// written with its decimals; clamped tells that the limits changed it.
struct QuickGridBoxText {
    std::string text;
    bool clamped = false;
};
QuickGridBoxText leaveQuickGridBox(int box, const std::string& text, double riserUpper);
// The key typed into box: 0 drops it; a comma becomes a point.
char filterQuickGridKey(int box, char key);

// What the window holds when OK is pressed (texts as Windows-1252).
struct QuickGridForm {
    std::array<std::string, qg::Count> boxes;
    bool mostUnfavourable = false, mostFavourable = false; // Option1, Option2
    bool slopesLeftRight = false, slopesTopBottom = false; // Option3, Option4
    // The chosen entry of Combo1, counted from 1 (0 for none): the head code
    // of the heads, since the project reads its records from the library in
    // the chooser's order.
    int headCodeRow = 0;
};
// The form as the registers remember it (no head code chosen).
QuickGridForm rememberedQuickGridForm(const Session& s);
// The head-code library's records as a project takes them (the blanks before
// each aside), the first 32 characters of each, numbered as the project
// numbers them (libraryRecordLines). Empty when there is no file, or when it
// cannot be read or is no whole library (said once, naming the file).
std::vector<std::string> quickGridHeadCodes(const Session& s, const std::string& libraryPath);

// The inputs as generation takes them, read back from the registers.
struct QuickGridInputs {
    std::string name;
    float density = 0, area = 0;
    int ranges = 0, headsPerRange = 0;
    float length = 0, width = 0, eaves = 0, apex = 0;
    float riserDistance = 0, firstHead = 0, mainsInset = 0, mainsDepth = 0;
    int riserSize = 0, rangeSize = 0, frontSize = 0, backSize = 0;
    int areaMode = 1; // 1 most unfavourable, 2 most favourable
    int roofMode = 1; // 1 slopes left to right, 2 slopes top to bottom
    int headCode = 0;
    bool esfr = false;
};
// Stores the form into the registers (numbers out of their limits replaced
// by the limit, the box texts themselves untouched), lets every head of the
// new project operate, and reads the inputs back.
QuickGridInputs storeQuickGridForm(Session& s, const QuickGridForm& form);

struct GridRange {
    float y = 0;    // distance from the top wall
    float rise = 0; // from the mains up to the range
    int firstHead = 0, lastHead = 0;
    int firstOperating = 0, lastOperating = 0; // 0: none
};
enum class RiserCase { Top, Between, Bottom };
struct GridLayout {
    float headSpacing = 0, rangeSpacing = 0, headArea = 0, roofAngle = 0;
    float area = 0, apex = 0, riserDistance = 0, mainsInset = 0;
    RiserCase riser = RiserCase::Top;
    int rangesAbove = 0;
    std::vector<GridRange> ranges; // 1..R, row 0 unused
    int operatingHeads = 0;
    float headPosition(int k) const { return (float(k) - 0.5f) * headSpacing; }
};
// More than this many heads (ranges times heads per range) is refused.
inline constexpr int QuickGridMaxHeads = 1000;
// The layout and design area; the inputs must hold at most QuickGridMaxHeads.
GridLayout quickGridLayout(const QuickGridInputs& in);

enum class GridPipeKind { Riser = 1, FrontTrack = 2, BackTrack = 3, Range = 4 };
struct GridPipe {
    GridPipeKind kind;
    int start = 0, end = 0;
    float length = 0;
    std::string direction;
    bool head = false;
};
std::vector<GridPipe> quickGridPipes(const QuickGridInputs& in, const GridLayout& g);

// The whole project file, line by line: the first line, the 18 header
// lines, the pipes and "END". created is the date and time written.
std::vector<std::string> quickGridFileLines(const QuickGridInputs& in, const GridLayout& g,
                                            const std::string& pipeDataFile, const std::string& created);

// The file the project is written to: the trimmed name (QUICKEST when empty)
// with ".QOR" in the Quick Grid folder. Empty, with the reason in why, when
// the name cannot be a plain file name there.
std::string quickGridPath(const Session& s, const std::string& name, std::string* why = nullptr);

// OK: stores the inputs, lays out, writes the file and opens it as the open
// project through the main window's road of every opened file; unload runs
// once the file is known to open, before it is taken in. False when the
// inputs or the file were refused (no head code chosen among them), after a
// message, or when there is no main window to open it in; the open project
// is then unchanged and the window stays.
bool runQuickGrid(Session& s, const QuickGridForm& form, const std::function<void()>& unload = {});

} // namespace qor
