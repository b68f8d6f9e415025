// Housekeeping commands of the Tools menu, its Utilities and Reset
// submenus and the Developer menu: the project's folder, autosave, the
// verbose log, support logs, the program's tmp folder, resetting the
// last-state file and the saved window places, and the test save.
#pragma once
#include "core/session.h"

namespace qor {

void showPathCommand(Session& s);       // asks, then opens the project's folder
void openFolderCommand(Session& s);     // opens the project's folder at once
void toggleAutoSave(Session& s);        // qor.ini [AutoSave] AutoSave, check mark, status panel 7
void emptyTmpCommand(Session& s);       // asks, then deletes the backup copies in the program's tmp folder
// Asks twice, copies the shipped qorlast.dat over the last-state file, reads
// it and ends the program by the ordinary shut-down road. True when it did.
bool resetLastStateCommand(Session& s);
void resetWindowsCommand(Session& s);   // forgets every saved window place
void toggleVerboseLog(Session& s);
void makeErrorLogCommand(Session& s);   // the support archive on the desktop
void deleteErrorLogsCommand(Session& s);
void dataPathCommand(Session& s);
// Writes the open project as testsave.qor in the program folder; the
// project keeps its path and stays marked as changed.
void saveTestCommand(Session& s);
void headCodesFormatCommand(Session& s);
void preferencesCommand(Session& s, bool modal);
void storedListsResetCommand(Session& s);

} // namespace qor
