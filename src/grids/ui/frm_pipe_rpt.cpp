/*
 * Loads the pipe summary window through one StepTrap. Its numbered steps, 1, 2, 3, 6, 7 and 8, run
 * in that order. Unlike the head window, the fill runs inside a step, the grid is centred, and
 * each column is fitted to its texts before highlighting, so the widths reflect the filled cells.
 * reSizeCol measures every cell, header rows included, in the window's font. showPipeSummary loads
 * under a busy pointer and shows the window modeless, deleted on close.
 */
#include "grids/ui/frm_pipe_rpt.h"

#include <QFontMetrics>
#include <cmath>
#include <vector>

#include "core/error_log.h"
#include "core/session.h"
#include "grids/step_trap.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/flex_grid_view.h"
#include "platform/uihost.h"

namespace qor {

frmPipeRpt::frmPipeRpt(Session& s, std::string webAddress, QWidget* parent)
    : SummaryGridWindow(s, "frmPipeRpt", "Pipe Summary Report", PipeGridPrint, std::move(webAddress), parent) {}

void frmPipeRpt::Form_Load() {
    StepTrap trap(s_, "Form_Load");
    trap.step(1, [&] { gridHelper().Init(grid_); });
    trap.step(2, [&] {
        printButtonRule();
        notCalculatedRule();
    });
    trap.step(3, [&] {
        grid_.setRedraw(false);
        fillPipeGrid(s_, grid_);
        grid_.setRedraw(true);
    });
    // Redraw is turned back on outside the step, so a fill that fails after switching it off still
    // leaves the grid drawing.
    grid_.setRedraw(true);
    trap.step(6, [&] {
        gridHelper().PaperLine();
        posGrid(true);
    });
    trap.step(7, [&] { reSizeCol(); });
    trap.step(8, [&] { highlightPipeGrid(s_, gridHelper()); });
    FlexGrid->showModel();
}

void frmPipeRpt::reSizeCol() {
    trapStep(s_, object_, "reSizeCol", 1, [&] {
        const QFontMetrics fm(font());
        // Each column starts at 0 and keeps the largest width seen in any row.
        std::vector<double> widths(std::size_t(grid_.Cols()), 0.0);
        for (int r = 0; r < grid_.Rows(); ++r)
            for (int c = 0; c < grid_.Cols(); ++c) {
                const QString t = qtFromCp1252(grid_.TextMatrix(r, c));
                // The pixel advance is turned into twips at 15 per pixel and the margin is added.
                // For example, a text 40 px wide gives 40 * 15 + 240 = 840 twips.
                const double w = std::round(fm.horizontalAdvance(t) * 15.0 + 240);
                if (widths[std::size_t(c)] < w) widths[std::size_t(c)] = w;
            }
        // The widths are set only after every cell is measured, then a single refresh redraws.
        for (int c = 0; c < grid_.Cols(); ++c) grid_.setColWidth(c, int(widths[std::size_t(c)]));
        grid_.refresh();
    });
}

frmPipeRpt* showPipeSummary(Session& s, const std::string& webAddress, QWidget* parent) {
    auto* w = new frmPipeRpt(s, webAddress, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    {
        BusyPointer busy(ui(s));
        w->Form_Load();
    }
    w->show();
    return w;
}

} // namespace qor
