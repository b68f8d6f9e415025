// Names the calculation gives to table columns that the checker reserves for
// its results. They are the same columns as the checker's reserved names.
#pragma once
#include "core/network_tables.h"

namespace qor {

namespace pi {
inline constexpr int SizeGroupRow = OptimiserMark;
} // namespace pi

namespace pf {
inline constexpr int OrificeDrop = CalcResult17;
} // namespace pf

namespace hf {
inline constexpr int HeadFlowChange = CalcResult3;
inline constexpr int RequiredSourcePressure = CalcResult4;
inline constexpr int HeadDesignPressure = AbPressure;
} // namespace hf

} // namespace qor
