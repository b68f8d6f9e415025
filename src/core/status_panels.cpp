/*
 * Writes the project's status panels. Panel 2 gets a compact size line with the area at one
 * decimal, and its tooltip repeats the counts with the area at two decimals.
 */
#include "core/status_panels.h"

#include "core/app_services.h"
#include "core/hosts.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

void showNetworkSize(Session& s, int pipes, int loops, int heads, double area) {
    const std::string areaText = LTrim(fmtNum(area, 12, 1));
    app(s).setStatusText(2, "P:" + LTrim(numText(pipes)) + " L:" + LTrim(numText(loops)) + " H:" +
                                LTrim(numText(heads)) + " A:" + areaText + "m2");
    app(s).setStatusTip(2, numText(pipes) + " Pipes," + numText(loops) + " Loops and" + numText(heads) +
                               " Heads totalling" + fmtNum(area, 8, 2) + "m2");
}

// Any non-zero ErrorsShown shows "[OFF]". Only zero shows "[ON]".
void showErrorSwitch(Session& s) { app(s).setStatusText(5, s.ErrorsShown != 0 ? "[OFF]" : "[ON]"); }

} // namespace qor
