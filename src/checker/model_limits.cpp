// Model-size limits: a network beyond a limit stays readable and drawable,
// but cannot be calculated, extended, reported on or saved from the menus.
#include <algorithm>
#include <array>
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

struct Limit {
    int count, limit;
    const char* what;
    bool exceeded() const { return count > limit && limit >= 0; }
};

// The counts of the last check against the model-size limits, in the order
// their messages come.
std::array<Limit, 3> limits(const Session& s) {
    const NetworkTables& n = s.net;
    return {{{s.IntVars[iv::PipeCount], n.MaxPipes, " pipes and this has been exceeded."},
             {s.IntVars[iv::HeadCount], n.MaxHeads, " Heads and this has been exceeded."},
             {s.IntVars[iv::LoopCount], n.MaxLoops, " loops and this has been exceeded."}}};
}
} // namespace

bool refuseModelBeyondLimits(Session& s) {
    bool tooLarge = false;
    for (const Limit& l : limits(s)) {
        if (!l.exceeded()) continue;
        tooLarge = true;
        tooLargeMessage(s, l.limit, l.what);
    }
    return tooLarge;
}

bool modelBeyondLimits(const Session& s) {
    const auto all = limits(s);
    return std::any_of(all.begin(), all.end(), [](const Limit& l) { return l.exceeded(); });
}

void checkModelLimits(Session& s) {
    const bool tooLarge = refuseModelBeyondLimits(s);
    for (const char* item : {"Fcalc", "Dadd", "dcnode", "dcsel", "Fdisp", "Fsav", "Fsave"})
        app(s).setMenuEnabled(item, !tooLarge);
}

} // namespace qor
