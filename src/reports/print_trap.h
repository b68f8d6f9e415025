// The error trap of the engine printouts: a failing step shows its error in
// a box titled with the description, the text being the description, a line
// break, "in " procedure " ", "at line " and the step's line number, with
// Abort, Retry and Ignore (critical icon, Ignore the default). Retry runs
// the step again, Ignore goes on with the next step, Abort ends the
// printout: the step throws PrintAborted, which the printout catches to
// close its files and return without showing anything.
#pragma once
#include <exception>
#include <string>

#include "core/error_log.h"
#include "core/session.h"
#include "platform/uihost.h"

namespace qor {

struct PrintAborted {};

class PrintTrap {
public:
    PrintTrap(const Session& s, std::string procedure) : s_(s), procedure_(std::move(procedure)) {}

    // Runs one step; false when it failed and the user chose Ignore.
    template <class F>
    bool operator()(int line, F&& step) {
        for (;;) {
            try {
                step();
                return true;
            } catch (const PrintAborted&) {
                throw;
            } catch (const std::exception& e) {
                const MsgReply r = report(errorDescription(e), line);
                if (r == MsgReply::Abort) throw PrintAborted{};
                if (r != MsgReply::Retry) return false;
            }
        }
    }

    MsgReply report(const std::string& description, int line) const {
        return msgBox(s_, description + "\r\nin " + procedure_ + " at line " + std::to_string(line),
                      MsgButtons::AbortRetryIgnore, MsgIcon::Critical, description, 3);
    }

private:
    const Session& s_;
    std::string procedure_;
};

} // namespace qor
