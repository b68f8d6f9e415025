// Calculate menu commands of the main window: choosing the operating heads,
// the calculation itself (the logic's calculate command), and keeping or
// clearing pipe sizes.
#include "calculation/auto_pipe_size.h"
#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "core/error_log.h"
#include "core/format.h"
#include "drawing/edit_commands.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/numbers.h"
#include "platform/uihost.h"
#include "platform/text.h"

namespace qor {

// Status panel 1 gets headsStatusText with the unit suffix exactly as the caller passes it, such
// as " m2" or " sq.m".
void QORF03::showHeadChoiceStatus(const std::string& unit) { setStatusText(1, headsStatusText(s_, unit)); }

// Shared by the individual and group choices. byGroup selects the report name, the log text,
// command mode 17 or 18, the cursor and the prompt.
void QORF03::startHeadChoice(bool byGroup) {
    Session& s = s_;
    const char* proc = byGroup ? "Cboxes_Click" : "Cind_Click";
    if (s.VerboseErrLog) WriteErrorLog(s, byGroup ? "Calc - Group" : "Calc - Indiv", "QORF03", 0, nullptr);
    // A model beyond the limits cannot be calculated: the check leaves the
    // Calculate menu off, but the toolbar's buttons reach the choice past it,
    // whose prompt would offer F12, which refuses.
    if (refuseModelBeyondLimits(s)) return;
    trapStep(s, "QORF03", proc, 1, [&] {
        // The check runs only when no pipe sizes are known. An error in it is reported and the
        // function still goes on to the second limits test.
        if (s.IntVars[iv::PipeSizeCount] == 0) checkPrjData(s, CheckMode::Recheck);
    });
    if (modelBeyondLimits(s)) return; // the check has just told
    // Starts a fresh choice. It clears every selected-head flag from 1 to HeadRowsTop, the four
    // remote rows, the operating count and the area, and disables Fdisp and Fprint.
    s.IntVars[iv::HeadSelectionOn] = 1;
    s.IntVars[iv::CalcState] = 1;
    s.drawing.HeadChoiceLeft = false;
    s.FloatVars[fv::HeadGroupBox + 3] = 0;
    for (int i = 0; i < 4; ++i) s.IntVars[size_t(iv::RemoteHeadRows + i)] = 0;
    for (int h = 1; h <= HeadRowsTop; ++h) s.net.HeadSelected[h] = 0;
    setMenuEnabled("Fdisp", false);
    setMenuEnabled("Fprint", false);
    s.IntVars[iv::OperatingHeadCount] = 0;
    s.FloatVars[fv::OperatingHeadArea] = 0;
    // Individual choice: a cross cursor on the drawing, then return before any of the group setup
    // below.
    if (!byGroup) {
        drawView();
        s.IntVars[iv::CommandMode] = 17;
        setStatusText(3, "OPERATING HEADS");
        s.sd[sdv::StatusPrompt] = ": Select heads - press F12 to calculate";
        pic1_->setCursor(Qt::CrossCursor);
        showHeadChoiceStatus(" m2");
        return;
    }
    // The view is drawn as kind 1 and only then switched to 8. Panning is disabled and the pan
    // buttons are hidden while the group box is drawn.
    if (s.IntVars[iv::ViewKind] != 1) s.IntVars[iv::ViewKind] = 1;
    s.IntVars[iv::CommandMode] = 18;
    setStatusText(3, "OPERATING HEADS");
    s.sd[sdv::StatusPrompt] = "Select head group - press F12 to calculate";
    showHeadChoiceStatus(" sq.m");
    drawView();
    pic1_->setCursor(Qt::ArrowCursor);
    s.IntVars[iv::HeadBoxStage] = 1;
    s.IntVars[iv::ViewKind] = 8;
    s.IntVars[iv::PanDisabled] = 1;
    for (QPushButton* b : pan_) b->hide();
}

void QORF03::Cind_Click() { startHeadChoice(false); }
void QORF03::Cboxes_Click() { startHeadChoice(true); }

// Amends the current choice: unlike startHeadChoice it keeps the selected heads, their count and
// area, so clicks add to or remove from the earlier selection. It needs at least one head already
// chosen.
void QORF03::Ccurr_Click() {
    Session& s = s_;
    if (s.VerboseErrLog) WriteErrorLog(s, "Calc - Add/Admend", "QORF03", 0, nullptr);
    if (s.IntVars[iv::OperatingHeadCount] < 1) {
        msgBox(s, "Use other 'Calculate' option first", MsgButtons::OK, MsgIcon::Information, "No heads selected yet");
        return;
    }
    s.IntVars[iv::HeadSelectionOn] = 1;
    s.IntVars[iv::CalcState] = 1;
    s.drawing.HeadChoiceLeft = false;
    for (int i = 0; i < 4; ++i) s.IntVars[size_t(iv::RemoteHeadRows + i)] = 0;
    setMenuEnabled("Fdisp", false);
    setMenuEnabled("Fprint", false);
    drawView();
    s.IntVars[iv::CommandMode] = 17;
    setStatusText(3, "OPERATING HEADS");
    s.sd[sdv::StatusPrompt] = " - click to turn on/off head and thne F12 to calculate";
    pic1_->setCursor(Qt::CrossCursor);
    showHeadChoiceStatus(" m2 ");
}

void QORF03::Ccall_Click() { calculateCommand(s_); }

void QORF03::mnuCalcZeroPipe_Click() { zeroPipeSizeCommand(s_); }

void QORF03::mnuCalcSetPipe_Click() { setPipeSizeCommand(s_); }

// This only disables the view, calc and draw toolbars; nothing here enables them again.
void QORF03::HeadReset_Click() {
    ToolBarEnable(toolbar("tb_view"), false);
    ToolBarEnable(toolbar("tb_calc"), false);
    ToolBarEnable(toolbar("tb_draw"), false);
}

// This only sets LargeGridLimitOn to 1.
void QORF03::Fcalc_Click() { s_.IntVars[iv::LargeGridLimitOn] = 1; }

} // namespace qor
