// The progress box of the calculation printout: QORF09 shown while the
// printout runs, captioned "Printing in progress" with the page and copy it
// is on. Its Cancel raises CancelRequested, which the printout sees at its
// next yield. Other windows take no input meanwhile.
#pragma once
#include <QPointer>
#include <QWidget>

#include "reports/calc_printout.h"

namespace qor {

class QORF09;

class QtCalcPrintoutWindows final : public CalcPrintoutWindows {
public:
    explicit QtCalcPrintoutWindows(QWidget* parent = nullptr) : parent_(parent) {}
    ~QtCalcPrintoutWindows() override;

    void showProgress(Session& s) override;
    void unloadProgress() override;
    void setMessage(const std::string& text) override;

    QORF09* progressBox() const;

private:
    QWidget* parent_;
    QPointer<QORF09> box_;
};

// The calculation printout on the program's printer with its progress box.
void runCalcPrintout(Session& s, QWidget* parent = nullptr);

} // namespace qor
