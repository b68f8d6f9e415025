#include "calculation/calc_ui.h"

#include "core/app_services.h"

namespace qor {

void CalcUi::statusText(const std::string& text) { app().setStatusText(1, text); }

namespace {
CalcUi g_silentCalcUi;
CalcUi* g_calcUi = &g_silentCalcUi;
} // namespace

CalcUi& calcUi() { return *g_calcUi; }
void setCalcUi(CalcUi* ui) { g_calcUi = ui ? ui : &g_silentCalcUi; }

} // namespace qor
