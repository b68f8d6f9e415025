/*
 * Runs the two Auto Pipe Size commands. Zeroing asks an OK/Cancel question and then hands off to
 * zeroAllPipeSizes. Capturing first checks the unsized-pipe count and asks Yes/No. It then copies
 * each unsized pipe's calculated size and commits one undo step. Every path except a declined zero
 * question ends in a re-check.
 */
#include "calculation/auto_pipe_size.h"

#include "calculation/sizing_criteria.h"
#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "platform/uihost.h"

namespace qor {

bool confirmZeroPipeSizes(Session& s) {
    return msgBox(s, "This option will remove all pipe sizes from the currant QOR project? ", MsgButtons::OKCancel,
                  MsgIcon::Exclamation, "Auto Pipe Size", 2) == MsgReply::OK;
}

bool zeroPipeSizeCommand(Session& s) {
    if (!confirmZeroPipeSizes(s)) return false;
    zeroAllPipeSizes(s, "All pipes set to 0 mm", CheckMode::Recheck);
    return true;
}

bool setPipeSizeCommand(Session& s) {
    // With no unsized pipes there is nothing to capture, but the project is still re-checked
    // before returning false.
    if (s.IntVars[iv::UnsizedPipeCount] < 1) {
        msgBox(s, "You do not have any unsized pipes in this project", MsgButtons::OK, MsgIcon::Exclamation,
               "Auto Pipe Size ");
        checkPrjData(s, CheckMode::Recheck);
        return false;
    }
    if (msgBox(s, "Do you wish QOR to capture the Auto Sized pipes?", MsgButtons::YesNo, MsgIcon::Question,
               "Auto Pipe Size ") != MsgReply::Yes) {
        checkPrjData(s, CheckMode::Recheck);
        return false;
    }
    keepCalculatedSizes(s);
    EditCommit c;
    c.label = "Auto Pipe Size - Unsized pipes captured";
    c.changed = MarksChanged::AfterSnapshot;
    c.check = CheckMode::Recheck;
    commitEdit(s, c);
    return true;
}

void keepCalculatedSizes(Session& s) {
    // Pipe rows run from 1 to PipeCount inclusive.
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        // Only pipes whose Unsized flag is exactly 1 are captured.
        if (s.net.PipeInts(p, pi::Unsized) != 1) continue;
        s.net.PipeInts(p, pi::SavedNominalSize) = s.net.PipeInts(p, pi::NominalSize);
        makePipeLine(s, p);
    }
}

} // namespace qor
