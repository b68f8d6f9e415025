/*
 * Runs one step under the Abort/Retry/Ignore trap. Retry loops until the step succeeds or the user
 * picks Ignore or Abort. Abort sets a flag that makes this and every later step return false
 * without running.
 */
#include "grids/step_trap.h"

#include "core/error_log.h"
#include "core/session.h"

namespace qor {

bool StepTrap::step(int line, const std::function<void()>& f) {
    while (!aborted_) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            const std::string d = errorDescription(e);
            const MsgReply reply = msgBox(s_, d + "\n" + "in " + procedure_ + " at line " + std::to_string(line),
                                          MsgButtons::AbortRetryIgnore, MsgIcon::Critical, d, 3);
            if (reply == MsgReply::Retry) continue;
            if (reply == MsgReply::Abort) aborted_ = true;
            return false;
        }
    }
    return false;
}

} // namespace qor
