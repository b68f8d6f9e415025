// Gives the start-up defaults the real number of installed printers.
#pragma once

namespace qor {

// Installs installedPrinterCount (core/startup_defaults.h) over the system's
// printer list. Called by the program before the start-up defaults are set.
void installPrinterCount();

} // namespace qor
