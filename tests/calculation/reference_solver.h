// An independent solution of a test network, written from the physical laws
// alone: every pipe's pressure drop (Hazen-Williams, or Darcy-Weisbach with a
// Colebrook-White friction factor, plus orifice plate and extra drop) and
// static lift, flow continuity at every node, and the head law
// Q = K sqrt(p / SG). Newton-Raphson solves flows and node pressures
// together. Without a supply curve the source pressure is the least one that
// gives every head its design flow (density x area, or the flow at its
// minimum pressure when that is more); with a curve the source pressure
// follows the curve (straight lines between its points) at the source flow.
#pragma once
#include <vector>

#include "test_network.h"

namespace qor::test {

struct RefSolution {
    double sourceFlow = 0;              // L/min
    double sourcePressure = 0;          // bar
    std::vector<double> nodePressure;   // indexed by node number
    std::vector<double> pipeFlow;       // indexed by pipe number (1-based)
    std::vector<double> headFlow;       // indexed by head number (1-based)
};

RefSolution referenceSolve(const TNetwork& n);

} // namespace qor::test
