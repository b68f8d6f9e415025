/*
 * Finds a pipe type's nominal-size line and reads nominal sizes from that line.
 */
#include "core/pipe_data_tables.h"

#include <algorithm>

#include "platform/numbers.h"

namespace qor {

int PipeDataTables::sizeLine(int type) const {
    const long long l = roundHalfEven(PipeMaterialTable[type][pmt::SizeLine]);
    return static_cast<int>(std::clamp<long long>(l, 1, 3));
}

int PipeDataTables::nominalSizeOf(int type, int position) const {
    return NominalSizes[position][sizeLine(type) - 1];
}

} // namespace qor
