#include "reports/ui/calc_printout_windows.h"

#include <QLabel>

#include "calculation/ui/qorf09.h"
#include "platform/ui/qt_text.h"

namespace qor {

QtCalcPrintoutWindows::~QtCalcPrintoutWindows() { unloadProgress(); }

QORF09* QtCalcPrintoutWindows::progressBox() const { return box_.data(); }

void QtCalcPrintoutWindows::showProgress(Session& s) {
    if (!box_) box_ = new QORF09(s, parent_);
    // The run goes on while the box shows; only its Cancel takes input.
    box_->setWindowModality(Qt::ApplicationModal);
    box_->Form_Load();
    box_->show();
    box_->raise();
}

void QtCalcPrintoutWindows::unloadProgress() {
    if (!box_) return;
    // Deleted now, not later: the box writes to the session it shows, and a
    // deferred delete let it outlive that session (a close or activation
    // reaching the hidden box then wrote freed memory).
    QORF09* box = box_;
    box_ = nullptr;
    delete box;
}

void QtCalcPrintoutWindows::setMessage(const std::string& text) {
    if (box_) box_->Label1->setText(qtFromCp1252(text));
}

void runCalcPrintout(Session& s, QWidget* parent) {
    QtCalcPrintoutWindows windows(parent);
    PrintCalcReport(s, &windows);
}

} // namespace qor
