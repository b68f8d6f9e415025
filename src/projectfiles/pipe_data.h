// The pipe data file (*.PDT) and the tables it fills: per pipe type its
// Hazen-Williams C, C correction factor, roughness, nominal-size line and
// names; three lines of nominal sizes; the bores; the valve and fitting
// types and their equivalent lengths in metres and in feet.
#pragma once
#include <functional>
#include <string>

#include "core/pipe_data_tables.h"

namespace qor {

struct Session;

// Reads PdtFolder & PipeDataFileName into the tables, shows a numbered
// warning ("[Error 20]" .. "[Error 29]") for every doubtful value, applies
// the design-authority rules for PipeDataNfpaType 2 and 3 and, unless the
// user cancelled or no file could be read, sets the three counts. Falls back
// to the program folder and then to "STD_PIPE.PDT". WarningReply is 3 on
// return when the read was cancelled or failed, else 0.
void readPipeDataFile(Session& s);

// Why readPipeDataFile would refuse a file of these bytes (the line and the
// value, as it names them when it falls back to STD_PIPE.PDT); empty when
// it would read them, whatever it would warn of. Reads by the same rules
// into tables of its own: nothing of the session changes, no warning shows.
std::string pipeDataTextRefusal(const Session& s, const std::string& bytes);

// Writes the tables to PipeDataFilePath after copying the old file to
// PipeDataBackupPath (the same name with the extension "BAK"), then tells
// the user. Needs a completed read. Throws QorError when the tables cannot be
// written without loss (a type name or reference holding a comma or a line
// break), when the text would not read back (pipeDataTextRefusal) or the
// file cannot be written; nothing is changed on disk then.
void writePipeDataFile(Session& s);

} // namespace qor
