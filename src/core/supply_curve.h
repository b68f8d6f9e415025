// The points a stored water supply's curve uses, and the order of their
// flows. A supply curve is read point by point, each flow at least the one
// before it; a point below the one before it (a slip of a digit, or a point
// left empty before one that has a flow) would bend the curve or cut it
// short, and the pressure read from it would be wrong without a word. The
// supply tab refuses to store such a curve and the calculation refuses to use
// one, whatever brought it in. Two points of one flow are a step of the
// curve: the pressure falls there at that flow, and the curve goes on.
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

// The last point (1..8) a curve uses: the last one with a flow above 0.
// Empty points after it (stored as 0) are not part of the curve.
int supplyCurveLastPoint(const std::array<double, SupplyCurvePoints>& flows);

// The flows of points 1..8 in order, among the points used.
SupplyCurveFault supplyCurveFault(const std::array<double, SupplyCurvePoints>& flows);

// The flows of a stored supply row: columns 0, 2, .. 14.
std::array<double, SupplyCurvePoints> supplyCurveFlows(const std::array<double, 17>& row);

// The same for a stored supply row.
SupplyCurveFault supplyCurveFault(const std::array<double, 17>& row);

} // namespace qor
