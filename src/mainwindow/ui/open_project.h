// Opening a project file: the one road of every command that opens one, so
// that a file the reader refuses is handled in one place. The file is read
// and taken apart before anything changes; a refused one has been reported
// and leaves the open project, the menus and toolbars, the drawing, the
// title and the recent-files list as they were.
#pragma once
#include <string>

namespace qor {

struct Session;

// The commands that open a project, each with its own steps around the read:
//
//                        Open      recent    project   command
//                        command   file      manager   line
//  LastProjectFile       the file  -         its own selection, kept
//  PipeDataFolder        folder    folder    -         -
//  ProjectFolder, INI    before    before    after     after the check,
//                        reading   reading   the check with separator
//  menus off, toolbars   yes       yes       yes, and  -
//  on, drawing cleared                       mnuCalcuationReport
//  Quick Grid hidden     yes       -         -         -
//  pointers, panel 5     yes       yes       -         -
//  recent-files entry    yes       -         yes       -
//
// Every road closes the first-pipe dialog of an empty project the file
// replaces, reads the file (caption, undo history from "As read in from
// disk", CalcState 1) and checks it in full when it holds more than five
// lines. Errors of a step are reported under the command's own name and the
// next step runs.
enum class OpenRoad { OpenCommand, RecentFile, ProjectManager, CommandLine };

// Opens the file on the road given. False when the reader refused it (it
// said why) and nothing has changed.
bool openProject(Session& s, const std::string& path, OpenRoad road);

} // namespace qor
