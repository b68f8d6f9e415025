// The system's printer count, the session's hosts.printerCount in the program.
#pragma once

namespace qor {

int installedPrinterCount();

} // namespace qor
