// Whether a supply curve's flows keep their order.
#include "core/supply_curve.h"

namespace qor {

SupplyCurveFault supplyCurveFault(const std::array<double, SupplyCurvePoints>& flows) {
    int lastUsed = 1;
    for (int k = 2; k <= SupplyCurvePoints; ++k)
        if (flows[std::size_t(k - 1)] > 0) lastUsed = k;
    for (int k = 2; k <= lastUsed; ++k) {
        const double flow = flows[std::size_t(k - 1)], previous = flows[std::size_t(k - 2)];
        if (flow < previous || !(flow > 0)) return {k, flow, previous};
    }
    return {};
}

SupplyCurveFault supplyCurveFault(const std::array<double, 17>& row) {
    std::array<double, SupplyCurvePoints> flows{};
    for (int k = 0; k < SupplyCurvePoints; ++k) flows[std::size_t(k)] = row[std::size_t(2 * k)];
    return supplyCurveFault(flows);
}

} // namespace qor
