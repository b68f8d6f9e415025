// The pickers: the drawn pipe, node or head nearest a point of the drawing
// (drawing units), within 100 units. Only pipes that the last redraw drew
// take part, so a deleted or hidden pipe is never picked.
#pragma once

#include "core/session.h"

namespace qor {

inline constexpr double PickRadius = 100;

// SelectedPipe = the drawn pipe whose midpoint is nearest, or 0.
void LookupPipe(Session& s, double x, double y);
// SelectedPipe = the drawn pipe whose end point is nearest, or 0.
void LookupNode(Session& s, double x, double y);
// The head row of the drawn pipe with a head whose end point is nearest, or 0.
int lookupHead(const Session& s, double x, double y);
// What LookupNode would pick, leaving SelectedPipe as it is.
int pipeEndingNear(const Session& s, double x, double y);

} // namespace qor
