/*
 * Holds the table of the seven view commands and runs one of them. viewCommand finds an entry by
 * its menu item with a linear search. runViewCommand applies the entry in numbered steps, each
 * wrapped by trapStep under "QORF03" and the handler name item + "_Click", so a failing step is
 * reported and the next step still runs.
 */
#include "drawing/view_commands.h"

#include "core/error_log.h"
#include "drawing/draw_view.h"
#include "drawing/projection.h"

namespace qor {

const std::array<ViewCommand, 7>& viewCommands() {
    // The table is static, so the pointers that viewCommand returns stay valid for the program's
    // life.
    static const std::array<ViewCommand, 7> commands{{
        {"Vpzout", view::Plan, "Plan", "Plan", "View - Plan"},
        {"Vfront", view::Front, "Front elevation", "Front", "View - Front Elv"},
        {"Vside", view::Side, "Side elevation", "Side", "View - Front Side"},
        {"Visolbl", view::IsoSouthWest, "Isometric from south west (bottom left)", "SW", "View - SW"},
        {"Visobr", view::IsoSouthEast, "Isometric from south east (bottom right)", "SE", "View - SE"},
        {"Visotl", view::IsoNorthWest, "Isometric from north west (top left)", "NW", "View - NW"},
        {"Visotr", view::IsoNorthEast, "Isometric from north east (top right)", "NE", "View - NE"},
    }};
    return commands;
}

const ViewCommand* viewCommand(const std::string& item) {
    for (const ViewCommand& c : viewCommands())
        if (item == c.item) return &c;
    return nullptr;
}

void runViewCommand(Session& s, DrawingHost& host, const ViewCommand& c) {
    if (s.VerboseErrLog) WriteErrorLog(s, c.trace, "", 0, nullptr);
    const std::string handler = std::string(c.item) + "_Click";
    const bool plan = c.viewKind == view::Plan;
    // Every view kind at or above IsoSouthWest counts as isometric.
    const bool isometric = c.viewKind >= view::IsoSouthWest;
    if (plan) trapStep(s, "QORF03", handler, 10, [&] { s.drawing.ZoomWindowOn = false; });
    if (isometric)
        trapStep(s, "QORF03", handler, 10, [&] {
            // An isometric resets the stage only when no zoom window is in force. Otherwise it
            // keeps that window.
            if (!s.drawing.ZoomWindowOn) s.IntVars[iv::ZoomStage] = 0;
        });
    trapStep(s, "QORF03", handler, 20, [&] { s.sd[sdv::ViewTitle] = c.title; });
    trapStep(s, "QORF03", handler, 30, [&] { s.IntVars[iv::ViewKind] = c.viewKind; });
    // The plan resets the stage after the view kind is stored.
    if (plan) trapStep(s, "QORF03", handler, 40, [&] { s.IntVars[iv::ZoomStage] = 0; });
    trapStep(s, "QORF03", handler, 50, [&] { host.setStatusText(4, c.panel); });
    trapStep(s, "QORF03", handler, 60, [&] { DrawView(s, host); });
}

} // namespace qor
