/*
 * Loads the head summary window. Most steps of Form_Load run under trapStep with their own number,
 * so a failing step is reported and loading goes on with the next. The helper is bound to grid_ in
 * step 1, before the rules, PaperLine, placement and highlighting use it. showHeadSummary loads
 * under a busy pointer and then shows the window modeless. WA_DeleteOnClose frees the window on
 * close, so the returned pointer is only good while it is open.
 */
#include "grids/ui/frm_head_rpt.h"

#include "core/error_log.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "platform/ui/flex_grid_view.h"
#include "platform/uihost.h"

namespace qor {

frmHeadRpt::frmHeadRpt(Session& s, std::string webAddress, QWidget* parent)
    : SummaryGridWindow(s, "frmHeadRpt", "Head Summary Report", HeadGridPrint, std::move(webAddress), parent) {}

void frmHeadRpt::Form_Load() {
    const char* p = "Form_Load";
    trapStep(s_, object_, p, 1, [&] {
        LoadFormPos(s_, this);
        gridHelper().Init(grid_);
    });
    trapStep(s_, object_, p, 2, [&] {
        printButtonRule();
        notCalculatedRule();
    });
    // Redraw is off only around the fill. The fill is not wrapped in a step, so a failing cell
    // cannot leave redraw switched off.
    grid_.setRedraw(false);
    fillHeadGrid(s_, grid_); // reports its own failing cells
    grid_.setRedraw(true);
    trapStep(s_, object_, p, 9, [&] {
        gridHelper().PaperLine();
        // false places the grid without centring, unlike the pipe window.
        posGrid(false);
    });
    trapStep(s_, object_, p, 10, [&] { highlightHeadGrid(gridHelper()); });
    FlexGrid->showModel();
}

void frmHeadRpt::Form_Unload() {
    // The base drops the helper first, then the window's place is saved.
    SummaryGridWindow::Form_Unload();
    SaveFormPos(s_, this);
}

frmHeadRpt* showHeadSummary(Session& s, const std::string& webAddress, QWidget* parent) {
    auto* w = new frmHeadRpt(s, webAddress, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    {
        BusyPointer busy(ui(s));
        w->Form_Load();
    }
    w->show();
    return w;
}

} // namespace qor
