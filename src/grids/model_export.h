// The model export file "HAS file ver 3": the checked and calculated network
// beside the project file (<project>.HAS) for an outside hydraulic analysis
// program: comment lines, the calculation parameters and one record per
// pipe, operating nozzle, hydrant, pump curve, orifice plate, extra pressure
// drop and node. Records are a code and fields joined by ","; every number
// has a point as decimal separator and no digit grouping, whatever the
// system's number format, so no field ever splits.
#pragma once
#include <string>

#include "core/session.h"

namespace qor {

// The file name: the project path with its extension replaced by "HAS".
std::string hasFileName(const Session& s);

// The whole file (lines ended by CR LF). Throws on a table error.
std::string hasFileText(const Session& s);

// The least pressure (bar) of a nozzle: its minimum pressure, or the
// pressure that gives its design density over its area through its K
// factor when that is higher (a K of 0 gives no such pressure). Each value
// is taken as written, to 2 decimals.
double nozzleMinPressure(double minPressure, double area, double density, double k);

// ExportHasFile: refuses a project not calculated as it stands (CalcState
// not 3) with a message saying so, and an untitled project with a message
// asking to save it first; otherwise writes the file whole (an older file
// is replaced only once the new one is complete on disk). Nothing is shown
// on success. A failure to write throws QorError with the file error's
// number and description, for the command's error trap; the old file is
// then intact. True when the file was written.
bool ExportHasFile(Session& s);

} // namespace qor
