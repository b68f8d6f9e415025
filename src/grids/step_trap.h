// The Abort/Retry/Ignore trap of the grid printout and the pipe grid's
// loading: a failing step shows its error (description, a line break,
// "in " procedure " at line " n; title the description; critical icon,
// Ignore the default) and the user's answer decides: Retry runs the step
// again, Ignore goes on with the next step, Abort skips every step after it.
#pragma once
#include <functional>
#include <string>

namespace qor {

struct Session;

class StepTrap {
public:
    StepTrap(const Session& s, std::string procedure) : s_(s), procedure_(std::move(procedure)) {}
    // False when the step failed or the trap was aborted before it.
    bool step(int line, const std::function<void()>& f);
    bool aborted() const { return aborted_; }

private:
    const Session& s_;
    std::string procedure_;
    bool aborted_ = false;
};

} // namespace qor
