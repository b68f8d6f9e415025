// The points a supply curve uses and whether their flows keep their order.
#include "core/supply_curve.h"

#include <algorithm>

#include "core/session.h"
#include "core/settings_io.h"
#include "platform/text.h"

namespace qor {

std::string supplyNameKey(const std::string& name) {
    // The name is cut to 26 characters before it is capitalised and padded. "  Main tank " becomes
    // "MAIN TANK" followed by 17 blanks.
    std::string key = settings_io::upper1252(Trim(name).substr(0, SupplyNameMatch));
    key.resize(SupplyNameMatch, ' ');
    return key;
}

bool sameSupplyName(const std::string& a, const std::string& b) { return supplyNameKey(a) == supplyNameKey(b); }

int storedSupplyRow(const Session& s, const std::string& name) {
    const std::string wanted = supplyNameKey(name);
    // The count is clamped to the last index of WaterSupplyNames, so a stored count above the
    // table never indexes past it.
    const int count = std::clamp(s.IntVars[iv::WaterSupplyCount], 0, int(s.WaterSupplyNames.size()) - 1);
    // Searching downward from the top returns the last matching row. Row 0 is never compared.
    for (int row = count; row >= 1; --row)
        if (supplyNameKey(s.WaterSupplyNames[std::size_t(row)][0]) == wanted) return row;
    return 0;
}

int projectSupplyRow(const Session& s) { return storedSupplyRow(s, s.ProjectLines[hl::WaterSupply]); }

int supplyCurveLastPoint(const std::array<double, SupplyCurvePoints>& flows) {
    // Point 1 always counts, even with no flow. For flows {100, 200, 0, 300, 0, 0, 0, 0} the last
    // point is 4.
    int last = 1;
    for (int k = 2; k <= SupplyCurvePoints; ++k)
        if (flows[std::size_t(k - 1)] > 0) last = k;
    return last;
}

SupplyCurveFault supplyCurveFault(const std::array<double, SupplyCurvePoints>& flows) {
    const int last = supplyCurveLastPoint(flows);
    for (int k = 2; k <= last; ++k) {
        const double flow = flows[std::size_t(k - 1)], previous = flows[std::size_t(k - 2)];
        // For the flows above, point 3 fails: {3, 0, 200}. "!(flow > 0)" also catches a NaN. Equal
        // flows pass as a step.
        if (flow < previous || !(flow > 0)) return {k, flow, previous};
    }
    return {};
}

std::array<double, SupplyCurvePoints> supplyCurveFlows(const std::array<double, 17>& row) {
    std::array<double, SupplyCurvePoints> flows{};
    // Only the even columns 0 to 14 hold flows. The odd columns and column 16 are not read.
    for (int k = 0; k < SupplyCurvePoints; ++k) flows[std::size_t(k)] = row[std::size_t(2 * k)];
    return flows;
}

SupplyCurveFault supplyCurveFault(const std::array<double, 17>& row) { return supplyCurveFault(supplyCurveFlows(row)); }

} // namespace qor
