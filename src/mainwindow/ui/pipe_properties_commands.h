// The pipe properties window on the main window: the drawing's press hands
// it the pipe it picked (MainDrawingHost::inspectPipe), loaded or not, and
// View > "Pipe Properties" opens and closes it.
#pragma once

namespace qor {

class QORF03;
class frmInspector;

// The properties window of the main window, loaded (hidden) when it is not.
frmInspector& inspectorWindow(QORF03& window);
// View > "Pipe Properties": opens the window, or closes it when open.
void munInspect_Click(QORF03& window);
// Registers the menu item's handler.
void connectPipeProperties(QORF03& window);

} // namespace qor
