#include "core/ui/printer_list.h"

#include <QPrinterInfo>

#include "core/startup_defaults.h"

namespace qor {

void installPrinterCount() {
    installedPrinterCount = [] { return int(QPrinterInfo::availablePrinterNames().size()); };
}

} // namespace qor
