#include "platform/print_host.h"

namespace qor {

PrintHost& printHostOr(PrintHost* host) {
    static PrintHost none; // holds nothing: every call answers "no printer"
    return host ? *host : none;
}

} // namespace qor
