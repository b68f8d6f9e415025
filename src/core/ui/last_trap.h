// The application's last trap reports to a session: what no step of a
// window's handler trapped is shown in the standard box of the session's UI
// host, as every trap shows it.
#pragma once
#include "platform/ui/qor_application.h"

namespace qor {

struct Session;

namespace winhelp {

// For as long as it lives; the report before comes back after it.
class LastTrapReports {
public:
    explicit LastTrapReports(const Session& s);
    ~LastTrapReports();
    LastTrapReports(const LastTrapReports&) = delete;
    LastTrapReports& operator=(const LastTrapReports&) = delete;

private:
    QorApplication::Report before_;
};

} // namespace winhelp
} // namespace qor
