// Start-up defaults of the shared registers.
#pragma once
#include <functional>
#include <string>

#include "core/company_details.h"
#include "core/session.h"

namespace qor {

// The company details (core/company_details.h) from QOR_install.ini beside
// the program.
CompanyDetails readCompanyDetails(const Session& s);

// Clears every register and project line and gives the slots their start-up
// defaults; sets NewLine, HavePrinter and LocalPrinterOn (from
// QOR_config.ini [Config] UseLocalPrinter, exactly "True").
void StartUpfrm(Session& s);

} // namespace qor
