/*
 * Gives the main window a single pipe properties window, reused while it stays loaded and created
 * when it is not, and a View menu handler that shows or closes it. The session's InspectorOn flag
 * records whether the window is open, so the flag and the window have to change together.
 */
#include "mainwindow/ui/pipe_properties_commands.h"

#include "core/error_log.h"
#include "drawing/ui/drawing_area.h"
#include "drawing/ui/pipe_properties_window.h"
#include "mainwindow/ui/main_drawing.h"
#include "mainwindow/ui/qorf03.h"

namespace qor {

frmInspector& inspectorWindow(QORF03& window) {
    // A loaded window is reused; only when none is found is a new one made, parented to the main
    // window so that it is found again next time.
    if (frmInspector* f = loadedInspector(&window)) return *f;
    return *new frmInspector(window.session(), drawingArea(window), &window);
}

void munInspect_Click(QORF03& window) {
    Session& s = window.session();
    trapStep(s, "QORF03", "munInspect_Click", 1, [&] {
        if (s.VerboseErrLog) WriteErrorLog(s, "View - Pipe Prop", "", 0, nullptr, false);
    });
    trapStep(s, "QORF03", "munInspect_Click", 2, [&] {
        if (s.drawing.InspectorOn) {
            if (frmInspector* f = loadedInspector(&window)) f->close();
            s.drawing.InspectorOn = false;
            return;
        }
        frmInspector& f = inspectorWindow(window);
        f.show();
        s.drawing.InspectorOn = true;
    });
}

void connectPipeProperties(QORF03& window) {
    QORF03* w = &window;
    window.setHandler("munInspect_Click", [w] { munInspect_Click(*w); });
}

} // namespace qor
