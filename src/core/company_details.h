// The user's company details, per installation: QOR_install.ini beside the
// program, section [Company], keys Name, Address1..Address5, Telephone, Fax
// and UserNumber. Missing file or keys give empty texts.
#pragma once
#include <string>

namespace qor {

struct CompanyDetails {
    std::string name;
    std::string address[5];
    std::string telephone;
    std::string fax;
    std::string userNumber;
};

} // namespace qor
