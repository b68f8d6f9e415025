#include "checker/warning_presenter.h"

#include "core/session.h"

namespace qor {

namespace {
WarningPresenter& presenter() {
    static WarningPresenter p;
    return p;
}
} // namespace

void setWarningPresenter(WarningPresenter p) { presenter() = std::move(p); }

void presentWarning(Session& s) {
    if (presenter())
        presenter()(s);
    else
        s.IntVars[iv::WarningReply] = 0;
}

} // namespace qor
