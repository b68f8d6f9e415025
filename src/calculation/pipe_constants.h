// Pipe constants for a size (C factor with the dry-system rule, total
// equivalent length, Hazen-Williams coefficient) and the automatic sizing of
// pipes entered without a size.
#pragma once

namespace qor {

struct CalcRun;

// TotalLength and coefficient (held in StartPressure) of pipe p of type t
// at size index s.
void CalcPipeConstants(CalcRun& run, int p, int type, int sizeIndex);

// Constants of every sized pipe and the size search of every unsized one.
void sizingStep(CalcRun& run);

// True when pipe type t has at least one size with a bore above 1 mm.
bool pipeTypeHasSizes(const CalcRun& run, int type);

} // namespace qor
