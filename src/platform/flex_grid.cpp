/*
 * Keeps a grid's state as plain data: one vector of cells per row, with column widths and
 * alignments in parallel vectors that resize keeps as long as the columns. Every cell access goes
 * through cell(), which checks the row and column and raises error 381 for anything outside them.
 * resize clamps the current cell and the selection, and Sort reorders the whole rows between Row
 * and RowSel on the current column. setRedraw and refresh count repaints and call onRepaint when
 * it is set.
 */
#include "platform/flex_grid.h"

#include <algorithm>
#include <cctype>

#include "platform/errors.h"
#include "platform/numbers.h"

namespace qor {

namespace {

[[noreturn]] void subscriptError() { throw QorError(FlexGridSubscriptError, "MSFlexGrid", "Subscript out of range"); }

// Advances i past a run of ASCII digits and tells whether it passed any.
bool digitsAt(const std::string& t, std::size_t& i) {
    const std::size_t from = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    return i > from;
}

} // namespace

// Checks the shape before converting: an optional sign, digits and/or a point with digits, and an
// optional exponent that must have digits. Trailing text or a bare "." fails. With ',' as the
// user's decimal mark, " 1,5 " is trimmed to "1,5", rewritten as "1.5" and reads as 1.5.
bool readsAsNumber(const std::string& text, double& value) {
    const auto a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return false;
    std::string t = text.substr(a, text.find_last_not_of(" \t") - a + 1);
    const char local = userDecimalPoint();
    if (local != '.') std::replace(t.begin(), t.end(), local, '.');
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    bool whole = digitsAt(t, i);
    bool frac = false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        frac = digitsAt(t, i);
    }
    if (!whole && !frac) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digitsAt(t, i)) return false;
    }
    if (i != t.size()) return false;
    // The conversion must use up the whole text. readPlainNumber returns 0 for a value it cannot
    // hold, such as "1e999", so such a text does not count as a number.
    return readPlainNumber(t, value) == t.size();
}

// New cells start empty and black on the default background. New columns get DefaultColWidth and
// AlignGeneral. Cells and columns that stay inside the new shape keep their values.
void FlexGrid::resize(int rows, int cols) {
    if (rows < 0 || cols < 0) subscriptError();
    cells_.resize(std::size_t(rows));
    for (auto& r : cells_) r.resize(std::size_t(cols));
    widths_.resize(std::size_t(cols), DefaultColWidth);
    aligns_.resize(std::size_t(cols), AlignGeneral);
    rows_ = rows;
    cols_ = cols;
    // The fixed counts, the current cell and the selection are pulled inside the new shape:
    // shrinking from 5 rows to 2 moves a current row of 4 to 1. With 0 rows they fall to 0.
    fixedRows_ = std::min(fixedRows_, rows_);
    fixedCols_ = std::min(fixedCols_, cols_);
    row_ = std::clamp(row_, 0, std::max(rows_ - 1, 0));
    col_ = std::clamp(col_, 0, std::max(cols_ - 1, 0));
    rowSel_ = std::clamp(rowSel_, 0, std::max(rows_ - 1, 0));
    colSel_ = std::clamp(colSel_, 0, std::max(cols_ - 1, 0));
}

void FlexGrid::setRows(int rows) { resize(rows, cols_); }
void FlexGrid::setCols(int cols) { resize(rows_, cols); }

void FlexGrid::setFixedRows(int n) {
    // n may equal the row count, which makes every row fixed.
    if (n < 0 || n > rows_) subscriptError();
    fixedRows_ = n;
}

void FlexGrid::setFixedCols(int n) {
    if (n < 0 || n > cols_) subscriptError();
    fixedCols_ = n;
}

void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= rows_) subscriptError();
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= cols_) subscriptError();
}

FlexGrid::Cell& FlexGrid::cell(int row, int col) {
    checkRow(row);
    checkCol(col);
    return cells_[std::size_t(row)][std::size_t(col)];
}

const FlexGrid::Cell& FlexGrid::cell(int row, int col) const {
    checkRow(row);
    checkCol(col);
    return cells_[std::size_t(row)][std::size_t(col)];
}

