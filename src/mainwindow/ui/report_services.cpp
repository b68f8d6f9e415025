// The main window's services of the printed reports: the summary printout
// of the summary window, the project data printout and the printout options.
#include "mainwindow/ui/qorf03.h"
#include "reports/summary_printout.h"
#include "reports/ui/qorf12.h"

namespace qor {

void QORF03::printSummary(const std::string& text, const std::string& title, const std::string& projectLine,
                          const std::string& areaReference, const std::string& subtitle) {
    PrintSummary(s_, text, title, projectLine, areaReference, subtitle);
}

bool QORF03::printQorData() {
    qor::printQorData(s_);
    return true;
}

bool QORF03::showPrintoutOptions() {
    QORF12 options(s_, {}, this);
    options.exec();
    return true;
}

} // namespace qor
