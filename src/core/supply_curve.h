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
#include <string>

namespace qor {

struct Session;

// A project finds its supply by the first 26 letters of the name, blanks at
// either end and letter case aside: header line 10 and a stored name that
// agree in these find each other, wherever the supply is looked for (the
// check, the water supply tab, Calculate - Options, the run, the printouts,
// the save with the curve).
inline constexpr int SupplyNameMatch = 26;
// Those letters of a name, capitals, filled with blanks to 26.
std::string supplyNameKey(const std::string& name);
// True when two names find the same supply.
bool sameSupplyName(const std::string& a, const std::string& b);
// The stored supply row (1..WaterSupplyCount) a name finds, the last such
// row; 0 when this machine stores none.
int storedSupplyRow(const Session& s, const std::string& name);
// The stored supply header line 10 names; 0 when none.
int projectSupplyRow(const Session& s);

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
