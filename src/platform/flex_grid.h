// The grid control of the result windows, as data: a table of text cells
// whose first FixedRows rows are header rows, with a text and a background
// colour per cell, a width (twips) and an alignment code per column, a
// current cell, the cell under the mouse, a redraw switch and a generic row
// sort. The helpers that shade, colour, sort and print grids work on this
// model without any window; a window shows it through its view
// (platform/ui/flex_grid_view.h), which repaints whenever redrawing is
// switched back on.
//
// Rows and columns count from 0. Colours are RGB values with red in the low
// byte (RGB(r, g, b) = r + 256 g + 65536 b).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qor {

// Error the grid raises for a row or column outside it.
inline constexpr int FlexGridSubscriptError = 381;

class FlexGrid {
public:
    // Column alignment codes: 0..2 left (top, centre, bottom), 3..5 centre,
    // 6..8 right, 9 general (text left, numbers right).
    static constexpr int AlignGeneral = 9;
    static constexpr std::uint32_t Black = 0x000000;
    static constexpr std::uint32_t White = 0xFFFFFF;
    // Background of the header rows while no colour of their own is set.
    static constexpr std::uint32_t FixedGrey = 0xC0C0C0;
    // Width a new column starts with, twips.
    static constexpr int DefaultColWidth = 1000;

    FlexGrid() { resize(2, 2); }

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // Changing the shape keeps the cells that stay inside it.
    void setRows(int rows);
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    const std::string& TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const std::string& text);
    std::uint32_t foreColor(int row, int col) const;
    void setForeColor(int row, int col, std::uint32_t colour);
    std::uint32_t backColor(int row, int col) const; // the grid's default where none is set
    void setBackColor(int row, int col, std::uint32_t colour);

    // The current cell and what is read and set through it.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void setRow(int row);
    void setCol(int col);
    const std::string& Text() const { return TextMatrix(row_, col_); }
    void setText(const std::string& text) { setTextMatrix(row_, col_, text); }
    std::uint32_t CellForeColor() const { return foreColor(row_, col_); }
    void setCellForeColor(std::uint32_t colour) { setForeColor(row_, col_, colour); }
    std::uint32_t CellBackColor() const { return backColor(row_, col_); }
    void setCellBackColor(std::uint32_t colour) { setBackColor(row_, col_, colour); }

    // The selected block: from the current cell to (RowSel, ColSel).
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    void setRowSel(int row);
    void setColSel(int col);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);

    // The cell under the mouse, as the window last set it (-1 outside).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    void setMouseCell(int row, int col) {
        mouseRow_ = row;
        mouseCol_ = col;
    }

    // The one further option the result windows set after the shape: 1 lets
    // the user drag the column widths.
    int AllowUserResizing() const { return userResizing_; }
    void setAllowUserResizing(int v) { userResizing_ = v; }

    // Off while a pass changes cells one by one; switching it on repaints
    // (calls onRepaint) once.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);
    // How often the grid was repainted: one per switch-on and per refresh.
    int repaintCount() const { return repaints_; }
    // Asks the view to show the model again (a window after filling it).
    void refresh();
    std::function<void()> onRepaint;

    // Orders the rows from RowSel..Row (or Row..RowSel) on the current
    // column, ascending or descending: two texts that both read as numbers
    // compare as numbers, others as text. Rows move whole, with their
    // colours; rows with equal keys keep their order.
    void Sort(bool ascending);

private:
    struct Cell {
        std::string text;
        std::uint32_t fore = Black;
        std::uint32_t back = NoColour;
    };
    static constexpr std::uint32_t NoColour = 0xFFFFFFFFu;
    void resize(int rows, int cols);
    void checkRow(int row) const;
    void checkCol(int col) const;
    Cell& cell(int row, int col);
    const Cell& cell(int row, int col) const;

    int rows_ = 0, cols_ = 0;
    int fixedRows_ = 1, fixedCols_ = 1;
    std::vector<std::vector<Cell>> cells_;
    std::vector<int> widths_, aligns_;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int mouseRow_ = -1, mouseCol_ = -1;
    int userResizing_ = 0;
    bool redraw_ = true;
    int repaints_ = 0;
};

// True when the text reads as a number in the user's locale (blanks around
// it allowed, the point always accepted as the decimal separator); the value
// goes to value.
bool readsAsNumber(const std::string& text, double& value);

} // namespace qor
