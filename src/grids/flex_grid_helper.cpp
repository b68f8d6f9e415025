/*
 * Implements cFlexGridHelper, which works on the one FlexGrid bound by Init. It colours cells by a
 * comparison, shades alternate rows, sizes the grid's window, sorts on a header click, and loads
 * and saves column widths. Each operation except CenterScreen runs inside operation(), and each
 * grid operation first calls grid(), which throws before Init. Passes over many cells hold a
 * RedrawOff. shaded_, sortColumn_ and sortAscending_ carry state between calls: PaperLine sets
 * shaded_, and sort reshades the rows after reordering them.
 */
#include "grids/flex_grid_helper.h"

#include <cmath>

#include "core/app_settings.h"
#include "core/settings_io.h"
#include "core/session.h"
#include "platform/errors.h"

namespace qor {

namespace {

// Runs one operation; whatever fails becomes the helper's own error.
template <class F>
void operation(const char* name, F&& f) {
    try {
        f();
    } catch (...) {
        // The caught error is dropped. Even grid()'s error 91 leaves as the helper's error, named
        // ".cFlexGridHelper." plus the operation.
        throw QorError(FlexGridHelperError, std::string(".cFlexGridHelper.") + name, FlexGridHelperFailure);
    }
}

// Redrawing switched off for a pass and on again once at its end, also
// when the pass fails half way.
class RedrawOff {
public:
    explicit RedrawOff(FlexGrid& g) : g_(g) { g_.setRedraw(false); }
    // This also runs when an exception leaves the pass.
    ~RedrawOff() { g_.setRedraw(true); }

private:
    FlexGrid& g_;
};

// Strips the "> " or "< " mark that sort writes: "> Flow" becomes "Flow". A header of two
// characters or fewer becomes empty.
std::string markless(const std::string& header) { return header.size() > 2 ? header.substr(2) : std::string(); }

} // namespace

bool compareByCode(double x, double y, long code) {
    switch (code) {
    case CmpEqual: return x == y;
    case CmpLess: return x < y;
    case CmpGreater: return x > y;
    case CmpLessEq: return x <= y;
    case CmpGreaterEq: return x >= y;
    case CmpNotEqual: return x != y;
    // An unknown code matches nothing, so no cell is coloured.
    default: return false;
    }
}

FlexGrid& cFlexGridHelper::grid(const char* operation) {
    if (!grid_) throw QorError(91, operation, "Object variable or With block variable not set");
    return *grid_;
}

void cFlexGridHelper::Init(FlexGrid& g) {
    operation("Init", [&] {
        grid_ = &g;
        // -1 means no header is marked. shaded_ is left as it was.
        sortColumn_ = -1;
    });
}

void cFlexGridHelper::Compare(int column, double limit, long code, std::uint32_t colour) {
    operation("Compare", [&] {
        FlexGrid& g = grid("Compare");
        RedrawOff off(g);
        // The current cell is moved to each data row, because Text and setCellForeColor act on the
        // current cell.
        for (row_ = g.FixedRows(); row_ < g.Rows(); ++row_) {
            g.setRow(int(row_));
            g.setCol(column);
            double x = 0;
            // Text that does not read as a number is skipped.
            if (readsAsNumber(g.Text(), x) && compareByCode(x, limit, code)) g.setCellForeColor(colour);
        }
        // The current cell is put back at (0,0).
        g.setRow(0);
        g.setCol(0);
    });
}

void cFlexGridHelper::CompareColumns(int columnA, int columnB, long code, long target, std::uint32_t colour) {
    operation("CompareColumns", [&] {
        FlexGrid& g = grid("CompareColumns");
        RedrawOff off(g);
        for (row_ = g.FixedRows(); row_ < g.Rows(); ++row_) {
            const int r = int(row_);
            double x = 0, y = 0;
            // Text that is not a number counts as 0. For example, "" against 5 with CmpLess is 0 <
            // 5, which is true.
            if (!readsAsNumber(g.TextMatrix(r, columnA), x)) x = 0;
            if (!readsAsNumber(g.TextMatrix(r, columnB), y)) y = 0;
            if (!compareByCode(x, y, code)) continue;
            if (target == TargetA || target == TargetBoth) g.setForeColor(r, columnA, colour);
            if (target == TargetB || target == TargetBoth) g.setForeColor(r, columnB, colour);
        }
        g.setRow(0);
        g.setCol(0);
    });
}

void cFlexGridHelper::PaperLine() {
    operation("PaperLine", [&] {
        FlexGrid& g = grid("PaperLine");
        {
            RedrawOff off(g);
            // Rows are counted from 0, fixed rows included: with one fixed row, the first data row
            // (1) is white and the next is pale green.
            for (row_ = g.FixedRows(); row_ < g.Rows(); ++row_) {
                for (col_ = 0; col_ < g.Cols(); ++col_) {
                    g.setRow(int(row_));
                    g.setCol(int(col_));
                    g.setCellBackColor(row_ % 2 == 1 ? RgbWhite : RgbPaleGreen);
                }
            }
        }
        // shaded_ is set only when the whole pass succeeds.
        shaded_ = true;
    });
}

void cFlexGridHelper::PosGrid(GridWindow& window, bool centre) {
    operation("PosGrid", [&] {
        FlexGrid& g = grid("PosGrid");
        long w = 0;
        // Column 0 is left out. For example, columns of 1000 and 1500 give 2900, and the window is
        // set to 3140.
        for (col_ = 1; col_ < g.Cols(); ++col_) w += g.ColWidth(int(col_)) + 200;
        // The sum is kept in a 16-bit integer.
        if (w > 32767) throw QorError(err::Overflow, "PosGrid", "Overflow");
        window.setWidth(int(w) + 240);
        const int top = window.gridTop();
        // The grid is at least 120 high.
        window.moveGrid(0, top, window.clientWidth(), std::max(window.clientHeight() - top, 120));
        if (centre) CenterScreen(window);
    });
}

void cFlexGridHelper::CenterScreen(GridWindow& window) {
    window.move((window.screenWidth() - window.width()) / 2, (window.screenHeight() - window.height()) / 2);
}

void cFlexGridHelper::sort(int column) {
    operation("sort", [&] {
        FlexGrid& g = grid("sort");
        // Only a click on header row 0 sorts.
        if (g.MouseRow() != 0) return;
        RedrawOff off(g);
        // A new column starts ascending with "> " and the old column's mark is stripped. A second
        // click on the same column flips the mark between "> " and "< ".
        if (column != sortColumn_) {
            if (sortColumn_ >= 0) g.setTextMatrix(0, sortColumn_, markless(g.TextMatrix(0, sortColumn_)));
            sortColumn_ = column;
            sortAscending_ = true;
            g.setTextMatrix(0, column, "> " + g.TextMatrix(0, column));
        } else {
            sortAscending_ = !sortAscending_;
            g.setTextMatrix(0, column, (sortAscending_ ? "> " : "< ") + markless(g.TextMatrix(0, column)));
        }
        // The sort runs only when there are data rows, selecting from the first data row to the
        // last.
        if (g.Rows() > g.FixedRows()) {
            g.setCol(sortColumn_);
            g.setRow(g.FixedRows());
            g.setRowSel(g.Rows() - 1);
            g.Sort(sortAscending_);
        }
        if (shaded_) {
            // Shading follows the rows' new places; the grid repaints once.
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                for (int c = 0; c < g.Cols(); ++c) g.setBackColor(r, c, r % 2 == 1 ? RgbWhite : RgbPaleGreen);
        }
    });
}

void cFlexGridHelper::LoadGridColumnWidths(const Session& s, const std::string& key) {
    operation("LoadGridColumnWidths", [&] {
        FlexGrid& g = grid("LoadGridColumnWidths");
        for (col_ = 0; col_ < g.Cols(); ++col_) {
            const int c = int(col_);
            // The default is the current width, so a missing key leaves the column as it is.
            const std::string stored = RuntimeSettingsStore::GetSetting(s, RuntimeAppName, "Settings",
                                                                        key + std::to_string(c),
                                                                        std::to_string(g.ColWidth(c)));
            double v = 0;
            if (!settings_io::settingNumber(stored, v)) throw QorError(err::TypeMismatch, "LoadGridColumnWidths", "Type mismatch");
            // A value that is not a number is a type mismatch, and one beyond ±32767.5 overflows.
            // Otherwise nearbyint rounds it: "1200.6" gives 1201.
            if (std::fabs(v) > 32767.5) throw QorError(err::Overflow, "LoadGridColumnWidths", "Overflow");
            g.setColWidth(c, int(std::nearbyint(v)));
        }
    });
}

void cFlexGridHelper::SaveGridColumnWidths(const Session& s, const std::string& key) {
    operation("SaveGridColumnWidths", [&] {
        FlexGrid& g = grid("SaveGridColumnWidths");
        // Each width is stored under key plus the column index; for example, column 3 uses key +
        // "3".
        for (col_ = 0; col_ < g.Cols(); ++col_)
            RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, "Settings", key + std::to_string(col_),
                                              std::to_string(g.ColWidth(int(col_))));
    });
}

} // namespace qor
