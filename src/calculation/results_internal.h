// Small helpers shared by the result phases: single-precision steps, the
// operating-head test and text tests of the header.
#pragma once
#include <cmath>
#include <string>

#include "platform/errors.h"
#include "calculation/calc_results.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor::results {

// Registers and table values are single precision: a value stored or compared
// goes through float first.
inline double single(double v) { return double(float(v)); }

// Square root that raises the runtime's "Invalid procedure call" for a
// negative argument instead of giving a NaN.
inline double checkedSqrt(double v) {
    if (v < 0 || std::isnan(v)) throw QorError(err::InvalidProcedureCall, "QOR", "Invalid procedure call or argument");
    return std::sqrt(v);
}

inline bool operatingHead(const Session& s, int h) {
    return s.IntVars[iv::HeadSelectionOn] != 1 || s.net.HeadSelected[h] != 0;
}

// The area reference names the most remote or unfavourable area.
inline bool remoteAreaReference(const Session& s) {
    const std::string upper = upperAscii(s.ProjectLines[hl::AreaReference]);
    return upper.find("REM") != std::string::npos || upper.find("UNFAV") != std::string::npos;
}

} // namespace qor::results
