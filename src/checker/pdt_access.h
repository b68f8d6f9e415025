// Range-checked reads of the pipe data tables for the checker's phases: an
// index outside a table raises error 9 and reaches the checker's error trap
// instead of reading another table's memory.
#pragma once
#include <string>

#include "core/network_tables.h"
#include "core/session.h"
#include "projectfiles/pipe_data.h"

namespace qor {

// Bore in mm of a pipe type at a size position (0 where there is none).
inline double boreOf(const Session& s, int type, int sizeIndex) {
    if (type < 0 || type > MaxPdtPipeTypes || sizeIndex < 0 || sizeIndex > MaxPdtSizes) tableIndexError();
    return s.pipeData.BoreTable[type][sizeIndex];
}

// Equivalent length in metres used by the calculation, valve type v at a size position.
inline double eqLengthUsed(const Session& s, int valveType, int sizeIndex) {
    if (valveType < 0 || valveType > MaxPdtPipeTypes || sizeIndex < 0 || sizeIndex > MaxPdtSizes)
        tableIndexError();
    return s.pipeData.EqLengthTable[eql::Used][valveType][sizeIndex];
}

} // namespace qor
