/*
 * app() returns the services that were set, or a do-nothing instance when null was set, so it
 * never returns null.
 */
#include "core/app_services.h"

namespace qor {
namespace {
AppServices g_none;
AppServices* g_app = &g_none;
} // namespace

AppServices& app() { return *g_app; }
void setAppServices(AppServices* services) { g_app = services ? services : &g_none; }

} // namespace qor
