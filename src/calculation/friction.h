// Pipe friction under the three pressure-loss rules: Hazen-Williams (0),
// NFPA 750 water mist with the Moody table (1) and Darcy-Weisbach with
// Serghides' friction factor (2); orifice plates and fixed extra drops.
// Flow L/min, pressure bar, lengths m, bores and roughness mm.
#pragma once

namespace qor {

struct CalcRun;

// Moody friction factors: row 0 holds the relative roughness of columns
// 1..8, column 0 the Reynolds number of rows 1..18.
extern const float FrictionFactorTable[19][9];

// Hazen-Williams coefficient k (bar per (L/min)^1.85) of a pipe.
double HazenWilliamsCoefficient(double sg, double totalLength, double cFactor, double bore);

// Darcy friction factor by Serghides' solution of Colebrook-White.
double DarcyFrictionFactor(double relativeRoughness, double reynolds);

// Friction factor of rule 1, interpolated in FrictionFactorTable.
double LookupFrictionFactor(double relativeRoughness, double reynolds);

// Friction drop of pipe p at flow q under rule 1 or 2, without its orifice
// plate and extra drop. CalcPipeFriction (calc_internal.h) gives the whole.
double darcyWeisbachDrop(CalcRun& run, int p, double q, int rule);

} // namespace qor
