// Calculate menu commands of the main window: choosing the operating heads,
// the calculation itself (the logic's calculate command), and keeping or
// clearing pipe sizes.
#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "checker/pipe_line.h"
#include "core/error_log.h"
#include "core/format.h"
#include "drawing/edit_commands.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/numbers.h"
#include "platform/uihost.h"
#include "projectfiles/undo_store.h"
#include "platform/text.h"

namespace qor {

void QORF03::showHeadChoiceStatus(const std::string& unit) { setStatusText(1, headsStatusText(s_, unit)); }

void QORF03::startHeadChoice(bool byGroup) {
    Session& s = s_;
    const char* proc = byGroup ? "Cboxes_Click" : "Cind_Click";
    if (s.VerboseErrLog) WriteErrorLog(byGroup ? "Calc - Group" : "Calc - Indiv", "QORF03", 0, nullptr);
    trapStep(s, "QORF03", proc, 1, [&] {
        if (s.IntVars[iv::PipeSizeCount] == 0) checkPrjData(s, 1);
    });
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
    if (!byGroup) {
        drawView();
        s.IntVars[iv::CommandMode] = 17;
        setStatusText(3, "OPERATING HEADS");
        s.sd[sdv::StatusPrompt] = ": Select heads - press F12 to calculate";
        pic1_->setCursor(Qt::CrossCursor);
        showHeadChoiceStatus(" m2");
        return;
    }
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

void QORF03::Ccurr_Click() {
    Session& s = s_;
    if (s.VerboseErrLog) WriteErrorLog("Calc - Add/Admend", "QORF03", 0, nullptr);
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

void QORF03::mnuCalcZeroPipe_Click() {
    Session& s = s_;
    if (msgBox(s, "This option will remove all pipe sizes from the currant QOR project? ", MsgButtons::OKCancel,
               MsgIcon::Exclamation, "Auto Pipe Size", 2) != MsgReply::OK)
        return;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        s.net.PipeInts(p, pi::SizeIndex) = 0;
        s.net.PipeInts(p, pi::NominalSize) = 0;
        makePipeLine(s, p);
    }
    s.IntVars[iv::DataChanged] = 1;
    s.sd[sdv::OperationLabel] = "All pipes set to 0 mm";
    Revert(s);
    checkPrjData(s, 1);
}

void QORF03::mnuCalcSetPipe_Click() {
    Session& s = s_;
    if (s.IntVars[iv::UnsizedPipeCount] < 1) {
        msgBox(s, "You do not have any unsized pipes in this project", MsgButtons::OK, MsgIcon::Exclamation,
               "Auto Pipe Size ");
        checkPrjData(s, 1);
        return;
    }
    if (msgBox(s, "Do you wish QOR to capture the Auto Sized pipes?", MsgButtons::YesNo, MsgIcon::Question,
               "Auto Pipe Size ") != MsgReply::Yes) {
        checkPrjData(s, 1);
        return;
    }
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        if (s.net.PipeInts(p, pi::Unsized) != 1) continue;
        s.net.PipeInts(p, pi::SavedNominalSize) = s.net.PipeInts(p, pi::NominalSize);
        makePipeLine(s, p);
    }
    s.sd[sdv::OperationLabel] = "Auto Pipe Size - Unsized pipes captured";
    Revert(s);
    s.IntVars[iv::DataChanged] = 1;
    checkPrjData(s, 1);
}

void QORF03::HeadReset_Click() {
    ToolBarEnable(toolbar("tb_view"), false);
    ToolBarEnable(toolbar("tb_calc"), false);
    ToolBarEnable(toolbar("tb_draw"), false);
}

void QORF03::Fcalc_Click() { s_.IntVars[iv::LargeGridLimitOn] = 1; }

} // namespace qor
