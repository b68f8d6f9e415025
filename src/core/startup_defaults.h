// Start-up defaults of the shared registers.
#pragma once
#include "core/session.h"

namespace qor {

// Clears every register and project line and gives the slots their start-up
// defaults; sets NewLine, HavePrinter and LocalPrinterOn.
void StartUpfrm(Session& s);

} // namespace qor
