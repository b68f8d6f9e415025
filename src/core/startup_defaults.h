// Start-up defaults of the shared registers.
#pragma once
#include <functional>
#include <string>

#include "core/session.h"

namespace qor {

// The user's company details, per installation: QOR_install.ini beside the
// program, section [Company], keys Name, Address1..Address5, Telephone, Fax
// and UserNumber. Missing file or keys give empty texts.
struct CompanyDetails {
    std::string name;
    std::string address[5];
    std::string telephone;
    std::string fax;
    std::string userNumber;
};
CompanyDetails readCompanyDetails();

// Clears every register and project line and gives the slots their start-up
// defaults; sets NewLine, HavePrinter and LocalPrinterOn (from
// QOR_config.ini [Config] UseLocalPrinter, exactly "True").
void StartUpfrm(Session& s);

} // namespace qor
