// Model-size limits: a network beyond a limit stays readable and drawable,
// but cannot be calculated, extended, reported on or saved from the menus.
#include <string>

#include "checker/checker.h"
#include "core/app_services.h"
#include "core/session.h"
#include "platform/uihost.h"

namespace qor {

namespace {
void tooLargeMessage(Session& s, int limit, const char* what) {
    msgBox(s, "This version of QOR limits the model system size to " + std::to_string(limit) + what +
               "\r\nYou will not be able to Calculate or Add any more pipes to this model.",
           MsgButtons::OK, MsgIcon::Exclamation, "System model size exceeded ");
}
} // namespace

bool refuseModelBeyondLimits(Session& s) {
    const NetworkTables& n = s.net;
    bool tooLarge = false;
    if (s.IntVars[iv::PipeCount] > n.MaxPipes) {
        tooLarge = true;
        tooLargeMessage(s, n.MaxPipes, " pipes and this has been exceeded.");
    }
    if (s.IntVars[iv::HeadCount] > n.MaxHeads) {
        tooLarge = true;
        tooLargeMessage(s, n.MaxHeads, " Heads and this has been exceeded.");
    }
    if (s.IntVars[iv::LoopCount] > n.MaxLoops && n.MaxLoops >= 0) {
        tooLarge = true;
        tooLargeMessage(s, n.MaxLoops, " loops and this has been exceeded.");
    }
    return tooLarge;
}

bool modelBeyondLimits(const Session& s) {
    const NetworkTables& n = s.net;
    return s.IntVars[iv::PipeCount] > n.MaxPipes || s.IntVars[iv::HeadCount] > n.MaxHeads ||
           (s.IntVars[iv::LoopCount] > n.MaxLoops && n.MaxLoops >= 0);
}

void checkModelLimits(Session& s) {
    const bool tooLarge = refuseModelBeyondLimits(s);
    for (const char* item : {"Fcalc", "Dadd", "dcnode", "dcsel", "Fdisp", "Fsav", "Fsave"})
        app(s).setMenuEnabled(item, !tooLarge);
}

} // namespace qor
