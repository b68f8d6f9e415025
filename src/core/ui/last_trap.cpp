/*
 * While a LastTrapReports lives, untrapped exceptions go to showErrorReport for the session, which
 * is captured by reference and must outlive the object. The destructor restores the earlier
 * report.
 */
#include "core/ui/last_trap.h"

#include "core/error_log.h"

namespace qor::winhelp {

LastTrapReports::LastTrapReports(const Session& s) {
    if (auto* app = QorApplication::instance())
        before_ = app->setReport([&s](const std::exception& e, const std::string& object, const std::string& procedure) {
            showErrorReport(s, e, object, procedure, 0);
        });
}

LastTrapReports::~LastTrapReports() {
    if (auto* app = QorApplication::instance()) app->setReport(std::move(before_));
}

} // namespace qor::winhelp
