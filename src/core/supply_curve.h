// The order of a stored water supply's flows. A supply curve is read point
// by point, each flow at least the one before it; a point below the one
// before it (a slip of a digit, or a point left empty before one that has a
// flow) would bend the curve or cut it short, and the pressure read from it
// would be wrong without a word. The supply tab refuses to store such a
// curve and the calculation refuses to use one, whatever brought it in.
#pragma once
#include <array>

namespace qor {

inline constexpr int SupplyCurvePoints = 8;

struct SupplyCurveFault {
    int point = 0;        // 2..8, the first point whose flow is below the one before it; 0: none
    double flow = 0;      // its flow, L/min
    double previous = 0;  // the flow of the point before it
    explicit operator bool() const { return point != 0; }
};

// The flows of points 1..8 in order. The points used run up to the last one
// with a flow above 0: empty points after it are no fault.
SupplyCurveFault supplyCurveFault(const std::array<double, SupplyCurvePoints>& flows);

// The same for a stored supply row: flows in columns 0, 2, .. 14.
SupplyCurveFault supplyCurveFault(const std::array<double, 17>& row);

} // namespace qor
