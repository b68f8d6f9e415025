// The points a supply curve uses and whether their flows keep their order.
#include "core/supply_curve.h"

namespace qor {

int supplyCurveLastPoint(const std::array<double, SupplyCurvePoints>& flows) {
    int last = 1;
    for (int k = 2; k <= SupplyCurvePoints; ++k)
        if (flows[std::size_t(k - 1)] > 0) last = k;
    return last;
}

SupplyCurveFault supplyCurveFault(const std::array<double, SupplyCurvePoints>& flows) {
    const int last = supplyCurveLastPoint(flows);
    for (int k = 2; k <= last; ++k) {
        const double flow = flows[std::size_t(k - 1)], previous = flows[std::size_t(k - 2)];
        if (flow < previous || !(flow > 0)) return {k, flow, previous};
    }
    return {};
}

std::array<double, SupplyCurvePoints> supplyCurveFlows(const std::array<double, 17>& row) {
    std::array<double, SupplyCurvePoints> flows{};
    for (int k = 0; k < SupplyCurvePoints; ++k) flows[std::size_t(k)] = row[std::size_t(2 * k)];
    return flows;
}

SupplyCurveFault supplyCurveFault(const std::array<double, 17>& row) { return supplyCurveFault(supplyCurveFlows(row)); }

} // namespace qor
