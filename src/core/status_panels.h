// The status panels that describe the project on screen: its size (panel 2)
// and the checker's error-reporting switch (panel 5). The checker writes
// them after each read; a new project writes them for its empty network, so
// no figure of the project before it stays in view.
#pragma once

namespace qor {

struct Session;

// Panel 2 ("P:", " L:", " H:", " A:" ... "m2") and its tooltip.
void showNetworkSize(Session& s, int pipes, int loops, int heads, double area);
// Panel 5 without an error count: "[ON]", or "[OFF]" while reporting is off.
void showErrorSwitch(Session& s);

} // namespace qor
