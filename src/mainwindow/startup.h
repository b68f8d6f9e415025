// The start-up sequence and the command line. It sits with the main window
// because it opens and checks the command-line project, which the lower
// layers cannot reach.
#pragma once
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

struct CommandLine {
    std::string text;        // the arguments left after the switches, joined by blanks
    std::string file;        // the project path
    bool fileOk = false;     // the path names an existing file
    bool devMode = false;
    std::string switchValue; // value of the last switch found as switch ":" value
};

// Finds a switch among the arguments without regard to letter case and
// removes it. A switch is a whole argument, alone or followed by ":" and a
// value: a path that merely contains the switch's letters ("Development")
// is not the switch.
bool FindSwitch(std::vector<std::string>& args, const std::string& sw, std::string& switchValue);
// Parses the program's arguments, in any order: "/DEV", "/is_features" with
// its feature list up to the argument that ends in ";", and the project
// path (the remaining arguments joined by blanks). Arguments arrive split
// and unquoted on this platform, so quotes are stripped only when present.
CommandLine ParseCommandLine(const Session& s, const std::vector<std::string>& args);
// Joins program arguments into one command text.
std::string joinArguments(const std::vector<std::string>& args);

// Settings store, version, limits, folders and the autosave switch.
void MorvexSetup(Session& s);
// Removes the temporary files that a killed save or unpacking left in the
// program's and the user's folders (see clearStaleTemporaries).
void clearLeftTemporaries(const Session& s);
// Folder globals; creates missing folders and unpacks the examples on a
// user's first run. Errors leave a global unchanged.
void SetupFolders(Session& s);
// The default font of the main window's font menu: qor.ini [FONT] Name, or
// "Arial"; and its writer.
std::string getDefaultFontName(Session& s);
void saveDefaultFont(Session& s, const std::string& name);
// Both design-authority archives must be beside the program.
bool designAuthArchivesPresent(const Session& s);
// Text of the start-up window's version label.
std::string versionLabelText();

} // namespace qor
