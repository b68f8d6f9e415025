/*
 * Counts the printers Qt lists as available on the system.
 */
#include "core/ui/printer_list.h"

#include <QPrinterInfo>

namespace qor {

int installedPrinterCount() { return int(QPrinterInfo::availablePrinterNames().size()); }

} // namespace qor
