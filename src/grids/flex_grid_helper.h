// cFlexGridHelper: what the result grids have in common, bound to one grid.
// It colours cells whose value breaks a limit or compares badly with another
// column, shades the data rows alternately, sizes the grid's window to its
// columns, sorts on a click in the top header row (marking the header "> "
// ascending, "< " descending) and keeps column widths in the runtime
// settings store. It changes only how the grid looks and reads no shared
// table. Lengths are twips; colours RGB with red in the low byte.
//
// Every operation raises its failures to the caller as error 0x80044C90
// with the source ".cFlexGridHelper.<operation>" and the description
// "cFlexGridHelper component failure", stopping at the failing step.
#pragma once
#include <cstdint>
#include <string>

#include "platform/flex_grid.h"

namespace qor {

struct Session;

inline constexpr int FlexGridHelperError = static_cast<int>(0x80044C90u);
inline constexpr const char* FlexGridHelperFailure = "cFlexGridHelper component failure";

inline constexpr std::uint32_t RgbRed = 0x0000FF;   // RGB(255, 0, 0)
inline constexpr std::uint32_t RgbBlue = 0xFF0000;  // RGB(0, 0, 255)
inline constexpr std::uint32_t RgbWhite = 0xFFFFFF;
inline constexpr std::uint32_t RgbPaleGreen = 239u + 255u * 256u + 241u * 65536u; // RGB(239, 255, 241)

constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return r + 256u * g + 65536u * b; }

// What PosGrid needs of the window that holds the grid, in twips.
class GridWindow {
public:
    virtual ~GridWindow() = default;
    virtual int width() const = 0; // outer width
    virtual int height() const = 0;
    virtual void setWidth(int twips) = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    virtual int gridTop() const = 0;
    virtual void moveGrid(int left, int top, int width, int height) = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual void move(int left, int top) = 0;
};

// Comparison codes of Compare and CompareColumns.
enum CompareCode : int { CmpEqual = 1, CmpLess = 2, CmpGreater = 3, CmpLessEq = 4, CmpGreaterEq = 5, CmpNotEqual = 6 };
// Targets of CompareColumns.
enum CompareTarget : int { TargetA = 1, TargetB = 2, TargetBoth = 3 };

class cFlexGridHelper {
public:
    // Colours the text of the column's data cells whose number (as shown)
    // compares true with the limit; cells that are no number are skipped.
    void Compare(int column, double limit, long code, std::uint32_t colour);
    // Per data row, column A's number against column B's (an empty or
    // non-numeric cell counts as 0); colours A's cell, B's or both.
    void CompareColumns(int columnA, int columnB, long code, long target, std::uint32_t colour);
    void Init(FlexGrid& grid);
    // Each column's width from "Settings" / key & column; none stored keeps it.
    void LoadGridColumnWidths(const Session& s, const std::string& key);
    // Odd data rows white, even ones pale green; later sorts shade again.
    void PaperLine();
    // Window width = the columns from 1 on, each + 200, then + 240; the grid
    // fills the window below its top (at least 120 high); centred on request.
    void PosGrid(GridWindow& window, bool centre);
    void SaveGridColumnWidths(const Session& s, const std::string& key);
    // A click on the top header row sorts the data rows on that column.
    void sort(int column);

    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }
    bool Shaded() const { return shaded_; }

private:
    FlexGrid& grid(const char* operation);
    void CenterScreen(GridWindow& window);

    FlexGrid* grid_ = nullptr;
    long col_ = 0, row_ = 0; // loop variables of the passes
    int sortColumn_ = -1;
    bool sortAscending_ = false;
    bool shaded_ = false;
};

// The comparison of a code; false for an unknown code.
bool compareByCode(double x, double y, long code);

} // namespace qor
