// The DXF export: the checked network as an ENTITIES-only text DXF beside
// the project file, in millimetres of the network's own 3-D geometry, on
// eight layers (pipes and heads, node numbers, sizes, flows with arrows,
// pressures, head areas and two length labels). Lines end in CR LF.
#pragma once
#include <string>

#include "core/session.h"

namespace qor {

// The head area of the first head row (1 .. the table's last row) whose
// pipe column names the pipe; -1 when none does.
double findHeadArea(const Session& s, int pipe);

// The whole file's text. Throws on a table error; label names what was
// being written at that moment.
std::string dxfText(const Session& s, std::string* label = nullptr);

// The file name: the project path with its extension replaced by "dxf".
std::string dxfFileName(const Session& s);

// Rdxf_Click: refuses an untitled project, writes the file (replacing one of
// the same name only once the new one is whole), says "QOR has saved the
// DXF file" only when it was written, and returns to view mode. A failure
// is reported once and ends the export. True when the file was written.
bool exportDxf(Session& s);

} // namespace qor
