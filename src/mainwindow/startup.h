// The start-up sequence and the command line. It sits with the main window
// because it opens and checks the command-line project, which the lower
// layers cannot reach.
#pragma once
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

struct CommandLine {
    std::string text;        // what is left after the switches are removed
    std::string file;        // the project path
    bool fileOk = false;     // the path names an existing file
    bool devMode = false;
    std::string switchValue; // value of the last switch found as switch ":" value
};

// Finds a switch without regard to letter case and removes it (and its ":"
// value) from the command text; the removal compares case exactly.
bool FindSwitch(std::string& command, const std::string& sw, std::string& switchValue);
// Parses the command line. Arguments arrive already split and unquoted on
// this platform, so quotes are stripped only when present.
CommandLine ParseCommandLine(const std::string& command);
// Joins program arguments into one command text.
std::string joinArguments(const std::vector<std::string>& args);

// Settings store, version, limits, folders and the autosave switch.
void MorvexSetup(Session& s);
// Folder globals; creates missing folders and unpacks the examples on a
// user's first run. Errors leave a global unchanged.
void SetupFolders(Session& s);
// The default font of the main window's font menu: qor.ini [FONT] Name, or
// "Arial"; and its writer.
std::string getDefaultFontName(Session& s);
void saveDefaultFont(Session& s, const std::string& name);
// Both design-authority archives must be beside the program.
bool designAuthArchivesPresent();
// Text of the start-up window's version label.
std::string versionLabelText();

} // namespace qor
