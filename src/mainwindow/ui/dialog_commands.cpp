// The Edit and Wizards menu commands that open a dialog or step back through
// the undo history instead of waiting for a click on the drawing.
#include "drawing/dialog_commands.h"
#include "mainwindow/ui/main_drawing.h"
#include "mainwindow/ui/qorf03.h"
#include "pipedialogs/ui/frm_undo.h"

namespace qor {

void installDialogCommands(QORF03& window) {
    QORF03* w = &window;
    w->setHandler("FundoOneStep_Click", [w] { undoOneStep(w->session()); });
    w->setHandler("Fundo_Click", [w] { showUndoList(w->session(), w); });
    w->setHandler("Dglob_Click", [w] {
        MainDrawingHost host(*w);
        globalChangesOnAllPipes(w->session(), host);
    });
    w->setHandler("Fquic_Click", [w] {
        MainDrawingHost host(*w);
        quickGridCommand(w->session(), host);
    });
}

} // namespace qor
