// Model limits: a network beyond a size limit stays readable and drawable,
// but cannot be calculated, extended, reported on or saved from the menus;
// one with a pipe that its added length leaves shorter than no length at
// all cannot be calculated. The check and Calculate tell the same limits.
#include <algorithm>
#include <array>
#include <string>

#include "checker/checker.h"
#include "core/app_services.h"
#include "core/session.h"
#include "platform/numbers.h"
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

// Pipes whose added length ("AL", which may be below 0 to take off what the
// fittings add) leaves them below no length at all: friction along such a
// pipe would raise the pressure, and the balancing fails or ends in figures
// beyond any number without naming the pipe.
struct ShortPipes {
    int first = 0; // the first such pipe's row
    int count = 0;
};

ShortPipes pipesBelowNoLength(const Session& s) {
    const NetworkTables& n = s.net;
    ShortPipes found;
    const int pipes = std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop);
    for (int p = 1; p <= pipes; ++p) {
        if (!(n.PipeFloats(p, pf::PipeLength) + n.PipeFloats(p, pf::AddedLength) < 0)) continue;
        if (found.count++ == 0) found.first = p;
    }
    return found;
}

std::string metres(double value) { return strNumSingle(static_cast<float>(value)) + " m"; }

void belowNoLengthMessage(Session& s, const ShortPipes& found) {
    const NetworkTables& n = s.net;
    const int p = found.first;
    const double length = n.PipeFloats(p, pf::PipeLength);
    const double added = n.PipeFloats(p, pf::AddedLength);
    const int more = found.count - 1;
    msgBox(s,
           "Pipe " + std::to_string(p) + " (node " + std::to_string(n.PipeInts(p, pi::StartNode)) + " to node " +
               std::to_string(n.PipeInts(p, pi::EndNode)) + ") at line " +
               std::to_string(n.PipeInts(p, pi::ProjectLineNo)) + " has an added length (AL) of " + metres(added) +
               ", which with its length of " + metres(length) + " leaves it " + metres(length + added) +
               " long: no pipe can be shorter than 0 m." +
               (more > 0 ? "\r\n" + std::to_string(more) + (more == 1 ? " more pipe has" : " more pipes have") +
                               " such an added length."
                         : std::string()) +
               "\r\nYou will not be able to Calculate this model until the added length is put right.",
           MsgButtons::OK, MsgIcon::Exclamation, "Pipe shorter than 0 m");
}

// Tells each limit the model of the last check is beyond, in order.
struct Beyond {
    bool tooLarge = false;   // a size limit: the seven commands are kept from it
    bool calcRefused = false; // a pipe below no length: only Calculate is
};

Beyond tellLimits(Session& s) {
    Beyond b;
    for (const Limit& l : limits(s)) {
        if (!l.exceeded()) continue;
        b.tooLarge = true;
        tooLargeMessage(s, l.limit, l.what);
    }
    if (const ShortPipes found = pipesBelowNoLength(s); found.count > 0) {
        b.calcRefused = true;
        belowNoLengthMessage(s, found);
    }
    return b;
}
} // namespace

bool refuseModelBeyondLimits(Session& s) {
    const Beyond b = tellLimits(s);
    return b.tooLarge || b.calcRefused;
}

bool modelBeyondLimits(const Session& s) {
    const auto all = limits(s);
    return std::any_of(all.begin(), all.end(), [](const Limit& l) { return l.exceeded(); }) ||
           pipesBelowNoLength(s).count > 0;
}

void checkModelLimits(Session& s) {
    const Beyond b = tellLimits(s);
    for (const std::string item : {"Fcalc", "Dadd", "dcnode", "dcsel", "Fdisp", "Fsav", "Fsave"})
        app(s).setMenuEnabled(item, !b.tooLarge && !(b.calcRefused && item == "Fcalc"));
}

} // namespace qor