const std::string& FlexGrid::TextMatrix(int row, int col) const { return cell(row, col).text; }
void FlexGrid::setTextMatrix(int row, int col, const std::string& text) { cell(row, col).text = text; }
std::uint32_t FlexGrid::foreColor(int row, int col) const { return cell(row, col).fore; }
void FlexGrid::setForeColor(int row, int col, std::uint32_t colour) { cell(row, col).fore = colour; }

std::uint32_t FlexGrid::backColor(int row, int col) const {
    const Cell& c = cell(row, col);
    // NoColour marks a cell with no colour of its own. Such a cell shows FixedGrey in a header row
    // or column and White elsewhere.
    if (c.back != NoColour) return c.back;
    return (row < fixedRows_ || col < fixedCols_) ? FixedGrey : White;
}

// Masking to 24 bits means a set colour can never equal NoColour, so setting 0xFFFFFFFF gives
// White rather than clearing the colour.
void FlexGrid::setBackColor(int row, int col, std::uint32_t colour) { cell(row, col).back = colour & 0xFFFFFF; }

void FlexGrid::setRow(int row) {
    checkRow(row);
    // Setting the current row also collapses the selection's row onto it; setRowSel can widen it
    // again afterwards.
    row_ = row;
    rowSel_ = row;
}

void FlexGrid::setCol(int col) {
    checkCol(col);
    col_ = col;
    colSel_ = col;
}

void FlexGrid::setRowSel(int row) {
    checkRow(row);
    rowSel_ = row;
}

void FlexGrid::setColSel(int col) {
    checkCol(col);
    colSel_ = col;
}

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    return widths_[std::size_t(col)];
}

void FlexGrid::setColWidth(int col, int twips) {
    checkCol(col);
    if (twips < 0) throw QorError(380, "MSFlexGrid", "Invalid property value");
    widths_[std::size_t(col)] = twips;
}

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return aligns_[std::size_t(col)];
}

void FlexGrid::setColAlignment(int col, int code) {
    checkCol(col);
    aligns_[std::size_t(col)] = code;
}

void FlexGrid::setRedraw(bool on) {
    const bool was = redraw_;
    redraw_ = on;
    // Only a switch from off to on repaints; switching on while already on does nothing.
    if (on && !was) refresh();
}

void FlexGrid::refresh() {
    ++repaints_;
    if (onRepaint) onRepaint();
}

void FlexGrid::Sort(bool ascending) {
    if (rows_ == 0 || cols_ == 0) return;
    // The sorted block runs from the smaller to the larger of Row and RowSel, both included; any
    // header rows inside it are sorted too.
    const int from = std::min(row_, rowSel_);
    const int to = std::max(row_, rowSel_);
    const std::size_t key = std::size_t(col_);
    // Numbers compare as numbers and texts as text; between the two kinds
    // the order is the one text comparison gives for ordinary cells (an
    // empty cell before a number, a number before a word), so that the
    // order stays consistent in a column that mixes them.
    auto rank = [](const std::string& t, double& v) { return t.empty() ? 0 : readsAsNumber(t, v) ? 1 : 2; };
    // rank puts empty cells (0) before numbers (1) before other text (2). For a descending sort
    // the operands are swapped rather than the result negated, so equal keys still compare false
    // and stable_sort keeps their order. Sorted ascending, "10", "x", "", "9" becomes "", "9",
    // "10", "x".
    auto less = [&](const std::vector<Cell>& a, const std::vector<Cell>& b) {
        const std::string& x = (ascending ? a : b)[key].text;
        const std::string& y = (ascending ? b : a)[key].text;
        double vx = 0, vy = 0;
        const int rx = rank(x, vx), ry = rank(y, vy);
        if (rx != ry) return rx < ry;
        if (rx == 1) return vx < vy;
        return x < y;
    };
    // Whole row vectors move, so each row's texts and colours travel together.
    std::stable_sort(cells_.begin() + from, cells_.begin() + to + 1, less);
    if (redraw_) refresh();
}

} // namespace qor
